#pragma once

#include "grid/ColorRef.h"

#include <QString>

#include <array>

#include <functional>
#include <map>
#include <set>
#include <vector>

// The plan of the reconciliation page's rows: from the campaign, the wave, the view options and
// the wave's differences as the engine filled them (it only reads them), what each row of the
// question grid and of the response grid stands for, its texts, its images and its look. Free of
// widgets: the rows object (CReconRows) applies a plan to its grid. A fill applies the plan of the
// whole wave (or of the current question's responses); a step of the history applies the plan of
// the questions it touched. No row look is made anywhere else.

class CLanguageSettings;
struct CChangeScope;
class CViewSettings;
class CWaveDiffsEntry;
struct SMissingSourceQuestion;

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

namespace recon_plan {

// The text of a source key for a row without a source item.
extern const QString kNoSourceKey; // "-999999999"

// The overview states of a row.
enum ERowState
{
    RowMatched = 0,
    RowDiffers = 1,
    RowUnmatched = 2,
    RowUnmatchedDeleted = 3
};

// The state images of the grids' image lists.
enum EStateImage
{
    ImageMissing = 0,
    ImageMatched = 1,
    ImageNewInWave = 2,
    ImageSourceOnly = 3,
    ImageDeleted = 4,
    ImageMerged = 5,
    ImageMissingDeleted = 6,
    // The question grid's list goes on with the question kinds.
    ImageFirstKind = 7
};

enum class EFont
{
    Normal,
    Bold
};

// How a row shows its kind: its font, the backgrounds and text colours of its two sides, and
// its overview state.
struct SRowLook
{
    EFont Font = EFont::Normal;
    COLORREF CampaignBack = CLR_DEFAULT;
    COLORREF SourceBack = CLR_DEFAULT;
    COLORREF CampaignText = CLR_DEFAULT;
    COLORREF SourceText = CLR_DEFAULT;
    int State = RowUnmatched;
    // The look is the mark of the step's edit (a row of an item it removed or merged), which no
    // fill shows.
    bool EditMark = false;
    bool operator==(const SRowLook&) const = default;
};

// What a row stands for: a campaign item (its id; none for a source item alone) and a source item
// (its code as text; kNoSourceKey for none) of a volume (-1 for none).
struct SRowKey
{
    long ItemId = 0;
    QString SourceKey = kNoSourceKey;
    int VolumeId = -1;

    bool HasItem() const { return ItemId > 0; }
    bool HasSource() const { return SourceKey != kNoSourceKey; }
    bool operator==(const SRowKey&) const = default;
};

// The most columns a grid of the page has.
inline constexpr int kMaxColumns = 14;

// One row: what it stands for, and every cell's text and image (a column without one holds an
// empty text and -1), and its look. Held in place: a fill plans a row for each of thousands.
struct SPlannedRow
{
    SRowKey Key;
    // A source question that an edit left on a row of its own: until the next fill it shows the
    // image of a source item alone.
    bool Alone = false;
    std::array<QString, kMaxColumns> Texts;
    std::array<int, kMaxColumns> Images = NoImages();
    SRowLook Look;

    static constexpr std::array<int, kMaxColumns> NoImages()
    {
        std::array<int, kMaxColumns> images{};
        images.fill(-1);
        return images;
    }
};

// A question row of a plan before its cells are made: what it stands for, its items and whether
// the pair differs. A fill makes each row's cells as it writes the row, so that the plan of many
// thousand rows stays small.
struct SQuestionRowPlan
{
    SRowKey Key;
    const pelko_wave::CQuestion* Question = nullptr;
    const qnr::CQuestion* Source = nullptr;
    const pelko_wave::CVolume* Volume = nullptr;
    bool Differs = false;
};

// What a plan is for: a fill, or the rows a step of the history touched, updated in place. The
// rows of a question or response that the step itself removed or merged carry the mark of the
// edit (light grey, their texts in the default colour) until a later step or a fill writes them
// again; every other row shows what a fill shows, whichever step wrote it and however it was
// highlighted, so that a row's look never depends on the road that led to it.
struct SPlanOptions
{
    // The step's scope: the questions and responses it changed. Null for a fill.
    const CChangeScope* Edited = nullptr;
};

// Plans the rows of one wave, reading its differences from the wave's entry, which the engine's
// fill (FillWaveDifferences) has brought up to date for the questions planned.
class CReconRowPlanner
{
public:
    CReconRowPlanner(const pelko_wave::CCampaign& campaign, const pelko_wave::CWave& wave,
                     const CViewSettings& view, const CLanguageSettings& languages,
                     const CWaveDiffsEntry* entry, SPlanOptions options = {});

    // The campaign questions the wave shows, as (order, id) pairs in order.
    std::vector<std::pair<int, int>> WaveQuestions() const;
    // Whether the wave shows the campaign question (not reserved, not appearing after the wave,
    // not removed before it).
    bool ShowsQuestion(const pelko_wave::CQuestion& question) const;

    // The question rows of the wave in a fill's order: each campaign question the wave shows (or
    // of those given), matched in each volume or on one row without a source; with all, the
    // source questions no campaign question holds last, volume by volume. A matched source
    // question missing from its volume's source ends the plan: false, with the volume and the
    // source question's code.
    bool PlanQuestions(const std::set<int>* questions, std::vector<SQuestionRowPlan>& rows,
                       SMissingSourceQuestion* missing);
    // The cells and the look of a planned question row, alone or not, made into the row.
    void MakeQuestionRow(const SQuestionRowPlan& plan, bool alone, SPlannedRow& row);
    // The row of a key that a plan of questions does not give (a source question on a row of
    // its own): its texts and look as the plan makes them, alone or not.
    SPlannedRow PlanQuestionRow(const SRowKey& key, bool alone);
    // Whether a campaign question holds the volume's source question of the code there (a
    // matching of the volume's own or inherited, valid there).
    bool IsSourceHeld(const pelko_wave::CVolume& volume, const QString& key) const;
    // Where a fill puts the question row of the key, as a rank that orders the rows of a fill:
    // the campaign questions in campaign order, each one's rows in the order of the wave's
    // volumes, then the source questions no campaign question holds, volume by volume in their
    // source's order.
    using SFillRank = std::array<long long, 4>;
    SFillRank QuestionFillRank(const SRowKey& key) const;

    // The response rows of a question row: the campaign question's responses the wave shows, as
    // the volume matches them, then the source question's responses no campaign response holds.
    std::vector<SPlannedRow> PlanResponses(const pelko_wave::CQuestion* question,
                                           const pelko_wave::CVolume* volume,
                                           const qnr::CQuestion* source);
    // The same into rows, which it empties first and whose room it keeps.
    void PlanResponses(const pelko_wave::CQuestion* question, const pelko_wave::CVolume* volume,
                       const qnr::CQuestion* source, std::vector<SPlannedRow>& rows);
    // The row of one response key as the plan makes it, in the response grid of the question
    // and source question.
    SPlannedRow PlanResponseRow(const SRowKey& key, const pelko_wave::CQuestion* question,
                                const qnr::CQuestion* source);

    // Whether the item is removed as of the wave (in it or before it); whether the volume is one
    // of the wave's.
    bool IsDeletedInWave(int deletionWaveId) const;
    bool WaveHoldsVolume(int volumeId) const;
    // The response a volume of the wave merged the response into; null when none.
    const pelko_wave::CModality* FindMergeMaster(const pelko_wave::CModality& response) const;

private:
    SQuestionRowPlan QuestionRowPlan(const pelko_wave::CQuestion* question,
                                     const qnr::CQuestion* source,
                                     const pelko_wave::CVolume* volume, bool differs,
                                     QString sourceKey = {}) const;
    SPlannedRow ResponseRow(const pelko_wave::CModality* response, const qnr::CModalite* source,
                            const pelko_wave::CVolume* volume, const qnr::CQuestion* sourceQuestion,
                            const pelko_wave::CQuestion* question, int sourceCode, bool differs);
    // Whether the pair differs: the pair has question differences, or a response of the question
    // has differences.
    bool PairDiffers(const pelko_wave::CQuestion& question,
                     const pelko_wave::CVolume& volume) const;
    // Whether the wave's differences hold some for the campaign response.
    bool ResponseDiffers(int responseId) const;
    QString SourceQuestionCaption(const qnr::CQuestion& source, const pelko_wave::CVolume* volume,
                                  bool longCaption);
    int SourceCaptionLanguage(const pelko_wave::CVolume& volume);
    const QString& NotMatched() const;

    const pelko_wave::CCampaign& m_campaign;
    const pelko_wave::CWave& m_wave;
    const CViewSettings& m_view;
    const CLanguageSettings& m_languages;
    const CWaveDiffsEntry* m_entry;
    SPlanOptions m_options;
    int m_referenceVolumeId = -1;
    // Volume id -> the language its source captions are shown in when the current one has none.
    std::map<int, int> m_sourceLanguages;
};

// A row as a grid shows it before an update: what it stands for, whether it shows a source item
// left alone, and its place in the grid before the update (-1 for a row the update makes).
struct SShownRow
{
    SRowKey Key;
    bool Alone = false;
    int Origin = -1;
};

// How an update places the rows of the items it touched.
struct SPlacementRules
{
    // A source item an edit frees from a row that keeps its campaign item is shown alone below
    // it; otherwise as any source item without a campaign item.
    bool FreedSourceAlone = true;
    // A campaign item without a source side that had no row gets one: at its place among the
    // campaign items in the plan's order. Otherwise only a fill gives it one.
    bool NewItemWithoutSourceShown = false;
    // The rows the grid had of the campaign items take the plan's order among themselves.
    bool KeepPlanOrder = false;
};

// The rows after an update: the rows before it, with those of the touched campaign items (and of
// the source items they held or hold) placed as the plan of those items gives them (its rows'
// keys, in the plan's order). A row keeps
// its place whenever it can: a source item that joins a campaign item takes the item's row
// without a source side, or its own row takes the item; a campaign item that loses its source
// item keeps its row, and the source item, when no other item holds it (free tells), gets a row
// of its own right below. Rows of free source items stay; rows of source items now held go.
std::vector<SShownRow> PlaceRows(const std::vector<SShownRow>& before,
                                 const std::set<long>& touched, const std::vector<SRowKey>& planned,
                                 const std::function<bool(const SRowKey& source)>& free,
                                 const SPlacementRules& rules);

// Whether the update made the placed row or gave it other items than it showed before (before
// holds the rows before the update, each with its grid row as origin).
bool IsPlacedAnew(const SShownRow& placed, const std::map<int, const SShownRow*>& beforeOf);

// The placed rows of an update in the order of a fill (the planned keys' order), but for the rows
// the update itself made or gave other items, which stay right below the row they followed among
// the placed rows (at the top when none did): what the update did stays in sight where it did it,
// and every other row stands where a fill puts it. A row the update left as it was that no fill
// shows goes.
std::vector<SShownRow> TakeFillOrder(const std::vector<SShownRow>& placed,
                                     const std::vector<SShownRow>& before,
                                     const std::vector<SRowKey>& planned);

} // namespace recon_plan
