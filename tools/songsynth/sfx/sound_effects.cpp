#include "tools/songsynth/sfx/sound_effects.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "tools/songsynth/sfx/effects.hpp"

namespace songsynth {

namespace {

using Renderer = StereoBuffer (*)(uint64_t);

struct Entry {
    std::string_view id;
    Renderer render;
};

// In SoundID order; the table and the id list come from the same macro list above it.
constexpr std::array<Renderer, 24> kRenderers = {
    sfx::Click,       sfx::Back,      sfx::PurchaseItem, sfx::CantPurchase, sfx::PurchaseShop,
    sfx::CoinsUp,     sfx::CoinsDown, sfx::CoinsReward,  sfx::BarGoUp,      sfx::BarMax,
    sfx::BarBlock,    sfx::BarUnlock, sfx::LevelUp,      sfx::PanelShow,    sfx::Stars,
    sfx::ZoomIn,      sfx::ZoomOut,   sfx::Transition,   sfx::Countdown,    sfx::Cheering,
    sfx::RewardCoins, sfx::ShopCoins, sfx::Puf,          sfx::PoolSplash,
};

#define FLOATWELL_SFX_NAME_(name) #name,
constexpr std::array<std::string_view, 24> kIds = {FLOATWELL_SOUND_EFFECTS(FLOATWELL_SFX_NAME_)};
#undef FLOATWELL_SFX_NAME_

}  // namespace

const std::vector<std::string_view>& SoundEffectIds() {
    static const std::vector<std::string_view> ids(kIds.begin(), kIds.end());
    return ids;
}

bool HasSoundEffect(std::string_view id) {
    return std::find(kIds.begin(), kIds.end(), id) != kIds.end();
}

bool RenderSoundEffect(std::string_view id, StereoBuffer& out) {
    auto it = std::find(kIds.begin(), kIds.end(), id);
    if (it == kIds.end()) return false;
    out = kRenderers[static_cast<size_t>(it - kIds.begin())](SeedFromName(id));
    return true;
}

}  // namespace songsynth
