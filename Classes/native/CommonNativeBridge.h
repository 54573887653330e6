// CommonNativeBridge: browser, native text field, analytics and the message box of the host.
#pragma once

#include <functional>
#include <string>

namespace NativeExt {

class CommonNativeBridge {
public:
    static void launchBrowser(const std::string& url);

    /// The native text field: frame in the host's screen points, placeholder text.
    static void initTextField(float x, float y, float width, float height, const std::string& placeholder);
    static void setTextFieldVisible(bool visible);
    static void setTextFieldString(const std::string& text);
    static std::string getTextFieldString();
    static void deleteKeyboard();

    static void sendScreen(const std::string& screen);
    /// The host's event takes three texts; `value` does not reach it.
    static void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          int value = 1);

    /// The host never reports the box closing, so `onClose` (if any) runs right after the
    /// message is handed over.
    static void showMsgBox(const std::string& message, const std::function<void()>& onClose = nullptr);

    /// Remote notifications need no registration on this host: calls nothing.
    static void registerRemoteNoti();
};

}  // namespace NativeExt
