#pragma once

#include <QString>

// Which source item of one volume belongs to a campaign question (or response) after the user
// matched it by hand elsewhere: the current matching when it still holds, else the first source
// item that the volume's matching methods accept, by exact text equality ignoring case instead
// of n-gram scores (a current matching is still tested by the n-gram options). A caption made
// only of insertion markers tells nothing: no source item is accepted by it, strictly it refuses
// none, and a current matching is not given up over it. Each gives 1 and the source item's code
// ("%d") in sourceCode, or 0.

namespace qnr {
class CQuestion;
}
class CNGramSettings;

namespace pelko_wave {

class CCampaign;
class CModality;
class CQuestion;
class CVolume;

// The volume's questionnaire must be loaded.
int DeepRematchQuestion(const CVolume& volume, const CQuestion& campaignQuestion,
                        QString& sourceCode, const CCampaign& campaign,
                        const CNGramSettings& nGram);

// The same for one response of the campaign question, among the responses of the source question
// matched to it; the current matching is tried only with checkInherited.
int DeepRematchModality(const CVolume& volume, const CQuestion& campaignQuestion,
                        const CModality& campaignResponse, const qnr::CQuestion& sourceQuestion,
                        QString& sourceCode, bool checkInherited, const CCampaign& campaign,
                        const CNGramSettings& nGram);

} // namespace pelko_wave
