/*
 * Builds the texts shown for menu items. It turns key sequences into accelerator labels and
 * appends them after a TAB to an item's label. It looks up a command's default keys through the
 * command registry, and splits a string resource at its newlines into a status-bar prompt and a
 * menu text. One file-wide switch decides whether accelerators are appended at all.
 */
#include "menus/MenuText.h"

#include "menus/CommandRegistry.h"
#include "res/StringTable.h"

namespace menus {
namespace {
bool g_showAccelerators = true;

// The platform's keys of a standard action that a menu can name: combinations with a
// modifier (function keys of special keyboards are left out).
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key)
{
    QList<QKeySequence> keys;
    for (const QKeySequence& sequence : QKeySequence::keyBindings(key)) {
        // Empty sequences are skipped before indexing their first combination; only that first
        // combination's modifiers are tested.
        if (!sequence.isEmpty() && sequence[0].keyboardModifiers() != Qt::NoModifier)
            keys.append(sequence);
    }
    return keys;
}
} // namespace

bool ShowAccelerators()
{
    return g_showAccelerators;
}

void SetShowAccelerators(bool show)
{
    g_showAccelerators = show;
}

QString KeyText(const QKeySequence& key)
{
    if (key.isEmpty())
        return {};
    // Only the first combination of a chord is shown: for the sequence Ctrl+K, Ctrl+C the text is
    // built from Ctrl+K alone.
    const QKeyCombination combination = key[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QString text;
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    // The key is rebuilt without its modifiers, so NativeText supplies only the key's own name,
    // and the modifier words above keep their fixed spelling and order.
    text += QKeySequence(combination.key()).toString(QKeySequence::NativeText);
    return text;
}

QString AcceleratorText(const QList<QKeySequence>& keys)
{
    QStringList parts;
    for (const QKeySequence& key : keys) {
        const QString text = KeyText(key);
        // Keys that give empty text are dropped, so no stray separator appears: {Ctrl+N, empty}
        // joins to "Ctrl+N".
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(", "));
}

QString TextWithAccelerator(const QString& text, const QList<QKeySequence>& keys, bool opensSubMenu)
{
    const qsizetype tab = text.indexOf(u'\t');
    // Any accelerator already in the label is cut off first, so a call on its own output does not
    // double it: "Open\tCtrl+O" becomes "Open" before the new keys are added.
    QString result = tab < 0 ? text : text.left(tab);
    if (opensSubMenu || !g_showAccelerators)
        return result;
    const QString accelerator = AcceleratorText(keys);
    if (!accelerator.isEmpty())
        result += u'\t' + accelerator;
    return result;
}

QList<QKeySequence> DefaultAccelerators(unsigned commandId)
{
    const SCommandRegistration* command = CCommandRegistry::Instance().Find(commandId);
    if (!command)
        return {};
    // A standard action gets the platform's bindings at the time of the call; otherwise the
    // registration's own key list is returned. An unknown id gives no keys.
    return command->StandardKeys ? StandardKeys(*command->StandardKeys) : command->Keys;
}

QString LoadMenuText(unsigned stringId)
{
    const QString text = LoadString(stringId);
    const qsizetype newline = text.lastIndexOf(u'\n');
    // For "Open a file\nOpen" the menu text is "Open"; with several newlines only the text after
    // the last one is kept.
    return newline < 0 ? text : text.mid(newline + 1);
}

QString LoadPromptText(unsigned stringId)
{
    const QString text = LoadString(stringId);
    const qsizetype newline = text.indexOf(u'\n');
    // For the same string the prompt is "Open a file"; without a newline both functions return the
    // whole string.
    return newline < 0 ? text : text.left(newline);
}
} // namespace menus
