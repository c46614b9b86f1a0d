/*
 * Asks, before a reconciliation is redone, whether to apply the caption library and whether to
 * keep chapters, under a warning shown on a white band. TakeValues copies both boxes into
 * m_applyCaptionLibrary and m_keepChapters on OK. It also runs on every click of the apply box, so
 * the two values follow that box even when the dialog is later cancelled. Ticking the apply box
 * runs the caption library dialog in reconcile mode at once.
 */
#include "dialogs/ReReconciliationOptionsDlg.h"

#include "controls/DialogUnits.h"
#include "controls/TransparentStatic.h"
#include "dialogs/DialogControls.h"
#include "views/ViewDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CReReconciliationOptionsDlg::CReReconciliationOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Re-reconciliation options"));
    setProperty("controlId", int(IDD));
    // Sizes and margins are given in dialog units of the dialog's font, so they scale with it.
    const SDialogUnits units = SDialogUnits::FromFont(font());

    // The warning stands on a white band across the top of the dialog.
    m_band = new QWidget;
    m_band->setObjectName(QStringLiteral("WhiteBand"));
    // Without auto-fill, the white Window colour of the palette would not be painted behind the
    // band.
    m_band->setAutoFillBackground(true);
    QPalette white = m_band->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_band->setPalette(white);
    m_band->setMinimumHeight(units.ToPixelsY(24));
    auto* warning = MakeControl<CTransparentStatic>(
        IDC_WARNING,
        tr("Warning: redoing the reconciliation will remove any manual matching for this wave!"));
    warning->setWordWrap(true);
    auto* bandLayout = new QVBoxLayout(m_band);
    bandLayout->setContentsMargins(units.ToPixelsX(7), units.ToPixelsY(4), units.ToPixelsX(7),
                                   units.ToPixelsY(4));
    bandLayout->addWidget(warning);

    m_applyBox = MakeControl<QCheckBox>(IDC_APPLY_CAPTION_LIBRARY, tr("&Apply caption library"));
    m_keepBox = MakeControl<QCheckBox>(IDC_KEEP_CHAPTERS, tr("&Keep chapters"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The button box's standard buttons get the template's OK and Cancel ids.
    SetControlId(buttons->button(QDialogButtonBox::Ok), IDC_OK);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), IDC_CANCEL);

    auto* options = new QVBoxLayout;
    options->setContentsMargins(units.ToPixelsX(7), units.ToPixelsY(4), units.ToPixelsX(7), 0);
    options->addWidget(m_applyBox);
    options->addWidget(m_keepBox);
    auto* buttonRow = new QVBoxLayout;
    buttonRow->setContentsMargins(units.ToPixelsX(7), 0, units.ToPixelsX(7), units.ToPixelsY(7));
    buttonRow->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_band);
    layout->addLayout(options);
    // The stretch keeps the buttons at the bottom when the dialog is made taller.
    layout->addStretch(1);
    layout->addLayout(buttonRow);
    setMinimumWidth(units.ToPixelsX(192));
    // The dialog cannot be shrunk below the minimum size of its layout.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // The clicked signal fires only for user clicks, not for a setChecked call made in code.
    connect(m_applyBox, &QCheckBox::clicked, this,
            &CReReconciliationOptionsDlg::OnApplyCaptionLibrary);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The values are taken before accept, so the opener can read them once exec returns.
        TakeValues();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CReReconciliationOptionsDlg::TakeValues()
{
    m_applyCaptionLibrary = m_applyBox->isChecked();
    m_keepChapters = m_keepBox->isChecked();
}

void CReReconciliationOptionsDlg::OnApplyCaptionLibrary()
{
    // Both values are refreshed on every click, so an unticking click is recorded too and returns
    // without opening anything.
    TakeValues();
    if (!m_applyCaptionLibrary)
        return;
    // The libraries to apply are chosen (and may be edited) now; what the dialog answers leaves
    // the box as it is.
    if (IViewDialogs* dialogs = GetViewDialogs()) {
        // The scope is held for as long as the caption library dialog runs.
        const CModalDialogScope modal;
        SCaptionLibraryDlgRequest request;
        request.Mode = CAPTION_LIBRARY_RECONCILE;
        dialogs->RunCaptionLibraryDlg(this, request);
    }
}
