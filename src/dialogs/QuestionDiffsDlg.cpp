/*
 * Lists how one campaign question differs from its source questionnaire question, one row per
 * difference kind, on the question grid of CDiffsDlg. SetQuestions hands over the two questions,
 * and DescribeRow builds each row's details, source text and campaign text from them. The kKinds
 * table decides which kinds get a row and which editor edits them. SourceValue gives the value a
 * row takes from the source, ShownValue turns a stored number into the text the grid shows, and
 * StoredValue turns that text back into what the change commands read.
 */
#include "dialogs/QuestionDiffsDlg.h"

#include "model/Campaign.h"
#include "model/Captions.h"
#include "model/Language.h"
#include "model/Question.h"
#include "model/ValueTexts.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "questionnaire/Question.h"
#include "reconcile/PropertyCaptions.h"
#include "reconcile/PropertyTexts.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/WaveGridCtrl.h"

using namespace pelko_wave;

namespace {

// The kinds this file treats by hand: the element and question types are shown by name, and the
// date type as true or false.
constexpr int kElementType = 4;
constexpr int kQuestionType = 5;
constexpr int kDateType = 18;

// The details and the editor of each difference kind. Kinds without a row here have no values
// of their own (deleted, order, versions): nothing to show, nothing to edit.
using E = EDiffEditor;
// The minimum and the maximum are real numbers, negative ones too: a plain edit takes them.
constexpr SDiffKind kKinds[] = {
    {2, 63042, E::Text},       {3, 63043, E::Number},     {4, 63044, E::Text},
    {5, 63045, E::Text},       {6, 63046, E::TrueFalse},  {7, 63047, E::TrueFalse},
    {8, 63048, E::TrueFalse},  {9, 63049, E::TrueFalse},  {10, 63050, E::TrueFalse},
    {11, 63051, E::Number},    {12, 63052, E::Number},    {13, 63053, E::Text},
    {14, 63054, E::Text},      {15, 63055, E::TrueFalse}, {16, 63056, E::Number},
    {17, 63057, E::TrueFalse}, {18, 63058, E::TrueFalse}, {19, 63059, E::Number},
    {21, 63061, E::Text},      {22, 63463, E::TrueFalse}, {23, 0, E::Caption},
    {24, 0, E::Caption},       {25, 63064, E::Number},    {26, 63067, E::Text},
};

// The value of a text that names one of the numbered texts (ignoring case), or of a number.
std::optional<int> NamedValue(const QString& text,
                              const std::vector<std::pair<int, QString>>& names)
{
    // The same trimmed text is used for the name match and the number. Names are tried first, so "
    // closed " gives the closed type's value, "7" gives 7 and "x" gives no value.
    const QString trimmed = text.trimmed();
    for (const auto& [value, name] : names)
        if (name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return value;
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Element types 0 to 2 with their names; NameOf shows any other element type as its number.
std::vector<std::pair<int, QString>> ElementTypeNames()
{
    return {{0, LoadString(IDS_CHAPTER)}, {1, LoadString(IDS_QUESTION)}, {2, LoadString(IDS_LOOP)}};
}

// Only these question types have names, so type 2, for example, is shown as "2".
std::vector<std::pair<int, QString>> QuestionTypeNames()
{
    return {{1, LoadString(IDS_CLOSED)},
            {3, LoadString(IDS_DATE)},
            {4, LoadString(IDS_OPEN)},
            {5, LoadString(IDS_NUMERIC)},
            {8, LoadString(IDS_PROBABILITY)}};
}

// The first pair with the value wins. An unlisted value falls back to its number as text, for
// example 7 gives "7".
QString NameOf(int value, const std::vector<std::pair<int, QString>>& names)
{
    for (const auto& [named, name] : names)
        if (named == value)
            return name;
    return IntToText(value);
}

} // namespace

CQuestionDiffsDlg::CQuestionDiffsDlg(QWidget* parent)
    : CDiffsDlg(IDD, tr("Question Differences"), CWaveGridCtrl::QuestionGrid, IDC_NEW_QUESTION,
                tr("New Question"), parent)
{
}

// Only the pointers are kept, so both must stay valid while the dialog is used. A null one makes
// DescribeRow return an empty view and SourceValue return no value.
void CQuestionDiffsDlg::SetQuestions(const CQuestion* campaignQuestion,
                                     const qnr::CQuestion* sourceQuestion)
{
    m_question = campaignQuestion;
    m_source = sourceQuestion;
}

QString CQuestionDiffsDlg::ElementTypeText(int elementType)
{
    return NameOf(elementType, ElementTypeNames());
}

QString CQuestionDiffsDlg::QuestionTypeText(int questionType)
{
    return NameOf(questionType, QuestionTypeNames());
}

QString CQuestionDiffsDlg::RowCaption(int kind, int languageId) const
{
    // Caption kinds take their title from the campaign for the row's language; every other kind
    // takes its property caption.
    if (kind == kQuestionShortCaptionsId || kind == kQuestionLongCaptionsId)
        return GetQuestionColumnTitle(AppCampaign(), kind, languageId);
    return GetQuestionPropertyCaption(kind);
}

QString CQuestionDiffsDlg::CampaignCaption(int kind, int languageId) const
{
    // A missing question or a language without a caption gives an empty text, the same as an empty
    // caption.
    const CQuestionCaption* caption = m_question ? m_question->FindCaption(languageId) : nullptr;
    if (!caption)
        return QString();
    return kind == kQuestionLongCaptionsId ? caption->GetLongCaption() : caption->GetShortCaption();
}

QString CQuestionDiffsDlg::SourceCaption(int kind, int languageId) const
{
    // Same rule as CampaignCaption, on the source's localised texts: any kind other than the long
    // caption gives the short one.
    const qnr::CLocalisedTexts::SEntry* entry =
        m_source ? m_source->GetCaptions().Find(languageId) : nullptr;
    if (!entry)
        return QString();
    return kind == kQuestionLongCaptionsId ? entry->longCaption : entry->shortCaption;
}

SDiffRowView CQuestionDiffsDlg::DescribeRow(int kind, int languageId) const
{
    // An empty view stands for a kind with no kKinds row, or for a dialog whose questions are not
    // both set.
    SDiffRowView view;
    const SDiffKind* entry = FindDiffKind(kKinds, kind);
    if (!entry || !m_question || !m_source)
        return view;
    view.Editor = entry->Editor;
    switch (kind) {
    // Caption rows name the row's language when the campaign has it. They return early so that the
    // generic details and campaign text below do not overwrite them.
    case kQuestionShortCaptionsId:
    case kQuestionLongCaptionsId: {
        const bool isShort = kind == kQuestionShortCaptionsId;
        if (const CLanguage* language = CampaignLanguage(languageId))
            view.Details = FormatString(LoadString(isShort ? IDS_QUESTION_SHORT_CAPTIONS_DIFFER_IN
                                                           : IDS_LONG_CAPTIONS_DIFFER_IN),
                                        {language->GetLanguageName()});
        else
            view.Details =
                LoadString(isShort ? IDS_QUESTION_SHORT_CAPTIONS_DIFFER : IDS_LONG_CAPTIONS_DIFFER);
        view.Source = SourceCaption(kind, languageId);
        view.Campaign = CampaignCaption(kind, languageId);
        return view;
    }
    // Only the source side is filled here, by name; the campaign side comes from
    // GetCampaignQuestionPropertyText below.
    case kElementType:
        view.Source = ElementTypeText(m_source->GetTypeElement());
        break;
    case kQuestionType:
        view.Source = QuestionTypeText(m_source->GetTypeQuestion());
        break;
    // Both counts are worked out here, the campaign's for this dialog's wave and volume. The kind
    // is then skipped below so these texts stand.
    case kQuestionResponseCountId:
        view.Source = IntToText(GetSourceResponseCount(m_source));
        view.Campaign =
            IntToText(GetCampaignResponseCount(AppCampaign(), m_waveId, m_volumeId, *m_question));
        break;
    // Responses have no text on either side; the check below skips this kind for the campaign too.
    case kQuestionResponsesId:
        break;
    default:
        GetQuestionPropertyText(*m_source, kind, view.Source);
        break;
    }
    view.Details = LoadString(entry->Details);
    // The campaign's date type is given as its plain number rather than through the property text.
    if (kind == kDateType)
        view.Campaign = IntToText(m_question->GetDateType());
    else if (kind != kQuestionResponseCountId && kind != kQuestionResponsesId)
        GetCampaignQuestionPropertyText(*m_question, kind, view.Campaign);
    return view;
}

bool CQuestionDiffsDlg::IsInFirstSet(int kind) const
{
    // With no application, no kind is in either set.
    const IWaveApp* app = GetWaveApp();
    return app && app->IsQuestionDiffKindHidden(kind);
}

bool CQuestionDiffsDlg::IsInSecondSet(int kind) const
{
    const IWaveApp* app = GetWaveApp();
    return app && app->IsQuestionDiffKindHiddenInDialog(kind);
}

std::optional<QString> CQuestionDiffsDlg::SourceValue(int kind, int languageId) const
{
    // Without a source question, no kind has a value to take.
    if (!m_source)
        return std::nullopt;
    switch (kind) {
    case kQuestionShortCaptionsId:
    case kQuestionLongCaptionsId:
        // The caption of the row's language, for a language the campaign has; the long caption
        // too, so that no language gets another's text.
        if (!CampaignLanguage(languageId))
            return std::nullopt;
        return SourceCaption(kind, languageId);
    case kDateType:
        // The commands read the date type as the number it is.
        return IntToText(m_source->GetDateType());
    // A kind whose property text cannot be read gives no value.
    default: {
        QString text;
        if (!GetQuestionPropertyText(*m_source, kind, text))
            return std::nullopt;
        return text;
    }
    }
}

QString CQuestionDiffsDlg::ShownValue(int kind, const QString& value) const
{
    // Only whole numbers are translated. Any other text, such as a name already shown, is returned
    // unchanged.
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        return value;
    switch (kind) {
    case kElementType:
        return ElementTypeText(number);
    case kQuestionType:
        return QuestionTypeText(number);
    case kDateType:
        // Any non-zero date type shows as true, for example 3 shows as BoolToText(1).
        return BoolToText(number != 0 ? 1 : 0);
    default:
        return value;
    }
}

QString CQuestionDiffsDlg::StoredValue(int kind, const QString& shown) const
{
    switch (kind) {
    case kElementType:
    case kQuestionType: {
        // A type typed by its name is kept as its number, which the change command reads.
        const std::optional<int> value =
            NamedValue(shown, kind == kElementType ? ElementTypeNames() : QuestionTypeNames());
        // Text that is neither a known name nor a number is stored as typed.
        return value ? IntToText(*value) : shown;
    }
    case kDateType: {
        // The date type is a number of which the list shows only whether it is set: "True" keeps
        // the campaign's own kind of date when it has one, else takes the source's.
        if (shown.compare(BoolToText(1), Qt::CaseInsensitive) != 0)
            return IntToText(0);
        // For example, campaign 0 and source 2 give "2", and both 0 give "1". Any text other than
        // true, such as "False" or "yes", gives "0" above.
        int dateType = m_question ? m_question->GetDateType() : 0;
        if (dateType == 0 && m_source)
            dateType = m_source->GetDateType();
        return IntToText(dateType != 0 ? dateType : 1);
    }
    default:
        return shown;
    }
}

// The string the base dialog uses to prompt before updating every row; NewItemPrompt gives the one
// for adding a new question.
unsigned CQuestionDiffsDlg::UpdateAllPrompt() const
{
    return IDS_UPDATE_QUESTION;
}

unsigned CQuestionDiffsDlg::NewItemPrompt() const
{
    return IDS_NEW_QUESTION;
}
