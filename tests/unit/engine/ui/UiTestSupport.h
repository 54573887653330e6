// Shared pieces of the widget tests: a running scene under the harness and a recorder of
// widget touch phases.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"
#include "support/Harness.h"

namespace uitest {

using engine::ui::Widget;

/// Phases as letters: B began, M moved (runs of moves collapse to one), E ended, C canceled,
/// K click.
struct PhaseLog {
    std::string text;
    void listen(Widget* w) {
        w->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
            static const char kLetters[] = {'B', 'M', 'E', 'C'};
            char c = kLetters[static_cast<int>(type)];
            if (c == 'M' && !text.empty() && text.back() == 'M') return;
            text += c;
        });
        w->addClickEventListener([this](engine::Ref*) { text += 'K'; });
    }
};

struct SceneFixture : ::testing::Test {
    testsupport::Harness h;
    engine::Scene* scene = engine::Scene::create();
    void SetUp() override { h.runScene(scene); }
};

}  // namespace uitest
