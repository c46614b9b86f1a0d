#pragma once

#include "commands/MetaCmd.h"

#include <map>
#include <set>

namespace pelko_wave {
class CQuestion;
class CVolume;
} // namespace pelko_wave

namespace qnr {
class CQuestion;
}

// Composites that keep the subject of their step (a wave, a question, a response) and name it in
// their change record, so that the issuing view knows what the whole step concerned. They run
// their sub-commands exactly as CMetaCmd does.

class CMetaReconcileWaveCmd : public CMetaCmd
{
public:
    CMetaReconcileWaveCmd(unsigned nameId, int waveId) : CMetaCmd(nameId), m_waveId(waveId) {}
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    int m_waveId;
};

class CCallBackInfoMetaReconcileWaveCmd : public CCallBackInfo
{
public:
    explicit CCallBackInfoMetaReconcileWaveCmd(int waveId = -1) : WaveId(waveId) {}
    int WaveId;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

class CMetaReReconcileWaveCmd : public CMetaCmd
{
public:
    CMetaReReconcileWaveCmd(unsigned nameId, int waveId) : CMetaCmd(nameId), m_waveId(waveId) {}
    // A redone re-reconciliation says so in its record: every wave's differences are dropped.
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    int m_waveId;
};

class CCallBackInfoMetaReReconcileWaveCmd : public CCallBackInfo
{
public:
    explicit CCallBackInfoMetaReReconcileWaveCmd(int waveId = -1) : WaveId(waveId) {}
    int WaveId;
    // Made by a Redo.
    bool Redone = false;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

class CMetaRemoveWaveCmd : public CMetaCmd
{
public:
    CMetaRemoveWaveCmd(unsigned nameId, int waveId) : CMetaCmd(nameId), m_waveId(waveId) {}
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    int m_waveId;
};

class CCallBackInfoMetaRemoveWaveCmd : public CCallBackInfo
{
public:
    explicit CCallBackInfoMetaRemoveWaveCmd(int waveId = -1) : WaveId(waveId) {}
    int WaveId;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

class CMetaOrderCampaignCmd : public CMetaCmd
{
public:
    CMetaOrderCampaignCmd(unsigned nameId, int id) : CMetaCmd(nameId), m_id(id) {}
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    int m_id;
};

// The id given to the composite (the wave whose order is applied).
class CCallBackInfoMetaOrderCampaignCmd : public CCallBackInfo
{
public:
    explicit CCallBackInfoMetaOrderCampaignCmd(int id = -1) : Id(id) {}
    int Id;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// Names the question and, at record time, the question properties its sub-commands change: a
// question change its index, a short-caption change 23, a long-caption change 24.
class CMetaChangeQuestionCmd : public CMetaCmd
{
public:
    CMetaChangeQuestionCmd(unsigned nameId, int questionId)
        : CMetaCmd(nameId), m_questionId(questionId)
    {
    }
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    int m_questionId;
};

// The campaign question and the question-property indexes that the composite's sub-commands
// change.
class CCallBackInfoMetaChangeQuestionCmd : public CCallBackInfo
{
public:
    explicit CCallBackInfoMetaChangeQuestionCmd(int questionId = -1, std::set<int> properties = {})
        : QuestionId(questionId), Properties(std::move(properties))
    {
    }
    int QuestionId;
    std::set<int> Properties;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
    bool SpeaksForItsParts() const override { return true; }
};

class CMetaChangeModalityCmd : public CMetaCmd
{
public:
    CMetaChangeModalityCmd(unsigned nameId, int modalityId)
        : CMetaCmd(nameId), m_modalityId(modalityId)
    {
    }
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    int m_modalityId;
};

class CCallBackInfoMetaChangeModalityCmd : public CCallBackInfo
{
public:
    explicit CCallBackInfoMetaChangeModalityCmd(int modalityId = -1) : ModalityId(modalityId) {}
    int ModalityId;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
    bool SpeaksForItsParts() const override { return true; }
};

class CMetaChangeQuesAppVolIDCmd : public CMetaCmd
{
public:
    CMetaChangeQuesAppVolIDCmd(unsigned nameId, int volumeId, int questionId, int sourceQuestionId)
        : CMetaCmd(nameId), m_volumeId(volumeId), m_questionId(questionId),
          m_sourceQuestionId(sourceQuestionId)
    {
    }
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    int m_volumeId;
    int m_questionId;
    int m_sourceQuestionId;
};

// The three ids given to the composite, in order.
class CCallBackInfoMetaChangeQuesAppVolIDCmd : public CCallBackInfo
{
public:
    CCallBackInfoMetaChangeQuesAppVolIDCmd(int volumeId = -1, int questionId = -1,
                                           int sourceQuestionId = -1)
        : VolumeId(volumeId), QuestionId(questionId), SourceQuestionId(sourceQuestionId)
    {
    }
    int VolumeId;
    int QuestionId;
    int SourceQuestionId;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
    bool SpeaksForItsParts() const override { return true; }
};

class CMetaChangeModAppVolIDCmd : public CMetaCmd
{
public:
    CMetaChangeModAppVolIDCmd(unsigned nameId, int volumeId, int modalityId, int sourceModalityId)
        : CMetaCmd(nameId), m_volumeId(volumeId), m_modalityId(modalityId),
          m_sourceModalityId(sourceModalityId)
    {
    }
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    int m_volumeId;
    int m_modalityId;
    int m_sourceModalityId;
};

// The three ids given to the composite, in order.
class CCallBackInfoMetaChangeModAppVolIDCmd : public CCallBackInfo
{
public:
    CCallBackInfoMetaChangeModAppVolIDCmd(int volumeId = -1, int modalityId = -1,
                                          int sourceModalityId = -1)
        : VolumeId(volumeId), ModalityId(modalityId), SourceModalityId(sourceModalityId)
    {
    }
    int VolumeId;
    int ModalityId;
    int SourceModalityId;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
    bool SpeaksForItsParts() const override { return true; }
};

// Keeps copies of the moving view's collections (an id set and two id-to-id maps) and hands
// copies of them in every record.
class CMetaMoveQuestionsCmd : public CMetaCmd
{
public:
    CMetaMoveQuestionsCmd(unsigned nameId, std::set<int> ids, std::map<int, int> before,
                          std::map<int, int> after)
        : CMetaCmd(nameId), m_ids(std::move(ids)), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    std::set<int> m_ids;
    std::map<int, int> m_before;
    std::map<int, int> m_after;
};

// Copies of the collections given to the composite; their meaning is the moving view's (the
// tree items' states before the move and after it).
class CCallBackInfoMetaMoveQuestionsCmd : public CCallBackInfo
{
public:
    CCallBackInfoMetaMoveQuestionsCmd() = default;
    CCallBackInfoMetaMoveQuestionsCmd(std::set<int> ids, std::map<int, int> before,
                                      std::map<int, int> after)
        : Ids(std::move(ids)), Before(std::move(before)), After(std::move(after))
    {
    }
    std::set<int> Ids;
    std::map<int, int> Before;
    std::map<int, int> After;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// The reconciliation page's removal of a campaign question (and of the questions indented below
// it, removed with it): names the question and the volume of the row it was removed from.
class CMetaRemoveQuestionCmd : public CMetaCmd
{
public:
    CMetaRemoveQuestionCmd(unsigned nameId, int questionId, int volumeId)
        : CMetaCmd(nameId), m_questionId(questionId), m_volumeId(volumeId)
    {
    }
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    int m_questionId;
    int m_volumeId;
};

// The campaign question removed and the volume of its row (-1 for a row without a source side).
class CCallBackInfoMetaRemoveQuestionCmd : public CCallBackInfo
{
public:
    explicit CCallBackInfoMetaRemoveQuestionCmd(int questionId = -1, int volumeId = -1)
        : QuestionId(questionId), VolumeId(volumeId)
    {
    }
    int QuestionId;
    int VolumeId;

protected:
    void Describe(CChangeScope& scope) const override;
    // The question on the row it was removed from, done, undone and redone, rather than the
    // question its last part names (the last of the questions removed with it, rows below).
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// A loop's matching in a volume broken, or made, with the matchings there of the questions inside
// it: names the loop and the volume in the record of the loop's own break or matching, so that
// the step shows the loop's row as a step of the loop alone does, done, undone and redone, rather
// than the row of the question its last part names.
class CMetaLoopMatchingCmd : public CMetaCmd
{
public:
    enum EKind
    {
        Broken,
        Made
    };
    CMetaLoopMatchingCmd(unsigned nameId, EKind kind, pelko_wave::CVolume* volume,
                         pelko_wave::CQuestion* loop, const qnr::CQuestion* sourceLoop)
        : CMetaCmd(nameId), m_kind(kind), m_volume(volume), m_loop(loop), m_sourceLoop(sourceLoop)
    {
    }
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    EKind m_kind;
    pelko_wave::CVolume* m_volume;
    pelko_wave::CQuestion* m_loop;
    const qnr::CQuestion* m_sourceLoop;
};

// The duplicates dialog's consolidation: names, at record time, every campaign question its
// sub-commands concern (the kept and the removed questions, and the questions whose responses
// are folded together), whose differences the step makes stale.
class CMetaRemoveDuplicatesCmd : public CMetaCmd
{
public:
    using CMetaCmd::CMetaCmd;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;
};

// The campaign questions that a consolidation of duplicates concerned.
class CCallBackInfoMetaRemoveDuplicatesCmd : public CCallBackInfo
{
public:
    explicit CCallBackInfoMetaRemoveDuplicatesCmd(std::set<int> questionIds = {})
        : QuestionIds(std::move(questionIds))
    {
    }
    std::set<int> QuestionIds;

protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};
