// ButtonLarkAdapter: a screen's registry of buttons under int or text keys, each wrapped in a
// ButtonLark. Destroying it clears the class-wide press state, so a screen that leaves during
// the release delay never leaves the app's buttons locked.
#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "ui/ButtonLark.h"

template <typename Key>
class ButtonLarkAdapter {
public:
    using Handler = ButtonLark::Handler;

    ButtonLarkAdapter() = default;
    ~ButtonLarkAdapter();
    ButtonLarkAdapter(const ButtonLarkAdapter&) = delete;
    ButtonLarkAdapter& operator=(const ButtonLarkAdapter&) = delete;

    /// Registers (or re-binds) key to the first widget under root matching buttonName, with the
    /// tap sound "se_tap", no handlers and a 0.5 s release interval. Returns the wrapper.
    ButtonLark* addBtnDefaultInfo(const Key& key, engine::Node* root, const std::string& buttonName);

    /// All four phases; the others one phase each. Nothing happens for an unregistered key.
    void registerBtnFunc(const Key& key, Handler handler);
    void registerBtnFuncBegan(const Key& key, Handler handler) { attach(key, 0, std::move(handler)); }
    void registerBtnFuncMoved(const Key& key, Handler handler) { attach(key, 1, std::move(handler)); }
    void registerBtnFuncEnded(const Key& key, Handler handler) { attach(key, 2, std::move(handler)); }
    void registerBtnFuncCanceld(const Key& key, Handler handler) { attach(key, 3, std::move(handler)); }
    /// addBtnDefaultInfo, then `(owner->*onEnded)` as the ended handler: a screen's usual button.
    template <class Owner>
    ButtonLark* bindEnded(const Key& key, engine::Node* root, const std::string& buttonName, Owner* owner,
                          void (Owner::*onEnded)(engine::Ref*, ButtonLark::TouchType)) {
        ButtonLark* lark = addBtnDefaultInfo(key, root, buttonName);
        registerBtnFuncEnded(key, [owner, onEnded](engine::Ref* sender, ButtonLark::TouchType phase) {
            (owner->*onEnded)(sender, phase);
        });
        return lark;
    }

    bool hasButton(const Key& key) const { return m_buttons.count(key) > 0; }
    ButtonLark* getButtonLark(const Key& key) const;
    engine::ui::Widget* getButton(const Key& key) const;
    /// Clears the class-wide press state.
    void initBtn() { ButtonLark::initBtn(); }

private:
    void attach(const Key& key, int phase, Handler handler);

    std::map<Key, engine::RefPtr<ButtonLark>> m_buttons;
};

extern template class ButtonLarkAdapter<int>;
extern template class ButtonLarkAdapter<std::string>;
