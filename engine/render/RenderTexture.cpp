/*
 * Drives a private Renderer over an SDL software renderer whose target is a surface in memory, so
 * drawn pixels can be copied without a device read-back. Drawing runs from begin() or
 * beginWithClear() through visitNode() to end(), which pushes out triangles still batched in the
 * Renderer. Saving ends drawing itself, then works on a duplicate of the surface.
 */
#include "render/RenderTexture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "render/Renderer.h"

namespace engine {
namespace {
// Relies on alpha being the fourth byte of each four-byte pixel; rows advance by pitch because
// they may be padded.
void makeOpaque(SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) row[x * 4 + 3] = 255;
    }
}
}  // namespace

RenderTexture::~RenderTexture() {
    // The engine renderer frees its device textures before the SDL renderer goes.
    m_renderer.reset();
    // The surface member is released only after this body, so the pixels outlive the SDL renderer
    // drawing into them.
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
}

RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* rt = new RenderTexture();
    if (rt->initWithSize(width, height)) return static_cast<RenderTexture*>(rt->autorelease());
    delete rt;
    return nullptr;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width < 1 || height < 1) {
        log("render texture: invalid size %d x %d", width, height);
        return false;
    }
    m_surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    m_sdl = m_surface ? SDL_CreateSoftwareRenderer(m_surface.get()) : nullptr;
    if (!m_sdl) {
        log("render texture could not be created: %s", SDL_GetError());
        return false;
    }
    m_renderer = std::make_unique<Renderer>(m_sdl);
    // Lets the Renderer blend straight into the pixels; the raw pointer holds because the
    // destructor drops the Renderer before the surface.
    m_renderer->setSoftwareSurface([surface = m_surface.get()] { return surface; });
    m_renderer->clear(Color4B(0, 0, 0, 0));
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

int RenderTexture::getPixelsWide() const { return m_surface ? m_surface->w : 0; }
int RenderTexture::getPixelsHigh() const { return m_surface ? m_surface->h : 0; }

void RenderTexture::begin() {
    if (!m_renderer) return;
    // Flips y: in a picture 100 high, y = 30 lands on row 70.
    m_renderer->setViewTransform(Renderer::pictureViewTransform(static_cast<float>(getPixelsHigh())));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    if (!m_renderer) return;
    // Clamps before scaling, so 1.7 gives 255 and 0.5 rounds to 128.
    auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::min(1.f, std::max(0.f, f)) * 255)); };
    m_renderer->clear(Color4B(byte(r), byte(g), byte(b), byte(a)));
    begin();
}

void RenderTexture::visitNode(Node* node) {
    if (!m_renderer || !node) return;
    node->visit(*m_renderer, AffineTransform::identity());
}

void RenderTexture::end() {
    if (m_renderer) m_renderer->endFrame();
}

// Does not flush: before end(), batched triangles may be absent from the copy.
Image* RenderTexture::newImage() const {
    if (!m_surface) return nullptr;
    Image* image = new Image();
    image->autorelease();
    image->initWithSurface(SurfacePtr(SDL_DuplicateSurface(m_surface.get())));
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    Image::Format f = Image::formatForPath(fileName);
    return saveToFile(fileName, f == Image::Format::Jpeg ? ImageFormat::Jpeg : ImageFormat::Png, isRGBA,
                      std::move(callback));
}

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format, bool isRGBA, SaveCallback callback) {
    // Harmless after an earlier end(), since flushing an empty batch draws nothing.
    end();
    Image* image = newImage();
    if (!image || fileName.empty()) {
        log("render texture: cannot save to %s", fileName.c_str());
        return false;
    }
    std::string full = FileUtils::getInstance().getWritablePath() + fileName;
    // Only alpha changes: (200, 0, 0, 50) becomes (200, 0, 0, 255), not a darker red.
    bool jpeg = format == ImageFormat::Jpeg;
    // Without alpha the picture is flattened; JPEG never stores alpha.
    if (!isRGBA && !jpeg) makeOpaque(image->getSurface());
    if (!image->saveToFile(full, jpeg ? Image::Format::Jpeg : Image::Format::Png)) return false;
    if (!callback) return true;
    Director::getInstance()->getScheduler()->runOnMainThread(
        [self = RefPtr<RenderTexture>(this), callback = std::move(callback), full] { callback(self.get(), full); });
    return true;
}

}  // namespace engine
