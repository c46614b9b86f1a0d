/*
 * Checks and reads source questionnaires. A source path is tested as a file and its type against
 * the three readable formats, then handed to the questionnaire's own reader together with the
 * language that sources naming none are taken to be in. The Ensure functions read only while the
 * questionnaire holds no questions, so a loaded one is not read again and an empty one is read on
 * the next call. Each failure reports through SetError to an optional text. The message builders
 * turn source types and volumes into the texts the user sees.
 */
#include "model/QuestionnaireLoading.h"

#include "model/Campaign.h"
#include "model/ConnectionText.h"
#include "model/SourcePath.h"
#include "model/Volume.h"
#include "platform/FormatString.h"
#include "platform/VersionInfo.h"
#include "questionnaire/Questionnaire.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QFile>
#include <QFileInfo>

namespace pelko_wave {

namespace {

// The language a source that names none is read in: the campaign's default language (the one
// chosen with the Languages command, or given by the first wave) when it is a language the
// program knows, else the program's own.
int UnnamedSourceLanguageId(const SQuestionnaireLanguages& languages)
{
    // Id 0 means the campaign names no default language. A non-zero id for which FindLanguageInfo
    // finds nothing falls back as well, so a campaign default the program does not know gives
    // ProgramLanguageId.
    if (languages.CampaignDefaultLanguageId != 0 &&
        qnr::FindLanguageInfo(languages.CampaignDefaultLanguageId))
        return languages.CampaignDefaultLanguageId;
    return languages.ProgramLanguageId;
}

// Every failure path reports through this, so a caller may pass no text and still get the boolean
// result.
void SetError(QString* errorText, const QString& text)
{
    if (errorText)
        *errorText = text;
}

} // namespace

SQuestionnaireLanguages GetQuestionnaireLanguages(const CCampaign* campaign)
{
    SQuestionnaireLanguages languages;
    languages.ProgramLanguageId = ProgramLanguageId();
    // Without a campaign the default language stays 0, which UnnamedSourceLanguageId turns into
    // the program's own language.
    if (campaign)
        languages.CampaignDefaultLanguageId = campaign->GetDefaultLanguageId();
    return languages;
}

bool IsReadableSourceType(int sourceType)
{
    // Any other type, including one GetSourceKindName names with its default text, is refused by
    // LoadQuestionnaireFromSource before the reader runs.
    return sourceType == qnr::DataBaseZoz || sourceType == qnr::DataBaseDimensions ||
           sourceType == qnr::DataBaseTripleS;
}

QString SourcePathProblem(const QString& path)
{
    // The checks go from coarse to fine so that a path gets a single reason: a missing path is
    // reported before the folder, ordinary-file and open tests.
    if (path.isEmpty())
        return QString();
    const QFileInfo file(path);
    if (!file.exists())
        return LoadString(IDS_NO_SUCH_FILE);
    if (file.isDir())
        return LoadString(IDS_FOLDER_NOT_FILE);
    if (!file.isFile())
        return LoadString(IDS_NOT_AN_ORDINARY_FILE);
    // The file is opened, as its reader will open it: the permission bits alone do not tell (an
    // access list, an administrator to whom they do not apply).
    if (QFile probe(path); !probe.open(QIODevice::ReadOnly))
        return LoadString(IDS_FILE_NOT_READABLE);
    return QString();
}

QString GetSourceKindName(int sourceType)
{
    switch (sourceType) {
    case qnr::DataBaseZoz:
        return LoadString(IDS_ZOZ_SOURCE_KIND);
    case qnr::DataBaseDimensions:
        return LoadString(IDS_DIMENSIONS_SOURCE_KIND);
    case qnr::DataBaseTripleS:
        return LoadString(IDS_TRIPLE_S_SOURCE_KIND);
    default:
        return LoadString(IDS_OTHER_SOURCE_KIND);
    }
}

QString FormatVolumeSourceUnreadable(const CVolume& volume, const QString& reason)
{
    const QString kind = GetSourceKindName(volume.GetSourceType());
    // The kind is passed both first and fourth, so the string resource can name it in two places.
    QString text =
        FormatString(LoadString(IDS_SOURCE_UNREADABLE),
                     {kind, GetDisplayedSourceText(volume.GetMetaData()), volume.GetName(), kind});
    // Without a reason the message ends after the source and volume names.
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}

bool LoadQuestionnaire(qnr::CQuestionnaire& questionnaire, const CSourcePath& source,
                       int sourceType, const SQuestionnaireLanguages& languages, int databaseType,
                       QString* errorText)
{
    // Only a record that IsFile accepts passes on its SourceString. Anything else fails here with
    // its own message, before the type check.
    if (!source.IsFile()) {
        SetError(errorText, LoadString(IDS_QUESTIONNAIRE_NOT_A_FILE));
        return false;
    }
    return LoadQuestionnaireFromSource(questionnaire, source.SourceString, sourceType, languages,
                                       databaseType, errorText);
}

bool LoadQuestionnaireFromSource(qnr::CQuestionnaire& questionnaire, const QString& path,
                                 int sourceType, const SQuestionnaireLanguages& languages,
                                 int /*databaseType*/, QString* errorText)
{
    if (!IsReadableSourceType(sourceType)) {
        // The message shows the numeric type that was given.
        SetError(errorText, FormatString(LoadString(IDS_SOURCE_TYPE_NOT_SUPPORTED), {sourceType}));
        return false;
    }
    qnr::SReadParts parts;
    // Handed to the reader as the language of a source that names none.
    parts.UnnamedLanguageId = UnnamedSourceLanguageId(languages);
    if (!questionnaire.Read(path, parts, sourceType, languages.ProgramLanguageId)) {
        // The reader's last error becomes the reason the caller sees.
        SetError(errorText, questionnaire.GetLastError());
        return false;
    }
    return true;
}

bool EnsureQuestionnaireLoaded(qnr::CQuestionnaire& questionnaire, const QString& path,
                               int sourceType, const SQuestionnaireLanguages& languages,
                               int databaseType, QString* errorText)
{
    // Any question at all counts as loaded, whatever path or type it came from. The other
    // arguments are then not looked at.
    if (questionnaire.GetNbreQuestion() != 0)
        return true;
    return LoadQuestionnaireFromSource(questionnaire, path, sourceType, languages, databaseType,
                                       errorText);
}

bool EnsureVolumeQuestionnaire(CVolume& volume, int databaseType, QString* errorText)
{
    if (volume.GetQuestionnaire().GetNbreQuestion() != 0)
        return true;
    // The languages come from the volume's campaign; a volume without one is read with no campaign
    // default.
    return LoadQuestionnaire(
        volume.GetQuestionnaire(), volume.GetMetaData(), volume.GetSourceType(),
        GetQuestionnaireLanguages(volume.GetCampaign()), databaseType, errorText);
}

int GetQuestionnaireQuestionCount(qnr::CQuestionnaire& questionnaire, int sourceType,
                                  const QString& path, const SQuestionnaireLanguages& languages,
                                  int databaseType)
{
    // A failed read gives 0, the same count as a source without questions.
    if (!EnsureQuestionnaireLoaded(questionnaire, path, sourceType, languages, databaseType))
        return 0;
    return questionnaire.GetNbreQuestion();
}

void IndexQuestionnaireByCode(const qnr::CQuestionnaire& questionnaire,
                              QHash<QString, const qnr::CQuestion*>& questions)
{
    // Emptied first so that no entry from an earlier questionnaire remains.
    questions.clear();
    for (int i = 0; i < questionnaire.GetNbreQuestion(); ++i) {
        const qnr::CQuestion* question = questionnaire.GetQuestion(i);
        // Keys are the decimal code. QHash::insert replaces an existing key, so when two questions
        // share a code the later one is kept.
        questions.insert(QString::number(question->GetCodeQuestion()), question);
    }
}

} // namespace pelko_wave
