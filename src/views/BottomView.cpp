/*
 * Shows the campaign, wave or volume that CShownItems names in a property grid, and turns the
 * user's edits into undoable commands. Each fill clears the grid and records the handle of every
 * row it adds in the slot table of its kind, and m_nEditKind says which of the three tables is
 * live. A changed row comes back as a handle, is matched to its slot, compared with the model and
 * sent as a command through Issue with this pane as issuer. History steps reach the pane twice:
 * OnStepRun refills when the step touched what is shown and saves the focused row, and OnStepShown
 * hands the keyboard that row back, with m_inStep holding off row focus in between.
 */
#include "views/BottomView.h"

#include "app/WaveApp.h"
#include "commands/ChangeNotifier.h"
#include "commands/MetaCmd.h"
#include "commands/PropertyCommands.h"
#include "commands/ReconcileCommands.h"
#include "controls/PropertyGridValueText.h"
#include "model/Campaign.h"
#include "model/ConnectionText.h"
#include "model/QuestionnaireLoading.h"
#include "model/ValueTexts.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/PropertyTexts.h"
#include "res/SourceFileFilter.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/IssueCommand.h"

#include <QFileInfo>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

using namespace pelko_wave;

namespace {

// Status 0 to 2, source types 0 to 3, path kinds 0 to 3.
constexpr unsigned kStatusTexts[] = {63228, 63229, 63230};
// String ids read through TextOf, which uses the stored number itself as the index.
constexpr unsigned kSourceTypeTexts[] = {63231, 63232, 63233, 63234};
// The path kind indexes this table the same way it indexes the format combo's entries.
constexpr unsigned kPathKindTexts[] = {63304, 63305, 63306, 63307};

// Handed to the grid as its disabled colour in the constructor.
constexpr COLORREF kReadOnlyValueColour = RGB(109, 109, 109);

// Full day and month names, so the value column's least width depends on the longest of them;
// LeastColumns measures with this same format.
const QString kWaveDateFormat = QStringLiteral("%A, %d %B %Y");

// The names of the items, by slot of each kind.
constexpr const char* kCampaignNames[] = {"Name",           "Description",    "Wave count",
                                          "Last wave date", "Last wave date", "Language",
                                          "First wave date"};
// NameOf indexes each array by slot, so its order must follow the slot numbers; the assert checks
// only the count, and the two last-date slots share one name because a fill adds just one of them.
static_assert(std::size(kCampaignNames) == CBottomView::CampaignSlotCount);
constexpr const char* kWaveNames[] = {"Name",         "Description", "ID",        "Order",
                                      "Volume count", "Start date",  "Mid-point", "End date"};
static_assert(std::size(kWaveNames) == CBottomView::WaveSlotCount);
constexpr const char* kVolumeNames[] = {"Name",
                                        "ID",
                                        "Status",
                                        "Inherits from",
                                        "Type",
                                        "File path format",
                                        "Question source file",
                                        "Question source DB",
                                        "Question survey ID",
                                        "Interview source file",
                                        "Interview source DB",
                                        "Interview survey ID",
                                        "Question matching methods",
                                        "Response matching methods",
                                        "Strict matching",
                                        "Case-sensitive matching",
                                        "Match using parent values"};
static_assert(std::size(kVolumeNames) == CBottomView::VolumeSlotCount);

// The slot is not checked against N; callers pass slot constants of the matching kind.
template <std::size_t N> QString NameOf(const char* const (&names)[N], int slot)
{
    return QString::fromLatin1(names[slot]);
}

// An index outside the table gives an empty text instead of a load, so a status of 5 or -1 shows
// blank.
template <std::size_t N> QString TextOf(const unsigned (&ids)[N], int index)
{
    return index >= 0 && index < int(N) ? LoadString(ids[index]) : QString();
}

// Pixel widths of the name and the value column.
struct SLeastColumns
{
    int Name = 0;
    int Value = 0;
};

// The least name and value columns that keep every row readable: the name column holds the
// longest name the pane shows, and the value column a wave date of the longest day and month
// names beside the row's button.
SLeastColumns LeastColumns(const CPropertyGrid& grid)
{
    // Widest name over all three kinds, so switching kinds never leaves a name of another kind
    // cut.
    int column = 0;
    const auto measureNames = [&](const auto& names) {
        for (const char* name : names)
            column = std::max(column, grid.GetNameColumnWidth(QString::fromLatin1(name)));
    };
    measureNames(kCampaignNames);
    measureNames(kWaveNames);
    measureNames(kVolumeNames);
    // Every day of a leap year: each day name in each month.
    int date = 0;
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1))
        date = std::max(date, grid.GetValueColumnWidth(FormatDateValue(QDateTime(day, QTime()),
                                                                       kWaveDateFormat, false)));
    return {column, date};
}

// The least width that keeps both columns whole while the gutter stands at half the width,
// beside the scroll bar, which the least height brings.
int LeastPaneWidth(const CPropertyGrid& grid, const SLeastColumns& columns)
{
    // The scroll bar's width comes from the grid's own style.
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    // Each half must hold its column: with names 120 pixels wide, dates 150 and a 16-pixel scroll
    // bar, the least width is 2 × max(120, 166) = 332.
    return 2 * std::max(columns.Name, columns.Value + scrollBar);
}

// Null when there is no app; otherwise whatever the app holds. Every caller here checks for null.
CCampaign* AppCampaign()
{
    const IWaveApp* app = GetWaveApp();
    return app ? app->GetCampaign() : nullptr;
}

bool HasUnsavedChanges()
{
    // Only a CWaveApp reports modification; any other app, or none, counts as having no unsaved
    // changes.
    const auto* app = dynamic_cast<const CWaveApp*>(GetWaveApp());
    return app && app->IsModified();
}

CValue TextValue(const QString& text)
{
    CValue value;
    value.SetText(text);
    return value;
}

// How a date travels in a wave command: ISO 8601 text.
CValue DateValue(const QDateTime& date)
{
    return TextValue(date.toString(Qt::ISODateWithMs));
}

} // namespace

CBottomView::CBottomView(CShownItems& shown, QWidget* parent)
    : QWidget(parent), m_shown(&shown), m_notSet(LoadString(IDS_NOT_SET))
{
    setObjectName(QStringLiteral("BottomView"));
    m_grid = new CPropertyGrid(this);
    m_grid->setObjectName(QStringLiteral("PropertyGrid"));
    // The grid's own minimum is cleared so that the pane's minimum, set below, is the one that
    // counts.
    m_grid->setMinimumSize(0, 0);
    // The least size that keeps the properties readable: every name whole beside a whole date,
    // and a few lines, the others reached by the grid's scroll bar. Wherever the user puts the
    // line between names and values, it stops short of cutting a name or a date.
    const SLeastColumns columns = LeastColumns(*m_grid);
    m_grid->SetLeastColumnWidths(columns.Name, columns.Value);
    // At least five grid lines high.
    setMinimumSize(LeastPaneWidth(*m_grid, columns), m_grid->GetLineHeight() * 5);
    // Read-only facts in a grey that still reads well on the white grid.
    m_grid->SetColour(CPropertyGrid::COLOUR_DISABLED, kReadOnlyValueColour);
    // An empty text shows as "(Not set)", and its editor opens empty.
    m_grid->SetUndefinedString(m_notSet);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // Every change in the grid goes through OnPropertyItemChanged, which finds its slot.
    connect(m_grid, &CPropertyGrid::PropertyItemChanged, this,
            [this](HITEM item) { OnPropertyItemChanged(item); });
    connect(&shown, &CShownItems::StepRun, this, &CBottomView::OnStepRun);
    connect(&shown, &CShownItems::StepShown, this, &CBottomView::OnStepShown);
    if (IWaveApp* app = GetWaveApp(); app && app->GetChangeNotifier()) {
        // A save that moved the shown volume's sources: its paths as they are now.
        connect(app->GetChangeNotifier(), &CChangeNotifier::SourcePathsChanged, this,
                [this](const QList<int>& volumeIds) {
                    // Only a refill for the shown volume is needed; a save that moves another
                    // volume's sources leaves the pane as it is.
                    if (GetShownKind() == ShownVolume && volumeIds.contains(GetShownVolumeId())) {
                        Refill();
                        RepaintGrid();
                    }
                });
    }
    // Choosing another item, a change of its properties or its being forgotten refill without
    // giving the keyboard a row, unlike Refill.
    connect(&shown, &CShownItems::Changed, this, [this](CShownItems::EChange change) {
        if (change == CShownItems::EChange::Chosen || change == CShownItems::EChange::Properties ||
            change == CShownItems::EChange::Forgotten)
            FillShownItem();
    });
}

CBottomView::~CBottomView()
{
    // The grid must not draw the custom items, members of this pane, while both go.
    m_grid->ResetContents();
}

// The key must match ReadLayout's for a saved size to be read back.
void CBottomView::SaveLayout(const QSize& size)
{
    view_layout::SavePaneSize(QStringLiteral("BottomView"), size);
}

void CBottomView::ReadLayout(int& width, int& height)
{
    view_layout::ReadPaneSize(QStringLiteral("BottomView"), width, height);
}

// Filling ---------------------------------------------------------------------------------------

void CBottomView::ClearProperties()
{
    // The items go with their editor, unreported; the row the user was on goes with them, so
    // that the new items' handles, counted from 0 again, do not take it over.
    m_grid->ResetContents();
    m_grid->ResetSelection();
    // All three tables are emptied, not only the live one, so a handle from an earlier fill of
    // another kind can never match a new item.
    m_campaignItems.clear();
    m_waveItems.clear();
    m_volumeItems.clear();
}

void CBottomView::BeginFill(int kind, int slotCount)
{
    // The kind is set first because SlotTable picks the table by it.
    m_nEditKind = kind;
    ClearProperties();
    // Every slot starts at NO_ITEM; slots a fill skips, such as the connection rows of a file
    // volume, keep it.
    SlotTable().assign(std::size_t(slotCount), CPropertyGrid::NO_ITEM);
}

std::vector<HITEM>& CBottomView::SlotTable()
{
    // EditNothing falls to the volume table, as EditVolume does.
    switch (m_nEditKind) {
    case EditCampaign:
        return m_campaignItems;
    case EditWave:
        return m_waveItems;
    default:
        return m_volumeItems;
    }
}

const std::vector<HITEM>& CBottomView::SlotTable() const
{
    // The non-const overload only chooses a table and changes nothing, so both overloads share one
    // switch.
    return const_cast<CBottomView*>(this)->SlotTable();
}

HITEM CBottomView::GetSlotItem(int slot) const
{
    // With nothing shown the result is NO_ITEM whatever the tables still hold.
    if (GetShownKind() == ShownNothing)
        return CPropertyGrid::NO_ITEM;
    const std::vector<HITEM>& slots = SlotTable();
    return slot >= 0 && slot < int(slots.size()) ? slots[std::size_t(slot)]
                                                 : CPropertyGrid::NO_ITEM;
}

void CBottomView::ShowCampaignProperties()
{
    // Without a CShownItems the call does nothing.
    if (m_shown)
        m_shown->ShowProperties(CShownItems::Campaign);
}

void CBottomView::ShowWaveProperties(int waveId)
{
    if (m_shown)
        m_shown->ShowProperties(CShownItems::Wave, waveId);
}

void CBottomView::ShowVolumeProperties(int volumeId)
{
    if (m_shown)
        m_shown->ShowProperties(CShownItems::Volume, volumeId);
}

int CBottomView::GetShownKind() const
{
    // The grid holds the shown items' property item once it was filled for it.
    return m_nEditKind == EditNothing || !m_shown ? int(ShownNothing)
                                                  : int(m_shown->GetPropertiesItem().Kind);
}

int CBottomView::GetShownWaveId() const
{
    // -1 when the pane shows no wave; the same holds for volumes below.
    return GetShownKind() == ShownWave ? m_shown->GetPropertiesItem().Id : -1;
}

int CBottomView::GetShownVolumeId() const
{
    return GetShownKind() == ShownVolume ? m_shown->GetPropertiesItem().Id : -1;
}

void CBottomView::FillCampaignProperties()
{
    // Updates stay off while rows are added, so the grid draws once, on the viewport update at the
    // end.
    m_grid->setUpdatesEnabled(false);
    BeginFill(EditCampaign, CampaignSlotCount);
    const CCampaign* campaign = AppCampaign();
    // Without a campaign the grid stays empty, though the kind is still EditCampaign.
    if (campaign) {
        std::vector<HITEM>& slots = m_campaignItems;
        const HSECTION section = m_grid->AddSection(QStringLiteral("Campaign Properties"));
        slots[CampaignName] =
            AddTextItem(section, CPropertyGrid::IT_STRING, NameOf(kCampaignNames, CampaignName),
                        campaign->GetName());
        slots[CampaignDescription] =
            AddTextItem(section, CPropertyGrid::IT_TEXT,
                        NameOf(kCampaignNames, CampaignDescription), campaign->GetDescription());
        // The wave count and both dates are added read-only; only name, description and language
        // are editable.
        slots[CampaignWaveCount] =
            m_grid->AddIntegerItem(section, NameOf(kCampaignNames, CampaignWaveCount),
                                   campaign->GetWaveCount(), QString(), false);
        // The earliest and the latest start date among the waves that have a valid one.
        QDateTime first;
        QDateTime last;
        // Waves without a valid start are skipped; with one valid start, first and last are the
        // same moment, and with none both rows show as not set.
        for (int i = 0; i < campaign->GetWaveCount(); ++i) {
            const QDateTime& start = campaign->GetWave(i)->GetWaveStart();
            if (!start.isValid())
                continue;
            if (!first.isValid() || start < first)
                first = start;
            if (!last.isValid() || start > last)
                last = start;
        }
        const QString firstName = NameOf(kCampaignNames, CampaignFirstDate);
        // An empty read-only text row stands in when no wave has a valid start.
        slots[CampaignFirstDate] =
            first.isValid()
                ? m_grid->AddDateItem(section, firstName, first, QString(), false)
                : AddTextItem(section, CPropertyGrid::IT_STRING, firstName, QString(), false);
        const QString lastName = NameOf(kCampaignNames, CampaignLastDate);
        // Only one of CampaignLastDate and CampaignLastDateText gets a handle; the other stays
        // NO_ITEM.
        if (last.isValid())
            slots[CampaignLastDate] =
                m_grid->AddDateItem(section, lastName, last, QString(), false);
        else
            slots[CampaignLastDateText] =
                AddTextItem(section, CPropertyGrid::IT_STRING, lastName, QString(), false);
        // The grid is given a pointer to the member m_languagesItem, which is why the destructor
        // resets the grid first.
        slots[CampaignLanguage] = m_grid->AddCustomItem(
            section, NameOf(kCampaignNames, CampaignLanguage), &m_languagesItem);
    }
    m_grid->setUpdatesEnabled(true);
    m_grid->viewport()->update();
}

void CBottomView::FillWaveProperties(int waveId)
{
    // A wave the campaign no longer holds leaves an empty grid of kind EditWave.
    BeginFill(EditWave, WaveSlotCount);
    const CCampaign* campaign = AppCampaign();
    const CWave* wave = campaign ? campaign->FindWave(waveId) : nullptr;
    if (!wave)
        return;
    std::vector<HITEM>& slots = m_waveItems;
    const HSECTION section = m_grid->AddSection(QStringLiteral("Wave Properties"));
    slots[WaveName] = AddTextItem(section, CPropertyGrid::IT_STRING, NameOf(kWaveNames, WaveName),
                                  wave->GetName());
    slots[WaveDescription] =
        AddTextItem(section, CPropertyGrid::IT_TEXT, NameOf(kWaveNames, WaveDescription),
                    wave->GetDescription());
    // ID, order and volume count are read-only.
    slots[WaveId] = m_grid->AddIntegerItem(section, NameOf(kWaveNames, WaveId), wave->GetWaveId(),
                                           QString(), false);
    slots[WaveOrder] = m_grid->AddIntegerItem(section, NameOf(kWaveNames, WaveOrder),
                                              wave->GetWaveOrder(), QString(), false);
    slots[WaveVolumeCount] = m_grid->AddIntegerItem(section, NameOf(kWaveNames, WaveVolumeCount),
                                                    wave->GetVolumeCount(), QString(), false);
    const QDateTime& start = wave->GetWaveStart();
    const QDateTime& midpoint = wave->GetWaveMidpoint();
    const QDateTime& end = wave->GetWaveEnd();
    // The three dates bound each other: start is limited above by the mid-point, the mid-point by
    // start and end, and end below by the mid-point.
    slots[WaveStart] =
        m_grid->AddDateItem(section, NameOf(kWaveNames, WaveStart), start, kWaveDateFormat);
    m_grid->SetDateRange(slots[WaveStart], nullptr, &midpoint);
    slots[WaveMidpoint] =
        m_grid->AddDateItem(section, NameOf(kWaveNames, WaveMidpoint), midpoint, kWaveDateFormat);
    m_grid->SetDateRange(slots[WaveMidpoint], &start, &end);
    slots[WaveEnd] =
        m_grid->AddDateItem(section, NameOf(kWaveNames, WaveEnd), end, kWaveDateFormat);
    m_grid->SetDateRange(slots[WaveEnd], &midpoint, nullptr);
}

void CBottomView::FillVolumeProperties(int volumeId)
{
    BeginFill(EditVolume, VolumeSlotCount);
    const CCampaign* campaign = AppCampaign();
    const CVolume* volume = campaign ? campaign->FindVolume(volumeId) : nullptr;
    if (!volume)
        return;
    std::vector<HITEM>& slots = m_volumeItems;
    const HSECTION section = m_grid->AddSection(QStringLiteral("Volume Properties"));
    slots[VolumeName] = AddTextItem(section, CPropertyGrid::IT_STRING,
                                    NameOf(kVolumeNames, VolumeName), volume->GetName());
    slots[VolumeId] = m_grid->AddIntegerItem(section, NameOf(kVolumeNames, VolumeId),
                                             volume->GetVolumeId(), QString(), false);
    slots[VolumeStatus] = m_grid->AddStringItem(section, NameOf(kVolumeNames, VolumeStatus),
                                                TextOf(kStatusTexts, volume->GetStatus()), false);
    // A root shows the None text; a parent id the campaign does not hold shows an empty text.
    QString parentName = LoadString(IDS_NONE);
    if (!volume->IsRoot()) {
        const CVolume* parent = campaign->FindVolume(volume->GetInheritsFromVolumeId());
        parentName = parent ? parent->GetName() : QString();
    }
    slots[VolumeInheritsFrom] =
        m_grid->AddStringItem(section, NameOf(kVolumeNames, VolumeInheritsFrom), parentName, false);
    slots[VolumeType] =
        m_grid->AddStringItem(section, NameOf(kVolumeNames, VolumeType),
                              TextOf(kSourceTypeTexts, volume->GetSourceType()), false);

    const CSourcePath& questions = volume->GetMetaData();
    const CSourcePath& interviews = volume->GetCaseData();
    // The questionnaire source's path kind stands for both sources in this row.
    const int pathKind = questions.SourceFilePathFormat;
    // A network (UNC) form is offered only to a volume that already has it: no file call here
    // opens a "//server/share/..." path, so a source kept that way could not be read again.
    // The combo's index is the path kind, so "Unknown" keeps the kinds before it listed.
    const int lastKind =
        pathKind == PATH_UNKNOWN || pathKind == PATH_UNC ? pathKind : PATH_RELATIVE;
    // For a relative volume the combo lists absolute through relative; for a UNC or unknown one it
    // lists up to that kind, and an unknown kind makes the row read-only.
    QStringList formats;
    for (int kind = PATH_ABSOLUTE; kind <= lastKind; ++kind)
        formats << TextOf(kPathKindTexts, kind);
    slots[VolumePathFormat] = m_grid->AddComboItem(section, NameOf(kVolumeNames, VolumePathFormat),
                                                   formats, pathKind, pathKind != PATH_UNKNOWN);

    // A source of any type is chosen from every questionnaire the program reads.
    const QString filter = SourceFileFilter();
    // A file source gets a file row; any other gets a connection row with its passwords masked and
    // a survey row, and the slots of the form not used stay NO_ITEM.
    if (questions.IsFile()) {
        slots[VolumeQuestionFile] = m_grid->AddFileItem(
            section, NameOf(kVolumeNames, VolumeQuestionFile), questions.SourceString, filter);
    } else {
        slots[VolumeQuestionDb] =
            m_grid->AddStringItem(section, NameOf(kVolumeNames, VolumeQuestionDb),
                                  MaskConnectionPasswords(questions.SourceString));
        slots[VolumeQuestionSurvey] = m_grid->AddIntegerItem(
            section, NameOf(kVolumeNames, VolumeQuestionSurvey), questions.SurveyID);
    }
    if (interviews.IsFile()) {
        slots[VolumeInterviewFile] = m_grid->AddFileItem(
            section, NameOf(kVolumeNames, VolumeInterviewFile), interviews.SourceString, filter);
    } else {
        slots[VolumeInterviewDb] =
            m_grid->AddStringItem(section, NameOf(kVolumeNames, VolumeInterviewDb),
                                  MaskConnectionPasswords(interviews.SourceString));
        slots[VolumeInterviewSurvey] = m_grid->AddIntegerItem(
            section, NameOf(kVolumeNames, VolumeInterviewSurvey), interviews.SurveyID);
    }

    // The custom items are members filled before being added, and the grid keeps pointers to them.
    m_questionMethodsItem.SetMatchingMethods(CMatchingMethodsItem::QuestionMethods,
                                             volume->GetQuestionMatchingMethods());
    slots[VolumeQuestionMethods] = m_grid->AddCustomItem(
        section, NameOf(kVolumeNames, VolumeQuestionMethods), &m_questionMethodsItem);
    m_responseMethodsItem.SetMatchingMethods(CMatchingMethodsItem::ResponseMethods,
                                             volume->GetResponseMatchingMethods());
    slots[VolumeResponseMethods] = m_grid->AddCustomItem(
        section, NameOf(kVolumeNames, VolumeResponseMethods), &m_responseMethodsItem);
    slots[VolumeCaseSensitive] =
        m_grid->AddBoolItem(section, NameOf(kVolumeNames, VolumeCaseSensitive),
                            volume->GetCaseSensitiveMatching() != 0);
    // Matching by parent values is editable only for a volume that has a parent.
    slots[VolumeParentValues] =
        m_grid->AddBoolItem(section, NameOf(kVolumeNames, VolumeParentValues),
                            volume->GetMatchUsingAncestorValues() != 0, !volume->IsRoot());
    slots[VolumeStrict] = m_grid->AddBoolItem(section, NameOf(kVolumeNames, VolumeStrict),
                                              volume->IsMatchingStrict() != 0);
}

void CBottomView::Refill()
{
    // Nothing to refill before the first fill.
    if (m_nEditKind == EditNothing)
        return;
    // Row names, not handles, are kept, since the new fill numbers its handles from 0 again.
    const std::optional<CPropertyGrid::SRowNames> row = m_grid->GetFocusedRowNames();
    FillShownItem();
    // Within a step, the row is given once the step has shown what it shows.
    if (!m_inStep)
        GiveKeyboardARow(row);
}

bool CBottomView::HasKeyboard() const
{
    // The pane has the keyboard when the grid is visible and the window's focus is the grid or a
    // widget inside it.
    const QWidget* focus = m_grid->window()->focusWidget();
    return m_grid->isVisible() && focus && (focus == m_grid || m_grid->isAncestorOf(focus));
}

void CBottomView::GiveKeyboardARow(const std::optional<CPropertyGrid::SRowNames>& row)
{
    // A row is given only when the keyboard is in the pane and nothing in the grid holds focus, so
    // a focus the grid already has is left alone.
    if (!HasKeyboard() || m_grid->GetFocusedItem() != CPropertyGrid::NO_ITEM ||
        m_grid->GetFocusedSection() != CPropertyGrid::NO_SECTION)
        return;
    // The saved row if one with those names still exists, else a row in view.
    if (!row || !m_grid->FocusRowNamed(*row))
        m_grid->FocusRowInView();
}

void CBottomView::FillShownItem()
{
    if (!m_shown)
        return;
    // Any kind but wave and volume, including nothing, shows the campaign.
    switch (const CShownItems::SItem& item = m_shown->GetPropertiesItem(); item.Kind) {
    case CShownItems::Wave:
        FillWaveProperties(item.Id);
        break;
    case CShownItems::Volume:
        FillVolumeProperties(item.Id);
        break;
    default:
        FillCampaignProperties();
        break;
    }
}

// Edits -----------------------------------------------------------------------------------------

void CBottomView::OnPropertyItemChanged(HITEM item)
{
    // The properties each kind lets the user edit, in the order they are looked for.
    static const std::vector<int> kCampaignSlots = {CampaignName, CampaignDescription,
                                                    CampaignLanguage};
    static const std::vector<int> kWaveSlots = {WaveName, WaveDescription, WaveStart, WaveMidpoint,
                                                WaveEnd};
    static const std::vector<int> kVolumeSlots = {VolumeName,
                                                  VolumeQuestionFile,
                                                  VolumeQuestionDb,
                                                  VolumeQuestionSurvey,
                                                  VolumeInterviewFile,
                                                  VolumeInterviewDb,
                                                  VolumeInterviewSurvey,
                                                  VolumeQuestionMethods,
                                                  VolumeResponseMethods,
                                                  VolumeCaseSensitive,
                                                  VolumeParentValues,
                                                  VolumeStrict,
                                                  VolumePathFormat};
    // Nothing to match before a fill or for no item; this also keeps NO_ITEM slots from matching.
    if (item == CPropertyGrid::NO_ITEM || m_nEditKind == EditNothing)
        return;
    const std::vector<int>& editable = m_nEditKind == EditCampaign ? kCampaignSlots
                                       : m_nEditKind == EditWave   ? kWaveSlots
                                                                   : kVolumeSlots;
    const std::vector<HITEM>& slots = SlotTable();
    // Read-only slots are in none of the lists, so changes to them are ignored.
    for (const int slot : editable) {
        if (slot >= int(slots.size()) || slots[std::size_t(slot)] != item)
            continue;
        switch (m_nEditKind) {
        case EditCampaign:
            OnCampaignItemChanged(slot);
            break;
        case EditWave:
            OnWaveItemChanged(slot);
            break;
        default:
            OnVolumeItemChanged(slot);
            break;
        }
        // A handle belongs to one slot only, so the search stops at the first match.
        return;
    }
}

HITEM CBottomView::AddTextItem(HSECTION section, int type, const QString& name, const QString& text,
                               bool editable)
{
    // An empty text is marked undefined, so the grid shows it as the not-set text.
    return m_grid->AddItem(section, type, name, text, editable, text.isEmpty());
}

bool CBottomView::IsTextChange(const QString& text, const QString& current) const
{
    // Typing the pane's not-set text, in any letter case, counts as no change, so a name can never
    // be set to that text.
    return text != current && text.compare(m_notSet, Qt::CaseInsensitive) != 0;
}

void CBottomView::OnCampaignItemChanged(int slot)
{
    CCampaign* campaign = AppCampaign();
    if (!campaign)
        return;
    const HITEM item = m_campaignItems[std::size_t(slot)];
    // The language row's choice is read from m_languagesItem, not from the grid's string value.
    if (slot == CampaignLanguage) {
        int defaultPosition = 0;
        int currentPosition = 0;
        m_languagesItem.GetSelection(defaultPosition, currentPosition);
        BuildLanguageChangeCommand(defaultPosition, currentPosition);
        return;
    }
    QString text;
    if (!m_grid->GetStringValue(item, text))
        return;
    // With an empty description, the not-set text typed in other letter case differs from
    // m_notSet, so the grid is refilled to show the exact text; typed exactly, no refill is
    // needed.
    const bool name = slot == CampaignName;
    const QString& current = name ? campaign->GetName() : campaign->GetDescription();
    if (!IsTextChange(text, current)) {
        // The grid goes back to what the campaign holds ("(Not set)" typed over a name).
        if (text != (current.isEmpty() ? m_notSet : current))
            Refill();
        return;
    }
    // When Issue reports failure the grid is refilled from the model, dropping the value it shows.
    if (!Issue(std::make_unique<CCmdChangeCampaign>(
            campaign, name ? CAMPAIGN_PROP_NAME : CAMPAIGN_PROP_DESCRIPTION, TextValue(text))))
        Refill();
}

void CBottomView::OnWaveItemChanged(int slot)
{
    CCampaign* campaign = AppCampaign();
    // The shown wave is looked up again by id; a wave no longer held ends the edit.
    CWave* wave = campaign ? campaign->FindWave(GetShownWaveId()) : nullptr;
    if (!wave)
        return;
    const HITEM item = m_waveItems[std::size_t(slot)];
    if (slot == WaveName || slot == WaveDescription) {
        QString text;
        if (!m_grid->GetStringValue(item, text))
            return;
        const bool name = slot == WaveName;
        const QString& current = name ? wave->GetName() : wave->GetDescription();
        if (!IsTextChange(text, current)) {
            if (text != (current.isEmpty() ? m_notSet : current))
                Refill();
            return;
        }
        if (!Issue(std::make_unique<CCmdChangeWave>(
                campaign, wave, name ? WAVE_PROP_NAME : WAVE_PROP_DESCRIPTION, TextValue(text))))
            Refill();
        return;
    }
    QDateTime date;
    if (!m_grid->GetDateTimeValue(item, date))
        return;
    // The mid-point row's handle, whose range follows a new start or end.
    const HITEM midpoint = m_waveItems[WaveMidpoint];
    QDateTime minimum;
    QDateTime maximum;
    // Starts as the mid-point, which the mid-point case keeps.
    int property = WAVE_PROP_MIDPOINT;
    switch (slot) {
    case WaveStart:
        if (date == wave->GetWaveStart())
            return;
        // The mid-point may not come before the new start.
        m_grid->GetDateRange(midpoint, minimum, maximum);
        // The mid-point keeps its upper bound and takes the new start as its lower one.
        m_grid->SetDateRange(midpoint, &date, &maximum);
        property = WAVE_PROP_START;
        break;
    case WaveMidpoint:
        if (date == wave->GetWaveMidpoint())
            return;
        break;
    case WaveEnd:
        if (date == wave->GetWaveEnd())
            return;
        // The mid-point keeps its lower bound and takes the new end as its upper one; the range is
        // changed before the command is issued.
        m_grid->GetDateRange(midpoint, minimum, maximum);
        m_grid->SetDateRange(midpoint, &minimum, &date);
        property = WAVE_PROP_END;
        break;
    default:
        return;
    }
    // Dates travel as ISO text through DateValue.
    if (!Issue(std::make_unique<CCmdChangeWave>(campaign, wave, property, DateValue(date))))
        Refill();
}

void CBottomView::OnVolumeItemChanged(int slot)
{
    CCampaign* campaign = AppCampaign();
    CVolume* volume = campaign ? campaign->FindVolume(GetShownVolumeId()) : nullptr;
    if (!volume)
        return;
    const HITEM item = m_volumeItems[std::size_t(slot)];
    const CSourcePath& questions = volume->GetMetaData();
    const CSourcePath& interviews = volume->GetCaseData();
    // Each case either returns early, when the value cannot be read or did not change, or sets
    // property and value for the single command below.
    int property = -1;
    VolumePropertyValue value;
    bool barrier = false;
    bool showAgain = false;
    QString text;
    int number = 0;
    bool flag = false;
    switch (slot) {
    case VolumeName:
        if (!m_grid->GetStringValue(item, text))
            return;
        if (!IsTextChange(text, volume->GetName())) {
            if (text != (volume->GetName().isEmpty() ? m_notSet : volume->GetName()))
                Refill();
            return;
        }
        property = VOLUME_PROP_NAME;
        value = text;
        break;
    case VolumeQuestionFile:
    case VolumeInterviewFile: {
        const bool question = slot == VolumeQuestionFile;
        // An unchanged path returns before any check or prompt.
        if (!m_grid->GetStringValue(item, text) ||
            text == (question ? questions : interviews).SourceString)
            return;
        // A refused or unreadable file refills the row with the path the volume keeps.
        if (!CheckSourceFile(text, question)) {
            Refill();
            return;
        }
        property = question ? VOLUME_PROP_QUESTIONNAIRE_SOURCE : VOLUME_PROP_INTERVIEW_SOURCE;
        value = text;
        // Earlier steps cannot be taken back past a new question source.
        barrier = question;
        break;
    }
    case VolumeQuestionDb:
    case VolumeInterviewDb: {
        const bool question = slot == VolumeQuestionDb;
        if (!m_grid->GetStringValue(item, text))
            return;
        // The item shows the text with its passwords masked: those left masked keep theirs.
        const QString& current = (question ? questions : interviews).SourceString;
        // UnmaskConnectionPasswords puts the stored passwords back where the text still shows them
        // masked, so an untouched masked text compares equal to the current source.
        const QString edited = UnmaskConnectionPasswords(text, current);
        if (edited == current) {
            // The model is unchanged, but when the row's text differs from the masked form of it,
            // a refill shows that form again.
            if (text != MaskConnectionPasswords(current))
                Refill();
            return;
        }
        property = question ? VOLUME_PROP_QUESTIONNAIRE_SOURCE : VOLUME_PROP_INTERVIEW_SOURCE;
        value = edited;
        // A password typed in clear is masked once taken.
        showAgain = text != MaskConnectionPasswords(edited);
        break;
    }
    case VolumeQuestionSurvey:
    case VolumeInterviewSurvey: {
        const bool question = slot == VolumeQuestionSurvey;
        if (!m_grid->GetIntegerValue(item, number) ||
            number == (question ? questions : interviews).SurveyID)
            return;
        property = question ? VOLUME_PROP_QUESTIONNAIRE_SURVEY : VOLUME_PROP_INTERVIEW_SURVEY;
        value = number;
        break;
    }
    case VolumeQuestionMethods:
    case VolumeResponseMethods: {
        const bool question = slot == VolumeQuestionMethods;
        // The methods come from the custom items, which hold the user's choice, not from the grid.
        const QList<quint32>& methods = question ? m_questionMethodsItem.GetMatchingMethods()
                                                 : m_responseMethodsItem.GetMatchingMethods();
        if (methods == (question ? volume->GetQuestionMatchingMethods()
                                 : volume->GetResponseMatchingMethods()))
            return;
        property = question ? VOLUME_PROP_QUESTION_METHODS : VOLUME_PROP_RESPONSE_METHODS;
        value = methods;
        break;
    }
    case VolumeCaseSensitive:
    case VolumeParentValues:
    case VolumeStrict: {
        if (!m_grid->GetBoolValue(item, flag))
            return;
        const int current = slot == VolumeCaseSensitive  ? volume->GetCaseSensitiveMatching()
                            : slot == VolumeParentValues ? volume->GetMatchUsingAncestorValues()
                                                         : volume->IsMatchingStrict();
        // The stored values are ints; any non-zero value counts as on.
        if (flag == (current != 0))
            return;
        property = slot == VolumeCaseSensitive  ? VOLUME_PROP_CASE_SENSITIVE
                   : slot == VolumeParentValues ? VOLUME_PROP_ANCESTOR_VALUES
                                                : VOLUME_PROP_STRICT;
        value = flag;
        break;
    }
    case VolumePathFormat:
        // The combo's index is the path kind itself.
        if (!m_grid->GetIntegerValue(item, number) || number == questions.SourceFilePathFormat)
            return;
        property = VOLUME_PROP_PATH_FORMAT;
        value = ESourcePathFormat(number);
        break;
    default:
        return;
    }
    auto command = std::make_unique<CCmdChangeVolume>(campaign, volume, property, value);
    // Only a question-file change sets the barrier.
    command->SetHistoryBarrier(barrier);
    // Issue comes first in the condition, so the command is always sent and a refill for showAgain
    // follows it.
    if (!Issue(std::move(command)) || showAgain)
        Refill();
}

bool CBottomView::CheckSourceFile(const QString& path, bool question)
{
    IWindowServices& windows = GetWindowServices();
    // The warning speaks of unsaved changes that the new path keeps from being undone: a
    // campaign without them changes its path without it.
    if (question && HasUnsavedChanges() &&
        windows.MessageBoxId(IDS_CONFIRM_SOURCE_CHANGE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Only an existing regular file passes; a folder or a missing path is reported and refused.
    if (!QFileInfo(path).isFile()) {
        windows.MessageBox(FormatString(LoadString(IDS_FILE_MISSING), {path}), MB_OK);
        return false;
    }
    CCampaign* campaign = AppCampaign();
    // The volume is looked up after the prompts; if it is gone by then the path is refused.
    CVolume* volume = campaign ? campaign->FindVolume(GetShownVolumeId()) : nullptr;
    if (!volume)
        return false;
    // An unreconciled volume has no matching that the new file could break.
    if (volume->GetStatus() == VOLUME_UNRECONCILED)
        return true;
    // The wait cursor lasts until return, over the load and the statistics.
    CWaitCursor wait;
    qnr::CQuestionnaire questionnaire;
    // A file from which no question is read is taken as not supported.
    if (GetQuestionnaireQuestionCount(questionnaire, volume->GetSourceType(), path,
                                      GetQuestionnaireLanguages(campaign)) == 0) {
        windows.MessageBox(FormatString(LoadString(IDS_FILE_NOT_SUPPORTED), {path}), MB_OK);
        return false;
    }
    double questionsRatio = 0.0;
    double matchedRatio = 0.0;
    GetVolumeMatchStatistics(*campaign, *volume, questionnaire, questionsRatio, matchedRatio);
    // Both ratios at 1 accept without asking; any other pair, say 1 and 0.8, asks the user, and
    // only Yes accepts.
    if (DoublesEqual(questionsRatio, 1.0) && DoublesEqual(matchedRatio, 1.0))
        return true;
    return windows.MessageBox(FormatString(LoadString(IDS_FILE_NOT_THE_SAME), {path}),
                              MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CBottomView::BuildLanguageChangeCommand(int defaultPosition, int currentPosition)
{
    CCampaign* campaign = AppCampaign();
    if (!campaign)
        return;
    // A position outside the list (no language flagged default) names no language.
    CLanguage* chosenDefault = campaign->GetLanguageAt(defaultPosition);
    const CLanguage* chosenCurrent = campaign->GetLanguageAt(currentPosition);
    if (!chosenDefault || !chosenCurrent)
        return;
    const int currentId = chosenCurrent->GetLanguageId();
    const bool currentChanges = campaign->GetCurrentLanguageId() != currentId;
    // When the chosen default already is the default, only the current language can change, as a
    // single command.
    if (chosenDefault->IsDefault()) {
        if (currentChanges)
            Issue(std::make_unique<CCmdChangeCampaign>(campaign, CAMPAIGN_PROP_CURRENT_LANGUAGE,
                                                       CValue(currentId)));
        return;
    }
    // Everything else goes into one meta command, so a single undo takes the whole change back.
    auto meta = std::make_unique<CMetaCmd>(IDS_CHANGE_LANGUAGE);
    // The old default's flag is cleared before the new one is set, and only the first flagged
    // language is cleared.
    for (int i = 0; i < campaign->GetLanguageCount(); ++i) {
        CLanguage* language = campaign->GetLanguage(i);
        if (language->IsDefault()) {
            meta->AddCmd(std::make_unique<CCmdChangeLanguage>(
                campaign, language, LANGUAGE_PROP_IS_DEFAULT, CValue(false)));
            break;
        }
    }
    meta->AddCmd(std::make_unique<CCmdChangeLanguage>(campaign, chosenDefault,
                                                      LANGUAGE_PROP_IS_DEFAULT, CValue(true)));
    meta->AddCmd(std::make_unique<CCmdChangeCampaign>(campaign, CAMPAIGN_PROP_DEFAULT_LANGUAGE,
                                                      CValue(chosenDefault->GetLanguageId())));
    // Added after the commands that set the new default's flag and the campaign's default id.
    meta->AddCmd(std::make_unique<CCmdPrepDefLang>(campaign));
    if (currentChanges)
        meta->AddCmd(std::make_unique<CCmdChangeCampaign>(campaign, CAMPAIGN_PROP_CURRENT_LANGUAGE,
                                                          CValue(currentId)));
    Issue(std::move(meta));
}

// Commands and their handlers
// ----------------------------------------------------------------------

bool CBottomView::Issue(std::unique_ptr<CCmdVirtual> command)
{
    // The pane passes itself as issuer, which OnStepRun and OnStepShown compare with this.
    return IssueCommand(std::move(command), this, true);
}

void CBottomView::RepaintGrid()
{
    m_grid->viewport()->update();
}

// Whether a step's change scope touches anything the pane shows; a scope of everything always
// does.
bool CBottomView::ShowsWhatChanged(const CChangeScope& scope) const
{
    if (scope.Everything)
        return true;
    const CCampaign* campaign = AppCampaign();
    switch (GetShownKind()) {
    case ShownCampaign:
        // Its languages, its wave count and the dates of its first and last waves.
        return scope.Campaign || !scope.Waves.empty() || !scope.MatchedWaves.empty();
    case ShownWave: {
        const int waveId = GetShownWaveId();
        return scope.Waves.contains(waveId) || scope.MatchedWaves.contains(waveId);
    }
    case ShownVolume: {
        // Its state, and what it inherits from, change with its wave's matchings.
        const int volumeId = GetShownVolumeId();
        // A volume no wave holds any more counts as changed, so the refill leaves the grid empty.
        const CWave* wave = campaign ? campaign->FindWaveByVolume(volumeId) : nullptr;
        return scope.Volumes.contains(volumeId) ||
               (wave && scope.MatchedWaves.contains(wave->GetWaveId())) || !wave;
    }
    default:
        return false;
    }
}

void CBottomView::OnStepRun(const CHistoryStep& step)
{
    m_inStep = true;
    // Saved before any refill below can take the focus away; OnStepShown gives it back.
    m_stepRow = m_grid->GetFocusedRowNames();
    // A property changed, undone or redone, ends the grid's edit and selection. An edit made
    // here shows the value the user entered already.
    if (step.Focus.Properties.IsSet())
        m_grid->ResetSelection();
    // A step this pane issued needs only a repaint, since its grid already shows the new value.
    if (step.Issuer == this) {
        RepaintGrid();
        return;
    }
    if (!ShowsWhatChanged(step.Scope))
        return;
    Refill();
    RepaintGrid();
}

void CBottomView::OnStepShown(const CHistoryStep& step)
{
    // A property changed here, undone or redone, shows its item again where the user changed
    // it; the pane shows the tree's item after any other step.
    const CChangeFocus::SItem& item = step.Focus.Properties;
    // Only steps issued here move the shown item, to the kind and id in the step's focus.
    if (step.Issuer == this && item.IsSet() && m_shown)
        m_shown->ShowProperties(CShownItems::EKind(item.Kind), item.Id);
    // The keyboard left in the pane comes back to the row it was on, which the step's fills took
    // away.
    m_inStep = false;
    // The exchange clears the saved row, so a later step that saves none cannot reuse it.
    GiveKeyboardARow(std::exchange(m_stepRow, std::nullopt));
}
