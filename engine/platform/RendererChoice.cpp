/*
 * Turns a renderer setting into a preference, answers what that preference allows, and words the
 * line describing the renderer in use. Text is compared in lowercase, so case does not matter. An
 * unknown setting falls back to Auto.
 */
#include "platform/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/Log.h"

namespace engine {
namespace {
std::string lower(std::string text) {
    // Taking unsigned char matters: tolower is undefined for the negative values a plain char can
    // hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

RendererPreference parseRendererPreference(const std::string& text, bool* known) {
    std::string value = lower(text);
    if (known) *known = true;
    if (value == "software") return RendererPreference::Software;
    if (value == "opengl") return RendererPreference::OpenGL;
    // Empty text counts as known and means the same as auto; another word, such as "metal", clears
    // the flag.
    if (known && !value.empty() && value != "auto") *known = false;
    return RendererPreference::Auto;
}

RendererPreference rendererPreferenceFromEnvironment() {
    const char* value = std::getenv("PELTO_RENDERER");
    if (!value) return RendererPreference::Auto;
    bool known = true;
    RendererPreference preference = parseRendererPreference(value, &known);
    if (!known) log("PELTO_RENDERER must be auto, software or opengl; using auto");
    return preference;
}

bool triesAcceleratedRenderer(RendererPreference preference) {
    return preference != RendererPreference::Software;
}

// An explicit OpenGL choice accepts a software rasteriser; Auto alone turns it down.
bool avoidsSoftwareRasteriser(RendererPreference preference) { return preference == RendererPreference::Auto; }

bool isSoftwareRasteriser(const std::string& glRenderer) {
    std::string name = lower(glRenderer);
    // Entries must be lowercase to match the lowered name; they may sit anywhere in it, as in
    // "llvmpipe (LLVM)".
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

std::string describeRenderer(const std::string& sdlName, const std::string& glRenderer) {
    std::string line = "renderer: " + sdlName;
    if (glRenderer.empty()) return line;
    line += " (" + glRenderer;
    if (isSoftwareRasteriser(glRenderer)) line += "; a software rasteriser, no GPU";
    return line + ")";
}

}  // namespace engine
