#include "dialogs/NewVolumeSheet.h"

#include "dialogs/DialogPlacement.h"
#include "dialogs/NewVolumeInheritsFromPage.h"
#include "dialogs/NewVolumeMatchingPage.h"
#include "dialogs/NewVolumeSourcePage.h"
#include "views/ViewDialogs.h"

#include <algorithm>

CNewVolumeSheet::CNewVolumeSheet(QWidget* parent)
    : QWizard(parent), m_source(new CNewVolumeSourcePage),
      m_inheritsFrom(new CNewVolumeInheritsFromPage), m_matching(new CNewVolumeMatchingPage)
{
    setWindowTitle(tr("Sheet"));
    setWizardStyle(QWizard::ClassicStyle);
    setPage(PAGE_SOURCE, m_source);
    setPage(PAGE_INHERITANCE, m_inheritsFrom);
    setPage(PAGE_MATCHING, m_matching);
    // The title bar names the page shown.
    const auto showCaption = [this](int id) {
        if (const QWizardPage* shown = page(id))
            setWindowTitle(shown->windowTitle());
    };
    m_source->setWindowTitle(tr("New Volume Source"));
    m_inheritsFrom->setWindowTitle(tr("New Volume Inheritance"));
    m_matching->setWindowTitle(tr("New Volume Matching"));
    connect(this, &QWizard::currentIdChanged, this, showCaption);
}

CNewVolumeSheet::~CNewVolumeSheet() = default;

void CNewVolumeSheet::setVisible(bool visible)
{
    if (visible && !m_fitted) {
        m_fitted = true;
        FitToPages();
    }
    QWizard::setVisible(visible);
}

void CNewVolumeSheet::FitToPages()
{
    // The method lists take a row per method, as high as the polished lists draw them: filled
    // first, they count in the matching page's height.
    for (const int id : pageIds())
        page(id)->ensurePolished();
    m_matching->SetUp();
    // A hidden page's layout learns of its controls' new sizes only when told.
    for (QWidget* control : m_matching->findChildren<QWidget*>())
        control->updateGeometry();
    // Every page as wide as the widest wants and as high as the highest needs; the source page
    // with room for its two reason lines, which come and go under the paths.
    QSize pageSize;
    int titleWidth = 0;
    for (const int id : pageIds()) {
        const QWizardPage* each = page(id);
        int height = each->minimumSizeHint().height();
        if (each == m_source)
            height += m_source->GetReasonLinesHeight();
        pageSize = pageSize.expandedTo(QSize(each->sizeHint().width(), height));
        titleWidth = std::max(titleWidth, TitleBarWidth(each->windowTitle()));
    }
    for (const int id : pageIds())
        page(id)->setMinimumSize(pageSize);
    // The wizard around its first page, with the buttons, the frame and the margins that every
    // page has, as the wizard's own layout made its minimum; the title bar shows each page's
    // title whole.
    if (currentId() == -1)
        restart();
    QSize wizardSize = minimumSize();
    if (wizardSize.width() < titleWidth) {
        pageSize.rwidth() += titleWidth - wizardSize.width();
        for (const int id : pageIds())
            page(id)->setMinimumWidth(pageSize.width());
        wizardSize.setWidth(titleWidth);
    }
    // Set here, the minimum no longer follows the page shown. The wizard opens at that size
    // unless its opener gave it another.
    setMinimumSize(wizardSize);
    if (!testAttribute(Qt::WA_Resized))
        resize(wizardSize);
}

void CNewVolumeSheet::SetInput(const SNewVolumeWizardInput& input)
{
    m_campaign = input.Campaign;
    m_inheritsFrom->SetWave(input.Wave);
    m_matching->SetWave(input.Wave);
    m_matching->SetQuestionMethods(input.QuestionMethods);
    m_matching->SetResponseMethods(input.ResponseMethods);
    m_matching->SetCaseSensitive(input.CaseSensitive);
}

void CNewVolumeSheet::GetResult(SNewVolumeWizardResult& result) const
{
    result.Name = m_source->GetName();
    result.SourceType = m_source->GetSourceType();
    result.PathFormat = m_source->GetPathFormat();
    result.QuestionSource = m_source->GetQuestionSource();
    result.InterviewsWithQuestions = m_source->GetInterviewsWithQuestions();
    result.InterviewsFromDatabase = m_source->GetInterviewsFromDatabase();
    result.InterviewSource = m_source->GetInterviewSource();
    result.SurveyId = m_source->GetSurveyId();
    result.CopyQuestionSource = m_source->GetCopyQuestionSource();
    result.CopyInterviewSource = m_source->GetCopyInterviewSource();
    result.AncestorVolumeId = m_inheritsFrom->GetAncestorVolumeId();
    result.QuestionMethods = m_matching->GetQuestionMethods();
    result.ResponseMethods = m_matching->GetResponseMethods();
    result.Strict = m_matching->IsStrict();
    result.CaseSensitive = m_matching->IsCaseSensitive();
    result.MatchUsingParentValues = m_matching->IsMatchUsingParentValues();
    result.AlignmentKind = m_matching->GetAlignmentKind();
    result.MainVolumeQuestion = m_matching->GetMainVolumeQuestion();
    result.CommonQuestionCode = m_matching->GetCommonQuestionCode();
}

const qnr::CQuestionnaire* CNewVolumeSheet::GetNewSource() const
{
    return m_source->GetQuestionnaire();
}

void CNewVolumeSheet::done(int result)
{
    QWizard::done(result == QDialog::Accepted ? int(ID_WIZFINISH) : result);
}
