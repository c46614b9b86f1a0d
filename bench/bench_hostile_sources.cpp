// Hostile sources: shapes that cost a reader one step per item seen before unless it guards
// against them, each read at n and at 2n items. The counter "ratio" is the time of the fastest 2n
// read over that of the fastest n read: a reader whose cost grows linearly stays near 2 (the same
// read with a cost of n² gives about 4).
//
// - ZOZ: every question takes its responses from the one before it (one chain of n links);
// - Dimensions: n design fields of one name (their codes, made from the name, all clash);
// - Dimensions: one variable of n categories of one name (the category map gives each the same
//   code);
// - Dimensions: one variable of n categories that the category map lacks, named "_1" and "Same"
//   in turn (the codes made from their names all clash, in two runs that wish for one code each);
// - Triple-S: one variable of n value codes that differ only by letter case (their codes, made
//   from the lower-cased text, all clash);
// - Dimensions shared category lists: a chain of n lists, each with one category and a reference
//   to the next; a ring of n lists, each referring to itself and to the next (every reference
//   back closes a cycle); one list of 10 categories referred to by n questions; a chain of n
//   lists that only refer to the next and end empty, referred to by n questions;
// - Triple-S: a label of n tags that never close ("<a<a<a...").

#include "platform/ProcessHeap.h"
#include "questionnaire/Questionnaire.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace qnr;

namespace {

QByteArray ZozSourceChain(int count)
{
    QByteArray document = "<zoz version='1'><questions>";
    for (int i = 1; i <= count; ++i) {
        document += "<question code='" + QByteArray::number(i) + "' shortcut='Q" +
                    QByteArray::number(i) + "'";
        if (i > 1)
            document += " source='" + QByteArray::number(i - 1) + "'";
        document += "/>";
    }
    return document + "</questions></zoz>";
}

QByteArray DimensionsFieldsOfOneName(int count)
{
    QByteArray document = "<xml><mdm:metadata xmlns:mdm='urn:x'><definition>"
                          "<variable id='a' name='Q' type='1'/></definition><design><fields>";
    for (int i = 0; i < count; ++i)
        document += "<variable id='d" + QByteArray::number(i) + "' name='Q' ref='a'/>";
    return document + "</fields></design></mdm:metadata></xml>";
}

QByteArray DimensionsCategoriesOfOneName(int count)
{
    QByteArray document = "<xml><mdm:metadata xmlns:mdm='urn:x'><definition>"
                          "<variable id='a' name='Q' type='3' max='1'><categories>";
    for (int i = 0; i < count; ++i)
        document += "<category id='c" + QByteArray::number(i) + "' name='Same'/>";
    return document + "</categories></variable></definition><design><fields>"
                      "<variable id='d' name='Q' ref='a'/></fields></design><categorymap>"
                      "<categoryid name='same' value='1'/></categorymap></mdm:metadata></xml>";
}

QByteArray DimensionsUnmappedCategoriesOfOneName(int count)
{
    QByteArray document = "<xml><mdm:metadata xmlns:mdm='urn:x'><definition>"
                          "<variable id='a' name='Q' type='3' max='1'><categories>";
    for (int i = 0; i < count; ++i)
        document += "<category id='c" + QByteArray::number(i) + "' name='" +
                    (i % 2 == 0 ? "_1" : "Same") + "'/>";
    return document + "</categories></variable></definition><design><fields>"
                      "<variable id='d' name='Q' ref='a'/></fields></design><categorymap>"
                      "<categoryid name='dk' value='99'/></categorymap></mdm:metadata></xml>";
}

// "abcdefghijklmnop" with the letters whose bits are set in `variant` in capitals.
QByteArray CaseVariant(int variant)
{
    QByteArray text = "abcdefghijklmnop";
    for (int letter = 0; letter < text.size(); ++letter)
        if (variant & (1 << letter))
            text[letter] = char(text[letter] - 'a' + 'A');
    return text;
}

QByteArray TripleSCodesAlikeButForCase(int count)
{
    QByteArray document = "<sss version='2.0'><survey><record ident='A'>"
                          "<variable ident='1' type='single'><name>Q</name><values>";
    for (int i = 0; i < count; ++i)
        document += "<value code='" + CaseVariant(i) + "'>v</value>";
    return document + "</values></variable></record></survey></sss>";
}

QByteArray SharedListReference(int list)
{
    return "<categories name='L' categoriesref='" + QByteArray::number(list) + "'/>";
}

QByteArray DimensionsWithLists(const QByteArray& variables, const QByteArray& lists)
{
    return "<xml><mdm:metadata xmlns:mdm='urn:x'><definition>" + variables + lists +
           "</definition></mdm:metadata></xml>";
}

QByteArray DimensionsVariableOfList(int index, int list)
{
    return "<variable id='v" + QByteArray::number(index) + "' name='V" + QByteArray::number(index) +
           "' type='3'><categories>" + SharedListReference(list) + "</categories></variable>";
}

QByteArray DimensionsListChain(int count)
{
    QByteArray lists;
    for (int i = 0; i < count; ++i) {
        lists += "<categories id='" + QByteArray::number(i) +
                 "' name='L'><category id='c' name='c" + QByteArray::number(i) + "'/>";
        if (i + 1 < count)
            lists += SharedListReference(i + 1);
        lists += "</categories>";
    }
    return DimensionsWithLists(DimensionsVariableOfList(0, 0), lists);
}

QByteArray DimensionsListRing(int count)
{
    QByteArray lists;
    for (int i = 0; i < count; ++i)
        lists += "<categories id='" + QByteArray::number(i) + "' name='L'>" +
                 SharedListReference(i) + "<category id='c' name='c" + QByteArray::number(i) +
                 "'/>" + SharedListReference((i + 1) % count) + "</categories>";
    return DimensionsWithLists(DimensionsVariableOfList(0, 0), lists);
}

QByteArray DimensionsListOfManyQuestions(int count)
{
    QByteArray variables;
    for (int i = 0; i < count; ++i)
        variables += DimensionsVariableOfList(i, 0);
    QByteArray list = "<categories id='0' name='L'>";
    for (int c = 0; c < 10; ++c)
        list += "<category id='c' name='c" + QByteArray::number(c) + "'/>";
    return DimensionsWithLists(variables, list + "</categories>");
}

QByteArray DimensionsEmptyChainOfManyQuestions(int count)
{
    QByteArray variables;
    QByteArray lists;
    for (int i = 0; i < count; ++i) {
        variables += DimensionsVariableOfList(i, 0);
        lists += "<categories id='" + QByteArray::number(i) + "' name='L'>";
        if (i + 1 < count)
            lists += SharedListReference(i + 1);
        lists += "</categories>";
    }
    return DimensionsWithLists(variables, lists);
}

QByteArray TripleSUnclosedTags(int count)
{
    return "<sss version='2.0'><survey><record ident='A'><variable ident='1' type='logical'>"
           "<name>Q</name><label>" +
           QByteArray("&lt;a").repeated(count) + "</label></variable></record></survey></sss>";
}

double MillisecondsToRead(benchmark::State& state, const QByteArray& document, int type,
                          int expectedItems, const std::function<int(const CQuestionnaire&)>& items)
{
    QElapsedTimer timer;
    timer.start();
    CQuestionnaire questionnaire;
    const bool read = questionnaire.ReadBuffer(document, type);
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    if (!read)
        state.SkipWithError(qPrintable(questionnaire.GetLastError()));
    else if (items(questionnaire) != expectedItems)
        state.SkipWithError("the read did not give every item");
    return milliseconds;
}

// Reads the shape at n and 2n items in each iteration (state.range(0) is n) and keeps the fastest
// read of each size.
//
// Both documents are read once, untimed, before the timed reads, so that both sizes are timed in
// memory the process already holds. A read that needs more memory than the process has held
// before also times the system mapping each page it grows into (several microseconds a page on a
// virtual machine, far more on a busy one): a cost of the process's history, not of the reader,
// and one that falls on the 2n read alone when the shapes before have left the process memory
// enough for the n read, which would make a reader whose steps grow linearly look quadratic.
// The fastest read stands for each size, as a busy machine only ever slows a read down.
void ReadAtTwoSizes(benchmark::State& state, QByteArray (*make)(int), int type,
                    const std::function<int(const CQuestionnaire&)>& items)
{
    const int n = int(state.range(0));
    const QByteArray small = make(n);
    const QByteArray large = make(2 * n);
    MillisecondsToRead(state, large, type, 2 * n, items);
    MillisecondsToRead(state, small, type, n, items);
    double smallMilliseconds = std::numeric_limits<double>::infinity();
    double largeMilliseconds = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        smallMilliseconds =
            std::min(smallMilliseconds, MillisecondsToRead(state, small, type, n, items));
        largeMilliseconds =
            std::min(largeMilliseconds, MillisecondsToRead(state, large, type, 2 * n, items));
    }
    state.counters["n_ms"] = smallMilliseconds;
    state.counters["2n_ms"] = largeMilliseconds;
    state.counters["2n_MB"] = double(large.size()) / 1e6;
    state.counters["ratio"] = largeMilliseconds / smallMilliseconds;
}

int QuestionCount(const CQuestionnaire& questionnaire)
{
    return questionnaire.GetNbreQuestion();
}

int ResponseCount(const CQuestionnaire& questionnaire)
{
    return questionnaire.GetNbreQuestion() == 1 ? questionnaire.GetQuestion(0)->GetNbreModalite()
                                                : -1;
}

void BM_Zoz_SourceChain(benchmark::State& state)
{
    ReadAtTwoSizes(state, ZozSourceChain, DataBaseZoz, QuestionCount);
}

void BM_Dimensions_FieldsOfOneName(benchmark::State& state)
{
    ReadAtTwoSizes(state, DimensionsFieldsOfOneName, DataBaseDimensions, QuestionCount);
}

void BM_Dimensions_CategoriesOfOneName(benchmark::State& state)
{
    ReadAtTwoSizes(state, DimensionsCategoriesOfOneName, DataBaseDimensions, ResponseCount);
}

void BM_Dimensions_UnmappedCategoriesOfOneName(benchmark::State& state)
{
    ReadAtTwoSizes(state, DimensionsUnmappedCategoriesOfOneName, DataBaseDimensions, ResponseCount);
}

void BM_TripleS_CodesAlikeButForCase(benchmark::State& state)
{
    ReadAtTwoSizes(state, TripleSCodesAlikeButForCase, DataBaseTripleS, ResponseCount);
}

void BM_Dimensions_ListChain(benchmark::State& state)
{
    ReadAtTwoSizes(state, DimensionsListChain, DataBaseDimensions, ResponseCount);
}

void BM_Dimensions_ListRing(benchmark::State& state)
{
    ReadAtTwoSizes(state, DimensionsListRing, DataBaseDimensions, ResponseCount);
}

void BM_Dimensions_ListOfManyQuestions(benchmark::State& state)
{
    ReadAtTwoSizes(state, DimensionsListOfManyQuestions, DataBaseDimensions, QuestionCount);
}

void BM_Dimensions_EmptyChainOfManyQuestions(benchmark::State& state)
{
    ReadAtTwoSizes(state, DimensionsEmptyChainOfManyQuestions, DataBaseDimensions, QuestionCount);
}

void BM_TripleS_UnclosedTags(benchmark::State& state)
{
    // The caption keeps every "<a": two characters each.
    ReadAtTwoSizes(state, TripleSUnclosedTags, DataBaseTripleS, [](const CQuestionnaire& read) {
        return read.GetNbreQuestion() == 1
                   ? static_cast<int>(read.GetQuestion(0)->GetShortCaption().size()) / 2
                   : -1;
    });
}

// Several timed iterations each, so that the fastest read of a size is one the machine left alone.
void TimedSeveralTimes(benchmark::internal::Benchmark* registered)
{
    registered->MinTime(2.0)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Zoz_SourceChain)->Arg(20000)->Apply(TimedSeveralTimes);
BENCHMARK(BM_Dimensions_FieldsOfOneName)->Arg(20000)->Apply(TimedSeveralTimes);
BENCHMARK(BM_Dimensions_CategoriesOfOneName)->Arg(20000)->Apply(TimedSeveralTimes);
BENCHMARK(BM_Dimensions_UnmappedCategoriesOfOneName)->Arg(20000)->Apply(TimedSeveralTimes);
BENCHMARK(BM_TripleS_CodesAlikeButForCase)->Arg(20000)->Apply(TimedSeveralTimes);
BENCHMARK(BM_Dimensions_ListChain)->Arg(20000)->Apply(TimedSeveralTimes);
BENCHMARK(BM_Dimensions_ListRing)->Arg(20000)->Apply(TimedSeveralTimes);
BENCHMARK(BM_Dimensions_ListOfManyQuestions)->Arg(5000)->Apply(TimedSeveralTimes);
BENCHMARK(BM_Dimensions_EmptyChainOfManyQuestions)->Arg(20000)->Apply(TimedSeveralTimes);
BENCHMARK(BM_TripleS_UnclosedTags)->Arg(200000)->Apply(TimedSeveralTimes);

int main(int argc, char** argv)
{
    // Freed memory stays with the process, as in the program: a timed read does not pay for the
    // pages of a read before it that the C library gave back to the system.
    KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
