#include "core/JsonText.h"

#include <exception>

namespace engine {

std::string parseJson(const std::string& text, picojson::value& out) {
    try {
        std::string error = picojson::parse(out, text);
        // picojson's message spans lines (it quotes the input); one line is enough for a log.
        return error.substr(0, error.find('\n'));
    } catch (const std::exception&) {
        out = picojson::value();
        return "a number is out of range";
    }
}

}  // namespace engine
