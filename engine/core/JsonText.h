// picojson's parse without its exceptions: a number beyond double's range ("1e999") makes picojson
// throw std::overflow_error, and text from outside must never end the program.
#pragma once

#include <string>

#include <picojson.h>

namespace engine {

/// Parses `text` into `out`. Returns "" on success, otherwise why the text is not usable JSON
/// (syntax errors as picojson words them, or a number out of range). Never throws.
std::string parseJson(const std::string& text, picojson::value& out);

}  // namespace engine
