// Draw caches: the picture must show exactly what the subtree draws — after any change to it,
// moved or not, on whichever renderer draws it — and stand aside where it cannot.
#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/DrawCacheNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "RenderTestSupport.h"

using namespace engine;
using namespace rendertest;

namespace {
constexpr int kSize = 160;

// A 40 × 40 picture: colour rows fading out to the right, so blending shows in every pixel.
Texture2D* makeTexture(uint8_t red) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 40; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < 40; ++x) {
            uint8_t px[4] = {red, static_cast<uint8_t>(y * 6), 90, static_cast<uint8_t>(255 - x * 6)};
            SDL_memcpy(row + 4 * x, px, 4);
        }
    }
    auto* texture = new Texture2D();
    texture->initWithSurface(std::move(surface));
    texture->autorelease();
    return texture;
}

class DrawCacheNodeTest : public RenderTest {
protected:
    void SetUp() override {
        m_root = Node::create();
        m_root->retain();
        m_cache = DrawCacheNode::create();
        m_cache->setPosition(20.25f, 30.5f);  // off the pixel grid, as tilted cells are
        m_root->addChild(m_cache);
        auto* panel = DrawNode::create();
        panel->drawSolidRect({0, 0}, {90, 80}, Color4F(0.2f, 0.6f, 0.9f, 0.5f));  // one SDL rectangle
        m_cache->addChild(panel);
        m_sprite = Sprite::createWithTexture(makeTexture(200));
        m_sprite->setPosition(50, 45);
        m_sprite->setRotation(7);
        m_cache->addChild(m_sprite);
        m_target = RenderTexture::create(kSize, kSize);
        m_target->retain();
    }
    void TearDown() override {
        DrawCacheNode::setCachingEnabled(true);
        m_root->release();
        if (m_target) m_target->release();
        RenderTest::TearDown();
    }

    /// One frame into the off-screen target; returns the picture (retained: release it).
    Image* frame() {
        m_target->beginWithClear(1, 1, 1, 1);
        m_target->visitNode(m_root);
        m_target->end();
        Image* image = m_target->newImage();
        image->retain();
        return image;
    }
    /// The frame drawn without caches.
    Image* directFrame() {
        DrawCacheNode::setCachingEnabled(false);
        Image* image = frame();
        DrawCacheNode::setCachingEnabled(true);
        return image;
    }
    static int differing(const Image* a, const Image* b, int tolerance = 6) {
        int count = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                Rgba p = rgbaAt(a, x, y), q = rgbaAt(b, x, y);
                if (!near(p, q, tolerance)) ++count;
            }
        }
        return count;
    }
    /// Draws a frame and checks it against the direct drawing; returns whether the picture showed.
    bool frameMatchesDirect() {
        Image* direct = directFrame();
        Image* shown = frame();
        EXPECT_EQ(differing(direct, shown), 0);
        direct->release();
        shown->release();
        return m_cache->wasLastFrameCached();
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            frame()->release();
    }

    Node* m_root = nullptr;
    DrawCacheNode* m_cache = nullptr;
    Sprite* m_sprite = nullptr;
    RenderTexture* m_target = nullptr;
};
}  // namespace

TEST_F(DrawCacheNodeTest, AStillSubtreeIsShownFromItsPictureDrawnOnce) {
    EXPECT_TRUE(frameMatchesDirect());  // the first picture is made at once
    EXPECT_TRUE(frameMatchesDirect());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(frameMatchesDirect());
    EXPECT_EQ(m_cache->getPictureRedraws(), 1u);
}

TEST_F(DrawCacheNodeTest, EveryChangeIsDrawnAtOnceAndPicturedOnceItHoldsStill) {
    Texture2D* other = makeTexture(20);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"opacity", [&] { m_sprite->setOpacity(120); }},
        {"another texture", [&] { m_sprite->setTexture(other); }},
        {"the texture's pixels",
         [&] {
             SDL_Surface* s = m_sprite->getTexture()->getSurface();
             SDL_memset(s->pixels, 255, static_cast<size_t>(s->pitch) * 10);
             m_sprite->getTexture()->markPixelsChanged();
         }},
        {"rotation", [&] { m_cache->setRotation(-3); }},
        {"scale", [&] { m_cache->setScale(1.1f); }},
        {"a child hidden", [&] { m_sprite->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settle();
        uint64_t redraws = m_cache->getPictureRedraws();
        c.change();
        EXPECT_FALSE(frameMatchesDirect());
        EXPECT_TRUE(frameMatchesDirect());
        EXPECT_EQ(m_cache->getPictureRedraws(), redraws + 1);
    }
}

TEST_F(DrawCacheNodeTest, MovingAsAWholeKeepsThePictureAndAtRestItIsExactAgain) {
    settle();
    uint64_t redraws = m_cache->getPictureRedraws();
    // Whole pixels: the picture moves along, exactly.
    m_cache->setPosition(m_cache->getPosition() + Vec2(7, -5));
    EXPECT_TRUE(frameMatchesDirect());
    EXPECT_EQ(m_cache->getPictureRedraws(), redraws);
    // Part of a pixel each frame: the picture follows to the nearest pixel while moving...
    for (int i = 0; i < 4; ++i) {
        m_cache->setPosition(m_cache->getPosition() + Vec2(0.3f, 0.2f));
        frame()->release();
        EXPECT_TRUE(m_cache->wasLastFrameCached());
    }
    EXPECT_EQ(m_cache->getPictureRedraws(), redraws);
    // ...and once it stops, it is drawn again where it stands.
    frame()->release();
    EXPECT_TRUE(frameMatchesDirect());
    EXPECT_EQ(m_cache->getPictureRedraws(), redraws + 1);
}

TEST_F(DrawCacheNodeTest, AdditiveLightAndWhatLiesOutsideAreNeverPictured) {
    m_sprite->setBlendMode(BlendMode::Additive);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(frameMatchesDirect());
    m_sprite->setBlendMode(BlendMode::Alpha);
    m_cache->setPosition(kSize + 200, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(frameMatchesDirect());
    EXPECT_EQ(m_cache->getPictureRedraws(), 0u);
}

TEST_F(DrawCacheNodeTest, ANewRendererGetsItsOwnPicture) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The old renderer and its pictures go; the next may even reuse its address.
        m_target->release();
        m_target = RenderTexture::create(kSize, kSize);
        m_target->retain();
        frameMatchesDirect();
        EXPECT_TRUE(frameMatchesDirect());
    }
    EXPECT_EQ(m_cache->getPictureRedraws(), 3u);
}

TEST_F(DrawCacheNodeTest, ACacheInsideACacheDrawsIntoTheOuterPicture) {
    DrawCacheNode* inner = DrawCacheNode::create();
    m_sprite->retain();
    m_sprite->removeFromParent();
    inner->addChild(m_sprite);
    m_sprite->release();
    m_cache->addChild(inner);
    settle();
    EXPECT_TRUE(frameMatchesDirect());
    EXPECT_EQ(inner->getPictureRedraws(), 0u);
}

TEST_F(DrawCacheNodeTest, TakingThePlaceOfALoadedRootKeepsItsLookAndChildren) {
    Node* source = Node::create();
    source->setName("cell");
    source->setTag(7);
    source->setContentSize({90, 80});
    source->setAnchorPoint({0.5f, 0.5f});
    source->setPosition(80, 70);
    source->setRotation(3);
    source->setScale(0.92f);
    source->setCascadeOpacityEnabled(true);
    Sprite* a = Sprite::createWithTexture(makeTexture(100));
    a->setName("a");
    Sprite* b = Sprite::createWithTexture(makeTexture(50));
    b->setName("b");
    source->addChild(a, 2);
    source->addChild(b, -1);
    m_root->addChild(source);
    // Turned pictures take the turned blit inside a cache as outside: the look is the same.
    Image* before = directFrame();
    source->retain();
    source->removeFromParent();
    DrawCacheNode* cache = DrawCacheNode::createInPlaceOf(source);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(source->getChildrenCount(), 0u);
    source->release();
    EXPECT_EQ(cache->getName(), "cell");
    EXPECT_EQ(cache->getTag(), 7);
    EXPECT_EQ(cache->getChildByName("a"), a);
    EXPECT_EQ(cache->getChildByName("b")->getLocalZOrder(), -1);
    EXPECT_TRUE(cache->isCascadeOpacityEnabled());
    m_root->addChild(cache);
    settle();
    Image* after = frame();
    EXPECT_TRUE(cache->wasLastFrameCached());
    EXPECT_EQ(differing(before, after), 0);
    before->release();
    after->release();
    EXPECT_EQ(DrawCacheNode::createInPlaceOf(m_cache), nullptr);  // already in a tree
}

// A fade from above (a page fading in) shows the picture faded as a whole: no redraw, and
// every pixel is the opaque drawing blended at the fade's opacity over what lies below.
TEST_F(DrawCacheNodeTest, AFadeFromAboveShowsThePictureFadedAsAWhole) {
    settle();
    Image* opaque = frame();
    uint64_t redraws = m_cache->getPictureRedraws();
    m_root->setCascadeOpacityEnabled(true);
    for (uint8_t alpha : {200, 90, 0, 255}) {
        SCOPED_TRACE(static_cast<int>(alpha));
        m_root->setOpacity(alpha);
        Image* shown = frame();
        EXPECT_EQ(m_cache->wasLastFrameCached(), alpha != 0);
        int wrong = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                Rgba full = rgbaAt(opaque, x, y), got = rgbaAt(shown, x, y);
                // The target was cleared to white.
                auto faded = [alpha](int c) { return static_cast<uint8_t>(255 - (255 - c) * alpha / 255); };
                if (!near(got, Rgba{faded(full.r), faded(full.g), faded(full.b), 255}, 3)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        shown->release();
    }
    EXPECT_EQ(m_cache->getPictureRedraws(), redraws);
    opaque->release();
}

// A page of caches coming to rest part of a pixel off their pictures: a few are drawn again
// exactly each frame, the others show their picture to the nearest pixel meanwhile and ask for
// the next frame, until every one is exact.
TEST_F(DrawCacheNodeTest, CachesComingToRestAtOnceAreRedrawnOverSeveralFrames) {
    m_cache->removeFromParent();
    std::vector<DrawCacheNode*> caches;
    for (int i = 0; i < Renderer::kPictureRedrawsPerFrame * 2 + 1; ++i) {
        DrawCacheNode* cache = DrawCacheNode::create();
        cache->setPosition(static_cast<float>(i % 5) * 30 + 0.25f, static_cast<float>(i / 5) * 40 + 0.5f);
        Sprite* sprite = Sprite::createWithTexture(makeTexture(static_cast<uint8_t>(20 * i)));
        sprite->setRotation(5);
        sprite->setScale(0.6f);
        cache->addChild(sprite);
        m_root->addChild(cache);
        caches.push_back(cache);
    }
    settle();
    auto redraws = [&] {
        uint64_t sum = 0;
        for (DrawCacheNode* c : caches) sum += c->getPictureRedraws();
        return sum;
    };
    uint64_t before = redraws();
    m_root->setPosition(0.4f, 0.3f);  // moving: every picture follows to the nearest pixel
    frame()->release();
    EXPECT_EQ(redraws(), before);
    Director::markVisibleChange();
    for (int round = 0; Director::takeVisibleChange() && round < 10; ++round) {
        frame()->release();
        EXPECT_LE(redraws() - before, static_cast<uint64_t>(Renderer::kPictureRedrawsPerFrame) * (round + 1));
    }
    EXPECT_EQ(redraws() - before, caches.size());
    frameMatchesDirect();  // its pixels; the cache it asks about is not in the tree
    for (DrawCacheNode* c : caches) EXPECT_TRUE(c->wasLastFrameCached());
}

// A large turned picture is blended by the turned blit outside a cache; inside one (its picture,
// and its drawing while it animates) it must come out the same, not as SDL's triangles, which
// sample half a source pixel off and cost several times more.
TEST_F(DrawCacheNodeTest, ALargeTurnedPictureLooksTheSameInACacheAsOutside) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 150, 150, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 150; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < 150; ++x) {
            // Stripes a pixel wide: half a pixel off shows everywhere.
            uint8_t px[4] = {static_cast<uint8_t>((x + y) % 2 ? 240 : 20), static_cast<uint8_t>(x * 3 % 256), 60,
                             static_cast<uint8_t>(x % 3 ? 255 : 120)};
            SDL_memcpy(row + 4 * x, px, 4);
        }
    }
    auto* texture = new Texture2D();
    texture->initWithSurface(std::move(surface));
    texture->autorelease();
    m_cache->removeAllChildren();
    Sprite* big = Sprite::createWithTexture(texture);
    big->setPosition(60, 50);
    big->setRotation(9);
    big->setScale(0.95f);
    m_cache->addChild(big);

    Image* pictured = frame();  // the first picture, made at once
    EXPECT_TRUE(m_cache->wasLastFrameCached());
    Image* direct = directFrame();  // the cache's own drawing, as while it animates
    big->retain();
    big->removeFromParent();
    m_cache->getParent()->addChild(big);
    big->setPosition(big->getPosition() + m_cache->getPosition());
    big->release();
    Image* outside = frame();
    EXPECT_EQ(differing(outside, direct, 1), 0);
    EXPECT_EQ(differing(outside, pictured), 0);
    for (Image* image : {pictured, direct, outside}) image->release();
}
