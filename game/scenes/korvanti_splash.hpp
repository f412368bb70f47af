#pragma once
// The opening splash: a phone turns, the maker's text appears, the screen goes dark and the
// game's splash comes up; then "Core" is loaded, where the boot starts.

#include "engine/core/component.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Floatwell::Scenes {

class KorvantiSplash : public engine::Component {
public:
    engine::Ref<engine::Image> img_background, img_smartphone, img_text, img_splash,
        img_splashTitle, img_sliderBackground, img_sliderForeground;
    engine::Ref<engine::Text> text;
    bool inithasBegun = false;

    void Start() override;
};

}  // namespace Floatwell::Scenes
