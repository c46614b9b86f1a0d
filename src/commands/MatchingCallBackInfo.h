/*
 * Callback records, one class per matching command, that a command builds through
 * CreateCallBackInfo after Do, Undo and Redo so a receiver can tell what changed. Describe fills a
 * CChangeScope with the questions and responses touched. DescribeFocus fills a CChangeFocus with
 * what to show, and for some records this depends on the step phase. Every field is public and set
 * through the constructor, whose defaults (null pointers, -1 ids, an empty text) let a record be
 * built empty. A record owns nothing: its pointers stay with the model or the command.
 */
#pragma once

#include "commands/CallBackInfo.h"

#include <QString>

// Change records of the commands that make, break, rematch and remove matchings and fold
// duplicates. Pointers name model objects (and source items of a volume's questionnaire) that
// the receiver may use during the callback only.

namespace pelko_wave {
class CModality;
class CModalityMatching;
class CQuestion;
class CQuestionMatching;
class CVolume;
class CWave;
} // namespace pelko_wave

namespace qnr {
class CModalite;
class CQuestion;
} // namespace qnr

// Record of a question matching made in Volume. Describe adds Question to the scope. DescribeFocus
// focuses Question in Volume, passing -1 as the volume id when Volume is null, and highlights only
// in the Done phase.
class CCallBackInfoCreateQuesMatching : public CCallBackInfo
{
public:
    CCallBackInfoCreateQuesMatching(pelko_wave::CVolume* volume = nullptr,
                                    pelko_wave::CQuestion* question = nullptr,
                                    qnr::CQuestion* sourceQuestion = nullptr)
        : Volume(volume), Question(question), SourceQuestion(sourceQuestion)
    {
    }
    pelko_wave::CVolume* Volume;
    pelko_wave::CQuestion* Question;
    // Stored non-const because the command holds its source question as a const pointer and casts
    // the const away when it builds the record.
    qnr::CQuestion* SourceQuestion;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// Record of a response matching made in Volume. Describe adds Modality to the scope, and
// DescribeFocus focuses Modality, highlighted only in the Done phase; neither of them reads
// Volume.
class CCallBackInfoCreateModMatching : public CCallBackInfo
{
public:
    CCallBackInfoCreateModMatching(pelko_wave::CVolume* volume = nullptr,
                                   pelko_wave::CModality* modality = nullptr,
                                   qnr::CModalite* sourceModality = nullptr)
        : Volume(volume), Modality(modality), SourceModality(sourceModality)
    {
    }
    pelko_wave::CVolume* Volume;
    pelko_wave::CModality* Modality;
    qnr::CModalite* SourceModality;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// Record of a question matching broken at Volume. It is described and focused like the record of a
// made one: Question in Volume, highlighted when Done.
class CCallBackInfoBreakQuesMatching : public CCallBackInfo
{
public:
    CCallBackInfoBreakQuesMatching(pelko_wave::CVolume* volume = nullptr,
                                   pelko_wave::CQuestion* question = nullptr,
                                   qnr::CQuestion* sourceQuestion = nullptr)
        : Volume(volume), Question(question), SourceQuestion(sourceQuestion)
    {
    }
    pelko_wave::CVolume* Volume;
    pelko_wave::CQuestion* Question;
    qnr::CQuestion* SourceQuestion; // null when the command was built from a source code text
protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// Record of a response matching broken at Volume. DescribeFocus focuses Modality in every phase
// and never sets the highlight, unlike the question's break record.
class CCallBackInfoBreakModMatching : public CCallBackInfo
{
public:
    CCallBackInfoBreakModMatching(pelko_wave::CVolume* volume = nullptr,
                                  pelko_wave::CModality* modality = nullptr,
                                  qnr::CModalite* sourceModality = nullptr)
        : Volume(volume), Modality(modality), SourceModality(sourceModality)
    {
    }
    pelko_wave::CVolume* Volume;
    pelko_wave::CModality* Modality;
    qnr::CModalite* SourceModality; // null when the command was built from a source code text
protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// The command's three constructor values after the campaign, in order.
class CCallBackInfoDeepBreakQuesMatching : public CCallBackInfo
{
public:
    // No volume pointer is kept, only the pivot's id. DescribeFocus hands that id unchanged to the
    // question focus, so the -1 default reaches it as is.
    CCallBackInfoDeepBreakQuesMatching(pelko_wave::CQuestion* question = nullptr,
                                       qnr::CQuestion* sourceQuestion = nullptr, int volumeId = -1)
        : Question(question), SourceQuestion(sourceQuestion), VolumeId(volumeId)
    {
    }
    pelko_wave::CQuestion* Question;
    qnr::CQuestion* SourceQuestion;
    int VolumeId; // the pivot volume
protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// The command's four constructor values after the campaign, in order.
class CCallBackInfoDeepBreakModMatching : public CCallBackInfo
{
public:
    // Describe adds both Question and Modality to the scope. DescribeFocus keeps the selection and
    // highlights only in the Done phase.
    CCallBackInfoDeepBreakModMatching(pelko_wave::CQuestion* question = nullptr,
                                      pelko_wave::CModality* modality = nullptr,
                                      qnr::CModalite* sourceModality = nullptr, int volumeId = -1)
        : Question(question), Modality(modality), SourceModality(sourceModality), VolumeId(volumeId)
    {
    }
    pelko_wave::CQuestion* Question;
    pelko_wave::CModality* Modality;
    qnr::CModalite* SourceModality;
    int VolumeId; // the pivot volume
protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

class CCallBackInfoDeepRematchQuestion : public CCallBackInfo
{
public:
    CCallBackInfoDeepRematchQuestion(pelko_wave::CVolume* volume = nullptr,
                                     pelko_wave::CQuestion* question = nullptr)
        : Volume(volume), Question(question)
    {
    }
    // Stored as the command passes them; the inline DescribeFocus reads neither of them.
    pelko_wave::CVolume* Volume;
    pelko_wave::CQuestion* Question;

protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};

class CCallBackInfoDeepRematchModality : public CCallBackInfo
{
public:
    CCallBackInfoDeepRematchModality(pelko_wave::CVolume* volume = nullptr,
                                     pelko_wave::CQuestion* question = nullptr,
                                     pelko_wave::CModality* modality = nullptr)
        : Volume(volume), Question(question), Modality(modality)
    {
    }
    pelko_wave::CVolume* Volume;
    pelko_wave::CQuestion* Question;
    pelko_wave::CModality* Modality;

protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};

// Matching names the question matching the command took out of its volume. The command keeps that
// matching while done, so the pointer still reads during the callback. Describe adds its question
// id, and adds nothing when it is null.
class CCallBackInfoRemoveQuestionMatching : public CCallBackInfo
{
public:
    explicit CCallBackInfoRemoveQuestionMatching(pelko_wave::CQuestionMatching* matching = nullptr)
        : Matching(matching)
    {
    }
    pelko_wave::CQuestionMatching* Matching;

protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};

// Describe adds both the response id and the question id of Matching, and adds nothing when
// Matching is null.
class CCallBackInfoRemoveModalityMatching : public CCallBackInfo
{
public:
    explicit CCallBackInfoRemoveModalityMatching(pelko_wave::CModalityMatching* matching = nullptr)
        : Matching(matching)
    {
    }
    pelko_wave::CModalityMatching* Matching;

protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};

class CCallBackInfoRemoveDuplicateQuestion : public CCallBackInfo
{
public:
    // Both ids default to -1, the value an empty record carries.
    CCallBackInfoRemoveDuplicateQuestion(int keptQuestionId = -1, int removedQuestionId = -1)
        : KeptQuestionId(keptQuestionId), RemovedQuestionId(removedQuestionId)
    {
    }
    int KeptQuestionId;
    int RemovedQuestionId;

protected:
    void Describe(CChangeScope& scope) const override;
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};

class CCallBackInfoRemoveDuplicateModality : public CCallBackInfo
{
public:
    // Volume is the only pointer noted as possibly null. SourceId stays empty when the duplicate
    // had no source id in that volume.
    CCallBackInfoRemoveDuplicateModality(pelko_wave::CWave* wave = nullptr,
                                         pelko_wave::CVolume* volume = nullptr,
                                         const QString& sourceId = QString(),
                                         pelko_wave::CModality* kept = nullptr,
                                         pelko_wave::CModality* duplicate = nullptr)
        : Wave(wave), Volume(volume), SourceId(sourceId), Kept(kept), Duplicate(duplicate)
    {
    }
    pelko_wave::CWave* Wave;
    pelko_wave::CVolume* Volume; // may be null
    QString SourceId;            // the duplicate's source id in that volume; empty when none
    pelko_wave::CModality* Kept;
    pelko_wave::CModality* Duplicate;

protected:
    void Describe(CChangeScope& scope) const override;
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};
