#pragma once
// A one-line text control: draws its text centred in its rectangle with the
// font named by the control attribute "Font name" and, while editable, takes
// the characters the engine reports as typed (letters, digits and,
// optionally, a few separators), deletes with Backspace and fires the action
// on Enter. There is no keyboard focus: every editable field reads the same
// character. Every change of the text is announced as "TextChanged".
#include <cstdint>
#include <string>

#include "Framework/GUI/GUIControl.h"

class CTextField : public CGUIControl
{
  public:
    enum
    {
        FieldEditable = 1u << 0,
        FieldAcceptsSeparators = 1u << 1,
    };

    CTextField();
    ~CTextField() override;

    void Update(float dt) override;
    void Render() override;
    // Clicking a text field never fires its action.
    void OnLeftButton(bool down) override;

    const std::string& GetText() const { return m_text; }
    // Nothing happens when text equals the current text; otherwise the text
    // is replaced and "TextChanged" (this field as its object) is dispatched
    // through the notification center at once. Returns whether it changed.
    // Typing and Backspace come here.
    bool SetText(const std::string& text);
    bool IsEditable() const { return (m_fieldFlags & FieldEditable) != 0; }
    void SetEditable(bool editable);
    int GetMaxLength() const { return m_maxLength; }
    // A text that is already longer stays as it is.
    void SetMaxLength(int length) { m_maxLength = length; }
    bool GetAcceptsSeparatorCharacters() const { return (m_fieldFlags & FieldAcceptsSeparators) != 0; }
    void SetAcceptsSeparatorCharacters(bool accepts);

    // One typed character as Update handles it (0 and 27 do nothing, 8 deletes
    // the last character, 13 sends the action).
    void HandleChar(int c);
    // Whether c is a letter, a digit, or a separator the field accepts.
    bool AcceptsChar(int c) const;

  protected:
    uint32_t m_fieldFlags;
    std::string m_text;
    int m_maxLength;
};
