// The lookups of a volume that walk the volume tree: up through the ancestors, or down through
// the descendants.

#include "model/Campaign.h"
#include "model/Volume.h"

#include <QVarLengthArray>
#include <algorithm>

namespace pelko_wave {

namespace {

template <typename Volumes> bool Contains(const Volumes& volumes, const CVolume* volume)
{
    return std::find(volumes.begin(), volumes.end(), volume) != volumes.end();
}

// This volume alone, or with its ancestors as GetAncestry gives them, held in place for the
// usual depths of a volume tree.
using Walk = QVarLengthArray<CVolume*, 16>;

Walk WalkOf(const CVolume& volume, bool inherited)
{
    Walk walk;
    CVolume* current = const_cast<CVolume*>(&volume);
    walk.push_back(current);
    if (!inherited)
        return walk;
    while (!current->IsRoot() && current->GetParent() && !Contains(walk, current->GetParent())) {
        current = current->GetParent();
        walk.push_back(current);
    }
    return walk;
}

// The key or value a candidate holds: a matching's text is pointed at, a number held.
const QString& Held(const QString* text)
{
    return *text;
}

int Held(int number)
{
    return number;
}

// Enters the (key, value) candidates, in the order given, whose key the map does not hold yet,
// the first of equal keys winning: what inserting each in turn when absent gives, with one
// search per key and none at all into a map that starts empty.
template <typename Key, typename T, typename Candidates>
void InsertFirstOfEach(QMap<Key, T>& map, Candidates& candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return Held(a.first) < Held(b.first); });
    const bool wasEmpty = map.isEmpty();
    for (auto c = candidates.begin(); c != candidates.end(); ++c) {
        if (c != candidates.begin() && !(Held(std::prev(c)->first) < Held(c->first)))
            continue;
        const Key& key = Held(c->first);
        if (wasEmpty) {
            map.insert(map.cend(), key, Held(c->second));
            continue;
        }
        const auto at = map.lowerBound(key);
        if (at == map.end() || key < at.key())
            map.insert(at, key, Held(c->second));
    }
}

// Whether the matching's range, StartVolumeID to EndVolumeID in campaign order, covers the volume.
template <typename Matching>
bool IsRangeValidFor(const CCampaign& campaign, const Matching& matching, int volumeId)
{
    if (matching.GetEndVolumeId() != volumeId &&
        !campaign.IsVolumeBefore(volumeId, matching.GetEndVolumeId()))
        return false;
    if (matching.GetStartVolumeId() == volumeId)
        return true;
    return campaign.IsVolumeBefore(matching.GetStartVolumeId(), volumeId);
}

// Ends the matching at the volume, noting its end before (the first time only) and after.
template <typename Matching>
void EndAt(Matching& matching, int volumeId, QMap<Matching*, int>& endsBefore,
           QMap<Matching*, int>& endsAfter)
{
    const auto before = endsBefore.lowerBound(&matching);
    if (before == endsBefore.end() || before.key() != &matching)
        endsBefore.insert(before, &matching, matching.GetEndVolumeId());
    matching.SetEndVolumeId(volumeId);
    endsAfter.insert(&matching, volumeId);
}

} // namespace

void CVolume::NoteModalityGroup(int questionId)
{
    if (questionId < 0)
        return;
    const size_t word = size_t(questionId) >> 6;
    if (word >= m_modalityGroupBits.size()) {
        // The bits reach only as far as the groups justify, so that one huge id in a file makes
        // no huge table: the ids beyond are looked up in the hash. They widen by half at least
        // each time, so that the groups are walked for the ids newly reached a few times in all,
        // however a file spreads its ids.
        const size_t bound = 16 + 2 * size_t(m_modalityMatchingsByQuestion.size());
        const size_t covered = m_modalityGroupBits.size();
        const size_t reach = std::max(word + 1, covered + covered / 2);
        if (reach > bound)
            return;
        m_modalityGroupBits.resize(reach, 0);
        // The groups of ids the bits now reach, made while they reached less, get theirs.
        for (auto it = m_modalityMatchingsByQuestion.cbegin();
             it != m_modalityMatchingsByQuestion.cend(); ++it) {
            const int id = it.key();
            if (id >= 0 && (size_t(id) >> 6) >= covered &&
                (size_t(id) >> 6) < m_modalityGroupBits.size())
                m_modalityGroupBits[size_t(id) >> 6] |= quint64(1) << (id & 63);
        }
    }
    m_modalityGroupBits[word] |= quint64(1) << (questionId & 63);
}

const CVolume::ModalityMatchingGroup& CVolume::ModalityMatchingsOf(int questionId) const
{
    static const ModalityMatchingGroup none;
    // An id the bits reach has a group only when its bit is set; any other is looked up.
    const size_t word = size_t(questionId) >> 6;
    if (questionId >= 0 && word < m_modalityGroupBits.size() &&
        !((m_modalityGroupBits[word] >> (questionId & 63)) & 1))
        return none;
    const auto group = m_modalityMatchingsByQuestion.constFind(questionId);
    return group == m_modalityMatchingsByQuestion.cend() ? none : *group;
}

bool CVolume::IsQuestionMatchingValidFor(const CCampaign& campaign,
                                         const CQuestionMatching& matching, int volumeId)
{
    return IsRangeValidFor(campaign, matching, volumeId);
}

bool CVolume::IsModalityMatchingValidFor(const CCampaign& campaign,
                                         const CModalityMatching& matching, int volumeId)
{
    return IsRangeValidFor(campaign, matching, volumeId);
}

std::vector<CVolume*> CVolume::GetAncestry() const
{
    // The walk hands out the volumes it passes, this one included, for callers that change
    // their matchings.
    std::vector<CVolume*> ancestry{const_cast<CVolume*>(this)};
    CVolume* volume = ancestry.front();
    while (!volume->IsRoot() && volume->m_parent && !Contains(ancestry, volume->m_parent)) {
        volume = volume->m_parent;
        ancestry.push_back(volume);
    }
    return ancestry;
}

namespace {

// What the lookup finds first (not null), asking this volume, then each ancestor up to the root.
// Used by the hot lookups: it allocates nothing, and a loop in a damaged tree ends it after as
// many steps as the campaign has volumes.
template <typename Lookup>
auto FindUpwards(const CVolume& start, const CCampaign& campaign, Lookup lookup)
    -> decltype(lookup(start))
{
    const int maxSteps = campaign.GetVolumeCount();
    const CVolume* volume = &start;
    for (int step = 0; volume && step <= maxSteps; ++step) {
        if (const auto found = lookup(*volume))
            return found;
        if (volume->IsRoot())
            return nullptr;
        volume = volume->GetParent();
    }
    return nullptr;
}

// The nearest own matching of the item, from the volume up through its ancestors, that is valid
// for the volume v.
template <typename Matching>
Matching* FindValidInherited(const CVolume& start, Matching* (CVolume::*findOwn)(int) const,
                             int itemId, int volumeId)
{
    const CCampaign* campaign = start.GetCampaign();
    if (!campaign)
        return nullptr;
    return FindUpwards(start, *campaign, [&](const CVolume& volume) -> Matching* {
        Matching* matching = (volume.*findOwn)(itemId);
        return matching && IsRangeValidFor(*campaign, *matching, volumeId) ? matching : nullptr;
    });
}

} // namespace

CQuestionMatching* CVolume::FindQuestionMatchingInherited(int questionId, int volumeId) const
{
    return FindValidInherited(*this, &CVolume::FindQuestionMatching, questionId, volumeId);
}

CModalityMatching* CVolume::FindModalityMatchingInherited(int modalityId, int volumeId) const
{
    return FindValidInherited(*this, &CVolume::FindModalityMatching, modalityId, volumeId);
}

bool CVolume::GetQuestionSourceId(int volumeId, int questionId, QString& sourceId,
                                  const std::set<QString>* excluded) const
{
    sourceId.clear();
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return false;
    const CQuestionMatching* found =
        FindUpwards(*this, *campaign, [&](const CVolume& volume) -> const CQuestionMatching* {
            const CQuestionMatching* matching = volume.FindQuestionMatching(questionId);
            const bool usable = matching && IsRangeValidFor(*campaign, *matching, volumeId) &&
                                !(excluded && excluded->count(matching->GetSourceId()));
            return usable ? matching : nullptr;
        });
    if (!found)
        return false;
    sourceId = found->GetSourceId();
    return true;
}

void CVolume::CollectModalitySourceIds(int volumeId, int questionId, QMap<int, QString>& sourceIds,
                                       bool inherited) const
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    for (const CVolume* volume : WalkOf(*this, inherited)) {
        for (const CModalityMatching* matching : volume->ModalityMatchingsOf(questionId)) {
            if (!sourceIds.contains(matching->GetModalityId()) &&
                IsModalityMatchingValidFor(*campaign, *matching, volumeId))
                sourceIds.insert(matching->GetModalityId(), matching->GetModalitySourceId());
        }
    }
}

void CVolume::GetModalityIdsBySource(int volumeId, int questionId, QMap<QString, int>& modalityIds,
                                     bool inherited) const
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    QVarLengthArray<std::pair<const QString*, int>, 32> candidates;
    for (const CVolume* volume : WalkOf(*this, inherited)) {
        for (const CModalityMatching* matching : volume->ModalityMatchingsOf(questionId)) {
            if (IsModalityMatchingValidFor(*campaign, *matching, volumeId))
                candidates.push_back({&matching->GetModalitySourceId(), matching->GetModalityId()});
        }
    }
    InsertFirstOfEach(modalityIds, candidates);
}

bool CVolume::FindQuestionIdBySource(int volumeId, const QString& sourceId, int& questionId,
                                     bool inherited) const
{
    questionId = -1;
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return false;
    for (const CVolume* volume : WalkOf(*this, inherited)) {
        const auto group = volume->m_questionMatchingsBySource.constFind(sourceId);
        if (group == volume->m_questionMatchingsBySource.cend())
            continue;
        for (const CQuestionMatching* matching : *group) {
            if (IsQuestionMatchingValidFor(*campaign, *matching, volumeId)) {
                questionId = matching->GetQuestionId();
                return true;
            }
        }
    }
    return false;
}

void CVolume::CollectQuestionSources(int volumeId, QMap<int, QString>& sources) const
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    std::vector<std::pair<int, const QString*>> candidates;
    for (const CVolume* volume : WalkOf(*this, true)) {
        for (const auto& matching : volume->m_questionMatchings) {
            if (IsQuestionMatchingValidFor(*campaign, *matching, volumeId))
                candidates.emplace_back(matching->GetQuestionId(), &matching->GetSourceId());
        }
    }
    InsertFirstOfEach(sources, candidates);
}

void CVolume::CollectValidQuestionMatchings(int volumeId,
                                            QList<CQuestionMatching*>& matchings) const
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    for (const CVolume* volume : WalkOf(*this, true)) {
        for (const auto& matching : volume->m_questionMatchings) {
            if (IsQuestionMatchingValidFor(*campaign, *matching, volumeId))
                matchings.append(matching.get());
        }
    }
}

void CVolume::CollectValidModalityMatchings(int volumeId,
                                            QList<CModalityMatching*>& matchings) const
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    for (const CVolume* volume : WalkOf(*this, true)) {
        for (const auto& matching : volume->m_modalityMatchings) {
            if (IsModalityMatchingValidFor(*campaign, *matching, volumeId))
                matchings.append(matching.get());
        }
    }
}

void CVolume::CollectModalityMatchingsOfQuestion(int volumeId, int questionId,
                                                 QList<CModalityMatching*>& matchings,
                                                 bool inherited) const
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    for (const CVolume* volume : WalkOf(*this, inherited)) {
        for (CModalityMatching* matching : volume->ModalityMatchingsOf(questionId)) {
            if (IsModalityMatchingValidFor(*campaign, *matching, volumeId))
                matchings.append(matching);
        }
    }
}

void CVolume::CollectMatchedQuestionIds(int volumeId, std::set<int>& questionIds) const
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    std::vector<int> ids;
    for (const CVolume* volume : WalkOf(*this, true)) {
        for (const auto& matching : volume->m_questionMatchings) {
            if (IsQuestionMatchingValidFor(*campaign, *matching, volumeId))
                ids.push_back(matching->GetQuestionId());
        }
    }
    // In rising order each goes in behind the one before, without a search.
    std::sort(ids.begin(), ids.end());
    for (const int id : ids)
        questionIds.insert(questionIds.end(), id);
}

void CVolume::CollectMatchedSourceCodes(int volumeId, QMap<QString, int>& sourceCodes) const
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    std::vector<std::pair<const QString*, int>> candidates;
    for (const CVolume* volume : WalkOf(*this, true)) {
        for (const auto& matching : volume->m_questionMatchings) {
            if (IsQuestionMatchingValidFor(*campaign, *matching, volumeId))
                candidates.emplace_back(&matching->GetSourceId(), matching->GetQuestionId());
        }
    }
    InsertFirstOfEach(sourceCodes, candidates);
}

void CVolume::CollectModalityMatchingsInSubtree(int volumeId, int questionId,
                                                QList<CModalityMatching*>& matchings,
                                                bool descend) const
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    // Downwards, each volume once, so that a damaged tree with a loop still ends.
    std::vector<const CVolume*> visited;
    std::vector<std::pair<const CVolume*, int>> pending{{this, volumeId}};
    for (size_t next = 0; next < pending.size(); ++next) {
        const auto [volume, validFor] = pending[next];
        if (Contains(visited, volume))
            continue;
        visited.push_back(volume);
        for (CModalityMatching* matching : volume->ModalityMatchingsOf(questionId)) {
            if (IsModalityMatchingValidFor(*campaign, *matching, validFor))
                matchings.append(matching);
        }
        if (!descend)
            break;
        for (const CVolume* child : volume->m_childVolumes)
            pending.emplace_back(child, child->GetVolumeId());
    }
}

int CVolume::FindLatestVolumeBefore(int volumeId) const
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return m_volumeId;
    int latest = -1;
    std::vector<const CVolume*> visited;
    std::vector<const CVolume*> pending{this};
    while (!pending.empty()) {
        const CVolume* volume = pending.back();
        pending.pop_back();
        if (Contains(visited, volume))
            continue;
        visited.push_back(volume);
        const int id = volume->GetVolumeId();
        if (campaign->IsVolumeBefore(id, volumeId) &&
            (latest == -1 || campaign->IsVolumeBefore(latest, id)))
            latest = id;
        for (const CVolume* child : volume->m_childVolumes)
            pending.push_back(child);
    }
    return latest;
}

void CVolume::EndQuestionMatchingsAt(int volumeId, const std::set<int>& questionIds,
                                     QMap<CQuestionMatching*, int>& questionEndsBefore,
                                     QMap<CQuestionMatching*, int>& questionEndsAfter,
                                     QMap<CModalityMatching*, int>& modalityEndsBefore,
                                     QMap<CModalityMatching*, int>& modalityEndsAfter)
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    for (CVolume* volume : WalkOf(*this, true)) {
        // Each question's matching through the index when the volume matches no question twice;
        // otherwise every matching, so that none of a repeated question is missed.
        const bool oneEach =
            volume->m_questionMatchingIndex.size() == qsizetype(volume->m_questionMatchings.size());
        if (oneEach && questionIds.size() < volume->m_questionMatchings.size()) {
            for (const int questionId : questionIds) {
                CQuestionMatching* matching = volume->FindQuestionMatching(questionId);
                if (matching && IsQuestionMatchingValidFor(*campaign, *matching, volumeId))
                    EndAt(*matching, volumeId, questionEndsBefore, questionEndsAfter);
            }
        } else {
            for (const auto& matching : volume->m_questionMatchings) {
                if (questionIds.count(matching->GetQuestionId()) &&
                    IsQuestionMatchingValidFor(*campaign, *matching, volumeId))
                    EndAt(*matching, volumeId, questionEndsBefore, questionEndsAfter);
            }
        }
        for (const int questionId : questionIds) {
            for (CModalityMatching* matching : volume->ModalityMatchingsOf(questionId)) {
                if (IsModalityMatchingValidFor(*campaign, *matching, volumeId))
                    EndAt(*matching, volumeId, modalityEndsBefore, modalityEndsAfter);
            }
        }
    }
}

void CVolume::EndModalityMatchingsAt(int volumeId, int questionId, const std::set<int>& modalityIds,
                                     QMap<CModalityMatching*, int>& endsBefore,
                                     QMap<CModalityMatching*, int>& endsAfter)
{
    const CCampaign* campaign = GetCampaign();
    if (!campaign)
        return;
    for (CVolume* volume : WalkOf(*this, true)) {
        for (CModalityMatching* matching : volume->ModalityMatchingsOf(questionId)) {
            if (modalityIds.count(matching->GetModalityId()) &&
                IsModalityMatchingValidFor(*campaign, *matching, volumeId))
                EndAt(*matching, volumeId, endsBefore, endsAfter);
        }
    }
}

} // namespace pelko_wave
