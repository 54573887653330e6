// One value crossing the host bridge, and the kinds a method signature can name.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace host {

/// Z bool, I int32, J int64, F float, D double, Ljava/lang/String; text; monostate is "no value" (V).
using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;
using HostArgs = std::vector<HostValue>;

enum class HostKind { Void, Bool, Int, Long, Float, Double, String };

/// The empty value of a kind: false, 0, "" or no value.
HostValue emptyValue(HostKind kind);
/// Whether the value holds exactly that kind.
bool holdsKind(const HostValue& value, HostKind kind);
/// Short readable form for logs and recordings ("true", "12", "\"text\"").
std::string describe(const HostValue& value);

}  // namespace host
