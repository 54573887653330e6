// ParticleSystem: an emitter of textured, coloured quads from a Particle Designer plist or code.
// Gravity mode moves particles by speed, gravity and radial/tangential acceleration; radius
// mode turns them around the source. Deterministic: each system has its own fixed-seed random.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "core/Node.h"
#include "core/RefPtr.h"
#include "render/Renderer.h"

namespace engine {

class Texture2D;
class Value;

class ParticleSystem : public Node {
public:
    enum class Mode { Gravity, Radius };
    /// Free: particles stay where they were emitted in the world. Relative: they move with the
    /// emitter's parent. Grouped: they move with the emitter itself.
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1;
    /// The end size / end spin equal to the start.
    static constexpr float kStartSizeEqualToEndSize = -1;

    /// Every tunable of the emitter, as a Particle Designer file states it (angles in degrees).
    struct Config {
        Mode mode = Mode::Gravity;
        int totalParticles = 0;
        float duration = kDurationInfinity;
        float emissionRate = 0;
        Vec2 sourcePositionVar;
        float life = 1, lifeVar = 0;
        float angle = 90, angleVar = 0;
        float startSize = 16, startSizeVar = 0, endSize = kStartSizeEqualToEndSize, endSizeVar = 0;
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0}, endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
        // Gravity mode
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
        // Radius mode
        float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
        BlendMode blend = BlendMode::Alpha;
        bool yCoordFlipped = false;
    };

    ParticleSystem() = default;
    ~ParticleSystem() override;

    /// A plist found through the search paths; null (and one log line) when unreadable.
    static ParticleSystem* create(const std::string& plistFile);
    /// An emitter with a soft white dot, configured in code.
    static ParticleSystem* createWithTotalParticles(int count);
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const Config& config);

    const Config& getConfig() const { return m_config; }
    void setConfig(const Config& config);
    void setTotalParticles(int count);
    int getTotalParticles() const { return m_config.totalParticles; }
    void setDuration(float seconds) { m_config.duration = seconds; }
    float getDuration() const { return m_config.duration; }
    void setLife(float seconds) { m_config.life = seconds; }
    float getLife() const { return m_config.life; }
    void setEmissionRate(float perSecond) { m_config.emissionRate = perSecond; }
    float getEmissionRate() const { return m_config.emissionRate; }
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    /// The system removes itself from its parent once stopped and empty.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }

    /// Stops emitting; live particles run out their lives.
    void stopSystem();
    /// Clears the particles and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return m_active; }
    size_t getParticleCount() const { return m_particles.size(); }
    /// Positions of the live particles in their storage space (for tests).
    std::vector<Vec2> getParticlePositions() const;

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0, timeToLive = 0;
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    bool readConfig(const Value& dict, const std::string& folder);
    bool readTexture(const Value& dict, const std::string& folder);
    void emit(float dt);
    void addParticle();
    void initMotion(Particle& p);
    void advance(Particle& p, float dt);
    Vec2 emissionOrigin() const;
    float random11() { return m_random11(m_random); }

    Config m_config;
    PositionType m_positionType = PositionType::Free;
    bool m_autoRemoveOnFinish = false;
    bool m_active = true;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    RefPtr<Texture2D> m_texture;
    std::vector<Particle> m_particles;
    std::mt19937 m_random{5489u};
    std::uniform_real_distribution<float> m_random11{-1.f, 1.f};
};

}  // namespace engine
