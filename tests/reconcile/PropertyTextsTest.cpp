/*
 * Tests the reconcile functions that turn campaign and source questions and responses into texts
 * by property id, the caption column titles, the response counts per volume and the match ratios
 * of a volume. Each test builds a CTestWaveApp, sets the current language wherever a caption is
 * read, and fills the model objects directly through their setters or the engine fixtures. The
 * local Texts helper walks the property ids from 0 up, recording "-" wherever the getter reports
 * no text, so one expected list covers every property. Response counts depend on each response's
 * appearance volume and deletion wave, and on chains of source question links.
 */
#include "EngineFixtures.h"
#include "support/QStringPrinter.h"
#include "support/TestWaveApp.h"

#include "model/Campaign.h"
#include "model/OptionRecords.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/PropertyTexts.h"
#include "support/LanguageIds.h"

#include <gtest/gtest.h>

using namespace pelko_wave;
using namespace engine_test;

namespace {

// The text of each id, "-" for an id without one.
template <typename Item, typename Getter>
QStringList Texts(const Item& item, int lastId, const Getter& getter)
{
    QStringList texts;
    for (int id = 0; id <= lastId; ++id) {
        // Preset to a non-empty value so that the check below proves a getter returning false
        // clears the text rather than leaving the caller's value in place.
        QString text = QStringLiteral("unchanged");
        const bool has = getter(item, id, text);
        // "-" marks an absent text, apart from "", which is a text that exists but is empty (the
        // source question's user data, for one).
        texts << (has ? text : QStringLiteral("-"));
        if (!has) {
            // The id is streamed so that a failure names the property whose getter left text
            // behind.
            EXPECT_TRUE(text.isEmpty()) << id;
        }
    }
    return texts;
}

} // namespace

TEST(PropertyTexts, ColumnTitlesOfTheCaptionKinds)
{
    CTestWaveApp app;
    auto french = std::make_unique<CLanguage>(kFrench);
    french->SetLanguageName(QStringLiteral("French"));
    app.Campaign->AddLanguage(std::move(french));

    // Id 9 for responses and ids 23 and 24 for questions are the caption columns; a language the
    // campaign holds adds its name to the title.
    EXPECT_EQ(GetModalityColumnTitle(app.Campaign, 9, kFrench),
              "Short captions for language 'French'.");
    EXPECT_EQ(GetQuestionColumnTitle(app.Campaign, 23, kFrench),
              "Short captions for language 'French'.");
    EXPECT_EQ(GetQuestionColumnTitle(app.Campaign, 24, kFrench),
              "Long captions for language 'French'.");
    // A language id that was never added to the campaign gives the bare title, without a language
    // name.
    EXPECT_EQ(GetModalityColumnTitle(app.Campaign, 9, 1031), "Short captions");
    EXPECT_EQ(GetQuestionColumnTitle(app.Campaign, 23, 1031), "Short captions");
    EXPECT_EQ(GetQuestionColumnTitle(app.Campaign, 24, 1031), "Long captions");
    // Ids that are not caption columns give an empty title.
    EXPECT_EQ(GetQuestionColumnTitle(app.Campaign, 2, kFrench), "");
    EXPECT_EQ(GetModalityColumnTitle(app.Campaign, 8, kFrench), "");
}

TEST(PropertyTexts, TextsOfEveryQuestionProperty)
{
    CTestWaveApp app;
    // Both current languages must be kLanguage, or ids 23 and 24 would find no caption.
    SetCurrentLanguageId(kLanguage);
    SetCurrentQuestionnaireLanguage(kLanguage);

    CQuestion question;
    question.SetShortcut(QStringLiteral("Q<1>"));
    question.SetIndent(2);
    question.SetElementType(1);
    question.SetQuestionType(5);
    question.SetIsDontKnow(1);
    question.SetIsMultiple(3);
    question.SetMaxResponseCount(4);
    question.SetDecimals(2);
    question.SetMinValue(-2.5);
    question.SetMaxValue(1000);
    question.SetLinkQuestionId(12);
    question.SetDateType(2);
    question.SetQuestionClassId(3);
    question.SetVersions(QStringLiteral("1;"));
    question.SetUserData(QStringLiteral("data"));
    question.SetIsDevelopLevels(1);
    question.SetShortCaption(kLanguage, QStringLiteral("Spend"));
    question.SetLongCaption(kLanguage, QStringLiteral("How much?"));
    // Ids 13 and 14 show the minimum and maximum in exponent form with six decimals: -2.5 becomes
    // "-2.500000e+00". Id 25, the response count, is "-" here because only the volume-aware getter
    // gives it.
    EXPECT_EQ(Texts(question, 28, GetCampaignQuestionPropertyText), QStringList({"-",
                                                                                 "-",
                                                                                 "Q<1>",
                                                                                 "2",
                                                                                 "1",
                                                                                 "5",
                                                                                 "True",
                                                                                 "False",
                                                                                 "False",
                                                                                 "True",
                                                                                 "False",
                                                                                 "4",
                                                                                 "2",
                                                                                 "-2.500000e+00",
                                                                                 "1.000000e+03",
                                                                                 "False",
                                                                                 "12",
                                                                                 "False",
                                                                                 "True",
                                                                                 "-",
                                                                                 "-",
                                                                                 "data",
                                                                                 "True",
                                                                                 "Spend",
                                                                                 "How much?",
                                                                                 "-",
                                                                                 "-",
                                                                                 "-",
                                                                                 "-"}));

    qnr::CQuestion source;
    source.SetShortcut(QStringLiteral("Q1"));
    source.SetIndent(1);
    source.SetTypeElement(2);
    source.SetTypeQuestion(1);
    source.SetEchelle(true);
    source.SetClasse(true);
    source.SetNbMaxReponse(0);
    source.SetBornes(0, 0.5);
    source.SetLevelLink(true);
    source.SetProbabilityQuestion(true);
    source.SetCodeQuestionSource(-1);
    source.SetCaptions(kLanguage, QStringLiteral("Brands"), QString());
    AddSourceResponses(source, 1, {"A", "B"});
    // The source question gives "2" at id 25 from its two responses, shows its bounds (0, 0.5) at
    // ids 13 and 14 and CodeQuestionSource -1 at id 16, and has "" rather than "-" at ids 21 and
    // 23: these texts exist even when empty.
    EXPECT_EQ(Texts(source, 28, GetQuestionPropertyText), QStringList({"-",
                                                                       "-",
                                                                       "Q1",
                                                                       "1",
                                                                       "2",
                                                                       "1",
                                                                       "False",
                                                                       "False",
                                                                       "True",
                                                                       "False",
                                                                       "True",
                                                                       "0",
                                                                       "0",
                                                                       "0.000000e+00",
                                                                       "5.000000e-01",
                                                                       "True",
                                                                       "-1",
                                                                       "True",
                                                                       "False",
                                                                       "-",
                                                                       "-",
                                                                       "",
                                                                       "False",
                                                                       "",
                                                                       "Brands",
                                                                       "2",
                                                                       "-",
                                                                       "-",
                                                                       "-"}));
}

TEST(PropertyTexts, TextsOfEveryResponseProperty)
{
    CTestWaveApp app;
    SetCurrentLanguageId(kFrench);
    SetCurrentQuestionnaireLanguage(kFrench);

    // Values show truncated toward zero.
    CModality modality;
    modality.SetValue(-2.7);
    modality.SetEntryCode(QStringLiteral("e"));
    modality.SetIsExclusive(1);
    modality.SetRotationBehaviour(2);
    modality.SetUserData(QStringLiteral("u"));
    modality.SetShortCaption(kFrench, QStringLiteral("Oui"));
    // Trace: id 3 is the value -2.7 shown as "-2", id 5 the exclusive flag, id 6 the rotation
    // behaviour, id 8 the user data and id 9 the French caption, the current language.
    EXPECT_EQ(Texts(modality, 11, GetCampaignModalityPropertyText),
              QStringList({"-", "-", "-", "-2", "-", "True", "2", "-", "u", "Oui", "-", "-"}));
    // A campaign response without a caption in the current language has no caption text.
    modality.RemoveCaption(kFrench);
    QString text;
    EXPECT_FALSE(GetCampaignModalityPropertyText(modality, 9, text));

    qnr::CModalite source;
    source.SetValue(3.9);
    source.SetShortCaption(kLanguage, QStringLiteral("Yes"));
    // The source response has a caption only in kLanguage while French is current, so id 9 gives
    // "-"; its value 3.9 shows as "3".
    EXPECT_EQ(Texts(source, 11, GetModalityPropertyText),
              QStringList({"-", "-", "-", "3", "-", "False", "0", "-", "", "-", "-", "-"}));
    source.SetShortCaption(kFrench, QStringLiteral("Oui"));
    // Once a French caption exists, id 9 reads it, so the caption always follows the current
    // language.
    EXPECT_TRUE(GetModalityPropertyText(source, 9, text));
    EXPECT_EQ(text, "Oui");
}

TEST(PropertyTexts, ResponseCounts)
{
    CTestWaveApp app;
    CCampaign& campaign = *app.Campaign;
    CWave& w1 = *AddWave(campaign, 1);
    CWave& w2 = *AddWave(campaign, 2);
    CWave& w3 = *AddWave(campaign, 3);
    CVolume& v1 = *AddVolume(campaign, w1, 1, {}, {});
    AddVolume(campaign, w2, 2, {}, {}, 1);
    AddVolume(campaign, w3, 3, {}, {}, 2);

    // Alive in a volume: appeared in it or before, deleted in a later wave or never.
    CQuestion& question = *AddQuestion(campaign, 2, "Q1", "Brands", 1);
    AddResponses(campaign, question, 1, {"A", "B", "C", "D"});
    // Response B appears only in volume 2, C is deleted as of wave 2 and D as of wave 3, so each
    // volume below leaves out a different response.
    campaign.GetModalityById(2)->SetAppearanceVolumeId(2);
    campaign.GetModalityById(3)->SetDeletionWaveId(2);
    campaign.GetModalityById(4)->SetDeletionWaveId(3);
    EXPECT_EQ(GetCampaignResponseCount(&campaign, 1, 1, question), 3); // A, C, D
    EXPECT_EQ(GetCampaignResponseCount(&campaign, 2, 2, question), 3); // A, B, D
    EXPECT_EQ(GetCampaignResponseCount(&campaign, 3, 3, question), 2); // A, B
    QString text;
    // Id 25 is answered only by the volume-aware getter: three responses are alive in volume 2 of
    // wave 2.
    EXPECT_TRUE(GetCampaignQuestionVolumePropertyText(&campaign, 2, 2, question, 25, text));
    EXPECT_EQ(text, "3");
    EXPECT_FALSE(GetCampaignQuestionPropertyText(question, 25, text));
    // Any other id falls through to the plain question texts.
    EXPECT_TRUE(GetCampaignQuestionVolumePropertyText(&campaign, 2, 2, question, 2, text));
    EXPECT_EQ(text, "Q1");
    // An open question has no responses to count.
    question.SetQuestionType(4);
    EXPECT_EQ(GetCampaignResponseCount(&campaign, 1, 1, question), 0);
    // Restored so that the response-count comparisons further down see the closed question's three
    // responses in volume 1.
    question.SetQuestionType(1);

    // A source question counts the responses of the question it takes them from.
    qnr::CQuestion* brands = AddSourceQuestion(v1, 10, "Q1", "Brands");
    AddSourceResponses(*brands, 1, {"A", "C", "D"});
    qnr::CQuestion* more = AddSourceQuestion(v1, 11, "Q2", "More");
    AddSourceResponses(*more, 1, {"E"});
    more->SetCodeQuestionSource(10);
    EXPECT_EQ(GetSourceResponseCount(brands), 3);
    // Q2 has one response of its own plus the three of Q1, the question it takes responses from: 1
    // + 3 = 4.
    EXPECT_EQ(GetSourceResponseCount(more), 4);
    EXPECT_EQ(GetSourceResponseCount(nullptr), 0);
    // Three responses are alive for the campaign question in volume 1 of wave 1, which equals the
    // three of brands but not the four of more.
    EXPECT_TRUE(HasSameResponseCount(&campaign, 1, 1, question, *brands));
    EXPECT_FALSE(HasSameResponseCount(&campaign, 1, 1, question, *more));
    // Links that come back round are counted once each, not followed for ever.
    brands->SetCodeQuestionSource(11);
    EXPECT_EQ(GetSourceResponseCount(more), 4);
}

TEST(PropertyTexts, VolumeMatchStatistics)
{
    CTestWaveApp app;
    CCampaign& campaign = *app.Campaign;
    CVolume& volume = *AddVolume(campaign, *AddWave(campaign, 1), 1, {}, {});
    double r1 = -1;
    double r2 = -1;
    // No source question: nothing to divide by.
    GetVolumeMatchStatistics(campaign, volume, volume.GetQuestionnaire(), r1, r2);
    EXPECT_EQ(r1, 0.0);
    EXPECT_EQ(r2, 0.0);

    // The reserved question and its matching exist so that the ratios below prove they are left
    // out.
    campaign.CreateReservedQuestion(1, QStringLiteral("Analysis"), kLanguage);
    campaign.CreateReservedQuestionMatching(&volume);
    AddQuestion(campaign, 2, "Q1", "One", 1);
    AddQuestion(campaign, 3, "Q2", "Two", 1);
    // The lowercase "q1" against the campaign's "Q1" still counts as an unchanged shortcut, as the
    // ratios of 1.0 below show.
    AddSourceQuestion(volume, 10, "q1", "One");
    AddSourceQuestion(volume, 11, "Q2", "Two");
    MatchQuestion(volume, 2, 10);
    MatchQuestion(volume, 3, 11);
    // An unchanged source: both ratios 1, the reserved question's matching left out.
    GetVolumeMatchStatistics(campaign, volume, volume.GetQuestionnaire(), r1, r2);
    EXPECT_DOUBLE_EQ(r1, 1.0);
    EXPECT_DOUBLE_EQ(r2, 1.0);

    // A new source question, and a matched one whose shortcut changed.
    AddSourceQuestion(volume, 12, "Q3", "Three");
    volume.GetQuestionnaire().GetQuestion(1)->SetShortcut(QStringLiteral("Q2b"));
    GetVolumeMatchStatistics(campaign, volume, volume.GetQuestionnaire(), r1, r2);
    // Trace: r1 goes from 2/2 to 3/2 as a third source question arrives, and r2 falls to 1/3
    // because, of the three source questions, only one is still matched with an unchanged
    // shortcut.
    EXPECT_DOUBLE_EQ(r1, 1.5);
    EXPECT_DOUBLE_EQ(r2, 1.0 / 3.0);
}
