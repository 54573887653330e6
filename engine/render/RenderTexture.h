// RenderTexture: draws nodes into an off-screen picture of a given size and saves it (PNG, or
// JPEG without alpha) in the writable folder. Design units map 1:1 to its pixels, origin at the
// bottom-left, as if it were a small screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Node.h"
#include "render/Image.h"

struct SDL_Renderer;

namespace engine {

class Renderer;

class RenderTexture : public Node {
public:
    enum class ImageFormat { Jpeg, Png };
    using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath)>;

    RenderTexture() = default;
    ~RenderTexture() override;
    /// Null (and one log line) for a size below 1 × 1.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    int getPixelsWide() const;
    int getPixelsHigh() const;

    /// Starts drawing into the picture (keeps what is there).
    void begin();
    /// Starts drawing after filling the picture with a colour (components 0–1).
    void beginWithClear(float r, float g, float b, float a);
    /// Draws `node` and its subtree as if its parent were the picture's origin.
    void visitNode(Node* node);
    void end();
    /// The renderer to pass to visit() between begin() and end().
    Renderer* getRenderer() const { return m_renderer.get(); }

    /// A copy of the picture (autoreleased).
    Image* newImage() const;
    /// Writes the picture to the writable folder + `fileName`. JPEG drops alpha (over black).
    /// `callback` runs on the main thread at the next frame, with the full path, when it was
    /// written; the render texture is kept alive until then. Returns false (and logs) on failure.
    bool saveToFile(const std::string& fileName, ImageFormat format, bool isRGBA = true, SaveCallback callback = nullptr);
    bool saveToFile(const std::string& fileName, bool isRGBA = true, SaveCallback callback = nullptr);

private:
    SurfacePtr m_surface;
    std::unique_ptr<Renderer> m_renderer;
    SDL_Renderer* m_sdl = nullptr;
};

}  // namespace engine
