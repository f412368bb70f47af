#pragma once
// The customisation screen of "Customization": browse the shoes, pants, floats and accessories,
// preview an item on Jelbo, buy it with coins (or the one video item of the kind with a
// rewarded video) and wear it. What is worn is four stored indices, what is owned one stored
// flag per item; previews store nothing and end when a tab is chosen or an item is worn.
//
// The purchase button reads "OK" on the green face for the worn item, "SELECT" for an owned one,
// the video sprite for the video item and the price with the coin sprite for the others.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

    // The kinds of clothing, in the order of the tabs.
    static constexpr int kShoes = 0, kPants = 1, kFloats = 2, kAccessory = 3;

    // What the scene gives the screen: the dressed character, the widgets and the catalogues.
    // The screen binds the buttons itself as it starts.
    struct Parts {
        engine::Ref<engine::Animator> jelboAnimator;
        engine::MaterialPtr jelboMaterial;  // "_Shoes", "_Pants"
        engine::Ref<engine::GameObject> jelboHeadPlacerObj;
        engine::Ref<engine::GameObject> jelboBackFloat;
        engine::Ref<engine::MeshRenderer> floatRenderer;
        engine::Ref<engine::MeshRenderer> wallFloatRenderer;
        const Catalogue* shoesPartInfo = nullptr;
        const Catalogue* pantsPartInfo = nullptr;
        const Catalogue* floatsPartInfo = nullptr;
        const Catalogue* accessoryInfo = nullptr;
        engine::Ref<engine::Button> backButton;
        engine::Ref<engine::Button> leftButton, rightButton;
        engine::Ref<engine::Button> shoesButton, pantsButton, floatsButton, accessoryButton;
        engine::Ref<engine::Text> nameText;
        engine::Ref<engine::Text> priceText;
        engine::Ref<engine::Text> coinsText;
        engine::Ref<engine::Button> purchaseButton;
        engine::SpritePtr defaultButtonSprite, greenButtonSprite;
        engine::SpritePtr panelButtonDefaultSprite, panelButtonSelectedSprite;
    };

    static constexpr float kPopInTime = 0.5f;
    static constexpr float kCoinsCountTime = 0.5f;

    explicit CustomizationController(Parts parts) : parts_(std::move(parts)) {}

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
    // The kind being edited and the entry shown of each kind.
    int PartSelected() const { return partSelected_; }
    int ShownIndex(int part) const;
    // The one entry of the kind being edited that a video may unlock; -1: none.
    int VideoButtonIndex() const { return videoButtonIndex_; }
    // False while a purchase, a video or the way home is under way: the taps wait.
    bool InputAllowed() const { return inputAllowed_; }

private:
    friend class CustomizationControllerTestApi;

    void BindButtons();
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
    int& ShownSlot(int part);
    int MaxIndex(int part) const;

    Parts parts_;
    // The tabs' faces, taken from their buttons as the screen starts.
    engine::Ref<engine::Image> shoesImgButton_, pantsImgButton_, floatsImgButton_,
        accessoryImgButton_;
    // One instance per catalogue entry, made on first show and reused.
    std::map<const DressInfo*, engine::Ref<engine::GameObject>> accessoryStates_;
    int shoesPartIndex_ = 0, pantsPartIndex_ = 0, floatsPartIndex_ = 0, accessoryIndex_ = 0;
    int maxShoesPartIndex_ = 0, maxPantsPartIndex_ = 0, maxFloatsPartIndex_ = 0,
        maxAccessoryIndex_ = 0;
    int partSelected_ = kShoes;
    int videoButtonIndex_ = -1;
    bool inputAllowed_ = false;
    // The purchase under way: the entry's flag, its price and its name for the analytics.
    BOOL_Data clothID_ = BOOL_Data::MAX;
    int price_ = 0;
    std::string clothName_;

    // The listeners this screen put on its buttons, taken off again as it goes.
    std::vector<std::pair<engine::Ref<engine::Button>, int>> bindings_;
    std::shared_ptr<engine::Tween> popIn_;
};
