/*
 * Adds a language to the campaign, or brings the campaign file and the campaign in memory up to
 * this program's version. CCmdAddLanguage makes the language in Do and keeps a plain pointer to
 * it; the command owns the language only between Undo and Redo, when it is out of the campaign.
 * Each step that succeeds hands back a fresh change record. The upgrade runs the storage upgrade
 * before the in-memory one, and its Undo and Redo always fail.
 */
#include "commands/LanguageCommands.h"

#include "model/Campaign.h"
#include "model/RecordMakers.h"
#include "platform/FormatString.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "storage/DBAccess.h"

using namespace pelko_wave;

CCmdAddLanguage::CCmdAddLanguage(CCampaign* campaign, int languageId, bool isDefault,
                                 const QString& name, const QString& abbreviation)
    : CCmdVirtual(campaign), m_languageId(languageId), m_isDefault(isDefault), m_name(name),
      m_abbreviation(abbreviation)
{
}

CCmdAddLanguage::~CCmdAddLanguage() = default;

bool CCmdAddLanguage::Do(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_pCampaign)
        return false;
    // A second language of one id could not be taken out again by its id, nor saved.
    if (m_pCampaign->FindLanguage(m_languageId)) {
        SetErrorText(FormatString(LoadString(IDS_LANGUAGE_EXISTS), {m_languageId}));
        return false;
    }
    // Taken before the add, so that Undo can set the default back if the added language took it
    // over.
    m_previousDefaultLanguageId = m_pCampaign->GetDefaultLanguageId();
    std::unique_ptr<CLanguage> language =
        MakeLanguage(m_languageId, m_isDefault ? 1 : 0, m_name, m_abbreviation);
    // Kept after the move so that Undo can check the campaign still holds this very object under
    // the id.
    m_pLanguage = language.get();
    m_pCampaign->AddLanguage(std::move(language));
    record = CreateCallBackInfo();
    return true;
}

bool CCmdAddLanguage::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    // Fails when Do never added the language, or when another object now holds its id.
    if (!m_pLanguage || m_pCampaign->FindLanguage(m_languageId) != m_pLanguage)
        return false;
    m_language = m_pCampaign->RemoveLanguage(m_languageId);
    m_pCampaign->SetDefaultLanguageId(m_previousDefaultLanguageId);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdAddLanguage::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    // Empty unless undone, so a second Redo in a row fails.
    if (!m_language)
        return false;
    m_pCampaign->AddLanguage(std::move(m_language));
    record = CreateCallBackInfo();
    return true;
}

QString CCmdAddLanguage::GetName() const
{
    return LoadString(IDS_CREATE_NEW_LANGUAGE);
}

std::unique_ptr<CCallBackInfo> CCmdAddLanguage::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoAddLanguage>(m_pLanguage);
}

void CCallBackInfoAddLanguage::Describe(CChangeScope& scope) const
{
    scope.Campaign = true;
}

// ---------------------------------------------------------------------------------------------

CCmdMoveToMostRecentVersion::CCmdMoveToMostRecentVersion(CCampaign* campaign, CDBAccess* storage)
    : CCmdVirtual(campaign), m_pStorage(storage)
{
}

bool CCmdMoveToMostRecentVersion::Do(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_pCampaign || !m_pStorage)
        return false;
    // The file goes first: when its upgrade fails, the campaign in memory is not touched.
    if (!m_pStorage->Upgrade(*m_pCampaign)) {
        SetErrorText(m_pStorage->GetErrorText());
        return false;
    }
    if (!m_pCampaign->MoveToMostRecentVersion())
        return false;
    record = CreateCallBackInfo();
    return true;
}

bool CCmdMoveToMostRecentVersion::Undo(std::unique_ptr<CCallBackInfo>&)
{
    // CanUndo answers false, so the history does not take this step back.
    return false;
}

bool CCmdMoveToMostRecentVersion::Redo(std::unique_ptr<CCallBackInfo>&)
{
    return false;
}

QString CCmdMoveToMostRecentVersion::GetName() const
{
    return LoadString(IDS_MOVE_TO_MOST_RECENT_VERSION);
}

std::unique_ptr<CCallBackInfo> CCmdMoveToMostRecentVersion::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMoveToMostRecentVersion>();
}

void CCallBackInfoMoveToMostRecentVersion::Describe(CChangeScope& scope) const
{
    // A version change may touch any part of the campaign.
    scope.Everything = true;
}
