#pragma once

#include <QObject>

// Keeps Alt with a letter in a dialog for the dialog's mnemonics: a letter that no enabled, shown
// control of the dialog holds (its control greyed or hidden, or none has it) reaches no control,
// and so types nothing into the edit field that has the focus. Ctrl with Alt, as AltGr gives it
// on some keyboards, still types. The window program installs one on the application.
class CDialogMnemonicKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
