// Image: a decoded picture (PNG or JPEG) in memory, as 32-bit RGBA pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Ref.h"

struct SDL_Surface;

namespace engine {

/// Frees an SDL surface; lets std::unique_ptr own one.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Image : public Ref {
public:
    enum class Format { Png, Jpeg, Unknown };

    Image() = default;
    ~Image() override;

    /// Decodes a file found through the search paths. False (and one log line) when it cannot.
    bool initWithImageFile(const std::string& path);
    /// Decodes PNG/JPEG bytes held in memory (for example a Base64 picture).
    bool initWithImageData(const uint8_t* data, size_t length);
    /// Takes over a surface (converted to RGBA32 when it is another format).
    bool initWithSurface(SurfacePtr surface);

    int getWidth() const;
    int getHeight() const;
    bool isValid() const { return m_surface != nullptr; }
    /// RGBA bytes of pixel (x, y), y down from the top-left; 0 outside.
    uint32_t getPixelRGBA(int x, int y) const;
    SDL_Surface* getSurface() const { return m_surface.get(); }
    /// Hands the pixels over (the image is empty afterwards): no second copy of a big picture.
    SurfacePtr takeSurface() { return std::move(m_surface); }
    /// Writes PNG or JPEG (by `format`, or by the extension when Unknown). JPEG never has alpha.
    bool saveToFile(const std::string& fullPath, Format format = Format::Unknown) const;
    /// Format by file extension (".png", ".jpg", ".jpeg", any case).
    static Format formatForPath(const std::string& path);

private:
    SurfacePtr m_surface;
};

}  // namespace engine
