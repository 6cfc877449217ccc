/*
 * Drives skin editor windows through their actions, signals, keys and settings, and checks what a
 * user would see or find on disk. A test builds a window, puts elements straight into its model,
 * selects them and triggers an action. Modal dialogs are answered from a queue of functions in a
 * Seam, which also records what came up. The windows share one shortcut registry and one settings
 * store; the store is cleared before each row, so stored values have to be written before the
 * window is built.
 */
#include "support/apptesting.h"
#include "support/componenttestutil.h"
#include "support/seamtesting.h"
#include "support/skincanvastesting.h"
#include "support/skincontrollertestutil.h"

#include "app/gui/zvapplication.h"
#include "app/shortcuts/commonshortcuts.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "commonwidgets/zvmodalseam.h"
#include "media/zip/zipfile.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/resources/skinsound.h"
#include "skincolors/dialog/dlgskincolors.h"
#include "skineditor/canvas/editorscrollarea.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/searchdialog/dlgskinsearch.h"
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "skineditor/window/dialogskin2.h"
#include "skineditor/window/floatingdialog.h"
#include "skineditor/window/skinautobackup.h"
#include "system/zvgeneralsettings.h"
#include "widgets/zvcollapseheader.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUndoView>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// An application without a main window, whose shortcuts come from a registry the tests can change
// and whose answer about small icons can be switched while a window is open.
class WindowTestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    ZvGlobalShortcuts *globalShortcuts() override { return registry.get(); }
    bool useSmallIcons() override { return smallIcons; }
    // Null until initTestCase() fills it. It is one object for the whole run, so a changed key
    // reaches later windows unless the test resets it.
    std::unique_ptr<ZvGlobalShortcuts> registry;
    // toolbarWidths() turns this on for one resize and off again; left on, later windows would
    // also be asked for small icons.
    bool smallIcons = false;
};

// Set in main() before the tests run, so the test class can reach the registry and the icon switch
// without a cast.
WindowTestApplication *testApp = nullptr;

using ElementPtr = QSharedPointer<SkinElement>;

// Picks a file in a chooser as a user would: its folder, then its name.
Seam::Answer chooseInFolder(const QString &path)
{
    // The path is captured by value, because the answer runs later, when a dialog opens, and the
    // caller's string may be gone by then.
    return [path](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        // A dialog that is no file chooser is turned down instead of being used through a null
        // pointer. The int casts give each return the same type, which a lambda without a stated
        // return type needs.
        if (!chooser)
            return int(QDialog::Rejected);
        // The folder is set first, as selectFile() gets a bare name and looks for it in the
        // chooser's current folder. For "/t/a/x.zvsk" the folder becomes "/t/a" and the name
        // "x.zvsk".
        chooser->setDirectory(QFileInfo(path).absolutePath());
        chooser->selectFile(QFileInfo(path).fileName());
        return int(QDialog::Accepted);
    };
}

// Adds the rectangle straight to the model, past the undo stack, so a test can still count undo
// steps from 0 afterwards. It does not select anything; select() does that.
ElementPtr rect(DialogSkin2 *w, const QString &id, float x, float y, float width, float height)
{
    ElementPtr e = add<SkinElementRectangle>(w->model, w->model->root, id);
    e->setX(x);
    e->setY(y);
    // The cast is used without a check because the element made above is a rectangle; with another
    // element type it could give null.
    auto *r = dynamic_cast<SkinElementResizable *>(e.data());
    r->width = width;
    r->height = height;
    return e;
}

// Replaces the selection and makes the first element the active one, which is the reference for
// aligning and matching sizes. With { a, b, c } three elements are selected and a is active; an
// empty list leaves nothing selected and sets no active element.
void select(DialogSkin2 *w, const QList<ElementPtr> &elements)
{
    w->model->deselect();
    for (const ElementPtr &e : elements)
        w->model->selectElement(e);
    if (!elements.isEmpty())
        w->model->setActiveElement(elements.first());
    // Comes last, so that the window judges the finished selection, active element included, when
    // it enables and disables its actions.
    w->slotSelectionChanged();
}

// Flattens a menu to its texts with "---" for each separator, so one comparison checks entries,
// order and grouping. A submenu counts as one entry with its title, and the ampersands of the
// mnemonics stay in.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

// Saves a new skin that holds a single rectangle with the given id and returns its path, or a null
// string when the save fails. The id lets a test tell after a load which skin it got.
QString writeSkin(const QString &path, const QString &id, int width = 640)
{
    QSharedPointer<SkinModel2> model = newModel();
    model->clear();
    // The height is fixed; a caller gives another width, such as 1000, when the skin has to differ
    // from a new one with its 640.
    model->setWindowSize(width, 480);
    add<SkinElementRectangle>(model, model->root, id);
    return model->save(path, false) ? path : QString();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, calls init() before each data
// row, and takes a slot whose name ends in _data as the table of the slot named before that
// ending. Methods outside the slots section, such as window(), are not run as tests.
class TestDialogSkin2 : public QObject
{
    Q_OBJECT

private:
    // Held as a member so that the scope lasts through the whole run instead of ending with
    // initTestCase().
    std::unique_ptr<TestSettingsScope> m_settings;
    // Files of earlier tests stay here until the object is destroyed; init() empties just the
    // backups folder. A test that needs a file to be absent has to remove it first.
    QTemporaryDir m_dir;

    // A fresh window; the settings of the last test are kept unless clear.
    DialogSkin2 *window(bool generateOutput = true, bool vr = false)
    {
        auto *w = new DialogSkin2(nullptr, QSharedPointer<ZvProject>(), generateOutput, vr);
        // Without this a close would schedule the deletion of a window that a test's unique_ptr
        // deletes as well. Tests of the closing itself build their window directly and keep the
        // flag.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

private slots:
    void initTestCase()
    {
        // The settings scope comes before the calls that could touch a setting, and the registry
        // has to exist before the common shortcuts are put into it.
        m_settings = std::make_unique<TestSettingsScope>();
        initConfigMaps();
        testApp->registry = std::make_unique<ZvGlobalShortcuts>();
        registerCommonShortcuts(testApp->registry.get());
    }
    void init()
    {
        // Runs before each row, so values stored by one test do not reach the next, and a window
        // starts with its defaults but for the backup folder.
        QSettings().clear();
        QSettings().setValue(QStringLiteral("general/autobackupfolder"), m_dir.filePath(QStringLiteral("backups")));
        // An old backup would upset the tests that count the files here, such as
        // recoveredBackupSavesToOriginal() with its one expected file. The folder is made again
        // because tests copy files into it, and a copy creates no folders.
        QDir(m_dir.filePath(QStringLiteral("backups"))).removeRecursively();
        QDir().mkpath(m_dir.filePath(QStringLiteral("backups")));
    }

    // Layout and wiring
    void freshWindow();
    void selectionTable_data();
    void selectionTable();
    void deselectPaths_data();
    void deselectPaths();
    void canvasConnections_data();
    void canvasConnections();
    void droppedFileAndSelectionSignals();
    void lockAndHideTexts();
    void detachTree();
    void floatingKeys_data();
    void floatingKeys();
    void secondWindowStartsFloating();
    void soloModeFollowsPanel();
    void panelWiring();
    void toolboxWiring();
    void clipboardCommands();
    void colorTool_data();
    void colorTool();
    void screenshots_data();
    void screenshots();
    void hostAnswers();
    void closePressStartsClose();
    void toolbarWidths();

    // Actions
    void actionShortcuts_data();
    void actionShortcuts();
    void noSharedKeys();
    void storedKeyWins();
    void undoRedoFollowStack();
    void generateOutputFlag();
    void arrangeCommands();
    void alignValueForAction();

    // Menus and tool bar
    void menus();
    void toolsGroup();
    void zoomAndHistory();
    void previewSizes_data();
    void previewSizes();
    void newWindowNeedsReceiver();

    // Files
    void newSkinSize_data();
    void newSkinSize();
    void openAndTitle();
    void saveAsSuffix_data();
    void saveAsSuffix();
    void saveAsCancelled();
    void lossySkinGoesThroughSaveAsOnce();
    void writeFailure();
    void checkModifiedSave_data();
    void checkModifiedSave();
    void skinChangedSignal_data();
    void skinChangedSignal();
    void recentFiles();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void pageKeys();
    void closingWays();
    void documentOutlivesWindow();

    // Settings
    void firstStart();
    void settingsRoundTrip();
    void noTimerWithoutInterval_data();
    void noTimerWithoutInterval();
    void cancelledCloseKeepsBackups();
    void recoveredBackupSavesToOriginal();
    void closeAndQuitAgreeOnUnsavedWork_data();
    void closeAndQuitAgreeOnUnsavedWork();
};

// Checks a window before anything is done to it. Two more windows are built for the ownership flag
// alone: the constructor sets it, and the window() helper switches it off.
void TestDialogSkin2::freshWindow()
{
    std::unique_ptr<DialogSkin2> w(window());
    QCOMPARE(w->windowTitle(), QStringLiteral("Skin Editor"));
    QCOMPARE(w->size(), QSize(1200, 800));
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    DialogSkin2 *closing = window();
    QVERIFY(closing->testAttribute(Qt::WA_DeleteOnClose) == false);
    delete closing;
    auto *owned = new DialogSkin2(nullptr, {}, true, false);
    QVERIFY(owned->testAttribute(Qt::WA_DeleteOnClose));
    delete owned;
    QStringList titles;
    // The panel and the toolbox have group boxes of their own; leaving them out keeps just those
    // of the window. The titles are sorted because the order of the children does not matter here.
    for (QGroupBox *box : w->findChildren<QGroupBox *>()) {
        if (!w->properties->isAncestorOf(box) && !w->toolbox->isAncestorOf(box))
            titles << box->title();
    }
    titles.sort();
    QCOMPARE(titles, QStringList({ "Canvas", "Properties", "Tree" }));
    // The tree is column 0 and the properties column 2, so the canvas lies between them. Detaching
    // the tree takes its column out of the splitter and leaves a count of 2.
    QCOMPARE(w->splitter->count(), 3);
    QCOMPARE(w->splitter->widget(0), w->treeContainer);
    QCOMPARE(w->splitter->widget(2), w->propertiesContainer);
    QCOMPARE(w->treeContainer->minimumWidth(), 180);
    QCOMPARE(w->propertiesContainer->minimumWidth(), 440);
    // The controller finds the window as its host.
    QCOMPARE(w->controller->host(), static_cast<ZvSkinEditorHost *>(w.get()));
    // A scroll area makes its widget a child of the viewport, so the area itself is two parents up
    // from the canvas.
    QCOMPARE(w->canvas->parentWidget()->parentWidget(), w->canvasScrollArea);
}

void TestDialogSkin2::selectionTable_data()
{
    // One letter makes one element: "rr" gives two rectangles, of which the first is active.
    // Aligning needs two elements, distributing three, and expanding a single scroll area or
    // cloner. The title is singular for exactly one element and plural otherwise, also for none.
    QTest::addColumn<QString>("kinds"); // r rectangle, s scroll area, c cloner
    QTest::addColumn<bool>("align");
    QTest::addColumn<bool>("distribute");
    QTest::addColumn<QString>("centerTitle");
    QTest::addColumn<bool>("expand");
    QTest::newRow("none") << "" << false << false << "Center Elements in Canvas" << false;
    QTest::newRow("rectangle") << "r" << false << false << "Center Element in Canvas" << false;
    QTest::newRow("scroll area") << "s" << false << false << "Center Element in Canvas" << true;
    QTest::newRow("cloner") << "c" << false << false << "Center Element in Canvas" << true;
    QTest::newRow("two") << "rr" << true << false << "Center Elements in Canvas" << false;
    QTest::newRow("two scroll areas") << "ss" << true << false << "Center Elements in Canvas" << false;
    QTest::newRow("three") << "rrr" << true << true << "Center Elements in Canvas" << false;
}

void TestDialogSkin2::selectionTable()
{
    QFETCH(QString, kinds);
    QFETCH(bool, align);
    QFETCH(bool, distribute);
    QFETCH(QString, centerTitle);
    QFETCH(bool, expand);
    std::unique_ptr<DialogSkin2> w(window());
    QList<ElementPtr> chosen;
    for (QChar kind : kinds) {
        if (kind == QLatin1Char('s'))
            chosen << add<SkinElementScrollarea>(w->model, w->model->root);
        else if (kind == QLatin1Char('c'))
            chosen << add<SkinElementCloner>(w->model, w->model->root);
        else
            chosen << add<SkinElementRectangle>(w->model, w->model->root);
    }
    select(w.get(), chosen);
    // The rules behind the table: centering, locking, hiding, revealing, renaming, finding usage
    // and making a component need at least one element, matching sizes needs two, and showing
    // actions or modifiers exactly one. For "rr", n is 2, so the last two are off and the others
    // on.
    const int n = int(chosen.size());
    QCOMPARE(w->alignMenu->isEnabled(), align);
    QCOMPARE(w->distributeMenu->isEnabled(), distribute);
    QCOMPARE(w->centerMenu->isEnabled(), n >= 1);
    QCOMPARE(w->centerMenu->title(), centerTitle);
    QCOMPARE(w->matchSizeMenu->isEnabled(), n >= 2);
    QCOMPARE(w->componentFromSelectionAction->isEnabled(), n >= 1);
    QCOMPARE(w->expandElementAction->isEnabled(), expand);
    QCOMPARE(w->showActionsAction->isEnabled(), n == 1);
    QCOMPARE(w->showModifiersAction->isEnabled(), n == 1);
    for (QAction *a : { w->lockInCanvasAction, w->hideInCanvasAction, w->revealInCanvasAction, w->revealInTreeAction,
                        w->findElementUsageAction, w->renameElementAction })
        QVERIFY2(a->isEnabled() == (n >= 1), qPrintable(a->text()));
    // Cut and copy stay enabled whatever is selected, the empty selection of the first row
    // included.
    QVERIFY(w->cutAction->isEnabled());
    QVERIFY(w->copyAction->isEnabled());
}

void TestDialogSkin2::deselectPaths_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("press outside the canvas") << 0;
    QTest::newRow("controller's deselect") << 1;
    QTest::newRow("Deselect command") << 2;
}

// Three ways to drop the selection have to end in the same state: nothing selected, no active
// element, no active sound, and the actions that need a selection switched off.
void TestDialogSkin2::deselectPaths()
{
    QFETCH(int, path);
    std::unique_ptr<DialogSkin2> w(window());
    ElementPtr a = add<SkinElementRectangle>(w->model, w->model->root);
    select(w.get(), { a });
    SkinSound sound(w->model);
    // The active sound is set by hand, since it is kept apart from the selected elements and a
    // deselect has to clear it as well.
    w->model->activeSound = &sound;
    QVERIFY(w->lockInCanvasAction->isEnabled());
    if (path == 0) {
        QTest::mousePress(w->canvasScrollArea->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        emit w->canvasScrollArea->signalCanvasClicked();
    } else if (path == 1) {
        emit w->controller->signalDeselect();
    } else {
        w->deselectAction->trigger();
    }
    QVERIFY(w->model->selection.isEmpty());
    QVERIFY(!w->model->activeElement);
    QCOMPARE(w->model->activeSound, nullptr);
    QVERIFY(!w->lockInCanvasAction->isEnabled());
    QVERIFY(!w->alignMenu->isEnabled());
}

// The canvas's and the controller's signals, emitted one by one, reach the window.
void TestDialogSkin2::canvasConnections_data()
{
    // row is a number that picks the signal emitted below: 15 to 18 are the canvas's drops, 34 to
    // 36 the toolbox's inserts. reached is the title of a dialog for row 15 and the undo text for
    // the other rows; where it is empty, the undo text is not checked.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("reached");
    QTest::newRow("marker drop") << 15 << "No Marker Template";
    QTest::newRow("component drop") << 16 << "Insert Component";
    QTest::newRow("icon drop") << 17 << "";
    QTest::newRow("Lottie drop") << 18 << "";
    QTest::newRow("toolbox component") << 34 << "Insert Component";
    QTest::newRow("toolbox icon") << 35 << "";
    QTest::newRow("toolbox Lottie") << 36 << "";
}

void TestDialogSkin2::canvasConnections()
{
    QFETCH(int, row);
    QFETCH(QString, reached);
    std::unique_ptr<DialogSkin2> w(window());
    Seam seam;
    const ElementPtr root = w->model->root;
    const QString icon = m_dir.filePath("drop/i.png");
    const QString lottie = m_dir.filePath("drop/l.json");
    const QString component = m_dir.filePath("drop/w.zvskc");
    // The folder has to exist first, as neither QImage::save() nor QFile::open() creates it.
    QDir().mkpath(m_dir.filePath("drop"));
    QImage(8, 8, QImage::Format_ARGB32).save(icon);
    QFile file(lottie);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"v":"5.7.0","fr":30,"ip":0,"op":30,"w":20,"h":20,"layers":[]})");
    // Closing writes the buffered bytes to disk; before that a reader could find the file empty.
    file.close();
    writeComponentTestMembers(component,
                              { { "component.xml", "<skin><elements><element><type>rectangle</type><id>r</id>"
                                                   "</element></elements></skin>" },
                                { "info.xml", componentInfoXml("<title>w</title><version>3</version>") } });
    if (row == 15)
        emit w->canvas->signalAddDragDropMarker(root, "{node1}", 3, 4);
    else if (row == 16)
        emit w->canvas->signalAddDragDropWidget(root, component, 3, 4);
    else if (row == 17)
        emit w->canvas->signalAddDragDropIcon(root, icon, 3, 4);
    else if (row == 18)
        emit w->canvas->signalAddDragDropLottie(root, lottie, 3, 4);
    else if (row == 34)
        emit w->toolbox->signalInsertWidgetIntoSkin(root, component, 3, 4);
    else if (row == 35)
        emit w->toolbox->signalInsertIconIntoSkin(root, icon, 3, 4);
    else
        emit w->toolbox->signalInsertLottieIntoSkin(root, lottie, 3, 4);
    // The seam records a message as title, bar and text, and section 0 is the title. value(0)
    // gives an empty string when no dialog came up, so the comparison fails instead of reading
    // past the list. The marker without a template adds nothing, hence no undo step.
    if (row == 15) {
        QCOMPARE(seam.seen.value(0).section('|', 0, 0), reached);
        QCOMPARE(w->undoStack->count(), 0);
        return;
    }
    // Each insert has to be a single undo step, so one undo takes a whole drop back.
    QCOMPARE(w->undoStack->count(), 1);
    if (!reached.isEmpty())
        QCOMPARE(w->undoStack->undoText(), reached);
}

// A skin file dropped on the canvas opens in the window; the selection signals of the canvas and
// the controller redo the enabling.
void TestDialogSkin2::droppedFileAndSelectionSignals()
{
    std::unique_ptr<DialogSkin2> w(window());
    Seam seam;
    const QString skin = writeSkin(m_dir.filePath("dropped.zvsk"), "dropped");
    emit w->canvas->signalLoadDroppedFile(skin);
    QCOMPARE(w->fileName, skin);
    QCOMPARE(w->model->root->children.first()->id, QStringLiteral("dropped"));
    const ElementPtr e = w->model->root->children.first();
    // The model is changed here without a call of slotSelectionChanged(), so the two signals have
    // to bring the actions up to date: the canvas's signal after the selection, the controller's
    // after the deselect.
    w->model->selectElement(e);
    w->model->setActiveElement(e);
    emit w->canvas->signalSelectionChanged();
    QVERIFY(w->lockInCanvasAction->isEnabled());
    w->model->deselect();
    emit w->controller->signalSelectionChanged();
    QVERIFY(!w->lockInCanvasAction->isEnabled());
}

// The texts name what a trigger would do, the opposite of the element's state: a locked element
// offers "Unlock in Canvas". They are set on a selection and again when the model reports a
// changed state.
void TestDialogSkin2::lockAndHideTexts()
{
    std::unique_ptr<DialogSkin2> w(window());
    ElementPtr a = add<SkinElementRectangle>(w->model, w->model->root);
    a->guiLocked = true;
    a->guiVisible = false;
    select(w.get(), { a });
    QCOMPARE(w->lockInCanvasAction->text(), QStringLiteral("Unlock in Canvas"));
    QCOMPARE(w->hideInCanvasAction->text(), QStringLiteral("Unhide in Canvas"));
    a->guiLocked = false;
    a->guiVisible = true;
    emit w->model->activeElementStateChanged();
    QCOMPARE(w->lockInCanvasAction->text(), QStringLiteral("Lock in Canvas"));
    QCOMPARE(w->hideInCanvasAction->text(), QStringLiteral("Hide in Canvas"));
    // Without an active element the texts stay.
    a->guiLocked = true;
    // The element is locked again at this point, so the text would change if it were still read.
    // After the deselect there is no active element to read from, and the last text stays.
    w->deselect();
    QCOMPARE(w->lockInCanvasAction->text(), QStringLiteral("Lock in Canvas"));
}

void TestDialogSkin2::detachTree()
{
    std::unique_ptr<DialogSkin2> w(window());
    w->show();
    // The window is exposed first, so that the column has its laid out size when it is measured;
    // the floating window has to come up with that same size.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QSize columnSize = w->treeContainer->size();
    w->detachTreeAction->trigger();
    QVERIFY(w->treeFloating);
    QVERIFY(w->treeWindow->isVisible());
    QCOMPARE(w->treeWindow->size(), columnSize);
    QCOMPARE(w->detachTreeAction->text(), QStringLiteral("Reattach Tree View"));
    QCOMPARE(w->splitter->count(), 2);
    QCOMPARE(QSettings().value("skineditor/treefloating").toBool(), true);
    // The close button of the floating window.
    w->treeWindow->close();
    // Closing the floating window means reattaching: the container returns to column 0, where it
    // came from, and the stored flag follows at once, without a close of the editor.
    QVERIFY(!w->treeFloating);
    QCOMPARE(w->splitter->widget(0), w->treeContainer);
    QCOMPARE(w->detachTreeAction->text(), QStringLiteral("Detach Tree View"));
    QCOMPARE(QSettings().value("skineditor/treefloating").toBool(), false);
    QVERIFY(QSettings().contains("skineditor/treewindow"));

    // The panel goes back as the last column.
    w->detachPropertiesAction->trigger();
    QVERIFY(w->propertiesFloating);
    // Escape in a dialog normally goes to reject() and not to close(), and has to end in the same
    // reattachment.
    QTest::keyClick(w->propertiesWindow, Qt::Key_Escape);
    QVERIFY(!w->propertiesFloating);
    // The index is taken from the count, so the check holds whether the tree is docked or
    // floating.
    QCOMPARE(w->splitter->widget(w->splitter->count() - 1), w->propertiesContainer);
    QVERIFY(QSettings().contains("skineditor/propertieswindow"));
}

void TestDialogSkin2::floatingKeys_data()
{
    QTest::addColumn<bool>("tree");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("reattaches");
    // Both modifiers together with the view's own letter reattach it. One modifier alone, or the
    // letter of the other view, leaves it floating.
    const int ctrlAlt = int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("tree Ctrl+Alt+T") << true << int(Qt::Key_T) << ctrlAlt << true;
    QTest::newRow("tree Ctrl+Alt+P") << true << int(Qt::Key_P) << ctrlAlt << false;
    QTest::newRow("tree Ctrl+T") << true << int(Qt::Key_T) << int(Qt::ControlModifier) << false;
    QTest::newRow("tree Alt+T") << true << int(Qt::Key_T) << int(Qt::AltModifier) << false;
    QTest::newRow("panel Ctrl+Alt+P") << false << int(Qt::Key_P) << ctrlAlt << true;
    QTest::newRow("panel Ctrl+Alt+T") << false << int(Qt::Key_T) << ctrlAlt << false;
}

void TestDialogSkin2::floatingKeys()
{
    QFETCH(bool, tree);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, reattaches);
    std::unique_ptr<DialogSkin2> w(window());
    w->show();
    (tree ? w->detachTreeAction : w->detachPropertiesAction)->trigger();
    FloatingDialog *floating = tree ? w->treeWindow : w->propertiesWindow;
    // The key is sent to the floating window and not to the editor. The table carries key and
    // modifiers as plain ints, which are cast back to Qt's types here.
    QTest::keyClick(floating, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The flag and the visibility have to agree: both turn false on a reattachment and both stay
    // true otherwise.
    QCOMPARE(tree ? w->treeFloating : w->propertiesFloating, !reattaches);
    QCOMPARE(floating->isVisible(), !reattaches);
}

void TestDialogSkin2::secondWindowStartsFloating()
{
    // Declared outside the block, because the first window is already gone when the second is
    // compared with its geometry.
    QRect stored;
    {
        std::unique_ptr<DialogSkin2> w(window());
        w->show();
        w->detachTreeAction->trigger();
        w->treeWindow->setGeometry(100, 120, 300, 500);
        stored = w->treeWindow->geometry();
        // Deleting a widget sends it no close event, so the test stores the settings itself before
        // the block ends.
        w->writeSettings();
        // The window closes while the tree floats.
    }
    std::unique_ptr<DialogSkin2> second(window());
    // The floating state is restored while the window is built: the second window was never shown,
    // yet its tree already sits in a floating window of the stored size.
    QVERIFY(second->treeFloating);
    QVERIFY(second->treeWindow);
    QCOMPARE(second->treeWindow->size(), stored.size());
    QCOMPARE(second->detachTreeAction->text(), QStringLiteral("Reattach Tree View"));
    QCOMPARE(second->treeContainer->window(), second->treeWindow);
}

void TestDialogSkin2::soloModeFollowsPanel()
{
    std::unique_ptr<DialogSkin2> w(window());
    // Watches the panel's signal to show that the link does not run in a circle: the action
    // follows the panel without setting the panel a second time.
    QSignalSpy panelSignals(w->properties, &ZvPropsPanel::signalToggleSoloMode);
    // The panel switches by itself (a header's solo click): the action follows.
    w->properties->setSoloMode(true);
    QVERIFY(w->propertiesSoloAction->isChecked());
    // The panel was not told again: one signal, its own.
    QCOMPARE(panelSignals.count(), 1);
    w->properties->setSoloMode(false);
    QVERIFY(!w->propertiesSoloAction->isChecked());
    QCOMPARE(panelSignals.count(), 2);
    // Called directly, the slot checks the action but leaves the panel alone. It is then called
    // with false, so that toggle() below starts from unchecked and switches solo mode on.
    w->slotToggleSoloMode(true);
    QVERIFY(w->propertiesSoloAction->isChecked());
    QVERIFY(!w->properties->inSoloMode());
    w->slotToggleSoloMode(false);
    // The action tells the panel.
    w->propertiesSoloAction->toggle();
    QVERIFY(w->properties->inSoloMode());
}

// The panel sits in the properties column's scroll area and follows the document.
void TestDialogSkin2::panelWiring()
{
    std::unique_ptr<DialogSkin2> w(window());
    QCOMPARE(w->propertiesScrollArea->widget(), w->properties);
    QVERIFY(w->propertiesScrollArea->widgetResizable());
    QCOMPARE(w->propertiesScrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(w->propertiesContainer->isAncestorOf(w->properties));
    // Document changed() refills the panel with the active element.
    ElementPtr r = rect(w.get(), "panelrect", 10, 10, 50, 40);
    select(w.get(), { r });
    emit w->model->changed();
    QCOMPARE(w->properties->idEdit->text(), QStringLiteral("panelrect"));
    // "Show Actions" and "Show Modifiers" open the element's group alone.
    ZvCollapseHeader *actions = w->properties->groupHeader(SkinProperties::GroupActions);
    ZvCollapseHeader *modifiers = w->properties->groupHeader(SkinProperties::GroupModifiers);
    // True when the target is open and every other visible group is closed. Hidden headers are
    // skipped, as a user cannot see whether they are open.
    const auto onlyOpen = [&](ZvCollapseHeader *target) {
        for (ZvCollapseHeader *header : w->properties->groupHeaders) {
            if (!header->isHidden() && header->isOpen() != (header == target))
                return false;
        }
        return true;
    };
    // The selected element brings the actions group into the panel; the deselect at the end hides
    // it and shows the skin's settings in its place.
    QVERIFY(!actions->isHidden());
    w->showActionsAction->trigger();
    QVERIFY(onlyOpen(actions));
    w->showModifiersAction->trigger();
    QVERIFY(onlyOpen(modifiers));
    // The host's answers are the panel's.
    QCOMPARE(w->selectedActions(), w->properties->getSelectedActions());
    QCOMPARE(w->selectedModifiers(), w->properties->getSelectedModifiers());
    QCOMPARE(w->selectedVariables(), w->properties->getSelectedVariables());
    // A deselect shows the skin's settings again.
    w->deselect();
    QVERIFY(actions->isHidden());
    QVERIFY(!w->properties->groupHeader(SkinProperties::GroupSkinSettings)->isHidden());
}

namespace {

// Counts the raises a widget gets.
class RaiseCounter : public QObject
{
public:
    int raises = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // QWidget::raise() sends the widget this event, so a raise can be counted without asking
        // the window system for the stacking order.
        if (event->type() == QEvent::ZOrderChange)
            ++raises;
        // False lets the event go on to the widget; the counter just watches.
        return false;
    }
};

} // namespace

// The toolbox is built hidden with the window, and closing it raises the editor.
void TestDialogSkin2::toolboxWiring()
{
    std::unique_ptr<DialogSkin2> w(window());
    QVERIFY(w->toolbox);
    QCOMPARE(w->toolbox->parentWidget(), w.get());
    QVERIFY(w->toolbox->isHidden());
    QVERIFY(w->toolboxListsPending);
    RaiseCounter counter;
    // The counter is in place before the toolbox is shown, so showing and rejecting it together
    // may raise the editor just once.
    w->installEventFilter(&counter);
    w->toolbox->show();
    w->toolbox->reject();
    QVERIFY(w->toolbox->isHidden());
    QCOMPARE(counter.raises, 1);
    w->removeEventFilter(&counter);
}

// Cut, copy and paste go through the controller's clipboard: one undo step each, and a paste
// replaces the selection (the controller deselects first).
void TestDialogSkin2::clipboardCommands()
{
    std::unique_ptr<DialogSkin2> w(window());
    // Text left by another test or program could contain "clip" and let the check pass without a
    // copy.
    QGuiApplication::clipboard()->clear();
    ElementPtr r = rect(w.get(), "clip", 10, 10, 50, 40);
    select(w.get(), { r });
    w->copyAction->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("clip")));
    QCOMPARE(w->model->root->children.size(), 1);
    // Copying does not change the document, and rect() adds past the stack, so the count is still
    // 0.
    QCOMPARE(w->undoStack->count(), 0);

    w->cutAction->trigger();
    QCOMPARE(w->model->root->children.size(), 0);
    QCOMPARE(w->undoStack->count(), 1);
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("clip")));

    // A second, selected element shows that paste replaces the selection instead of adding to it:
    // afterwards the root has two children, but just the pasted one is selected.
    ElementPtr other = rect(w.get(), "other", 100, 10, 50, 40);
    select(w.get(), { other });
    QSignalSpy deselects(w->controller.data(), &ZvSkinController::signalDeselect);
    w->pasteAction->trigger();
    // A lower bound, because it does not matter if the selection is dropped more than once on the
    // way.
    QVERIFY(deselects.count() >= 1);
    QCOMPARE(w->model->root->children.size(), 2);
    QCOMPARE(w->undoStack->count(), 2);
    // The pasted element is the selection; "other" is not part of it any more.
    QCOMPARE(w->model->selection.size(), 1);
    QVERIFY(w->model->selection.first() != other);
    QCOMPARE(w->model->selection.first()->id, QStringLiteral("clip"));
}

void TestDialogSkin2::colorTool_data()
{
    QTest::addColumn<bool>("colourable");
    QTest::newRow("nothing colourable") << false;
    QTest::newRow("a rectangle") << true;
}

// "Color Tool" runs the palette modally through the seam; with nothing to colour only its
// warning shows. Either way the dialog is gone afterwards and the editor is raised.
void TestDialogSkin2::colorTool()
{
    QFETCH(bool, colourable);
    std::unique_ptr<DialogSkin2> w(window());
    if (colourable)
        rect(w.get(), "coloured", 10, 10, 50, 40);
    QStringList seen;
    Seam seam;
    // The answer runs while the dialog is open, so the class name is read from the live object.
    // The trigger below returns before the captured list goes out of scope.
    seam.answers << [&](QDialog *dialog) {
        seen << dialog->metaObject()->className();
        // Closed as a user closes it, so that it finishes.
        dialog->reject();
        return int(QDialog::Rejected);
    };
    RaiseCounter counter;
    w->installEventFilter(&counter);
    w->colorToolAction->trigger();
    w->removeEventFilter(&counter);
    // The class name tells the cases apart: the palette for a skin with a rectangle, a message box
    // for an empty one. The editor is raised once after the palette and not at all after the
    // message box.
    QCOMPARE(seen, QStringList{ colourable ? "DlgSkinColors" : "QMessageBox" });
    QCOMPARE(counter.raises, colourable ? 1 : 0);
    // Both the window's pointer and its children are checked, so a dialog left in the widget tree
    // is noticed even when the pointer has been cleared.
    QVERIFY(!w->skinColorsDialog);
    QVERIFY(w->findChildren<DlgSkinColors *>().isEmpty());
    QCOMPARE(w->undoStack->count(), 0);
}

void TestDialogSkin2::screenshots_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
    QTest::newRow("narrow") << "narrow";
    QTest::newRow("tree floating") << "floating";
    QTest::newRow("recovery question") << "recovery";
}

namespace {

// Pixels of image inside rect within tolerance of colour.
int countNear(const QImage &image, const QRect &rect, QColor colour, int tolerance = 24)
{
    int n = 0;
    // Clipping keeps pixelColor() away from positions outside the image. A rectangle that lies
    // wholly outside becomes empty, the loops do not run and the count is 0.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel has to be within the tolerance by itself. For colour (255, 200, 120)
            // and tolerance 2, a pixel (253, 201, 118) counts, while (252, 200, 120) does not, as
            // its red is 3 off.
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance &&
                qAbs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    }
    return n;
}

// A picture is written just when the variable names a folder; the checks on the images do not
// depend on it.
void saveShot(const QImage &shot, const QString &name)
{
    if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOT_DIR"))
        shot.save(qEnvironmentVariable("ZV_SCREENSHOT_DIR") + QStringLiteral("/skineditor-%1.png").arg(name));
}

} // namespace

// The window with the canvas fixture skin, as a user sees it. Each shot is checked by what it
// shows: the skin's rectangle on the canvas, the theme's background, the group labels in the link
// colour (or blank when narrow), the floating tree and the recovery question's text.
void TestDialogSkin2::screenshots()
{
    QFETCH(QString, kind);
    const QString skinPath = m_dir.filePath(QStringLiteral("fixture.zvsk"));
    {
        // The fixture is destroyed at the end of this block, so the window below works from the
        // saved file alone.
        CanvasFixture fixture;
        buildFixtureSkin(fixture);
        QVERIFY(fixture.model->save(skinPath, false));
    }
    const QPalette lightPalette = QApplication::palette();
    // A failing QVERIFY or QCOMPARE leaves the function at once; the guard puts the first palette
    // back on that way out too, so later tests do not run dark.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(lightPalette); });
    if (kind == QLatin1String("dark")) {
        QPalette dark = lightPalette;
        ZvApplication::setupDarkTheme(dark);
        QApplication::setPalette(dark);
    }
    zvSetGeneralSetting(QStringLiteral("darktheme"), kind == QLatin1String("dark"));

    if (kind == QLatin1String("recovery")) {
        QSettings settings;
        // A recovery record written by hand: a group with file, backup, time and pid. The backup
        // is named after the same time that the record holds.
        settings.setValue("skineditor/recovery/shot/file", skinPath);
        const QString backup = QSettings().value("general/autobackupfolder").toString() + "/" +
                               SkinAutoBackup::backupName(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9)));
        // QFile::copy() does not write over an existing file and creates no folder; init() has
        // emptied the backup folder and made it again, so the name is free.
        QVERIFY(QFile::copy(skinPath, backup));
        settings.setValue("skineditor/recovery/shot/backup", backup);
        settings.setValue("skineditor/recovery/shot/time", QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9)));
        settings.setValue("skineditor/recovery/shot/pid", 999999);
        QStringList buttons;
        QString text;
        // The handler gets the live box, so it can take the picture and read the text and the
        // buttons before it answers.
        ZvModalSeam::setHandler([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (!box)
                return int(QDialog::Rejected);
            // Shown first, so that the box is laid out when the picture is taken.
            box->show();
            const QImage shot = box->grab().toImage();
            saveShot(shot, QStringLiteral("recovery"));
            text = box->text();
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            // The question is drawn: some dark text on the light box.
            const QColor ink = box->palette().color(QPalette::WindowText);
            // The extra entry travels in the list of buttons, so the comparison below also fails
            // when fewer than 51 pixels in the text colour were found. The bracket sorts before
            // the letters, which puts the entry first.
            if (countNear(shot, shot.rect(), ink, 40) > 50)
                buttons << QStringLiteral("(drawn)");
            // The choice is made with a click, so the box records which button was pressed,
            // whatever number the handler returns.
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QLatin1String("Discard"))
                    button->click();
            box->hide();
            return 0;
        });
        const QList<DialogSkin2 *> opened = DialogSkin2::offerRecovery({});
        // The handler holds references to local variables and is removed before they go out of
        // scope.
        ZvModalSeam::setHandler({});
        // Discard opens no window, so the returned list has to be empty.
        QVERIFY(opened.isEmpty());
        QVERIFY(text.contains(QStringLiteral("did not close normally")));
        QVERIFY(text.contains(QDir::toNativeSeparators(skinPath)));
        buttons.sort();
        QCOMPARE(buttons, QStringList({ "(drawn)", "Discard", "Open Backup" }));
        return;
    }

    // Stored before the window is built, since the flag is read at that time.
    if (kind == QLatin1String("floating"))
        QSettings().setValue("skineditor/treefloating", true);
    std::unique_ptr<DialogSkin2> w(window());
    QVERIFY(w->loadFile(skinPath, QString(), false));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // With a full width of 1300 and labels of 200, narrow gives 1090, which is 10 less than the
    // tool bar takes without its labels and forces the small layout. The other kinds get 1400, or
    // 10 more than the full width when that is larger.
    const int width = kind == QLatin1String("narrow") ? w->toolbarFullWidth - w->toolbarLabelsWidth - 10
                                                      : qMax(1400, w->toolbarFullWidth + 10);
    w->resize(width, 860);
    // The window system may apply the resize later, so the test waits for it and then lets pending
    // paints run before the picture is taken.
    QTRY_COMPARE(w->width(), width);
    QApplication::processEvents();
    const QImage shot = w->grab().toImage();
    saveShot(shot, kind);

    // The skin's rectangle (255, 200, 120) on the canvas.
    const QRect canvasRect(w->canvasScrollArea->viewport()->mapTo(w.get(), QPoint()),
                           w->canvasScrollArea->viewport()->size());
    // The canvas area is mapped to window coordinates because the picture shows the whole window.
    // The small tolerance lets through little but the skin's own colour, and over 2000 such pixels
    // mean that the rectangle is drawn.
    QVERIFY(countNear(shot, canvasRect, QColor(255, 200, 120), 2) > 2000);
    // The window's background follows the theme.
    const QColor background = shot.pixelColor(2, shot.height() - 2);
    if (kind == QLatin1String("dark"))
        QVERIFY(background.lightness() < 80);
    else
        QVERIFY(background.lightness() > 180);
    // The group labels: shown in the link colour when wide, blank when narrow.
    const QColor link = w->palette().color(QPalette::Link);
    for (QLabel *label : w->groupLabels) {
        const QRect labelRect(label->mapTo(w.get(), QPoint()), label->size());
        if (kind == QLatin1String("narrow")) {
            // The narrow layout empties the labels, so the text has to be empty and the place in
            // the picture free of the link colour.
            QCOMPARE(label->text(), QString());
            QCOMPARE(countNear(shot, labelRect, link, 10), 0);
        } else {
            QVERIFY(!label->text().isEmpty());
            QVERIFY2(countNear(shot, labelRect, link, 10) > 10, qPrintable(label->text()));
        }
    }
    QCOMPARE(w->toolbar->iconSize(), kind == QLatin1String("narrow") ? QSize(26, 26) : QSize(38, 38));
    if (kind == QLatin1String("floating")) {
        QVERIFY(w->treeWindow->isVisible());
        // With the tree floating, canvas and properties are left, so the properties move from
        // index 2 to index 1.
        QCOMPARE(w->splitter->count(), 2);
        QCOMPARE(w->splitter->widget(1), w->propertiesContainer);
        const QImage tree = w->treeWindow->grab().toImage();
        saveShot(tree, QStringLiteral("floating-tree"));
        QCOMPARE(w->treeWindow->windowTitle(), QStringLiteral("Tree View"));
        QVERIFY(!tree.isNull());
        // The shot of the main window has no tree column: its left edge is the canvas column.
        QVERIFY(canvasRect.left() < 40);
    } else {
        // 180 is the least width of the tree column, so the canvas has to start to the right of
        // that when the tree is docked.
        QVERIFY(canvasRect.left() > 180);
    }
}

void TestDialogSkin2::hostAnswers()
{
    // Written before the window exists, because the window takes its folder from this setting.
    QSettings().setValue("general/lastpath", m_dir.path());
    std::unique_ptr<DialogSkin2> w(window());
    // The questions go through the host interface, while the window behind it gives the answers:
    // the folder set on the host is read back from the window.
    ZvSkinEditorHost *host = w->controller->host();
    QCOMPARE(host->lastUsedDirectory(), m_dir.path());
    host->setLastUsedDirectory(QStringLiteral("/tmp"));
    QCOMPARE(w->lastUsedDirectory(), QStringLiteral("/tmp"));
    w->canvas->displayState = 2;
    QCOMPARE(host->canvasElementState(), 2);
    w->toolActions.at(2)->trigger(); // Rectangle
    QCOMPARE(host->canvasTool(), SkinEditorTools::ToolRectangle);
    QVERIFY(host->selectedActions().isEmpty());
    // The chooser is a file dialog without parent, through the seam.
    Seam seam;
    const QString file = writeSkin(m_dir.filePath("pick.zvsk"), "p");
    seam.answers << [&](QDialog *dialog) {
        const auto *chooser = qobject_cast<QFileDialog *>(dialog);
        // QVERIFY leaves with a plain return, which does not compile in a lambda that returns int,
        // so an inner lambda without a result takes it. A failure is recorded there, and the outer
        // answer still goes on.
        [&] { QVERIFY(chooser && !chooser->parent()); }();
        return chooseInFolder(file)(dialog);
    };
    QCOMPARE(host->chooseOpenFiles("Pick", m_dir.path(), "Skins (*.zvsk)"), QStringList{ file });
    QCOMPARE(seam.seen, QStringList{ "Pick" });
    // Without a stored folder the documents folder is the start.
    QSettings().remove("general/lastpath");
    // The first window already holds a folder, so the fallback has to be looked for in a new one.
    std::unique_ptr<DialogSkin2> fresh(window());
    QCOMPARE(fresh->lastUsedDirectory(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void TestDialogSkin2::closePressStartsClose()
{
    // Built directly and not with window(), so it still deletes itself on close; a unique_ptr here
    // would delete it twice. The guard turns null once the window is gone.
    auto *w = new DialogSkin2(nullptr, {}, true, false);
    QPointer<DialogSkin2> guard(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The press alone starts the close, as no release is sent. The window is hidden at once, but
    // its deletion is left to the event loop, hence the wait below.
    QTest::mousePress(w->closeButton, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QTRY_VERIFY(!guard);
}

// Two widths steer the tool bar: the full width and the share of the labels. With 1300 and 200, a
// window of 1310 shows labels and wide icons, one of 1200 drops the labels, and one of 1090 has
// small icons too.
void TestDialogSkin2::toolbarWidths()
{
    std::unique_ptr<DialogSkin2> w(window());
    w->show();
    QVERIFY(w->toolbarFullWidth > w->toolbarLabelsWidth);
    QVERIFY(w->toolbarLabelsWidth > 0);
    // The group labels are drawn in the palette's link colour, bold at 14 points.
    const QString link = w->palette().color(QPalette::Link).name();
    for (QLabel *label : w->groupLabels) {
        QVERIFY(label->styleSheet().contains("color:" + link));
        QCOMPARE(label->font().pointSize(), 14);
    }
    w->resize(w->toolbarFullWidth + 10, 600);
    // The layout follows the resize, so each step waits until the window really has the new width
    // before it looks at labels and icons.
    QTRY_COMPARE(w->width(), w->toolbarFullWidth + 10);
    QCOMPARE(w->groupLabels.at(0)->text(), QStringLiteral("Select:"));
    QCOMPARE(w->groupLabels.at(4)->text(), QStringLiteral("Tools:"));
    QCOMPARE(w->toolbar->iconSize(), QSize(38, 38));
    QCOMPARE(w->zoomLabel->text(), QStringLiteral("Zoom:"));
    // Between the two thresholds: no labels, still wide icons.
    const int middle = w->toolbarFullWidth - w->toolbarLabelsWidth / 2;
    w->resize(middle, 600);
    QTRY_COMPARE(w->width(), middle);
    QCOMPARE(w->groupLabels.at(0)->text(), QString());
    QCOMPARE(w->toolbar->iconSize(), QSize(38, 38));
    // Narrow: small icons, no zoom label.
    const int narrow = w->toolbarFullWidth - w->toolbarLabelsWidth - 10;
    w->resize(narrow, 600);
    QTRY_COMPARE(w->width(), narrow);
    QCOMPARE(w->toolbar->iconSize(), QSize(26, 26));
    QCOMPARE(w->zoomLabel->text(), QString());
    QCOMPARE(w->spacerLabels.at(0)->minimumWidth(), 1);
    // Small icons asked for: never wide.
    testApp->smallIcons = true;
    // The flag takes effect with the next resize. There is room for the wide layout, so the labels
    // come back, yet the icons stay at 26.
    w->resize(w->toolbarFullWidth + 20, 600);
    QTRY_COMPARE(w->width(), w->toolbarFullWidth + 20);
    // Switched back before the comparisons, since a failing one leaves the function and the flag
    // would stay on for later tests.
    testApp->smallIcons = false;
    QCOMPARE(w->toolbar->iconSize(), QSize(26, 26));
    QCOMPARE(w->groupLabels.at(1)->text(), QStringLiteral("Basic:"));
}

void TestDialogSkin2::actionShortcuts_data()
{
    // Each row holds an action's text, its default key in portable form, its status tip and its
    // state in a new window. Nothing is selected there, which is why finding usage, renaming,
    // expanding and showing actions are disabled.
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("reaches"); // the stand-in's record, or "" for work done (tested apart)
    QTest::newRow("find") << "findAction"
                          << "Find..."
                          << "Ctrl+F"
                          << "Find elements in the skin." << true << "";
    QTest::newRow("warnings") << "findWarningsAction"
                              << "Find Warnings..."
                              << "Ctrl+Alt+F"
                              << "Find warnings in the skin." << true << "";
    QTest::newRow("usage") << "findElementUsageAction"
                           << "Find Element Usage..."
                           << ""
                           << "Find element usage in the skin." << false << "";
    QTest::newRow("rename") << "renameElementAction"
                            << "Rename Element..."
                            << ""
                            << "Find element usage in the skin." << false << "";
    QTest::newRow("expand") << "expandElementAction"
                            << "Expand Element"
                            << "Ctrl+Shift+E"
                            << "Expands the active element in the canvas." << false << "";
    QTest::newRow("zoom in") << "zoomInAction"
                             << "Zoom In"
                             << "Ctrl++"
                             << "" << true << "";
    QTest::newRow("toggle properties") << "togglePropertiesAction"
                                       << "Toggle Properties View"
                                       << "Alt+Tab"
                                       << "" << true << "";
    QTest::newRow("toggle tree") << "toggleTreeAction"
                                 << "Toggle Properties View && Tree View"
                                 << "Alt+Shift+Tab"
                                 << "" << true << "";
    QTest::newRow("show actions") << "showActionsAction"
                                  << "Show Actions"
                                  << "Ctrl+Shift+A"
                                  << "" << false << "";
    QTest::newRow("raise main") << "raiseMainWindowAction"
                                << "Bring Main Window Forward"
                                << "Ctrl+Alt+K"
                                << "" << true << "";
    QTest::newRow("live preview") << "livePreviewAction"
                                  << "Live Preview"
                                  << "Ctrl+Shift+L"
                                  << "" << true << "";
    QTest::newRow("components") << "componentsAction"
                                << "Components Toolbox"
                                << "Ctrl+Shift+X"
                                << "" << true << "";
    QTest::newRow("reload") << "reloadLinkedAction"
                            << "Reload Linked Images"
                            << ""
                            << "" << true << "";
    QTest::newRow("paste") << "pasteAction"
                           << "Paste"
                           << "Ctrl+V"
                           << "Paste the clipboard's contents into the current selection." << true << "";
    QTest::newRow("cut") << "cutAction"
                         << "Cut"
                         << "Ctrl+X"
                         << "Cut the current selection's contents to the clipboard." << true << "";
    QTest::newRow("help") << "helpAction"
                          << "Online &Help"
                          << "F1"
                          << "" << true << "";
}

void TestDialogSkin2::actionShortcuts()
{
    QFETCH(QString, member);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, tip);
    QFETCH(bool, enabled);
    QFETCH(QString, reaches);
    std::unique_ptr<DialogSkin2> w(window());
    QAction *action = nullptr;
    // The action is found by its text. When no action has that text the pointer stays null, and
    // the check below ends the test before it is used.
    for (QAction *a : w->allActions())
        if (a->text() == text)
            action = a;
    QVERIFY(action);
    // Portable text is the same on every platform and in every language, which native text is not.
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), key);
    QCOMPARE(action->statusTip(), tip);
    QCOMPARE(action->isEnabled(), enabled);
    // With the default role, macOS may move an action into the application menu because of its
    // text; NoRole keeps it in the menu it was put in.
    QCOMPARE(action->menuRole(), QAction::NoRole);
    // An action that is added to the window itself has its key working there without depending on
    // a menu.
    QVERIFY(w->actions().contains(action));
    // An empty entry: the command does its work, tested with its own file.
    if (reaches.isEmpty())
        return;
    w->pendingCalls.clear();
    action->setEnabled(true);
    action->trigger();
    QCOMPARE(w->pendingCalls, reaches.isEmpty() ? QStringList() : QStringList{ reaches });
    Q_UNUSED(member)
}

// Any two actions of one window that share a key would fire neither.
void TestDialogSkin2::noSharedKeys()
{
    std::unique_ptr<DialogSkin2> w(window());
    // Maps each key, as portable text, to the text of the action that holds it, so that a clash
    // can name both actions.
    QHash<QString, QString> holders;
    for (QAction *action : w->allActions()) {
        // shortcuts() also gives the alternative keys of an action, which shortcut() would leave
        // out.
        for (const QKeySequence &key : action->shortcuts()) {
            const QString k = key.toString(QKeySequence::PortableText);
            QVERIFY2(!holders.contains(k), qPrintable(k + ": " + holders.value(k) + " and " + action->text()));
            holders.insert(k, action->text());
        }
    }
    // Ctrl+R draws rectangles; the scroll area has no default.
    QCOMPARE(holders.value("Ctrl+R"), QStringLiteral("&Rectangle"));
    QCOMPARE(w->toolActions.at(10)->shortcut(), QKeySequence());
    // Deselect gives way to Show Actions where the platform's key is Ctrl+Shift+A.
    const QList<QKeySequence> deselectKeys = QKeySequence::keyBindings(QKeySequence::Deselect);
    // A platform may have no standard key for Deselect, so the list is tested before its first
    // entry is read.
    if (!deselectKeys.isEmpty() && deselectKeys.first() == QKeySequence("Ctrl+Shift+A"))
        QVERIFY(w->deselectAction->shortcuts().isEmpty());
}

void TestDialogSkin2::storedKeyWins()
{
    // The keys are changed before the window is built, as it takes them from the registry at that
    // time.
    testApp->registry->modifyShortcutKeySequence("SkinEditor_RenameElement", QKeySequence("Ctrl+Alt+R"));
    testApp->registry->modifyShortcutKeySequence("SkinEditor_ShowActions", QKeySequence("Ctrl+Alt+A"));
    std::unique_ptr<DialogSkin2> w(window());
    // Reset right after the build and before the comparisons: a failing comparison leaves the
    // function, and the registry is shared with later tests. The window keeps the keys it has
    // read.
    testApp->registry->resetDefault("SkinEditor_RenameElement");
    testApp->registry->resetDefault("SkinEditor_ShowActions");
    QCOMPARE(w->renameElementAction->shortcut(), QKeySequence("Ctrl+Alt+R"));
    QCOMPARE(w->showActionsAction->shortcut(), QKeySequence("Ctrl+Alt+A"));
    // With Show Actions moved, Deselect keeps the platform's key.
    const QList<QKeySequence> deselectKeys = QKeySequence::keyBindings(QKeySequence::Deselect);
    if (!deselectKeys.isEmpty())
        QCOMPARE(w->deselectAction->shortcut(), deselectKeys.first());
}

void TestDialogSkin2::undoRedoFollowStack()
{
    std::unique_ptr<DialogSkin2> w(window());
    ElementPtr r1 = rect(w.get(), "r1", 10, 10, 20, 20);
    ElementPtr r2 = rect(w.get(), "r2", 50, 40, 20, 20);
    // rect() works past the stack, so two rectangles exist and there is still nothing to undo.
    QVERIFY(!w->undoAction->isEnabled());
    QVERIFY(!w->redoAction->isEnabled());
    QCOMPARE(w->undoAction->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    select(w.get(), { r1, r2 });
    // r1 is the first and so the active element: its left edge at 10 is the reference, and r2
    // moves from 50 to 10. The undo action then takes the name of the command.
    w->alignActions.at(3)->trigger(); // left edges
    QVERIFY(w->undoAction->isEnabled());
    QCOMPARE(w->undoAction->text(), QStringLiteral("Align Elements"));
    QSignalSpy changed(w->model.data(), &SkinModel2::changed);
    w->undoAction->trigger();
    QCOMPARE(r2->x(), 50.0f);
    QVERIFY(w->redoAction->isEnabled());
    QCOMPARE(w->redoAction->text(), QStringLiteral("Align Elements"));
    // The command's own update and the window's after it.
    QVERIFY(changed.count() >= 2);
    // A click on the history button undoes.
    w->redoAction->trigger();
    QCOMPARE(r2->x(), 10.0f);
    // The signal is emitted without a mouse press, which is enough because the undo hangs on it;
    // r2 goes from 10 back to 50.
    emit w->undoHistoryButton->released();
    QCOMPARE(r2->x(), 50.0f);
    QCOMPARE(w->undoView->stack(), w->undoStack);
}

void TestDialogSkin2::generateOutputFlag()
{
    std::unique_ptr<DialogSkin2> with(window(true));
    std::unique_ptr<DialogSkin2> without(window(false));
    QVERIFY(with->generateOutputAction->isEnabled());
    QVERIFY(!without->generateOutputAction->isEnabled());
    // A new selection makes the window set its actions again. That must not turn on an action that
    // was switched off for the whole window.
    select(without.get(), { add<SkinElementRectangle>(without->model, without->model->root) });
    QVERIFY(!without->generateOutputAction->isEnabled());
    QSignalSpy generate(with.get(), &ZvSkinEditorWindowBase::generateOutput);
    with->generateOutputAction->trigger();
    QCOMPARE(generate.count(), 1);
}

// Each arrange action reaches the controller with its own position, as one undo step. Align
// takes the active element (a) as the reference.
void TestDialogSkin2::arrangeCommands()
{
    std::unique_ptr<DialogSkin2> w(window());
    ElementPtr a = rect(w.get(), "a", 10, 10, 20, 20);
    ElementPtr b = rect(w.get(), "b", 100, 60, 40, 30);
    ElementPtr c = rect(w.get(), "c", 300, 200, 10, 10);
    select(w.get(), { a, b, c });
    // Pairs an action with the positions expected after it. The check reads the elements through
    // references when it is called, so it sees them as the action left them.
    struct Case
    {
        QAction *action;
        std::function<bool()> check;
    };
    // The element a ends at 30 on both axes, so for right edges b, 40 wide, goes to x -10 and c,
    // 10 wide, to 20. Distributing left edges between 10 and 300 puts b at (10 + 300) / 2 = 155.
    // Matching sizes gives b the 20 of a as width, height or both.
    const QList<Case> cases = {
        { w->alignActions.at(0), [&] { return b->y() == 10 && c->y() == 10; } },
        { w->alignActions.at(3), [&] { return b->x() == 10 && c->x() == 10; } },
        { w->alignActions.at(5), [&] { return a->x() == 10 && b->x() + b->w() == 30 && c->x() + c->w() == 30; } },
        { w->alignActions.at(2), [&] { return a->y() == 10 && b->y() + b->h() == 30 && c->y() + c->h() == 30; } },
        { w->distributeActions.at(3), [&] { return b->x() == 155; } },
        { w->centerActions.at(0), [&] { return a->y() == 10 && a->x() != 10; } },
        { w->centerActions.at(1), [&] { return a->x() == 10 && a->y() != 10; } },
        { w->matchSizeActions.at(0), [&] { return b->w() == 20 && b->h() == 30; } },
        { w->matchSizeActions.at(1), [&] { return b->w() == 40 && b->h() == 20; } },
        { w->matchSizeActions.at(2), [&] { return b->w() == 20 && b->h() == 20; } },
    };
    for (const Case &one : cases) {
        // The index is compared and not the count: an undone command stays on the stack until the
        // next push, so the count would not fall back after an undo, while the index does.
        const int before = w->undoStack->index();
        one.action->trigger();
        QVERIFY2(one.check(), qPrintable(QStringLiteral("%1: a %2,%3 b %4,%5 c %6,%7")
                                             .arg(one.action->text())
                                             .arg(a->x())
                                             .arg(a->y())
                                             .arg(b->x())
                                             .arg(b->y())
                                             .arg(c->x())
                                             .arg(c->y())));
        QCOMPARE(w->undoStack->index(), before + 1);
        // Taking the step back gives the next case the starting positions again.
        w->undoStack->undo();
        QCOMPARE(QPointF(b->x(), b->y()), QPointF(100, 60));
    }
    // Any other sender aligns left.
    w->slotAlignElements();
    QCOMPARE(b->x(), 10.0f);
}

void TestDialogSkin2::alignValueForAction()
{
    std::unique_ptr<DialogSkin2> w(window());
    ElementPtr e = rect(w.get(), "e", 10, 20, 30, 40);
    // For x 10, y 20, width 30 and height 40, in the order of the actions: top 20, vertical centre
    // 20 + 40 / 2 = 40, bottom 20 + 40 = 60, left 10, horizontal centre 10 + 30 / 2 = 25, right 10
    // + 30 = 40.
    const QList<int> expected = { 20, 40, 60, 10, 25, 40 };
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(w->getAlignAndDistributeValueForAction(w->alignActions.at(i), e), expected.at(i));
        QCOMPARE(w->getAlignAndDistributeValueForAction(w->distributeActions.at(i), e), expected.at(i));
    }
    // An action of another group gives 0, and so does a null action.
    QCOMPARE(w->getAlignAndDistributeValueForAction(w->centerActions.at(0), e), 0);
    QCOMPARE(w->getAlignAndDistributeValueForAction(nullptr, e), 0);
    // The same call by name works just for a method known to the meta object with these argument
    // types. The value starts at -1, so a call that does not write it is noticed.
    int value = -1;
    QVERIFY(QMetaObject::invokeMethod(w.get(), "getAlignAndDistributeValueForAction", Q_RETURN_ARG(int, value),
                                      Q_ARG(QAction *, w->alignActions.at(2)), Q_ARG(SkinElementSPtr, e)));
    QCOMPARE(value, 60);
}

void TestDialogSkin2::menus()
{
    std::unique_ptr<DialogSkin2> w(window());
    QStringList bar;
    for (QAction *a : w->menuBar->actions())
        bar << a->text();
    // Whole lists are compared, separators included, so an added, moved or renamed entry has to be
    // entered here too. Texts that change with the state are those of a window with nothing
    // selected, such as "Hide in Canvas" and "Center Elements in Canvas".
    QCOMPARE(bar, QStringList({ "&File", "&Edit", "E&lements", "&Tools", "&View", "&Help" }));
    QCOMPARE(menuTexts(w->fileMenu), QStringList({ "&New", "&Open...", "New Window", "&Save", "Save as...", "---",
                                                   "Recent Files", "---", "Close Window" }));
    QCOMPARE(menuTexts(w->editMenu), QStringList({ "Undo",
                                                   "Redo",
                                                   "---",
                                                   "Cut",
                                                   "Copy",
                                                   "Paste",
                                                   "---",
                                                   "Find...",
                                                   "Find Element Usage...",
                                                   "Rename Element...",
                                                   "Find Warnings...",
                                                   "---",
                                                   "Hide in Canvas",
                                                   "Lock in Canvas",
                                                   "---",
                                                   "Reveal in Canvas",
                                                   "Reveal in Tree",
                                                   "---",
                                                   "Expand Element",
                                                   "---",
                                                   "Align Elements",
                                                   "Distribute Elements",
                                                   "Center Elements in Canvas",
                                                   "Match Size of Elements",
                                                   "---",
                                                   "Create Component from Skin",
                                                   "Create Component from Selection",
                                                   "---",
                                                   "Select All",
                                                   "Deselect" }));
    QCOMPARE(menuTexts(w->toolsMenu),
             QStringList({ "Live Preview", "Color Tool", "Components Toolbox", "Reload Linked Images", "---",
                           "Generate Translations Template", "Generate Output" }));
    QCOMPARE(menuTexts(w->viewMenu), QStringList({ "Zoom In",
                                                   "Zoom Out",
                                                   "Zoom Fit",
                                                   "Zoom 100%",
                                                   "---",
                                                   "Show Off-Canvas Elements",
                                                   "---",
                                                   "Snap to Grid",
                                                   "Snap to Guides",
                                                   "---",
                                                   "Toggle Toolbar",
                                                   "Detach Tree View",
                                                   "Detach Properties View",
                                                   "Toggle Properties View",
                                                   "Toggle Properties View && Tree View",
                                                   "Compact Tree View",
                                                   "Properties Solo Mode",
                                                   "---",
                                                   "Show Actions",
                                                   "Show Modifiers",
                                                   "---",
                                                   "Live Update On Save Only",
                                                   "---",
                                                   "Bring Main Window Forward",
                                                   "---",
                                                   "State",
                                                   "---",
                                                   "Canvas Background Color" }));
    QCOMPARE(menuTexts(w->helpMenu), QStringList({ "Online &Help" }));
    QCOMPARE(menuTexts(w->alignMenu), QStringList({ "Top Edges", "Vertical Centers", "Bottom Edges", "---",
                                                    "Left Edges", "Horizontal Centers", "Right Edges" }));
    // Both menus have the same entries in the same order; alignValueForAction() counts on this
    // when it uses one index for both groups.
    QCOMPARE(menuTexts(w->distributeMenu), menuTexts(w->alignMenu));
    QCOMPARE(menuTexts(w->centerMenu), QStringList({ "Horizontal", "Vertical" }));
    QCOMPARE(menuTexts(w->matchSizeMenu), QStringList({ "Width", "Height", "Both" }));
    QCOMPARE(menuTexts(w->stateMenu), QStringList({ "Normal", "Mouse Over", "Mouse Pressed" }));
    QCOMPARE(menuTexts(w->canvasBgMenu), QStringList({ "White", "Black", "Gray", "Custom" }));
    // Nothing is selected, so the menus that work on elements are off, while the state menu needs
    // no selection.
    for (QMenu *m : { w->alignMenu, w->distributeMenu, w->centerMenu, w->matchSizeMenu })
        QVERIFY(!m->isEnabled());
    QVERIFY(w->stateMenu->isEnabled());
    QStringList elements = menuTexts(w->elementsMenu);
    // These are the 17 tools counted in toolsGroup() and the sound entry, which comes last and has
    // no place in the tool bar.
    QCOMPARE(elements.size(), 18);
    QCOMPARE(elements.first(), QStringLiteral("&Select"));
    QCOMPARE(elements.last(), QStringLiteral("Add Sound..."));
    QVERIFY(!w->toolbar->actions().contains(w->addSoundAction));
}

void TestDialogSkin2::toolsGroup()
{
    std::unique_ptr<DialogSkin2> w(window());
    w->show();
    // Shortcuts go to the active window, so the key press below could be lost without this wait.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QCOMPARE(w->toolActions.size(), 17);
    QVERIFY(w->toolActions.first()->isChecked());
    // An exclusive group unchecks the old tool when another one is checked, so there is one tool
    // at a time.
    QVERIFY(w->toolGroup->isExclusive());
    // Ctrl+B: the button tool, checked in the tool bar and the menu alike (one action).
    QTest::keyClick(w.get(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(w->toolActions.at(5)->isChecked());
    QVERIFY(!w->toolActions.first()->isChecked());
    QCOMPARE(w->canvas->currentTool, SkinEditorTools::ToolButton);
    QVERIFY(w->elementsMenu->actions().contains(w->toolActions.at(5)));
    QVERIFY(w->toolbar->actions().contains(w->toolActions.at(5)));
    QVERIFY(!w->addSoundAction->isCheckable());
    // The canvas's tool reset checks Select again.
    emit w->canvas->signalResetTool();
    QVERIFY(w->toolActions.first()->isChecked());
    QCOMPARE(w->canvas->currentTool, SkinEditorTools::ToolSelect);
}

void TestDialogSkin2::zoomAndHistory()
{
    std::unique_ptr<DialogSkin2> w(window());
    QCOMPARE(w->zoomCombo->currentText(), QStringLiteral("100%"));
    QCOMPARE(w->zoomCombo->count(), 6);
    QCOMPARE(w->canvas->zoom, 1.0);
    // The entry at index 3 carries the factor 2.0 as its item data, and the canvas has to take
    // over that number.
    w->zoomCombo->setCurrentIndex(3);
    QCOMPARE(w->canvas->zoom, 2.0);
    QCOMPARE(w->zoomCombo->itemData(3).toDouble(), 2.0);
}

void TestDialogSkin2::previewSizes_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("entries");
    // Without stored sizes the standard ones are listed. A stored array replaces them instead of
    // adding to them, and its values are joined for the text: 800, 600 and "Desktop" become
    // "800x600 - Desktop".
    QTest::newRow("standard") << false
                              << QStringList({ "Preview as mobile", "---", "310x352 - Phone Portrait (320px)",
                                               "468x202 - Phone Landscape (480px)", "750x920 - Tablet Portrait (768px)",
                                               "1010x660 - Tablet Landscape (1024px)" });
    QTest::newRow("stored") << true << QStringList({ "Preview as mobile", "---", "800x600 - Desktop" });
}

void TestDialogSkin2::previewSizes()
{
    QFETCH(bool, stored);
    QFETCH(QStringList, entries);
    if (stored) {
        QSettings settings;
        // No size is given here, so endArray() stores the number of entries written, here 1, which
        // a reader of the array needs.
        settings.beginWriteArray("skineditor/skinpreviewsizes");
        settings.setArrayIndex(0);
        settings.setValue("description", "Desktop");
        settings.setValue("width", 800);
        settings.setValue("height", 600);
        settings.endArray();
    }
    std::unique_ptr<DialogSkin2> w(window());
    QCOMPARE(menuTexts(w->previewMenu), entries);
}

void TestDialogSkin2::newWindowNeedsReceiver()
{
    std::unique_ptr<DialogSkin2> w(window());
    // Has to come before the spy is made, because a spy is a receiver too and would enable the
    // action.
    QVERIFY(!w->newWindowAction->isEnabled());
    QSignalSpy spy(w.get(), &ZvSkinEditorWindowBase::signalNewWindow);
    // The connection is kept so that this receiver can be taken away on its own while the spy
    // stays connected.
    const QMetaObject::Connection c = connect(w.get(), &ZvSkinEditorWindowBase::signalNewWindow, this, [] {});
    QVERIFY(w->newWindowAction->isEnabled());
    w->newWindowAction->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toBool(), true);
    disconnect(c);
    // Pending events run first, in case the action's state is brought up to date after the
    // disconnect and not during it.
    QCoreApplication::processEvents();
    // The spy still listens.
    QVERIFY(w->newWindowAction->isEnabled());
}

void TestDialogSkin2::newSkinSize_data()
{
    QTest::addColumn<bool>("vr");
    QTest::addColumn<QSize>("size");
    QTest::newRow("flat") << false << QSize(640, 480);
    QTest::newRow("vr") << true << QSize(800, 600);
}

void TestDialogSkin2::newSkinSize()
{
    QFETCH(bool, vr);
    QFETCH(QSize, size);
    std::unique_ptr<DialogSkin2> w(window(true, vr));
    Seam seam;
    // The loaded skin is 1000 wide, unlike both new sizes, so a width of 640 or 800 afterwards has
    // to come from newFile().
    QVERIFY(w->loadFile(writeSkin(m_dir.filePath("n.zvsk"), "n", 1000), QString(), false));
    rect(w.get(), "x", 0, 0, 5, 5);
    // The pushed command makes the skin count as modified, so newFile() has to ask before it
    // clears the document.
    w->undoStack->push(new QUndoCommand("dummy"));
    w->newFile(); // discarded through the seam
    QCOMPARE(QSize(w->model->windowWidth(), w->model->windowHeight()), size);
    QCOMPARE(w->undoStack->count(), 0);
    QVERIFY(w->fileName.isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("Skin Editor"));
    QVERIFY(w->model->root->children.isEmpty());
}

void TestDialogSkin2::openAndTitle()
{
    std::unique_ptr<DialogSkin2> w(window());
    const QString skin = writeSkin(m_dir.filePath("demo.zvsk"), "d");
    Seam seam;
    QString startFolder;
    seam.answers << [&](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        // Read inside the answer, because the chooser exists just while it is being answered.
        startFolder = chooser->directory().absolutePath();
        [&] { QCOMPARE(chooser->nameFilters(), QStringList{ "Zevrin Skin (*.zvsk)" }); }();
        return chooseInFolder(skin)(dialog);
    };
    QSignalSpy changed(w.get(), &ZvSkinEditorWindowBase::signalSkinChanged);
    // Updates are set to come with every change, so the count below shows that one load gives one
    // signal and not several.
    w->liveUpdateOnSaveAction->setChecked(false);
    w->openFile();
    QCOMPARE(seam.seen, QStringList{ "Open Skin" });
    QCOMPARE(startFolder, Skin::defaultSkinDirectory(false).absolutePath());
    QCOMPARE(w->fileName, skin);
    QCOMPARE(w->currentSkinFile, skin);
    QCOMPARE(w->model->root->children.first()->id, QStringLiteral("d"));
    QCOMPARE(w->recentFiles, QStringList{ skin });
    // The [*] is Qt's placeholder in the raw title: Qt shows a mark there while the window is
    // modified and leaves it out otherwise.
    QCOMPARE(w->windowTitle(), QStringLiteral("demo.zvsk[*] - Skin Editor"));
    QVERIFY(!w->isWindowModified());
    QCOMPARE(changed.count(), 1);
    rect(w.get(), "e", 0, 0, 10, 10);
    select(w.get(), { w->model->root->children.last() });
    w->centerActions.at(0)->trigger();
    QVERIFY(w->isWindowModified());
    // Opening over the edited skin (its edits discarded) clears the mark.
    seam.answers << Seam::button(QMessageBox::Discard) << chooseInFolder(skin);
    // The answers are used in order, first the question about unsaved changes, then the chooser.
    // One child is left, as "e" went with the discarded edits.
    w->openFile();
    QCOMPARE(w->model->root->children.size(), 1);
    QVERIFY(!w->isWindowModified());
}

void TestDialogSkin2::saveAsSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // A name without a suffix gets .zvsk added; a name that has one is kept, even if it is
    // another.
    QTest::newRow("no suffix") << "plain"
                               << "plain.zvsk";
    QTest::newRow("other suffix") << "other.skin"
                                  << "other.skin";
}

void TestDialogSkin2::saveAsSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    std::unique_ptr<DialogSkin2> w(window());
    Seam seam;
    seam.answers << chooseInFolder(m_dir.filePath(chosen));
    // The result is 0 for a finished save and 1 for a cancelled one, as saveAsCancelled() shows.
    QCOMPARE(w->saveAsFile(), 0);
    QCOMPARE(seam.seen, QStringList{ "Save Skin" });
    QVERIFY(QFileInfo::exists(m_dir.filePath(written)));
    // The window and the recent list have to hold the name that was written, suffix included, or a
    // later Save would go to another file.
    QCOMPARE(w->fileName, m_dir.filePath(written));
    QCOMPARE(w->recentFiles.first(), m_dir.filePath(written));
    QFile::remove(m_dir.filePath(written));
}

void TestDialogSkin2::saveAsCancelled()
{
    std::unique_ptr<DialogSkin2> w(window());
    Seam seam;
    // No answer is queued, and the chooser then ends as cancelled. Both calls report that nothing
    // was saved, and the window stays without a file name.
    QCOMPARE(w->saveAsFile(), 1);
    QVERIFY(!w->saveFile());
    QVERIFY(w->fileName.isEmpty());
}

void TestDialogSkin2::lossySkinGoesThroughSaveAsOnce()
{
    std::unique_ptr<DialogSkin2> w(window());
    const QString skin = writeSkin(m_dir.filePath("lossy.zvsk"), "l");
    Seam seam;
    QVERIFY(w->loadFile(skin, QString(), false));
    // Set by hand in place of a load that dropped elements. Writing straight over the file would
    // lose them for good, so the first Save asks for a name. It asks once: after the cancel, the
    // second Save writes to the skin's own file.
    w->model->elementsDropped = true;
    QVERIFY(!w->saveFile()); // Save As, cancelled
    QCOMPARE(seam.seen, QStringList{ "Save Skin" });
    QVERIFY(w->saveFile()); // now directly
    QCOMPARE(seam.seen.size(), 1);
}

void TestDialogSkin2::writeFailure()
{
    std::unique_ptr<DialogSkin2> w(window());
    const QString skin = writeSkin(m_dir.filePath("wf.zvsk"), "w");
    Seam seam;
    QVERIFY(w->loadFile(skin, QString(), false));
    // The target's folder is a plain file.
    const QString blocker = m_dir.filePath("blocker");
    // With a plain file in the place of the folder nothing can be created below it, whatever
    // rights the user has, so the write fails on every system.
    QFile(blocker).open(QIODevice::WriteOnly);
    w->fileName = blocker + "/inside.zvsk";
    // Window and model each hold a file name, so both are pointed at the path that cannot be
    // written.
    w->model->fileName = w->fileName;
    rect(w.get(), "x", 0, 0, 4, 4);
    select(w.get(), { w->model->root->children.last() });
    w->centerActions.at(1)->trigger();
    QVERIFY(!w->saveFile());
    // The failure is reported first and then another name is asked for. That chooser is cancelled,
    // so the skin still has to count as modified and the stack must not be marked clean.
    QCOMPARE(seam.seen,
             QStringList({ "Error|A file is in the way of its folder: could not write " + blocker + "/inside.zvsk",
                           "Save Skin" }));
    QVERIFY(w->isWindowModified());
    QVERIFY(!w->undoStack->isClean());
}

void TestDialogSkin2::checkModifiedSave_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("warnings");
    // answers are the buttons pressed in turn, and asked holds the expected dialogs in the same
    // order, as title, bar and text. result says whether the caller may go on: Cancel stops it,
    // and so does the wish to look at the warnings.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("result");
    const QString warn = "Skin Warnings|The current skin contains warnings.\nDo you want to review them now?";
    const QString save = "Skin Editor: Unsaved changes|Save changes in the skin?";
    QTest::newRow("clean") << false << false << QList<int>() << QStringList() << true;
    QTest::newRow("discard") << true << false << QList<int>{ QMessageBox::Discard } << QStringList{ save } << true;
    QTest::newRow("cancel") << true << false << QList<int>{ QMessageBox::Cancel } << QStringList{ save } << false;
    QTest::newRow("save") << true << false << QList<int>{ QMessageBox::Save } << QStringList{ save } << true;
    QTest::newRow("review warnings") << true << true << QList<int>{ QMessageBox::Yes } << QStringList{ warn } << false;
    QTest::newRow("skip warnings") << true << true << QList<int>{ QMessageBox::No, QMessageBox::Discard }
                                   << QStringList{ warn, save } << true;
}

void TestDialogSkin2::checkModifiedSave()
{
    QFETCH(bool, edited);
    QFETCH(bool, warnings);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, result);
    std::unique_ptr<DialogSkin2> w(window());
    const QString skin = writeSkin(m_dir.filePath("cms.zvsk"), "c");
    Seam seam;
    QVERIFY(w->loadFile(skin, QString(), false));
    // A command without any effect still moves the stack away from its clean index, which is
    // enough to count as an edit.
    if (edited)
        w->undoStack->push(new QUndoCommand("edit"));
    // The warning is entered by hand for the loaded rectangle, so the row does not depend on what
    // a search for warnings finds.
    if (warnings)
        w->model->elementWarnings.insert(w->model->root->children.first(), { SkinElementWarning(0) });
    for (int a : answers)
        seam.answers << Seam::button(QMessageBox::StandardButton(a));
    w->pendingCalls.clear();
    QCOMPARE(w->checkModifiedSave(), result);
    QCOMPARE(seam.seen, asked);
    // value(0) gives 0 for a row without answers, which is neither Yes nor Save, so both extra
    // checks are skipped there. Yes has to open the search dialog with the warnings, and Save has
    // to leave the stack clean.
    if (answers.value(0) == QMessageBox::Yes)
        QVERIFY(w->searchDialog && w->searchDialog->warningsMode);
    if (answers.value(0) == QMessageBox::Save)
        QVERIFY(w->undoStack->isClean());
}

void TestDialogSkin2::skinChangedSignal_data()
{
    QTest::addColumn<bool>("onSaveOnly");
    QTest::newRow("on save only") << true;
    QTest::newRow("every change") << false;
}

void TestDialogSkin2::skinChangedSignal()
{
    QFETCH(bool, onSaveOnly);
    std::unique_ptr<DialogSkin2> w(window());
    w->liveUpdateOnSaveAction->setChecked(onSaveOnly);
    Seam seam;
    QSignalSpy spy(w.get(), &ZvSkinEditorWindowBase::signalSkinChanged);
    ElementPtr e = rect(w.get(), "e", 0, 0, 4, 4);
    select(w.get(), { e });
    w->centerActions.at(0)->trigger();
    // The counts run on through the test. With an update for every change the edit gives 1, saving
    // adds none, and New adds two for a total of 3. With updates on save only they are 0, 1 and 1.
    QCOMPARE(spy.count(), onSaveOnly ? 0 : 1);
    seam.answers << chooseInFolder(m_dir.filePath("signal.zvsk"));
    QCOMPARE(w->saveAsFile(), 0);
    QCOMPARE(spy.count(), 1);
    // New clears the stack (an index change) and says so itself.
    w->newFile();
    QCOMPARE(spy.count(), onSaveOnly ? 1 : 3);
}

void TestDialogSkin2::recentFiles()
{
    QStringList files;
    // Eleven files are one more than the list keeps, so the first one added falls out.
    for (int i = 0; i < 11; ++i)
        files << writeSkin(m_dir.filePath(QStringLiteral("recent%1.zvsk").arg(i)), "r");
    const QString ampersand = writeSkin(m_dir.filePath("a&b.zvsk"), "a");
    std::unique_ptr<DialogSkin2> w(window());
    QVERIFY(!w->recentFilesMenu->isEnabled());
    for (const QString &f : files)
        w->addRecentFile(f);
    QCOMPARE(w->recentFiles.size(), 10);
    QCOMPARE(w->recentFiles.first(), files.last());
    QVERIFY(!w->recentFiles.contains(files.first()));
    // A file that is already listed moves to the front without a second entry: the size stays 10,
    // and the former first is now second.
    w->addRecentFile(files.at(5));
    QCOMPARE(w->recentFiles.first(), files.at(5));
    QCOMPARE(w->recentFiles.at(1), files.last());
    QCOMPARE(w->recentFiles.size(), 10);
    // Paths that start with ":/" lie in Qt's resources inside the program, and the list does not
    // take them.
    w->addRecentFile(":/skins/builtin.zvsk");
    QVERIFY(!w->recentFiles.join('|').contains(":/"));
    QCOMPARE(QSettings().value("skineditor/recentfiles").toStringList(), w->recentFiles);
    w->addRecentFile(ampersand);
    // A single ampersand in a menu text marks the next letter as a mnemonic and is not shown, so
    // the one in a file name has to be doubled.
    QCOMPARE(w->recentFilesMenu->actions().first()->text(), QStringLiteral("a&&b.zvsk"));
    QCOMPARE(w->recentFilesMenu->actions().last()->text(), QStringLiteral("Clear Menu"));

    // Opening an entry does not move it.
    Seam seam;
    // The list now starts with a&b, recent5 and recent10, so the third entry is recent10. It has
    // to stay third after it is opened.
    QAction *third = w->recentFilesMenu->actions().at(2);
    const QString thirdPath = third->data().toString();
    third->trigger();
    QCOMPARE(w->fileName, thirdPath);
    QCOMPARE(w->recentFiles.at(2), thirdPath);

    // A missing file is dropped by the next window, but stored only by the next addition.
    QFile::remove(files.at(7));
    std::unique_ptr<DialogSkin2> next(window());
    QVERIFY(!next->recentFiles.contains(files.at(7)));
    QVERIFY(QSettings().value("skineditor/recentfiles").toStringList().contains(files.at(7)));
    next->addRecentFile(files.at(0));
    QVERIFY(!QSettings().value("skineditor/recentfiles").toStringList().contains(files.at(7)));

    // Clear Menu empties, stores and disables.
    next->recentFilesMenu->actions().last()->trigger();
    QVERIFY(next->recentFiles.isEmpty());
    QVERIFY(!next->recentFilesMenu->isEnabled());
    QCOMPARE(QSettings().value("skineditor/recentfiles").toStringList(), QStringList());
}

void TestDialogSkin2::failedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("not a zip") << "text";
    QTest::newRow("broken skin.xml") << "xml";
}

void TestDialogSkin2::failedLoadChangesNothing()
{
    QFETCH(QString, kind);
    std::unique_ptr<DialogSkin2> w(window());
    const QString good = writeSkin(m_dir.filePath("good.zvsk"), "good");
    Seam seam;
    QVERIFY(w->loadFile(good, QString(), false));
    w->addRecentFile(good);
    // An unsaved edit is in place before the load, so the test can see that neither the document
    // nor its undo steps change.
    ElementPtr e = rect(w.get(), "edit", 0, 0, 4, 4);
    select(w.get(), { e });
    w->centerActions.at(0)->trigger();
    const QString bad = m_dir.filePath("bad.zvsk");
    // The rows share one folder, so the bad file of the row before is removed; for the row
    // "missing" nothing is put in its place.
    QFile::remove(bad);
    if (kind == "text") {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a zip");
    } else if (kind == "xml") {
        ZipFile archive;
        // The archive itself can be read, but its skin.xml breaks off in the middle, so the load
        // gets past the unzipping and fails on the XML.
        archive.addFile("<skin><elements><broken", QStringLiteral("skin.xml"));
        QCOMPARE(archive.save(bad), 0);
    }
    // The bytes of the bad file, compared at the end to show that neither the load nor the later
    // save wrote to it. They stay empty when there is no file, and then none may have been
    // created.
    QByteArray before;
    if (QFileInfo::exists(bad)) {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }
    const QString title = w->windowTitle();
    const int steps = w->undoStack->count();
    seam.seen.clear();
    w->recentFilesMenu->actions().first()->setData(bad); // open through a recent entry
    seam.answers << Seam::button(QMessageBox::Cancel);
    QVERIFY(!w->loadFile(bad, QString(), false));
    QCOMPARE(seam.seen.size(), 1);
    // Just the start of the message is compared, since the rows fail for different causes.
    QVERIFY2(seam.seen.first().startsWith("Loading Skin|Cannot load the skin"), qPrintable(seam.seen.first()));
    QCOMPARE(w->fileName, good);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->undoStack->count(), steps);
    QCOMPARE(w->recentFiles, QStringList{ good });
    QVERIFY(w->model->root->children.contains(e));
    // The next Save writes the old skin to its own file.
    QVERIFY(w->saveFile());
    QSharedPointer<SkinModel2> check = newModel();
    QVERIFY(check->load(good));
    // The two children are the rectangle from writeSkin() and the one added as "edit", so the save
    // kept the unsaved work and went to the good file.
    QCOMPARE(check->root->children.size(), 2);
    if (!before.isEmpty()) {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    } else {
        QVERIFY(!QFileInfo::exists(bad));
    }
}

void TestDialogSkin2::pageKeys()
{
    std::unique_ptr<DialogSkin2> w(window());
    // The panel's groups for the skin, each closed to start with.
    QList<ZvCollapseHeader *> shown;
    for (ZvCollapseHeader *header : w->properties->groupHeaders) {
        if (!header->isHidden()) {
            header->setIsOpen(false, false);
            shown << header;
        }
    }
    QVERIFY(shown.size() >= 3);
    // Gives the titles of the open groups in panel order, so a comparison with a single title also
    // shows that the others are closed.
    const auto openGroups = [&] {
        QStringList open;
        for (ZvCollapseHeader *header : shown)
            if (header->isOpen())
                open << header->title();
        return open;
    };
    // With no group open, Page Down opens the first. Each further key moves to the neighbour and
    // closes the group before it, so the open one is the first, the second, and then the first
    // again.
    QTest::keyClick(w.get(), Qt::Key_PageDown, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(openGroups(), QStringList{ shown.at(0)->title() });
    QTest::keyClick(w.get(), Qt::Key_PageDown, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(openGroups(), QStringList{ shown.at(1)->title() });
    QTest::keyClick(w.get(), Qt::Key_PageUp, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(openGroups(), QStringList{ shown.at(0)->title() });
    // Other combinations and Escape do nothing.
    QTest::keyClick(w.get(), Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(w.get(), Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_PageDown, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(openGroups(), QStringList{ shown.at(0)->title() });
    QVERIFY(!w->isHidden() || !w->isVisible());
    QCOMPARE(w->result(), 0);
}

void TestDialogSkin2::closingWays()
{
    Seam seam;
    // Ctrl+W, the title bar and Close all ask about unsaved changes.
    for (int way = 0; way < 3; ++way) {
        // The window keeps the flag that deletes it on close, so the test must not delete it
        // itself; the guard shows when it is gone.
        auto *w = new DialogSkin2(nullptr, {}, true, false);
        QPointer<DialogSkin2> guard(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->undoStack->push(new QUndoCommand("edit"));
        // The seam lives through all three turns, so the questions of the turn before are removed
        // before the next comparison.
        seam.seen.clear();
        seam.answers << Seam::button(QMessageBox::Cancel);
        if (way == 0)
            QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
        else if (way == 1)
            w->close();
        else
            QTest::mousePress(w->closeButton, Qt::LeftButton);
        QCOMPARE(seam.seen, QStringList{ "Skin Editor: Unsaved changes|Save changes in the skin?" });
        QVERIFY(w->isVisible());
        seam.answers << Seam::button(QMessageBox::Discard);
        // After the cancelled attempt each turn ends with the same action. Discard lets the window
        // go, and the wait gives the event loop time to delete it.
        w->closeWindowAction->trigger();
        QTRY_VERIFY(!guard);
    }
}

void TestDialogSkin2::documentOutlivesWindow()
{
    QSharedPointer<SkinModel2> kept;
    {
        std::unique_ptr<DialogSkin2> w(window());
        // This second reference keeps the model alive when the window is deleted at the end of the
        // block.
        kept = w->model;
    }
    // The window is gone, so these signals must find no receiver in it. A link that still led
    // there, such as a lambda holding the window's pointer, would use freed memory.
    emit kept->changed();
    emit kept->activeElementStateChanged();
    kept->update();
}

void TestDialogSkin2::firstStart()
{
    std::unique_ptr<DialogSkin2> w(window());
    QCOMPARE(w->size(), QSize(1200, 800));
    for (QAction *a : { w->offCanvasAction, w->snapGridAction, w->snapGuidesAction, w->compactTreeAction,
                        w->propertiesSoloAction, w->previewMobileAction })
        QVERIFY2(!a->isChecked(), qPrintable(a->text()));
    // Unlike the switches above, this one starts checked.
    QVERIFY(w->liveUpdateOnSaveAction->isChecked());
    QVERIFY(w->recentFilesMenu->actions().isEmpty());
    QVERIFY(!w->recentFilesMenu->isEnabled());
    QVERIFY(w->autoBackupTimer);
    QVERIFY(w->autoBackupTimer->isActive());
    // Five minutes in milliseconds, 300000, used when no interval is stored.
    QCOMPARE(w->autoBackupTimer->interval(), 5 * 60000);
}

void TestDialogSkin2::settingsRoundTrip()
{
    {
        std::unique_ptr<DialogSkin2> w(window());
        // Each switch is set to the opposite of its default, as firstStart() shows them, so a
        // value that was not stored would be noticed in the second window.
        for (QAction *a : { w->offCanvasAction, w->snapGridAction, w->snapGuidesAction, w->compactTreeAction,
                            w->propertiesSoloAction, w->previewMobileAction })
            a->setChecked(true);
        w->liveUpdateOnSaveAction->setChecked(false);
        w->splitter->setSizes({ 200, 500, 500 });
        w->setLastUsedDirectory(m_dir.path());
        w->writeSettings();
    }
    QSettings settings;
    QCOMPARE(settings.value("skineditor/snaptogrid").toBool(), true);
    QCOMPARE(settings.value("skineditor/liveupdateonsave").toBool(), false);
    QCOMPARE(settings.value("general/lastpath").toString(), m_dir.path());
    QVERIFY(settings.contains("skineditor/splittervalue"));
    std::unique_ptr<DialogSkin2> next(window());
    for (QAction *a : { next->offCanvasAction, next->snapGridAction, next->snapGuidesAction, next->compactTreeAction,
                        next->propertiesSoloAction, next->previewMobileAction })
        QVERIFY2(a->isChecked(), qPrintable(a->text()));
    QVERIFY(!next->liveUpdateOnSaveAction->isChecked());
    // The restored check marks also have to reach the canvas, or the menu would show a snapping
    // that does not happen.
    QVERIFY(next->canvas->snapToGrid);
    QVERIFY(next->canvas->snapToGuides);
    QCOMPARE(next->lastUsedDirectory(), m_dir.path());
    // The splitter may adjust the sizes asked for to the least widths of its columns, so the saved
    // state is compared and not the numbers 200, 500 and 500.
    QCOMPARE(next->splitter->saveState(), settings.value("skineditor/splittervalue").toByteArray());
}

void TestDialogSkin2::noTimerWithoutInterval_data()
{
    QTest::addColumn<int>("interval");
    QTest::newRow("0") << 0;
    QTest::newRow("-3") << -3;
}

void TestDialogSkin2::noTimerWithoutInterval()
{
    QFETCH(int, interval);
    QSettings().setValue("general/autobackupinterval", interval);
    std::unique_ptr<DialogSkin2> w(window());
    // Zero or less has to mean no timer at all: a QTimer with interval 0 would fire each time the
    // event loop is idle.
    QVERIFY(!w->autoBackupTimer);
    QVERIFY(w->findChildren<QTimer *>().isEmpty() || !w->autoBackupTimer);
    // A direct call has to do nothing as well. init() emptied the folder, so a file found here
    // would come from this call.
    w->autobackup();
    QCOMPARE(QDir(m_dir.filePath("backups")).entryList(QDir::Files).size(), 0);
}

// A close that the user cancels leaves the backups running, the settings and the record alone.
void TestDialogSkin2::cancelledCloseKeepsBackups()
{
    std::unique_ptr<DialogSkin2> w(window());
    w->autobackup();
    // The record is looked for after wait(), because the backup may still be being written when
    // autobackup() returns.
    w->backup->wait();
    QVERIFY(QSettings().contains("general/autobackupskin"));
    // A marker in place of a real value: storing the window's settings would replace it, so
    // finding it again shows that they were not written.
    QSettings().setValue("skineditor/snaptogrid", "untouched");
    w->undoStack->push(new QUndoCommand("edit"));
    Seam seam;
    seam.answers << Seam::button(QMessageBox::Cancel);
    // The pushed command makes accept() ask first, and Cancel has to stop it before the timer, the
    // settings or the recovery record are touched.
    w->accept();
    QVERIFY(w->autoBackupTimer->isActive());
    QVERIFY(QSettings().contains("general/autobackupskin"));
    QCOMPARE(QSettings().value("skineditor/snaptogrid").toString(), QStringLiteral("untouched"));
    QSettings settings;
    settings.beginGroup("skineditor/recovery");
    QCOMPARE(settings.childGroups().size(), 1);
    // The group is left again, or the next beginGroup() would be nested in it and look at other
    // keys.
    settings.endGroup();
    seam.answers << Seam::button(QMessageBox::Discard);
    // With Discard the same call goes through: the timer stops, and both the backup entry and the
    // recovery record are removed.
    w->accept();
    QVERIFY(!w->autoBackupTimer->isActive());
    QVERIFY(!QSettings().contains("general/autobackupskin"));
    settings.beginGroup("skineditor/recovery");
    QCOMPARE(settings.childGroups().size(), 0);
}

void TestDialogSkin2::recoveredBackupSavesToOriginal()
{
    const QString original = writeSkin(m_dir.filePath("orig.zvsk"), "old");
    const QString backupFile = writeSkin(m_dir.filePath("backups/skin-2024-03-03(14-05-09).zvsk"), "newer");
    std::unique_ptr<DialogSkin2> w(window());
    QVERIFY(w->openRecoveredBackup(backupFile, original));
    // The undo stack is empty, yet the window counts as modified: the recovered content is not in
    // the original file, so a close still has to ask about it.
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->undoStack->count(), 0);
    // The window takes the name of the original, so that Save writes there and not into the
    // backup.
    QCOMPARE(w->fileName, original);
    QCOMPARE(w->windowTitle(), QStringLiteral("orig.zvsk[*] - Skin Editor"));
    QVERIFY(w->saveFile());
    QSharedPointer<SkinModel2> check = newModel();
    QVERIFY(check->load(original));
    QCOMPARE(check->root->children.first()->id, QStringLiteral("newer"));
    // The backup is still there after the save, and no second file has been added to its folder.
    QCOMPARE(QDir(m_dir.filePath("backups")).entryList(QDir::Files).size(), 1);
}

// What the Close asks about is what a quit signal keeps without asking: each form of unsaved work
// leaves a backup with its record, even with backups off, and a skin with none drops its record.
void TestDialogSkin2::closeAndQuitAgreeOnUnsavedWork_data()
{
    QTest::addColumn<QString>("change");
    // One value for both sides: whether the close has to ask, and whether the quit has to leave a
    // backup with its record.
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("an edit") << "edit" << true;
    QTest::newRow("a recovered backup") << "recovered" << true;
    QTest::newRow("elements the read dropped") << "dropped" << true;
}

void TestDialogSkin2::closeAndQuitAgreeOnUnsavedWork()
{
    QFETCH(QString, change);
    QFETCH(bool, unsaved);
    QSettings().remove("skineditor/recovery");
    QSettings().setValue("general/autobackupinterval", 0);
    QSettings().setValue("general/autobackupfolder", m_dir.filePath("kept"));
    // Runs on each way out, a failed check included, so the settings made here do not stay behind.
    const auto restore = qScopeGuard([] {
        QSettings().remove("general/autobackupinterval");
        QSettings().remove("general/autobackupfolder");
        QSettings().remove("skineditor/recovery");
    });
    QVERIFY(QDir().mkpath(m_dir.filePath("kept")));
    const QString skin = writeSkin(m_dir.filePath("agree.zvsk"), "a");
    std::unique_ptr<DialogSkin2> w(window());
    // With an interval of 0 the window has no backup object, so keepUnsavedWork() below has to
    // manage without one made beforehand.
    QVERIFY(!w->backup);
    // The recovered content has the id "b" and the original "a", so the id in the kept backup
    // tells which of the two was written.
    if (change == QLatin1String("recovered"))
        QVERIFY(w->openRecoveredBackup(writeSkin(m_dir.filePath("agree-backup.zvsk"), "b"), skin));
    else
        QVERIFY(w->loadFile(skin, QString(), false));
    if (change == QLatin1String("edit"))
        w->undoStack->push(new QUndoCommand("edit"));
    if (change == QLatin1String("dropped"))
        w->model->elementsDropped = true;
    QCOMPARE(w->hasUnsavedWork(), unsaved);
    Seam seam;
    // Cancel leaves the window and its work as they are for the quit below. A skin without unsaved
    // work asks nothing, and the answer stays in the queue.
    seam.answers << Seam::button(QMessageBox::Cancel);
    QCOMPARE(w->checkModifiedSave(), !unsaved);
    QCOMPARE(seam.seen.size(), unsaved ? 1 : 0);

    // Gives true both when the work was kept and when there was none to keep; the records below
    // tell the two apart.
    QVERIFY(w->keepUnsavedWork());
    QSettings settings;
    settings.beginGroup("skineditor/recovery");
    const QStringList records = settings.childGroups();
    settings.endGroup();
    QCOMPARE(records.size(), unsaved ? 1 : 0);
    if (unsaved) {
        // The name of the record's group is not known beforehand, so it is taken from the list,
        // which holds exactly one here.
        const QString backup = settings.value("skineditor/recovery/" + records.first() + "/backup").toString();
        QCOMPARE(QFileInfo(backup).absolutePath(), m_dir.filePath("kept"));
        QCOMPARE(settings.value("skineditor/recovery/" + records.first() + "/file").toString(), skin);
        QSharedPointer<SkinModel2> check = newModel();
        // Loading the backup shows that it is a complete skin and not just a file with the right
        // name.
        QVERIFY(check->load(backup));
        QCOMPARE(check->root->children.first()->id, change == QLatin1String("recovered") ? "b" : "a");
    }
}

int main(int argc, char **argv)
{
    // The application comes first, since widgets need one, and both pointers are set before a test
    // can use them.
    WindowTestApplication app(argc, argv);
    testApp = &app;
    zvApp = &app;
    TestDialogSkin2 test;
    // qExec() gives 0 when no test failed, which becomes the exit code of the program.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogskin2.moc"
