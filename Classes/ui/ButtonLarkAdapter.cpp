// The button registry, built for int and text keys.
#include "ui/ButtonLarkAdapter.h"

template <typename Key>
ButtonLarkAdapter<Key>::~ButtonLarkAdapter() {
    ButtonLark::initBtn();
    // A handler may destroy its adapter while pushBtn still holds the wrapper; detach changes the
    // binding, so later touches of the widget no longer reach it.
    for (auto& [key, lark] : m_buttons) lark->detach();
}

template <typename Key>
ButtonLark* ButtonLarkAdapter<Key>::addBtnDefaultInfo(const Key& key, engine::Node* root,
                                                      const std::string& buttonName) {
    // A key keeps one wrapper across re-binds, and keeps it even when no widget matches: hasButton
    // is then true while getButton gives null.
    engine::RefPtr<ButtonLark>& lark = m_buttons[key];
    if (!lark) lark = ButtonLark::create();
    lark->setBaseProc(root, buttonName);
    lark->setPushSE("se_tap");
    // Drops the handlers of an earlier binding, so register them after this call.
    lark->setCallFunc(nullptr, nullptr, nullptr, nullptr);
    lark->setReleaseInterval(0.5f);
    return lark.get();
}

template <typename Key>
void ButtonLarkAdapter<Key>::registerBtnFunc(const Key& key, Handler handler) {
    auto it = m_buttons.find(key);
    if (it == m_buttons.end()) return;
    it->second->setCallFunc(handler, handler, handler, handler);
}

template <typename Key>
void ButtonLarkAdapter<Key>::attach(const Key& key, int phase, Handler handler) {
    auto it = m_buttons.find(key);
    if (it == m_buttons.end()) return;
    it->second->attachCallafunc(phase, std::move(handler));
}

template <typename Key>
ButtonLark* ButtonLarkAdapter<Key>::getButtonLark(const Key& key) const {
    auto it = m_buttons.find(key);
    return it == m_buttons.end() ? nullptr : it->second.get();
}

template <typename Key>
engine::ui::Widget* ButtonLarkAdapter<Key>::getButton(const Key& key) const {
    ButtonLark* lark = getButtonLark(key);
    return lark ? lark->getButton() : nullptr;
}

// The member bodies are defined only here, so another key type needs its own line to link.
template class ButtonLarkAdapter<int>;
template class ButtonLarkAdapter<std::string>;
