/*
 * Property-change commands for campaign, wave, volume, question, response and language. Each
 * ApplyProperty switches on m_property, reads the new value from in, writes the current value into
 * previous and then sets the new one. It returns false for an unknown property or a value of the
 * wrong kind. The Swap helpers in the anonymous namespace share that step per value kind; SwapInt,
 * SwapNumber and SwapDate parse first, so a bad text leaves both the model and previous as they
 * were. The step argument lets order, caption, appearance-volume and path-format changes act
 * differently on Do, Undo and Redo, keeping state in command members between calls; DescribeScope
 * and DescribeFocus turn a record into what receivers refresh and select.
 */
#include "commands/PropertyCommands.h"

#include "commands/ChangeRecordHelpers.h"
#include "model/Campaign.h"
#include "model/Captions.h"
#include "model/Language.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Questionnaire.h"
#include "res/StringIds.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <functional>

using namespace pelko_wave;

namespace {

// Matching method ids from 0 up to this value are accepted; ValidMethodList rejects any larger id,
// such as 6.
constexpr quint32 kHighestMatchingMethod = 5;

// Readers and writers of the value kinds. A reader fails on a text of the wrong kind.

bool ReadInt(const CValue& value, int& out)
{
    bool ok = false;
    // Spaces around the text are trimmed first, so " 12 " reads as 12 while "1.5" or an empty text
    // fails.
    out = value.GetText().trimmed().toInt(&ok);
    return ok;
}

bool ReadNumber(const CValue& value, double& out)
{
    bool ok = false;
    out = value.GetText().trimmed().toDouble(&ok);
    // A text that parses to an infinity or NaN still fails here, so no such value reaches the
    // model.
    return ok && std::isfinite(out);
}

// The shortest text that reads back as the same double.
void WriteNumber(CValue& value, double number)
{
    // For example 0.1 is stored as "0.1" and 1e21 as "1e+21".
    value.SetText(QString::number(number, 'g', QLocale::FloatingPointShortest));
}

// An empty text is no date; any other must be an ISO 8601 date.
bool ReadDate(const CValue& value, QDateTime& out)
{
    const QString text = value.GetText().trimmed();
    // The check is made after trimming, so a text of only spaces also counts as clearing the date,
    // and the null result is written back as an empty text by WriteDate.
    if (text.isEmpty()) {
        out = QDateTime();
        return true;
    }
    // A text that is not a valid ISO date gives an invalid QDateTime, and so false.
    out = QDateTime::fromString(text, Qt::ISODateWithMs);
    return out.isValid();
}

void WriteDate(CValue& value, const QDateTime& date)
{
    // A null date becomes an empty text, the form ReadDate accepts as no date, so a cleared date
    // survives a round trip.
    value.SetText(date.isNull() ? QString() : date.toString(Qt::ISODateWithMs));
}

// Whether the record changed its object's removal: the flag, or the wave it is removed as of, set
// to another value than it had. One set to what it was removes nothing and puts nothing back.
template <class TRecord>
bool ChangesRemoval(const TRecord& record, int isDeletedProperty, int deletionWaveProperty)
{
    // Example: the flag going from false to true gives true; the deletion wave going from 4 to 4
    // gives false.
    if (record.Property == isDeletedProperty)
        return record.NewValue.AsBool() != record.OldValue.AsBool();
    if (record.Property == deletionWaveProperty)
        return record.NewValue.AsInt() != record.OldValue.AsInt();
    // Any property other than the two removal ones never changes removal.
    return false;
}

// The property's current value into previous, then the new one in: one step for each kind.
template <class Get, class Set> bool SwapText(const CValue& in, CValue& previous, Get get, Set set)
{
    // Text has no parse step, so this swap cannot fail.
    previous.SetText(get());
    set(in.GetText());
    return true;
}

template <class Get, class Set> bool SwapFlag(const CValue& in, CValue& previous, Get get, Set set)
{
    // Any nonzero stored flag reads as true; the model only ever receives 1 or 0.
    previous.SetBool(get() != 0);
    set(in.AsBool() ? 1 : 0);
    return true;
}

template <class Get, class Set> bool SwapInt(const CValue& in, CValue& previous, Get get, Set set)
{
    // The parse comes before previous is written, so a bad text changes nothing.
    int value = 0;
    if (!ReadInt(in, value))
        return false;
    previous.SetInt(get());
    set(value);
    return true;
}

template <class Get, class Set>
bool SwapNumber(const CValue& in, CValue& previous, Get get, Set set)
{
    double value = 0.0;
    if (!ReadNumber(in, value))
        return false;
    // The old number goes through WriteNumber, so the record's text reads back as the same double.
    WriteNumber(previous, get());
    set(value);
    return true;
}

template <class Get, class Set> bool SwapDate(const CValue& in, CValue& previous, Get get, Set set)
{
    // Parsed first, like the other kinds; a cleared date is a valid new value here.
    QDateTime value;
    if (!ReadDate(in, value))
        return false;
    WriteDate(previous, get());
    set(value);
    return true;
}

// An item first appears in a volume that matches it: a new appearance volume must be a volume of
// the campaign that holds a matching of the item, its own or one inherited (isMatched tells).
// Undo and Redo give back values that held before and are not checked again.
bool SwapAppearanceVolume(const CCampaign* campaign, const CValue& in, CValue& previous,
                          EPropertyStep step, int current,
                          const std::function<bool(const CVolume&)>& isMatched,
                          const std::function<void(int)>& set)
{
    int value = 0;
    // A text that is not an integer fails before any check or write.
    if (!ReadInt(in, value))
        return false;
    // Without a campaign the id is taken as given, even on Do.
    if (step == EPropertyStep::Do && campaign) {
        const CVolume* volume = campaign->FindVolume(value);
        // An unknown volume id, or a volume without a matching of the item, refuses the change
        // with nothing written.
        if (!volume || !isMatched(*volume))
            return false;
    }
    // current was read by the caller before set runs, so previous holds the value being replaced.
    previous.SetInt(current);
    set(value);
    return true;
}

// The caption of one language, read with get and written with set. Do notes whether it made the
// caption record; Undo then takes that record out (the command keeps it) instead of writing the
// old text, and Redo puts it back.
template <class TObject, class TCaption, class Get, class Set>
bool SwapCaption(TObject& object, const CCaptionValue& in, CCaptionValue& previous,
                 EPropertyStep step, SCreatedCaption<TCaption>& created, Get get, Set set)
{
    const int languageId = in.GetLanguageId();
    // A value without a language cannot name a caption, so it fails before anything is written.
    if (languageId < 0)
        return false;
    // previous is filled before the switch, so the record holds the replaced text in every step,
    // including an Undo that writes no text.
    previous.SetText(get(languageId));
    previous.SetLanguageId(languageId);
    switch (step) {
    case EPropertyStep::Do:
        // Do notes whether the caption record was absent; the set call below then creates it.
        created.Created = object.FindCaption(languageId) == nullptr;
        break;
    case EPropertyStep::Undo:
        if (created.Created) {
            // The record taken out is kept in created.Kept and the function returns without
            // calling set, so no old text is written.
            created.Kept = object.RemoveCaption(languageId);
            return true;
        }
        break;
    case EPropertyStep::Redo:
        // Redo moves the kept record back in and then writes the text; the next Undo fills Kept
        // again.
        if (created.Created && created.Kept)
            object.AddCaption(std::move(created.Kept));
        break;
    }
    set(languageId, in.GetText());
    return true;
}

bool SwapQuestionCaption(CQuestion& question, bool longCaption, const CCaptionValue& in,
                         CCaptionValue& previous, EPropertyStep step,
                         SCreatedCaption<CQuestionCaption>& created)
{
    // The flag chooses the long or the short getter and setter; both share the one created-caption
    // state.
    if (longCaption) {
        return SwapCaption(
            question, in, previous, step, created,
            [&](int language) { return question.GetLongCaption(language); },
            [&](int language, const QString& text) { question.SetLongCaption(language, text); });
    }
    return SwapCaption(
        question, in, previous, step, created,
        [&](int language) { return question.GetShortCaption(language); },
        [&](int language, const QString& text) { question.SetShortCaption(language, text); });
}

bool SwapModalityCaption(CModality& modality, const CCaptionValue& in, CCaptionValue& previous,
                         EPropertyStep step, SCreatedCaption<CModalityCaption>& created)
{
    // Only the short caption of a response goes through this path.
    return SwapCaption(
        modality, in, previous, step, created,
        [&](int language) { return modality.GetShortCaption(language); },
        [&](int language, const QString& text) { modality.SetShortCaption(language, text); });
}

// A caption value given where a plain value may be given: its language, or -1 with a flag
// clear.
CCaptionValue AsCaptionValue(const CValue& value, bool& isCaption)
{
    // The cast tells whether the caller passed a caption value; only then is its language carried
    // over.
    const auto* caption = dynamic_cast<const CCaptionValue*>(&value);
    isCaption = caption != nullptr;
    // Example: a plain value "Yes" becomes a caption value "Yes" with language -1 and isCaption
    // false, so the caption properties refuse it later.
    return CCaptionValue(value, caption ? caption->GetLanguageId() : -1);
}

bool ValidMethodList(const QList<quint32>& methods)
{
    // An empty list passes, since all_of holds on no elements.
    return std::all_of(methods.begin(), methods.end(),
                       [](quint32 id) { return id <= kHighestMatchingMethod; });
}

} // namespace

// Campaign ------------------------------------------------------------------------------------

CCmdChangeCampaign::CCmdChangeCampaign(CCampaign* campaign, int property, const CValue& newValue)
    : CCmdChangeProperty(campaign, campaign, property, newValue, IDS_CHANGE_CAMPAIGN)
{
}

void CCmdChangeCampaign::DescribeScope(const Record& record, CChangeScope& scope)
{
    // Every campaign property change marks the campaign itself.
    scope.Campaign = true;
    // Captions are compared in the default language and shown in the current one.
    if (record.Property == CAMPAIGN_PROP_DEFAULT_LANGUAGE ||
        record.Property == CAMPAIGN_PROP_CURRENT_LANGUAGE)
        scope.AllWaves = true;
}

void CCmdChangeCampaign::DescribeFocus(const Record& /*record*/, CChangeFocus& focus,
                                       EStepPhase phase)
{
    FocusProperties(focus, phase, CChangeFocus::SItem::Campaign);
}

bool CCmdChangeCampaign::ApplyProperty(const CValue& in, CValue& previous, EPropertyStep)
{
    // Here the changed object is the campaign itself.
    CCampaign& c = *m_pObject;
    switch (m_property) {
    case CAMPAIGN_PROP_DEFAULT_LANGUAGE:
        return SwapInt(
            in, previous, [&] { return c.GetDefaultLanguageId(); },
            [&](int v) { c.SetDefaultLanguageId(v); });
    case CAMPAIGN_PROP_CURRENT_LANGUAGE:
        return SwapInt(
            in, previous, [&] { return c.GetCurrentLanguageId(); },
            [&](int v) { c.SetCurrentLanguageId(v); });
    case CAMPAIGN_PROP_NAME:
        return SwapText(
            in, previous, [&] { return c.GetName(); }, [&](const QString& v) { c.SetName(v); });
    case CAMPAIGN_PROP_DESCRIPTION:
        return SwapText(
            in, previous, [&] { return c.GetDescription(); },
            [&](const QString& v) { c.SetDescription(v); });
    // Any property not listed fails, leaving the campaign and previous untouched.
    default:
        return false;
    }
}

// Wave ----------------------------------------------------------------------------------------

CCmdChangeWave::CCmdChangeWave(CCampaign* campaign, CWave* wave, int property,
                               const CValue& newValue)
    : CCmdChangeProperty(campaign, wave, property, newValue, IDS_CHANGE_WAVE)
{
}

void CCmdChangeWave::DescribeScope(const Record& record, CChangeScope& scope)
{
    // With no object the record names no wave and the scope gets nothing.
    if (record.Object)
        scope.Waves.insert(record.Object->GetWaveId());
}

void CCmdChangeWave::DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase)
{
    // With no object, -1 is passed in place of a wave id.
    FocusProperties(focus, phase, CChangeFocus::SItem::Wave,
                    record.Object ? record.Object->GetWaveId() : -1);
}

bool CCmdChangeWave::ApplyProperty(const CValue& in, CValue& previous, EPropertyStep)
{
    CWave& w = *m_pObject;
    switch (m_property) {
    case WAVE_PROP_NAME:
        return SwapText(
            in, previous, [&] { return w.GetName(); }, [&](const QString& v) { w.SetName(v); });
    case WAVE_PROP_DESCRIPTION:
        return SwapText(
            in, previous, [&] { return w.GetDescription(); },
            [&](const QString& v) { w.SetDescription(v); });
    case WAVE_PROP_START:
        return SwapDate(
            in, previous, [&] { return w.GetWaveStart(); },
            [&](const QDateTime& v) { w.SetWaveStart(v); });
    case WAVE_PROP_MIDPOINT:
        return SwapDate(
            in, previous, [&] { return w.GetWaveMidpoint(); },
            [&](const QDateTime& v) { w.SetWaveMidpoint(v); });
    case WAVE_PROP_END:
        return SwapDate(
            in, previous, [&] { return w.GetWaveEnd(); },
            [&](const QDateTime& v) { w.SetWaveEnd(v); });
    default:
        return false;
    }
}

// Volume --------------------------------------------------------------------------------------

CCmdChangeVolume::CCmdChangeVolume(CCampaign* campaign, CVolume* volume, int property,
                                   const VolumePropertyValue& newValue)
    : CCmdChangeProperty(campaign, volume, property, newValue, IDS_CHANGE_VOLUME)
{
}

CCmdChangeVolume::~CCmdChangeVolume() = default;

void CCmdChangeVolume::DescribeScope(const Record& record, CChangeScope& scope)
{
    if (!record.Object)
        return;
    scope.Volumes.insert(record.Object->GetVolumeId());
    // Another questionnaire is read from now on: every wave may compare with it (volumes of
    // later waves inherit).
    if (record.Property == VOLUME_PROP_QUESTIONNAIRE_SOURCE ||
        record.Property == VOLUME_PROP_QUESTIONNAIRE_SURVEY)
        scope.AllWaves = true;
}

void CCmdChangeVolume::DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase)
{
    FocusProperties(focus, phase, CChangeFocus::SItem::Volume,
                    record.Object ? record.Object->GetVolumeId() : -1);
}

bool CCmdChangeVolume::ApplyProperty(const VolumePropertyValue& in, VolumePropertyValue& previous,
                                     EPropertyStep step)
{
    CVolume& v = *m_pObject;
    // At most one of these is non-null, after the alternative the variant holds; each case checks
    // for the kind it needs.
    const auto* text = std::get_if<QString>(&in);
    const auto* number = std::get_if<int>(&in);
    const auto* flag = std::get_if<bool>(&in);
    const auto* methods = std::get_if<QList<quint32>>(&in);
    switch (m_property) {
    case VOLUME_PROP_NAME:
        if (!text)
            return false;
        // previous takes the same alternative as the value, here a text.
        previous = v.GetName();
        v.SetName(*text);
        return true;
    case VOLUME_PROP_PATH_FORMAT: {
        const auto* format = std::get_if<ESourcePathFormat>(&in);
        if (!format)
            return false;
        // previous carries only the questionnaire source's format; the interview source's is kept
        // in m_oldCaseDataFormat.
        previous = ESourcePathFormat(v.GetMetaData().SourceFilePathFormat);
        // The interview source gets back its own kind, which may differ from the
        // questionnaire source's that the value carries.
        if (step == EPropertyStep::Do)
            m_oldCaseDataFormat = v.GetCaseData().SourceFilePathFormat;
        v.GetMetaData().SourceFilePathFormat = *format;
        // Example: questionnaire format 1, interview format 2, new value 3; Do sets both to 3 and
        // keeps 2, and Undo, given 1, sets the questionnaire to 1 and the interview back to 2.
        v.GetCaseData().SourceFilePathFormat =
            step == EPropertyStep::Undo ? m_oldCaseDataFormat : int(*format);
        return true;
    }
    case VOLUME_PROP_QUESTIONNAIRE_SOURCE:
    case VOLUME_PROP_INTERVIEW_SOURCE: {
        if (!text)
            return false;
        CSourcePath& path =
            m_property == VOLUME_PROP_QUESTIONNAIRE_SOURCE ? v.GetMetaData() : v.GetCaseData();
        previous = path.SourceString;
        path.SourceString = *text;
        // Do puts in an empty questionnaire, read from the new source when next needed; Undo and
        // Redo exchange it with the one kept, so that each source has its own questionnaire.
        m_keptQuestionnaire = v.ReplaceQuestionnaire(std::move(m_keptQuestionnaire));
        return true;
    }
    case VOLUME_PROP_QUESTIONNAIRE_SURVEY:
    case VOLUME_PROP_INTERVIEW_SURVEY: {
        // The survey id must come as an int alternative; any other kind fails.
        if (!number)
            return false;
        CSourcePath& path =
            m_property == VOLUME_PROP_QUESTIONNAIRE_SURVEY ? v.GetMetaData() : v.GetCaseData();
        previous = path.SurveyID;
        path.SurveyID = *number;
        return true;
    }
    case VOLUME_PROP_QUESTION_METHODS:
        // The list is checked on every step, Undo and Redo included.
        if (!methods || !ValidMethodList(*methods))
            return false;
        previous = v.GetQuestionMatchingMethods();
        v.SetQuestionMatchingMethods(*methods);
        return true;
    case VOLUME_PROP_RESPONSE_METHODS:
        if (!methods || !ValidMethodList(*methods))
            return false;
        previous = v.GetResponseMatchingMethods();
        v.SetResponseMatchingMethods(*methods);
        return true;
    case VOLUME_PROP_STRICT:
        if (!flag)
            return false;
        // The stored int is turned into a bool, so previous holds the flag alternative like the
        // new value.
        previous = v.IsMatchingStrict() != 0;
        v.SetIsMatchingStrict(*flag ? 1 : 0);
        return true;
    case VOLUME_PROP_CASE_SENSITIVE:
        if (!flag)
            return false;
        previous = v.GetCaseSensitiveMatching() != 0;
        v.SetCaseSensitiveMatching(*flag ? 1 : 0);
        return true;
    case VOLUME_PROP_ANCESTOR_VALUES:
        if (!flag)
            return false;
        previous = v.GetMatchUsingAncestorValues() != 0;
        v.SetMatchUsingAncestorValues(*flag ? 1 : 0);
        return true;
    default:
        return false;
    }
}

// Question ------------------------------------------------------------------------------------

CCmdChangeQuestion::CCmdChangeQuestion(CCampaign* campaign, CQuestion* question, int property,
                                       const CValue& newValue)
    : CCmdChangeProperty(campaign, question, property, CCaptionValue(), IDS_CHANGE_QUESTION)
{
    // The base receives an empty caption value because the conversion also fills m_captionGiven;
    // the real new value is put in here.
    m_newValue = AsCaptionValue(newValue, m_captionGiven);
}

CCmdChangeQuestion::~CCmdChangeQuestion() = default;

void CCmdChangeQuestion::DescribeScope(const Record& record, CChangeScope& scope)
{
    AddQuestion(scope, record.Object);
    // Order and indent change where the question shows in the ordered list, so the order is
    // refreshed.
    if (record.Property == QUESTION_PROP_ORDER || record.Property == QUESTION_PROP_INDENT)
        scope.Order = true;
    // A question removed or put back is also listed as edited away, unless the record has no
    // object.
    if (record.Object &&
        ChangesRemoval(record, QUESTION_PROP_IS_DELETED, QUESTION_PROP_DELETION_WAVE))
        scope.QuestionsEditedAway.insert(record.Object->GetQuestionId());
}

void CCmdChangeQuestion::DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase)
{
    // A question brought back is selected on its first row, and a name given on the question
    // tree page that is taken back or given again selects its question there, wherever the user
    // went in between; otherwise the question's row, or item, stays selected where the user
    // changed it.
    if ((record.Property == QUESTION_PROP_IS_DELETED &&
         BringsBack(record.NewValue, record.OldValue, phase)) ||
        (record.Property == QUESTION_PROP_SHORTCUT && phase != EStepPhase::Done))
        FocusQuestion(focus, record.Object, -1);
    else
        focus.SelectionStays = true;
    // The highlight is set only after Redo.
    focus.Highlight = phase == EStepPhase::Redone;
}

bool CCmdChangeQuestion::ApplyProperty(const CCaptionValue& in, CCaptionValue& previous,
                                       EPropertyStep step)
{
    CQuestion& q = *m_pObject;
    switch (m_property) {
    case QUESTION_PROP_IS_DELETED:
        return SwapFlag(
            in, previous, [&] { return q.IsDeleted(); }, [&](int v) { q.SetIsDeleted(v); });
    case QUESTION_PROP_ORDER: {
        int order = 0;
        // A text that is not an integer fails before any order or snapshot changes.
        if (!ReadInt(in, order))
            return false;
        previous.SetInt(q.GetOrder());
        if (step == EPropertyStep::Do && m_pCampaign)
            m_sequenceBefore = m_pCampaign->GetQuestionSequence();
        q.SetOrder(order);
        // Without a campaign only the question's own order changes; no array is re-sorted.
        if (!m_pCampaign)
            return true;
        // The question array stays sorted by order; Undo puts back the very sequence that Do
        // found, ties between equal orders included.
        if (step == EPropertyStep::Undo && m_pCampaign->SetQuestionSequence(m_sequenceBefore))
            return true;
        // Example: maximum 10 and new order 12 raise the maximum to 12; a new order of 4 leaves it
        // at 10.
        m_pCampaign->SetMaxQuestionOrder(std::max(m_pCampaign->GetMaxQuestionOrder(), order));
        m_pCampaign->SortQuestions();
        return true;
    }
    case QUESTION_PROP_SHORTCUT:
        return SwapText(
            in, previous, [&] { return q.GetShortcut(); },
            [&](const QString& v) { q.SetShortcut(v); });
    case QUESTION_PROP_INDENT:
        return SwapInt(
            in, previous, [&] { return q.GetIndent(); }, [&](int v) { q.SetIndent(v); });
    case QUESTION_PROP_ELEMENT_TYPE:
        return SwapInt(
            in, previous, [&] { return q.GetElementType(); }, [&](int v) { q.SetElementType(v); });
    case QUESTION_PROP_QUESTION_TYPE:
        return SwapInt(
            in, previous, [&] { return q.GetQuestionType(); },
            [&](int v) { q.SetQuestionType(v); });
    case QUESTION_PROP_DONT_KNOW:
        return SwapFlag(
            in, previous, [&] { return q.IsDontKnow(); }, [&](int v) { q.SetIsDontKnow(v); });
    case QUESTION_PROP_SEMI_OPEN:
        return SwapFlag(
            in, previous, [&] { return q.IsSemiOpen(); }, [&](int v) { q.SetIsSemiOpen(v); });
    case QUESTION_PROP_SCALE:
        return SwapFlag(
            in, previous, [&] { return q.IsScale(); }, [&](int v) { q.SetIsScale(v); });
    case QUESTION_PROP_MULTIPLE:
        return SwapFlag(
            in, previous, [&] { return q.IsMultiple(); }, [&](int v) { q.SetIsMultiple(v); });
    case QUESTION_PROP_RANKED:
        return SwapFlag(
            in, previous, [&] { return q.IsRanked(); }, [&](int v) { q.SetIsRanked(v); });
    case QUESTION_PROP_MAX_RESPONSES:
        return SwapInt(
            in, previous, [&] { return q.GetMaxResponseCount(); },
            [&](int v) { q.SetMaxResponseCount(v); });
    case QUESTION_PROP_DECIMALS:
        return SwapInt(
            in, previous, [&] { return q.GetDecimals(); }, [&](int v) { q.SetDecimals(v); });
    case QUESTION_PROP_MIN_VALUE:
        return SwapNumber(
            in, previous, [&] { return q.GetMinValue(); }, [&](double v) { q.SetMinValue(v); });
    case QUESTION_PROP_MAX_VALUE:
        return SwapNumber(
            in, previous, [&] { return q.GetMaxValue(); }, [&](double v) { q.SetMaxValue(v); });
    case QUESTION_PROP_LEVEL_LINK:
        return SwapFlag(
            in, previous, [&] { return q.IsLevelLink(); }, [&](int v) { q.SetIsLevelLink(v); });
    case QUESTION_PROP_LINK_QUESTION:
        return SwapInt(
            in, previous, [&] { return q.GetLinkQuestionId(); },
            [&](int v) { q.SetLinkQuestionId(v); });
    case QUESTION_PROP_PROBABILITY:
        return SwapFlag(
            in, previous, [&] { return q.IsProbabilityQuestion(); },
            [&](int v) { q.SetIsProbabilityQuestion(v); });
    case QUESTION_PROP_DATE_TYPE:
        return SwapInt(
            in, previous, [&] { return q.GetDateType(); }, [&](int v) { q.SetDateType(v); });
    case QUESTION_PROP_USER_DATA:
        return SwapText(
            in, previous, [&] { return q.GetUserData(); },
            [&](const QString& v) { q.SetUserData(v); });
    case QUESTION_PROP_DEVELOP_LEVELS:
        return SwapFlag(
            in, previous, [&] { return q.IsDevelopLevels(); },
            [&](int v) { q.SetIsDevelopLevels(v); });
    case QUESTION_PROP_SHORT_CAPTION:
    case QUESTION_PROP_LONG_CAPTION:
        // The caption properties work only when the command was built from a caption value; a
        // plain value fails here.
        return m_captionGiven && SwapQuestionCaption(q, m_property == QUESTION_PROP_LONG_CAPTION,
                                                     in, previous, step, m_caption);
    case QUESTION_PROP_APPEARANCE_VOLUME:
        // The matching check runs on Do only, inside SwapAppearanceVolume.
        return SwapAppearanceVolume(
            m_pCampaign, in, previous, step, q.GetAppearanceVolumeId(),
            [&](const CVolume& volume) {
                return volume.FindQuestionMatchingInherited(q.GetQuestionId(),
                                                            volume.GetVolumeId()) != nullptr;
            },
            [&](int v) { q.SetAppearanceVolumeId(v); });
    case QUESTION_PROP_DELETION_WAVE:
        return SwapInt(
            in, previous, [&] { return q.GetDeletionWaveId(); },
            [&](int v) { q.SetDeletionWaveId(v); });
    default:
        return false;
    }
}

template <class TCommand>
CCmdChangeQuestionCaption<TCommand>::CCmdChangeQuestionCaption(CCampaign* campaign,
                                                               CQuestion* question, int property,
                                                               const CCaptionValue& newValue,
                                                               int acceptedProperty)
    : CCmdChangeProperty<TCommand, CQuestion, CCaptionValue>(campaign, question, property, newValue,
                                                             IDS_CHANGE_QUESTION),
      m_acceptedProperty(acceptedProperty)
{
}

template <class TCommand>
CCmdChangeQuestionCaption<TCommand>::~CCmdChangeQuestionCaption() = default;

template <class TCommand>
void CCmdChangeQuestionCaption<TCommand>::DescribeScope(
    const CCallBackInfoPropertyChange<TCommand>& record, CChangeScope& scope)
{
    // Only the question is named; a caption change touches neither order nor removal.
    AddQuestion(scope, record.Object);
}

// The step names nothing to focus.
template <class TCommand>
void CCmdChangeQuestionCaption<TCommand>::DescribeFocus(
    const CCallBackInfoPropertyChange<TCommand>& /*record*/, CChangeFocus& focus,
    EStepPhase /*phase*/)
{
    focus.SelectionStays = true;
}

template <class TCommand>
bool CCmdChangeQuestionCaption<TCommand>::ApplyProperty(const CCaptionValue& in,
                                                        CCaptionValue& previous, EPropertyStep step)
{
    // The command accepts only the property it was made for; a long-caption command given the
    // short-caption property fails.
    return this->m_property == m_acceptedProperty &&
           SwapQuestionCaption(*this->m_pObject, m_acceptedProperty == QUESTION_PROP_LONG_CAPTION,
                               in, previous, step, m_caption);
}

// These explicit instantiations emit the template's member definitions here for the two caption
// commands.
template class CCmdChangeQuestionCaption<CCmdChangeQuestionShortCaption>;
template class CCmdChangeQuestionCaption<CCmdChangeQuestionLongCaption>;

CCmdChangeQuestionShortCaption::CCmdChangeQuestionShortCaption(CCampaign* campaign,
                                                               CQuestion* question, int property,
                                                               const CCaptionValue& newValue)
    : CCmdChangeQuestionCaption(campaign, question, property, newValue, QUESTION_PROP_SHORT_CAPTION)
{
}

CCmdChangeQuestionLongCaption::CCmdChangeQuestionLongCaption(CCampaign* campaign,
                                                             CQuestion* question, int property,
                                                             const CCaptionValue& newValue)
    : CCmdChangeQuestionCaption(campaign, question, property, newValue, QUESTION_PROP_LONG_CAPTION)
{
}

// Response ------------------------------------------------------------------------------------

CCmdChangeModality::CCmdChangeModality(CCampaign* campaign, CModality* modality, int property,
                                       const CValue& newValue)
    : CCmdChangeProperty(campaign, modality, property, CCaptionValue(), IDS_CHANGE_RESPONSE)
{
    // As for questions, the caption-aware copy replaces the empty base value and records whether a
    // language came with it.
    m_newValue = AsCaptionValue(newValue, m_captionGiven);
}

CCmdChangeModality::~CCmdChangeModality() = default;

void CCmdChangeModality::DescribeScope(const Record& record, CChangeScope& scope)
{
    // A response removed or put back is also listed as edited away, unless the record has no
    // object.
    AddResponse(scope, record.Object);
    if (record.Object &&
        ChangesRemoval(record, MODALITY_PROP_IS_DELETED, MODALITY_PROP_DELETION_WAVE))
        scope.ResponsesEditedAway.insert(record.Object->GetModalityId());
}

void CCmdChangeModality::DescribeFocus(const Record& record, CChangeFocus& focus, EStepPhase phase)
{
    // A response brought back is selected among its question's responses.
    if (record.Property == MODALITY_PROP_IS_DELETED &&
        BringsBack(record.NewValue, record.OldValue, phase))
        FocusResponse(focus, record.Object);
    else
        focus.SelectionStays = true;
    // The highlight is set only after Do.
    focus.Highlight = phase == EStepPhase::Done;
}

bool CCmdChangeModality::ApplyProperty(const CCaptionValue& in, CCaptionValue& previous,
                                       EPropertyStep step)
{
    CModality& m = *m_pObject;
    switch (m_property) {
    case MODALITY_PROP_IS_DELETED:
        return SwapFlag(
            in, previous, [&] { return m.IsDeleted(); }, [&](int v) { m.SetIsDeleted(v); });
    case MODALITY_PROP_ORDER: {
        int order = 0;
        if (!ReadInt(in, order))
            return false;
        previous.SetInt(m.GetModalityOrder());
        CQuestion* question =
            m_pCampaign ? m_pCampaign->GetQuestionById(m.GetQuestionId()) : nullptr;
        // Captured on Do only, as for questions, so Redo leaves Undo's snapshot in place.
        if (step == EPropertyStep::Do && question)
            m_sequenceBefore = question->GetModalities();
        m.SetModalityOrder(order);
        // A response that its question does not list keeps its new order without a re-sort.
        if (!question || question->FindModalityIndex(&m) < 0)
            return true;
        // The question's responses stay sorted by order; Undo puts back the sequence Do found.
        if (step == EPropertyStep::Undo && question->SetModalitySequence(m_sequenceBefore))
            return true;
        // Example: maximum 7 and new order 9 raise the maximum to 9; a lower order leaves it.
        question->SetMaxModalityOrder(std::max(question->GetMaxModalityOrder(), order));
        question->SortModalities();
        return true;
    }
    case MODALITY_PROP_VALUE:
        return SwapNumber(
            in, previous, [&] { return m.GetValue(); }, [&](double v) { m.SetValue(v); });
    case MODALITY_PROP_ENTRY_CODE:
        return SwapText(
            in, previous, [&] { return m.GetEntryCode(); },
            [&](const QString& v) { m.SetEntryCode(v); });
    case MODALITY_PROP_EXCLUSIVE:
        return SwapFlag(
            in, previous, [&] { return m.IsExclusive(); }, [&](int v) { m.SetIsExclusive(v); });
    case MODALITY_PROP_ROTATION:
        return SwapInt(
            in, previous, [&] { return m.GetRotationBehaviour(); },
            [&](int v) { m.SetRotationBehaviour(v); });
    case MODALITY_PROP_VERSIONS:
        return SwapText(
            in, previous, [&] { return m.GetVersions(); },
            [&](const QString& v) { m.SetVersions(v); });
    case MODALITY_PROP_USER_DATA:
        return SwapText(
            in, previous, [&] { return m.GetUserData(); },
            [&](const QString& v) { m.SetUserData(v); });
    case MODALITY_PROP_SHORT_CAPTION:
        // Refused when the command was built from a plain value without a language.
        return m_captionGiven && SwapModalityCaption(m, in, previous, step, m_caption);
    case MODALITY_PROP_DELETION_WAVE:
        return SwapInt(
            in, previous, [&] { return m.GetDeletionWaveId(); },
            [&](int v) { m.SetDeletionWaveId(v); });
    case MODALITY_PROP_APPEARANCE_VOLUME:
        return SwapAppearanceVolume(
            m_pCampaign, in, previous, step, m.GetAppearanceVolumeId(),
            [&](const CVolume& volume) {
                return volume.FindModalityMatchingInherited(m.GetModalityId(),
                                                            volume.GetVolumeId()) != nullptr;
            },
            [&](int v) { m.SetAppearanceVolumeId(v); });
    default:
        return false;
    }
}

CCmdChangeModalityShortCaption::CCmdChangeModalityShortCaption(CCampaign* campaign,
                                                               CModality* modality, int property,
                                                               const CCaptionValue& newValue)
    : CCmdChangeProperty(campaign, modality, property, newValue, IDS_CHANGE_RESPONSE)
{
}

CCmdChangeModalityShortCaption::~CCmdChangeModalityShortCaption() = default;

void CCmdChangeModalityShortCaption::DescribeScope(const Record& record, CChangeScope& scope)
{
    AddResponse(scope, record.Object);
}

// The step names nothing to focus.
void CCmdChangeModalityShortCaption::DescribeFocus(const Record& /*record*/, CChangeFocus& focus,
                                                   EStepPhase /*phase*/)
{
    focus.SelectionStays = true;
}

bool CCmdChangeModalityShortCaption::ApplyProperty(const CCaptionValue& in, CCaptionValue& previous,
                                                   EPropertyStep step)
{
    // Only the short-caption property is accepted; any other fails with nothing changed.
    return m_property == MODALITY_PROP_SHORT_CAPTION &&
           SwapModalityCaption(*m_pObject, in, previous, step, m_caption);
}

// Language ------------------------------------------------------------------------------------

CCmdChangeLanguage::CCmdChangeLanguage(CCampaign* campaign, CLanguage* language, int property,
                                       const CValue& newValue)
    : CCmdChangeProperty(campaign, language, property, newValue, IDS_CHANGE_LANGUAGE)
{
}

void CCmdChangeLanguage::DescribeScope(const Record& record, CChangeScope& scope)
{
    // Every language change marks the campaign; id and default-ness also reach every wave.
    scope.Campaign = true;
    if (record.Property == LANGUAGE_PROP_IS_DEFAULT || record.Property == LANGUAGE_PROP_ID)
        scope.AllWaves = true;
}

void CCmdChangeLanguage::DescribeFocus(const Record& /*record*/, CChangeFocus& focus,
                                       EStepPhase phase)
{
    // The campaign's properties list its languages.
    FocusProperties(focus, phase, CChangeFocus::SItem::Campaign);
}

bool CCmdChangeLanguage::ApplyProperty(const CValue& in, CValue& previous, EPropertyStep)
{
    CLanguage& l = *m_pObject;
    switch (m_property) {
    case LANGUAGE_PROP_IS_DEFAULT:
        return SwapFlag(
            in, previous, [&] { return l.IsDefault(); }, [&](int v) { l.SetIsDefault(v); });
    case LANGUAGE_PROP_ID: {
        // A text that is not an integer fails before any id changes.
        int languageId = 0;
        if (!ReadInt(in, languageId))
            return false;
        // The old id is read before the change, since afterwards the language reports the new one.
        const int oldLanguageId = l.GetLanguageId();
        // The campaign finds its languages by id, and the captions name theirs by id: all move
        // together, or nothing does.
        if (m_pCampaign) {
            // When the campaign refuses the new id, nothing has changed and previous is not
            // written.
            if (!m_pCampaign->ChangeLanguageId(l, languageId))
                return false;
        } else {
            // Without a campaign only the language object itself takes the new id.
            l.SetLanguageId(languageId);
        }
        // previous is written only after the change succeeded, unlike the Swap helpers, which
        // write it before setting.
        previous.SetInt(oldLanguageId);
        return true;
    }
    case LANGUAGE_PROP_NAME:
        return SwapText(
            in, previous, [&] { return l.GetLanguageName(); },
            [&](const QString& v) { l.SetLanguageName(v); });
    case LANGUAGE_PROP_ABBREVIATION:
        return SwapText(
            in, previous, [&] { return l.GetLanguageAbbreviation(); },
            [&](const QString& v) { l.SetLanguageAbbreviation(v); });
    default:
        return false;
    }
}
