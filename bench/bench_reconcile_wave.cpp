// A whole wave reconciliation: a generated wave of 3 volumes of 2,000 questions with 10
// responses each, against a campaign of 5,000 questions (each volume copies its share of them,
// changes some a little and brings new ones). Questions by shortcut, short caption and long
// caption; responses by short caption and entry code; the third volume strict. Each iteration
// reconciles a freshly built study (building it is not timed).
//
// Beside it: the eleventh wave of a study whose volumes inherit from the wave before through ten
// waves; reading the same three volumes from ZOZ files (what the wave should cost about twice
// of); the same study scaled to campaigns of 2,500 to 20,000 questions, with the memory the run
// holds at its peak; and ordering the campaign (questions, then every question's responses) by a
// reconciled wave's sources.
//
// The same run as an undoable command: its Do (the engine's run and what the command keeps for
// Undo), and its Undo and Redo, which take the run back and put it back without matching again.

#include "GeneratedStudy.h"
#include "support/TestWaveApp.h"

#include "commands/ReconcileCommands.h"
#include "commands/UnreconcileCommands.h"
#include "model/Campaign.h"
#include "platform/ConsoleWindowServices.h"
#include "platform/ProcessHeap.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/ZozWriter.h"
#include "reconcile/CampaignOrdering.h"
#include "reconcile/WaveReconciliation.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Message boxes print nothing: the run is timed as the engine does its work.
class CQuietWindows
{
public:
    CQuietWindows() { SetWindowServices(&m_windows); }
    ~CQuietWindows() { SetWindowServices(nullptr); }

private:
    CConsoleWindowServices m_windows{[](const QString&) {}};
};

// The process's resident size now and at its peak, in MiB, from /proc/self/status (0 where the
// system has no such file).
struct SResidentSize
{
    double Now = 0;
    double Peak = 0;
};

SResidentSize ReadResidentSize()
{
    SResidentSize size;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return size;
    const auto kibibytes = [](const QByteArray& line) {
        return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    };
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            size.Now = kibibytes(line) / 1024.0;
        else if (line.startsWith("VmHWM:"))
            size.Peak = kibibytes(line) / 1024.0;
    }
    return size;
}

// Starts the process's peak resident size again from its present size, where the system allows
// it; otherwise the peak stays the process's peak so far.
void ResetPeakResidentSize()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// The bytes the heap holds in use, where the C library tells (0 elsewhere). Unlike the resident
// size it does not depend on whether memory freed before was kept or given back.
double HeapInUseMiB()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

// Gives the system back the memory the heap holds free, where the C library can: the process
// then holds about what is in use, whatever larger study it held before.
void ReleaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Times the reconciliation of the last wave of freshly built studies of the shape, the waves
// before it reconciled first (untimed).
//
// Two whole runs come first, untimed, so that every study is timed in a process that has held
// one of its size, whatever ran before it: the first grows the heap to the study's size, the
// second settles it. Without them, the first timed runs of a study larger than any before would
// also time the system mapping each page that the process grows into for the first time (about
// 8 microseconds a page on a virtual machine): a cost of the process's history, not of the
// reconciliation.
//
// With withMemory, the first of them also gives the memory counters: the process's peak resident
// size before and after the run, and what the run left in use on the heap (its results and
// report). The heap's free memory is given back before it and the peak started again (where the
// system allows), so that the figures are the study's and its run's, not those of a larger
// study that a benchmark before left in the process.
void ReconcileLastWave(benchmark::State& state, const SGeneratedStudyShape& shape,
                       bool withMemory = false)
{
    CQuietWindows windows;
    SResidentSize before;
    SResidentSize after;
    double heapAdded = 0;
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        auto app = std::make_unique<CTestWaveApp>();
        BuildGeneratedStudy(*app, shape);
        pelko_wave::ReconcileResultsMap results;
        QString report;
        if (!ReconcileGeneratedWaves(shape.Waves - 1)) {
            state.SkipWithError("an earlier wave failed");
            return;
        }
        const bool measured = withMemory && warmUp == 0;
        double heapBefore = 0;
        if (measured) {
            ReleaseFreedMemory();
            ResetPeakResidentSize();
            before = ReadResidentSize();
            heapBefore = HeapInUseMiB();
        }
        if (!pelko_wave::ReconcileWave(*app->Campaign, shape.Waves, results, report, {})) {
            state.SkipWithError("the reconciliation failed");
            return;
        }
        if (measured) {
            after = ReadResidentSize();
            heapAdded = HeapInUseMiB() - heapBefore;
        }
    }
    qint64 matchings = 0;
    qint64 reportBytes = 0;
    qint64 campaignQuestions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<CTestWaveApp>();
        BuildGeneratedStudy(*app, shape);
        if (!ReconcileGeneratedWaves(shape.Waves - 1))
            state.SkipWithError("an earlier wave failed");
        campaignQuestions = app->Campaign->GetQuestionCount();
        pelko_wave::ReconcileResultsMap results;
        QString report;
        state.ResumeTiming();

        const bool ok = pelko_wave::ReconcileWave(*app->Campaign, shape.Waves, results, report, {});

        state.PauseTiming();
        if (!ok)
            state.SkipWithError("the reconciliation failed");
        matchings = 0;
        for (const auto& [volumeId, volumeResults] : results)
            matchings += volumeResults->QuestionMatchingsMade.size();
        reportBytes = report.size();
        // Freed with the study, untimed.
        results.clear();
        report = QString();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["campaign_questions"] = double(campaignQuestions);
    state.counters["question_matchings"] = double(matchings);
    state.counters["report_chars"] = double(reportBytes);
    if (withMemory) {
        state.counters["peak_rss_before_MiB"] = before.Peak;
        state.counters["peak_rss_after_MiB"] = after.Peak;
        state.counters["heap_added_MiB"] = heapAdded;
    }
}

void BM_ReconcileWave(benchmark::State& state)
{
    ReconcileLastWave(state, GetReconcileWaveBenchmarkShape());
}
BENCHMARK(BM_ReconcileWave)->Unit(benchmark::kMillisecond)->Iterations(10);

// The eleventh wave, each volume inheriting from the one at its place in the wave before, back
// to wave 2. Timed right after the root wave above, which it is measured against, and over as
// many runs, so that both see the host at about the same speed.
void BM_ReconcileInheritingWave(benchmark::State& state)
{
    ReconcileLastWave(state, GetInheritingWaveBenchmarkShape());
}
BENCHMARK(BM_ReconcileInheritingWave)->Unit(benchmark::kMillisecond)->Iterations(10);

// Reading the three sources of BM_ReconcileWave's wave, written as ZOZ files, on one thread.
void BM_ReadWaveSources(benchmark::State& state)
{
    QTemporaryDir folder;
    QStringList paths;
    {
        CTestWaveApp app;
        BuildGeneratedStudy(app, GetReconcileWaveBenchmarkShape());
        const pelko_wave::CWave& wave = *app.Campaign->FindWave(2);
        for (int v = 0; v < wave.GetVolumeCount(); ++v) {
            paths << folder.filePath(QStringLiteral("V%1.zoz").arg(v + 1));
            QString error;
            if (!qnr::WriteZozFile(wave.GetVolume(v)->GetQuestionnaire(), paths.last(), error))
                state.SkipWithError(qPrintable(error));
        }
    }
    int questions = 0;
    for (auto _ : state) {
        questions = 0;
        for (const QString& path : std::as_const(paths)) {
            qnr::CQuestionnaire questionnaire;
            if (!questionnaire.Read(path, {}, qnr::DataBaseZoz, 0))
                state.SkipWithError("a source could not be read");
            questions += questionnaire.GetNbreQuestion();
        }
    }
    state.counters["questions"] = questions;
}
BENCHMARK(BM_ReadWaveSources)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arg: the campaign's questions; the wave's volumes grow with it (2,000 questions each at 5,000).
// The memory counters: the peak resident size before and after the run, and what the run left
// in use on the heap.
void BM_ReconcileWaveScaled(benchmark::State& state)
{
    ReconcileLastWave(state, GetScaledReconcileWaveShape(int(state.range(0))), true);
}
// Each size is timed over about the same second, the smaller ones over more runs, so that no
// size's figure rests on a few short timings, which the host's changes of speed sway most.
BENCHMARK(BM_ReconcileWaveScaled)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(24);
BENCHMARK(BM_ReconcileWaveScaled)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_ReconcileWaveScaled)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ReconcileWaveScaled)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ordering the campaign by the sources of the scaled study's reconciled wave (Arg: the
// campaign's questions): the questions, or every question's responses. Each iteration orders
// the same campaign again, which walks the same matchings.
void OrderCampaign(benchmark::State& state,
                   int (*order)(pelko_wave::CCampaign&, const pelko_wave::CWave&))
{
    CQuietWindows windows;
    CTestWaveApp app;
    BuildGeneratedStudy(app, GetScaledReconcileWaveShape(int(state.range(0))));
    if (!ReconcileGeneratedWaves(2)) {
        state.SkipWithError("the reconciliation failed");
        return;
    }
    pelko_wave::CCampaign& campaign = *app.Campaign;
    const pelko_wave::CWave& wave = *campaign.FindWave(2);
    for (auto _ : state) {
        if (!order(campaign, wave))
            state.SkipWithError("the ordering failed");
    }
    state.counters["campaign_questions"] = campaign.GetQuestionCount();
}

void BM_OrderCampaignQuestions(benchmark::State& state)
{
    OrderCampaign(state, pelko_wave::OrderCampaignQuestions);
}
BENCHMARK(BM_OrderCampaignQuestions)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_OrderAllQuestionModalities(benchmark::State& state)
{
    OrderCampaign(state, pelko_wave::OrderAllQuestionModalities);
}
BENCHMARK(BM_OrderAllQuestionModalities)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// The study, with the command that reconciles its wave.
struct SReconciledStudy
{
    SReconciledStudy()
    {
        BuildGeneratedStudy(App, GetReconcileWaveBenchmarkShape());
        pelko_wave::CCampaign* campaign = App.GetCampaign();
        Command = std::make_unique<CCmdReconcileWave>(campaign, campaign->FindWave(2),
                                                      pelko_wave::SReconcileWaveOptions());
    }
    bool Step(bool (CCmdVirtual::*step)(std::unique_ptr<CCallBackInfo>&))
    {
        std::unique_ptr<CCallBackInfo> record;
        return ((*Command).*step)(record);
    }

    CTestWaveApp App;
    std::unique_ptr<CCmdReconcileWave> Command;
};

void BM_ReconcileWaveCommand(benchmark::State& state)
{
    CQuietWindows windows;
    for (auto _ : state) {
        state.PauseTiming();
        auto study = std::make_unique<SReconciledStudy>();
        state.ResumeTiming();

        const bool ok = study->Step(&CCmdVirtual::Do);

        state.PauseTiming();
        if (!ok)
            state.SkipWithError("the reconciliation failed");
        study.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReconcileWaveCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undo (or Redo) timed alone; the step that makes it possible again is not.
void UndoOrRedo(benchmark::State& state, bool undo)
{
    CQuietWindows windows;
    SReconciledStudy study;
    if (!study.Step(&CCmdVirtual::Do)) {
        state.SkipWithError("the reconciliation failed");
        return;
    }
    for (auto _ : state) {
        if (!undo) {
            state.PauseTiming();
            study.Step(&CCmdVirtual::Undo);
            state.ResumeTiming();
        }
        study.Step(undo ? &CCmdVirtual::Undo : &CCmdVirtual::Redo);
        if (undo) {
            state.PauseTiming();
            study.Step(&CCmdVirtual::Redo);
            state.ResumeTiming();
        }
    }
}

void BM_UndoReconcileWave(benchmark::State& state)
{
    UndoOrRedo(state, true);
}
BENCHMARK(BM_UndoReconcileWave)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RedoReconcileWave(benchmark::State& state)
{
    UndoOrRedo(state, false);
}
BENCHMARK(BM_RedoReconcileWave)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The heap is kept as the program keeps it: a run does not time the system giving back the
    // pages that the study before it freed.
    KeepFreedMemoryForReuse();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Unreconciling, or removing, wave 6's last volume in the inheriting study reconciled through
// wave 11: the matchings it inherited stop before it and the later volumes they reached keep their
// own copies; a removal narrows every range that named it. Do is timed; its Undo, which gives
// the next run the same campaign, is not.
void VolumeStep(benchmark::State& state, bool remove)
{
    CQuietWindows windows;
    CTestWaveApp app;
    const SGeneratedStudyShape shape = GetInheritingWaveBenchmarkShape();
    BuildGeneratedStudy(app, shape);
    if (!ReconcileGeneratedWaves(shape.Waves)) {
        state.SkipWithError("a wave failed");
        return;
    }
    pelko_wave::CCampaign& campaign = *app.Campaign;
    const pelko_wave::CWave* wave = campaign.FindWave(6);
    if (!wave || wave->GetVolumeCount() == 0) {
        state.SkipWithError("no wave 6");
        return;
    }
    const int volumeId = wave->GetVolume(wave->GetVolumeCount() - 1)->GetVolumeId();
    qint64 matchings = 0;
    for (int v = 0; v < wave->GetVolumeCount(); ++v)
        matchings += wave->GetVolume(v)->GetModalityMatchingCount();
    for (auto _ : state) {
        std::unique_ptr<CCmdVirtual> command =
            remove ? std::make_unique<CCmdRemoveVolume>(&campaign, volumeId)
                   : std::make_unique<CCmdUnreconcileVolume>(&campaign, volumeId, false);
        std::unique_ptr<CCallBackInfo> record;
        const bool ok = command->Do(record);

        state.PauseTiming();
        if (!ok || !command->Undo(record))
            state.SkipWithError("the step failed");
        command.reset();
        state.ResumeTiming();
    }
    state.counters["campaign_volumes"] = double(campaign.GetVolumeCount());
    state.counters["wave_response_matchings"] = double(matchings);
}

void BM_UnreconcileInheritingVolume(benchmark::State& state)
{
    VolumeStep(state, false);
}
BENCHMARK(BM_UnreconcileInheritingVolume)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RemoveInheritingVolume(benchmark::State& state)
{
    VolumeStep(state, true);
}
BENCHMARK(BM_RemoveInheritingVolume)->Unit(benchmark::kMillisecond)->Iterations(5);
