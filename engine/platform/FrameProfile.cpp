/*
 * Collects frame timings and turns them into text lines. Each frame goes into the run's total and,
 * once a scene has begun, into the newest section as well. Raw samples are kept for the whole run,
 * and quantiles are worked out from them only when asked for.
 */
#include "platform/FrameProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameProfile::beginScene(const std::string& name) {
    // A scene shown again later gets a line of its own: its second visit may cost otherwise.
    m_scenes.push_back(Section{});
    m_scenes.back().name = name.empty() ? "scene" : name;
}

void FrameProfile::addFrame(double updateMicros, double drawMicros, bool drawn, bool skipped) {
    m_total.add(updateMicros, drawMicros, drawn, skipped);
    if (!m_scenes.empty()) m_scenes.back().add(updateMicros, drawMicros, drawn, skipped);
}

void FrameProfile::Section::add(double updateMicros, double drawMicros, bool drawn, bool skippedFrame) {
    ++frames;
    if (skippedFrame) ++skipped;
    update.push_back(updateMicros);
    // A frame that drew nothing leaves no draw sample, so the draw figures cover drawn frames
    // alone and this list can be shorter than update.
    if (drawn) draw.push_back(drawMicros);
}

// Takes a copy of the samples, because nth_element reorders what it works on.
double FrameProfile::quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    q = std::clamp(q, 0.0, 1.0);
    // Nearest rank: the smallest sample with at least q of all samples at or below it.
    size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(samples.size())));
    // Four samples with q 0.5 give rank 2, so index 1, the lower of the middle two. With q 0 the
    // rank is 0, and the smallest sample is taken.
    size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

std::string FrameProfile::Section::line(const std::string& label) const {
    char text[300];
    std::snprintf(text, sizeof text,
                  "profile: %sframes %llu, skipped %llu, update median %.0f µs p99 %.0f µs, draw median %.0f µs p99 %.0f µs",
                  label.c_str(), static_cast<unsigned long long>(frames), static_cast<unsigned long long>(skipped),
                  quantile(update, 0.5), quantile(update, 0.99), quantile(draw, 0.5), quantile(draw, 0.99));
    return text;
}

std::string FrameProfile::summary() const { return m_total.line(""); }

std::vector<std::string> FrameProfile::sceneSummaries() const {
    std::vector<std::string> lines;
    for (const Section& s : m_scenes) lines.push_back(s.line(s.name + " "));
    return lines;
}

}  // namespace engine
