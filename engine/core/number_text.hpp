#pragma once
// Numbers as log lines and content messages write them: the shortest text that reads back as the
// same value ("90", "0.1", "1.326"), never a fixed count of decimals ("90.000000").

#include <string>

namespace engine {

std::string NumberText(double value);
// A float keeps its own shortest form: 0.1f is "0.1", not the double it widens to.
std::string NumberText(float value);
// A measurement rounded to at most `decimals` places, then written shortest: 2.5 s reads "2.5",
// not "2.500"; 1.23456 with 3 decimals reads "1.235".
std::string NumberText(double value, int decimals);

}  // namespace engine
