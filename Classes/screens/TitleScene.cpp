#include "screens/TitleScene.h"

#include "core/Director.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "core/SoundManager.h"
#include "gameplay/GameScene.h"
#include "render/Sprite.h"
#include "ui/Button.h"

int TitleScene::s_quitAfterFrames = 0;

engine::Scene* TitleScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    TitleScene* layer = engine::createWithInit<TitleScene>();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

bool TitleScene::init() {
    if (!Layer::init()) return false;
    addPicture();
    addStartButton();
    SoundManager::getInstance()->playBackgroundMusic("bgm_out", true);
    GameManager::sharedGameManager()->setScreenName("Title");
    engine::log("title shown");
    if (s_quitAfterFrames > 0) {
        m_quitLeft = s_quitAfterFrames;
        schedule([this](float) {
            if (--m_quitLeft == 0) engine::Director::getInstance()->end();
        }, "quit_after_frames");
    }
    return true;
}

void TitleScene::addPicture() {
    engine::Size size = engine::Director::getInstance()->getVisibleSize();
    engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    if (auto* bg = engine::Sprite::create("res/images/BG_title.jpg")) {
        bg->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
        addChild(bg);
    }
    if (auto* logo = engine::Sprite::create("res/images/title_logo.png")) {
        logo->setName("title_logo");
        logo->setPosition(origin.x + size.width / 2, origin.y + size.height * 0.66f);
        addChild(logo);
    }
}

void TitleScene::addStartButton() {
    engine::Size size = engine::Director::getInstance()->getVisibleSize();
    engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    auto* start = engine::ui::Button::create("res/images/btn_main_normal.png", "res/images/btn_main_pressed.png",
                                             "res/images/btn_main_disabled.png");
    if (!start) return;
    start->setName("btn_start");
    start->setTitleText("スタート");
    start->setTitleFontSize(56);
    start->setPosition(engine::Vec2(origin.x + size.width / 2, origin.y + size.height * 0.3f));
    addChild(start);
    m_buttons.addBtnDefaultInfo(0, this, "btn_start");
    m_buttons.registerBtnFuncEnded(0, [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        pushStart(sender, type);
    });
}

void TitleScene::pushStart(engine::Ref*, engine::ui::Widget::TouchEventType) {
    GameManager* game = GameManager::sharedGameManager();
    if (game->getIsPopShow()) return;
    game->setIsNewestStageShow(true);
    game->setIsEventStage(false);
    // Until the stage select exists: straight into the first stage not yet cleared.
    int stage = game->getNewestCleardStage();
    if (stage < 1) stage = 1;
    if (stage > game->getNewestUnlockStage()) stage = game->getNewestUnlockStage();
    if (!game->isExistsStageById(stage)) stage = 1;
    game->setStageNumber(stage);
    engine::Director::getInstance()->replaceScene(GameScene::createScene());
}
