#pragma once
// Short-hands for building interface objects in scene code. Every object made here has a
// RectTransform; sizes and positions are canvas units (the 1080 x 1920 reference screen).
//
//   auto* canvas = ui::MakeCanvas("HUD", 10);
//   auto* bar = ui::MakePanel(canvas->gameObject(), "TopBar", {0, 0, 0, 0.4f});
//   ui::Rect(bar)->Place({0.5f, 1}, {0, 0}, {1080, 180});
//   ui::MakeButton(bar->gameObject(), "PauseButton", "II", [this] { ShowPausePanel(); });

#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine::ui {

// The RectTransform of an object or of a component's object.
RectTransform* Rect(GameObject* object);
RectTransform* Rect(const Component* component);

// An empty interface object, 100 x 100 at the centre of its parent.
GameObject* MakeObject(GameObject* parent, std::string name);
// A root canvas (or a nested one, under `parent`).
Canvas* MakeCanvas(std::string name, int sortingOrder = 0, GameObject* parent = nullptr);
// An image stretched over its parent. A clear panel still catches the pointer (a modal
// background); use MakeObject for a container that should let touches through.
Image* MakePanel(GameObject* parent, std::string name, Color color = Color::Clear(),
                 float cornerRadius = 0);
// An image at the centre, the sprite's size in pixels (100 x 100 without one). A sprite with a
// border is sliced.
Image* MakeImage(GameObject* parent, std::string name, SpritePtr sprite = nullptr,
                 Color color = Color::White());
// A label stretched over its parent. Labels let the pointer through (raycastTarget false); a
// text with links to tap sets it back on.
Text* MakeText(GameObject* parent, std::string name, std::string text, float fontSize = 48.f,
               TextAnchor alignment = TextAnchor::MiddleCenter, Color color = Color::White());

struct ButtonStyle {
    SpritePtr face;  // null: a plain rounded rectangle
    Color faceColor = Color::White();
    Color labelColor{0.16f, 0.18f, 0.26f, 1.f};
    float fontSize = 52.f;
    float cornerRadius = 36.f;
    glm::vec2 size{420.f, 140.f};
};

// A button with a face and a child text "Label".
Button* MakeButton(GameObject* parent, std::string name, std::string label,
                   std::function<void()> onClick = {}, const ButtonStyle& style = {});
// A slider the player drags: a track, "Fill Area"/"Fill" and "Handle Slide Area"/"Handle".
Slider* MakeSlider(GameObject* parent, std::string name, Color track = {0.85f, 0.87f, 0.9f, 1.f},
                   Color fill = {0.25f, 0.66f, 0.96f, 1.f});
// A bar that shows progress: a slider nobody can drag, in its own colours.
Slider* MakeProgressBar(GameObject* parent, std::string name, Color track = {1, 1, 1, 0.35f},
                        Color fill = {1, 1, 1, 1});
// An on/off switch: a pill-shaped track with a round knob.
Toggle* MakeSwitch(GameObject* parent, std::string name, bool isOn = true);
// A scroll view: the view itself catches drags; "Viewport" clips; "Content" (a vertical stack
// that grows with its rows) holds the rows.
ScrollRect* MakeScrollView(GameObject* parent, std::string name, bool vertical = true);

}  // namespace engine::ui
