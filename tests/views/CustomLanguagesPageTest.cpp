// The reconciliation page of a campaign whose languages include two under custom ids (ids whose
// primary language bits are 0, which tools give a language Windows has no id of): Zulu under
// 0x2000, the current language, and Xhosa under 0x2400. They are two languages, not variants of
// one: neither stands in for the other's captions on either side of the page.

#include "ReconPageTestSupport.h"

#include "model/Campaign.h"
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "model/RecordMakers.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Language.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsCache.h"

using namespace pelko_wave;
using Page = CRightReconciliationPage;

namespace {

constexpr int kZulu = 0x2000;
constexpr int kXhosa = 0x2400;

// Wave 1 "Spring" with the volume "Online". The campaign question REGION (11) is captioned in
// English and in Xhosa, its responses North (111) in English and Xhosa, South (112) in English
// only; the campaign has no Zulu caption. Online's questionnaire is in Xhosa alone: its REGION
// (2) with the answers 1 and 2, matched to North and South.
class CustomLanguagesPageTest : public CReconPageTest
{
protected:
    CustomLanguagesPageTest()
    {
        Campaign().AddLanguage(
            MakeLanguage(kZulu, 0, QStringLiteral("Zulu"), QStringLiteral("ZUL")));
        Campaign().AddLanguage(
            MakeLanguage(kXhosa, 0, QStringLiteral("Xhosa"), QStringLiteral("XHO")));
        CWave* spring = view_test::AddWave(Campaign(), 1, QStringLiteral("Spring"));
        CVolume* online = view_test::AddVolume(Campaign(), *spring, 1, QStringLiteral("Online"),
                                               VOLUME_RECONCILED);

        CQuestion* region =
            recon_test::AddQuestion(Campaign(), 11, 1, "REGION", QStringLiteral("Region"), 1);
        region->SetShortCaption(kXhosa, QStringLiteral("Ingingqi"));
        region->SetLongCaption(kXhosa, QStringLiteral("Ingingqi (long)"));
        recon_test::AddResponse(Campaign(), *region, 111, QStringLiteral("North"), "n")
            ->SetShortCaption(kXhosa, QStringLiteral("Emantla"));
        recon_test::AddResponse(Campaign(), *region, 112, QStringLiteral("South"), "s");

        qnr::CQuestionnaire& questionnaire = online->GetQuestionnaire();
        questionnaire.AddLanguage(qnr::CLanguage(kXhosa));
        questionnaire.SetDefaultLanguageId(kXhosa);
        auto source = std::make_unique<qnr::CQuestion>();
        source->SetCodeQuestion(2);
        source->SetShortcut(QStringLiteral("REGION"));
        source->SetTypeQuestion(1);
        source->SetTypeElement(1);
        source->SetIndent(1);
        source->SetCaptions(kXhosa, QStringLiteral("Ingingqi (long)"), QStringLiteral("Ingingqi"));
        int code = 1;
        for (const char* caption : {"Emantla", "Emazantsi"}) {
            auto answer = std::make_unique<qnr::CModalite>();
            answer->SetCode(code);
            answer->SetEntryCode(QString::number(code++));
            answer->SetShortCaption(kXhosa, QString::fromUtf8(caption));
            source->AddModalite(std::move(answer));
        }
        questionnaire.AddQuestion(std::move(source));
        questionnaire.PreparerSaisie();
        recon_test::MatchQuestion(*online, 11, 2);
        recon_test::MatchResponse(*online, *region, 111, 1);
        recon_test::MatchResponse(*online, *region, 112, 2);

        Campaign().SetCurrentLanguageId(kZulu);
    }

    // Shows the wave, source items in the language the option names, and REGION's responses.
    void Load(int sourceItems)
    {
        CLanguageSettings languages = app.GetLanguageSettings();
        languages.SetSourceItems(sourceItems);
        app.SetLanguageSettings(languages);
        app.GetDiffsCache()->InvalidateWave(0);
        ASSERT_TRUE(page.LoadWave(1));
        ASSERT_EQ(QDataRows(), 1);
        page.SelectQuestionRow(kFirst, Page::QColShortcut);
        ASSERT_EQ(RDataRows(), 2);
    }
    // The question row's short and long captions of one side.
    QString QuestionCaptions(bool source) const
    {
        return source ? QRow(kFirst, {Page::QColSourceShortCaption, Page::QColSourceLongCaption})
                      : QRow(kFirst, {Page::QColShortCaption, Page::QColLongCaption});
    }
    // The response rows' captions of one side, joined by "|".
    QString ResponseCaptions(bool source) const
    {
        QStringList captions;
        for (int row = kFirst; row < kFirst + RDataRows(); ++row)
            captions << RText(row, source ? Page::RColSourceCaption : Page::RColCaption);
        return captions.join(u'|');
    }
};

} // namespace

// A campaign item without a Zulu caption shows its English one, the first of the other languages
// by id, and not its Xhosa one as if Xhosa were a variant of Zulu.
TEST_F(CustomLanguagesPageTest, TheCampaignSideShowsNoOtherCustomLanguageForTheCurrentOne)
{
    ASSERT_NO_FATAL_FAILURE(Load(1));
    EXPECT_EQ(QuestionCaptions(false), QStringLiteral("Region|Region (long)"));
    EXPECT_EQ(ResponseCaptions(false), QStringLiteral("North|South"));
}

// Source items shown in the campaign's current language: the questionnaire, compared in Xhosa,
// has no Zulu captions, and its Xhosa ones do not stand in for them, as only a variant of the
// current language would. In the questionnaire's own language they show.
TEST_F(CustomLanguagesPageTest, TheSourceSideShowsNoOtherCustomLanguageForTheCurrentOne)
{
    ASSERT_NO_FATAL_FAILURE(Load(0));
    EXPECT_EQ(QuestionCaptions(true), QStringLiteral("|"));
    EXPECT_EQ(ResponseCaptions(true), QStringLiteral("|"));
    ASSERT_NO_FATAL_FAILURE(Load(1));
    EXPECT_EQ(QuestionCaptions(true), QStringLiteral("Ingingqi|Ingingqi (long)"));
    EXPECT_EQ(ResponseCaptions(true), QStringLiteral("Emantla|Emazantsi"));
}
