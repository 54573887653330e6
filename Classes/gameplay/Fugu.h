// The puffer fish: an obstacle that swells to its big size for about three seconds when an arrow
// or a blast hits it, shaking, and then shrinks back.
#pragma once

#include <memory>
#include <random>
#include <string>

#include "gameplay/GameObject.h"

namespace engine {
class ActionTimeline;
class FiniteTimeAction;
class ValueMap;
}  // namespace engine

class Fugu : public GameObject {
public:
    static Fugu* create();
    bool init() override;
    /// Places the fish so that a cell-sized fish fills its cell.
    void setObjInfo(const engine::ValueMap& dict);
    /// Puffs up, shakes for three seconds and shrinks back; a hit while puffed adds another puff.
    void onHit();

    virtual bool getIsHit() const { return m_isHit; }
    virtual void setIsHit(bool hit) { m_isHit = hit; }
    float getNormalSize() const { return m_normalSize; }
    float getBigSize() const { return m_bigSize; }
    /// The scale of the fish at its normal size.
    float getFishScale() const { return m_scale; }

private:
    void readSizes();
    engine::FiniteTimeAction* puffRound(const std::shared_ptr<std::mt19937>& random);
    void showSwollen(bool swollen);

    engine::Node* m_layout = nullptr;
    float m_scale = 1;
    float m_normalSize = 128;
    float m_bigSize = 128;
    bool m_isHit = false;
    std::string m_csbPath = "res/item_hugu.csb";
    engine::ActionTimeline* m_timeline = nullptr;
    int m_puffs = 0;
};
