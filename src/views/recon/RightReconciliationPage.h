#pragma once

#include "commands/CallBackInfo.h"
#include "grid/CellID.h"
#include "grid/ColorRef.h"
#include "grid/LogFont.h"
#include "grid/NotifyOwner.h"
#include "views/recon/ReconEdits.h"
#include "views/recon/ReconInteraction.h"
#include "views/recon/ReconLayout.h"
#include "views/recon/ReconPageItems.h"
#include "views/recon/ReconRowPlan.h"
#include "views/recon/ReconRows.h"
#include "views/recon/ReconciliationPage.h"

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace pelko_wave {
class CCampaign;
class CVolume;
class CWave;
} // namespace pelko_wave

class CCommandRegistry;
struct CChangeScope;
struct CHistoryStep;
class CNewMenu;
class COverviewBar;
class CPageKeyboard;
class QTimer;
class CShownItems;
struct COptionsChange;
class CSplitterBar;
class CWaveGridCtrl;

// The reconciliation page of a wave, page 1 of the right-hand host: the manual-matching screen.
// The upper grid lists every campaign question of the wave beside the source question each
// volume of the wave matches to it (and the source questions no campaign question has); the
// lower grid lists the responses of the selected row, campaign responses beside the source
// responses matched to them. Rows are marked by match state, by differences between the two
// sides (bold on yellow) and by the waves in which items appeared and were removed. An overview
// bar beside each grid shows every row as a coloured band; a splitter bar shares the height
// between the two grids.
//
// The page is the widget and what ties its parts together:
//   - what each row of a grid stands for, its band, its fade and the current row are kept by the
//     grid's rows (CReconRows, ReconRows.h); every row's texts, images and look come from one
//     plan (CReconRowPlanner, ReconRowPlan.h), which a fill applies to the whole wave
//     (ReconPageFill.cpp) and a step of the history to what it touched (ReconPageRowUpdates.cpp);
//   - what the rows show, as campaign and source items, is read through CPageItems
//     (ReconPageItems.h);
//   - every command that changes the campaign is an edit (CPageEdits, ReconEdits.h) or an
//     interaction (a pick or a drag, ReconInteraction.h), which builds its command and issues it;
//     the page selects and highlights what the step's record asks once its rows are up to date
//     (ReconPageFocus.cpp);
//   - where the keyboard may be on the grids (a selected cell in the grid that has it, none in
//     the response grid without rows) is the keyboard part's (CPageKeyboard, ReconKeyboard.h);
//   - the controls' places, the column widths and the least size are the layout's (CPageLayout,
//     ReconLayout.h);
//   - the page's commands are declared, one statement each, in ReconPageCommands.cpp;
//   - the page's own files hold its selection and navigation (ReconPageSelection.cpp), its
//     context menus (ReconPageMenus.cpp), the routing of the grids' reports to the interaction
//     under way (ReconPageDragPick.cpp), the fades' timer (ReconPageFades.cpp), Find Question
//     (ReconPageFind.cpp) and the headings (ReconPageHeadings.cpp).
class CRightReconciliationPage : public QWidget, public IReconciliationPage, public INotifyOwner
{
    Q_OBJECT

public:
    // Control ids.
    static constexpr int kQuestionGridId = 1119;
    static constexpr int kResponseGridId = 1121;
    static constexpr int kQuestionBarId = 1140;
    static constexpr int kResponseBarId = 1141;
    static constexpr int kSplitterId = 999;
    // The overview bars' width.
    static constexpr int kBarWidth = CPageLayout::kBarWidth;
    // Two heading rows and the row-number column in both grids.
    static constexpr int kFixedRows = CPageLayout::kFixedRows;
    static constexpr int kFixedColumns = 1;
    // The data rows each grid shows at the page's least size.
    static constexpr int kLeastRows = CPageLayout::kLeastRows;
    // The not-found id and row of the row mappers.
    static constexpr long kNoId = CReconRows::kNoId;
    static constexpr int kNoRow = CReconRows::kNoRow;
    static const QString kNoSourceKey; // "-999999999"

    // Overview states of a row, and the state images of the grids' image lists, as the plan of
    // the rows names them.
    using ERowState = recon_plan::ERowState;
    using EStateImage = recon_plan::EStateImage;
    using enum recon_plan::ERowState;
    using enum recon_plan::EStateImage;
    // The columns of the two grids, named by the grids' column tables.
    using EQuestionColumn = recon_columns::EQuestionColumn;
    using EResponseColumn = recon_columns::EResponseColumn;
    using enum recon_columns::EQuestionColumn;
    using enum recon_columns::EResponseColumn;

    using CommandHandler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;
    // A report's handler gets the report's record (GRIDNOTIFY from the grids, NMOVERVIEWCLICK
    // from the bars).
    using NotifyHandler = std::function<LRESULT(NMHDR&)>;

    // The page shows the reconciliation wave of the shown items (not owned; they outlive it):
    // it fills its rows when they are handed a wave and clears them when they forget the
    // campaign's items. It follows the options the application announces itself.
    explicit CRightReconciliationPage(CShownItems& shown, QWidget* parent = nullptr);
    ~CRightReconciliationPage() override;

    // IReconciliationPage.
    QWidget* GetWindow() override { return this; }
    int GetCurrentQuestionId() const override;
    int GetFocusedModalityId() const override;
    void SelectQuestion(int questionId) override;
    int GetQuestionGridHeight() const override;
    void SetQuestionGridHeight(int height) override;
    void OnCommand(unsigned id) override;
    void OnUpdateCommand(CCmdUI& ui) override;
    void SetCommandStateListener(std::function<void()> listener) override;

    // The reports of the grids and the overview bars.
    LRESULT OnNotify(NMHDR& header) override;

    // Registers the page's commands (ReconPageCommands.cpp): those of the main menu and the
    // toolbars, which the right-hand host hands to the page, and those of the grids' context
    // menus.
    static void RegisterCommands(CCommandRegistry& registry);
    // A command of this page object beside the registered ones, with its update; it takes the
    // place of a registered command of the same id. A command without an update is enabled.
    void AddCommand(unsigned id, CommandHandler onCommand, UpdateHandler onUpdate = {});
    // Whether the page runs the command: a registered command of the page, or one added.
    bool HasCommand(unsigned id) const;
    // The handler of one report code of one control; its answer is the report's.
    void AddNotifyHandler(int controlId, int code, NotifyHandler handler);

    // The page's parts.
    CWaveGridCtrl* GetQuestionGrid() const { return m_gridQuestions; }
    CWaveGridCtrl* GetResponseGrid() const { return m_gridResponses; }
    COverviewBar* GetQuestionBar() const { return m_overviewQuestions; }
    COverviewBar* GetResponseBar() const { return m_overviewResponses; }
    CSplitterBar* GetSplitter() const { return m_splitter; }
    // What each row of the question grid and of the response grid stands for.
    const CReconRows& GetQuestionRows() const { return m_questionRows; }
    const CReconRows& GetResponseRows() const { return m_responseRows; }
    const CPageItems& Items() const { return m_items; }
    const CPageEdits& Edits() const { return m_edits; }
    CPageLayout& Layout() const { return *m_layout; }
    long GetWaveId() const { return m_items.GetWaveId(); }
    const LOGFONT& GetHeadingFont() const { return m_fontHeading; }

    // Filling --------------------------------------------------------------------------------

    // How a fill tells that the wave cannot be shown (a volume's source unreadable, a matched
    // source question missing from it): in a message, when the user asked for the page or a step
    // made the wave it showed unshowable; not at all when it only tries whether a step left the
    // wave showable again.
    enum class EFillReport
    {
        Tell,
        Quiet
    };
    // Where the user is on the page: the question row selected (what it stands for, its row
    // and the focus cell's column), the response focused (its campaign response, what its row
    // stands for, the row and the column; the row -1 when the response grid has no focus cell),
    // and the widget that has the keyboard.
    struct SPagePlace
    {
        bool HasRow = false;
        recon_plan::SShownRow Shown;
        int Row = -1;
        int Column = -1;
        long ResponseId = -1;
        recon_plan::SRowKey Response;
        int ResponseRow = -1;
        int ResponseColumn = -1;
        QPointer<QWidget> Focus;
    };

    // Hands the wave to the shown items, which the page follows by filling both grids for it;
    // false when the wave is unknown or has no volumes, when a volume's source cannot be read,
    // or when a matched source question is missing from its source (the page is then cleared:
    // no rows). Every pick mode and drag ends.
    bool LoadWave(long waveId);
    // Forgets the rows and loads the page's wave again, the user kept where they were: the row
    // selected selected again where it shows again (else the row at its place), the response
    // focused focused again, the keyboard where it was.
    void ReloadWave();
    // Where the user is on the page now.
    SPagePlace GetPlace() const;
    // Refills the response grid for a row of the question grid; the grid's fades, pick modes
    // and drags end.
    void FillResponses(int questionRow, int col);
    // Refills the response grid for the question grid's focus cell and redraws it.
    void RefreshResponses();
    // The selection of the question grid changed.
    LRESULT OnQuestionSelChanged(int row, int col);
    // Forgets the rows and the current items before a fill.
    void ResetPage();
    // A planner of the page's wave's rows: for a fill, or for the rows a step touched. Null when
    // the page has no wave.
    std::optional<recon_plan::CReconRowPlanner>
    MakePlanner(recon_plan::SPlanOptions options = {}) const;

    // Selection ------------------------------------------------------------------------------

    // Selects the cell as the one selected cell of its grid, with the focus on it, in view, in
    // the column the view mode shows in its place.
    void SelectQuestionRow(int row, int col);
    void SelectResponseRow(int row, int col);
    bool RestoreResponseCell(const CCellID& cell);
    void SelectCampaignQuestion(int questionId);
    long GetFocusedResponseId() const;
    bool HasQuestionFocusCell() const;
    bool HasResponseFocusCell() const;
    // Rows of the question grid whose pair has differences; -1 when none.
    int FindFirstDifferenceRow() const;
    int FindLastDifferenceRow() const;
    int FindNextDifferenceRow(int row) const;
    int FindPrevDifferenceRow(int row) const;

    // Interactions ---------------------------------------------------------------------------
    //
    // A source question (or response) is re-matched by dragging it onto another row of its
    // grid, or by a pick command followed by a click on the target row; a campaign response is
    // merged by a pick, or removed as a duplicate by a drag. The page holds the one under way
    // and routes its grids' reports and Esc to it; it starts a drag of what the cell under the
    // pointer holds, and a pick from its grid's focus cell.

    void StartQuestionPick();
    void StartResponsePick();
    void StartMergePick();
    // Ends the pick modes and drags of the response grid (what they started from names a row
    // that a refill of the responses gives to something else), or of both grids.
    void EndResponsePicks();
    void EndPickModes();
    // The interaction under way; null when none.
    const CPageInteraction* GetInteraction() const { return m_interaction.get(); }

    // Row fades ------------------------------------------------------------------------------
    //
    // A row whose state changed fades from its old background to the new one over
    // kHighlightDuration of the views' clock, a step every 100 ms.

    void StartQuestionRowFade(int row, COLORREF colour);
    void StartResponseRowFade(int row, COLORREF colour);
    void StartFadeTimer();
    void StopFades();
    // One step of every fade (the timer's tick).
    void OnFadeTimer();
    bool IsFadeTimerRunning() const;
    int GetFadeCount() const;

    // Context menus --------------------------------------------------------------------------

    // The pop-up of the grid's menu for the cell (the heading pop-up for a heading cell), its
    // items greyed where they do not apply; null when no menu is shown. The menu owns it.
    CNewMenu* LoadQuestionMenu(CNewMenu& menu, const CCellID& cell);
    CNewMenu* LoadResponseMenu(CNewMenu& menu, const CCellID& cell);

    // The least size of the right-hand pane (CPageLayout::MinimumSize).
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Esc ends the pick modes, whichever of the page's controls has the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterNotifyHandlers();
    void RegisterDragPickHandlers();
    void RegisterMenuHandlers();
    void InitialiseGrid(CWaveGridCtrl& grid, int columns);
    void BuildQuestionHeadings();
    void BuildResponseHeadings();
    // Empties the grids and the rows' records; the fades, pick modes and drags end.
    void ClearPage();
    // Fills both grids for the page's wave (LoadWave), the user's place taken again when given,
    // else the first row selected.
    bool FillShownWave(EFillReport report = EFillReport::Tell, const SPagePlace* place = nullptr);
    // Takes the user's place again on rows just filled; false when it named no row.
    bool RestorePlace(const SPagePlace& place);
    // Other options are in force: the question grid's columns follow them, and while the page
    // is the one shown its rows (the whole wave, or the responses alone).
    void OnOptionsChanged(const COptionsChange& change);
    // Lays out the question grid's columns again and redraws it.
    void RefreshQuestionGrid();
    // After every step of the history: the pick modes and drags end, and a page whose wave is
    // gone or has no volume left is cleared.
    void OnHistoryStep();
    // A step of the history: the rows it touched are brought up to date (the whole wave filled
    // again when it changed the wave as a whole); once the step is shown, what it focuses is
    // selected.
    void OnStepRun(const CHistoryStep& step);
    void OnStepShown(const CHistoryStep& step);
    // Whether the step asks for this page of the page's wave (its snapshot or its focus).
    bool AsksForPage(const CHistoryStep& step) const;
    bool NeedsWholeWave(const CChangeScope& scope) const;
    // The rows of the questions: placed and written as their plan gives them for the step that
    // edited what its scope names, the differences of those that are stale recorded again, a
    // source question they give up shown alone below when freedAlone; false when a matched
    // source question is missing.
    bool ShowQuestionsAgain(const std::set<int>& questions, const CChangeScope& edited,
                            bool highlight, bool freedAlone);
    // The rows that earlier steps marked (placed elsewhere than a fill places them, a source
    // question alone, the mark of an edit) and this one did not: each placed and written where a
    // fill puts it, or deleted where a fill shows none. written holds the questions whose rows
    // the step wrote.
    void SettleQuestionRows(const std::set<int>& written, const CChangeScope& edited);
    // The response grid's rows as the plan of the current question row gives them, in a fill's
    // order but for the rows the step made or gave other items.
    void ShowResponsesAgain(const CChangeScope& edited, bool highlight);
    // The response the place names focused again where the response grid shows it, in the
    // place's column: its campaign response's row, else, while the grid shows the responses of
    // the same question row, the row of the same source response, else the row that took the
    // place of the one focused.
    void RestoreResponsePlace(const SPagePlace& place);
    // Tells the command-state listener.
    void NotifyCommandState();
    // The question grid's fill of LoadWave, with the grids' painting off; what it has to tell
    // the user (the source responses the sources lack, why the wave cannot be shown) is added to
    // messages, for the fill to tell once the grids show its outcome.
    bool FillQuestionGrid(pelko_wave::CCampaign& campaign, pelko_wave::CWave& wave,
                          QStringList& messages);
    // Reports a matched source response that the volume's source no longer has, and its text.
    static void ReportMissingResponse(const pelko_wave::CVolume& volume, const QString& code);
    static QString MissingResponseText(const pelko_wave::CVolume& volume, const QString& code);
    void OnResponseSelChanged(int row);
    // A click in the bands of the rows' bar: the row under it is selected (in the focus cell's
    // column, else in the code column).
    void OnOverviewClick(const CReconRows& rows, int index, int codeColumn);
    void GoToDifference(unsigned id);
    // "Find Question": the find question dialog on the page's rows, then the chosen row
    // selected.
    void FindQuestion();
    // The copy and select-all commands of the grid that has the focus; null when neither has.
    // While the menu bar or a menu holds the keyboard (Alt, or a menu opened by its key), the
    // grid they took the keyboard from, which has it back once the menu closes.
    CWaveGridCtrl* FocusedGrid() const;
    // Whether the widget is the menu bar or one of its menus.
    static bool IsMenuWidget(const QWidget* widget);

    // The row of the question in the volume, else its row without a source side, else its first
    // row; kNoRow when none.
    int FindQuestionRowToSelect(int questionId, int volumeId) const;
    // What a step's focus selects: that row of the question (its first row for volume -1; its
    // responses shown again), and the response's row (the focus keeping its column, or on the
    // row's code at least).
    void SelectQuestionOf(int questionId, int volumeId);
    void SelectResponseOf(int responseId);
    void ApplyFocus(const CHistoryStep& step);
    // Selects the question row and refills the responses even when the row number is the
    // current one (its content changed), in the column (the focus cell's when none).
    void ReselectQuestionRow(int row, int col = -1);

    // Makes the interaction the one under way, started on the cell; the one under way before is
    // cancelled.
    void BeginInteraction(std::unique_ptr<CPageInteraction> interaction, const CCellID& cell);
    // Hands a report of the grid to the interaction under way; what the grid shows when the
    // interaction follows the pointer.
    std::optional<CPageInteraction::SFollow>
    RouteToInteraction(EGridReport report, recon_columns::EGrid grid, const CCellID& cell);
    // Cancels the interaction under way when it is of one of the kinds (of any kind when none
    // is given); the pick pointer goes when it showed.
    void CancelInteraction(std::initializer_list<EInteraction> kinds = {});
    // A drag is about to start from the cell: the drag of what the cell holds starts, or none.
    LRESULT OnDragQuery(recon_columns::EGrid grid, const CCellID& cell);
    CWaveGridCtrl& GridCtrl(recon_columns::EGrid grid) const;
    // What an interaction is given: the page's rows and its edits.
    SInteractionContext InteractionContext() const { return {m_items, m_edits}; }
    // Forgets the pick pointer on both grids.
    void ResetPickCursor();

    // The context menu of the grid at the clicked cell (the clicked row made current first),
    // and the tracking of a loaded menu (none: nothing shows).
    void ShowQuestionMenu(const CCellID& cell);
    void ShowResponseMenu(const CCellID& cell);
    void TrackMenu(const CWaveGridCtrl& grid, CNewMenu* popup);
    // Greys the items whose command the page has no handler for.
    void GreyUnhandledItems(CNewMenu& popup) const;

    // Controls, owned by the page as their parent.
    COverviewBar* m_overviewQuestions = nullptr;
    COverviewBar* m_overviewResponses = nullptr;
    CWaveGridCtrl* m_gridQuestions = nullptr;
    CWaveGridCtrl* m_gridResponses = nullptr;
    CSplitterBar* m_splitter = nullptr;

    // Data cells take the page's font; difference rows its bold copy; headings and row numbers
    // the heading font.
    LOGFONT m_fontNormal;
    LOGFONT m_fontBold;
    LOGFONT m_fontHeading;

    bool m_initialised = false;
    // What the page shows; whether the last fill of its wave filled the rows, and whether a fill
    // ran during the step the page is hearing.
    QPointer<CShownItems> m_shown;
    bool m_waveFilled = false;
    bool m_filledInStep = false;
    // While a step's updates insert and delete question rows, the grid's reports of its cleared
    // selection do not make another row current.
    bool m_updatingRows = false;
    // Where the user was when the step the page is hearing ran: what the step's updates and
    // focus take from them (the response, the keyboard) is given back once it is shown.
    SPagePlace m_stepPlace;

    // What the rows of each grid stand for, their bands and their fades; what they show; the
    // edits on them; the places of the controls.
    CReconRows m_questionRows;
    CReconRows m_responseRows;
    CPageItems m_items{*m_shown, m_questionRows, m_responseRows};
    CPageEdits m_edits{m_items, *this};
    std::unique_ptr<CPageLayout> m_layout;
    // Where the keyboard may be on the page's grids.
    std::unique_ptr<CPageKeyboard> m_keyboard;
    // The plan of the response grid's rows, kept between fills for its room only: selecting
    // question after question plans each one's rows without allocating them anew.
    std::vector<recon_plan::SPlannedRow> m_responsePlan;

    struct SCommand
    {
        CommandHandler OnCommand;
        UpdateHandler OnUpdate;
    };
    std::map<unsigned, SCommand> m_commands;
    std::map<std::pair<int, int>, NotifyHandler> m_notifyHandlers;
    std::function<void()> m_commandStateListener;

    // The drag or pick mode under way, if any.
    std::unique_ptr<CPageInteraction> m_interaction;
    // The widget that had the keyboard when the menu bar or a menu last took it from outside
    // the menus.
    QPointer<QWidget> m_keyboardBeforeMenus;

    // The timer that steps the fades of both grids' rows.
    QTimer* m_fadeTimer = nullptr;
};
