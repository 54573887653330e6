// PopupBase: what every modal popup shares. A plain node holding one layout whose "pop_anim"
// carries the buttons. Showing sets the global popup flag and plays the show animation with the
// given buttons dead until it ends; hiding plays the hide animation and clears the flag at its
// end. A popup that leaves the scene while it holds the flag clears it, so the screen below
// never stays dead.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "ui/ButtonLarkAdapter.h"

class GameManager;

class PopupBase : public engine::Node, public ButtonLarkAdapter<int> {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    /// Key 0 is always the close button.
    static constexpr int kCloseKey = 0;

    ~PopupBase() override;
    void onExit() override;

    /// Runs right when hiding starts (not waiting for the animation).
    void setOnHide(std::function<void()> action) { m_onHide = std::move(action); }
    engine::Node* getLayout() const { return m_layout; }
    engine::Node* getPopAnim() const { return m_popAnim; }
    /// True from the start of a show to the end of the hide animation.
    bool getIsShowing() const { return m_holdsFlag; }

protected:
    PopupBase(std::string layoutPath, std::string showName, std::string hideName);

    /// Loads the layout and adds it as the only child; false (logged) when it cannot be loaded.
    bool loadLayout();
    /// Registers key → the button found under "pop_anim"; `action` runs on release.
    void registerButton(int key, const std::string& name, std::function<void()> action);
    /// Shows the layout, sets the flag and plays `name`; the keys ignore touches until it ends.
    void showWith(const std::string& name, std::initializer_list<int> deadKeys);
    /// Plays `name`; at its last frame hides the layout, clears the flag, then runs `atEnd`.
    void hideWith(const std::string& name, std::function<void()> atEnd);
    /// Plays one of the layout's animations on its root after stopping the running ones; runs
    /// atEnd at the last frame (at once when the layout has no such animation).
    void play(const std::string& name, std::function<void()> atEnd);
    void setTouchable(int key, bool touchable);
    void setTouchable(std::initializer_list<int> keys, bool touchable);
    void runOnHide();
    /// Sets the global flag and remembers that this popup holds it.
    void takeFlag();
    /// Lets go of the flag; it clears when no other popup holds it.
    void releaseFlag();
    /// fn, wrapped so that it does nothing once this popup is destroyed (host callbacks).
    std::function<void(int)> guarded(std::function<void(PopupBase*, int)> fn);
    /// The first node of that name anywhere under "pop_anim" (under the layout without one).
    engine::Node* findInPop(const std::string& name) const;
    void setText(const std::string& name, const std::string& text) const;

    GameManager* m_game;
    engine::Node* m_layout = nullptr;
    engine::Node* m_popAnim = nullptr;
    std::string m_layoutPath;
    std::string m_showName, m_hideName;
    std::function<void()> m_onHide;

private:
    bool m_holdsFlag = false;
    /// Popups holding the flag: one closing must not clear it under another still open.
    static int s_flagHolders;
};
