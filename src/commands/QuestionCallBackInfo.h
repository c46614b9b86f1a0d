#pragma once

#include "commands/CallBackInfo.h"

// Change records of the commands that add, merge, order and adjust campaign questions and
// responses. Pointers name model objects that the receiver may use during the callback only.

namespace pelko_wave {
class CModality;
class CQuestion;
class CVolume;
class CWave;
} // namespace pelko_wave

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
