/*
 * Collects per-frame update and draw times and boils them down to quantiles for a one-line report.
 */
#include "platform/FrameProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameProfile::addFrame(double updateMicros, double drawMicros, bool drawn) {
    ++m_frames;
    m_update.push_back(updateMicros);
    // Frames without drawing leave no sample, so they do not pull the draw figures towards zero.
    if (drawn) m_draw.push_back(drawMicros);
}

// Takes a copy because nth_element reorders it. With 5 samples, q 0.5 gives rank 3 and index 2,
// the middle one; 0.99 gives rank 5, the largest.
double FrameProfile::quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    q = std::clamp(q, 0.0, 1.0);
    // Nearest rank: the smallest sample with at least q of all samples at or below it.
    size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(samples.size())));
    size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

std::string FrameProfile::summary() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "profile: frames %llu, update median %.0f µs p99 %.0f µs, draw median %.0f µs p99 %.0f µs",
                  static_cast<unsigned long long>(m_frames), updateQuantile(0.5), updateQuantile(0.99),
                  drawQuantile(0.5), drawQuantile(0.99));
    return line;
}

}  // namespace engine
