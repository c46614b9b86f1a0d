#pragma once

#include "commands/CallBackInfo.h"
#include "grid/CellID.h"
#include "grid/ColorRef.h"
#include "grid/LogFont.h"
#include "grid/NotifyOwner.h"
#include "model/Guid.h"
#include "reconcile/DiffInfo.h"
#include "views/recon/ReconColumnLayout.h"
#include "views/recon/ReconInteraction.h"
#include "views/recon/ReconRowPlan.h"
#include "views/recon/ReconRows.h"
#include "views/recon/ReconciliationPage.h"

#include <QFont>
#include <QSize>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace pelko_wave {
class CCampaign;
class CModality;
class CQuestion;
class CVolume;
class CWave;
} // namespace pelko_wave
namespace qnr {
class CModalite;
class CQuestion;
} // namespace qnr

class CCampaignDiffsCache;
class CCmdVirtual;
class CCommandRegistry;
struct CChangeScope;
struct CHistoryStep;
class CNewMenu;
class COverviewBar;
class QTimer;
class CSplitterBar;
class CWaveDiffsEntry;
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
// The page's work is split by concern over several files: the structure, the reports of its
// controls and its commands here; layout and view modes (ReconPageLayout.cpp); the fills
// (ReconPageFill.cpp); the row writers, lookups and enabling tests (ReconPageRows.cpp);
// selection, navigation and the edit commands (ReconPageSelection.cpp); difference recording
// (ReconPageDifferences.cpp); drags, pick modes and confirmations (ReconPageDragPick.cpp); row
// fades' timer (ReconPageFades.cpp); row updates after commands (ReconPageRowUpdates.cpp); the
// command callbacks (ReconPageCallbacks.cpp); context menus (ReconPageMenus.cpp); the question
// matching commands and the removal of a campaign question (ReconPageQuestionCommands.cpp);
// question differences and question actions (ReconPageQuestionActions.cpp); moving responses
// (ReconPageMoveResponses.cpp); applying caption libraries
// (ReconPageCaptionLibraries.cpp); Validate Matches (ReconPageValidateMatches.cpp); Find Question
// (ReconPageFind.cpp); the response matching commands (ReconPageResponseCommands.cpp); response
// differences and merging (ReconPageResponseMerge.cpp). The commands are registered, one statement
// each, in ReconPageCommands.cpp; other concerns register their control reports
// (AddNotifyHandler) from their own files.
//
// What each row of a grid stands for, its band, its fade and the current row are kept by the
// grid's rows (CReconRows), which insert, delete and exchange rows as one operation; every row's
// texts, images and look come from one plan (CReconRowPlanner, ReconRowPlan.h), which a fill
// applies to the whole wave and a step of the history to the questions it touched.
//
// The page keeps ids of its wave, its current campaign question, source question and volume,
// never pointers, so that a change of the campaign cannot leave it holding a removed object.
class CRightReconciliationPage : public QWidget,
                                 public IReconciliationPage,
                                 public INotifyOwner,
                                 public IInteractionHost
{
    Q_OBJECT

public:
    // Control ids.
    static constexpr int kQuestionGridId = 1119;
    static constexpr int kResponseGridId = 1121;
    static constexpr int kQuestionBarId = 1140;
    static constexpr int kResponseBarId = 1141;
    static constexpr int kSplitterId = 999;
    // The overview bars' width, and the gap between a bar and its grid.
    static constexpr int kBarWidth = 20;
    // Two heading rows and the row-number column in both grids.
    static constexpr int kFixedRows = 2;
    static constexpr int kFixedColumns = 1;
    // The data rows each grid shows at the page's least size.
    static constexpr int kLeastRows = 3;
    // The most an entry of a code or volume column counts for the page's least width.
    static constexpr int kLeastEntryWidth = 280;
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

    explicit CRightReconciliationPage(QWidget* parent = nullptr);
    ~CRightReconciliationPage() override;

    // IReconciliationPage.
    QWidget* GetWindow() override { return this; }
    void ShowWave(int waveId) override;
    void ForgetWave() override;
    int GetCurrentQuestionId() const override;
    int GetFocusedModalityId() const override;
    void SelectQuestion(int questionId) override;
    void RefreshQuestionGrid() override;
    void RefillFromFocusedQuestion() override;
    void ReloadWave() override;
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

    CWaveGridCtrl* GetQuestionGrid() const { return m_gridQuestions; }
    CWaveGridCtrl* GetResponseGrid() const { return m_gridResponses; }
    COverviewBar* GetQuestionBar() const { return m_overviewQuestions; }
    COverviewBar* GetResponseBar() const { return m_overviewResponses; }
    CSplitterBar* GetSplitter() const { return m_splitter; }
    // What each row of the question grid and of the response grid stands for.
    const CReconRows& GetQuestionRows() const { return m_questionRows; }
    const CReconRows& GetResponseRows() const { return m_responseRows; }
    long GetWaveId() const { return m_waveId; }
    const LOGFONT& GetNormalFont() const { return m_fontNormal; }
    const LOGFONT& GetBoldFont() const { return m_fontBold; }
    const LOGFONT& GetHeadingFont() const { return m_fontHeading; }

    // Filling --------------------------------------------------------------------------------

    // Fills both grids for the wave; false when the wave is unknown or has no volumes, when a
    // volume's source cannot be read, or when a matched source question is missing from its
    // source (the page is then cleared: no rows). Every pick mode and drag ends.
    bool LoadWave(long waveId);
    // Refills the response grid for a row of the question grid; the grid's fades, pick modes
    // and drags end.
    void FillResponses(int questionRow, int col);
    // Refills the response grid for the question grid's focus cell and redraws it.
    void RefreshResponses();
    // The selection of the question grid changed.
    LRESULT OnQuestionSelChanged(int row, int col);
    // The campaign questions the page shows for the wave, as (order, id) pairs; their number.
    int CollectWaveQuestions(const pelko_wave::CCampaign& campaign, int referenceVolumeId,
                             std::set<std::pair<int, int>>& questions) const;
    int CollectWaveResponses(const pelko_wave::CCampaign& campaign,
                             const pelko_wave::CQuestion& question, int referenceVolumeId,
                             std::set<std::pair<int, int>>& responses) const;
    // Forgets the rows and the current items before a fill.
    void ResetPage();

    // Layout and view modes -------------------------------------------------------------------

    // Places the bars, the grids and the splitter: the question grid the given height (-1 or
    // too tall: two thirds of the page).
    void ApplyLayout(int splitPosition);
    void RelayoutQuestionColumns();
    void LayoutQuestionColumns(bool force);
    void LayoutResponseColumns(bool force);
    // Measures what the code and volume entries of both grids need and lays the columns out
    // again: the question grid's when its needs changed, the response grid's always. Done when
    // the page is emptied and once after rows changed in place (ScheduleColumnFit), so that the
    // columns fit the rows a fill shows; a fill measures its rows as it writes them.
    void FitColumnsToRows();
    void ScheduleColumnFit();
    // What the question grid's code and volume columns need for their headings alone, and
    // setting what they need for their entries too (the columns laid out again on a change).
    recon_columns::QuestionWidths QuestionEntryHeadingNeeds() const;
    void SetQuestionEntryNeeds(const recon_columns::QuestionWidths& needs);
    // The bars' band heights from their grids.
    void UpdateOverviewHeights();
    // After rows changed in place: the bars' band heights again, and the bars and grids repainted.
    void RepaintRows();
    // The height of a bar's band area beside the grid: down to where its rows end, or the
    // grid's whole height when the rows fill it.
    static int GetOverviewBandHeight(const CWaveGridCtrl& grid);
    // The view commands: the question grid's text (0 shortcuts, 1 short captions, 2 long
    // captions) and the response grid's codes (0 response codes, 1 entry codes), kept in the
    // view options.
    void SetQuestionGridViewText(int mode);
    void SetViewEntryCodes(int mode);
    // The column of the grid where the view mode shows the cell of the column (ShownColumn of
    // ReconColumns.h): every row the page selects is selected where the user sees it.
    int ShownColumn(recon_columns::EGrid grid, int col) const;

    // Plans ----------------------------------------------------------------------------------

    // A planner of the page's wave's rows: for a fill, or for the rows updated in place after a
    // step (highlighted or not). Null when the page has no wave.
    std::optional<recon_plan::CReconRowPlanner>
    MakePlanner(recon_plan::SPlanOptions options = {}) const;
    void BuildQuestionHeadings();
    void BuildResponseHeadings();

    // Lookups --------------------------------------------------------------------------------

    const pelko_wave::CQuestion* GetCampaignQuestionAtRow(int row) const;
    const qnr::CQuestion* GetSourceQuestionAtRow(int row) const;
    const pelko_wave::CModality* GetCampaignResponseAtRow(int row) const override;
    const qnr::CModalite* GetSourceResponseAtRow(int row) const;
    // The volume of a question-grid row (its source side's; none for a campaign question
    // without matching).
    pelko_wave::CVolume* GetQuestionRowVolume(int row) const;
    const pelko_wave::CModality* GetFocusedCampaignResponse() const;
    // The row of the source question (or of its code's text) in the volume; kNoRow when none.
    int FindSourceQuestionRow(const qnr::CQuestion& source, int volumeId) const;
    int FindSourceQuestionRow(const QString& key, int volumeId) const;
    int FindQuestionRowForVolume(const pelko_wave::CQuestion& question, int volumeId) const;
    // The current items of the selected question row.
    const pelko_wave::CQuestion* GetCurrentQuestion() const;
    const qnr::CQuestion* GetCurrentSourceQuestion() const;
    const pelko_wave::CVolume* GetCurrentVolume() const;
    // Whether the wave (the page's when none is given) holds the volume.
    bool WaveHoldsVolume(int volumeId, const pelko_wave::CWave* wave = nullptr) const;
    // Whether the item is removed as of the page's wave (in it or before it).
    bool IsDeletedInWave(int deletionWaveId) const;

    // Enabling tests of the grids' context-menu items.
    bool CanRemoveCampaignQuestion(const CCellID& cell) const;
    bool CanReorderResponses(const CCellID& cell) const;
    bool CanRemoveCampaignResponse(const CCellID& cell) const;

    // Entry codes ----------------------------------------------------------------------------

    // The response's entry code, or its place among the current question's responses.
    QString EntryCodeText(const pelko_wave::CQuestion* question,
                          const pelko_wave::CModality* response) const;

    // Selection ------------------------------------------------------------------------------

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

    // Differences ----------------------------------------------------------------------------

    // The wave's entry of the application's difference cache; null when none.
    CWaveDiffsEntry* GetWaveDiffsEntry() const;
    // The differences recorded for a pair (the responses' marker once) and for a response.
    void CollectQuestionDiffKinds(int questionId, int volumeId, CDiffList& kinds) const;
    void CollectResponseDiffKinds(int responseId, CDiffList& kinds) const;
    // Whether the pair (the row's campaign question and volume) has recorded differences.
    bool RowHasDifferences(int row) const;

    // Drags, pick modes and confirmations ----------------------------------------------------
    //
    // A source question (or response) is re-matched by dragging it onto another row of its
    // grid, or by a pick command followed by a click on the target row; a campaign response is
    // merged by a pick, or removed as a duplicate by a drag. Each drag and pick is an
    // interaction (ReconPicks.h, ReconDrags.h): the page holds the one under way, routes its
    // grids' reports to it, and says which cells may be dragged, where the item may go, and
    // asks before a drop or a click changes anything.

    bool IsSourceQuestionCell(const CCellID& cell) const;
    bool IsSourceResponseCell(const CCellID& cell) const;
    bool IsCampaignResponseCell(const CCellID& cell) const;
    // A campaign response that is neither master nor child of a merging.
    bool IsFreeCampaignResponseCell(const CCellID& cell) const;
    // A campaign response still alive after the page's wave: a source response may be dropped
    // there, and the merge pick may merge a campaign response into it.
    bool CanDropSourceResponse(const CCellID& cell) const override;
    bool CanDropCampaignResponse(const CCellID& dragCell, const CCellID& cell) const override;
    // Whether the source row's question may go to the target row's campaign question: a drop or
    // a pick's click anywhere on the target row's campaign side or source side.
    bool CanRematchQuestion(const CCellID& source, const CCellID& target) override;
    // Why the source row's question cannot go to the target row's campaign question: bits of
    // ERematchProblem, all of them when either question is missing.
    enum ERematchProblem
    {
        RematchLoops = 1,
        RematchRemoved = 2,
        RematchElementType = 4,
        RematchQuestionType = 8,
        // The target column belongs to neither side (the row number).
        RematchNotSideColumn = 16
    };
    int GetQuestionRematchProblems(const CCellID& source, const CCellID& target);
    // Tells the user the reasons, unless the target is outside the sides' columns.
    void ShowQuestionRematchProblems(const CCellID& source, const CCellID& target) override;

    // The pick modes: started from the focus cell of their grid (the one under way gives way),
    // ended by a click, a right click or Esc.
    void StartQuestionPick();
    void StartResponsePick();
    void StartMergePick();
    void EndMergePick();
    // Ends a drag of the response grid.
    void EndResponseDrag();
    // Ends the pick modes and drags of the response grid, or of both grids: what they started
    // from names a row that a refill or a step of the history gives to something else.
    void EndResponsePicks();
    void EndPickModes();
    // The interaction under way; null when none.
    const CPageInteraction* GetInteraction() const { return m_interaction.get(); }
    bool IsQuestionPickOn() const { return IsInteraction(EInteraction::QuestionPick); }
    bool IsResponsePickOn() const { return IsInteraction(EInteraction::ResponsePick); }
    bool IsMergePickOn() const { return IsInteraction(EInteraction::MergePick); }
    // A drag while it is over its grid.
    bool IsQuestionDragOn() const
    {
        return IsInteraction(EInteraction::QuestionDrag) && m_interaction->IsOverGrid();
    }
    bool IsResponseDragOn() const
    {
        return (IsInteraction(EInteraction::ResponseRematchDrag) ||
                IsInteraction(EInteraction::ResponseMergeDrag)) &&
               m_interaction->IsOverGrid();
    }
    bool IsMergeDragOn() const { return IsInteraction(EInteraction::ResponseMergeDrag); }
    bool IsRematchDragOn() const { return IsInteraction(EInteraction::ResponseRematchDrag); }
    // The cell the question pick or drag, the response pick or re-matching drag, the merge pick
    // and the duplicate drag started on; none when it is not under way.
    CCellID GetQuestionPickCell() const
    {
        return StartCellOf(EInteraction::QuestionPick, EInteraction::QuestionDrag);
    }
    CCellID GetResponsePickCell() const
    {
        return StartCellOf(EInteraction::ResponsePick, EInteraction::ResponseRematchDrag);
    }
    CCellID GetMergePickCell() const { return StartCellOf(EInteraction::MergePick); }
    CCellID GetDraggedCampaignResponseCell() const
    {
        return StartCellOf(EInteraction::ResponseMergeDrag);
    }
    // The pointer a pick mode shows over the hovered row; none for the default.
    std::optional<Qt::CursorShape> GetPickCursor() const
    {
        return m_interaction ? m_interaction->GetCursor() : std::nullopt;
    }

    // The confirmations: the matchings a drop or a click breaks, adds, merges or removes, one
    // line each, and the closing question; true for Yes.
    bool ConfirmQuestionDrop(const CCellID& dragged, const CCellID& target) override;
    bool ConfirmSourceResponseDrop(const CCellID& dragged, const CCellID& target) override;
    bool ConfirmCampaignResponseDrop(const CCellID& dragged, const CCellID& target) override;
    bool ConfirmMerge(const CCellID& merged, const CCellID& master) override;

    // Row fades --------------------------------------------------------------------------------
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

    // Row updates ------------------------------------------------------------------------------
    //
    // After every step of the history the page brings its rows up to date from the plan of the
    // questions the step touched (or fills the wave again when the step changed it as a whole):
    // rows are inserted, deleted, exchanged and written in place, so that they show what a fill
    // shows but for the marks of an edit a fill drops (SPlanOptions).

    // The rows of the questions: placed and written as their plan gives them for the step that
    // edited what its scope names, the differences of those that are stale recorded again, a
    // source question they give up shown alone below when freedAlone; false when a matched
    // source question is missing.
    bool ShowQuestionsAgain(const std::set<int>& questions, const CChangeScope& edited,
                            bool highlight, bool freedAlone = true);
    // The response grid's rows as the plan of the current question row gives them.
    void ShowResponsesAgain(const CChangeScope& edited, bool highlight);

    // Question matching commands ---------------------------------------------------------------

    // "Break This Matching" on the question grid's focus row.
    void OnBreakQuestionMatching();
    // Moves the pick row's source question to the target row's campaign question in one
    // undoable step; leftQuestionId gets the campaign question the source question leaves (-1
    // for none). False when a row lacks what it needs or the command failed.
    bool RematchQuestion(const CCellID& pick, const CCellID& target, int* leftQuestionId);
    // Offers to remove the campaign question a re-matched source question left.
    void OfferRemoveOriginalQuestion(const pelko_wave::CQuestion& question);
    // Marks the question (and, when the user wants, its sub-questions) removed as of the wave
    // and breaks its matchings there, in one undoable step; asks first when ask is set. False
    // when nothing ran or the command failed.
    bool RemoveCampaignQuestion(const pelko_wave::CQuestion* question, bool ask);

    // Question differences and question actions ----------------------------------------------

    // "View Question Differences...": the differences dialog on the focus row's pair. The values
    // chosen there change the campaign question in one undoable step; its New Question makes a
    // campaign question of the source question instead.
    void OnViewQuestionDifferences();
    // "Create New Campaign Question" on a source question that no campaign question holds: a
    // campaign question of the same shortcut and kind that first appears after the row's volume
    // and is not matched elsewhere in the wave takes it (appearing from the volume on), else a
    // new campaign question is made of it.
    void OnCreateCampaignQuestion();
    // "Re-order Campaign Responses": the current question's responses in its source's order.
    void OnReorderCampaignResponses();
    // "Update all campaign questions": the Update dialog on the wave. Whatever it fixes is one
    // undoable step; when it fixes nothing the history is as before.
    void RunUpdate();
    // Makes a campaign question of the source question at the order (-1: last), matched to it
    // in the volume from the volume on (breaking breakFrom's matching there first when given),
    // the volumes below and the new question's responses matched again: three steps that one
    // Undo takes back. When a step fails, its error is shown and the steps before it are taken
    // back. False when nothing was made.
    bool NewCampaignQuestionRoad(pelko_wave::CVolume& volume, const qnr::CQuestion& source,
                                 int order, pelko_wave::CQuestion* breakFrom);

    // Context menus ------------------------------------------------------------------------------

    // The pop-up of the grid's menu for the cell (the heading pop-up for a heading cell), its
    // items greyed where they do not apply; null when no menu is shown. The menu owns it.
    CNewMenu* LoadQuestionMenu(CNewMenu& menu, const CCellID& cell);
    CNewMenu* LoadResponseMenu(CNewMenu& menu, const CCellID& cell);

    // Moving responses -----------------------------------------------------------------------

    // Swaps the focused campaign response with its neighbour above (up) or below by an undoable
    // command; the two rows then change places without a refill.
    void MoveResponse(bool up);
    // Whether the focused campaign response can move up (down): every response filter on, and
    // a campaign response of the current question the nearest above (below) it in the grid.
    bool CanMoveResponse(bool up) const;
    // The focused campaign response and the neighbour it changes places with; none when it
    // cannot move that way. The one rule of the command and of its enabling.
    struct SResponseMove
    {
        pelko_wave::CModality* Moved = nullptr;
        pelko_wave::CModality* Neighbour = nullptr;
    };
    std::optional<SResponseMove> FindResponseMove(bool up) const;

    // Caption libraries, Validate Matches, Find Question -----------------------------------------

    // "Apply Caption Libraries": after the caption library dialog, merges the responses of the
    // wave's campaign questions that the libraries call the same into the one with the group's
    // base caption, all in one undoable step, and shows the wave again.
    void OnApplyCaptionLibraries();
    // "Validate Matches": in a wave of one volume, makes every question matching without
    // differences again, in one undoable step.
    void OnValidateMatches();
    // "Find Question": the find question dialog on the page's rows, then the chosen row
    // selected.
    void OnFindQuestion();

    // Response matching commands and merging ----------------------------------------------------

    // "Break This Matching" on the response grid's focus row.
    void OnBreakResponseMatching();
    // Moves the pick row's source response to the target row's campaign response in one
    // undoable step; leftResponseId gets the campaign response the source response leaves (-1
    // for none). False when a row lacks what it needs or the command failed.
    bool RematchResponse(const CCellID& pick, const CCellID& target, int* leftResponseId);
    // Offers to remove the campaign response a re-matched source response left.
    void OfferRemoveOriginalResponse(const pelko_wave::CModality& response);
    // Marks the response removed as of the wave, its matching broken in the first of the wave's
    // volumes that matches its question, in one undoable step. False when nothing ran or the
    // command failed.
    bool RemoveCampaignResponse(const pelko_wave::CModality* response);
    // "Create New Campaign Response" for the focus row's source response: a campaign response
    // of the same caption that appears later takes it, else a new one is made.
    void OnCreateCampaignResponse();
    // "View Response Differences...": the response differences dialog, then the changes chosen
    // in one step, or a new campaign response for the source response.
    void OnViewResponseDifferences();
    // The least size at which every column shows its headings whole and each grid its headings
    // and kLeastRows rows: the least size of the right-hand pane.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Esc ends the pick modes, whichever of the page's controls has the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static pelko_wave::CCampaign* AppCampaign();
    void RegisterNotifyHandlers();
    void RegisterDragPickHandlers();
    void RegisterMenuHandlers();
    void InitialiseGrid(CWaveGridCtrl& grid, int columns);
    // Places the controls for the page's size with the question grid the given height.
    void PlaceControls(int split);
    // Places the controls with the question grid the given height (-1 or too tall: two thirds
    // of the page), which gives the grids the shares of the page's height that they keep when
    // the page is resized.
    void PlaceControlsAndShares(int split);
    // The grids' shares of the page's height, and their floors, from the heights they have now:
    // the user's own split (chosen), or the default one.
    void KeepSplit(bool chosen);
    // The height the two grids share: the page's without the splitter bar.
    int GetGridsHeight() const;
    // The height a grid needs for its headings and kLeastRows rows.
    int LeastGridHeight() const;
    // Empties the grids and the rows' records; the fades, pick modes and drags end.
    void ClearPage();
    // After every step of the history: the pick modes and drags end, and a page whose wave is
    // gone or has no volume left is cleared.
    void OnHistoryStep();
    // A step of the history: the page is filled again when the step touched what it shows.
    void OnStepRun(const CHistoryStep& step);
    bool ShowsWhatChanged(const CChangeScope& scope) const;
    // Tells the command-state listener.
    void NotifyCommandState();
    // The question grid's fill of LoadWave, with the grids' painting off.
    bool FillQuestionGrid(pelko_wave::CCampaign& campaign, pelko_wave::CWave& wave);
    // Reports a matched source response that the volume's source no longer has.
    static void ReportMissingResponse(const pelko_wave::CVolume& volume, const QString& code);
    void OnResponseSelChanged(int row);
    // A click in the bands of the rows' bar: the row under it is selected (in the focus cell's
    // column, else in the code column).
    void OnOverviewClick(const CReconRows& rows, int index, int codeColumn);
    void GoToDifference(unsigned id);
    // The copy and select-all commands of the grid that has the focus; null when neither has.
    CWaveGridCtrl* FocusedGrid() const;

    // Drags and picks.
    bool IsInteraction(EInteraction kind) const
    {
        return m_interaction && m_interaction->GetKind() == kind;
    }
    CCellID StartCellOf(EInteraction kind, std::optional<EInteraction> other = {}) const
    {
        return IsInteraction(kind) || (other && IsInteraction(*other))
                   ? m_interaction->GetStartCell()
                   : CCellID();
    }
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
    // After a change of the grid's view mode, the selected cell moves to the column that shows
    // its text now, on the same row.
    void KeepSelectionShown(recon_columns::EGrid grid);
    // Forgets the pick pointer on both grids.
    void ResetPickCursor();
    // How a confirmation names a campaign or source question (its shortcut) and a campaign or
    // source response (its caption).
    QString QuestionShortcut(const pelko_wave::CQuestion* question) const;
    QString SourceQuestionShortcut(const qnr::CQuestion* source) const;
    QString ResponseCaption(const pelko_wave::CModality* response) const;
    QString SourceResponseCaption(const qnr::CModalite* source) const;
    // Asks Yes or No; true for Yes.
    static bool AskYesNo(const QString& text);

    // Whether the step's changes need the whole wave filled again.
    bool NeedsWholeWave(const CChangeScope& scope) const;
    // The row of the question in the volume, else its row without a source side, else its first
    // row; kNoRow when none.
    int FindQuestionRowToSelect(int questionId, int volumeId) const;
    // What a step's focus selects: that row of the question (its first row for volume -1; its
    // responses shown again), and the response's row (the focus keeping its column, or on the
    // row's code at least).
    void SelectQuestionOf(int questionId, int volumeId);
    void SelectResponseOf(int responseId);
    void ApplyFocus(const CChangeFocus& focus);
    // Selects the question row and refills the responses even when the row number is the
    // current one (its content changed).
    void ReselectQuestionRow(int row);
    // The campaign and the page's wave, null when either is missing.
    pelko_wave::CWave* CurrentWave() const;

    // Commands.
    // Runs a command of the page (IssueCommand) with the page named as its issuer, so that its
    // rows are highlighted where the step asks.
    bool IssuePageCommand(std::unique_ptr<CCmdVirtual> command, bool withSnapshot);
    // Re-matches and, when a campaign question was left that first appeared in this wave,
    // offers to remove it.
    void RematchAndOffer(const CCellID& pick, const CCellID& target) override;
    // The same for a source response and the campaign response it left.
    void RematchResponseAndOffer(const CCellID& pick, const CCellID& target) override;
    // The volume of the question grid's focus row, whose responses the response grid shows;
    // null when none.
    pelko_wave::CVolume* GetResponseVolume() const;
    // Makes a campaign response of the question from the source response in two steps that
    // undo as one: the new response (breaking breakFrom's matching first when given), then its
    // matching in the volume. When the second step fails the first is taken back. False when a
    // step failed.
    bool NewCampaignResponseRoad(pelko_wave::CVolume& volume, pelko_wave::CQuestion& question,
                                 const qnr::CQuestion& sourceQuestion, const qnr::CModalite& source,
                                 int order, pelko_wave::CModality* breakFrom);
    // Merges the merged row's campaign response into the master row's in one undoable step.
    void MergeResponse(const CCellID& merged, const CCellID& master) override;
    // Removes the dragged row's campaign response as a duplicate of the target row's, then
    // offers to add both captions to a caption library.
    void RemoveDuplicateResponse(const CCellID& dragged, const CCellID& target) override;
    void SelectResponseRowOf(int responseId, int col) override;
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

    long m_waveId = -1;
    bool m_initialised = false;

    // The selected question row's items: campaign question, source question (by its code in
    // the volume's source), volume; -1 each for none.
    int m_curQuestionId = -1;
    std::optional<int> m_curSourceCode;
    int m_curVolumeId = -1;

    // What the rows of each grid stand for, their bands and their fades.
    CReconRows m_questionRows;
    CReconRows m_responseRows;
    // The plan of the response grid's rows, kept between fills for its room only: selecting
    // question after question plans each one's rows without allocating them anew.
    std::vector<recon_plan::SPlannedRow> m_responsePlan;

    // Layout: the page size the controls were last placed for (invalid before the first
    // placing), the question grid's height asked for until then, and the width each grid's
    // columns were last fitted to.
    QSize m_layoutSize;
    int m_requestedSplit = -1;
    // The question grid's share of the height the grids share, kept through resizes; set where
    // the split is chosen (the layout applied, the first placing, the splitter moved).
    double m_questionShare = 2.0 / 3.0;
    // The heights below which a resize does not take the question grid and the response grid
    // while the page has the room: each grid's least height, or the smaller height the split
    // gave it; set with the share.
    std::pair<int, int> m_gridFloors{0, 0};
    int m_questionColumnsWidth = -1;
    int m_responseColumnsWidth = -1;
    // What the columns need to show their headings whole, with the heading font (as the
    // application's font resolves it) and the cells' margin it was measured in.
    struct SMeasuredNeeds
    {
        QFont Heading;
        int Margin = 0;
        recon_columns::QuestionWidths Questions{};
        recon_columns::ResponseWidths Responses{};
        bool SameFonts(const SMeasuredNeeds& other) const
        {
            return Heading == other.Heading && Margin == other.Margin;
        }
    };
    mutable std::optional<SMeasuredNeeds> m_columnNeeds;
    // The headings' needs in the page's fonts, measured again when a font changed.
    const SMeasuredNeeds& HeadingNeeds() const;
    // What the question grid's code and volume columns need for their headings and the entries
    // of the rows shown (0: not measured yet).
    recon_columns::QuestionWidths m_questionEntryNeeds{};
    // What the response grid's code, entry-code and volume columns need for their headings and
    // the entries of the rows shown (0: not measured yet).
    recon_columns::ResponseWidths m_responseEntryNeeds{};
    bool m_columnFitPending = false;

    // The commands added to this page object (AddCommand).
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

    // The timer that steps the fades of both grids' rows.
    QTimer* m_fadeTimer = nullptr;
};
