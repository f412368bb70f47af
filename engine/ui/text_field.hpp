#pragma once
// A one-line box the player types into. A click gives it the keyboard (taking it from any other
// field); typed characters go on at its end, Backspace takes off the last character (a whole
// UTF-8 one), Return hands the text to onSubmit and Escape lets the keyboard go. It shows its
// text, or its placeholder while empty, in its text component, with a caret while it has the
// keyboard. Keys are read in Update, after the frame's input is in.

#include <string>

#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class TextField : public Selectable, public PointerClickHandler {
public:
    FLOATWELL_COPYABLE(TextField)

    std::string text;
    std::string placeholder;
    // Bytes the text may hold; typing stops there.
    size_t characterLimit = 1024;
    Ref<Text> textComponent;
    Color textColor = Color::Black();
    Color placeholderColor{0.5f, 0.5f, 0.55f, 1.f};
    UiEvent<const std::string&> onSubmit;

    bool IsFocused() const;
    void Focus();
    void Blur();

    void OnPointerClick(PointerEventData&) override;
    void Update() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void Show();
};

}  // namespace engine
