// The engine demo: one scene showing what the engine draws — sprites with the full transform, a
// frame from a sprite sheet, filled polygons, Japanese text, particles — plus the widgets.
#include "DemoApp.h"
#include "DemoLayout.h"
#include "HostDemo.h"
#include "PhysicsDemo.h"

#include <cstdio>

#include "data/GameSettings.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "DemoWidgets.h"

using namespace engine;

namespace {
// Sky, a sun and a hilly (concave) ground: plain filled shapes.
void addBackdrop(Scene* scene, const Size& size) {
    // Shapes land in one DrawNode in call order, so the sky has to come first or it would cover
    // the sun and the hills.
    DrawNode* backdrop = DrawNode::create();
    backdrop->setName("backdrop");
    backdrop->drawSolidRect({0, 0}, {size.width, size.height}, Color4F(0.53f, 0.81f, 0.92f, 1));
    backdrop->drawDot({800, 1500}, 90, Color4F(1, 0.85f, 0.3f, 1));
    // Eight corners in order round the outline, with valleys at (560, 380) and (160, 440) that
    // make it concave. The count passed to drawPolygon must match this list.
    Vec2 hill[] = {{0, 0}, {960, 0}, {960, 420}, {760, 520}, {560, 380}, {360, 560}, {160, 440}, {0, 500}};
    backdrop->drawPolygon(hill, 8, Color4F(0.36f, 0.7f, 0.32f, 1), 6, Color4F(0.2f, 0.45f, 0.18f, 1));
    // Order -10 keeps the backdrop behind the sprites and labels, which are added with the default
    // order.
    scene->addChild(backdrop, -10);
}

// Both labels are placed down from the top edge: with a height of 1704 the title is at y 1554 and
// the wrapped text at 1374.
void addTitle(Scene* scene, const Size& size) {
    Label* title = Label::create("ぺると デモ", 96);
    // Without a title the function ends here, so the wrapped text is left out as well.
    if (!title) return;
    title->setName("title");
    title->setTextColor(Color4B(60, 40, 120, 255));
    title->setPosition(size.width / 2, size.height - 150);
    scene->addChild(title);
    Label* body = Label::create("矢を引いて放つと、弓矢が壁に跳ね返ります。The text wraps inside a fixed area.", 40,
                                Size(760, 200), TextHAlignment::Center, TextVAlignment::Center);
    if (!body) return;
    body->setName("wrapped");
    body->setTextColor(Color4B(30, 30, 60, 255));
    body->setPosition(size.width / 2, size.height - 330);
    scene->addChild(body);
}

// Pictures from res/images, each moving with a different part of the transform.
void addSprites(Scene* scene) {
    // A picture that gives no sprite is skipped, and the other two still appear.
    if (Sprite* star = Sprite::create("res/images/item_star.png")) {
        star->setPosition(200, 1100);
        // A full 360 degrees ends where it began, so the repeat shows no jump.
        star->runAction(RepeatForever::create(RotateBy::create(3.0f, 360)));
        scene->addChild(star);
    }
    if (Sprite* apple = Sprite::create("res/images/gimmick_fruit_apple.png")) {
        apple->setPosition(480, 1050);
        apple->setSkewX(15);
        // Scaling back to 1.0 is what lets the next round start smoothly. Each half has its own
        // easing, so the apple slows down at both sizes.
        apple->runAction(RepeatForever::create(
            Sequence::create(EaseSineInOut::create(ScaleTo::create(0.8f, 1.3f)), EaseSineInOut::create(ScaleTo::create(0.8f, 1.0f)))));
        scene->addChild(apple);
    }
    if (Sprite* grape = Sprite::create("res/images/gimmick_fruit_grape.png")) {
        grape->setPosition(760, 1100);
        grape->setColor(Color3B(255, 180, 255));
        grape->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1.0f, 90), FadeTo::create(1.0f, 255))));
        scene->addChild(grape);
    }
}

// A frame of the colour sheet, and a row of the same picture to show batching.
void addSheetFrame(Scene* scene) {
    // The sheet has to be registered before the loop, which looks its frames up by name.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/images/color.plist");
    for (int i = 1; i <= 4; ++i) {
        std::string name = "images/gimmick_01_" + std::to_string(i) + ".png";
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        if (!s) continue;
        // The position comes from i and not from the sprites made so far: x is 180, 380, 580 and
        // 780, and a missing frame leaves a gap.
        s->setPosition(180 + 200 * (i - 1), 800);
        s->setName("sheet_" + std::to_string(i));
        scene->addChild(s);
    }
}

void addParticles(Scene* scene) {
    ParticleSystem* sparks = ParticleSystem::createWithTotalParticles(120);
    if (!sparks) return;
    // This is a copy: changes to c reach the particle system through setConfig below, and fields
    // not set here keep their present values.
    ParticleSystem::Config c = sparks->getConfig();
    c.life = 1.5f;
    c.lifeVar = 0.4f;
    // Sparks leave between 55 and 125 degrees, a fan around straight up. At speed 380 against
    // gravity 400 a vertical one turns after 0.95 s, within its life of 1.1 to 1.9 s, so it is
    // seen falling again.
    c.angle = 90;
    c.angleVar = 35;
    c.speed = 380;
    c.speedVar = 80;
    c.gravity = {0, -400};
    c.startSize = 36;
    c.endSize = 8;
    c.startColor = Color4F(1, 0.6f, 0.8f, 1);
    c.startColorVar = Color4F(0, 0.2f, 0.2f, 0);
    c.endColor = Color4F(1, 1, 0.6f, 0);
    c.emissionRate = 0;
    c.blend = BlendMode::Additive;
    sparks->setConfig(c);
    if (Texture2D* star = TextureCache::getInstance().addImage("res/images/particle_star.png")) sparks->setTexture(star);
    sparks->setPosition(480, 560);
    sparks->setName("sparks");
    scene->addChild(sparks, 5);
}

void addFrameCounter(Scene* scene) {
    Label* counter = Label::create("frame 0", 32);
    if (!counter) return;
    // Anchored at its lower left corner, the text grows to the right as the number gains digits,
    // and its start stays put.
    counter->setAnchorPoint({0, 0});
    counter->setPosition(24, 24);
    counter->setTextColor(Color4B(255, 255, 255, 255));
    scene->addChild(counter, 20);
    // Rewritten every frame: the label's line cache keeps this cheap.
    counter->schedule([counter](float) {
        counter->setString("frame " + std::to_string(Director::getInstance()->getTotalFrames()));
    }, "count");
}

Scene* createDemoScene() {
    Scene* scene = Scene::create();
    Size size = Director::getInstance()->getVisibleSize();
    addBackdrop(scene, size);
    addTitle(scene, size);
    addSprites(scene);
    addSheetFrame(scene);
    addParticles(scene);
    addFrameCounter(scene);
    // The group stays at the origin, so the widgets can use the scene's own coordinates.
    Node* widgets = Node::create();
    widgets->setName("widgets");
    scene->addChild(widgets, 10);
    addDemoWidgets(widgets);
    addDemoLayout(scene);
    // addHostDemo has already attached the group, so here it is just resized and moved. At half
    // scale its buttons, 200 to either side, come to x 150 and 350.
    if (Node* hostDemo = addHostDemo(scene)) {
        hostDemo->setScale(0.5f);
        hostDemo->setPosition(250, 1160);
    }
    return scene;
}
}  // namespace

// Order matters here: the design size and the default font are set before the scene is built,
// because createDemoScene reads the visible size and creates labels straight away.
bool DemoApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    director->setDesignResolutionSize(960, 1704, ResolutionPolicy::ShowAll);
    const std::string& font = GameSettings::getInstance().fontPath;
    // An empty path leaves the label's own default font in force.
    if (!font.empty()) Label::setDefaultFontFile(font);
    director->runWithScene(m_physics ? createPhysicsDemoScene() : createDemoScene());
    log("demo: running");
    return true;
}

// Pairs with applicationWillEnterForeground, which starts the animation that is stopped here.
void DemoApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    // The cast makes the argument match %llu whatever integer type the director uses.
    log("demo: entered background after %llu frames",
        static_cast<unsigned long long>(Director::getInstance()->getTotalFrames()));
}

void DemoApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    log("demo: back in the foreground");
}
