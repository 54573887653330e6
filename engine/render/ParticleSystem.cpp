/*
 * Simulates and draws a particle emitter whose settings come from a plist or a Config filled in
 * code. Both routes end in initWithConfig, which stores the settings, makes sure of a picture and
 * schedules update. Each update emits first, then ages and moves the live particles, and draw
 * turns the survivors into quads. A particle draws its random values once at birth and keeps
 * per-second deltas, so moving it needs no further randomness. Mode, gravity, blend and flipping
 * are instead read from the shared m_config each frame, so changing them affects particles already
 * alive.
 */
#include "render/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/Base64.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/Image.h"
#include "render/Inflate.h"
#include "plist/PlistReader.h"
#include "plist/Value.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {
namespace {
/// A missing key reads as `fallback`; numeric strings count as numbers.
double numberOr(const Value& v, double fallback) { return v.isNull() ? fallback : v.asDouble(); }

constexpr float kDegToRad = static_cast<float>(M_PI) / 180.f;

// Serves both base colours and their variances, so nothing is clamped here; addParticle clamps
// after the variance is applied.
Color4F readColor(const Value& d, const std::string& prefix) {
    return {static_cast<float>(d[prefix + "Red"].asDouble()), static_cast<float>(d[prefix + "Green"].asDouble()),
            static_cast<float>(d[prefix + "Blue"].asDouble()), static_cast<float>(d[prefix + "Alpha"].asDouble())};
}

// A NaN comes out as 0, because fmax prefers the operand that is a number.
float clamp01(float f) { return std::fmin(1.f, std::fmax(0.f, f)); }

// A soft white dot, for systems that name no picture.
Texture2D* defaultDot() {
    // Built once and shared by the systems that need it. The reference from new is never released
    // here, so the static pointer stays valid. After a failed surface creation it stays null and
    // the next call tries again.
    static Texture2D* dot = nullptr;
    if (dot) return dot;
    const int n = 32;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance from the pixel's middle to the centre, in units of the dot's radius: 0 at
            // the centre, 1 at the edge, about 1.37 in the corner pixels, which the clamp below
            // makes fully transparent.
            float d = std::hypot(x + 0.5f - n / 2.f, y + 0.5f - n / 2.f) / (n / 2.f);
            // Rows are stepped by pitch, not n * 4, because SDL may pad them.
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            // Squaring the falloff softens the rim: halfway out, d = 0.5 gives 255 * 0.5 * 0.5,
            // stored as 63. Colour stays white so that the particle colour alone decides the tint.
            p[3] = static_cast<uint8_t>(255 * clamp01(1 - d) * clamp01(1 - d));
        }
    dot = new Texture2D();
    dot->initWithSurface(std::move(surface));
    return dot;
}

float floatOf(const Value& d, const char* key) { return static_cast<float>(d[key].asDouble()); }
}  // namespace

ParticleSystem::~ParticleSystem() = default;

// The object joins the autorelease pool only once init succeeds; on failure nothing else holds it,
// so it is deleted directly.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* ps = new ParticleSystem();
    if (ps->initWithFile(plistFile)) return static_cast<ParticleSystem*>(ps->autorelease());
    delete ps;
    return nullptr;
}

// Only the count differs from the Config defaults. With the default life of 1 second, a count of
// 100 makes setConfig derive a rate of 100 particles per second.
ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    Config config;
    config.totalParticles = count;
    ParticleSystem* ps = new ParticleSystem();
    if (ps->initWithConfig(config)) return static_cast<ParticleSystem*>(ps->autorelease());
    delete ps;
    return nullptr;
}

bool ParticleSystem::initWithConfig(const Config& config) {
    setAnchorPoint({0.5f, 0.5f});
    setConfig(config);
    // A picture set earlier, as initWithFile does, is kept; the dot only fills the gap.
    if (!m_texture) setTexture(defaultDot());
    scheduleUpdate();
    return true;
}

// Settings and picture must be read before initWithConfig, which would otherwise choose the dot.
// An unloadable picture is logged but does not fail the init, while a missing file or unusable
// settings do.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string full = FileUtils::getInstance().fullPathForFilename(plistFile);
    if (full.empty()) {
        log("particle file %s not found", plistFile.c_str());
        return false;
    }
    Value dict = PlistReader::readFile(full);
    if (!dict.isMap()) return false;
    // Keeps the trailing slash: "fx/fire.plist" gives "fx/". With no slash, npos + 1 wraps to 0
    // and the folder is empty.
    std::string folder = full.substr(0, full.find_last_of('/') + 1);
    if (!readConfig(dict, folder)) return false;
    if (!readTexture(dict, folder)) log("particle file %s: its picture could not be loaded; using a dot", full.c_str());
    return initWithConfig(m_config);
}

bool ParticleSystem::readConfig(const Value& d, const std::string& folder) {
    (void)folder;
    // Filled as a local and copied to m_config only at the end, so a rejected file leaves the
    // current settings untouched.
    Config c;
    c.totalParticles = static_cast<int>(d["maxParticles"].asDouble());
    c.duration = floatOf(d, "duration");
    c.mode = d["emitterType"].asDouble() == 1 ? Mode::Radius : Mode::Gravity;
    c.sourcePositionVar = {floatOf(d, "sourcePositionVariancex"), floatOf(d, "sourcePositionVariancey")};
    c.angle = floatOf(d, "angle");
    c.angleVar = floatOf(d, "angleVariance");
    c.life = floatOf(d, "particleLifespan");
    c.lifeVar = floatOf(d, "particleLifespanVariance");
    // The rate that keeps the system just full: 200 particles living 4 seconds give 50 per second.
    // A life of zero or less gives 0, and emit then creates nothing.
    c.emissionRate = c.life > 0 ? c.totalParticles / c.life : 0;
    c.startSize = floatOf(d, "startParticleSize");
    c.startSizeVar = floatOf(d, "startParticleSizeVariance");
    c.endSize = floatOf(d, "finishParticleSize");
    c.endSizeVar = floatOf(d, "finishParticleSizeVariance");
    c.startSpin = floatOf(d, "rotationStart");
    c.startSpinVar = floatOf(d, "rotationStartVariance");
    c.endSpin = floatOf(d, "rotationEnd");
    c.endSpinVar = floatOf(d, "rotationEndVariance");
    c.startColor = readColor(d, "startColor");
    c.startColorVar = readColor(d, "startColorVariance");
    c.endColor = readColor(d, "finishColor");
    c.endColorVar = readColor(d, "finishColorVariance");
    c.gravity = {floatOf(d, "gravityx"), floatOf(d, "gravityy")};
    c.speed = floatOf(d, "speed");
    c.speedVar = floatOf(d, "speedVariance");
    c.radialAccel = floatOf(d, "radialAcceleration");
    c.radialAccelVar = floatOf(d, "radialAccelVariance");
    c.tangentialAccel = floatOf(d, "tangentialAcceleration");
    c.tangentialAccelVar = floatOf(d, "tangentialAccelVariance");
    // Radius mode runs from the file's maximum radius to its minimum, so particles move inwards
    // when the maximum is the larger.
    c.startRadius = floatOf(d, "maxRadius");
    c.startRadiusVar = floatOf(d, "maxRadiusVariance");
    c.endRadius = floatOf(d, "minRadius");
    c.endRadiusVar = floatOf(d, "minRadiusVariance");
    c.rotatePerSecond = floatOf(d, "rotatePerSecond");
    c.rotatePerSecondVar = floatOf(d, "rotatePerSecondVariance");
    // Only a destination factor of 1 selects additive blending; other values, and a missing key,
    // give alpha blending.
    c.blend = numberOr(d["blendFuncDestination"], 771) == 1 ? BlendMode::Additive : BlendMode::Alpha;
    c.yCoordFlipped = numberOr(d["yCoordFlipped"], 1) < 0;
    if (c.totalParticles <= 0) {
        log("particle file has no maxParticles");
        return false;
    }
    int positionType = static_cast<int>(numberOr(d["positionType"], 0));
    // Values other than 1 and 2 fall back to Free.
    m_positionType = positionType == 1 ? PositionType::Relative : positionType == 2 ? PositionType::Grouped
                                                                                    : PositionType::Free;
    m_config = c;
    return true;
}

// Tries the named picture beside the plist, then by its bare name, and last the data embedded in
// the plist. Returns false only when a picture was asked for and could not be had.
bool ParticleSystem::readTexture(const Value& d, const std::string& folder) {
    std::string name = d["textureFileName"].asString();
    if (!name.empty()) {
        Texture2D* t = TextureCache::getInstance().addImage(name[0] == '/' ? name : folder + name);
        if (!t) t = TextureCache::getInstance().addImage(name);
        if (t) {
            setTexture(t);
            return true;
        }
    }
    const std::string& data = d["textureImageData"].asString();
    // With neither name nor data the file simply asks for no picture, which counts as success and
    // leaves the dot to initWithConfig.
    if (data.empty()) return name.empty();
    std::vector<uint8_t> packed, bytes;
    if (!Base64::decode(data, packed)) return false;
    // Designers store gzip (or zlib) of the picture; plain picture bytes also happen.
    if (!inflateCompressed(packed, bytes)) bytes = std::move(packed);
    Image* image = new Image();
    bool ok = image->initWithImageData(bytes.data(), bytes.size());
    if (ok) {
        // Unnamed data is keyed by its hash, so the same embedded picture gets the same key within
        // a run.
        std::string key = "particle-data:" + (name.empty() ? std::to_string(std::hash<std::string>{}(data)) : name);
        setTexture(TextureCache::getInstance().addImage(image, key));
    }
    image->release();
    return ok;
}

// Replaces the settings without restarting: live particles, elapsed time and the active flag are
// kept. A rate that is not positive is derived from count and life; a positive one is left as
// given.
void ParticleSystem::setConfig(const Config& config) {
    m_config = config;
    m_particles.reserve(std::max(0, config.totalParticles));
    markVisibleChange();
    if (m_config.emissionRate <= 0 && m_config.life > 0) m_config.emissionRate = m_config.totalParticles / m_config.life;
}

// Shrinking drops the surplus particles from the back of the list at once. The emission rate is
// not recalculated, so raising the count alone does not make particles appear faster.
void ParticleSystem::setTotalParticles(int count) {
    m_config.totalParticles = std::max(0, count);
    if (m_particles.size() > static_cast<size_t>(m_config.totalParticles)) m_particles.resize(m_config.totalParticles);
    markVisibleChange();
}

// Null is ignored, so a failed load can be passed in without losing the current picture.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (!texture || texture == m_texture) return;
    m_texture = texture;
    markVisibleChange();
}

// Clears the leftover emission time as well, so none carries over. Only resetSystem sets the
// active flag again.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0;
}

// The random generator is not reseeded, so a restarted run continues the sequence instead of
// repeating the first one.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    if (!m_particles.empty()) markVisibleChange();
    m_particles.clear();
}

std::vector<Vec2> ParticleSystem::getParticlePositions() const {
    std::vector<Vec2> out;
    for (const Particle& p : m_particles) out.push_back(p.startPos + p.pos);
    return out;
}

// The emitter's origin in the space where particles are stored: world, parent or the node itself.
// It is captured at birth, and draw must pick the matching transform for the same position type.
Vec2 ParticleSystem::emissionOrigin() const {
    switch (m_positionType) {
        case PositionType::Free: return convertToWorldSpace(getAnchorPointInPoints());
        case PositionType::Relative: return getPosition();
        case PositionType::Grouped: return getAnchorPointInPoints();
    }
    return {};
}

void ParticleSystem::update(float dt) {
    if (m_active) emit(dt);
    // Living particles move every frame (and the last one leaving is a change too).
    if (!m_particles.empty()) markVisibleChange();
    // The index advances only when a particle survives, because a removal puts a not yet processed
    // one into the same slot. Particles emitted this frame are aged by the full dt too.
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter: swap the dead one out.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        advance(p, dt);
        ++i;
    }
    // Runs after the loop, so the last particle's death removes the node in the same frame.
    // Removal comes last because it may release the final reference to this object.
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::emit(float dt) {
    if (m_config.emissionRate > 0) {
        // Seconds per particle. At 50 per second this is 0.02, so a 0.05 second frame emits two
        // and carries 0.01 over to the next.
        float rate = 1.0f / m_config.emissionRate;
        // Time is not saved up while the system is full; otherwise a burst would follow as soon as
        // places came free.
        if (m_particles.size() < static_cast<size_t>(m_config.totalParticles)) m_emitCounter += dt;
        while (m_particles.size() < static_cast<size_t>(m_config.totalParticles) && m_emitCounter > rate) {
            addParticle();
            m_emitCounter -= rate;
        }
    }
    m_elapsed += dt;
    // Checked after emitting, so a system with a very short duration still gets its emission for
    // this frame.
    if (m_config.duration != kDurationInfinity && m_elapsed > m_config.duration) stopSystem();
}

void ParticleSystem::addParticle() {
    const Config& c = m_config;
    Particle p;
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * random11());
    // Must precede the divisions by timeToLive below. The caller still subtracts this particle's
    // share of time, so its loop ends even if no particle is added.
    if (p.timeToLive <= 0) return;
    p.startPos = emissionOrigin();
    // An offset from startPos. Braces evaluate left to right, so x draws its random number before
    // y; reordering random calls changes how a given effect looks.
    p.pos = {c.sourcePositionVar.x * random11(), c.sourcePositionVar.y * random11()};
    // Picks a start value and the change per second that reaches the end value at death: alpha
    // from 1 to 0 over 2 seconds gives -0.5.
    auto channel = [&](float start, float var, float end, float endVar, float& value, float& delta) {
        value = clamp01(start + var * random11());
        delta = (clamp01(end + endVar * random11()) - value) / p.timeToLive;
    };
    channel(c.startColor.r, c.startColorVar.r, c.endColor.r, c.endColorVar.r, p.color.r, p.deltaColor.r);
    channel(c.startColor.g, c.startColorVar.g, c.endColor.g, c.endColorVar.g, p.color.g, p.deltaColor.g);
    channel(c.startColor.b, c.startColorVar.b, c.endColor.b, c.endColorVar.b, p.color.b, p.deltaColor.b);
    channel(c.startColor.a, c.startColorVar.a, c.endColor.a, c.endColorVar.a, p.color.a, p.deltaColor.a);
    p.size = std::max(0.f, c.startSize + c.startSizeVar * random11());
    // The sentinel copies this particle's own size after variance, so its size delta is exactly 0.
    float endSize = c.endSize == kStartSizeEqualToEndSize ? p.size : std::max(0.f, c.endSize + c.endSizeVar * random11());
    p.deltaSize = (endSize - p.size) / p.timeToLive;
    p.rotation = c.startSpin + c.startSpinVar * random11();
    p.deltaRotation = (c.endSpin + c.endSpinVar * random11() - p.rotation) / p.timeToLive;
    initMotion(p);
    m_particles.push_back(p);
}

void ParticleSystem::initMotion(Particle& p) {
    const Config& c = m_config;
    // One angle serves both modes: the direction of launch in gravity mode, the starting place on
    // the circle in radius mode.
    float a = (c.angle + c.angleVar * random11()) * kDegToRad;
    if (c.mode == Mode::Gravity) {
        p.dir = Vec2(std::cos(a), std::sin(a)) * (c.speed + c.speedVar * random11());
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
        if (c.yCoordFlipped) p.tangentialAccel = -p.tangentialAccel;
        return;
    }
    p.radius = c.startRadius + c.startRadiusVar * random11();
    p.deltaRadius = (c.endRadius + c.endRadiusVar * random11() - p.radius) / p.timeToLive;
    p.angle = a;
    // Holds radians per second despite its name, to match p.angle: 180 in the settings becomes
    // about 3.14.
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kDegToRad;
}

void ParticleSystem::advance(Particle& p, float dt) {
    if (m_config.mode == Mode::Gravity) {
        // Radial points from the emission point to the particle, and tangential is that turned by
        // 90 degrees. Velocity is updated before position, so this frame's acceleration already
        // counts in the move.
        Vec2 radial = p.pos.getNormalized();
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = m_config.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position is rebuilt from angle and radius each frame, replacing the random offset
        // set at birth. The minus signs put angle 0 on the negative x side of the source.
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        if (m_config.yCoordFlipped) p.pos.y = -p.pos.y;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_particles.empty() || !m_texture) return;
    // Particles are stored in the world, the parent's space or the node's own space.
    AffineTransform toWorld = m_positionType == PositionType::Free       ? AffineTransform::identity()
                              : m_positionType == PositionType::Relative ? transform.concat(getParentToNodeTransform())
                                                                         : transform;
    // Node opacity scales only the particle's alpha; the colour channels are left alone.
    float opacity = getDisplayedOpacity() / 255.f;
    // Listed in the same order as kCorner. The corners with negative y take v = 1, so the
    // picture's v = 0 edge lies on the positive y side.
    static const Vec2 kUV[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static const Vec2 kCorner[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const Particle& p : m_particles) {
        // Negated so that positive rotation turns clockwise with y pointing up: at 90 degrees the
        // corner (0.5, 0.5) moves to (0.5, -0.5).
        float r = -p.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        Vec2 centre = p.startPos + p.pos, corners[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 k = kCorner[i] * p.size;
            corners[i] = toWorld.apply(centre + Vec2(k.x * cs - k.y * sn, k.x * sn + k.y * cs));
        }
        // Colours can step past 0 or 1 as deltas add up, so they are clamped before narrowing to a
        // byte. Rounding takes 0.5 to 128.
        auto byte = [](float f) { return static_cast<uint8_t>(std::lround(clamp01(f) * 255)); };
        Color4B color(byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a * opacity));
        renderer.drawQuad(m_texture.get(), m_config.blend, corners, kUV, color);
    }
}

}  // namespace engine
