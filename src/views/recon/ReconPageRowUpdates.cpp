// The reconciliation page's row updates: after every step of the history the rows of the
// questions the step touched are placed and written from their plan, as a fill would show them
// but for the marks of an edit, instead of filling the grids again.

#include "views/recon/RightReconciliationPage.h"

#include "commands/ChangeNotifier.h"
#include "model/Campaign.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/QuestionKinds.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/AppServices.h"
#include "questionnaire/Question.h"
#include "reconcile/WaveDiffsFill.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconKeyboard.h"

#include <QMap>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

using namespace pelko_wave;
using namespace recon_columns;

// Helpers -------------------------------------------------------------------------------------

void CRightReconciliationPage::ReselectQuestionRow(int row, int col)
{
    if (col < 0)
        col = m_gridQuestions->GetFocusCell().col;
    m_questionRows.SetCurrentRow(-1);
    SelectQuestionRow(row, col >= QColState ? col : int(QColShortcut));
}

int CRightReconciliationPage::FindQuestionRowToSelect(int questionId, int volumeId) const
{
    if (const int row = m_questionRows.FindRow(questionId, volumeId); row != kNoRow)
        return row;
    for (const int row : m_questionRows.GetRows(questionId))
        if (!m_questionRows.HasSource(row))
            return row;
    return m_questionRows.GetFirstRow(questionId);
}

// Steps of the history ------------------------------------------------------------------------

bool CRightReconciliationPage::NeedsWholeWave(const CChangeScope& scope) const
{
    const CCampaign* campaign = CPageItems::Campaign();
    const CWave* wave = m_items.Wave();
    if (!campaign || !wave)
        return false;
    if (scope.Everything || scope.AllWaves || scope.Order || scope.ShowAnew)
        return true;
    // Matchings of this wave or of one before it, which its volumes may inherit; a wave the
    // campaign no longer has may have been anywhere.
    for (const int waveId : scope.MatchedWaves)
        if (!campaign->FindWave(waveId) ||
            !campaign->IsWaveBefore(int(m_items.GetWaveId()), waveId))
            return true;
    for (int v = 0; v < wave->GetVolumeCount(); ++v)
        if (scope.Volumes.contains(wave->GetVolume(v)->GetVolumeId()))
            return true;
    return false;
}

void CRightReconciliationPage::OnStepRun(const CHistoryStep& step)
{
    m_filledInStep = false;
    m_stepPlace = {};
    // A page behind another is filled anew when it is shown again; a page that shows no rows
    // has nothing to bring up to date (one whose fill failed is filled once the step is shown).
    if (!isVisible() || !m_items.Wave() || !m_waveFilled ||
        m_gridQuestions->GetRowCount() <= m_gridQuestions->GetFixedRowCount())
        return;
    // Where the user is: what the step's updates and focus take from them is given back.
    m_stepPlace = GetPlace();
    const bool wholeWave = NeedsWholeWave(step.Scope);
    // Rows that an earlier step wrote as no fill would are written as a fill would by any step.
    const bool earlierMarks = m_questionRows.HasUpdatedRows() || m_responseRows.HasUpdatedRows();
    if (!wholeWave && step.Scope.Questions.empty() && step.Scope.Responses.empty() &&
        !earlierMarks)
        return;
    if (wholeWave) {
        ReloadWave();
        return;
    }
    // The page highlights the rows of its own steps that ask for it.
    const bool highlight = step.Issuer == this && step.Focus.Highlight;
    std::set<int> questions = step.Scope.Questions;
    if (const CCampaign* campaign = CPageItems::Campaign())
        for (const int responseId : step.Scope.Responses)
            if (const CModality* response = campaign->GetModalityById(responseId))
                questions.insert(response->GetQuestionId());
    const int fixed = m_gridQuestions->GetFixedRowCount();
    const int currentRow = m_questionRows.GetCurrentRow();
    const recon_plan::SRowKey current =
        currentRow >= fixed ? m_questionRows.GetShownRow(currentRow).Key : recon_plan::SRowKey{};
    {
        // Rows inserted and deleted clear the grid's selection: the current row follows them
        // here, and its responses stay until it is known what the row shows.
        const QScopedValueRollback updating(m_updatingRows, true);
        m_questionRows.BeginUpdate();
        // A source question freed by a break shows alone until the next step; one a question
        // gave back as its appearance moved later shows as any other.
        if (!ShowQuestionsAgain(questions, step.Scope, highlight,
                                !step.Scope.SourcesGivenBack)) {
            // A matched source question the volume's source no longer has: the fill says so.
            ReloadWave();
            return;
        }
        SettleQuestionRows(questions, step.Scope);
    }
    // The current row shows other items now, or is gone: its responses are shown anew, the
    // response the user was on focused again where it shows; otherwise they follow the step in
    // place, the row selected again where the grid forgot it.
    const int row = m_questionRows.GetCurrentRow();
    const bool same = row >= fixed && m_questionRows.GetShownRow(row).Key == current;
    if (!same && (row >= fixed || currentRow >= 0)) {
        ReselectQuestionRow(row >= fixed ? row
                                         : std::min(currentRow, m_gridQuestions->GetRowCount() - 1),
                            m_stepPlace.Column);
        RestoreResponsePlace(m_stepPlace);
    } else if (same) {
        if (const CCellID focus = m_gridQuestions->GetFocusCell();
            focus.row != row || !m_gridQuestions->IsCellSelected(focus))
            SelectQuestionRow(row, m_stepPlace.Column >= QColState ? m_stepPlace.Column
                                                                   : int(QColShortcut));
        if (questions.contains(m_items.GetCurrentQuestionId()) || m_responseRows.HasUpdatedRows())
            ShowResponsesAgain(step.Scope, highlight);
    }
    m_layout->RepaintRows();
    m_layout->ScheduleColumnFit();
}

// The question grid ---------------------------------------------------------------------------

bool CRightReconciliationPage::ShowQuestionsAgain(const std::set<int>& questions,
                                                  const CChangeScope& edited, bool highlight,
                                                  bool freedAlone)
{
    const CCampaign* campaign = CPageItems::Campaign();
    const CWave* wave = m_items.Wave();
    std::optional<recon_plan::CReconRowPlanner> planner = MakePlanner({&edited});
    if (!campaign || !wave || !planner)
        return true;
    // The engine brings the questions' differences up to date; the plan reads them.
    SMissingSourceQuestion missing;
    if (!m_items.FillDifferences(&questions, &CRightReconciliationPage::ReportMissingResponse,
                                 missing))
        return false;
    std::vector<recon_plan::SQuestionRowPlan> planned;
    if (!planner->PlanQuestions(&questions, planned, nullptr))
        return false;
    std::map<std::pair<long, std::pair<QString, int>>, const recon_plan::SQuestionRowPlan*> byKey;
    std::vector<recon_plan::SRowKey> keys;
    for (const recon_plan::SQuestionRowPlan& row : planned) {
        byKey[{row.Key.ItemId, {row.Key.SourceKey, row.Key.VolumeId}}] = &row;
        keys.push_back(row.Key);
    }

    // A source question is free in a volume of the wave that no matching there holds.
    const auto free = [&](const recon_plan::SRowKey& source) {
        const CVolume* volume = wave->FindVolume(source.VolumeId);
        return volume && !planner->IsSourceHeld(*volume, source.SourceKey);
    };
    // The rows the step may move: those of the questions, and those of the source questions
    // they showed or show now; the others stay as they are.
    const std::set<long> touched(questions.begin(), questions.end());
    std::set<int> moving;
    std::set<std::pair<QString, int>> sources;
    for (const long id : touched)
        for (const int row : m_questionRows.GetRows(id)) {
            moving.insert(row);
            if (m_questionRows.HasSource(row))
                sources.emplace(m_questionRows.GetSourceKey(row), m_questionRows.GetVolumeId(row));
        }
    for (const recon_plan::SRowKey& key : keys)
        if (key.HasSource())
            sources.emplace(key.SourceKey, key.VolumeId);
    for (const auto& [key, volumeId] : sources)
        for (const int row : m_questionRows.GetSourceRows(key))
            if (m_questionRows.GetVolumeId(row) == volumeId)
                moving.insert(row);
    // The grid's last row stays among them, so that a row placed last goes below every row.
    if (const int last = m_gridQuestions->GetRowCount() - 1;
        last >= m_gridQuestions->GetFixedRowCount())
        moving.insert(last);
    std::vector<recon_plan::SShownRow> before;
    std::map<int, size_t> beforeOf;
    for (const int row : moving) {
        beforeOf[row] = before.size();
        before.push_back(m_questionRows.GetShownRow(row));
    }

    recon_plan::SPlacementRules rules;
    rules.FreedSourceAlone = freedAlone;
    const std::vector<recon_plan::SShownRow> placed =
        recon_plan::PlaceRows(before, touched, keys, free, rules);
    const std::vector<int> rows = m_questionRows.PlaceAmong(before, placed);
    std::set<long> shownBefore;
    for (const recon_plan::SShownRow& row : before)
        shownBefore.insert(row.Key.ItemId);

    for (size_t i = 0; i < placed.size(); ++i) {
        const recon_plan::SShownRow& shown = placed[i];
        const recon_plan::SShownRow* was =
            shown.Origin >= 0 ? &before[beforeOf.at(shown.Origin)] : nullptr;
        const bool changed = !was || !(was->Key == shown.Key) || was->Alone != shown.Alone;
        if (!changed && !touched.contains(shown.Key.ItemId))
            continue;
        const auto found =
            byKey.find({shown.Key.ItemId, {shown.Key.SourceKey, shown.Key.VolumeId}});
        recon_plan::SPlannedRow written;
        if (found != byKey.end())
            planner->MakeQuestionRow(*found->second, shown.Alone, written);
        else
            written = planner->PlanQuestionRow(shown.Key, shown.Alone);
        m_questionRows.Write(rows[i], written, highlight && was);
        // A row the step placed anew may stand where no fill puts it, and one it marked shows
        // what no fill shows: both are written as a fill would by the next step. A campaign
        // question that had no row has no place of its own to keep: it goes where a fill puts it
        // at once.
        if (!was && shown.Key.HasItem() && !shownBefore.contains(shown.Key.ItemId))
            m_questionRows.MarkToSettle(rows[i]);
        else if (changed || shown.Alone || written.Look.EditMark)
            m_questionRows.MarkUpdated(rows[i]);
    }
    return true;
}

void CRightReconciliationPage::SettleQuestionRows(const std::set<int>& written,
                                                  const CChangeScope& edited)
{
    using SFillRank = recon_plan::CReconRowPlanner::SFillRank;
    std::vector<int> pending = m_questionRows.TakeRowsOfEarlierUpdates();
    std::optional<recon_plan::CReconRowPlanner> planner = MakePlanner({&edited});
    if (pending.empty() || !planner)
        return;
    const int fixed = m_gridQuestions->GetFixedRowCount();
    // What the rows stand for, and the rows a fill shows of their campaign questions.
    std::vector<recon_plan::SRowKey> keys;
    std::set<int> questions;
    for (const int row : pending) {
        keys.push_back(m_questionRows.GetShownRow(row).Key);
        if (keys.back().HasItem())
            questions.insert(int(keys.back().ItemId));
    }
    std::vector<recon_plan::SQuestionRowPlan> planned;
    if (!questions.empty() && !planner->PlanQuestions(&questions, planned, nullptr))
        return;
    std::map<std::tuple<long, QString, int>, const recon_plan::SQuestionRowPlan*> plans;
    for (const recon_plan::SQuestionRowPlan& plan : planned)
        plans[{plan.Key.ItemId, plan.Key.SourceKey, plan.Key.VolumeId}] = &plan;

    // Every row stands where a fill puts it, but for those of the earlier steps and those this
    // step marked: the rank of each row in place, none for the others.
    const std::set<int> settling(pending.begin(), pending.end());
    std::vector<std::optional<SFillRank>> ranks;
    for (int row = fixed; row < m_gridQuestions->GetRowCount(); ++row)
        if (m_questionRows.IsUpdated(row) || settling.contains(row))
            ranks.emplace_back();
        else
            ranks.emplace_back(planner->QuestionFillRank(m_questionRows.GetShownRow(row).Key));
    const auto rankAt = [&](int row) -> std::optional<SFillRank>& {
        return ranks[size_t(row - fixed)];
    };
    // A row leaves the grid or comes into it: the rows still to settle follow.
    const auto shift = [&pending](int from, int delta) {
        for (int& later : pending)
            if (later >= from)
                later += delta;
    };

    for (size_t i = 0; i < pending.size(); ++i) {
        const int row = pending[i];
        const recon_plan::SRowKey& key = keys[i];
        const auto plan = plans.find({key.ItemId, key.SourceKey, key.VolumeId});
        // A source question an earlier step left alone is still free: a step that gives it to a
        // campaign question names that question, whose placement takes the row before the rows
        // settle, and a change of what the page shows fills the wave anew.
        const bool shown = !key.HasItem() || plan != plans.end();
        // The first row in place that a fill puts below this one, and whether the rows in place
        // between them put it elsewhere. No row in place shows the same items: each step places
        // the rows of an item once, and the rows it settles are those its placement left.
        const SFillRank rank = planner->QuestionFillRank(key);
        int below = m_gridQuestions->GetRowCount();
        bool elsewhere = false;
        for (int other = fixed; other < m_gridQuestions->GetRowCount(); ++other) {
            const std::optional<SFillRank>& otherRank = rankAt(other);
            if (other == row || !otherRank)
                continue;
            if (*otherRank > rank) {
                below = other;
                break;
            }
            elsewhere = elsewhere || other > row;
        }
        elsewhere = elsewhere || below < row;
        if (!shown) {
            m_questionRows.DeleteRow(row);
            ranks.erase(ranks.begin() + (row - fixed));
            shift(row + 1, -1);
            continue;
        }
        recon_plan::SPlannedRow plain;
        if (key.HasItem())
            planner->MakeQuestionRow(*plan->second, false, plain);
        else
            plain = planner->PlanQuestionRow(key, false);
        if (!elsewhere) {
            // In its place: written as a fill writes it, unless this step wrote it already.
            rankAt(row) = rank;
            if (!key.HasItem() || !written.contains(int(key.ItemId)))
                m_questionRows.Write(row, plain, false);
            continue;
        }
        const bool current = m_questionRows.GetCurrentRow() == row;
        m_questionRows.DeleteRow(row);
        ranks.erase(ranks.begin() + (row - fixed));
        shift(row + 1, -1);
        const int place = below > row ? below - 1 : below;
        m_questionRows.InsertRow(place, plain.Look.State);
        ranks.insert(ranks.begin() + (place - fixed), rank);
        shift(place, 1);
        m_questionRows.Write(place, plain, false);
        // The selection goes with the row.
        if (current)
            m_questionRows.SetCurrentRow(place);
    }
}

// The response grid ---------------------------------------------------------------------------

void CRightReconciliationPage::ShowResponsesAgain(const CChangeScope& edited, bool highlight)
{
    const auto followRows = qScopeGuard([this] { m_keyboard->FollowResponseRows(); });
    const CQuestion* question = m_items.GetCurrentQuestion();
    const CVolume* volume = m_items.GetCurrentVolume();
    const qnr::CQuestion* source = m_items.GetCurrentSourceQuestion();
    std::optional<recon_plan::CReconRowPlanner> planner = MakePlanner({&edited});
    if (!planner || (!question && !source))
        return;
    if (question && source && !IsQuestionWithResponses(*question) &&
        !IsSourceQuestionWithResponses(*source))
        return;
    const std::vector<recon_plan::SPlannedRow> planned =
        planner->PlanResponses(question, volume, source);
    std::map<std::pair<long, QString>, const recon_plan::SPlannedRow*> byKey;
    std::vector<recon_plan::SRowKey> keys;
    for (const recon_plan::SPlannedRow& row : planned) {
        byKey[{row.Key.ItemId, row.Key.SourceKey}] = &row;
        keys.push_back(row.Key);
    }

    // A source response is free that no response of the question holds in the volume.
    QMap<QString, int> held;
    if (question && volume)
        volume->GetModalityIdsBySource(volume->GetVolumeId(), question->GetQuestionId(), held,
                                       true);
    const auto free = [&held](const recon_plan::SRowKey& source) {
        return !held.contains(source.SourceKey);
    };
    const std::vector<recon_plan::SShownRow> before = m_responseRows.GetShownRows();
    // Every response of the question's rows is the plan's.
    std::set<long> touched;
    for (const recon_plan::SPlannedRow& row : planned)
        if (row.Key.HasItem())
            touched.insert(row.Key.ItemId);
    for (const recon_plan::SShownRow& row : before)
        if (row.Key.HasItem())
            touched.insert(row.Key.ItemId);
    recon_plan::SPlacementRules rules;
    rules.FreedSourceAlone = false;
    rules.NewItemWithoutSourceShown = true;
    rules.KeepPlanOrder = true;
    // What the step did stays in sight where it did it; every other row, those an earlier step
    // left where it did something included, stands where a fill puts it.
    const std::vector<recon_plan::SShownRow> placed = recon_plan::TakeFillOrder(
        recon_plan::PlaceRows(before, touched, keys, free, rules), before, keys);
    std::map<int, const recon_plan::SShownRow*> beforeOf;
    for (const recon_plan::SShownRow& row : before)
        beforeOf[row.Origin] = &row;
    const long focusId = GetFocusedResponseId();
    const CCellID focus = m_gridResponses->GetFocusCell();
    const int fixed = m_gridResponses->GetFixedRowCount();
    const bool hadFocus = focus.row >= fixed && focus.row < m_gridResponses->GetRowCount();
    const recon_plan::SRowKey focusKey =
        hadFocus ? m_responseRows.GetShownRow(focus.row).Key : recon_plan::SRowKey{};
    m_responseRows.BeginUpdate();
    m_responseRows.TakeRowsOfEarlierUpdates();
    const std::vector<int> rows = m_responseRows.Place(placed);
    // The row the focus was on, wherever the placement put it.
    int focusRow = kNoRow;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (hadFocus && placed[i].Origin == focus.row)
            focusRow = rows[i];
        const recon_plan::SShownRow& shown = placed[i];
        const bool fade = highlight && shown.Origin >= 0;
        const auto found = byKey.find({shown.Key.ItemId, shown.Key.SourceKey});
        const recon_plan::SPlannedRow written =
            found != byKey.end() ? *found->second
                                 : planner->PlanResponseRow(shown.Key, question, source);
        m_responseRows.Write(rows[i], written, fade);
        // The rows the step placed anew or marked are written as a fill would by the next step.
        if (recon_plan::IsPlacedAnew(shown, beforeOf) || written.Look.EditMark)
            m_responseRows.MarkUpdated(rows[i]);
    }
    if (!hadFocus || m_gridResponses->GetRowCount() <= fixed)
        return;
    // The focus stays on the response it was on; else on the row it was on, which shows other
    // items now (a response the step took away leaves its source response there); else on the
    // row of the same source response; else on the row that took the place of the one it was
    // on. Rows inserted and deleted cleared the selection: the cell is selected again.
    int row = focusId > 0 ? m_responseRows.GetFirstRow(focusId) : kNoRow;
    if (row == kNoRow)
        row = focusRow;
    if (row == kNoRow)
        row = m_keyboard->FindResponseRow(-1, focusKey);
    if (row == kNoRow)
        row = std::min(focus.row, m_gridResponses->GetRowCount() - 1);
    RestoreResponseCell(CCellID(row, focus.col));
}


