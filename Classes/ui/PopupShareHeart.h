// PopupShareHeart: announces the hearts of the day's first share.
#pragma once

#include "ui/PopupBase.h"

class PopupShareHeart : public PopupBase {
public:
    enum SharePlace { kPlaceGame = 0, kPlaceClear = 1, kPlaceGacha = 2 };

    static PopupShareHeart* create();
    PopupShareHeart();
    bool init() override;

    /// The place a share mode (0 clear, 1 game, 2 gacha) shows the reward at.
    static SharePlace placeForMode(int shareMode);
    void show(int place);
    void hide();

private:
    std::string prefix() const;

    int m_place = kPlaceGame;
};
