/*
 * Keeps what a matching command changed so the change can be undone and redone in the same state.
 * Free helpers in the anonymous namespace move matchings between volumes and SKept entries; each
 * member function only picks the question or modality list or map. While Do runs, Add and Remove
 * move matchings at once and note them, SetEnd and SetStart write the new value and keep the first
 * old one, and Merge absorbs what a walk of the volume tree changed. Undo writes back the old ends
 * and starts, takes made matchings out, and returns removed ones in reverse order. Redo mirrors
 * this, setting ends and starts last.
 */
#include "commands/MatchingChanges.h"

#include "model/Campaign.h"
#include "reconcile/VolumeTreeRechecks.h"

#include <QHash>
#include <QSet>
#include <map>

using namespace pelko_wave;

namespace {

// The overloads of TakeFrom, TakeAllFrom and PutInto pick the volume call for each matching kind,
// so that one template body serves question and response matchings.
std::unique_ptr<CQuestionMatching> TakeFrom(CVolume& volume, const CQuestionMatching* matching)
{
    return volume.RemoveQuestionMatching(matching);
}
std::unique_ptr<CModalityMatching> TakeFrom(CVolume& volume, const CModalityMatching* matching)
{
    return volume.RemoveModalityMatching(matching);
}
void PutInto(CVolume& volume, std::unique_ptr<CQuestionMatching> matching)
{
    volume.AddQuestionMatching(std::move(matching));
}
void PutInto(CVolume& volume, std::unique_ptr<CModalityMatching> matching)
{
    volume.AddModalityMatching(std::move(matching));
}

// Out of the volume its VolumeID names (or the given holder) and into the entry.
template <class Kept> bool TakeOut(CCampaign& campaign, Kept& kept, CVolume* holder = nullptr)
{
    // An entry that already owns its matching is out of the model, so there is nothing to take and
    // the call counts as a success.
    if (kept.Owned)
        return true;
    // The volume its VolumeID names is tried first. An empty result from that volume falls through
    // to holder, the volume the caller says holds the matching.
    if (CVolume* volume = campaign.FindVolume(kept.Matching->GetVolumeId()))
        kept.Owned = TakeFrom(*volume, kept.Matching);
    if (!kept.Owned && holder)
        kept.Owned = TakeFrom(*holder, kept.Matching);
    // Success means the entry now owns the matching. When neither volume gave it up, Owned stays
    // null and the caller notes nothing.
    return kept.Owned != nullptr;
}

std::vector<std::unique_ptr<CQuestionMatching>>
TakeAllFrom(CVolume& volume, const QSet<const CQuestionMatching*>& matchings)
{
    return volume.RemoveQuestionMatchings(matchings);
}
std::vector<std::unique_ptr<CModalityMatching>>
TakeAllFrom(CVolume& volume, const QSet<const CModalityMatching*>& matchings)
{
    return volume.RemoveModalityMatchings(matchings);
}

// Takes every entry's matching out of the volume its VolumeID names, in one pass over each
// volume's matchings however many it loses: a reconciliation taken back may cut thousands out of
// one volume.
template <class M, class Kept> void TakeAllOut(CCampaign& campaign, std::vector<Kept>& entries)
{
    // Matchings are grouped by volume so each volume is asked once. The hash finds, by address,
    // the entry of each matching a volume hands back.
    std::map<CVolume*, QSet<const M*>> byVolume;
    QHash<const M*, Kept*> byMatching;
    for (Kept& kept : entries) {
        // Entries that already own their matching are out of the model and are left as they are.
        if (kept.Owned)
            continue;
        if (CVolume* volume = campaign.FindVolume(kept.Matching->GetVolumeId())) {
            byVolume[volume].insert(kept.Matching);
            byMatching.insert(kept.Matching, &kept);
        }
    }
    for (auto& [volume, matchings] : byVolume) {
        for (auto& matching : TakeAllFrom(*volume, matchings))
            byMatching.value(matching.get())->Owned = std::move(matching);
    }
}

template <class Kept> void PutBack(CCampaign& campaign, Kept& kept)
{
    // An entry without Owned has its matching in the model already, so there is nothing to put
    // back.
    if (!kept.Owned)
        return;
    // When the volume its VolumeID names is gone, the entry keeps ownership and the matching stays
    // with the command.
    if (CVolume* volume = campaign.FindVolume(kept.Matching->GetVolumeId()))
        PutInto(*volume, std::move(kept.Owned));
}

// Puts the new matching into its volume and notes it among the made ones.
template <class M, class Kept>
M* AddMade(CCampaign& campaign, std::unique_ptr<M> matching, std::vector<Kept>& made)
{
    // The entry starts out owning the new matching, and PutBack then hands it to its volume.
    // Matching keeps the address after the move, which is the value returned.
    Kept kept;
    kept.Matching = matching.get();
    kept.Owned = std::move(matching);
    PutBack(campaign, kept);
    made.push_back(std::move(kept));
    return made.back().Matching;
}

// Takes the matching out of its volume and notes it among the removed ones.
template <class M, class Kept>
bool RemoveKept(CCampaign& campaign, M* matching, CVolume* holder, std::vector<Kept>& removed)
{
    // When the take fails, no entry is noted, so Undo and Redo never touch that matching.
    Kept kept;
    kept.Matching = matching;
    if (!TakeOut(campaign, kept, holder))
        return false;
    removed.push_back(std::move(kept));
    return true;
}

template <class M> void NoteEnd(M& matching, int end, QMap<M*, int>& before, QMap<M*, int>& after)
{
    // Only the first change of a matching keeps its old value, so several changes in one command
    // still undo to the start. For example, an end moved from 5 to 7 and then to 9 keeps 5 as
    // before and 9 as after.
    if (!before.contains(&matching))
        before.insert(&matching, matching.GetEndVolumeId());
    matching.SetEndVolumeId(end);
    after.insert(&matching, end);
}

template <class M>
void NoteStart(M& matching, int start, QMap<M*, int>& before, QMap<M*, int>& after)
{
    if (!before.contains(&matching))
        before.insert(&matching, matching.GetStartVolumeId());
    matching.SetStartVolumeId(start);
    after.insert(&matching, start);
}

// Writes each kept value into the matching it is keyed by. The keys are pointers, so the map is
// walked in address order; the order does not matter because each key is written once.
template <class M> void ApplyEnds(const QMap<M*, int>& ends)
{
    for (auto it = ends.cbegin(); it != ends.cend(); ++it)
        it.key()->SetEndVolumeId(it.value());
}

template <class M> void ApplyStarts(const QMap<M*, int>& starts)
{
    for (auto it = starts.cbegin(); it != starts.cend(); ++it)
        it.key()->SetStartVolumeId(it.value());
}

// Turns the matchings that a tree walk already took out of their volumes into owned entries. The
// source vector then holds only emptied pointers, so it is cleared.
template <class M, class Kept>
void KeepRemoved(std::vector<std::unique_ptr<M>>& removed, std::vector<Kept>& into)
{
    for (std::unique_ptr<M>& matching : removed) {
        Kept kept;
        kept.Matching = matching.get();
        kept.Owned = std::move(matching);
        into.push_back(std::move(kept));
    }
    removed.clear();
}

// Earlier old values win and later new values overwrite. For example, before {m:5} and after
// {m:7}, merged with a walk's before {m:7} and after {m:9}, give before {m:5} and after {m:9}.
template <class M>
void MergeEnds(QMap<M*, int>& before, QMap<M*, int>& after, const QMap<M*, int>& laterBefore,
               const QMap<M*, int>& laterAfter)
{
    for (auto it = laterBefore.cbegin(); it != laterBefore.cend(); ++it) {
        if (!before.contains(it.key()))
            before.insert(it.key(), it.value());
    }
    after.insert(laterAfter);
}

// The copy keeps the original's end and everything else the copy constructor takes over. Only the
// owning volume and the start are moved to the given volume.
template <class M> std::unique_ptr<M> CopyMatchingToVolume(const M& matching, const CVolume& volume)
{
    auto copy = std::make_unique<M>(matching);
    copy->SetVolumeId(volume.GetVolumeId());
    copy->SetStartVolumeId(volume.GetVolumeId());
    return copy;
}

} // namespace

std::unique_ptr<CQuestionMatching> CopyToVolume(const CQuestionMatching& matching,
                                                const CVolume& volume)
{
    return CopyMatchingToVolume(matching, volume);
}

std::unique_ptr<CModalityMatching> CopyToVolume(const CModalityMatching& matching,
                                                const CVolume& volume)
{
    return CopyMatchingToVolume(matching, volume);
}

// Defined here, where the matching types are complete, which the destructor of std::unique_ptr
// inside SKept needs.
CMatchingChanges::CMatchingChanges() = default;
CMatchingChanges::~CMatchingChanges() = default;

CQuestionMatching* CMatchingChanges::Add(CCampaign& campaign,
                                         std::unique_ptr<CQuestionMatching> matching)
{
    return AddMade(campaign, std::move(matching), m_madeQuestions);
}

CModalityMatching* CMatchingChanges::Add(CCampaign& campaign,
                                         std::unique_ptr<CModalityMatching> matching)
{
    return AddMade(campaign, std::move(matching), m_madeModalities);
}

bool CMatchingChanges::Remove(CCampaign& campaign, CQuestionMatching* matching, CVolume* holder)
{
    return RemoveKept(campaign, matching, holder, m_removedQuestions);
}

bool CMatchingChanges::Remove(CCampaign& campaign, CModalityMatching* matching, CVolume* holder)
{
    return RemoveKept(campaign, matching, holder, m_removedModalities);
}

void CMatchingChanges::SetEnd(CQuestionMatching& matching, int endVolumeId)
{
    NoteEnd(matching, endVolumeId, m_questionEndsBefore, m_questionEndsAfter);
}

void CMatchingChanges::SetEnd(CModalityMatching& matching, int endVolumeId)
{
    NoteEnd(matching, endVolumeId, m_modalityEndsBefore, m_modalityEndsAfter);
}

void CMatchingChanges::SetStart(CQuestionMatching& matching, int startVolumeId)
{
    NoteStart(matching, startVolumeId, m_questionStartsBefore, m_questionStartsAfter);
}

void CMatchingChanges::SetStart(CModalityMatching& matching, int startVolumeId)
{
    NoteStart(matching, startVolumeId, m_modalityStartsBefore, m_modalityStartsAfter);
}

void CMatchingChanges::Merge(SVolumeTreeChanges&& changes)
{
    MergeEnds(m_questionEndsBefore, m_questionEndsAfter, changes.QuestionEndsBefore,
              changes.QuestionEndsAfter);
    MergeEnds(m_modalityEndsBefore, m_modalityEndsAfter, changes.ModalityEndsBefore,
              changes.ModalityEndsAfter);
    KeepRemoved(changes.RemovedQuestionMatchings, m_removedQuestions);
    KeepRemoved(changes.RemovedModalityMatchings, m_removedModalities);
    // The struct was moved from, so it is reset to leave the caller an empty record instead of
    // half-emptied maps.
    changes = SVolumeTreeChanges();
}

void CMatchingChanges::Undo(CCampaign& campaign)
{
    // Old ends and starts are written through pointers that stay valid wherever the matching is
    // owned. Removed entries then go back in reverse order of their removal.
    ApplyEnds(m_questionEndsBefore);
    ApplyEnds(m_modalityEndsBefore);
    ApplyStarts(m_questionStartsBefore);
    ApplyStarts(m_modalityStartsBefore);
    TakeAllOut<CModalityMatching>(campaign, m_madeModalities);
    TakeAllOut<CQuestionMatching>(campaign, m_madeQuestions);
    for (auto it = m_removedQuestions.rbegin(); it != m_removedQuestions.rend(); ++it)
        PutBack(campaign, *it);
    for (auto it = m_removedModalities.rbegin(); it != m_removedModalities.rend(); ++it)
        PutBack(campaign, *it);
}

void CMatchingChanges::Redo(CCampaign& campaign)
{
    // Mirror of Undo: the removed matchings come out and the made ones go back in the order they
    // were made. The new ends and starts are written last.
    TakeAllOut<CModalityMatching>(campaign, m_removedModalities);
    TakeAllOut<CQuestionMatching>(campaign, m_removedQuestions);
    for (auto& kept : m_madeQuestions)
        PutBack(campaign, kept);
    for (auto& kept : m_madeModalities)
        PutBack(campaign, kept);
    ApplyEnds(m_questionEndsAfter);
    ApplyEnds(m_modalityEndsAfter);
    ApplyStarts(m_questionStartsAfter);
    ApplyStarts(m_modalityStartsAfter);
}

bool CMatchingChanges::IsEmpty() const
{
    // Only the before maps are checked, because NoteEnd and NoteStart add a before entry whenever
    // they add an after one.
    return m_madeQuestions.empty() && m_madeModalities.empty() && m_removedQuestions.empty() &&
           m_removedModalities.empty() && m_questionEndsBefore.isEmpty() &&
           m_modalityEndsBefore.isEmpty() && m_questionStartsBefore.isEmpty() &&
           m_modalityStartsBefore.isEmpty();
}
