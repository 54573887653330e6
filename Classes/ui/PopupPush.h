// PopupPush: asks whether the player wants reminder notifications; either answer is stored in the
// settings record.
#pragma once

#include "ui/PopupBase.h"

class PopupPush : public PopupBase {
public:
    static constexpr int kOKKey = 1, kNoKey = 2;

    static PopupPush* create();
    PopupPush();
    bool init() override;

    void show();
    void hide();
    /// Close or "no": reminders off.
    void pushClose();
    /// "OK": reminders on and scheduled.
    void pushOK();

private:
    void storeNotification(bool on);
};
