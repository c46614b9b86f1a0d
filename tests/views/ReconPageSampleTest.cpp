/*
 * Runs the reconciliation page's commands against the sample campaign the fixture builds, checking
 * what each command changes in the model and that undoing every step gives back the campaign's
 * dump as it was before. The fixture shows a page over its own shown items and answers dialogs
 * through the scripted dialogs, whose results must be queued before the command that opens them.
 * Its helpers look up campaign responses by question shortcut and by short caption in the default
 * language. They also install a caption library whose two groups each fold one other income band
 * into a kept one.
 */
#include "ViewTestSupport.h"

#include "app/AppCaptionLibraries.h"
#include "commands/CommandHistory.h"
#include "model/Campaign.h"
#include "model/CampaignDump.h"
#include "model/CaptionLibrary.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "res/CommandIds.h"
#include "support/SameDump.h"
#include "support/views/ScriptedViewDialogs.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/RightReconciliationPage.h"

using namespace pelko_wave;

// The reconciliation page's commands on the sample campaign: the three sample waves reconciled
// through the application's commands, saved and opened again.
class ReconPageSampleTest : public CSampleCampaignViewTest
{
protected:
    // Sized and shown in every test before any wave is loaded into the page.
    ReconPageSampleTest()
    {
        page.resize(1000, 600);
        page.show();
    }

    // Takes the first question whose shortcut matches; a shortcut no question has gives an empty
    // list, so the lookups below then find nothing.
    std::vector<const CModality*> ResponsesOf(const QString& shortcut)
    {
        for (int q = 0; q < Campaign().GetQuestionCount(); ++q) {
            const CQuestion* question = Campaign().GetQuestion(q);
            if (question->GetShortcut() == shortcut)
                return {question->GetModalities().begin(), question->GetModalities().end()};
        }
        return {};
    }
    QString Caption(const CModality& response)
    {
        // Short caption in the campaign's default language; every caption comparison in this
        // fixture goes through it.
        return response.GetShortCaption(Campaign().GetDefaultLanguageId());
    }
    // The captions of the question's responses removed as of the wave.
    QStringList RemovedResponses(const QString& shortcut, int waveId)
    {
        // Keeps only responses deleted in exactly that wave, so deletions from other waves are not
        // counted; the captions come in the question's response order.
        QStringList captions;
        for (const CModality* response : ResponsesOf(shortcut))
            if (response->IsDeleted() && response->GetDeletionWaveId() == waveId)
                captions << Caption(*response);
        return captions;
    }
    int Response(const QString& shortcut, const QString& caption)
    {
        // With two responses of the same caption the earlier one wins; no match gives -1.
        for (const CModality* response : ResponsesOf(shortcut))
            if (Caption(*response) == caption)
                return response->GetModalityId();
        return -1;
    }

    // A library that keeps the campaign's income bands of D2 for those wave 3 regroups them
    // into.
    void InstallIncomeLibrary()
    {
        // Both groups are handed over with the one library in a single call at the end.
        QList<CResponseCaptionGroup*> groups;
        QList<CResponseLibrary*> libraries;
        auto* library = new CResponseLibrary(QStringLiteral("Income bands"));
        // For "Under 20,000" with {"Under 30,000"} this adds two captions in that order, the base
        // label taking the first one's guid, and puts each caption, base or not, in the library
        // with state 1.
        const auto group = [&](const QString& base, const QStringList& others) {
            auto* made = new CResponseCaptionGroup(base);
            for (const QString& text : QStringList(base) + others) {
                CResponseCaption* caption =
                    made->AddCaption(std::make_unique<CResponseCaption>(text, made));
                if (text == base)
                    made->SetBaseLabelId(caption->GetGuid());
                library->SetCaptionState(caption, 1);
            }
            library->AddGroup(made);
            groups << made;
        };
        group(QStringLiteral("Under 20,000"), {QStringLiteral("Under 30,000")});
        group(QStringLiteral("50,000 or more"), {QStringLiteral("30,000 or more")});
        libraries << library;
        SetCaptionLibraries(groups, libraries);
    }

    // Results are handed out in queue order to the dialogs the page's commands open.
    CScriptedViewDialogs dialogs;
    CShownItems shown;
    // Declared after shown, so shown is constructed before the page that takes it.
    CRightReconciliationPage page{shown};
};

TEST_F(ReconPageSampleTest, ApplyingACaptionLibraryAndUndoingItGivesTheCampaignBack)
{
    ASSERT_TRUE(built);
    InstallIncomeLibrary();

    // Index 2 is the third wave; its id is the one deletions are recorded against.
    const int waveId = Campaign().GetWave(2)->GetWaveId();
    ASSERT_TRUE(page.LoadWave(waveId));
    const QString before = DumpCampaign(Campaign());
    // Queued before the command so the dialog it opens gets OK.
    dialogs.QueueResults({IDOK});
    page.OnCommand(ID_APPLY_CAPTION_LIBRARIES);
    // Both non-base captions of the groups end up deleted as of this wave, listed in the
    // question's order.
    EXPECT_EQ(RemovedResponses(QStringLiteral("D2"), waveId),
              QStringList({"Under 30,000", "30,000 or more"}));
    // No message box was raised; on failure the prompts are printed one per line.
    EXPECT_TRUE(windows.Prompts.isEmpty()) << qPrintable(windows.Prompts.join(u'\n'));
    // The kept band takes the new band's source response in the wave.
    const CVolume* volume = Campaign().GetWave(2)->GetVolume(0);
    EXPECT_TRUE(volume->FindModalityMatchingInherited(
        Response(QStringLiteral("D2"), QStringLiteral("Under 20,000")), volume->GetVolumeId()));

    // The campaign was opened with an empty history: the step is all there is to undo.
    CommandHistory& history = app.GetCommandHistory();
    // The count is checked before undoing, so the history must hold exactly four entries after the
    // library step.
    EXPECT_EQ(history.GetUndoCount(), 2 + 2);
    // Undo until the history is empty or an undo reports failure; the count check after tells
    // which one stopped it.
    while (history.CanUndo() && app.Undo()) {
    }
    EXPECT_EQ(history.GetUndoCount(), 0);
    // SameDump compares the dumps taken before and after, so any model change that undo leaves
    // behind fails here.
    EXPECT_TRUE(SameDump(DumpCampaign(Campaign()), before));
    EXPECT_TRUE(RemovedResponses(QStringLiteral("D2"), waveId).isEmpty());
}

TEST_F(ReconPageSampleTest, MergingTwoResponsesThenApplyingALibraryUndoesToTheStart)
{
    ASSERT_TRUE(built);
    InstallIncomeLibrary();
    const int waveId = Campaign().GetWave(2)->GetWaveId();
    ASSERT_TRUE(page.LoadWave(waveId));
    const QString before = DumpCampaign(Campaign());

    // In wave 3, East merged into North by the merge pick mode.
    const CQuestion* region = nullptr;
    // Stops at the first question with shortcut S3; the assertion below ends the test if none has
    // it.
    for (int q = 0; q < Campaign().GetQuestionCount() && !region; ++q)
        if (Campaign().GetQuestion(q)->GetShortcut() == QStringLiteral("S3"))
            region = Campaign().GetQuestion(q);
    ASSERT_TRUE(region);
    page.SelectCampaignQuestion(region->GetQuestionId());
    const int east = Response(QStringLiteral("S3"), QStringLiteral("East"));
    const int north = Response(QStringLiteral("S3"), QStringLiteral("North"));
    const int eastRow = page.GetResponseRows().GetFirstRow(east);
    const int northRow = page.GetResponseRows().GetFirstRow(north);
    // Both rows must be at or past the fixed rows, that is, data rows, before they are selected or
    // clicked.
    ASSERT_GE(eastRow, CRightReconciliationPage::kFixedRows);
    ASSERT_GE(northRow, CRightReconciliationPage::kFixedRows);
    // East's caption cell is selected before the merge command, which makes East the response to
    // merge; the click on North then picks the target.
    page.SelectResponseRow(eastRow, CRightReconciliationPage::RColCaption);
    page.OnCommand(ID_RESPONSE_MERGE);
    // The yes answer is queued before the click because the confirmation comes during it; exactly
    // one prompt is expected.
    windows.QueueAnswers({IDYES});
    page.GetResponseGrid()->NotifyParent(northRow, CRightReconciliationPage::RColCaption, NM_CLICK);
    ASSERT_EQ(windows.Prompts.size(), 1) << qPrintable(windows.Prompts.join(u'\n'));
    const CVolume* volume = Campaign().GetWave(2)->GetVolume(0);
    // East's merge master in the wave's volume is now North, and East counts as deleted in this
    // wave.
    EXPECT_EQ(Campaign().GetMergeMaster(east, volume->GetVolumeId()), north);
    EXPECT_EQ(Campaign().GetModalityById(east)->GetDeletionWaveId(), waveId);

    // Then the library, as one more step.
    dialogs.QueueResults({IDOK});
    page.OnCommand(ID_APPLY_CAPTION_LIBRARIES);
    EXPECT_EQ(RemovedResponses(QStringLiteral("D2"), waveId),
              QStringList({"Under 30,000", "30,000 or more"}));
    // Still one prompt: the library step adds no prompt of its own.
    EXPECT_EQ(windows.Prompts.size(), 1);

    CommandHistory& history = app.GetCommandHistory();
    while (history.CanUndo() && app.Undo()) {
    }
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_TRUE(SameDump(DumpCampaign(Campaign()), before));
    // After undoing both steps East has no merge master (-1) in the volume again.
    EXPECT_EQ(Campaign().GetMergeMaster(east, volume->GetVolumeId()), -1);
}
