// ButtonLark: gives a layout's button the game's feel. While pressed the button dims and sinks;
// on release it plays its tap sound and runs the screen's handler for that phase; then every
// button of the app refuses taps for the release interval. Only the finger that pressed a button
// can release it, and no other button can be pressed meanwhile (class-wide press state).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Widget.h"

class SoundManager;

class ButtonLark : public engine::Node {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    using Handler = std::function<void(engine::Ref* sender, TouchType phase)>;
    enum kPushType { kPush = 0, kRelease = 1 };

    /// Use create(); the constructor is public only so create helpers can reach it.
    ButtonLark() = default;
    static ButtonLark* create();
    ~ButtonLark() override;

    /// Binds to the first widget under root matching buttonName ("//" searches the subtree) and
    /// records its look. False, and no widget bound, when nothing matches.
    bool setBaseProc(engine::Node* root, const std::string& buttonName);
    /// The sound played on release (preloaded now); "" plays none.
    void setPushSE(const std::string& name);
    void setReleaseInterval(float seconds) { m_releaseInterval = seconds; }
    void setCallFunc(Handler began, Handler moved, Handler ended, Handler canceled);
    /// One handler: phase 0 began, 1 moved, 2 ended, 3 canceled; other phases are ignored.
    void attachCallafunc(int phase, Handler handler);

    /// The widget's touch listener.
    void pushBtn(engine::Ref* sender, TouchType phase);
    /// The press or release look.
    void action(kPushType type);
    void releaseBtn();
    /// Clears the class-wide press state.
    static void initBtn();

    /// Dims and disables the button; grey also shows the disabled look and turns its touch off.
    void lock(bool grey);
    void unlock();
    /// The bound widget, found again by name each time; null when none.
    engine::ui::Widget* getButton() const;

    /// The owner is going away: forget root and stop hearing the widget.
    void detach();

    static uint64_t getPushID() { return _pushID; }
    static bool getEnded() { return _ended; }

private:
    void unbindWidget();
    void runHandler(int phase, engine::Ref* sender, TouchType type);
    static void forgetPress(engine::Ref* sender);

    // Weak: the layout may be rebuilt or removed (even by a handler) while this wrapper lives,
    // and the root is often the screen that owns the adapter, so retaining it would be a cycle.
    engine::WeakRef<engine::Node> m_root;
    // Bumped on every binding: a widget bound before no longer reaches this wrapper.
    uint64_t m_binding = 0;
    std::string m_buttonName;
    std::string m_pushSE;
    engine::Color3B m_baseColor;
    uint8_t m_baseOpacity = 255;
    float m_baseY = 0;
    float m_releaseInterval = 0;
    SoundManager* m_soundManager = nullptr;
    std::array<Handler, 4> m_handlers;

    static uint64_t _pushID;
    static bool _ended;
};
