// Button press rules: one press at a time across the app, a lock after each release.
#include "ui/ButtonLark.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "state/SoundManager.h"

using engine::ui::Widget;

uint64_t ButtonLark::_pushID = 0;
bool ButtonLark::_ended = false;

namespace {
const char* const kReleaseKey = "ButtonLark.release";
// The class-wide release delay is one timer of the scheduler, under this target.
char g_releaseTimer;
void* releaseTarget() { return &g_releaseTimer; }
}  // namespace

ButtonLark* ButtonLark::create() { return engine::createWithInit<ButtonLark>(); }

ButtonLark::~ButtonLark() = default;

void ButtonLark::unbindWidget() {
    // The old widget keeps its listener, which now ignores it: searching for that widget here
    // could touch a layout that is being destroyed.
    ++m_binding;
    m_root.reset();
    m_buttonName.clear();
}

bool ButtonLark::setBaseProc(engine::Node* root, const std::string& buttonName) {
    unbindWidget();
    auto* widget = root ? dynamic_cast<Widget*>(root->getChildByName(buttonName)) : nullptr;
    if (!widget) {
        engine::log("ButtonLark: no button %s", buttonName.c_str());
        return false;
    }
    // The widget may outlive this wrapper, or be left behind by a later binding.
    engine::WeakRef<ButtonLark> self(this);
    uint64_t binding = m_binding;
    widget->addTouchEventListener([self, binding](engine::Ref* sender, TouchType phase) {
        ButtonLark* lark = self.get();
        if (lark && lark->m_binding == binding) lark->pushBtn(sender, phase);
        else if (phase == TouchType::ENDED || phase == TouchType::CANCELED) forgetPress(sender);
    });
    m_baseColor = widget->getColor();
    m_baseOpacity = widget->getOpacity();
    m_baseY = widget->getPositionY();
    m_root.reset(root);
    m_buttonName = buttonName;
    return true;
}

void ButtonLark::forgetPress(engine::Ref* sender) {
    // A widget left behind by its wrapper while pressed must not hold the class-wide press.
    if (sender && _pushID == sender->getObjectId() && !_ended) initBtn();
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
    engine::RefPtr<ButtonLark> keepAlive(this);
    switch (phase) {
        case TouchType::BEGAN:
            if (_pushID != 0) break;
            _pushID = id;
            action(kPush);
            runHandler(0, sender, phase);
            break;
        case TouchType::MOVED:
            if (_pushID != id) break;
            runHandler(1, sender, phase);
            break;
        case TouchType::ENDED:
        case TouchType::CANCELED: {
            action(kRelease);
            if (_ended || _pushID != id) break;
            bool ended = phase == TouchType::ENDED;
            if (ended) {
                _ended = true;
                if (!m_pushSE.empty() && m_soundManager) m_soundManager->playSE(m_pushSE);
            }
            runHandler(ended ? 2 : 3, sender, phase);
            releaseBtn();
            break;
        }
    }
}

void ButtonLark::runHandler(int phase, engine::Ref* sender, TouchType type) {
    // A copy: the handler may re-bind its own key, which replaces the stored one mid-call.
    Handler handler = m_handlers[static_cast<size_t>(phase)];
    if (handler) handler(sender, type);
}

void ButtonLark::action(kPushType type) {
    Widget* widget = getButton();
    if (!widget) return;
    bool pushed = type == kPush;
    widget->setOpacity(pushed ? static_cast<uint8_t>(m_baseOpacity / 2) : m_baseOpacity);
    widget->setPositionY(pushed ? m_baseY - 10 : m_baseY);
}

void ButtonLark::releaseBtn() {
    if (m_releaseInterval <= 0) {
        initBtn();
        return;
    }
    // Timed by the scheduler, not by an action on root: a handler may remove or free its own
    // layout, and a delay left on a node out of the scene would never run and keep every button
    // of the app locked. A later release restarts the delay.
    engine::Director::getInstance()->getScheduler()->scheduleOnce([](float) { initBtn(); }, releaseTarget(),
                                                                   m_releaseInterval, kReleaseKey);
}

void ButtonLark::initBtn() {
    _pushID = 0;
    _ended = false;
    if (engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler())
        scheduler->unschedule(kReleaseKey, releaseTarget());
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

Widget* ButtonLark::getButton() const {
    engine::Node* root = m_root.get();
    if (!root || m_buttonName.empty()) return nullptr;
    return dynamic_cast<Widget*>(root->getChildByName(m_buttonName));
}

void ButtonLark::detach() { unbindWidget(); }
