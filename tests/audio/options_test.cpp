/*
 * Builds settings panels in code and checks how Options ties them to the audio manager, the
 * animator and the content settings, then how SettingsUI scrolls its gradient. Switches act on
 * AudioManager's static flags, which outlive a panel and even a test. Options keeps one instance,
 * and its static Open, Close and IsOpen work on that one. Changes that depend on the engine's
 * update, such as an animator state or the removal of a second panel, are checked after a frame.
 */
#include <gtest/gtest.h>

#include "audio_manager_fixture.hpp"
#include "game/content/settings.hpp"
#include "game/scenes/options.hpp"
#include "game/scenes/settings_ui.hpp"

using engine::LogLevel;

namespace {

// A settings panel as a scene holds it: the panel object with its animator, a first child that
// shows while open, two switches and the version text.
struct Panel {
    Options* options;
    engine::Toggle* music;
    engine::Toggle* sound;
    engine::Text* version;
};

Panel MakePanel(bool withAnimator = true) {
    // Options gets its references only after AddComponent, so they are all set before EndBuild. A
    // test reads the version text right after this returns, with no frame run.
    engine::Runtime::Current().BeginBuild();
    auto* root = engine::GameObject::Create("Options");
    // Body has to be the first child: IsOpen goes by whether child 0 is active.
    auto* body = engine::GameObject::Create("Body", root);
    Panel p{};
    p.music = engine::GameObject::Create("Music", body)->AddComponent<engine::Toggle>();
    p.sound = engine::GameObject::Create("Sound", body)->AddComponent<engine::Toggle>();
    p.version = engine::GameObject::Create("Version", body)->AddComponent<engine::Text>();
    if (withAnimator) {
        auto controller = std::make_shared<engine::AnimatorController>();
        engine::AnimatorLayerDef layer;
        // The panel starts in a state that is neither open nor close, so a test that finds one of
        // those knows that a call put it there.
        layer.defaultState = "Idle";
        layer.states = {{"Idle", 1.f, true, 1.f, {}, {}},
                        {std::string(Options::kOpenState), 0.3f, false, 1.f, {}, {}},
                        {std::string(Options::kCloseState), 0.3f, false, 1.f, {}, {}}};
        controller->layers.push_back(layer);
        root->AddComponent<engine::Animator>()->SetController(controller);
    }
    p.options = root->AddComponent<Options>();
    p.options->musicToggle = p.music;
    p.options->soundToggle = p.sound;
    p.options->versionText = p.version;
    engine::Runtime::Current().EndBuild();
    return p;
}

class OptionsTest : public AudioManagerFixture {};

TEST_F(OptionsTest, TheSwitchesTurnMusicAndSoundOffAndStopWhatPlays) {
    Boot();
    Panel panel = MakePanel();
    // One frame lets the panel start before its switches are read.
    rt.Frame(1 / 60.f);
    EXPECT_TRUE(panel.music->isOn);
    EXPECT_TRUE(panel.sound->isOn);
    manager->LoadSong(0);
    AudioManager::PlayMusic(MusicID::SUNNY_SPLASH, true);
    AudioManager::PlaySound(SoundID::CHEERING, false);
    Run(0.7);

    panel.music->SetIsOn(false);
    EXPECT_FALSE(AudioManager::musicEnabled);
    panel.sound->SetIsOn(false);
    EXPECT_FALSE(AudioManager::soundEnabled);
    EXPECT_TRUE(manager->isFadingOut);  // the sound playing now fades out too
    // The fade needs time, so the sources are found silent only after this run and not right after
    // the switch.
    Run(0.7);
    EXPECT_FALSE(manager->musicAudioSource->isPlaying());
    EXPECT_FALSE(manager->soundAudioSource->isPlaying());
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    EXPECT_FALSE(manager->soundAudioSource->isPlaying());

    // Besides testing the way back, this leaves the static flags on for the tests that follow.
    panel.music->SetIsOn(true);
    panel.sound->SetIsOn(true);
    EXPECT_TRUE(AudioManager::musicEnabled);
    EXPECT_TRUE(AudioManager::soundEnabled);
}

TEST_F(OptionsTest, ASecondPanelRemovesItselfAndTheFirstKeepsWorking) {
    Panel first = MakePanel();
    Panel second = MakePanel();
    EXPECT_EQ(Options::GetInstance(), first.options);
    const std::string version = "v" + engine::Application::version();
    EXPECT_EQ(first.version->text, version);
    // The second panel's text is read before the frame below, while its objects still exist.
    EXPECT_EQ(second.version->text, version);
    rt.Frame(1 / 60.f);
    EXPECT_EQ(engine::GameObject::Find("Options"), &first.options->gameObject());
    // The panel that stays may be in a loaded scene or among the objects that survive scene
    // changes, so the roots of both are counted. Each name comparison adds 0 or 1.
    int panels = 0;
    for (engine::Scene* s : rt.scenes().LoadedScenes())
        for (engine::GameObject* o : s->GetRootGameObjects()) panels += o->name() == "Options";
    for (engine::GameObject* o : rt.scenes().SurvivorScene()->GetRootGameObjects())
        panels += o->name() == "Options";
    EXPECT_EQ(panels, 1);
    first.music->SetIsOn(false);
    EXPECT_FALSE(AudioManager::musicEnabled);
}

TEST_F(OptionsTest, OpenAndClosePlayThePanelsStates) {
    Panel panel = MakePanel();
    rt.Frame(1 / 60.f);
    Options::Open();
    rt.Frame(1 / 60.f);
    EXPECT_EQ(panel.options->anim->GetCurrentAnimatorStateInfo(0).name, Options::kOpenState);
    Options::Close();
    rt.Frame(1 / 60.f);
    EXPECT_EQ(panel.options->anim->GetCurrentAnimatorStateInfo(0).name, Options::kCloseState);
    // Closing only starts the animation. The panel counts as open until its first child is
    // switched off, which the test does by hand.
    EXPECT_TRUE(Options::IsOpen());
    panel.options->gameObject().GetChild(0)->SetActive(false);
    EXPECT_FALSE(Options::IsOpen());
}

TEST_F(OptionsTest, MissingPanelOrAnimatorIsReported) {
    Options::Open();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error: Options is null"));
    EXPECT_FALSE(Options::IsOpen());
    MakePanel(false);
    rt.Frame(1 / 60.f);
    // Drops what was logged so far, so the error found below comes from Close.
    log.Clear();
    Options::Close();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error: animator is null"));
}

TEST_F(OptionsTest, TheDisclaimerOpensTheTermsPageOnlyWhenItIsAWebAddress) {
    std::vector<std::string> opened;
    // Records the address instead of opening a browser, and returns true to report success.
    rt.urlOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // The settings are global, so the originals are kept here and put back before the checks.
    const content::Settings saved = content::CurrentSettings();
    Panel panel = MakePanel();
    content::Settings settings = saved;
    settings.termsUrl = "https://floatwell.example.org/terms";
    content::SetCurrentSettings(settings);
    panel.options->Disclaimer();
    settings.termsUrl = "file:///etc/passwd";
    content::SetCurrentSettings(settings);
    panel.options->Disclaimer();
    settings.termsUrl.clear();
    content::SetCurrentSettings(settings);
    panel.options->Disclaimer();
    content::SetCurrentSettings(saved);
    // Three calls leave one address: the file: one and the empty one never reach the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://floatwell.example.org/terms"});
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "Error: no terms-and-conditions page is set (termsUrl in settings.json)"));
}

TEST_F(OptionsTest, TheGradientScrollsOncePerItsTimeAndStartsOver) {
    auto* ui = engine::GameObject::Create("Settings")->AddComponent<SettingsUI>();
    ui->gradientMat = std::make_shared<engine::Material>("gradient", "ui_gradient");
    ui->timeToCompleteGradientAnimation = 2.f;
    // 1/64 is exact in binary, so 64 steps add up to 1 s without drift, and half of the 2 s cycle
    // gives an offset of 0.5.
    Run(1.0, 1 / 64.f);
    EXPECT_NEAR(ui->gradientMat->GetTextureOffset("_MainTex").x, 0.5f, 1e-4);
    Run(1.0, 1 / 64.f);
    Run(2 / 64.0, 1 / 64.f);  // just past the end: back at the start
    // After 2 s and two more steps the timer has started over and holds at most one step, 1/64 =
    // 0.0156. Two steps, 0.031, would already be too much.
    EXPECT_LT(ui->timer, 0.02f);
}

}  // namespace
