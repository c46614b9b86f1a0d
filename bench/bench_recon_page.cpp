// The reconciliation page's commands on the largest wave of the generated campaign of the window
// benchmarks (three volumes whose in-memory sources hold every campaign question), with a
// question of 40 responses added, matched in every volume of the wave:
// BM_FillResponses: the response grid filled for that question, as selecting its row does, and
// BM_SwapResponseRows: two of its responses changing places by a step of the history, their rows
// following in the grid, as after "Move the response up"; the swap should be at least 10 times
// faster than the fill it saves.
// BM_ApplyCaptionLibraries: "Apply Caption Libraries" on the wave with 400 caption groups in one
// library, which merge a pair of responses in one question of ten and meet a response caption in
// every question; and BM_ApplyCaptionLibrariesUndo: the one Undo that takes the merges back. Each
// should stay under one second.
// BM_ValidateMatches: "Validate Matches" on the wave of one volume, its question differences
// not compared, so that every matched question with responses is matched again and its rows
// brought up to date once; BM_ValidateMatchesUndo: its Undo.

#include "ViewBenchCampaign.h"

#include "app/AppCaptionLibraries.h"
#include "app/WaveApp.h"
#include "commands/ChangeNotifier.h"
#include "commands/OrderCommands.h"
#include "model/Campaign.h"
#include "model/CaptionLibrary.h"
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/RecordMakers.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsOptions.h"
#include "res/CommandIds.h"
#include "storage/DBAccess.h"
#include "views/ShownItems.h"
#include "views/ViewDialogs.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/RightReconciliationPage.h"

#include <benchmark/benchmark.h>

using namespace pelko_wave;

namespace {

constexpr int kLanguage = 2057;
constexpr int kLargeQuestionResponses = 40;
constexpr int kGroups = 400;
// The groups whose base caption is one of the generated response captions ("Answer 1" ...).
constexpr int kAnswerGroups = 6;
// The last wave has one volume: the wave Validate Matches works on.
constexpr int kSingleVolumeWave = view_bench::kWaves;

// The caption library dialog, answered with its Apply button at once.
class CApplyingDialogs : public IViewDialogs
{
public:
    int RunCaptionLibraryDlg(QWidget*, const SCaptionLibraryDlgRequest&) override { return IDOK; }
};

CModality* AddResponse(CCampaign& campaign, CQuestion& question, int id, const QString& caption)
{
    auto response = std::make_unique<CModality>();
    response->SetModalityId(id);
    response->SetQuestionId(question.GetQuestionId());
    response->SetModalityOrder(question.GetModalityCount() + 1);
    response->SetDeletionWaveId(NO_WAVE_ID);
    response->SetShortCaption(kLanguage, caption);
    CModality* raw = response.get();
    campaign.AddModality(std::move(response));
    question.InsertModality(raw);
    return raw;
}

// The question of 40 responses, last in the campaign, with a source question of the same
// responses in every volume of the wave, all matched.
void AddLargeQuestion(CCampaign& campaign, int questionId, int& modalityId)
{
    auto made = std::make_unique<CQuestion>();
    made->SetQuestionId(questionId);
    made->SetOrder(questionId);
    made->SetIndent(1);
    made->SetShortcut(QStringLiteral("BIG"));
    made->SetElementType(1);
    made->SetQuestionType(1);
    made->SetDeletionWaveId(NO_WAVE_ID);
    made->SetShortCaption(kLanguage, QStringLiteral("Big list"));
    CQuestion& question = *made;
    campaign.InsertQuestion(std::move(made));
    for (int r = 1; r <= kLargeQuestionResponses; ++r)
        AddResponse(campaign, question, ++modalityId, QStringLiteral("Choice %1").arg(r));

    const CWave& wave = *campaign.FindWave(view_bench::kLargestWave);
    for (int v = 0; v < wave.GetVolumeCount(); ++v) {
        CVolume& volume = *wave.GetVolume(v);
        auto source = std::make_unique<qnr::CQuestion>();
        source->SetCodeQuestion(questionId);
        source->SetShortcut(question.GetShortcut());
        source->SetTypeElement(1);
        source->SetTypeQuestion(1);
        source->SetIndent(1);
        source->SetCaptions(kLanguage, QStringLiteral("Big list"), QStringLiteral("Big list"));
        for (const CModality* response : question.GetModalities()) {
            auto sourceResponse = std::make_unique<qnr::CModalite>();
            sourceResponse->SetCode(response->GetModalityOrder());
            sourceResponse->SetShortCaption(kLanguage, response->GetShortCaption(kLanguage));
            source->AddModalite(std::move(sourceResponse));
            volume.AddModalityMatching(MakeModalityMatching(
                response->GetModalityId(), QString::number(response->GetModalityOrder()), volume,
                question));
        }
        volume.GetQuestionnaire().AddQuestion(std::move(source));
        volume.GetQuestionnaire().PreparerSaisie();
        volume.AddQuestionMatching(
            MakeQuestionMatching(questionId, QString::number(questionId), volume));
    }
}

// The caption text of the library group for a question.
QString LabelOf(int group)
{
    return QStringLiteral("Label %1").arg(group);
}

// 400 groups in one library, every caption ticked. The first six have a generated response
// caption as their base, with a caption no response has; the others "Label n" as their base,
// with "Label n alt" and "label n ALT 2".
void AddCaptionLibraries()
{
    QList<CResponseCaptionGroup*> groups;
    QList<CResponseLibrary*> libraries;
    auto* library = new CResponseLibrary(QStringLiteral("Generated"));
    for (int g = 0; g < kGroups; ++g) {
        auto* group = new CResponseCaptionGroup(QStringLiteral("Group %1").arg(g));
        const QStringList texts = g < kAnswerGroups
                                      ? QStringList{QStringLiteral("Answer %1").arg(g + 1),
                                                    QStringLiteral("Reply %1").arg(g + 1)}
                                      : QStringList{LabelOf(g), LabelOf(g) + QStringLiteral(" alt"),
                                                    QStringLiteral("label %1 ALT 2").arg(g)};
        for (const QString& text : texts) {
            CResponseCaption* caption =
                group->AddCaption(std::make_unique<CResponseCaption>(text, group));
            if (group->GetCaptionCount() == 1)
                group->SetBaseLabelId(caption->GetGuid());
            library->SetCaptionState(caption, 1);
        }
        library->AddGroup(group);
        groups << group;
    }
    libraries << library;
    SetCaptionLibraries(groups, libraries);
}

// The application with the generated campaign, made once.
CWaveApp& App()
{
    static CWaveApp* app = [] {
        auto* made = new CWaveApp;
        made->CreateCampaignObjects(nullptr, nullptr);
        CCampaign& campaign = *made->GetCampaign();
        view_bench::FillCampaign(campaign);
        view_bench::AddWaveSources(campaign, view_bench::kLargestWave);
        view_bench::AddWaveSources(campaign, kSingleVolumeWave);
        int modalityId = 0;
        for (int i = 0; i < campaign.GetQuestionCount(); ++i)
            for (const CModality* response : campaign.GetQuestion(i)->GetModalities())
                modalityId = std::max(modalityId, response->GetModalityId());
        // One question in ten gains two responses, matched nowhere, that a group calls the same.
        for (int i = 3; i < campaign.GetQuestionCount(); i += 10) {
            CQuestion& question = *campaign.GetQuestion(i);
            const int group = kAnswerGroups + i / 10 % (kGroups - kAnswerGroups);
            AddResponse(campaign, question, ++modalityId, LabelOf(group));
            AddResponse(campaign, question, ++modalityId,
                        LabelOf(group).toUpper() + QStringLiteral(" ALT"));
        }
        AddLargeQuestion(campaign, view_bench::kQuestions + 2, modalityId);
        AddCaptionLibraries();
        view_bench::EnableEveryDifferenceKind(*made);
        return made;
    }();
    return *app;
}

// The page on the largest wave, made once (its first fill records the wave's differences).
CRightReconciliationPage& Page()
{
    App();
    static CRightReconciliationPage* page = [] {
        auto* made = new CRightReconciliationPage(*new CShownItems);
        made->resize(1200, 800);
        made->show();
        made->LoadWave(view_bench::kLargestWave);
        return made;
    }();
    return *page;
}

// The page on the wave of one volume, made once.
CRightReconciliationPage& SingleVolumePage()
{
    App();
    static CRightReconciliationPage* page = [] {
        auto* made = new CRightReconciliationPage(*new CShownItems);
        made->resize(1200, 800);
        made->show();
        made->LoadWave(kSingleVolumeWave);
        return made;
    }();
    return *page;
}

int LargeQuestionRow(CRightReconciliationPage& page)
{
    return page.GetQuestionRows().GetFirstRow(view_bench::kQuestions + 2);
}

void BM_FillResponses(benchmark::State& state)
{
    CRightReconciliationPage& page = Page();
    const int row = LargeQuestionRow(page);
    for (auto _ : state)
        page.FillResponses(row, CRightReconciliationPage::QColShortcut);
    const CWaveGridCtrl& grid = *page.GetResponseGrid();
    state.counters["rows"] = grid.GetRowCount() - grid.GetFixedRowCount();
}
BENCHMARK(BM_FillResponses)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SwapResponseRows(benchmark::State& state)
{
    CRightReconciliationPage& page = Page();
    page.SelectQuestionRow(LargeQuestionRow(page), CRightReconciliationPage::QColShortcut);
    CCampaign* campaign = App().GetCampaign();
    CQuestion& question = *campaign->GetQuestionById(view_bench::kQuestions + 2);
    CModality* first = question.GetModality(19);
    CModality* second = question.GetModality(20);
    page.SelectResponseRow(page.GetResponseRows().GetFirstRow(first->GetModalityId()),
                           CRightReconciliationPage::RColCaption);
    // Each pass changes the order back; the page's rows follow the step.
    for (auto _ : state) {
        std::unique_ptr<CCmdVirtual> swap =
            std::make_unique<CCmdSwapResponseOrder>(campaign, first, second);
        App().ExecuteCommand(swap, nullptr, nullptr, false);
    }
    // The steps made here are none of the later benchmarks' business.
    App().GetCommandHistory().Clear();
    state.counters["rows"] = page.GetResponseGrid()->GetRowCount() - 2;
}
BENCHMARK(BM_SwapResponseRows)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ApplyCaptionLibraries(benchmark::State& state)
{
    CWaveApp& app = App();
    CRightReconciliationPage& page = Page();
    CApplyingDialogs dialogs;
    SetViewDialogs(&dialogs);
    int steps = 0;
    for (auto _ : state) {
        page.OnCommand(ID_APPLY_CAPTION_LIBRARIES);
        state.PauseTiming();
        steps = app.GetCommandHistory().GetUndoCount();
        app.Undo();
        state.ResumeTiming();
    }
    SetViewDialogs(nullptr);
    state.counters["merges"] = steps - 2;
}
BENCHMARK(BM_ApplyCaptionLibraries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyCaptionLibrariesUndo(benchmark::State& state)
{
    CWaveApp& app = App();
    CRightReconciliationPage& page = Page();
    CApplyingDialogs dialogs;
    SetViewDialogs(&dialogs);
    for (auto _ : state) {
        state.PauseTiming();
        page.OnCommand(ID_APPLY_CAPTION_LIBRARIES);
        state.ResumeTiming();
        app.Undo();
    }
    SetViewDialogs(nullptr);
}
BENCHMARK(BM_ApplyCaptionLibrariesUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

// Validate Matches passes over the questions with differences: while it lives, none are
// compared, and the pages show the wave afresh.
class CNoQuestionDifferences
{
public:
    explicit CNoQuestionDifferences(CWaveApp& app)
        : m_app(app), m_saved(app.GetQuestionDiffsOptions())
    {
        CQuestionDiffsOptions none;
        for (int kind : GetStoredQuestionDiffKinds())
            none.SetEnabled(kind, false);
        Apply(none);
    }
    ~CNoQuestionDifferences() { Apply(m_saved); }
    CNoQuestionDifferences(const CNoQuestionDifferences&) = delete;
    CNoQuestionDifferences& operator=(const CNoQuestionDifferences&) = delete;

private:
    void Apply(const CQuestionDiffsOptions& options)
    {
        m_app.SetQuestionDiffsOptions(options);
        COptionsChange change;
        change.Differences = true;
        change.Wave = true;
        m_app.AnnounceOptionsChanged(change);
    }

    CWaveApp& m_app;
    const CQuestionDiffsOptions m_saved;
};

void BM_ValidateMatches(benchmark::State& state)
{
    CWaveApp& app = App();
    CRightReconciliationPage& page = SingleVolumePage();
    const CNoQuestionDifferences noDifferences(app);
    int rows = 0;
    int steps = 0;
    for (auto _ : state) {
        page.OnCommand(ID_VALIDATE_MATCHES);
        state.PauseTiming();
        rows = page.GetQuestionGrid()->GetRowCount();
        steps = app.GetCommandHistory().GetUndoCount();
        app.Undo();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["steps"] = steps;
}
BENCHMARK(BM_ValidateMatches)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ValidateMatchesUndo(benchmark::State& state)
{
    CWaveApp& app = App();
    CRightReconciliationPage& page = SingleVolumePage();
    const CNoQuestionDifferences noDifferences(app);
    for (auto _ : state) {
        state.PauseTiming();
        page.OnCommand(ID_VALIDATE_MATCHES);
        state.ResumeTiming();
        app.Undo();
    }
}
BENCHMARK(BM_ValidateMatchesUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
