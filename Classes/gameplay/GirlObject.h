// A target: a girl who idles until an arrow or a blast hits her, then reacts and from then on
// hops happily now and then. She may have a boyfriend beside her who is shocked by the hit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/layout/ActionTimeline.h"
#include "gameplay/GameObject.h"

namespace engine {
class ValueMap;
}

class GirlObject : public GameObject {
public:
    static constexpr float kScale = 0.25f;
    static constexpr float kScreenMargin = 100.0f;

    static GirlObject* create();
    bool init() override;
    void update(float dt) override;

    virtual int getId() const { return m_id; }
    virtual void setId(int id) { m_id = id; }
    virtual bool getIsHit() const { return m_isHit; }
    virtual void setIsHit(bool isHit) { m_isHit = isHit; }
    virtual int getCreateNumber() const { return m_createNumber; }
    virtual void setCreateNumber(int number) { m_createNumber = number; }

    void setGirlInfo(const engine::ValueMap& dict);
    void onHit();
    void pauseWaitAnim(bool pause);
    void setOnDestroyCallback(std::function<void(GirlObject*)> callback) { m_destroyCallback = std::move(callback); }

    /// The waits of the after-hit idle: 2 + (r mod 4) for the first three outputs r of a fresh,
    /// default-seeded MT19937.
    static std::vector<float> afterHitWaits();

    engine::Node* getLayout() const { return m_layout; }
    engine::Node* getBoyfriend() const { return m_boyfriend; }
    const std::string& getGirlCsbPath() const { return m_girlCsbPath; }
    /// The waits of the after-hit sequence so far (three more per hit).
    const std::vector<float>& getWaits() const { return m_waits; }

private:
    void loadLayout();
    void addBoyfriend();
    void playOnLayout(engine::ActionTimeline* timeline, const std::string& name, bool loop,
                      const std::function<void()>& onEnd);
    void startAfterHitLoop();
    void setParticle(const char* name, bool running);

    engine::Node* m_layout = nullptr;
    engine::Node* m_boyfriend = nullptr;
    // Made with the layout: the hit's frame only plays it.
    engine::RefPtr<engine::ActionTimeline> m_hitTimeline;
    std::string m_boyfriendCsbPath = "res/gimmick_kareshi.csb";
    std::string m_girlCsbPath;
    int m_id = 0;
    bool m_isHit = false;
    int m_createNumber = 0;
    // The after-hit sequence is kept as its waits and rebuilt as fresh actions on every hit.
    std::vector<float> m_waits;
    std::function<void(GirlObject*)> m_destroyCallback;
    std::string m_hitAnimName = "hit";
    std::string m_afterHitAnimName = "hit_wait";
};
