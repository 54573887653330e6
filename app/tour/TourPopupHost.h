// TourPopupHost: opens the popups over the running scene the way their screens do (the heart
// shortage kept for reuse with the video behind its button, the video reward popup after a
// watched video, the others made for one use), for the tour's popup pictures.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "ui/HeartShortageFlow.h"

class TourPopupHost : public engine::Node {
public:
    TourPopupHost();
    static constexpr const char* kName = "tour_popups";

    /// The host in the running scene, added on first use.
    static TourPopupHost* get();

    void openHeartShortage();
    void openLockedStage(int type);
    void openPush();
    void openShare(int shareMode);
    /// fileName is under the data folder.
    void openShareWithPicture(const std::string& fileName, int charaId);

private:
    HeartShortageFlow m_hearts;
};
