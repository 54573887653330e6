// FrameProfile: how long each frame's update and draw took in a run, summed up as medians and
// 99th percentiles (`pelto --profile`), for the whole run and for each scene it showed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameProfile {
public:
    /// Frames from here on belong to the scene `name` (until the next call).
    void beginScene(const std::string& name);
    /// One frame: its update (scheduler, physics, scene switches) and, when it drew, its draw
    /// (the scene to pixels and showing them). Microseconds. `skipped`: nothing had changed, so
    /// the frame kept the picture shown.
    void addFrame(double updateMicros, double drawMicros, bool drawn, bool skipped = false);
    uint64_t getFrameCount() const { return m_total.frames; }
    uint64_t getSkippedCount() const { return m_total.skipped; }
    /// The `q`-quantile (0–1, nearest rank) of the updates or draws; 0 without samples.
    double updateQuantile(double q) const { return quantile(m_total.update, q); }
    double drawQuantile(double q) const { return quantile(m_total.draw, q); }
    /// "profile: frames N, skipped S, update median X µs p99 Y µs, draw median Z µs p99 W µs".
    std::string summary() const;
    /// One line a scene, in the order shown: "profile: <scene> frames N, skipped S, update …".
    std::vector<std::string> sceneSummaries() const;

private:
    struct Section {
        std::string name;
        uint64_t frames = 0, skipped = 0;
        std::vector<double> update, draw;
        void add(double updateMicros, double drawMicros, bool drawn, bool skippedFrame);
        std::string line(const std::string& label) const;
    };
    static double quantile(std::vector<double> samples, double q);

    Section m_total;
    std::vector<Section> m_scenes;
};

}  // namespace engine
