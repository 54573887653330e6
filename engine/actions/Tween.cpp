/*
 * Computes easing curves from a few base shapes and turns curve names into enum values. Most
 * curves are written in their "in" form; outOf() turns one around, and inOut() joins two half-size
 * copies at the midpoint. tween() settles both ends before choosing a curve, so the formulas need
 * not hit 0 and 1 exactly. Elastic and back curves leave the range 0 to 1 on the way, which users
 * of the result must allow for.
 */
#include "actions/Tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas that meet at height 1. Since 7.5625 is 2.75 squared, the first reaches 1 at t =
// 1/2.75. The second is centred on 1.5/2.75, where it dips to 0.75, and is back at 0.25 + 0.75 = 1
// on both edges; the later dips are shallower, to 0.9375 and 0.984375.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// A decaying sine around 1. The quarter-period shift makes the start sin(-90 degrees) + 1 = 0, and
// at t = 0.15 the value peaks near 1.35. At t = 1 the formula gives about 1.0005, so the exact end
// comes from tween().
float elasticOut(float t) {
    const float period = 0.3f;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * kPi * 2 / period) + 1;
}

// Negative until t reaches s / (s + 1), about 0.63, which is the pull backwards: t = 0.5 gives
// about -0.088. At t = 1 the bracket is 1, so the curve ends on 1.
float backIn(float t) {
    const float s = 1.70158f;
    return t * t * ((s + 1) * t - s);
}

// Power curves share one shape: in = t^n, out = 1 - (1-t)^n.
float powIn(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float powOut(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
// The first half runs the curve at double speed and half height, the second is its point mirror.
// With quadIn, 0.25 gives 0.125 and 0.75 gives 0.875. The halves meet at 0.5 because in(1) is 1.
float inOut(float (*in)(float), float t) { return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2; }

// The power alone would give 2^-10, about 0.001, at t = 0.
float expoIn(float t) { return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
// The max keeps the root real if t ever ends up slightly above 1.
float circIn(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
float elasticIn(float t) { return 1 - elasticOut(1 - t); }
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
// Fixed-exponent wrappers, because inOut() takes a function of one argument.
float quadIn(float t) { return powIn(t, 2); }
float cubicIn(float t) { return powIn(t, 3); }
float quartIn(float t) { return powIn(t, 4); }
float quintIn(float t) { return powIn(t, 5); }
float outOf(float (*in)(float), float t) { return 1 - in(1 - t); }
}  // namespace

float tween(TweenType type, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (type) {
        case TweenType::Linear: return t;
        case TweenType::SineIn: return sineIn(t);
        case TweenType::SineOut: return outOf(sineIn, t);
        case TweenType::SineInOut: return inOut(sineIn, t);
        case TweenType::QuadIn: return quadIn(t);
        case TweenType::QuadOut: return powOut(t, 2);
        case TweenType::QuadInOut: return inOut(quadIn, t);
        case TweenType::CubicIn: return cubicIn(t);
        case TweenType::CubicOut: return powOut(t, 3);
        case TweenType::CubicInOut: return inOut(cubicIn, t);
        case TweenType::QuartIn: return quartIn(t);
        case TweenType::QuartOut: return powOut(t, 4);
        case TweenType::QuartInOut: return inOut(quartIn, t);
        case TweenType::QuintIn: return quintIn(t);
        case TweenType::QuintOut: return powOut(t, 5);
        case TweenType::QuintInOut: return inOut(quintIn, t);
        case TweenType::ExpoIn: return expoIn(t);
        case TweenType::ExpoOut: return outOf(expoIn, t);
        case TweenType::ExpoInOut: return inOut(expoIn, t);
        case TweenType::CircIn: return circIn(t);
        case TweenType::CircOut: return outOf(circIn, t);
        case TweenType::CircInOut: return inOut(circIn, t);
        case TweenType::ElasticIn: return elasticIn(t);
        case TweenType::ElasticOut: return elasticOut(t);
        case TweenType::ElasticInOut: return inOut(elasticIn, t);
        case TweenType::BackIn: return backIn(t);
        case TweenType::BackOut: return outOf(backIn, t);
        case TweenType::BackInOut: return inOut(backIn, t);
        case TweenType::BounceIn: return bounceIn(t);
        case TweenType::BounceOut: return bounceOut(t);
        case TweenType::BounceInOut: return inOut(bounceIn, t);
    }
    // Reached only for a value outside the enum, which then behaves as linear.
    return t;
}

// Leaves out untouched when the name is unknown, so a default set beforehand survives.
bool tweenFromName(const std::string& name, TweenType& out) {
    // Keys must be in lower case, since the name is lowered before it is compared.
    static const std::pair<const char*, TweenType> names[] = {
        {"linear", TweenType::Linear},       {"sinein", TweenType::SineIn},       {"sineout", TweenType::SineOut},
        {"sineinout", TweenType::SineInOut}, {"quadin", TweenType::QuadIn},       {"quadout", TweenType::QuadOut},
        {"quadinout", TweenType::QuadInOut}, {"cubicin", TweenType::CubicIn},     {"cubicout", TweenType::CubicOut},
        {"cubicinout", TweenType::CubicInOut}, {"quartin", TweenType::QuartIn},   {"quartout", TweenType::QuartOut},
        {"quartinout", TweenType::QuartInOut}, {"quintin", TweenType::QuintIn},   {"quintout", TweenType::QuintOut},
        {"quintinout", TweenType::QuintInOut}, {"expoin", TweenType::ExpoIn},     {"expoout", TweenType::ExpoOut},
        {"expoinout", TweenType::ExpoInOut}, {"circin", TweenType::CircIn},       {"circout", TweenType::CircOut},
        {"circinout", TweenType::CircInOut}, {"elasticin", TweenType::ElasticIn}, {"elasticout", TweenType::ElasticOut},
        {"elasticinout", TweenType::ElasticInOut}, {"backin", TweenType::BackIn}, {"backout", TweenType::BackOut},
        {"backinout", TweenType::BackInOut}, {"bouncein", TweenType::BounceIn},   {"bounceout", TweenType::BounceOut},
        {"bounceinout", TweenType::BounceInOut},
    };
    std::string lower;
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const auto& [n, t] : names) {
        if (lower == n) {
            out = t;
            return true;
        }
    }
    return false;
}

}  // namespace engine
