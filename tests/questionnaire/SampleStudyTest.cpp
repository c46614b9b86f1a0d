// The sample study of samples/: the files match the study they were written from, each reads as
// its golden dump says, and the three formats of a wave agree where they can say the same thing.

#include "SampleStudy.h"
#include "QuestionnaireDump.h"
#include "SourceWriters.h"
#include "TestPaths.h"

#include "questionnaire/Questionnaire.h"
#include "support/FileBytes.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qnr;

namespace {

// Pairs a sample file's extension with the reader type that Read is given for it.
struct SFormat
{
    const char* extension;
    int type;
};
// The order is relied on below: the tests take [0] as ZOZ, [1] as Dimensions and [2] as Triple-S.
const SFormat kFormats[] = {
    {"zoz", DataBaseZoz}, {"mdd", DataBaseDimensions}, {"sss", DataBaseTripleS}};

// Reads the given wave in the given format, with 1033 as the default language, then calls
// PreparerSaisie before any comparison. A failed read is only an EXPECT, so the questionnaire is
// still returned and the comparisons that follow show what differs.
std::unique_ptr<CQuestionnaire> ReadSample(int wave, const SFormat& format)
{
    auto questionnaire = std::make_unique<CQuestionnaire>();
    const QString path = qnrtest::SamplePath(wave, format.extension);
    EXPECT_TRUE(questionnaire->Read(path, {}, format.type, 1033))
        << qPrintable(path) << ": " << qPrintable(questionnaire->GetLastError());
    questionnaire->PreparerSaisie();
    return questionnaire;
}

// GetParentQuestion gives a negative index for a top-level question. The tests expect a null
// question there, which Shortcut turns into "-".
const CQuestion* ParentOf(const CQuestionnaire& questionnaire, int index)
{
    return questionnaire.GetQuestion(questionnaire.GetParentQuestion(index));
}

// The "-" matches the one DimensionsReadsLikeZoz writes for a ZOZ question with no parent, so
// top-level questions compare equal.
QString Shortcut(const CQuestion* question)
{
    return question ? question->GetShortcut() : QStringLiteral("-");
}

// The name of a question as Dimensions gives it: the names of the chapters and loops above it
// and its own, joined by ".".
QString FullName(const CQuestionnaire& questionnaire, int index)
{
    QStringList names;
    // Walks up the parents until the index turns negative, prepending each name so the outermost
    // comes first. For example, question Q1 in loop L in chapter C gives "C.L.Q1".
    for (int i = index; i >= 0; i = questionnaire.GetParentQuestion(i))
        names.prepend(questionnaire.GetQuestion(i)->GetShortcut());
    return names.join(u'.');
}

void ExpectSameResponses(const CQuestion& expected, const CQuestion& actual, bool fullResponses)
{
    // The counts must match before r indexes into actual. A failed ASSERT here ends only this
    // helper, so the calling test goes on with its other checks.
    ASSERT_EQ(expected.GetNbreModalite(), actual.GetNbreModalite())
        << qPrintable(expected.GetShortcut());
    for (int r = 0; r < expected.GetNbreModalite(); ++r) {
        const CModalite& a = *expected.GetModalite(r);
        const CModalite& b = *actual.GetModalite(r);
        SCOPED_TRACE(qPrintable(expected.GetShortcut() + QStringLiteral(" response ") +
                                QString::number(a.GetCode())));
        EXPECT_EQ(a.GetCode(), b.GetCode());
        // The counts are compared because the loop below looks up only the languages of expected,
        // so an extra language in actual would otherwise pass.
        EXPECT_EQ(a.GetCaptions().GetEntries().size(), b.GetCaptions().GetEntries().size());
        for (const CLocalisedTexts::SEntry& entry : a.GetCaptions().GetEntries())
            EXPECT_EQ(entry.shortCaption, b.GetLocalisedShortCaption(entry.languageId));
        // Values are compared only for scale questions.
        if (expected.EstEchelle()) {
            EXPECT_EQ(a.GetValue(), b.GetValue());
        }
        // Entry codes, exclusivity and rotation are compared only when the source can carry them.
        // TripleSReadsLikeZoz passes false because Triple-S cannot mark exclusive or fixed
        // answers.
        if (fullResponses) {
            EXPECT_EQ(a.GetEntryCode(), b.GetEntryCode());
            EXPECT_EQ(a.IsExclusive(), b.IsExclusive());
            EXPECT_EQ(a.GetRotationBehaviour(), b.GetRotationBehaviour());
        }
    }
}

void ExpectSameCaptions(const CQuestion& expected, const CQuestion& actual)
{
    // Short and long captions are compared for each language of expected, after the counts, for
    // the same reason as with responses.
    EXPECT_EQ(expected.GetCaptions().GetEntries().size(), actual.GetCaptions().GetEntries().size());
    for (const CLocalisedTexts::SEntry& entry : expected.GetCaptions().GetEntries()) {
        EXPECT_EQ(entry.shortCaption, actual.GetLocalisedShortCaption(entry.languageId));
        EXPECT_EQ(entry.longCaption, actual.GetLocalisedLongCaption(entry.languageId));
    }
}

} // namespace

TEST(SampleStudy, FilesMatchTheStudy)
{
    // Each wave is rebuilt in memory and written by the three writers; every sample file must
    // equal that output byte for byte. The Triple-S document also takes a name built from the
    // wave, such as COFFEE-W2.
    for (int wave = 1; wave <= 3; ++wave) {
        const std::unique_ptr<CQuestionnaire> study = BuildSampleWave(wave);
        QString error;
        EXPECT_EQ(ReadFileBytes(qnrtest::SamplePath(wave, "zoz")), WriteZozDocument(*study))
            << "wave " << wave << ": rerun qnrsamples samples";
        EXPECT_EQ(ReadFileBytes(qnrtest::SamplePath(wave, "sss")),
                  WriteTripleSDocument(*study, QStringLiteral("COFFEE-W%1").arg(wave)));
        EXPECT_EQ(ReadFileBytes(qnrtest::SamplePath(wave, "mdd")),
                  WriteDimensionsDocument(*study, error));
    }
}

// Set QNR_UPDATE_GOLDEN=1 to rewrite the golden dumps after a deliberate change.
TEST(SampleStudy, ReadsAsTheGoldenDumps)
{
    // With the variable set to 1, each dump is written over its golden file and not compared.
    const bool update = qEnvironmentVariableIntValue("QNR_UPDATE_GOLDEN") == 1;
    for (int wave = 1; wave <= 3; ++wave) {
        for (const SFormat& format : kFormats) {
            const QString golden = QStringLiteral("%1/golden/wave%2.%3.txt")
                                       .arg(qnrtest::DataDir())
                                       .arg(wave)
                                       .arg(QLatin1String(format.extension));
            // The questionnaire read here is a temporary that lives only until the dump has been
            // made.
            const QByteArray dump = DumpQuestionnaire(*ReadSample(wave, format)).toUtf8();
            if (update) {
                QFile file(golden);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(dump);
                continue;
            }
            // Comparing std::string values lets gtest print both texts when they differ.
            EXPECT_EQ(dump.toStdString(), ReadFileBytes(golden).toStdString())
                << qPrintable(golden);
        }
    }
}

// Dimensions says all that ZOZ says about the study except the question codes (taken from the
// names), the names of the questions in chapters and loops (their full names) and whether a date
// is a day or a time of day.
TEST(SampleStudy, DimensionsReadsLikeZoz)
{
    for (int wave = 1; wave <= 3; ++wave) {
        SCOPED_TRACE(wave);
        // ZOZ is the reference: every question of the Dimensions read must match the ZOZ question
        // at the same index.
        const auto zoz = ReadSample(wave, kFormats[0]);
        const auto mdd = ReadSample(wave, kFormats[1]);
        ASSERT_EQ(zoz->GetNbreQuestion(), mdd->GetNbreQuestion());
        EXPECT_EQ(zoz->GetDefaultLanguageId(), mdd->GetDefaultLanguageId());
        EXPECT_EQ(zoz->GetLanguageCount(), mdd->GetLanguageCount());
        for (int i = 0; i < zoz->GetNbreQuestion(); ++i) {
            const CQuestion& a = *zoz->GetQuestion(i);
            const CQuestion& b = *mdd->GetQuestion(i);
            SCOPED_TRACE(qPrintable(a.GetShortcut()));
            // Dimensions names a question by its full path, so the ZOZ path is built and compared
            // with the Dimensions shortcut.
            EXPECT_EQ(FullName(*zoz, i), b.GetShortcut());
            const int parent = zoz->GetParentQuestion(i);
            EXPECT_EQ(parent < 0 ? QStringLiteral("-") : FullName(*zoz, parent),
                      Shortcut(ParentOf(*mdd, i)));
            EXPECT_EQ(a.GetTypeElement(), b.GetTypeElement());
            EXPECT_EQ(a.GetTypeQuestion(), b.GetTypeQuestion());
            EXPECT_EQ(a.GetIndent(), b.GetIndent());
            // Only whether the question is a date is compared, not whether it is a day or a time
            // of day.
            EXPECT_EQ(a.GetDateType() != 0, b.GetDateType() != 0);
            EXPECT_EQ(a.GetNbMaxReponse(), b.GetNbMaxReponse());
            EXPECT_EQ(a.GetNbreDecimal(), b.GetNbreDecimal());
            EXPECT_EQ(a.GetBorneMin(), b.GetBorneMin());
            EXPECT_EQ(a.GetBorneMax(), b.GetBorneMax());
            EXPECT_EQ(a.EstMultiple(), b.EstMultiple());
            EXPECT_EQ(a.EstEchelle(), b.EstEchelle());
            EXPECT_EQ(a.EstNonReponse(), b.EstNonReponse());
            EXPECT_EQ(a.EstSemiOuverte(), b.EstSemiOuverte());
            ExpectSameCaptions(a, b);
            ExpectSameResponses(a, b, true);
        }
    }
}

// Triple-S has no chapters and no loops (a loop's questions come once per iteration) and cannot
// mark "don't know", exclusive or fixed answers; every variable it has reads as in ZOZ.
TEST(SampleStudy, TripleSReadsLikeZoz)
{
    for (int wave = 1; wave <= 3; ++wave) {
        SCOPED_TRACE(wave);
        const auto zoz = ReadSample(wave, kFormats[0]);
        const auto sss = ReadSample(wave, kFormats[2]);
        // Counts the Triple-S variables the ZOZ study should produce; this is checked against the
        // Triple-S question count after the loop.
        int questions = 0;
        for (int i = 0; i < zoz->GetNbreQuestion(); ++i) {
            const CQuestion& question = *zoz->GetQuestion(i);
            // Chapters and loops themselves have no Triple-S variable.
            if (question.GetTypeElement() != ElementQuestion)
                continue;
            const CQuestion* parent = ParentOf(*zoz, i);
            // A question in a loop appears once per iteration, and the loop's responses are its
            // iterations. For example, a loop with 3 responses adds 3 variables.
            const bool inLoop = parent && parent->GetTypeElement() == ElementLoop;
            questions += inLoop ? parent->GetNbreModalite() : 1;
            // Only the first iteration's variable is checked; its code is the question code times
            // 100 plus 1. For example, question 7 in a loop is looked up as 701.
            const int code =
                inLoop ? question.GetCodeQuestion() * 100 + 1 : question.GetCodeQuestion();
            const CQuestion* variable = sss->FindQuestionById(code);
            ASSERT_NE(variable, nullptr) << qPrintable(question.GetShortcut());
            SCOPED_TRACE(qPrintable(question.GetShortcut()));
            EXPECT_EQ(variable->GetTypeQuestion(), question.GetTypeQuestion());
            EXPECT_EQ(variable->GetDateType(), question.GetDateType());
            EXPECT_EQ(variable->EstMultiple(), question.EstMultiple());
            EXPECT_EQ(variable->EstEchelle(), question.EstEchelle());
            EXPECT_EQ(variable->GetNbMaxReponse(), question.GetNbMaxReponse());
            EXPECT_EQ(variable->GetNbreDecimal(), question.GetNbreDecimal());
            EXPECT_EQ(variable->GetBorneMin(), question.GetBorneMin());
            EXPECT_EQ(variable->GetBorneMax(), question.GetBorneMax());
            ExpectSameResponses(question, *variable, false);
            // Shortcuts and captions are compared only outside loops, since each iteration's
            // variable carries its own.
            if (!inLoop) {
                EXPECT_EQ(variable->GetShortcut(), question.GetShortcut());
                ExpectSameCaptions(question, *variable);
            }
        }
        // An equal count also catches Triple-S variables that match no ZOZ question.
        EXPECT_EQ(sss->GetNbreQuestion(), questions);
    }
}

TEST(SampleStudy, WavesChangeAsTheStudySays)
{
    // Changes between waves are checked on the ZOZ files only.
    const auto w1 = ReadSample(1, kFormats[0]);
    const auto w2 = ReadSample(2, kFormats[0]);
    const auto w3 = ReadSample(3, kFormats[0]);
    // Added, dropped.
    EXPECT_EQ(w1->FindQuestionById(24), nullptr);
    EXPECT_NE(w2->FindQuestionById(24), nullptr);
    EXPECT_NE(w1->FindQuestionById(22), nullptr);
    EXPECT_EQ(w2->FindQuestionById(22), nullptr);
    EXPECT_EQ(w3->FindQuestionById(42), nullptr);
    // Reworded: same code and short caption, new long caption.
    EXPECT_EQ(w1->FindQuestionById(14)->GetShortCaption(),
              w2->FindQuestionById(14)->GetShortCaption());
    EXPECT_NE(w1->FindQuestionById(14)->GetLongCaption(),
              w2->FindQuestionById(14)->GetLongCaption());
    // Recoded: the same regions under new codes.
    EXPECT_EQ(w1->FindQuestionById(3)->DonnerCodeModalites(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(w2->FindQuestionById(3)->DonnerCodeModalites(), (std::vector<int>{10, 20, 30, 40}));
}
