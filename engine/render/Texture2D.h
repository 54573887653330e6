// Texture2D: a picture ready to draw. The device copy for a renderer is made on first use. A
// picture read from a file lets its pixels go once uploaded (the renderer holds them) and reads
// the file again if another renderer asks; other pictures keep their pixels.
#pragma once

#include <cstdint>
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
    /// Takes over a picture that exists only on `renderer` (drawn there, e.g. a draw cache): no
    /// pixels in memory, so another renderer gets null. Freed with the renderer's device copies.
    bool initWithDeviceTexture(SDL_Renderer* renderer, SDL_Texture* device, int width, int height);
    /// The pixels came from this file: they are dropped after each upload and read again from
    /// it when needed (until markPixelsChanged()).
    void setSourceFile(const std::string& fullPath) { m_sourceFile = fullPath; }
    /// Whether the engine holds the pixels now (false after the upload of a file picture).
    bool hasPixelsInMemory() const { return m_surface != nullptr; }

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    /// Every pixel fully opaque (checked when the pixels are set).
    bool isOpaque() const { return m_opaque; }
    /// Every pixel the same colour (checked when the pixels are set): `*colour` is it.
    bool isOneColour(Color4B* colour) const {
        if (m_oneColour) *colour = m_colour;
        return m_oneColour;
    }
    /// Changes whenever the pixels do (init, markPixelsChanged): with the address it tells a
    /// picture drawn earlier from this one apart from a picture drawn now.
    uint32_t getPixelsVersion() const { return m_pixelsVersion; }
    /// Never the same for two textures of one run (an address may be reused).
    uint64_t getUniqueId() const { return m_uniqueId; }
    /// The pixels (RGBA32, y down), read from the file again if they were dropped. Owned by the
    /// texture; null when they cannot be had.
    SDL_Surface* getSurface();
    /// Call after changing the pixels of getSurface(): the device copy is uploaded again, and
    /// the pixels are kept from now on (the file no longer holds them).
    void markPixelsChanged();

    /// Smooth (linear) filtering, on by default; off gives crisp pixels.
    void setAntiAliasTexParameters() { m_smooth = true; m_pixelsChanged = true; bumpPixelsVersion(); }
    void setAliasTexParameters() { m_smooth = false; m_pixelsChanged = true; bumpPixelsVersion(); }

    /// The device texture for `renderer`, created or refreshed on demand; null on failure.
    /// Valid until the renderer is released through releaseDeviceTextures().
    SDL_Texture* getSDLTexture(SDL_Renderer* renderer);
    /// The device copy's pixels on SDL's software renderer (ARGB8888, in place, valid while the
    /// copy is): false on other renderers or when there is no copy.
    bool readSoftwarePixels(SDL_Renderer* renderer, const void** pixels, int* pitch);
    /// Destroys every device texture made for `renderer`. Must run before the SDL renderer dies
    /// (the engine's Renderer does it in its destructor).
    static void releaseDeviceTextures(SDL_Renderer* renderer);

private:
    /// New pixels: pictures drawn from the old ones are out of date, and so is the screen.
    void bumpPixelsVersion();
    void dropDeviceTexture();
    static SDL_Texture* createSoftwareDevice(SDL_Renderer* renderer, SDL_Surface* pixels);
    /// Reads the source file again after the pixels were dropped. False (one log line) on failure.
    bool reloadPixels();

    static inline uint64_t s_lastUniqueId = 0;
    uint64_t m_uniqueId;
    SurfacePtr m_surface;
    std::string m_sourceFile;
    int m_width = 0, m_height = 0;
    bool m_smooth = true;
    bool m_opaque = false;
    bool m_oneColour = false;
    Color4B m_colour;
    bool m_pixelsChanged = false;
    uint32_t m_pixelsVersion = 0;
    SDL_Renderer* m_deviceOwner = nullptr;
    SDL_Texture* m_device = nullptr;
};

}  // namespace engine
