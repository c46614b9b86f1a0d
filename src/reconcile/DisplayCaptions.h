#pragma once

#include <QString>

// The texts by which the reconciliation page and the dialogs show questions and responses. A
// campaign item without a caption in the display language (the campaign's current language)
// shows its caption in a language of the same primary language, else in any other language of
// the campaign, each walked by ascending language id. A source item shows its own caption, in the
// default language of its volume's questionnaire, or, when the language option asks for it, its
// caption in the display language.

class CLanguageSettings;
namespace pelko_wave {
class CCampaign;
class CModality;
class CQuestion;
} // namespace pelko_wave
namespace qnr {
class CQuestion;
}

// Caption mode 0 (the language option SourceItems): the localised caption in the campaign's
// display language (none without a campaign); 1: the source question's own caption, in its
// questionnaire's default language; any other mode: empty.
QString GetSourceQuestionDisplayLongCaption(const pelko_wave::CCampaign* campaign,
                                            const CLanguageSettings& languages,
                                            const qnr::CQuestion& question);
QString GetSourceQuestionDisplayShortCaption(const pelko_wave::CCampaign* campaign,
                                             const CLanguageSettings& languages,
                                             const qnr::CQuestion& question);

// Captions of the campaign's items with the language fallback (the caption in no language
// without a campaign).
QString GetModalityDisplayCaption(const pelko_wave::CCampaign* campaign,
                                  const pelko_wave::CModality& modality);
QString GetQuestionDisplayLongCaption(const pelko_wave::CCampaign* campaign,
                                      const pelko_wave::CQuestion& question);
QString GetQuestionDisplayShortCaption(const pelko_wave::CCampaign* campaign,
                                       const pelko_wave::CQuestion& question);
