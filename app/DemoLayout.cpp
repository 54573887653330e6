#include "DemoLayout.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/ui/Button.h"

using namespace engine;

void addDemoLayout(Node* parent) {
    Node* popup = CSLoader::createNode("res/demo/sample.csb");
    ActionTimeline* timeline = CSLoader::createTimeline("res/demo/sample.csb");
    if (!popup || !timeline) return;
    // Shown small in a corner of the demo so the rest of the scene stays visible.
    Node* holder = Node::create();
    holder->setScale(0.45f);
    holder->setPosition(514, 740);
    holder->addChild(popup);
    parent->addChild(holder, 20);
    popup->runAction(timeline);
    // "in" once, then "idle" for ever: the usual chain of a screen's animations.
    timeline->setLastFrameCallFunc([timeline] {
        timeline->clearLastFrameCallFunc();
        timeline->play("idle", true);
    });
    timeline->play("in", false);
    if (auto* ok = dynamic_cast<ui::Button*>(popup->getChildByName("//btn_ok"))) {
        ok->addClickEventListener([holder](Ref*) {
            log("demo: layout popup closed");
            holder->runAction(Sequence::create(FadeOut::create(0.2f), RemoveSelf::create()));
        });
    }
}
