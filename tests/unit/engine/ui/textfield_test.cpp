// TextField and TextInput: a tap attaches, typed text (UTF-8) goes to the attached field only,
// Backspace removes whole characters, the maximum length counts characters, Return detaches.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/ui/TextField.h"
#include "engine/ui/TextInput.h"
#include "UiTestSupport.h"

using namespace engine;
using engine::ui::TextField;
using engine::ui::TextInput;

namespace {
struct TextFieldFixture : uitest::SceneFixture {
    TextField* field = TextField::create("タップしてテキストを入力...", "", 30);
    std::string events;
    void SetUp() override {
        uitest::SceneFixture::SetUp();
        field->ignoreContentAdaptWithSize(false);
        field->setContentSize({400, 60});
        field->setPosition(480, 850);
        field->addEventListener([this](Ref*, TextField::EventType type) {
            // Indexed by the enum's value, so the letters must stay in the order of
            // TextField::EventType.
            static const char kLetters[] = {'A', 'D', 'I', 'X'};
            events += kLetters[static_cast<int>(type)];
        });
        scene->addChild(field);
    }
    // Copies at most one byte less than the buffer holds, and the zeroed event supplies the
    // terminator. Longer text is cut by bytes, so test strings should be short.
    static SDL_Event textEvent(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
        return e;
    }
    static SDL_Event keyEvent(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return e;
    }
};
}  // namespace

TEST_F(TextFieldFixture, PlaceholderWhileEmpty) {
    EXPECT_EQ(field->getString(), "");
    // The placeholder is a matter of display; the field's own string stays empty.
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "タップしてテキストを入力...");
    field->setString("hello");
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "hello");
    field->setPasswordEnabled(true);
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "*****");
}

TEST_F(TextFieldFixture, TypingGoesToTheTappedFieldOnly) {
    // Nothing is attached yet, so the event is reported as not handled and its text goes nowhere.
    EXPECT_FALSE(TextInput::handleSDLEvent(textEvent("x")));
    EXPECT_EQ(field->getString(), "");
    h.tap({480, 850});
    ASSERT_TRUE(field->isAttached());
    EXPECT_TRUE(TextInput::handleSDLEvent(textEvent("ab")));
    EXPECT_TRUE(TextInput::handleSDLEvent(textEvent("あい")));
    EXPECT_EQ(field->getString(), "abあい");
    // Four characters, though the string holds 2 + 6 = 8 bytes in UTF-8. Backspace below likewise
    // takes off a whole three-byte character.
    EXPECT_EQ(field->getStringLength(), 4u);
    EXPECT_TRUE(TextInput::handleSDLEvent(keyEvent(SDLK_BACKSPACE)));
    EXPECT_EQ(field->getString(), "abあ");
    // A letter's key press is not used, as the letter itself arrives as a text event; using both
    // would type it twice.
    EXPECT_FALSE(TextInput::handleSDLEvent(keyEvent(SDLK_a)));
    EXPECT_TRUE(TextInput::handleSDLEvent(keyEvent(SDLK_RETURN)));
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(TextInput::handleSDLEvent(textEvent("z")));
    EXPECT_EQ(field->getString(), "abあ");
    // Tap, two insertions, Backspace, Return. An insertion counts once per event, however many
    // characters it brings, and the unhandled events add nothing.
    EXPECT_EQ(events, "AIIXD");
}

TEST_F(TextFieldFixture, OneLineWithinTheMaximumLength) {
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    field->attachWithIME();
    // The line break is dropped first and then the text is cut to three characters, so 語 still
    // fits.
    TextInput::insertText("日本\n語です");
    EXPECT_EQ(field->getString(), "日本語");
    TextInput::insertText("x");
    EXPECT_EQ(events, "AI");
    field->setString("line\r\nbreak");
    // Text set by code passes the same line break and length rules, but sends no event.
    EXPECT_EQ(field->getString(), "lin");
    // Backspace on an empty field does nothing.
    field->setString("");
    TextInput::deleteBackward();
    EXPECT_EQ(events, "AI");
}

TEST_F(TextFieldFixture, OnlyOneFieldIsAttached) {
    TextField* other = TextField::create("", "", 30);
    scene->addChild(other);
    field->attachWithIME();
    // Attaching a second field detaches the first, which gives the D in the log; the other field
    // has no listener here.
    other->attachWithIME();
    EXPECT_FALSE(field->isAttached());
    EXPECT_TRUE(other->isAttached());
    EXPECT_EQ(events, "AD");
    // Leaving the scene lets go of the keyboard.
    other->removeFromParent();
    EXPECT_EQ(TextInput::getAttached(), nullptr);
}

TEST_F(TextFieldFixture, DisabledFieldIgnoresTaps) {
    field->setEnabled(false);
    h.tap({480, 850});
    EXPECT_FALSE(field->isAttached());
    field->setEnabled(true);
    // The press starts on the field but ends at x 900, past its right edge at 680. That is no tap,
    // so the field stays detached.
    h.drag({480, 850}, {900, 850}, 2);
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(events, "");
}
