// The heart-shortage flow the stage select, character select, gacha and clear screens share:
// one kept shortage popup, its video button, and after a paid video the reward popup first and
// the screen's redraw second; nothing announced when the hearts were not stored, and a screen
// gone before the video ends keeps the hearts without any call back into it.
#include <gtest/gtest.h>

#include <memory>

#include "data/DatabaseStatus.h"
#include "ui/HeartShortageFlow.h"
#include "ui/PopupHeartShortage.h"
#include "ui/PopupRewardHeart.h"
#include "unit/game/ui/popups/PopupFixture.h"

using popuptest::PopupTest;

namespace {

constexpr int kStart = 102, kFinished = 104, kReward = 105;

class HeartFlowTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        AppDelegate::setAdCB();
        game()->editMaster().parameters["adReward"] = 3;
        game()->editMaster().parameters["movieRewardInterval"] = 30;
        game()->setIsVerifiedTimeCorrect(true);
        game()->setIsMovieEnable(true);
        m_screen = engine::Node::create();
        m_scene->addChild(m_screen);
    }
    void watchVideo() {
        for (int code : {kStart, kReward, kFinished}) m_host.fireAd(code);
        m_harness.advanceFrames(2);
    }
    template <typename P>
    std::vector<P*> popups() const {
        std::vector<P*> found;
        for (engine::Node* child : m_screen->getChildren())
            if (auto* popup = dynamic_cast<P*>(child)) found.push_back(popup);
        return found;
    }

    engine::Node* m_screen = nullptr;
};

TEST_F(HeartFlowTest, TheKeptShortagePopupLeadsToTheVideoThenTheRewardPopupThenTheRedraw) {
    game()->setHeart(2);
    HeartShortageFlow flow;
    int redraws = 0;
    bool announcedFirst = false;
    flow.attach(m_screen, 10, [&] {
        ++redraws;
        announcedFirst = popups<PopupRewardHeart>().size() == 1;
    });
    flow.setShortagePopupName("shortage");
    flow.setRewardPopupName("reward");
    EXPECT_EQ(flow.getShortage(), nullptr) << "made on first need only";
    flow.showShortage();
    m_harness.advanceSeconds(1);
    PopupHeartShortage* shortage = flow.getShortage();
    ASSERT_NE(shortage, nullptr);
    EXPECT_EQ(shortage->getName(), "shortage");
    EXPECT_EQ(shortage->getLocalZOrder(), 10);
    EXPECT_EQ(textOf(shortage, "heart_text"), "02");

    tapWidget(find(shortage, "btn_reward"));
    EXPECT_EQ(m_host.count(host::methods::kShowAdstirVideo), 1u);
    EXPECT_EQ(redraws, 0) << "nothing before the video pays";
    watchVideo();
    EXPECT_EQ(game()->getHeart(), 5);
    EXPECT_EQ(savedHearts(), 5);
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(announcedFirst) << "the reward popup is up before the screen redraws";
    auto rewards = popups<PopupRewardHeart>();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->getName(), "reward");
    EXPECT_EQ(rewards[0]->getLocalZOrder(), 10);
    EXPECT_TRUE(rewards[0]->getLayout()->isVisible());
    tapWidget(find(rewards[0], "btn_close"));
    m_harness.advanceSeconds(1);

    flow.showShortage();
    m_harness.advanceSeconds(1);
    EXPECT_EQ(popups<PopupHeartShortage>().size(), 1u) << "shown again, not made again";
    EXPECT_EQ(textOf(flow.getShortage(), "heart_text"), "05");
}

// The screen's own video button goes straight to the video, with the same ending.
TEST_F(HeartFlowTest, PlayingTheVideoDirectlyEndsTheSameWayWithoutTheShortagePopup) {
    HeartShortageFlow flow;
    int redraws = 0;
    flow.attach(m_screen, 0, [&redraws] { ++redraws; });
    flow.playVideo();
    watchVideo();
    EXPECT_EQ(game()->getHeart(), 3);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(popups<PopupRewardHeart>().size(), 1u);
    EXPECT_TRUE(popups<PopupHeartShortage>().empty());
}

TEST_F(HeartFlowTest, HeartsThatCannotBeStoredAreNotAnnouncedNorRedrawn) {
    struct Restore {
        ~Restore() { DatabaseStatus::reset(); }
    } restore;
    game()->setHeart(4);
    HeartShortageFlow flow;
    int redraws = 0;
    flow.attach(m_screen, 0, [&redraws] { ++redraws; });
    DatabaseStatus::markUnusable("the disk is full");
    flow.playVideo();
    watchVideo();
    EXPECT_EQ(game()->getHeart(), 4);
    EXPECT_EQ(redraws, 0);
    EXPECT_TRUE(popups<PopupRewardHeart>().empty());
}

// A shortage popup taken off the screen (and so destroyed) is made anew on the next need.
TEST_F(HeartFlowTest, AShortagePopupThatWasRemovedIsMadeAgainNotReused) {
    HeartShortageFlow flow;
    flow.attach(m_screen, 0, nullptr);
    flow.showShortage();
    m_harness.advanceSeconds(1);
    ASSERT_NE(flow.getShortage(), nullptr);
    flow.getShortage()->removeFromParent();
    m_harness.advanceFrames(2);
    EXPECT_EQ(flow.getShortage(), nullptr);
    flow.showShortage();
    m_harness.advanceSeconds(1);
    ASSERT_EQ(popups<PopupHeartShortage>().size(), 1u);
    EXPECT_TRUE(flow.getShortage()->getLayout()->isVisible());
    EXPECT_TRUE(game()->getIsPopShow());
}

// The screen leaves between the video's end and its reward step (the step runs next frame).
TEST_F(HeartFlowTest, AScreenGoneBeforeTheRewardStepKeepsTheHeartsAndIsNotCalled) {
    auto flow = std::make_unique<HeartShortageFlow>();
    int redraws = 0;
    flow->attach(m_screen, 0, [&redraws] { ++redraws; });
    flow->playVideo();
    m_host.fireAd(kStart);
    m_host.fireAd(kReward);
    m_host.fireAd(kFinished);
    flow.reset();
    m_screen->removeFromParent();
    m_harness.advanceFrames(2);
    EXPECT_EQ(game()->getHeart(), 3);
    EXPECT_EQ(redraws, 0);
    for (engine::Node* child : m_scene->getChildren()) EXPECT_EQ(dynamic_cast<PopupRewardHeart*>(child), nullptr);
}

}  // namespace
