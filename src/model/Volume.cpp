/*
 * Builds, copies and edits a volume: its questionnaire slot, its borrowed child list, and the
 * question and response matchings it owns. Each kind of matching lives in three structures kept in
 * step: an owning array, a CIdIndex from item id to position, and a hash grouping raw pointers by
 * source id or by question id. Adding appends to all three. Every removal takes the matching out
 * of the array and index first, then out of its group, and hands ownership to the caller. Response
 * matchings also set the question's bit, which ModalityMatchingsOf reads before it searches the
 * hash.
 */
#include "model/Volume.h"

#include "model/Campaign.h"
#include "model/IndexedArrays.h"
#include "model/Wave.h"
#include "questionnaire/Questionnaire.h"

#include <algorithm>

namespace pelko_wave {

CVolume::CVolume() : m_questionnaire(std::make_unique<qnr::CQuestionnaire>()) {}

// The group hashes and the group bits are left empty here. They are filled again by the Add calls
// below, so they point at the copy's own matchings and not at the other volume's.
CVolume::CVolume(const CVolume& other)
    : m_volumeId(other.m_volumeId)
    , m_name(other.m_name)
    , m_waveId(other.m_waveId)
    , m_inheritsFromVolumeId(other.m_inheritsFromVolumeId)
    , m_sourceType(other.m_sourceType)
    , m_isMatchingStrict(other.m_isMatchingStrict)
    , m_questionMatchingMethods(other.m_questionMatchingMethods)
    , m_responseMatchingMethods(other.m_responseMatchingMethods)
    , m_isMainVolume(other.m_isMainVolume)
    , m_interviewMergeMethod(other.m_interviewMergeMethod)
    , m_mainVolumeLinkQuestionId(other.m_mainVolumeLinkQuestionId)
    , m_thisVolumeLinkQuestionId(other.m_thisVolumeLinkQuestionId)
    , m_status(other.m_status)
    , m_metaData(other.m_metaData)
    , m_caseData(other.m_caseData)
    , m_caseSensitiveMatching(other.m_caseSensitiveMatching)
    , m_matchUsingAncestorValues(other.m_matchUsingAncestorValues)
    , m_questionIndex(other.m_questionIndex)
    , m_questionnaire(std::make_unique<qnr::CQuestionnaire>())
    , m_wave(other.m_wave)
{
    for (const auto& matching : other.m_questionMatchings)
        AddQuestionMatching(std::make_unique<CQuestionMatching>(*matching));
    for (const auto& matching : other.m_modalityMatchings)
        AddModalityMatching(std::make_unique<CModalityMatching>(*matching));
}

CVolume::~CVolume()
{
    m_wave = nullptr;
}

std::unique_ptr<qnr::CQuestionnaire>
CVolume::ReplaceQuestionnaire(std::unique_ptr<qnr::CQuestionnaire> questionnaire)
{
    // Swapping in a fresh object when given null keeps m_questionnaire non-null, which
    // GetQuestionnaire's dereference relies on.
    if (!questionnaire)
        questionnaire = std::make_unique<qnr::CQuestionnaire>();
    std::swap(questionnaire, m_questionnaire);
    return questionnaire;
}

void CVolume::SetVolumeId(int id)
{
    // Setting the same id again does not notify the wave.
    if (m_volumeId == id)
        return;
    m_volumeId = id;
    // The campaign finds its volumes by id and orders them by position.
    if (m_wave)
        m_wave->VolumesChanged();
}

void CVolume::AddChildVolume(CVolume* child)
{
    m_childVolumes.push_back(child);
}

void CVolume::InsertChildVolume(int position, CVolume* child)
{
    // For example, position 7 with three children appends at 3, and -1 inserts at the front.
    position = std::clamp(position, 0, GetChildVolumeCount());
    m_childVolumes.insert(m_childVolumes.begin() + position, child);
}

int CVolume::FindChildVolumeIndex(int volumeId) const
{
    for (size_t i = 0; i < m_childVolumes.size(); ++i) {
        if (m_childVolumes[i]->GetVolumeId() == volumeId)
            return int(i);
    }
    return -1;
}

CVolume* CVolume::RemoveChildVolume(int volumeId)
{
    const auto it = std::find_if(m_childVolumes.begin(), m_childVolumes.end(),
                                 [volumeId](const CVolume* v) { return v->GetVolumeId() == volumeId; });
    // Only the first child with that id is taken out. The child is borrowed, so it is handed back,
    // not deleted.
    if (it == m_childVolumes.end())
        return nullptr;
    CVolume* child = *it;
    m_childVolumes.erase(it);
    return child;
}

CVolume* CVolume::GetChildVolumeAt(int i) const
{
    return i >= 0 && i < GetChildVolumeCount() ? m_childVolumes[size_t(i)] : nullptr;
}

CCampaign* CVolume::GetCampaign() const
{
    // Null until the volume is added to a wave.
    return m_wave ? m_wave->GetCampaign() : nullptr;
}

namespace {

// The ids by which a volume finds its matchings.
int IdOf(const CQuestionMatching& matching)
{
    return matching.GetQuestionId();
}

int IdOf(const CModalityMatching& matching)
{
    return matching.GetModalityId();
}

// A generic lambda wraps the IdOf overloads so that they can be passed as a single callable to the
// indexed-array templates, which an overload set cannot be.
constexpr auto kIdOf = [](const auto& matching) { return IdOf(matching); };

// The key under which a volume groups its matchings: question matchings by source id, response
// matchings by question id.
const QString& GroupOf(const CQuestionMatching& matching)
{
    return matching.GetSourceId();
}

int GroupOf(const CModalityMatching& matching)
{
    return matching.GetQuestionId();
}

template <typename Key, typename Members, typename Matching>
void Group(QHash<Key, Members>& groups, Matching* matching)
{
    // operator[] creates the group on first use. Appending keeps each group in array order as long
    // as matchings are appended to the array too.
    groups[GroupOf(*matching)].push_back(matching);
}

// Takes the matching out of its group, which keeps the others in their order.
template <typename Key, typename Members, typename Matching>
void Ungroup(QHash<Key, Members>& groups, const Matching* matching)
{
    const auto group = groups.find(GroupOf(*matching));
    if (group == groups.end())
        return;
    Members& members = *group;
    const auto member = std::find(members.begin(), members.end(), matching);
    if (member != members.end())
        members.erase(member);
    // Empty groups are dropped, so the hash holds only keys that still have matchings.
    if (members.empty())
        groups.erase(group);
}

template <typename Key, typename Members, typename Matching>
std::unique_ptr<Matching> Ungrouped(QHash<Key, Members>& groups, std::unique_ptr<Matching> matching)
{
    // A null result from a failed take passes through, leaving the groups untouched.
    if (matching)
        Ungroup(groups, matching.get());
    return matching;
}

// After many matchings were taken out at once: the groups of those that stay, made again when
// that is cheaper than taking the others out one by one.
template <typename Key, typename Members, typename Matching>
std::vector<std::unique_ptr<Matching>>
Ungrouped(QHash<Key, Members>& groups, const std::vector<std::unique_ptr<Matching>>& staying,
          std::vector<std::unique_ptr<Matching>> matchings)
{
    // The staying array is read after TakeWhere has run, since arguments are evaluated before the
    // body. For example, 3 taken and 100 staying costs three Ungroup calls, while 60 taken and 40
    // staying rebuilds every group from the 40, in array order.
    if (matchings.size() < staying.size()) {
        for (const auto& matching : matchings)
            Ungroup(groups, matching.get());
    } else {
        groups.clear();
        for (const auto& matching : staying)
            Group(groups, matching.get());
    }
    return matchings;
}

// Takes that very matching out of the list; null when the list does not hold it.
template <typename Matching>
std::unique_ptr<Matching> TakeMatching(std::vector<std::unique_ptr<Matching>>& matchings,
                                       CIdIndex& index, const Matching* matching)
{
    const auto it = std::find_if(matchings.begin(), matchings.end(),
                                 [matching](const auto& m) { return m.get() == matching; });
    // A null or foreign pointer finds nothing, and the index is left as it was.
    if (!matching || it == matchings.end())
        return nullptr;
    return TakeIndexed(matchings, index, int(it - matchings.begin()), kIdOf);
}

} // namespace

int CVolume::AddQuestionMatching(std::unique_ptr<CQuestionMatching> matching)
{
    // The id and the grouping are taken before the pointer is moved into the array; the raw
    // pointer in the group stays valid because the array then owns the object. The matching must
    // not be null.
    const int questionId = matching->GetQuestionId();
    Group(m_questionMatchingsBySource, matching.get());
    return AppendIndexed(m_questionMatchings, m_questionMatchingIndex, questionId,
                         std::move(matching));
}

CQuestionMatching* CVolume::FindQuestionMatching(int questionId) const
{
    return ElementById(m_questionMatchings, m_questionMatchingIndex, questionId);
}

std::unique_ptr<CQuestionMatching> CVolume::RemoveQuestionMatching(int questionId)
{
    return Ungrouped(m_questionMatchingsBySource,
                     TakeById(m_questionMatchings, m_questionMatchingIndex, questionId, kIdOf));
}

std::unique_ptr<CQuestionMatching> CVolume::RemoveQuestionMatching(const CQuestionMatching* matching)
{
    return Ungrouped(m_questionMatchingsBySource,
                     TakeMatching(m_questionMatchings, m_questionMatchingIndex, matching));
}

std::vector<std::unique_ptr<CQuestionMatching>>
CVolume::RemoveQuestionMatchings(const QSet<const CQuestionMatching*>& matchings)
{
    return Ungrouped(m_questionMatchingsBySource, m_questionMatchings,
                     TakeWhere(
                         m_questionMatchings, m_questionMatchingIndex,
                         [&matchings](const CQuestionMatching& matching) {
                             // Membership is by address, so an equal matching held elsewhere never
                             // matches.
                             return matchings.contains(&matching);
                         },
                         kIdOf));
}

int CVolume::AddModalityMatching(std::unique_ptr<CModalityMatching> matching)
{
    const int modalityId = matching->GetModalityId();
    // The bit must be set before the group is visible. A question the bits reach whose bit is
    // clear is reported as having no group, without a look into the hash.
    NoteModalityGroup(matching->GetQuestionId());
    Group(m_modalityMatchingsByQuestion, matching.get());
    return AppendIndexed(m_modalityMatchings, m_modalityMatchingIndex, modalityId,
                         std::move(matching));
}

void CVolume::ReserveModalityMatchings(int count, int questions)
{
    m_modalityMatchings.reserve(m_modalityMatchings.size() + size_t(count));
    m_modalityMatchingIndex.Reserve(count);
    // Both counts are added to what is already held.
    m_modalityMatchingsByQuestion.reserve(m_modalityMatchingsByQuestion.size() + questions);
}

CModalityMatching* CVolume::FindModalityMatching(int modalityId) const
{
    return ElementById(m_modalityMatchings, m_modalityMatchingIndex, modalityId);
}

std::unique_ptr<CModalityMatching> CVolume::RemoveModalityMatching(int modalityId)
{
    return Ungrouped(m_modalityMatchingsByQuestion,
                     TakeById(m_modalityMatchings, m_modalityMatchingIndex, modalityId, kIdOf));
}

std::unique_ptr<CModalityMatching> CVolume::RemoveModalityMatching(int questionId, int modalityId)
{
    const CModalityMatching* matching = FindModalityMatching(modalityId);
    // Response 7 matched under question 3, asked for as (4, 7), gives null and removes nothing.
    if (!matching || matching->GetQuestionId() != questionId)
        return nullptr;
    return RemoveModalityMatching(matching);
}

std::unique_ptr<CModalityMatching> CVolume::RemoveModalityMatching(const CModalityMatching* matching)
{
    return Ungrouped(m_modalityMatchingsByQuestion,
                     TakeMatching(m_modalityMatchings, m_modalityMatchingIndex, matching));
}

std::vector<std::unique_ptr<CModalityMatching>>
CVolume::RemoveModalityMatchings(const QSet<const CModalityMatching*>& matchings)
{
    return Ungrouped(m_modalityMatchingsByQuestion, m_modalityMatchings,
                     TakeWhere(
                         m_modalityMatchings, m_modalityMatchingIndex,
                         [&matchings](const CModalityMatching& matching) {
                             return matchings.contains(&matching);
                         },
                         kIdOf));
}

} // namespace pelko_wave
