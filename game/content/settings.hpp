#pragma once
// App-wide settings from content/settings.json: the maker's web pages, the reachability probe,
// the ad service's application key and whether the window draws the heavy effects.

#include <optional>
#include <string>
#include <string_view>

namespace content {

// How the local ad service fills its units. A negative wait means that unit never fills.
struct AdFill {
    bool bannerFills = true;        // a banner load succeeds (else it fails)
    float bannerLoadSeconds = 1.f;  // from a banner request to its answer
    float interstitialReadySeconds = 2.f;
    float videoReadySeconds = 3.f;    // from start-up and from each closed video
    float interstitialSeconds = 5.f;  // before an interstitial may be closed
    float videoSeconds = 15.f;        // watching this long earns the reward
};

// Whether a window draws the heavy effects (the water's ripples and the sky's gradient): always,
// never, or while its frames keep up (see app/effects_governor.hpp).
enum class HeavyEffects { ON, OFF, AUTO };
// "on", "off", "auto"; nothing for another text.
std::optional<HeavyEffects> HeavyEffectsNamed(std::string_view name);

struct Settings {
    std::string privacyPolicyUrl;
    std::string termsUrl;
    std::string reachabilityUrl;
    std::string adAppKey;                            // 8 lowercase hexadecimal characters
    AdFill adFill;                                   // "adFill" (optional; every field optional)
    HeavyEffects heavyEffects = HeavyEffects::AUTO;  // "heavyEffects" (optional)
};

// Throws ContentError naming the file and the field.
Settings LoadSettings(const std::string& contentDir);

// The settings the running game uses (set once at start-up).
const Settings& CurrentSettings();
void SetCurrentSettings(Settings settings);

}  // namespace content
