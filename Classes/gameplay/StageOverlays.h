// What a stage shows over itself and where it leads: the clear screen, the failed screen and the
// stage select are screens above gameplay, so the stage reaches them only through this, filled in
// by the screens at start-up (ScreenLinks::installStageOverlays).
#pragma once

#include <functional>

#include "engine/ui/Widget.h"

namespace engine {
class Node;
class Ref;
class Scene;
}  // namespace engine

/// The clear screen as the stage and its tutorial drive it.
class ClearOverlay {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    virtual ~ClearOverlay() = default;
    /// The screen's node, added over the stage.
    virtual engine::Node* getOverlayNode() = 0;
    virtual void initGirlAnim(int count) = 0;
    virtual void initCountAnim(float gain, float totalBefore) = 0;
    virtual void initUIforTutorial(int progress) = 0;
    virtual engine::Node* getNextButton(int progress) = 0;
    virtual void setTutorialAnim(std::function<void()> anim) = 0;
    virtual void setOnComplete(std::function<void()> onComplete) = 0;
    virtual void startAnimation() = 0;
    virtual void pushStageNext(engine::Ref* sender, TouchType type) = 0;
    virtual void pushGacha(engine::Ref* sender, TouchType type) = 0;
};

struct StageOverlays {
    /// A hidden clear screen, made with the stage.
    std::function<ClearOverlay*()> createClear;
    /// The failed screen; `onContinue` runs when the player pays to go on.
    std::function<engine::Node*(const std::function<void()>& onContinue)> createFailed;
    std::function<engine::Scene*()> createStageSelect;

    static void install(StageOverlays overlays);
    /// What was installed (empty functions before that: the stage then shows no overlay).
    static const StageOverlays& get();
};
