#pragma once

#include <QString>

// The matching methods, and the text each question text method compares: campaign questions in
// the current campaign language, source questions in the current questionnaire language.

namespace qnr {
class CQuestion;
}

namespace pelko_wave {

class CQuestion;
class CVolume;

// Question matching methods.
enum EQuestionMethod : int
{
    QUESTION_METHOD_INTERNAL_CODE = 0,
    QUESTION_METHOD_SHORTCUT = 1,
    QUESTION_METHOD_SHORT_CAPTION = 2,
    QUESTION_METHOD_LONG_CAPTION = 3,
    QUESTION_METHOD_MANUAL = 4,
    QUESTION_METHOD_USER_DATA = 5,
};
// Response matching methods.
enum EResponseMethod : int
{
    RESPONSE_METHOD_INTERNAL_CODE = 0,
    RESPONSE_METHOD_ENTRY_CODE = 1,
    RESPONSE_METHOD_SHORT_CAPTION = 2,
    RESPONSE_METHOD_ORDER = 3,
    RESPONSE_METHOD_MANUAL = 4,
    RESPONSE_METHOD_USER_DATA = 5,
};

// Whether the question method compares texts (shortcut, short caption, long caption, user
// data).
bool IsQuestionTextMethod(int method);
// Whether the response method compares texts (short caption, user data).
bool IsResponseTextMethod(int method);

// The text of a question method: the shortcut, short caption, long caption or user data; empty
// for any other method.
QString GetQuestionMethodText(int method, const CQuestion& question);
QString GetSourceQuestionMethodText(int method, const qnr::CQuestion& question);
// What GetQuestionMethodText reads of a question, in the order the reads depend on each other:
// the question's own fields, then its caption record in the current language (caption methods),
// then the text's characters.
enum class EMethodTextRead
{
    Question,
    Caption,
    Characters,
};
// Starts that read of the question's method text (see PrefetchForRead). A loop over questions
// far apart in memory asks for each read a few questions ahead of the next one's, so that the
// dependent reads of several questions overlap; each step reads what the step before brought.
void PrefetchQuestionMethodText(int method, const CQuestion& question, EMethodTextRead read);
// The campaign side of a comparison in the volume: the parent volume's source question when the
// volume matches using parent values and the parent has one, else the campaign question.
QString GetCampaignQuestionMatchText(int method, const CVolume& volume, const CQuestion& question);
// The same text, read where it is kept: the question's own text (an empty text when it has none),
// valid until the question or its caption changes; a parent source question's text is made into
// `made`, which is returned. A pass over many questions reads the texts in place instead of
// copying each one, which would write to the far-away memory of every text it copies.
const QString& GetCampaignQuestionMatchText(int method, const CVolume& volume,
                                            const CQuestion& question, QString& made);

} // namespace pelko_wave
