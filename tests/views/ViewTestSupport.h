#pragma once

#include "app/WaveApp.h"
#include "storage/DBAccess.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedWindowServices.h"
#include "support/StepViews.h"
#include "support/views/SampleCampaign.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class CRightReconciliationPage;

namespace pelko_wave {
class CCampaign;
class CQuestion;
class CVolume;
class CWave;
} // namespace pelko_wave

// Small campaigns for the tests of the panes, built directly in the model.
namespace view_test {

pelko_wave::CWave* AddWave(pelko_wave::CCampaign& campaign, int waveId, const QString& name);
// A volume of the status (its parent: -1 for none).
pelko_wave::CVolume* AddVolume(pelko_wave::CCampaign& campaign, pelko_wave::CWave& wave,
                               int volumeId, const QString& name, int status, int parentId = -1);
// A question of the element and question type, at the order and indent given.
pelko_wave::CQuestion* AddQuestion(pelko_wave::CCampaign& campaign, int questionId, int order,
                                   int indent, const QString& shortcut, int elementType = 1,
                                   int questionType = 1);
// The volume matches the question (source code: the question id).
void Match(pelko_wave::CVolume& volume, int questionId);

// Drags the reconciliation page's splitter by the offset with the mouse, as the user does.
void DragSplitter(CRightReconciliationPage& page, int by);

// Closes the next context menu as soon as it opens, choosing the command when given; with
// shown, records the command ids of its items there (the list must outlive the menu). A later
// call takes the place of one whose menu has not opened yet, and a closer whose menu does not
// open in the test goes with the test.
void CloseNextMenu(unsigned choose = 0, QStringList* shown = nullptr);

// Tells every pane, as New and Open do, that the application's campaign is a new one.
void AnnounceCampaignReplaced();

} // namespace view_test

// A test of the panes: scripted window services and the program's application object with an
// empty campaign.
class CViewTest : public ::testing::Test
{
protected:
    CViewTest() { app.CreateCampaignObjects(nullptr, nullptr); }

    pelko_wave::CCampaign& Campaign() { return *app.GetCampaign(); }

    CScriptedWindowServices windows;
    CWaveApp app;
    // The snapshots of the panes the steps of Undo and Redo carry.
    CStepViews views{*app.GetChangeNotifier()};
};

// A test of the panes on the sample campaign of three waves (support/views/SampleCampaign.h:
// volume 1 in wave 1, volumes 2 and 3 in wave 2, volume 4 in wave 3; 2 inherits from 1, 3 and 4
// from 2), built by the program's own commands in a folder of its own.
class CSampleCampaignViewTest : public CViewTest
{
protected:
    CSampleCampaignViewTest()
    {
        QString error;
        built = sample_campaign::BuildSampleCampaign(app, folder.filePath("sample.duv"), error);
        EXPECT_TRUE(built) << qPrintable(error);
    }

    QTemporaryDir folder;
    bool built = false;
};
