/*
 * Builds small campaigns directly in the model for the pane tests, and drives the views as a user
 * would. AddWave, AddVolume and AddQuestion each create a model object, hand it to the campaign or
 * wave, and return a raw pointer taken before the hand-over. CloseNextMenu queues a closer that
 * runs once a context menu is open, and AnnounceCampaignReplaced passes the news to the
 * application's change notifier.
 */
#include "ViewTestSupport.h"

#include "commands/ChangeNotifier.h"
#include "controls/SplitterBar.h"
#include "menus/CommandActions.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/RecordMakers.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "views/recon/RightReconciliationPage.h"
#include "widgets/TestScope.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace pelko_wave;

namespace view_test {

CWave* AddWave(CCampaign& campaign, int waveId, const QString& name)
{
    auto wave = std::make_unique<CWave>();
    wave->SetWaveId(waveId);
    // The order is one past the current count, so the first wave added gets 1 and the second 2.
    wave->SetWaveOrder(campaign.GetWaveCount() + 1);
    wave->SetName(name);
    // The pointer is taken here because the unique_ptr is empty after the move.
    CWave* raw = wave.get();
    campaign.InsertWave(std::move(wave));
    return raw;
}

CVolume* AddVolume(CCampaign& campaign, CWave& wave, int volumeId, const QString& name, int status,
                   int parentId)
{
    auto volume = std::make_unique<CVolume>();
    volume->SetVolumeId(volumeId);
    volume->SetName(name);
    volume->SetWaveId(wave.GetWaveId());
    // Without a parent the volume inherits from itself: volume 5 with parentId -1 gets 5.
    volume->SetInheritsFromVolumeId(parentId < 0 ? volumeId : parentId);
    volume->SetStatus(status);
    CVolume* raw = volume.get();
    wave.AddVolume(std::move(volume));
    if (parentId >= 0) {
        // The parent must already be in the campaign, since the pointer found is used directly.
        CVolume* parent = campaign.FindVolume(parentId);
        raw->SetParent(parent);
        parent->AddChildVolume(raw);
    }
    return raw;
}

CQuestion* AddQuestion(CCampaign& campaign, int questionId, int order, int indent,
                       const QString& shortcut, int elementType, int questionType)
{
    auto question = std::make_unique<CQuestion>();
    question->SetQuestionId(questionId);
    question->SetOrder(order);
    question->SetIndent(indent);
    question->SetShortcut(shortcut);
    question->SetElementType(elementType);
    question->SetQuestionType(questionType);
    question->SetDeletionWaveId(NO_WAVE_ID);
    CQuestion* raw = question.get();
    campaign.InsertQuestion(std::move(question));
    return raw;
}

void Match(CVolume& volume, int questionId)
{
    volume.AddQuestionMatching(
        MakeQuestionMatching(questionId, QString::number(questionId), volume));
}

void DragSplitter(CRightReconciliationPage& page, int by)
{
    CSplitterBar& splitter = *page.GetSplitter();
    const QPoint start = splitter.rect().center();
    QTest::mousePress(&splitter, Qt::LeftButton, {}, start);
    // Moves in two steps, half then all of the offset (by 40 goes to +20, then +40), before
    // releasing there.
    QTest::mouseMove(&splitter, start + QPoint(0, by / 2));
    QTest::mouseMove(&splitter, start + QPoint(0, by));
    QTest::mouseRelease(&splitter, Qt::LeftButton, {}, start + QPoint(0, by));
}

void CloseNextMenu(unsigned choose, QStringList* shown)
{
    // Bound to the test: a closer whose menu never opened goes with it. Within a test, a call
    // whose menu has not opened yet (no event handled since) gives way to the next call.
    static int latest = 0;
    // Each call takes a new number, and only the callback holding the latest one acts; an earlier
    // closer still waiting just returns.
    const int call = ++latest;
    // A zero timer fires once events are handled, which is when the menu's loop is running.
    QTimer::singleShot(0, &TestScope(), [choose, shown, call] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || call != latest)
            return;
        for (QAction* action : menu->actions())
            if (shown && !action->isSeparator())
                *shown << QString::number(CCommandActions::CommandId(action));
        // A choose of 0 matches nothing, so the menu is closed below.
        for (QAction* action : menu->actions())
            if (choose && CCommandActions::CommandId(action) == choose) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    });
}

void AnnounceCampaignReplaced()
{
    // Does nothing when there is no application or no notifier.
    if (IWaveApp* app = GetWaveApp(); app && app->GetChangeNotifier())
        app->GetChangeNotifier()->AnnounceCampaignReplaced();
}

} // namespace view_test
