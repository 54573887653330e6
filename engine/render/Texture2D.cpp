#include "render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <set>

#include "core/Director.h"
#include "core/Log.h"
#include "render/RowBands.h"

namespace engine {
namespace {
// Every live texture, so a dying renderer can take its device copies with it. Never destroyed:
// textures held by other static objects die after it at exit.
std::set<Texture2D*>& liveTextures() {
    static auto* textures = new std::set<Texture2D*>();
    return *textures;
}

// Every pixel the same (RGBA): such a picture, however scaled, is a plain fill of that colour.
bool oneColour(const SDL_Surface* rgba, Color4B* colour) {
    if (rgba->w < 1 || rgba->h < 1) return false;
    uint32_t first;
    SDL_memcpy(&first, rgba->pixels, 4);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (SDL_memcmp(row + x * 4, &first, 4) != 0) return false;
    }
    const auto* p = static_cast<const uint8_t*>(rgba->pixels);
    *colour = Color4B(p[0], p[1], p[2], p[3]);
    return true;
}

bool allOpaque(const SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}
bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

Texture2D::Texture2D() : m_uniqueId(++s_lastUniqueId) { liveTextures().insert(this); }

void Texture2D::bumpPixelsVersion() {
    ++m_pixelsVersion;
    Director::markVisibleChange();
}

Texture2D::~Texture2D() {
    dropDeviceTexture();
    liveTextures().erase(this);
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->isValid()) return false;
    return initWithSurface(SurfacePtr(SDL_DuplicateSurface(image->getSurface())));
}

bool Texture2D::initWithSurface(SurfacePtr surface) {
    if (!surface) return false;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32)
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface) return false;
    m_surface = std::move(surface);
    m_width = m_surface->w;
    m_height = m_surface->h;
    m_opaque = allOpaque(m_surface.get());
    m_oneColour = oneColour(m_surface.get(), &m_colour);
    m_pixelsChanged = true;
    bumpPixelsVersion();
    return true;
}

bool Texture2D::initWithDeviceTexture(SDL_Renderer* renderer, SDL_Texture* device, int width, int height) {
    if (!renderer || !device || width < 1 || height < 1) return false;
    dropDeviceTexture();
    m_surface.reset();
    m_sourceFile.clear();
    m_width = width;
    m_height = height;
    m_opaque = false;
    m_oneColour = false;
    m_pixelsChanged = false;
    bumpPixelsVersion();
    m_device = device;
    m_deviceOwner = renderer;
    return true;
}

SDL_Surface* Texture2D::getSurface() {
    if (!m_surface) reloadPixels();
    return m_surface.get();
}

void Texture2D::markPixelsChanged() {
    m_pixelsChanged = true;
    bumpPixelsVersion();
    m_sourceFile.clear();
    if (!m_surface) return;
    m_opaque = allOpaque(m_surface.get());
    m_oneColour = oneColour(m_surface.get(), &m_colour);
}

bool Texture2D::reloadPixels() {
    if (m_sourceFile.empty()) return false;
    SurfacePtr loaded(IMG_Load(m_sourceFile.c_str()));
    if (loaded && loaded->format->format != SDL_PIXELFORMAT_RGBA32)
        loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!loaded || loaded->w != m_width || loaded->h != m_height) {
        log("texture %s could not be read again", m_sourceFile.c_str());
        return false;
    }
    m_surface = std::move(loaded);
    return true;
}

void Texture2D::dropDeviceTexture() {
    if (m_device) SDL_DestroyTexture(m_device);
    m_device = nullptr;
    m_deviceOwner = nullptr;
}

namespace {
// RGBA32 (R first in memory) into ARGB8888 (B first): red and blue change places. One pass into
// the texture's own pixels, in bands of rows on several threads (a full-screen background's copy,
// on a scene's first frame: 7 ms through SDL's scratch picture, ~4 ms in one pass on one core).
void swapRedAndBlue(const SDL_Surface* from, uint8_t* to, int pitch) {
    RowBands::run(0, from->h, from->w, [&](int top, int rows) {
        for (int y = top; y < top + rows; ++y) {
            const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from->pixels) +
                                                              static_cast<size_t>(y) * from->pitch);
            auto* d = reinterpret_cast<uint32_t*>(to + static_cast<size_t>(y) * pitch);
            for (int x = 0; x < from->w; ++x) {
                uint32_t p = s[x];
                d[x] = (p & 0xff00ff00u) | (p & 0xffu) << 16 | ((p >> 16) & 0xffu);
            }
        }
    });
}

bool fillDevice(SDL_Texture* device, const SDL_Surface* pixels) {
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(device, nullptr, &locked, &pitch) != 0) return false;
    bool done = true;
    if (pixels->format->format == SDL_PIXELFORMAT_ABGR8888)
        swapRedAndBlue(pixels, static_cast<uint8_t*>(locked), pitch);
    else
        done = SDL_ConvertPixels(pixels->w, pixels->h, pixels->format->format, pixels->pixels, pixels->pitch,
                                 SDL_PIXELFORMAT_ARGB8888, locked, pitch) == 0;
    SDL_UnlockTexture(device);
    return done;
}
}  // namespace

SDL_Texture* Texture2D::createSoftwareDevice(SDL_Renderer* renderer, SDL_Surface* pixels) {
    SDL_Texture* device =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
    if (device && !fillDevice(device, pixels)) {
        SDL_DestroyTexture(device);
        return nullptr;
    }
    return device;
}

SDL_Texture* Texture2D::getSDLTexture(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    if (m_device && m_deviceOwner == renderer && !m_pixelsChanged) return m_device;
    if (!m_surface && !reloadPixels()) return nullptr;
    // One device copy at a time: a texture drawn by another renderer moves there.
    dropDeviceTexture();
    // SDL's software renderer gets its device copies in the byte order its targets use
    // (ARGB8888): copying between equal formats takes its fast blitters instead of converting
    // every pixel of every picture in every frame. A GPU renderer takes RGBA as it is; a
    // converted copy there only adds a picture's size to each upload.
    // There it is made streaming, so its pixels can be read in place (readSoftwarePixels).
    if (isSoftwareRenderer(renderer)) m_device = createSoftwareDevice(renderer, m_surface.get());
    else m_device = SDL_CreateTextureFromSurface(renderer, m_surface.get());
    if (!m_device) {
        log("texture could not be uploaded: %s", SDL_GetError());
        return nullptr;
    }
    m_deviceOwner = renderer;
    m_pixelsChanged = false;
    SDL_SetTextureBlendMode(m_device, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_device, m_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The renderer holds the pixels now; the file holds them too.
    if (!m_sourceFile.empty()) m_surface.reset();
    return m_device;
}

bool Texture2D::readSoftwarePixels(SDL_Renderer* renderer, const void** pixels, int* pitch) {
    SDL_Texture* device = isSoftwareRenderer(renderer) ? getSDLTexture(renderer) : nullptr;
    void* locked = nullptr;
    if (!device || SDL_LockTexture(device, nullptr, &locked, pitch) != 0) return false;
    // The software renderer's lock hands out its own copy of the pixels and its unlock writes
    // nothing back: they stay as they are.
    SDL_UnlockTexture(device);
    *pixels = locked;
    return locked != nullptr;
}

void Texture2D::releaseDeviceTextures(SDL_Renderer* renderer) {
    for (Texture2D* t : liveTextures())
        if (t->m_deviceOwner == renderer) t->dropDeviceTexture();
}

}  // namespace engine
