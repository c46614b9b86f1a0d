#pragma once

#include "commands/CmdVirtual.h"
#include "commands/VolumePropertyValue.h"
#include "model/Value.h"
#include "res/StringTable.h"

#include <memory>
#include <vector>

// The commands that change one property of one campaign object: built with the object, the
// property index and the new value; Do writes the value and keeps the one that was there, Undo
// writes the kept one back, Redo the new one again. Applying the value a property already has
// is a change like any other. A step fails, changing nothing, for an index that the class does
// not list and for a value of the wrong kind; no step sets an error text.
//
// Values travel as text (CValue): flags as "True"/"False", integers in decimal, numbers in the
// C locale (kept in double precision; the old value is written so that it reads back exactly),
// dates as ISO 8601 text (empty for no date). A text that is no integer, number or date where
// one is needed is a value of the wrong kind.

namespace pelko_wave {
class CCampaign;
class CLanguage;
class CModality;
class CModalityCaption;
class CQuestion;
class CQuestionCaption;
class CVolume;
class CWave;
} // namespace pelko_wave

namespace qnr {
class CQuestionnaire;
}

// Property indexes of each class.
enum ECampaignProperty
{
    CAMPAIGN_PROP_DEFAULT_LANGUAGE = 0,
    CAMPAIGN_PROP_CURRENT_LANGUAGE = 1,
    CAMPAIGN_PROP_NAME = 2,
    CAMPAIGN_PROP_DESCRIPTION = 3,
};

enum EWaveProperty
{
    WAVE_PROP_NAME = 0,
    WAVE_PROP_DESCRIPTION = 1,
    WAVE_PROP_START = 2,
    WAVE_PROP_MIDPOINT = 3,
    WAVE_PROP_END = 4,
};

enum EVolumeProperty
{
    VOLUME_PROP_NAME = 0,                 // text
    VOLUME_PROP_PATH_FORMAT = 1,          // path kind, of both source records
    VOLUME_PROP_QUESTIONNAIRE_SOURCE = 2, // text; the questionnaire is read again when needed
    VOLUME_PROP_INTERVIEW_SOURCE = 3,     // text; likewise
    VOLUME_PROP_QUESTIONNAIRE_SURVEY = 4, // integer
    VOLUME_PROP_INTERVIEW_SURVEY = 5,     // integer
    VOLUME_PROP_QUESTION_METHODS = 6,     // method-id list
    VOLUME_PROP_RESPONSE_METHODS = 7,     // method-id list
    VOLUME_PROP_STRICT = 8,               // flag
    VOLUME_PROP_CASE_SENSITIVE = 9,       // flag
    VOLUME_PROP_ANCESTOR_VALUES = 10,     // flag
};

// The question and response property ids of the difference kinds.
enum EQuestionProperty
{
    QUESTION_PROP_IS_DELETED = 0,
    QUESTION_PROP_ORDER = 1,
    QUESTION_PROP_SHORTCUT = 2,
    QUESTION_PROP_INDENT = 3,
    QUESTION_PROP_ELEMENT_TYPE = 4,
    QUESTION_PROP_QUESTION_TYPE = 5,
    QUESTION_PROP_DONT_KNOW = 6,
    QUESTION_PROP_SEMI_OPEN = 7,
    QUESTION_PROP_SCALE = 8,
    QUESTION_PROP_MULTIPLE = 9,
    QUESTION_PROP_RANKED = 10,
    QUESTION_PROP_MAX_RESPONSES = 11,
    QUESTION_PROP_DECIMALS = 12,
    QUESTION_PROP_MIN_VALUE = 13,
    QUESTION_PROP_MAX_VALUE = 14,
    QUESTION_PROP_LEVEL_LINK = 15,
    QUESTION_PROP_LINK_QUESTION = 16,
    QUESTION_PROP_PROBABILITY = 17,
    QUESTION_PROP_DATE_TYPE = 18,
    QUESTION_PROP_CLASS = 19,    // not changeable
    QUESTION_PROP_VERSIONS = 20, // not changeable
    QUESTION_PROP_USER_DATA = 21,
    QUESTION_PROP_DEVELOP_LEVELS = 22,
    QUESTION_PROP_SHORT_CAPTION = 23,
    QUESTION_PROP_LONG_CAPTION = 24,
    QUESTION_PROP_APPEARANCE_VOLUME = 27,
    QUESTION_PROP_DELETION_WAVE = 28,
};

enum EModalityProperty
{
    MODALITY_PROP_QUESTION_ID = 0, // not changeable
    MODALITY_PROP_IS_DELETED = 1,
    MODALITY_PROP_ORDER = 2,
    MODALITY_PROP_VALUE = 3,
    MODALITY_PROP_ENTRY_CODE = 4,
    MODALITY_PROP_EXCLUSIVE = 5,
    MODALITY_PROP_ROTATION = 6,
    MODALITY_PROP_VERSIONS = 7,
    MODALITY_PROP_USER_DATA = 8,
    MODALITY_PROP_SHORT_CAPTION = 9,
    MODALITY_PROP_DELETION_WAVE = 10,
    MODALITY_PROP_APPEARANCE_VOLUME = 11,
};

enum ELanguageProperty
{
    LANGUAGE_PROP_IS_DEFAULT = 0,
    LANGUAGE_PROP_ID = 1,
    LANGUAGE_PROP_NAME = 2,
    LANGUAGE_PROP_ABBREVIATION = 3,
};

// Which step ApplyProperty runs for, for the properties whose Undo puts back more than the value
// (an array sequence, a caption record Do created, a questionnaire).
enum class EPropertyStep
{
    Do,
    Undo,
    Redo
};

// The change record of a command that changes one property of one object: the object, the index
// of the property and copies of the new and the old value. The same contents come after Do, Undo
// and Redo; the phase tells the receiver which of the two values is now in the model. What the
// step touched and what the user should see after it are the command's to say, beside how it
// applies the value: its static DescribeScope and DescribeFocus. Each command's records are a
// kind of their own, so that receivers tell them apart by type.
template <class TCommand> class CCallBackInfoPropertyChange : public CCallBackInfo
{
public:
    using TObject = typename TCommand::ObjectType;
    using TValue = typename TCommand::RecordValueType;

    CCallBackInfoPropertyChange() = default;
    CCallBackInfoPropertyChange(TObject* object, const TValue& newValue, const TValue& oldValue)
        : Object(object), NewValue(newValue), OldValue(oldValue)
    {
    }
    TObject* Object = nullptr;
    TValue NewValue;
    TValue OldValue;
    // The index of the property that changed, in the command's list for its kind of object.
    int Property = -1;

protected:
    void Describe(CChangeScope& scope) const override { TCommand::DescribeScope(*this, scope); }
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override
    {
        TCommand::DescribeFocus(*this, focus, phase);
    }
};

// The pattern of the nine classes, each of which names itself as TCommand: TValue is how the
// command keeps its values, TRecordValue how its change record keeps them. The command class
// states its scope and its focus with two static functions of its own:
//     static void DescribeScope(const Record& record, CChangeScope& scope);
//     static void DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase);
template <class TCommand, class TObject, class TValue, class TRecordValue = TValue>
class CCmdChangeProperty : public CCmdVirtual
{
public:
    using ObjectType = TObject;
    using RecordValueType = TRecordValue;
    using Record = CCallBackInfoPropertyChange<TCommand>;

    bool Do(std::unique_ptr<CCallBackInfo>& record) override
    {
        TValue previous;
        if (!ApplyProperty(m_newValue, previous, EPropertyStep::Do))
            return false;
        m_oldValue = previous;
        record = CreateCallBackInfo();
        return true;
    }
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override
    {
        TValue discarded;
        if (!ApplyProperty(m_oldValue, discarded, EPropertyStep::Undo))
            return false;
        record = CreateCallBackInfo();
        return true;
    }
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override
    {
        TValue discarded;
        if (!ApplyProperty(m_newValue, discarded, EPropertyStep::Redo))
            return false;
        record = CreateCallBackInfo();
        return true;
    }
    QString GetName() const override { return LoadString(m_nameId); }
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override
    {
        auto record = std::make_unique<Record>(m_pObject, m_newValue, m_oldValue);
        record->Property = m_property;
        return record;
    }

    TObject* GetObject() const { return m_pObject; }
    int GetProperty() const { return m_property; }
    const TValue& GetNewValue() const { return m_newValue; }
    const TValue& GetOldValue() const { return m_oldValue; }

protected:
    CCmdChangeProperty(pelko_wave::CCampaign* campaign, TObject* object, int property,
                       const TValue& newValue, unsigned nameId)
        : CCmdVirtual(campaign), m_pObject(object), m_property(property), m_newValue(newValue),
          m_nameId(nameId)
    {
    }

    // Reads the property into previous and writes in into it; false, with nothing changed, for
    // an index the class does not list or a value of the wrong kind.
    virtual bool ApplyProperty(const TValue& in, TValue& previous, EPropertyStep step) = 0;

    TObject* m_pObject; // not owned
    int m_property;
    TValue m_newValue;
    TValue m_oldValue;

private:
    unsigned m_nameId;
};

// A caption record that Do created, owned by the command while Undo has it out of the object,
// so that Undo leaves the object with exactly the captions it had.
template <class TCaption> struct SCreatedCaption
{
    bool Created = false;
    std::unique_ptr<TCaption> Kept;
};

class CCmdChangeCampaign final
    : public CCmdChangeProperty<CCmdChangeCampaign, pelko_wave::CCampaign, CValue>
{
public:
    CCmdChangeCampaign(pelko_wave::CCampaign* campaign, int property, const CValue& newValue);

    static void DescribeScope(const Record& record, CChangeScope& scope);
    static void DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase);

private:
    bool ApplyProperty(const CValue& in, CValue& previous, EPropertyStep step) override;
};

using CCallBackInfoChangeCampaign = CCallBackInfoPropertyChange<CCmdChangeCampaign>;

class CCmdChangeWave final : public CCmdChangeProperty<CCmdChangeWave, pelko_wave::CWave, CValue>
{
public:
    CCmdChangeWave(pelko_wave::CCampaign* campaign, pelko_wave::CWave* wave, int property,
                   const CValue& newValue);

    static void DescribeScope(const Record& record, CChangeScope& scope);
    static void DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase);

private:
    bool ApplyProperty(const CValue& in, CValue& previous, EPropertyStep step) override;
};

using CCallBackInfoChangeWave = CCallBackInfoPropertyChange<CCmdChangeWave>;

class CCmdChangeVolume final
    : public CCmdChangeProperty<CCmdChangeVolume, pelko_wave::CVolume, VolumePropertyValue>
{
public:
    CCmdChangeVolume(pelko_wave::CCampaign* campaign, pelko_wave::CVolume* volume, int property,
                     const VolumePropertyValue& newValue);
    ~CCmdChangeVolume() override;

    static void DescribeScope(const Record& record, CChangeScope& scope);
    static void DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase);

private:
    bool ApplyProperty(const VolumePropertyValue& in, VolumePropertyValue& previous,
                       EPropertyStep step) override;

    // The interview source's own path kind before Do, which the value (the questionnaire
    // source's) does not carry.
    int m_oldCaseDataFormat = 0;
    // The questionnaire object out of the volume: the one loaded before Do while done, the one
    // put in by Do while undone. Keeping it keeps valid whatever points into it.
    std::unique_ptr<qnr::CQuestionnaire> m_keptQuestionnaire;
};

using CCallBackInfoChangeVolume = CCallBackInfoPropertyChange<CCmdChangeVolume>;

// Changes a question property; indexes 23 and 24 only with a caption value (CCaptionValue), in
// the value's language. Its record keeps the values without their language.
class CCmdChangeQuestion final
    : public CCmdChangeProperty<CCmdChangeQuestion, pelko_wave::CQuestion, CCaptionValue, CValue>
{
public:
    CCmdChangeQuestion(pelko_wave::CCampaign* campaign, pelko_wave::CQuestion* question,
                       int property, const CValue& newValue);
    ~CCmdChangeQuestion() override;

    static void DescribeScope(const Record& record, CChangeScope& scope);
    static void DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase);

private:
    bool ApplyProperty(const CCaptionValue& in, CCaptionValue& previous,
                       EPropertyStep step) override;

    bool m_captionGiven;                                  // the new value was a caption value
    std::vector<pelko_wave::CQuestion*> m_sequenceBefore; // the question array before Do
    SCreatedCaption<pelko_wave::CQuestionCaption> m_caption;
};

using CCallBackInfoChangeQuestion = CCallBackInfoPropertyChange<CCmdChangeQuestion>;

// Changes the short (index 23) or the long (index 24) caption of a question in the value's
// language; the two classes differ only in the index they accept and the kind of their record.
template <class TCommand>
class CCmdChangeQuestionCaption
    : public CCmdChangeProperty<TCommand, pelko_wave::CQuestion, CCaptionValue>
{
public:
    ~CCmdChangeQuestionCaption() override;

    static void DescribeScope(const CCallBackInfoPropertyChange<TCommand>& record,
                              CChangeScope& scope);
    static void DescribeFocus(const CCallBackInfoPropertyChange<TCommand>& record,
                              CChangeFocus& focus, EStepPhase phase);

protected:
    CCmdChangeQuestionCaption(pelko_wave::CCampaign* campaign, pelko_wave::CQuestion* question,
                              int property, const CCaptionValue& newValue, int acceptedProperty);

private:
    bool ApplyProperty(const CCaptionValue& in, CCaptionValue& previous,
                       EPropertyStep step) override;

    int m_acceptedProperty;
    SCreatedCaption<pelko_wave::CQuestionCaption> m_caption;
};

class CCmdChangeQuestionShortCaption final
    : public CCmdChangeQuestionCaption<CCmdChangeQuestionShortCaption>
{
public:
    CCmdChangeQuestionShortCaption(pelko_wave::CCampaign* campaign, pelko_wave::CQuestion* question,
                                   int property, const CCaptionValue& newValue);
};

using CCallBackInfoChangeQuestionShortCaption =
    CCallBackInfoPropertyChange<CCmdChangeQuestionShortCaption>;

class CCmdChangeQuestionLongCaption final
    : public CCmdChangeQuestionCaption<CCmdChangeQuestionLongCaption>
{
public:
    CCmdChangeQuestionLongCaption(pelko_wave::CCampaign* campaign, pelko_wave::CQuestion* question,
                                  int property, const CCaptionValue& newValue);
};

using CCallBackInfoChangeQuestionLongCaption =
    CCallBackInfoPropertyChange<CCmdChangeQuestionLongCaption>;

// Changes a response property; index 9 only with a caption value, in the value's language. Its
// record keeps the values without their language.
class CCmdChangeModality final
    : public CCmdChangeProperty<CCmdChangeModality, pelko_wave::CModality, CCaptionValue, CValue>
{
public:
    CCmdChangeModality(pelko_wave::CCampaign* campaign, pelko_wave::CModality* modality,
                       int property, const CValue& newValue);
    ~CCmdChangeModality() override;

    static void DescribeScope(const Record& record, CChangeScope& scope);
    static void DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase);

private:
    bool ApplyProperty(const CCaptionValue& in, CCaptionValue& previous,
                       EPropertyStep step) override;

    bool m_captionGiven;
    std::vector<pelko_wave::CModality*> m_sequenceBefore; // the question's responses before Do
    SCreatedCaption<pelko_wave::CModalityCaption> m_caption;
};

using CCallBackInfoChangeModality = CCallBackInfoPropertyChange<CCmdChangeModality>;

class CCmdChangeModalityShortCaption final
    : public CCmdChangeProperty<CCmdChangeModalityShortCaption, pelko_wave::CModality,
                                CCaptionValue>
{
public:
    CCmdChangeModalityShortCaption(pelko_wave::CCampaign* campaign, pelko_wave::CModality* modality,
                                   int property, const CCaptionValue& newValue);
    ~CCmdChangeModalityShortCaption() override;

    static void DescribeScope(const Record& record, CChangeScope& scope);
    static void DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase);

private:
    bool ApplyProperty(const CCaptionValue& in, CCaptionValue& previous,
                       EPropertyStep step) override;

    SCreatedCaption<pelko_wave::CModalityCaption> m_caption;
};

using CCallBackInfoChangeModalityShortCaption =
    CCallBackInfoPropertyChange<CCmdChangeModalityShortCaption>;

// Index 1, the language id, renames the language's captions and the campaign's default and
// current language with it, and fails when the new id is in use.
class CCmdChangeLanguage final
    : public CCmdChangeProperty<CCmdChangeLanguage, pelko_wave::CLanguage, CValue>
{
public:
    CCmdChangeLanguage(pelko_wave::CCampaign* campaign, pelko_wave::CLanguage* language,
                       int property, const CValue& newValue);

    static void DescribeScope(const Record& record, CChangeScope& scope);
    static void DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase);

private:
    bool ApplyProperty(const CValue& in, CValue& previous, EPropertyStep step) override;
};

using CCallBackInfoChangeLanguage = CCallBackInfoPropertyChange<CCmdChangeLanguage>;
