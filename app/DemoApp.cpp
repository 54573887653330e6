#include "DemoApp.h"

#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Scene.h"

using namespace engine;

namespace {
Scene* createDemoScene() {
    Scene* scene = Scene::create();
    Size size = Director::getInstance()->getVisibleSize();
    // A node sliding across, waiting, and coming back for ever.
    Node* slider = Node::create();
    slider->setName("slider");
    slider->setPosition(100, size.height / 2);
    scene->addChild(slider);
    slider->runAction(RepeatForever::create(Sequence::create(
        EaseExponentialOut::create(MoveTo::create(1.0f, {size.width - 100, size.height / 2})), DelayTime::create(0.5f),
        MoveTo::create(1.0f, {100, size.height / 2}))));
    // A spinner that fades in and out while it turns.
    Node* spinner = Node::create();
    spinner->setName("spinner");
    spinner->setPosition(size.width / 2, size.height * 0.75f);
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    spinner->runAction(Repeat::create(Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f)), 3));
    // A one-shot sequence that reports when it ends.
    Node* pulse = Node::create();
    scene->addChild(pulse);
    pulse->runAction(Sequence::create(ScaleTo::create(0.5f, 2.0f), ScaleTo::create(0.5f, 1.0f), CallFunc::create([] {
        log("demo: pulse finished at frame %llu", static_cast<unsigned long long>(Director::getInstance()->getTotalFrames()));
    })));
    return scene;
}
}  // namespace

bool DemoApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    director->setDesignResolutionSize(960, 1704, ResolutionPolicy::ShowAll);
    director->runWithScene(createDemoScene());
    log("demo: running");
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    log("demo: entered background after %llu frames",
        static_cast<unsigned long long>(Director::getInstance()->getTotalFrames()));
}

void DemoApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    log("demo: back in the foreground");
}
