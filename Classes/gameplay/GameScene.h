// One stage being played: the screen from its layouts, the stage loaded into a physics world, the
// drag that aims and shoots with a predicted path, contacts handed to the objects hit, and the
// decision that the stage is cleared or failed. Also the first two stages' tutorial and the pause.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/plist/Value.h"
#include "gameplay/FlightPredictor.h"
#include "gameplay/TutorialGuide.h"
#include "ui/ButtonLarkAdapter.h"

namespace engine {
class DrawNode;
class EventListener;
class PhysicsContact;
class PhysicsContactListener;
class PhysicsShape;
class Sprite;
class SpriteBatchNode;
class Touch;
namespace ui {
class Text;
}
}  // namespace engine

class Arrow;
class ClearOverlay;
class GameManager;
class GameObject;
class PlayerObject;
class Wall;

class GameScene : public engine::Layer, public ButtonLarkAdapter<int> {
public:
    /// How a stage run ends, for the designer tools.
    enum class Result { kUnfinished, kCleared, kFailed };

    /// The stage's scene; null, with a log line and a message box, when the current stage has no
    /// map or one that cannot be played (it would be an empty stage, cleared and paid at once).
    static engine::Scene* createScene();
    GameScene();
    ~GameScene() override;
    bool init() override;
    void onExit() override;
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    /// The pull, at most 380 long.
    static engine::Vec2 getShotPower(engine::Vec2 pull);
    /// The mirror image of `direction` across the surface whose normal is `normal`.
    static engine::Vec2 getReflectVector(engine::Vec2 direction, engine::Vec2 normal);
    /// Where the ray from `point` along `direction` leaves the visible screen.
    static engine::Vec2 getScreenEndPoint(engine::Vec2 point, engine::Vec2 direction);
    void drawAimLine();
    /// Where a shot of this pull would fly if released now: the arrow's centre step by step.
    FlightPredictor::Flight predictFlight(engine::Vec2 pull);
    std::vector<engine::Vec2> aimPath(engine::Vec2 pull);

    // Stage loading (the stage document and its factories).
    void loadTiledData(const std::string& tmx, const std::function<void()>& onLoaded);
    Wall* createWall(const engine::ValueMap& dict);
    PlayerObject* createPlayer(const engine::ValueMap& dict);
    GameObject* createGirl(const engine::ValueMap& dict);
    GameObject* createObstacle(const engine::ValueMap& dict);
    GameObject* createBox(const engine::ValueMap& dict);
    GameObject* createToggle(const engine::ValueMap& dict);
    GameObject* createGear(const engine::ValueMap& dict);
    GameObject* createStar(const engine::ValueMap& dict);
    GameObject* createBomb(const engine::ValueMap& dict);
    GameObject* createFire(const engine::ValueMap& dict);
    GameObject* createFugu(const engine::ValueMap& dict);

    // Contacts.
    engine::PhysicsShape* getContactedObject(engine::PhysicsContact& contact, bool other);
    /// The object of that tiledId, or null (logged) when the stage has none.
    GameObject* getObjectByTiledId(int tiledId);
    bool onContactBegin(engine::PhysicsContact& contact);
    void onContactWall(engine::PhysicsContact& contact);
    void onContactGirl(engine::PhysicsContact& contact);
    void onContactBox(engine::PhysicsContact& contact);
    void onContactStar(engine::PhysicsContact& contact);
    void onContactToggle(engine::PhysicsContact& contact);
    void onContactObstacle(engine::PhysicsContact& contact);
    void onContactBomb(engine::PhysicsContact& contact);
    void onContactFire(engine::PhysicsContact& contact);
    void onContactFugu(engine::PhysicsContact& contact);

    void onGameClear();
    void scheduleClearScreen(float gain, float total, int progress);
    void prepareClearScreen(float gain, float total, int progress);
    void onGameFailed();

    void setTutorial(engine::Node* layer);
    void initHeaderInfo(engine::Node* header);
    void showEventName(engine::Node* header);
    void showRectangle(bool show);
    void setHeader(engine::Node* header) { m_header = header; }
    void setScene(engine::Scene* scene);
    void setClear(ClearOverlay* clear);
    /// Paints a static wall (moving walls paint themselves).
    void drawWall(bool isMoving, const std::vector<engine::Vec2>& vecs, int alpha);

    void pushMenu(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void pushClose(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void pushReload(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void pushStageSelect(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void pushStageNext(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void pushGacha(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // What the designer tools and tests read.
    PlayerObject* getPlayer() const { return m_player; }
    const std::vector<Wall*>& getWalls() const { return m_walls; }
    const std::vector<GameObject*>& getObjects() const { return m_objects; }
    bool isEnded() const { return m_ended; }
    bool isPaused() const { return m_paused; }
    /// A bomb is lit or its blast is still out: the stage may yet change.
    bool isBlastUnderWay() const;
    Result getResult() const { return m_result; }
    size_t getAimDotCount() const { return m_dots.size(); }
    const std::vector<engine::Sprite*>& getAimDots() const { return m_dots; }
    engine::Node* getPausePopup() const { return m_pausePopup; }
    ClearOverlay* getClear() const { return m_clear; }
    const TutorialGuide& getTutorialGuide() const { return m_guide; }

    /// The stage document to play instead of the current stage's row (designer tools); empty
    /// returns to the stored stages.
    static void setStageOverride(const std::string& tmx) { s_stageOverride = tmx; }
    static const std::string& getStageOverride() { return s_stageOverride; }
    /// Called once when a stage run ends (cleared or failed), for the designer tools.
    static void setOnResult(std::function<void(Result)> onResult) { s_onResult = std::move(onResult); }

private:
    void onStageLoaded();
    void installListeners();
    void installContactListener();
    void pauseAll(bool pause);
    void disableObjectBodies();
    void restoreObjectBodies();
    void finish(Result result);
    Arrow* arrowOfContact(engine::PhysicsContact& contact);
    GameObject* objectOfContact(engine::PhysicsContact& contact);
    void addObject(GameObject* object, int z);
    engine::Vec2 markerOf(std::map<int, engine::Vec2>& markers, int id);
    void addLoadedObject(const std::string& type, engine::ValueMap& dict);
    void addLoadedPolygon(const engine::ValueMap& dict);
    static std::string currentStageText();
    static bool canStartCurrentStage();
    void linkMotions();
    void placeDots(const std::vector<engine::Vec2>& path);
    bool addDot(engine::Vec2 at, engine::Vec2 heading);

    GameManager* m_game;
    TutorialGuide m_guide;
    engine::Node* m_header = nullptr;
    engine::Node* m_pausePopup = nullptr;
    engine::Scene* m_scene = nullptr;
    std::string m_pausePath = "res/POP_pause.csb";
    std::string m_pauseIn = "pop_in";
    std::string m_pauseOut = "pop_out";
    ClearOverlay* m_clear = nullptr;
    PlayerObject* m_player = nullptr;
    engine::DrawNode* m_wallPainter = nullptr;
    std::vector<engine::Sprite*> m_dots;
    std::vector<Wall*> m_walls;
    std::vector<GameObject*> m_objects;
    // The objects whose bodies the pause turned off (children of this layer for its life).
    std::vector<GameObject*> m_bodiesOnAtPause;
    engine::SpriteBatchNode* m_dotBatch = nullptr;
    std::map<int, engine::Vec2> m_beforePositions;
    std::map<int, engine::Vec2> m_afterPositions;
    bool m_loaded = false;
    engine::RefPtr<engine::PhysicsContactListener> m_contactListenerObject;
    engine::Vec2 m_pull;
    engine::Vec2 m_touchStart;
    int m_frameCounter = 0;
    // The hearts a clear of this stage pays (read when the stage starts).
    int m_stageHeart = 0;
    bool m_paused = false;
    bool m_ended = false;
    bool m_dragging = false;
    int m_girlCounter = 1;
    Result m_result = Result::kUnfinished;
    static std::string s_stageOverride;
    static std::function<void(Result)> s_onResult;
};
