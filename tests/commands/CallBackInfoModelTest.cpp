/*
 * Constructs one callback-info record of each kind from stack objects of the model and the
 * questionnaire library. Each check confirms that the pointer or value passed to the constructor
 * appears in the expected field, such as the source question of a question matching or the master
 * of a modality merge. No record is handed to any command; the test only ties constructor
 * arguments to field names.
 */
#include "commands/DuplicateCommands.h"
#include "commands/LanguageCommands.h"
#include "commands/MatchingCommands.h"
#include "commands/OrderCommands.h"
#include "commands/PropertyCommands.h"
#include "commands/QuestionCommands.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "model/Campaign.h"
#include "model/Language.h"
#include "model/Matchings.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"

#include <gtest/gtest.h>

namespace {

// The records name the model's own objects and the questionnaire library's source items.
TEST(CallBackInfo, RecordsNameModelObjectsAndSourceItems)
{
    // Default-constructed objects serve only as distinct addresses for the pointer comparisons
    // below.
    pelko_wave::CCampaign campaign;
    pelko_wave::CWave wave;
    pelko_wave::CVolume volume;
    pelko_wave::CQuestion question;
    pelko_wave::CModality modality;
    pelko_wave::CLanguage language;
    pelko_wave::CQuestionMatching questionMatching;
    pelko_wave::CModalityMatching modalityMatching;
    qnr::CQuestion sourceQuestion;
    qnr::CModalite sourceModality;

    EXPECT_EQ(CCallBackInfoNewWave(&wave, nullptr).Wave, &wave);
    EXPECT_EQ(CCallBackInfoAddLanguage(&language).Language, &language);
    EXPECT_EQ(CCallBackInfoNewVolume(5, &volume).Volume, &volume);
    EXPECT_EQ(CCallBackInfoCreateQuesMatching(&volume, &question, &sourceQuestion).SourceQuestion,
              &sourceQuestion);
    EXPECT_EQ(
        CCallBackInfoDeepBreakModMatching(&question, &modality, &sourceModality, 9).SourceModality,
        &sourceModality);
    EXPECT_EQ(CCallBackInfoRemoveQuestionMatching(&questionMatching).Matching, &questionMatching);
    EXPECT_EQ(CCallBackInfoRemoveModalityMatching(&modalityMatching).Matching, &modalityMatching);
    EXPECT_EQ(CCallBackInfoMergeModalities(&volume, &modality, nullptr).Master, &modality);
    EXPECT_EQ(CCallBackInfoOrderCampaignQuestions(&wave).Wave, &wave);
    EXPECT_EQ(CCallBackInfoChangeCampaign(&campaign, CValue(2), CValue(1)).Object, &campaign);
    // The source id is passed as plain text and compared as text; the two modality arguments may
    // be the same object.
    EXPECT_EQ(
        CCallBackInfoRemoveDuplicateModality(&wave, nullptr, "12", &modality, &modality).SourceId,
        "12");
}

} // namespace
