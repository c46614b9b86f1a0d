#pragma once

#include "commands/CampaignCounters.h"
#include "commands/CmdVirtual.h"
#include "commands/MatchingChanges.h"
#include "commands/OrderSnapshots.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace pelko_wave {
class CModality;
class CModalityMerging;
class CQuestion;
class CVolume;
class CWave;
} // namespace pelko_wave

// Takes a volume back to the unreconciled state: removes what its reconciliation gave the
// campaign (its matchings and mergings, and the campaign questions and responses that first
// appeared in it and are matched nowhere else) while the volumes below it keep, as their own
// copies, the matchings they inherited through it. A matching it inherited stops before it; the
// later volumes that matching reached keep it as their own copies. A merging whose child stays
// removed as of the volume's wave or before it stays too: it says why that response went.
class CCmdUnreconcileVolume : public CCmdVirtual
{
public:
    // keepChapters: chapters that first appeared in the volume stay in the campaign.
    CCmdUnreconcileVolume(pelko_wave::CCampaign* campaign, int volumeId, bool keepChapters);
    ~CCmdUnreconcileVolume() override;

    // Fails, changing nothing, when the volume is not in the campaign.
    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

protected:
    // removing: the volume leaves the campaign next, so what it inherited need not stop before
    // it: the other volumes keep it as it is.
    CCmdUnreconcileVolume(pelko_wave::CCampaign* campaign, int volumeId, bool keepChapters,
                          bool removing);

    int m_volumeId;
    int m_waveId = -1;
    pelko_wave::CVolume* m_pVolume = nullptr;

private:
    // Matchings to be taken out, by the volume that holds them.
    template <class TMatching>
    using MatchingsByHolder = std::map<pelko_wave::CVolume*, QSet<const TMatching*>>;

    // The volume's matching of one campaign item: copied into every child that inherits it,
    // then listed to be taken out (it started here) or ended at the volume's parent (it was
    // inherited).
    template <class TMatching>
    void UnreconcileMatching(TMatching& matching,
                             TMatching* (pelko_wave::CVolume::*lookup)(int, int) const, int itemId,
                             MatchingsByHolder<TMatching>& removed);
    void UnreconcileModalities(MatchingsByHolder<pelko_wave::CModalityMatching>& removed);
    void UnreconcileQuestions(MatchingsByHolder<pelko_wave::CQuestionMatching>& removed);
    // Whether a question inside the question at the position stays in the campaign (none of
    // those found going); appearance gets where it is to first appear then.
    bool FindStayingInside(int position, const QSet<const pelko_wave::CQuestion*>& going,
                           int& appearance) const;
    // Lists the responses of the listed questions too (a response goes with its question), with
    // any matching of them that a volume holds.
    void TakeResponsesWithTheirQuestions(MatchingsByHolder<pelko_wave::CModalityMatching>& removed);
    // Takes out the volume's mergings but those kept with their child's removal.
    void RemoveVolumeMergings();
    // Takes out every merging that names a listed response, keeping it with the volume's own.
    void RemoveMergingsOfListedResponses();
    // Takes the listed responses and questions out of the campaign.
    void RemoveListedItems();
    void ApplyChange();
    void TakeChangeBack();

    // Gives a copy of the inherited matching, which stops before the volume, to every later
    // volume it reached that does not take it from another such volume.
    template <class TMatching>
    void CopyToLaterVolumes(const TMatching& matching,
                            TMatching* (pelko_wave::CVolume::*lookup)(int, int) const, int itemId);

    bool m_keepChapters;
    bool m_removing = false;
    // The volumes after the volume in campaign order, each with its ancestry (itself, its parent
    // and so on up), found by Do: only a volume below the one that holds a matching can take it.
    struct SLaterVolume
    {
        pelko_wave::CVolume* Volume;
        std::vector<pelko_wave::CVolume*> Ancestry;
    };
    std::vector<SLaterVolume> m_laterVolumes;
    int m_linkBefore = 0;
    int m_linkAfter = 0;
    int m_statusBefore = 0;
    std::vector<std::unique_ptr<pelko_wave::CModalityMerging>> m_mergings; // while done
    // The volume's mergings that stay with their child's removal, found by Do.
    std::set<const pelko_wave::CModalityMerging*> m_keptMergings;
    // The copies given to child volumes, the matchings taken out and the ends changed.
    CMatchingChanges m_matchings;
    // The campaign questions and responses taken out; owned by the vectors while done.
    QList<pelko_wave::CQuestion*> m_removedQuestionList;
    QList<pelko_wave::CModality*> m_removedModalityList;
    std::vector<std::unique_ptr<pelko_wave::CQuestion>> m_removedQuestions;
    std::vector<std::unique_ptr<pelko_wave::CModality>> m_removedModalities;
    QMap<pelko_wave::CQuestion*, int> m_questionAppearanceBefore;
    QMap<pelko_wave::CQuestion*, int> m_questionAppearanceAfter;
    QMap<pelko_wave::CModality*, int> m_modalityAppearanceBefore;
    QMap<pelko_wave::CModality*, int> m_modalityAppearanceAfter;
    CQuestionOrders m_questionOrdersBefore;
    CQuestionOrders m_questionOrdersAfter;
    CAllModalityOrders m_modalityOrdersBefore;
    CAllModalityOrders m_modalityOrdersAfter;
    SCampaignCounters m_countersBefore;
    SCampaignCounters m_countersAfter;
};

// What the records of a volume's unreconciliation and of its removal hold, and the scope they
// share: the volume and its wave, and the campaign's order of questions.
class CVolumeOfWaveRecord : public CCallBackInfo
{
public:
    CVolumeOfWaveRecord(int volumeId = -1, int waveId = -1) : VolumeId(volumeId), WaveId(waveId) {}
    int VolumeId;
    int WaveId; // the volume's wave
protected:
    void Describe(CChangeScope& scope) const override;
};

class CCallBackInfoUnreconcileVolume : public CVolumeOfWaveRecord
{
public:
    using CVolumeOfWaveRecord::CVolumeOfWaveRecord;

protected:
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};

// Unreconciles a volume, then takes it out of its wave and of the volume tree, with its item in
// the reserved wave question; the volumes that inherited from it become roots. A merging that
// stays with its child's removal moves to the first volume left from the wave the child is
// removed as of on; with none left, it goes.
class CCmdRemoveVolume : public CCmdUnreconcileVolume
{
public:
    CCmdRemoveVolume(pelko_wave::CCampaign* campaign, int volumeId);
    ~CCmdRemoveVolume() override;

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

private:
    // Narrows the range of every matching held elsewhere that starts or ends at the volume to the
    // remaining volumes it covered; one left covering none is taken out.
    void NarrowRangesNamingVolume();
    // Finds the volume's items of the reserved question, at the first Do.
    void FindReservedItems();
    // Takes the volume's items of the reserved question and the volume out, first at Do.
    void TakeOut(bool first);
    void PutBack();
    // Moves the mergings left in the volume to the volumes found for them at Do, and takes out
    // those that found none; gives them back.
    void MoveMergings(bool first);
    void MoveMergingsBack();

    std::unique_ptr<pelko_wave::CVolume> m_volume; // while removed
    pelko_wave::CWave* m_pWave = nullptr;
    int m_position = -1;
    pelko_wave::CVolume* m_pParent = nullptr;
    int m_childPosition = -1;
    std::vector<pelko_wave::CVolume*> m_children;
    // The ranges of other volumes' matchings that named the volume, narrowed or taken out.
    CMatchingChanges m_namingRanges;
    // The mergings moved to another volume, and those taken out (owned while removed).
    struct SMergingMove
    {
        pelko_wave::CModalityMerging* Merging;
        int VolumeId;
    };
    std::vector<SMergingMove> m_movedMergings;
    std::vector<std::unique_ptr<pelko_wave::CModalityMerging>> m_droppedMergings;
    // A wave response that first appears elsewhere once the volume is gone.
    struct SAppearanceMove
    {
        pelko_wave::CModality* Response;
        int Before;
        int After;
    };

    // The volume's item of the reserved question: its response matching, its question
    // matching, the wave responses that go with the volume (owned while removed) with their
    // mergings, the appearances that move, and question 1 itself when no response is left to
    // it.
    pelko_wave::CModalityMatching* m_pReservedModalityMatching = nullptr;
    pelko_wave::CQuestionMatching* m_pReservedQuestionMatching = nullptr;
    CMatchingChanges m_reservedMatchings;
    std::vector<pelko_wave::CModality*> m_reservedModalities;
    std::vector<std::unique_ptr<pelko_wave::CModality>> m_removedReservedModalities;
    std::vector<std::unique_ptr<pelko_wave::CModalityMerging>> m_reservedMergings;
    std::vector<SAppearanceMove> m_reservedAppearances;
    pelko_wave::CQuestion* m_pReservedQuestion = nullptr;
    std::unique_ptr<pelko_wave::CQuestion> m_reservedQuestion;
    int m_appearanceBefore = -1;
    int m_appearanceAfter = -1;
};

class CCallBackInfoRemoveVolume : public CVolumeOfWaveRecord
{
public:
    using CVolumeOfWaveRecord::CVolumeOfWaveRecord;

protected:
    void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const override;
};
