// Writes a PNG picture of each campaign view and campaign dialog in a known state, on the sample
// campaign, and the sample campaign's file (sample.duv) beside them:
//   viewshots <folder>
// Each picture is checked for what it shows (items, highlights, colours, greyed commands); a
// failed check is printed and the run exits with 1.

#include "app/AppCaptionLibraries.h"
#include "app/EngineSettings.h"
#include "app/WaveApp.h"
#include "commands/ChangeNotifier.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "controls/AutoRepeatButton.h"
#include "controls/MultiCtrl.h"
#include "controls/PropertyGrid.h"
#include "controls/SimpleBrowser.h"
#include "controls/XHtmlTree.h"
#include "controls/XListCtrl.h"
#include "dialogs/CaptionLibraryDlg.h"
#include "dialogs/CheckForDuplicatesDlg.h"
#include "dialogs/DBConnectionDlg.h"
#include "dialogs/DialogControls.h"
#include "dialogs/FindQuestionDlg.h"
#include "dialogs/FixAllDlg.h"
#include "dialogs/LanguageDlg.h"
#include "dialogs/MatchingMethodDlg.h"
#include "dialogs/ModalityDiffsDlg.h"
#include "dialogs/NewVolumeInheritsFromPage.h"
#include "dialogs/NewVolumeMatchingPage.h"
#include "dialogs/NewVolumeSheet.h"
#include "dialogs/NewVolumeSourcePage.h"
#include "dialogs/NewWaveDlg.h"
#include "dialogs/OptionsSheet.h"
#include "dialogs/QuestionDiffsDlg.h"
#include "dialogs/ReReconciliationOptionsDlg.h"
#include "dialogs/ReportDlg.h"
#include "dialogs/ShellDialogs.h"
#include "dialogs/ValidateCampaignDlg.h"
#include "menus/KeyboardSelection.h"
#include "menus/NewMenu.h"
#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/CaptionLibrary.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/QuestionnaireLoading.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/Differences.h"
#include "reconcile/DiffsOptions.h"
#include "reconcile/SourceComparison.h"
#include "reconcile/ValidationReports.h"
#include "reconcile/WaveDiffsFill.h"
#include "res/CommandIds.h"
#include "storage/DBAccess.h"
#include "support/ScriptedWindowServices.h"
#include "support/views/GridDrag.h"
#include "support/views/ManualClock.h"
#include "support/views/SampleCampaign.h"
#include "views/BottomView.h"
#include "views/CampaignTreeModel.h"
#include "views/LeftView.h"
#include "views/QuestionTreeCtrl.h"
#include "views/RightTreePage.h"
#include "views/RightView.h"
#include "views/SummaryReport.h"
#include "views/ViewDialogs.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconInteractionEdits.h"
#include "views/recon/RightReconciliationPage.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>

using namespace pelko_wave;

namespace {

// Drives the campaign views and dialogs through a fixed sequence on one application object and one
// sample campaign, grabbing them into PNG pictures in the output folder and checking the pixels
// and widget state behind those pictures. Small helpers map widget rectangles into picture
// coordinates and measure darkest colour, ink and colour counts. Expect and Save add to a shared
// failure count that main turns into its exit code. main keeps settings in a temporary folder,
// pictures the empty campaign, then builds the sample campaign and steps through tree, property,
// question, reconciliation and dialog pictures, undoing or restoring what each step changes so
// later pictures see the campaign as built.
QDir g_out;
// Failed checks and pictures that could not be written both add one here; the run keeps going
// after a failure, and main returns 1 at the end when this is above zero.
int g_failures = 0;

// Writes the picture as "<name>.png" in the output folder and prints its path on stdout, one line
// per picture; a write failure is reported on stderr and counted, but does not stop the run.
void Save(const QImage& image, const QString& name)
{
    const QString path = g_out.filePath(name + QStringLiteral(".png"));
    if (image.save(path)) {
        std::printf("%s\n", qPrintable(path));
    } else {
        std::fprintf(stderr, "viewshots: cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

// Grabs the widget's own rendering, not the screen, so it also works on the offscreen platform;
// the returned image is the one that was saved, for the caller's checks.
QImage Shoot(QWidget& widget, const QString& name)
{
    // Pending layout and paint work is run first, so a widget shown or changed just before this
    // call is pictured in its settled state.
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    Save(image, name);
    return image;
}

// A check of what a picture shows; a failed one fails the run.
void Expect(bool condition, const QString& what)
{
    // A passing check is silent; only failures are printed, each with the text that names the
    // picture and the property checked.
    if (condition)
        return;
    std::fprintf(stderr, "viewshots: %s\n", qPrintable(what));
    ++g_failures;
}

// The darkest pixel of the rectangle of the image.
QColor Darkest(const QImage& image, const QRect& rect)
{
    // Starts from white, so a rectangle lying wholly outside the picture yields lightness 255 and
    // fails any check that wants dark ink there.
    QColor darkest = Qt::white;
    // Clipping to the image keeps pixelColor inside bounds when a cell or button rectangle reaches
    // past the picture's edge.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Strictly darker only: among equally dark pixels the first one met, scanning rows top
            // to bottom, is kept.
            if (colour.lightness() < darkest.lightness())
                darkest = colour;
        }
    return darkest;
}

// The colour of a selection in the widget, by whether the keyboard is in it: the highlight, or the
// tint a selection without the keyboard shows in.
QColor SelectionColour(const QWidget& widget, bool keyboard)
{
    // With the keyboard in the widget the active palette's Highlight is expected; without it, the
    // back colour InactiveSelectionColours gives for the widget's palette.
    return keyboard ? widget.palette().color(QPalette::Active, QPalette::Highlight)
                    : InactiveSelectionColours(widget.palette()).Back;
}

// Each channel is compared on its own rather than summed: with tolerance 12, (100,100,100) is near
// (110,95,100), but (100,100,100) is not near (113,100,100).
bool Near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The number of pixels of the rectangle of the image darker than the lightness: the ink of what
// is drawn there.
int Ink(const QImage& image, const QRect& rect, int lightness = 128)
{
    // Each pixel adds the bool of its comparison, 0 or 1; with the default 128, black text on
    // white counts its dark strokes and not the background.
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += image.pixelColor(x, y).lightness() < lightness;
    // Zero when the rectangle misses the image entirely, since the clipped rectangle is then
    // empty.
    return count;
}

// The number of pixels of the rectangle of the image near the colour.
int CountNear(const QImage& image, const QRect& rect, const QColor& colour, int tolerance)
{
    // Counts pixels whose every channel lies within the tolerance of the colour, as Near decides
    // it.
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += Near(image.pixelColor(x, y), colour, tolerance);
    return count;
}

// Where a row of the campaign tree lies in a picture of the window.
QRect RowIn(const QWidget& window, const QTreeView& tree, const QModelIndex& index)
{
    // visualRect is in the tree viewport's coordinates; shifting it by the viewport's origin
    // mapped into the window gives the row's place in a grab of that window.
    return tree.visualRect(index).translated(tree.viewport()->mapTo(&window, QPoint(0, 0)));
}

// Where an item of the question tree lies in a picture of the window.
QRect ItemIn(const QWidget& window, CQuestionTreeCtrl& tree, HTREEITEM item)
{
    // GetItemRect is taken with its second argument true, and shifted by the viewport's origin in
    // the window in the same way as RowIn.
    return tree.GetItemRect(item, true).translated(tree.viewport()->mapTo(&window, QPoint(0, 0)));
}

// The pane's grid: its title row shaded as the grid's titles are, and each item's name and value
// written in its row (a value left empty in the model is allowed to show nothing).
void ExpectPropertyPicture(const QImage& image, CBottomView& pane, const char* what)
{
    // Only section 0 of the pane's grid is checked, and only when the grid has one.
    CPropertyGrid& grid = *pane.GetGrid();
    const CPropertyGrid::CSection* section = grid.FindSection(0);
    // An absent or empty first section fails the check; the early return below is needed because
    // the rest reads the section's rectangles.
    Expect(section && !section->m_items.empty(), what);
    if (!section)
        return;
    // The section's and items' rectangles are in the grid viewport's coordinates; this offset
    // moves them into the pane, which is what the picture shows.
    const QPoint offset = grid.viewport()->mapTo(&pane, QPoint(0, 0));
    const QColor shade = ColorRefToQColor(grid.GetColour(CPropertyGrid::COLOUR_SHADE));
    // A pixel two in from the left and two below the top of the section's title row must be near
    // the grid's shade colour, within the default tolerance of 12.
    Expect(Near(image.pixelColor(offset + QPoint(2, section->m_rcTitle.top + 2)), shade), what);
    for (const CPropertyGrid::CItem& item : section->m_items) {
        const QRect name(offset.x() + item.m_rcName.left, offset.y() + item.m_rcName.top,
                         item.m_rcName.Width(), item.m_rcName.Height());
        // Each name cell must hold a pixel with lightness under 100, so an item whose name is not
        // drawn fails.
        Expect(Darkest(image, name).lightness() < 100, what);
        // Custom items never count as empty; other items may show nothing only when the grid gives
        // them empty value text.
        const bool empty =
            item.m_type != CPropertyGrid::IT_CUSTOM && grid.GetValueText(item).isEmpty();
        const QRect value(offset.x() + item.m_rcValue.left, offset.y() + item.m_rcValue.top,
                          item.m_rcValue.Width(), item.m_rcValue.Height());
        // Values are held to a looser 160 than names; a check passes either because the value is
        // allowed to be empty or because its cell holds such a pixel.
        Expect(empty || Darkest(image, value).lightness() < 160, what);
    }
}

// The window with the pop-up menu drawn over it where it opened.
QImage ShootWithMenu(QWidget& window, QMenu& popup, const QString& name)
{
    // The popup is a window of its own, so grabbing the host window leaves it out; it is grabbed
    // separately and painted over the host's picture.
    QApplication::processEvents();
    QImage image = window.grab().toImage();
    // The popup's place relative to the window: a popup at (500,300) over a window at (100,100) is
    // painted at (400,200).
    const QPoint at = popup.geometry().topLeft() - window.geometry().topLeft();
    // The canvas grows to hold a popup that reaches past the window; with a 640-wide window and a
    // 180-wide popup at x 400, 580 fits and the width stays 640.
    QImage canvas(std::max(image.width(), at.x() + popup.width()),
                  std::max(image.height(), at.y() + popup.height()), QImage::Format_ARGB32);
    // Parts of the canvas covered by neither grab stay white, so they read as empty in the ink
    // checks.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    painter.drawPixmap(at, popup.grab());
    painter.end();
    Save(canvas, name);
    return canvas;
}

// Expands only the first item, in GetNextTreeItem order, whose text equals the shortcut, and does
// nothing when none matches.
void ExpandTo(CQuestionTreeCtrl& tree, const QString& shortcut)
{
    for (HTREEITEM walk = tree.GetRootItem(); walk; walk = tree.GetNextTreeItem(walk))
        if (tree.GetItemText(walk) == shortcut) {
            tree.Expand(walk, TVE_EXPAND);
            return;
        }
}

// Nothing of the window is cut: every visible control lies inside its parent (the insides of
// lists and trees, which scroll, left out).
void ExpectNothingCut(const QWidget& window, const QString& name)
{
    // findChildren searches recursively, so controls nested in group boxes and pages are checked
    // against their own direct parents.
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QWidget* parent = control->parentWidget();
        // Hidden controls, separate windows such as popups, and parentless widgets are not
        // checked.
        if (!control->isVisible() || control->isWindow() || !parent)
            continue;
        bool scrolled = false;
        // Climbs from the parent to the window; any scroll area on the way means the control can
        // legitimately lie beyond its parent's visible rectangle.
        for (const QWidget* up = parent; up && up != &window; up = up->parentWidget())
            scrolled = scrolled || qobject_cast<const QAbstractScrollArea*>(up) != nullptr;
        if (scrolled)
            continue;
        // geometry is in the parent's coordinates, so containment in the parent's rect means no
        // part of the control is clipped by it; the message names the class and object name.
        Expect(parent->rect().contains(control->geometry()),
               QStringLiteral("%1: %2 \"%3\" is cut")
                   .arg(name, QString::fromLatin1(control->metaObject()->className()),
                        control->objectName()));
    }
}

// The dark text of a label or button is drawn where it stands.
bool HasDarkInk(const QImage& image, const QRect& area)
{
    // Lightness under 90 somewhere in the area is taken as drawn text; a blank or greyed label
    // stays above it.
    return Darkest(image, area).lightness() < 90;
}

// Shows a dialog, grabs it, checks it and saves it.
QImage ShootDialog(QWidget& dialog, const QString& name)
{
    // Showing and processing events before the cut check lets the layouts place the controls, so
    // their geometries are final when compared.
    dialog.show();
    QApplication::processEvents();
    ExpectNothingCut(dialog, name);
    QImage image = dialog.grab().toImage();
    Save(image, name);
    return image;
}

// The sample campaign's caption libraries: brand names and answers written differently.
void AddSampleCaptionLibraries()
{
    // Four caption groups, each named after its first text, split between two libraries: the first
    // two groups in one, the last two in the other.
    QList<CResponseCaptionGroup*> groups;
    QList<CResponseLibrary*> libraries;
    const QList<QStringList> captions = {
        {"Bean There", "Bean-There Coffee", "Bean There Cafés"},
        {"Daily Grind", "The Daily Grind"},
        {"Don't know", "Do not know", "DK", "Ne sait pas"},
        {"None of these", "None of the above"},
    };
    for (const QStringList& texts : captions) {
        auto* group = new CResponseCaptionGroup(texts[0]);
        // Every text, the first included, becomes a caption of the group, so the "Don't know"
        // group holds four captions.
        for (const QString& text : texts)
            group->AddCaption(std::make_unique<CResponseCaption>(text, group));
        // The group's base label is the caption made from its first text.
        group->SetBaseLabelId(group->GetCaptionAt(0)->GetGuid());
        groups << group;
    }
    // Every caption of the first group and only the first caption of the second get state 1 in
    // this library.
    auto* brands = new CResponseLibrary(QStringLiteral("Coffee brands"));
    brands->AddGroup(groups[0]);
    brands->AddGroup(groups[1]);
    for (int i = 0; i < groups[0]->GetCaptionCount(); ++i)
        brands->SetCaptionState(groups[0]->GetCaptionAt(i), 1);
    brands->SetCaptionState(groups[1]->GetCaptionAt(0), 1);
    auto* answers = new CResponseLibrary(QStringLiteral("Standard answers"));
    answers->AddGroup(groups[2]);
    answers->AddGroup(groups[3]);
    // Only the first three of the "Don't know" group's four captions get state 1 here; the fourth
    // keeps whatever state the library gives by default.
    for (int i = 0; i < 3; ++i)
        answers->SetCaptionState(groups[2]->GetCaptionAt(i), 1);
    libraries << brands << answers;
    // The groups and libraries are handed over together; the caption library dialog later reads
    // them.
    SetCaptionLibraries(groups, libraries);
}

// Returns the first item, in GetNextTreeItem order, whose text equals the shortcut, or null when
// none does; callers check for null before using it.
HTREEITEM Find(CQuestionTreeCtrl& tree, const QString& shortcut)
{
    for (HTREEITEM walk = tree.GetRootItem(); walk; walk = tree.GetNextTreeItem(walk))
        if (tree.GetItemText(walk) == shortcut)
            return walk;
    return nullptr;
}

// The Update dialog after one run on wave 2, "Summer" (taken back afterwards), and the find
// question dialog on the same wave.
void ShootUpdateAndFind(CWaveApp& app, CCampaign& campaign)
{
    // Index 1 is wave 2; the id, not the index, is what the dialogs and difference fill take.
    const int waveId = campaign.GetWave(1)->GetWaveId();
    {
        // The differences of wave 2 are computed into the application's cache with its current
        // difference settings, and the dialog reads its two lists from that entry.
        CWaveDiffsEntry* entry =
            FillWaveDifferences(*app.GetDiffsCache(), campaign, waveId, GetDifferenceSettings(app));
        // A fresh GUID is made for the dialog's constructor argument.
        GUID groupId;
        CreateGuid(groupId);
        CFixAllDlg dialog(groupId);
        dialog.SetWaveId(waveId);
        dialog.SetQuestionDifferences(entry->GetQuestionDiffs());
        dialog.SetModalityDifferences(entry->GetModalityDiffs());
        dialog.show();
        // The update is run after showing, so the pictured dialog shows its state after the run;
        // the campaign changes it makes are undone below.
        dialog.OnUpdate();
        const QImage image = ShootDialog(dialog, QStringLiteral("update"));
        Expect(dialog.GetCommandsRun() > 0, QStringLiteral("update: nothing was fixed"));
        // These counts are those of the sample campaign's wave 2; a change to the sample moves
        // them.
        Expect(dialog.GetQuestionList()->GetItemCount() == 19 &&
                   dialog.GetModalityList()->GetItemCount() == 4,
               QStringLiteral("update: the lists lack parts"));
        // The first pair's heading on its grey band, in blue.
        auto* results = dialog.GetBrowser()->GetBrowserWindow();
        // Six pixels down the middle of the results viewport falls inside the first heading's
        // band, which must be within 6 of (220,220,220).
        const QPoint heading = results->viewport()->mapTo(&dialog, QPoint(results->width() / 2, 6));
        Expect(Near(image.pixelColor(heading), QColor(220, 220, 220), 6),
               QStringLiteral("update: the heading's band"));
        const QPoint headingText = results->viewport()->mapTo(&dialog, QPoint(4, 2));
        // The darkest pixel of a 120 by 12 box at the heading's start is taken as its text; blue
        // means its blue exceeds its red by over 60, as (30,30,200) does.
        const QColor ink = Darkest(image, QRect(headingText, QSize(120, 12)));
        Expect(ink.blue() > ink.red() + 60, QStringLiteral("update: the heading is not blue"));
        Expect(HasDarkInk(image, dialog.GetCloseButton()->geometry()),
               QStringLiteral("update: no Close"));
        dialog.close();
        // Taking back the update keeps the campaign as the sample built it for the pictures that
        // follow.
        app.Undo();
    }
    {
        CFindQuestionDlg dialog;
        dialog.SetWaveId(waveId);
        // Every campaign question's id is given, so the campaign list can offer any of them.
        std::set<int> ids;
        for (int q = 0; q < campaign.GetQuestionCount(); ++q)
            ids.insert(campaign.GetQuestion(q)->GetQuestionId());
        dialog.SetCampaignQuestionIds(ids);
        const CWave& wave = *campaign.GetWave(1);
        for (int v = 0; v < wave.GetVolumeCount(); ++v) {
            CVolume& volume = *wave.GetVolume(v);
            // The volume's questionnaire is loaded before it is read; each source question is
            // listed under its volume's id with its question code as text.
            EnsureVolumeQuestionnaire(volume);
            const qnr::CQuestionnaire& source = volume.GetQuestionnaire();
            for (int q = 0; q < source.GetNbreQuestion(); ++q) {
                const qnr::CQuestion& question = *source.GetQuestion(q);
                dialog.AddSourceQuestion(volume.GetVolumeId(),
                                         QString::number(question.GetCodeQuestion()), question);
            }
        }
        dialog.show();
        // Typing "q1" filters both lists; the check below expects three campaign rows and six
        // source rows for the sample.
        dialog.GetEdit()->setText(QStringLiteral("q1"));
        // Row 1 is chosen while the keyboard stays in the text box, which is why the selection is
        // expected in the inactive tint.
        dialog.GetCampaignList()->SetCurSel(1);
        const QImage image = ShootDialog(dialog, QStringLiteral("find-question"));
        Expect(dialog.GetCampaignList()->GetItemCount() == 3 &&
                   dialog.GetSourceList()->GetItemCount() == 6,
               QStringLiteral("find-question: not Q1, Q10 and Q11 of the campaign and both "
                              "volumes"));
        Expect(dialog.GetGoToButton()->isEnabled(), QStringLiteral("find-question: Go To is off"));
        Expect(HasDarkInk(image, dialog.GetGoToButton()->geometry()),
               QStringLiteral("find-question: no Go To"));
        CXListCtrl& list = *dialog.GetCampaignList();
        const QRect chosen = list.visualItemRect(list.topLevelItem(1))
                                 .translated(list.viewport()->mapTo(&dialog, QPoint(0, 0)));
        // The keyboard is in the text: the chosen row shows in the tint of a selection without it.
        Expect(Near(image.pixelColor(chosen.right() - 4, chosen.center().y()),
                    SelectionColour(list, false), 30),
               QStringLiteral("find-question: the chosen row is not shown chosen"));

        // Tab from the text to the campaign list with no row chosen: the row the keyboard comes
        // to is chosen, and Go To takes it.
        list.SetCurSel(-1);
        // Both the selection and the current item are cleared, so the list has no chosen row when
        // the keyboard arrives.
        list.setCurrentItem(nullptr);
        // Keyboard events only reach a dialog that is the active window; if it never becomes
        // active the check fails and the Tab steps below prove nothing.
        dialog.activateWindow();
        Expect(QTest::qWaitForWindowActive(&dialog), "find-question-by-keys: not active");
        dialog.GetEdit()->setFocus();
        // At most eight Tabs are pressed, stopping once the list has focus, so a tab order that
        // never reaches it cannot loop forever.
        for (int tab = 0; tab < 8 && QApplication::focusWidget() != &list; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QImage keys = ShootDialog(dialog, QStringLiteral("find-question-by-keys"));
        const QRect first = list.visualItemRect(list.topLevelItem(0))
                                .translated(list.viewport()->mapTo(&dialog, QPoint(0, 0)));
        Expect(QApplication::focusWidget() == &list && list.GetCurSel() == 0,
               "find-question-by-keys: Tab did not choose the list's first row");
        // With the keyboard now in the list, the chosen first row must show the active Highlight,
        // within 30.
        Expect(Near(keys.pixelColor(first.right() - 4, first.center().y()),
                    dialog.palette().color(QPalette::Highlight), 30),
               QStringLiteral("find-question-by-keys: the first row is not highlighted"));
        // Go To must be enabled and show dark text on the row the keyboard chose.
        Expect(dialog.GetGoToButton()->isEnabled() &&
                   HasDarkInk(keys, dialog.GetGoToButton()->geometry()),
               QStringLiteral("find-question-by-keys: Go To is off"));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // An explicitly set platform is kept; otherwise offscreen lets the run work without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and data written during the run go under this temporary folder, which QTemporaryDir
    // removes when main returns.
    QTemporaryDir work;
    const QString config = work.filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    // These variables are set before QApplication exists, so anything reading them during startup
    // already sees the temporary folders.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(work.filePath(QStringLiteral("data"))));
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Pelko"));
    QCoreApplication::setApplicationName(QStringLiteral("Plim"));
    // Both INI and native user settings are pointed at the temporary config folder, so the run
    // neither reads nor changes the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    // One known font and size keeps text widths and row heights independent of the machine's
    // default font, which the pixel and cut checks rely on.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    const QStringList arguments = QCoreApplication::arguments();
    // Exactly one argument, the output folder; anything else prints the usage and exits with 2,
    // apart from the 1 used for failures.
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: viewshots <output folder>\n");
        return 2;
    }
    g_out = QDir(arguments[1]);
    // mkpath(".") creates the output folder with any missing parents and succeeds if it already
    // exists.
    if (!g_out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "viewshots: cannot make %s\n", qPrintable(arguments[1]));
        return 1;
    }

    // Scripted window services: later steps queue the answers they hand out (QueueAnswers) and set
    // the current view they report (CurrentView).
    CScriptedWindowServices windows;
    CWaveApp app;
    // Campaign objects are created before any view is made, since the views and GetWaveApp calls
    // below read them.
    app.CreateCampaignObjects(nullptr, nullptr);

    // The empty campaign first: the tree's single item and an empty question page.
    {
        // A throwaway splitter shows the left and right views side by side, sharing one
        // CShownItems, and is destroyed with its views at the end of this block.
        QSplitter window;
        CShownItems shown;
        auto* left = new CLeftView(shown);
        auto* right = new CRightView(shown);
        window.addWidget(left);
        window.addWidget(right);
        window.setSizes({220, 420});
        window.resize(640, 360);
        window.show();
        // The views are told the campaign was replaced only after being shown, so they fill from
        // the empty campaign before the grab.
        GetWaveApp()->GetChangeNotifier()->AnnounceCampaignReplaced();
        const QImage image = Shoot(window, QStringLiteral("campaign-empty"));
        // The campaign's one item, named "(Not set)", and a question page with no question.
        const QModelIndex root = left->GetModel()->index(0, 0);
        Expect(left->GetModel()->GetRecordCount() == 1, "campaign-empty: one item");
        Expect(root.data().toString() == QStringLiteral("(Not set)"),
               "campaign-empty: named (Not set)");
        // More than 20 dark pixels in the item's row are taken as its name being drawn.
        Expect(Ink(image, RowIn(window, *left->GetTree(), root)) > 20,
               "campaign-empty: the item's text shows");
        Expect(right->GetTreePage()->GetTree()->GetRootItem() == nullptr,
               "campaign-empty: no question");
    }

    // Filled by BuildSampleCampaign when it fails, and printed before the run exits with 1.
    QString error;
    // The campaign file stays beside the pictures, to be opened in the program.
    if (!sample_campaign::BuildSampleCampaign(app, g_out.filePath(QStringLiteral("sample.duv")),
                                              error)) {
        std::fprintf(stderr, "viewshots: the sample campaign: %s\n", qPrintable(error));
        return 1;
    }
    CCampaign& campaign = *app.GetCampaign();

    // The three views share one CShownItems, so a selection in the left view decides what the
    // right and bottom views show.
    CShownItems shown;
    CLeftView left(shown);
    CRightView right(shown);
    CBottomView bottom(shown);
    left.resize(240, 320);
    right.resize(420, 520);
    bottom.resize(440, 330);
    left.show();
    right.show();
    bottom.show();
    // As with the empty campaign, the announcement comes after the views are shown, so they load
    // the sample campaign.
    GetWaveApp()->GetChangeNotifier()->AnnounceCampaignReplaced();
    QTreeView& tree = *left.GetTree();
    // Everything is expanded so each record of the model has a row in view for the checks below.
    tree.expandAll();
    left.SelectWaveItem(campaign.GetWave(1)->GetWaveId(), 1);
    {
        const QImage image = Shoot(left, QStringLiteral("campaign-tree"));
        // Every wave is reconciled: the names of those not selected are black.
        for (int w = 0; w < campaign.GetWaveCount(); ++w) {
            const QModelIndex item =
                left.GetModel()->FindItem(TREE_KIND_WAVE, campaign.GetWave(w)->GetWaveId());
            if (item == tree.currentIndex())
                continue;
            const QRect text =
                tree.visualRect(item).translated(tree.viewport()->mapTo(&left, QPoint(0, 0)));
            // The darkest pixel of a reconciled wave's row must be within 40 of black in each
            // channel; an orange pending wave's text would fail.
            Expect(Near(Darkest(image, text), Qt::black, 40), "campaign-tree: a reconciled wave");
        }
        // Every item in view with its text; the selected wave highlighted along its row.
        int shown = 0;
        for (int r = 0; r < left.GetModel()->GetRecordCount(); ++r) {
            const QRect row = RowIn(left, tree, left.GetModel()->IndexOfRecord(r));
            // A row counts only when it lies wholly inside the picture and has more than ten
            // pixels darker than 200.
            shown += image.rect().contains(row) && Ink(image, row, 200) > 10;
        }
        Expect(shown == left.GetModel()->GetRecordCount(),
               "campaign-tree: every item shows its text");
        const QRect selected = RowIn(left, tree, tree.currentIndex());
        // More than a third of the selected row must be near Highlight, within 24: a 240 by 20 row
        // needs over 1600 such pixels.
        Expect(CountNear(image, selected, tree.palette().color(QPalette::Highlight), 24) >
                   selected.width() * selected.height() / 3,
               "campaign-tree: the selected wave is highlighted");
    }

    // The property pane of the campaign, of wave 2 and of its second volume (which inherits).
    left.SelectCampaign(0);
    // Each selection in the left view changes what the bottom pane shows; Shoot processes events
    // before grabbing, so the pane has refilled.
    ExpectPropertyPicture(Shoot(bottom, QStringLiteral("property-campaign")), bottom,
                          "property-campaign");
    left.SelectWaveItem(campaign.GetWave(1)->GetWaveId(), 0);
    ExpectPropertyPicture(Shoot(bottom, QStringLiteral("property-wave")), bottom, "property-wave");
    left.SelectVolumeItem(campaign.GetWave(1)->GetVolume(1)->GetVolumeId(), 0);
    ExpectPropertyPicture(Shoot(bottom, QStringLiteral("property-volume")), bottom,
                          "property-volume");

    // The reconciliation summary of wave 2 in its report window.
    {
        CSummaryCounts counts;
        QString details;
        // The counts and details filled here feed both the checks and the HTML shown in the report
        // window.
        Expect(ComputeSummary(campaign.GetWave(1)->GetWaveId(), counts, details),
               "summary-wave2: computed");
        CReportDlg report;
        report.setWindowTitle(QStringLiteral("Reconciliation Summary for Wave \"Summer\""));
        report.SetReportKind(REPORT_SUMMARY);
        report.SetReportHtml(BuildSummaryHtml(counts, details));
        report.show();
        const QImage image = Shoot(report, QStringLiteral("summary-wave2"));
        // The count lines come first, on their light grey, then the details.
        auto* browser = report.findChild<QTextBrowser*>();
        Expect(browser && browser->toPlainText().contains(QStringLiteral("perfect question")),
               "summary-wave2: the counts");
        Expect(counts.MatchesWithDifferences > 0 && !details.isEmpty(),
               "summary-wave2: differences listed");
        // Without a browser the point stays at the origin, and the check that follows fails with
        // it.
        const QPoint line = browser ? browser->viewport()->mapTo(&report, QPoint(40, 6)) : QPoint();
        // Six below the top and forty in, the viewport should show the first count line's
        // background, within 6 of (240,240,240).
        Expect(Near(image.pixelColor(line), QColor(240, 240, 240), 6),
               "summary-wave2: the first count's background");
    }

    // The question tree of the campaign: two chapters open, a question selected.
    left.SelectCampaign(0);
    CQuestionTreeCtrl& questions = *right.GetTreePage()->GetTree();
    // The chapters are opened before Q5 is sought, so its row can be scrolled to and clicked.
    ExpandTo(questions, QStringLiteral("SCREENING"));
    ExpandTo(questions, QStringLiteral("USAGE"));
    ExpandTo(questions, QStringLiteral("BRANDLOOP"));
    // The item is scrolled into view first, since the click goes to the centre of its rectangle in
    // the viewport.
    if (HTREEITEM item = Find(questions, QStringLiteral("Q5"))) {
        questions.scrollToItem(item);
        QTest::mouseClick(questions.viewport(), Qt::LeftButton, {},
                          questions.GetItemRect(item, true).center());
    }
    {
        const QImage image = Shoot(right, QStringLiteral("question-tree-campaign"));
        // Q5 selected and shown; the page is editable: the add-chapter button is on.
        HTREEITEM q5 = Find(questions, QStringLiteral("Q5"));
        Expect(q5 && questions.GetSelectedItem() == q5, "question-tree-campaign: Q5 selected");
        if (q5) {
            const QRect item = ItemIn(right, questions, q5);
            Expect(image.rect().contains(item), "question-tree-campaign: Q5 in view");
            // The window is not the active one: the selection shows without the keyboard.
            Expect(CountNear(image, item, SelectionColour(questions, false), 24) > 20,
                   "question-tree-campaign: Q5 shown selected");
        }
        Expect(right.GetTreePage()->GetButton(CRightTreePage::ButtonAddChapter)->isEnabled(),
               "question-tree-campaign: chapters can be added");
    }

    // Wave 2, read-only: every button greyed.
    left.SelectWaveItem(campaign.GetWave(1)->GetWaveId(), 0);
    // The root is expanded before AWARENESS, so that chapter's questions are shown.
    questions.Expand(questions.GetRootItem(), TVE_EXPAND);
    ExpandTo(questions, QStringLiteral("AWARENESS"));
    {
        const QImage image = Shoot(right, QStringLiteral("question-tree-wave2"));
        // Read-only: every button greyed; the wave's chapters and questions with their texts.
        bool anyEnabled = false;
        // Stops calling isEnabled once one button is found enabled; the check wants none.
        for (int b = 0; b < CRightTreePage::ButtonCount; ++b)
            anyEnabled = anyEnabled ||
                         right.GetTreePage()->GetButton(CRightTreePage::EButton(b))->isEnabled();
        Expect(!anyEnabled, "question-tree-wave2: every button greyed");
        int items = 0;
        for (HTREEITEM walk = questions.GetRootItem(); walk; walk = questions.GetNextTreeItem(walk))
            items += !questions.GetItemRect(walk, true).isEmpty() &&
                     Ink(image, ItemIn(right, questions, walk)) > 10;
        Expect(items >= 8, "question-tree-wave2: the chapters and questions show");
    }

    // A crowded page: everything open in a short pane.
    left.SelectCampaign(0);
    // Every item is expanded, then the pane is made short, so the tree must scroll.
    for (HTREEITEM walk = questions.GetRootItem(); walk; walk = questions.GetNextTreeItem(walk))
        questions.Expand(walk, TVE_EXPAND);
    right.resize(300, 240);
    {
        const QImage image = Shoot(right, QStringLiteral("question-tree-crowded"));
        // A short pane: the tree scrolls, its buttons stay in their strip beside it.
        Expect(questions.verticalScrollBar()->isVisible(),
               "question-tree-crowded: the tree scrolls");
        // The strip runs from the pane's left edge, kButtonStripWidth wide, for the pane's full
        // height.
        const QRect strip(0, 0, CRightTreePage::kButtonStripWidth, right.height());
        for (int b = 0; b < CRightTreePage::ButtonCount; ++b) {
            const QWidget* button = right.GetTreePage()->GetButton(CRightTreePage::EButton(b));
            // The button's top-left mapped into the pane together with its size gives its place in
            // the pane's picture.
            const QRect place(button->mapTo(&right, QPoint(0, 0)), button->size());
            Expect(strip.contains(place), "question-tree-crowded: a button in its strip");
            Expect(Ink(image, place, 200) > 5, "question-tree-crowded: a button's image shows");
        }
    }

    // The reconciliation of wave 2 in each text mode of the question grid, its first row with
    // differences selected.
    {
        // A separate host view with its own CShownItems, so the reconciliation page is pictured
        // large without disturbing the shared views.
        CShownItems hostShown;
        CRightView host(hostShown);
        // The page is handed over through the unique_ptr; the reference taken next is only used
        // while the host lives.
        host.SetReconciliationPage(std::make_unique<CRightReconciliationPage>(hostShown));
        auto& page = static_cast<CRightReconciliationPage&>(*host.GetReconciliationPage());
        host.resize(1100, 640);
        host.show();
        host.ShowReconciliation(campaign.GetWave(1)->GetWaveId());
        // The steps run here were issued on this page, as the main window would snapshot it:
        // their Undo and Redo bring it back rather than the campaign's questions.
        windows.CurrentView.Page = CViewState::PageReconciliation;
        windows.CurrentView.WaveId = campaign.GetWave(1)->GetWaveId();
        QApplication::processEvents();
        // Selecting the first difference row gives the mode pictures a selected row and later
        // steps a focus cell to start from.
        page.OnCommand(ID_FIRST_DIFFERENCE);
        struct SMode
        {
            unsigned Command;
            const char* Name;
            const char* Heading;
        };
        const SMode modes[] = {{ID_QUESTION_VIEW_SHORTCUTS, "shortcuts", "Shortcut"},
                               {ID_QUESTION_VIEW_SHORT_CAPTIONS, "short-captions", "Short Caption"},
                               {ID_QUESTION_VIEW_LONG_CAPTIONS, "long-captions", "Long Caption"}};
        CWaveGridCtrl& grid = *page.GetQuestionGrid();
        for (const SMode& mode : modes) {
            page.OnCommand(mode.Command);
            const QString name =
                QStringLiteral("reconciliation-wave2-%1").arg(QLatin1String(mode.Name));
            const QImage image = Shoot(host, name);
            // The text column of both sides is headed by the mode, and every row in view
            // shows its campaign question's text in it.
            int headed = 0;
            int textColumn = -1;
            for (int col = 0; col < grid.GetColumnCount(); ++col) {
                // Row 1 is taken as the heading row; two columns must carry the mode's heading,
                // one per side, and the first of them is the text column checked.
                if (grid.GetCellText(1, col) == QLatin1String(mode.Heading)) {
                    ++headed;
                    if (textColumn < 0)
                        textColumn = col;
                }
            }
            Expect(headed == 2, name + QStringLiteral(": both sides headed by the mode"));
            int rowsWithText = 0;
            int rowsInView = 0;
            // With no heading found, textColumn stays -1 and the loop does not run, so the row
            // check fails on rowsInView.
            for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount() && textColumn >= 0;
                 ++row) {
                CRect rect;
                if (!grid.IsCellVisible(row, textColumn) ||
                    !grid.GetCellRect(row, textColumn, rect))
                    continue;
                // The selected cell shows its text in the highlight-text colour instead.
                if (!grid.viewport()->rect().contains(rect.ToQRect()) ||
                    grid.IsCellSelected(row, textColumn) ||
                    grid.GetFocusCell() == CCellID(row, textColumn))
                    continue;
                const QRect cell =
                    rect.ToQRect().translated(grid.viewport()->mapTo(&host, QPoint(0, 0)));
                ++rowsInView;
                // A row with empty text is counted as showing its text, since there is nothing to
                // draw.
                rowsWithText +=
                    grid.GetCellText(row, textColumn).isEmpty() || HasDarkInk(image, cell);
            }
            // More than ten rows must be checked, so a grid that scrolled away or drew nothing
            // cannot pass by having no rows.
            Expect(rowsInView > 10 && rowsWithText == rowsInView,
                   name + QStringLiteral(": a row in view shows no text"));
        }
        // Shortcuts mode is set back, as the later steps read the grid's shortcut column.
        page.OnCommand(ID_QUESTION_VIEW_SHORTCUTS);

        // The keyboard brought by a key (F6, Tab) to the response grid of the first difference
        // row, which has no response of its own yet: its first cell of text in view is selected,
        // in the colour of the question grid's selected cell.
        {
            // The first difference row is selected again, so the response grid shows that row's
            // responses before the keyboard moves.
            page.OnCommand(ID_FIRST_DIFFERENCE);
            CWaveGridCtrl& responses = *page.GetResponseGrid();
            host.activateWindow();
            Expect(QTest::qWaitForWindowActive(&host), "page-keyboard-responses: not active");
            // The question grid's focus cell is kept now, since the picture later checks it is
            // shown selected without the keyboard.
            const CCellID questionCell = grid.GetFocusCell();
            // Before the key the response grid must have no focus cell but at least one non-fixed
            // row to choose.
            Expect(!responses.GetFocusCell().IsValid() &&
                       responses.GetRowCount() > responses.GetFixedRowCount(),
                   "page-keyboard-responses: the responses have a focus cell before the key");
            // A Tab focus reason mimics arriving by key, which is what makes the grid pick its
            // first cell of text in view.
            responses.setFocus(Qt::TabFocusReason);
            const QImage image = Shoot(host, QStringLiteral("page-keyboard-responses"));
            const CCellID cell = responses.GetFocusCell();
            CRect responseRect, questionRect;
            Expect(QApplication::focusWidget() == &responses && cell.IsValid() &&
                       responses.GetCellRect(cell.row, cell.col, responseRect) &&
                       grid.GetCellRect(questionCell.row, questionCell.col, questionRect),
                   "page-keyboard-responses: no response cell took the keyboard");
            // The response point is two in from its cell's top-left; the question point is three
            // in from the right of its cell, past its text.
            const QPoint responseAt = responses.viewport()->mapTo(
                &host, QPoint(responseRect.left + 2, responseRect.top + 2));
            const QPoint questionAt =
                grid.viewport()->mapTo(&host, QPoint(questionRect.right - 3, questionRect.top + 2));
            // The response cell selected where the keyboard is, the question's cell selected
            // without it.
            Expect(
                cell.row == responses.GetFixedRowCount() &&
                    !responses.GetCellText(cell.row, cell.col).isEmpty() &&
                    Near(image.pixelColor(responseAt), SelectionColour(responses, true), 30) &&
                    Near(image.pixelColor(questionAt), SelectionColour(grid, false), 30),
                QStringLiteral("page-keyboard-responses: the first response cell is %1, the "
                               "question's %2")
                    .arg(image.pixelColor(responseAt).name(), image.pixelColor(questionAt).name()));
            // The keyboard goes back to the question grid so the steps below start from it.
            grid.setFocus(Qt::OtherFocusReason);
        }

        // The question grid's context menu on the first difference row, and a source question of
        // a difference row re-matched by a drop, pictured halfway through the rows' fades.
        CManualClock clock;
        page.OnCommand(ID_FIRST_DIFFERENCE);
        const int row = grid.GetFocusCell().row;
        CRect cell;
        // The menu is opened at the centre of the first difference row's shortcut cell, the same
        // cell the menu is loaded for.
        grid.GetCellRect(row, CRightReconciliationPage::QColShortcut, cell);
        CNewMenu menu;
        if (CNewMenu* popup =
                page.LoadQuestionMenu(menu, CCellID(row, CRightReconciliationPage::QColShortcut))) {
            QMenu* shown = popup->GetMenu();
            shown->popup(grid.viewport()->mapToGlobal(cell.ToQRect().center()));
            ShootWithMenu(host, *shown, QStringLiteral("page-menu-question"));
            // The items that apply are written dark, the others greyed.
            const QImage menuImage = shown->grab().toImage();
            // A command missing from the menu reads as 255, the lightest, so it passes as greyed
            // but fails a check that it is written dark.
            const auto ink = [&](unsigned id) {
                QAction* action = popup->FindCommand(id);
                return action ? Darkest(menuImage, shown->actionGeometry(action)).lightness() : 255;
            };
            Expect(ink(ID_QUESTION_BREAK_MATCHING) < 90,
                   "page-menu-question: \"Break This Matching\" is not written dark");
            // Greyed means over 40 lighter than the darkest pixel of "Break This Matching".
            Expect(ink(ID_QUESTION_CREATE) > ink(ID_QUESTION_BREAK_MATCHING) + 40,
                   "page-menu-question: \"Create New Campaign Question\" is not greyed");
            shown->hide();
        } else {
            Expect(false, "page-menu-question: no menu");
        }

        // The first difference row whose source question another campaign question can take,
        // of a question older than the wave (so that no removal is offered).
        CCellID from, to;
        // The search stops once from has a row of 0 or more; each outer row is tried as the source
        // against each other row as the target.
        for (int a = grid.GetFixedRowCount(); a < grid.GetRowCount() && from.row < 0; ++a) {
            const CQuestion* left = page.Items().GetCampaignQuestionAtRow(a);
            // Rows without a campaign question or without differences are skipped, and so are
            // those whose question's appearance volume is one of wave 2's.
            if (!left || !page.Items().RowHasDifferences(a) ||
                WaveHasVolume(&campaign, campaign.GetWave(1)->GetWaveId(),
                              left->GetAppearanceVolumeId()))
                continue;
            const CCellID source(a, CRightReconciliationPage::QColSourceShortcut);
            for (int b = grid.GetFixedRowCount(); b < grid.GetRowCount(); ++b) {
                const CCellID target(b, CRightReconciliationPage::QColShortcut);
                // The target must be another row holding another campaign question, and
                // CanRematchQuestion must allow the drop.
                if (b != a && page.Items().GetCampaignQuestionAtRow(b) != left &&
                    recon_edits::CanRematchQuestion(page.Items(), source, target)) {
                    from = source;
                    to = target;
                    break;
                }
            }
        }
        Expect(from.row >= 0, "page-after-rematch: no row to re-match");
        if (from.row >= 0) {
            // The shortcut is read before the drop, because the rows change and the row is found
            // again by this text afterwards.
            const QString leftShortcut =
                grid.GetCellText(from.row, CRightReconciliationPage::QColShortcut);
            // A Yes is queued before the drag, for the question the drop's step asks through the
            // scripted window services.
            windows.QueueAnswers({IDYES});
            DragCell(grid, from, to);
            // The clock is moved 1250 before the fade timer runs, so the rows are pictured at that
            // point of their fades.
            clock.Advance(1250);
            page.OnFadeTimer();
            // The row the source question left, halfway from yellow to the cells' colour.
            int leftRow = -1;
            // The left question's row is the one with its shortcut and a volume id of -1 in the
            // question rows.
            for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount() && leftRow < 0; ++r)
                if (grid.GetCellText(r, CRightReconciliationPage::QColShortcut) == leftShortcut &&
                    page.GetQuestionRows().GetVolumeId(r) == -1)
                    leftRow = r;
            // With no row found, row 0 is made visible instead so the call gets a valid row; the
            // check below still fails.
            grid.EnsureVisible(std::max(leftRow, 0), CRightReconciliationPage::QColShortcut);
            const QImage image = Shoot(host, QStringLiteral("page-after-rematch"));
            CRect left;
            Expect(leftRow >= 0 &&
                       grid.GetCellRect(leftRow, CRightReconciliationPage::QColShortCaption, left),
                   "page-after-rematch: the left question's row is missing");
            const QPoint sample =
                grid.viewport()->mapTo(&host, QPoint(left.right - 4, left.top + 3));
            // The sampled pixel, four in from the right of the short caption cell, must be within
            // 4 of (251,245,171).
            Expect(Near(image.pixelColor(sample), QColor(251, 245, 171), 4),
                   QStringLiteral("page-after-rematch: the left row is %1, not halfway")
                       .arg(image.pixelColor(sample).name()));
            // The pictures after this one show the campaign as it was.
            Expect(app.Undo(), "page-after-rematch: the re-match is not undone");
        }

        // The response grid's context menu on a matched response of the region question, and
        // that response merged into another by the merge pick mode, once its row has faded.
        const CQuestion* region = nullptr;
        // The region question is the campaign question with shortcut "S3"; without it the response
        // pictures are skipped after a failed check.
        for (int q = 0; q < campaign.GetQuestionCount() && !region; ++q)
            if (campaign.GetQuestion(q)->GetShortcut() == QLatin1String("S3"))
                region = campaign.GetQuestion(q);
        Expect(region, "page-menu-response: no region question");
        CWaveGridCtrl& responses = *page.GetResponseGrid();
        // Looks up a response of the region question by its short caption in the campaign's
        // default language and returns its first row, or kNoRow when none matches.
        const auto responseRow = [&](const QString& caption) {
            for (const CModality* response : region->GetModalities())
                if (response->GetShortCaption(campaign.GetDefaultLanguageId()) == caption)
                    return page.GetResponseRows().GetFirstRow(response->GetModalityId());
            return int(CRightReconciliationPage::kNoRow);
        };
        if (region) {
            // The region question is selected first, so the response grid holds its rows when they
            // are looked up.
            page.SelectCampaignQuestion(region->GetQuestionId());
            const int east = responseRow(QStringLiteral("East"));
            const int north = responseRow(QStringLiteral("North"));
            Expect(east >= responses.GetFixedRowCount() && north >= responses.GetFixedRowCount(),
                   "page-menu-response: the region's responses are not shown");
            const CCellID eastCell(east, CRightReconciliationPage::RColCaption);
            // The East row is selected on the campaign side before its menu is loaded, which is
            // what greys the source-side items.
            page.SelectResponseRow(east, CRightReconciliationPage::RColCaption);
            CRect eastRect;
            responses.GetCellRect(east, CRightReconciliationPage::RColCaption, eastRect);
            CNewMenu responseMenu;
            if (CNewMenu* popup = page.LoadResponseMenu(responseMenu, eastCell)) {
                QMenu* shown = popup->GetMenu();
                shown->popup(responses.viewport()->mapToGlobal(eastRect.ToQRect().center()));
                ShootWithMenu(host, *shown, QStringLiteral("page-menu-response"));
                const QImage menuImage = shown->grab().toImage();
                const auto ink = [&](unsigned id) {
                    QAction* action = popup->FindCommand(id);
                    return action ? Darkest(menuImage, shown->actionGeometry(action)).lightness()
                                  : 255;
                };
                // The campaign side was clicked: the source response's re-match is greyed.
                for (const unsigned id :
                     {ID_RESPONSE_BREAK_MATCHING, ID_RESPONSE_REMOVE, ID_RESPONSE_MERGE})
                    Expect(ink(id) < 90, QStringLiteral("page-menu-response: item %1 is not "
                                                        "written dark")
                                             .arg(id));
                // Each of these must be over 40 lighter than "Break This Matching", the same rule
                // as in the question menu.
                for (const unsigned id : {ID_RESPONSE_CREATE, ID_RESPONSE_REMATCH})
                    Expect(ink(id) > ink(ID_RESPONSE_BREAK_MATCHING) + 40,
                           QStringLiteral("page-menu-response: item %1 is not greyed").arg(id));
                shown->hide();
            } else {
                Expect(false, "page-menu-response: no menu");
            }

            // Merge pick mode is entered with East selected; a Yes is queued before the click on
            // North, the master the merge picks.
            page.OnCommand(ID_RESPONSE_MERGE);
            windows.QueueAnswers({IDYES});
            CRect northRect;
            responses.GetCellRect(north, CRightReconciliationPage::RColCaption, northRect);
            const QPoint click = northRect.ToQRect().center();
            QTest::mouseClick(responses.viewport(), Qt::LeftButton, {}, click);
            // The clock is moved 3000 before the fade timer runs, so the merged row is pictured
            // after its fade.
            clock.Advance(3000);
            page.OnFadeTimer();
            // The merged row is looked up again by its caption, since the merge may have moved it.
            const int merged = responseRow(QStringLiteral("East"));
            responses.EnsureVisible(merged, CRightReconciliationPage::RColCaption);
            const QImage image = Shoot(host, QStringLiteral("page-merged-response"));
            Expect(responses.GetCellText(merged, CRightReconciliationPage::RColCaption) ==
                       QStringLiteral("East (merged to \"North\")"),
                   "page-merged-response: the merged row does not name its master");
            CRect caption, state;
            responses.GetCellRect(merged, CRightReconciliationPage::RColCaption, caption);
            responses.GetCellRect(merged, CRightReconciliationPage::RColState, state);
            const QPoint offset = responses.viewport()->mapTo(&host, QPoint(0, 0));
            const QRect captionBox = caption.ToQRect().translated(offset);
            // Light grey behind text in the default colour, which reads well on it, and the
            // merged arrow in the state column.
            Expect(Near(image.pixelColor(captionBox.right() - 3, captionBox.top() + 3),
                        QColor(200, 200, 200), 4),
                   "page-merged-response: the merged row is not light grey");
            const QColor text = Darkest(image, captionBox.adjusted(2, 2, -2, -2));
            Expect(text.lightness() < 60,
                   QStringLiteral("page-merged-response: the caption's ink is %1, not dark")
                       .arg(text.name()));
            const QRect stateBox = state.ToQRect().translated(offset);
            // More than 20 pixels of the state cell within 40 of (150,150,150) are taken as the
            // merged image.
            Expect(CountNear(image, stateBox, QColor(150, 150, 150), 40) > 20,
                   "page-merged-response: no merged image in the state column");
            // The merge is undone so the later dialogs see the campaign as built.
            Expect(app.Undo(), "page-merged-response: the merge is not undone");
        }
    }

    // The difference dialogs on wave 2's first volume: the question with the most differences,
    // its first caption difference selected, and the response with the most (every response
    // kind compared for it).
    {
        // The application's response options are kept here and restored once both difference
        // dialogs are pictured.
        const CModalityDiffsOptions responseOptions = app.GetModalityDiffsOptions();
        CModalityDiffsOptions everyResponseKind;
        // Every stored response difference kind is enabled, so the search below finds any
        // difference a response has.
        for (const int kind : GetStoredModalityDiffKinds())
            everyResponseKind.SetEnabled(kind, true);
        app.SetModalityDiffsOptions(everyResponseKind);
        const CVolume& volume = *campaign.GetWave(1)->GetVolume(0);
        const qnr::CQuestionnaire& questionnaire = volume.GetQuestionnaire();
        SQuestionDiffsDlgRequest question;
        SModalityDiffsDlgRequest response;
        CModality* firstMatched = nullptr;
        const qnr::CModalite* firstMatchedSource = nullptr;
        // For wave 2's first volume, the loop keeps the question with the most differences and the
        // response with the most, plus the first matched response as a fallback.
        for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
            const CQuestion& campaignQuestion = *campaign.GetQuestion(i);
            QString sourceId;
            // Campaign questions without a source question in this volume are skipped.
            if (!volume.GetQuestionSourceId(volume.GetVolumeId(), campaignQuestion.GetQuestionId(),
                                            sourceId))
                continue;
            const qnr::CQuestion* sourceQuestion = questionnaire.FindQuestionById(sourceId.toInt());
            if (!sourceQuestion)
                continue;
            CDiffList diffs;
            if (GetQuestionDifferences(GetDifferenceSettings(*GetWaveApp()), campaignQuestion,
                                       *sourceQuestion, diffs) &&
                diffs.size() > question.Differences.size()) {
                question.CampaignQuestion = &campaignQuestion;
                question.SourceQuestion = sourceQuestion;
                question.Differences = diffs;
            }
            QMap<int, QString> responseSources;
            volume.CollectModalitySourceIds(volume.GetVolumeId(), campaignQuestion.GetQuestionId(),
                                            responseSources, true);
            // Each matched response of the question is looked up on both sides; a missing side is
            // skipped.
            for (auto it = responseSources.cbegin(); it != responseSources.cend(); ++it) {
                CModality* modality = campaign.GetModalityById(it.key());
                const qnr::CModalite* sourceModality =
                    sourceQuestion->FindModaliteById(it.value().toInt());
                if (!modality || !sourceModality)
                    continue;
                // The first response matched on both sides is remembered, whether or not it
                // differs.
                if (!firstMatched) {
                    firstMatched = modality;
                    firstMatchedSource = sourceModality;
                }
                if (GetModalityDifferences(GetDifferenceSettings(*GetWaveApp()), *modality,
                                           *sourceModality, diffs) &&
                    diffs.size() > response.Differences.size()) {
                    response.CampaignModality = modality;
                    response.SourceModality = sourceModality;
                    response.Differences = diffs;
                }
            }
        }
        // The sample's responses match their sources exactly: the first matched response is
        // edited for the picture (its French caption, user data and rotation) and put back
        // after it.
        const int french = 1036;
        // The edited values are kept before any change, so they can be put back after the
        // pictures.
        const QString keptCaption =
            firstMatched ? firstMatched->GetShortCaption(french) : QString();
        const QString keptUserData = firstMatched ? firstMatched->GetUserData() : QString();
        const int keptRotation = firstMatched ? firstMatched->GetRotationBehaviour() : 0;
        // The edits are made only when no response differed; the fallback becomes the pictured
        // response if it now has differences.
        if (!response.CampaignModality && firstMatched) {
            firstMatched->SetShortCaption(french, keptCaption + QStringLiteral(" (campagne)"));
            firstMatched->SetUserData(QStringLiteral("recoded in wave 2"));
            firstMatched->SetRotationBehaviour(1);
            if (GetModalityDifferences(GetDifferenceSettings(*GetWaveApp()), *firstMatched,
                                       *firstMatchedSource, response.Differences)) {
                response.CampaignModality = firstMatched;
                response.SourceModality = firstMatchedSource;
            }
        }

        // The dialog with its selected row (the fixed row's first cell and the row's status
        // cell), checked: dark headings and texts, the selection's colour on the selected row
        // only, and the editor showing the campaign's value.
        const auto shoot = [](CDiffsDlg& dialog, int row, const QString& name) {
            dialog.show();
            CWaveGridCtrl& grid = *dialog.GetGrid();
            CRect rect;
            // If the row has no rectangle no click is made, and the highlight check below fails.
            if (grid.GetCellRect(row, 0, rect))
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                                  rect.CenterPoint().ToQPoint());
            const QImage image = ShootDialog(dialog, name);
            const QPoint origin = grid.viewport()->mapTo(&dialog, QPoint(0, 0));
            const auto cell = [&](int r, int c) {
                CRect area;
                grid.GetCellRect(r, c, area);
                return area.ToQRect().translated(origin);
            };
            Expect(grid.GetRowCount() > 2, name + QStringLiteral(": fewer than two differences"));
            Expect(HasDarkInk(image, cell(0, 0)) && HasDarkInk(image, cell(0, 1)),
                   name + QStringLiteral(": no headings"));
            const QRect selected = cell(row, 1);
            // The other row compared is row 2 when row 1 is selected and row 1 otherwise, so the
            // grid needs at least two difference rows.
            const QRect other = cell(row == 1 ? 2 : 1, 1);
            const QColor highlight = dialog.palette().color(QPalette::Highlight);
            Expect(
                Near(image.pixelColor(selected.right() - 3, selected.center().y()), highlight, 40),
                name + QStringLiteral(": the selected row is not highlighted"));
            // Only the selected row may carry the highlight; the other row's pixel must not be
            // within 40 of it.
            Expect(!Near(image.pixelColor(other.right() - 3, other.center().y()), highlight, 40),
                   name + QStringLiteral(": another row is highlighted"));
            Expect(HasDarkInk(image, other), name + QStringLiteral(": no status"));
            Expect(!dialog.GetDetails()->toPlainText().isEmpty() &&
                       HasDarkInk(image, dialog.GetDetails()->geometry()),
                   name + QStringLiteral(": no details"));
            // The editor must be of some kind and hold dark ink, which is how the campaign's value
            // is taken to show.
            Expect(dialog.GetEditorKind() != EDiffEditor::None &&
                       HasDarkInk(image, dialog.GetEditor()->geometry()),
                   name + QStringLiteral(": no campaign value"));
        };
        if (question.CampaignQuestion) {
            CQuestionDiffsDlg dialog;
            dialog.SetDifferences(question.Differences);
            dialog.SetWaveId(volume.GetWave()->GetWaveId());
            dialog.SetVolumeId(volume.GetVolumeId());
            dialog.SetQuestions(question.CampaignQuestion, question.SourceQuestion);
            // The differences are kept by key in order; if key 23 is present its row is one past
            // its position, so with keys 5, 23 and 40 it is row 2; otherwise row 1.
            const auto caption = question.Differences.find(23);
            const int row = caption == question.Differences.end()
                                ? 1
                                : 1 + int(std::distance(question.Differences.begin(), caption));
            shoot(dialog, row, QStringLiteral("question-diffs"));
        } else {
            Expect(false, QStringLiteral("question-diffs: no question of wave 2 differs"));
        }
        if (response.CampaignModality) {
            CModalityDiffsDlg dialog;
            dialog.SetDifferences(response.Differences);
            dialog.SetModalities(response.CampaignModality, response.SourceModality);
            shoot(dialog, 1, QStringLiteral("response-diffs"));
        } else {
            Expect(false, QStringLiteral("response-diffs: no response of wave 2 differs"));
        }
        // The response options and the edited response are put back, so later steps see the
        // application and campaign as they were.
        app.SetModalityDiffsOptions(responseOptions);
        if (firstMatched) {
            firstMatched->SetShortCaption(french, keptCaption);
            firstMatched->SetUserData(keptUserData);
            firstMatched->SetRotationBehaviour(keptRotation);
        }
    }

    // A fourth wave, added but not reconciled: orange in the tree; its context menu.
    {
        // A fourth wave and one volume on it are added by command, which leaves it unreconciled
        // for the picture.
        std::unique_ptr<CCmdVirtual> wave =
            std::make_unique<CCmdNewWave>(&campaign, -1, QStringLiteral("Winter (pending)"),
                                          QString(), QDateTime(), QDateTime(), QDateTime());
        app.ExecuteCommand(wave, nullptr, nullptr, true);
        // Index 3 is the wave just added; the volume must follow the wave's command, which creates
        // it.
        std::unique_ptr<CCmdVirtual> volume = std::make_unique<CCmdNewVolume>(
            &campaign, campaign.GetWave(3), QStringLiteral("Online"), SNewVolumeProperties{});
        app.ExecuteCommand(volume, nullptr, nullptr, true);
    }
    // The tree is rebuilt and reopened, so the new wave and its volume have rows.
    left.RefreshTree();
    tree.expandAll();
    // Wave 1 is selected so the pending wave's row is not highlighted, which would hide its
    // orange.
    left.SelectWaveItem(campaign.GetWave(0)->GetWaveId(), 1);
    const QModelIndex waveItem =
        left.GetModel()->FindItem(TREE_KIND_WAVE, campaign.GetWave(3)->GetWaveId());
    {
        const QImage image = Shoot(left, QStringLiteral("campaign-tree-pending"));
        // The unreconciled wave's text is orange; a reconciled wave's is not.
        const QColor orange(255, 142, 22);
        const QModelIndex done =
            left.GetModel()->FindItem(TREE_KIND_WAVE, campaign.GetWave(2)->GetWaveId());
        // More than ten pixels of the pending wave's row within 40 of the orange, and none at all
        // in the reconciled wave's row.
        Expect(CountNear(image, RowIn(left, tree, waveItem), orange, 40) > 10,
               "campaign-tree-pending: the pending wave is orange");
        Expect(CountNear(image, RowIn(left, tree, done), orange, 40) == 0,
               "campaign-tree-pending: a reconciled wave is not orange");
    }

    CNewMenu menu;
    if (CNewMenu* popup = left.LoadContextMenu(menu, waveItem)) {
        QMenu* shown = popup->GetMenu();
        const QRect at = tree.visualRect(waveItem);
        shown->popup(tree.viewport()->mapToGlobal(at.center()));
        const QImage image = ShootWithMenu(left, *shown, QStringLiteral("campaign-tree-menu"));
        // The wave's commands, those its state forbids greyed: paler labels.
        const QPoint origin = shown->geometry().topLeft() - left.geometry().topLeft();
        auto label = [&](unsigned id) {
            const QRect row = shown->actionGeometry(popup->FindCommand(id)).translated(origin);
            // Each item's label box starts 24 in from the row's left, is 96 wide and inset 2 at
            // top and bottom.
            return QRect(row.left() + 24, row.top() + 2, 96, row.height() - 4);
        };
        // The pending wave's Show Reconciliation must read over 40 paler than its Reconcile
        // Questions.
        Expect(Darkest(image, label(ID_WAVE_SHOW_RECONCILIATION)).lightness() >
                   Darkest(image, label(ID_WAVE_RECONCILE)).lightness() + 40,
               "campaign-tree-menu: Show Reconciliation greyed, Reconcile Questions not");
        Expect(Darkest(image, label(ID_WAVE_REMOVE)).lightness() < 100,
               "campaign-tree-menu: Remove Wave reads");
        shown->hide();
    } else {
        // A missing menu fails the run; none of its checks can be made.
        std::fprintf(stderr, "viewshots: no context menu\n");
        ++g_failures;
    }

    // The dialogs of the campaign tree's commands.
    const QString samples = QStringLiteral(PLIM_SOURCE_DIR "/samples/");
    {
        // A new wave after "Autumn": the dates follow it by a day, for as long again.
        const CWave& autumn = *campaign.GetWave(2);
        // The new wave follows Autumn by a day and lasts as long: with 30 days between Autumn's
        // start and end, it starts at end+1, ends at end+31 and its midpoint is Autumn's
        // midpoint+31.
        const qint64 days = autumn.GetWaveStart().daysTo(autumn.GetWaveEnd());
        CNewWaveDlg dialog;
        dialog.SetStartDate(autumn.GetWaveEnd().addDays(1));
        dialog.SetEndDate(autumn.GetWaveEnd().addDays(days + 1));
        dialog.SetMidPointDate(autumn.GetWaveMidpoint().addDays(days + 1));
        // Controls are found by their dialog ids and filled as a user would before the grab.
        FindControl<QLineEdit>(dialog, CNewWaveDlg::IDC_NAME)->setText(QStringLiteral("Winter"));
        FindControl<QPlainTextEdit>(dialog, CNewWaveDlg::IDC_DESCRIPTION)
            ->setPlainText(QStringLiteral("Fourth wave: online and phone."));
        const QImage image = ShootDialog(dialog, QStringLiteral("new-wave"));
        QWidget* ok = FindControl<QWidget>(dialog, CNewWaveDlg::IDC_OK);
        Expect(ok->isEnabled(), QStringLiteral("new-wave: OK is off"));
        Expect(HasDarkInk(image, ok->geometry()), QStringLiteral("new-wave: OK has no text"));
    }
    {
        CDBConnectionDlg dialog;
        FindControl<QLineEdit>(dialog, CDBConnectionDlg::IDC_CONNECTION_STRING)
            ->setText(QStringLiteral("QSQLITE;Database=/data/surveys/summer.db"));
        FindControl<QLineEdit>(dialog, CDBConnectionDlg::IDC_SURVEY_ID)->setText("42");
        const QImage image = ShootDialog(dialog, QStringLiteral("db-connection"));
        // The Test button must show dark text where it stands.
        QWidget* test = FindControl<QWidget>(dialog, CDBConnectionDlg::IDC_TEST);
        Expect(HasDarkInk(image, test->geometry()), QStringLiteral("db-connection: no Test..."));
    }
    {
        CReReconciliationOptionsDlg dialog;
        const QImage image = ShootDialog(dialog, QStringLiteral("rereconcile"));
        // The white band: white in its corners, the warning's dark text inside it.
        const QRect band = dialog.GetWhiteBand()->geometry();
        // Three corners of the band, each inset 2, must be exactly white; the warning's text is
        // checked inside it.
        for (const QPoint& at : {band.topLeft() + QPoint(2, 2), band.topRight() + QPoint(-2, 2),
                                 band.bottomLeft() + QPoint(2, -2)})
            Expect(image.pixelColor(at) == QColor(Qt::white),
                   QStringLiteral("rereconcile: the band is not white at %1,%2")
                       .arg(at.x())
                       .arg(at.y()));
        Expect(HasDarkInk(image, band), QStringLiteral("rereconcile: no warning on the band"));
        // Six below the band's bottom-left the dialog must no longer be white, so the band ends
        // where its geometry says.
        Expect(image.pixelColor(band.bottomLeft() + QPoint(2, 6)) != QColor(Qt::white),
               QStringLiteral("rereconcile: the band runs on below"));
    }
    {
        // The libraries are added before the dialog is made, so it lists them when shown.
        AddSampleCaptionLibraries();
        CCaptionLibraryDlg dialog;
        dialog.SetMode(2);
        dialog.resize(820, 460);
        dialog.show();
        QApplication::processEvents();
        // Row 2 of the groups list; the check below expects four labels, as the "Don't know" group
        // holds.
        dialog.GetGroupsList()->SetCurSel(2);
        dialog.GetTree()->SelectItem(dialog.GetTree()->GetRootItem());
        const QImage image = ShootDialog(dialog, QStringLiteral("caption-libraries"));
        Expect(dialog.GetTree()->topLevelItemCount() == 2,
               QStringLiteral("caption-libraries: the tree lacks its libraries"));
        Expect(dialog.GetLabelsList()->GetItemCount() == 4,
               QStringLiteral("caption-libraries: the labels of \"Don't know\" are missing"));
        QWidget* ok = FindControl<QWidget>(dialog, CCaptionLibraryDlg::IDC_OK);
        Expect(HasDarkInk(image, ok->geometry()),
               QStringLiteral("caption-libraries: no \"Reconcile\" on OK"));
        // The dialog is rejected so nothing it holds is applied to the application.
        dialog.reject();
    }
    {
        // A second volume for wave 2, "Summer": its source, its ancestor and its matching.
        CNewVolumeSheet sheet;
        SNewVolumeWizardInput input;
        input.Campaign = &campaign;
        input.Wave = campaign.GetWave(1);
        // The method lists go into the wizard's input before its pages are filled from it.
        input.QuestionMethods = {1, 2, 3};
        input.ResponseMethods = {2, 1};
        sheet.SetInput(input);
        sheet.resize(620, 600);
        FindControl<QLineEdit>(sheet, CNewVolumeSourcePage::IDC_NAME)->setText("Web panel");
        FindControl<QLineEdit>(sheet, CNewVolumeSourcePage::IDC_QUESTION_PATH)
            ->setText(samples + QStringLiteral("wave2.sss"));
        FindControl<QAbstractButton>(sheet, CNewVolumeSourcePage::IDC_COPY_QUESTION_SOURCE)
            ->setChecked(true);
        // The source page must offer Next and show the Triple-S choice as checked for the given
        // file.
        QImage image = ShootDialog(sheet, QStringLiteral("new-volume-source"));
        Expect(sheet.button(QWizard::NextButton)->isEnabled(),
               QStringLiteral("new-volume-source: Next is off"));
        Expect(FindControl<QAbstractButton>(sheet, CNewVolumeSourcePage::IDC_SOURCE_TRIPLE_S)
                   ->isChecked(),
               QStringLiteral("new-volume-source: the Triple-S file is not shown as such"));

        sheet.next();
        CXListCtrl& ancestors = *sheet.GetInheritsFromPage()->GetList();
        // Inheritance is turned on before choosing, so the ancestors list takes a choice; row 2 is
        // chosen.
        FindControl<QAbstractButton>(sheet, CNewVolumeInheritsFromPage::IDC_INHERITS)->click();
        ancestors.SetCurSel(2);
        image = ShootDialog(sheet, QStringLiteral("new-volume-inheritance"));
        Expect(ancestors.GetItemCount() == 3,
               QStringLiteral("new-volume-inheritance: not three candidates"));
        // Row 0 must be disabled and row 2 enabled among the three candidates.
        Expect(!ancestors.GetEnabled(0) && ancestors.GetEnabled(2),
               QStringLiteral("new-volume-inheritance: volumes with an heir can be chosen"));
        const QRect chosen = ancestors.visualItemRect(ancestors.topLevelItem(2))
                                 .translated(ancestors.viewport()->mapTo(&sheet, QPoint(0, 0)));
        // The expected colour depends on whether the keyboard is in the list at the time of the
        // grab.
        Expect(Near(image.pixelColor(chosen.left() + 4, chosen.center().y()),
                    SelectionColour(ancestors, HasKeyboardIn(ancestors)), 30),
               QStringLiteral("new-volume-inheritance: the chosen row is not shown chosen"));

        sheet.next();
        FindControl<QAbstractButton>(sheet, CNewVolumeMatchingPage::IDC_ALIGN_BY_QUESTION)->click();
        auto* mainQuestions =
            FindControl<QListWidget>(sheet, CNewVolumeMatchingPage::IDC_MAIN_QUESTIONS);
        auto* thisQuestions =
            FindControl<QListWidget>(sheet, CNewVolumeMatchingPage::IDC_THIS_QUESTIONS);
        // Row 3 of the main questions and the exact "Q6" of this volume's questions are made
        // current; without a "Q6" only the first choice is made.
        mainQuestions->setCurrentRow(3);
        const QList<QListWidgetItem*> q6 = thisQuestions->findItems("Q6", Qt::MatchExactly);
        if (!q6.isEmpty())
            thisQuestions->setCurrentItem(q6[0]);
        image = ShootDialog(sheet, QStringLiteral("new-volume-matching"));
        Expect(sheet.button(QWizard::FinishButton)->text() == QStringLiteral("Done"),
               QStringLiteral("new-volume-matching: Finish does not read \"Done\""));
        Expect(sheet.button(QWizard::FinishButton)->isEnabled(),
               QStringLiteral("new-volume-matching: Done is off"));
        Expect(sheet.GetMatchingPage()->GetQuestionMethodList()->GetCheckbox(0, 0) == 1,
               QStringLiteral("new-volume-matching: the first question method is not ticked"));
        // The wizard is rejected, so no volume is added to the campaign.
        sheet.reject();
    }

    // The languages dialog: French chosen as the current language.
    {
        CLanguageDlg languages(campaign);
        languages.show();
        QTreeWidget& list = *languages.GetList();
        // The second language is made current and then set as the current language, which greys
        // Set as Current.
        list.setCurrentItem(list.topLevelItem(1));
        languages.OnSetCurrent();
        const QImage image = Shoot(languages, QStringLiteral("languages"));
        // Both languages listed, French chosen and highlighted; Set as Current greyed now that
        // French is current, its label paler than Set as Default's.
        Expect(list.topLevelItemCount() == 2, "languages: two languages");
        const QRect french = list.visualItemRect(list.topLevelItem(1))
                                 .translated(list.viewport()->mapTo(&languages, QPoint(0, 0)));
        Expect(CountNear(image, french, list.palette().color(QPalette::Highlight), 24) >
                   french.width() * french.height() / 3,
               "languages: French highlighted");
        auto labelOf = [&](const QWidget* button) {
            // The button's area inset 4 on each side, so its frame does not count as label ink.
            return QRect(button->mapTo(&languages, QPoint(4, 4)), button->size() - QSize(8, 8));
        };
        Expect(!languages.GetSetCurrentButton()->isEnabled(), "languages: Set as Current greyed");
        Expect(Darkest(image, labelOf(languages.GetSetCurrentButton())).lightness() >
                   Darkest(image, labelOf(languages.GetSetDefaultButton())).lightness() + 40,
               "languages: the greyed button reads paler");
    }

    // Runs the update and find dialogs; the update it makes is undone inside.
    ShootUpdateAndFind(app, campaign);

    // The validation dialog: volume 1 reads a copy of wave 1's source from which question S2 has
    // gone, so its matching of S2 no longer holds.
    {
        // The source is copied into the temporary folder, so the sample file itself is left as it
        // is.
        QFile original(QStringLiteral(PLIM_SOURCE_DIR "/samples/wave1.zoz"));
        QFile copy(work.filePath(QStringLiteral("wave1.zoz")));
        if (!original.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "viewshots: cannot copy wave1.zoz\n");
            return 1;
        }
        QString source = QString::fromUtf8(original.readAll());
        // The pattern spans lines and stops at the first closing tag, so only the question with
        // code 2 is taken out of the copy.
        source.remove(
            QRegularExpression(QStringLiteral("    <question code=\"2\" .*?</question>\n"),
                               QRegularExpression::DotMatchesEverythingOption));
        copy.write(source.toUtf8());
        copy.close();
        // Volume 1 is pointed at the copy, so the comparison reads the source without that
        // question.
        campaign.FindVolume(1)->GetMetaData().SourceString = copy.fileName();
        SSourceComparisonLists lists;
        // A true result from the comparison, or no invalid question matching, ends the run with 1,
        // as the dialog would have nothing to show.
        if (CompareSourcesParallel(nullptr, campaign, lists) ||
            lists.InvalidQuestionMatches.empty()) {
            std::fprintf(stderr, "viewshots: the copy without S2 shows no invalid matching\n");
            return 1;
        }
        CValidateCampaignDlg validation;
        validation.SetHtml(FormatValidationReport(campaign, lists, app.GetLanguageSettings()));
        validation.SetIssueLists(lists);
        validation.show();
        const QImage image = Shoot(validation, QStringLiteral("validation"));
        // The report names the broken matching of question 'Age'; Validate is offered, Close
        // waits for it.
        const QWidget* report = validation.GetBrowser()->GetBrowserWindow();
        Expect(validation.GetBrowser()->GetBrowserWindow()->toPlainText().contains(
                   QStringLiteral("campaign question 'Age'")),
               "validation: the invalid matching listed");
        // More than 500 dark pixels in the report window are taken as its text being drawn.
        Expect(Ink(image, QRect(report->mapTo(&validation, QPoint(0, 0)), report->size())) > 500,
               "validation: the report's text shows");
        Expect(validation.GetValidateButton()->isEnabled() &&
                   !validation.GetCloseButton()->isEnabled(),
               "validation: Validate offered, Close greyed");
    }

    // The matching methods of wave 2's phone volume: its three question methods ticked first.
    {
        // The volume with id 3 provides the question methods shown in the dialog.
        CMatchingMethodDlg dialog;
        dialog.SetMethods(CMatchingMethodDlg::QuestionMethods,
                          campaign.FindVolume(3)->GetQuestionMatchingMethods());
        const QImage image = ShootDialog(dialog, QStringLiteral("matching-methods"));
        CXListCtrl& list = *dialog.GetList();
        Expect(HasDarkInk(image, dialog.GetTitle()->geometry()),
               QStringLiteral("matching-methods: no title"));
        // Every row shows whole without scrolling, its name written.
        const QPoint offset = list.viewport()->mapTo(&dialog, QPoint(0, 0));
        // Every row's bottom must lie inside the viewport, so no row needs scrolling to be read
        // whole.
        for (int row = 0; row < list.GetItemCount(); ++row) {
            const QRect rect = list.visualItemRect(list.topLevelItem(row));
            Expect(rect.bottom() < list.viewport()->height(),
                   QStringLiteral("matching-methods: row %1 is cut").arg(row));
            // The name is read in header section 1, inset 2 on each side of the row.
            const QRect name(offset.x() + list.header()->sectionPosition(1) + 2,
                             offset.y() + rect.top() + 2, list.header()->sectionSize(1) - 4,
                             rect.height() - 4);
            Expect(HasDarkInk(image, name),
                   QStringLiteral("matching-methods: row %1 has no name").arg(row));
        }
        Expect(HasDarkInk(image, dialog.GetOkButton()->geometry()),
               QStringLiteral("matching-methods: no OK"));
    }

    // The options, each page in turn, on the application's records.
    {
        // Records are copied from the application, so changes in the sheet stay with the copies.
        SOptionsSheetRecords records;
        records.Language = app.GetLanguageSettings();
        records.Environment = app.GetEnvironmentSettings();
        records.UserApps = app.GetUserDefinedApps();
        records.UserApps.SetUserDefinedApp1Title(QStringLiteral("PelkoQuill"));
        records.UserApps.SetUserDefinedApp1Path(QStringLiteral("/opt/pelko/quill"));
        records.View = app.GetViewSettings();
        records.NGram = app.GetNGramSettings();
        records.Reconciliation = app.GetReconciliationSettings();
        records.QuestionDiffs = app.GetQuestionDiffsOptions();
        records.ModalityDiffs = app.GetModalityDiffsOptions();
        // Callables that do nothing or report success stand in for the sheet's actions, so no page
        // reaches the real ones while pictured.
        records.ClearRecentFiles = [] {};
        SEnvironmentPageActions actions;
        actions.ExportOptions = [](const QString&) { return true; };
        COptionsSheet sheet(records, actions);
        // Create builds the pages before any is chosen or shown.
        sheet.Create();
        const char* names[] = {"options-general",
                               "options-environment-reconciliation",
                               "options-user-applications",
                               "options-question-differences",
                               "options-response-differences",
                               "options-reconciliation"};
        QTreeWidget& pages = *sheet.GetPageTreeControl();
        // Each page is pictured in turn under the name at its index in the list above.
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            const QString name = QString::fromLatin1(names[page]);
            sheet.show();
            sheet.SetActivePage(page);
            const QImage image = ShootDialog(sheet, name);
            // Every node of the tree shows its whole caption, on a row taller than its text.
            const QPoint offset = pages.viewport()->mapTo(&sheet, QPoint(0, 0));
            for (QTreeWidgetItemIterator it(&pages); *it; ++it) {
                const QRect row = pages.visualItemRect(*it);
                const int text = pages.fontMetrics().horizontalAdvance((*it)->text(0));
                // The caption's width from the row's left must stay inside the viewport, and the
                // row must be at least 4 taller than the font's height.
                Expect(row.left() + text < pages.viewport()->width(),
                       QStringLiteral("%1: \"%2\" is cut").arg(name, (*it)->text(0)));
                Expect(row.height() >= pages.fontMetrics().height() + 4,
                       QStringLiteral("%1: the tree's rows are cramped").arg(name));
            }
            const QRect current = pages.visualItemRect(pages.currentItem()).translated(offset);
            // The current node, sampled two in from its left, must show the selection colour for
            // where the keyboard is, within 40.
            Expect(Near(image.pixelColor(current.left() + 2, current.center().y()),
                        SelectionColour(pages, HasKeyboardIn(pages)), 40),
                   QStringLiteral("%1: the page's node is not chosen").arg(name));
            QWidget* shown = sheet.GetPage(page);
            Expect(shown->isVisible() &&
                       HasDarkInk(image, QRect(shown->mapTo(&sheet, QPoint()), shown->size())),
                   QStringLiteral("%1: the page is empty").arg(name));
        }
        sheet.reject();
    }

    // The duplicates of the campaign once wave 3's Q4 has become a question of its own.
    {
        QString duplicateError;
        // Wave 3's Q4 is made a question of its own, giving the dialog exactly one duplicate to
        // find; failing to do so ends the run with 1.
        if (!sample_campaign::MakeDuplicateQuestion(app, 4, QStringLiteral("Q4"), duplicateError)) {
            std::fprintf(stderr, "viewshots: the duplicate: %s\n", qPrintable(duplicateError));
            return 1;
        }
        CCheckForDuplicatesDlg dialog;
        dialog.show();
        // The search runs after the dialog is shown; it is waited for up to 10000 ms before the
        // picture is taken.
        Expect(QTest::qWaitFor([&dialog] { return !dialog.IsSearching(); }, 10000),
               QStringLiteral("duplicates: the search does not end"));
        const QImage image = ShootDialog(dialog, QStringLiteral("duplicates"));
        CXListCtrl& questions = *dialog.GetQuestionList();
        // One listed question, with "Q4" in column 1.
        Expect(questions.GetItemCount() == 1 && questions.GetItemText(0, 1) == "Q4",
               QStringLiteral("duplicates: Q4 is not listed"));
        if (questions.GetItemCount() > 0) {
            const QRect row = questions.visualItemRect(questions.topLevelItem(0))
                                  .translated(questions.viewport()->mapTo(&dialog, QPoint(0, 0)));
            Expect(HasDarkInk(image, row), QStringLiteral("duplicates: the row shows nothing"));
        }
        Expect(HasDarkInk(image, dialog.GetConsolidateButton()->geometry()),
               QStringLiteral("duplicates: Consolidate has no text"));
        // Accepting closes the dialog after the picture, at the end of the run.
        dialog.accept();
    }
    // 0 when every check passed and every picture was written, otherwise 1.
    return g_failures == 0 ? 0 : 1;
}
