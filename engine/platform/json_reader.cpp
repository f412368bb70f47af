#include "engine/platform/json_reader.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/message_text.hpp"

namespace engine {

namespace {

using Json = nlohmann::json;

// Builds the document as the parser reads it. The library's own parse with a callback, which we
// would need to watch the nesting and the keys, looks back over a whole list each time one of
// its objects ends, so its time grows with the square of the list: a script of 300000 steps took
// 13 seconds. Here every event costs the same whatever came before it.
class CheckedBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit CheckedBuilder(bool refuseRepeatedKeys) : refuseRepeatedKeys_(refuseRepeatedKeys) {}

    Json TakeDocument() { return std::move(root_); }
    const std::string& Problem() const { return problem_; }

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(Json::binary(value)); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        Frame& object = open_.back();
        object.key = std::move(key);
        if (refuseRepeatedKeys_ && object.container->contains(object.key))
            return Refuse("is given twice in one object");
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const Json::exception& e) override {
        problem_ = "not valid JSON (" + ShortenedParserMessage(e.what()) + ")";
        return false;
    }

private:
    // The parser quotes the whole token it stopped at, which may be a text of millions of
    // characters: that quote is cut short like any other value.
    static std::string ShortenedParserMessage(std::string_view message) {
        for (std::string_view marker : {"last read: '", "parsing '"}) {
            const size_t start = message.find(marker);
            if (start == std::string_view::npos) continue;
            const size_t from = start + marker.size();
            size_t to = message.find("'; expected ", from);
            if (to == std::string_view::npos) to = message.rfind('\'');
            if (to == std::string_view::npos || to < from) break;
            return OneLineText(message.substr(0, from)) + Excerpt(message.substr(from, to - from)) +
                   OneLineText(message.substr(to));
        }
        return OneLineText(message);
    }

    struct Frame {
        Json* container;
        std::string key;  // objects: the key read last, whose value comes or is being read
    };

    // Where the next value goes: the root, the end of the open list, or the open object's key.
    Json* Place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& frame = open_.back();
        if (frame.container->is_array()) {
            frame.container->push_back(std::move(value));
            return &frame.container->back();
        }
        Json& slot = (*frame.container)[frame.key];
        slot = std::move(value);
        return &slot;
    }

    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }

    // Elements of an open list or object never move while it is open: only the innermost
    // container grows, and its own slot in its parent stays where it is.
    bool Open(Json container) {
        if (open_.size() >= kMaxJsonDepth)
            return Refuse("is nested more than " + std::to_string(kMaxJsonDepth) +
                          " lists or objects deep");
        Json* placed = Place(std::move(container));
        open_.push_back({placed, {}});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    // The field the next value would fill, as a path ("songs[3].price"), built only for a
    // message.
    std::string NextFieldPath() const {
        std::string path;
        for (size_t i = 0; i < open_.size(); ++i) {
            const Frame& frame = open_[i];
            if (frame.container->is_array()) {
                // An outer list's open child is its last entry; the innermost list's next value
                // comes after its last.
                const size_t inner = i + 1 < open_.size() ? 1 : 0;
                path += "[" + std::to_string(frame.container->size() - inner) + "]";
            } else {
                path += (path.empty() ? "" : ".") + Excerpt(frame.key);
            }
        }
        return path.empty() ? "(top)" : path;
    }

    bool Refuse(std::string reason) {
        problem_ = "field " + NextFieldPath() + ": " + reason;
        return false;
    }

    bool refuseRepeatedKeys_;
    Json root_;
    std::vector<Frame> open_;
    std::string problem_;
};

std::string SizeText(std::uintmax_t bytes) {
    if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

Json ParseJsonText(std::string_view text, bool refuseRepeatedKeys) {
    CheckedBuilder builder(refuseRepeatedKeys);
    if (!Json::sax_parse(text, &builder)) throw JsonFileError(builder.Problem());
    return builder.TakeDocument();
}

Json ReadJsonFile(const std::string& path, const JsonFileLimits& limits) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) throw JsonFileError("is a folder, not a file");
    const std::uintmax_t bytes = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
    if (!ec && bytes > limits.maxBytes)
        throw JsonFileError("is " + std::to_string(bytes) + " bytes; " + std::string(limits.what) +
                            " may be at most " + SizeText(limits.maxBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonFileError("file is missing or unreadable");
    // Read in pieces, stopping one byte past the limit: a file that grew since its size was
    // taken, or a device that never ends (a pipe, /dev/zero), is refused on what it gave.
    std::string text;
    text.reserve(static_cast<size_t>(std::min(bytes, limits.maxBytes)) + 1);
    char piece[1 << 16];
    while (text.size() <= limits.maxBytes && in.read(piece, sizeof piece).gcount() > 0)
        text.append(piece, static_cast<size_t>(in.gcount()));
    if (in.bad()) throw JsonFileError("file is missing or unreadable");
    if (text.size() > limits.maxBytes)
        throw JsonFileError("is more than " + SizeText(limits.maxBytes) + "; " +
                            std::string(limits.what) + " may be at most that");
    return ParseJsonText(text, limits.refuseRepeatedKeys);
}

}  // namespace engine
