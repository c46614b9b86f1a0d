/*
 * Implements CQuestion's deep copy, its caption lookups and its list of responses. Captions are
 * looked up in m_captions by the display or default language id. The default-language getters fall
 * back to the display-language ones, and language id 0 stands for the display language. Responses
 * are held through unique_ptr, and copying clones each one. AddModalite and the language setters
 * push the question's language ids down to its responses so both read in the same language.
 * GetQuestionSource goes through the owning questionnaire, so a copy, which has none, always gets
 * null.
 */
#include "questionnaire/Question.h"

#include "questionnaire/Questionnaire.h"

namespace qnr {

// CopyFrom never touches m_questionnaire, so a copy keeps its null initializer and belongs to no
// questionnaire.
CQuestion::CQuestion(const CQuestion& other)
{
    CopyFrom(other);
}

CQuestion& CQuestion::operator=(const CQuestion& other)
{
    if (this != &other) {
        CopyFrom(other);
        // CopyFrom copies every field but m_questionnaire; resetting it here makes an assigned
        // question behave like a copy-constructed one, so GetQuestionSource then returns null.
        m_questionnaire = nullptr;
    }
    return *this;
}

CQuestion::~CQuestion() = default;

void CQuestion::CopyFrom(const CQuestion& other)
{
    m_code = other.m_code;
    m_shortcut = other.m_shortcut;
    m_captions = other.m_captions;
    m_userData = other.m_userData;
    m_indent = other.m_indent;
    m_typeElement = other.m_typeElement;
    m_typeQuestion = other.m_typeQuestion;
    m_dateType = other.m_dateType;
    m_nbMaxReponse = other.m_nbMaxReponse;
    m_nbreDecimal = other.m_nbreDecimal;
    m_nonReponse = other.m_nonReponse;
    m_semiOuverte = other.m_semiOuverte;
    m_echelle = other.m_echelle;
    m_multiple = other.m_multiple;
    m_classe = other.m_classe;
    m_levelLink = other.m_levelLink;
    m_probability = other.m_probability;
    m_developperNiveau = other.m_developperNiveau;
    m_borneMin = other.m_borneMin;
    m_borneMax = other.m_borneMax;
    m_codeQuestionSource = other.m_codeQuestionSource;
    m_questionClass = other.m_questionClass;
    m_versions = other.m_versions;
    m_displayLanguageId = other.m_displayLanguageId;
    m_defaultLanguageId = other.m_defaultLanguageId;
    // Clearing first makes assignment replace the old responses, which are destroyed, instead of
    // appending to them; each response is then cloned through CModalite's copy constructor, so the
    // two questions never share a response.
    m_modalites.clear();
    m_modalites.reserve(other.m_modalites.size());
    for (const auto& modalite : other.m_modalites)
        m_modalites.push_back(std::make_unique<CModalite>(*modalite));
}

QString CQuestion::GetShortCaption() const
{
    const CLocalisedTexts::SEntry* entry = m_captions.FindPreferred(m_displayLanguageId);
    // A missing entry gives an empty string rather than a null pointer to the caller.
    return entry ? entry->shortCaption : QString();
}

QString CQuestion::GetLongCaption() const
{
    const CLocalisedTexts::SEntry* entry = m_captions.FindPreferred(m_displayLanguageId);
    return entry ? entry->longCaption : QString();
}

QString CQuestion::GetDefaultShortCaption() const
{
    const CLocalisedTexts::SEntry* entry = m_captions.Find(m_defaultLanguageId);
    // The default-language entry is used only when it exists and its text is non-empty; an entry
    // with an empty short caption falls through to the display-language caption.
    return entry && !entry->shortCaption.isEmpty() ? entry->shortCaption : GetShortCaption();
}

QString CQuestion::GetDefaultLongCaption() const
{
    const CLocalisedTexts::SEntry* entry = m_captions.Find(m_defaultLanguageId);
    return entry && !entry->longCaption.isEmpty() ? entry->longCaption : GetLongCaption();
}

QString CQuestion::GetLocalisedShortCaption(int languageId) const
{
    // Id 0 goes through the preferred lookup; any other id uses the exact Find with no fallback,
    // so a language the question lacks gives an empty string.
    if (languageId == 0)
        return GetShortCaption();
    const CLocalisedTexts::SEntry* entry = m_captions.Find(languageId);
    return entry ? entry->shortCaption : QString();
}

QString CQuestion::GetLocalisedLongCaption(int languageId) const
{
    if (languageId == 0)
        return GetLongCaption();
    const CLocalisedTexts::SEntry* entry = m_captions.Find(languageId);
    return entry ? entry->longCaption : QString();
}

void CQuestion::GetAllLocalisedTexts(std::vector<int>& languageIds, QStringList& longCaptions,
                                     QStringList& shortCaptions) const
{
    // All three outputs are cleared and then filled from the same loop, so index i of each list
    // refers to the same entry.
    languageIds.clear();
    longCaptions.clear();
    shortCaptions.clear();
    for (const CLocalisedTexts::SEntry& entry : m_captions.GetEntries()) {
        languageIds.push_back(entry.languageId);
        longCaptions.append(entry.longCaption);
        shortCaptions.append(entry.shortCaption);
    }
}

void CQuestion::SetCaptions(int languageId, const QString& longCaption, const QString& shortCaption)
{
    m_captions.Set(languageId, longCaption, shortCaption);
}

void CQuestion::SetBornes(double borneMin, double borneMax)
{
    m_borneMin = borneMin;
    m_borneMax = borneMax;
}

const CQuestion* CQuestion::GetQuestionSource() const
{
    // -1 marks that there is no source. A question outside any questionnaire cannot resolve a
    // code, so it yields null even when the code is set.
    if (!m_questionnaire || m_codeQuestionSource == -1)
        return nullptr;
    return m_questionnaire->FindQuestionById(m_codeQuestionSource);
}

const CModalite* CQuestion::GetModalite(int index) const
{
    // Bounds are checked as int before the size_t cast, so a negative index is refused instead of
    // wrapping to a huge offset.
    if (index < 0 || index >= GetNbreModalite())
        return nullptr;
    return m_modalites[static_cast<size_t>(index)].get();
}

std::vector<std::unique_ptr<CModalite>> CQuestion::DonnerModalites() const
{
    std::vector<std::unique_ptr<CModalite>> copies;
    copies.reserve(m_modalites.size());
    for (const auto& modalite : m_modalites)
        copies.push_back(std::make_unique<CModalite>(*modalite));
    return copies;
}

std::vector<int> CQuestion::DonnerCodeModalites() const
{
    std::vector<int> codes;
    codes.reserve(m_modalites.size());
    for (const auto& modalite : m_modalites)
        codes.push_back(modalite->GetCode());
    return codes;
}

bool CQuestion::FindModaliteById(int code, const CModalite*& modalite) const
{
    // The out-parameter is always assigned, and it is null on a miss.
    modalite = FindModaliteById(code);
    return modalite != nullptr;
}

const CModalite* CQuestion::FindModaliteById(int code) const
{
    // Linear scan in response order: when two responses share a code, the first one wins.
    for (const auto& modalite : m_modalites) {
        if (modalite->GetCode() == code)
            return modalite.get();
    }
    return nullptr;
}

CModalite* CQuestion::AddModalite(std::unique_ptr<CModalite> modalite)
{
    // A null response is refused, and nothing is appended.
    if (!modalite)
        return nullptr;
    // A new response takes the question's current language ids; later changes reach it through the
    // setters below.
    modalite->SetDisplayLanguageId(m_displayLanguageId);
    modalite->SetDefaultLanguageId(m_defaultLanguageId);
    m_modalites.push_back(std::move(modalite));
    return m_modalites.back().get();
}

void CQuestion::SetDisplayLanguageId(int languageId)
{
    m_displayLanguageId = languageId;
    for (const auto& modalite : m_modalites)
        modalite->SetDisplayLanguageId(languageId);
}

void CQuestion::SetDefaultLanguageId(int languageId)
{
    m_defaultLanguageId = languageId;
    for (const auto& modalite : m_modalites)
        modalite->SetDefaultLanguageId(languageId);
}

void CQuestion::SortCaptions(const std::vector<int>& languageOrder)
{
    // The responses are sorted with the same order, so the question and its responses list their
    // captions alike.
    m_captions.SortByLanguage(languageOrder);
    for (const auto& modalite : m_modalites)
        modalite->SortCaptions(languageOrder);
}

} // namespace qnr
