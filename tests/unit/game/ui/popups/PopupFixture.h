// Shared fixture of the popup tests: the overlay fixture (database, game state, a running scene)
// plus a recording host, and taps on a popup's buttons at their place on the screen.
#pragma once

#include "engine/ui/Widget.h"
#include "unit/game/screens/overlays/OverlayFixture.h"
#include "RecordingHost.h"

namespace popuptest {

class PopupTest : public overlaytest::OverlayTest {
protected:
    /// A finger on the middle of the widget, as the player would tap it.
    void tapWidget(engine::Node* widget) {
        ASSERT_NE(widget, nullptr);
        engine::Size size = widget->getContentSize();
        m_harness.tap(widget->convertToWorldSpace({size.width / 2, size.height / 2}));
        m_harness.advanceFrames(1);
    }
    /// Past the buttons' 0.5 s lock after a tap.
    void waitLock() { m_harness.advanceSeconds(0.6); }
    static engine::Node* find(engine::Node* root, const std::string& name) {
        return root ? root->getChildByName("//" + name) : nullptr;
    }

    host::RecordingHost m_host;
};

}  // namespace popuptest
