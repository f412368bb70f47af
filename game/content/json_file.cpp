/*
 * Reads JSON documents and hands out typed values, turning a missing field, a wrong type or an
 * unfit number into a ContentError that names the file and field. Object, Array and At step down
 * into the document and lengthen the path as they go, so a failure deep inside still tells where
 * it happened. Required readers go through Get, which fails on absence; the Or readers ask Has
 * first and then use the same required readers.
 */
#include "game/content/json_file.hpp"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/platform/json_reader.hpp"

namespace content {

namespace {

constexpr std::string_view kNotAFloat = "is not a finite number the game can hold";

// Casting a double beyond the float range is undefined, not infinity; such a number is refused.
bool FitsFloat(const nlohmann::json& number) {
    // The range is tested while the value is still a double: 1e39 is finite there but beyond
    // FLT_MAX, about 3.4e38.
    const double d = number.get<double>();
    return std::isfinite(d) && std::abs(d) <= static_cast<double>(FLT_MAX);
}

}  // namespace

nlohmann::json LoadJsonFile(const std::string& path) {
    try {
        // Only JsonFileError is reworded as ContentError; any other exception passes through
        // unchanged.
        return engine::ReadJsonFile(path, {});
    } catch (const engine::JsonFileError& e) {
        throw ContentError(path + ": " + e.what());
    }
}

// Path "info[2]" and key "price" give "info[2].price". Either part may be empty, and then no dot
// is added.
std::string Fields::FieldName(std::string_view key) const {
    if (path_.empty()) return std::string(key);
    if (key.empty()) return path_;
    return path_ + "." + std::string(key);
}

void Fields::Fail(std::string_view key, std::string_view reason) const {
    throw ContentError(file_ + ": field " + FieldName(key) + ": " + std::string(reason));
}

// Blames the node itself instead of one of its keys; the document's root has no path, so it is
// called "(top)".
void Fields::FailHere(std::string_view reason) const {
    throw ContentError(file_ + ": field " + (path_.empty() ? std::string("(top)") : path_) + ": " +
                       std::string(reason));
}

// A node that is not an object simply has no keys here, whereas Get fails on it. A key whose value
// is null counts as present.
bool Fields::Has(std::string_view key) const {
    return node_.is_object() && node_.contains(std::string(key));
}

// Fail throws, so the end iterator is never dereferenced.
const nlohmann::json& Fields::Get(std::string_view key) const {
    if (!node_.is_object()) FailHere("expected an object");
    auto it = node_.find(std::string(key));
    if (it == node_.end()) Fail(key, "is missing");
    return *it;
}

std::string Fields::String(std::string_view key) const {
    const auto& v = Get(key);
    if (!v.is_string()) Fail(key, "expected a text");
    return v.get<std::string>();
}

int Fields::Int(std::string_view key) const {
    const auto& v = Get(key);
    // 3.0 is refused too, as the parser stores it as a floating-point number. Signed and unsigned
    // values are then tested separately, because a huge unsigned one read as int64_t could turn
    // negative.
    if (!v.is_number_integer()) Fail(key, "expected a whole number");
    // Refused rather than wrapped: 4294967396 must not read as 100.
    const bool fits = v.is_number_unsigned()
                          ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                          : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
    if (!fits) Fail(key, "is outside the whole numbers the game holds (-2147483648 to 2147483647)");
    return v.get<int>();
}

// Whole numbers are accepted as well: 5 reads as 5.0f.
float Fields::Float(std::string_view key) const {
    const auto& v = Get(key);
    if (!v.is_number()) Fail(key, "expected a number");
    if (!FitsFloat(v)) Fail(key, kNotAFloat);
    return static_cast<float>(v.get<double>());
}

// Going through At puts the index in the path, so the message names the entry, not the list.
float Fields::FloatAt(size_t index) const {
    const Fields entry = At(index);
    if (!entry.Node().is_number()) entry.FailHere("expected a number");
    if (!FitsFloat(entry.Node())) entry.FailHere(kNotAFloat);
    return static_cast<float>(entry.Node().get<double>());
}

bool Fields::Bool(std::string_view key) const {
    const auto& v = Get(key);
    if (!v.is_boolean()) Fail(key, "expected true or false");
    return v.get<bool>();
}

Fields Fields::Object(std::string_view key) const {
    const auto& v = Get(key);
    if (!v.is_object()) Fail(key, "expected an object");
    return Fields(v, file_, FieldName(key));
}

Fields Fields::Array(std::string_view key) const {
    const auto& v = Get(key);
    if (!v.is_array()) Fail(key, "expected a list");
    return Fields(v, file_, FieldName(key));
}

size_t Fields::Size() const {
    // The library's size() also answers for values that are not lists, 1 for a plain number for
    // example, so the type is tested first.
    if (!node_.is_array()) FailHere("expected a list");
    return node_.size();
}

Fields Fields::At(size_t index) const {
    // The failure names the list, since the entry does not exist.
    if (!node_.is_array() || index >= node_.size()) FailHere("index out of range");
    return Fields(node_[index], file_, path_ + "[" + std::to_string(index) + "]");
}

// The fallback covers absence only. A present value of the wrong type, null included, still fails,
// and this holds for the other Or readers too.
std::string Fields::StringOr(std::string_view key, std::string fallback) const {
    return Has(key) ? String(key) : fallback;
}
int Fields::IntOr(std::string_view key, int fallback) const {
    return Has(key) ? Int(key) : fallback;
}
float Fields::FloatOr(std::string_view key, float fallback) const {
    return Has(key) ? Float(key) : fallback;
}
bool Fields::BoolOr(std::string_view key, bool fallback) const {
    return Has(key) ? Bool(key) : fallback;
}

}  // namespace content
