/*
 * Builds reconciliation page test campaigns directly in the model and reads the page's state for
 * assertions. The recon_test functions add campaign questions and responses with captions in
 * kLanguage, add source questions to a volume's in-memory questionnaire, and hand matchings to the
 * engine tests' helpers. Others look at the page's current interaction and report its kind, start
 * cell or pointer. CReconPageTest sets the campaign's language and the difference options, shows
 * the page, and offers cell readers over both grids. It also offers ExecuteStep and
 * AddDimensionsWave, which run steps through the application's ExecuteCommand.
 */
#include "ReconPageTestSupport.h"

#include <QDir>

#include <algorithm>

#include "commands/ReconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "model/Campaign.h"
#include "model/Language.h"
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/RecordMakers.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Language.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsOptions.h"
#include "views/WaveGridCtrl.h"

using namespace pelko_wave;

namespace recon_test {

CQuestion* AddQuestion(CCampaign& campaign, int questionId, int order, const QString& shortcut,
                       const QString& caption, int appearanceVolumeId, int questionType,
                       int elementType)
{
    // Built with the view helper, then given its appearance volume and both captions in kLanguage;
    // a caption "Region" gives the long caption "Region (long)".
    CQuestion* question =
        view_test::AddQuestion(campaign, questionId, order, 1, shortcut, elementType, questionType);
    question->SetAppearanceVolumeId(appearanceVolumeId);
    question->SetShortCaption(kLanguage, caption);
    question->SetLongCaption(kLanguage, caption + QStringLiteral(" (long)"));
    return question;
}

CModality* AddResponse(CCampaign& campaign, CQuestion& question, int responseId,
                       const QString& caption, const QString& entryCode)
{
    auto response = std::make_unique<CModality>();
    response->SetModalityId(responseId);
    response->SetQuestionId(question.GetQuestionId());
    // The order is read before InsertModality adds the response, so a question that already holds
    // two responses gives the new one order 3, and the first response gets order 1.
    response->SetModalityOrder(question.GetModalityCount() + 1);
    response->SetEntryCode(entryCode);
    // Appearance follows the question's, and the response starts undeleted.
    response->SetAppearanceVolumeId(question.GetAppearanceVolumeId());
    response->SetDeletionWaveId(NO_WAVE_ID);
    response->SetShortCaption(kLanguage, caption);
    // The raw pointer is taken before ownership moves to the campaign; the question then gets that
    // same pointer, so both refer to the one object.
    CModality* raw = response.get();
    campaign.AddModality(std::move(response));
    question.InsertModality(raw);
    return raw;
}

qnr::CQuestion* AddSourceQuestion(CVolume& volume, int code, const QString& shortcut,
                                  const QString& caption, int questionType, int elementType,
                                  int indent)
{
    // The panes' volumes come without a questionnaire language.
    qnr::CQuestionnaire& questionnaire = volume.GetQuestionnaire();
    // The language is added only once per questionnaire, so later source questions in the same
    // volume reuse it as default.
    if (questionnaire.GetLanguageCount() == 0) {
        questionnaire.AddLanguage(qnr::CLanguage(kLanguage));
        questionnaire.SetDefaultLanguageId(kLanguage);
    }
    qnr::CQuestion* question = engine_test::AddSourceQuestion(volume, code, shortcut, caption,
                                                              questionType, elementType, indent);
    // SetCaptions takes the long text first and the short one second.
    question->SetCaptions(kLanguage, caption + QStringLiteral(" (long)"), caption);
    return question;
}

void MatchResponse(CVolume& volume, const CQuestion& question, int responseId, int sourceCode)
{
    // The campaign question is passed on by its id only.
    engine_test::MatchResponse(volume, question.GetQuestionId(), responseId, sourceCode);
}

namespace {

// False when the page has no interaction; otherwise true only if its kind is one of those listed.
bool UnderWay(const CRightReconciliationPage& page, std::initializer_list<EInteraction> kinds)
{
    const CPageInteraction* interaction = page.GetInteraction();
    return interaction &&
           std::find(kinds.begin(), kinds.end(), interaction->GetKind()) != kinds.end();
}

CCellID StartCell(const CRightReconciliationPage& page, std::initializer_list<EInteraction> kinds)
{
    // A default-constructed cell when none of the kinds is under way, so callers can compare
    // against CCellID().
    return UnderWay(page, kinds) ? page.GetInteraction()->GetStartCell() : CCellID();
}

} // namespace

bool IsQuestionPickOn(const CRightReconciliationPage& page)
{
    return UnderWay(page, {EInteraction::QuestionPick});
}

bool IsResponsePickOn(const CRightReconciliationPage& page)
{
    return UnderWay(page, {EInteraction::ResponsePick});
}

bool IsMergePickOn(const CRightReconciliationPage& page)
{
    return UnderWay(page, {EInteraction::MergePick});
}

bool IsMergeDragOn(const CRightReconciliationPage& page)
{
    return UnderWay(page, {EInteraction::ResponseMergeDrag});
}

bool IsRematchDragOn(const CRightReconciliationPage& page)
{
    return UnderWay(page, {EInteraction::ResponseRematchDrag});
}

bool IsQuestionDragOn(const CRightReconciliationPage& page)
{
    // A question drag counts only while it is over its grid; away from the grid this reads false
    // even though the interaction exists.
    return UnderWay(page, {EInteraction::QuestionDrag}) && page.GetInteraction()->IsOverGrid();
}

bool IsResponseDragOn(const CRightReconciliationPage& page)
{
    // Either response drag kind counts, again only while over the grid.
    return UnderWay(page, {EInteraction::ResponseRematchDrag, EInteraction::ResponseMergeDrag}) &&
           page.GetInteraction()->IsOverGrid();
}

CCellID GetQuestionPickCell(const CRightReconciliationPage& page)
{
    // Both the pick and the question drag report their start cell here.
    return StartCell(page, {EInteraction::QuestionPick, EInteraction::QuestionDrag});
}

CCellID GetResponsePickCell(const CRightReconciliationPage& page)
{
    // The rematch drag shares this getter with the response pick, while the merge drag has its own
    // below.
    return StartCell(page, {EInteraction::ResponsePick, EInteraction::ResponseRematchDrag});
}

CCellID GetMergePickCell(const CRightReconciliationPage& page)
{
    return StartCell(page, {EInteraction::MergePick});
}

CCellID GetDraggedCampaignResponseCell(const CRightReconciliationPage& page)
{
    return StartCell(page, {EInteraction::ResponseMergeDrag});
}

std::optional<Qt::CursorShape> GetPickCursor(const CRightReconciliationPage& page)
{
    const CPageInteraction* interaction = page.GetInteraction();
    // No interaction gives no cursor; otherwise the interaction's own optional cursor is passed
    // through as it is.
    return interaction ? interaction->GetCursor() : std::nullopt;
}

int NewestQuestionId(const CCampaign& campaign)
{
    // -1 for a campaign without questions; ids are compared by value, so the largest id is
    // returned whatever the question's position.
    int newest = -1;
    for (int i = 0; i < campaign.GetQuestionCount(); ++i)
        newest = std::max(newest, campaign.GetQuestion(i)->GetQuestionId());
    return newest;
}

int NewestResponseId(const CCampaign& campaign)
{
    // Scans the responses of every question, deleted ones included since the list is not filtered;
    // -1 when there are none.
    int newest = -1;
    for (int i = 0; i < campaign.GetQuestionCount(); ++i)
        for (const CModality* response : campaign.GetQuestion(i)->GetModalities())
            newest = std::max(newest, response->GetModalityId());
    return newest;
}

} // namespace recon_test

CReconPageTest::CReconPageTest()
{
    // The language is added and made both default and current, so every caption the helpers set in
    // kLanguage is in the campaign's default language.
    Campaign().AddLanguage(
        MakeLanguage(recon_test::kLanguage, 1, QStringLiteral("English"), QStringLiteral("ENU")));
    Campaign().SetDefaultLanguageId(recon_test::kLanguage);
    Campaign().SetCurrentLanguageId(recon_test::kLanguage);
    CQuestionDiffsOptions questions;
    // Every question kind from 0 to 28 is set explicitly, so only 23 and 25 stay enabled whatever
    // the defaults were.
    for (int kind = 0; kind <= 28; ++kind)
        questions.SetEnabled(kind, kind == 23 || kind == 25);
    app.SetQuestionDiffsOptions(questions);
    CModalityDiffsOptions responses;
    // Only kind 9 is switched on here; the other response kinds keep the options' own settings.
    responses.SetEnabled(9, true);
    app.SetModalityDiffsOptions(responses);
    page.resize(1000, 600);
    page.show();
}

QString CReconPageTest::QText(int row, int col) const
{
    return page.GetQuestionGrid()->GetCellText(row, col);
}

QString CReconPageTest::RText(int row, int col) const
{
    return page.GetResponseGrid()->GetCellText(row, col);
}

QString CReconPageTest::QRow(int row, std::initializer_list<int> columns) const
{
    QStringList texts;
    for (int col : columns)
        texts << QText(row, col);
    return texts.join(u'|');
}

QString CReconPageTest::RRow(int row, std::initializer_list<int> columns) const
{
    QStringList texts;
    for (int col : columns)
        texts << RText(row, col);
    return texts.join(u'|');
}

int CReconPageTest::QDataRows() const
{
    // Row count less the fixed rows; a grid holding only its fixed rows gives 0.
    return page.GetQuestionGrid()->GetRowCount() - kFirst;
}

int CReconPageTest::RDataRows() const
{
    return page.GetResponseGrid()->GetRowCount() - kFirst;
}

bool CReconPageTest::ExecuteStep(std::unique_ptr<CCmdVirtual> command)
{
    // The name is read first because ExecuteCommand takes the pointer by reference and may leave
    // it empty; the error text is read only if the command is still held.
    const QString name = command->GetName();
    if (app.ExecuteCommand(command, nullptr, nullptr, true))
        return true;
    ADD_FAILURE() << qPrintable(name) << ": "
                  << qPrintable(command ? command->GetErrorText() : QString());
    return false;
}

bool CReconPageTest::AddDimensionsWave(const QString& folder, const char* file,
                                       QStringList* reports)
{
    const QDateTime start(QDate(2025, 3, 1), QTime(0, 0));
    // Wave creation, volume creation and reconciliation run as three separate steps; the first
    // failure stops the rest and returns false. All three times of the wave are the same.
    if (!ExecuteStep(std::make_unique<CCmdNewWave>(&Campaign(), -1, QLatin1String(file), QString(),
                                                   start, start, start)))
        return false;
    // The new wave is taken as the last one in the campaign's list.
    CWave* wave = Campaign().GetWave(Campaign().GetWaveCount() - 1);
    SNewVolumeProperties properties;
    properties.ParentVolumeId = -1;
    properties.SourceType = SOURCE_DIMENSIONS;
    properties.QuestionMatchingMethods = {1, 2};
    properties.ResponseMatchingMethods = {1, 2};
    properties.MetaData.SourceFilePathFormat = PATH_ABSOLUTE;
    // The absolute path of the file within the folder, in line with the PATH_ABSOLUTE format.
    properties.MetaData.SourceString = QDir(folder).filePath(QLatin1String(file));
    if (!ExecuteStep(std::make_unique<CCmdNewVolume>(&Campaign(), wave, QStringLiteral("Online"),
                                                     properties)))
        return false;
    auto reconcile =
        std::make_unique<CCmdReconcileWave>(&Campaign(), wave, SReconcileWaveOptions{});
    // A raw pointer is kept before ownership moves, so the report can be read after the step has
    // run.
    const CCmdReconcileWave* command = reconcile.get();
    if (!ExecuteStep(std::move(reconcile)))
        return false;
    // The report is appended only when a list was passed and the reconciliation succeeded.
    if (reports)
        *reports << command->GetReport();
    return true;
}
