/*
 * Builds the reconciliation page, wires it to the shown items, the change notifier and the
 * application's focus, and routes the host's commands and the controls' reports. The constructor
 * creates the bars, grids and splitter and gives each the control id its reports are keyed by. It
 * ties each grid's rows to its bar, builds the three fonts, sets up both grids, then creates the
 * layout and connects the signals. Commands added to the page object take precedence over the
 * shared registry's. Reports go through one map keyed by control id and report code, and a
 * selection change also tells the command-state listener.
 */
#include "views/recon/RightReconciliationPage.h"

#include "commands/ChangeNotifier.h"

#include "controls/SplitterBar.h"
#include "grid/DrawTextFormat.h"
#include "menus/CommandActions.h"
#include "menus/CommandRegistry.h"
#include "menus/MulDiv.h"
#include "model/Campaign.h"
#include "model/Wave.h"
#include "platform/AppServices.h"
#include "reconcile/DiffsCache.h"
#include "views/ShownItems.h"
#include "views/ViewCommands.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconColumnLayout.h"
#include "views/recon/ReconKeyboard.h"
#include "views/recon/ReconPictures.h"

#include <QApplication>
#include <QFontInfo>

using namespace pelko_wave;

const QString CRightReconciliationPage::kNoSourceKey = QStringLiteral("-999999999");

namespace {

// What the rows of a grid need of its columns: where the source side starts and which columns
// show only an image.
CReconRows::SColumns RowColumns(recon_columns::EGrid grid)
{
    using namespace recon_columns;
    // Starts from the first source-side column with an empty image list, then adds every column
    // whose text mode is Image, scanning all columns of the grid in order.
    CReconRows::SColumns columns{FirstColumnOf(grid, ESide::Source), {}};
    for (int col = 0; col < ColumnCount(grid); ++col)
        if (Column(grid, col).Text == ETextMode::Image)
            columns.Images.push_back(col);
    return columns;
}

// The face of the headings; without it they take the page's font in bold.
const QString kHeadingFace = QStringLiteral("Calibri");

} // namespace

// m_items and m_edits are built in their declarations from *m_shown, so they rely on m_shown being
// set in this initialiser list first.
CRightReconciliationPage::CRightReconciliationPage(CShownItems& shown, QWidget* parent)
    : QWidget(parent), m_shown(&shown), m_keyboard(std::make_unique<CPageKeyboard>(*this))
{
    setObjectName(QStringLiteral("ReconciliationPage"));
    setAutoFillBackground(true);
    m_overviewQuestions = new COverviewBar(this);
    m_overviewResponses = new COverviewBar(this);
    m_gridQuestions = new CWaveGridCtrl(CWaveGridCtrl::QuestionGrid, this);
    m_gridResponses = new CWaveGridCtrl(CWaveGridCtrl::ResponseGrid, this);
    const std::pair<QWidget*, const char*> names[] = {{m_overviewQuestions, "QuestionOverview"},
                                                      {m_overviewResponses, "ResponseOverview"},
                                                      {m_gridQuestions, "QuestionGrid"},
                                                      {m_gridResponses, "ResponseGrid"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
    // These ids must equal the ones the report handlers are registered under, because OnNotify
    // looks handlers up by the report's idFrom.
    m_overviewQuestions->SetDlgCtrlID(kQuestionBarId);
    m_overviewResponses->SetDlgCtrlID(kResponseBarId);
    m_gridQuestions->SetDlgCtrlID(kQuestionGridId);
    m_gridResponses->SetDlgCtrlID(kResponseGridId);
    for (COverviewBar* bar : {m_overviewQuestions, m_overviewResponses})
        bar->SetOwner(this);
    for (CWaveGridCtrl* grid : {m_gridQuestions, m_gridResponses})
        grid->SetOwner(this);
    // The rows of each grid keep its bar's bands and its fades; the page's timer runs the fades.
    m_questionRows.Attach(*m_gridQuestions, *m_overviewQuestions,
                          RowColumns(recon_columns::EGrid::Questions),
                          [this] { StartFadeTimer(); });
    m_responseRows.Attach(*m_gridResponses, *m_overviewResponses,
                          RowColumns(recon_columns::EGrid::Responses),
                          [this] { StartFadeTimer(); });

    // Fonts: data cells in the page's font, difference rows in bold, headings and row numbers
    // in bold Calibri of 10 points (or the page's bold font where Calibri is missing).
    m_fontNormal = QFontToLogFont(font());
    // The bold font is an exact copy of the page's font with only the weight changed.
    m_fontBold = m_fontNormal;
    m_fontBold.lfWeight = FW_BOLD;
    // The plan's looks name the grids' own font (the page's) and its bold copy.
    m_questionRows.SetFonts(nullptr, &m_fontBold);
    m_responseRows.SetFonts(nullptr, &m_fontBold);
    // Fallback: when Calibri is not available, the headings keep the page's bold font.
    m_fontHeading = m_fontBold;
    QFont heading(kHeadingFace);
    // Converts 10 points to pixels at the page's vertical dpi. For example, at 96 dpi it is
    // 960/72, which gives 13 pixels.
    heading.setPixelSize(menus::MulDiv(10, logicalDpiY(), 72));
    heading.setBold(true);
    // QFontInfo reports the family the system actually matched. The heading font is only replaced
    // when that family is Calibri, compared case-insensitively.
    if (QFontInfo(heading).family().compare(kHeadingFace, Qt::CaseInsensitive) == 0) {
        m_fontHeading = LOGFONT();
        // A negative LOGFONT height asks for that character height, excluding internal leading.
        m_fontHeading.lfHeight = -menus::MulDiv(10, logicalDpiY(), 72);
        m_fontHeading.lfWeight = FW_BOLD;
        m_fontHeading.lfFaceName = kHeadingFace;
    }

    // The grids are set up with the normal and heading fonts already built, since the default
    // cells keep pointers to m_fontHeading.
    InitialiseGrid(*m_gridQuestions, recon_columns::kQuestionColumns);
    InitialiseGrid(*m_gridResponses, recon_columns::kResponseColumns);
    m_gridQuestions->SetImageList(&QuestionGridImages());
    m_gridResponses->SetImageList(&ResponseGridImages());

    m_splitter = new CSplitterBar;
    m_splitter->Create(this, QRect(), kSplitterId, true);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    // The upper pane holds the question bar and grid and the lower pane the response bar and grid,
    // so the splitter shares height between the two grids.
    m_splitter->SetPanes({m_overviewQuestions, m_gridQuestions},
                         {m_overviewResponses, m_gridResponses});
    // The layout holds references to every control and to the heading font, so it must be created
    // after all of them.
    m_layout = std::make_unique<CPageLayout>(
        CPageLayout::SControls{*this, *m_gridQuestions, *m_gridResponses, *m_overviewQuestions,
                               *m_overviewResponses, *m_splitter, m_fontHeading});
    // The split the user chose is the one the grids keep through resizes.
    connect(m_splitter, &CSplitterBar::SplitterMoved, this, [this] { m_layout->SplitterMoved(); });

    // The page takes the keys in its question grid.
    setFocusProxy(m_gridQuestions);
    // Remembers the widget that had the keyboard only on a move from a non-menu widget into a menu
    // widget. Moves between menus therefore keep the widget first left, which FocusedGrid falls
    // back to.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (IsMenuWidget(now) && old && !IsMenuWidget(old))
            m_keyboardBeforeMenus = old;
    });
    CCommandRegistry::Instance().RegisterOnce(&RegisterViewCommands);
    RegisterNotifyHandlers();
    // Without an application or a notifier, the page follows neither history steps nor option
    // changes.
    if (IWaveApp* app = GetWaveApp(); app && app->GetChangeNotifier()) {
        CChangeNotifier* notifier = app->GetChangeNotifier();
        connect(notifier, &CChangeNotifier::HistoryChanged, this,
                &CRightReconciliationPage::OnHistoryStep);
        connect(notifier, &CChangeNotifier::OptionsChanged, this,
                &CRightReconciliationPage::OnOptionsChanged);
    }
    connect(&shown, &CShownItems::StepRun, this, &CRightReconciliationPage::OnStepRun);
    connect(&shown, &CShownItems::StepShown, this, &CRightReconciliationPage::OnStepShown);
    // Any other kind of change of the shown items leaves the page as it is.
    connect(&shown, &CShownItems::Changed, this, [this](CShownItems::EChange change) {
        if (change == CShownItems::EChange::Reconciliation)
            FillShownWave();
        else if (change == CShownItems::EChange::Forgotten)
            ClearPage();
    });
    // No question is selected yet: the response grid has no rows.
    m_keyboard->FollowResponseRows();
    // Set last: resizeEvent skips the layout until here, so resizes during construction never
    // reach a half-built page.
    m_initialised = true;
}

CRightReconciliationPage::~CRightReconciliationPage()
{
    // The controls go with the page: they report to nobody while it is taken apart.
    for (COverviewBar* bar : {m_overviewQuestions, m_overviewResponses})
        bar->SetOwner(nullptr);
    for (CWaveGridCtrl* grid : {m_gridQuestions, m_gridResponses})
        grid->SetOwner(nullptr);
}

void CRightReconciliationPage::InitialiseGrid(CWaveGridCtrl& grid, int columns)
{
    grid.EnableScrollBars(SB_VERT, true);
    grid.SetGridFont(m_fontNormal);
    // Heading rows and the row-number column: the heading font, centred. Every row takes the
    // height of the data rows, which leaves room for the images.
    const int height = std::max(grid.GetDefaultCell(false, false)->GetHeight(), 20);
    // The four default cells are the corner, the heading rows, the row-number column and the data
    // cells. The first three take the heading font, centred both ways. All four take one height of
    // at least 20, for example 16 becomes 20 and 24 stays 24.
    for (const auto& [fixedRow, fixedCol] : {std::pair(true, true), std::pair(true, false),
                                             std::pair(false, true), std::pair(false, false)}) {
        CGridDefaultCell* cell = grid.GetDefaultCell(fixedRow, fixedCol);
        if (fixedRow || fixedCol) {
            cell->SetFont(&m_fontHeading);
            cell->SetFormat(cell->GetFormat() | DT_CENTER | DT_VCENTER);
        }
        cell->SetHeight(height);
    }
    grid.SetTrackFocusCell(false);
    grid.EnableDragAndDrop(true);
    grid.SetDoubleBuffering(true);
    grid.SetFixedRowSelection(false);
    grid.SetFixedColumnSelection(false);
    grid.SetColumnCount(columns);
    // The single fixed column is the row-number column.
    grid.SetFixedColumnCount(kFixedColumns);
    // The columns a view mode hides stay hidden.
    grid.EnableHiddenColUnhide(false);
}

// The host's requests -----------------------------------------------------------------------

void CRightReconciliationPage::OnHistoryStep()
{
    // Every history step ends pick modes and drags. The page is cleared only while the question
    // grid still has rows below its headings, so an empty page is not cleared again.
    EndPickModes();
    const CWave* wave = m_items.Wave();
    if ((!wave || wave->GetVolumeCount() == 0) &&
        m_gridQuestions->GetRowCount() > m_gridQuestions->GetFixedRowCount())
        ClearPage();
}

int CRightReconciliationPage::GetCurrentQuestionId() const
{
    // Reports -1 whenever there is no current question, whatever id the items hold.
    return m_items.GetCurrentQuestion() ? m_items.GetCurrentQuestionId() : -1;
}

int CRightReconciliationPage::GetFocusedModalityId() const
{
    // The focused response id is a long and is narrowed to the int the host interface uses.
    return int(GetFocusedResponseId());
}

void CRightReconciliationPage::SelectQuestion(int questionId)
{
    SelectCampaignQuestion(questionId);
}

void CRightReconciliationPage::RefreshQuestionGrid()
{
    m_layout->LayoutQuestionColumns(true);
    m_gridQuestions->viewport()->update();
}

void CRightReconciliationPage::ReloadWave()
{
    // The place is read before ResetPage, because resetting forgets the rows and current items
    // that GetPlace reads from.
    const SPagePlace place = GetPlace();
    ResetPage();
    FillShownWave(EFillReport::Tell, &place);
}

void CRightReconciliationPage::OnOptionsChanged(const COptionsChange& change)
{
    // Column options are applied even while another page is shown. Rows are only refilled while
    // this page is the one shown.
    if (change.Columns)
        RefreshQuestionGrid();
    if (!m_shown || m_shown->GetPage() != CShownItems::PageReconciliation)
        return;
    // A wave change reloads both grids, so it covers a response change given in the same notice.
    if (change.Wave)
        ReloadWave();
    else if (change.Responses)
        RefreshResponses();
}

int CRightReconciliationPage::GetQuestionGridHeight() const
{
    return m_layout->GetQuestionGridHeight();
}

void CRightReconciliationPage::SetQuestionGridHeight(int height)
{
    m_layout->ApplyLayout(height);
}

QSize CRightReconciliationPage::minimumSizeHint() const
{
    return m_layout->MinimumSize();
}

void CRightReconciliationPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before construction ends, m_layout may not exist yet.
    if (m_initialised)
        m_layout->Resized();
}

// Commands and reports ----------------------------------------------------------------------

void CRightReconciliationPage::AddCommand(unsigned id, CommandHandler onCommand,
                                          UpdateHandler onUpdate)
{
    // Adding again under the same id replaces the earlier pair, so the last call wins.
    m_commands[id] = {std::move(onCommand), std::move(onUpdate)};
}

void CRightReconciliationPage::AddNotifyHandler(int controlId, int code, NotifyHandler handler)
{
    // There is one handler per control and code pair; adding again replaces it.
    m_notifyHandlers[{controlId, code}] = std::move(handler);
}

void CRightReconciliationPage::SetCommandStateListener(std::function<void()> listener)
{
    m_commandStateListener = std::move(listener);
}

void CRightReconciliationPage::NotifyCommandState()
{
    if (m_commandStateListener)
        m_commandStateListener();
}

bool CRightReconciliationPage::HasCommand(unsigned id) const
{
    // Registry commands are found by id together with this page class as owner, so commands of
    // other owners do not count.
    return m_commands.count(id) != 0 ||
           CCommandRegistry::Instance().FindOf(id, CommandOwnerKey<CRightReconciliationPage>());
}

void CRightReconciliationPage::OnCommand(unsigned id)
{
    // An added command takes the id even when its handler is empty: nothing then runs and the
    // registry is not asked.
    if (const auto it = m_commands.find(id); it != m_commands.end()) {
        if (it->second.OnCommand)
            it->second.OnCommand();
        return;
    }
    CCommandRegistry::Instance().Run(id, *this);
}

void CRightReconciliationPage::OnUpdateCommand(CCmdUI& ui)
{
    // Added command: its update decides, or it is enabled when it has none. Unknown id: disabled.
    // Registered id: enabled when the registry's update returns false, i.e. handled nothing.
    const auto it = m_commands.find(ui.m_nID);
    if (it != m_commands.end()) {
        if (it->second.OnUpdate)
            it->second.OnUpdate(ui);
        else
            ui.Enable(true);
        return;
    }
    if (!HasCommand(ui.m_nID))
        ui.Enable(false);
    else if (!CCommandRegistry::Instance().Update(ui.m_nID, *this, ui))
        ui.Enable(true);
}

LRESULT CRightReconciliationPage::OnNotify(NMHDR& header)
{
    // With no handler for the pair, the report is answered with 0.
    const auto it = m_notifyHandlers.find({int(header.idFrom), header.code});
    const LRESULT result = it == m_notifyHandlers.end() ? 0 : it->second(header);
    // A new selection or focus cell changes what the commands act on.
    if (header.code == GVN_SELCHANGED)
        NotifyCommandState();
    return result;
}

void CRightReconciliationPage::RegisterNotifyHandlers()
{
    // The cells are never edited in place.
    for (int grid : {kQuestionGridId, kResponseGridId})
        AddNotifyHandler(grid, GVN_BEGINLABELEDIT, [](NMHDR&) -> LRESULT { return -1; });
    // Handlers added later replace earlier ones of the same control and code, so the selection and
    // click handlers below win over any such pair set by the drag, pick or menu registrations.
    RegisterDragPickHandlers();
    RegisterMenuHandlers();
    AddNotifyHandler(kQuestionGridId, GVN_SELCHANGED, [this](NMHDR& header) {
        const auto& report = static_cast<const GRIDNOTIFY&>(header);
        return OnQuestionSelChanged(report.iRow, report.iColumn);
    });
    AddNotifyHandler(kResponseGridId, GVN_SELCHANGED, [this](NMHDR& header) -> LRESULT {
        OnResponseSelChanged(static_cast<const GRIDNOTIFY&>(header).iRow);
        return 0;
    });
    AddNotifyHandler(kQuestionBarId, NM_CLICK, [this](NMHDR& header) -> LRESULT {
        // A click on a band selects its row; QColCode is the column used when the grid has no
        // focus cell.
        OnOverviewClick(m_questionRows, static_cast<const NMOVERVIEWCLICK&>(header).iRow, QColCode);
        return 0;
    });
    AddNotifyHandler(kResponseBarId, NM_CLICK, [this](NMHDR& header) -> LRESULT {
        OnOverviewClick(m_responseRows, static_cast<const NMOVERVIEWCLICK&>(header).iRow, RColCode);
        return 0;
    });
}
