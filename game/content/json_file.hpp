#pragma once
// Reading authored JSON content with errors that name the file and the field, so a bad file
// stops start-up with one clear line instead of a half-built game.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/message_text.hpp"

namespace content {

// Its message is one line whatever text of the file it quotes.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message)
        : std::runtime_error(engine::OneLineText(message)) {}
};

// Parses a whole file; throws ContentError "FILE: reason" when it is missing, a folder, larger
// than engine::kMaxContentFileBytes, or malformed (any parser failure, a number no type holds, a
// key given twice in one object, lists or objects nested more than 64 deep).
nlohmann::json LoadJsonFile(const std::string& path);

// Field access that throws ContentError "FILE: field PATH: reason". Whole numbers outside int
// and numbers a float cannot hold are refused, never wrapped or made infinite.
class Fields {
public:
    Fields(const nlohmann::json& node, std::string file, std::string path = {})
        : node_(node), file_(std::move(file)), path_(std::move(path)) {}

    const nlohmann::json& Node() const { return node_; }
    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }

    bool Has(std::string_view key) const;
    std::string String(std::string_view key) const;
    int Int(std::string_view key) const;
    float Float(std::string_view key) const;
    bool Bool(std::string_view key) const;
    Fields Object(std::string_view key) const;
    Fields Array(std::string_view key) const;
    // For array nodes.
    size_t Size() const;
    Fields At(size_t index) const;
    // For array nodes: the entry at `index` as Float reads a field.
    float FloatAt(size_t index) const;

    std::string StringOr(std::string_view key, std::string fallback) const;
    int IntOr(std::string_view key, int fallback) const;
    float FloatOr(std::string_view key, float fallback) const;
    bool BoolOr(std::string_view key, bool fallback) const;

    [[noreturn]] void Fail(std::string_view key, std::string_view reason) const;
    [[noreturn]] void FailHere(std::string_view reason) const;

private:
    const nlohmann::json& Get(std::string_view key) const;
    std::string FieldName(std::string_view key) const;

    const nlohmann::json& node_;
    std::string file_;
    std::string path_;
};

}  // namespace content
