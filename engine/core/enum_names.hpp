#pragma once
// Enumerations whose names are data (store keys, analytics names, content fields) are declared
// from one X-macro list, so an enumerator and its text can never drift apart.
//
//   #define MY_ENUM(X) X(FIRST, 0) X(SECOND, 1)
//   FLOATWELL_ENUM(MyEnum, int, MY_ENUM)
//
// gives `enum class MyEnum : int`, `std::string_view EnumName(MyEnum)` ("" for a value outside
// the list) and `std::optional<MyEnum> ParseMyEnum(std::string_view)`.
//
// Where the text is not the enumerator's own name (a store key kept as the first release spelt
// it), the list spells it out: X(ACCESSORY_PART_INDEX, 63, "ACCESORY_PART_INDEX"), declared with
// FLOATWELL_SPELLED_ENUM.

#include <optional>
#include <string_view>

#define FLOATWELL_ENUM_ENTRY_(name, value) name = value,
#define FLOATWELL_ENUM_CASE_(name, value) \
    case decltype(e)::name:               \
        return #name;
#define FLOATWELL_ENUM_PARSE_(name, value) \
    if (text == #name) return Enum_::name;

#define FLOATWELL_SPELLED_ENTRY_(name, value, text) name = value,
#define FLOATWELL_SPELLED_CASE_(name, value, text) \
    case decltype(e)::name:                        \
        return text;
#define FLOATWELL_SPELLED_PARSE_(name, value, text) \
    if (text == std::string_view(text_)) return Enum_::name;

#define FLOATWELL_SPELLED_ENUM(Enum, Underlying, LIST)               \
    enum class Enum : Underlying { LIST(FLOATWELL_SPELLED_ENTRY_) }; \
    inline std::string_view EnumName(Enum e) {                       \
        switch (e) { LIST(FLOATWELL_SPELLED_CASE_) }                 \
        return {};                                                   \
    }                                                                \
    inline std::optional<Enum> Parse##Enum(std::string_view text_) { \
        using Enum_ = Enum;                                          \
        LIST(FLOATWELL_SPELLED_PARSE_)                               \
        return std::nullopt;                                         \
    }

#define FLOATWELL_ENUM(Enum, Underlying, LIST)                      \
    enum class Enum : Underlying { LIST(FLOATWELL_ENUM_ENTRY_) };   \
    inline std::string_view EnumName(Enum e) {                      \
        switch (e) { LIST(FLOATWELL_ENUM_CASE_) }                   \
        return {};                                                  \
    }                                                               \
    inline std::optional<Enum> Parse##Enum(std::string_view text) { \
        using Enum_ = Enum;                                         \
        LIST(FLOATWELL_ENUM_PARSE_)                                 \
        return std::nullopt;                                        \
    }
