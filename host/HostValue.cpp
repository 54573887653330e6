// Empty values and readable forms of host values.
#include "HostValue.h"

#include <cstdio>

namespace host {

// Maps each kind to its empty value, tests which alternative a value holds, and renders a value as
// text. The first two switch over HostKind and must stay in step with the variant's alternatives,
// while describe dispatches on the alternative itself. The explicit int32_t and int64_t zeros
// matter because they select the alternative that holdsKind later looks for.
HostValue emptyValue(HostKind kind) {
    switch (kind) {
        case HostKind::Bool: return false;
        case HostKind::Int: return int32_t{0};
        case HostKind::Long: return int64_t{0};
        case HostKind::Float: return 0.0f;
        case HostKind::Double: return 0.0;
        case HostKind::String: return std::string();
        case HostKind::Void: break;
    }
    return std::monostate{};
}

// The match is exact: an int64_t 5 does not hold Int, although it would fit. HostSignature's
// convert relies on this to tell when a conversion is needed.
bool holdsKind(const HostValue& value, HostKind kind) {
    switch (kind) {
        case HostKind::Void: return std::holds_alternative<std::monostate>(value);
        case HostKind::Bool: return std::holds_alternative<bool>(value);
        case HostKind::Int: return std::holds_alternative<int32_t>(value);
        case HostKind::Long: return std::holds_alternative<int64_t>(value);
        case HostKind::Float: return std::holds_alternative<float>(value);
        case HostKind::Double: return std::holds_alternative<double>(value);
        case HostKind::String: return std::holds_alternative<std::string>(value);
    }
    return false;
}

std::string describe(const HostValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "void"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return number(f); }
        std::string operator()(double d) const { return number(d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        // %g keeps six significant digits, so 1234567.0 reads "1.23457e+06" and 2.0 reads "2",
        // just like an integer.
        static std::string number(double d) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", d);
            return buf;
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace host
