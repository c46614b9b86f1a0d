/*
 * Supplies the texts that response methods 2 (short caption) and 5 (user data) compare on each
 * side, starts memory reads of a question's responses ahead of their use, and pairs one campaign
 * question's responses with a source question's. RunResponseTextScan builds a CTextScan from the
 * source candidates' texts and scans each campaign candidate's text against it. It then adds the
 * scan's later proposals, writes every pair into newMatchings and removes both members from their
 * candidate lists. What stays unpaired remains in the caller's lists, in its order.
 */
#include "reconcile/ResponseTextScan.h"

#include "model/Modality.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "model/ValueTexts.h"
#include "model/Volume.h"
#include "platform/Prefetch.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/MatchingSettings.h"
#include "reconcile/MethodTexts.h"
#include "reconcile/NGram.h"
#include "reconcile/ParentSourceItems.h"

#include <vector>

using namespace pelko_wave;

// Any method other than the two text methods yields an empty string, which the scan never pairs.
QString GetModalityMethodText(const CModality& modality, int method)
{
    if (method == RESPONSE_METHOD_SHORT_CAPTION)
        return modality.GetShortCaption(GetCurrentLanguageId());
    if (method == RESPONSE_METHOD_USER_DATA)
        return modality.GetUserData();
    return QString();
}

QString GetSourceModalityMethodText(const qnr::CModalite& response, int method)
{
    if (method == RESPONSE_METHOD_SHORT_CAPTION)
        return response.GetLocalisedShortCaption(GetCurrentQuestionnaireLanguage());
    if (method == RESPONSE_METHOD_USER_DATA)
        return response.GetUserData();
    return QString();
}

QString GetCampaignModalityMatchText(const CVolume& volume, const CQuestion& question,
                                     const CModality& modality, int method)
{
    // If no parent source response is found, this falls through to the response's own text.
    if (volume.GetMatchUsingAncestorValues()) {
        if (const qnr::CModalite* parentResponse =
                FindParentSourceModality(volume, question, modality))
            return GetSourceModalityMethodText(*parentResponse, method);
    }
    return GetModalityMethodText(modality, method);
}

QString GetSourceModalityScanText(const qnr::CModalite& response, int method)
{
    const QString text = GetSourceModalityMethodText(response, method);
    // Both sides pass through the same GetScanText conversion, so source and campaign texts
    // compare alike.
    return GetScanText(IsResponseCaptionMethod(method), text);
}

QString GetCampaignModalityScanText(const CVolume& volume, const CQuestion& question,
                                    const CModality& modality, int method)
{
    const QString text = GetCampaignModalityMatchText(volume, question, modality, method);
    return GetScanText(IsResponseCaptionMethod(method), text);
}

// Each call starts only the one layer of reads named by `read`; callers space the layers over
// later questions as kResponseTextReadLeads lists.
void PrefetchResponseTexts(const CQuestion& question, int languageId, EResponseTextRead read)
{
    const std::vector<CModality*>& responses = question.GetModalities();
    switch (read) {
    case EResponseTextRead::Question:
        PrefetchRangeForRead(&question, sizeof(question));
        break;
    case EResponseTextRead::List:
        // Only the array of response pointers is read here, not the responses themselves.
        PrefetchRangeForRead(responses.data(), responses.size() * sizeof(responses[0]));
        break;
    case EResponseTextRead::Responses:
        for (const CModality* response : responses)
            PrefetchRangeForRead(response, sizeof(*response));
        break;
    case EResponseTextRead::Records:
        for (const CModality* response : responses) {
            response->PrefetchCaption(languageId);
            PrefetchForRead(response->GetEntryCode().constData());
        }
        break;
    case EResponseTextRead::Characters:
        for (const CModality* response : responses) {
            // Responses with no caption in the language are skipped.
            if (const CModalityCaption* caption = response->FindCaption(languageId))
                PrefetchForRead(caption->GetShortCaption().constData());
        }
        break;
    }
}

void PrefetchResponseTexts(const qnr::CQuestion& question, EResponseTextRead read)
{
    switch (read) {
    case EResponseTextRead::Question:
        PrefetchRangeForRead(&question, sizeof(question));
        break;
    case EResponseTextRead::List:
        question.PrefetchModaliteList();
        PrefetchForRead(question.GetShortcut().constData());
        for (const qnr::CLocalisedTexts::SEntry& entry : question.GetCaptions().GetEntries()) {
            PrefetchForRead(entry.shortCaption.constData());
            PrefetchForRead(entry.longCaption.constData());
        }
        break;
    case EResponseTextRead::Responses:
        for (int r = 0; r < question.GetNbreModalite(); ++r)
            PrefetchRangeForRead(question.GetModalite(r), sizeof(qnr::CModalite));
        break;
    case EResponseTextRead::Records:
        // A source response holds its texts' records itself: their characters are next.
        for (int r = 0; r < question.GetNbreModalite(); ++r) {
            const qnr::CModalite& response = *question.GetModalite(r);
            // A response's captions are short ones only.
            for (const qnr::CLocalisedTexts::SEntry& entry : response.GetCaptions().GetEntries())
                PrefetchForRead(entry.shortCaption.constData());
            PrefetchForRead(response.GetEntryCode().constData());
            PrefetchForRead(response.GetUserData().constData());
            PrefetchForRead(response.GetVersions().data());
        }
        break;
    case EResponseTextRead::Characters:
        break;
    }
}

CTextScanIndex::SSettings MakeTextScanSettings(const CVolume& volume, const CNGramSettings& nGram,
                                               int bothEmptyResult, TextScanMode mode)
{
    CTextScanIndex::SSettings settings;
    settings.Mode = mode;
    // With 1 the scan folds case, so "Yes" and "YES" compare equal; 0 keeps case-sensitive
    // matching.
    settings.UpperCase = volume.GetCaseSensitiveMatching() ? 0 : 1;
    settings.Trim = nGram.GetIgnoreWhitespace();
    settings.BothEmptyResult = bothEmptyResult;
    return settings;
}

void RunResponseTextScan(const CVolume& volume, const SMatchingSettings& settings,
                         const CQuestion& campaignQuestion, const qnr::CQuestion& sourceQuestion,
                         QList<CModality*>& campaignCandidates, QList<int>& sourceCandidates,
                         QMap<int, QString>& newMatchings, int method, TextScanMode mode,
                         const ResponseScanExtraStep& extraStep)
{
    // Neither list nor newMatchings changes for a non-text method or an empty side.
    if (!IsResponseTextMethod(method) || campaignCandidates.isEmpty() || sourceCandidates.isEmpty())
        return;

    // Scan entries: campaign candidates and source candidates by their place in the lists.
    QStringList sourceTexts;
    for (const int position : sourceCandidates) {
        const qnr::CModalite* response = sourceQuestion.GetModalite(position);
        // A position with no source response still gets an empty entry, so scan entry s stays
        // aligned with sourceCandidates[s].
        sourceTexts.append(response ? GetSourceModalityScanText(*response, method) : QString());
    }
    CTextScan scan(sourceTexts, MakeTextScanSettings(volume, settings.NGram, 0, mode),
                   settings.GetMatchingThreshold());
    for (int s = 0; s < int(sourceCandidates.size()); ++s) {
        // Such entries are then removed from the scan so that they can never be proposed.
        if (!sourceQuestion.GetModalite(sourceCandidates[s]))
            scan.RemoveSource(s);
    }

    std::vector<CTextScan::SPair> pairs;
    for (int c = 0; c < int(campaignCandidates.size()); ++c) {
        const QString text =
            GetCampaignModalityScanText(volume, campaignQuestion, *campaignCandidates[c], method);
        // A non-negative result is the source entry matched at once; these pairs carry score 1.0.
        const int source = scan.ScanText(c, text);
        if (source >= 0)
            pairs.push_back({c, source, 1.0});
        else if (extraStep)
            extraStep(scan, c, text);
    }
    // Proposals are taken only after every campaign text has been scanned, and they follow the
    // direct pairs.
    for (const CTextScan::SPair& pair : scan.TakeProposals())
        pairs.push_back(pair);

    if (pairs.empty())
        return;
    // Pairs hold entry indexes into the candidate lists, not ids; these flags mark which entries
    // to drop.
    std::vector<char> pairedCampaign(size_t(campaignCandidates.size()), 0);
    std::vector<char> pairedSource(size_t(sourceCandidates.size()), 0);
    for (const CTextScan::SPair& pair : pairs) {
        const CModality* modality = campaignCandidates[pair.CampaignEntry];
        const qnr::CModalite* response =
            sourceQuestion.GetModalite(sourceCandidates[pair.SourceEntry]);
        // Key is the campaign response id, value the source code as decimal text; QMap::insert
        // replaces an earlier value, so a later pair for the same response wins.
        newMatchings.insert(modality->GetModalityId(), IntToText(response->GetCode()));
        pairedCampaign[size_t(pair.CampaignEntry)] = 1;
        pairedSource[size_t(pair.SourceEntry)] = 1;
    }
    // The candidates left keep their order.
    qsizetype kept = 0;
    // In-place compaction: with candidates [A, B, C] and B paired, A and C move to the front and
    // resize leaves [A, C].
    for (qsizetype c = 0; c < campaignCandidates.size(); ++c) {
        if (!pairedCampaign[size_t(c)])
            campaignCandidates[kept++] = campaignCandidates[c];
    }
    campaignCandidates.resize(kept);
    kept = 0;
    for (qsizetype s = 0; s < sourceCandidates.size(); ++s) {
        if (!pairedSource[size_t(s)])
            sourceCandidates[kept++] = sourceCandidates[s];
    }
    sourceCandidates.resize(kept);
}

void MatchResponsesByText(const CVolume& volume, const SMatchingSettings& settings,
                          const CQuestion& campaignQuestion, const qnr::CQuestion& sourceQuestion,
                          QList<CModality*>& campaignCandidates, QList<int>& sourceCandidates,
                          QMap<int, QString>& newMatchings, int method, TextScanMode mode)
{
    // No extra step is passed, so only the plain scan and its own proposals pair responses.
    RunResponseTextScan(volume, settings, campaignQuestion, sourceQuestion, campaignCandidates,
                        sourceCandidates, newMatchings, method, mode);
}
