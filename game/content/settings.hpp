#pragma once
// App-wide settings from content/settings.json: the maker's web pages, the reachability probe
// and the ad service's application key.

#include <string>

namespace content {

struct Settings {
    std::string privacyPolicyUrl;
    std::string termsUrl;
    std::string reachabilityUrl;
    std::string adAppKey;  // 8 lowercase hexadecimal characters
};

// Throws ContentError naming the file and the field.
Settings LoadSettings(const std::string& contentDir);

// The settings the running game uses (set once at start-up).
const Settings& CurrentSettings();
void SetCurrentSettings(Settings settings);

}  // namespace content
