#pragma once
// The customisation screen of "Customization": browse the shoes, pants, floats and accessories,
// preview an item on Jelbo, buy it with coins (or the one video item of the kind with a
// rewarded video) and wear it. What is worn is four stored indices, what is owned one stored
// flag per item; previews store nothing and end when a tab is chosen or an item is worn.
//
// The purchase button reads "OK" on the green face for the worn item, "SELECT" for an owned one,
// the video sprite for the video item and the price with the coin sprite for the others.

#include <map>
#include <string>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite.hpp"
#include "game/content/jelbo_dressing.hpp"
#include "game/core/save_keys.hpp"

namespace engine {
class Animator;
class Button;
class Image;
class MeshRenderer;
class Text;
class Tween;
}  // namespace engine

class CustomizationController : public engine::Behaviour {
public:
    using DressInfo = Floatwell::Configs::DressInfo;
    using Catalogue = Floatwell::Configs::JelboDressingScriptable;

    engine::Ref<engine::Animator> jelboAnimator;
    engine::MaterialPtr jelboMaterial;  // "_Shoes", "_Pants"
    engine::Ref<engine::GameObject> jelboHeadPlacerObj;
    engine::Ref<engine::GameObject> jelboBackFloat;
    engine::Ref<engine::MeshRenderer> floatRenderer;
    engine::Ref<engine::MeshRenderer> wallFloatRenderer;
    // One instance per catalogue entry, made on first show and reused.
    std::map<const DressInfo*, engine::Ref<engine::GameObject>> accessoryStates;
    const Catalogue* shoesPartInfo = nullptr;
    const Catalogue* pantsPartInfo = nullptr;
    const Catalogue* floatsPartInfo = nullptr;
    const Catalogue* accessoryInfo = nullptr;
    engine::Ref<engine::Button> leftButton, rightButton;
    engine::Ref<engine::Button> shoesButton, pantsButton, floatsButton, accessoryButton;
    engine::Ref<engine::Image> shoesImgButton, pantsImgButton, floatsImgButton, accessoryImgButton;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Button> purchaseButton;
    engine::SpritePtr defaultButtonSprite, greenButtonSprite;
    engine::SpritePtr panelButtonDefaultSprite, panelButtonSelectedSprite;
    int shoesPartIndex = 0, pantsPartIndex = 0, floatsPartIndex = 0, accessoryIndex = 0;
    int maxShoesPartIndex = 0, maxPantsPartIndex = 0, maxFloatsPartIndex = 0, maxAccessoryIndex = 0;
    int partSelected = 0;  // 0 shoes, 1 pants, 2 floats, 3 accessory
    int videoButtonIndex = -1;
    bool inputAllowed = false;
    BOOL_Data clothID = BOOL_Data::MAX;
    int price = 0;
    std::string clothName;

    static constexpr float kPopInTime = 0.5f;
    static constexpr float kCoinsCountTime = 0.5f;

    void Start() override;
    void OnDestroy() override;

    void SelectShoesPart();
    void SelectPantsPart();
    void SelectFloatsPart();
    void SelectAccessory();
    void NextShoesPart();
    void PreviousShoesPart();
    void NextPantsPart();
    void PreviousPantsPart();
    void NextFloatsPart();
    void PreviousFloatsPart();
    void NextAccessory();
    void PreviousAccessory();
    void SelectDressing();
    void LoadMainMenu();
    void TurnOnItems();
    void ReloadButtons();

    // The shown entry of the kind being edited (null for an empty catalogue).
    const DressInfo* ShownEntry() const;

private:
    void SelectPart(int part);
    void Browse(int part, int by);
    void ApplyShown(int part);
    void ShoesPartApplyChanges(const DressInfo& info);
    void PantsPartApplyChanges(const DressInfo& info);
    void FloatsPartApplyChanges(const DressInfo& info);
    void AccessoryApplyChanges(const DressInfo& info);
    void SetShoesPartTexture(const DressInfo& info);
    void SetPantsPartTexture(const DressInfo& info);
    void SetFloatsPartMaterial(const DressInfo& info);
    void SetAccessoryPartObj(const DressInfo& info);
    void DisableAccessoryStatesObjs();
    void SetPriceFrameInfo();
    void SetPurchaseButton();
    void SetDressName();
    static std::string GetTraduction(const DressInfo& info);
    static int GetDressPrice(const DressInfo& info);
    bool GetIfSelectedDressIsBought() const;
    bool IsOwned(int part, int index) const;
    void UpdateClothData();
    void RewardedVideo();
    void LoadConfiguration();
    void PopInPurchaseButton();

    const Catalogue* CatalogueOf(int part) const;
    int& ShownIndex(int part);
    int ShownIndex(int part) const;
    int MaxIndex(int part) const;

    int purchaseListener_ = 0;
    bool purchaseBound_ = false;
    std::shared_ptr<engine::Tween> popIn_;
};
