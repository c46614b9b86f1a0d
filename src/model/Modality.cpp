/*
 * Implements a response's copy and its caption access, all of it handed to the caption list, which
 * keys captions by language id. GetShortCaption and SetShortCaption are the two text helpers built
 * on that list. Setting a short caption edits the language's caption when there is one. Otherwise
 * it builds a caption stamped with this response's id, its question's id and the language, and
 * adds it.
 */
#include "model/Modality.h"

namespace pelko_wave {

CModality::CModality(const CModality& other)
    : m_modalityId(other.m_modalityId)
    , m_questionId(other.m_questionId)
    , m_isDeleted(other.m_isDeleted)
    , m_modalityOrder(other.m_modalityOrder)
    , m_appearanceVolumeId(other.m_appearanceVolumeId)
    , m_deletionWaveId(other.m_deletionWaveId)
    , m_captions(other.m_captions)
    , m_entryCode(other.m_entryCode)
    , m_value(other.m_value)
    , m_isExclusive(other.m_isExclusive)
    , m_rotationBehaviour(other.m_rotationBehaviour)
    , m_versions(other.m_versions)
    , m_userData(other.m_userData)
{
}

CModality::~CModality() = default;

int CModality::AddCaption(std::unique_ptr<CModalityCaption> caption)
{
    return m_captions.Add(std::move(caption));
}

CModalityCaption* CModality::FindCaption(int languageId) const
{
    return m_captions.Find(languageId);
}

std::unique_ptr<CModalityCaption> CModality::RemoveCaption(int languageId)
{
    return m_captions.Remove(languageId);
}

const QString& CModality::GetShortCaption(int languageId) const
{
    // A function-local static, so the returned reference stays valid after the call when the
    // language has no caption.
    static const QString empty;
    const CModalityCaption* caption = FindCaption(languageId);
    return caption ? caption->GetShortCaption() : empty;
}

void CModality::SetShortCaption(int languageId, const QString& text)
{
    if (CModalityCaption* caption = FindCaption(languageId)) {
        caption->SetShortCaption(text);
        return;
    }
    // Reached only when FindCaption found no caption in the language, so AddCaption takes this one
    // rather than deleting it.
    auto caption = std::make_unique<CModalityCaption>();
    caption->SetModalityId(m_modalityId);
    caption->SetQuestionId(m_questionId);
    caption->SetLanguageId(languageId);
    caption->SetShortCaption(text);
    AddCaption(std::move(caption));
}

} // namespace pelko_wave
