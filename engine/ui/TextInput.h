// TextInput: where typed text goes. At most one text field is attached at a time; the window's
// event loop hands SDL's text and key events to handleSDLEvent, which feeds that field.
#pragma once

#include <string>

union SDL_Event;

namespace engine::ui {

class TextField;

class TextInput {
public:
    /// Makes `field` the receiver (the previous one is detached) and starts SDL text input.
    static void attach(TextField* field);
    /// Detaches `field` if it is the receiver and stops SDL text input.
    static void detach(TextField* field);
    static TextField* getAttached() { return s_attached; }
    /// Drops `field` without telling it (it is being destroyed).
    static void forget(TextField* field);

    /// For the window's event loop: consumes SDL_TEXTINPUT and the Backspace / Return keys while a
    /// field is attached (true when consumed; the event should then go no further).
    static bool handleSDLEvent(const SDL_Event& event);

    /// Typed text (UTF-8) for the attached field; nothing happens without one.
    static void insertText(const std::string& utf8);
    static void deleteBackward();
    /// Return ends the input: the field is detached.
    static void pressReturn();

private:
    static TextField* s_attached;
};

}  // namespace engine::ui
