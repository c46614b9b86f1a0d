// A Vietnamese tracker of two Dimensions waves whose documents also hold English texts,
// reconciled through the application's commands and shown on the reconciliation page of wave 2
// while the program's own language is English. Under the default language option the source side
// reads in each document's own language (Vietnamese), so that a row is marked as differing
// exactly where the two sides read differently; under "current language of the campaign" it
// reads in the campaign's current language.

#include "ReconPageTestSupport.h"

#include "commands/PropertyCommands.h"
#include "commands/ReconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsOptions.h"
#include "res/StringIds.h"
#include "support/views/ScriptedViewDialogs.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconDrags.h"
#include "views/recon/ReconInteraction.h"

using namespace pelko_wave;
using Page = CRightReconciliationPage;

namespace {

constexpr int kVietnamese = 0x042A;
constexpr int kEnglish = 0x0409;

class VolumeLanguagePageTest : public CReconPageTest
{
protected:
    VolumeLanguagePageTest()
    {
        // Long captions are compared too.
        CQuestionDiffsOptions questions = app.GetQuestionDiffsOptions();
        questions.SetEnabled(24, true);
        app.SetQuestionDiffsOptions(questions);
        if (!AddWave("wave1.mdd") || !AddWave("wave2.mdd"))
            return;
        Campaign().SetCurrentLanguageId(kVietnamese);
        loaded = page.LoadWave(Campaign().GetWave(1)->GetWaveId());
    }

    bool AddWave(const char* file)
    {
        return AddDimensionsWave(
            QStringLiteral(PLIM_SOURCE_DIR "/tests/views/data/volume-language"), file);
    }

    void SetSourceItems(int mode)
    {
        CLanguageSettings languages = app.GetLanguageSettings();
        languages.SetSourceItems(mode);
        app.SetLanguageSettings(languages);
    }

    // Each question row: shortcut, the two sides' short and long captions, and whether the row
    // is marked as differing ("*").
    QStringList QuestionRows() const
    {
        QStringList rows;
        for (int row = kFirst; row < kFirst + QDataRows(); ++row)
            rows << QRow(row, {Page::QColShortcut, Page::QColShortCaption, Page::QColLongCaption,
                               Page::QColSourceShortCaption, Page::QColSourceLongCaption}) +
                        (page.GetQuestionBar()->GetItemState(row - kFirst) == Page::RowDiffers
                             ? QStringLiteral("|*")
                             : QString());
        return rows;
    }
    // REGION's response rows: the two sides' captions.
    QStringList RegionResponses()
    {
        page.SelectCampaignQuestion(Campaign().FindQuestionByShortcut("REGION")->GetQuestionId());
        QStringList rows;
        for (int row = kFirst; row < kFirst + RDataRows(); ++row)
            rows << RRow(row, {Page::RColCaption, Page::RColSourceCaption});
        return rows;
    }
    int ResponseRow(const QString& caption) const
    {
        for (int row = kFirst; row < kFirst + RDataRows(); ++row)
            if (RText(row, Page::RColCaption) == caption)
                return row;
        return -1;
    }

    bool loaded = false;
};

} // namespace

TEST_F(VolumeLanguagePageTest, TheSourceSideReadsInTheDocumentsOwnLanguageAndIsMarkedWhereItDiffers)
{
    ASSERT_TRUE(loaded);
    // The documents were read with the program's language, which they hold too.
    const CVolume* volume = Campaign().GetWave(1)->GetVolume(0);
    ASSERT_NE(volume, nullptr);
    ASSERT_EQ(volume->GetQuestionnaire().GetDefaultLanguageId(), kVietnamese);
    ASSERT_EQ(volume->GetQuestionnaire().GetDisplayLanguageId(), kEnglish);

    // REGION reads the same on both sides and agrees in both languages; AGE's Vietnamese text
    // came in wave 2: it reads differently and is marked.
    EXPECT_EQ(QuestionRows(), (QStringList{"REGION|Q1. MIỀN|Q1. Bạn sống ở miền nào?|Q1. MIỀN|"
                                           "Q1. Bạn sống ở miền nào?",
                                           "AGE|Age|Age|Q2. TUỔI|Q2. TUỔI|*"}));
    // A response without a Vietnamese text shows the one it has on both sides.
    EXPECT_EQ(RegionResponses(),
              (QStringList{"Miền Bắc|Miền Bắc", "Miền Nam|Miền Nam", "Don't know|Don't know"}));

    // The campaign's current language does not change the source side under this option.
    Campaign().SetCurrentLanguageId(kEnglish);
    ASSERT_TRUE(page.LoadWave(Campaign().GetWave(1)->GetWaveId()));
    EXPECT_EQ(QuestionRows(), (QStringList{"REGION|Region|Q1. Which region do you live in?|"
                                           "Q1. MIỀN|Q1. Bạn sống ở miền nào?",
                                           "AGE|Age|Age|Q2. TUỔI|Q2. TUỔI|*"}));
    EXPECT_EQ(RegionResponses(),
              (QStringList{"North|Miền Bắc", "South|Miền Nam", "Don't know|Don't know"}));
}

TEST_F(VolumeLanguagePageTest, AfterUpdatingTheCampaignQuestionsBothSidesReadTheSameUnmarked)
{
    ASSERT_TRUE(loaded);
    CScriptedViewDialogs dialogs;
    dialogs.QueueResults({IDOK});
    // The Update dialog takes AGE's Vietnamese captions from the source.
    dialogs.FixAllEdit = [&](SFixAllDlgData& data) {
        CQuestion* age = Campaign().FindQuestionByShortcut("AGE");
        ASSERT_NE(age, nullptr);
        CValue text;
        text.SetText(QStringLiteral("Q2. TUỔI"));
        for (const int property : {QUESTION_PROP_SHORT_CAPTION, QUESTION_PROP_LONG_CAPTION}) {
            std::unique_ptr<CCmdVirtual> fix;
            if (property == QUESTION_PROP_SHORT_CAPTION)
                fix = std::make_unique<CCmdChangeQuestionShortCaption>(
                    &Campaign(), age, property, CCaptionValue(text, kVietnamese));
            else
                fix = std::make_unique<CCmdChangeQuestionLongCaption>(
                    &Campaign(), age, property, CCaptionValue(text, kVietnamese));
            fix->SetGroupId(data.GroupId);
            ASSERT_TRUE(app.ExecuteCommand(fix, nullptr, nullptr, true));
            ++data.CommandsRun;
        }
    };
    const QStringList before = QuestionRows();
    page.Edits().UpdateAllQuestions();
    ASSERT_EQ(dialogs.Calls, QStringList({"FixAllDlg"}));
    const QStringList after = QuestionRows();
    EXPECT_EQ(after, (QStringList{"REGION|Q1. MIỀN|Q1. Bạn sống ở miền nào?|Q1. MIỀN|"
                                  "Q1. Bạn sống ở miền nào?",
                                  "AGE|Q2. TUỔI|Q2. TUỔI|Q2. TUỔI|Q2. TUỔI"}));
    // What a fresh fill shows; Undo brings back the marked row.
    ASSERT_TRUE(page.LoadWave(Campaign().GetWave(1)->GetWaveId()));
    EXPECT_EQ(QuestionRows(), after);
    ASSERT_TRUE(app.Undo());
    EXPECT_EQ(QuestionRows(), before);
    ASSERT_TRUE(page.LoadWave(Campaign().GetWave(1)->GetWaveId()));
    EXPECT_EQ(QuestionRows(), before);
}

TEST_F(VolumeLanguagePageTest,
       UnderTheCampaignLanguageOptionTheSourceSideReadsInTheCampaignLanguage)
{
    ASSERT_TRUE(loaded);
    SetSourceItems(0);
    Campaign().SetCurrentLanguageId(kEnglish);
    ASSERT_TRUE(page.LoadWave(Campaign().GetWave(1)->GetWaveId()));
    EXPECT_EQ(QuestionRows(), (QStringList{"REGION|Region|Q1. Which region do you live in?|Region|"
                                           "Q1. Which region do you live in?",
                                           "AGE|Age|Age|Age|Age|*"}));
    EXPECT_EQ(RegionResponses(),
              (QStringList{"North|North", "South|South", "Don't know|Don't know"}));

    Campaign().SetCurrentLanguageId(kVietnamese);
    ASSERT_TRUE(page.LoadWave(Campaign().GetWave(1)->GetWaveId()));
    EXPECT_EQ(QuestionRows(), (QStringList{"REGION|Q1. MIỀN|Q1. Bạn sống ở miền nào?|Q1. MIỀN|"
                                           "Q1. Bạn sống ở miền nào?",
                                           "AGE|Age|Age|Q2. TUỔI|Q2. TUỔI|*"}));
    // The source response without a Vietnamese text has none to show.
    EXPECT_EQ(RegionResponses(),
              (QStringList{"Miền Bắc|Miền Bắc", "Miền Nam|Miền Nam", "Don't know|"}));
}

TEST_F(VolumeLanguagePageTest, AConfirmationNamesASourceResponseInItsDocumentsLanguage)
{
    ASSERT_TRUE(loaded);
    RegionResponses();
    const int north = ResponseRow(QStringLiteral("Miền Bắc"));
    const int south = ResponseRow(QStringLiteral("Miền Nam"));
    ASSERT_GE(north, kFirst);
    ASSERT_GE(south, kFirst);
    // Dragging South's source response onto North asks before re-matching; No keeps all.
    windows.QueueAnswers({IDNO});
    CResponseRematchDrag drag(SInteractionContext{page.Items(), page.Edits()});
    drag.Start(CCellID(south, Page::RColSourceCaption));
    drag.Finish(CCellID(north, Page::RColCaption));
    ASSERT_EQ(windows.Prompts.size(), 1);
    EXPECT_TRUE(windows.Prompts[0].contains(QStringLiteral("\"Miền Nam\"")))
        << qPrintable(windows.Prompts[0]);
    EXPECT_FALSE(windows.Prompts[0].contains(QStringLiteral("South")))
        << qPrintable(windows.Prompts[0]);
}
