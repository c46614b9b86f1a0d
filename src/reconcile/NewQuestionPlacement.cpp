/*
 * Builds a doubly linked list of nodes over the campaign's questions in array order and inserts
 * each new question into it by order, while the campaign only appends the question to its array. A
 * node's current order is its Base plus the number of new nodes before it in the list, counted
 * through an order-statistics tree of labels that increase along the list. Place and PlaceAfter
 * find where a question should go and record the anchor, which Insert then uses to skip a scan.
 * Finish writes every order once and sorts the campaign; the destructor calls it when no caller
 * has.
 */
#include "reconcile/NewQuestionPlacement.h"

#include "model/Campaign.h"
#include "model/QuestionKinds.h"
#include "model/ValueTexts.h"
#include "questionnaire/Questionnaire.h"

#include <algorithm>

namespace pelko_wave {

namespace {

// Between two new labels when no neighbour bounds it (at the end of the campaign order).
constexpr qint64 kLabelStep = qint64(1) << 32;

} // namespace

// Node p starts as array index p, and new questions are appended to both in the same order, so
// indices from GetQuestionIndexById stay valid node indices until Finish.
CNewQuestionPlacement::CNewQuestionPlacement(CCampaign& campaign)
    : m_campaign(campaign), m_initialMaxOrder(campaign.GetMaxQuestionOrder())
{
    const int count = campaign.GetQuestionCount();
    m_nodes.reserve(size_t(count));
    for (int p = 0; p < count; ++p) {
        SNode node;
        node.Question = campaign.GetQuestion(p);
        node.Previous = p - 1;
        node.Next = p + 1 < count ? p + 1 : -1;
        node.Base = node.Question->GetOrder();
        // Of questions sharing an id, only the one the id finds is Indexed; the others get no
        // parent in ParentOf.
        node.Indexed = campaign.GetQuestionIndexById(node.Question->GetQuestionId()) == p;
        m_nodes.push_back(node);
    }
    m_first = count > 0 ? 0 : -1;
    m_last = count - 1;
    Relabel();
}

CNewQuestionPlacement::~CNewQuestionPlacement()
{
    Finish();
}

// Before FirstFitting builds the shortcut index there is nothing to keep up; its build later
// covers every node, new ones included.
void CNewQuestionPlacement::AddToShortcuts(int node)
{
    if (!m_shortcutsMade)
        return;
    const CQuestion& question = *m_nodes[size_t(node)].Question;
    if (question.IsShortcutPlainAscii())
        m_newAsciiShortcuts[question.GetShortcutFoldedHash()].push_back(node);
    else
        m_otherShortcuts.push_back(node);
}

void CNewQuestionPlacement::Relabel()
{
    // Labels are spread evenly below 2^62: three nodes give a step of 2^60 and the labels 2^60,
    // 2^61 and 3 * 2^60.
    const qint64 step = (qint64(1) << 62) / qint64(m_nodes.size() + 1);
    qint64 label = 0;
    m_newLabels.clear();
    for (int n = m_first; n >= 0; n = m_nodes[size_t(n)].Next) {
        label += step;
        m_nodes[size_t(n)].Label = label;
        // Every label changed, so the tree of new labels is rebuilt from scratch.
        if (m_nodes[size_t(n)].New)
            m_newLabels.insert(label);
    }
}

int CNewQuestionPlacement::NewBefore(int node) const
{
    // order_of_key counts labels strictly below, so a new node never counts itself.
    return int(m_newLabels.order_of_key(m_nodes[size_t(node)].Label));
}

qint64 CNewQuestionPlacement::CurrentOrder(int node) const
{
    const SNode& n = m_nodes[size_t(node)];
    // The last node has every new node before it, itself excepted.
    if (node == m_last)
        return n.Base + m_newCount - (n.New ? 1 : 0);
    return n.Base + NewBefore(node);
}

int CNewQuestionPlacement::ParentOf(int node) const
{
    // As CCampaign::GetParentQuestion: the nearest question before it one indent up, unless a
    // question further up comes first.
    const SNode& n = m_nodes[size_t(node)];
    // A node returned as its own parent means it has none.
    if (!n.Indexed)
        return node;
    const int parentIndent = n.Question->GetIndent() - 1;
    for (int p = n.Previous; p >= 0; p = m_nodes[size_t(p)].Previous) {
        const int indent = m_nodes[size_t(p)].Question->GetIndent();
        if (indent == parentIndent)
            return p;
        // A question above the parent's level comes first, so the node lies outside any parent.
        if (indent < parentIndent)
            return node;
    }
    return node;
}

bool CNewQuestionPlacement::IsInLoop(int node) const
{
    // As GetQuestionLoopMask, walking the campaign order kept here.
    for (int child = node;;) {
        const CQuestion& question = *m_nodes[size_t(child)].Question;
        // A loop bit on the question or on any ancestor puts it in a loop.
        if (GetQuestionLoopBit(question) != 0)
            return true;
        if (question.GetIndent() <= 1)
            return false;
        const int parent = ParentOf(child);
        if (parent == child)
            return false;
        child = parent;
    }
}

bool CNewQuestionPlacement::Fits(int node, const QString& shortcut, bool inLoop) const
{
    const CQuestion* question = m_nodes[size_t(node)].Question;
    // A reserved question never fits, so it never becomes an anchor.
    return !m_campaign.IsReservedQuestion(question) &&
           question->GetShortcut().compare(shortcut, Qt::CaseInsensitive) == 0 &&
           IsInLoop(node) == inLoop;
}

int CNewQuestionPlacement::FirstFitting(const QString& shortcut, bool inLoop)
{
    bool plainAscii = true;
    const quint64 hash = AsciiFoldedHash(shortcut, plainAscii);
    // A shortcut that is not plain ASCII cannot be narrowed by hash, so every node is tried in
    // campaign order.
    if (!plainAscii) {
        for (int n = m_first; n >= 0; n = m_nodes[size_t(n)].Next)
            if (Fits(n, shortcut, inLoop))
                return n;
        return -1;
    }
    if (!m_shortcutsMade) {
        m_shortcutsMade = true;
        m_campaignAsciiShortcuts.reserve(m_nodes.size());
        for (int n = 0; n < int(m_nodes.size()); ++n) {
            const CQuestion& question = *m_nodes[size_t(n)].Question;
            if (question.IsShortcutPlainAscii())
                m_campaignAsciiShortcuts.emplace_back(question.GetShortcutFoldedHash(), n);
            else
                m_otherShortcuts.push_back(n);
        }
        std::sort(m_campaignAsciiShortcuts.begin(), m_campaignAsciiShortcuts.end());
    }
    // An ASCII shortcut equals, ignoring case, the ASCII shortcuts of its lower case and
    // perhaps some of the others.
    std::vector<int> candidates = m_newAsciiShortcuts.value(hash);
    // A pair of the hash and -1 sorts before every entry of that hash, since node indices are
    // never negative.
    for (auto it =
             std::lower_bound(m_campaignAsciiShortcuts.begin(), m_campaignAsciiShortcuts.end(),
                              std::pair<quint64, int>(hash, -1));
         it != m_campaignAsciiShortcuts.end() && it->first == hash; ++it)
        candidates.push_back(it->second);
    // The other shortcuts may equal this one ignoring case, so all of them stay candidates.
    candidates.insert(candidates.end(), m_otherShortcuts.begin(), m_otherShortcuts.end());
    // Sorting by label puts the candidates in campaign order; Fits compares the real shortcuts, so
    // a hash collision never passes.
    std::sort(candidates.begin(), candidates.end(),
              [this](int a, int b) { return m_nodes[size_t(a)].Label < m_nodes[size_t(b)].Label; });
    for (const int n : candidates)
        if (Fits(n, shortcut, inLoop))
            return n;
    return -1;
}

void CNewQuestionPlacement::Place(const CVolume& volume, const qnr::CQuestionnaire& questionnaire,
                                  int position, int& order, int& indent)
{
    order = -1;
    indent = 1;
    // Cleared first, so a Place that finds nothing leaves no anchor for Insert to trust.
    m_anchor = -1;
    const qnr::CQuestion& source = *questionnaire.GetQuestion(position);
    // The nearest preceding source question is tried first; the walk stops at the first one that
    // finds an anchor.
    for (int p = position - 1; p >= 0; --p) {
        const qnr::CQuestion& previous = *questionnaire.GetQuestion(p);
        const bool inLoop = ReduceLoopMask(GetSourceLoopMask(previous)) != 0;
        int anchor = -1;
        int matchedId = -1;
        if (volume.FindQuestionIdBySource(volume.GetVolumeId(),
                                          IntToText(previous.GetCodeQuestion()), matchedId, true)) {
            // The nodes stand in the campaign's array order until Finish.
            const int matched = m_campaign.GetQuestionIndexById(matchedId);
            // The volume's own match counts only when it fits too; otherwise the first fitting
            // node in campaign order is taken.
            if (matched >= 0 && Fits(matched, previous.GetShortcut(), inLoop))
                anchor = matched;
        }
        if (anchor < 0)
            anchor = FirstFitting(previous.GetShortcut(), inLoop);
        if (anchor < 0)
            continue;
        const int shifted = m_nodes[size_t(anchor)].Question->GetIndent() +
                            (source.GetIndent() - previous.GetIndent());
        // The new question keeps the source's indent step: anchor at 2, previous at 2 and source
        // at 3 give 3; results below 1 become 1.
        indent = shifted > 1 ? shifted : 1;
        PlaceAt(anchor, indent, order);
        return;
    }
}

void CNewQuestionPlacement::PlaceAfter(const CQuestion& question, int& order, int& indent)
{
    order = -1;
    indent = 1;
    m_anchor = -1;
    // The nodes stand in the campaign's array order until Finish.
    const int node = m_campaign.GetQuestionIndexById(question.GetQuestionId());
    // The node at that index must hold this very question, so a question the campaign does not
    // hold there is refused.
    if (node < 0 || node >= int(m_nodes.size()) || m_nodes[size_t(node)].Question != &question)
        return;
    indent = question.GetIndent() > 1 ? question.GetIndent() : 1;
    PlaceAt(node, indent, order);
}

int CNewQuestionPlacement::PastDeeper(int node, int indent) const
{
    // Put among them, the new question would take those after it out of the question they lie
    // in (out of a loop, say).
    for (int next = m_nodes[size_t(node)].Next;
         next >= 0 && m_nodes[size_t(next)].Question->GetIndent() > indent;
         next = m_nodes[size_t(next)].Next)
        node = next;
    return node;
}

void CNewQuestionPlacement::PlaceAt(int anchor, int indent, int& order)
{
    m_anchor = PastDeeper(anchor, indent);
    // Remembered so that Insert, given exactly this order, can skip the scan in InsertionPoint.
    order = int(CurrentOrder(m_anchor) + 1);
}

int CNewQuestionPlacement::InsertionPoint(qint64 order, int& newBefore) const
{
    // Behind every question: a question beyond the last one is appended.
    if (m_last < 0 || CurrentOrder(m_last) < order) {
        newBefore = m_newCount;
        return m_last;
    }
    // Right after the question placed after (and any that share its order), the usual case.
    if (m_anchor >= 0 && CurrentOrder(m_anchor) + 1 == order) {
        int after = m_anchor;
        const qint64 anchorOrder = CurrentOrder(m_anchor);
        // The campaign inserts before the first question of an order not smaller, so questions
        // sharing the anchor's order stay ahead of the new one.
        for (int next = m_nodes[size_t(after)].Next; next >= 0 && CurrentOrder(next) == anchorOrder;
             next = m_nodes[size_t(next)].Next)
            after = next;
        newBefore = NewBefore(after) + (m_nodes[size_t(after)].New ? 1 : 0);
        return after;
    }
    // Any other order: before the first question of an order not smaller.
    int after = -1;
    newBefore = 0;
    for (int n = m_first; n >= 0; n = m_nodes[size_t(n)].Next) {
        // Here Base + newBefore is the node's current order, since newBefore counts the new nodes
        // already passed.
        if (m_nodes[size_t(n)].Base + newBefore >= order)
            break;
        if (m_nodes[size_t(n)].New)
            ++newBefore;
        after = n;
    }
    return after;
}

void CNewQuestionPlacement::Link(int node, int after)
{
    const int next = after >= 0 ? m_nodes[size_t(after)].Next : m_first;
    m_nodes[size_t(node)].Previous = after;
    m_nodes[size_t(node)].Next = next;
    if (after >= 0)
        m_nodes[size_t(after)].Next = node;
    else
        m_first = node;
    if (next >= 0)
        m_nodes[size_t(next)].Previous = node;
    else
        m_last = node;

    const qint64 low = after >= 0 ? m_nodes[size_t(after)].Label : 0;
    // At the end of the list the label lands kLabelStep past the last; at the front the gap runs
    // down from 0.
    const qint64 high = next >= 0 ? m_nodes[size_t(next)].Label : low + 2 * kLabelStep;
    // With no integer strictly between the neighbours, every node is relabelled; the new node is
    // already marked New, so it enters the tree.
    if (high - low < 2) {
        Relabel();
        return;
    }
    m_nodes[size_t(node)].Label = low + (high - low) / 2;
    m_newLabels.insert(m_nodes[size_t(node)].Label);
}

CQuestion* CNewQuestionPlacement::Insert(std::unique_ptr<CQuestion> question)
{
    int newBefore = 0;
    const int after = InsertionPoint(question->GetOrder(), newBefore);
    // The anchor serves only the insertion right after Place or PlaceAfter.
    m_anchor = -1;

    SNode node;
    node.Question = question.get();
    // Base is set so that the node's current order is the one asked: campaign orders 1, 2, 3 and a
    // new order 2 link after the first node with Base 2, and the later two move to 3 and 4.
    node.Base = qint64(question->GetOrder()) - newBefore;
    node.New = true;
    const int index = int(m_nodes.size());
    m_nodes.push_back(node);
    ++m_newCount;
    Link(index, after);
    AddToShortcuts(index);

    // The campaign takes ownership; the node keeps the pointer taken before the move.
    m_campaign.AppendQuestionUnsorted(std::move(question));
    // The highest order follows the questions moved up, as the campaign's own insertion keeps it.
    m_campaign.SetMaxQuestionOrder(int(std::max<qint64>(m_initialMaxOrder, CurrentOrder(m_last))));
    return node.Question;
}

void CNewQuestionPlacement::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // Without new questions no order changed, so nothing is written or sorted.
    if (m_newCount == 0)
        return;
    int newBefore = 0;
    for (int n = m_first; n >= 0; n = m_nodes[size_t(n)].Next) {
        SNode& node = m_nodes[size_t(n)];
        // Each order is written in list order, adding the new questions passed so far.
        node.Question->SetOrder(int(node.Base + newBefore));
        if (node.New)
            ++newBefore;
    }
    // The array becomes sorted by the orders just written, bringing the appended questions into
    // place.
    m_campaign.SortQuestions();
}

} // namespace pelko_wave
