/*
 * Collects picture entries from groups that register themselves during static initialisation, then
 * turns them into one queue of steps for a StepRunner. Tour::start checks the folder, queues a
 * wait for the title, then adds each entry's steps followed by a step that saves its picture.
 * Nothing is played inside start itself; the steps run later, as the runner reaches them.
 */
#include "Tour.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "designer/ScreenQuery.h"
#include "designer/StepRunner.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "state/GameManager.h"

namespace {

struct Group {
    int order;
    std::function<std::vector<TourEntry>()> make;
};

// A local static is built on first use, so a TourGroup in another source file can register before
// this file's own globals are initialised.
std::vector<Group>& groups() {
    static std::vector<Group> all;
    return all;
}

std::vector<TourEntry> allEntries() {
    std::vector<Group> sorted = groups();
    // Sorts a copy; groups of equal order keep their registration order. Orders 60, 5, 30 run as
    // 5, 30, 60.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Group& a, const Group& b) { return a.order < b.order; });
    std::vector<TourEntry> entries;
    // The builders run here, before the first step is played, so what they read while building is
    // the state at the start of the tour.
    for (const Group& g : sorted)
        for (TourEntry& e : g.make()) entries.push_back(std::move(e));
    return entries;
}

constexpr int kTitleFrames = 3600;

PlayStep takePicture(const std::string& path) {
    // The path is captured by value because the step runs long after the caller's temporary string
    // is gone.
    return PlayStep::run([path] {
        if (Tour::saveScreen(path)) std::printf("tour: %s\n", path.c_str());
        else std::printf("tour: cannot write %s\n", path.c_str());
        std::fflush(stdout);
    });
}

// Every entry's steps, each named entry followed by its picture.
void queueEntries(StepRunner& runner, const std::string& folder, std::vector<TourEntry> entries) {
    for (TourEntry& entry : entries) {
        for (TourStep& step : entry.steps) runner.append(std::move(step));
        if (!entry.picture.empty()) runner.append(takePicture(folder + entry.picture + ".png"));
    }
}

}  // namespace

TourGroup::TourGroup(int order, std::function<std::vector<TourEntry>()> entries) {
    groups().push_back({order, std::move(entries)});
}

TourStep TourStep::type(const std::string& utf8) {
    auto begin = [utf8] {
        // One event holds fewer than 32 bytes: cut between characters.
        size_t at = 0;
        while (at < utf8.size()) {
            // One byte stays free for the closing zero. With three-byte characters, 60 bytes first
            // give end = 31, inside a character; it steps back to 30, so two events of 30 bytes go
            // out.
            size_t end = std::min(utf8.size(), at + sizeof(SDL_TextInputEvent::text) - 1);
            while (end > at && end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            std::memcpy(event.text.text, utf8.data() + at, end - at);
            SDL_PushEvent(&event);
            at = end;
        }
    };
    return {begin, [](int n) { return n >= 2; }, nullptr};
}

TourStep TourStep::waitForReal(std::function<bool()> ready, double seconds) {
    using Clock = std::chrono::steady_clock;
    // Shared by both lambdas: the time is set when the step begins, not when the queue is built.
    auto since = std::make_shared<Clock::time_point>();
    auto begin = [since] { *since = Clock::now(); };
    auto done = [ready = std::move(ready), since, seconds](int) {
        if (ready()) return true;
        if (std::chrono::duration<double>(Clock::now() - *since).count() < seconds) {
            // No need to spin through frames while the other side works.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return false;
        }
        // Running out of time also finishes the step, so one missing answer does not stop the
        // tour.
        engine::log("play: waited %.0f s in vain; going on", seconds);
        return true;
    };
    return {begin, done, nullptr};
}

engine::Node* Tour::find(const std::string& path) { return ScreenQuery::visible(path); }

bool Tour::saveScreen(const std::string& path) {
    engine::Window* window = engine::Application::getInstance()->getWindow();
    if (!window) return false;
    // Headless, frames draw nothing: only the states pictured are drawn, here.
    engine::Director* director = engine::Director::getInstance();
    if (director->isDrawOnlyWhenAsked()) director->drawNow();
    return window->saveScreenshot(path);
}

bool Tour::start(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return false;
    // An empty folder has already failed the directory check, so back() has a character to read.
    std::string dir = folder.back() == '/' ? folder : folder + "/";
    // One tour per run; it stays until the program ends, which it asks for once every picture is taken.
    static std::unique_ptr<StepRunner> s_run;
    s_run = std::make_unique<StepRunner>([] { engine::Director::getInstance()->end(); });
    // Every tour starts where a player does: at the title.
    s_run->append(PlayStep::waitFor(
        [] { return GameManager::sharedGameManager()->getScreenName() == "Title"; }, kTitleFrames / 60.0));
    queueEntries(*s_run, dir, allEntries());
    s_run->start();
    return true;
}
