#pragma once

#include "commands/CmdVirtual.h"
#include "commands/OrderSnapshots.h"

#include <QMap>
#include <QString>
#include <memory>
#include <vector>

// The commands that add questions, chapters and responses to the campaign questionnaire, merge
// a response into another in one volume, and raise maximum response counts. Undo gives back the
// orders exactly as they were before Do, Redo those after it.

namespace pelko_wave {
class CCampaign;
class CModality;
class CModalityMerging;
class CQuestion;
class CVolume;
} // namespace pelko_wave

namespace qnr {
class CModalite;
class CQuestion;
} // namespace qnr

// The frame of the commands that put one new question into the campaign at its order: Undo
// takes it out and gives every other question its order back, Redo puts it back.
class CCmdInsertQuestion : public CCmdVirtual
{
public:
    ~CCmdInsertQuestion() override;

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    // Fails, changing nothing, when the campaign's question of the new one's id is another.
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;

protected:
    explicit CCmdInsertQuestion(pelko_wave::CCampaign* campaign);
    // The new question, made by the first Do.
    virtual std::unique_ptr<pelko_wave::CQuestion> MakeQuestion() = 0;

    pelko_wave::CQuestion* m_question = nullptr; // null before Do

private:
    std::unique_ptr<pelko_wave::CQuestion> m_removed; // the question while undone
    CQuestionOrders m_before;
    CQuestionOrders m_after;
};

// A campaign question made from a source question of the volume, with its captions, at the
// order asked for (-1: after the last question) and the source's indent. One made from a source
// question inside a loop goes among the questions of a loop instead, where the reconciliation
// puts it, when a source question before it has a campaign question. One made to follow a
// campaign question (the one that gave the source question up) goes right after that one, at
// its indent, past its own sub-questions, whatever the order asked for, unless it would lie
// inside a loop there where its source lies inside none or the other way round. One made inside
// the question another new-question command made (run before it, in the same composite: a new
// loop taking its inner questions along) goes last among that question's sub-questions, one
// indent deeper. It makes no matching. Do fails, with a text that says why, when the question
// would lie inside a loop where its source lies inside none or the other way round, or inside a
// campaign loop that the volume does not match to the loop its source lies in (unless made
// inside another new question): a matching across loop levels, or into another loop, is one
// nothing corrects.
class CCmdNewQuestion final : public CCmdInsertQuestion
{
public:
    CCmdNewQuestion(pelko_wave::CCampaign* campaign, pelko_wave::CVolume* volume,
                    const qnr::CQuestion* sourceQuestion, int order, int followedId = -1);
    CCmdNewQuestion(pelko_wave::CCampaign* campaign, pelko_wave::CVolume* volume,
                    const qnr::CQuestion* sourceQuestion, const CCmdNewQuestion& enclosing);

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;

    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

    // The question made by Do; null before.
    pelko_wave::CQuestion* GetQuestion() const { return m_question; }

private:
    std::unique_ptr<pelko_wave::CQuestion> MakeQuestion() override;

    pelko_wave::CVolume* m_volume;
    const qnr::CQuestion* m_sourceQuestion;
    int m_order;
    // The campaign question the new one follows; -1 when none.
    int m_followedId;
    // The command whose question the new one goes inside; null when none.
    const CCmdNewQuestion* m_enclosing = nullptr;
};

// A source question inside a source loop, and the campaign questions the volume matches to it
// (as a rule one), in the order of their ids.
struct SMatchedInnerQuestion
{
    const qnr::CQuestion* Source;
    std::vector<pelko_wave::CQuestion*> Questions;
};

// The source questions inside the source loop of the volume's questionnaire (its sub-questions,
// theirs, and so on, in the questionnaire's order) that a campaign question is matched to in the
// volume, by the matching that holds there for that campaign question; each with those campaign
// questions. None when the source question is not one of the volume's questionnaire.
std::vector<SMatchedInnerQuestion>
CollectMatchedInnerQuestions(const pelko_wave::CCampaign& campaign,
                             const pelko_wave::CVolume& volume, const qnr::CQuestion& sourceLoop);

class CCallBackInfoNewQuestion : public CCallBackInfo
{
public:
    explicit CCallBackInfoNewQuestion(pelko_wave::CQuestion* question = nullptr)
        : Question(question)
    {
    }
    pelko_wave::CQuestion* Question; // the campaign question made by the command
protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};

// A chapter of the given name appearing in the volume (without one, in the campaign's first
// volume), at the order asked for (-1: after the last question).
class CCmdCreateChapter final : public CCmdInsertQuestion
{
public:
    CCmdCreateChapter(pelko_wave::CCampaign* campaign, pelko_wave::CVolume* volume,
                      const QString& name, int order);

    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

    pelko_wave::CQuestion* GetChapter() const { return m_question; }

private:
    std::unique_ptr<pelko_wave::CQuestion> MakeQuestion() override;

    pelko_wave::CVolume* m_volume;
    QString m_name;
    int m_order;
};

class CCallBackInfoCreateChapter : public CCallBackInfo
{
public:
    explicit CCallBackInfoCreateChapter(pelko_wave::CQuestion* chapter = nullptr) : Chapter(chapter)
    {
    }
    pelko_wave::CQuestion* Chapter; // the chapter question made by the command
protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// A campaign response of the question made from a source response, with its captions, at the
// order asked for (-1: after the last response). It makes no matching.
class CCmdNewModality final : public CCmdVirtual
{
public:
    CCmdNewModality(pelko_wave::CCampaign* campaign, pelko_wave::CVolume* volume,
                    pelko_wave::CQuestion* question, const qnr::CModalite* sourceModality,
                    int order);
    ~CCmdNewModality() override;

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

    pelko_wave::CModality* GetModality() const { return m_modality; }

private:
    pelko_wave::CVolume* m_volume;
    pelko_wave::CQuestion* m_question;
    const qnr::CModalite* m_sourceModality;
    int m_order;
    pelko_wave::CModality* m_modality = nullptr;
    std::unique_ptr<pelko_wave::CModality> m_removed;
    CModalityOrders m_before;
    CModalityOrders m_after;
    // The campaign's highest response id and the question's highest response order, before and
    // after Do: an undone response leaves its id and order free again.
    struct SCounters
    {
        int MaxModalityId = 0;
        int MaxModalityOrder = 0;
    };
    SCounters TakeCounters() const;
    void RestoreCounters(const SCounters& counters);
    SCounters m_countersBefore;
    SCounters m_countersAfter;
};

class CCallBackInfoNewModality : public CCallBackInfo
{
public:
    explicit CCallBackInfoNewModality(pelko_wave::CModality* modality = nullptr)
        : Modality(modality)
    {
    }
    pelko_wave::CModality* Modality; // the campaign response made by the command
protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};

// Merges the child response into the master response in the volume: one merging record.
class CCmdMergeModalities final : public CCmdVirtual
{
public:
    CCmdMergeModalities(pelko_wave::CCampaign* campaign, pelko_wave::CVolume* volume,
                        pelko_wave::CModality* master, pelko_wave::CModality* child);
    ~CCmdMergeModalities() override;

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    pelko_wave::CVolume* m_volume;
    pelko_wave::CModality* m_master;
    pelko_wave::CModality* m_child;
    std::unique_ptr<pelko_wave::CModalityMerging> m_removed; // the merging while undone
};

class CCallBackInfoMergeModalities : public CCallBackInfo
{
public:
    CCallBackInfoMergeModalities(pelko_wave::CVolume* volume = nullptr,
                                 pelko_wave::CModality* master = nullptr,
                                 pelko_wave::CModality* child = nullptr)
        : Volume(volume), Master(master), Child(child)
    {
    }
    pelko_wave::CVolume* Volume; // the merge volume
    pelko_wave::CModality* Master;
    pelko_wave::CModality* Child;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// Raises the maximum response count of every campaign question to the largest of the source
// questions matched to it in the reconciled volumes; a count is never lowered.
class CCmdMaximiseResponseCnt final : public CCmdVirtual
{
public:
    // The flag is the issuer's and changes nothing.
    CCmdMaximiseResponseCnt(pelko_wave::CCampaign* campaign, bool flag);

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;
    // The questions whose maximum response count the step raised.
    int GetCount() const { return int(m_after.size()); }

private:
    QMap<pelko_wave::CQuestion*, int> m_before;
    QMap<pelko_wave::CQuestion*, int> m_after;
    bool m_flag;
};

class CCallBackInfoMaximiseResponseCnt : public CCallBackInfo
{
public:
    explicit CCallBackInfoMaximiseResponseCnt(int count = 0) : Count(count) {}
    int Count; // questions whose maximum response count was raised
protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};
