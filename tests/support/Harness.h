// Headless harness: a fresh Director per test, exact 1/60 s frames, touches at design coordinates.
#pragma once

#include <string>

#include "engine/core/Types.h"
#include "support/LogCapture.h"

namespace engine {
class Node;
class Scene;
class Touch;
}  // namespace engine

namespace testsupport {

class Harness {
public:
    /// Resets the Director (no scene, no listeners, no actions), design size 960 × 1704.
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    static constexpr double kFrame = 1.0 / 60.0;

    void runScene(engine::Scene* scene);
    void advanceFrames(int frames);
    /// Whole frames: 2.5 s is exactly 150 frames.
    void advanceSeconds(double seconds);

    void touchDown(const engine::Vec2& p);
    void touchMove(const engine::Vec2& p);
    void touchUp(const engine::Vec2& p);
    /// Down, one frame, up.
    void tap(const engine::Vec2& p);
    /// Down at from, `steps` moves (a frame each) to `to`, then up.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 10);

    /// A node by a path of names from the running scene: "layer/button"; a segment starting with
    /// "//" searches the subtree.
    engine::Node* find(const std::string& path) const;

private:
    engine::Touch* m_touch = nullptr;
    int m_nextTouchId = 0;
};

/// A fresh empty folder under /tmp, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }
    /// One folder for the whole test program, removed when it ends.
    static const TempDir& forProgram();

private:
    std::string m_path;
};

}  // namespace testsupport
