/*
 * Implements two undoable commands on a wave's volumes. CCmdNewVolume builds a volume from the
 * wizard's properties, links it under its parent and hands it to the wave. Its Undo takes the same
 * object back into the command's own unique_ptr, and Redo returns it, so m_pVolume keeps naming
 * one object across all steps. CCmdAddVolAnalyseMatching gives a wave's first volume the reserved
 * question (when it is missing), that question's matching, a response named after the wave and the
 * response's matching. It keeps snapshots of orders and counters so Undo and Redo can reverse
 * those steps. Both commands hand back change records that point at the volume.
 */
#include "commands/VolumeCommands.h"

#include "commands/ChangeRecordHelpers.h"
#include "model/Campaign.h"
#include "platform/FormatString.h"
#include "platform/VersionInfo.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

using namespace pelko_wave;

CCmdNewVolume::CCmdNewVolume(CCampaign* campaign, CWave* wave, const QString& name,
                             const SNewVolumeProperties& properties)
    : CCmdVirtual(campaign), m_pWave(wave), m_name(name), m_properties(properties)
{
}

CCmdNewVolume::~CCmdNewVolume() = default;

bool CCmdNewVolume::Do(std::unique_ptr<CCallBackInfo>& record)
{
    // The wave must still be the one the campaign holds under its id. A wave removed since the
    // command was made fails here, and nothing is changed.
    if (!m_pCampaign || !m_pWave || m_pCampaign->FindWave(m_pWave->GetWaveId()) != m_pWave)
        return false;
    CCampaign& campaign = *m_pCampaign;
    // The snapshot taken before any change lets Undo put the campaign's counters back. The one
    // taken after lets Redo set them again without rebuilding anything.
    m_countersBefore = SCampaignCounters::Take(campaign);
    // The id is one above the campaign's largest: with volumes 1, 4 and 7, the new one is 8.
    m_newVolumeId = campaign.GetMaxVolumeId() + 1;

    auto volume = std::make_unique<CVolume>();
    volume->SetVolumeId(m_newVolumeId);
    volume->SetName(m_name);
    volume->SetWaveId(m_pWave->GetWaveId());
    // A parent that names no volume would leave the volume pointing nowhere: it is a root then.
    const int parentId = m_properties.ParentVolumeId;
    // For example, a ParentVolumeId of 3 that names a volume gives 3. A value of -1, or 3 when no
    // volume 3 exists, gives the new id itself, which is how this code marks a root.
    volume->SetInheritsFromVolumeId(parentId >= 0 && campaign.FindVolume(parentId) ? parentId
                                                                                   : m_newVolumeId);
    // The count is read before AddVolume, so 0 means this is the wave's first volume.
    volume->SetIsMainVolume(m_pWave->GetVolumeCount() == 0 ? 1 : 0);
    volume->SetSourceType(m_properties.SourceType);
    volume->SetIsMatchingStrict(m_properties.IsMatchingStrict ? 1 : 0);
    volume->SetQuestionMatchingMethods(m_properties.QuestionMatchingMethods);
    volume->SetResponseMatchingMethods(m_properties.ResponseMatchingMethods);
    volume->SetMetaData(m_properties.MetaData);
    volume->SetCaseData(m_properties.CaseData);
    volume->SetInterviewMergeMethod(m_properties.InterviewMergeMethod);
    volume->SetMainVolumeLinkQuestionId(m_properties.MainVolumeLinkQuestionId);
    volume->SetThisVolumeLinkQuestionId(m_properties.ThisVolumeLinkQuestionId);
    volume->SetCaseSensitiveMatching(m_properties.CaseSensitiveMatching ? 1 : 0);
    volume->SetMatchUsingAncestorValues(m_properties.MatchUsingAncestorValues ? 1 : 0);
    volume->SetStatus(VOLUME_UNRECONCILED);
    m_pVolume = volume.get();
    // Linking uses the raw pointer taken above, because after the move below the unique_ptr is
    // empty.
    LinkParent();
    m_pWave->AddVolume(std::move(volume));

    m_countersAfter = SCampaignCounters::Take(campaign);
    m_undone = false;
    record = CreateCallBackInfo();
    return true;
}

void CCmdNewVolume::LinkParent()
{
    // A root's inherits-from id is its own, so there is no parent to look up.
    if (m_pVolume->IsRoot())
        return;
    // Redo calls this again because Undo cut the parent link and removed the volume from the
    // parent's child list. A parent that is no longer found leaves the parent null.
    CVolume* parent = m_pCampaign->FindVolume(m_pVolume->GetInheritsFromVolumeId());
    m_pVolume->SetParent(parent);
    if (parent)
        parent->AddChildVolume(m_pVolume);
}

bool CCmdNewVolume::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    // Undo refuses when the wave no longer holds this very volume under the new id, for example
    // after another step removed it.
    if (!m_pVolume || m_pWave->FindVolume(m_newVolumeId) != m_pVolume)
        return false;
    // The parent link is cut before the wave gives up the volume, so no child list keeps pointing
    // at an object the command now holds.
    if (CVolume* parent = m_pVolume->GetParent())
        parent->RemoveChildVolume(m_newVolumeId);
    m_pVolume->SetParent(nullptr);
    // RemoveVolume hands ownership back. m_volume keeps it until Redo, and m_pVolume still points
    // at the same object.
    m_volume = m_pWave->RemoveVolume(m_newVolumeId);
    m_countersBefore.Restore(*m_pCampaign);
    m_undone = true;
    record = CreateCallBackInfo();
    return true;
}

bool CCmdNewVolume::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    // Without a held volume, as on a Redo without an Undo or a second Redo, there is nothing to
    // give back.
    if (!m_volume)
        return false;
    LinkParent();
    m_pWave->AddVolume(std::move(m_volume));
    m_countersAfter.Restore(*m_pCampaign);
    m_undone = false;
    record = CreateCallBackInfo();
    return true;
}

QString CCmdNewVolume::GetName() const
{
    return LoadString(IDS_NEW_VOLUME);
}

std::unique_ptr<CCallBackInfo> CCmdNewVolume::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoNewVolume>(m_newVolumeId, m_pVolume);
}

void CCallBackInfoNewVolume::Describe(CChangeScope& scope) const
{
    // With no volume pointer, the wave id passed is -1.
    AddVolumeOfWave(scope, VolumeId, Volume ? Volume->GetWaveId() : -1);
}

void CCallBackInfoNewVolume::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // After Do or Redo the new volume is focused. After Undo it has left the tree, so its wave is
    // focused instead.
    if (phase != EStepPhase::Undone)
        FocusTreeItem(focus, CChangeFocus::SItem::Volume, VolumeId);
    else
        FocusTreeItem(focus, CChangeFocus::SItem::Wave, Volume ? Volume->GetWaveId() : -1);
}

// ---------------------------------------------------------------------------------------------

CCmdAddVolAnalyseMatching::CCmdAddVolAnalyseMatching(CCampaign* campaign, CVolume* volume)
    : CCmdVirtual(campaign), m_pVolume(volume)
{
}

CCmdAddVolAnalyseMatching::~CCmdAddVolAnalyseMatching() = default;

bool CCmdAddVolAnalyseMatching::Do(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_pCampaign || !m_pVolume)
        return false;
    CCampaign& campaign = *m_pCampaign;
    const CWave* wave = campaign.FindWaveByVolume(m_pVolume->GetVolumeId());
    if (!wave)
        return false;
    // Only the first volume of a wave gets an item.
    if (wave->GetVolumeCount() > 1)
        return true;

    // Reaching here means the volume is its wave's only one. When the early return above is taken,
    // m_pQuestionMatching stays null, so Undo and Redo change nothing and only build a record.
    m_countersBefore = SCampaignCounters::Take(campaign);
    // The reserved question's captions are in the program's own language.
    const int languageId = ProgramLanguageId();
    // Question orders are snapshotted around the creation only when question 1 is made here.
    // Otherwise the snapshots stay empty and Undo leaves question orders alone.
    if (!campaign.ContainsQuestion(RESERVED_QUESTION_ID)) {
        m_questionOrdersBefore.Take(campaign);
        m_pQuestion = campaign.CreateReservedQuestion(m_pVolume->GetVolumeId(),
                                                      LoadString(IDS_WAVE_QUESTION), languageId);
        m_questionOrdersAfter.Take(campaign);
    }
    m_pQuestionMatching = campaign.CreateReservedQuestionMatching(m_pVolume);
    // Response orders are taken before the response is added, so Undo can put the other responses
    // back where they were.
    if (CQuestion* reserved = campaign.GetQuestionById(RESERVED_QUESTION_ID))
        m_responseOrdersBefore.Take(*reserved);
    // The response's caption is the string resource with the wave's name filled in.
    m_pModality = campaign.CreateReservedModality(
        m_pVolume, FormatString(LoadString(IDS_WAVE_RESPONSE), {wave->GetName()}), languageId);
    m_pModalityMatching = campaign.CreateReservedModalityMatching(m_pVolume);

    CQuestion* reserved = campaign.GetQuestionById(RESERVED_QUESTION_ID);
    if (reserved)
        m_responseOrdersAfter.Take(*reserved);
    // Only when this wave is the campaign's first by index does question 1's appearance volume
    // move to this volume. The old value is kept for Undo and stays -1 when nothing moved.
    if (campaign.GetWave(0) == wave && reserved &&
        reserved->GetAppearanceVolumeId() != m_pVolume->GetVolumeId()) {
        m_previousAppearanceVolumeId = reserved->GetAppearanceVolumeId();
        reserved->SetAppearanceVolumeId(m_pVolume->GetVolumeId());
    }
    m_countersAfter = SCampaignCounters::Take(campaign);
    m_undone = false;
    record = CreateCallBackInfo();
    return true;
}

bool CCmdAddVolAnalyseMatching::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    CCampaign& campaign = *m_pCampaign;
    // A null m_pQuestionMatching means Do changed nothing, so only the record is built below.
    if (m_pQuestionMatching) {
        // Everything is looked for first, so that a failure leaves the campaign untouched.
        CQuestion* reserved = campaign.GetQuestionById(RESERVED_QUESTION_ID);
        if (!reserved || !m_pModality || !m_pModalityMatching ||
            campaign.GetModalityById(m_pModality->GetModalityId()) != m_pModality ||
            reserved->FindModalityIndex(m_pModality) < 0 ||
            m_pVolume->FindQuestionMatching(RESERVED_QUESTION_ID) != m_pQuestionMatching ||
            (m_pQuestion && reserved != m_pQuestion))
            return false;
        // Items are removed newest first. The order is the response's matching, then the response
        // from the question and from the campaign, then the response orders, the question
        // matching, and last the question Do made.
        m_modalityMatching = m_pVolume->RemoveModalityMatching(m_pModalityMatching);
        if (!m_modalityMatching)
            return false;
        reserved->RemoveModality(m_pModality->GetModalityId());
        m_modality = campaign.RemoveModality(m_pModality->GetModalityId());
        m_responseOrdersBefore.Restore();
        m_questionMatching = m_pVolume->RemoveQuestionMatching(m_pQuestionMatching);
        if (m_pQuestion) {
            m_question = campaign.RemoveQuestion(RESERVED_QUESTION_ID);
            m_questionOrdersBefore.Restore(campaign);
        }
        m_undone = true;
    }
    // This runs after the removals. When Do created question 1, the question is gone by now, the
    // lookup fails and nothing is set.
    if (m_previousAppearanceVolumeId != -1) {
        if (CQuestion* reserved = campaign.GetQuestionById(RESERVED_QUESTION_ID))
            reserved->SetAppearanceVolumeId(m_previousAppearanceVolumeId);
    }
    if (m_pQuestionMatching)
        m_countersBefore.Restore(campaign);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdAddVolAnalyseMatching::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    CCampaign& campaign = *m_pCampaign;
    // Redo puts items back in the reverse order of Undo: question and its orders, question
    // matching, response in the campaign and then in the question, response orders, response
    // matching.
    if (m_undone) {
        if (m_question) {
            campaign.InsertQuestion(std::move(m_question));
            m_questionOrdersAfter.Restore(campaign);
        }
        CQuestion* reserved = campaign.GetQuestionById(RESERVED_QUESTION_ID);
        if (!reserved)
            return false;
        m_pVolume->AddQuestionMatching(std::move(m_questionMatching));
        campaign.AddModality(std::move(m_modality));
        reserved->InsertModality(m_pModality);
        m_responseOrdersAfter.Restore();
        m_pVolume->AddModalityMatching(std::move(m_modalityMatching));
        m_undone = false;
    }
    if (m_previousAppearanceVolumeId != -1) {
        if (CQuestion* reserved = campaign.GetQuestionById(RESERVED_QUESTION_ID))
            reserved->SetAppearanceVolumeId(m_pVolume->GetVolumeId());
    }
    if (m_pQuestionMatching)
        m_countersAfter.Restore(campaign);
    record = CreateCallBackInfo();
    return true;
}

std::unique_ptr<CCallBackInfo> CCmdAddVolAnalyseMatching::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoAddVolAnalyseMatchingCmd>(m_pVolume);
}

void CCallBackInfoAddVolAnalyseMatchingCmd::Describe(CChangeScope& scope) const
{
    // A null volume adds nothing to the scope.
    if (Volume)
        AddVolumeOfWave(scope, Volume->GetVolumeId(), Volume->GetWaveId());
}
