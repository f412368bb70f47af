#include "game/scenes/korvanti_splash.hpp"

#include "engine/anim/tween.hpp"
#include "engine/anim/ui_tweens.hpp"
#include "engine/core/app_info.hpp"
#include "engine/core/input.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/scene_loading_config.hpp"

namespace Floatwell::Scenes {

namespace ui = engine::ui;

void KorvantiSplash::Start() {
    skippable_ = engine::Prefs::GetInt(kSeenKey) == 1;
    engine::Input::SetMultiTouchEnabled(false);
    engine::Application::SetTargetFrameRate(300);
    if (text)
        text->text = "The Official Wibblor video games (" + engine::Application::version() + ")";

    auto seq = engine::tween::Sequence();
    if (img_smartphone) {
        seq->Insert(1.0f, ui::TweenFade(*img_smartphone, 1.f, 1.0f));
        seq->Insert(2.5f,
                    engine::tween::LocalRotate(img_smartphone->transform(), {0, 0, 180}, 0.5f));
    }
    if (img_text) seq->Insert(3.2f, ui::TweenFade(*img_text, 1.f, 1.0f));
    if (img_background)
        seq->Insert(5.0f, ui::TweenColor(*img_background, engine::Color::Black(), 1.0f));
    if (img_smartphone)
        seq->Insert(5.0f, ui::TweenFade(*img_smartphone, 0.f, 0.3f)->SetEase(engine::Ease::InSine));
    if (img_text)
        seq->Insert(5.0f, ui::TweenFade(*img_text, 0.f, 0.3f)->SetEase(engine::Ease::InSine));
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(img_splash.Get()),
                               static_cast<engine::Graphic*>(img_splashTitle.Get()),
                               static_cast<engine::Graphic*>(img_sliderBackground.Get()),
                               static_cast<engine::Graphic*>(img_sliderForeground.Get()),
                               static_cast<engine::Graphic*>(text.Get())}) {
        if (g) seq->Insert(5.5f, ui::TweenColor(*g, engine::Color::White(), 1.0f));
    }
    // The whole sequence lasts 6.5 s whichever of its parts the scene has.
    seq->InsertCallback(6.5f, [] {});
    seq->SetLink(&gameObject());
    // Completed or killed early (its objects destroyed), the splash hands over to "Core" once.
    // The callbacks may outlive this component, so they share the flag rather than read it.
    auto begun = std::make_shared<bool>(false);
    engine::Ref<KorvantiSplash> self = this;
    auto loadCore = [self, begun] {
        if (*begun) return;
        *begun = true;
        if (self) self->inithasBegun = true;
        engine::Runtime::Current().scenes().LoadScene(Floatwell::Core::SceneNames::Core,
                                                      engine::LoadSceneMode::Single);
    };
    seq->OnComplete([loadCore] {
        engine::Prefs::SetInt(kSeenKey, 1);
        loadCore();
    });
    seq->OnKill(loadCore);
    sequence_ = seq;
}

void KorvantiSplash::Update() {
    if (!skippable_ || inithasBegun || !sequence_ || !sequence_->IsActive()) return;
    bool tapped = engine::Input::GetMouseButtonDown(0);
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        tapped = tapped || engine::Input::GetTouch(i).phase == engine::TouchPhase::Began;
    // Killing the sequence hands over to "Core" through its kill callback, as an early end does.
    if (tapped) sequence_->Kill();
}

}  // namespace Floatwell::Scenes
