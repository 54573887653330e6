/*
 * Splits a large area of pixel rows into bands drawn at the same time, the first on the calling
 * thread and the others on waiting workers. RowBands::run picks the cut and makes a single plain
 * call when two bands would not pay; otherwise the pool publishes the bands under a mutex with a
 * new generation number, wakes its workers and waits until none is pending. The draw function runs
 * on several threads at once and must allow that.
 */
#include "render/RowBands.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {
namespace {
// Below this many pixels a band costs less than handing it over.
constexpr int kPixelsPerBand = 128 * 1024;
constexpr int kMostBands = 4;

class Pool {
public:
    Pool() {
        // An unknown core count is reported as 0 and taken as 1, which gives no workers; eight
        // cores give 3, since the caller draws a band too.
        int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        int workers = std::min(kMostBands, cores) - 1;
        for (int i = 0; i < workers; ++i) {
            try {
                m_threads.emplace_back([this, i] { work(i); });
            } catch (const std::system_error&) {
                break;  // fewer bands, drawn all the same
            }
        }
    }
    ~Pool() {
        {
            // Set under the lock, or a worker about to wait could miss the wake and the join would
            // hang.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    int bands() const { return static_cast<int>(m_threads.size()) + 1; }

    // Needs one band at least and bands() at most: a band without a worker would leave the wait
    // endless. The draw function must not start another banded run, as the caller mutex is held
    // throughout.
    void run(const std::vector<std::pair<int, int>>& bands, const std::function<void(int, int)>& draw) {
        std::lock_guard<std::mutex> caller(m_callerMutex);  // one blend at a time
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bands = &bands;
            m_draw = &draw;
            m_pending = static_cast<int>(bands.size()) - 1;
            ++m_generation;
        }
        m_wake.notify_all();
        draw(bands[0].first, bands[0].second);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_pending == 0; });
        m_bands = nullptr;
        m_draw = nullptr;
    }

private:
    void work(int index) {
        unsigned long long seen = 0;
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping) return;
            seen = m_generation;
            // Band 0 is the caller's; worker i draws band i + 1 when there is one.
            size_t band = static_cast<size_t>(index) + 1;
            if (!m_bands || band >= m_bands->size()) continue;
            std::pair<int, int> rows = (*m_bands)[band];
            const std::function<void(int, int)>* draw = m_draw;
            // Unlocked so that bands overlap in time; the draw pointer stays valid because run()
            // waits for this band's decrement.
            lock.unlock();
            (*draw)(rows.first, rows.second);
            lock.lock();
            if (--m_pending == 0) m_done.notify_one();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_callerMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const std::vector<std::pair<int, int>>* m_bands = nullptr;
    const std::function<void(int, int)>* m_draw = nullptr;
    int m_pending = 0;
    unsigned long long m_generation = 0;
    bool m_stopping = false;
};

Pool& pool() {
    static Pool instance;
    return instance;
}
}  // namespace

int RowBands::bandCount() { return pool().bands(); }

void RowBands::run(int top, int height, int width, const std::function<void(int, int)>& draw, int multiple) {
    if (height <= 0 || width <= 0) return;
    // Too small for two bands: drawn here, and no worker is started for it.
    long long bandsWorth = static_cast<long long>(height) * width / kPixelsPerBand;
    if (bandsWorth < 2) return draw(top, height);
    int count = static_cast<int>(std::min<long long>(bandsWorth, bandCount()));
    if (count <= 1) return draw(top, height);
    multiple = std::max(1, multiple);
    // Both roundings go up, so there are at most `count` bands. 720 rows in 4 bands give 180 each;
    // a multiple of 16 makes that 192, cut as 192, 192, 192 and 144.
    int rows = (height + count - 1) / count;
    rows = (rows + multiple - 1) / multiple * multiple;
    std::vector<std::pair<int, int>> bands;
    for (int y = top; y < top + height; y += rows) bands.emplace_back(y, std::min(rows, top + height - y));
    if (bands.size() == 1) return draw(top, height);
    pool().run(bands, draw);
}

}  // namespace engine
