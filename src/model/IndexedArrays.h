#pragma once

#include <QHash>
#include <algorithm>
#include <memory>
#include <vector>

// Arrays of owned model objects found by id through an index, id -> position, in which the first
// of equal ids keeps the entry. The campaign and the volumes keep their objects so.

namespace pelko_wave {

// Ids -> positions in an array of model objects. The program numbers its objects up from small
// ids, so an id below a bound that grows with the entries finds its position in a flat array
// indexed by the id; any other id (a file may hold any number) in a hash. The memory stays in
// proportion to the entries whatever the ids are.
class CIdIndex
{
public:
    // The position of the id; missing when it has none.
    int value(int id, int missing = -1) const
    {
        if (InFlat(id)) {
            const int position = m_flat[size_t(id)];
            return position == kNone ? missing : position;
        }
        return m_others.isEmpty() ? missing : m_others.value(id, missing);
    }
    bool contains(int id) const { return value(id) != kNone; }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    void clear()
    {
        m_flat.clear();
        m_others.clear();
        m_size = 0;
        m_expected = 0;
    }
    // Expects that many more entries: the flat array may reach the ids of as many entries as
    // there will be, rather than widening (and hashing the ids beyond it) as they come.
    void Reserve(qsizetype entries) { m_expected = std::max(m_expected, m_size + entries); }
    // Sets the id's position (position >= 0).
    void insert(int id, int position)
    {
        if (int* entry = Find(id)) {
            *entry = position;
            return;
        }
        Add(id, position);
    }
    // Enters id -> position unless the id has an entry already; whether it was entered.
    bool TryAdd(int id, int position)
    {
        if (contains(id))
            return false;
        Add(id, position);
        return true;
    }
    void remove(int id)
    {
        if (InFlat(id)) {
            if (m_flat[size_t(id)] != kNone) {
                m_flat[size_t(id)] = kNone;
                --m_size;
            }
        } else if (m_others.remove(id)) {
            --m_size;
        }
    }
    // The id's entry, to change its position; null when it has none.
    int* Find(int id)
    {
        if (InFlat(id))
            return m_flat[size_t(id)] == kNone ? nullptr : &m_flat[size_t(id)];
        const auto it = m_others.find(id);
        return it == m_others.end() ? nullptr : &*it;
    }
    // Hands every entry's position to the function, which may change it.
    template <typename Function> void ForEachPosition(Function function)
    {
        for (int& position : m_flat)
            if (position != kNone)
                function(position);
        for (auto it = m_others.begin(); it != m_others.end(); ++it)
            function(*it);
    }

private:
    static constexpr int kNone = -1;

    bool InFlat(int id) const { return id >= 0 && size_t(id) < m_flat.size(); }
    // The ids the flat array may reach with this many entries.
    static size_t FlatBound(qsizetype entries) { return 4 * size_t(entries) + 64; }

    void Add(int id, int position)
    {
        ++m_size;
        if (id >= 0 && !InFlat(id)) {
            const size_t size = std::min(std::max(size_t(id) + 1, 2 * m_flat.size()),
                                         FlatBound(std::max(m_size, m_expected)));
            // Widened by half at least at a time: ids counted up from far above the start would
            // otherwise widen it, and move the hashed ids, at every entry, as the bound follows
            // the entries a few ids at a time. Until then such an id is hashed.
            if (size_t(id) < size && size >= m_flat.size() + m_flat.size() / 2)
                GrowFlat(size);
        }
        if (InFlat(id))
            m_flat[size_t(id)] = position;
        else
            m_others.insert(id, position);
    }
    // Widens the flat array and moves into it the hashed ids it now reaches.
    void GrowFlat(size_t size)
    {
        m_flat.resize(size, kNone);
        for (auto it = m_others.begin(); it != m_others.end();) {
            if (InFlat(it.key())) {
                m_flat[size_t(it.key())] = *it;
                it = m_others.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<int> m_flat; // by id: the position, or kNone
    QHash<int, int> m_others;
    qsizetype m_size = 0;
    qsizetype m_expected = 0; // the entries expected, by Reserve
};

// Null when i is out of range.
template <typename T> T* ElementAt(const std::vector<std::unique_ptr<T>>& elements, int i)
{
    return i >= 0 && size_t(i) < elements.size() ? elements[size_t(i)].get() : nullptr;
}

// Null when the index has no entry for the id.
template <typename T>
T* ElementById(const std::vector<std::unique_ptr<T>>& elements, const CIdIndex& index, int id)
{
    const int position = index.value(id);
    return position < 0 ? nullptr : elements[size_t(position)].get();
}

// Takes the element at the position out of the array.
template <typename T>
std::unique_ptr<T> TakeAt(std::vector<std::unique_ptr<T>>& elements, int position)
{
    std::unique_ptr<T> element = std::move(elements[size_t(position)]);
    elements.erase(elements.begin() + position);
    return element;
}

// Enters id -> position for every element.
template <typename T, typename IdOf>
void RebuildIdIndex(CIdIndex& index, const std::vector<std::unique_ptr<T>>& elements, IdOf idOf)
{
    index.clear();
    // Sized for every element at once: the ids come in array order, not by size, and an id
    // beyond the bound of the entries so far would be hashed until the array widened to it.
    index.Reserve(qsizetype(elements.size()));
    for (size_t i = 0; i < elements.size(); ++i)
        index.TryAdd(idOf(*elements[i]), int(i));
}

// Appends the element of that id and returns its position.
template <typename T>
int AppendIndexed(std::vector<std::unique_ptr<T>>& elements, CIdIndex& index, int id,
                  std::unique_ptr<T> element)
{
    const int position = int(elements.size());
    // The entry is made only when the id has none, the first element keeping it.
    index.TryAdd(id, position);
    elements.push_back(std::move(element));
    return position;
}

// Keeps the index right after an element was inserted at a position: the elements behind it
// moved one place up. Far cheaper than a rebuild when a wave adds many questions in the middle
// of a large campaign. Walking down keeps the first of equal ids.
template <typename T, typename IdOf>
void ShiftIdIndexAfterInsert(CIdIndex& index, const std::vector<std::unique_ptr<T>>& elements,
                             int position, int insertedId, IdOf idOf)
{
    for (int i = int(elements.size()) - 1; i > position; --i) {
        int* entry = index.Find(idOf(*elements[size_t(i)]));
        if (entry && *entry == i - 1)
            *entry = i;
    }
    int* entry = index.Find(insertedId);
    if (!entry)
        index.insert(insertedId, position);
    else if (*entry > position)
        *entry = position;
}

// Takes the element at the position out and keeps the index right: the elements behind it move
// one place down, and its id's entry passes to the next element of the same id, if any.
template <typename T, typename IdOf>
std::unique_ptr<T> TakeIndexed(std::vector<std::unique_ptr<T>>& elements, CIdIndex& index,
                               int position, IdOf idOf)
{
    std::unique_ptr<T> element = TakeAt(elements, position);
    index.ForEachPosition([position](int& entry) {
        if (entry > position)
            --entry;
    });
    const int id = idOf(*element);
    if (index.value(id, -1) == position) {
        index.remove(id);
        for (size_t i = size_t(position); i < elements.size(); ++i) {
            if (idOf(*elements[i]) == id) {
                index.insert(id, int(i));
                break;
            }
        }
    }
    return element;
}

// Takes out, in one pass, every element the predicate holds for, keeping the others in their
// order, and rebuilds the index once: removing many elements costs as much as removing one.
// The removed elements come back in their array order.
template <typename T, typename Predicate, typename IdOf>
std::vector<std::unique_ptr<T>> TakeWhere(std::vector<std::unique_ptr<T>>& elements,
                                          CIdIndex& index, Predicate predicate, IdOf idOf)
{
    std::vector<std::unique_ptr<T>> removed;
    auto kept = elements.begin();
    for (auto& element : elements) {
        if (predicate(*element))
            removed.push_back(std::move(element));
        else
            *kept++ = std::move(element);
    }
    elements.erase(kept, elements.end());
    if (!removed.empty())
        RebuildIdIndex(index, elements, idOf);
    return removed;
}

// Takes out the element that the index finds for the id; null when none.
template <typename T, typename IdOf>
std::unique_ptr<T> TakeById(std::vector<std::unique_ptr<T>>& elements, CIdIndex& index, int id,
                            IdOf idOf)
{
    const int position = index.value(id, -1);
    return position < 0 ? nullptr : TakeIndexed(elements, index, position, idOf);
}

} // namespace pelko_wave
