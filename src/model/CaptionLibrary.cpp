/*
 * Builds the caption-library nodes and the routines that copy, adopt and free whole sets of them.
 * Groups own their captions through unique_ptr, and libraries only hold group pointers plus a
 * state per caption, keyed by caption pointer. Those pointer keys do not carry over to copies, so
 * the copy constructors match nodes by GUID instead. CopyCaptionLibraries builds editable copies,
 * AdoptCaptionLibraries moves them into the owner's lists, and FreeCaptionLibraries deletes
 * libraries before groups.
 */
#include "model/CaptionLibrary.h"

#include <algorithm>

namespace pelko_wave {

bool ParseGuidText(const QString& text, GUID& guid)
{
    QString plain = text.trimmed();
    // Braces are stripped only as a pair: "{x}" becomes "x", while "{x" goes to ParseGuid
    // unchanged.
    if (plain.startsWith(QLatin1Char('{')) && plain.endsWith(QLatin1Char('}')))
        plain = plain.mid(1, plain.size() - 2);
    return ParseGuid(plain, guid);
}

QString GuidToPlainText(const GUID& guid)
{
    QString text;
    if (!GuidToText(guid, text))
        return QString();
    // Drops the first and last character of GuidToText's output; a failed conversion gives an
    // empty string instead.
    return text.mid(1, text.size() - 2);
}

// Nodes -----------------------------------------------------------------------------------------

CCaptionLibraryBase::CCaptionLibraryBase(int kind) : m_kind(kind)
{
    CreateGuid(m_guid);
}

CCaptionLibraryBase::CCaptionLibraryBase(int kind, const QString& guidText) : m_kind(kind)
{
    if (!ParseGuidText(guidText, m_guid))
        CreateGuid(m_guid);
}

QString CCaptionLibraryBase::GetGuidText() const
{
    return GuidToPlainText(m_guid);
}

CResponseCaption::CResponseCaption(const QString& text, CResponseCaptionGroup* group)
    : CCaptionLibraryBase(KIND_CAPTION), m_text(text), m_group(group)
{
}

CResponseCaption::CResponseCaption(const QString& text, CResponseCaptionGroup* group,
                                   const QString& guidText)
    : CCaptionLibraryBase(KIND_CAPTION, guidText), m_text(text), m_group(group)
{
}

// Groups ----------------------------------------------------------------------------------------

CResponseCaptionGroup::CResponseCaptionGroup(const QString& name)
    : CCaptionLibraryBase(KIND_GROUP), m_name(name)
{
}

CResponseCaptionGroup::CResponseCaptionGroup(const QString& name, const QString& guidText)
    : CCaptionLibraryBase(KIND_GROUP, guidText), m_name(name)
{
}

// The base copy keeps the GUID, so the copy can later be matched to its source.
CResponseCaptionGroup::CResponseCaptionGroup(const CResponseCaptionGroup& other)
    : CCaptionLibraryBase(other), m_name(other.m_name), m_baseLabelId(other.m_baseLabelId)
{
    // The copied caption still points at the source group until AddCaption resets its group to
    // this one.
    for (const auto& caption : other.m_captions)
        AddCaption(std::make_unique<CResponseCaption>(*caption));
}

CResponseCaptionGroup::~CResponseCaptionGroup() = default;

CResponseCaption* CResponseCaptionGroup::GetCaptionAt(int i) const
{
    // The range check runs before the size_t cast, so a negative i never becomes a huge index.
    return i >= 0 && i < GetCaptionCount() ? m_captions[size_t(i)].get() : nullptr;
}

CResponseCaption* CResponseCaptionGroup::AddCaption(std::unique_ptr<CResponseCaption> caption)
{
    // The back-pointer is set before the move, because caption is empty afterwards.
    caption->SetGroup(this);
    m_captions.push_back(std::move(caption));
    return m_captions.back().get();
}

bool CResponseCaptionGroup::ContainsCaption(const CResponseCaption* caption) const
{
    return std::any_of(m_captions.begin(), m_captions.end(),
                       [caption](const auto& c) { return c.get() == caption; });
}

std::unique_ptr<CResponseCaption>
CResponseCaptionGroup::RemoveCaption(const CResponseCaption* caption)
{
    const auto it = std::find_if(m_captions.begin(), m_captions.end(),
                                 [caption](const auto& c) { return c.get() == caption; });
    if (it == m_captions.end())
        return nullptr;
    // Ownership moves out before erase, so erase destroys only an empty pointer.
    std::unique_ptr<CResponseCaption> removed = std::move(*it);
    m_captions.erase(it);
    return removed;
}

CResponseCaption* CResponseCaptionGroup::FindCaptionByGuid(const GUID& guid) const
{
    for (const auto& caption : m_captions) {
        if (caption->GetGuid() == guid)
            return caption.get();
    }
    return nullptr;
}

void CResponseCaptionGroup::SetBaseLabelIdText(const QString& guidText)
{
    GUID guid;
    // A failed parse gives a default-constructed GUID rather than whatever ParseGuidText left in
    // guid.
    m_baseLabelId = ParseGuidText(guidText, guid) ? guid : GUID();
}

// Libraries -------------------------------------------------------------------------------------

CResponseLibrary::CResponseLibrary(const QString& name)
    : CCaptionLibraryBase(KIND_LIBRARY), m_name(name)
{
}

CResponseLibrary::CResponseLibrary(const QString& name, const QString& guidText)
    : CCaptionLibraryBase(KIND_LIBRARY, guidText), m_name(name)
{
}

namespace {

CResponseCaptionGroup* FindGroupByGuid(const QList<CResponseCaptionGroup*>& groups,
                                       const GUID& guid)
{
    for (CResponseCaptionGroup* group : groups) {
        if (group->GetGuid() == guid)
            return group;
    }
    return nullptr;
}

} // namespace

CResponseLibrary::CResponseLibrary(const CResponseLibrary& other,
                                   const QList<CResponseCaptionGroup*>& groupCopies)
    : CCaptionLibraryBase(other), m_name(other.m_name)
{
    // Source order is kept, and groups with no copy of the same GUID are dropped.
    for (const CResponseCaptionGroup* group : other.m_groups) {
        if (CResponseCaptionGroup* copy = FindGroupByGuid(groupCopies, group->GetGuid()))
            m_groups.append(copy);
    }
    // The source's keys are source caption pointers. Each state is remapped through its group's
    // GUID, then its caption's GUID, to the copied caption.
    for (auto it = other.m_captionStates.cbegin(); it != other.m_captionStates.cend(); ++it) {
        const CResponseCaption* caption = it.key();
        if (!caption->GetGroup())
            continue;
        // This searches m_groups, the copies already kept, so states of groups left out are
        // dropped.
        const CResponseCaptionGroup* group =
            FindGroupByGuid(m_groups, caption->GetGroup()->GetGuid());
        if (const CResponseCaption* copy =
                group ? group->FindCaptionByGuid(caption->GetGuid()) : nullptr)
            m_captionStates.insert(copy, it.value());
    }
}

CResponseCaptionGroup* CResponseLibrary::GetGroupAt(int i) const
{
    return i >= 0 && i < GetGroupCount() ? m_groups[i] : nullptr;
}

void CResponseLibrary::AddGroup(CResponseCaptionGroup* group)
{
    m_groups.append(group);
}

bool CResponseLibrary::ContainsGroup(const CResponseCaptionGroup* group) const
{
    // The const_cast only lets contains compare against the list's non-const pointers.
    return m_groups.contains(const_cast<CResponseCaptionGroup*>(group));
}

bool CResponseLibrary::RemoveGroup(const CResponseCaptionGroup* group)
{
    if (!ContainsGroup(group))
        return false;
    // The states go first, so no key points at a caption of a group the caller may free next.
    for (int i = 0; i < group->GetCaptionCount(); ++i)
        m_captionStates.remove(group->GetCaptionAt(i));
    m_groups.removeOne(const_cast<CResponseCaptionGroup*>(group));
    return true;
}

void CResponseLibrary::SetCaptionState(const CResponseCaption* caption, int state)
{
    // Insert replaces any earlier state of the same caption.
    m_captionStates.insert(caption, state);
}

int CResponseLibrary::GetCaptionState(const CResponseCaption* caption) const
{
    return m_captionStates.value(caption, 0);
}

bool CResponseLibrary::RemoveCaptionState(const CResponseCaption* caption)
{
    // True only when a state was actually stored.
    return m_captionStates.remove(caption) > 0;
}

// Editing ---------------------------------------------------------------------------------------

void CopyCaptionLibraries(const QList<CResponseCaptionGroup*>& sourceGroups,
                          const QList<CResponseLibrary*>& sourceLibraries,
                          QList<CResponseCaptionGroup*>& groups,
                          QList<CResponseLibrary*>& libraries)
{
    // Cleared, not deleted; anything held before is not freed here.
    groups.clear();
    libraries.clear();
    // One copy per group, shared by every library that holds it.
    for (const CResponseCaptionGroup* group : sourceGroups) {
        // Deduplicated by GUID: two source groups with the same GUID yield one copy.
        if (!FindGroupByGuid(groups, group->GetGuid()))
            groups.append(new CResponseCaptionGroup(*group));
    }
    for (const CResponseLibrary* library : sourceLibraries) {
        // Groups a library refers to that are missing from sourceGroups still get a copy here.
        for (int i = 0; i < library->GetGroupCount(); ++i) {
            const CResponseCaptionGroup* group = library->GetGroupAt(i);
            if (!FindGroupByGuid(groups, group->GetGuid()))
                groups.append(new CResponseCaptionGroup(*group));
        }
        // The library is copied after its groups are in groups, so its GUID lookups can find them.
        libraries.append(new CResponseLibrary(*library, groups));
    }
}

void AdoptCaptionLibraries(QList<CResponseCaptionGroup*>& ownerGroups,
                           QList<CResponseLibrary*>& ownerLibraries,
                           QList<CResponseCaptionGroup*>& groups,
                           QList<CResponseLibrary*>& libraries)
{
    // Without this guard, freeing the owner's lists would delete the very nodes being adopted.
    if (&ownerGroups == &groups && &ownerLibraries == &libraries)
        return;
    FreeCaptionLibraries(ownerGroups, ownerLibraries);
    ownerGroups.append(groups);
    ownerLibraries.append(libraries);
    // Emptied so the pointers have a single owner list.
    groups.clear();
    libraries.clear();
}

void FreeCaptionLibraries(QList<CResponseCaptionGroup*>& groups,
                          QList<CResponseLibrary*>& libraries)
{
    // Libraries go first because they hold borrowed group pointers.
    qDeleteAll(libraries);
    libraries.clear();
    qDeleteAll(groups);
    groups.clear();
}

} // namespace pelko_wave
