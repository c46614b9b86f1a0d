#pragma once

#include <QString>
#include <QStringView>

// The matching methods, and the text each question text method compares: campaign questions in
// the current campaign language, source questions in the current questionnaire language. A
// caption made only of insertion markers, or of signs without a letter or digit, says nothing of
// its question by itself: the scans that pair items by their texts read it as no text, and the
// checks of a pair by captions cannot tell anything from it.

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
// Whether the method compares captions: the question's short and long caption, the response's
// short caption.
bool IsQuestionCaptionMethod(int method);
bool IsResponseCaptionMethod(int method);

// Whether the caption stands in the place of one without being one: it holds something other
// than blanks, but no letter or digit besides its insertion markers. The markers are "{@}" (the
// text of the current iteration of the loop or grid above) and "{#Name}" (the answer to another
// question), which the interviewing program fills in when it asks: a caption made of them, as a
// Dimensions document gives the questions inside its loops and grids, is the same for questions
// that have nothing to do with each other. So is a caption of signs alone (".", "-", "…", "?"),
// which sources give to unrelated answers. Neither is evidence for a caption method. An empty or
// blank caption is neither: it pairs nothing in the scans already, and a check compares it as
// the empty text it is.
bool IsPlaceholderCaption(QStringView caption);
// Whether a check of a pair by two captions can tell anything: not when either is a placeholder
// caption, which speaks neither for nor against the pair; the pair then stands on its other
// methods.
bool CanCompareCaptions(QStringView first, QStringView second);
// The text a scan that pairs items by a method compares: the method's text, or an empty text
// (which no scan pairs) for a placeholder caption of a caption method.
const QString& GetScanText(bool captionMethod, const QString& text);

// The text of a question method: the shortcut, short caption, long caption or user data; empty
// for any other method.
QString GetQuestionMethodText(int method, const CQuestion& question);
QString GetSourceQuestionMethodText(int method, const qnr::CQuestion& question);
// The source question's text as a scan by the method compares it (see GetScanText).
QString GetSourceQuestionScanText(int method, const qnr::CQuestion& question);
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
// The campaign side's text as a scan by the method compares it (see GetScanText), read in place
// as GetCampaignQuestionMatchText reads it.
const QString& GetCampaignQuestionScanText(int method, const CVolume& volume,
                                           const CQuestion& question, QString& made);

} // namespace pelko_wave
