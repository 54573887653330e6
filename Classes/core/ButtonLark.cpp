// Button press rules: one press at a time across the app, a lock after each release.
#include "ButtonLark.h"

#include "SoundManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "core/Log.h"

using engine::ui::Widget;

// Object id of the widget being held, or 0; it is static, so one press blocks the other buttons
// too.
uint64_t ButtonLark::_pushID = 0;
// Set by an accepted release and cleared by initBtn, so a second release during the delay is
// ignored.
bool ButtonLark::_ended = false;

ButtonLark* ButtonLark::create() { return engine::createWithInit<ButtonLark>(); }

// Empties the cell that the touch listener checks through its weak pointer, so a late touch does
// not reach a destroyed wrapper.
ButtonLark::~ButtonLark() { *m_self = nullptr; }

void ButtonLark::unbindWidget() {
    // Must come before the fields are cleared, because getButton needs both root and name to find
    // the old widget.
    if (Widget* old = getButton()) old->addTouchEventListener(nullptr);
    m_root = nullptr;
    m_buttonName.clear();
}

bool ButtonLark::setBaseProc(engine::Node* root, const std::string& buttonName) {
    unbindWidget();
    auto* widget = root ? dynamic_cast<Widget*>(root->getChildByName(buttonName)) : nullptr;
    if (!widget) {
        engine::log("ButtonLark: no button %s", buttonName.c_str());
        return false;
    }
    std::weak_ptr<ButtonLark*> self = m_self;
    widget->addTouchEventListener([self](engine::Ref* sender, TouchType phase) {
        auto alive = self.lock();
        if (alive && *alive) (*alive)->pushBtn(sender, phase);
    });
    // The resting look, taken once at binding; action and lock work from it, so repeated calls do
    // not dim the button further.
    m_baseColor = widget->getColor();
    m_baseOpacity = widget->getOpacity();
    m_baseY = widget->getPositionY();
    m_root = root;
    m_buttonName = buttonName;
    return true;
}

void ButtonLark::setPushSE(const std::string& name) {
    m_pushSE = name;
    m_soundManager = SoundManager::getInstance();
    m_soundManager->preloadEffect(name);
}

void ButtonLark::setCallFunc(Handler began, Handler moved, Handler ended, Handler canceled) {
    m_handlers = {std::move(began), std::move(moved), std::move(ended), std::move(canceled)};
}

void ButtonLark::attachCallafunc(int phase, Handler handler) {
    if (phase < 0 || phase > 3) return;
    m_handlers[phase] = std::move(handler);
}

void ButtonLark::pushBtn(engine::Ref* sender, TouchType phase) {
    if (!sender) return;
    uint64_t id = sender->getObjectId();
    // A handler may drop the adapter that holds this wrapper; keep it alive until the end.
    retain();
    switch (phase) {
        case TouchType::BEGAN:
            // A second finger is refused here until initBtn has run, even on the same button.
            if (_pushID != 0) break;
            _pushID = id;
            action(kPush);
            if (m_handlers[0]) m_handlers[0](sender, phase);
            break;
        case TouchType::MOVED:
            if (_pushID != id) break;
            if (m_handlers[1]) m_handlers[1](sender, phase);
            break;
        case TouchType::ENDED:
        case TouchType::CANCELED: {
            // Runs before the ownership test; for a button whose press was refused it just
            // rewrites the resting look.
            action(kRelease);
            if (_ended || _pushID != id) break;
            bool ended = phase == TouchType::ENDED;
            if (ended) {
                _ended = true;
                if (!m_pushSE.empty() && m_soundManager) m_soundManager->playSE(m_pushSE);
            }
            const Handler& handler = m_handlers[ended ? 2 : 3];
            if (handler) handler(sender, phase);
            // Comes after the handler, so new presses stay blocked while the handler runs.
            releaseBtn();
            break;
        }
    }
    release();
}

void ButtonLark::action(kPushType type) {
    Widget* widget = getButton();
    if (!widget) return;
    bool pushed = type == kPush;
    widget->setOpacity(pushed ? static_cast<uint8_t>(m_baseOpacity / 2) : m_baseOpacity);
    widget->setPositionY(pushed ? m_baseY - 10 : m_baseY);
}

void ButtonLark::releaseBtn() {
    // Without a delay, or without a root to run it on (a handler may have called detach), presses
    // are allowed again at once.
    if (m_releaseInterval <= 0 || !m_root) {
        initBtn();
        return;
    }
    // The callback captures nothing and touches only static fields, so it may outlive this
    // wrapper.
    m_root->runAction(engine::Sequence::create(engine::DelayTime::create(m_releaseInterval),
                                               engine::CallFunc::create([] { initBtn(); })));
}

void ButtonLark::initBtn() {
    _pushID = 0;
    _ended = false;
}

void ButtonLark::lock(bool grey) {
    Widget* widget = getButton();
    if (!widget) return;
    widget->setColor({static_cast<uint8_t>(m_baseColor.r / 2), static_cast<uint8_t>(m_baseColor.g / 2),
                      static_cast<uint8_t>(m_baseColor.b / 2)});
    widget->setEnabled(false);
    if (!grey) return;
    widget->setBright(false);
    widget->setTouchEnabled(false);
}

void ButtonLark::unlock() {
    Widget* widget = getButton();
    if (!widget) return;
    widget->setColor(m_baseColor);
    widget->setEnabled(true);
    widget->setBright(true);
    widget->setTouchEnabled(true);
}

// Looked up by name each time, so a child removed from the root gives null, not a stale pointer.
Widget* ButtonLark::getButton() const {
    if (!m_root || m_buttonName.empty()) return nullptr;
    return dynamic_cast<Widget*>(m_root->getChildByName(m_buttonName));
}

void ButtonLark::detach() { m_root = nullptr; }
