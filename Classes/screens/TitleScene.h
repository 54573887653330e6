// The title: the first interactive screen, reached once master data is in place. For now it has
// the picture, the logo and the start button, which opens the first stage not yet cleared; the
// full title (settings, banner, ranking, wall, the stage select) comes with the other screens.
#pragma once

#include <functional>

#include "core/ButtonLarkAdapter.h"
#include "core/Scene.h"

class TitleScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    bool init() override;

    void pushStart(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    /// Ends the run this many frames after the title shows (0: never) — headless runs.
    static void setQuitAfterFrames(int frames) { s_quitAfterFrames = frames; }

private:
    void addPicture();
    void addStartButton();
    ButtonLarkAdapter<int> m_buttons;
    int m_quitLeft = 0;
    static int s_quitAfterFrames;
};
