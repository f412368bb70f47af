#pragma once
// JSON text written straight into a buffer that is kept from one use to the next, so the event
// log writes its lines without touching the heap once the buffer has grown to the longest line.
//
// The text is what nlohmann's dump() writes for the same values, byte for byte: no spaces, keys in
// the order given, integers in decimal, other numbers in the library's shortest round-trip form
// ("1.0", "1.108700037002563"), a number that is not finite as null, text as UTF-8 with control
// characters escaped and every invalid byte sequence replaced by U+FFFD. Tools and tests compare
// lines, and some of them come from dump() (the analytics file, a test's expected line).
//
// Commas are placed by what was written last: a value or a key that follows a finished value gets
// one, so callers only open, name and close.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class JsonWriter {
public:
    explicit JsonWriter(size_t reserve = 4096);

    // Empties the text; the buffer keeps its size.
    void Clear() { text_.clear(); }
    std::string_view Text() const { return text_; }

    void BeginObject();
    void EndObject() { text_ += '}'; }
    void BeginArray();
    void EndArray() { text_ += ']'; }
    // The name of the next value in an object.
    void Key(std::string_view key);

    void String(std::string_view text);
    void Bool(bool value);
    void Null();
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Double(double value);
    // Any JSON value, written as the writer writes its own (an object's keys in its own order:
    // as given for an ordered one, sorted for a plain one).
    void Value(const nlohmann::ordered_json& value);
    void Value(const nlohmann::json& value);

    // Text appended as it is, outside the JSON (a line's newline).
    void Raw(std::string_view text) { text_ += text; }

private:
    template <typename JsonType>
    void AnyValue(const JsonType& value);
    void Separate();
    void Escaped(std::string_view text);

    std::string text_;
};

}  // namespace engine
