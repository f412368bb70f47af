#pragma once
// The accessories Jelbo can wear on its head, built from the mesh builders' shapes. Each model
// is made for the head's anchor (its origin on top of the head, the face towards +z) and lives
// as an active child of one inactive "AccessoryTemplates" root kept across scenes, so copies
// come out active and the templates themselves never draw.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

// "sunglasses", "cap", "snorkel", "party_hat", "flower", "headphones", "bunny_ears", "top_hat",
// "viking_helmet", "halo", "crown".
const std::vector<std::string>& AccessoryModelNames();
bool IsAccessoryModel(std::string_view name);
// The template of a model (built with all the others on first use, again if a runtime reset
// destroyed them); null for an unknown name.
engine::GameObject* AccessoryModel(std::string_view name);

}  // namespace world
