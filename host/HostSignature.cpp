// Signature parsing and argument conversion for the host bridge.
#include "HostSignature.h"

#include <cstdint>
#include <limits>

namespace host {

namespace {
// Turns a signature text into parameter kinds plus a return kind, then uses them to check and
// convert call values. parse walks the text once with a position that readKind moves on, and
// succeeds only if the whole text was used up. marshal and fitReturn both go through convert,
// which keeps a value already of the wanted kind and otherwise takes the integer or the decimal
// route. They differ on failure: marshal refuses the whole call, while fitReturn falls back to the
// empty value.
const char kStringType[] = "Ljava/lang/String;";

// Reads one kind at text[pos], advancing pos; nullopt for anything the bridge cannot carry.
std::optional<HostKind> readKind(const std::string& text, size_t& pos) {
    if (pos >= text.size()) return std::nullopt;
    char c = text[pos++];
    switch (c) {
        case 'V': return HostKind::Void;
        case 'Z': return HostKind::Bool;
        case 'I': return HostKind::Int;
        case 'J': return HostKind::Long;
        case 'F': return HostKind::Float;
        case 'D': return HostKind::Double;
        case 'L': break;
        default: return std::nullopt;
    }
    // pos is already past the L, so the comparison starts one back; text cut short compares
    // unequal.
    if (text.compare(pos - 1, sizeof kStringType - 1, kStringType) != 0) return std::nullopt;
    // The array is 19 bytes with its terminator and the L is consumed, so 17 characters remain to
    // skip.
    pos += sizeof kStringType - 2;
    return HostKind::String;
}

std::optional<HostValue> fromInteger(int64_t v, HostKind kind) {
    switch (kind) {
        case HostKind::Int:
            // 2147483648 held as an int64 is refused here instead of wrapping to a negative
            // number.
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
            return HostValue(static_cast<int32_t>(v));
        case HostKind::Long: return HostValue(v);
        case HostKind::Float: return HostValue(static_cast<float>(v));
        case HostKind::Double: return HostValue(static_cast<double>(v));
        default: return std::nullopt;
    }
}

std::optional<HostValue> fromDecimal(double v, HostKind kind) {
    if (kind == HostKind::Float) return HostValue(static_cast<float>(v));
    if (kind == HostKind::Double) return HostValue(v);
    return std::nullopt;
}

// bool, text and the no-value state have no route below, so they pass only when they already hold
// the wanted kind.
std::optional<HostValue> convert(const HostValue& value, HostKind kind) {
    if (holdsKind(value, kind)) return value;
    if (auto* i = std::get_if<int32_t>(&value)) return fromInteger(*i, kind);
    if (auto* l = std::get_if<int64_t>(&value)) return fromInteger(*l, kind);
    if (auto* f = std::get_if<float>(&value)) return fromDecimal(*f, kind);
    if (auto* d = std::get_if<double>(&value)) return fromDecimal(*d, kind);
    return std::nullopt;
}
}  // namespace

std::optional<HostSignature> HostSignature::parse(const std::string& text) {
    if (text.empty() || text[0] != '(') return std::nullopt;
    HostSignature sig;
    size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        auto kind = readKind(text, pos);
        if (!kind || *kind == HostKind::Void) return std::nullopt;
        sig.m_params.push_back(*kind);
    }
    if (pos >= text.size()) return std::nullopt;
    ++pos;
    auto ret = readKind(text, pos);
    // Refuses a missing return kind and also anything after it, as in "()VI".
    if (!ret || pos != text.size()) return std::nullopt;
    sig.m_return = *ret;
    return sig;
}

std::optional<HostArgs> HostSignature::marshal(const HostArgs& args) const {
    if (args.size() != m_params.size()) return std::nullopt;
    HostArgs out;
    out.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        auto value = convert(args[i], m_params[i]);
        if (!value) return std::nullopt;
        out.push_back(std::move(*value));
    }
    return out;
}

HostValue HostSignature::fitReturn(const HostValue& answer) const {
    if (m_return == HostKind::Void) return std::monostate{};
    auto value = convert(answer, m_return);
    return value ? *value : emptyValue(m_return);
}

}  // namespace host
