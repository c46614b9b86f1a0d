#pragma once

#include <QHash>
#include <QString>

// Reading a volume's source questionnaire on demand. The format read is the volume's source
// type (0 ZOZ, 1 Dimensions, 2 Triple-S); the questions are read in the languages the caller
// gives: a volume's source with the program's own language and its campaign's default language. A
// questionnaire that fails to load stays empty, so the next call tries again; one that loads keeps
// what its reader warned of (CQuestionnaire::GetWarnings).

namespace qnr {
class CQuestion;
class CQuestionnaire;
} // namespace qnr

namespace pelko_wave {

struct CSourcePath;
class CCampaign;
class CVolume;

// The languages a questionnaire is read in.
struct SQuestionnaireLanguages
{
    // The program's own language: questions show their captions in it where the source has it.
    int ProgramLanguageId = 0;
    // The campaign's default language (0: none). A source that names no language is taken to be
    // in it when it is a language the program knows, else in the program's own.
    int CampaignDefaultLanguageId = 0;
};

// The program's own language and the campaign's default language (none without a campaign).
SQuestionnaireLanguages GetQuestionnaireLanguages(const CCampaign* campaign);

// Whether the source type is a questionnaire format that can be read.
bool IsReadableSourceType(int sourceType);

// Why a source path cannot be read as a file: it names nothing, a folder, something else that
// is no ordinary file (a device, a pipe), or a file the user may not read. Empty for a readable
// file, and for an empty path (nothing was given yet). The new-volume wizard and the batch run
// both name a source's fault by it.
QString SourcePathProblem(const QString& path);

// How messages call a source of the type: "ZOZ file", "Dimensions document", "Triple-S file", and
// "source file" for any other type (a file whose format is not known).
QString GetSourceKindName(int sourceType);
// The message that the volume's questionnaire source cannot be read: the source named by its kind
// and path, the volume by its name, and then the reader's reason, when one is given, after an
// empty line.
QString FormatVolumeSourceUnreadable(const CVolume& volume, const QString& reason);

// Reads the questionnaire of the source path record (a file) in the source type's format.
// databaseType is kept for the callers, which pass 0; the format follows the source type. On
// failure errorText, when given, says why.
bool LoadQuestionnaire(qnr::CQuestionnaire& questionnaire, const CSourcePath& source,
                       int sourceType, const SQuestionnaireLanguages& languages,
                       int databaseType = 0, QString* errorText = nullptr);
// The same with a path.
bool LoadQuestionnaireFromSource(qnr::CQuestionnaire& questionnaire, const QString& path,
                                 int sourceType, const SQuestionnaireLanguages& languages,
                                 int databaseType = 0, QString* errorText = nullptr);
// True at once when the questionnaire has questions; otherwise reads it from the path.
bool EnsureQuestionnaireLoaded(qnr::CQuestionnaire& questionnaire, const QString& path,
                               int sourceType, const SQuestionnaireLanguages& languages,
                               int databaseType = 0, QString* errorText = nullptr);
// True at once when the volume's questionnaire has questions; otherwise reads it from the
// volume's questionnaire source, in the program's language and the default language of the
// volume's campaign. Called before every use of a volume's questionnaire.
bool EnsureVolumeQuestionnaire(CVolume& volume, int databaseType = 0, QString* errorText = nullptr);
// The questionnaire's question count, reading it from the path first when it is empty; 0 when
// that read fails.
int GetQuestionnaireQuestionCount(qnr::CQuestionnaire& questionnaire, int sourceType,
                                  const QString& path, const SQuestionnaireLanguages& languages,
                                  int databaseType = 0);
// Source question code ("%d") -> the question (borrowed from the questionnaire); the map is
// emptied first.
void IndexQuestionnaireByCode(const qnr::CQuestionnaire& questionnaire,
                              QHash<QString, const qnr::CQuestion*>& questions);

} // namespace pelko_wave
