// Which SDL renderer a window draws with. By default the accelerated one (OpenGL), also when
// OpenGL itself runs on a software rasteriser such as Mesa's llvmpipe: measured on such a machine
// it still draws the title faster than SDL's software renderer scaling every picture into the
// window. PELTO_RENDERER overrides the choice.
#pragma once

#include <string>

namespace engine {

/// Auto: the accelerated renderer, else the software one. Software: SDL's software renderer.
enum class RendererPreference { Auto, Software };

/// "auto" (or empty) or "software", any case; anything else is Auto and sets `*known` false.
RendererPreference parseRendererPreference(const std::string& text, bool* known = nullptr);
/// The preference in PELTO_RENDERER (Auto when unset; an unknown value is logged and ignored).
RendererPreference rendererPreferenceFromEnvironment();
/// Whether the accelerated renderer is tried first (the software one is always the fallback).
bool triesAcceleratedRenderer(RendererPreference preference);
/// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool isSoftwareRasteriser(const std::string& glRenderer);
/// The line that says what draws: "renderer: opengl (llvmpipe …; a software rasteriser, no GPU)".
std::string describeRenderer(const std::string& sdlName, const std::string& glRenderer);

}  // namespace engine
