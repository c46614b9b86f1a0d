/*
 * Provides the window services with Qt widgets on the main window, whichever thread asks. Each
 * public call that touches windows goes through OnInterfaceThreadCall, which runs it at once on
 * the interface thread or queues it there from a worker and blocks until it returns. The private
 * Show and Ask methods do the widget work itself. A message box type is read as icon bits and
 * button bits, and the clicked button is mapped back to an answer code. The wait cursor and the
 * message pump keep nesting depths and do nothing off the interface thread.
 */
#include "shell/WidgetWindowServices.h"

#include "controls/ControlDialogs.h"
#include "controls/UPDialog.h"
#include "dialogs/ProgressDlg.h"
#include "dialogs/ReportDlg.h"
#include "platform/FormatString.h"
#include "platform/ViewState.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "shell/DesktopOpener.h"
#include "shell/ShellPanes.h"
#include "shell/ViewStates.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

#include <type_traits>

namespace {

// Whether the caller runs on the interface thread. A command run by a worker (the validation
// fixes) goes through the same steps as one of the interface thread, but the cursor, the event
// loop and the windows belong to the interface thread, which waits for the worker meanwhile
// inside a modal loop that keeps dispatching events.
bool OnInterfaceThread()
{
    // Without an application object there is no other thread to hand the call to, so the caller
    // counts as the interface thread and the call runs in place.
    return !qApp || QThread::currentThread() == qApp->thread();
}

// Runs the call on the interface thread and returns its result: at once there, queued to it
// from a worker, which waits until the call ran.
template <class Call> auto OnInterfaceThreadCall(Call&& call) -> decltype(call())
{
    using Result = decltype(call());
    // Capturing by reference is sound on both paths, because the blocking queued connection keeps
    // the worker waiting until the call has finished on the interface thread.
    if (OnInterfaceThread())
        return call();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(qApp, std::forward<Call>(call), Qt::BlockingQueuedConnection);
    } else {
        // The result must have a default value that the queued call then assigns; for
        // CaptureViewState this is an empty pointer, replaced by the snapshot.
        Result result{};
        QMetaObject::invokeMethod(
            qApp, [&result, &call] { result = call(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// A progress window as the core drives it, from whichever thread; the window goes with the
// object.
class CProgressWindow final : public IProgressWindow
{
public:
    // The dialog is held through a QPointer, so once its window is destroyed every call becomes a
    // no-op and GetPos answers 0.
    explicit CProgressWindow(CProgressDlg* dialog) : m_dialog(dialog) {}
    ~CProgressWindow() override
    {
        // The window is destroyed on the interface thread even when a worker releases the object.
        OnInterfaceThreadCall([this] {
            if (m_dialog)
                m_dialog->DestroyWindow();
        });
    }
    CProgressWindow(const CProgressWindow&) = delete;
    CProgressWindow& operator=(const CProgressWindow&) = delete;

    void SetPos(int position) override
    {
        OnInterfaceThreadCall([this, position] {
            if (m_dialog)
                m_dialog->SetPos(position);
        });
    }
    int GetPos() const override
    {
        return OnInterfaceThreadCall([this] { return m_dialog ? m_dialog->GetPos() : 0; });
    }
    void OffsetPos(int steps) override
    {
        OnInterfaceThreadCall([this, steps] {
            if (m_dialog)
                m_dialog->OffsetPos(steps);
        });
    }
    void SetPosToLast() override
    {
        OnInterfaceThreadCall([this] {
            if (m_dialog)
                m_dialog->SetPosToLast();
        });
    }
    void SetMessageText(const QString& text) override
    {
        OnInterfaceThreadCall([this, &text] {
            if (m_dialog)
                m_dialog->SetMessageText(text);
        });
    }

private:
    QPointer<CProgressDlg> m_dialog;
};

QMessageBox::Icon IconOf(unsigned type)
{
    // Only the bits of type & 0xF0 choose the icon, so button bits never change it; a value not
    // listed shows no icon.
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

QStringList NameFiltersFromFilter(const QString& filter)
{
    // For example, "All Files (*.*)|*.*||" splits into four parts, the two empty ones at the end
    // are dropped, and the one pair gives "All Files (*)". A name left at the end without patterns
    // is skipped, since the loop needs a part at i + 1.
    QStringList parts = filter.split(QLatin1Char('|'));
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        // The name's own pattern list, "(*.duv)", is rewritten from the patterns given.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open > 0 && name.endsWith(QLatin1Char(')')))
            name = name.left(open).trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        }
        filters << QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

CWidgetWindowServices::CWidgetWindowServices()
    : m_openUrl([](const QUrl& url) { return OpenWithDesktop(url); })
{
}

int CWidgetWindowServices::MessageBox(const QString& text, unsigned type)
{
    return OnInterfaceThreadCall([&] { return ShowMessageBox(text, type); });
}

int CWidgetWindowServices::ShowMessageBox(const QString& text, unsigned type)
{
    // The main window is the parent, or there is none once the frame is gone; plain text keeps any
    // markup in the message from being rendered.
    QMessageBox box(IconOf(type), QApplication::applicationName(), text, QMessageBox::NoButton,
                    m_mainWindow);
    box.setTextFormat(Qt::PlainText);
    struct SButton
    {
        QMessageBox::StandardButton Button;
        int Answer;
    };
    std::vector<SButton> buttons;
    // The bits of type & 0x0F choose the buttons; any value not listed gives Ok alone.
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNOCANCEL:
        buttons = {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    default:
        buttons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    for (const SButton& button : buttons)
        box.addButton(button.Button);
    // The first button is the default one.
    box.setDefaultButton(buttons.front().Button);
    box.exec();
    // When the box is closed without a button, clickedButton is null and maps to NoButton, which
    // matches none of the buttons.
    const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
    for (const SButton& button : buttons) {
        if (button.Button == chosen)
            return button.Answer;
    }
    // Closed without a button: Cancel where there is one, else the only or last button.
    const bool hasCancel = (type & 0x0F) == MB_OKCANCEL || (type & 0x0F) == MB_YESNOCANCEL;
    // So a Yes/No box closed this way answers IDNO, and a plain box answers IDOK.
    return hasCancel ? IDCANCEL : buttons.back().Answer;
}

std::unique_ptr<IProgressWindow>
CWidgetWindowServices::CreateProgressDlg(const QString& caption, const QString& text, int range)
{
    // The dialog is made on the interface thread, with the main window as parent; its wrapper may
    // then be driven and released from any thread.
    return std::make_unique<CProgressWindow>(OnInterfaceThreadCall(
        [&] { return ::CreateProgressDlg(caption, text, range, m_mainWindow); }));
}

void CWidgetWindowServices::ShowReport(const QString& title, int kind, const QString& html)
{
    OnInterfaceThreadCall([&] { ShowReportDlg(title, kind, html, m_mainWindow); });
}

void CWidgetWindowServices::CloseCampaignReports()
{
    OnInterfaceThreadCall([] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* report = qobject_cast<CReportDlg*>(window);
            // Reports of kind REPORT_OTHER stay open; every other kind is closed.
            if (report && report->GetReportKind() != REPORT_OTHER)
                report->close();
        }
    });
}

void CWidgetWindowServices::BeginWaitCursor()
{
    if (!OnInterfaceThread())
        return;
    // Only the outermost Begin sets the override cursor and nested pairs just count: Begin, Begin,
    // End leaves the wait cursor up at depth 1.
    if (m_waitDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CWidgetWindowServices::EndWaitCursor()
{
    if (!OnInterfaceThread())
        return;
    // An End without a matching Begin finds depth 0 and restores nothing.
    if (m_waitDepth > 0 && --m_waitDepth == 0)
        QApplication::restoreOverrideCursor();
}

void CWidgetWindowServices::PumpMessages()
{
    // A worker pumps nothing here, because the interface thread is already dispatching events in
    // its modal wait.
    if (!OnInterfaceThread())
        return;
    // The depth stays raised while events are dispatched, so IsPumping is true for anything
    // handled inside, nested pumps included.
    ++m_pumpDepth;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --m_pumpDepth;
}

std::unique_ptr<CViewState> CWidgetWindowServices::CaptureViewState()
{
    // The panes are widgets, so they are read on the interface thread; with no panes, every field
    // of the snapshot says none.
    return OnInterfaceThreadCall([this] { return ::CaptureViewState(Panes()); });
}

QString CWidgetWindowServices::ChooseFileToOpen(const QString& filter,
                                                const QString& defaultExtension)
{
    return OnInterfaceThreadCall([&] { return AskFileToOpen(filter, defaultExtension); });
}

QString CWidgetWindowServices::AskFileToOpen(const QString& filter, const QString& defaultExtension)
{
    QFileDialog dialog(m_mainWindow);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFiltersFromFilter(filter));
    dialog.setDefaultSuffix(defaultExtension);
    SizeFileChooser(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString CWidgetWindowServices::ChooseFileToSave(const QString& initialPath, const QString& filter,
                                                const QString& defaultExtension)
{
    return OnInterfaceThreadCall(
        [&] { return AskFileToSave(initialPath, filter, defaultExtension); });
}

QString CWidgetWindowServices::AskFileToSave(const QString& initialPath, const QString& filter,
                                             const QString& defaultExtension)
{
    QFileDialog dialog(m_mainWindow);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFiltersFromFilter(filter));
    dialog.setDefaultSuffix(defaultExtension);
    // A given path opens the chooser in its folder, with its file name already filled in.
    if (!initialPath.isEmpty()) {
        const QFileInfo initial(initialPath);
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    SizeFileChooser(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString CWidgetWindowServices::ChooseFolder(const QString& title, const QString& startFolder)
{
    return OnInterfaceThreadCall(
        [&] { return QFileDialog::getExistingDirectory(m_mainWindow, title, startFolder); });
}

int CWidgetWindowServices::RunProgressDialog(const QString& caption, bool allowCancel,
                                             int upperBound, CUPDialogUserProcData& data)
{
    return OnInterfaceThreadCall([&] {
        // The dialog is given data.Proc and data.UserParam, and its DoModal answer is returned
        // unchanged.
        CUPDialog dialog(m_mainWindow, data.Proc, data.UserParam, caption, allowCancel, upperBound);
        return dialog.DoModal();
    });
}

void CWidgetWindowServices::OpenFolder(const QString& path)
{
    // The opener runs on the interface thread; when it answers false, the warning follows, and
    // MessageBox shows that warning on the interface thread itself.
    if (OnInterfaceThreadCall([&] { return m_openUrl(QUrl::fromLocalFile(path)); }))
        return;
    MessageBox(FormatString(LoadString(IDS_FOLDER_NOT_OPENED), {path}), MB_OK | MB_ICONWARNING);
}
