// The interstitial kit stand-in: checks the settings it is given and forwards to the host.
#include "NendInterstitialModule.h"

#include <cctype>

#include "engine/core/Log.h"
#include "HostBridge.h"

namespace {
// Set only once both settings pass the format check; showNADInterstitialView relies on it.
bool s_created = false;

// The length is tested first, so 39 valid characters fail. The unsigned char matters: isxdigit and
// isdigit are undefined for negative values, which a plain char can hold for non-ASCII bytes.
bool allOf(const std::string& text, size_t length, int (*accept)(int)) {
    if (text.size() != length) return false;
    for (unsigned char c : text)
        if (!accept(c)) return false;
    return true;
}
}  // namespace

void NendInterstitialModule::createNADInterstitial(const char* apiKey, const char* spotId) {
    // A null pointer becomes "", which then fails the length check like any other wrong value.
    std::string key = apiKey ? apiKey : "", spot = spotId ? spotId : "";
    if (!allOf(key, 40, isxdigit) || !allOf(spot, 6, isdigit)) {
        engine::log("NendInterstitialModule: the API key must be 40 hex characters and the spot id 6 digits");
        return;
    }
    // The flag records that the settings had the right form; it does not depend on what the host
    // does with the call.
    s_created = true;
    host::HostBridge::getInstance().callVoid(host::methods::kCreateNADInterstitial, key, spot);
}

void NendInterstitialModule::showNADInterstitialView() {
    if (!s_created) {
        engine::log("NendInterstitialModule: show before create; nothing shown");
        return;
    }
    host::HostBridge::getInstance().callVoid(host::methods::kShowNADInterstitialView);
}

bool NendInterstitialModule::isCreated() { return s_created; }
void NendInterstitialModule::reset() { s_created = false; }
