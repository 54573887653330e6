// Fuzz target: the layout document parser must turn any bytes into a document or a reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/layout/LayoutDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::setQuiet(true);
    std::string error;
    auto doc = engine::parseLayoutDocument(std::string(reinterpret_cast<const char*>(data), size), error);
    // Exactly one of the two: a document, or a reason why not.
    if (doc.has_value() == !error.empty()) __builtin_trap();
    return 0;
}
