#include "engine/ui/text_field.hpp"

#include <algorithm>

#include "engine/core/input.hpp"

namespace engine {

namespace {

// The field that has the keyboard; one at a time.
Ref<TextField>& Focused() {
    static Ref<TextField> focused;
    return focused;
}

void DropLastCharacter(std::string& text) {
    // Continuation bytes of a UTF-8 character are 10xxxxxx.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty()) text.pop_back();
}

// The bytes of the UTF-8 character starting at `at`, by its lead byte (1 for a stray byte).
size_t CharacterLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

}  // namespace

bool TextField::IsFocused() const {
    return Focused().Get() == this;
}

void TextField::Focus() {
    if (!IsInteractable()) return;
    Focused() = this;
    Show();
}

void TextField::Blur() {
    if (!IsFocused()) return;
    Focused() = nullptr;
    Show();
}

void TextField::OnPointerClick(PointerEventData&) {
    Focus();
}

void TextField::OnDisable() {
    Blur();
    Selectable::OnDisable();
}

void TextField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    textComponent = map.Remap(textComponent);
}

void TextField::Update() {
    if (IsFocused()) {
        const InputState& input = Input::State();
        const std::string& typed = input.typedText();
        for (size_t at = 0; at < typed.size();) {
            const size_t length = CharacterLength(typed, at);
            // A pasted newline or tab is not part of a one-line text; a character that does not
            // fit whole is not typed at all.
            const bool control = static_cast<unsigned char>(typed[at]) < 0x20;
            if (!control && text.size() + length <= characterLimit) text.append(typed, at, length);
            at += length;
        }
        if (input.GetKeyDown("Backspace")) DropLastCharacter(text);
        if (input.GetKeyDown("Return") || input.GetKeyDown("Keypad Enter")) onSubmit.Invoke(text);
        if (input.GetKeyDown("Escape")) Blur();
    }
    Show();
}

void TextField::Show() {
    if (!textComponent) return;
    // The player's text is shown as typed: no tags.
    textComponent->richText = false;
    const bool empty = text.empty();
    textComponent->color = empty ? placeholderColor : textColor;
    std::string shown = empty ? placeholder : text;
    if (IsFocused()) shown = (empty ? std::string() : text) + "|";
    if (textComponent->text != shown) textComponent->text = shown;
}

}  // namespace engine
