// Texture2D: a picture ready to draw. Keeps its pixels so it can be uploaded to whichever
// SDL renderer draws it; the device copy for a renderer is made on first use.
#pragma once

#include <memory>
#include <string>

#include "core/Ref.h"
#include "core/Types.h"
#include "render/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    /// Copies the image's pixels. False when the image is empty.
    bool initWithImage(Image* image);
    /// Takes over a surface (any format; converted to RGBA32).
    bool initWithSurface(SurfacePtr surface);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    /// Every pixel fully opaque (checked when the pixels are set).
    bool isOpaque() const { return m_opaque; }
    /// The pixels (RGBA32, y down). Owned by the texture.
    SDL_Surface* getSurface() const { return m_surface.get(); }
    /// Call after changing the pixels of getSurface(): the device copy is uploaded again.
    void markPixelsChanged();

    /// Smooth (linear) filtering, on by default; off gives crisp pixels.
    void setAntiAliasTexParameters() { m_smooth = true; m_pixelsChanged = true; }
    void setAliasTexParameters() { m_smooth = false; m_pixelsChanged = true; }

    /// The device texture for `renderer`, created or refreshed on demand; null on failure.
    /// Valid until the renderer is released through releaseDeviceTextures().
    SDL_Texture* getSDLTexture(SDL_Renderer* renderer);
    /// Destroys every device texture made for `renderer`. Must run before the SDL renderer dies
    /// (the engine's Renderer does it in its destructor).
    static void releaseDeviceTextures(SDL_Renderer* renderer);

private:
    void dropDeviceTexture();

    SurfacePtr m_surface;
    int m_width = 0, m_height = 0;
    bool m_smooth = true;
    bool m_opaque = false;
    bool m_pixelsChanged = false;
    SDL_Renderer* m_deviceOwner = nullptr;
    SDL_Texture* m_device = nullptr;
};

}  // namespace engine
