// Easing curves: map linear progress t in [0,1] to eased progress.
#pragma once

#include <string>

namespace engine {

enum class TweenType {
    Linear,
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
};

/// Eased value of t; exactly 0 at t = 0 and 1 at t = 1 for every curve.
float tween(TweenType type, float t);
/// Parses names like "linear", "expoOut", "sineInOut" (case-insensitive); false when unknown.
bool tweenFromName(const std::string& name, TweenType& out);

}  // namespace engine
