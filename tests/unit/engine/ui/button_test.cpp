// Button and ImageView looks: which picture shows in each state, the stand-ins for missing
// pressed / disabled pictures, sizes taken from the pictures, and unreadable pictures.
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "UiTestSupport.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::ImageView;

namespace {
// PELTO_FIXTURES comes from the build and has to be usable as a string; the closing slash lets the
// tests append a bare file name.
const std::string kDir = std::string(PELTO_FIXTURES) + "/ui/";

enum class Shown { Normal, Pressed, Disabled };

// Reads the look from the outside, by which of the three renderers is visible. The visibility
// flags are added up and the sum must be 1, so two pictures on top of each other or none at all
// fail the test even where the returned state would be the expected one.
Shown shown(Button* b) {
    int visible = b->getRendererNormal()->isVisible() + b->getRendererClicked()->isVisible() +
                  b->getRendererDisabled()->isVisible();
    EXPECT_EQ(visible, 1);
    if (b->getRendererClicked()->isVisible()) return Shown::Pressed;
    return b->getRendererDisabled()->isVisible() ? Shown::Disabled : Shown::Normal;
}

struct ButtonFixture : uitest::SceneFixture {
    // Puts the button's centre at (480, 850), the point the tests below press. With the 120 × 60
    // normal picture it covers x 420…540 and y 820…880.
    Button* make(bool withPressed, bool withDisabled) {
        Button* b = Button::create(kDir + "btn_normal.png", withPressed ? kDir + "btn_pressed.png" : "",
                                   withDisabled ? kDir + "btn_disabled.png" : "");
        b->setPosition(480, 850);
        scene->addChild(b);
        return b;
    }
};
}  // namespace

TEST_F(ButtonFixture, TakesTheNormalPictureSizeAndTouches) {
    Button* b = make(true, true);
    EXPECT_EQ(b->getContentSize(), Size(120, 60));
    EXPECT_TRUE(b->isTouchEnabled());
    uitest::PhaseLog log;
    log.listen(b);
    // (535, 875) lies just inside the right and top edges, while (545, 850) is 5 past the right
    // edge. A single BEK in the log shows that the second tap missed.
    h.tap({480 + 55, 850 + 25});
    h.tap({480 + 65, 850});
    EXPECT_EQ(log.text, "BEK");
}

TEST_F(ButtonFixture, PictureForEachState) {
    Button* b = make(true, true);
    EXPECT_EQ(shown(b), Shown::Normal);
    h.touchDown({480, 850});
    EXPECT_EQ(shown(b), Shown::Pressed);
    // The finger is still down but well off the button, which is enough to bring the normal
    // picture back before any release.
    h.touchMove({800, 850});
    EXPECT_EQ(shown(b), Shown::Normal);
    h.touchUp({800, 850});
    b->setBright(false);
    EXPECT_EQ(shown(b), Shown::Disabled);
    // A disabled look stays while pressed; a bright but disabled button looks normal.
    b->setBright(true);
    // Enabled and bright are separate: switching the button off leaves its picture alone, and the
    // press that follows must not bring up the pressed one.
    b->setEnabled(false);
    EXPECT_EQ(shown(b), Shown::Normal);
    h.touchDown({480, 850});
    EXPECT_EQ(shown(b), Shown::Normal);
    h.touchUp({480, 850});
}

TEST_F(ButtonFixture, StandInsForMissingPictures) {
    Button* b = make(false, false);
    // With no pressed picture the normal one stays visible and is enlarged to 1.1 while the finger
    // is down; the release has to put the scale back to 1.
    b->setPressedActionEnabled(true);
    h.touchDown({480, 850});
    EXPECT_EQ(shown(b), Shown::Normal);
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScaleX(), 1.1f);
    h.touchUp({480, 850});
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScaleX(), 1.0f);
    b->setBright(false);
    EXPECT_EQ(shown(b), Shown::Normal);
    // The missing disabled picture is replaced by the normal one tinted grey. The tint belongs to
    // the renderer, so turning bright on again must reset it to white.
    EXPECT_EQ(b->getRendererNormal()->getColor(), Color3B(128, 128, 128));
    b->setBright(true);
    EXPECT_EQ(b->getRendererNormal()->getColor(), Color3B::white());
}

TEST_F(ButtonFixture, ColourAndOpacityReachThePictures) {
    // The button wrapper of the screens dims a pressed button through its opacity.
    Button* b = make(true, true);
    b->setOpacity(127);
    b->setColor({100, 100, 100});
    // The displayed values are read because they include what the picture inherits from the
    // button, not just what was set on the picture itself.
    EXPECT_EQ(b->getRendererNormal()->getDisplayedOpacity(), 127);
    EXPECT_EQ(b->getRendererNormal()->getDisplayedColor(), Color3B(100, 100, 100));
}

TEST_F(ButtonFixture, OwnSizeStretchesThePictures) {
    Button* b = make(true, true);
    // Adapting has to be off before a size is given, so that the size is the button's own. The
    // picture is then stretched to fit: 240 / 120 = 2 across and 30 / 60 = 0.5 down.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({240, 30});
    EXPECT_EQ(b->getContentSize(), Size(240, 30));
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScaleY(), 0.5f);
    // Adapting again drops the 240 × 30 and returns to the size of the picture.
    b->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(b->getContentSize(), Size(120, 60));
}

TEST_F(ButtonFixture, UnreadablePicturesLeaveAnEmptyButton) {
    // Must exist before the button is created, since the messages are logged while the pictures
    // load. Two bad pictures give at least two lines; more are allowed.
    testsupport::LogCapture logs;
    Button* b = Button::create(kDir + "missing.png", kDir + "not_a_picture.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    EXPECT_FALSE(b->hasPressedPicture());
    EXPECT_GE(logs.lines().size(), 2u);
    ImageView* image = ImageView::create(kDir + "missing.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(0, 0));
}

TEST_F(ButtonFixture, TitleSitsInTheMiddle) {
    Button* b = make(false, false);
    b->setTitleText("play");
    EXPECT_EQ(b->getTitleText(), "play");
    ASSERT_NE(b->getTitleRenderer(), nullptr);
    // The position is in the button's own space: half of 120 × 60.
    EXPECT_EQ(b->getTitleRenderer()->getPosition(), Vec2(60, 30));
    b->setTitleColor({10, 20, 30});
    EXPECT_EQ(b->getTitleColor(), Color3B(10, 20, 30));
}

TEST(ImageViewTest, SizeFollowsThePictureUnlessGivenOne) {
    testsupport::Harness h;
    ImageView* image = ImageView::create(kDir + "picture.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(80, 40));
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize({160, 160});
    // The picture is 80 × 40, so filling a height of 160 takes a scale of 160 / 40 = 4, and its
    // centre sits at half the given size.
    EXPECT_FLOAT_EQ(image->getVirtualRenderer()->getScaleY(), 4.0f);
    EXPECT_EQ(image->getVirtualRenderer()->getPosition(), Vec2(80, 80));
    // A new picture does not disturb a size that was set by hand; just the scale is worked out
    // again, now from a width of 120.
    image->loadTexture(kDir + "btn_normal.png");
    EXPECT_EQ(image->getContentSize(), Size(160, 160));
    EXPECT_FLOAT_EQ(image->getVirtualRenderer()->getScaleX(), 160.0f / 120.0f);
}
