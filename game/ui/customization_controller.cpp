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

constexpr int kShoes = 0, kPants = 1, kFloats = 2, kAccessory = 3;
// The first ownership flag of each kind, in the order of `partSelected`.
constexpr int kFirstFlag[] = {0, 10, 20, 30};
constexpr const char* kFlagPrefix[] = {"SHOES_", "PANTS_", "FLOAT_", "ACCESORY_"};
constexpr INT_Data kWornKey[] = {INT_Data::SHOES_PART_INDEX, INT_Data::PANTS_PART_INDEX,
                                 INT_Data::FLOAT_PART_INDEX, INT_Data::ACCESSORY_PART_INDEX};
constexpr const char* kKindName[] = {"shoes", "pants", "float", "accessory"};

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
            return shoesPartInfo;
        case kPants:
            return pantsPartInfo;
        case kFloats:
            return floatsPartInfo;
        default:
            return accessoryInfo;
    }
}

int& CustomizationController::ShownIndex(int part) {
    switch (part) {
        case kShoes:
            return shoesPartIndex;
        case kPants:
            return pantsPartIndex;
        case kFloats:
            return floatsPartIndex;
        default:
            return accessoryIndex;
    }
}

int CustomizationController::ShownIndex(int part) const {
    return const_cast<CustomizationController*>(this)->ShownIndex(part);
}

int CustomizationController::MaxIndex(int part) const {
    switch (part) {
        case kShoes:
            return maxShoesPartIndex;
        case kPants:
            return maxPantsPartIndex;
        case kFloats:
            return maxFloatsPartIndex;
        default:
            return maxAccessoryIndex;
    }
}

const CustomizationController::DressInfo* CustomizationController::ShownEntry() const {
    const Catalogue* c = CatalogueOf(partSelected);
    const int i = ShownIndex(partSelected);
    if (!c || i < 0 || i >= static_cast<int>(c->info.size())) return nullptr;
    return &c->info[i];
}

void CustomizationController::Start() {
    auto face = [](const engine::Ref<engine::Button>& b) -> engine::Image* {
        return b ? b->GetComponent<engine::Image>() : nullptr;
    };
    shoesImgButton = face(shoesButton);
    pantsImgButton = face(pantsButton);
    floatsImgButton = face(floatsButton);
    accessoryImgButton = face(accessoryButton);
    accessoryStates.clear();
    auto size = [](const Catalogue* c) { return c ? static_cast<int>(c->info.size()) : 0; };
    maxShoesPartIndex = size(shoesPartInfo);
    maxPantsPartIndex = size(pantsPartInfo);
    maxFloatsPartIndex = size(floatsPartInfo);
    maxAccessoryIndex = size(accessoryInfo);

    LoadConfiguration();
    for (int part = kShoes; part <= kAccessory; ++part) ApplyShown(part);

    if (purchaseButton) {
        engine::Ref<CustomizationController> self = this;
        purchaseListener_ = purchaseButton->onClick.AddListener([self] {
            if (!self) return;
            self->SelectDressing();
            if (self) self->ReloadButtons();
        });
        purchaseBound_ = true;
    }
    inputAllowed = true;
    if (jelboBackFloat) jelboBackFloat->SetActive(false);
    SelectShoesPart();
    if (coinsText) coinsText->text = std::to_string(SaveDataManager::GetData(INT_Data::COINS));
}

void CustomizationController::OnDestroy() {
    if (purchaseBound_ && purchaseButton) purchaseButton->onClick.RemoveListener(purchaseListener_);
    purchaseBound_ = false;
    if (popIn_) popIn_->Kill();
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
    if (floatRenderer) floatRenderer->gameObject().SetActive(wearsFloat);
    engine::Image* tabs[] = {shoesImgButton.Get(), pantsImgButton.Get(), floatsImgButton.Get(),
                             accessoryImgButton.Get()};
    for (int i = 0; i < 4; ++i)
        SetSprite(tabs[i], i == part ? panelButtonSelectedSprite : panelButtonDefaultSprite);
    engine::Ref<CustomizationController> self = this;
    auto bind = [&](engine::Ref<engine::Button>& arrow, int by) {
        if (!arrow) return;
        arrow->onClick.RemoveAllListeners();
        arrow->onClick.AddListener([self, part, by] {
            if (self) self->Browse(part, by);
        });
    };
    bind(rightButton, 1);
    bind(leftButton, -1);
    partSelected = part;
    if (jelboAnimator) jelboAnimator->Play(wearsFloat ? "Idle_B" : "Idle_SinFlotador", 0);
    if (jelboBackFloat) jelboBackFloat->SetActive(!wearsFloat);
    ReloadButtons();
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
    int& index = ShownIndex(part);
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
    if (jelboMaterial && info.texture) jelboMaterial->SetTexture("_Shoes", info.texture);
}
void CustomizationController::SetPantsPartTexture(const DressInfo& info) {
    if (jelboMaterial && info.texture) jelboMaterial->SetTexture("_Pants", info.texture);
}

void CustomizationController::SetFloatsPartMaterial(const DressInfo& info) {
    if (!floatRenderer || !info.material) return;
    if (floatRenderer->materials.empty()) floatRenderer->materials.resize(1);
    floatRenderer->materials[0] = info.material;
    // The wall float always shows the float worn in the seat.
    if (wallFloatRenderer) wallFloatRenderer->materials = floatRenderer->materials;
}

void CustomizationController::SetAccessoryPartObj(const DressInfo& info) {
    DisableAccessoryStatesObjs();
    auto place = [this](engine::GameObject& o, const engine::GameObject& from) {
        if (jelboHeadPlacerObj) o.transform().SetParent(&jelboHeadPlacerObj->transform(), false);
        o.transform().SetLocalPosition(glm::vec3(0.f));
        o.transform().SetLocalRotation(from.transform().localRotation());
    };
    auto it = accessoryStates.find(&info);
    if (it != accessoryStates.end() && it->second) {
        if (info.accessoryObj) place(*it->second, *info.accessoryObj);
        it->second->SetActive(true);
        return;
    }
    if (!info.accessoryObj) return;
    engine::GameObject* parent = jelboHeadPlacerObj ? jelboHeadPlacerObj.Get() : nullptr;
    engine::GameObject* instance = engine::Instantiate(*info.accessoryObj, parent);
    place(*instance, *info.accessoryObj);
    instance->SetActive(true);
    accessoryStates[&info] = instance;
}

void CustomizationController::DisableAccessoryStatesObjs() {
    for (auto& [entry, instance] : accessoryStates)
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
    return IsOwned(partSelected, ShownIndex(partSelected));
}

void CustomizationController::SetDressName() {
    if (const DressInfo* info = ShownEntry(); info && nameText)
        nameText->text = GetTraduction(*info);
}

void CustomizationController::SetPriceFrameInfo() {
    const DressInfo* info = ShownEntry();
    if (!info) return;
    SetDressName();
    if (!priceText) return;
    if (GetIfSelectedDressIsBought())
        priceText->text = "SELECT";
    else if (ShownIndex(partSelected) == videoButtonIndex)
        priceText->text = "<sprite=1>";
    else
        priceText->text = std::to_string(GetDressPrice(*info)) + " <sprite=0>";
}

void CustomizationController::SetPurchaseButton() {
    if (!purchaseButton) {
        engine::Log::Error("Error: purchase button is null");
        return;
    }
    auto* face = purchaseButton->GetComponent<engine::Image>();
    SetSprite(face, defaultButtonSprite);
    if (SaveDataManager::GetData(kWornKey[partSelected]) == ShownIndex(partSelected)) {
        SetSprite(face, greenButtonSprite);
        if (priceText) priceText->text = "OK";
    }
}

void CustomizationController::ReloadButtons() {
    videoButtonIndex = -1;
    const Catalogue* c = CatalogueOf(partSelected);
    if (!c) return;
    // Entry 0 is the starter everyone owns: the video offer is the first locked item after it.
    for (int i = 1; i < static_cast<int>(c->info.size()); ++i)
        if (!IsOwned(partSelected, i)) {
            videoButtonIndex = i;
            return;
        }
}

void CustomizationController::LoadConfiguration() {
    for (int part = kShoes; part <= kAccessory; ++part) {
        int stored = SaveDataManager::GetData(kWornKey[part]);
        const Catalogue* c = CatalogueOf(part);
        const int count = c ? static_cast<int>(c->info.size()) : 0;
        if (count > 0 && (stored < 0 || stored >= count)) {
            engine::Log::Warning(std::string("CustomizationController: stored ") + kKindName[part] +
                                 " index " + std::to_string(stored) +
                                 " is outside its catalogue of " + std::to_string(count) +
                                 "; showing entry 0");
            stored = 0;
        }
        ShownIndex(part) = stored;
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
    if (purchaseButton) SetSprite(purchaseButton->GetComponent<engine::Image>(), greenButtonSprite);
    if (priceText) priceText->text = "OK";
}

void CustomizationController::SelectDressing() {
    if (!inputAllowed) return;
    Click();
    inputAllowed = false;
    price = 0;
    const DressInfo* info = ShownEntry();
    if (!info) {
        inputAllowed = true;
        return;
    }
    const int i = ShownIndex(partSelected);
    clothID = FlagOf(partSelected, i);
    price = info->price;
    if (IsOwned(partSelected, i)) {
        UpdateClothData();
        inputAllowed = true;
        return;
    }
    clothName = std::string(EnumName(info->_id));
    if (i == videoButtonIndex) {
        engine::Ref<CustomizationController> self = this;
        AdsManager::ShowVideoReward([self] {
            if (!self) return;
            self->RewardedVideo();
            self->PopInPurchaseButton();
        });
    } else if (const int from = SaveDataManager::GetData(INT_Data::COINS);
               Floatwell::Core::Wallet::Spend(price, "CUSTOMIZATION " + clothName,
                                              SaveBatch().Set(clothID, true))) {
        PopInPurchaseButton();
        const int to = SaveDataManager::GetData(INT_Data::COINS);
        if (priceText) priceText->text = "OK";
        UpdateClothData();
        // Counts the balance down; a label write only when the shown number changes.
        engine::Ref<engine::Text> label = coinsText;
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
    inputAllowed = true;
}

void CustomizationController::PopInPurchaseButton() {
    if (!purchaseButton) return;
    if (popIn_) popIn_->Kill();
    engine::Ref<engine::Button> button = purchaseButton;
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
    if (priceText) priceText->text = "OK";
    SaveDataManager::SetData(clothID, true);
    UpdateClothData();
    ReloadButtons();
}

void CustomizationController::UpdateClothData() {
    for (int part = kShoes; part <= kAccessory; ++part) ApplyShown(part);
    for (int part = kShoes; part <= kAccessory; ++part)
        SaveDataManager::SetData(kWornKey[part], ShownIndex(part));
    SaveDataManager::SaveData();
    SetPriceFrameInfo();
    SetPurchaseButton();
}

void CustomizationController::LoadMainMenu() {
    Click();
    if (!inputAllowed) return;
    inputAllowed = false;
    auto* scenes = ScenesTransitionsManager::Instance();
    if (!scenes) return;
    auto menu = scenes->Config(Floatwell::Core::SceneNames::MainMenu);
    Floatwell::Core::SceneLoadOptions options;
    options.showLoaderObj = options.autoClear = options.hasTransition = true;
    scenes->StartRoutine(scenes->LoadScene(menu, std::move(options)));
}

void CustomizationController::TurnOnItems() {
    engine::GameObject* items = engine::GameObject::FindWithTag("GameItemsObject");
    if (items && items->childCount() > 0) items->GetChild(0)->SetActive(true);
}
