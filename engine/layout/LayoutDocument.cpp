/*
 * Parses the JSON text of a layout into node and timeline descriptions and refuses the whole
 * document at the first fault. picojson builds a value tree, then Parser walks it: node() recurses
 * through the children, and timeline() goes through animations and tracks. The helpers test a
 * value's type, fill their out argument and return false on failure, so callers can chain them and
 * unwind at once. The "where" path grows on the way down and leads the error text, as in
 * "root(menu)/0(title).opacity: must be 0..255".
 */
#include "layout/LayoutDocument.h"

#include <picojson.h>

#include <cmath>
#include <exception>
#include <set>

namespace engine {
namespace {
using Object = picojson::object;

// Every check writes its reason once; the first fault wins.
struct Parser {
    std::string error;

    // Returns false so that a check can report and give up in one statement. Keeping the first
    // text matters because a caller may add a broader one while unwinding: a duration given as
    // text is reported as "expected a number", not as "must be ≥ 0".
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }

    bool number(const picojson::value& v, const std::string& where, double& out) {
        // The type is tested before get, which may only be called for the type the value holds.
        if (!v.is<double>() || !std::isfinite(v.get<double>())) return fail(where, "expected a number");
        out = v.get<double>();
        return true;
    }

    bool pair(const picojson::value& v, const std::string& where, float& a, float& b) {
        if (v.is<double>()) {  // one number means both, as for a uniform scale
            a = b = static_cast<float>(v.get<double>());
            // Tested after the narrowing, because 1e39 is finite as a double but infinite as a
            // float. Both outputs hold the same number, so one test is enough.
            return std::isfinite(a) || fail(where, "expected a number");
        }
        if (!v.is<picojson::array>() || v.get<picojson::array>().size() != 2) return fail(where, "expected [x, y]");
        double x = 0, y = 0;
        const auto& arr = v.get<picojson::array>();
        if (!number(arr[0], where, x) || !number(arr[1], where, y)) return false;
        a = static_cast<float>(x);
        b = static_cast<float>(y);
        return true;
    }

    bool color(const picojson::value& v, const std::string& where, Color3B& out) {
        if (!v.is<std::string>()) return fail(where, "expected a colour \"#RRGGBB\"");
        const std::string& s = v.get<std::string>();
        // Exactly '#' and six hex digits, so the short form "#fff" is refused. With the digits
        // checked, stoul below has no reason to throw.
        if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return fail(where, "expected a colour \"#RRGGBB\"");
        unsigned long rgb = std::stoul(s.substr(1), nullptr, 16);
        // Each cast keeps the low eight bits. For "#FF8040" the shifts give 0xFF, 0xFF80 and
        // 0xFF8040, which become 0xFF, 0x80 and 0x40.
        out = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
        return true;
    }

    bool boolean(const picojson::value& v, const std::string& where, bool& out) {
        if (!v.is<bool>()) return fail(where, "expected true or false");
        out = v.get<bool>();
        return true;
    }

    // An absent key counts as success and leaves the optional empty, so the loader can tell "not
    // given" from zero. When T is an integer type the fraction is cut: 2.9 becomes 2.
    template <typename T>
    bool optNumber(const Object& o, const char* key, const std::string& where, std::optional<T>& out) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        double d = 0;
        if (!number(it->second, where + "." + key, d)) return false;
        out = static_cast<T>(d);
        return true;
    }

    bool optVec(const Object& o, const char* key, const std::string& where, std::optional<Vec2>& out) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        Vec2 v;
        if (!pair(it->second, where + "." + key, v.x, v.y)) return false;
        // Assigned only once both parts have been read, so a failure does not leave a half-filled
        // vector behind.
        out = v;
        return true;
    }

    bool optBool(const Object& o, const char* key, const std::string& where, std::optional<bool>& out) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        bool b = false;
        if (!boolean(it->second, where + "." + key, b)) return false;
        out = b;
        return true;
    }

    bool common(const Object& o, const std::string& where, LayoutNodeDesc& d) {
        // Read as a Vec2 because optVec() fills only that type, and converted to a Size once all
        // checks have passed. A single number therefore gives a square.
        std::optional<Vec2> size;
        bool ok = optVec(o, "position", where, d.position) && optVec(o, "anchor", where, d.anchor) &&
                  optVec(o, "scale", where, d.scale) && optVec(o, "skew", where, d.skew) &&
                  optVec(o, "size", where, size) && optNumber(o, "rotation", where, d.rotation) &&
                  optNumber(o, "opacity", where, d.opacity) && optNumber(o, "z", where, d.z) &&
                  optNumber(o, "tag", where, d.tag) && optBool(o, "cascadeOpacity", where, d.cascadeOpacity) &&
                  optBool(o, "cascadeColor", where, d.cascadeColor) && optBool(o, "visible", where, d.visible) &&
                  optBool(o, "touch", where, d.touch) && optBool(o, "swallow", where, d.swallow) &&
                  optBool(o, "enabled", where, d.enabled) && optBool(o, "clip", where, d.clip);
        if (!ok) return false;
        if (size) d.size = Size(size->x, size->y);
        // CSLoader casts this value to a byte without a check of its own, so the limit has to hold
        // here.
        if (d.opacity && (*d.opacity < 0 || *d.opacity > 255)) return fail(where + ".opacity", "must be 0..255");
        if (auto it = o.find("color"); it != o.end()) {
            Color3B c;
            if (!color(it->second, where + ".color", c)) return false;
            d.color = c;
        }
        return true;
    }

    // Files a key that is not a common property under its JSON type, for the code that builds the
    // kind. In a nested layout, "file" and "play" land in strings and "loop" in flags, where
    // buildNested() looks for them. Lists, objects and null are refused.
    bool extra(const std::string& key, const picojson::value& v, const std::string& where, LayoutNodeDesc& d) {
        if (v.is<std::string>()) {
            // Colour-valued keys are recognised by name so that "#fff…" is checked.
            if (key.size() > 5 && key.compare(key.size() - 5, 5, "Color") == 0) {
                // Something must stand before the ending: "textColor" goes to colors, while a key
                // that is just "Color" stays an ordinary string.
                Color3B c;
                if (!color(v, where + "." + key, c)) return false;
                d.colors[key] = c;
            } else {
                d.strings[key] = v.get<std::string>();
            }
        } else if (v.is<double>()) {
            if (!std::isfinite(v.get<double>())) return fail(where + "." + key, "expected a number");
            d.numbers[key] = v.get<double>();
        } else if (v.is<bool>()) {
            d.flags[key] = v.get<bool>();
        } else {
            return fail(where + "." + key, "expected a text, a number or true/false");
        }
        return true;
    }

    bool node(const picojson::value& v, const std::string& where, LayoutNodeDesc& d, int depth) {
        // Bounds the recursion, so a very deep file gives a message and does not use up the stack.
        // The root has depth 0, so 65 levels are accepted.
        if (depth > 64) return fail(where, "nodes nested too deeply");
        if (!v.is<Object>()) return fail(where, "expected a node object");
        const Object& o = v.get<Object>();
        // The keys that node() and common() read themselves. A property added there must be listed
        // here too, or extra() would store it a second time, or refuse the file if its value is a
        // list.
        static const std::set<std::string> known = {"kind", "name", "children", "position", "anchor", "scale", "skew",
                                                    "size", "rotation", "opacity", "z", "tag", "cascadeOpacity",
                                                    "cascadeColor", "visible", "touch", "swallow", "enabled", "clip", "color"};
        if (auto it = o.find("kind"); it != o.end()) {
            if (!it->second.is<std::string>()) return fail(where + ".kind", "expected a text");
            d.kind = it->second.get<std::string>();
        }
        if (auto it = o.find("name"); it != o.end()) {
            if (!it->second.is<std::string>()) return fail(where + ".name", "expected a text");
            d.name = it->second.get<std::string>();
        }
        // Built after kind and name are read, because the messages below identify the node by its
        // name, or by its kind when it has none.
        std::string here = where + "(" + (d.name.empty() ? d.kind : d.name) + ")";
        if (!common(o, here, d)) return false;
        for (const auto& [key, value] : o)
            if (!known.count(key) && !extra(key, value, here, d)) return false;
        auto it = o.find("children");
        if (it == o.end()) return true;
        if (!it->second.is<picojson::array>()) return fail(here + ".children", "expected a list");
        for (const auto& c : it->second.get<picojson::array>()) {
            // Added first and filled in place, hence the index size() - 1. The reference stays
            // valid during the recursion, which only grows the child's own list.
            d.children.emplace_back();
            if (!node(c, here + "/" + std::to_string(d.children.size() - 1), d.children.back(), depth + 1)) return false;
        }
        return true;
    }

    bool property(const std::string& name, TimelineProperty& out) {
        // A new property needs an entry here, a case in keyValue() and one in the timeline's
        // applyTrack(). A name without an entry leaves the output alone, and track() reports it.
        static const std::pair<const char*, TimelineProperty> names[] = {
            {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
            {"rotation", TimelineProperty::Rotation}, {"skew", TimelineProperty::Skew},
            {"opacity", TimelineProperty::Opacity},   {"visible", TimelineProperty::Visible},
            {"color", TimelineProperty::Color},       {"picture", TimelineProperty::Picture},
            {"z", TimelineProperty::ZOrder},          {"event", TimelineProperty::Event},
        };
        for (const auto& [n, p] : names)
            if (name == n) {
                out = p;
                return true;
            }
        return false;
    }

    // The property decides which field of the keyframe is filled, and the choice must match what
    // applyTrack() reads: rotation, for example, uses x alone.
    bool keyValue(const Object& k, TimelineProperty p, const std::string& where, TimelineKeyframe& key) {
        auto it = k.find("value");
        if (it == k.end()) return fail(where, "keyframe without a value");
        const picojson::value& v = it->second;
        double d = 0;
        switch (p) {
            case TimelineProperty::Position:
            case TimelineProperty::Scale:
            case TimelineProperty::Skew: return pair(v, where, key.x, key.y);
            case TimelineProperty::Rotation:
            case TimelineProperty::Opacity:
            case TimelineProperty::ZOrder:
                if (!number(v, where, d)) return false;
                key.x = static_cast<float>(d);
                // A z-order holds until the next key, since an order in between has no use.
                // Rotation and opacity keep a step requested through "ease".
                key.step = key.step || p == TimelineProperty::ZOrder;
                return true;
            // Holds whatever "ease" says, as there is nothing between shown and hidden.
            case TimelineProperty::Visible: key.step = true; return boolean(v, where, key.visible);
            case TimelineProperty::Color: return color(v, where, key.color);
            case TimelineProperty::Picture:
            case TimelineProperty::Event:
                if (!v.is<std::string>()) return fail(where, "expected a text");
                key.text = v.get<std::string>();
                key.step = true;
                // Optional: when it is absent or not a boolean, the text stays a file name.
                if (auto f = k.find("frame_name"); f != k.end() && f->second.is<bool>()) key.isFrame = f->second.get<bool>();
                return true;
        }
        // Every property returns from the switch, so this is reached only by a value outside the
        // enum.
        return false;
    }

    bool track(const picojson::value& v, const std::string& where, TimelineTrack& t) {
        if (!v.is<Object>()) return fail(where, "expected a track object");
        const Object& o = v.get<Object>();
        auto node = o.find("node"), prop = o.find("property"), keys = o.find("keys");
        if (node == o.end() || !node->second.is<std::string>()) return fail(where, "track needs \"node\"");
        // The property is settled before the keys are read, because keyValue() needs it to know
        // what a value looks like. property() stores its result as part of this test.
        if (prop == o.end() || !prop->second.is<std::string>() || !property(prop->second.get<std::string>(), t.property))
            return fail(where, "track needs a known \"property\"");
        if (keys == o.end() || !keys->second.is<picojson::array>()) return fail(where, "track needs \"keys\"");
        t.nodePath = node->second.get<std::string>();
        // Starting at -1 allows a first key at frame 0.
        int last = -1;
        for (const auto& kv : keys->second.get<picojson::array>()) {
            std::string kw = where + ".keys[" + std::to_string(t.keys.size()) + "]";
            if (!kv.is<Object>()) return fail(kw, "expected a keyframe object");
            const Object& k = kv.get<Object>();
            TimelineKeyframe key;
            auto f = k.find("frame");
            double fd = 0;
            if (f == k.end() || !number(f->second, kw + ".frame", fd) || fd < 0) return fail(kw, "needs a frame ≥ 0");
            key.frame = static_cast<int>(fd);
            // applyTrack() searches the keys in order and divides by the distance between two of
            // them, so equal frames are refused as well. The comparison uses whole frames: 3.2 and
            // 3.7 both become 3, and the second one fails.
            if (key.frame <= last) return fail(kw, "frames must ascend");
            last = key.frame;
            if (auto e = k.find("ease"); e != k.end()) {
                if (!e->second.is<std::string>()) return fail(kw + ".ease", "expected a text");
                const std::string& name = e->second.get<std::string>();
                // "step" is a flag of the keyframe and not an easing curve, so it is caught before
                // the lookup by name.
                if (name == "step") key.step = true;
                else if (!tweenFromName(name, key.ease)) return fail(kw + ".ease", "unknown easing \"" + name + "\"");
            }
            if (!keyValue(k, t.property, kw + ".value", key)) return false;
            t.keys.push_back(key);
        }
        return true;
    }

    // Duration, animations and tracks are each optional; a part left out keeps the default of the
    // description.
    bool timeline(const picojson::value& v, LayoutTimelineDesc& tl) {
        if (!v.is<Object>()) return fail("timeline", "expected an object");
        const Object& o = v.get<Object>();
        double d = 0;
        if (auto it = o.find("duration"); it != o.end()) {
            if (!number(it->second, "timeline.duration", d) || d < 0) return fail("timeline.duration", "must be ≥ 0");
            tl.duration = static_cast<int>(d);
        }
        if (auto it = o.find("animations"); it != o.end()) {
            if (!it->second.is<picojson::array>()) return fail("timeline.animations", "expected a list");
            for (const auto& a : it->second.get<picojson::array>()) {
                std::string w = "timeline.animations[" + std::to_string(tl.animations.size()) + "]";
                if (!a.is<Object>()) return fail(w, "expected an object");
                const Object& ao = a.get<Object>();
                auto n = ao.find("name"), s = ao.find("start"), e = ao.find("end");
                double sd = 0, ed = 0;
                if (n == ao.end() || !n->second.is<std::string>()) return fail(w, "needs a name");
                // The range tests come last in the chain, so they run only after both numbers were
                // read. Start equal to end is allowed and describes a one-frame animation.
                if (s == ao.end() || e == ao.end() || !number(s->second, w, sd) || !number(e->second, w, ed) || sd < 0 || ed < sd)
                    return fail(w, "needs start and end frames with 0 ≤ start ≤ end");
                // The braces fill AnimationInfo by position, so the order must follow its fields:
                // name, startIndex, endIndex.
                tl.animations.push_back({n->second.get<std::string>(), static_cast<int>(sd), static_cast<int>(ed)});
            }
        }
        if (auto it = o.find("tracks"); it != o.end()) {
            if (!it->second.is<picojson::array>()) return fail("timeline.tracks", "expected a list");
            for (const auto& t : it->second.get<picojson::array>()) {
                tl.tracks.emplace_back();
                if (!track(t, "timeline.tracks[" + std::to_string(tl.tracks.size() - 1) + "]", tl.tracks.back())) return false;
            }
        }
        return true;
    }
};
}  // namespace

// Gives either a complete document or nothing; the error text is written only in the second case.
std::optional<LayoutDocument> parseLayoutDocument(const std::string& text, std::string& error) {
    picojson::value doc;
    std::string jsonError;
    // picojson throws on numbers beyond double's range; nothing may escape this parser.
    try {
        jsonError = picojson::parse(doc, text);
    } catch (const std::exception&) {
        jsonError = "a number is out of range";
    }
    if (!jsonError.empty()) {
        // Only the first line of picojson's message is kept, so that it fits one log line. Without
        // a line break, find returns npos and substr keeps the whole text.
        error = "not a layout document: " + jsonError.substr(0, jsonError.find('\n'));
        return std::nullopt;
    }
    Parser p;
    // Checking for "root" here means the at() call below cannot throw.
    if (!doc.is<Object>() || !doc.get<Object>().count("root")) {
        error = "not a layout document: no \"root\"";
        return std::nullopt;
    }
    LayoutDocument out;
    const Object& o = doc.get<Object>();
    bool ok = p.node(o.at("root"), "root", out.root, 0);
    // The timeline is read only after the nodes have passed. Without one the pointer stays null,
    // which is how the loader knows that a layout has no animation.
    if (ok && o.count("timeline")) {
        out.timeline = std::make_shared<LayoutTimelineDesc>();
        ok = p.timeline(o.at("timeline"), *out.timeline);
    }
    if (!ok) {
        error = p.error;
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
