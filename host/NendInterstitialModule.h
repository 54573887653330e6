// NendInterstitialModule: stand-in for the interstitial advert kit. The game creates it once at
// launch with the API key and spot id and asks it to show an advert when one is due; the module
// hands both steps to the installed host ("createNADInterstitial", "showNADInterstitialView").
#pragma once

#include <string>

class NendInterstitialModule {
public:
    /// Creates the interstitial. The key must be 40 hexadecimal characters and the spot id 6
    /// digits; anything else is logged (without the values) and leaves the module uncreated.
    static void createNADInterstitial(const char* apiKey, const char* spotId);
    /// Shows a full-screen advert; does nothing (one log line) before a successful create.
    static void showNADInterstitialView();

    static bool isCreated();
    /// Forgets the creation (tests).
    static void reset();
};
