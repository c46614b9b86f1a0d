#pragma once

#include <QString>

#include <functional>
#include <set>

#include "grid/CellID.h"
#include "reconcile/DiffInfo.h"
#include "views/ShownItems.h"

#include <QPointer>
#include <QString>

#include <optional>
#include <set>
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

class CReconRows;
class CWaveDiffsEntry;
struct SMissingSourceQuestion;

// What the reconciliation page shows, as campaign and source items: the page's wave, the items
// of each row of its two grids, and the items of the current question row, whose responses the
// response grid shows. The page's interactions and edits read the rows through it. It keeps ids
// and the rows' keys, never pointers, so that a change of the campaign cannot leave it holding a
// removed object; every look-up asks the application's campaign afresh.
class CPageItems
{
public:
    // The page's wave is the shown items' reconciliation wave (not owned).
    CPageItems(const CShownItems& shown, const CReconRows& questions, const CReconRows& responses)
        : m_shown(&shown), m_questions(questions), m_responses(responses)
    {
    }

    // The application's campaign, the page's wave in it; null when either is missing.
    static pelko_wave::CCampaign* Campaign();
    pelko_wave::CWave* Wave() const;
    long GetWaveId() const;
    // The wave's entry of the application's difference cache; null when none.
    const CWaveDiffsEntry* GetDiffsEntry() const;
    // Has the engine bring the wave's entry up to date for the questions (null: the whole wave),
    // telling of the matched source responses its volumes' sources no longer have. False, with
    // the missing one, when a matched source question is missing; true at once without a cache.
    bool FillDifferences(
        const std::set<int>* questions,
        const std::function<void(const pelko_wave::CVolume&, const QString&)>& missingResponse,
        SMissingSourceQuestion& missing) const;

    // The current question row's items: campaign question, source question (by its code in the
    // volume's source) and volume; none once forgotten.
    void SetCurrent(const pelko_wave::CQuestion* question, const qnr::CQuestion* source,
                    const pelko_wave::CVolume* volume);
    void ForgetCurrent() { SetCurrent(nullptr, nullptr, nullptr); }
    int GetCurrentQuestionId() const { return m_currentQuestionId; }
    pelko_wave::CQuestion* GetCurrentQuestion() const;
    const qnr::CQuestion* GetCurrentSourceQuestion() const;
    pelko_wave::CVolume* GetCurrentVolume() const;

    // The grids' rows, and their focus rows (-1 when none).
    const CReconRows& QuestionRows() const { return m_questions; }
    const CReconRows& ResponseRows() const { return m_responses; }
    int GetQuestionFocusRow() const;
    int GetResponseFocusRow() const;

    // The items of a row of the question grid and of the response grid; null for none.
    pelko_wave::CQuestion* GetCampaignQuestionAtRow(int row) const;
    const qnr::CQuestion* GetSourceQuestionAtRow(int row) const;
    // The volume of a question-grid row (its source side's; none for a campaign question
    // without matching).
    pelko_wave::CVolume* GetQuestionRowVolume(int row) const;
    pelko_wave::CModality* GetCampaignResponseAtRow(int row) const;
    const qnr::CModalite* GetSourceResponseAtRow(int row) const;
    // The campaign response of the response grid's focus row; null for none.
    pelko_wave::CModality* GetFocusedCampaignResponse() const;
    // The volume whose responses the response grid shows: the current question row's, while the
    // question grid has a focus row; null when none.
    pelko_wave::CVolume* GetResponseVolume() const;

    // The campaign questions the page shows for the wave up to the reference volume, and a
    // question's responses, as (order, id) pairs; their number.
    int CollectWaveQuestions(const pelko_wave::CCampaign& campaign, int referenceVolumeId,
                             std::set<std::pair<int, int>>& questions) const;
    int CollectWaveResponses(const pelko_wave::CCampaign& campaign,
                             const pelko_wave::CQuestion& question, int referenceVolumeId,
                             std::set<std::pair<int, int>>& responses) const;
    // Whether the item is removed as of the page's wave (in it or before it).
    bool IsDeletedInWave(int deletionWaveId) const;
    // Whether the campaign response shows as removed in the page's wave: it is removed as of the
    // wave, or its question is, with which its responses go.
    bool IsResponseRemovedInWave(const pelko_wave::CModality& response) const;
    // The response's entry code, or its place among the question's responses.
    QString EntryCodeText(const pelko_wave::CQuestion* question,
                          const pelko_wave::CModality* response) const;
    // The differences recorded for a pair (the responses' marker once) and for a response.
    void CollectQuestionDiffKinds(int questionId, int volumeId, CDiffList& kinds) const;
    void CollectResponseDiffKinds(int responseId, CDiffList& kinds) const;
    // Whether the pair of the question grid's row has recorded differences.
    bool RowHasDifferences(int row) const;

    // Whether the grids' cells stand for the item a drag or a context menu acts on: a source
    // question or response (its code, shortcut or caption), a campaign response, and one that is
    // neither master nor child of a merging.
    bool IsSourceQuestionCell(const CCellID& cell) const;
    bool IsSourceResponseCell(const CCellID& cell) const;
    bool IsCampaignResponseCell(const CCellID& cell) const;
    bool IsFreeCampaignResponseCell(const CCellID& cell) const;
    // The enabling tests of the grids' context-menu items.
    bool CanRemoveCampaignQuestion(const CCellID& cell) const;
    bool CanReorderResponses(const CCellID& cell) const;
    bool CanRemoveCampaignResponse(const CCellID& cell) const;

private:
    QPointer<const CShownItems> m_shown;
    const CReconRows& m_questions;
    const CReconRows& m_responses;
    int m_currentQuestionId = -1;
    std::optional<int> m_currentSourceCode;
    int m_currentVolumeId = -1;
};
