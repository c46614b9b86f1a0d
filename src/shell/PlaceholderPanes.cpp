/*
 * Makes three sunken framed panes, each with a centred, wrapping caption, and stores each pane's
 * size in the user profile under "Layout/<name>Width" and "Layout/<name>Height". The constructor
 * builds the widgets, and GetPaneWidget hands them out by pane index. ReadLayout and SaveLayout
 * open the profile afresh on every call and build their keys from LayoutKeyName, so the two always
 * agree on the key names.
 */
#include "shell/PlaceholderPanes.h"

#include "app/OptionsProfile.h"

#include <QFrame>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString kLayout = QStringLiteral("Layout");

QWidget* MakePane(const QString& name, const QString& caption)
{
    auto* pane = new QFrame;
    pane->setObjectName(name);
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pane->setAutoFillBackground(true);
    // The pane's background takes the palette's Base colour and its caption the placeholder-text
    // colour.
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    pane->setPalette(palette);
    auto* label = new QLabel(caption, pane);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(label);
    // The splitters may make a pane as small as they like.
    pane->setMinimumSize(0, 0);
    label->setMinimumSize(0, 0);
    return pane;
}

} // namespace

CPlaceholderPanes::CPlaceholderPanes()
{
    m_panes[LeftPane] = MakePane(QStringLiteral("LeftView"), QStringLiteral("Campaign"));
    m_panes[RightPane] = MakePane(QStringLiteral("RightView"), QStringLiteral("Questions"));
    m_panes[BottomPane] = MakePane(QStringLiteral("BottomView"), QStringLiteral("Properties"));
}

QWidget* CPlaceholderPanes::GetPaneWidget(EPane pane) const
{
    // m_panes holds QPointers, so a pane whose widget has been deleted comes back null.
    return m_panes[pane];
}

QString CPlaceholderPanes::LayoutKeyName(EPane pane)
{
    switch (pane) {
    case LeftPane:
        return QStringLiteral("LeftView");
    case RightPane:
        return QStringLiteral("RightView");
    case BottomPane:
        return QStringLiteral("BottomView");
    }
    return QString();
}

void CPlaceholderPanes::ReadLayout(EPane pane, int& width, int& height) const
{
    const std::unique_ptr<QSettings> profile = OpenUserProfile();
    const QString name = kLayout + QLatin1Char('/') + LayoutKeyName(pane);
    bool ok = false;
    // A missing key gives the default -1, and a value that is not an integer makes toInt fail,
    // which also gives -1. For example, a stored "abc" reads as -1.
    width = profile->value(name + QStringLiteral("Width"), -1).toInt(&ok);
    if (!ok)
        width = -1;
    height = profile->value(name + QStringLiteral("Height"), -1).toInt(&ok);
    if (!ok)
        height = -1;
}

void CPlaceholderPanes::SaveLayout(EPane pane, const QSize& size)
{
    const std::unique_ptr<QSettings> profile = OpenUserProfile();
    const QString name = kLayout + QLatin1Char('/') + LayoutKeyName(pane);
    // Both sides of the size are written as given.
    profile->setValue(name + QStringLiteral("Width"), size.width());
    profile->setValue(name + QStringLiteral("Height"), size.height());
}
