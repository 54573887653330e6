// Particles: plists in both modes, embedded gzip pictures, duration, removal, position types.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

// Runs particle systems inside a live scene: a test builds one from a plist fixture or a Config,
// adds it to a scene, steps the harness clock and then reads counts, activity, parent or drawn
// pixels. The last test stops at loading and checks the failures instead. The class adds nothing
// to RenderTest but a name for the group.
class ParticleTest : public RenderTest {};

TEST_F(ParticleTest, EmbeddedPictureIsDecodedAndAFiniteSystemRemovesItself) {
    Scene* scene = Scene::create();
    ParticleSystem* ps = ParticleSystem::create(fixture("sparks_embedded.plist"));
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    // dot.png is 8 x 6: the gzip in textureImageData was inflated and decoded.
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(ps->getTexture()->getPixelsHigh(), 6);
    EXPECT_EQ(ps->getConfig().blend, BlendMode::Additive);
    EXPECT_EQ(ps->getPositionType(), ParticleSystem::PositionType::Relative);
    ps->setAutoRemoveOnFinish(true);
    // The test's own reference keeps ps readable after it has removed itself from the scene; the
    // release() at the end pairs with it.
    ps->retain();
    scene->addChild(ps);
    harness.runScene(scene);
    harness.advanceSeconds(0.25);
    EXPECT_GT(ps->getParticleCount(), 5u);
    EXPECT_LE(ps->getParticleCount(), 20u);
    harness.advanceSeconds(0.5);
    // At 0.75 s emission is over, but particles may still be alive. Only 0.6 s later, at 1.35 s,
    // must the count be zero and the node detached.
    EXPECT_FALSE(ps->isActive());
    harness.advanceSeconds(0.6);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), nullptr);
    ps->release();
}

TEST_F(ParticleTest, RadiusModeCirclesTheSourceAndRunsForEver) {
    Scene* scene = Scene::create();
    ParticleSystem* ps = ParticleSystem::create(fixture("orbit_radius.plist"));
    ASSERT_NE(ps, nullptr);
    ps->setPositionType(ParticleSystem::PositionType::Grouped);
    scene->addChild(ps);
    harness.runScene(scene);
    harness.advanceSeconds(3);
    EXPECT_TRUE(ps->isActive());
    // Without a live particle the loop below would check nothing and pass.
    ASSERT_GT(ps->getParticleCount(), 0u);
    for (const Vec2& p : ps->getParticlePositions()) EXPECT_NEAR(p.length(), 100, 0.5);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    // Read before another frame runs, so this shows that the reset itself drops the old particles.
    EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(ParticleTest, PositionTypeDecidesWhetherParticlesFollowTheParent) {
    struct Case {
        ParticleSystem::PositionType type;
        bool follows;
    } cases[] = {{ParticleSystem::PositionType::Free, false}, {ParticleSystem::PositionType::Relative, true},
                 {ParticleSystem::PositionType::Grouped, true}};
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        Node* parent = Node::create();
        scene->addChild(parent);
        // One still, long-lived dot at the emitter.
        ParticleSystem* ps = ParticleSystem::createWithTotalParticles(1);
        ParticleSystem::Config config = ps->getConfig();
        config.life = 100;
        // At 1000 a second the single particle is due within the first frame, and a life of 100 s
        // keeps it through the test.
        config.emissionRate = 1000;
        config.startSize = config.endSize = 8;
        config.startColor = config.endColor = Color4F(1, 1, 1, 1);
        ps->setConfig(config);
        ps->setPositionType(c.type);
        ps->setPosition(20, 20);
        parent->addChild(ps);
        harness.runScene(scene);
        // The particle must be born before the parent moves; born afterwards, even a Free one
        // would appear at the new place.
        harness.advanceFrames(2);
        parent->setPosition(40, 0);
        Image* image = drawToImage(scene, 100, 40);
        // A follower lands at 20 + 40 = 60, a Free particle stays at 20. The other place is
        // checked to be empty too.
        int x = c.follows ? 60 : 20;
        EXPECT_GT(rgbaAt(image, x, 20).a, 128) << int(c.type);
        EXPECT_EQ(rgbaAt(image, c.follows ? 20 : 60, 20).a, 0) << int(c.type);
        image->release();
        Director::getInstance()->reset();
    }
}

TEST_F(ParticleTest, UnreadableFilesGiveNullWithALogLine) {
    testsupport::LogCapture logs;
    EXPECT_EQ(ParticleSystem::create(fixture("absent.plist")), nullptr);
    EXPECT_EQ(ParticleSystem::create(fixture("atlas.png")), nullptr);
    EXPECT_EQ(logs.lines().size(), 2u);
}
