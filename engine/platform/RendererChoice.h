// Which SDL renderer a window draws with. By default the accelerated one (OpenGL) when a GPU
// runs it; when OpenGL itself is a software rasteriser such as Mesa's llvmpipe, SDL's software
// renderer onto the window surface instead: the frames cost the same or less, and the process
// does not carry llvmpipe (its LLVM code, its copies of every picture; ~100 MB). PELTO_RENDERER
// overrides the choice.
#pragma once

#include <string>

namespace engine {

/// Auto: the accelerated renderer on a GPU, else the software one. Software: SDL's software
/// renderer. OpenGL: the accelerated renderer even on a software rasteriser (measuring).
enum class RendererPreference { Auto, Software, OpenGL };

/// "auto" (or empty), "software" or "opengl", any case; anything else is Auto and sets `*known` false.
RendererPreference parseRendererPreference(const std::string& text, bool* known = nullptr);
/// The preference in PELTO_RENDERER (Auto when unset; an unknown value is logged and ignored).
RendererPreference rendererPreferenceFromEnvironment();
/// Whether the accelerated renderer is tried first (the software one is always the fallback).
bool triesAcceleratedRenderer(RendererPreference preference);
/// Whether an accelerated renderer found to run on a software rasteriser gives way to SDL's
/// software renderer.
bool avoidsSoftwareRasteriser(RendererPreference preference);
/// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool isSoftwareRasteriser(const std::string& glRenderer);
/// The line that says what draws: "renderer: opengl (llvmpipe …; a software rasteriser, no GPU)".
std::string describeRenderer(const std::string& sdlName, const std::string& glRenderer);

}  // namespace engine
