/*
 * Reads settings.json into a Settings value, stopping at the first field that breaks its rule, and
 * holds the copy that CurrentSettings hands out. LoadSettings leaves that copy alone, so its
 * result takes effect only through SetCurrentSettings; until then readers see the defaults of the
 * struct. The three addresses and the application key are required, while heavyEffects and adFill
 * may be left out.
 */
#include "game/content/settings.hpp"

#include <cctype>

#include "engine/platform/open_url.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/json_file.hpp"

namespace content {

namespace {
Settings g_settings;
}

Settings LoadSettings(const std::string& contentDir) {
    const std::string file = engine::paths::JoinPath(contentDir, "settings.json");
    auto doc = LoadJsonFile(file);
    Fields f(doc, file);
    Settings s;
    s.privacyPolicyUrl = f.String("privacyPolicyUrl");
    s.termsUrl = f.String("termsUrl");
    s.reachabilityUrl = f.String("reachabilityUrl");
    s.adAppKey = f.String("adAppKey");
    for (const char* key : {"privacyPolicyUrl", "termsUrl", "reachabilityUrl"}) {
        if (!engine::IsWebAddress(f.String(key))) f.Fail(key, "expected an http or https address");
    }
    // The length decides the starting value and a character can only turn it false, so eight
    // characters with an upper-case A among them are refused just as seven valid ones are.
    bool hex = s.adAppKey.size() == 8;
    for (char c : s.adAppKey)
        hex = hex && (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'));
    if (!hex) f.Fail("adAppKey", "expected 8 lowercase hexadecimal characters");
    if (f.Has("heavyEffects")) {
        auto effects = HeavyEffectsNamed(f.String("heavyEffects"));
        if (!effects) f.Fail("heavyEffects", "expected \"on\", \"off\" or \"auto\"");
        s.heavyEffects = *effects;
    }
    if (f.Has("adFill")) {
        Fields fill = f.Object("adFill");
        // Refers into s, and each fallback below is the value already there: an adFill holding
        // only videoSeconds 20 keeps interstitialSeconds at 5.
        AdFill& a = s.adFill;
        a.bannerFills = fill.BoolOr("bannerFills", a.bannerFills);
        a.bannerLoadSeconds = fill.FloatOr("bannerLoadSeconds", a.bannerLoadSeconds);
        a.interstitialReadySeconds =
            fill.FloatOr("interstitialReadySeconds", a.interstitialReadySeconds);
        a.videoReadySeconds = fill.FloatOr("videoReadySeconds", a.videoReadySeconds);
        a.interstitialSeconds = fill.FloatOr("interstitialSeconds", a.interstitialSeconds);
        a.videoSeconds = fill.FloatOr("videoSeconds", a.videoSeconds);
        // Lengths of what is shown must be real durations; waits may be negative (never fills).
        if (!(a.bannerLoadSeconds >= 0)) fill.Fail("bannerLoadSeconds", "expected a number >= 0");
        // The negated comparison also refuses a NaN, for which every ordered comparison is false.
        if (!(a.interstitialSeconds >= 0))
            fill.Fail("interstitialSeconds", "expected a number >= 0");
        if (!(a.videoSeconds > 0)) fill.Fail("videoSeconds", "expected a number > 0");
    }
    return s;
}

std::optional<HeavyEffects> HeavyEffectsNamed(std::string_view name) {
    if (name == "on") return HeavyEffects::ON;
    if (name == "off") return HeavyEffects::OFF;
    if (name == "auto") return HeavyEffects::AUTO;
    return std::nullopt;
}

const Settings& CurrentSettings() {
    return g_settings;
}
void SetCurrentSettings(Settings settings) {
    g_settings = std::move(settings);
}

}  // namespace content
