// TextField: one line of text input. A tap attaches it to the keyboard (TextInput); typed text
// is appended, Backspace removes the last character, Return detaches. While empty it shows
// the placeholder in the placeholder colour.
#pragma once

#include <functional>
#include <string>

#include "render/Label.h"
#include "ui/Widget.h"

namespace engine::ui {

class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using ccTextFieldCallback = std::function<void(Ref*, EventType)>;

    /// Use create(); the constructor is public only so create helpers can reach it.
    TextField() = default;
    ~TextField() override;
    static TextField* create();
    /// `fontFile` "" is the default font.
    static TextField* create(const std::string& placeholder, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& placeholder, const std::string& fontFile, float fontSize);

    /// Line breaks are dropped and the maximum length applies.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setFontSize(float size);
    float getFontSize() const { return m_label->getFontSize(); }
    void setFontName(const std::string& fontFile);

    /// Maximum number of characters (UTF-8 code points) while enabled.
    void setMaxLengthEnabled(bool enabled) { m_maxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return m_maxLengthEnabled; }
    void setMaxLength(int length) { m_maxLength = length; }
    int getMaxLength() const { return m_maxLength; }
    /// Shows one '*' per character.
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return m_passwordEnabled; }
    /// Characters (code points) in the text.
    size_t getStringLength() const;

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const;
    void addEventListener(ccTextFieldCallback callback) { m_eventCallback = std::move(callback); }
    Label* getVirtualRenderer() const { return m_label; }

    /// TextInput calls these.
    void insertText(const std::string& utf8);
    void deleteBackward();
    void didAttach() { notify(EventType::ATTACH_WITH_IME); }
    void didDetach() { notify(EventType::DETACH_WITH_IME); }

    void onTouchEnded(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    void onSizeChanged() override;
    Size getVirtualRendererSize() const override;

private:
    void refreshLabel();
    void notify(EventType type);
    std::string limited(const std::string& text) const;

    Label* m_label = nullptr;
    std::string m_text;
    std::string m_placeholder;
    Color4B m_textColor{255, 255, 255, 255};
    Color4B m_placeholderColor{160, 160, 160, 255};
    bool m_maxLengthEnabled = false;
    int m_maxLength = 0;
    bool m_passwordEnabled = false;
    ccTextFieldCallback m_eventCallback;
};

}  // namespace engine::ui
