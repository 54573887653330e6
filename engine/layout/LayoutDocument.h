// A parsed layout file (".csb"): the node descriptions and the timeline, before any node exists.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Types.h"
#include "layout/ActionTimeline.h"

namespace engine {

/// One node of a layout as written in the file. Optional fields keep the node's own default.
struct LayoutNodeDesc {
    std::string kind = "node";
    std::string name;
    std::optional<int> tag;
    std::optional<Vec2> position, anchor, scale, skew;
    std::optional<Size> size;
    std::optional<float> rotation;
    std::optional<int> opacity, z;
    std::optional<bool> cascadeOpacity, cascadeColor, visible, touch, swallow, enabled, clip;
    std::optional<Color3B> color;
    /// Strings by key: image, frame, sheet, text, font, title, placeholder, file, play, normal,
    /// pressed, disabled, align, valign, background …, as each kind reads them.
    std::map<std::string, std::string> strings;
    /// Numbers by key: fontSize, titleFontSize, backgroundOpacity, maxLength, gap, outline …
    std::map<std::string, double> numbers;
    std::map<std::string, bool> flags;
    std::map<std::string, Color3B> colors;
    std::vector<LayoutNodeDesc> children;
};

struct LayoutDocument {
    LayoutNodeDesc root;
    /// Null when the file has no timeline.
    std::shared_ptr<struct LayoutTimelineDesc> timeline;
};

struct LayoutTimelineDesc {
    int duration = 0;
    std::vector<AnimationInfo> animations;
    std::vector<TimelineTrack> tracks;
};

/// Parses layout text; on any fault returns nullopt and sets `error` to a readable reason.
std::optional<LayoutDocument> parseLayoutDocument(const std::string& text, std::string& error);

}  // namespace engine
