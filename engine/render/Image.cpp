/*
 * Loads pictures through SDL_image, reads their pixels and writes them out again. Loading from a
 * file and from memory both end in initWithSurface, which converts other formats to RGBA32, so
 * getPixelRGBA can count on four bytes a pixel. m_surface is set as the last step, so a failed
 * load leaves the earlier picture in place.
 */
#include "render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>

#include "core/FileUtils.h"
#include "core/Log.h"

namespace engine {

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    if (surface) SDL_FreeSurface(surface);
}

Image::~Image() = default;

bool Image::initWithImageFile(const std::string& path) {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        log("image %s not found", path.c_str());
        return false;
    }
    SurfacePtr loaded(IMG_Load(full.c_str()));
    if (!loaded) {
        log("image %s could not be decoded: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return initWithSurface(std::move(loaded));
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    if (!data || length == 0) {
        log("image data is empty");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(length));
    // The 1 has SDL_image close rw whether or not decoding succeeds, so no path here frees it.
    SurfacePtr loaded(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!loaded) {
        log("image data could not be decoded: %s", IMG_GetError());
        return false;
    }
    return initWithSurface(std::move(loaded));
}

bool Image::initWithSurface(SurfacePtr surface) {
    if (!surface) return false;
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine. The conversion is made
    // before reset frees the old surface; if it fails, the pointer is null and caught below.
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32)
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface) {
        log("image could not be converted: %s", SDL_GetError());
        return false;
    }
    m_surface = std::move(surface);
    return true;
}

int Image::getWidth() const { return m_surface ? m_surface->w : 0; }
int Image::getHeight() const { return m_surface ? m_surface->h : 0; }

uint32_t Image::getPixelRGBA(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return 0;
    // Rows are pitch bytes apart, which may be more than 4 * w because of padding.
    const uint8_t* p = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    // Bytes 255, 128, 0, 255 give 0xFF8000FF, whatever the machine's byte order.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

Image::Format Image::formatForPath(const std::string& path) {
    std::string lower = path;
    // The unsigned char parameter matters: tolower is undefined for the negative values that
    // non-ASCII bytes can have as char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.ends_with(".png")) return Format::Png;
    if (lower.ends_with(".jpg") || lower.ends_with(".jpeg")) return Format::Jpeg;
    return Format::Unknown;
}

bool Image::saveToFile(const std::string& fullPath, Format format) const {
    if (!m_surface) return false;
    // A format given by the caller wins over the extension: Png with "a.jpg" writes PNG data.
    if (format == Format::Unknown) format = formatForPath(fullPath);
    if (format == Format::Unknown) {
        log("image %s: unknown picture format (use .png or .jpg)", fullPath.c_str());
        return false;
    }
    // The encoder opens the path itself, and a FIFO there would block it.
    std::string kind = FileUtils::specialFileKind(fullPath);
    if (!kind.empty()) {
        FileUtils::getInstance().tellRefused(fullPath, kind);
        return false;
    }
    // Starts as a failure, so that a failed RGB conversion below is reported like a failed write.
    int rc = -1;
    if (format == Format::Png) {
        rc = IMG_SavePNG(m_surface.get(), fullPath.c_str());
    } else {
        // JPEG has no alpha: flatten to RGB first so the encoder sees no alpha channel.
        SurfacePtr rgb(SDL_ConvertSurfaceFormat(m_surface.get(), SDL_PIXELFORMAT_RGB24, 0));
        if (rgb) rc = IMG_SaveJPG(rgb.get(), fullPath.c_str(), 90);
    }
    if (rc != 0) log("image %s could not be written: %s", fullPath.c_str(), SDL_GetError());
    // The new file may stand before one that a name resolved to.
    else FileUtils::getInstance().purgeCachedEntries();
    return rc == 0;
}

}  // namespace engine
