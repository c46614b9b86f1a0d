#pragma once

#include "EngineFixtures.h"
#include "ViewTestSupport.h"

#include "views/ShownItems.h"
#include "views/recon/RightReconciliationPage.h"

#include <QString>

#include <memory>
#include <optional>

namespace pelko_wave {
class CModality;
}
namespace qnr {
class CModalite;
class CQuestion;
} // namespace qnr

class CCmdVirtual;
class CWaveGridCtrl;

// Campaigns of the reconciliation page's tests: campaign and source items with captions in one
// language, and the matchings between them, built directly in the model. The source responses
// and the question matchings are the engine tests' own.
namespace recon_test {

using engine_test::AddSourceResponse;
using engine_test::kLanguage;
using engine_test::MatchQuestion;

// A campaign question (closed unless said) at the order, appeared in the volume, with its short
// and long caption.
pelko_wave::CQuestion* AddQuestion(pelko_wave::CCampaign& campaign, int questionId, int order,
                                   const QString& shortcut, const QString& caption,
                                   int appearanceVolumeId, int questionType = 1,
                                   int elementType = 1);
// A response at the end of the question (orders from 1), appeared where the question did.
pelko_wave::CModality* AddResponse(pelko_wave::CCampaign& campaign, pelko_wave::CQuestion& question,
                                   int responseId, const QString& caption,
                                   const QString& entryCode = QString());
// A source question at the end of the volume's questionnaire (made in memory), its captions the
// same as the campaign question's of that caption would be.
qnr::CQuestion* AddSourceQuestion(pelko_wave::CVolume& volume, int code, const QString& shortcut,
                                  const QString& caption, int questionType = 1, int elementType = 1,
                                  int indent = 1);
void MatchResponse(pelko_wave::CVolume& volume, const pelko_wave::CQuestion& question,
                   int responseId, int sourceCode);
// The interaction under way on the page, as the page's tests ask about it: whether one of the
// kind is under way (a drag: while it is over its grid), the cell it started on (none when
// none of the kinds is), and the pointer a pick shows.
bool IsQuestionPickOn(const CRightReconciliationPage& page);
bool IsResponsePickOn(const CRightReconciliationPage& page);
bool IsMergePickOn(const CRightReconciliationPage& page);
bool IsMergeDragOn(const CRightReconciliationPage& page);
bool IsRematchDragOn(const CRightReconciliationPage& page);
bool IsQuestionDragOn(const CRightReconciliationPage& page);
bool IsResponseDragOn(const CRightReconciliationPage& page);
CCellID GetQuestionPickCell(const CRightReconciliationPage& page);
CCellID GetResponsePickCell(const CRightReconciliationPage& page);
CCellID GetMergePickCell(const CRightReconciliationPage& page);
CCellID GetDraggedCampaignResponseCell(const CRightReconciliationPage& page);
std::optional<Qt::CursorShape> GetPickCursor(const CRightReconciliationPage& page);
// The highest campaign question and response ids: those of the items a step made last.
int NewestQuestionId(const pelko_wave::CCampaign& campaign);
int NewestResponseId(const pelko_wave::CCampaign& campaign);

} // namespace recon_test

// A test of the reconciliation page: the application with a campaign in kLanguage, the
// difference options comparing only the short captions of questions (23), the response count
// (25) and the captions of responses (9), and the page shown at 1000 x 600, with the shown items
// it follows.
class CReconPageTest : public CViewTest
{
protected:
    CReconPageTest();

    // The text of a cell of the question or the response grid.
    QString QText(int row, int col) const;
    QString RText(int row, int col) const;
    // A data row's cells of the columns given, joined by "|".
    QString QRow(int row, std::initializer_list<int> columns) const;
    QString RRow(int row, std::initializer_list<int> columns) const;
    int QDataRows() const;
    int RDataRows() const;
    // The first data row of a grid.
    static constexpr int kFirst = CRightReconciliationPage::kFixedRows;

    // Runs a step through the application; one that fails fails the test with its name and error.
    bool ExecuteStep(std::unique_ptr<CCmdVirtual> command);
    // Adds a wave named after the file, of one volume "Online" that reads the Dimensions document
    // in the folder, and reconciles it; the reconciliation's report goes to the list when given.
    bool AddDimensionsWave(const QString& folder, const char* file, QStringList* reports = nullptr);

    CShownItems shown;
    CRightReconciliationPage page{shown};
};
