/*
 * Drives the Director by hand, so game time moves only when a test asks for frames. Touches go
 * straight to the event dispatcher, and m_touch holds the one open touch from touchDown to
 * touchUp; tap and drag are built from these calls with frames in between. TempDir is independent
 * of that and hands out folders that delete themselves.
 */
#include "support/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

using namespace engine;

namespace testsupport {

Harness::Harness() {
    Director* d = Director::getInstance();
    d->reset();
    d->setAnimationInterval(kFrame);
    // Design and frame size are equal, so ShowAll has nothing to scale or letterbox.
    d->setDesignResolutionSize(960, 1704, ResolutionPolicy::ShowAll);
    d->setFrameSize(960, 1704);
}

Harness::~Harness() {
    if (m_touch) m_touch->release();
    Director::getInstance()->reset();
}

void Harness::runScene(Scene* scene) { Director::getInstance()->runWithScene(scene); }

void Harness::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(static_cast<float>(kFrame));
}

// Rounding to the nearest frame keeps a quotient that lands just under a whole number from losing
// a frame. A length off the grid is rounded too: 0.51 s is 30.6 frames and runs 31.
void Harness::advanceSeconds(double seconds) { advanceFrames(static_cast<int>(std::lround(seconds / kFrame))); }

void Harness::touchDown(const Vec2& p) {
    // An open touch is ended where it last was, so listeners get its Ended before the next Began.
    if (m_touch) touchUp(m_touch->getLocation());
    m_touch = Touch::create(m_nextTouchId++, p);
    // The touch has to live through the frames between down and up. touchUp releases it, or the
    // destructor if the test never lifts the finger.
    m_touch->retain();
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(EventTouch::EventCode::Began, m_touch);
}

void Harness::touchMove(const Vec2& p) {
    if (!m_touch) return;
    m_touch->moveTo(p);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(EventTouch::EventCode::Moved, m_touch);
}

void Harness::touchUp(const Vec2& p) {
    if (!m_touch) return;
    Touch* t = m_touch;
    // Cleared before the dispatch, so a listener that calls back into the harness finds no open
    // touch; t keeps the object alive until the release below.
    m_touch = nullptr;
    t->moveTo(p);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(EventTouch::EventCode::Ended, t);
    t->release();
}

void Harness::tap(const Vec2& p) {
    touchDown(p);
    advanceFrames(1);
    touchUp(p);
}

void Harness::drag(const Vec2& from, const Vec2& to, int steps) {
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        advanceFrames(1);
        // With 10 steps from (0, 0) to (100, 40), step 5 is at (50, 20) and step 10 exactly on the
        // target. Zero steps give no move at all, just down and up.
        touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    touchUp(to);
}

Node* Harness::find(const std::string& path) const {
    Node* node = Director::getInstance()->getRunningScene();
    std::stringstream ss(path);
    std::string segment;
    // "//name" splits into two empty segments and the name: an empty segment means "search deep".
    bool deep = false;
    // A name that is not found makes node null and ends the walk, so the result is null.
    // "layer//button" takes the child "layer", then searches below it for "button"; an empty path
    // returns the scene itself.
    while (node && std::getline(ss, segment, '/')) {
        if (segment.empty()) {
            deep = true;
            continue;
        }
        node = deep ? node->findDescendantByName(segment) : node->getChildByName(segment);
        deep = false;
    }
    return node;
}

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "pelto-test-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    // mkdtemp fills in the X characters in place. If it fails, the shared /tmp/ is used, which the
    // destructor must not delete.
    m_path = made ? std::string(made) + "/" : std::string("/tmp/");
}

TempDir::~TempDir() {
    std::error_code ec;
    if (m_path != "/tmp/") std::filesystem::remove_all(m_path, ec);
}

const TempDir& TempDir::forProgram() {
    static TempDir folder;
    return folder;
}

}  // namespace testsupport

// LeakSanitizer (make asan): SDL2's audio driver start-up keeps one small allocation for the life
// of the process, and so does libdbus once SDL's X11 video has opened it (window tests), which the
// game cannot free (the same list as tests/lsan.supp, for test programs).
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\nleak:libdbus-1.so\n"; }
