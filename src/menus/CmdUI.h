#pragma once

#include <QString>

#include <optional>

// What an update handler sets for its command: enabled, checked (a check or a radio mark) and
// the item's text. Whatever the handler leaves alone stays as it was, except that a command
// whose update handlers leave its enabling alone is enabled exactly when some handler runs it.
class CCmdUI
{
public:
    explicit CCmdUI(unsigned id) : m_nID(id) {}

    void Enable(bool enable = true) { m_enable = enable; }
    // 0 unchecked, 1 checked, 2 indeterminate (shown checked).
    void SetCheck(int check = 1) { m_check = check; }
    // A radio mark instead of a check mark, on or off.
    void SetRadio(bool on = true) { m_radio = on; }
    // The item's text without accelerator; the accelerator text is added to it.
    void SetText(const QString& text) { m_text = text; }

    const unsigned m_nID;
    std::optional<bool> m_enable;
    std::optional<int> m_check;
    std::optional<bool> m_radio;
    std::optional<QString> m_text;
};
