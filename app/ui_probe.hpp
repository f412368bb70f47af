#pragma once
// Where a script's "press" taps: the centre of the named object's button on screen.

#include <glm/glm.hpp>
#include <optional>
#include <string>

std::optional<glm::vec2> FindPressPoint(const std::string& objectName);
