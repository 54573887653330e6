/*
 * Keeps one shared pointer to the field being typed into and passes SDL's text and key events on
 * to it. Attaching sets the pointer, turns SDL text input on and then tells the field; detaching
 * clears, turns off and tells in the same order. With no field attached, events are left
 * unconsumed.
 */
#include "ui/TextInput.h"

#include <SDL.h>

#include "ui/TextField.h"

namespace engine::ui {

TextField* TextInput::s_attached = nullptr;

namespace {
// Headless runs have no video subsystem; SDL's text input then has nothing to switch.
void setSDLTextInput(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}
}  // namespace

void TextInput::attach(TextField* field) {
    if (!field || field == s_attached) return;
    if (s_attached) detach(s_attached);
    s_attached = field;
    setSDLTextInput(true);
    field->didAttach();
}

void TextInput::detach(TextField* field) {
    if (!field || field != s_attached) return;
    // Cleared before didDetach runs, so an event callback that calls detach again returns at the
    // check above.
    s_attached = nullptr;
    setSDLTextInput(false);
    field->didDetach();
}

void TextInput::forget(TextField* field) {
    if (!field || field != s_attached) return;
    s_attached = nullptr;
    setSDLTextInput(false);
}

bool TextInput::handleSDLEvent(const SDL_Event& event) {
    if (!s_attached) return false;
    if (event.type == SDL_TEXTINPUT) {
        insertText(event.text.text);
        return true;
    }
    if (event.type != SDL_KEYDOWN) return false;
    // Letter keys also arrive as key-downs and return false here; their text comes separately as
    // SDL_TEXTINPUT.
    SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_BACKSPACE) deleteBackward();
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) pressReturn();
    else return false;
    return true;
}

void TextInput::insertText(const std::string& utf8) {
    if (s_attached) s_attached->insertText(utf8);
}

void TextInput::deleteBackward() {
    if (s_attached) s_attached->deleteBackward();
}

void TextInput::pressReturn() {
    if (s_attached) detach(s_attached);
}

}  // namespace engine::ui
