// The output skin chooser against skins written by our skin writer into a temporary skin
// folder and a project folder: the list, browsing, drops, the skin editor records, the
// configure button's scan and the configuration dialog.
#include "app/core/zvproject.h"
#include "config/zvconfigmaps.h"
#include "media/zip/zipfile.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementtext.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinvariable.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "skinchooser/skincombobox.h"
#include "skinchooser/zvoutputskinwidget.h"
#include "skineditor/window/dialogskin2.h"
#include "support/threadtimes.h"
#include "support/widgetstesting.h"
#include "widgets/zvcolorbutton.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <limits>

namespace {

// Runs the skin chooser against real skin files: writeSkin turns a SkinSpec into a saved archive,
// and a test then names that file through the widget or through its output item. The folders and
// keyword maps are built once, while each test row gets a new project, item and widget with
// emptied settings and colour maps. Modal dialogs are answered by objects that live in the test's
// scope and must exist before the click that opens the dialog. Scans run on a pool thread, so
// tests that start one through outputSkinsChanged wait until pendingScans is back at 0.
class ChooserProject : public ZvProject
{
public:
    void getZvloudProjectData(QJsonObject &) const override {}
};

// The field order matters, as the tests fill this with brace lists: { "speed", VariableTypeNumber,
// "1", "", true } is an exposed number that starts at 1.
struct VariableSpec
{
    QString name;
    SkinVariableType type;
    QString initValue;
    QString description;
    bool expose;
};

// Filled by position too: variables, colours, the two cloner flags, bulk. An empty {} gives a
// plain skin with nothing to configure.
struct SkinSpec
{
    QList<VariableSpec> variables;
    QList<QPair<QString, QColor>> colours;
    bool tableCloner = false;
    // Counts only together with tableCloner; alone it adds no element.
    bool clonerExpose = false;
    QByteArray bulk; // a local file that makes the skin large
};

// The keyword maps are filled once, in initTestCase: filling them again here would rewrite them
// while a scan left running by the test before still reads them on a pool thread.
bool writeSkin(const QString &path, const SkinSpec &spec)
{
    QSharedPointer<Skin> skin(new Skin);
    // Set ahead of the elements below, whose constructors take the same shared pointer.
    skin->selfRef = skin;
    skin->clear();
    for (const VariableSpec &v : spec.variables) {
        auto *variable = new SkinVariable;
        variable->name = v.name;
        variable->type = v.type;
        variable->initValue = v.initValue;
        variable->description = v.description;
        variable->expose = v.expose;
        skin->variables << variable;
    }
    if (!spec.colours.isEmpty()) {
        // The writer keeps only colour groups that some element uses.
        QSharedPointer<SkinElement> label(new SkinElementText(skin));
        label->self = label;
        // Each colour group below names this id in its sub colour; the two must match for a group
        // to count as used.
        label->id = QStringLiteral("label");
        skin->root->addElement(label);
    }
    for (const auto &[title, colour] : spec.colours) {
        auto *group = new SkinExternalizedColor;
        group->title = title;
        // An opaque colour has alpha 255 and gives false; one with alpha 128 gives true, and the
        // dialog's button then offers alpha.
        group->withAlpha = colour.alpha() < 255;
        group->subColors << new SkinSubColor(colour, qMakePair(ColorCategoryTextText, QStringList{ "label" }));
        skin->externalizedColors << group;
    }
    if (spec.tableCloner) {
        // Below a container, so the walk has to go down a level.
        QSharedPointer<SkinElement> box(new SkinElementCloner(skin));
        box->self = box;
        box->id = QStringLiteral("outer");
        // The outer cloner repeats hotspots, so the inner one is the only table cloner that a scan
        // can find.
        static_cast<SkinElementCloner *>(box.data())->clonerSource = ElementClonerSourceHotspots;
        skin->root->addElement(box);
        QSharedPointer<SkinElement> cloner(new SkinElementCloner(skin));
        cloner->self = cloner;
        cloner->id = QStringLiteral("rows");
        static_cast<SkinElementCloner *>(cloner.data())->clonerSource = ElementClonerSourceTable;
        static_cast<SkinElementCloner *>(cloner.data())->clonerExpose = spec.clonerExpose;
        box->addElement(cloner);
    }
    if (!spec.bulk.isEmpty()) {
        // Stored in the skin as an embedded file; scanStaysOffTheGuiThread uses it to make reading
        // slow.
        auto *file = new SkinLocalFile;
        file->fileName = QStringLiteral("bulk.bin");
        file->data = spec.bulk;
        skin->localFiles << file;
    }
    return bool(skin->save(path, false));
}

// Answers the configuration dialog: acts on it, then returns the given code.
struct ConfigAnswerer : DialogAnswerer
{
    // The base is constructed before size and title. That is fine because the lambda touches them
    // only once a dialog is up. It holds this pointer, so the object must stay where it was made.
    ConfigAnswerer(std::function<void(QDialog *)> act, int code)
        : DialogAnswerer([this, act, code](QDialog *dialog) {
            // Taken before act runs, so they show the dialog as it opened.
            size = dialog->size();
            title = dialog->windowTitle();
            if (act)
                act(dialog);
            return code;
        })
    {
    }
    QSize size;
    QString title;
};

// Counts visible editors only: one that is closed and waits for its deferred deletion is hidden
// and left out. The list is a copy, so callers may delete editors while they walk it.
QList<DialogSkin2 *> openEditors()
{
    QList<DialogSkin2 *> editors;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *editor = qobject_cast<DialogSkin2 *>(widget); editor && editor->isVisible())
            editors << editor;
    }
    return editors;
}

} // namespace

class TestZvOutputSkinWidget : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;
    QTemporaryDir m_root;
    QString m_skinDir;
    QString m_projectDir;
    QSharedPointer<ChooserProject> m_project;
    QDomDocument m_doc;
    // A guarded pointer, because some rows delete the item themselves; it then reads as null and
    // the delete in cleanup does nothing.
    QPointer<RdvConfigObjectOutputItem> m_item;
    QMap<QString, QVariant> m_config;
    QMap<QString, QVariant> m_second;
    QMap<QString, QVariant> m_colours;
    // Declared last and so destroyed first: it was given the addresses of the maps above.
    QScopedPointer<ZvOutputSkinWidget> m_chooser;

    // Turns the event loop while it waits, which lets the scan's answer reach the chooser. The
    // minute leaves room for the large skin on a slow machine.
    void waitForScan() { QTRY_COMPARE_WITH_TIMEOUT(m_chooser->pendingScans, 0, 60000); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listOrderAndRefill();
    void browse_data();
    void browse();
    void drops_data();
    void drops();
    void leadingFoldersOnly();
    void editorRecords();
    void editorOfAnotherProject();
    void configureButton_data();
    void configureButton();
    void scanStaysOffTheGuiThread();
    void refusalSaysWhy_data();
    void refusalSaysWhy();
    void configureColours();
    void configureVariables_data();
    void configureVariables();
    void configureCancelAndSize();
    void plainTextFromSkin();
};

void TestZvOutputSkinWidget::initTestCase()
{
    // Comes first, as the skin folder stored below has to land in the settings of this scope.
    m_settings = new TestSettingsScope;
    initConfigMaps();
    m_skinDir = m_root.filePath(QStringLiteral("skins"));
    m_projectDir = m_root.filePath(QStringLiteral("project"));
    QDir().mkpath(m_skinDir);
    QDir().mkpath(m_projectDir);
    QSettings().setValue(QStringLiteral("general/skin/dir"), m_skinDir);
    // Everything after this rests on it: short names such as a.zvsk must resolve in the temporary
    // folder and not in one the user has.
    QCOMPARE(Skin::defaultSkinDirectory(false).absolutePath(), m_skinDir);
    // Two skins in the skin folder and one beside the project are the stock that the list, browse
    // and drop tests count on. The text file next to them must never be listed.
    QVERIFY(writeSkin(m_skinDir + "/a.zvsk", {}));
    QVERIFY(writeSkin(m_skinDir + "/c.zvsk", {}));
    QVERIFY(writeSkin(m_projectDir + "/b.zvsk", {}));
    writeTestFile(m_skinDir + "/notes.txt", "not a skin");
    // The item is built from this element in init; the skin is named without its suffix.
    m_doc.setContent(QStringLiteral("<htmlcss><skinfile>a</skinfile></htmlcss>"));
}

void TestZvOutputSkinWidget::init()
{
    m_project.reset(new ChooserProject);
    // This name is also the key under which the chooser records an open skin editor.
    m_project->setProjectFilename(m_projectDir + "/object.rdvx");
    // The base path is what $d stands for in a stored skin name.
    m_project->setBasePath(m_projectDir);
    m_item = new RdvConfigObjectOutputHtmlCss(m_doc.documentElement());
    m_config.clear();
    m_colours.clear();
    // Built last, from the project, maps and item made ready above.
    m_chooser.reset(new ZvOutputSkinWidget(m_project, &m_config, &m_second, &m_colours, m_item, false));
}

void TestZvOutputSkinWidget::cleanup()
{
    // The chooser goes first, while the item, project and maps it was given still exist.
    m_chooser.reset();
    delete m_item.data();
    // Editors are top-level windows; one left open would be counted by the openEditors checks of
    // the next test.
    for (DialogSkin2 *editor : openEditors())
        delete editor;
    m_project.reset();
}

void TestZvOutputSkinWidget::cleanupTestCase() { delete m_settings; }

void TestZvOutputSkinWidget::listOrderAndRefill()
{
    // Watches the whole test: neither refilling the list nor setting the name from code may count
    // as an edit by the user.
    QSignalSpy edited(m_chooser.data(), &ZvOutputSkinWidget::outputSkinEdited);
    m_chooser->setSkinFile(QStringLiteral("c.zvsk"));
    m_chooser->updateSkinsList();
    QStringList entries;
    for (int i = 0; i < m_chooser->skinComboBox->count(); ++i)
        entries << m_chooser->skinComboBox->itemText(i);
    // The empty entry leads, then the project's skins with $d, then the skin folder's by name.
    // notes.txt is left out.
    QCOMPARE(entries, QStringList({ "", "$d/b.zvsk", "a.zvsk", "c.zvsk" }));
    // c.zvsk was set before the list was filled and is found again at index 3.
    QCOMPARE(m_chooser->skinComboBox->currentIndex(), 3);
    m_chooser->setSkinFile(QStringLiteral("/elsewhere/gone.zvsk"));
    m_chooser->updateSkinsList();
    // A name that no entry matches stays in the field, so a refill cannot lose a skin that is out
    // of reach.
    QCOMPARE(m_chooser->skinFile(), QStringLiteral("/elsewhere/gone.zvsk"));
    QCOMPARE(edited.size(), 0);
}

// @s, @p and @r stand for the skin, project and root folders, which browse puts in. The last
// column is where the file dialog must open: at the current skin, or at the skin folder when none
// is set.
void TestZvOutputSkinWidget::browse_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("start");
    QTest::newRow("skin folder") << ""
                                 << "@s/c.zvsk"
                                 << "c.zvsk"
                                 << "@s";
    QTest::newRow("base path") << "a.zvsk"
                               << "@p/b.zvsk"
                               << "$d/b.zvsk"
                               << "@s/a.zvsk";
    // The backslash form of the current name must still lead to the project's skin. A file outside
    // both folders is stored with its full path.
    QTest::newRow("elsewhere") << "$d\\b.zvsk"
                               << "@r/other.zvsk"
                               << "@r/other.zvsk"
                               << "@p/b.zvsk";
    QTest::newRow("cancel") << "$d/b.zvsk"
                            << ""
                            << "$d/b.zvsk"
                            << "@p/b.zvsk";
}

void TestZvOutputSkinWidget::browse()
{
    QFETCH(QString, current);
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    QFETCH(QString, start);
    auto expand = [this](QString text) {
        return text.replace("@s", m_skinDir).replace("@p", m_projectDir).replace("@r", m_root.path());
    };
    // The dialog is to pick a file that exists. Only other.zvsk is new; the rest are written again
    // with the same plain content.
    if (!chosen.isEmpty())
        QVERIFY(writeSkin(expand(chosen), {}));
    m_chooser->setSkinFile(current);
    QSignalSpy edited(m_chooser.data(), &ZvOutputSkinWidget::outputSkinEdited);
    QString seenStart;
    DialogAnswerer answer([&](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        // Any other dialog is turned away, and the empty seenStart then fails the check below.
        if (!chooser)
            return int(QDialog::Rejected);
        // The folder is the fallback. A preselected file is more exact and replaces it, but a
        // selected folder does not.
        seenStart = chooser->directory().absolutePath();
        if (!chooser->selectedFiles().isEmpty() && !QFileInfo(chooser->selectedFiles().constFirst()).isDir())
            seenStart = chooser->selectedFiles().constFirst();
        if (chosen.isEmpty())
            return int(QDialog::Rejected);
        chooser->selectFile(expand(chosen));
        return int(QDialog::Accepted);
    });
    m_chooser->openButton->click();
    QCOMPARE(QDir::cleanPath(seenStart), QDir::cleanPath(expand(start)));
    QCOMPARE(m_chooser->skinFile(), expand(stored));
    // A choice is reported exactly once, a cancel not at all.
    QCOMPARE(edited.size(), chosen.isEmpty() ? 0 : 1);
}

void TestZvOutputSkinWidget::drops_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("skin folder") << "@s/a.zvsk" << true << "a.zvsk";
    // A drop keeps the full path here, while browsing to the same file stores $d/b.zvsk.
    QTest::newRow("project folder") << "@p/b.zvsk" << true << "@p/b.zvsk";
    QTest::newRow("upper-case suffix") << "@s/A.ZVSK" << false << "";
    QTest::newRow("other file") << "@s/notes.txt" << false << "";
}

void TestZvOutputSkinWidget::drops()
{
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    file.replace("@s", m_skinDir).replace("@p", m_projectDir);
    stored.replace("@p", m_projectDir);
    SkinComboBox *box = m_chooser->skinComboBox;
    QSignalSpy edited(m_chooser.data(), &ZvOutputSkinWidget::outputSkinEdited);
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(file) });
    // Offers copy and move together, so the check on the drop action shows that the box itself
    // settles on copy; a move could have the source remove its file.
    QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // Qt delivers a drop only where the drag was accepted, so a refused row ends here.
    if (!accepted)
        return;
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    QCOMPARE(m_chooser->skinFile(), stored);
    // At least one, as the number of signals per drop is not laid down.
    QVERIFY(edited.size() >= 1);
}

void TestZvOutputSkinWidget::leadingFoldersOnly()
{
    // A path that holds the skin folder's text further in keeps it.
    const QString inner = m_root.filePath("copy") + m_skinDir + "/a.zvsk";
    // With the skin folder /t/skins the path is /t/copy/t/skins/a.zvsk. Cutting the folder's text
    // wherever it occurs would leave a path to nowhere; only a leading folder may go.
    QCOMPARE(m_chooser->shortSkinName(inner, false), inner);
    const QString baseInner = m_root.filePath("x") + m_projectDir + "/b.zvsk";
    QCOMPARE(m_chooser->shortSkinName(baseInner, false), baseInner);
    // Just the skin folder is cut off, so the subfolder stays in the name.
    QCOMPARE(m_chooser->shortSkinName(m_skinDir + "/sub/a.zvsk", false), QStringLiteral("sub/a.zvsk"));
    QCOMPARE(m_chooser->shortSkinName(m_projectDir + "/b.zvsk", false), QStringLiteral("$d/b.zvsk"));
}

void TestZvOutputSkinWidget::editorRecords()
{
    // The buttons' pictures are our own, embedded with the chooser.
    QVERIFY(!m_chooser->editSkinButton->icon().pixmap(32).isNull());
    QVERIFY(!m_chooser->configureButton->icon().pixmap(32).isNull());
    QCOMPARE(m_chooser->editSkinButton->iconSize(), QSize(32, 32));
    // Named without its suffix, yet the editor must open the full path with .zvsk.
    m_chooser->setSkinFile(QStringLiteral("a"));
    m_chooser->editSkinButton->click();
    QCOMPARE(openEditors().size(), 1);
    // Guarded, because the editor is deleted later in this test and the pointer has to show it.
    QPointer<DialogSkin2> editor = openEditors().constFirst();
    QCOMPARE(editor->currentSkinFile, m_skinDir + "/a.zvsk");
    QCOMPARE(editor->projectFileName, m_project->projectFilename());
    QVERIFY(editor->generateOutputEnabled);
    QVERIFY(!editor->vrMode);
    // A second click raises the same editor.
    m_chooser->editSkinButton->click();
    QCOMPARE(openEditors().size(), 1);

    // Generate output: the field first, then the request.
    QStringList order;
    // Both signals write into one list, since two separate spies could not tell which came first.
    // The generate request must find the new skin already in the field.
    connect(m_chooser.data(), &ZvOutputSkinWidget::outputSkinEdited, this,
            [&] { order << "edited:" + m_chooser->skinFile(); });
    connect(m_chooser.data(), &ZvOutputSkinWidget::signalGenerateOutput, this, [&] { order << "generate"; });
    QSignalSpy projectSkins(m_project.data(), &ZvProject::outputSkinsChanged);
    // The doubled slash shows that the path is tidied before it is shortened: project//b.zvsk
    // becomes $d/b.zvsk.
    editor->currentSkinFile = m_projectDir + "//b.zvsk";
    emit editor->generateOutput();
    QCOMPARE(order, QStringList({ "edited:$d/b.zvsk", "generate" }));
    QCOMPARE(projectSkins.size(), 1);
    QSignalSpy newWindow(m_project.data(), &ZvProject::newSkinEditorWindow);
    emit editor->signalNewWindow(true);
    QCOMPARE(newWindow.size(), 1);
    QSignalSpy autoGenerate(m_chooser.data(), &ZvOutputSkinWidget::signalAutoGenerateOutput);
    emit editor->signalSkinChanged();
    QCOMPARE(autoGenerate.size(), 1);

    // The project is saved under another name: the record and the editor follow it, so a
    // click raises the same editor and its generate request still sets this field.
    const QString oldName = m_project->projectFilename();
    // Records are keyed by project file name, so a rename has to move the key and also the name
    // that the editor holds.
    m_project->setProjectFilename(m_projectDir + "/renamed.rdvx");
    QVERIFY(m_chooser->skinEditors.contains(m_project->projectFilename()));
    QVERIFY(!m_chooser->skinEditors.contains(oldName));
    QCOMPARE(editor->projectFileName, m_project->projectFilename());
    m_chooser->editSkinButton->click();
    QCOMPARE(openEditors().size(), 1);
    order.clear();
    // Tried after the rename, as an editor with the old project name would no longer set this
    // field.
    editor->currentSkinFile = m_skinDir + "/c.zvsk";
    emit editor->generateOutput();
    QCOMPARE(order, QStringList({ "edited:c.zvsk", "generate" }));

    // After finished a click opens a new editor.
    editor->done(QDialog::Rejected);
    // The record goes at once with the finished signal, while the editor itself is deleted from
    // the event loop; hence the QTRY below.
    QVERIFY(m_chooser->skinEditors.isEmpty());
    QTRY_VERIFY(!editor);
    m_chooser->editSkinButton->click();
    QCOMPARE(openEditors().size(), 1);

    // An editor gone without finished is forgotten, and a new one opens.
    DialogSkin2 *second = openEditors().constFirst();
    // Cuts the chooser off from the editor's signals, so it does not hear that this one goes.
    second->disconnect(m_chooser.data());
    delete second;
    // The entry outlives its editor. The next click has to notice that nothing is behind it and
    // open a new one instead of raising it.
    QCOMPARE(m_chooser->skinEditors.size(), 1);
    m_chooser->editSkinButton->click();
    QCOMPARE(openEditors().size(), 1);
    QVERIFY(m_chooser->skinEditors.value(m_project->projectFilename()));
}

void TestZvOutputSkinWidget::editorOfAnotherProject()
{
    m_chooser->setSkinFile(QStringLiteral("a.zvsk"));
    m_chooser->editSkinButton->click();
    DialogSkin2 *editor = openEditors().constFirst();
    // Changed after opening, so the editor no longer belongs to this chooser's project. Accepting
    // it must then leave the field alone.
    editor->projectFileName = QStringLiteral("/other/project.rdvx");
    editor->currentSkinFile = m_skinDir + "/c.zvsk";
    QSignalSpy edited(m_chooser.data(), &ZvOutputSkinWidget::outputSkinEdited);
    editor->accept();
    QCOMPARE(m_chooser->skinFile(), QStringLiteral("a.zvsk"));
    QCOMPARE(edited.size(), 0);
}

void TestZvOutputSkinWidget::configureButton_data()
{
    QTest::addColumn<QString>("item"); // "none", "other" or a skin spec name
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no item") << "none" << false;
    QTest::newRow("not html5") << "other" << false;
    QTest::newRow("missing file") << "missing" << false;
    QTest::newRow("corrupt file") << "corrupt" << false;
    // Differs from the corrupt row in that it starts as a real skin and merely ends too early.
    QTest::newRow("truncated file") << "truncated" << false;
    QTest::newRow("exposed variable") << "variable" << true;
    // Enables the button even though the dialog has no row for a hotspot variable;
    // configureCancelAndSize shows the empty group.
    QTest::newRow("only hotspot variables") << "hotspot" << true;
    QTest::newRow("table cloner exposed") << "cloner" << true;
    // Pairs with the row above: a table cloner alone is not enough, it must be exposed.
    QTest::newRow("table cloner not exposed") << "clonerhidden" << false;
    QTest::newRow("exposed colour") << "colour" << true;
    QTest::newRow("nothing exposed") << "nothing" << false;
}

void TestZvOutputSkinWidget::configureButton()
{
    QFETCH(QString, item);
    QFETCH(bool, enabled);
    const QString path = m_skinDir + "/" + item + ".zvsk";
    SkinSpec spec;
    if (item == "variable")
        spec.variables = { { "speed", VariableTypeNumber, "1", "", true } };
    else if (item == "hotspot")
        spec.variables = { { "spot", VariableTypeHotspot, "", "", true } };
    else if (item == "cloner" || item == "clonerhidden")
        spec = SkinSpec{ {}, {}, true, item == "cloner", {} };
    else if (item == "colour")
        spec.colours = { { "Accent", QColor(Qt::red) } };
    else if (item == "nothing")
        spec.variables = { { "hidden", VariableTypeText, "x", "", false } };
    if (item == "corrupt") {
        // Starts with the signature of a ZIP entry, so a look at the first four bytes would take
        // it for an archive.
        writeTestFile(path, QByteArray("PK\x03\x04 this is no zip archive at all"));
    } else if (item == "truncated") {
        QVERIFY(writeSkin(path, { { { "speed", VariableTypeNumber, "1", "", true } }, {}, false, false, {} }));
        QFile file(path);
        // A ZIP keeps its directory at the end, so half the file has entries but no directory.
        QVERIFY(file.resize(file.size() / 2));
    } else if (item != "missing" && item != "none" && item != "other") {
        QVERIFY(writeSkin(path, spec));
    }
    QDomDocument other;
    other.setContent(QStringLiteral("<flash/>"));
    QScopedPointer<RdvConfigObjectOutputItem> flash;
    if (item == "none") {
        // The item goes while the chooser lives; the scan request must cope with that.
        delete m_item.data();
    } else if (item == "other") {
        flash.reset(new RdvConfigObjectOutputItem(other.documentElement()));
        delete m_item.data();
        m_item = flash.data();
    } else {
        // outputSkinsChanged looks at the skin named by the output item, so the name is set there
        // and not in the widget's field.
        static_cast<RdvConfigObjectOutputHtmlCss *>(m_item.data())->setSkinFile(item);
    }
    QStringList messages;
    // A scan must stay silent. A box that does come up is noted and closed, so the test fails
    // instead of hanging.
    DialogAnswerer noBoxes([&](QDialog *dialog) {
        messages << dialog->windowTitle();
        return int(QDialog::Rejected);
    });
    // Starts from the opposite of the expected state, so a button that nobody touched cannot pass.
    m_chooser->configureButton->setEnabled(!enabled);
    QSignalSpy autoGenerate(m_chooser.data(), &ZvOutputSkinWidget::signalAutoGenerateOutput);
    m_chooser->outputSkinsChanged();
    waitForScan();
    QCOMPARE(m_chooser->configureButton->isEnabled(), enabled);
    // One request per change for an HTML item, even when its file is missing or damaged; none
    // without such an item.
    QCOMPARE(autoGenerate.size(), item == "none" || item == "other" ? 0 : 1);
    QVERIFY(messages.isEmpty());
    if (item == "other")
        m_item = nullptr;
}

void TestZvOutputSkinWidget::refusalSaysWhy_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("reason"); // part of the text shown; empty: nothing shown
    QTest::newRow("loads") << "fine"
                           << "";
    // With no name there is nothing to refuse, so the label stays hidden.
    QTest::newRow("no skin named") << ""
                                   << "";
    QTest::newRow("missing file") << "gone"
                                  << "does not exist";
    QTest::newRow("not a ZIP") << "text"
                               << "no ZIP archive";
    QTest::newRow("no skin.xml") << "noxml"
                                 << "no readable skin.xml";
    QTest::newRow("damaged skin.xml") << "badxml"
                                      << "line 1, column";
    // Well-formed XML, only 1100 levels deep: the reader has to give up on the depth and not on a
    // syntax error.
    QTest::newRow("nested too deep") << "deep"
                                     << "skin.xml cannot be read";
    QTest::newRow("encrypted skin.xml") << "encrypted"
                                        << "encrypted";
}

// The chooser names why a chosen skin cannot be loaded, as soon as it is chosen.
void TestZvOutputSkinWidget::refusalSaysWhy()
{
    QFETCH(QString, item);
    QFETCH(QString, reason);
    const QString path = m_skinDir + "/" + item + ".zvsk";
    // Packs a single entry, which lets a row build an archive that is sound as a ZIP but not as a
    // skin. save returns 0 on success.
    const auto archiveWith = [&path](const QString &name, const QByteArray &data) {
        ZipFile archive;
        archive.addFile(data, name);
        return archive.save(path) == 0;
    };
    if (item == "fine")
        QVERIFY(writeSkin(path, {}));
    else if (item == "text")
        QVERIFY(writeTestFile(path, "plain text, not an archive"));
    else if (item == "noxml")
        QVERIFY(archiveWith(QStringLiteral("readme.txt"), "hello"));
    else if (item == "badxml")
        QVERIFY(archiveWith(QStringLiteral("skin.xml"), "<skin><element></skin>"));
    else if (item == "deep")
        QVERIFY(archiveWith(QStringLiteral("skin.xml"),
                            QByteArray("<a>").repeated(1100) + QByteArray("</a>").repeated(1100)));
    else if (item == "encrypted") {
        // A sound archive whose skin.xml is marked encrypted, in its local and central headers.
        QVERIFY(archiveWith(QStringLiteral("skin.xml"), "<skin/>"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        for (const QByteArray signature : { QByteArray("PK\x03\x04", 4), QByteArray("PK\x01\x02", 4) }) {
            // The first match is enough, since the archive has one entry and so one header of each
            // kind.
            const int at = bytes.indexOf(signature);
            QVERIFY(at >= 0);
            // The flag word lies at offset 6 in a local header and at 8 in a central one, and its
            // lowest bit means encrypted. The signature's third byte, 3 or 1, tells them apart; a
            // flag byte of 0 becomes 1 and other flags are kept.
            bytes[at + (signature[2] == 3 ? 6 : 8)] = char(bytes[at + (signature[2] == 3 ? 6 : 8)] | 1);
        }
        QVERIFY(writeTestFile(path, bytes));
    }
    static_cast<RdvConfigObjectOutputHtmlCss *>(m_item.data())->setSkinFile(item);
    // isVisible is true only inside a window that is shown, so the chooser's rows are put into one
    // for the label check.
    QWidget holder;
    auto *layout = new QVBoxLayout(&holder);
    layout->addWidget(m_chooser->skinFieldRow);
    layout->addWidget(m_chooser->skinButtonRow);
    holder.resize(600, 200);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    m_chooser->outputSkinsChanged();
    waitForScan();
    QLabel *label = m_chooser->refusalLabel;
    QVERIFY(label);
    QCOMPARE(label->isVisible(), !reason.isEmpty());
    if (!reason.isEmpty()) {
        QVERIFY2(label->text().contains(reason), qPrintable(label->text()));
        // A reason on show and a configure button in use must not go together.
        QVERIFY(!m_chooser->configureButton->isEnabled());
    }
    // The rows go with the chooser, not with the holder.
    m_chooser->skinFieldRow->setParent(nullptr);
    m_chooser->skinButtonRow->setParent(nullptr);
}

void TestZvOutputSkinWidget::scanStaysOffTheGuiThread()
{
    const QString big = m_skinDir + "/big.zvsk";
    // Random bytes hardly compress, so the saved skin stays about as large as the 31457280 bytes
    // put in, which the size check confirms. The fixed seed gives the same file on each run.
    QByteArray bulk(30 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(38);
    generator.fillRange(reinterpret_cast<quint32 *>(bulk.data()), bulk.size() / 4);
    QVERIFY(writeSkin(big, { { { "speed", VariableTypeNumber, "1", "", true } }, {}, false, false, bulk }));
    QVERIFY(QFileInfo(big).size() > 30 * 1000 * 1000);
    const QString plain = m_skinDir + "/plain.zvsk";
    QVERIFY(writeSkin(plain, {}));

    // Read on the GUI thread, the big skin would stall it far beyond the bound.
    QElapsedTimer direct;
    direct.start();
    // Shows that the big skin does have a configuration. Otherwise a disabled button further down
    // would prove nothing.
    QVERIFY(ZvOutputSkinWidget::skinHasConfiguration(big));
    qInfo("reading the big skin takes %lld ms", direct.elapsed());

    // The big skin first, then at once a skin without configuration: the later answer wins.
    // A loaded machine holds the GUI thread up while it waits for a processor, which is not the
    // chooser's doing: a gap counts what the thread ran or was blocked on itself. And since any
    // thread may still be held up now and then, the best of three tries counts.
    auto *html = static_cast<RdvConfigObjectOutputHtmlCss *>(m_item.data());
    qint64 best = std::numeric_limits<qint64>::max();
    // Stops at the first try under 50 ms; only a slow one is repeated.
    for (int attempt = 0; attempt < 3 && best >= 50; ++attempt) {
        html->setSkinFile(QStringLiteral("big"));
        // Put on by hand, so that finding it off afterwards is the plain skin's doing.
        m_chooser->configureButton->setEnabled(true);
        QElapsedTimer timer;
        ThreadTimes lastTimes = ThreadTimes::now();
        timer.start();
        m_chooser->outputSkinsChanged();
        html->setSkinFile(QStringLiteral("plain"));
        m_chooser->outputSkinsChanged();
        qint64 last = timer.elapsed();
        ThreadTimes times = ThreadTimes::now();
        // The two calls count as the first gap, since a read done inside outputSkinsChanged itself
        // would show up here.
        qint64 longest = answerableMs(last, lastTimes, times);
        lastTimes = times;
        // Spelled out instead of calling waitForScan, because each round is measured: with last at
        // 100 and now at 112 the gap is at most 12 ms.
        while (m_chooser->pendingScans > 0 && timer.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
            const qint64 now = timer.elapsed();
            times = ThreadTimes::now();
            longest = qMax(longest, answerableMs(now - last, lastTimes, times));
            last = now;
            lastTimes = times;
        }
        QCOMPARE(m_chooser->pendingScans, 0);
        // The big skin alone would have enabled it, so its answer, even if it comes last, must be
        // discarded.
        QVERIFY(!m_chooser->configureButton->isEnabled());
        best = qMin(best, longest);
    }
    QVERIFY2(best < 50, qPrintable(QStringLiteral("GUI thread stalled for %1 ms").arg(best)));

    // Alone, the big skin enables the button.
    html->setSkinFile(QStringLiteral("big"));
    m_chooser->outputSkinsChanged();
    waitForScan();
    QVERIFY(m_chooser->configureButton->isEnabled());
    // Spares the later tests a file of 30 MB in the skin folder.
    QFile::remove(big);
}

void TestZvOutputSkinWidget::configureColours()
{
    const QColor accent(10, 20, 30);
    const QColor shade(200, 100, 50, 128);
    QVERIFY(
        writeSkin(m_skinDir + "/colours.zvsk", { {}, { { "Accent", accent }, { "Shade", shade } }, false, false, {} }));
    m_chooser->setSkinFile(QStringLiteral("colours"));
    // Colours are stored as one number in the order alpha, red, green, blue: here 0x04010203.
    m_colours.insert(QStringLiteral("Shade"), uint(QColor(1, 2, 3, 4).rgba()));
    // The skin has no such colour, so accepting the dialog must drop the entry.
    m_colours.insert(QStringLiteral("Gone"), 5u);
    QStringList rows;
    ConfigAnswerer answer(
        [&](QDialog *dialog) {
            for (QLabel *label : dialog->findChildren<QLabel *>())
                rows << label->text();
            // The buttons are found by object name, made of their column and the colour's title.
            auto *shadeModified = dialog->findChild<ZvColorButton *>("modified:Shade");
            auto *accentDefault = dialog->findChild<ZvColorButton *>("default:Accent");
            auto *accentModified = dialog->findChild<ZvColorButton *>("modified:Accent");
            QVERIFY(shadeModified && accentDefault && accentModified);
            QCOMPARE(shadeModified->color(), QColor(1, 2, 3, 4));
            QVERIFY(shadeModified->useAlpha());
            QVERIFY(!accentModified->useAlpha());
            QVERIFY(!accentDefault->isEditable());
            // Moves the colour away first, or the click on the default button would have nothing
            // to undo.
            accentModified->setColor(Qt::yellow, false);
            // The default button puts its colour back into the row's modified button.
            accentDefault->click();
            QCOMPARE(accentModified->color(), accent);
            QVERIFY(!dialog->findChild<QGroupBox *>() || dialog->findChildren<QGroupBox *>().size() == 1);
        },
        QDialog::Accepted);
    QSignalSpy edited(m_chooser.data(), &ZvOutputSkinWidget::outputSkinEdited);
    // Returns only after the answerer has closed the dialog, so the results can be checked
    // straight away.
    m_chooser->configureButton->click();
    QCOMPARE(answer.title, QStringLiteral("Edit Skin Configuration"));
    QVERIFY(rows.contains(QStringLiteral("Accent:")));
    QCOMPARE(m_colours.keys(), QStringList({ "Accent", "Shade" }));
    // Stored although it equals the skin's own colour; a variable left at its initial value gets
    // no entry.
    QCOMPARE(m_colours.value("Accent").toUInt(), uint(accent.rgba()));
    QCOMPARE(m_colours.value("Shade").toUInt(), uint(QColor(1, 2, 3, 4).rgba()));
    QCOMPARE(edited.size(), 1);
    // The buttons die with the dialog, so pointers kept beyond it would dangle.
    QVERIFY(m_chooser->modifiedColorButtons.isEmpty());
}

void TestZvOutputSkinWidget::configureVariables_data()
{
    QTest::addColumn<QString>("name");
    // The number is cast to SkinVariableType: the rows use 0 for text, 1 for number and 2 for
    // boolean.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("initValue");
    QTest::addColumn<QString>("entered"); // text, number, or "1"/"0" for the check box
    QTest::addColumn<QString>("stored");  // "-" for no entry
    QTest::newRow("number changed") << "n" << 1 << "0"
                                    << "42.5"
                                    << "42.5";
    QTest::newRow("number back to initial") << "n" << 1 << "3"
                                            << "3"
                                            << "-";
    // Formatting with six significant digits would store 1.23457e+06 here and lose the half.
    QTest::newRow("large number keeps digits") << "n" << 1 << "0"
                                               << "1234567.5"
                                               << "1234567.5";
    QTest::newRow("six digits as before") << "n" << 1 << "0"
                                          << "123456"
                                          << "123456";
    QTest::newRow("text changed") << "t" << 0 << "hello"
                                  << "<b>x</b>"
                                  << "<b>x</b>";
    // Accepting a value equal to the initial one leaves no entry, so the skin's own default goes
    // on applying.
    QTest::newRow("text same") << "t" << 0 << "hello"
                               << "hello"
                               << "-";
    QTest::newRow("boolean on from false") << "b" << 2 << "false"
                                           << "1"
                                           << "true";
    QTest::newRow("boolean off from true") << "b" << 2 << "true"
                                           << "0"
                                           << "false";
    QTest::newRow("boolean unchanged") << "b" << 2 << "true"
                                       << "1"
                                       << "-";
    // An initial value that is neither true nor false reads as on: a checked box therefore counts
    // as unchanged.
    QTest::newRow("boolean odd initial") << "b" << 2 << "maybe"
                                         << "1"
                                         << "-";
}

void TestZvOutputSkinWidget::configureVariables()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, initValue);
    QFETCH(QString, entered);
    QFETCH(QString, stored);
    // The second and third variables are there to be ignored: a hotspot has no editor, and a
    // hidden one is not offered.
    QVERIFY(writeSkin(m_skinDir + "/vars.zvsk", { { { name, SkinVariableType(type), initValue, "", true },
                                                    { "spot", VariableTypeHotspot, "", "", true },
                                                    { "hidden", VariableTypeText, "", "", false } },
                                                  {},
                                                  false,
                                                  false,
                                                  {} }));
    m_chooser->setSkinFile(QStringLiteral("vars"));
    // Left over for a variable that is not exposed. Accepting must clear it, which the size check
    // at the end shows.
    m_config.insert(QStringLiteral("hidden"), QStringLiteral("stale"));
    int editors = 0;
    ConfigAnswerer answer(
        [&](QDialog *dialog) {
            // A spin box holds a line edit of its own: one line edit per text or number row.
            editors = int(dialog->findChildren<QLineEdit *>().size() + dialog->findChildren<QCheckBox *>().size());
            QVERIFY(!dialog->findChild<QWidget *>("spot"));
            // Each editor carries its variable's name as object name.
            QWidget *editor = dialog->findChild<QWidget *>(name);
            QVERIFY(editor);
            if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
                spin->setValue(entered.toDouble());
            else if (auto *box = qobject_cast<QCheckBox *>(editor))
                box->setChecked(entered == "1");
            else if (auto *edit = qobject_cast<QLineEdit *>(editor))
                edit->setText(entered);
        },
        QDialog::Accepted);
    QSignalSpy autoGenerate(m_chooser.data(), &ZvOutputSkinWidget::signalAutoGenerateOutput);
    m_chooser->configureButton->click();
    QCOMPARE(editors, 1);
    QCOMPARE(m_config.value(name).toString(), stored == "-" ? QString() : stored);
    QCOMPARE(m_config.size(), stored == "-" ? 0 : 1);
    // Accepting asks for new output once, also in the rows where nothing changed.
    QCOMPARE(autoGenerate.size(), 1);
}

void TestZvOutputSkinWidget::configureCancelAndSize()
{
    QList<VariableSpec> many;
    // Sixty rows would make the dialog taller than the 800 pixels allowed below, so its size has
    // to be limited.
    for (int i = 0; i < 60; ++i)
        many << VariableSpec{ QStringLiteral("v%1").arg(i), VariableTypeText, "", QString(), true };
    QVERIFY(writeSkin(m_skinDir + "/many.zvsk", { many, { { "Accent", Qt::red } }, false, false, {} }));
    m_chooser->setSkinFile(QStringLiteral("many"));
    m_config.insert(QStringLiteral("v1"), QStringLiteral("kept"));
    m_colours.insert(QStringLiteral("Accent"), 7u);
    ConfigAnswerer answer(
        [](QDialog *dialog) {
            // A real change before the cancel, as otherwise the unchanged maps would prove
            // nothing.
            dialog->findChild<QLineEdit *>(QStringLiteral("v1"))->setText(QStringLiteral("changed"));
        },
        QDialog::Rejected);
    QSignalSpy edited(m_chooser.data(), &ZvOutputSkinWidget::outputSkinEdited);
    m_chooser->configureButton->click();
    QCOMPARE(m_config.value("v1").toString(), QStringLiteral("kept"));
    QCOMPARE(m_colours.value("Accent").toUInt(), 7u);
    QCOMPARE(edited.size(), 0);
    QVERIFY(answer.size.width() >= 400);
    QVERIFY(answer.size.height() <= 800);

    // A group with no rows: only hotspot variables.
    QVERIFY(writeSkin(m_skinDir + "/spots.zvsk",
                      { { { "spot", VariableTypeHotspot, "", "", true } }, {}, false, false, {} }));
    m_chooser->setSkinFile(QStringLiteral("spots"));
    QStringList groups;
    ConfigAnswerer rowsless(
        [&](QDialog *dialog) {
            for (QGroupBox *group : dialog->findChildren<QGroupBox *>())
                groups << group->title() + ":" + QString::number(group->findChildren<QLabel *>().size());
        },
        QDialog::Rejected);
    m_chooser->configureButton->click();
    QCOMPARE(groups, QStringList{ "Skin Parameters:0" });
    // A missing or unreadable file opens nothing, so no OK can clear the maps.
    writeTestFile(m_skinDir + "/broken.zvsk", QByteArray("PK\x03\x04 cut off"));
    // The dialog for the hotspot skin was noted here too, and the check below must see only new
    // ones.
    rowsless.dialogs.clear();
    for (const QString &name : { QStringLiteral("missing"), QStringLiteral("broken") }) {
        m_chooser->setSkinFile(name);
        // A click on a disabled button does nothing, so it is enabled to reach the code that opens
        // the dialog.
        m_chooser->configureButton->setEnabled(true);
        m_chooser->configureButton->click();
    }
    QVERIFY(rowsless.dialogs.isEmpty());
    QCOMPARE(m_config.value("v1").toString(), QStringLiteral("kept"));
    QCOMPARE(m_colours.value("Accent").toUInt(), 7u);
}

void TestZvOutputSkinWidget::plainTextFromSkin()
{
    // Markup sits in each text a skin can bring to a label: a description, a variable name and a
    // colour title.
    QVERIFY(writeSkin(m_skinDir + "/marked.zvsk", { { { "v", VariableTypeText, "", "<b>described</b>", true },
                                                      { "<i>n</i>", VariableTypeText, "", "", true } },
                                                    { { "<b>x</b>", QColor(Qt::blue) } },
                                                    false,
                                                    false,
                                                    {} }));
    m_chooser->setSkinFile(QStringLiteral("marked"));
    QStringList shown;
    ConfigAnswerer answer(
        [&](QDialog *dialog) {
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                if (label->text().contains('<')) {
                    shown << label->text();
                    // By default a label guesses its format and would render the tags, so plain
                    // text has to be set outright.
                    QCOMPARE(label->textFormat(), Qt::PlainText);
                }
            }
        },
        QDialog::Rejected);
    m_chooser->configureButton->click();
    // Sorted, so the check does not depend on the order of rows in the dialog.
    shown.sort();
    // A description is shown as it is; without one the name stands in angle brackets, which turns
    // <i>n</i> into <<i>n</i>>.
    QCOMPARE(shown, QStringList({ "<<i>n</i>>:", "<b>described</b>:", "<b>x</b>:" }));
}

QTEST_MAIN(TestZvOutputSkinWidget)
#include "tst_zvoutputskinwidget.moc"
