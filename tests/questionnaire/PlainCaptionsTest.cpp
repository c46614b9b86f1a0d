// One study exported as Dimensions and as Triple-S, with its captions marked up, escaped and
// wrapped differently in each: both readers give the same plain captions.

#include "TestPaths.h"

#include "questionnaire/Questionnaire.h"

#include <gtest/gtest.h>

using namespace qnr;

namespace {

struct SExpectedQuestion
{
    const char* shortcut;
    const char* shortCaption;
    const char* longCaption;
    QStringList responses;
};

const SExpectedQuestion kStudy[] = {
    {"Q1",
     "Shops & cafés visited",
     "Which of these shops have you visited?",
     {"Bean There", "Daily Grind", "Cup of Joy"}},
    {"Q2",
     "Anything else you would like to tell us?",
     "Anything else you would like to tell us?",
     {}},
    {"Q3", "First part. Second part.", "First part. Second part.", {"Yes, always", "No – never"}},
};

} // namespace

TEST(PlainCaptions, OneStudyInBothFormatsGivesTheSameCaptions)
{
    const struct
    {
        const char* file;
        int type;
    } formats[] = {{"captions-study.mdd", DataBaseDimensions},
                   {"captions-study.sss", DataBaseTripleS}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.file);
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.Read(qnrtest::DataDir() + u'/' + QLatin1String(format.file), {},
                                       format.type, 2057))
            << qPrintable(questionnaire.GetLastError());
        ASSERT_EQ(questionnaire.GetNbreQuestion(), static_cast<int>(std::size(kStudy)));
        EXPECT_EQ(questionnaire.GetDefaultLanguageId(), 2057);
        for (int i = 0; i < questionnaire.GetNbreQuestion(); ++i) {
            const CQuestion& question = *questionnaire.GetQuestion(i);
            const SExpectedQuestion& expected = kStudy[i];
            SCOPED_TRACE(expected.shortcut);
            EXPECT_EQ(question.GetShortcut(), QLatin1String(expected.shortcut));
            EXPECT_EQ(question.GetLocalisedShortCaption(2057),
                      QString::fromUtf8(expected.shortCaption));
            EXPECT_EQ(question.GetLocalisedLongCaption(2057),
                      QString::fromUtf8(expected.longCaption));
            QStringList responses;
            for (int r = 0; r < question.GetNbreModalite(); ++r)
                responses << question.GetModalite(r)->GetLocalisedShortCaption(2057);
            EXPECT_EQ(responses, expected.responses);
        }
    }
}
