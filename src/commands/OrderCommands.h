#pragma once

#include "commands/CmdVirtual.h"
#include "commands/OrderSnapshots.h"

// The commands that change the order numbers of campaign questions or responses and nothing
// else. Each keeps the orders it gives back; none makes model objects.

namespace pelko_wave {
class CCampaign;
class CModality;
class CQuestion;
class CWave;
} // namespace pelko_wave

// Exchanges the orders of two responses of one question; Do refuses two of different
// questions, changing nothing.
class CCmdSwapResponseOrder final : public CCmdVirtual
{
public:
    CCmdSwapResponseOrder(pelko_wave::CCampaign* campaign, pelko_wave::CModality* first,
                          pelko_wave::CModality* second);

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    void Swap();

    pelko_wave::CModality* m_first;
    pelko_wave::CModality* m_second;
    // The responses of the questions concerned before Do.
    CModalityOrders m_firstBefore;
    CModalityOrders m_secondBefore;
};

class CCallBackInfoSwapResponseOrder : public CCallBackInfo
{
public:
    CCallBackInfoSwapResponseOrder(int firstModalityId = -1, int secondModalityId = -1,
                                   int questionId = -1)
        : FirstModalityId(firstModalityId), SecondModalityId(secondModalityId),
          QuestionId(questionId)
    {
    }
    int FirstModalityId;
    int SecondModalityId;
    int QuestionId; // the question of both responses
protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// Orders the responses of one question as the wave's sources give them.
class CCmdReorderQuesModalities final : public CCmdVirtual
{
public:
    CCmdReorderQuesModalities(pelko_wave::CCampaign* campaign, pelko_wave::CWave* wave,
                              pelko_wave::CQuestion* question);

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    pelko_wave::CWave* m_wave;
    pelko_wave::CQuestion* m_question;
    CModalityOrders m_before;
    CModalityOrders m_after;
};

class CCallBackInfoReorderQuesModalities : public CCallBackInfo
{
public:
    explicit CCallBackInfoReorderQuesModalities(pelko_wave::CQuestion* question = nullptr)
        : Question(question)
    {
    }
    pelko_wave::CQuestion* Question; // the question whose responses were reordered
protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// Orders all campaign questions as the wave's sources give them.
class CCmdOrderCampaignQuestions final : public CCmdVirtual
{
public:
    CCmdOrderCampaignQuestions(pelko_wave::CCampaign* campaign, pelko_wave::CWave* wave);

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    pelko_wave::CWave* m_wave;
    CQuestionOrders m_before;
    CQuestionOrders m_after;
};

class CCallBackInfoOrderCampaignQuestions : public CCallBackInfo
{
public:
    explicit CCallBackInfoOrderCampaignQuestions(pelko_wave::CWave* wave = nullptr) : Wave(wave) {}
    pelko_wave::CWave* Wave; // the wave whose order was applied
protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};

// Orders the responses of every campaign question as the wave's sources give them.
class CCmdOrderCampaignModalities final : public CCmdVirtual
{
public:
    CCmdOrderCampaignModalities(pelko_wave::CCampaign* campaign, pelko_wave::CWave* wave);

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    pelko_wave::CWave* m_wave;
    CAllModalityOrders m_before;
    CAllModalityOrders m_after;
};

class CCallBackInfoOrderCampaignModalities : public CCallBackInfo
{
public:
    explicit CCallBackInfoOrderCampaignModalities(pelko_wave::CWave* wave = nullptr) : Wave(wave) {}
    pelko_wave::CWave* Wave; // the wave whose order was applied
protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};
