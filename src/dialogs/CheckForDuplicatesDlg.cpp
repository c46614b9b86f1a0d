/*
 * Runs a duplicate search on a worker thread once the dialog is first shown, then lists each
 * question group and each response group as one ticked row, and folds the ticked groups into a
 * single composite command. showEvent marks the search as under way and defers StartSearch to the
 * event loop. StartSearch opens a progress window and launches the thread, whose reports travel
 * through the relay's queued signals to the progress window and finally to OnSearchFinished, which
 * stores the results, fills both lists, joins the thread and unlocks the controls. Row i of each
 * list stays tied to group i of m_results, and OnConsolidate relies on that. m_searching blocks
 * closing and consolidation until the search ends.
 */
#include "dialogs/CheckForDuplicatesDlg.h"

#include "commands/DuplicateCommands.h"
#include "commands/MetaCommands.h"
#include "controls/XListCtrl.h"
#include "dialogs/DialogControls.h"
#include "dialogs/ProgressDlg.h"
#include "model/Campaign.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "platform/AppServices.h"
#include "platform/ViewState.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Returns the item whose member function id gives the smallest value; the comparison is strict, so
// a tie keeps the earliest item. With ids 7, 3, 3 the first item with 3 wins. The list must not be
// empty, since the scan starts from first().
template <class T, class Id> T* Lowest(const QList<T*>& items, Id id)
{
    T* lowest = items.first();
    for (T* item : items)
        if ((item->*id)() < (lowest->*id)())
            lowest = item;
    return lowest;
}

// A row counts only while it is enabled and its column 0 checkbox is in state 1; consolidated rows
// are disabled, so later passes skip them.
bool IsTickedAndEnabled(const CXListCtrl& list, int row)
{
    return list.GetEnabled(row) && list.GetCheckbox(row, 0) == 1;
}

} // namespace

// Carries the worker's reports to the interface thread: it lives there, and the worker only
// emits its signals, which reach the dialog queued.
class CDuplicateSearchRelay : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void RangeSet(int range);
    void Advanced(int steps);
    void Finished(const SDuplicateSearchResults& results);
};

CCheckForDuplicatesDlg::CCheckForDuplicatesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Duplicates"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setProperty("controlId", int(IDD));
    setSizeGripEnabled(true);

    m_questionList = MakeControl<CXListCtrl>(IDC_QUESTION_GROUPS);
    m_questionList->SetGridLines(true);
    m_questionList->InsertColumn(QuestionColumnCheck, QString(), -1, Qt::AlignHCenter);
    m_questionList->InsertColumn(QuestionColumnName, tr("Question"));
    m_questionList->InsertColumn(QuestionColumnCount, LoadString(IDS_COUNT));
    m_questionList->SetColumnWidthPercents({10, 78});
    m_responseList = MakeControl<CXListCtrl>(IDC_RESPONSE_GROUPS);
    m_responseList->SetGridLines(true);
    m_responseList->InsertColumn(ResponseColumnCheck, QString(), -1, Qt::AlignHCenter);
    m_responseList->InsertColumn(ResponseColumnCaption, tr("Response"));
    m_responseList->InsertColumn(ResponseColumnQuestion, tr("Question"));
    m_responseList->InsertColumn(ResponseColumnCount, LoadString(IDS_COUNT));
    m_responseList->SetColumnWidthPercents({10, 40, 38});

    auto* questionsLabel = new QLabel(tr("Duplicate &questions:"));
    questionsLabel->setBuddy(m_questionList);
    auto* responsesLabel = new QLabel(tr("Duplicate &responses:"));
    responsesLabel->setBuddy(m_responseList);
    m_consolidate = MakeControl<QPushButton>(IDC_CONSOLIDATE, tr("C&onsolidate"));
    m_close = MakeControl<QPushButton>(IDC_CLOSE, tr("Close"));
    m_close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_consolidate);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(questionsLabel);
    layout->addWidget(m_questionList, 1);
    layout->addSpacing(4);
    layout->addWidget(responsesLabel);
    layout->addWidget(m_responseList, 1);
    m_outcome = new QLabel;
    m_outcome->setObjectName(QStringLiteral("OutcomeLine"));
    m_outcome->hide();
    layout->addWidget(m_outcome);
    layout->addWidget(MakeSeparator(IDC_STATUS_LINE));
    layout->addLayout(buttons);
    resize(560, 480);

    // Close goes through accept, which refuses while the search runs.
    connect(m_close, &QPushButton::clicked, this, &CCheckForDuplicatesDlg::accept);
    connect(m_consolidate, &QPushButton::clicked, this, &CCheckForDuplicatesDlg::OnConsolidate);
    // Ticking a box or clicking a header can change which rows are ticked, so either one
    // re-evaluates Consolidate.
    for (CXListCtrl* list : {m_questionList, m_responseList}) {
        connect(list, &CXListCtrl::CheckboxClicked, this,
                &CCheckForDuplicatesDlg::UpdateConsolidateButton);
        connect(list, &CXListCtrl::HeaderClicked, this,
                &CCheckForDuplicatesDlg::UpdateConsolidateButton);
    }

    // The relay is a child of the dialog and lives on the interface thread. The worker only emits
    // on it, and the queued connections below run the handlers on the dialog's thread.
    m_relay = new CDuplicateSearchRelay(this);
    connect(
        m_relay, &CDuplicateSearchRelay::RangeSet, this,
        [this](int range) {
            // m_progress is a QPointer, so once the progress window is gone, reports are dropped
            // instead of reaching a destroyed object.
            if (m_progress)
                m_progress->SetRange(range);
        },
        Qt::QueuedConnection);
    connect(
        m_relay, &CDuplicateSearchRelay::Advanced, this,
        [this](int steps) {
            if (m_progress)
                m_progress->OffsetPos(steps);
        },
        Qt::QueuedConnection);
    connect(m_relay, &CDuplicateSearchRelay::Finished, this,
            &CCheckForDuplicatesDlg::OnSearchFinished, Qt::QueuedConnection);

    // The question list, Close and Consolidate stay disabled until OnSearchFinished enables the
    // first two and recomputes the third.
    m_questionList->setEnabled(false);
    m_close->setEnabled(false);
    m_consolidate->setEnabled(false);
}

CCheckForDuplicatesDlg::~CCheckForDuplicatesDlg()
{
    // The worker holds pointers to m_stop and m_relay. Raising the flag and joining before the
    // members are destroyed keeps the thread from touching them afterwards.
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CCheckForDuplicatesDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog can be hidden and shown again; m_started makes the search run only once.
    if (m_started)
        return;
    // The search counts from now on, so that nothing ends the dialog before it is over; it
    // starts once the dialog is up.
    m_started = true;
    m_searching = true;
    // A zero-delay timer runs StartSearch from the event loop, after the show has completed.
    QTimer::singleShot(0, this, &CCheckForDuplicatesDlg::StartSearch);
}

void CCheckForDuplicatesDlg::StartSearch()
{
    // The wait cursor lives in an optional so that OnSearchFinished can drop it by resetting it.
    m_waitCursor.emplace();
    // 100 is only a starting range; the worker's first SetRange report replaces it.
    m_progress = CreateProgressDlg(LoadString(IDS_CHECKING_FOR_DUPLICATES),
                                   LoadString(IDS_CHECKING_DUPLICATE_QUESTIONS), 100, this);
    const IWaveApp* app = GetWaveApp();
    const pelko_wave::CCampaign* campaign = app ? app->GetCampaign() : nullptr;
    CDuplicateSearchRelay* relay = m_relay;
    const std::atomic<bool>* stop = &m_stop;
    // The thread captures copies of the pointers, not this. Without a campaign it reports empty
    // results at once, and it emits Finished in every case, so the dialog always leaves the
    // searching state.
    m_worker = std::thread([campaign, relay, stop] {
        SDuplicateSearchResults results;
        if (campaign) {
            SDuplicateSearchProgress progress;
            progress.SetRange = [relay](int range) { Q_EMIT relay->RangeSet(range); };
            progress.Advance = [relay](int steps) { Q_EMIT relay->Advanced(steps); };
            // FindDuplicates gets the stop flag that the destructor raises.
            results = FindDuplicates(*campaign, progress, stop);
        }
        Q_EMIT relay->Finished(results);
    });
}

void CCheckForDuplicatesDlg::OnSearchFinished(const SDuplicateSearchResults& results)
{
    // The window is moved to its last position before it is destroyed, and the QPointer is cleared
    // so later reports find no window.
    if (m_progress) {
        m_progress->SetPosToLast();
        m_progress->DestroyWindow();
        m_progress = nullptr;
    }
    // The results are copied before FillLists, because FillLists builds the rows in this order and
    // OnConsolidate indexes m_results by row.
    m_results = results;
    FillLists();
    // Empty lists alone would leave the user wondering whether the search ran at all.
    if (m_results.Questions.empty() && m_results.Responses.empty()) {
        m_outcome->setText(tr("No duplicate questions or responses were found."));
        m_outcome->show();
    }
    // The worker's last act was to report; it ends at once.
    if (m_worker.joinable())
        m_worker.join();
    m_waitCursor.reset();
    m_searching = false;
    // Only the question list was disabled in the constructor; the response list was never locked.
    m_questionList->setEnabled(true);
    m_close->setEnabled(true);
    UpdateConsolidateButton();
}

void CCheckForDuplicatesDlg::FillLists()
{
    const QString tip = LoadString(IDS_REMOVE_LEAVE_DUPLICATES);
    // Each new row is appended ticked, with the tip on its checkbox column.
    const auto addRow = [&tip](CXListCtrl& list) {
        const int row = list.InsertItem(list.GetItemCount(), QString());
        list.SetCheckbox(row, 0, 1);
        list.SetItemToolTipText(row, 0, tip);
        return row;
    };
    m_questionList->DeleteAllItems();
    for (const SQuestionDuplicates& group : m_results.Questions) {
        const int row = addRow(*m_questionList);
        m_questionList->SetItemText(row, QuestionColumnName, group.Name);
        m_questionList->SetItemText(row, QuestionColumnCount,
                                    QString::number(group.Questions.size()));
    }
    // Response captions are shown in the campaign's default language, or in language 0 when there
    // is no campaign.
    const pelko_wave::CCampaign* campaign = GetWaveApp() ? GetWaveApp()->GetCampaign() : nullptr;
    const int language = campaign ? campaign->GetDefaultLanguageId() : 0;
    m_responseList->DeleteAllItems();
    for (const SResponseDuplicates& group : m_results.Responses) {
        const int row = addRow(*m_responseList);
        // Each group is named by the short caption of its first response.
        m_responseList->SetItemText(row, ResponseColumnCaption,
                                    group.Responses.first()->GetShortCaption(language));
        m_responseList->SetItemText(row, ResponseColumnQuestion, group.Question->GetShortcut());
        m_responseList->SetItemText(row, ResponseColumnCount,
                                    QString::number(group.Responses.size()));
    }
}

void CCheckForDuplicatesDlg::UpdateConsolidateButton()
{
    // The inner loop stops at the first ticked row; after that, the outer loop only checks its
    // condition.
    bool ticked = false;
    for (const CXListCtrl* list : {m_questionList, m_responseList})
        for (int row = 0; row < list->GetItemCount() && !ticked; ++row)
            ticked = IsTickedAndEnabled(*list, row);
    // The button stays off while the search runs, even when rows are ticked.
    m_consolidate->setEnabled(ticked && !m_searching);
}

void CCheckForDuplicatesDlg::OnConsolidate()
{
    IWaveApp* app = GetWaveApp();
    pelko_wave::CCampaign* campaign = app ? app->GetCampaign() : nullptr;
    // Nothing happens while searching, without a campaign, or when the campaign has no wave, since
    // the response removals below use GetWave(0).
    if (m_searching || !campaign || campaign->GetWaveCount() == 0)
        return;
    // Every removal goes into one composite, so the whole consolidation executes as one command.
    auto composite = std::make_unique<CMetaRemoveDuplicatesCmd>(IDS_REMOVE_DUPLICATES);
    QList<int> questionRows;
    QList<int> responseRows;
    QList<const pelko_wave::CQuestion*> removed;
    for (int row = 0; row < m_questionList->GetItemCount(); ++row) {
        if (!IsTickedAndEnabled(*m_questionList, row))
            continue;
        // The row index is the group index, because FillLists added one row per group in order.
        const QList<pelko_wave::CQuestion*>& group = m_results.Questions[size_t(row)].Questions;
        // The member with the lowest question id is kept. With ids 12, 5 and 9, question 5 stays
        // and removal commands are added for 12 and 9.
        pelko_wave::CQuestion* kept = Lowest(group, &pelko_wave::CQuestion::GetQuestionId);
        for (pelko_wave::CQuestion* duplicate : group) {
            if (duplicate == kept)
                continue;
            composite->AddCmd(
                std::make_unique<CCmdRemoveDuplicateQuestion>(campaign, kept, duplicate));
            // Removed questions are recorded so that response groups belonging to them are skipped
            // below.
            removed.append(duplicate);
        }
        // The row is greyed before the command runs and is re-enabled only if the command fails.
        m_questionList->SetEnabled(row, false);
        questionRows.append(row);
    }
    for (int row = 0; row < m_responseList->GetItemCount(); ++row) {
        if (!IsTickedAndEnabled(*m_responseList, row))
            continue;
        const SResponseDuplicates& group = m_results.Responses[size_t(row)];
        // The row is greyed and recorded even when its group is skipped below, so it cannot be
        // ticked again.
        m_responseList->SetEnabled(row, false);
        responseRows.append(row);
        // Responses of a question that is gone, or goes in this step, go with it.
        if (removed.contains(group.Question) ||
            campaign->GetQuestionById(group.Question->GetQuestionId()) != group.Question)
            continue;
        // Responses are kept by the lowest modality id, in the same way as questions.
        pelko_wave::CModality* kept =
            Lowest(group.Responses, &pelko_wave::CModality::GetModalityId);
        for (pelko_wave::CModality* duplicate : group.Responses) {
            if (duplicate != kept)
                composite->AddCmd(std::make_unique<CCmdRemoveDuplicateModality>(
                    campaign, campaign->GetWave(0), nullptr, 0, kept, duplicate));
        }
    }
    // When every ticked response group was skipped, no command runs and those rows simply stay
    // greyed.
    if (composite->GetCmdCount() > 0) {
        std::unique_ptr<CCmdVirtual> command = std::move(composite);
        // On failure, every row greyed in this pass is re-enabled, and the command's error text is
        // shown.
        if (!app->ExecuteCommand(command, nullptr, nullptr, true)) {
            // Nothing was consolidated: the groups can be tried again.
            for (const int row : questionRows)
                m_questionList->SetEnabled(row, true);
            for (const int row : responseRows)
                m_responseList->SetEnabled(row, true);
            GetWindowServices().MessageBox(command->GetErrorText(), MB_OK | MB_ICONWARNING);
        }
    }
    // Rows were greyed above, so the button may need to turn off.
    UpdateConsolidateButton();
}

void CCheckForDuplicatesDlg::accept()
{
    // A request to close while the search runs is ignored.
    if (!m_searching)
        QDialog::accept();
}

// This calls accept instead of reject, so exec returns Accepted however the dialog is closed.
void CCheckForDuplicatesDlg::reject()
{
    // Escape and the close box end the dialog as Close does, and only once the search is over.
    if (!m_searching)
        QDialog::accept();
}

#include "CheckForDuplicatesDlg.moc"
