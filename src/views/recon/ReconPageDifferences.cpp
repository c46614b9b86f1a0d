// The reconciliation page's differences: what it records of each matched pair into the wave's
// entry of the application's difference cache, and what it reads back.

#include "views/recon/RightReconciliationPage.h"

#include "menus/CommandActions.h"
#include "model/Campaign.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "reconcile/DiffsCache.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/recon/ReconDifferences.h"

using namespace pelko_wave;

CWaveDiffsEntry* CRightReconciliationPage::GetWaveDiffsEntry() const
{
    const IWaveApp* app = GetWaveApp();
    CCampaignDiffsCache* cache = app ? app->GetDiffsCache() : nullptr;
    return cache ? cache->GetWaveEntry(int(m_waveId), false) : nullptr;
}

void CRightReconciliationPage::CollectQuestionDiffKinds(int questionId, int volumeId,
                                                        CDiffList& kinds) const
{
    if (const CWaveDiffsEntry* entry = GetWaveDiffsEntry())
        GetCachedQuestionDifferenceKinds(entry->GetQuestionDiffs(), questionId, volumeId, kinds);
}

void CRightReconciliationPage::CollectResponseDiffKinds(int responseId, CDiffList& kinds) const
{
    if (const CWaveDiffsEntry* entry = GetWaveDiffsEntry())
        GetCachedModalityDifferenceKinds(entry->GetModalityDiffs(), responseId, kinds);
}
