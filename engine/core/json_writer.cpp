#include "engine/core/json_writer.hpp"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD, as UTF-8

// The continuation bytes a UTF-8 lead byte asks for, and the range its first continuation byte
// must fall in (the ranges rule out overlong forms, surrogates and code points past U+10FFFF).
struct Lead {
    int continuations = -1;  // -1: not a lead byte
    unsigned char low = 0x80, high = 0xBF;
};

Lead LeadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {1};
    if (b == 0xE0) return {2, 0xA0, 0xBF};
    if (b == 0xED) return {2, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {2};
    if (b == 0xF0) return {3, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {3};
    if (b == 0xF4) return {3, 0x80, 0x8F};
    return {};
}

}  // namespace

JsonWriter::JsonWriter(size_t reserve) {
    text_.reserve(reserve);
}

void JsonWriter::Separate() {
    if (text_.empty()) return;
    const char last = text_.back();
    if (last != '{' && last != '[' && last != ':') text_ += ',';
}

void JsonWriter::BeginObject() {
    Separate();
    text_ += '{';
}

void JsonWriter::BeginArray() {
    Separate();
    text_ += '[';
}

void JsonWriter::Key(std::string_view key) {
    Separate();
    Escaped(key);
    text_ += ':';
}

void JsonWriter::String(std::string_view text) {
    Separate();
    Escaped(text);
}

void JsonWriter::Bool(bool value) {
    Separate();
    text_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    Separate();
    text_ += "null";
}

void JsonWriter::Int(int64_t value) {
    Separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
}

void JsonWriter::UInt(uint64_t value) {
    Separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) return Null();
    Separate();
    // The library's own shortest round-trip digits: std::to_chars picks the same value but not
    // always the same form ("1" where the library writes "1.0", "1e+16" against "1e16").
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, static_cast<size_t>(end - digits));
}

void JsonWriter::Value(const nlohmann::ordered_json& value) {
    AnyValue(value);
}

void JsonWriter::Value(const nlohmann::json& value) {
    AnyValue(value);
}

template <typename JsonType>
void JsonWriter::AnyValue(const JsonType& value) {
    using T = typename JsonType::value_t;
    switch (value.type()) {
        case T::object:
            BeginObject();
            for (const auto& [key, item] : value.items()) {
                Key(key);
                AnyValue(item);
            }
            EndObject();
            return;
        case T::array:
            BeginArray();
            for (const auto& item : value) AnyValue(item);
            EndArray();
            return;
        case T::string:
            return String(value.template get_ref<const std::string&>());
        case T::boolean:
            return Bool(value.template get<bool>());
        case T::number_integer:
            return Int(value.template get<int64_t>());
        case T::number_unsigned:
            return UInt(value.template get<uint64_t>());
        case T::number_float:
            return Double(value.template get<double>());
        case T::null:
        case T::binary:
        case T::discarded:
            return Null();
    }
}

// Quoted, with the escapes the library writes. A byte that cannot continue the sequence it is in
// ends that sequence with one U+FFFD and is read again on its own, as the library does, so the
// same damaged text gives the same line whichever writer wrote it.
void JsonWriter::Escaped(std::string_view text) {
    text_ += '"';
    size_t accepted = text_.size();  // where the last whole character ended
    int pending = 0;                 // continuation bytes still to come
    unsigned char low = 0x80, high = 0xBF;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (pending > 0) {
            if (b >= low && b <= high) {
                text_ += static_cast<char>(b);
                low = 0x80;
                high = 0xBF;
                if (--pending == 0) accepted = text_.size();
                ++i;
                continue;
            }
            text_.resize(accepted);
            text_ += kReplacement;
            accepted = text_.size();
            pending = 0;
            continue;  // the same byte, as the start of what follows
        }
        ++i;
        if (b < 0x80) {
            switch (b) {
                case '"':
                    text_ += "\\\"";
                    break;
                case '\\':
                    text_ += "\\\\";
                    break;
                case '\b':
                    text_ += "\\b";
                    break;
                case '\t':
                    text_ += "\\t";
                    break;
                case '\n':
                    text_ += "\\n";
                    break;
                case '\f':
                    text_ += "\\f";
                    break;
                case '\r':
                    text_ += "\\r";
                    break;
                default:
                    if (b <= 0x1F) {
                        static constexpr char kHex[] = "0123456789abcdef";
                        text_ += "\\u00";
                        text_ += kHex[b >> 4];
                        text_ += kHex[b & 0xF];
                    } else {
                        text_ += static_cast<char>(b);
                    }
            }
            accepted = text_.size();
            continue;
        }
        const Lead lead = LeadOf(b);
        if (lead.continuations < 0) {
            text_ += kReplacement;
            accepted = text_.size();
            continue;
        }
        text_ += static_cast<char>(b);
        pending = lead.continuations;
        low = lead.low;
        high = lead.high;
    }
    if (pending > 0) {
        text_.resize(accepted);
        text_ += kReplacement;
    }
    text_ += '"';
}

}  // namespace engine
