// The reconciliation page's fills: the question grid for a wave, the response grid for a row
// of it, and the bookkeeping of the rows around them.

#include "views/RightReconciliationPage.h"

#include "grid/CellTextNeeds.h"
#include "model/Campaign.h"
#include "model/ModelHelpers.h"
#include "model/OptionRecords.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsCache.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/OverviewBar.h"
#include "views/ReconColours.h"
#include "views/ReconDifferences.h"
#include "views/WaveGridCtrl.h"

#include <QMap>
#include <map>
#include <optional>

using namespace pelko_wave;

namespace {

// Turns a grid's painting off for a fill and on again when it ends, whichever way it ends.
class CFillGuard
{
public:
    // Stops painting on every grid it is given and keeps the list, so the destructor turns
    // painting back on for the same grids. Each pointer is dereferenced, so none may be null.
    explicit CFillGuard(std::initializer_list<CWaveGridCtrl*> grids) : m_grids(grids)
    {
        for (CWaveGridCtrl* grid : m_grids)
            grid->SetRedraw(false);
    }
    // Runs on every way out of the enclosing scope, including early returns. Painting is turned
    // back on and each viewport is asked to repaint, so a fill shows up as one repaint instead of
    // one per written cell.
    ~CFillGuard()
    {
        for (CWaveGridCtrl* grid : m_grids) {
            grid->SetRedraw(true, true);
            grid->viewport()->update();
        }
    }
    // Copying is deleted so that no second guard can turn painting back on while the first is
    // still alive.
    CFillGuard(const CFillGuard&) = delete;
    CFillGuard& operator=(const CFillGuard&) = delete;

private:
    std::vector<CWaveGridCtrl*> m_grids;
};

// Keeps the volumes' source caption languages for as long as a fill lives (the outermost fill,
// when one runs inside another), so that each is chosen once.
class CSourceLanguagesKept
{
public:
    // Owns the map only if the page's optional was empty when it was built. An outer fill creates
    // an empty map. An inner fill then finds it engaged, becomes a non-owner, and leaves it alone
    // on exit. Only the outer destructor empties it again.
    explicit CSourceLanguagesKept(std::optional<std::map<int, int>>& languages)
        : m_languages(languages), m_owner(!languages)
    {
        if (m_owner)
            m_languages.emplace();
    }
    ~CSourceLanguagesKept()
    {
        if (m_owner)
            m_languages.reset();
    }
    CSourceLanguagesKept(const CSourceLanguagesKept&) = delete;
    CSourceLanguagesKept& operator=(const CSourceLanguagesKept&) = delete;

private:
    // A reference to a member of the page, so this object must not outlive the page.
    std::optional<std::map<int, int>>& m_languages;
    bool m_owner;
};

} // namespace

// One question-grid row of a fill, before it is written.
struct CRightReconciliationPage::SQuestionRow
{
    // Matched rows carry Question, Source and Volume. UnmatchedCampaign rows carry only Question.
    // UnmatchedSource rows carry Source and Volume but no Question.
    enum EKind
    {
        Matched,
        UnmatchedCampaign,
        UnmatchedSource
    };
    EKind Kind = Matched;
    const CQuestion* Question = nullptr;
    const qnr::CQuestion* Source = nullptr;
    const CVolume* Volume = nullptr;
    // Set only for Matched rows; the other kinds are planned with false.
    bool Differs = false;
};

// Collections ---------------------------------------------------------------------------------

int CRightReconciliationPage::CollectWaveQuestions(const CCampaign& campaign, int referenceVolumeId,
                                                   std::set<std::pair<int, int>>& questions) const
{
    // The set is cleared first, so the result holds only this wave's questions. Three kinds of
    // question are skipped: reserved ones, those that first appear in a volume after the reference
    // volume, and those deleted in a wave before the page's wave.
    questions.clear();
    for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
        const CQuestion* question = campaign.GetQuestion(i);
        if (campaign.IsReservedQuestion(question) ||
            campaign.IsVolumeBefore(referenceVolumeId, question->GetAppearanceVolumeId()) ||
            campaign.IsWaveBefore(question->GetDeletionWaveId(), int(m_waveId)))
            continue;
        // The order goes first in the pair, so iteration follows question order and the id breaks
        // ties between equal orders.
        questions.emplace(question->GetOrder(), question->GetQuestionId());
    }
    return int(questions.size());
}

int CRightReconciliationPage::CollectWaveResponses(const CCampaign& campaign,
                                                   const CQuestion& question, int referenceVolumeId,
                                                   std::set<std::pair<int, int>>& responses) const
{
    // Uses the same three exclusions as the question collection, except that a response counts as
    // reserved through the id of the question it belongs to.
    responses.clear();
    for (const CModality* response : question.GetModalities()) {
        if (response->GetQuestionId() == RESERVED_QUESTION_ID ||
            campaign.IsVolumeBefore(referenceVolumeId, response->GetAppearanceVolumeId()) ||
            campaign.IsWaveBefore(response->GetDeletionWaveId(), int(m_waveId)))
            continue;
        responses.emplace(response->GetModalityOrder(), response->GetModalityId());
    }
    return int(responses.size());
}

// Drops only the page's bookkeeping and does not touch the grids. Both current rows go to -1, so
// the next selection of any row counts as a change in OnQuestionSelChanged.
void CRightReconciliationPage::ResetPage()
{
    m_curQuestionId = -1;
    m_curSourceCode.reset();
    m_curVolumeId = -1;
    m_questionRows.Clear();
    m_responseRows.Clear();
    m_rowLinks.clear();
    m_questionRows.SetCurrentRow(-1);
    m_responseRows.SetCurrentRow(-1);
}

// Fades and pick modes are stopped before the rows they refer to are dropped. ResetDataRows(0)
// leaves only the fixed heading rows, and the headings, column widths and overview heights are
// then rebuilt for that empty state.
void CRightReconciliationPage::ClearPage()
{
    StopFades();
    EndPickModes();
    ResetPage();
    m_gridQuestions->ResetDataRows(0);
    BuildQuestionHeadings();
    BuildResponseHeadings();
    FitColumnsToRows();
    UpdateOverviewHeights();
    m_gridQuestions->viewport()->update();
    m_gridResponses->viewport()->update();
    NotifyCommandState();
}

// The question grid ---------------------------------------------------------------------------

bool CRightReconciliationPage::LoadWave(long waveId)
{
    // A missing app or campaign leaves wave null, which takes the same path as an unknown wave:
    // the page is cleared and the method returns false.
    IWaveApp* app = GetWaveApp();
    CCampaign* campaign = app ? app->GetCampaign() : nullptr;
    CWave* wave = campaign ? campaign->FindWave(int(waveId)) : nullptr;
    // Whatever the page showed goes: the rows of another wave, or of this one when it had
    // volumes, would name items it no longer shows.
    m_waveId = waveId;
    // A wave without volumes has no reference volume, and FillQuestionGrid needs one.
    if (!wave || wave->GetVolumeCount() == 0) {
        ClearPage();
        return false;
    }

    CWaitCursor wait;
    // The fading rows and the picks are those of the rows the fill replaces.
    StopFades();
    EndPickModes();
    bool filled = false;
    {
        // This block ends before the overview heights are updated and the first row is selected.
        // By then painting is back on and the kept source languages have been dropped.
        const CFillGuard guard{m_gridQuestions, m_gridResponses};
        const CSourceLanguagesKept languages(m_sourceCaptionLanguages);
        filled = FillQuestionGrid(*campaign, *wave);
    }
    UpdateOverviewHeights();
    // A row is selected only if the fill wrote at least one data row. With one fixed row, that
    // means the row count must be 2 or more, and row 1 is then selected in the shortcut column.
    if (filled && m_gridQuestions->GetRowCount() > m_gridQuestions->GetFixedRowCount())
        SelectQuestionRow(m_gridQuestions->GetFixedRowCount(), QColShortcut);
    NotifyCommandState();
    return filled;
}

// Builds the plan of every question row for the wave, then writes it in one pass. On any failure
// it clears the page and returns false, and the grids keep nothing from the attempt.
bool CRightReconciliationPage::FillQuestionGrid(CCampaign& campaign, CWave& wave)
{
    const IWaveApp* app = GetWaveApp();
    const int waveId = wave.GetWaveId();
    CCampaignDiffsCache* cache = app->GetDiffsCache();
    // The entry is first looked up without being created. A missing entry is replaced by a fresh
    // one from ResetWaveEntry, so entry is null only when there is no cache at all.
    CWaveDiffsEntry* entry = cache ? cache->GetWaveEntry(waveId, false) : nullptr;
    if (cache && !entry)
        entry = cache->ResetWaveEntry(waveId);
    const bool wholeWave = entry && entry->IsWholeWaveInvalid();
    // The wave's last volume is the reference that limits which questions appear. The wave must
    // have at least one volume, which LoadWave checks before calling.
    const int referenceVolumeId = wave.GetVolume(wave.GetVolumeCount() - 1)->GetVolumeId();

    // The question grid's rows stay until the fill writes its own over them; a fill that fails
    // clears the page.
    ResetPage();
    BuildQuestionHeadings();
    BuildResponseHeadings();
    UpdateOverviewHeights();
    std::set<std::pair<int, int>> questions;
    CollectWaveQuestions(campaign, referenceVolumeId, questions);

    // Every volume's questionnaire must load before any row is planned. The first volume that
    // fails stops the whole fill with a warning.
    std::vector<CVolume*> volumes;
    for (int v = 0; v < wave.GetVolumeCount(); ++v) {
        CVolume* volume = wave.GetVolume(v);
        QString reason;
        if (!EnsureVolumeQuestionnaire(*volume, 0, &reason)) {
            GetWindowServices().MessageBox(FormatVolumeSourceUnreadable(*volume, reason),
                                           MB_OK | MB_ICONWARNING);
            ClearPage();
            return false;
        }
        volumes.push_back(volume);
    }
    // The captions of both sides are compared and shown in the campaign's current language.
    SetCurrentLanguageId(campaign.GetCurrentLanguageId());
    SetCurrentQuestionnaireLanguage(campaign.GetCurrentLanguageId());

    const CViewSettings& view = app->GetViewSettings();
    // Differences can be recorded only when there is a cache entry to record them into.
    std::optional<CPairDifferences> recorder;
    if (entry)
        recorder.emplace(waveId, *entry);
    std::vector<SQuestionRow> rows;
    // This reserves room for the largest possible count of matched rows: one per question in each
    // volume.
    rows.reserve(questions.size() * volumes.size());
    for (const auto& [order, questionId] : questions) {
        const CQuestion* question = campaign.GetQuestionById(questionId);
        // A collected id that the campaign cannot resolve fails the whole fill rather than leaving
        // a gap in the grid.
        if (!question) {
            ClearPage();
            return false;
        }
        // The question's differences are recomputed in every volume before it counts as fresh.
        const bool stale = wholeWave || (entry && entry->IsQuestionInvalid(questionId));
        // matched turns true as soon as any volume holds a matching, even if that pair's row is
        // later filtered out by the view settings.
        bool matched = false;
        for (const CVolume* volume : volumes) {
            const CQuestionMatching* matching =
                volume->FindQuestionMatchingInherited(questionId, volume->GetVolumeId());
            if (!matching)
                continue;
            matched = true;
            const qnr::CQuestion* source =
                volume->GetQuestionnaire().FindQuestionById(matching->GetSourceId().toInt());
            // The wave's cache entry is reset too, since this fill may already have erased and
            // re-recorded pairs of earlier questions in it.
            if (!source) {
                GetWindowServices().MessageBox(
                    FormatString(LoadString(IDS_SOURCE_QUESTION_MISSING),
                                 {volume->GetName(), matching->GetSourceId()}),
                    MB_OK | MB_ICONWARNING);
                ClearPage();
                if (cache)
                    cache->ResetWaveEntry(waveId);
                return false;
            }
            bool differs = false;
            // A stale pair is erased and then recorded again. Both the question and the response
            // differences are recorded before they are combined with "or", so the responses are
            // recorded even when the question itself already differs.
            if (recorder && stale) {
                recorder->ErasePair(*question, volume->GetVolumeId());
                const bool questionDiffers =
                    recorder->RecordQuestionDifferences(*volume, *question, *source);
                const bool responsesDiffer = recorder->RecordResponseDifferences(
                    *volume, *question, *source, MissingResponseReport(*volume));
                differs = questionDiffers || responsesDiffer;
            } else if (entry) {
                differs = entry->GetQuestionDiffs().Count({questionId, volume->GetVolumeId()}) > 0;
                for (const CModality* response : question->GetModalities())
                    differs = differs || entry->GetModalityDiffs().Count(response->GetModalityId());
            }
            // A pair hidden by the view settings still counts as matched, so its question never
            // gets an unmatched row.
            if ((differs && view.GetShowImperfectQuestionMatches()) ||
                (!differs && view.GetShowPerfectQuestionMatches()))
                rows.push_back({SQuestionRow::Matched, question, source, volume, differs});
        }
        // The question is marked fresh only after every volume has been recomputed. An early
        // return above leaves it invalid for the next fill.
        if (stale && entry)
            entry->ValidateQuestion(questionId);
        if (!matched && view.GetShowUnmatchedCampaignQuestions())
            rows.push_back({SQuestionRow::UnmatchedCampaign, question, nullptr, nullptr, false});
    }

    // matchedCodes is keyed by source codes written as decimal strings, so each source question's
    // code is converted the same way before the lookup.
    if (view.GetShowUnmatchedSourceQuestions()) {
        for (const CVolume* volume : volumes) {
            QMap<QString, int> matchedCodes;
            volume->CollectMatchedSourceCodes(volume->GetVolumeId(), matchedCodes);
            const qnr::CQuestionnaire& questionnaire = volume->GetQuestionnaire();
            for (int i = 0; i < questionnaire.GetNbreQuestion(); ++i) {
                const qnr::CQuestion* source = questionnaire.GetQuestion(i);
                if (!matchedCodes.contains(QString::number(source->GetCodeQuestion())))
                    rows.push_back({SQuestionRow::UnmatchedSource, nullptr, source, volume, false});
            }
        }
    }

    // The whole-wave flag is cleared only after every row has been planned and written. A failed
    // fill leaves it set.
    WriteQuestionRows(rows);
    if (entry)
        entry->SetWholeWaveInvalid(false);
    return true;
}

void CRightReconciliationPage::WriteQuestionRows(const std::vector<SQuestionRow>& rows)
{
    CWaveGridCtrl& grid = *m_gridQuestions;
    // Data rows begin after the fixed rows. With one fixed row and three plans, the rows written
    // are 1, 2 and 3.
    const int first = grid.GetFixedRowCount();
    grid.ResetDataRows(int(rows.size()));
    const CCampaign* campaign = AppCampaign();
    const CWave* wave = campaign ? campaign->FindWave(int(m_waveId)) : nullptr;
    // What the code and volume columns need, measured as their cells are written.
    recon_columns::QuestionWidths needs = QuestionEntryHeadingNeeds();
    CCellTextNeeds texts;
    std::vector<int> measured;
    for (int col = 0; col < recon_columns::kQuestionColumns; ++col)
        if (recon_columns::TakesEntriesWidth(recon_columns::EGrid::Questions, col))
            measured.push_back(col);
    for (size_t i = 0; i < rows.size(); ++i) {
        const SQuestionRow& plan = rows[i];
        const int row = first + int(i);
        m_questionRows.WriteRowNumber(row);
        const CQuestion* question = plan.Question;
        SRowLook look;
        switch (plan.Kind) {
        case SQuestionRow::Matched:
        case SQuestionRow::UnmatchedSource: {
            // Matched rows hold a campaign id. Source-only rows take an unmatched key instead.
            // Both kinds have a Source and a Volume, which SetSource needs.
            if (question)
                m_questionRows.SetId(row, question->GetQuestionId());
            else
                m_questionRows.SetUnmatchedId(row);
            m_questionRows.SetSource(row, QString::number(plan.Source->GetCodeQuestion()),
                                     plan.Volume->GetVolumeId());
            // hasSource is true for both kinds. For a source-only row the question is null, so it
            // takes the last branch of QuestionRowKind: the campaign side shows as missing, in
            // red.
            const SRowKind kind = QuestionRowKind(question, true, plan.Differs, wave);
            look = kind.Look;
            WriteQuestionCampaignSide(row, kind.CampaignImage,
                                      question ? GetQuestionKind(*question) : QUESTION_KIND_NONE,
                                      look.CampaignText, look.Back, look.Font, question);
            WriteQuestionSourceSide(row, kind.SourceImage, GetSourceQuestionKind(*plan.Source),
                                    look.SourceText, look.Back, look.Font, plan.Source,
                                    plan.Volume);
            break;
        }
        case SQuestionRow::UnmatchedCampaign:
            m_questionRows.SetId(row, question->GetQuestionId());
            look = WriteUnmatchedQuestionRow(row, *question);
            break;
        }
        // States are appended, not set by index, which matches the rows only because the loop
        // writes them from first to last.
        m_questionRows.AppendState(look.State);
        ApplyRowLook(m_questionRows, row, look, false);
        for (int col : measured)
            if (const CGridCellBase* cell = grid.GetCell(row, col))
                needs[size_t(col)] = texts.Widest(*cell, needs[size_t(col)]);
    }
    // The widths measured here stand in for a separate column fit.
    m_columnFitPending = false;
    SetQuestionEntryNeeds(needs);
}

// The kinds of rows ----------------------------------------------------------------------------
//
// A fill and the row updates give each row the images and look of its kind from here. They
// differ on purpose in one place: a source question that a break of its matching leaves on a
// row of its own shows the image of a source item alone (ShowQuestionUnmatched), so that the
// user sees where the break put it, while a fill shows every source question that no campaign
// question holds as matched in its volume.

CRightReconciliationPage::SRowKind
CRightReconciliationPage::QuestionRowKind(const CQuestion* question, bool hasSource, bool differs,
                                          const CWave* wave) const
{
    // The font defaults to normal, and only a differing matched pair switches to bold on yellow.
    // For example, a question with a source that first appears in a volume of this wave and does
    // not differ gets the new-in-wave image on its campaign side, green source text, and the
    // matched state.
    SRowKind kind;
    SRowLook& look = kind.Look;
    look.Font = &m_fontNormal;
    if (question && hasSource) {
        const bool newInWave = WaveHoldsVolume(question->GetAppearanceVolumeId(), wave);
        kind.CampaignImage = newInWave ? ImageNewInWave : ImageMatched;
        kind.SourceImage = ImageMatched;
        if (differs) {
            look.Font = &m_fontBold;
            look.Back = recon_colours::Yellow;
            look.State = RowDiffers;
        } else {
            if (newInWave)
                look.SourceText = recon_colours::Green;
            look.State = RowMatched;
        }
    } else if (question) {
        // A campaign question without a source is greyed on both sides if it is deleted in this
        // wave, and otherwise shows its source side as missing, in red.
        const bool deleted = IsDeletedInWave(question->GetDeletionWaveId());
        const bool newInWave = WaveHoldsVolume(question->GetAppearanceVolumeId(), wave);
        kind.CampaignImage = deleted ? ImageDeleted : (newInWave ? ImageNewInWave : ImageMatched);
        kind.SourceImage = deleted ? ImageMissingDeleted : ImageMissing;
        look.CampaignText = deleted ? recon_colours::Grey : recon_colours::Default;
        look.SourceText = deleted ? recon_colours::Grey : recon_colours::Red;
        look.State = deleted ? RowUnmatchedDeleted : RowUnmatched;
    } else {
        // Without a campaign question, only the source side holds an item.
        kind.CampaignImage = ImageMissing;
        kind.SourceImage = ImageMatched;
        look.CampaignText = recon_colours::Red;
        look.State = RowUnmatched;
    }
    return kind;
}

CRightReconciliationPage::SRowKind
CRightReconciliationPage::ResponseRowKind(const CModality* response, bool hasSource,
                                          bool differs) const
{
    SRowKind kind;
    SRowLook& look = kind.Look;
    look.Font = &m_fontNormal;
    // Both flags stay false without a campaign response, so only the source-only branch below uses
    // neither.
    const bool deleted = response && IsDeletedInWave(response->GetDeletionWaveId());
    const bool newInWave = response && WaveHoldsVolume(response->GetAppearanceVolumeId());
    if (response) {
        // A response merged into another, or removed, shows its campaign side in grey.
        const bool merged = FindMergeMaster(*response) != nullptr;
        // Merged takes precedence over deleted, deleted over new, and new over plain matched.
        kind.CampaignImage =
            merged ? ImageMerged
                   : (deleted ? ImageDeleted : (newInWave ? ImageNewInWave : ImageMatched));
        if (merged || deleted)
            look.CampaignText = recon_colours::Grey;
    }
    if (response && hasSource) {
        kind.SourceImage = ImageMatched;
        if (differs) {
            look.Font = &m_fontBold;
            look.Back = recon_colours::Yellow;
            // A difference overrides the grey of a merged or deleted response. A merged response
            // that differs from its source shows default campaign text on yellow.
            look.CampaignText = recon_colours::Default;
            look.State = RowDiffers;
        } else {
            if (newInWave)
                look.SourceText = recon_colours::Green;
            look.State = RowMatched;
        }
    } else if (response) {
        // A campaign response without a source is greyed if it is deleted in this wave, and
        // otherwise shows its source side as missing, in red.
        kind.SourceImage = deleted ? ImageMissingDeleted : ImageMissing;
        look.SourceText = deleted ? recon_colours::Grey : recon_colours::Red;
        look.State = deleted ? RowUnmatchedDeleted : RowUnmatched;
    } else {
        kind.CampaignImage = ImageMissing;
        kind.SourceImage = ImageMatched;
        look.CampaignText = recon_colours::Red;
        look.State = RowUnmatched;
    }
    return kind;
}

CRightReconciliationPage::SRowLook
CRightReconciliationPage::WriteUnmatchedQuestionRow(int row, const CQuestion& question)
{
    // With no source, the question takes either the deleted branch or the missing branch of
    // QuestionRowKind.
    const SRowKind kind = QuestionRowKind(&question, false, false);
    WriteQuestionCampaignSide(row, kind.CampaignImage, GetQuestionKind(question),
                              kind.Look.CampaignText, kind.Look.Back, kind.Look.Font, &question);
    // The source side is written with no item and no volume, so it holds only the missing image.
    WriteQuestionSourceSide(row, kind.SourceImage, QUESTION_KIND_NONE, kind.Look.SourceText,
                            kind.Look.Back, kind.Look.Font, nullptr, nullptr);
    return kind.Look;
}

// Repeats the tests a fill uses to write an unmatched-campaign row. The setting must be on, the
// question must belong to the wave's collection, and no volume of the wave may match it. Anything
// missing answers false.
bool CRightReconciliationPage::IsShownUnmatched(const CQuestion& question) const
{
    const IWaveApp* app = GetWaveApp();
    const CCampaign* campaign = AppCampaign();
    const CWave* wave = CurrentWave();
    if (!app || !campaign || !wave || wave->GetVolumeCount() == 0 ||
        !app->GetViewSettings().GetShowUnmatchedCampaignQuestions())
        return false;
    std::set<std::pair<int, int>> questions;
    CollectWaveQuestions(*campaign, wave->GetVolume(wave->GetVolumeCount() - 1)->GetVolumeId(),
                         questions);
    // Looks up the exact pair of order and id, so a question whose order has changed since the
    // collection is not found.
    if (!questions.count({question.GetOrder(), question.GetQuestionId()}))
        return false;
    for (int v = 0; v < wave->GetVolumeCount(); ++v) {
        const CVolume* volume = wave->GetVolume(v);
        if (volume->FindQuestionMatchingInherited(question.GetQuestionId(), volume->GetVolumeId()))
            return false;
    }
    return true;
}

// Answers only for responses of the current question. Only the current volume is checked, because
// the response grid shows a single volume.
bool CRightReconciliationPage::IsShownUnmatched(const CModality& response) const
{
    const IWaveApp* app = GetWaveApp();
    const CCampaign* campaign = AppCampaign();
    const CWave* wave = CurrentWave();
    const CQuestion* question = GetCurrentQuestion();
    if (!app || !campaign || !wave || wave->GetVolumeCount() == 0 || !question ||
        question->GetQuestionId() != response.GetQuestionId())
        return false;
    std::set<std::pair<int, int>> responses;
    CollectWaveResponses(*campaign, *question,
                         wave->GetVolume(wave->GetVolumeCount() - 1)->GetVolumeId(), responses);
    if (!responses.count({response.GetModalityOrder(), response.GetModalityId()}))
        return false;
    const CVolume* volume = GetCurrentVolume();
    if (volume &&
        volume->FindModalityMatchingInherited(response.GetModalityId(), volume->GetVolumeId()))
        return false;
    // Mirrors the test in FillResponses: shown when unmatched responses are shown, or when new
    // responses are shown and this one first appears in the wave.
    const CViewSettings& view = app->GetViewSettings();
    return view.GetShowUnmatchedCampaignResponses() ||
           (view.GetShowNewCampaignResponses() &&
            WaveHoldsVolume(response.GetAppearanceVolumeId(), wave));
}

// The response grid ---------------------------------------------------------------------------

LRESULT CRightReconciliationPage::OnQuestionSelChanged(int row, int col)
{
    // Choosing the current row again does nothing, so the response grid is not refilled and its
    // picks survive.
    if (row == m_questionRows.GetCurrentRow())
        return 0;
    m_questionRows.SetCurrentRow(row);
    const int fixed = m_gridQuestions->GetFixedRowCount();
    // The marker counts data rows only. With one fixed row, grid row 4 puts the marker on entry 3.
    if (row >= 0 && row < m_gridQuestions->GetRowCount())
        m_overviewQuestions->EnsureMarkerOnRow(unsigned(row - fixed));
    FillResponses(row, col);
    LayoutResponseColumns(true);
    return 0;
}

void CRightReconciliationPage::FillResponses(int questionRow, int col)
{
    Q_UNUSED(col);
    // The fades, pick modes and drags of the response grid name rows about to be replaced.
    m_responseRows.DropFades();
    EndResponsePicks();
    CWaveGridCtrl& grid = *m_gridResponses;
    const CFillGuard guard{m_gridResponses};
    const CSourceLanguagesKept languages(m_sourceCaptionLanguages);
    m_responseRows.Clear();
    // Keeps only the fixed heading rows; the data rows are appended one by one below them.
    grid.SetRowCount(grid.GetFixedRowCount());

    // The row's items become the current ones.
    m_curQuestionId = -1;
    // These are cleared before the early returns, so a row that is out of range or has no key
    // leaves no current question, source or volume.
    m_curSourceCode.reset();
    m_curVolumeId = -1;
    const CCampaign* campaign = AppCampaign();
    const CWave* wave = campaign ? campaign->FindWave(int(m_waveId)) : nullptr;
    const int fixedRows = m_gridQuestions->GetFixedRowCount();
    // A wave without volumes has no responses to show.
    if (!wave || wave->GetVolumeCount() == 0 || questionRow < fixedRows ||
        questionRow >= m_gridQuestions->GetRowCount()) {
        UpdateOverviewHeights();
        return;
    }
    m_responseRows.SetCurrentRow(-1);
    // kNoId means the row has no item at all. A key above zero names a campaign question, and any
    // other key is a row without one.
    const long key = m_questionRows.GetId(questionRow);
    if (key == kNoId) {
        UpdateOverviewHeights();
        return;
    }
    const CQuestion* question = key > 0 ? campaign->GetQuestionById(int(key)) : nullptr;
    const CVolume* volume = GetQuestionRowVolume(questionRow);
    const qnr::CQuestion* source = GetSourceQuestionAtRow(questionRow);
    m_curQuestionId = question ? question->GetQuestionId() : -1;
    m_curVolumeId = volume ? volume->GetVolumeId() : -1;
    if (source)
        m_curSourceCode = source->GetCodeQuestion();
    // A matched pair where neither side has responses leaves the response grid empty. The current
    // ids are still set above.
    if (question && source && !IsQuestionWithResponses(*question) &&
        !IsSourceQuestionWithResponses(*source)) {
        UpdateOverviewHeights();
        return;
    }
    if (source && volume)
        StoreSourceEntryCodes(*source, volume->GetVolumeId());

    const IWaveApp* app = GetWaveApp();
    const CViewSettings& view = app->GetViewSettings();
    const CWaveDiffsEntry* entry = GetWaveDiffsEntry();
    // Responses are limited by the wave's last volume, as questions are in FillQuestionGrid.
    const int referenceVolumeId = wave->GetVolume(wave->GetVolumeCount() - 1)->GetVolumeId();

    if (question) {
        std::set<std::pair<int, int>> responses;
        CollectWaveResponses(*campaign, *question, referenceVolumeId, responses);
        for (const auto& [order, responseId] : responses) {
            const CModality* response = campaign->GetModalityById(responseId);
            if (!response)
                continue;
            // A response new in this wave is shown when the setting asks for it, whatever its
            // match filter says.
            const bool newHere = view.GetShowNewCampaignResponses() &&
                                 WaveHoldsVolume(response->GetAppearanceVolumeId(), wave);
            // A row without a volume, such as an unmatched campaign question, matches no response.
            const CModalityMatching* matching =
                volume ? volume->FindModalityMatchingInherited(responseId, volume->GetVolumeId())
                       : nullptr;
            if (matching) {
                const bool differs = entry && entry->GetModalityDiffs().Count(responseId) > 0;
                if ((differs && view.GetShowImperfectResponseMatches()) ||
                    (!differs && view.GetShowPerfectResponseMatches()) || newHere) {
                    // The source code is stored as a string. sourceResponse stays null when the
                    // source question lacks that code, and the row still gets a source side.
                    const int code = matching->GetModalitySourceId().toInt();
                    const qnr::CModalite* sourceResponse =
                        source ? source->FindModaliteById(code) : nullptr;
                    AppendResponseRow(response, sourceResponse, volume, code, differs);
                    // Skips the unmatched test below, so a shown matched response gets only one
                    // row.
                    continue;
                }
            }
            // A matched response that is new has already been appended above, so newHere can be
            // true here only for a response without a matching. A matched response that is
            // filtered out and not new gets no row.
            if ((!matching && view.GetShowUnmatchedCampaignResponses()) || newHere)
                AppendResponseRow(response, nullptr, nullptr, 0, false);
        }
    }

    if (source && view.GetShowUnmatchedSourceResponses()) {
        QMap<QString, int> matchedCodes;
        // Without a campaign question the map stays empty, so every response of a source-only
        // question is listed as unmatched.
        if (question && volume)
            volume->GetModalityIdsBySource(volume->GetVolumeId(), question->GetQuestionId(),
                                           matchedCodes, true);
        for (int i = 0; i < source->GetNbreModalite(); ++i) {
            const qnr::CModalite* sourceResponse = source->GetModalite(i);
            if (!matchedCodes.contains(QString::number(sourceResponse->GetCode())))
                AppendResponseRow(nullptr, sourceResponse, volume, sourceResponse->GetCode(),
                                  false);
        }
    }
    UpdateOverviewHeights();
}

void CRightReconciliationPage::AppendResponseRow(const CModality* response,
                                                 const qnr::CModalite* source,
                                                 const CVolume* volume, int sourceCode,
                                                 bool differs)
{
    // The row's band takes its state with its look.
    const int row = m_responseRows.AppendRow(RowUnmatched);
    WriteResponseRow(row, response, source, volume, sourceCode, differs);
}

void CRightReconciliationPage::WriteResponseRow(int row, const CModality* response,
                                                const qnr::CModalite* source, const CVolume* volume,
                                                int sourceCode, bool differs)
{
    // A row without a campaign response holds a key of its own.
    if (response)
        m_responseRows.SetId(row, response->GetModalityId());
    else
        m_responseRows.SetUnmatchedId(row);
    // A campaign response has a source side when the volume matches it, even when the source
    // response is missing from the volume's source.
    const bool hasSource = !response || volume;
    if (hasSource)
        m_responseRows.SetSource(row, QString::number(sourceCode),
                                 volume ? volume->GetVolumeId() : CReconRows::kNoVolume);
    const SRowKind kind = ResponseRowKind(response, hasSource, differs);
    const SRowLook& look = kind.Look;
    WriteResponseCampaignSide(row, kind.CampaignImage, look.CampaignText, look.Back, look.Font,
                              response, response ? FindMergeMaster(*response) : nullptr);
    WriteResponseSourceSide(row, kind.SourceImage, look.SourceText, look.Back, look.Font,
                            hasSource ? source : nullptr, hasSource ? volume : nullptr);
    // The look is applied after both sides are written, so its colours and font cover every cell
    // the row holds.
    ApplyRowLook(m_responseRows, row, look, false);
}

void CRightReconciliationPage::RefreshResponses()
{
    // Refills from the focused cell even when its row is already current. This is unlike
    // OnQuestionSelChanged, so changes to the same question's responses are shown.
    const CCellID focus = m_gridQuestions->GetFocusCell();
    FillResponses(focus.row, focus.col);
    LayoutResponseColumns(true);
    m_gridResponses->viewport()->update();
}
