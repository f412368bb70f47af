/*
 * Turns a sound's name into samples in three steps: the name is parsed to a SoundID, a switch
 * picks the function that draws it, and that function runs with a seed made from the name. Nothing
 * is kept between renders, so effects can be rendered in any order. The list of names comes from
 * the same macro list of ids.
 */
#include "tools/songsynth/sfx/sound_effects.hpp"

#include "game/audio/sound_id.hpp"
#include "tools/songsynth/sfx/effects.hpp"

namespace songsynth {

namespace {

using Renderer = StereoBuffer (*)(uint64_t);

// A switch rather than a table: the compiler warns when a SoundID has no sound.
Renderer RendererFor(SoundID id) {
    // Leave out a default label: it would silence the warning that points to a missing case.
    switch (id) {
        case SoundID::UI_CLICK:
            return sfx::Click;
        case SoundID::UI_BACK:
            return sfx::Back;
        case SoundID::UI_PURCHASE_ITEM:
            return sfx::PurchaseItem;
        case SoundID::UI_CANT_PURCHASE_ITEM:
            return sfx::CantPurchase;
        case SoundID::UI_PURCHASE_SHOP:
            return sfx::PurchaseShop;
        case SoundID::UI_COINS_UP:
            return sfx::CoinsUp;
        case SoundID::UI_COINS_DOWN:
            return sfx::CoinsDown;
        case SoundID::UI_COINS_REWARD:
            return sfx::CoinsReward;
        case SoundID::UI_EXPERIENCEBAR_GO_UP:
            return sfx::BarGoUp;
        case SoundID::UI_EXPERIENCEBAR_MAX:
            return sfx::BarMax;
        case SoundID::UI_EXPERIENCEBAR_BLOCK:
            return sfx::BarBlock;
        case SoundID::UI_EXPERIENCEBAR_UNLOCK:
            return sfx::BarUnlock;
        case SoundID::UI_LEVEL_UP:
            return sfx::LevelUp;
        case SoundID::UI_REWARD_PANEL_SHOW:
            return sfx::PanelShow;
        case SoundID::UI_REWARD_PANEL_STARS:
            return sfx::Stars;
        case SoundID::UI_ZOOM_IN:
            return sfx::ZoomIn;
        case SoundID::UI_ZOOM_OUT:
            return sfx::ZoomOut;
        case SoundID::UI_TRANSITION:
            return sfx::Transition;
        case SoundID::UI_COUNTDOWN:
            return sfx::Countdown;
        case SoundID::CHEERING:
            return sfx::Cheering;
        case SoundID::REWARD_COINS:
            return sfx::RewardCoins;
        case SoundID::SHOP_COINS:
            return sfx::ShopCoins;
        case SoundID::PUF:
            return sfx::Puf;
        case SoundID::POOL_SPLASH:
            return sfx::PoolSplash;
        case SoundID::CALIBRATION_CLICK:
            return sfx::CalibrationClick;
        case SoundID::COIN:
            return sfx::Coin;
        case SoundID::POWER_UP:
            return sfx::PowerUp;
        case SoundID::CRASH:
            return sfx::Crash;
    }
    // Reached by a value that matches no case; RenderSoundEffect turns the null into false.
    return nullptr;
}

}  // namespace

const std::vector<std::string_view>& SoundEffectIds() {
// Each entry becomes a string literal and a comma, so COIN yields "COIN", and its value is
// dropped. The views stay valid because literals live as long as the program.
#define FLOATWELL_SFX_NAME_(name, value) #name,
    static const std::vector<std::string_view> ids = {FLOATWELL_SOUND_IDS(FLOATWELL_SFX_NAME_)};
#undef FLOATWELL_SFX_NAME_
    return ids;
}

// Checks just that the name parses, without asking RendererFor for a renderer.
bool HasSoundEffect(std::string_view id) {
    return ParseSoundID(id).has_value();
}

// On either failure the caller's buffer is left as it was.
bool RenderSoundEffect(std::string_view id, StereoBuffer& out) {
    std::optional<SoundID> sound = ParseSoundID(id);
    if (!sound) return false;
    Renderer render = RendererFor(*sound);
    if (!render) return false;
    // The seed depends on the spelling of the id, so renaming a sound can change its noise and
    // random placement.
    out = render(SeedFromName(id));
    return true;
}

}  // namespace songsynth
