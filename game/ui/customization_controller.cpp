/*
 * Lets the player browse four kinds of clothing, preview an entry on the character, and buy or
 * wear it. Start takes the catalogue sizes, loads the worn indices into the shown ones, binds the
 * buttons and opens the shoes tab. Choosing a tab points the arrows at that kind and reloads the
 * worn set; an arrow then moves the shown index and ApplyShown redraws it. SelectDressing pays or
 * wears, and UpdateClothData writes the shown indices back as the worn ones.
 */
#include "game/ui/customization_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/anim/tween.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/money.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/wallet.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/scenes/short_tween.hpp"
#include "game/services/ads_manager.hpp"

using Floatwell::Core::ScenesTransitionsManager;

namespace {

// The first ownership flag of each kind, in the order of the parts.
constexpr int kFirstFlag[] = {0, 10, 20, 30};
constexpr const char* kFlagPrefix[] = {"SHOES_", "PANTS_", "FLOAT_", "ACCESORY_"};
constexpr INT_Data kWornKey[] = {INT_Data::SHOES_PART_INDEX, INT_Data::PANTS_PART_INDEX,
                                 INT_Data::FLOAT_PART_INDEX, INT_Data::ACCESSORY_PART_INDEX};
constexpr const char* kKindName[] = {"shoes", "pants", "float", "accessory"};

// The flags are laid out in blocks of ten, so float 3 is 20 + 3 = flag 23. An index of 10 in the
// shoes, pants or float block would land on the first flag of the next kind, so those catalogues
// must stay at ten entries or fewer.
BOOL_Data FlagOf(int part, int index) {
    return static_cast<BOOL_Data>(kFirstFlag[part] + index);
}

void Click() {
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
}

void SetSprite(engine::Image* image, const engine::SpritePtr& sprite) {
    if (image) image->sprite = sprite;
}

}  // namespace

const CustomizationController::Catalogue* CustomizationController::CatalogueOf(int part) const {
    switch (part) {
        case kShoes:
            return parts_.shoesPartInfo;
        case kPants:
            return parts_.pantsPartInfo;
        case kFloats:
            return parts_.floatsPartInfo;
        default:
            return parts_.accessoryInfo;
    }
}

// Returns a reference so that Browse and LoadConfiguration can write the index in place. A part
// outside 0 to 2 falls to the accessory, as in CatalogueOf and MaxIndex.
int& CustomizationController::ShownSlot(int part) {
    switch (part) {
        case kShoes:
            return shoesPartIndex_;
        case kPants:
            return pantsPartIndex_;
        case kFloats:
            return floatsPartIndex_;
        default:
            return accessoryIndex_;
    }
}

int CustomizationController::ShownIndex(int part) const {
    return const_cast<CustomizationController*>(this)->ShownSlot(part);
}

// Gives the entry count, not the last valid index: with 5 entries it gives 5 and the last index is
// 4.
int CustomizationController::MaxIndex(int part) const {
    switch (part) {
        case kShoes:
            return maxShoesPartIndex_;
        case kPants:
            return maxPantsPartIndex_;
        case kFloats:
            return maxFloatsPartIndex_;
        default:
            return maxAccessoryIndex_;
    }
}

const CustomizationController::DressInfo* CustomizationController::ShownEntry() const {
    const Catalogue* c = CatalogueOf(partSelected_);
    const int i = ShownIndex(partSelected_);
    if (!c || i < 0 || i >= static_cast<int>(c->info.size())) return nullptr;
    return &c->info[i];
}

void CustomizationController::Start() {
    auto face = [](const engine::Ref<engine::Button>& b) -> engine::Image* {
        return b ? b->GetComponent<engine::Image>() : nullptr;
    };
    shoesImgButton_ = face(parts_.shoesButton);
    pantsImgButton_ = face(parts_.pantsButton);
    floatsImgButton_ = face(parts_.floatsButton);
    accessoryImgButton_ = face(parts_.accessoryButton);
    accessoryStates_.clear();
    auto size = [](const Catalogue* c) { return c ? static_cast<int>(c->info.size()) : 0; };
    maxShoesPartIndex_ = size(parts_.shoesPartInfo);
    maxPantsPartIndex_ = size(parts_.pantsPartInfo);
    maxFloatsPartIndex_ = size(parts_.floatsPartInfo);
    maxAccessoryIndex_ = size(parts_.accessoryInfo);

    LoadConfiguration();
    for (int part = kShoes; part <= kAccessory; ++part) ApplyShown(part);

    BindButtons();
    inputAllowed_ = true;
    if (parts_.jelboBackFloat) parts_.jelboBackFloat->SetActive(false);
    SelectShoesPart();
    if (parts_.coinsText)
        parts_.coinsText->text = std::to_string(SaveDataManager::GetData(INT_Data::COINS));
}

// The arrows' listeners are not in bindings_; they stay on, but do nothing once their weak
// reference to the screen reads null.
void CustomizationController::OnDestroy() {
    for (auto& [button, listener] : bindings_)
        if (button) button->onClick.RemoveListener(listener);
    bindings_.clear();
    if (popIn_) popIn_->Kill();
}

void CustomizationController::BindButtons() {
    engine::Ref<CustomizationController> self = this;
    const auto bind = [&](const engine::Ref<engine::Button>& button, auto handler) {
        if (!button) return;
        bindings_.emplace_back(button, button->onClick.AddListener([self, handler] {
            if (self) handler(*self.Get());
        }));
    };
    bind(parts_.backButton, [](CustomizationController& c) { c.LoadMainMenu(); });
    bind(parts_.shoesButton, [](CustomizationController& c) { c.SelectShoesPart(); });
    bind(parts_.pantsButton, [](CustomizationController& c) { c.SelectPantsPart(); });
    bind(parts_.floatsButton, [](CustomizationController& c) { c.SelectFloatsPart(); });
    bind(parts_.accessoryButton, [](CustomizationController& c) { c.SelectAccessory(); });
    bind(parts_.purchaseButton, [self](CustomizationController& c) {
        c.SelectDressing();
        if (self) c.ReloadButtons();
    });
}

void CustomizationController::SelectShoesPart() {
    SelectPart(kShoes);
}
void CustomizationController::SelectPantsPart() {
    SelectPart(kPants);
}
void CustomizationController::SelectFloatsPart() {
    SelectPart(kFloats);
}
void CustomizationController::SelectAccessory() {
    SelectPart(kAccessory);
}

void CustomizationController::SelectPart(int part) {
    Click();
    const bool wearsFloat = part == kFloats || part == kAccessory;
    if (parts_.floatRenderer) parts_.floatRenderer->gameObject().SetActive(wearsFloat);
    engine::Image* tabs[] = {shoesImgButton_.Get(), pantsImgButton_.Get(), floatsImgButton_.Get(),
                             accessoryImgButton_.Get()};
    for (int i = 0; i < 4; ++i)
        SetSprite(tabs[i],
                  i == part ? parts_.panelButtonSelectedSprite : parts_.panelButtonDefaultSprite);
    engine::Ref<CustomizationController> self = this;
    auto bind = [&](engine::Ref<engine::Button>& arrow, int by) {
        if (!arrow) return;
        // The arrows keep one listener each: without the clearing, the listener of an earlier tab
        // would browse its own kind as well on the same click.
        arrow->onClick.RemoveAllListeners();
        arrow->onClick.AddListener([self, part, by] {
            if (self) self->Browse(part, by);
        });
    };
    bind(parts_.rightButton, 1);
    bind(parts_.leftButton, -1);
    // Set before the two reloads below, which read it for the video offer and the name label.
    partSelected_ = part;
    if (parts_.jelboAnimator)
        parts_.jelboAnimator->Play(wearsFloat ? "Idle_B" : "Idle_SinFlotador", 0);
    if (parts_.jelboBackFloat) parts_.jelboBackFloat->SetActive(!wearsFloat);
    ReloadButtons();
    // Puts all four kinds back to the stored indices, which is what drops a preview left on the
    // former tab. It also writes "OK", since the shown entry is then the worn one.
    LoadConfiguration();
}

void CustomizationController::NextShoesPart() {
    Browse(kShoes, 1);
}
void CustomizationController::PreviousShoesPart() {
    Browse(kShoes, -1);
}
void CustomizationController::NextPantsPart() {
    Browse(kPants, 1);
}
void CustomizationController::PreviousPantsPart() {
    Browse(kPants, -1);
}
void CustomizationController::NextFloatsPart() {
    Browse(kFloats, 1);
}
void CustomizationController::PreviousFloatsPart() {
    Browse(kFloats, -1);
}
void CustomizationController::NextAccessory() {
    Browse(kAccessory, 1);
}
void CustomizationController::PreviousAccessory() {
    Browse(kAccessory, -1);
}

void CustomizationController::Browse(int part, int by) {
    Click();
    const int count = MaxIndex(part);
    if (count <= 0) return;
    int& index = ShownSlot(part);
    // Only the sign of `by` counts, and the index wraps: with 5 entries, a step right from 4 gives
    // 0 and a step left from 0 gives 4.
    index = by > 0 ? (index + 1 >= count ? 0 : index + 1) : (index - 1 < 0 ? count - 1 : index - 1);
    ApplyShown(part);
}

void CustomizationController::ApplyShown(int part) {
    const Catalogue* c = CatalogueOf(part);
    const int i = ShownIndex(part);
    if (!c || i < 0 || i >= static_cast<int>(c->info.size())) return;
    const DressInfo& info = c->info[i];
    switch (part) {
        case kShoes:
            ShoesPartApplyChanges(info);
            break;
        case kPants:
            PantsPartApplyChanges(info);
            break;
        case kFloats:
            FloatsPartApplyChanges(info);
            break;
        default:
            AccessoryApplyChanges(info);
            break;
    }
}

// The order matters: SetPriceFrameInfo writes "SELECT" for an owned entry, then SetPurchaseButton
// overwrites it with "OK" if that entry is worn. Both look at partSelected_, not at the kind just
// applied, so applying another kind leaves the label about the open tab.
void CustomizationController::ShoesPartApplyChanges(const DressInfo& info) {
    SetShoesPartTexture(info);
    SetPriceFrameInfo();
    SetPurchaseButton();
}
void CustomizationController::PantsPartApplyChanges(const DressInfo& info) {
    SetPantsPartTexture(info);
    SetPriceFrameInfo();
    SetPurchaseButton();
}
void CustomizationController::FloatsPartApplyChanges(const DressInfo& info) {
    SetFloatsPartMaterial(info);
    SetPriceFrameInfo();
    SetPurchaseButton();
}
void CustomizationController::AccessoryApplyChanges(const DressInfo& info) {
    SetAccessoryPartObj(info);
    SetPriceFrameInfo();
    SetPurchaseButton();
}

void CustomizationController::SetShoesPartTexture(const DressInfo& info) {
    if (parts_.jelboMaterial && info.texture)
        parts_.jelboMaterial->SetTexture("_Shoes", info.texture);
}
void CustomizationController::SetPantsPartTexture(const DressInfo& info) {
    if (parts_.jelboMaterial && info.texture)
        parts_.jelboMaterial->SetTexture("_Pants", info.texture);
}

void CustomizationController::SetFloatsPartMaterial(const DressInfo& info) {
    if (!parts_.floatRenderer || !info.material) return;
    if (parts_.floatRenderer->materials.empty()) parts_.floatRenderer->materials.resize(1);
    parts_.floatRenderer->materials[0] = info.material;
    // The wall float always shows the float worn in the seat.
    if (parts_.wallFloatRenderer)
        parts_.wallFloatRenderer->materials = parts_.floatRenderer->materials;
}

void CustomizationController::SetAccessoryPartObj(const DressInfo& info) {
    // The instances are hidden first, so at most one accessory shows, and an entry with no object
    // leaves the head bare.
    DisableAccessoryStatesObjs();
    // Centres the instance on the head placer and takes the rotation of the catalogue's object, so
    // a reused instance sits exactly as a new one.
    auto place = [this](engine::GameObject& o, const engine::GameObject& from) {
        if (parts_.jelboHeadPlacerObj)
            o.transform().SetParent(&parts_.jelboHeadPlacerObj->transform(), false);
        o.transform().SetLocalPosition(glm::vec3(0.f));
        o.transform().SetLocalRotation(from.transform().localRotation());
    };
    // The key is the entry's address, so the catalogue's vector must not be reallocated while this
    // screen lives.
    auto it = accessoryStates_.find(&info);
    // The second test catches an instance destroyed since: its weak reference reads null, and a
    // new one is made below and replaces it in the map.
    if (it != accessoryStates_.end() && it->second) {
        if (info.accessoryObj) place(*it->second, *info.accessoryObj);
        it->second->SetActive(true);
        return;
    }
    if (!info.accessoryObj) return;
    engine::GameObject* parent =
        parts_.jelboHeadPlacerObj ? parts_.jelboHeadPlacerObj.Get() : nullptr;
    engine::GameObject* instance = engine::Instantiate(*info.accessoryObj, parent);
    place(*instance, *info.accessoryObj);
    instance->SetActive(true);
    accessoryStates_[&info] = instance;
}

void CustomizationController::DisableAccessoryStatesObjs() {
    for (auto& [entry, instance] : accessoryStates_)
        if (instance) instance->SetActive(false);
}

std::string CustomizationController::GetTraduction(const DressInfo& info) {
    return info.traductions.englishText;
}

int CustomizationController::GetDressPrice(const DressInfo& info) {
    return info.price;
}

bool CustomizationController::IsOwned(int part, int index) const {
    return SaveDataManager::GetData(FlagOf(part, index));
}

bool CustomizationController::GetIfSelectedDressIsBought() const {
    return IsOwned(partSelected_, ShownIndex(partSelected_));
}

void CustomizationController::SetDressName() {
    if (const DressInfo* info = ShownEntry(); info && parts_.nameText)
        parts_.nameText->text = GetTraduction(*info);
}

void CustomizationController::SetPriceFrameInfo() {
    const DressInfo* info = ShownEntry();
    if (!info) return;
    SetDressName();
    if (!parts_.priceText) return;
    if (GetIfSelectedDressIsBought())
        parts_.priceText->text = "SELECT";
    else if (ShownIndex(partSelected_) == videoButtonIndex_)
        parts_.priceText->text = "<sprite=1>";
    else
        parts_.priceText->text = std::to_string(GetDressPrice(*info)) + " <sprite=0>";
}

void CustomizationController::SetPurchaseButton() {
    if (!parts_.purchaseButton) {
        engine::Log::Error("Error: purchase button is null");
        return;
    }
    auto* face = parts_.purchaseButton->GetComponent<engine::Image>();
    SetSprite(face, parts_.defaultButtonSprite);
    // Compares with the stored index, not a shown one, so a previewed entry turns green only after
    // UpdateClothData has stored it.
    if (SaveDataManager::GetData(kWornKey[partSelected_]) == ShownIndex(partSelected_)) {
        SetSprite(face, parts_.greenButtonSprite);
        if (parts_.priceText) parts_.priceText->text = "OK";
    }
}

// With entries 0, 1 and 3 owned out of five, the offer is 2. It stays -1 when the catalogue is
// missing or everything after entry 0 is owned.
void CustomizationController::ReloadButtons() {
    videoButtonIndex_ = -1;
    const Catalogue* c = CatalogueOf(partSelected_);
    if (!c) return;
    // Entry 0 is the starter everyone owns: the video offer is the first locked item after it.
    for (int i = 1; i < static_cast<int>(c->info.size()); ++i)
        if (!IsOwned(partSelected_, i)) {
            videoButtonIndex_ = i;
            return;
        }
}

void CustomizationController::LoadConfiguration() {
    for (int part = kShoes; part <= kAccessory; ++part) {
        int stored = SaveDataManager::GetData(kWornKey[part]);
        const Catalogue* c = CatalogueOf(part);
        const int count = c ? static_cast<int>(c->info.size()) : 0;
        // An empty or missing catalogue skips this check, so its stored index passes into the slot
        // untouched and UpdateClothData later writes back the same value.
        if (count > 0 && (stored < 0 || stored >= count)) {
            engine::Log::Warning(std::string("CustomizationController: stored ") + kKindName[part] +
                                 " index " + std::to_string(stored) +
                                 " is outside its catalogue of " + std::to_string(count) +
                                 "; showing entry 0");
            // Only the shown index is corrected here; the stored one keeps its value until
            // something is worn.
            stored = 0;
        }
        ShownSlot(part) = stored;
        if (count == 0) continue;
        const DressInfo& info = c->info[stored];
        switch (part) {
            case kShoes:
                SetShoesPartTexture(info);
                break;
            case kPants:
                SetPantsPartTexture(info);
                break;
            case kFloats:
                SetFloatsPartMaterial(info);
                break;
            default:
                SetAccessoryPartObj(info);
                break;
        }
    }
    SetDressName();
    if (parts_.purchaseButton)
        SetSprite(parts_.purchaseButton->GetComponent<engine::Image>(), parts_.greenButtonSprite);
    if (parts_.priceText) parts_.priceText->text = "OK";
}

// Wears an owned entry for free, starts the video for the offered one, and asks the wallet to pay
// for the rest. inputAllowed_ is cleared on the way in, so a call made while this one runs returns
// at once.
void CustomizationController::SelectDressing() {
    if (!inputAllowed_) return;
    Click();
    inputAllowed_ = false;
    price_ = 0;
    const DressInfo* info = ShownEntry();
    if (!info) {
        inputAllowed_ = true;
        return;
    }
    const int i = ShownIndex(partSelected_);
    // Kept in a member because RewardedVideo runs later, from a callback, and needs to know which
    // flag to set.
    clothID_ = FlagOf(partSelected_, i);
    price_ = info->price;
    if (IsOwned(partSelected_, i)) {
        UpdateClothData();
        inputAllowed_ = true;
        return;
    }
    clothName_ = std::string(EnumName(info->_id));
    if (i == videoButtonIndex_) {
        // The video may end after the screen has gone, so the callback holds a weak reference and
        // gives up when it is null.
        engine::Ref<CustomizationController> self = this;
        AdsManager::ShowVideoReward([self] {
            if (!self) return;
            self->RewardedVideo();
            self->PopInPurchaseButton();
        });
    } else if (const int from = SaveDataManager::GetData(INT_Data::COINS);
               Floatwell::Core::Wallet::Spend(price_, "CUSTOMIZATION " + clothName_,
                                              SaveBatch().Set(clothID_, true))) {
        // `from` was read before Spend ran, so it still holds the balance to count down from, and
        // `to` is read after it. The ownership flag went along with the payment; a refused payment
        // skips this whole block.
        PopInPurchaseButton();
        const int to = SaveDataManager::GetData(INT_Data::COINS);
        if (parts_.priceText) parts_.priceText->text = "OK";
        UpdateClothData();
        // Counts the balance down; a label write only when the shown number changes.
        engine::Ref<engine::Text> label = parts_.coinsText;
        // Shared so that the last shown number survives between calls of the callback, whose own
        // captures are read-only.
        auto shown = std::make_shared<int>(from);
        StartRoutine(
            Floatwell::Utils::ShortTween::Play(kCoinsCountTime, [label, shown, from, to](float t) {
                const int value =
                    static_cast<int>(std::lround(Floatwell::Core::CountCoins(from, to, t)));
                if (value == *shown || !label) return;
                *shown = value;
                label->text = std::to_string(value);
            }));
    }
    inputAllowed_ = true;
}

void CustomizationController::PopInPurchaseButton() {
    if (!parts_.purchaseButton) return;
    // The former pop must be killed before the scale is set to zero: its kill handler puts the
    // scale back to 1, which would undo the start of the new pop.
    if (popIn_) popIn_->Kill();
    engine::Ref<engine::Button> button = parts_.purchaseButton;
    button->transform().SetLocalScale(glm::vec3(0.f));
    auto restore = [button] {
        if (button) button->transform().SetLocalScale(glm::vec3(1.f));
    };
    popIn_ = engine::tween::Scale(button->transform(), glm::vec3(1.f), kPopInTime);
    popIn_->SetEase(engine::Ease::OutBack);
    popIn_->SetLink(&button->gameObject());
    popIn_->OnComplete(restore);
    popIn_->OnKill(restore);
}

void CustomizationController::RewardedVideo() {
    if (parts_.priceText) parts_.priceText->text = "OK";
    // The flag is set first because UpdateClothData saves and then chooses the label by ownership.
    // ReloadButtons comes last and moves the offer on: if 2 was offered and 3 is owned, the next
    // is 4.
    SaveDataManager::SetData(clothID_, true);
    UpdateClothData();
    ReloadButtons();
}

void CustomizationController::UpdateClothData() {
    for (int part = kShoes; part <= kAccessory; ++part) ApplyShown(part);
    // All four indices are written, but through the arrows only the open tab's can differ from the
    // store, since choosing a tab reloads them all.
    for (int part = kShoes; part <= kAccessory; ++part)
        SaveDataManager::SetData(kWornKey[part], ShownIndex(part));
    SaveDataManager::SaveData();
    // The refresh made by ApplyShown above still compared against the old stored indices; only now
    // does the new entry count as worn and read "OK" on green.
    SetPriceFrameInfo();
    SetPurchaseButton();
}

void CustomizationController::LoadMainMenu() {
    Click();
    if (!inputAllowed_) return;
    // Left false, so a second tap cannot start another load while the first is under way.
    inputAllowed_ = false;
    auto* scenes = ScenesTransitionsManager::Instance();
    if (!scenes) return;
    auto menu = scenes->Config(Floatwell::Core::SceneNames::MainMenu);
    Floatwell::Core::SceneLoadOptions options;
    options.showLoaderObj = options.autoClear = options.hasTransition = true;
    // The routine is started on the scenes manager, not on this screen, so the load does not end
    // with this object.
    scenes->StartRoutine(scenes->LoadScene(menu, std::move(options)));
}

void CustomizationController::TurnOnItems() {
    engine::GameObject* items = engine::GameObject::FindWithTag("GameItemsObject");
    // Only the tagged object's first child is switched on; without a tagged object or a child this
    // does nothing.
    if (items && items->childCount() > 0) items->GetChild(0)->SetActive(true);
}
