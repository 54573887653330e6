// Host demo: ButtonLark on a real button, and the rewarded video through the native bridge.
#include "HostDemo.h"

#include <string>

#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "native/AdNativeBridge.h"
#include "ui/ButtonLarkAdapter.h"
#include "DesktopHost.h"

using namespace engine;

namespace {
// The group owns the button registry, so the buttons keep their behaviour while it lives.
class HostDemoGroup : public Node {
public:
    static HostDemoGroup* create() { return createWithInit<HostDemoGroup>(); }
    bool init() override;
    // The ad callback points at this group: drop it with the group.
    ~HostDemoGroup() override { NativeExt::AdNativeBridge::setAdCallBack(nullptr); }

private:
    ui::Button* addButton(const std::string& name, const std::string& title, float x);
    Label* addCaption(const std::string& text, float x);
    void onVideoCode(int code);

    // Keyed by number: 0 is the tap button and 1 the video button, the same keys init uses for
    // both registrations.
    ButtonLarkAdapter<int> m_buttons;
    Label* m_tapCount = nullptr;
    Label* m_videoCodes = nullptr;
    int m_taps = 0;
    // Every advert code so far, each with a space in front, so the caption shows the whole
    // history.
    std::string m_codes;
};

// The buttons are added as children before they are registered, because the adapter is given their
// names and this node to find them under. The names in both places must agree.
bool HostDemoGroup::init() {
    setName("host_demo");
    setPosition(480, 1300);
    addButton("btn_host_tap", "タップ", -200);
    addButton("btn_host_video", "動画広告", 200);
    m_tapCount = addCaption("タップ: 0", -200);
    m_videoCodes = addCaption("広告コード:", 200);
    m_buttons.addBtnDefaultInfo(0, this, "btn_host_tap");
    // The number goes up as part of building the caption, so the first finished tap shows 1.
    m_buttons.registerBtnFuncEnded(0, [this](Ref*, ButtonLark::TouchType) {
        if (m_tapCount) m_tapCount->setString("タップ: " + std::to_string(++m_taps));
    });
    m_buttons.addBtnDefaultInfo(1, this, "btn_host_video");
    // Needs nothing from the group: the outcome comes back separately, through the callback set
    // below.
    m_buttons.registerBtnFuncEnded(1, [](Ref*, ButtonLark::TouchType) { NativeExt::AdNativeBridge::showAdstirVideo(); });
    NativeExt::AdNativeBridge::setAdCallBack([this](int code) { onVideoCode(code); });
    return true;
}

// `x` is measured from the middle of the group, so the buttons move and scale with it.
ui::Button* HostDemoGroup::addButton(const std::string& name, const std::string& title, float x) {
    auto* button = ui::Button::create("res/images/btn_main_normal.png", "res/images/btn_main_pressed.png",
                                      "res/images/btn_main_disabled.png");
    if (!button) return nullptr;
    button->setName(name);
    button->setTitleText(title);
    button->setTitleFontSize(40);
    button->setPosition(x, 0);
    addChild(button);
    return button;
}

Label* HostDemoGroup::addCaption(const std::string& text, float x) {
    Label* label = Label::create(text, 32);
    if (!label) return nullptr;
    label->setTextColor(Color4B(30, 30, 60, 255));
    // Captions share the x of their button and sit 110 below it.
    label->setPosition(x, -110);
    addChild(label);
    return label;
}

// Codes 1 and then 2 would make m_codes " 1 2", shown after the fixed caption text.
void HostDemoGroup::onVideoCode(int code) {
    m_codes += ' ';
    m_codes.append(std::to_string(code));
    if (m_videoCodes) m_videoCodes->setString("広告コード:" + m_codes);
}
}  // namespace

Node* addHostDemo(Node* parent) {
    // The host is installed before the group is made, since the group's init already registers its
    // callback with the native bridge.
    host::DesktopHost::install();
    HostDemoGroup* group = HostDemoGroup::create();
    // Without a parent the group is still returned, but attached to nothing.
    if (parent && group) parent->addChild(group);
    return group;
}
