// ShareNativeBridge: posting to Twitter or Facebook and saving a picture, through the host.
#pragma once

#include <functional>
#include <string>

namespace NativeExt {

class ShareNativeBridge {
public:
    /// The action the next share result (cbShare) runs, once. Replaces an earlier one.
    static void setCallFunc(std::function<void(int)> action);

    static void shareTwitterRun(const std::string& text, const std::string& picturePath);
    static void shareFacebookRun(const std::string& text, const std::string& picturePath);
    static void saveImageToPhotos(const std::string& picturePath);
};

}  // namespace NativeExt
