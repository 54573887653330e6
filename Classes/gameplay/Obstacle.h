// A figure that stands in the arrows' way. Arrows bounce off it; one with lines answers every hit
// with the next line in its speech bubble, and its pictures follow the area colour.
#pragma once

#include <string>

#include "data/ObstacleInfo.h"
#include "gameplay/GameObject.h"

namespace engine {
class ActionTimeline;
class Node;
class ValueMap;
}  // namespace engine

class Obstacle : public GameObject {
public:
    static Obstacle* create();
    bool init() override;

    /// Builds the figure of the dictionary's "obsType" at its cell position.
    void setObjInfo(const engine::ValueMap& dict);
    /// Says the next line (closes the bubble, changes the line, opens it again).
    void play();

    engine::Node* getLayout() const { return m_layout; }
    const ObstacleInfo& getInfo() const { return m_info; }


private:
    static ObstacleInfo lookUpInfo(const std::string& key);
    static int areaColor();
    void placeAt(float x, float y);
    void recolorFigure();
    void initBubble();
    engine::Node* bubbleLine() const;

    engine::Node* m_layout = nullptr;
    ObstacleInfo m_info;
    std::string m_commentCsbPath = "res/comment.csb";
    std::string m_commentInAnim = "comment_in";
    std::string m_commentOutAnim = "comment_out";
    engine::ActionTimeline* m_commentTimeline = nullptr;
};
