// DressCharacter on a model of another scene, and a customisation screen missing its purchase
// button.

#include "game/ui/dress_character.hpp"
#include "engine/core/game_object.hpp"
#include "tests/custom/custom_fixture.hpp"

namespace custom_test {
namespace {

using DressCharacterTest = CustomFixture;

TEST_F(DressCharacterTest, TheModelWearsTheStoredFloatAndAccessoryAndACopyOfTheBody) {
    // Stored before the model is activated, since the component reads its choice once and then
    // switches itself off.
    SaveDataManager::SetData(INT_Data::FLOAT_PART_INDEX, 2);
    SaveDataManager::SetData(INT_Data::ACCESSORY_PART_INDEX, 3);
    auto body = art::GetMaterial("character_body");
    // Shoes 5 are set on the source material alone, not in the save, so finding them on the copy
    // shows that the copy took over the body's textures.
    body->SetTexture("_Shoes", world::ShoesCatalogue().info[5].texture);
    auto* model = engine::GameObject::Create("Model");
    // The model stays inactive until every field is filled in, so the component first runs with
    // its anchor, renderers and catalogues in place.
    model->SetActive(false);
    auto* dress = model->AddComponent<DressCharacter>();
    auto* anchor = engine::GameObject::Create("Anchor", model);
    dress->trAccessoryPos = anchor;
    dress->meshRendererBody =
        engine::GameObject::Create("Body", model)->AddComponent<engine::MeshRenderer>();
    dress->meshRendererFloat =
        engine::GameObject::Create("Ring", model)->AddComponent<engine::MeshRenderer>();
    dress->floatsPartInfo = &world::FloatCatalogue();
    dress->accessoryInfo = &world::AccessoryCatalogue();
    dress->bodyMaterial = body;
    model->SetActive(true);
    Frames(1);
    ASSERT_EQ(anchor->childCount(), 1);
    EXPECT_TRUE(anchor->GetChild(0)->activeInHierarchy());
    EXPECT_EQ(anchor->GetChild(0)->transform().localPosition(), glm::vec3(0.f));
    // Compares the whole list, so an extra material left beside the float's own would fail as
    // well.
    EXPECT_EQ(dress->meshRendererFloat->materials,
              std::vector<engine::MaterialPtr>{world::FloatCatalogue().info[2].material});
    auto copy = dress->meshRendererBody->sharedMaterial();
    ASSERT_TRUE(copy);
    // It must be a different object: a change to this model's material would otherwise show on
    // everything sharing the body.
    EXPECT_NE(copy, body);
    EXPECT_EQ(copy->GetTexture("_Shoes"), world::ShoesCatalogue().info[5].texture);
    EXPECT_FALSE(dress->enabled()) << "it dresses once and switches itself off";
}

TEST_F(DressCharacterTest, AScreenWithoutItsPurchaseButtonSaysSo) {
    auto* o = engine::GameObject::Create("Screen");
    o->SetActive(false);
    // Only the catalogues are filled in. The purchase button and the other parts keep their
    // defaults, and the screen has to start without them.
    CustomizationController::Parts parts;
    parts.shoesPartInfo = &world::ShoesCatalogue();
    parts.pantsPartInfo = &world::PantsCatalogue();
    parts.floatsPartInfo = &world::FloatCatalogue();
    parts.accessoryInfo = &world::AccessoryCatalogue();
    auto* controller = o->AddComponent<CustomizationController>(std::move(parts));
    o->SetActive(true);
    Frames(1);
    // The line must match in full, not just contain the words.
    bool said = false;
    for (const auto& line : log.Lines())
        said = said || line.text == "Error: purchase button is null";
    EXPECT_TRUE(said);
    controller->NextShoesPart();  // the rest of the screen still works
    EXPECT_EQ(controller->ShownIndex(CustomizationController::kShoes), 1);
}

}  // namespace
}  // namespace custom_test
