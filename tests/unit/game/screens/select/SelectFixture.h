// Shared fixture of the title and stage select tests: the game fixture with the bundled master data
// imported and cached, a recording host, silent audio, a player past the tutorial, and taps on
// widgets where the player sees them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/ApiCenter.h"
#include "data/DataCenter.h"
#include "data/GameSettings.h"
#include "data/ParseCenter.h"
#include "data/TimeUtil.h"
#include "data/sqliteDAO.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "lifecycle/AppDelegate.h"
#include "screens/LoadingScene.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"
#include "support/GameFixture.h"
#include "RecordingHost.h"

namespace selecttest {

inline const std::string& dataFolder() { return testsupport::GameFixture::dataFolder(); }

class SelectTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A day of the first event's term, so that the event the tests meet does not move with the date.
        MLUtil::TimeUtil::setFixedNow(MLUtil::TimeUtil::convertDate("2027-01-02 12:00:00"));
        importBundledMaster();
        game()->resetTutorialProgress(kTutorialDone);
        game()->setVersion(1);
    }
    void TearDown() override {
        MLUtil::TimeUtil::setFixedNow(0);
        GameFixture::TearDown();
    }

    /// Runs a fresh scene and lets its entrance play out.
    template <typename SceneType>
    SceneType* open(engine::Scene* scene, int frames = 40) {
        m_harness.runScene(scene);
        m_harness.advanceFrames(frames);
        return layerOf<SceneType>();
    }
    /// The layer of that type in the running scene; null when another scene runs.
    template <typename SceneType>
    static SceneType* layerOf() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return nullptr;
        // A layer sits in its scene, or one level further down (the game scene's layout root).
        for (engine::Node* child : running->getChildren()) {
            if (auto* layer = dynamic_cast<SceneType*>(child)) return layer;
            for (engine::Node* inner : child->getChildren())
                if (auto* layer = dynamic_cast<SceneType*>(inner)) return layer;
        }
        return nullptr;
    }
    /// A finger on the middle of the node, as the player would tap it.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        m_harness.tap(centreOf(node));
        m_harness.advanceFrames(1);
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    /// Past the buttons' 0.5 s lock after a tap.
    void waitLock() { m_harness.advanceSeconds(0.6); }
    static engine::Node* find(engine::Node* root, const std::string& name) {
        return root ? root->getChildByName("//" + name) : nullptr;
    }
    static std::string textOf(engine::Node* root, const std::string& name) {
        auto* text = dynamic_cast<engine::ui::Text*>(find(root, name));
        return text ? text->getString() : "<none>";
    }

    host::RecordingHost m_host;
};

}  // namespace selecttest
