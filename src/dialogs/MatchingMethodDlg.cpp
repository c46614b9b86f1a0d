/*
 * Lets the user pick which question or response matching methods are enabled and in what order, as
 * checkable rows in a list that can be reordered by dragging. SetMethods stores the kind and the
 * current methods and rebuilds the rows. FillList picks the title and the method catalogue from
 * the kind. UpdateOkButton keeps OK disabled while no row is checked. On OK, accept replaces
 * m_methods with the checked methods; Cancel leaves m_methods unchanged.
 */
#include "dialogs/MatchingMethodDlg.h"

#include "controls/DialogUnits.h"
#include "controls/XListCtrl.h"
#include "dialogs/DialogControls.h"
#include "dialogs/MatchingMethodRows.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Ticked when the volume has no method.
constexpr quint32 kDefaultMethod = 0; // internal code

} // namespace

CMatchingMethodDlg::CMatchingMethodDlg(QWidget* parent) : CNewDialog(IDD, parent)
{
    setWindowTitle(tr("Matching Methods"));
    setProperty("controlId", int(IDD));

    // The template: 146 by 130 dialog units, the title over the list, OK and Cancel below.
    const SDialogUnits units = SDialogUnits::FromFont(font());
    // Dialog units are converted through the current font, so the fixed size and every control's
    // geometry scale together with it.
    setFixedSize(units.ToPixelsX(146), units.ToPixelsY(130));
    m_title = MakeControl<QLabel>(IDC_TITLE, QString(), this);
    m_title->setGeometry(units.ToPixels(8, 6, 128, 10));
    m_list = MakeControl<CXListCtrl>(IDC_METHODS, this);
    m_list->setGeometry(units.ToPixels(8, 17, 130, 91));
    m_list->SetGridLines(true);
    m_list->SetRowDragging(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->InsertColumn(0, LoadString(IDS_ENABLE_COLUMN), -1, Qt::AlignHCenter);
    m_list->InsertColumn(1, LoadString(IDS_METHOD_COLUMN));
    m_list->SetColumnToolTip(0, LoadString(IDS_ENABLE_TIP));
    m_list->SetColumnWidthPercents({20});
    m_title->setBuddy(m_list);
    m_ok = MakeControl<QPushButton>(IDC_OK, tr("OK"), this);
    m_ok->setGeometry(units.ToPixels(24, 112, 50, 14));
    auto* cancel = MakeControl<QPushButton>(IDC_CANCEL, tr("Cancel"), this);
    cancel->setGeometry(units.ToPixels(78, 112, 50, 14));
    // Cancel is the default button, so pressing Enter closes the dialog without taking the checked
    // methods.
    cancel->setDefault(true);

    connect(m_ok, &QPushButton::clicked, this, &CMatchingMethodDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A checkbox click or a header click can change which rows are checked, so OK is re-evaluated
    // after either one.
    connect(m_list, &CXListCtrl::CheckboxClicked, this, &CMatchingMethodDlg::UpdateOkButton);
    connect(m_list, &CXListCtrl::HeaderClicked, this, &CMatchingMethodDlg::UpdateOkButton);
    connect(m_list, &CXListCtrl::RowDropped, this,
            [this](int row, int ontoRow) { MoveDroppedRow(*m_list, row, ontoRow); });
    // Runs with the kind and methods the dialog was constructed with; SetMethods fills the list
    // again once the real ones are known.
    FillList();
}

// Always rebuilds the rows. Any ticks or drags made since the last fill are discarded.
void CMatchingMethodDlg::SetMethods(int kind, const QList<quint32>& methods)
{
    m_kind = kind;
    m_methods = methods;
    FillList();
}

void CMatchingMethodDlg::FillList()
{
    if (m_kind == QuestionMethods)
        m_title->setText(LoadString(IDS_QUESTION_MATCHING));
    else if (m_kind == ResponseMethods)
        m_title->setText(LoadString(IDS_RESPONSE_MATCHING));
    else
        m_title->clear();

    // Only QuestionMethods takes the question catalogue. Any other kind, including one that leaves
    // the title blank, gets the response catalogue. kDefaultMethod is passed in for a volume with
    // no methods.
    const QList<SMatchingInfo> rows = OrderMatchingRows(
        m_kind == QuestionMethods ? GetQuestionMatchingInfos() : GetResponseMatchingInfos(),
        m_methods, kDefaultMethod);
    FillMatchingRows(*m_list, rows, LoadString(IDS_ENABLE_TIP));
    // Rebuilding the rows can change what is checked, so the OK state is refreshed after each
    // fill.
    UpdateOkButton();
}

void CMatchingMethodDlg::UpdateOkButton()
{
    m_ok->setEnabled(!CheckedMatchingMethods(*m_list).isEmpty());
}

void CMatchingMethodDlg::accept()
{
    const QList<quint32> methods = CheckedMatchingMethods(*m_list);
    // OK is already disabled when nothing is checked. This check still keeps the dialog open, with
    // m_methods unchanged, if accept is reached some other way.
    if (methods.isEmpty())
        return;
    m_methods = methods;
    CNewDialog::accept();
}
