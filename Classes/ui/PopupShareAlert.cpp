/*
 * Lets the player edit the share text in a native text field laid over a dialog, then passes text
 * and picture to the host. show() prepares the field and the picture while the layout is hidden,
 * and reveals the dialog shortly after. Both buttons end in closeDialog(), which reads the field,
 * sends if asked and hides. Only the base class's play() is used, so the dialog never takes the
 * popup flag itself; that stays with the panel that opened it.
 */
#include "ui/PopupShareAlert.h"

#include <algorithm>
#include <random>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "native/CommonNativeBridge.h"
#include "native/ShareNativeBridge.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"

namespace {
const char kPlaceholder[] = "タップしてテキストを入力...";
// The three slots GameManager::getShareText leaves at the end of a stage result.
const std::string kResultSlots = "%s %s \n %s";

// Gives 1, 2 or 3 with equal chance. The generator is static, so it is seeded once and later calls
// continue the same sequence.
int randomVideoNumber() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, 3)(generator);
}

std::string withoutSlots(const std::string& text) {
    // The length test comes first because the subtraction would wrap around for a text shorter
    // than the slots. The slots are 10 bytes long, so a 30-byte text ending in them keeps its
    // first 20; slots anywhere else stay.
    if (text.size() >= kResultSlots.size() && text.compare(text.size() - kResultSlots.size(), kResultSlots.size(), kResultSlots) == 0)
        return text.substr(0, text.size() - kResultSlots.size());
    return text;
}
}  // namespace

PopupShareAlert* PopupShareAlert::create() { return engine::createWithInit<PopupShareAlert>(); }

PopupShareAlert::PopupShareAlert() : PopupBase("res/android_share/common_share_alert.csb", "alert_show", "alert_hide") {}

bool PopupShareAlert::init() {
    // Fails without a layout, where the share panel's own init() carries on; the panel checks its
    // dialog for null before using it.
    if (!loadLayout()) return false;
    m_layout->setVisible(false);
    setContentSize({682, 1304});
    // The size the layout asks for (an image view takes its picture's size until told otherwise).
    if (auto* view = dynamic_cast<engine::ui::Widget*>(m_layout->getChildByName("//alert_screenshot")))
        m_pictureBox = view->getCustomSize();
    return true;
}

engine::Vec2 PopupShareAlert::textFieldOrigin(float width, float height) {
    // Windows less than one and a half times as high as wide get a lower or higher origin
    // according to the height they lack against 1136 layout units. At a height of 1280 and a scale
    // of 1.6, 800 units are visible, 336 are missing, and y becomes 90 + 168 = 258.
    if (height / width < 1.5f) {
        float scale = width / kDrawnWidth;
        return {50, 90 + ((scale * 1136 - height) / scale) * 0.5f};
    }
    return {40, 90};
}

// Facebook starts with an empty field. On Twitter, mode 2 names the character, the only use of
// charaId; other modes take the stage text, the common tail and one of three video links.
std::string PopupShareAlert::prepareText(int type, int shareMode, int charaId) {
    if (type == kFacebook) return "";
    GameManager* game = GameManager::sharedGameManager();
    const std::string tail = game->getWord("androidStoreUrl") + " " + game->getWord("hashTag");
    if (shareMode == 2) return game->getCharacter(charaId).name + game->getWord("shareGet") + tail;
    std::string video = game->getWord("vineUrl" + std::to_string(randomVideoNumber()));
    return withoutSlots(game->getShareText(shareMode == 0)) + tail + " \n " + video;
}

void PopupShareAlert::show(const std::string& picturePath, int type, int shareMode, int charaId) {
    if (!m_layout) return;
    m_shareMode = shareMode;
    m_type = type;
    m_picturePath = picturePath;
    m_layout->setVisible(false);
    engine::Node* panel = m_layout->getChildByName("alert_panel");
    if (auto* title = dynamic_cast<engine::ui::Text*>(panel ? panel->getChildByName("//alert_title") : nullptr))
        title->setString(type == kFacebook ? "Facebook" : "Twitter");
    // The native field takes the place of the layout's own text.
    if (engine::Node* text = m_layout->getChildByName("//alert_text")) text->setVisible(false);

    engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Vec2 at = textFieldOrigin(window.width, window.height);
    NativeExt::CommonNativeBridge::initTextField(at.x, at.y, 200, 150, kPlaceholder);
    NativeExt::CommonNativeBridge::setTextFieldString(prepareText(type, shareMode, charaId));
    showPicture(picturePath);
    setDialogButton("alert_button_send", true);
    setDialogButton("alert_button_cancel", false);

    // A moment later, so the field is made before the dialog opens over it.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create([this, window] {
        m_layout->setVisible(true);
        m_layout->setScale(window.width / kDrawnWidth);
        // The field appears and the native ad goes only at the last frame, once the dialog has
        // stopped moving.
        play(m_showName, [this] {
            NativeExt::CommonNativeBridge::setTextFieldVisible(true);
            m_game->hideNativeAd();
        });
    })));
}

void PopupShareAlert::showPicture(const std::string& picturePath) {
    auto* view = dynamic_cast<engine::ui::ImageView*>(m_layout->getChildByName("//alert_screenshot"));
    if (!view) return;
    view->setVisible(!picturePath.empty());
    // The layout's backing behind the picture goes with it.
    if (engine::Node* back = m_layout->getChildByName("//ss_back")) back->setVisible(!picturePath.empty());
    if (picturePath.empty()) return;
    // The file may have been written again since it was last shown.
    engine::TextureCache::getInstance().removeTextureForKey(picturePath);
    // This box was measured in init(), before any picture resized the view, so every showing fits
    // its picture to the same frame.
    const engine::Size& box = m_pictureBox;
    // Sized by us, not by the picture.
    view->ignoreContentAdaptWithSize(false);
    view->loadTexture(picturePath);
    engine::Sprite* sprite = view->getVirtualRenderer();
    engine::Texture2D* picture = sprite ? sprite->getTexture() : nullptr;
    engine::Size natural = picture ? picture->getContentSize() : engine::Size();
    // Stops before dividing by zero when no picture could be loaded; the view then keeps its
    // current size.
    if (natural.width <= 0 || natural.height <= 0) return;
    // The whole picture, as large as the frame allows, without stretching it.
    float scale = std::min(box.width / natural.width, box.height / natural.height);
    // The smaller ratio wins. A 600 by 1200 picture in a 300 by 400 box has ratios 0.5 and 1/3, so
    // it is shown at 200 by 400.
    view->setContentSize({natural.width * scale, natural.height * scale});
}

void PopupShareAlert::setDialogButton(const char* name, bool send) {
    auto* button = dynamic_cast<engine::ui::Widget*>(m_layout->getChildByName(std::string("//") + name));
    if (!button) return;
    // Needed at each showing, because closeDialog() turns the touches off.
    button->setTouchEnabled(true);
    button->addClickEventListener([this, send](engine::Ref*) { closeDialog(send); });
}

void PopupShareAlert::closeDialog(bool send) {
    if (send) {
        // Read before the keyboard and the field are put away below.
        std::string text = NativeExt::CommonNativeBridge::getTextFieldString();
        if (m_type == kFacebook) NativeExt::ShareNativeBridge::shareFacebookRun(text, m_picturePath);
        else NativeExt::ShareNativeBridge::shareTwitterRun(text, m_picturePath);
    }
    hide();
    // Both buttons go dead while the hide animation runs, so a second tap cannot send the share
    // again.
    for (const char* name : {"alert_button_send", "alert_button_cancel"})
        if (auto* button = dynamic_cast<engine::ui::Widget*>(m_layout->getChildByName(std::string("//") + name)))
            button->setTouchEnabled(false);
    NativeExt::CommonNativeBridge::deleteKeyboard();
    NativeExt::CommonNativeBridge::setTextFieldVisible(false);
    SoundManager::getInstance()->playSE("se_tap");
}

// The layout stays visible until the last frame. Only mode 0 brings the native ad back here; the
// other modes leave it as it is.
void PopupShareAlert::hide() {
    if (!m_layout) return;
    play(m_hideName, [this] {
        m_layout->setVisible(false);
        if (m_shareMode == 0) m_game->showNativeAd();
    });
}
