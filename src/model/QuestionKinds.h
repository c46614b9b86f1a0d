#pragma once

#include <cstdint>
#include <vector>

// Question icon kinds (the index of a question's icon in the views' question images) and loop
// ancestry of campaign and source questions.

namespace qnr {
class CQuestion;
class CQuestionnaire;
} // namespace qnr

namespace pelko_wave {

class CCampaign;
class CQuestion;
class CVolume;

// The kind that stands for "no question".
inline constexpr int QUESTION_KIND_NONE = 22;

// The icon kind of an element type and question type; multiple and scale refine closed
// questions.
int GetQuestionKindOf(int elementType, int questionType, bool multiple, bool scale);
int GetSourceQuestionKind(const qnr::CQuestion& question);
int GetQuestionKind(const CQuestion& question);
// QUESTION_KIND_NONE for null.
int GetQuestionKindOrNone(const CQuestion* question);

// Closed questions and loops have responses.
bool IsSourceQuestionWithResponses(const qnr::CQuestion& question);
bool IsQuestionWithResponses(const CQuestion& question);

// The loop's bit of the question alone: bit Indent - 1 when it is a loop, else 0.
uint32_t GetQuestionLoopBit(const CQuestion& question);
// The indent levels of the loops that enclose the question (bit Indent - 1 of each loop, the
// question itself included when it is a loop).
uint32_t GetQuestionLoopMask(const CCampaign& campaign, const CQuestion& question);
// GetQuestionLoopMask of every campaign question, by position, in one pass over the campaign
// (asking each question alone walks back to its parents, which grows with the chapters).
std::vector<uint32_t> GetQuestionLoopMasks(const CCampaign& campaign);
uint32_t GetSourceLoopMask(const qnr::CQuestion& question);
// 1 for any non-zero mask, 0 for 0.
uint32_t ReduceLoopMask(uint32_t mask);
// The position of the loop that most nearly encloses each campaign question, by position (the
// question itself left out), -1 for a question inside no loop; in one pass, as the masks.
std::vector<int> GetEnclosingLoopPositions(const CCampaign& campaign);
// The same for the questions of a source questionnaire, by position.
std::vector<int> GetSourceEnclosingLoopPositions(const qnr::CQuestionnaire& questionnaire);
// Whether the campaign question is marked removed as of the wave: in it or in an earlier one.
bool IsQuestionRemovedAsOf(const CCampaign& campaign, const CQuestion& question, int waveId);
// Whether the loop that most nearly encloses the campaign question is matched in the volume to
// the one that most nearly encloses the source question (a question of the volume's
// questionnaire), or neither lies inside a loop. A loop removed as of the volume's wave, matched
// nowhere there, holds whatever the user kept inside it: the question passes when its source
// question lies inside a loop too.
bool IsInsideItsSourceLoop(const CCampaign& campaign, const CVolume& volume,
                           const CQuestion& question, const qnr::CQuestion& source);
// Whether both questions lie inside some loop, or neither does.
bool HasSameLoopAncestry(const CCampaign& campaign, const CQuestion& question,
                         const qnr::CQuestion& source);

} // namespace pelko_wave
