/*
 * Reads a campaign back from an SQLite file, one table per method: each method opens a recordset,
 * builds model objects from its rows and hands them to the campaign, a wave, a volume, a question
 * or a response. Each body runs as a lambda inside RunRead under the method's name. Later reads
 * look up what earlier ones built: volumes are read per wave, questions fall back to the
 * campaign's first volume, responses to their question's volumes, and captions and matchings find
 * their owner by id. So waves must be read before volumes, volumes before questions, questions
 * before responses, and responses before their captions. ReadCampaign sets the version number that
 * ReadVolumes and ReadQuestions use to choose their columns.
 */
#include "storage/DBAccessDAO.h"

#include "model/Campaign.h"
#include "platform/FormatString.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "storage/CampaignRecordsets.h"

#include <sqlite3.h>

using namespace pelko_wave;

namespace {

// The volume that holds the matching of a row: the volume of the row before when it is the
// same, else looked up. A volume the campaign does not hold fails the read.
CVolume& HoldingVolume(const CCampaign& campaign, CVolume*& last, const char* table, qint64 rowId,
                       int volumeId)
{
    // The caller keeps last between rows, so consecutive rows of one volume cost a single lookup:
    // rows for volumes 4, 4, 7, 4 make three FindVolume calls, since only a change of id looks
    // again.
    if (!last || last->GetVolumeId() != volumeId) {
        last = campaign.FindVolume(volumeId);
        // A missing volume throws instead of skipping the row, so one bad row ends the read of the
        // whole table; the message names the table, the rowid and the volume id.
        if (!last)
            throw CSqliteError(
                SQLITE_CONSTRAINT_FOREIGNKEY,
                QStringLiteral("%1 row %2 names the volume %3, which the file does not hold")
                    .arg(QLatin1String(table))
                    .arg(rowId)
                    .arg(volumeId));
    }
    // On return last points at this volume, ready for the next row's comparison.
    return *last;
}

} // namespace

bool CDBAccessDAO::ReadCampaign(CCampaign& campaign)
{
    // Only the first row by rowid is read; any further rows in the table are ignored.
    return RunRead("ReadCampaign", [&] {
        CCampaignsRS rs(m_database);
        rs.Open(QStringLiteral("ORDER BY rowid LIMIT 1"));
        if (!rs.MoveNext())
            return; // an empty table: the campaign keeps the program's own version
        campaign.SetName(rs.m_Name);
        campaign.SetDescription(rs.m_Description);
        // ReadVolumes and ReadQuestions later pass this version to their recordsets, so this read
        // must come before them for the file's own columns to be chosen.
        campaign.SetVersionNumber(rs.m_VersionNumber);
    });
}

bool CDBAccessDAO::ReadLanguages(CCampaign& campaign)
{
    return RunRead("ReadLanguages", [&] {
        CLanguagesRS rs(m_database);
        rs.Open(QStringLiteral("ORDER BY rowid"));
        while (rs.MoveNext()) {
            // The system's name and abbreviation of the id, unless the file keeps a name. The
            // file keeps no abbreviation: a language the system does not know takes the one that
            // goes with its name, as it had when a source named it.
            auto language = std::make_unique<CLanguage>(rs.m_LanguageID);
            // An empty name in the file keeps the name the constructor gave from the id.
            if (!rs.m_LanguageName.isEmpty())
                language->SetLanguageName(rs.m_LanguageName);
            // The abbreviation is derived from the name as it now stands, which is the file's name
            // when the file kept one.
            if (language->GetLanguageAbbreviation().isEmpty())
                language->SetLanguageAbbreviation(
                    GetLanguageAbbreviationOfName(language->GetLanguageName()));
            language->SetIsDefault(rs.m_IsDefault);
            // Each flagged row sets both the default and the current language, so with two flagged
            // rows the campaign's ids end at the later row while both languages keep their own
            // flag.
            if (rs.m_IsDefault) {
                campaign.SetDefaultLanguageId(rs.m_LanguageID);
                campaign.SetCurrentLanguageId(rs.m_LanguageID);
            }
            campaign.AddLanguage(std::move(language));
        }
    });
}

bool CDBAccessDAO::ReadWaves(CCampaign& campaign)
{
    return RunRead("ReadWaves", [&] {
        CWavesRS rs(m_database);
        // In order, so that inserting each wave by its order keeps every order as it is.
        rs.Open(QStringLiteral("ORDER BY \"WaveOrder\", rowid"));
        while (rs.MoveNext()) {
            auto wave = std::make_unique<CWave>();
            wave->SetWaveId(rs.m_WaveID);
            wave->SetWaveOrder(rs.m_WaveOrder);
            wave->SetName(rs.m_Name);
            wave->SetDescription(rs.m_Description);
            wave->SetWaveStart(rs.m_WaveStart);
            wave->SetWaveEnd(rs.m_WaveEnd);
            wave->SetWaveMidpoint(rs.m_WaveMidpoint);
            campaign.InsertWave(std::move(wave));
        }
    });
}

bool CDBAccessDAO::ReadVolumes(CCampaign& campaign)
{
    return RunRead("ReadVolumes", [&] {
        // Columns that files of older versions do not have are left at their defaults.
        const CPlimVersionUtils version(campaign.GetVersionNumber());
        const bool hasCaseSensitive =
            !version.IsFileOlderThan(CPlimVersionUtils::VERSION_CASE_SENSITIVE);
        const bool hasAncestorValues =
            !version.IsFileOlderThan(CPlimVersionUtils::VERSION_ANCESTOR_VALUES);
        CVolumesRS rs(m_database, campaign.GetVersionNumber());
        // A wave's volumes in the order in which they were written.
        rs.Open(QStringLiteral("WHERE \"WaveID\" = ?1 ORDER BY rowid"));
        // Only rows whose WaveID is a wave the campaign holds are read, so volumes of an unknown
        // wave never enter the campaign; waves must therefore be read first.
        for (int w = 0; w < campaign.GetWaveCount(); ++w) {
            CWave* wave = campaign.GetWave(w);
            // One prepared statement serves every wave: only its single parameter, ?1, is bound
            // again for each wave.
            rs.SetParameter(0, wave->GetWaveId());
            while (rs.MoveNext()) {
                auto volume = std::make_unique<CVolume>();
                volume->SetVolumeId(rs.m_VolumeID);
                volume->SetName(rs.m_Name);
                volume->SetWaveId(rs.m_WaveID);
                volume->SetInheritsFromVolumeId(rs.m_InheritsFromVolumeID);
                volume->SetSourceType(rs.m_SourceType);
                volume->SetIsMatchingStrict(rs.m_IsMatchingStrict);
                QList<quint32> methods;
                ReadMethodIds(rs.m_QuestionMatchingMethods, methods);
                volume->SetQuestionMatchingMethods(methods);
                ReadMethodIds(rs.m_ResponseMatchingMethods, methods);
                volume->SetResponseMatchingMethods(methods);
                volume->SetIsMainVolume(rs.m_IsMainVolume);
                volume->SetInterviewMergeMethod(rs.m_InterviewMergeMethod);
                volume->SetMainVolumeLinkQuestionId(rs.m_MainVolumeLinkQuestionID);
                volume->SetThisVolumeLinkQuestionId(rs.m_ThisVolumeLinkQuestionID);
                volume->SetStatus(rs.m_Status);
                // Older files hold bare paths; whether they do is seen from MetaData alone.
                if (IsSourcePathList(rs.m_MetaData)) {
                    // MetaData's form decides for CaseData as well, so both sources of a volume
                    // are read the same way.
                    ReadSourcePathList(rs.m_MetaData, volume->GetMetaData());
                    ReadSourcePathList(rs.m_CaseData, volume->GetCaseData());
                } else {
                    ResolveVolumePath(volume->GetMetaData(), rs.m_MetaData);
                    ResolveVolumePath(volume->GetCaseData(), rs.m_CaseData);
                }
                if (hasCaseSensitive)
                    volume->SetCaseSensitiveMatching(rs.m_CaseSensitiveMatching);
                if (hasAncestorValues)
                    volume->SetMatchUsingAncestorValues(rs.m_MatchUsingAncestorValues);
                wave->AddVolume(std::move(volume));
            }
        }

        // The volume tree is linked once every volume is there, so that a parent may come
        // later in the file than its child. A parent that the campaign does not hold makes the
        // volume a root.
        for (int w = 0; w < campaign.GetWaveCount(); ++w) {
            const CWave* wave = campaign.GetWave(w);
            for (int v = 0; v < wave->GetVolumeCount(); ++v) {
                CVolume* volume = wave->GetVolume(v);
                // A root has no parent to link.
                if (volume->IsRoot())
                    continue;
                // FindVolume searches the whole campaign, so a parent held in another wave is
                // linked too.
                CVolume* parent = campaign.FindVolume(volume->GetInheritsFromVolumeId());
                if (parent) {
                    // The link goes both ways: the child points at its parent and the parent lists
                    // the child, children being added in wave and row order.
                    volume->SetParent(parent);
                    parent->AddChildVolume(volume);
                    continue;
                }
                // The warning is built before the inherited id is overwritten, so it names the
                // parent id the file held; afterwards the volume names itself as the one it
                // inherits from.
                AddWarning(FormatString(
                    LoadString(IDS_DB_PARENT_VOLUME_MISSING),
                    {volume->GetName(), volume->GetVolumeId(), volume->GetInheritsFromVolumeId()}));
                volume->SetInheritsFromVolumeId(volume->GetVolumeId());
            }
        }
    });
}

bool CDBAccessDAO::ReadQuestions(CCampaign& campaign)
{
    return RunRead("ReadQuestions", [&] {
        // The file's version, set by ReadCampaign, decides which columns this recordset reads.
        CQuestionsRS rs(m_database, campaign.GetVersionNumber());
        // In order; the questions go into the campaign together, each keeping its order. Put in
        // one by one by their orders, a question of the same order as the one before would
        // push that one and every later question an order up (orders can be equal: the order
        // is a property the user may set), and the campaign would come back reordered.
        rs.Open(QStringLiteral("ORDER BY \"Order\", rowid"));
        // Looked up at most once, and only if some row has no appearance volume; volumes must
        // already be read for a first volume to exist.
        std::optional<int> firstVolumeId;
        std::vector<std::unique_ptr<CQuestion>> questions;
        while (rs.MoveNext()) {
            auto question = std::make_unique<CQuestion>();
            question->SetQuestionId(rs.m_QuestionID);
            question->SetIsDeleted(rs.m_IsDeleted);
            question->SetOrder(rs.m_Order);
            question->SetShortcut(rs.m_Shortcut);
            question->SetIndent(rs.m_Indent);
            question->SetElementType(rs.m_ElementType);
            question->SetQuestionType(rs.m_QuestionType);
            question->SetIsDontKnow(rs.m_IsDontKnow);
            question->SetIsSemiOpen(rs.m_IsSemiOpen);
            question->SetIsScale(rs.m_IsScale);
            question->SetIsMultiple(rs.m_IsMultiple);
            question->SetIsRanked(rs.m_IsRanked);
            question->SetMaxResponseCount(rs.m_MaxResponseCount);
            question->SetDecimals(rs.m_Decimals);
            question->SetMinValue(rs.m_MinValue);
            question->SetMaxValue(rs.m_MaxValue);
            question->SetIsLevelLink(rs.m_IsLevelLink);
            question->SetLinkQuestionId(rs.m_LinkQuestionID);
            question->SetIsProbabilityQuestion(rs.m_IsProbabilityQuestion);
            question->SetDateType(rs.m_DateType);
            question->SetQuestionClassId(rs.m_QuestionClassID);
            question->SetVersions(rs.m_Versions);
            question->SetUserData(rs.m_UserData);
            // Any non-zero stored value becomes 1: a stored 2 is kept as 1, a stored 0 as 0.
            question->SetIsDevelopLevels(rs.m_IsDevelopLevels != 0 ? 1 : 0);
            // A row without an appearance volume appears from the campaign's first volume.
            if (rs.m_AppearanceVolumeID) {
                question->SetAppearanceVolumeId(*rs.m_AppearanceVolumeID);
            } else {
                if (!firstVolumeId)
                    firstVolumeId = campaign.GetFirstVolumeId();
                question->SetAppearanceVolumeId(*firstVolumeId);
            }
            // A row without a deletion wave gets NO_WAVE_ID.
            question->SetDeletionWaveId(rs.m_DeletionWaveID.value_or(NO_WAVE_ID));
            questions.push_back(std::move(question));
        }
        // Ownership of every question passes to the campaign only here; until then the vector
        // holds them all.
        campaign.InsertQuestions(std::move(questions));
    });
}

bool CDBAccessDAO::ReadQuestionMatchings(CCampaign& campaign)
{
    return RunRead("ReadQuestionMatchings", [&] {
        CQuestionMatchingsRS rs(m_database);
        rs.Open(QStringLiteral("ORDER BY rowid"));
        // Cache for HoldingVolume; it starts null so the first row always looks its volume up.
        CVolume* volume = nullptr;
        while (rs.MoveNext()) {
            // Rows go to the volume they name rather than to the campaign; a volume the campaign
            // does not hold throws from here and ends the read.
            CVolume& holder =
                HoldingVolume(campaign, volume, "QuestionMatchings", rs.GetRowId(), rs.m_VolumeID);
            auto matching = std::make_unique<CQuestionMatching>();
            matching->SetQuestionId(rs.m_QuestionID);
            matching->SetVolumeId(rs.m_VolumeID);
            matching->SetSourceId(rs.m_SourceID);
            matching->SetStartVolumeId(rs.m_StartVolumeID);
            matching->SetEndVolumeId(rs.m_EndVolumeID);
            holder.AddQuestionMatching(std::move(matching));
        }
    });
}

bool CDBAccessDAO::ReadQuestionClasses(CCampaign& campaign)
{
    return RunRead("ReadQuestionClasses", [&] {
        CQuestionClassesRS rs(m_database);
        rs.Open(QStringLiteral("ORDER BY rowid"));
        while (rs.MoveNext()) {
            auto questionClass = std::make_unique<CQuestionClass>();
            questionClass->SetQuestionClassId(rs.m_QuestionClassID);
            questionClass->SetCaption(rs.m_Caption);
            campaign.AddQuestionClass(std::move(questionClass));
        }
    });
}

bool CDBAccessDAO::ReadVersions(CCampaign& campaign)
{
    return RunRead("ReadVersions", [&] {
        CVersionsRS rs(m_database);
        rs.Open(QStringLiteral("ORDER BY rowid"));
        while (rs.MoveNext()) {
            auto version = std::make_unique<CVersion>();
            version->SetVersionId(rs.m_VersionID);
            version->SetLongCaption(rs.m_LongCaption);
            version->SetShortCaption(rs.m_ShortCaption);
            campaign.AddVersion(std::move(version));
        }
    });
}

bool CDBAccessDAO::ReadQuestionCaptions(CCampaign& campaign)
{
    return RunRead("ReadQuestionCaptions", [&] {
        CQuestionCaptionsRS rs(m_database);
        // Each question's captions in the order in which they were written; captions of
        // questions that the campaign does not hold are passed over.
        rs.Open(QStringLiteral("ORDER BY rowid"));
        // Consecutive rows of one question share one lookup; a question the campaign lacks leaves
        // the pointer null, so the next row looks up again.
        CQuestion* question = nullptr;
        while (rs.MoveNext()) {
            if (!question || question->GetQuestionId() != rs.m_QuestionID)
                question = campaign.GetQuestionById(rs.m_QuestionID);
            if (!question)
                continue;
            auto caption = std::make_unique<CQuestionCaption>();
            caption->SetQuestionId(rs.m_QuestionID);
            caption->SetLanguageId(rs.m_LanguageID);
            caption->SetLongCaption(rs.m_LongCaption);
            caption->SetShortCaption(rs.m_ShortCaption);
            question->AddCaption(std::move(caption));
        }
    });
}

bool CDBAccessDAO::ReadModalities(CCampaign& campaign)
{
    return RunRead("ReadModalities", [&] {
        CModalitiesRS rs(m_database);
        // Sorting by question first keeps each question's rows together, so the cached question
        // below is looked up once per question; within it, rows come by response order and then by
        // rowid.
        rs.Open(QStringLiteral("ORDER BY \"QuestionID\", \"ModalityOrder\", rowid"));
        CQuestion* question = nullptr;
        while (rs.MoveNext()) {
            if (!question || question->GetQuestionId() != rs.m_QuestionID)
                question = campaign.GetQuestionById(rs.m_QuestionID);
            if (!question)
                continue; // a response of a question the campaign does not hold
            auto modality = std::make_unique<CModality>();
            modality->SetModalityId(rs.m_ModalityID);
            modality->SetQuestionId(rs.m_QuestionID);
            modality->SetIsDeleted(rs.m_IsDeleted);
            modality->SetModalityOrder(rs.m_ModalityOrder);
            modality->SetValue(rs.m_Value);
            modality->SetEntryCode(rs.m_EntryCode);
            modality->SetIsExclusive(rs.m_IsExclusive);
            modality->SetRotationBehaviour(rs.m_RotationBehaviour);
            modality->SetVersions(rs.m_Versions);
            modality->SetUserData(rs.m_UserData);
            // A response without its own appearance volume or deletion wave takes its question's,
            // so questions must be read before responses.
            modality->SetAppearanceVolumeId(
                rs.m_AppearanceVolumeID.value_or(question->GetAppearanceVolumeId()));
            modality->SetDeletionWaveId(
                rs.m_DeletionWaveID.value_or(question->GetDeletionWaveId()));
            // The raw pointer is taken before the move empties modality: the campaign owns the
            // response and the question is given only this pointer.
            CModality* added = modality.get();
            campaign.AddModality(std::move(modality));
            // The rows come in response order: appended, responses of equal order keep theirs.
            question->AppendModalityInOrder(added);
        }
    });
}

bool CDBAccessDAO::ReadModalityMatchings(CCampaign& campaign)
{
    return RunRead("ReadModalityMatchings", [&] {
        CModalityMatchingsRS rs(m_database);
        rs.Open(QStringLiteral("ORDER BY rowid"));
        CVolume* volume = nullptr;
        while (rs.MoveNext()) {
            // As with question matchings, a row naming a volume the campaign does not hold throws
            // and ends the read.
            CVolume& holder =
                HoldingVolume(campaign, volume, "ModalityMatchings", rs.GetRowId(), rs.m_VolumeID);
            auto matching = std::make_unique<CModalityMatching>();
            matching->SetModalityId(rs.m_ModalityID);
            matching->SetQuestionId(rs.m_QuestionID);
            matching->SetVolumeId(rs.m_VolumeID);
            matching->SetModalitySourceId(rs.m_ModalitySourceID);
            matching->SetStartVolumeId(rs.m_StartVolumeID);
            matching->SetEndVolumeId(rs.m_EndVolumeID);
            holder.AddModalityMatching(std::move(matching));
        }
    });
}

bool CDBAccessDAO::ReadModalityCaptions(CCampaign& campaign)
{
    return RunRead("ReadModalityCaptions", [&] {
        CModalityCaptionsRS rs(m_database);
        rs.Open(QStringLiteral("ORDER BY rowid"));
        CModality* modality = nullptr;
        while (rs.MoveNext()) {
            // Cached by response id like question captions; rows of a response the campaign does
            // not hold are skipped, each one looking up again.
            if (!modality || modality->GetModalityId() != rs.m_ModalityID)
                modality = campaign.GetModalityById(rs.m_ModalityID);
            if (!modality)
                continue;
            auto caption = std::make_unique<CModalityCaption>();
            caption->SetModalityId(rs.m_ModalityID);
            caption->SetQuestionId(rs.m_QuestionID);
            caption->SetLanguageId(rs.m_LanguageID);
            // Only the short caption is read for a response; it has no long caption here.
            caption->SetShortCaption(rs.m_ShortCaption);
            modality->AddCaption(std::move(caption));
        }
    });
}

bool CDBAccessDAO::ReadModalityMergings(CCampaign& campaign)
{
    return RunRead("ReadModalityMergings", [&] {
        CModalityMergingsRS rs(m_database);
        rs.Open(QStringLiteral("ORDER BY rowid"));
        // Mergings are stored as read, with no lookup of their responses or volume.
        while (rs.MoveNext()) {
            auto merging = std::make_unique<CModalityMerging>();
            merging->SetMasterModalityId(rs.m_MasterModalityID);
            merging->SetChildModalityId(rs.m_ChildModalityID);
            merging->SetMergeVolumeId(rs.m_MergeVolumeID);
            campaign.AddModalityMerging(std::move(merging));
        }
    });
}
