/*
 * Implements the commands that add and remove waves, along with helpers that save and reapply wave
 * orders by wave id. CCmdNewWave either inserts a wave at a given order or appends it. When the
 * new wave lands before an existing wave, that wave's non-root volumes get copies of inherited
 * matchings, those matchings are ended, and the volumes are cut loose from their parents. Undo
 * reverses these steps in the opposite order. CCmdRemoveWave takes out a wave with no volumes and
 * moves question and response removals dated at that wave to the next wave. MakeRemoveWaveCmd
 * groups the removal of the wave's volumes with the removal of the wave itself.
 */
#include "commands/WaveCommands.h"

#include "commands/ChangeRecordHelpers.h"
#include "commands/UnreconcileCommands.h"
#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

using namespace pelko_wave;

namespace {

// The wave that a wave inserted at the order comes before: the first whose order is not
// smaller, as the campaign inserts it. Null when the order lies beyond every wave.
CWave* FindWaveAtOrder(const CCampaign& campaign, int order)
{
    // The first match by index is returned: with orders 0, 1 and 2, order 1 gives the second wave
    // and order 5 gives null.
    for (int i = 0; i < campaign.GetWaveCount(); ++i) {
        if (campaign.GetWave(i)->GetWaveOrder() >= order)
            return campaign.GetWave(i);
    }
    return nullptr;
}

} // namespace

QMap<int, int> SaveWaveOrders(const CCampaign& campaign)
{
    // Keys are wave ids, so the snapshot still fits after waves change index.
    QMap<int, int> orders;
    for (int i = 0; i < campaign.GetWaveCount(); ++i)
        orders.insert(campaign.GetWave(i)->GetWaveId(), campaign.GetWave(i)->GetWaveOrder());
    return orders;
}

void RestoreWaveOrders(const QMap<int, int>& orders, CCampaign& campaign)
{
    for (int i = 0; i < campaign.GetWaveCount(); ++i) {
        CWave* wave = campaign.GetWave(i);
        // A wave missing from the map keeps its current order. SortWaves runs once, after every
        // order has been set.
        wave->SetWaveOrder(orders.value(wave->GetWaveId(), wave->GetWaveOrder()));
    }
    campaign.SortWaves();
}

// ---------------------------------------------------------------------------------------------

CCmdNewWave::CCmdNewWave(CCampaign* campaign, int position, const QString& name,
                         const QString& description, const QDateTime& start,
                         const QDateTime& midPoint, const QDateTime& end)
    : CCmdVirtual(campaign), m_insert(position > -1), m_position(position), m_name(name),
      m_description(description), m_start(start), m_end(end), m_midPoint(midPoint)
{
}

CCmdNewWave::~CCmdNewWave() = default;

bool CCmdNewWave::Do(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_pCampaign)
        return false;
    CCampaign& campaign = *m_pCampaign;
    m_ordersBefore = SaveWaveOrders(campaign);
    m_countersBefore = SCampaignCounters::Take(campaign);

    // The new wave id is one above the largest in use.
    m_newWaveId = campaign.GetMaxWaveId() + 1;
    int order = m_position;
    // Inserting uses the given position as the order and finds the wave it will precede, which
    // stays null when the position lies beyond every wave. Appending takes one past the largest
    // order, for example 3 when orders run from 0 to 2.
    if (m_insert)
        m_pInsertedBefore = FindWaveAtOrder(campaign, m_position);
    else
        order = campaign.GetMaxWaveOrder() + 1;
    // Splitting happens only when the new wave precedes an existing one. That wave's non-root
    // volumes become roots.
    if (m_pInsertedBefore)
        SplitVolumeTrees(*m_pInsertedBefore);

    auto wave = std::make_unique<CWave>();
    wave->SetWaveId(m_newWaveId);
    wave->SetName(m_name);
    wave->SetDescription(m_description);
    wave->SetWaveOrder(order);
    wave->SetWaveStart(m_start);
    wave->SetWaveEnd(m_end);
    wave->SetWaveMidpoint(m_midPoint);
    m_pWave = wave.get();
    campaign.InsertWave(std::move(wave));

    // The orders after insertion are saved so Redo can set them again once it reinserts the wave.
    m_ordersAfter = SaveWaveOrders(campaign);
    m_countersAfter = SCampaignCounters::Take(campaign);
    record = CreateCallBackInfo();
    return true;
}

void CCmdNewWave::SplitVolumeTrees(CWave& wave)
{
    // Every copy and end is found before any is applied, so that volumes that inherit one
    // matching each get their copy.
    std::vector<std::unique_ptr<CQuestionMatching>> questionCopies;
    std::vector<std::unique_ptr<CModalityMatching>> modalityCopies;
    std::vector<std::pair<CQuestionMatching*, int>> questionEnds;
    std::vector<std::pair<CModalityMatching*, int>> modalityEnds;
    for (int v = 0; v < wave.GetVolumeCount(); ++v) {
        CVolume* volume = wave.GetVolume(v);
        if (volume->IsRoot())
            continue;
        const int volumeId = volume->GetVolumeId();
        const int parentId = volume->GetInheritsFromVolumeId();
        // A volume not reconciled yet holds no matchings: it is reconciled as a root later, and
        // copies made now would stand beside the matchings of that reconciliation.
        if (volume->GetStatus() == VOLUME_UNRECONCILED) {
            // The record keeps the parent pointer and the inherits-from id so AttachVolumes can
            // restore both.
            m_detached.push_back({volume, volume->GetParent(), parentId});
            continue;
        }
        QList<CModalityMatching*> responses;
        // Matchings are gathered as seen from this volume. One whose start volume comes before it
        // counts as inherited.
        volume->CollectValidModalityMatchings(volumeId, responses);
        // A matching the volume holds of its own stands before the inherited one: no copy then.
        for (CModalityMatching* inherited : std::as_const(responses)) {
            if (IsVolumeBefore(m_pCampaign, inherited->GetStartVolumeId(), volumeId)) {
                if (!volume->FindModalityMatching(inherited->GetModalityId()))
                    modalityCopies.push_back(CopyToVolume(*inherited, *volume));
                // Even when the volume holds its own matching, the inherited one still gets its
                // end set to the parent's id.
                modalityEnds.emplace_back(inherited, parentId);
            }
        }
        QList<CQuestionMatching*> questions;
        volume->CollectValidQuestionMatchings(volumeId, questions);
        for (CQuestionMatching* inherited : std::as_const(questions)) {
            if (IsVolumeBefore(m_pCampaign, inherited->GetStartVolumeId(), volumeId)) {
                if (!volume->FindQuestionMatching(inherited->GetQuestionId()))
                    questionCopies.push_back(CopyToVolume(*inherited, *volume));
                questionEnds.emplace_back(inherited, parentId);
            }
        }
        m_detached.push_back({volume, volume->GetParent(), parentId});
    }
    // All copies are added before any end is set, and the volumes are detached last, after both
    // steps.
    for (auto& copy : modalityCopies)
        m_split.Add(*m_pCampaign, std::move(copy));
    for (auto& copy : questionCopies)
        m_split.Add(*m_pCampaign, std::move(copy));
    for (const auto& [matching, end] : modalityEnds)
        m_split.SetEnd(*matching, end);
    for (const auto& [matching, end] : questionEnds)
        m_split.SetEnd(*matching, end);
    DetachVolumes();
}

void CCmdNewWave::DetachVolumes()
{
    // Each volume's place among its parent's children is taken as it leaves, so that putting
    // them back in the reverse order restores the lists.
    for (SDetachedVolume& detached : m_detached) {
        if (detached.Parent) {
            detached.ChildPosition =
                detached.Parent->FindChildVolumeIndex(detached.Volume->GetVolumeId());
            detached.Parent->RemoveChildVolume(detached.Volume->GetVolumeId());
        }
        detached.Volume->SetParent(nullptr);
        // A volume whose inherits-from id is its own id is a root.
        detached.Volume->SetInheritsFromVolumeId(detached.Volume->GetVolumeId());
    }
}

void CCmdNewWave::AttachVolumes()
{
    // For example, with children A, B and C, detaching A and then B records position 0 twice.
    // Reinserting B at 0 and then A at 0 gives A, B, C again.
    for (auto it = m_detached.rbegin(); it != m_detached.rend(); ++it) {
        it->Volume->SetInheritsFromVolumeId(it->ParentId);
        it->Volume->SetParent(it->Parent);
        if (it->Parent && it->ChildPosition >= 0)
            it->Parent->InsertChildVolume(it->ChildPosition, it->Volume);
    }
}

bool CCmdNewWave::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_pWave || m_pCampaign->FindWave(m_newWaveId) != m_pWave)
        return false;
    CCampaign& campaign = *m_pCampaign;
    // The wave is taken out first, then Do's steps are reversed: volumes are reattached before the
    // split matchings are undone, because Do split first and detached last.
    m_wave = campaign.RemoveWave(m_newWaveId);
    AttachVolumes();
    m_split.Undo(campaign);
    RestoreWaveOrders(m_ordersBefore, campaign);
    m_countersBefore.Restore(campaign);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdNewWave::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_wave)
        return false;
    CCampaign& campaign = *m_pCampaign;
    // Redo repeats Do's steps in the same order, with DetachVolumes recording the child positions
    // afresh, then reapplies the saved orders and counters.
    campaign.InsertWave(std::move(m_wave));
    m_split.Redo(campaign);
    DetachVolumes();
    RestoreWaveOrders(m_ordersAfter, campaign);
    m_countersAfter.Restore(campaign);
    record = CreateCallBackInfo();
    return true;
}

QString CCmdNewWave::GetName() const
{
    return LoadString(IDS_NEW_WAVE);
}

std::unique_ptr<CCallBackInfo> CCmdNewWave::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoNewWave>(m_pWave, m_pInsertedBefore);
}

void CCallBackInfoNewWave::Describe(CChangeScope& scope) const
{
    if (Wave)
        AddWave(scope, Wave->GetWaveId());
    // The waves after it inherit through it now, or no longer.
    if (InsertedBefore)
        AddWave(scope, InsertedBefore->GetWaveId());
}

void CCallBackInfoNewWave::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // Made, the new wave; taken back, the wave it went above, or the campaign.
    if (phase != EStepPhase::Undone)
        FocusTreeItem(focus, CChangeFocus::SItem::Wave, Wave ? Wave->GetWaveId() : -1);
    else if (InsertedBefore)
        FocusTreeItem(focus, CChangeFocus::SItem::Wave, InsertedBefore->GetWaveId());
    else
        FocusTreeItem(focus, CChangeFocus::SItem::Campaign);
}

// ---------------------------------------------------------------------------------------------

CCmdRemoveWave::CCmdRemoveWave(CCampaign* campaign, int waveId)
    : CCmdVirtual(campaign), m_waveId(waveId)
{
}

CCmdRemoveWave::~CCmdRemoveWave() = default;

bool CCmdRemoveWave::Do(std::unique_ptr<CCallBackInfo>& record)
{
    const CWave* wave = m_pCampaign ? m_pCampaign->FindWave(m_waveId) : nullptr;
    // A wave that still has volumes is refused; MakeRemoveWaveCmd removes the volumes in earlier
    // steps.
    if (!wave || wave->GetVolumeCount() > 0)
        return false;
    m_ordersBefore = SaveWaveOrders(*m_pCampaign);
    m_countersBefore = SCampaignCounters::Take(*m_pCampaign);
    // Removals are moved before the wave is taken out, while IsWaveBefore is still asked about it.
    MoveRemovals();
    m_wave = m_pCampaign->RemoveWave(m_waveId);
    // m_pWave remembers the object so Redo can check that the campaign holds this same wave again.
    m_pWave = m_wave.get();
    m_ordersAfter = SaveWaveOrders(*m_pCampaign);
    m_countersAfter = SCampaignCounters::Take(*m_pCampaign);
    m_removed = true;
    record = CreateCallBackInfo();
    return true;
}

void CCmdRemoveWave::MoveRemovals()
{
    // Removed as of the wave, an item is removed as of the next wave that remains: its matchings
    // end before the wave, so they end before that one too. A removal that named the last wave
    // is no removal any more.
    const CCampaign& campaign = *m_pCampaign;
    const CWave* next = nullptr;
    // The next wave is the first by index that IsWaveBefore places after the removed one. It stays
    // null when the removed wave is the last.
    for (int w = 0; w < campaign.GetWaveCount() && !next; ++w) {
        if (campaign.IsWaveBefore(m_waveId, campaign.GetWave(w)->GetWaveId()))
            next = campaign.GetWave(w);
    }
    const auto move = [&](auto* item, auto& moves) {
        if (item->GetDeletionWaveId() != m_waveId)
            return;
        // For example, a question removed as of wave 4, with wave 6 next, goes from {deleted, 4}
        // to {deleted, 6}. When no wave follows 4, it becomes {0, NO_WAVE_ID} and is no longer
        // removed.
        const SRemoval before{item->IsDeleted(), m_waveId};
        const SRemoval after =
            next ? SRemoval{item->IsDeleted(), next->GetWaveId()} : SRemoval{0, NO_WAVE_ID};
        moves.push_back({item, before, after});
    };
    for (int i = 0; i < campaign.GetQuestionCount(); ++i)
        move(campaign.GetQuestion(i), m_questionRemovals);
    for (int i = 0; i < campaign.GetModalityCount(); ++i)
        move(campaign.GetModality(i), m_modalityRemovals);
    // Undo later reverses this by applying the Before values.
    ApplyRemovals(true);
}

void CCmdRemoveWave::ApplyRemovals(bool after) const
{
    const auto apply = [after](const auto& moves) {
        for (const auto& move : moves) {
            const SRemoval& removal = after ? move.After : move.Before;
            move.Item->SetIsDeleted(removal.IsDeleted);
            move.Item->SetDeletionWaveId(removal.DeletionWaveId);
        }
    };
    apply(m_questionRemovals);
    apply(m_modalityRemovals);
}

bool CCmdRemoveWave::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_wave)
        return false;
    // Removals get their earlier values back before the wave returns, the reverse of Do's order.
    ApplyRemovals(false);
    m_pCampaign->InsertWave(std::move(m_wave));
    RestoreWaveOrders(m_ordersBefore, *m_pCampaign);
    m_countersBefore.Restore(*m_pCampaign);
    m_removed = false;
    record = CreateCallBackInfo();
    return true;
}

bool CCmdRemoveWave::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    // Redo needs the command to be undone and the campaign to hold, under this id, the very wave
    // Undo put back.
    if (m_removed || m_pCampaign->FindWave(m_waveId) != m_pWave)
        return false;
    ApplyRemovals(true);
    m_wave = m_pCampaign->RemoveWave(m_waveId);
    RestoreWaveOrders(m_ordersAfter, *m_pCampaign);
    m_countersAfter.Restore(*m_pCampaign);
    m_removed = true;
    record = CreateCallBackInfo();
    return true;
}

QString CCmdRemoveWave::GetName() const
{
    return LoadString(IDS_REMOVE_WAVE);
}

std::unique_ptr<CCallBackInfo> CCmdRemoveWave::CreateCallBackInfo() const
{
    auto record = std::make_unique<CCallBackInfoRemoveWave>(m_waveId);
    // Each moved response also adds its question, so the scope covers the question whose response
    // changed.
    for (const auto& move : m_questionRemovals)
        record->QuestionIds.insert(move.Item->GetQuestionId());
    for (const auto& move : m_modalityRemovals) {
        record->QuestionIds.insert(move.Item->GetQuestionId());
        record->ModalityIds.insert(move.Item->GetModalityId());
    }
    return record;
}

void CCallBackInfoRemoveWave::Describe(CChangeScope& scope) const
{
    AddWave(scope, WaveId);
    scope.Questions.insert(QuestionIds.begin(), QuestionIds.end());
    scope.Responses.insert(ModalityIds.begin(), ModalityIds.end());
}

void CCallBackInfoRemoveWave::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // After Undo the wave is back and focused; otherwise it is gone and the campaign is focused.
    if (phase == EStepPhase::Undone)
        FocusTreeItem(focus, CChangeFocus::SItem::Wave, WaveId);
    else
        FocusTreeItem(focus, CChangeFocus::SItem::Campaign);
}

std::unique_ptr<CMetaRemoveWaveCmd> MakeRemoveWaveCmd(CCampaign* campaign, int waveId)
{
    // A null campaign or an unknown wave id yields no command.
    const CWave* wave = campaign ? campaign->FindWave(waveId) : nullptr;
    if (!wave)
        return nullptr;
    auto composite = std::make_unique<CMetaRemoveWaveCmd>(IDS_REMOVE_WAVE, waveId);
    // Volumes are queued from last to first, and the wave after them, because CCmdRemoveWave
    // refuses a wave that still has volumes.
    for (int v = wave->GetVolumeCount() - 1; v >= 0; --v)
        composite->AddCmd(
            std::make_unique<CCmdRemoveVolume>(campaign, wave->GetVolume(v)->GetVolumeId()));
    composite->AddCmd(std::make_unique<CCmdRemoveWave>(campaign, waveId));
    return composite;
}
