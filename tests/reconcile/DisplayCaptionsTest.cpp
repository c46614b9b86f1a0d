/*
 * Tests how display captions are picked for campaign questions, modalities and questionnaire
 * source questions. The fixture gives the campaign five languages, recorded out of id order, makes
 * US English current and attaches the campaign to the test app. Campaign items are expected to use
 * the current language first, then languages of the same primary language, then the rest, each
 * group by ascending id, and never languages outside the campaign. Source questions instead follow
 * the source-item mode of the app's language settings: mode 1, the default, gives the
 * questionnaire's default language; mode 0 gives the current language with no fallback; mode 2
 * gives nothing.
 */
#include "reconcile/DisplayCaptions.h"

#include "TextEngineFixtures.h"
#include "support/LanguageIds.h"
#include "support/QStringPrinter.h"
#include "support/TestWaveApp.h"

#include <gtest/gtest.h>

using namespace pelko_wave;
using namespace text_engine_test;

namespace {

class DisplayCaptionsTest : public ::testing::Test
{
protected:
    // The third argument of AddLanguage is true only for US English, the language the campaign is
    // then switched to.
    DisplayCaptionsTest()
    {
        // Recorded out of id order, so that the walk by id shows.
        for (const int id : {kGerman, kEnglishAustralia, kFrench, kEnglishUk, kEnglishUs})
            AddLanguage(m_campaign, id, id == kEnglishUs);
        m_campaign.SetCurrentLanguageId(kEnglishUs);
        // The tests pass &m_campaign to the caption functions, and the app is pointed at the same
        // campaign.
        m_app.Campaign = &m_campaign;
    }

    CTestWaveApp m_app;
    CCampaign m_campaign;
};

} // namespace

TEST_F(DisplayCaptionsTest, CaptionInTheDisplayLanguageComesFirst)
{
    // French is listed before US English, so getting "Brand" below shows the current language wins
    // over listing order.
    CQuestion* question =
        AddQuestion(m_campaign, 10, QStringLiteral("Q10"),
                    {{kFrench, QStringLiteral("Marque")}, {kEnglishUs, QStringLiteral("Brand")}});
    // Only the long caption is set here, so the long-caption look-up is checked on its own.
    question->SetLongCaption(kEnglishUs, QStringLiteral("Which brand?"));
    EXPECT_EQ(GetQuestionDisplayShortCaption(&m_campaign, *question), QStringLiteral("Brand"));
    EXPECT_EQ(GetQuestionDisplayLongCaption(&m_campaign, *question),
              QStringLiteral("Which brand?"));
}

TEST_F(DisplayCaptionsTest, FallsBackToTheSamePrimaryLanguageBeforeOthersEachByLanguageId)
{
    CQuestion* question = AddQuestion(m_campaign, 10, QStringLiteral("Q10"));
    // The US English caption is empty, so the current language yields nothing and the walk over
    // the other languages decides.
    CModality* modality = AddModality(m_campaign, *question, 100,
                                      {{kEnglishUs, QString()},
                                       {kGerman, QStringLiteral("Ja")},
                                       {kFrench, QStringLiteral("Oui")},
                                       {kEnglishAustralia, QStringLiteral("Yeah")},
                                       {kEnglishUk, QStringLiteral("Yes")}});
    // United Kingdom English before Australian (lower id), both before French and German.
    EXPECT_EQ(GetModalityDisplayCaption(&m_campaign, *modality), QStringLiteral("Yes"));
    // Each cleared caption moves the result to the next language in the walk: UK, then Australian,
    // then German, then French.
    modality->SetShortCaption(kEnglishUk, QString());
    EXPECT_EQ(GetModalityDisplayCaption(&m_campaign, *modality), QStringLiteral("Yeah"));
    modality->SetShortCaption(kEnglishAustralia, QString());
    // German (0x0407) has a lower id than French (0x040C).
    EXPECT_EQ(GetModalityDisplayCaption(&m_campaign, *modality), QStringLiteral("Ja"));
    modality->SetShortCaption(kGerman, QString());
    EXPECT_EQ(GetModalityDisplayCaption(&m_campaign, *modality), QStringLiteral("Oui"));
    modality->SetShortCaption(kFrench, QString());
    // Once every caption is empty the result is an empty string rather than an error.
    EXPECT_EQ(GetModalityDisplayCaption(&m_campaign, *modality), QString());
}

TEST_F(DisplayCaptionsTest, LanguagesOutsideTheCampaignAreNotWalked)
{
    // 0x0410 is not one of the campaign's five languages.
    CQuestion* question =
        AddQuestion(m_campaign, 10, QStringLiteral("Q10"), {{0x0410, QStringLiteral("Marca")}});
    // The walk only visits campaign languages, so this caption is not found.
    EXPECT_EQ(GetQuestionDisplayShortCaption(&m_campaign, *question), QString());
    // As the current language, the same id is looked up directly even though the campaign does not
    // list it.
    m_campaign.SetCurrentLanguageId(0x0410);
    EXPECT_EQ(GetQuestionDisplayShortCaption(&m_campaign, *question), QStringLiteral("Marca"));
}

TEST_F(DisplayCaptionsTest, SourceQuestionCaptionFollowsTheCaptionMode)
{
    // This questionnaire is separate from the campaign; its default language is French.
    qnr::CQuestionnaire questionnaire;
    questionnaire.AddLanguage(qnr::CLanguage(kFrench));
    questionnaire.AddLanguage(qnr::CLanguage(kEnglishUs));
    questionnaire.SetDefaultLanguageId(kFrench);
    qnr::CQuestion* source = AddSourceQuestion(
        questionnaire, 5, QStringLiteral("Q5"),
        {{kFrench, QStringLiteral("Marque")}, {kEnglishUs, QStringLiteral("Brand")}});
    // PreparerSaisie runs after the source questions are added and before any caption is read.
    questionnaire.PreparerSaisie();

    // Mode 1 (the default): the source's own caption, whatever the display language.
    EXPECT_EQ(GetSourceQuestionDisplayShortCaption(&m_campaign, m_app.LanguageSettings, *source),
              QStringLiteral("Marque"));
    EXPECT_EQ(GetSourceQuestionDisplayLongCaption(&m_campaign, m_app.LanguageSettings, *source),
              QStringLiteral("Marque"));

    // Mode 0 switches to the campaign's current language, US English.
    m_app.LanguageSettings.SetSourceItems(0);
    EXPECT_EQ(GetSourceQuestionDisplayShortCaption(&m_campaign, m_app.LanguageSettings, *source),
              QStringLiteral("Brand"));
    EXPECT_EQ(GetSourceQuestionDisplayLongCaption(&m_campaign, m_app.LanguageSettings, *source),
              QStringLiteral("Brand"));
    // No caption in the display language: nothing, no fallback.
    m_campaign.SetCurrentLanguageId(kGerman);
    // German is current but the source has no German caption, so the result is empty.
    EXPECT_EQ(GetSourceQuestionDisplayShortCaption(&m_campaign, m_app.LanguageSettings, *source),
              QString());

    // Mode 2 returns nothing for both short and long captions.
    m_app.LanguageSettings.SetSourceItems(2);
    EXPECT_EQ(GetSourceQuestionDisplayShortCaption(&m_campaign, m_app.LanguageSettings, *source),
              QString());
    EXPECT_EQ(GetSourceQuestionDisplayLongCaption(&m_campaign, m_app.LanguageSettings, *source),
              QString());
}

TEST_F(DisplayCaptionsTest, SourceQuestionCaptionOfModeOneIsInItsQuestionnairesDefaultLanguage)
{
    // Read in the program's language (English), which the source holds beside its own, French.
    qnr::CQuestionnaire questionnaire;
    questionnaire.AddLanguage(qnr::CLanguage(kFrench));
    questionnaire.AddLanguage(qnr::CLanguage(kEnglishUs));
    questionnaire.SetDefaultLanguageId(kFrench);
    // The questionnaire's display language is US English, so the plain GetShortCaption returns
    // "Brand", as the assertion below confirms.
    questionnaire.SetDisplayLanguageId(kEnglishUs);
    const qnr::CQuestion* source = AddSourceQuestion(
        questionnaire, 5, QStringLiteral("Q5"),
        {{kEnglishUs, QStringLiteral("Brand")}, {kFrench, QStringLiteral("Marque")}});
    const qnr::CQuestion* untranslated = AddSourceQuestion(questionnaire, 6, QStringLiteral("Q6"),
                                                           {{kEnglishUs, QStringLiteral("Price")}});
    questionnaire.PreparerSaisie();
    ASSERT_EQ(source->GetShortCaption(), QStringLiteral("Brand"));

    const CLanguageSettings& languages = m_app.LanguageSettings;
    // German is also tried, though the questionnaire lacks it; mode 1 gives the same result for
    // every current language.
    for (const int current : {kEnglishUs, kFrench, kGerman}) {
        SCOPED_TRACE(current);
        m_campaign.SetCurrentLanguageId(current);
        EXPECT_EQ(GetSourceQuestionDisplayShortCaption(&m_campaign, languages, *source),
                  QStringLiteral("Marque"));
        EXPECT_EQ(GetSourceQuestionDisplayLongCaption(&m_campaign, languages, *source),
                  QStringLiteral("Marque"));
        // Without a caption in the default language, the one it has.
        EXPECT_EQ(GetSourceQuestionDisplayShortCaption(&m_campaign, languages, *untranslated),
                  QStringLiteral("Price"));
        // Mode 1 still works with no campaign at all.
        EXPECT_EQ(GetSourceQuestionDisplayShortCaption(nullptr, languages, *source),
                  QStringLiteral("Marque"));
    }

    // Mode 0 still shows the campaign's current language.
    m_app.LanguageSettings.SetSourceItems(0);
    m_campaign.SetCurrentLanguageId(kEnglishUs);
    EXPECT_EQ(GetSourceQuestionDisplayShortCaption(&m_campaign, languages, *source),
              QStringLiteral("Brand"));
    EXPECT_EQ(GetSourceQuestionDisplayShortCaption(&m_campaign, languages, *untranslated),
              QStringLiteral("Price"));
    // Under mode 0 the current language controls the result, so the untranslated question has
    // nothing in French.
    m_campaign.SetCurrentLanguageId(kFrench);
    EXPECT_EQ(GetSourceQuestionDisplayLongCaption(&m_campaign, languages, *source),
              QStringLiteral("Marque"));
    EXPECT_EQ(GetSourceQuestionDisplayShortCaption(&m_campaign, languages, *untranslated),
              QString());
}
