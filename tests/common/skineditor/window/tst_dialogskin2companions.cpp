// The skin editor window's companion windows and project links: main windows, help, translations,
// the components toolbox, linked assets, output generation and the project's custom properties.
#include "skineditorwindowfixture.h"

#include "support/seamtesting.h"

#include "app/core/zvoutputprojectdata.h"
#include "app/core/zvproject.h"
#include "config/zvconfigcustomproperty.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/preview/skinpreview.h"
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "system/zvheldmodifiers.h"
#include "system/zvsystemtesting.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {
// Set by main() before the tests run and null until then, so only code that runs from qExec
// onwards may use it.
EditorTestApplication *testApp = nullptr;
using ElementPtr = QSharedPointer<SkinElement>;

// A project of another kind: no output data, so no custom properties.
class PlainProject : public ZvProject
{
public:
    void getZvloudProjectData(QJsonObject &) const override {}
};

// An object project with custom-property definitions.
class PropertiesProject : public ZvProject, public ZvOutputProjectData
{
public:
    // The root element has to exist before add() is called, because add() hangs each node under
    // documentElement(), which is a null element in an empty document.
    PropertiesProject() { m_document.appendChild(m_document.createElement("props")); }
    // The project owns its definitions. outputCustomProperties() hands out the same raw pointers,
    // so they are valid only as long as the project lives.
    ~PropertiesProject() override { qDeleteAll(m_properties); }
    // The node joins the document first and the property is then built on it. The description is
    // derived from the name, so "speed" gets "speed described", the text that projectProperties()
    // compares.
    void add(const QString &name, SkinVariableType type, const QString &value)
    {
        QDomElement node = m_document.createElement("customproperty");
        m_document.documentElement().appendChild(node);
        auto *property = new ZvConfigCustomProperty(node);
        property->setVariableName(name);
        property->setType(type);
        property->setDescription(name + " described");
        property->setPropertyType(VariablePropertyTypeUserData);
        property->setDefaultValue(value);
        m_properties << property;
    }
    void getZvloudProjectData(QJsonObject &) const override {}
    QString outputLanguage() const override { return QStringLiteral("en"); }
    QString outputTranslationsPath() const override { return QStringLiteral("translations"); }
    QMap<QString, QVariant> outputTranslationsMap(const QByteArray &) const override { return {}; }
    QList<ZvConfigCustomProperty *> outputCustomProperties() const override { return m_properties; }
    // There is no separate set of values here, so the only value a property carries is the default
    // given to add().
    ZvConfigCustomPropsValues *outputUserdataCustomProps() const override { return nullptr; }

private:
    QDomDocument m_document;
    QList<ZvConfigCustomProperty *> m_properties;
};

// Ticks the message's "Do not show again" box and accepts it.
Seam::Answer silence()
{
    // The answer runs with the open dialog in hand. A dialog without a check box is simply
    // accepted, and the returned code is the same one accept() sets.
    return [](QDialog *dialog) {
        if (auto *box = dialog->findChild<QCheckBox *>())
            box->setChecked(true);
        dialog->accept();
        return int(QDialog::Accepted);
    };
}

} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around each test function, and
// around each row where a _data slot supplies rows. Tests share only the settings scope and the
// temporary folder, so each one builds its own editor window.
class TestDialogSkin2Companions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSettingsScope> m_settings;
    // One folder serves the whole run and is deleted with the test object, so a file saved by one
    // test is still there for later ones.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<TestSettingsScope>();
        testApp->prepare();
    }
    void init()
    {
        // Wiping the settings keeps what one test or row stored from reaching the next. The
        // components folder must be set after the wipe, which would otherwise remove it again.
        QSettings().clear();
        QSettings().setValue("skin/componentsdir", m_dir.filePath("components"));
        // help() compares the whole list, so an entry left from an earlier test would make it
        // fail.
        testApp->helpPages.clear();
    }
    // Qt Test calls this after a failed test too, so the Shift key faked in reloadLinkedAssets()
    // cannot stay held for the next row.
    void cleanup() { zvSetHeldModifiersForTesting(std::nullopt); }

    void raiseMainWindows();
    void noOrphanButtons();
    void help();
    void generateOutput();
    void translations();
    void toolboxLoadsOnce();
    void pickModes_data();
    void pickModes();
    void reloadLinkedAssets_data();
    void reloadLinkedAssets();
    void projectProperties();
    void projectPropertiesNeedObjectProject();
    void previewThatCannotStart_data();
    void previewThatCannotStart();
};

void TestDialogSkin2Companions::raiseMainWindows()
{
    QMainWindow one;
    QMainWindow two;
    one.show();
    two.show();
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Activation reaches the application through the event loop, so the check below retries
    // instead of looking once. Either window may end up active, as the test does not fix the order
    // of raising.
    w->raiseMainWindowAction->trigger();
    // The last one raised is the active one.
    QTRY_VERIFY(QApplication::activeWindow() == &one || QApplication::activeWindow() == &two);
}

// Every button the window makes has a parent, so it goes with the window.
void TestDialogSkin2Companions::noOrphanButtons()
{
    // Counts the push buttons without a parent across the whole application, not just in one
    // window.
    const auto orphans = [] {
        int count = 0;
        for (QWidget *widget : QApplication::allWidgets())
            count += qobject_cast<QPushButton *>(widget) && !widget->parent() ? 1 : 0;
        return count;
    };
    // Buttons that already exist are counted first, so only the difference matters. With 0 before,
    // a single button made without a parent gives 1 while the window is alive, and the comparison
    // fails.
    const int before = orphans();
    std::unique_ptr<DialogSkin2> w(editorWindow());
    QCOMPARE(orphans(), before);
}

void TestDialogSkin2Companions::help()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->helpAction->trigger();
    QCOMPARE(testApp->helpPages, QStringList{ "create-skin|" });
}

void TestDialogSkin2Companions::generateOutput()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // The spy must be connected before the trigger, since it records only emissions that come
    // after it.
    QSignalSpy spy(w.get(), &ZvSkinEditorWindowBase::generateOutput);
    w->generateOutputAction->trigger();
    QCOMPARE(spy.count(), 1);
    // Built directly with a null project: without a project there is nothing to generate for, and
    // the action has to be disabled from the start.
    std::unique_ptr<DialogSkin2> without(new DialogSkin2(nullptr, QSharedPointer<ZvProject>(), false, false));
    QVERIFY(!without->generateOutputAction->isEnabled());
}

// The template writer runs; the folder is shown only once it exists for a saved skin.
void TestDialogSkin2Companions::translations()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    QStringList revealed;
    // Notes the local path of each item that would be shown. The folder action is triggered three
    // times below, and only the last may add an entry.
    ZvSystemTesting::setShowInFinderRecorder(
        [&](const QUrl &item, const QUrl &, bool) { revealed << item.toLocalFile(); });
    Seam seam;
    const QString warning = "Warning|You have to generate the translations template first.";
    w->translationsFolderAction->trigger();
    QCOMPARE(seam.seen, QStringList{ warning });
    // Emptied so that the next comparison sees only the message of its own trigger.
    seam.seen.clear();

    const QString path = m_dir.filePath("demo.zvsk");
    // Saving alone is not enough: the skin now has a file but still no template, so the same
    // warning is expected. The model is saved directly, which is why the window's file name is set
    // by hand.
    QVERIFY(w->model->save(path, true));
    w->fileName = path;
    w->translationsFolderAction->trigger();
    QCOMPARE(seam.seen, QStringList{ warning });
    seam.seen.clear();

    w->translationsAction->trigger();
    QVERIFY(w->model->translationsFolder().exists());
    w->translationsFolderAction->trigger();
    ZvSystemTesting::setShowInFinderRecorder({});
    // The two triggers that warned must have revealed nothing, which leaves exactly one entry.
    QCOMPARE(revealed.size(), 1);
    QCOMPARE(QDir(revealed.first()).absolutePath(), w->model->translationsFolder().absolutePath());
}

void TestDialogSkin2Companions::toolboxLoadsOnce()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // Made hidden with the window; its lists wait until it is first shown.
    QVERIFY(w->toolbox);
    QVERIFY(!w->toolbox->isVisible());
    QVERIFY(w->toolboxListsPending);
    w->componentsAction->trigger();
    QVERIFY(w->toolbox->isVisible());
    QVERIFY(!w->toolboxListsPending);
    // The pointer is kept to prove that hiding and showing again reuses the same toolbox instead
    // of making a second one.
    DialogSkinWidgets *first = w->toolbox;
    w->toolbox->hide();
    w->componentsAction->trigger();
    QCOMPARE(w->toolbox, first);
    QVERIFY(w->toolbox->isVisible());
}

void TestDialogSkin2Companions::pickModes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("tab");
    // The type number is cast to PickGraphicType in the test. Images and SVG files share tab 1,
    // while Lottie has tab 2.
    QTest::newRow("image") << 0 << 1;
    QTest::newRow("SVG") << 1 << 1;
    QTest::newRow("Lottie") << 2 << 2;
}

void TestDialogSkin2Companions::pickModes()
{
    QFETCH(int, type);
    QFETCH(int, tab);
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // The toolbox has not been shown before this call, so picking must also load the pending
    // lists, not only switch the tab and the mode.
    w->widgetsToolboxPickGraphic(ZvSkinEditorWindowBase::PickGraphicType(type));
    QVERIFY(w->toolbox->isVisible());
    QVERIFY(w->toolbox->pickMode);
    QCOMPARE(int(w->toolbox->pickType), type);
    QCOMPARE(w->toolbox->tabWidget->currentIndex(), tab);
    QVERIFY(!w->toolboxListsPending);
    // The picked files go out through the toolbox's signal, which the panel takes.
    QSignalSpy picked(w->toolbox, &DialogSkinWidgets::signalGraphicPicked);
    w->toolbox->graphicPicked({ "a.png" });
    QCOMPARE(picked.count(), 1);
    // The first emission's first argument holds the file list.
    QCOMPARE(picked.first().first().toStringList(), QStringList{ "a.png" });
}

void TestDialogSkin2Companions::reloadLinkedAssets_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("calls");
    // The seam records a message as title and text joined by a bar, so the expected strings are
    // built the same way.
    const QString title = "Remove External Links|";
    // Without Shift no question is asked, so the answer 0 queued by the test goes unused.
    QTest::newRow("reload") << false << 0 << 0 << QStringList() << QStringList{ "refresh" };
    QTest::newRow("Shift, nothing selected, Yes")
        << true << 0 << int(QMessageBox::Yes) << QStringList{ title + "Remove all links to external image files?" }
        << QStringList{ "remove" };
    // A selection narrows the question to the selected elements, and No must leave both recorders
    // uncalled.
    QTest::newRow("Shift, two selected, No")
        << true << 2 << int(QMessageBox::No)
        << QStringList{ title + "Remove all links to external image files from the currently selected elements?" }
        << QStringList();
}

void TestDialogSkin2Companions::reloadLinkedAssets()
{
    QFETCH(bool, shift);
    QFETCH(int, selected);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, calls);
    std::unique_ptr<DialogSkin2> w(editorWindow());
    QStringList made;
    // Both operations are replaced by recorders, so the test sees which one the action chose
    // without touching any files.
    w->refreshLinkedAssets = [&] { made << "refresh"; };
    w->removeAssetLinks = [&] { made << "remove"; };
    QList<ElementPtr> elements;
    for (int i = 0; i < selected; ++i)
        elements << placed<SkinElementRectangle>(w.get(), w->model->root, QStringLiteral("e%1").arg(i), 0, 0);
    selectElements(w.get(), elements);
    if (shift)
        zvSetHeldModifiersForTesting(Qt::ShiftModifier);
    Seam seam;
    // The answer has to be queued before the trigger, because the question is asked while the
    // action is still running.
    seam.answers << Seam::button(QMessageBox::StandardButton(answer));
    w->reloadLinkedAction->trigger();
    QCOMPARE(seam.seen, asked);
    QCOMPARE(made, calls);
}

// One new variable in one step; the stack stays clean; the message can be silenced.
void TestDialogSkin2Companions::projectProperties()
{
    // Declared before the windows, so it is destroyed after them and the definitions outlive their
    // use.
    auto project = QSharedPointer<PropertiesProject>::create();
    project->add("speed", VariableTypeNumber, "3");
    project->add("title", VariableTypeText, "Hello");
    std::unique_ptr<DialogSkin2> w(editorWindow(project));
    auto *existing = new SkinVariable;
    existing->name = "title";
    // Appended straight to the list, past the undo stack, so the single step counted below comes
    // from addProjectProperties() alone. As "title" is already there, only "speed" is added, at
    // index 1.
    w->model->variables.append(existing);
    Seam seam;
    seam.answers << silence();
    w->addProjectProperties();
    QCOMPARE(w->model->variables.size(), 2);
    const SkinVariable *speed = w->model->variables.at(1);
    QCOMPARE(speed->name, QStringLiteral("speed"));
    QCOMPARE(speed->type, VariableTypeNumber);
    QCOMPARE(speed->initValue, QStringLiteral("3"));
    QCOMPARE(speed->description, QStringLiteral("speed described"));
    QCOMPARE(speed->propertyType, VariablePropertyTypeUserData);
    QCOMPARE(w->undoStack->count(), 1);
    QCOMPARE(w->undoStack->undoText(), QStringLiteral("Add Custom Property Variable"));
    // The step can be undone, yet it must not mark the skin as changed.
    QVERIFY(w->undoStack->isClean());
    QCOMPARE(seam.seen.size(), 1);

    // Silenced: a second window adds its variable without the message.
    std::unique_ptr<DialogSkin2> second(editorWindow(project));
    second->addProjectProperties();
    // This window starts without variables, so both definitions are added in one step and the
    // step's text turns plural.
    QCOMPARE(second->model->variables.size(), 2);
    QCOMPARE(second->undoStack->undoText(), QStringLiteral("Add Custom Property Variables"));
    // The same seam is still recording, so the 1 is the first window's message and nothing was
    // added to it.
    QCOMPARE(seam.seen.size(), 1);
    // Nothing missing: no step.
    second->addProjectProperties();
    QCOMPARE(second->undoStack->count(), 1);
}

void TestDialogSkin2Companions::projectPropertiesNeedObjectProject()
{
    // A missing project and one without output data must behave alike: no variable, no undo step
    // and no message.
    for (const QSharedPointer<ZvProject> &project :
         { QSharedPointer<ZvProject>(), QSharedPointer<ZvProject>(new PlainProject) }) {
        std::unique_ptr<DialogSkin2> w(editorWindow(project));
        Seam seam;
        w->addProjectProperties();
        QVERIFY(w->model->variables.isEmpty());
        QCOMPARE(w->undoStack->count(), 0);
        QVERIFY(seam.seen.isEmpty());
    }
}

void TestDialogSkin2Companions::previewThatCannotStart_data()
{
    QTest::addColumn<bool>("root");
    QTest::addColumn<bool>("sandboxOff");
    QTest::addColumn<bool>("helperFound");
    QTest::addColumn<QString>("says");
    // Running as root is a problem only while the sandbox is on, and the message must name the
    // variable that turns it off. The third row has the sandbox off and expects no problem.
    QTest::newRow("root") << true << false << true << "QTWEBENGINE_DISABLE_SANDBOX=1";
    QTest::newRow("no helper") << false << false << false << "QtWebEngineProcess";
    QTest::newRow("root, sandbox off") << true << true << true << "";
    QTest::newRow("user") << false << false << true << "";
}

void TestDialogSkin2Companions::previewThatCannotStart()
{
    QFETCH(bool, root);
    QFETCH(bool, sandboxOff);
    QFETCH(bool, helperFound);
    QFETCH(QString, says);
    // The three facts are passed in, so each case can be tested whatever user runs the test.
    const QString problem = SkinPreview::engineStartProblem(root, sandboxOff, helperFound);
    // An empty expectation ends the row here, so only the two failing rows go on to open a window.
    if (says.isEmpty()) {
        QCOMPARE(problem, QString());
        return;
    }
    QVERIFY(problem.contains(says));

    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->show();
    SkinPreview::engineStartCheck = [problem] { return problem; };
    // The check is shared by all previews, so it is reset on leaving the function, even when a
    // check below fails and returns early.
    const auto restore = qScopeGuard([] { SkinPreview::engineStartCheck = {}; });
    Seam seam;
    w->livePreviewAction->trigger();
    QCOMPARE(seam.seen, QStringList{ "Live Preview|" + problem });
    // The refused start must leave no preview behind, so the second trigger runs the check anew
    // and reports again.
    QVERIFY(!w->livePreview);
    QVERIFY(w->isVisible());
    // Asked again, it says so again, and the editor goes on.
    w->livePreviewAction->trigger();
    QCOMPARE(seam.seen.size(), 2);
    QVERIFY(!w->livePreview);
}

int main(int argc, char **argv)
{
    // The application comes first because widgets need it, and it outlives the test object
    // declared after it. Both pointers are set before qExec(), whose result, the number of failed
    // tests, becomes the exit code.
    EditorTestApplication app(argc, argv);
    testApp = &app;
    zvApp = &app;
    TestDialogSkin2Companions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogskin2companions.moc"
