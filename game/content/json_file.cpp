#include "game/content/json_file.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace content {

namespace {

// Far deeper than any content file is laid out. Every open list or object keeps its field path
// while it is read, so without a bound a file of nothing but brackets costs memory and time that
// grow with the square of its depth (gigabytes for a 200 KB file).
constexpr size_t kMaxDepth = 64;

// Where the parser stands, as a field path ("songs[3].price"), so a repeated key or a value
// nested too deep can be named.
class LayoutTracker {
public:
    // Returns false when `event` repeats a key of the object being read or opens a list or object
    // nested too deep; `problem` names the field and says which.
    bool Step(nlohmann::json::parse_event_t event, const nlohmann::json& parsed,
              std::string& problem) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (frames_.size() >= kMaxDepth) {
                    problem =
                        Described(ChildPath(), "is nested more than " + std::to_string(kMaxDepth) +
                                                   " lists or objects deep");
                    return false;
                }
                frames_.push_back({event == Event::object_start, ChildPath(), {}, {}, 0});
                break;
            case Event::object_end:
            case Event::array_end:
                frames_.pop_back();
                Advance();
                break;
            case Event::key: {
                Frame& top = frames_.back();
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second) {
                    problem = Described(ChildPath(), "is given twice in one object");
                    return false;
                }
                break;
            }
            case Event::value:
                Advance();
                break;
        }
        return true;
    }

private:
    static std::string Described(const std::string& path, const std::string& reason) {
        return "field " + (path.empty() ? std::string("(top)") : path) + ": " + reason;
    }
    struct Frame {
        bool isObject;
        std::string path;
        std::set<std::string> keys;
        std::string key;
        size_t index;
    };
    std::string ChildPath() const {
        if (frames_.empty()) return {};
        const Frame& top = frames_.back();
        if (top.isObject) return top.path.empty() ? top.key : top.path + "." + top.key;
        return top.path + "[" + std::to_string(top.index) + "]";
    }
    void Advance() {
        if (!frames_.empty() && !frames_.back().isObject) ++frames_.back().index;
    }
    std::vector<Frame> frames_;
};

constexpr std::string_view kNotAFloat = "is not a finite number the game can hold";

// Casting a double beyond the float range is undefined, not infinity; such a number is refused.
bool FitsFloat(const nlohmann::json& number) {
    const double d = number.get<double>();
    return std::isfinite(d) && std::abs(d) <= static_cast<double>(FLT_MAX);
}

struct RefusedLayout {
    std::string problem;
};

}  // namespace

nlohmann::json LoadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": file is missing or unreadable");
    std::stringstream text;
    text << in.rdbuf();
    LayoutTracker keys;
    try {
        return nlohmann::json::parse(
            text.str(), [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                std::string problem;
                if (!keys.Step(event, parsed, problem)) throw RefusedLayout{problem};
                return true;
            });
    } catch (const RefusedLayout& r) {
        // For a repeated key the parser would keep the last one silently; a designer should
        // choose.
        throw ContentError(path + ": " + r.problem);
    } catch (const nlohmann::json::exception& e) {
        // Every kind of parser failure (syntax, a number too large for any type, bad text) is
        // the file's own problem, never the game's end.
        throw ContentError(path + ": not valid JSON (" + e.what() + ")");
    }
}

std::string Fields::FieldName(std::string_view key) const {
    if (path_.empty()) return std::string(key);
    if (key.empty()) return path_;
    return path_ + "." + std::string(key);
}

void Fields::Fail(std::string_view key, std::string_view reason) const {
    throw ContentError(file_ + ": field " + FieldName(key) + ": " + std::string(reason));
}

void Fields::FailHere(std::string_view reason) const {
    throw ContentError(file_ + ": field " + (path_.empty() ? std::string("(top)") : path_) + ": " +
                       std::string(reason));
}

bool Fields::Has(std::string_view key) const {
    return node_.is_object() && node_.contains(std::string(key));
}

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
    if (!v.is_number_integer()) Fail(key, "expected a whole number");
    // Refused rather than wrapped: 4294967396 must not read as 100.
    const bool fits = v.is_number_unsigned()
                          ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                          : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
    if (!fits) Fail(key, "is outside the whole numbers the game holds (-2147483648 to 2147483647)");
    return v.get<int>();
}

float Fields::Float(std::string_view key) const {
    const auto& v = Get(key);
    if (!v.is_number()) Fail(key, "expected a number");
    if (!FitsFloat(v)) Fail(key, kNotAFloat);
    return static_cast<float>(v.get<double>());
}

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
    if (!node_.is_array()) FailHere("expected a list");
    return node_.size();
}

Fields Fields::At(size_t index) const {
    if (!node_.is_array() || index >= node_.size()) FailHere("index out of range");
    return Fields(node_[index], file_, path_ + "[" + std::to_string(index) + "]");
}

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
