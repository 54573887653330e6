// PopupLockedStage: a stage that cannot be played yet, either because more stages must be
// cleared first or because it is not released. Made for one use: it removes itself once hidden.
#pragma once

#include "ui/PopupBase.h"

class PopupLockedStage : public PopupBase {
public:
    enum PopType { kLocked = 0, kNoRelease = 1 };

    static PopupLockedStage* create();
    PopupLockedStage();
    bool init() override;

    void show(int type);
    void hide();
    /// The message for a type (what show() puts into "Text_1").
    std::string messageFor(int type) const;
};
