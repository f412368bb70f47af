#pragma once
// The opening splash: a phone turns, the maker's text appears, the screen goes dark and the
// game's splash comes up; then "Core" is loaded, where the boot starts. The first launch always
// shows it whole; once it has been seen to the end (the save's "SPLASH_SEEN"), a tap skips it.

#include <string_view>

#include "engine/anim/tween.hpp"
#include "engine/core/component.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Floatwell::Scenes {

class KorvantiSplash : public engine::Component {
public:
    // The save's entry (1) that the whole splash has been seen on this device.
    static constexpr std::string_view kSeenKey = "SPLASH_SEEN";

    engine::Ref<engine::Image> img_background, img_smartphone, img_text, img_splash,
        img_splashTitle, img_sliderBackground, img_sliderForeground;
    engine::Ref<engine::Text> text;
    bool inithasBegun = false;

    void Start() override;
    void Update() override;

private:
    engine::SequencePtr sequence_;
    bool skippable_ = false;
};

}  // namespace Floatwell::Scenes
