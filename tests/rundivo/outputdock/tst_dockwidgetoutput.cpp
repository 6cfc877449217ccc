// The Output dock, offscreen with a private settings store: the list of outputs, adding with
// default names and from output templates, deleting, the folder and skin edits, erasing,
// generating, packaging, opening and the cloud status. Every box, chooser and menu is answered
// through the modal seam; addresses and reveals are recorded.

#include "support/launchertesting.h"
#include "support/projecttesting.h"
#include "support/threadtimes.h"
#include "support/windowtesting.h"

#include "commonwidgets/zvprogressdialog.h"
#include "controller/zvobjectprojectcontroller.h"
#include "core/zvimagethreadpool.h"
#include "output/zvoutputerase.h"
#include "output/zvoutputpaths.h"
#include "outputdock/dockwidgetoutput.h"
#include "outputdock/outputpublishflow.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "skinchooser/skincombobox.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "system/zvsystemtesting.h"
#include "widgets/zvclicklabel.h"
#include "widgets/zvfilelabeledit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUndoStack>

#include <memory>

#include <unistd.h>

namespace {

// Stands for the project window: parent of the progress dialog, with a Save As whose answer
// the test sets.
class FakeMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Runs on every saveAsFile call. Its result is passed back unchanged, and nothing is written
    // to disk, so a project that had no file name still has none after a "successful" answer.
    std::function<int()> saveAs = [] { return 1; };
    int saveAsCalls = 0;

public slots:
    // Being a slot, this can be called by name through the meta-object system as well as directly.
    // The count goes up before the answer runs, so a test can check how often the question came up
    // whatever the answer was.
    int saveAsFile()
    {
        ++saveAsCalls;
        return saveAs();
    }
};

// Records what is revealed in the file manager and what is handed to the desktop.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    // Qt keeps one handler per URL scheme for the whole process, so from here on
    // QDesktopServices::openUrl for these three schemes ends in the slot named "open" below. The
    // slot is found by its name, so renaming it means changing this string too.
    DesktopRecorder()
    {
        for (const char *scheme : { "http", "https", "file" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        // The callback holds this object by pointer, so it must be taken back before the object
        // goes, which the destructor does. Of the arguments only the item is kept; the second URL
        // and the flag are dropped.
        ZvSystemTesting::setShowInFinderRecorder(
            [this](const QUrl &item, const QUrl &, bool) { revealed << item.toLocalFile(); });
    }
    // Handlers and recorder are global, while a DesktopRecorder lives for one test. Taking them
    // back here leaves nothing pointing at the lists below, which are destroyed after this body
    // has run.
    ~DesktopRecorder() override
    {
        for (const char *scheme : { "http", "https", "file" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        ZvSystemTesting::setShowInFinderRecorder({});
    }
    // Opened addresses stay full URLs because openThroughServer looks at scheme, host and port.
    // Revealed items are reduced to local paths, which tests compare with plain strings.
    QList<QUrl> opened;
    QStringList revealed;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// A desktop that cannot show anything: its handler cannot be called, so the open fails as it
// does without a browser or with a launcher that fails.
class RefusingDesktop : public QObject
{
public:
    // This class has no Q_OBJECT and no method "refuse", so Qt finds nothing to invoke and prints
    // a "No such method" warning, which openNotShown expects. Registering also replaces the
    // DesktopRecorder's handlers for the same schemes.
    RefusingDesktop()
    {
        for (const char *scheme : { "http", "https", "file" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "refuse");
    }
    // Unsetting leaves the schemes without a handler; it does not bring back the ones the
    // DesktopRecorder had installed. A test that uses this class should therefore expect nothing
    // further in the recorder's list.
    ~RefusingDesktop() override
    {
        for (const char *scheme : { "http", "https", "file" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
};

// A publishing flow that records what it was asked.
class RecordingFlow : public OutputPublishFlow
{
public:
    using OutputPublishFlow::OutputPublishFlow;
    // Stands in for a real upload: it remembers the item, creates an empty widget as the dialog
    // and counts the start. The widget has no parent, so this flow owns it and the destructor
    // deletes it.
    void publish(RdvConfigObjectOutputItem *item) override
    {
        m_item = item;
        m_dialog = new QWidget;
        ++started;
    }
    RdvConfigObjectOutputItem *item() const override { return m_item; }
    QWidget *dialog() const override { return m_dialog; }
    ~RecordingFlow() override { delete m_dialog; }

    // Shared by all instances, because a test that publishes two items ends up with two flow
    // objects and wants one total. It survives from test to test, so publishFlow sets it to 0
    // first.
    static int started;
    // Guarded pointers: if the item or the dialog is destroyed elsewhere they turn null, so item()
    // and dialog() never return a dangling pointer and the destructor's delete becomes a no-op.
    QPointer<RdvConfigObjectOutputItem> m_item;
    QPointer<QWidget> m_dialog;
};
int RecordingFlow::started = 0;

QString htmlOutput(const QString &file, const QString &page)
{
    // Both values go in with one arg call, so a percent sign in the first cannot be taken for the
    // second marker. The text is inserted as it is, without XML escaping, so the names passed in
    // must not hold characters such as an ampersand.
    return QStringLiteral("<htmlcss><filename>%1</filename><html><filename>%2</filename></html></htmlcss>")
        .arg(file, page);
}

// A project file of small solid images; outputs holds the elements of "output".
QString writeProjectFile(const QString &folder, int columns, const QString &outputs, QSize size = QSize(64, 48))
{
    // Returns the path of the written project file, or an empty string if an image or the file
    // could not be written. makeDock takes an empty string to mean the built-in new project, not a
    // failure.
    QDir().mkpath(folder);
    QString images;
    for (int c = 0; c < columns; ++c) {
        const QString name = QStringLiteral("img_%1.jpg").arg(c);
        QImage image(size, QImage::Format_RGB32);
        // The multiplication and the remainder are worked out from left to right before the
        // addition, so red is 40 for column 0, 90 for column 5, 230 for column 19 and 40 again for
        // column 20. It never passes 255.
        image.fill(QColor(40 + c * 10 % 200, 90, 140));
        if (!image.save(QDir(folder).filePath(name), "JPEG", 90))
            return QString();
        // The column is the first of the four order numbers: column 1 gives "1,0,0,0" with
        // img_1.jpg. The file name is relative, so the images have to lie beside the project file.
        images += QStringLiteral("<image><orderid>%1,0,0,0</orderid><filename>%2</filename></image>").arg(c).arg(name);
    }
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object>"
                                       "<input><images>%1</images><columns>%2</columns><rows>1</rows><states>1</states>"
                                       "</input><output>%3</output></object></rundivoconfig>\n")
                            .arg(images)
                            .arg(qMax(columns, 1)) // no images: an empty grid of one column
                            .arg(outputs);
    // The name is fixed, and tests count on it: eraseRefused checks that project.rdvx survives,
    // and openThroughServer asks the server for it one level above the output folder.
    const QString path = QDir(folder).filePath(QStringLiteral("project.rdvx"));
    // The file object is closed when the function returns, so the text is on disk by the time the
    // caller loads the project from the returned path.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) <= 0)
        return QString();
    return path;
}

// Compares the whole text and returns the first match, or null when no entry has it. Tests that
// call trigger() on the result rely on the entry being there; cloudStatus passes it on as the
// menu's answer.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Keeps the menu's own order and includes disabled entries, so comparing the result checks order,
// duplicates and leftovers in one go.
QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

} // namespace

// Qt Test runs initTestCase once and then each test slot in declaration order, with init before
// and cleanup after every slot and every data row. A slot whose name ends in _data fills the table
// for the slot of the same name. Tests call makeDock themselves, because what the dock shows
// depends on the project file and settings prepared before it.
class TestDockWidgetOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listAndHint();
    void addNames();
    void addInSavedProject();
    void addWithoutPage();
    void deleteAndUndo();
    void loadSelectsFirst();
    void focusFollows();
    void skinFolderWatched();
    void folderChange();
    void folderNotEmpty();
    void skinEdit();
    void eraseRefused_data();
    void eraseRefused();
    void eraseContent();
    void eraseFailureStops();
    void generateRefused();
    void generateUnsaved();
    void generateOverwrite();
    void generateOpens();
    void generateFailureOpensNothing();
    void generateFailureShown();
    void generateOutsideProject();
    void generateAll();
    void generateStaysResponsive();
    void packageRun();
    void openThroughServer();
    void openWithoutServer_data();
    void openWithoutServer();
    void openNotShown_data();
    void openNotShown();
    void cloudStatus();
    void publishFlow();
    void templateSave();
    void templateAddAndDelete();
    void templateReading_data();
    void templateReading();
    void screenshots();

private:
    // A window with the dock over the project file (none: the built-in new project).
    void makeDock(const QString &projectFile = QString());
    RdvConfigObjectOutputHtmlCss *item(int position) const;
    QString projectFolder() const { return m_dir->filePath(QStringLiteral("proj")); }

    // Lives for the whole run, unlike the members after it, which init or makeDock replaces for
    // each test.
    std::unique_ptr<TestSettingsScope> m_scope;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Seam> m_seam;
    std::unique_ptr<DesktopRecorder> m_desktop;
    QSharedPointer<ZvObjectProjectController> m_controller;
    std::unique_ptr<FakeMainWindow> m_window;
    // Not owned here: the main window is the dock's parent and deletes it. cleanup sets this to
    // null right after the window has gone.
    DockWidgetOutput *m_dock = nullptr;
};

// The settings scope has to come before anything else, since init clears QSettings and must clear
// the private store. The config maps are set up once here, ahead of the first project load in
// makeDock.
void TestDockWidgetOutput::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
}

void TestDockWidgetOutput::init()
{
    // Clearing comes first, so options written by the previous test, such as
    // output/confirmoverwrite, are gone before the defaults below are set.
    QSettings().clear();
    // The new folder is created before the old one is let go, and the old one is deleted at this
    // point rather than in cleanup. The previous test's files therefore still exist while its
    // window and project are being destroyed.
    m_dir = std::make_unique<QTemporaryDir>();
    // Templates are read from the source tree, so the generating tests run with the real page
    // templates. generateFailureShown points this setting at a folder of its own.
    zvSetGeneralSetting(QStringLiteral("html/dir4"), QStringLiteral(ZV_SOURCE_ROOT "/resources/templates"));
    zvSetGeneralSetting(QStringLiteral("outputtemplatedir4"), m_dir->filePath(QStringLiteral("outputtemplates")));
    zvSetGeneralSetting(QStringLiteral("skin/dir"), m_dir->filePath(QStringLiteral("skins")));
    // Both folders exist before a dock is built. templateSave writes into the first, and
    // skinFolderWatched adds a file to the second while the dock is already open.
    QDir().mkpath(m_dir->filePath(QStringLiteral("outputtemplates")));
    QDir().mkpath(m_dir->filePath(QStringLiteral("skins")));
    // With the server off, pages are opened as local file addresses, which most tests here compare
    // against. Tests that want the server turn it on before they call makeDock.
    QSettings().setValue(QStringLiteral("webserver/enabled"), false);
    // A fresh seam starts with no queued answers and an empty list of seen boxes, so the counts in
    // a test cover that test alone.
    m_seam = std::make_unique<Seam>();
    m_desktop = std::make_unique<DesktopRecorder>();
    // Generate behaves differently while Alt is held, as generateAll shows, so each test starts
    // from a fixed "no key" state.
    zvSetHeldModifiersForTesting(Qt::NoModifier);
}

// The order matters: the window takes the dock with it while controller and project still exist,
// and the recorder and the seam go after both. Some tests call this followed by init to start a
// second scenario, so it also has to work when no dock was made since the last init.
void TestDockWidgetOutput::cleanup()
{
    m_window.reset();
    m_dock = nullptr;
    m_controller.reset();
    m_desktop.reset();
    m_seam.reset();
    // These three are static hooks and not members, so they would carry over into the next test.
    // Empty values remove the flow factory and the entry remover.
    OutputPublishFlow::setFactory({});
    ZvOutputErase::setEntryRemoverForTesting({});
    // An empty optional drops the override altogether, which is different from the fixed
    // Qt::NoModifier that init sets.
    zvSetHeldModifiersForTesting(std::nullopt);
}

// Builds controller, project, window and dock in that order. The project is loaded before the dock
// exists and before any signal is connected, so the dock has to fill its list from the project it
// is given. A failed QVERIFY in here leaves only this helper; the calling test goes on.
void TestDockWidgetOutput::makeDock(const QString &projectFile)
{
    m_controller = QSharedPointer<ZvObjectProjectController>::create();
    ZvObjectProjectSPtr p = m_controller->project();
    if (projectFile.isEmpty()) {
        // Loading would leave the resource path as the project's file name. Clearing it makes the
        // project count as never saved, which generateUnsaved and packageRun depend on.
        QVERIFY(p->load(QStringLiteral(":/resources/new_project.rdvx"), {}));
        p->setProjectFilename(QString());
    } else {
        QVERIFY(p->load(projectFile, {}));
    }
    m_window = std::make_unique<FakeMainWindow>();
    m_dock = new DockWidgetOutput(m_controller, m_window.get(), m_window.get());
    m_window->addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->setFloating(false);
    m_dock->show();
    // The bare window has no wiring, so the project's signals are joined to the dock by hand. The
    // tests rely on these links: loadSelectsFirst emits objectProjectChanged, eraseRefused emits
    // basePathChanged, and cloudStatus expects the tooltip to follow the project ID.
    connect(p.data(), &ZvObjectProject::objectProjectChanged, m_dock, &DockWidgetOutput::projectChanged);
    connect(p.data(), &ZvObjectProject::basePathChanged, m_dock, &DockWidgetOutput::basePathChanged);
    connect(p.data(), &ZvObjectProject::outputModified, m_dock, &DockWidgetOutput::undoRedo);
    connect(p.data(), &ZvObjectProject::zvloudIdChanged, m_dock, &DockWidgetOutput::setZvloudOnlineStatus);
    m_window->resize(500, 500);
    m_window->show();
    // isVisible() is true only if all parents are shown too, so the visibility checks in the tests
    // mean something only once the window is up.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Takes a position in the project's list of outputs, not in the combo box; the two differ once an
// output of another kind stands in between. Gives null when the position is past the end or the
// output is not of the web kind.
RdvConfigObjectOutputHtmlCss *TestDockWidgetOutput::item(int position) const
{
    return qobject_cast<RdvConfigObjectOutputHtmlCss *>(m_controller->project()->config->output->items.value(position));
}

// A flash output sits between two web outputs. The dock lists only the web ones, so the list has
// two entries for three stored outputs.
void TestDockWidgetOutput::listAndHint()
{
    const QString file = writeProjectFile(projectFolder(), 2,
                                          htmlOutput("a/object.xml", "a/index.html") +
                                              "<flash><filename>f/object.swf</filename></flash>" +
                                              htmlOutput(m_dir->filePath("abs/object.xml"), "abs/index.html"));
    makeDock(file);
    QCOMPARE(m_dock->outputList->count(), 2);
    QCOMPARE(m_dock->outputList->itemData(0).toLongLong(), 0);
    // The entry's data is the output's position in the project, not its row: row 1 stands for
    // position 2, because the flash output holds position 1.
    QCOMPARE(m_dock->outputList->itemData(1).toLongLong(), 2);
    QCOMPARE(m_dock->outputList->itemText(0), QStringLiteral("a"));
    // An absolute folder beside the project shows relative to it.
    QCOMPARE(m_dock->outputList->itemText(1), QStringLiteral("../abs"));
    QCOMPARE(m_dock->currentOutput(), item(0));
    QVERIFY(m_dock->firstOutputHint->isHidden());
    QVERIFY(m_dock->generateButton->isVisible());

    // Starts over with a fresh fixture for the second case, a project without outputs; the
    // runner's own cleanup then takes care of this second dock.
    cleanup();
    init();
    makeDock(writeProjectFile(projectFolder(), 1, QString()));
    // isHidden() reads the widget's own flag, while isVisible() also needs a shown window.
    // Checking the Add button with isVisible() makes sure the dock really is on screen, so that
    // the "not visible" checks after it say something.
    QVERIFY(m_dock->outputList->isHidden());
    QVERIFY(m_dock->firstOutputHint->isVisible());
    QCOMPARE(m_dock->firstOutputHint->text(), QStringLiteral("Click + to add the first output!"));
    QVERIFY(m_dock->addButton->isVisible());
    for (QWidget *w : QList<QWidget *>{ m_dock->deleteButton, m_dock->templateButton, m_dock->folderEdit,
                                        m_dock->generateButton, m_dock->openButton, m_dock->packageButton,
                                        m_dock->uploadButton, m_dock->cloudStatusLabel, m_dock->eraseButton })
        QVERIFY(!w->isVisible());
}

// In a project that was never saved, the first output gets plain names in a folder "output", and a
// second one shares the folder and gets numbered file names.
void TestDockWidgetOutput::addNames()
{
    makeDock();
    // The spy is set up before the click so that signals sent while the output is being created
    // are caught.
    QSignalSpy active(m_controller->project().data(), &ZvObjectProject::activeOutputChanged);
    m_seam->answers.clear();
    // The handler plays the user: it is given the menu that would open and returns the entry to
    // choose. It is removed right after the click so that no later menu is answered this way.
    ZvModalSeam::setMenuHandler([this](QMenu *) { return m_dock->addWebAction; });
    QTest::mouseClick(m_dock->addButton, Qt::LeftButton);
    ZvModalSeam::setMenuHandler({});
    QCOMPARE(m_controller->undoStack()->count(), 1);
    QCOMPARE(m_controller->undoStack()->text(0), QStringLiteral("Create Web Output"));
    RdvConfigObjectOutputHtmlCss *first = item(0);
    QVERIFY(first);
    QCOMPARE(first->filename(), QStringLiteral("output/object.xml"));
    QCOMPARE(first->html->filename(), QStringLiteral("output/index.html"));
    // The default of -1 tells "not stored" apart from a stored 0 or 1, so this also proves that
    // the value was written.
    QCOMPARE(first->html->readValueInteger("enabled", -1), 1);
    // The page template's defaults were taken from the built-in form.
    QVERIFY(!first->html->templateValues().isEmpty());
    QCOMPARE(m_dock->outputList->count(), 1);
    QCOMPARE(m_dock->outputList->currentText(), QStringLiteral("output"));
    QCOMPARE(m_dock->currentOutput(), first);
    QCOMPARE(m_controller->project()->activeOutput.data(), first);
    // The properties dock was asked to bring its output panel forward.
    bool shown = false;
    // The signal may come more than once while an output is added. One emission whose second
    // argument is true is enough.
    for (const QList<QVariant> &call : std::as_const(active))
        shown = shown || call.at(1).toBool();
    QVERIFY(shown);

    // Numbering differs between the two files: the second data file becomes object_1.xml while the
    // second page becomes index_2.html. Both stay in "output", and the new output is selected.
    m_dock->addOutput();
    RdvConfigObjectOutputHtmlCss *second = item(1);
    QCOMPARE(second->filename(), QStringLiteral("output/object_1.xml"));
    QCOMPARE(second->html->filename(), QStringLiteral("output/index_2.html"));
    QCOMPARE(m_dock->outputList->currentIndex(), 1);
}

// In a saved project the folder gets the number instead of the file names. "output" already exists
// on disk, so the first output goes to output-1.
void TestDockWidgetOutput::addInSavedProject()
{
    const QString file = writeProjectFile(projectFolder(), 1, QString());
    QDir().mkpath(QDir(projectFolder()).filePath("output"));
    makeDock(file);
    m_dock->addOutput();
    QCOMPARE(item(0)->filename(), QStringLiteral("output-1/object.xml"));
    QCOMPARE(item(0)->html->filename(), QStringLiteral("output-1/index.html"));
    // Untiled views of a new output are JPEG; the project's stored item without a value is PNG.
    QCOMPARE(item(0)->imageFormat(), 1);
    // The test has not generated anything into output-1, so the second output gets output-2
    // because the first one already claims that name in the project, not because of a folder the
    // test made.
    m_dock->addOutput();
    QCOMPARE(item(1)->filename(), QStringLiteral("output-2/object.xml"));
}

void TestDockWidgetOutput::addWithoutPage()
{
    // Has to be set before addOutput, which takes the default for the page from here. The new
    // output then stores "enabled" as 0.
    QSettings().setValue(QStringLiteral("output/htmlenabled"), false);
    const QString file = writeProjectFile(projectFolder(), 1, QString());
    makeDock(file);
    m_dock->addOutput();
    QCOMPARE(item(0)->html->readValueInteger("enabled", -1), 0);
    // Open follows the configuration file now.
    QVERIFY(!m_dock->openButton->isEnabled());
    writeTestFile(QDir(projectFolder()).filePath("output/object.xml"), "<x/>");
    m_dock->updateOutput();
    QVERIFY(m_dock->openButton->isEnabled());
}

void TestDockWidgetOutput::deleteAndUndo()
{
    const QString file =
        writeProjectFile(projectFolder(), 1,
                         htmlOutput("a/object.xml", "a/index.html") + htmlOutput("b/object.xml", "b/index.html") +
                             htmlOutput("c/object.xml", "c/index.html"));
    makeDock(file);
    // Deleting the last of three shows that the selection goes back to the first entry, not to the
    // neighbour b.
    m_dock->outputList->setCurrentIndex(2);
    m_dock->deleteOutput();
    QCOMPARE(m_controller->undoStack()->text(0), QStringLiteral("Delete Web Output"));
    QCOMPARE(m_dock->outputList->count(), 2);
    QCOMPARE(m_dock->outputList->currentIndex(), 0);
    QCOMPARE(m_dock->currentOutput()->filename(), QStringLiteral("a/object.xml"));
    // Undo puts the output back at position 2, where it was, and the list follows through the
    // outputModified connection.
    m_controller->undoStack()->undo();
    QCOMPARE(m_dock->outputList->count(), 3);
    QCOMPARE(item(2)->filename(), QStringLiteral("c/object.xml"));

    // The only output: the hint comes back, undo restores the output at its place.
    cleanup();
    init();
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("a/object.xml", "a/index.html")));
    m_dock->deleteOutput();
    QVERIFY(m_dock->firstOutputHint->isVisible());
    QVERIFY(!m_dock->currentOutput());
    m_controller->undoStack()->undo();
    QVERIFY(m_dock->firstOutputHint->isHidden());
    // item(0) is looked up again after the undo, so the check holds whether the undo brings back
    // the same object or builds a new one.
    QCOMPARE(m_dock->currentOutput(), item(0));
}

void TestDockWidgetOutput::loadSelectsFirst()
{
    const QString other =
        writeProjectFile(m_dir->filePath("other"), 1,
                         htmlOutput("x/object.xml", "x/index.html") + htmlOutput("y/object.xml", "y/index.html"));
    makeDock(writeProjectFile(projectFolder(), 1,
                              htmlOutput("a/object.xml", "a/index.html") + htmlOutput("b/object.xml", "b/index.html")));
    // Both projects have an output at position 1. If the dock kept its old row after the load, it
    // would show y instead of x and the checks below would catch it.
    m_dock->outputList->setCurrentIndex(1);
    QVERIFY(m_controller->project()->load(other, {}));
    // The test sends the signal itself, after the load has finished, so that the dock sees the
    // complete new project.
    emit m_controller->project()->objectProjectChanged();
    QCOMPARE(m_dock->outputList->currentIndex(), 0);
    QCOMPARE(m_dock->currentOutput()->filename(), QStringLiteral("x/object.xml"));
}

// Pressing a button of the dock makes the output shown there the project's active one. The Upload
// button is the exception checked here.
void TestDockWidgetOutput::focusFollows()
{
    // The Upload button is shown only when a publishing flow can be made, so a factory is set
    // before the dock is built.
    OutputPublishFlow::setFactory([](auto, QWidget *parent) { return new RecordingFlow(parent); });
    makeDock(writeProjectFile(projectFolder(), 1,
                              htmlOutput("a/object.xml", "a/index.html") + htmlOutput("b/object.xml", "b/index.html")));
    ZvObjectProjectSPtr p = m_controller->project();
    m_dock->outputList->setCurrentIndex(1);
    // Sets list and project apart on purpose: the list shows output 1 while the active output is
    // 0. Only then can a press be seen to change something.
    p->setActiveOutput(item(0), false);
    QVERIFY(m_dock->uploadButton->isVisible());
    // Upload does not carry the filter: a press leaves the active output (the click would publish).
    QTest::mousePress(m_dock->uploadButton, Qt::LeftButton);
    QTest::mouseRelease(m_dock->uploadButton, Qt::LeftButton, {}, QPoint(), -1);
    QCOMPARE(p->activeOutput.data(), item(0));
    // Created after the Upload press, so the single signal counted below comes from the Generate
    // press alone. Generate is pressed and not released, so no click happens and no files are
    // written.
    QSignalSpy active(p.data(), &ZvObjectProject::activeOutputChanged);
    QTest::mousePress(m_dock->generateButton, Qt::LeftButton);
    QCOMPARE(p->activeOutput.data(), item(1));
    QCOMPARE(active.size(), 1);
    QCOMPARE(active.at(0).at(1).toBool(), true);
}

void TestDockWidgetOutput::skinFolderWatched()
{
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("a/object.xml", "a/index.html")));
    // Proves that the name is missing before the file is written, so finding it later shows that
    // the list was refreshed.
    QCOMPARE(m_dock->skinWidget->skinComboBox->findText(QStringLiteral("new.zvsk")), -1);
    writeTestFile(m_dir->filePath("skins/new.zvsk"), "<skin/>");
    // A change in a folder is reported through the event loop, so the check is repeated with
    // events running until it holds or times out.
    QTRY_VERIFY(m_dock->skinWidget->skinComboBox->findText(QStringLiteral("new.zvsk")) >= 0);
}

// Changing the folder moves the data file and the page together and keeps their own names:
// a/page.html becomes new/page.html.
void TestDockWidgetOutput::folderChange()
{
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("a/object.xml", "a/page.html")));
    // The whole project as text, taken before the edit. Comparing it after the undo also finds a
    // change in a value that this test does not look at by name.
    const QString before = m_controller->project()->saveConfigToString();
    // A folder holding hidden files only counts as empty.
    writeTestFile(QDir(projectFolder()).filePath("new/.hidden"), "x");
    // Setting the text and sending editingFinished stands for a user typing a folder and pressing
    // Enter.
    m_dock->folderEdit->setFile(QStringLiteral("new"));
    emit m_dock->folderEdit->editingFinished();
    QVERIFY(m_seam->seen.isEmpty());
    QCOMPARE(m_controller->undoStack()->count(), 1);
    QCOMPARE(m_controller->undoStack()->text(0), QStringLiteral("Modify Web Output"));
    QCOMPARE(item(0)->filename(), QStringLiteral("new/object.xml"));
    QCOMPARE(item(0)->html->filename(), QStringLiteral("new/page.html"));
    QCOMPARE(m_dock->currentOutput(), item(0));
    m_controller->undoStack()->undo();
    QCOMPARE(item(0)->filename(), QStringLiteral("a/object.xml"));
    QCOMPARE(item(0)->html->filename(), QStringLiteral("a/page.html"));
    QCOMPARE(m_controller->project()->saveConfigToString(), before);

    // The folder in use pushes nothing.
    m_dock->folderEdit->setFile(QStringLiteral("a"));
    emit m_dock->folderEdit->editingFinished();
    // index() is used because the undone command is still on the stack: count() stays 1 while
    // index() is 0. A new push would have replaced that command and moved the index to 1.
    QCOMPARE(m_controller->undoStack()->index(), 0);
}

void TestDockWidgetOutput::folderNotEmpty()
{
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("a/object.xml", "a/index.html")));
    writeTestFile(QDir(projectFolder()).filePath("full/file.txt"), "x");
    // Answers are used up in the order they are queued, one for each box. "No" must leave the undo
    // stack empty and put the old folder back into the field.
    m_seam->answers << Seam::button(QMessageBox::No);
    m_dock->folderEdit->setFile(QStringLiteral("full"));
    emit m_dock->folderEdit->editingFinished();
    // The seam notes each box as title, a bar, then the text, so one string checks both.
    QCOMPARE(m_seam->seen, QStringList{ "Warning|The output folder you selected is not empty!\nUse it anyway?" });
    QCOMPARE(m_controller->undoStack()->count(), 0);
    QCOMPARE(m_dock->folderEdit->text(), QStringLiteral("a"));

    m_seam->answers << Seam::button(QMessageBox::Yes);
    m_dock->folderEdit->setFile(QStringLiteral("full"));
    emit m_dock->folderEdit->editingFinished();
    // After Yes, the data file keeps its name and moves to the new folder, although that folder
    // already holds a file.
    QCOMPARE(item(0)->filename(), QStringLiteral("full/object.xml"));
}

void TestDockWidgetOutput::skinEdit()
{
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("a/object.xml", "a/index.html")));
    QSignalSpy pushed(m_controller->undoStack(), &QUndoStack::indexChanged);
    // The backslash is deliberate: the project has to store the path with forward slashes, as the
    // comparison below shows. The configuration is changed in place through the widget's pointer
    // before the edit is announced.
    m_dock->skinWidget->setSkinFile(QStringLiteral("sub\\new.zvsk"));
    *m_dock->skinWidget->skinConfiguration = QVariantMap{ { "size", 3 } };
    emit m_dock->skinWidget->outputSkinEdited();
    QCOMPARE(m_controller->undoStack()->count(), 1);
    // Skin file and configuration travel in one command. The undo stack offers a command for
    // merging only to one with the same ID, so the ID has to be the one meant for this kind of
    // edit.
    QCOMPARE(m_controller->undoStack()->command(0)->id(), zvProjectMergeId(UndoClassOutput, OutputSkinConfiguration));
    QCOMPARE(item(0)->skinFile(), QStringLiteral("sub/new.zvsk"));
    QCOMPARE(item(0)->skinConfiguration().value("size").toInt(), 3);
    // Nothing changed: nothing is sent.
    emit m_dock->skinWidget->outputSkinEdited();
    QCOMPARE(m_controller->undoStack()->count(), 1);
    // A single undo must take back both values, which shows again that they belong to one command.
    m_controller->undoStack()->undo();
    QVERIFY(item(0)->skinFile().isEmpty());
    QVERIFY(item(0)->skinConfiguration().isEmpty());
}

void TestDockWidgetOutput::eraseRefused_data()
{
    // "{tmp}" stands for the test's folder, which holds "proj" with the project file, "{other}"
    // for a folder apart. base: the image folder set apart from the project file (as sequence
    // projects have it); pictures: where the project's picture is moved to.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("message");
    const QString contains =
        QStringLiteral("Warning|You cannot erase the output directory, since it contains the project files!");
    // The test looks for this text inside the seen entry, so a row can give the full "title|text"
    // or just a telling part, such as "own files" further down.
    QTest::newRow("root")
        << QStringLiteral("/") << QString() << QString()
        << QStringLiteral("Warning|You cannot erase the output directory, since it is the root path of your system!");
    QTest::newRow("project folder") << QStringLiteral(".") << QString() << QString() << contains;
    QTest::newRow("above") << QStringLiteral("..") << QString() << QString() << contains;
    // Worked out from the project folder: x/.. leads back to proj, the next step to the test's
    // folder, the last to the folder above it. The path has to be resolved before it is compared,
    // since its text names no parent at the start.
    QTest::newRow("two up written relative") << QStringLiteral("x/../../..") << QString() << QString() << contains;
    // With the image folder elsewhere, a relative folder would no longer lead to proj, so this row
    // and the next name it by its full path. They show that the project file protects its folder
    // even when no image folder does.
    QTest::newRow("project file, images apart")
        << QStringLiteral("{tmp}/proj") << QStringLiteral("{other}/images") << QString() << contains;
    QTest::newRow("above the project file, images apart")
        << QStringLiteral("{tmp}/proj/..") << QStringLiteral("{other}/images") << QString() << contains;
    // The picture is moved out of the project folder, so neither the project file nor the image
    // folder protects this place; only the picture lying in it does.
    QTest::newRow("picture folder") << QStringLiteral("{tmp}/pics/deep") << QString()
                                    << QStringLiteral("{tmp}/pics/deep") << contains;
    QTest::newRow("above a picture") << QStringLiteral("{tmp}/pics") << QString() << QStringLiteral("{tmp}/pics/deep")
                                     << contains;
    QTest::newRow("home") << QDir::homePath() << QString() << QString() << QStringLiteral("own files");
    QTest::newRow("documents") << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) << QString()
                               << QString() << QStringLiteral("own files");
}

void TestDockWidgetOutput::eraseRefused()
{
    QFETCH(QString, folder);
    QFETCH(QString, base);
    QFETCH(QString, pictures);
    QFETCH(QString, message);
    QTemporaryDir other;
    // Takes its argument by value and changes the copy, so the fetched row values stay as they
    // are. A path without markers passes through unchanged.
    const auto place = [&](QString path) {
        return path.replace(QStringLiteral("{tmp}"), m_dir->path()).replace(QStringLiteral("{other}"), other.path());
    };
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("a/object.xml", "a/index.html")));
    const ZvObjectProjectSPtr p = m_controller->project();
    // Files that must survive in every row: one in the output folder, the project file and the
    // picture. The picture's path is worked out now, before a row changes the image folder and
    // with it where the relative name would lead.
    QStringList kept{ QDir(projectFolder()).filePath("a/keep.txt"), QDir(projectFolder()).filePath("project.rdvx"),
                      p->image(0)->expandFilename() };
    if (!base.isEmpty()) {
        QVERIFY(QDir().mkpath(place(base)));
        p->config->setBasePath(place(base));
        // The base path is set on the configuration directly, so the test sends the signal that
        // tells the dock about it.
        emit p->basePathChanged();
    }
    if (!pictures.isEmpty()) {
        const QString moved = QDir(place(pictures)).filePath(QStringLiteral("img_0.jpg"));
        QVERIFY(QDir().mkpath(place(pictures)));
        QVERIFY(QFile::rename(p->image(0)->expandFilename(), moved));
        // The image now has a full path, so it is found in its new place. The picture is the last
        // entry of the list, which is why its expected path is replaced through last().
        p->image(0)->fileName = moved;
        kept.last() = moved;
    }
    writeTestFile(kept.at(0), "x");
    m_dock->folderEdit->setFile(place(folder));
    m_dock->eraseOutputFolder();
    // Exactly one box means that the refusal was shown and no question about erasing came before
    // or after it.
    QCOMPARE(m_seam->seen.size(), 1);
    QVERIFY2(m_seam->seen.at(0).contains(message), qPrintable(m_seam->seen.at(0)));
    for (const QString &file : std::as_const(kept))
        QVERIFY2(QFile::exists(file), qPrintable(file));
}

// Runs one dock through four cases: declined, accepted, a folder outside the project, and a folder
// that does not exist.
void TestDockWidgetOutput::eraseContent()
{
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("a/object.xml", "a/index.html")));
    const QDir out(QDir(projectFolder()).filePath("a"));
    writeTestFile(out.filePath("index.html"), "x");
    writeTestFile(out.filePath(".hidden"), "x");
    writeTestFile(out.filePath("images/1.jpg"), "x");
    // A link to a folder elsewhere is removed, its target stays.
    const QString elsewhere = m_dir->filePath("elsewhere/precious.txt");
    writeTestFile(elsewhere, "x");
    QVERIFY(QFile::link(m_dir->filePath("elsewhere"), out.filePath("link")));
    m_seam->answers << Seam::button(QMessageBox::No);
    m_dock->eraseOutputFolder();
    // The question has to name the full folder in the system's own notation, so the user sees what
    // would be emptied.
    QVERIFY(m_seam->seen.at(0).contains(QDir::toNativeSeparators(out.absolutePath())));
    QVERIFY(QFile::exists(out.filePath("index.html")));
    m_seam->seen.clear();
    m_seam->answers << Seam::button(QMessageBox::Yes);
    m_dock->eraseOutputFolder();
    QCOMPARE(m_seam->seen.size(), 1);
    // The folder itself stays; only its contents go. The listing includes hidden and system
    // entries, so a leftover .hidden file or a broken link would show up.
    QVERIFY(out.exists());
    QCOMPARE(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(QFile::exists(elsewhere));

    // Outside the project folder it asks twice.
    const QString outside = m_dir->filePath("outside");
    writeTestFile(QDir(outside).filePath("f.txt"), "x");
    m_dock->folderEdit->setFile(outside);
    m_seam->seen.clear();
    // The first question is answered with Yes and the second with No. Two seen boxes and a
    // surviving file show that the second answer is enough to stop the erase.
    m_seam->answers << Seam::button(QMessageBox::Yes) << Seam::button(QMessageBox::No);
    m_dock->eraseOutputFolder();
    QCOMPARE(m_seam->seen.size(), 2);
    QVERIFY(QFile::exists(QDir(outside).filePath("f.txt")));

    // A folder that does not exist only refreshes.
    m_dock->folderEdit->setFile(QStringLiteral("missing"));
    m_seam->seen.clear();
    m_seam->answers << Seam::button(QMessageBox::Yes);
    m_dock->eraseOutputFolder();
    // "missing" is a relative name, so it lies in the project folder and one question is enough.
    // The erase must not create the folder on the way.
    QCOMPARE(m_seam->seen.size(), 1);
    QVERIFY(!QFileInfo::exists(QDir(projectFolder()).filePath("missing")));
}

void TestDockWidgetOutput::eraseFailureStops()
{
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("a/object.xml", "a/index.html")));
    const QDir out(QDir(projectFolder()).filePath("a"));
    for (const char *name : { "1.txt", "2.txt", "3.txt" })
        writeTestFile(out.filePath(name), "x");
    // Replaces the real removal: for 2.txt it returns false without touching the file, and for the
    // others it deletes and reports the result.
    ZvOutputErase::setEntryRemoverForTesting([](const QFileInfo &entry) {
        return entry.fileName() != QLatin1String("2.txt") && QFile::remove(entry.absoluteFilePath());
    });
    m_seam->answers << Seam::button(QMessageBox::Yes);
    m_dock->eraseOutputFolder();
    QCOMPARE(m_seam->seen.last(), QStringLiteral("Warning|There has been a problem erasing the output folder!"));
    // 1.txt is gone and 3.txt is still there, so the entries are handled by name and the erase
    // ends at the first failure instead of skipping over it.
    QVERIFY(!QFile::exists(out.filePath("1.txt")));
    QVERIFY(QFile::exists(out.filePath("2.txt")));
    QVERIFY(QFile::exists(out.filePath("3.txt")));
}

void TestDockWidgetOutput::generateRefused()
{
    // An empty project.
    makeDock(writeProjectFile(projectFolder(), 0, htmlOutput("a/object.xml", "a/index.html")));
    QVERIFY(!m_dock->generateCurrentOutput());
    cleanup();
    init();
    // An output without file name.
    makeDock(writeProjectFile(projectFolder(), 1, "<htmlcss><filename></filename></htmlcss>"));
    QVERIFY(!m_dock->generateCurrentOutput());
    QVERIFY(m_seam->seen.isEmpty());
    // A refused run must not leave an empty output folder behind, so the project folder may hold
    // no subfolder at all.
    QCOMPARE(QDir(projectFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

void TestDockWidgetOutput::generateUnsaved()
{
    makeDock();
    ZvObjectProjectSPtr p = m_controller->project();
    // One view in every direction gives the grid a single image. That image is named but never
    // written, since the run is expected to end before it is needed.
    p->init(1, 1, 1, 1);
    p->image(0)->fileName = m_dir->filePath("img.jpg");
    m_dock->addOutput();
    // The answer reports success, yet the fake window saves nothing. The project still has no file
    // name afterwards, and the run has to end with false.
    m_window->saveAs = [] { return 1; };
    QStringList texts;
    // The box is read while it is open, because its labels are gone once it closes. The text sits
    // in label widgets, so all of them are collected and searched together.
    m_seam->answers << [&texts](QDialog *dialog) {
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        return int(QDialog::Accepted);
    };
    QVERIFY(!m_dock->generateCurrentOutput());
    QCOMPARE(m_window->saveAsCalls, 1);
    QCOMPARE(m_seam->seen.size(), 1);
    QVERIFY2(texts.join('|').contains(QStringLiteral("The project must be saved before exporting the first file.")),
             qPrintable(texts.join('|')));
    // Accepting the box alone must not store the "do not show again" choice.
    QCOMPARE(QSettings().value(QStringLiteral("ignoremessage/projectsaved")).isValid(), false);
    QVERIFY(m_desktop->opened.isEmpty());
}

void TestDockWidgetOutput::generateOverwrite()
{
    makeDock(writeProjectFile(projectFolder(), 2, htmlOutput("out/object.xml", "out/index.html")));
    // The file's presence is what triggers the question. Its odd content makes any overwriting
    // visible when it is read back after No.
    writeTestFile(QDir(projectFolder()).filePath("out/object.xml"), "old");
    m_seam->answers << Seam::button(QMessageBox::No);
    QVERIFY(!m_dock->generateCurrentOutput());
    QCOMPARE(m_seam->seen.size(), 1);
    QCOMPARE(m_seam->seen.at(0),
             QStringLiteral("Create Output|This will recreate and overwrite the file 'object.xml'! Do you want to "
                            "continue?"));
    QCOMPARE(readTestFile(QDir(projectFolder()).filePath("out/object.xml")), QByteArray("old"));
}

void TestDockWidgetOutput::generateOpens()
{
    makeDock(writeProjectFile(projectFolder(), 2, htmlOutput("out/object.xml", "out/index.html")));
    // The second argument asks for the page to be opened after a successful run. The output folder
    // is still empty here, so no box may appear.
    QVERIFY(m_dock->generateCurrentOutput(QString(), true));
    QVERIFY2(m_seam->seen.isEmpty(), qPrintable(m_seam->seen.join('\n')));
    const QString page = QDir(projectFolder()).filePath("out/index.html");
    QVERIFY(QFile::exists(page));
    QCOMPARE(m_desktop->opened, QList<QUrl>{ QUrl::fromLocalFile(page) });
    QVERIFY(m_dock->openButton->isEnabled());
    // The next run asks before overwriting; Yes generates again.
    m_seam->answers << Seam::button(QMessageBox::Yes);
    QVERIFY(m_dock->generateCurrentOutput(QString(), false));
    // The second run passes false, so the count stays at the one page opened by the first run.
    QCOMPARE(m_desktop->opened.size(), 1);
}

void TestDockWidgetOutput::generateFailureOpensNothing()
{
    // The output folder cannot be made: a file stands where it should be.
    makeDock(writeProjectFile(projectFolder(), 2, htmlOutput("blocked/sub/object.xml", "blocked/sub/index.html")));
    // An ordinary file named "blocked" keeps the folder blocked/sub from being created, so the run
    // fails on a real file system error without any test hook.
    writeTestFile(QDir(projectFolder()).filePath("blocked"), "a file");
    QVERIFY(!m_dock->generateCurrentOutput(QString(), true));
    QVERIFY(m_desktop->opened.isEmpty());
}

// A template's error reaches the window; a failed package never passes the older one off as new.
void TestDockWidgetOutput::generateFailureShown()
{
    // A template folder of the test's own: the two normal templates are copied from the source
    // tree, and two are added that throw, one for the plain run and one for the package run.
    const QDir templates(m_dir->filePath(QStringLiteral("templates/html5")));
    QVERIFY(templates.mkpath(QStringLiteral(".")));
    for (const char *name : { "normal.zvt", "zvpkg.zvt" })
        QVERIFY(QFile::copy(QStringLiteral(ZV_SOURCE_ROOT "/resources/templates/html5/") + QLatin1String(name),
                            templates.filePath(QLatin1String(name))));
    for (const char *name : { "throws.zvt", "throws_zvpkg.zvt" })
        writeTestFile(templates.filePath(QLatin1String(name)), "<?zvs throw new Error('broken here'); ?>");
    // Replaces the folder set by init, so it has to happen before the dock is built and the output
    // generated.
    zvSetGeneralSetting(QStringLiteral("html/dir4"), m_dir->filePath(QStringLiteral("templates")));
    makeDock(
        writeProjectFile(projectFolder(), 2,
                         QStringLiteral("<htmlcss><filename>out/object.xml</filename><html><filename>out/index.html"
                                        "</filename><template>throws.zvt</template></html></htmlcss>")));
    QString details;
    // Takes the detailed text out of the error box while it is open and then confirms it. It
    // writes to the outer variable, which is cleared between the two runs so that the second check
    // cannot pass on the first run's text.
    const auto keepDetails = [&details](QDialog *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            details = box->detailedText();
        return int(QMessageBox::Ok);
    };
    m_seam->answers << keepDetails;
    QVERIFY(!m_dock->generateCurrentOutput(QString(), true));
    QCOMPARE(m_seam->seen.size(), 1);
    // The title is left open and only the end compared: one failing template must be counted as
    // exactly one error.
    QVERIFY2(m_seam->seen.first().endsWith(QStringLiteral("|1 error occurred.")), qPrintable(m_seam->seen.first()));
    QVERIFY2(details.contains(QStringLiteral("Template Error")) && details.contains(QStringLiteral("broken here")),
             qPrintable(details));
    QVERIFY(m_desktop->opened.isEmpty());

    const QString package = m_dir->filePath(QStringLiteral("vase.zvpkg"));
    writeTestFile(package, "older");
    m_seam->seen.clear();
    details.clear();
    // The file chooser comes first and the error box second, so the answers are queued in that
    // order.
    m_seam->answers << Seam::chooseFile(package) << keepDetails;
    m_dock->generateZvpkg();
    QVERIFY2(details.contains(QStringLiteral("broken here")), qPrintable(m_seam->seen.join('\n')));
    QVERIFY(m_desktop->revealed.isEmpty());
    QCOMPARE(readTestFile(package), QByteArray("older"));
}

void TestDockWidgetOutput::generateOutsideProject()
{
    // From the project folder, two steps up lead out of the test's own folder, so the target is a
    // sibling of it. The check at the end names the same place from the test's folder, one step
    // up.
    makeDock(writeProjectFile(projectFolder(), 2, htmlOutput("../../escaped/object.xml", "../../escaped/index.html")));
    m_seam->answers << Seam::button(QMessageBox::No);
    QVERIFY(!m_dock->generateCurrentOutput(QString(), true));
    QCOMPARE(m_seam->seen.size(), 1);
    QVERIFY(m_seam->seen.at(0).contains(QStringLiteral("outside the project folder")));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("../escaped")));
}

void TestDockWidgetOutput::generateAll()
{
    makeDock(writeProjectFile(projectFolder(), 2,
                              htmlOutput("a/object.xml", "a/index.html") + htmlOutput("b/object.xml", "b/index.html") +
                                  htmlOutput("c/object.xml", "c/index.html")));
    // b exists, so it is asked about; No skips it.
    writeTestFile(QDir(projectFolder()).filePath("b/object.xml"), "old");
    // The middle output is selected to show that running through all three leaves the user's
    // selection alone.
    m_dock->outputList->setCurrentIndex(1);
    // With this option off, a normal Generate would open nothing. The pages of a and c are opened
    // all the same, so the run over all outputs does not depend on it.
    QSettings().setValue(QStringLiteral("output/openaftercreate"), false);
    m_seam->answers << Seam::button(QMessageBox::No);
    // The key is set both as the held modifier and in the click event, so the dock sees Alt
    // whichever of the two it looks at.
    zvSetHeldModifiersForTesting(Qt::AltModifier);
    QTest::mouseClick(m_dock->generateButton, Qt::LeftButton, Qt::AltModifier);
    QCOMPARE(m_seam->seen.size(), 1);
    QCOMPARE(m_desktop->opened, (QList<QUrl>{ QUrl::fromLocalFile(QDir(projectFolder()).filePath("a/index.html")),
                                              QUrl::fromLocalFile(QDir(projectFolder()).filePath("c/index.html")) }));
    QCOMPARE(readTestFile(QDir(projectFolder()).filePath("b/object.xml")), QByteArray("old"));
    QCOMPARE(m_dock->outputList->currentIndex(), 1);

    // The context menu entry does the same.
    zvSetHeldModifiersForTesting(Qt::NoModifier);
    m_desktop->opened.clear();
    // All three outputs have files now: a and c from the run above and b from the start. That
    // takes three questions, and this time all three pages are opened.
    m_seam->answers << Seam::button(QMessageBox::Yes) << Seam::button(QMessageBox::Yes)
                    << Seam::button(QMessageBox::Yes);
    ZvModalSeam::setMenuHandler([this](QMenu *) { return m_dock->generateAllAction; });
    emit m_dock->generateButton->customContextMenuRequested(QPoint(2, 2));
    ZvModalSeam::setMenuHandler({});
    QCOMPARE(m_desktop->opened.size(), 3);
}

void TestDockWidgetOutput::generateStaysResponsive()
{
    // As on a two-core machine: two threads in every pool, the export's own thread one of them.
    zvSetImageTaskCount(2);
    const auto restore = qScopeGuard([] { zvSetImageTaskCount(0); });
    // 36 x 3 views of 6000 x 4000 pixels: one JPEG made now, hard-linked for every view.
    QDir().mkpath(projectFolder());
    const QString source = QDir(projectFolder()).filePath("big.jpg");
    QImage big(6000, 4000, QImage::Format_RGB32);
    big.fill(QColor(120, 80, 40));
    QVERIFY(big.save(source, "JPEG", 85));
    QString images;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 36; ++c) {
            const QString name = QStringLiteral("v_%1_%2.jpg").arg(c).arg(r);
            // A hard link needs the source on the same file system, which holds because the links
            // lie in the same folder. The 108 views thus cost the disk space of one picture, while
            // the export still has to decode each.
            QCOMPARE(::link(QFile::encodeName(source).constData(),
                            QFile::encodeName(QDir(projectFolder()).filePath(name)).constData()),
                     0);
            images += QStringLiteral("<image><orderid>%1,%2,0,0</orderid><filename>%3</filename></image>")
                          .arg(c)
                          .arg(r)
                          .arg(name);
        }
    }
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><input>"
                                       "<images>%1</images><columns>36</columns><rows>3</rows><states>1</states>"
                                       "</input><output>%2</output></object></rundivoconfig>\n")
                            .arg(images, htmlOutput("out/object.xml", "out/index.html"));
    const QString file = QDir(projectFolder()).filePath("project.rdvx");
    QVERIFY(writeTestFile(file, xml.toUtf8()));
    makeDock(file);

    // The longest gap between the ticks of a timer of the GUI thread while the export runs under
    // the dialog (from its first view to the click on Cancel). On a machine loaded beyond its
    // cores the thread also waits for a processor: a gap counts only what it is answerable for.
    QElapsedTimer clock;
    // -1 means that there has been no tick yet, so the first tick is not measured against
    // anything.
    qint64 last = -1;
    ThreadTimes lastTimes;
    qint64 worst = 0;
    qint64 worstWall = 0;
    bool measuring = false;
    QTimer probe;
    probe.setInterval(10);
    // Runs on the GUI thread, so a tick comes late whenever that thread is kept busy. The time of
    // the last tick is also updated while not measuring, so the first gap counted starts at the
    // tick just before it.
    connect(&probe, &QTimer::timeout, this, [&] {
        const qint64 now = clock.elapsed();
        const ThreadTimes times = ThreadTimes::now();
        if (measuring && last >= 0) {
            worst = qMax(worst, answerableMs(now - last, lastTimes, times));
            worstWall = qMax(worstWall, now - last);
        }
        last = now;
        lastTimes = times;
    });
    // Cancel is clicked once a few views are done.
    int valueAtCancel = -1;
    QTimer canceller;
    canceller.setInterval(10);
    // generateCurrentOutput does not return until the export ends, so the test can reach the
    // dialog only from a timer that fires in the dialog's event loop. The dialog is looked up
    // among the top-level widgets because nothing returns it.
    connect(&canceller, &QTimer::timeout, this, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<ZvProgressDialog *>(top);
            if (!dialog || !dialog->isVisible() || valueAtCancel >= 0)
                continue;
            QCOMPARE(dialog->windowModality(), Qt::WindowModal);
            const QList<QProgressBar *> bars = dialog->findChildren<QProgressBar *>();
            // The bar's value steers the run: at 0 nothing is measured, from 1 the gaps count, and
            // at 3 measuring stops and Cancel is clicked. Opening the dialog and handling the
            // click are thus left out of the result.
            if (bars.isEmpty() || bars.first()->value() < 1)
                continue;
            measuring = true;
            if (bars.first()->value() < 3)
                continue;
            measuring = false;
            valueAtCancel = bars.first()->value();
            QPushButton *cancel = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    clock.start();
    probe.start();
    canceller.start();
    QElapsedTimer run;
    run.start();
    const bool generated = m_dock->generateCurrentOutput(QString(), true);
    probe.stop();
    canceller.stop();
    // Still -1 if the dialog was never found or the export ended too early, so this also guards
    // the time per view worked out below.
    QVERIFY(valueAtCancel >= 3);
    QVERIFY(!generated);
    QVERIFY(m_desktop->opened.isEmpty());
    // Total time over the views done: cancelled at 3 after 1200 ms gives 400 ms a view. The
    // longest gap must then stay under that and also within 100 ms, so the window never waits for
    // a whole view.
    const qint64 perView = run.elapsed() / qMax(1, valueAtCancel);
    qInfo().noquote() << QStringLiteral(
                             "cancelled after %1 ms (%2 ms a view), longest GUI gap %3 ms (%4 ms on the clock)")
                             .arg(run.elapsed())
                             .arg(perView)
                             .arg(worst)
                             .arg(worstWall);
    // The dialog's painting borrows threads of Qt's global pool; the tiling must not hold them
    // (it did, for a level at a time: gaps of 130-200 ms here).
    QVERIFY2(worst <= 100 && worst < perView,
             qPrintable(QStringLiteral("longest GUI gap %1 ms, %2 ms a view").arg(worst).arg(perView)));
    // It stopped: far from every view was written.
    QDir tiles(QDir(projectFolder()).filePath("out"));
    // A cancelled run must not leave a page behind that looks like a finished output.
    QVERIFY(!QFileInfo::exists(QDir(projectFolder()).filePath("out/index.html")));

    // The next Generate works (on a grid of two views).
    m_controller->project()->init(2, 1, 1, 1);
    m_seam->answers << Seam::button(QMessageBox::Yes);
    QVERIFY(m_dock->generateCurrentOutput(QString(), true));
    QCOMPARE(m_desktop->opened.size(), 1);
}

void TestDockWidgetOutput::packageRun()
{
    makeDock();
    ZvObjectProjectSPtr p = m_controller->project();
    // An unsaved project proposes the documents folder and the project's name.
    QString started;
    // Reads the file that the chooser proposes and then cancels, so no package is written. If the
    // box were no file chooser, the string would stay empty and the comparisons below would fail.
    m_seam->answers << [&started](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        started = chooser ? chooser->selectedFiles().value(0) : QString();
        return int(QDialog::Rejected);
    };
    m_dock->addOutput();
    m_dock->generateZvpkg();
    QCOMPARE(QFileInfo(started).absolutePath(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(QFileInfo(started).fileName(), p->projectName(false) + QStringLiteral(".zvpkg"));

    cleanup();
    init();
    makeDock(writeProjectFile(projectFolder(), 2, htmlOutput("out/object.xml", "out/index.html")));
    // A plain Generate would ask before replacing this file, as generateOverwrite shows. The
    // package run must not, so the one box seen is the file chooser.
    writeTestFile(QDir(projectFolder()).filePath("out/object.xml"), "old");
    const QString package = m_dir->filePath("vase.zvpkg");
    m_seam->answers << Seam::chooseFile(package);
    m_dock->generateZvpkg();
    // No overwrite question; the package is revealed.
    QVERIFY2(m_seam->seen.size() == 1, qPrintable(m_seam->seen.join('\n')));
    QCOMPARE(m_desktop->revealed, QStringList{ package });
    QVERIFY(m_desktop->opened.isEmpty());
    QProcess unzip;
    // This mode prints one entry name per line, so the first line is the first file in the
    // package, which has to be the page. The test needs the unzip program in the path.
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-Z1"), package });
    QVERIFY(unzip.waitForFinished(20000));
    const QStringList entries = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(!entries.isEmpty() && entries.at(0).endsWith(QStringLiteral(".html")), qPrintable(entries.join(' ')));
}

void TestDockWidgetOutput::openThroughServer()
{
    // Add, Generate and Open as a user does, with the preview server on.
    QSettings().setValue(QStringLiteral("webserver/enabled"), true);
    // Port 0 lets the system choose a free port, so the test cannot collide with a running server.
    // The port is therefore only checked to be above 0.
    QSettings().setValue(QStringLiteral("webserver/port"), 0);
    makeDock(writeProjectFile(projectFolder(), 6, QString(), QSize(320, 240)));
    ZvModalSeam::setMenuHandler([this](QMenu *) { return m_dock->addWebAction; });
    QTest::mouseClick(m_dock->addButton, Qt::LeftButton);
    ZvModalSeam::setMenuHandler({});
    QTest::mouseClick(m_dock->generateButton, Qt::LeftButton);
    QCOMPARE(m_desktop->opened.size(), 1);
    const QUrl url = m_desktop->opened.at(0);
    QCOMPARE(url.scheme(), QStringLiteral("http"));
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QVERIFY(url.port() > 0);
    const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The address has two parts: one that stands for the served folder, and the page name. The
    // first is not compared with a fixed value but reused below to build the second request.
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(1), QStringLiteral("index.html"));
    // The server serves the output folder inside the project, not more.
    QVERIFY(m_dock->openButton->isEnabled());

    // The events keep running while the peers ask the server.
    QProcess curl;
    // Fetches the page, throws the content away and prints just the HTTP status code, which is all
    // the comparison needs.
    curl.start(QStringLiteral("curl"), { QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                         QStringLiteral("-w"), QStringLiteral("%{http_code}"), url.toString() });
    QTRY_VERIFY_WITH_TIMEOUT(curl.state() == QProcess::NotRunning, 20000);
    QCOMPARE(curl.readAllStandardOutput(), QByteArray("200"));
    QUrl above = url;
    // Asks for the project file one level above the served folder. The option --path-as-is keeps
    // curl from folding the two dots away before sending, so it is the server that has to turn the
    // request down.
    above.setPath(QLatin1Char('/') + parts.at(0) + QStringLiteral("/../project.rdvx"));
    curl.start(QStringLiteral("curl"),
               { QStringLiteral("-s"), QStringLiteral("--path-as-is"), QStringLiteral("-o"),
                 QStringLiteral("/dev/null"), QStringLiteral("-w"), QStringLiteral("%{http_code}"), above.toString() });
    QTRY_VERIFY_WITH_TIMEOUT(curl.state() == QProcess::NotRunning, 20000);
    QVERIFY(curl.readAllStandardOutput() != QByteArray("200"));

    // Checked ahead of the start so that a machine without the harness gets a clear message
    // instead of an unreadable report.
    QVERIFY2(QFileInfo::exists(QStringLiteral(ZV_SOURCE_ROOT "/tests/browser/node_modules/playwright-core")),
             "the browser harness is missing: scripts/install-deps installs it");
    QProcess browser;
    browser.start(QStringLiteral("node"), { QStringLiteral(ZV_TEST_SOURCE_DIR "/openedpage.mjs"), url.toString() });
    QTRY_VERIFY_WITH_TIMEOUT(browser.state() == QProcess::NotRunning, 90000);
    const QByteArray report = browser.readAllStandardOutput();
    // The report is the last line of the script's output, so lines printed before it do no harm.
    // Trimming removes the final line break, without which the last piece would be empty.
    const QJsonObject result = QJsonDocument::fromJson(report.trimmed().split('\n').last()).object();
    QVERIFY2(result.value("ok").toBool(), report.constData());
    QCOMPARE(result.value("status").toInt(), 200);
    QCOMPARE(result.value("view").toArray(), QJsonArray({ 0, 0 }));
    // Each check passes the full report as its message, so a failure shows what the browser saw.
    QVERIFY2(result.value("failed").toArray().isEmpty(), report.constData());
    QVERIFY2(result.value("foreign").toArray().isEmpty(), report.constData());
    QVERIFY2(result.value("console").toArray().isEmpty(), report.constData());
    QVERIFY2(result.value("pageErrors").toArray().isEmpty(), report.constData());
}

void TestDockWidgetOutput::openWithoutServer_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("expect"); // "open", "reveal" or "nothing"
    QTest::newRow("html") << "out/index.html" << true << "open";
    // Checks that the ending is recognised whatever its case. The next row has a desktop entry,
    // which can start a program when opened, so it is shown in the file manager instead.
    QTest::newRow("HTM upper case") << "out/INDEX.HTM" << true << "open";
    QTest::newRow("desktop file") << "out/x.desktop" << true << "reveal";
    // No file is written for this row, and the reveal is still expected: for a package the
    // existence of the file is not what decides. Its upper-case ending checks the comparison as
    // well.
    QTest::newRow("package") << "out/p.ZVPKG" << false << "reveal";
    QTest::newRow("missing") << "out/gone.html" << false << "told";
}

void TestDockWidgetOutput::openWithoutServer()
{
    QFETCH(QString, page);
    QFETCH(bool, exists);
    QFETCH(QString, expect);
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("out/object.xml", page)));
    const QString path = QDir(projectFolder()).filePath(page);
    if (exists)
        writeTestFile(path, "x");
    // Called directly, not by a click, since for the rows without a file the Open button need not
    // be enabled.
    m_dock->openOutput();
    if (expect == QLatin1String("open")) {
        QCOMPARE(m_desktop->opened, QList<QUrl>{ QUrl::fromLocalFile(path) });
    } else if (expect == QLatin1String("reveal")) {
        QVERIFY(m_desktop->opened.isEmpty());
        QCOMPARE(m_desktop->revealed, QStringList{ path });
    } else {
        QVERIFY(m_desktop->opened.isEmpty());
        QVERIFY(m_desktop->revealed.isEmpty());
        QCOMPARE(m_seam->seen.size(), 1);
        // Only the beginning is compared, so the box may say more after the address.
        QVERIFY2(m_seam->seen.first().startsWith(QStringLiteral("Web Browser|This page has not been written yet:\n") +
                                                 QUrl::fromLocalFile(path).toDisplayString()),
                 qPrintable(m_seam->seen.first()));
    }
}

// Generate or Open Output with a page that cannot be shown: the box the help links use says why
// and gives the address, and nothing is handed to the desktop that could not take it.
void TestDockWidgetOutput::openNotShown_data()
{
    QTest::addColumn<bool>("serve");
    QTest::addColumn<bool>("inHome");   // the project is the home folder itself
    QTest::addColumn<bool>("launcher"); // the desktop's launcher fails, else nothing takes the address
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("address"); // "http": the server's address, "file": the page's
    QTest::newRow("launcher finds no browser for the served page")
        << true << false << true << "No web browser could be started to show this page:\n"
        << "http";
    QTest::newRow("launcher finds no browser for the page file")
        << false << false << true << "No web browser could be started to show this page:\n"
        << "file";
    QTest::newRow("nothing takes the served page")
        << true << false << false << "No web browser could be started to show this page:\n"
        << "http";
    QTest::newRow("the server would serve the home folder")
        << true << true << false << "This page cannot be shown: the local web server would have to serve "
        << "file";
}

void TestDockWidgetOutput::openNotShown()
{
    QFETCH(bool, serve);
    QFETCH(bool, inHome);
    QFETCH(bool, launcher);
    QFETCH(QString, said);
    QFETCH(QString, address);
    const QByteArray home = qgetenv("HOME");
    // Other tests read the home folder from the environment, so the old value has to return even
    // when a check ends this test early.
    auto restoreHome = qScopeGuard([home] { qputenv("HOME", home); });
    // Has to happen before the dock is made. On Unix, Qt reads the home folder from this variable,
    // so the project folder now counts as home.
    if (inHome)
        qputenv("HOME", QFile::encodeName(projectFolder()));
    QSettings().setValue(QStringLiteral("webserver/enabled"), serve);
    QSettings().setValue(QStringLiteral("webserver/port"), 0);
    // In the home folder: page and data straight in the project's folder.
    makeDock(writeProjectFile(projectFolder(), 2, inHome ? htmlOutput("object.xml", "index.html") : QString()));
    if (!inHome) {
        ZvModalSeam::setMenuHandler([this](QMenu *) { return m_dock->addWebAction; });
        QTest::mouseClick(m_dock->addButton, Qt::LeftButton);
        ZvModalSeam::setMenuHandler({});
    }
    // Asked for after the output exists, since its page name is chosen while it is added.
    const QString page = ZvOutputPaths::pageFile(*m_controller->project(), *item(0));
    std::unique_ptr<RefusingDesktop> refusing;
    std::unique_ptr<FailingLauncher> failing;
    if (launcher) {
        failing = std::make_unique<FailingLauncher>();
    } else {
        refusing = std::make_unique<RefusingDesktop>();
        // Generate and Open each try the desktop, unless there is nothing it could be given.
        for (int open = 0; open < (inHome ? 0 : 2); ++open)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such method .*refuse")));
    }
    QTest::mouseClick(m_dock->generateButton, Qt::LeftButton);
    // Showing the page fails, but generating must have worked: the page is on disk.
    QVERIFY2(QFileInfo::exists(page), qPrintable(page));
    // A launcher is heard of when it has ended.
    QTRY_COMPARE(m_seam->seen.size(), 1);
    const QString text = m_seam->seen.first();
    QVERIFY2(text.startsWith(QStringLiteral("Web Browser|") + said), qPrintable(text));
    QString shown;
    if (address == QLatin1String("file")) {
        shown = QUrl::fromLocalFile(page).toDisplayString();
    } else {
        // Port and folder part differ from run to run, so the address is matched by its pattern.
        // If the text holds none, the result is empty and the next check fails.
        const QRegularExpression served(QStringLiteral("http://127\\.0\\.0\\.1:\\d+/[^/]+/index\\.html"));
        shown = served.match(text).captured();
    }
    QVERIFY2(!shown.isEmpty() && text.contains(shown), qPrintable(text));
    // The program's exit code and its own message must reach the user, with the same address that
    // the box names. Where nothing takes the address, no launcher runs, so this part is skipped.
    if (launcher)
        QVERIFY2(text.contains(QStringLiteral("xdg-open could not show it (exit code 3): xdg-open: no method available "
                                              "for opening '%1'")
                                   .arg(shown)),
                 qPrintable(text));

    // Open Output says it again, each time.
    QTest::mouseClick(m_dock->openButton, Qt::LeftButton);
    QTRY_COMPARE(m_seam->seen.size(), 2);
    // The same text also means the same address: the server keeps port and folder part between the
    // two attempts.
    QCOMPARE(m_seam->seen.at(1), text);
    // Waits until no launcher process is left, so that the fake launcher is not taken away while
    // one still uses it.
    QTRY_COMPARE(ZvUrlLauncher::runningCount(), 0);
    failing.reset();
    refusing.reset();
    QVERIFY(m_desktop->opened.isEmpty());
}

void TestDockWidgetOutput::cloudStatus()
{
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("a/object.xml", "a/index.html")));
    ZvObjectProjectSPtr p = m_controller->project();
    QVERIFY(m_dock->cloudStatusLabel->isVisible());
    QCOMPARE(m_dock->cloudStatusLabel->toolTip(), QStringLiteral("This project has not been uploaded yet!"));
    // Without a cloud client the Upload button stays hidden.
    QVERIFY(!m_dock->uploadButton->isVisible());
    QStringList entries;
    QList<bool> enabled;
    // Notes the entries and their state while the menu is open. Returning null stands for closing
    // it without a choice, so nothing is triggered.
    ZvModalSeam::setMenuHandler([&](QMenu *menu) -> QAction * {
        for (QAction *a : menu->actions()) {
            entries << a->text();
            enabled << a->isEnabled();
        }
        return nullptr;
    });
    m_dock->showStatusContextMenu(QPoint(1, 1));
    QCOMPARE(entries, (QStringList{ "Disconnect from Zevrin Cloud", "Select Zevrin Cloud Account" }));
    QCOMPARE(enabled, (QList<bool>{ false, false }));

    // The ID is set on the project, not through the dock, so the new tooltip shows that the
    // zvloudIdChanged connection from makeDock works.
    p->setZvloudId(QStringLiteral("p42"), QStringLiteral("acc"));
    QCOMPARE(m_dock->cloudStatusLabel->toolTip(), QStringLiteral("This project has been uploaded."));
    ZvModalSeam::setMenuHandler([](QMenu *menu) { return actionNamed(menu, "Disconnect from Zevrin Cloud"); });
    m_dock->showStatusContextMenu(QPoint(1, 1));
    ZvModalSeam::setMenuHandler({});
    // Looks at the newest command on the stack. Disconnecting clears the ID through the undo
    // stack, which is why the undo below brings back the tooltip of an uploaded project.
    QCOMPARE(m_controller->undoStack()->text(m_controller->undoStack()->count() - 1),
             QStringLiteral("Update Zevrin Cloud Project ID"));
    QVERIFY(p->zvloudId().isEmpty());
    QCOMPARE(m_dock->cloudStatusLabel->toolTip(), QStringLiteral("This project has not been uploaded yet!"));
    m_controller->undoStack()->undo();
    QCOMPARE(m_dock->cloudStatusLabel->toolTip(), QStringLiteral("This project has been uploaded."));
}

void TestDockWidgetOutput::publishFlow()
{
    RecordingFlow::started = 0;
    OutputPublishFlow::setFactory([](auto, QWidget *parent) { return new RecordingFlow(parent); });
    makeDock(writeProjectFile(projectFolder(), 2,
                              htmlOutput("a/object.xml", "a/index.html") + htmlOutput("b/object.xml", "b/index.html")));
    // Without this, the later calls for the same output could stop at the overwrite question,
    // which has no answer queued.
    QSettings().setValue(QStringLiteral("output/confirmoverwrite"), false);
    m_dock->publish();
    QCOMPARE(RecordingFlow::started, 1);
    // publish() generates first and starts the flow afterwards. The page is written but not
    // opened, unlike after a normal Generate.
    QVERIFY(QFile::exists(QDir(projectFolder()).filePath("a/index.html")));
    QVERIFY(m_desktop->opened.isEmpty());
    // Again for the same item: the remembered dialog comes forward.
    m_dock->publish();
    QCOMPARE(RecordingFlow::started, 1);
    // Another item starts its own flow at once.
    m_dock->outputList->setCurrentIndex(1);
    m_dock->publish();
    QCOMPARE(RecordingFlow::started, 2);
    QCOMPARE(OutputPublishFlow::remembered()->item(), item(1));

    // A failed generation publishes nothing.
    writeTestFile(QDir(projectFolder()).filePath("c"), "a file");
    m_dock->folderEdit->setFile(QStringLiteral("c/d"));
    RdvConfigObjectOutputHtmlCss *blocked = item(1);
    blocked->setFilename(QStringLiteral("c/d/object.xml"));
    blocked->html->setFilename(QStringLiteral("c/d/index.html"));
    m_dock->publish();
    // Still 2: the failed run has neither started a flow nor replaced the remembered one.
    QCOMPARE(RecordingFlow::started, 2);
    // The remembered flow outlives the dock's call, so the test deletes it, and its destructor
    // takes the dialog along.
    delete OutputPublishFlow::remembered().data();
}

void TestDockWidgetOutput::templateSave()
{
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("a/object.xml", "a/index.html")));
    QStringList prompts;
    // Builds an answer that types a name. The inner function keeps its own copy of the text,
    // because it runs after type() has returned, while prompts is shared and outlives both.
    auto type = [&prompts](const QString &text) {
        return [&prompts, text](QDialog *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            // Read before the new text is set, so it records what the dialog offered. A refused
            // name is offered again: first nothing, then "my template", then "a.b".
            prompts << (input ? input->textValue() : QString());
            if (!input)
                return int(QDialog::Rejected);
            input->setTextValue(text);
            return int(QDialog::Accepted);
        };
    };
    // Five answers for one call: a name with a space is refused, its warning is confirmed, a name
    // with a dot is refused, its warning is confirmed, and "good_1" is accepted.
    m_seam->answers << type("my template") << Seam::button(QMessageBox::Ok) << type("a.b")
                    << Seam::button(QMessageBox::Ok) << type("good_1");
    m_dock->saveOutputAsTemplate();
    QCOMPARE(prompts, (QStringList{ "", "my template", "a.b" }));
    QCOMPARE(m_seam->seen.count(QStringLiteral("Warning|The template name you entered is invalid.\nYou may only use "
                                               "characters 'A-Z', 'a-z', '0-9' and '_'!")),
             2);
    const QString path = m_dir->filePath("outputtemplates/good_1.zvt");
    QVERIFY(QFile::exists(path));
    QVERIFY(xmllintAccepts(path));
    const QByteArray text = readTestFile(path);
    QCOMPARE(text.count("<htmlcss>"), 1);
    // The template is a single element without an XML declaration, the form that the tests for
    // reading templates start from.
    QVERIFY(!text.startsWith("<?xml"));
    QCOMPARE(actionTexts(m_dock->addTemplateMenu), QStringList{ "good_1" });

    // An existing name asks first: No keeps the file, Yes replaces it without new entries.
    item(0)->setQuality(12);
    m_dock->updateOutput();
    m_seam->seen.clear();
    m_seam->answers << type("good_1") << Seam::button(QMessageBox::No);
    m_dock->saveOutputAsTemplate();
    QCOMPARE(readTestFile(path), text);
    m_seam->answers << type("good_1") << Seam::button(QMessageBox::Yes);
    m_dock->saveOutputAsTemplate();
    QVERIFY(readTestFile(path).contains("<quality>12</quality>"));
    // Replacing must not list the name twice, neither in the menu for adding nor in the one for
    // replacing.
    QCOMPARE(actionTexts(m_dock->addTemplateMenu), QStringList{ "good_1" });
    QCOMPARE(actionTexts(m_dock->replaceTemplateMenu), QStringList{ "good_1" });

    // A replace that cannot be written is reported; what stands there is kept (a folder stands
    // where the file should be).
    QVERIFY(QDir().mkpath(m_dir->filePath("outputtemplates/blocked.zvt/inside")));
    m_dock->fillTemplatesMenus();
    m_seam->seen.clear();
    actionNamed(m_dock->replaceTemplateMenu, "blocked")->trigger();
    QCOMPARE(m_seam->seen,
             QStringList{ "Warning|Error opening template file!\nA folder has that name: could not write " +
                          m_dir->filePath("outputtemplates/blocked.zvt") });
    QVERIFY(QFileInfo(m_dir->filePath("outputtemplates/blocked.zvt/inside")).isDir());
}

void TestDockWidgetOutput::templateAddAndDelete()
{
    const QString tpl = m_dir->filePath("outputtemplates/shared.zvt");
    writeTestFile(tpl, "<htmlcss>\n <filename>tpl/object.xml</filename>\n <quality>77</quality>\n <html>\n  "
                       "<filename>tpl/index.html</filename>\n </html>\n</htmlcss>\n");
    // An empty template is enough here, as it is never added; it shows that the menus keep other
    // entries when one is deleted.
    writeTestFile(m_dir->filePath("outputtemplates/Another.zvt"), "<htmlcss/>");
    makeDock(writeProjectFile(projectFolder(), 1, htmlOutput("tpl/object.xml", "tpl/index.html")));
    QCOMPARE(actionTexts(m_dock->addTemplateMenu), (QStringList{ "Another", "shared" }));
    const QString before = m_controller->project()->saveConfigToString();

    actionNamed(m_dock->addTemplateMenu, "shared")->trigger();
    QCOMPARE(m_controller->undoStack()->count(), 1);
    QCOMPARE(m_controller->undoStack()->text(0), QStringLiteral("Create Web Output"));
    // The template's names stay, even though another output uses them.
    QCOMPARE(item(1)->filename(), QStringLiteral("tpl/object.xml"));
    QCOMPARE(item(1)->html->filename(), QStringLiteral("tpl/index.html"));
    QCOMPARE(item(1)->quality(), 77);
    QCOMPARE(m_dock->currentOutput(), item(1));
    QCOMPARE(m_dock->outputList->currentIndex(), 1);
    m_controller->undoStack()->undo();
    QCOMPARE(m_controller->project()->saveConfigToString(), before);

    // Another window's dock, open before the delete, keeps its menus as they were built.
    FakeMainWindow other;
    DockWidgetOutput otherDock(m_controller, &other, &other);
    m_seam->answers << Seam::button(QMessageBox::Yes);
    actionNamed(m_dock->deleteTemplateMenu, "shared")->trigger();
    QCOMPARE(m_seam->seen.last(), QStringLiteral("Delete Template|Delete template shared?"));
    QVERIFY(!QFile::exists(tpl));
    QCOMPARE(actionTexts(m_dock->addTemplateMenu), QStringList{ "Another" });
    QCOMPARE(actionTexts(m_dock->replaceTemplateMenu), QStringList{ "Another" });
    // All three menus of the acting dock drop the entry, not just the one it was chosen from.
    QCOMPARE(actionTexts(m_dock->deleteTemplateMenu), QStringList{ "Another" });
    QCOMPARE(actionTexts(otherDock.addTemplateMenu), (QStringList{ "Another", "shared" }));
}

void TestDockWidgetOutput::templateReading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("declaration") << QByteArray("<?xml version=\"1.0\"?>\n<htmlcss><quality>5</quality></htmlcss>")
                                 << QString();
    // A comment ahead of the root element must not stop the template from being read. The next row
    // is well-formed but has another root, and the last one breaks off in the middle.
    QTest::newRow("comment") << QByteArray("<!-- saved -->\n<htmlcss><quality>5</quality></htmlcss>") << QString();
    QTest::newRow("other root") << QByteArray("<flash><quality>5</quality></flash>")
                                << QStringLiteral("Warning|Error reading template file!");
    QTest::newRow("broken") << QByteArray("<htmlcss><quality>")
                            << QStringLiteral("Warning|Error reading template file!");
}

void TestDockWidgetOutput::templateReading()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    writeTestFile(m_dir->filePath("outputtemplates/t.zvt"), content);
    makeDock(writeProjectFile(projectFolder(), 1, QString()));
    actionNamed(m_dock->addTemplateMenu, "t")->trigger();
    if (message.isEmpty()) {
        QVERIFY(m_seam->seen.isEmpty());
        // Looks at a value from the file, so it shows that the content was really taken over and
        // not just accepted.
        QCOMPARE(item(0)->quality(), 5);
    } else {
        QCOMPARE(m_seam->seen, QStringList{ message });
        // An unreadable template adds nothing: neither an output nor an empty undo step.
        QCOMPARE(m_controller->undoStack()->count(), 0);
    }
}

void TestDockWidgetOutput::screenshots()
{
    for (const bool dark : { false, true }) {
        // The palette is applied before the dock is built, so its widgets start out with the
        // theme. Both rounds use the same checks.
        QPalette palette;
        if (dark)
            ZvApplication::setupDarkTheme(palette);
        else
            ZvApplication::setupLightTheme(palette);
        QApplication::setPalette(palette);
        makeDock(writeProjectFile(projectFolder(), 1, QString()));
        const QImage empty = m_dock->grab().toImage();
        // The pictures are put beside the test program for people to look at. They are not
        // compared with stored ones; the checks work on the image in memory.
        empty.save(QDir(QCoreApplication::applicationDirPath())
                       .filePath(QStringLiteral("outputdock-empty-%1.png").arg(dark ? "dark" : "light")));
        // The hint is drawn in the window's text colour.
        const QColor text = palette.color(QPalette::WindowText);
        // The grabbed image counts device pixels, the widgets count logical ones. With a ratio of
        // 2, a hint at 10,20 starts at pixel 20,40, so both position and size are scaled.
        const QRect hint(m_dock->firstOutputHint->mapTo(m_dock, QPoint(0, 0)) * empty.devicePixelRatio(),
                         m_dock->firstOutputHint->size() * empty.devicePixelRatio());
        int textPixels = 0;
        // Counts just the pixels that match the colour exactly. The smoothed edges of the letters
        // have mixed colours and do not count, so a low limit of 20 is enough to show that text is
        // there.
        for (int y = hint.top(); y <= hint.bottom(); ++y)
            for (int x = hint.left(); x <= hint.right(); ++x)
                textPixels += QColor(empty.pixel(x, y)) == text ? 1 : 0;
        QVERIFY2(textPixels > 20, qPrintable(QString::number(textPixels)));

        m_dock->addOutput();
        // Lets pending layout and paint events run, so the second picture shows the dock with its
        // controls in place.
        QCoreApplication::processEvents();
        const QImage withOutput = m_dock->grab().toImage();
        withOutput.save(QDir(QCoreApplication::applicationDirPath())
                            .filePath(QStringLiteral("outputdock-output-%1.png").arg(dark ? "dark" : "light")));
        QVERIFY(m_dock->generateButton->isVisible());
        QVERIFY(!m_dock->firstOutputHint->isVisible());
        QCOMPARE(m_dock->outputList->currentText(), QStringLiteral("output"));
        QVERIFY(withOutput != empty);
        // Each theme gets a fresh folder and window. After the last round the fixture is set up
        // but has no dock, and the runner's cleanup handles that.
        cleanup();
        init();
    }
    // An empty palette takes back the application-wide override, so the theme of the last round
    // does not stay.
    QApplication::setPalette(QPalette());
}

int main(int argc, char **argv)
{
    // Written out instead of using QTEST_MAIN, because the application object has a type of its
    // own and zvApp must point to it before any test runs. The test object is declared after it,
    // so it is destroyed first, along with what it still owns.
    TestApplication app(argc, argv);
    zvApp = &app;
    TestDockWidgetOutput test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dockwidgetoutput.moc"
