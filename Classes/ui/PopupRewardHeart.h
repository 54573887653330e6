// PopupRewardHeart: tells the player how many hearts the video brought. It only informs: the
// hearts were added and saved before it is shown.
#pragma once

#include "ui/PopupBase.h"

class PopupRewardHeart : public PopupBase {
public:
    static PopupRewardHeart* create();
    PopupRewardHeart();
    bool init() override;

    void show();
    void hide();
};
