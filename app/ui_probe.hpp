#pragma once
// Where a script's "press" taps: the centre of the object's button on screen. The object is
// named by its name or a path ending ("Song_Images: Sunny Splash/Button"); of several matches
// the first in hierarchy order is pressed.

#include <glm/glm.hpp>
#include <optional>
#include <string>

std::optional<glm::vec2> FindPressPoint(const std::string& pathEnding);
