// Shared fixture of the clear screen tests: a clear screen that records every total it shows,
// a recording host, and helpers to play a clear to its end and to put girls on the stage.
#pragma once

#include <vector>

#include "gameplay/GirlObject.h"
#include "screens/ClearScreen.h"
#include "ui/PopupHeartShortage.h"
#include "ui/PopupLockedStage.h"
#include "unit/game/screens/overlays/OverlayFixture.h"
#include "RecordingHost.h"

namespace cleartest {

/// Records every value the count shows, in order.
class RecordingClear : public ClearScreen {
public:
    void updateTotalHeart(int n) override {
        shown.push_back(n);
        ClearScreen::updateTotalHeart(n);
    }
    std::vector<int> shown;
};

// Entrance, logo, girls and the count take about two seconds; three leave room for the closing.
constexpr double kWholeAnimation = 3.0;

class ClearScreenTest : public overlaytest::OverlayTest {
protected:
    RecordingClear* addClear() {
        auto* clear = engine::createWithInit<RecordingClear>();
        m_scene->addChild(clear);
        return clear;
    }
    /// The game scene's order on the last hit: the count prepared, the clear recorded (and
    /// paid, and stored), then the screen started.
    static void beginClear(ClearScreen* clear, float gain, float total) {
        clear->initCountAnim(gain, total);
        game()->recordClear(static_cast<int>(gain));
        clear->startAnimation();
    }
    /// A clear of `gain` on top of `total`, played to its end.
    RecordingClear* playClear(float gain, float total) {
        RecordingClear* clear = addClear();
        beginClear(clear, gain, total);
        m_harness.advanceSeconds(kWholeAnimation);
        return clear;
    }
    static void addStageGirls(const std::vector<int>& ids) {
        for (int id : ids) game()->stageGirls.push_back(id);
    }
    /// A finger on the middle of the widget, as the player would tap it, then past the 0.5 s lock.
    void tapWidget(engine::Node* widget) {
        ASSERT_NE(widget, nullptr);
        engine::Size size = widget->getContentSize();
        m_harness.tap(widget->convertToWorldSpace({size.width / 2, size.height / 2}));
        m_harness.advanceSeconds(0.6);
    }
    /// The first child of `parent` that is a T (a popup the screen opened), or null.
    template <class T>
    static T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    static engine::Node* find(engine::Node* root, const std::string& name) {
        return root ? root->getChildByName("//" + name) : nullptr;
    }

    host::RecordingHost m_host;
};


}  // namespace cleartest
