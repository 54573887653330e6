// A host method signature in the "(IZLjava/lang/String;)V" form: parameter kinds and return kind,
// and the conversion of call arguments into exactly those kinds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "HostValue.h"

namespace host {

class HostSignature {
public:
    /// Parses a signature; nullopt when it is malformed or names a kind the bridge cannot carry.
    static std::optional<HostSignature> parse(const std::string& text);

    const std::vector<HostKind>& params() const { return m_params; }
    HostKind returnKind() const { return m_return; }

    /// Converts arguments into the parameter kinds: integers may widen to I, J, F or D (I only
    /// within its range), decimals go to F or D, bool only to Z, text only to a string. nullopt
    /// when the count or a kind does not fit.
    std::optional<HostArgs> marshal(const HostArgs& args) const;
    /// The method's answer in the return kind; a missing or mismatched answer gives the empty value.
    HostValue fitReturn(const HostValue& answer) const;

private:
    std::vector<HostKind> m_params;
    HostKind m_return = HostKind::Void;
};

}  // namespace host
