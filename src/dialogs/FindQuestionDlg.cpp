/*
 * A find dialog that lists the campaign questions and source questions whose shortcut or caption
 * matches the typed text, and picks one of them. It keeps three campaign indexes and three source
 * indexes, one of each per location. AddSourceQuestion fills the source indexes before the dialog
 * is shown. The campaign indexes are built once, on the first show, from the wave in the
 * application's campaign, so SetWaveId and SetCampaignQuestionIds must come before that show. Each
 * edit change or location click runs Search, which refills both lists and replays the selection
 * handlers, so the closer list's choice drives Go To. Closing copies the text and location into
 * the application's find record for the next opening.
 */
#include "dialogs/FindQuestionDlg.h"

#include "app/WaveApp.h"
#include "controls/DialogUnits.h"
#include "controls/XListCtrl.h"
#include "dialogs/DialogControls.h"
#include "model/Campaign.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/WindowServices.h"
#include "questionnaire/Question.h"
#include "reconcile/DisplayCaptions.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace pelko_wave;

namespace {

// The source list's share of its width for the question; the volume takes the rest.
const QList<int> kSourceColumnPercents = {70};

// The application's find record; null when the application is not the program's own.
CWaveApp::SFindRecord* AppFindRecord()
{
    // dynamic_cast yields null both when there is no application and when it is some other
    // IWaveApp, so StoreSearch and OnInitDialog then skip the record.
    auto* app = dynamic_cast<CWaveApp*>(GetWaveApp());
    return app ? &app->GetFindRecord() : nullptr;
}

// Null without an application; every caller checks it before use.
CCampaign* AppCampaign()
{
    const IWaveApp* app = GetWaveApp();
    return app ? app->GetCampaign() : nullptr;
}

// The application's language option, the defaults without an application.
CLanguageSettings AppLanguageSettings()
{
    const IWaveApp* app = GetWaveApp();
    return app ? app->GetLanguageSettings() : CLanguageSettings();
}

} // namespace

// Only builds and wires the controls; the indexes of the campaign questions and the first search
// wait for the first show.
CFindQuestionDlg::CFindQuestionDlg(QWidget* parent) : CNewDialog(IDD, parent)
{
    setWindowTitle(tr("Find Question"));
    setSizeGripEnabled(true);
    setProperty("controlId", int(IDD));

    // The text and where to look at the top, the campaign questions beside the source questions
    // below them, the status line and the buttons at the bottom.
    const SDialogUnits units = SDialogUnits::FromFont(font());
    resize(units.ToPixelsX(340), units.ToPixelsY(230));
    m_edit = MakeControl<QLineEdit>(IDC_FIND_WHAT);
    auto* findLabel = new QLabel(tr("Fi&nd what:"));
    findLabel->setBuddy(m_edit);
    m_locations[LocationShortcut] = MakeControl<QRadioButton>(IDC_SHORTCUT, tr("&Shortcut"));
    m_locations[LocationShortCaption] =
        MakeControl<QRadioButton>(IDC_SHORT_CAPTION, tr("S&hort caption"));
    m_locations[LocationLongCaption] =
        MakeControl<QRadioButton>(IDC_LONG_CAPTION, tr("&Long caption"));
    auto* locations = new QGroupBox(tr("Look in"));
    auto* locationGroup = new QButtonGroup(this);
    auto* locationLayout = new QHBoxLayout(locations);
    // The location values run 0 to 2 without gaps, so each button's id equals its location and
    // indexes m_locations and the index arrays directly.
    for (int location = LocationShortcut; location <= LocationLongCaption; ++location) {
        locationGroup->addButton(m_locations[location], location);
        locationLayout->addWidget(m_locations[location]);
    }
    locationLayout->addStretch(1);
    m_locations[LocationShortcut]->setChecked(true);

    m_campaignList = MakeControl<CXListCtrl>(IDC_CAMPAIGN_LIST);
    m_campaignList->InsertColumn(0, LoadString(IDS_CAMPAIGN_QUESTION_COLUMN));
    m_sourceList = MakeControl<CXListCtrl>(IDC_SOURCE_LIST);
    m_sourceList->InsertColumn(0, LoadString(IDS_SOURCE_QUESTION_COLUMN));
    m_sourceList->InsertColumn(1, LoadString(IDS_VOLUME_COLUMN));
    // With 70 for the question column, the volume column gets the remaining 30 percent.
    m_sourceList->SetColumnWidthPercents(kSourceColumnPercents);

    m_goTo = MakeControl<QPushButton>(IDC_GOTO, tr("&Go To"));
    m_goTo->setDefault(true);
    // Enabled only once a selection handler records a choice.
    m_goTo->setEnabled(false);
    auto* cancel = MakeControl<QPushButton>(IDC_CANCEL, tr("Cancel"));

    auto* layout = new QVBoxLayout(this);
    const int margin = units.ToPixelsX(7);
    layout->setContentsMargins(margin, margin, margin, margin);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(m_edit, 1);
    layout->addLayout(findRow);
    layout->addWidget(locations);
    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(margin);
    lists->addWidget(m_campaignList, 0, 0);
    lists->addWidget(m_sourceList, 0, 1);
    // Stretch 2 against 3: the campaign list takes two fifths of any spare width.
    lists->setColumnStretch(0, 2);
    lists->setColumnStretch(1, 3);
    layout->addLayout(lists, 1);
    layout->addWidget(MakeSeparator(IDC_STATUS_LINE));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_goTo);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Every keystroke refills both lists.
    connect(m_edit, &QLineEdit::textChanged, this, [this] { Search(); });
    connect(locationGroup, &QButtonGroup::idClicked, this, &CFindQuestionDlg::OnLocationClicked);
    connect(m_campaignList, &QTreeWidget::itemSelectionChanged, this,
            &CFindQuestionDlg::OnCampaignSelection);
    connect(m_sourceList, &QTreeWidget::itemSelectionChanged, this,
            &CFindQuestionDlg::OnSourceSelection);
    connect(m_campaignList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // indexOfTopLevelItem gives -1 for an item that is not a row, which the handler ignores.
        OnCampaignDoubleClick(m_campaignList->indexOfTopLevelItem(item));
    });
    // The source handler reads the current selection, not the clicked item.
    connect(m_sourceList, &QTreeWidget::itemDoubleClicked, this, [this] { OnSourceDoubleClick(); });
    connect(m_goTo, &QPushButton::clicked, this, &CFindQuestionDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFindQuestionDlg::reject);
    for (CXListCtrl* list : {m_campaignList, m_sourceList})
        list->installEventFilter(this);
}

CFindQuestionDlg::~CFindQuestionDlg() = default;

void CFindQuestionDlg::AddSourceQuestion(int volumeId, const QString& sourceId,
                                         const qnr::CQuestion& question)
{
    // The number is the index of the new entry in m_sources; the source indexes store it as their
    // value, and FillSourceList reads it back.
    const int number = int(m_sources.size());
    m_sources.push_back({sourceId, volumeId});
    // The shortcut is filed as it stands; the captions below are filed only when non-empty.
    m_sourceIndexes[LocationShortcut].Add(question.GetShortcut(), number);
    // A source question without a caption has nothing to be found by there: an empty text would
    // be listed for every search.
    const QString shortCaption =
        GetSourceQuestionDisplayShortCaption(AppCampaign(), AppLanguageSettings(), question);
    if (!shortCaption.isEmpty())
        m_sourceIndexes[LocationShortCaption].Add(shortCaption, number);
    const QString longCaption =
        GetSourceQuestionDisplayLongCaption(AppCampaign(), AppLanguageSettings(), question);
    if (!longCaption.isEmpty())
        m_sourceIndexes[LocationLongCaption].Add(longCaption, number);
}

void CFindQuestionDlg::showEvent(QShowEvent* event)
{
    // Runs OnInitDialog on the first show only; later shows keep the indexes and lists as they
    // are.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    CNewDialog::showEvent(event);
}

bool CFindQuestionDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A click selects the row it hits itself, or none below the rows.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason &&
        (watched == m_campaignList || watched == m_sourceList)) {
        auto* list = static_cast<CXListCtrl*>(watched);
        // Setting the current item also selects it, so the list's selection handler records the
        // choice and can enable Go To.
        if (list->GetCurSel() < 0 && list->GetItemCount() > 0)
            list->setCurrentItem(list->currentItem() ? list->currentItem() : list->topLevelItem(0));
    }
    return CNewDialog::eventFilter(watched, event);
}

void CFindQuestionDlg::OnInitDialog()
{
    // Built before the search below, which reads the indexes.
    BuildCampaignIndexes();
    m_goTo->setEnabled(false);
    if (const CWaveApp::SFindRecord* record = AppFindRecord()) {
        // The stored location indexes arrays of three, so it is held to 0..2; a stored 5 becomes
        // 2.
        m_location = std::clamp(record->Location, int(LocationShortcut), int(LocationLongCaption));
        // Keeps textChanged from running a search of its own; the search at the end covers both
        // the text and the location.
        const QSignalBlocker blocker(m_edit);
        m_edit->setText(record->Text);
        // Selected, so that what the user types starts a new search.
        m_edit->selectAll();
    }
    // Without a record, m_location keeps its current value, the shortcut location on a first
    // opening.
    m_locations[m_location]->setChecked(true);
    Search();
}

void CFindQuestionDlg::BuildCampaignIndexes()
{
    const CCampaign* campaign = AppCampaign();
    // Without a campaign or a wave id, the campaign indexes stay empty and the campaign list shows
    // nothing.
    const CWave* wave = campaign && m_waveId != -1 ? campaign->FindWave(m_waveId) : nullptr;
    if (!wave)
        return;
    // Finds the wave's latest volume in campaign order: for volumes 4, 9, 7 with campaign order 4,
    // 7, 9, it ends at 9.
    int lastVolumeId = -1;
    for (int v = 0; v < wave->GetVolumeCount(); ++v) {
        const int volumeId = wave->GetVolume(v)->GetVolumeId();
        if (lastVolumeId == -1 || campaign->IsVolumeBefore(lastVolumeId, volumeId))
            lastVolumeId = volumeId;
    }
    for (int q = 0; q < campaign->GetQuestionCount(); ++q) {
        const CQuestion& question = *campaign->GetQuestion(q);
        const int questionId = question.GetQuestionId();
        // Reserved questions and ids not passed to SetCampaignQuestionIds are left out.
        if (campaign->IsReservedQuestion(&question) || !m_allowedIds.count(questionId))
            continue;
        // Questions that appear only after the wave, or were deleted before it, are not in it.
        if (lastVolumeId != -1 &&
            campaign->IsVolumeBefore(lastVolumeId, question.GetAppearanceVolumeId()))
            continue;
        if (campaign->IsWaveBefore(question.GetDeletionWaveId(), m_waveId))
            continue;
        // The campaign indexes store the question id as the value, which FillCampaignList puts
        // into each row's item data.
        m_campaignIndexes[LocationShortcut].Add(question.GetShortcut(), questionId);
        const QString shortCaption = GetQuestionDisplayShortCaption(campaign, question);
        if (!shortCaption.isEmpty())
            m_campaignIndexes[LocationShortCaption].Add(shortCaption, questionId);
        const QString longCaption = GetQuestionDisplayLongCaption(campaign, question);
        if (!longCaption.isEmpty())
            m_campaignIndexes[LocationLongCaption].Add(longCaption, questionId);
    }
}

void CFindQuestionDlg::Search()
{
    // Refilling fires the lists' selection signals; m_filling makes the handlers ignore them until
    // both lists are complete.
    m_filling = true;
    const int campaignDistance = FillCampaignList();
    const int sourceDistance = FillSourceList();
    m_filling = false;
    // Each list has the entry the text names selected; Go To takes the closer of the two, the
    // campaign question when they are as close (the list looked at last gives the choice).
    if (sourceDistance < campaignDistance) {
        OnCampaignSelection();
        OnSourceSelection();
    } else {
        OnSourceSelection();
        OnCampaignSelection();
    }
}

int CFindQuestionDlg::FillCampaignList()
{
    const CFindQuestionIndex& index = m_campaignIndexes[m_location];
    const QString text = m_edit->text();
    // Computed before the rows are added; its position is matched against each listed position to
    // find the row to select.
    const CFindQuestionIndex::SBest best = index.FindBest(text);
    int bestRow = -1;
    // Painting is suspended while every row is deleted and re-added.
    m_campaignList->setUpdatesEnabled(false);
    m_campaignList->DeleteAllItems();
    for (const int position : index.Find(text)) {
        const CFindQuestionIndex::SEntry& entry = index.GetEntry(position);
        const int row = m_campaignList->InsertItem(-1, entry.Text);
        m_campaignList->SetItemToolTipText(row, 0, entry.Text);
        m_campaignList->SetItemData(row, quintptr(entry.Value));
        if (position == best.Position)
            bestRow = row;
    }
    m_campaignList->setUpdatesEnabled(true);
    // The distance of the selected best entry, or the largest int when there is none.
    return SelectBest(*m_campaignList, bestRow, best.Distance);
}

int CFindQuestionDlg::FillSourceList()
{
    const CFindQuestionIndex& index = m_sourceIndexes[m_location];
    const QString text = m_edit->text();
    const CFindQuestionIndex::SBest best = index.FindBest(text);
    int bestRow = -1;
    // Rebuilt with the rows, so a row number never maps to a source of an earlier search.
    m_sourceRows.clear();
    m_sourceList->setUpdatesEnabled(false);
    m_sourceList->DeleteAllItems();
    for (const int position : index.Find(text)) {
        const CFindQuestionIndex::SEntry& entry = index.GetEntry(position);
        // entry.Value is the index AddSourceQuestion gave this source in m_sources.
        const SSource& source = m_sources[size_t(entry.Value)];
        const QString volume = VolumeName(source.VolumeId);
        const int row = m_sourceList->InsertItem(-1, entry.Text);
        m_sourceList->SetItemToolTipText(row, 0, entry.Text);
        m_sourceList->SetItemText(row, 1, volume);
        m_sourceList->SetItemToolTipText(row, 1, volume);
        m_sourceRows[row] = source;
        if (position == best.Position)
            bestRow = row;
    }
    m_sourceList->setUpdatesEnabled(true);
    return SelectBest(*m_sourceList, bestRow, best.Distance);
}

int CFindQuestionDlg::SelectBest(CXListCtrl& list, int row, int distance)
{
    // Without a best row (an empty text or no match), or when selecting fails, the list gets the
    // largest int, so the other list wins in Search. When both get it, the values are equal and
    // the campaign handler runs last.
    if (row < 0 || !list.SetCurSel(row))
        return std::numeric_limits<int>::max();
    return distance;
}

QString CFindQuestionDlg::VolumeName(int volumeId)
{
    // Only names that were found are cached; an unknown volume yields an empty name and is looked
    // up again next time.
    const auto cached = m_volumeNames.find(volumeId);
    if (cached != m_volumeNames.end())
        return cached->second;
    const CCampaign* campaign = AppCampaign();
    const CVolume* volume = campaign ? campaign->FindVolume(volumeId) : nullptr;
    if (!volume)
        return QString();
    return m_volumeNames[volumeId] = volume->GetName();
}

void CFindQuestionDlg::OnLocationClicked(int location)
{
    // The button group passes the button id, which equals the location.
    m_location = location;
    Search();
}

void CFindQuestionDlg::OnCampaignSelection()
{
    // Ignored while Search refills; Search calls the handler itself afterwards.
    if (m_filling)
        return;
    const int row = m_campaignList->GetCurSel();
    // With no row selected only the id is cleared and the kind stays, so Go To turns off only when
    // the campaign kind was the current one.
    if (row >= 0) {
        m_chosenKind = 1;
        m_chosenQuestionId = int(m_campaignList->GetItemData(row));
    } else {
        m_chosenQuestionId = -1;
    }
    UpdateGoTo();
}

void CFindQuestionDlg::OnSourceSelection()
{
    if (m_filling)
        return;
    // GetCurSel gives -1 without a selection; m_sourceRows has no such row, so the else branch
    // clears the source choice.
    const auto source = m_sourceRows.find(m_sourceList->GetCurSel());
    if (source != m_sourceRows.end()) {
        m_chosenKind = 0;
        m_chosenSourceId = source->second.SourceId;
        m_chosenVolumeId = source->second.VolumeId;
    } else {
        // A list without a selection holds no choice: a source chosen before is forgotten.
        m_chosenSourceId.clear();
        m_chosenVolumeId = -1;
    }
    UpdateGoTo();
}

void CFindQuestionDlg::UpdateGoTo()
{
    // Enabled when the current kind has its own choice: a question id for kind 1, a volume id for
    // kind 0.
    m_goTo->setEnabled(m_chosenKind == 1 ? m_chosenQuestionId != -1 : m_chosenVolumeId != -1);
}

void CFindQuestionDlg::OnCampaignDoubleClick(int row)
{
    if (row < 0)
        return;
    // Sets the choice directly from the clicked row, without waiting for a selection handler, then
    // closes.
    m_chosenKind = 1;
    m_chosenQuestionId = int(m_campaignList->GetItemData(row));
    StoreSearch();
    done(IDOK);
}

void CFindQuestionDlg::OnSourceDoubleClick()
{
    // Re-reads the selection and closes only when it names a source row.
    OnSourceSelection();
    if (m_chosenKind == 0 && m_chosenVolumeId != -1)
        done(IDOK);
}

void CFindQuestionDlg::accept()
{
    // Enter reaches accept through the default button as well; it does nothing while Go To is
    // disabled.
    if (!m_goTo->isEnabled())
        return;
    StoreSearch();
    done(IDOK);
}

void CFindQuestionDlg::reject()
{
    // The search is kept on Cancel as well.
    StoreSearch();
    done(IDCANCEL);
}

void CFindQuestionDlg::StoreSearch()
{
    // Nothing is stored when the application is not a CWaveApp.
    if (CWaveApp::SFindRecord* record = AppFindRecord()) {
        record->Location = m_location;
        record->Text = m_edit->text();
    }
}
