// The one-line text box: a tap gives it the keyboard, what is typed goes on at its end, a whole
// character at a time (Backspace takes off a whole UTF-8 character, and one that does not fit
// the limit is not typed), Return hands the text on, and the placeholder shows while it is empty.

#include <gtest/gtest.h>

#include "engine/ui/event_system.hpp"
#include "engine/ui/text_field.hpp"
#include "tests/ui/ui_test_support.hpp"

using namespace engine;
using uitest::UiFixture;

namespace {

class TextFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        EnsureEventSystem(rt);
        Canvas* canvas = ui::MakeCanvas("Form");
        Image* box = ui::MakePanel(&canvas->gameObject(), "Box", Color::White());
        ui::Rect(box)->Place({0.5f, 0.5f}, {0, 0}, {600, 100});
        shown = ui::MakeText(&box->gameObject(), "Text", "");
        field = box->gameObject().AddComponent<TextField>();
        field->textComponent = shown;
        field->placeholder = "Path of a music file";
        field->onSubmit.AddListener([this](const std::string& t) { submitted.push_back(t); });
        Frame();
    }
    void Type(const std::string& text) {
        rt.input().TypeText(text);
        Frame();
    }
    void Key(const std::string& key) {
        rt.input().KeyDown(key);
        Frame();
        rt.input().KeyUp(key);
        Frame();
    }

    Text* shown = nullptr;
    TextField* field = nullptr;
    std::vector<std::string> submitted;
};

TEST_F(TextFieldTest, TypingGoesToTheFieldOnlyOnceItIsTapped) {
    EXPECT_EQ(shown->text, "Path of a music file");
    Type("lost");
    EXPECT_EQ(field->text, "");
    TapCentre(field);
    EXPECT_TRUE(field->IsFocused());
    Type("/music/a.mp3");
    EXPECT_EQ(field->text, "/music/a.mp3");
    EXPECT_EQ(shown->text, "/music/a.mp3|");
    Key("Return");
    EXPECT_EQ(submitted, std::vector<std::string>{"/music/a.mp3"});
    Key("Escape");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(shown->text, "/music/a.mp3");
}

TEST_F(TextFieldTest, EditsTakeWholeCharacters) {
    TapCentre(field);
    // "Café" then a tab and a newline that a paste might carry, then a three-byte character.
    Type("Caf\xC3\xA9\t\n\xE2\x99\xAA");
    EXPECT_EQ(field->text, "Caf\xC3\xA9\xE2\x99\xAA");
    Key("Backspace");
    EXPECT_EQ(field->text, "Caf\xC3\xA9");
    Key("Backspace");
    EXPECT_EQ(field->text, "Caf");
    field->characterLimit = 4;
    // The two-byte character does not fit in the one byte left; the next one-byte one does.
    Type("\xC3\xA9x");
    EXPECT_EQ(field->text, "Cafx");
}

}  // namespace
