// The first two stages' tutorial on the game scene: the tutorial layer with its message line, the
// pointing hands (a drag demonstration on stage 1, one hand per obstacle on stage 2), the hints
// when the player touches, and the tutorial's part of the clear screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

class ClearOverlay;
class GameManager;
class GameObject;

class TutorialGuide {
public:
    /// Takes the layer of "res/tutorial.csb" for tutorial progress 0 or 1.
    void attach(engine::Node* layer, const std::vector<GameObject*>& objects);
    bool isActive() const { return m_layer != nullptr; }
    engine::Node* getLayer() const { return m_layer; }
    engine::Node* getHand() const { return m_hand; }
    const std::vector<engine::Node*>& getObstacleHands() const { return m_obstacleHands; }

    /// The hint a touch brings on stage 1 (progress 0) or stage 2 (progress 1).
    void onTouchBegan(int stage, int progress);
    /// A girl was hit while the tutorial runs.
    void onGirlHit();
    /// The clear screen plays the tutorial's closing part and points at its next step;
    /// `registerButton(key, node name)` registers the tutorial layer's button when it is due.
    void prepareClear(ClearOverlay* clear, int progress,
                      const std::function<void(int key, const std::string& name)>& registerButton);

    /// Shows a word of the master data on the message line.
    void showWord(const std::string& key, float fontSize = 0, bool fitContent = false);

private:
    void addObstacleHands(const std::vector<GameObject*>& objects);
    void startDragDemonstration();
    void placeBubbleAside();

    GameManager* game() const;
    engine::Node* m_layer = nullptr;
    engine::Node* m_hand = nullptr;
    engine::ui::Text* m_text = nullptr;
    std::vector<engine::Node*> m_obstacleHands;
    bool m_bubbleAside = false;
};
