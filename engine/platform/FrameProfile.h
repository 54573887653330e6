// FrameProfile: how long each frame's update and draw took in a run, summed up as medians and
// 99th percentiles (`pelto --profile`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameProfile {
public:
    /// One frame: its update (scheduler, physics, scene switches) and, when it drew, its draw
    /// (the scene to pixels and showing them). Microseconds.
    void addFrame(double updateMicros, double drawMicros, bool drawn);
    uint64_t getFrameCount() const { return m_frames; }
    /// The `q`-quantile (0–1, nearest rank) of the updates or draws; 0 without samples.
    double updateQuantile(double q) const { return quantile(m_update, q); }
    double drawQuantile(double q) const { return quantile(m_draw, q); }
    /// "profile: frames N, update median X µs p99 Y µs, draw median Z µs p99 W µs".
    std::string summary() const;

private:
    static double quantile(std::vector<double> samples, double q);

    uint64_t m_frames = 0;
    std::vector<double> m_update;
    std::vector<double> m_draw;
};

}  // namespace engine
