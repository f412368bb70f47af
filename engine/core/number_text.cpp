#include "engine/core/number_text.hpp"

#include <charconv>
#include <cmath>

namespace engine {

namespace {
template <typename T>
std::string Shortest(T value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // A negative zero reads as a plain zero to a player or a designer.
    if (value == 0) return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, res.ptr);
}
}  // namespace

std::string NumberText(double value) {
    return Shortest(value);
}
std::string NumberText(float value) {
    return Shortest(value);
}

std::string NumberText(double value, int decimals) {
    if (!std::isfinite(value)) return Shortest(value);
    const double scale = std::pow(10.0, decimals);
    return Shortest(std::round(value * scale) / scale);
}

}  // namespace engine
