// Feeds arbitrary bytes to what pelto-server takes from a request before anything else sees it
// (names, scores, bearer tokens, limits, ranking ids, asset paths) and to its master-data reader:
// every input gives a value or a refusal, never a crash or an exception out of the parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AssetFiles.h"
#include "MasterCatalog.h"
#include "RequestParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using server::RequestParser;
    const std::string text(reinterpret_cast<const char*>(data), size);
    volatile size_t sink = 0;
    if (auto name = RequestParser::playerName(text)) {
        // What is accepted is what the server promises: 1–16 characters of clean UTF-8.
        auto characters = RequestParser::utf8Characters(*name);
        if (!characters || *characters == 0 || *characters > RequestParser::kMaxNameCharacters) __builtin_trap();
        sink = sink + name->size();
    }
    if (auto score = RequestParser::score(text)) sink = sink + static_cast<size_t>(*score & 0xff);
    if (auto token = RequestParser::bearerToken(text)) sink = sink + token->size();
    if (auto limit = RequestParser::limit(text, true, 10); limit && (*limit < 1 || *limit > 100)) __builtin_trap();
    sink = sink + RequestParser::isRankingId(text) + server::AssetFiles::isSafePath(text);
    try {
        sink = sink + server::MasterCatalog::fromDocument(text, 3).rankings().size();
    } catch (const std::runtime_error&) {
        // A refused document is an answer too.
    }
    (void)sink;
    return 0;
}
