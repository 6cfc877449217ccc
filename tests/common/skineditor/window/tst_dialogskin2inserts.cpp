// Components, icons, animations and tour-node markers inserted into the skin editor's skin, and
// components made from the skin or the selection.
#include "skineditorwindowfixture.h"

#include "support/componenttestutil.h"
#include "support/seamtesting.h"

#include "config/klvconfigskinelement.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/toolboxdialog/comptoolboxthumbnail.h"
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "skineditor/toolboxdialog/dlgcreatewidget.h"
#include "skineditor/toolboxdialog/itemsthumbnailview.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "toolbox/library/componentlibrary.h"

#include <QDomDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

namespace {
// Set by main() before the tests run, because initTestCase() has no other way to reach the
// application object, which must outlive the test object.
EditorTestApplication *testApp = nullptr;
using ElementPtr = QSharedPointer<SkinElement>;

// Builds a 20 by 20 rectangle as component XML. The text in more goes in unescaped as further
// child nodes, so it must be well-formed XML, such as "<anchor>8</anchor>".
QString rectXml(const QString &id, double x, double y, const QString &more = QString())
{
    // The chained arg() calls fill one marker at a time, so an id holding a percent sign and a
    // digit would be taken for a marker by the next call.
    return QStringLiteral("<element><type>rectangle</type><id>%1</id><x>%2</x><y>%3</y><width>20</width>"
                          "<height>20</height>%4</element>")
        .arg(id)
        .arg(x)
        .arg(y)
        .arg(more);
}

// Gives a variable record that package() places beside the elements list, not inside it.
QString variableXml(const QString &name, const QString &type)
{
    // The two-argument arg() fills both markers in one pass, so a name that looks like a marker is
    // left alone.
    return QStringLiteral("<variable><name>%1</name><type>%2</type><initvalue>0</initvalue></variable>")
        .arg(name, type);
}

// Appends straight to the model's list without an undo command, so a test's later check of the
// undo count sees just the insert. The pointer is left to the list; no test deletes it.
SkinVariable *addVariable(DialogSkin2 *w, const QString &name, SkinVariableType type)
{
    auto *variable = new SkinVariable;
    variable->name = name;
    variable->type = type;
    w->model->variables.append(variable);
    return variable;
}

ElementPtr child(DialogSkin2 *w, const QString &id) { return w->model->root->findElement(id, false); }

// Keeps the order of the model's list. Tests compare whole lists, so a new variable must also come
// last, not merely exist.
QStringList variableNames(DialogSkin2 *w)
{
    QStringList names;
    for (const SkinVariable *v : w->model->variables)
        names << v->name;
    return names;
}

// Finds the element at a zero-based index among the direct children of the component's elements
// list. Nested children don't count, which lets a test show that a container and its child were
// stored as one entry.
QDomElement elementNode(const QByteArray &xml, int index)
{
    QDomDocument document;
    document.setContent(xml);
    QDomElement e = document.documentElement().firstChildElement("elements").firstChildElement("element");
    // Stepping past the end yields a null node, and a null node's sibling is null too. Tests rely
    // on this: isNull() at index 2 proves that there are just two elements.
    for (int i = 0; i < index; ++i)
        e = e.nextSiblingElement("element");
    return e;
}

} // namespace

// Each test builds its own editor window, but the temporary folder is shared by all of them and is
// not emptied in between. Qt Test runs the slots in the order they are declared, so files in the
// components folder left by one test are there for those after it.
class TestDialogSkin2Inserts : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase() and kept until the test object is destroyed, so the settings scope
    // covers the whole run.
    std::unique_ptr<TestSettingsScope> m_settings;
    QTemporaryDir m_dir;
    // Numbers the packages so that no two calls of package() write the same file.
    int m_count = 0;

    // A package with this component.xml and version.
    QString package(const QString &elements, const QString &version = "3", const QString &variables = QString())
    {
        // The counter goes up here, before the title below reads it, so file c1.zvskc carries the
        // title t1.
        const QString path = m_dir.filePath(QStringLiteral("c%1.zvskc").arg(++m_count));
        // Elements and variables are filled in by one two-argument arg() call, so marker-like text
        // inside the elements is not replaced by the variables.
        writeComponentTestMembers(
            path, { { "component.xml",
                      QStringLiteral("<skin><elements>%1</elements>%2</skin>").arg(elements, variables).toUtf8() },
                    { "info.xml",
                      componentInfoXml(
                          QStringLiteral("<title>t%1</title><version>%2</version>").arg(m_count).arg(version)) } });
        return path;
    }

private slots:
    void initTestCase()
    {
        // Set up before prepare(), so that the application is prepared inside the test settings
        // and not outside them.
        m_settings = std::make_unique<TestSettingsScope>();
        testApp->prepare();
    }
    void init()
    {
        // Runs before each test and each data row. Clearing drops what the previous one stored;
        // the components folder has to be set again afterwards, since clear() removes it as well.
        QSettings().clear();
        QSettings().setValue("skin/componentsdir", m_dir.filePath("components"));
    }
    // Qt Test calls this after a failed test too. A failing QCOMPARE returns early from the test,
    // so resetting Alt at the end of the test itself could leave it held for the next one.
    void cleanup() { zvSetHeldModifiersForTesting(std::nullopt); }

    void componentPositions_data();
    void componentPositions();
    void oldVersionsConvert();
    void newerVersionWarns();
    void clashingIdIsRenamed();
    void variables_data();
    void variables();
    void oneUndoStep();
    void nothingToInsert_data();
    void nothingToInsert();
    void elementsThatFailKeepVariables();
    void icons();
    void missingLottie();
    void markers();

    void selectionComponent();
    void selectionOffsetsKept();
    void selectionVariables();
    void skinComponent();
    void componentRoundTrip();
    void createDialogRuns();

    void toolboxDoubleClickInsertsInOneStep();
    void svgPickFillsThePanelField();
    void savedSelectionIsInTheToolbox();

private:
    // Only builds the path and doesn't create the folder. The prefix must stay the same as the
    // folder set in useTestLibrary(), or the library would scan somewhere else.
    QString userCategory(const QString &name) const
    {
        return m_dir.filePath(QStringLiteral("components/User Defined/") + name);
    }
    // The library of these tests is a components folder in the test's own folder.
    void useTestLibrary() const
    {
        zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), m_dir.filePath(QStringLiteral("components")));
    }
    // Shows the window's toolbox and waits for its library.
    static DialogSkinWidgets *shownToolbox(DialogSkin2 *w)
    {
        // The action has to run first, since the wait below looks at the library of the toolbox it
        // opens.
        w->componentsAction->trigger();
        // QTRY_VERIFY contains a plain return, which would not compile in a function that returns
        // a pointer, hence the void lambda. A timeout is recorded as a failure but leaves just the
        // lambda, so the caller still gets the toolbox.
        [w] { QTRY_VERIFY(w->toolbox->library()->isScanned()); }();
        return w->toolbox;
    }
};

void TestDialogSkin2Inserts::componentPositions_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QPoint>("drop");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QPointF>("expected");
    QTest::addColumn<int>("anchor");
    // With a drop at 0, 0 the stored place 10, 20 comes through unchanged.
    QTest::newRow("at 0, 0 kept") << rectXml("r", 10, 20) << QPoint(0, 0) << false << QPointF(10, 20) << 0;
    // The drop point is added to the stored place: 100 + 10 = 110 and 50 + 20 = 70.
    QTest::newRow("dropped") << rectXml("r", 10, 20) << QPoint(100, 50) << false << QPointF(110, 70) << 0;
    // With anchor 8 the stored 5, 7 is not added; the element ends up with the drop point 100, 50
    // itself as its offsets, and keeps its anchor.
    QTest::newRow("bottom right") << rectXml("r", 5, 7, "<anchor>8</anchor>") << QPoint(100, 50) << false
                                  << QPointF(100, 50) << 8;
    // The same component and drop as in the "dropped" row, but Alt makes the insert ignore the
    // drop point and keep 10, 20.
    QTest::newRow("Alt held") << rectXml("r", 10, 20) << QPoint(100, 50) << true << QPointF(10, 20) << 0;
}

// Inserts a one-rectangle package per row and reads back its place, anchor and parent.
void TestDialogSkin2Inserts::componentPositions()
{
    QFETCH(QString, element);
    QFETCH(QPoint, drop);
    QFETCH(bool, alt);
    QFETCH(QPointF, expected);
    QFETCH(int, anchor);
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // Set through the test hook, as no real key is pressed. It must be in place before the insert,
    // and cleanup() takes it back.
    if (alt)
        zvSetHeldModifiersForTesting(Qt::AltModifier);
    w->slotAddDragDropWidget(ElementPtr(), package(element), drop.x(), drop.y());
    const ElementPtr e = child(w.get(), "r");
    QVERIFY(e);
    // An empty target pointer was passed, and the element lands directly under the root.
    QCOMPARE(e->parent.toStrongRef(), w->model->root);
    QCOMPARE(QPointF(e->x(), e->y()), expected);
    QCOMPARE(e->anchor, anchor);
    QCOMPARE(w->undoStack->undoText(), QStringLiteral("Insert Component"));
}

// Versions 0 and 1 go through the conversion; a version that is no number counts as 0.
void TestDialogSkin2Inserts::oldVersionsConvert()
{
    // Results are gathered in the order of the version list, so entry 0 belongs to "0" and entry 1
    // to "abc". Comparing them shows how the text version is read without fixing the converted
    // numbers here.
    QList<QPointF> places;
    QList<float> percent;
    for (const QString version : { "0", "abc", "1" }) {
        std::unique_ptr<DialogSkin2> w(editorWindow());
        // Holds one plain element and one with a percent x, so the conversion is seen on both
        // kinds.
        w->slotAddDragDropWidget(ElementPtr(),
                                 package(rectXml("r", 10, 20) + rectXml("p", 30, 0, "<xunit>percent</xunit>"), version),
                                 100, 50);
        const ElementPtr e = child(w.get(), "r");
        QVERIFY(e);
        places << QPointF(e->x(), e->y());
        percent << child(w.get(), "p")->xInUnits();
    }
    QCOMPARE(places.at(1), places.at(0));
    QCOMPARE(percent.at(1), percent.at(0));
    // A current component keeps the percent value as stored.
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->slotAddDragDropWidget(ElementPtr(), package(rectXml("p", 30, 0, "<xunit>percent</xunit>")), 100, 50);
    // Neither the unit nor the number changes: the drop's x of 100 is not added to a percent
    // value, so 30 stays 30.
    QCOMPARE(child(w.get(), "p")->xUnit(), ElementUnitPercent);
    QCOMPARE(child(w.get(), "p")->xInUnits(), 30.0f);
}

// The current version in these tests is 3, so 4 counts as newer. The warning only informs; the
// insert still goes on.
void TestDialogSkin2Inserts::newerVersionWarns()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // Catches the message boxes that would otherwise block the test, and so has to exist before
    // the insert. It records each as "title|text" in seen.
    Seam seam;
    w->slotAddDragDropWidget(ElementPtr(), package(rectXml("r", 1, 2), "4"), 0, 0);
    QCOMPARE(seam.seen, QStringList{ "Warning|This skin component was created with a newer version of Kalvero.\n"
                                     "Some features may not work." });
    QVERIFY(child(w.get(), "r"));
}

// A component's element whose id is already taken gets a new one, and actions inside the component
// must follow it.
void TestDialogSkin2Inserts::clashingIdIsRenamed()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    placed<SkinElementRectangle>(w.get(), w->model->root, "btn", 0, 0);
    // Asked before the insert, while the new id is still free. Afterwards the same call would have
    // to give a different id, and the comparison would fail.
    const QString expectedId = w->model->getUniqueId("btn", '_');
    // The action points at its own element. If only the id were renamed, the click would toggle
    // the skin's older "btn" instead.
    const QString action =
        "<action><source>click</source><type>tooglevisible</type><actiontarget>btn</actiontarget></action>";
    w->slotAddDragDropWidget(ElementPtr(), package(rectXml("btn", 1, 2, action)), 0, 0);
    QCOMPARE(w->model->root->children.size(), 2);
    // Index 0 is the rectangle placed above; the inserted element is appended after it.
    const ElementPtr inserted = w->model->root->children.at(1);
    QCOMPARE(inserted->id, expectedId);
    QVERIFY(inserted->id != QStringLiteral("btn"));
    QCOMPARE(inserted->actions.size(), 1);
    QCOMPARE(inserted->actions.first()->actionTarget, expectedId);
}

// The skin has a number variable "counter" in each row, and the component brings one of the same
// name. An empty created column means that no variable is added.
void TestDialogSkin2Inserts::variables_data()
{
    QTest::addColumn<QString>("componentType");
    QTest::addColumn<bool>("counter1Exists");
    QTest::addColumn<int>("answer"); // 0 rename, 1 use the skin's, 2 close the box
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("created");
    QTest::newRow("rename") << "number" << false << 0 << true << "counter_1";
    // Renaming takes the first free suffix: counter_1 is in use, so the new variable becomes
    // counter_2.
    QTest::newRow("rename, counter_1 taken") << "number" << true << 0 << true << "counter_2";
    QTest::newRow("use the skin's") << "number" << false << 1 << true << "";
    // Closing the box without choosing has the same result as using the skin's variable.
    QTest::newRow("box closed") << "number" << false << 2 << true << "";
    // A text variable can't share the skin's number variable, so it is renamed to counter_1
    // without a question.
    QTest::newRow("other type") << "text" << false << 0 << false << "counter_1";
}

// Checks both sides of a collision: the list of variables in the skin, and the reference inside
// the inserted text, which has to name the variable that was chosen.
void TestDialogSkin2Inserts::variables()
{
    QFETCH(QString, componentType);
    QFETCH(bool, counter1Exists);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, created);
    std::unique_ptr<DialogSkin2> w(editorWindow());
    addVariable(w.get(), "counter", VariableTypeNumber);
    if (counter1Exists)
        addVariable(w.get(), "counter_1", VariableTypeText);
    // Taken after the setup and before the insert, so the difference is just what the component
    // added.
    const QStringList before = variableNames(w.get());
    Seam seam;
    // Answers 0 and 1 are used as indexes into the box's button list, so they depend on the order
    // of the buttons. Answer 2 clicks nothing and stands for a closed box.
    seam.answers << [answer](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box && answer < 2)
            box->buttons().at(answer)->click();
        return 0;
    };
    // The text refers to the variable by name, which makes a missed rename visible as an old name
    // in the text.
    const QString text = "<element><type>text</type><id>t</id><text>n=$(*counter)</text></element>";
    w->slotAddDragDropWidget(ElementPtr(), package(text, "3", variableXml("counter", componentType)), 0, 0);
    if (asked) {
        QCOMPARE(seam.seen.size(), 1);
        QCOMPARE(seam.seen.first(),
                 QStringLiteral("Variable Collision|The component needs to add variables that are already defined in "
                                "your skin:\ncounter\nDo you want to rename the variables in the component, or let it "
                                "use the variables in your skin?"));
    } else {
        QVERIFY(seam.seen.isEmpty());
    }
    const auto *t = dynamic_cast<SkinElementText *>(child(w.get(), "t").data());
    QVERIFY(t);
    if (created.isEmpty()) {
        QCOMPARE(variableNames(w.get()), before);
        QCOMPARE(t->text, QStringLiteral("n=$(*counter)"));
    } else {
        // The new variable comes after the existing ones. For the row with counter_1 taken, the
        // list becomes counter, counter_1, counter_2 and the text reads n=$(*counter_2).
        QCOMPARE(variableNames(w.get()), before + QStringList{ created });
        QCOMPARE(t->text, QStringLiteral("n=$(*%1)").arg(created));
    }
}

// One undo takes elements and variables away together; redo brings the same back.
void TestDialogSkin2Inserts::oneUndoStep()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    placed<SkinElementRectangle>(w.get(), w->model->root, "old", 0, 0);
    // The whole skin as XML serves as the snapshot, so a leftover of any saved kind would show,
    // not just elements and variables. The rectangle placed before it makes sure that undo doesn't
    // simply empty the skin.
    const QByteArray before = w->model->xmlString(nullptr);
    w->slotAddDragDropWidget(ElementPtr(),
                             package(rectXml("a", 1, 2) + rectXml("b", 3, 4), "3", variableXml("v", "number")), 0, 0);
    const QByteArray inserted = w->model->xmlString(nullptr);
    QVERIFY(inserted != before);
    // Two elements and one variable make a single entry. With separate entries, the one undo below
    // would leave part of the component behind.
    QCOMPARE(w->undoStack->count(), 1);
    QCOMPARE(w->model->variables.size(), 1);
    w->undoStack->undo();
    QCOMPARE(w->model->xmlString(nullptr), before);
    w->undoStack->redo();
    QCOMPARE(w->model->xmlString(nullptr), inserted);
}

// An empty list, and packages the reader refuses, insert nothing and leave no undo entry.
void TestDialogSkin2Inserts::nothingToInsert_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning"); // what the box says after the package's name; empty: no box
    QTest::newRow("empty list") << "empty" << QString();
    QTest::newRow("missing package") << "missing"
                                     << "cannot be read: the file cannot be opened";
    // The test builds 400 levels, well past the limit of 256.
    QTest::newRow("deep XML") << "deep"
                              << "is refused: nested deeper than 256 levels";
    // The member is a little over 80 MB of one repeated letter, above the 64 MB cap for a single
    // member.
    QTest::newRow("huge Base64") << "huge"
                                 << "cannot be read: a member inflates to more than 64 MB";
    // 15 times 1,048,576 elements of 4 bytes make 60 MB. That passes the 64 MB cap on a member, so
    // it is the smaller bound for component.xml that refuses it.
    QTest::newRow("60 MB of tiny elements") << "tiny"
                                            << "component.xml is larger than 4 MB";
    // Under the size bound, refused only once the reader has counted past the element bound.
    QTest::newRow("elements past their count") << "many"
                                               << "more than 200000 elements";
}

// Makes the package for the row's kind, tries the insert, and then checks that the skin and the
// undo stack are untouched whatever the reason was.
void TestDialogSkin2Inserts::nothingToInsert()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    std::unique_ptr<DialogSkin2> w(editorWindow());
    QString path;
    if (kind == "empty") {
        // The package does hold a variable. With no elements to insert, that variable must not be
        // added either, as the last check confirms.
        path = package(QString(), "3", variableXml("v", "number"));
    } else if (kind == "missing") {
        path = m_dir.filePath("nothing.zvskc");
    } else if (kind == "deep") {
        // Opening and closing tags are added in two equal loops, so the XML is well-formed and can
        // be refused for its depth alone.
        QString nested;
        for (int i = 0; i < 400; ++i)
            nested += "<element><type>container</type>";
        for (int i = 0; i < 400; ++i)
            nested += "</element>";
        path = package(nested);
    } else {
        // The row's kind becomes the file name, for example huge.zvskc, which the warning is later
        // expected to quote.
        path = m_dir.filePath(kind + ".zvskc");
        QByteArray xml = "<skin><elements>";
        if (kind == "huge")
            xml += "<element><type>image</type><id>i</id><imagenormal>" + QByteArray(80 << 20, 'A') +
                   "</imagenormal></element>";
        else if (kind == "many")
            xml += QByteArray("<a/>").repeated(900000); // 3.6 MB
        else
            xml += QByteArray("<a/>").repeated(15 << 20); // 60 MB, under the member cap
        xml += "</elements></skin>";
        writeComponentTestMembers(path, { { "component.xml", xml },
                                          { "info.xml", componentInfoXml("<title>h</title><version>3</version>") } });
    }
    Seam seam;
    // The package is read off the GUI thread: the window's events go on meanwhile.
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(1);
    // The test runs no event loop of its own between start() and stop(), so ticks can only go up
    // if events are handled inside this call. The call returns after the outcome is known, as the
    // checks follow directly.
    w->slotAddDragDropWidget(ElementPtr(), path, 0, 0);
    tick.stop();
    if (warning.isEmpty()) {
        QVERIFY(seam.seen.isEmpty());
    } else {
        QCOMPARE(seam.seen.size(), 1);
        const QString name = QFileInfo(path).fileName();
        // The actual message is passed to QVERIFY2, so a failure prints the text that was shown.
        QVERIFY2(seam.seen.first().startsWith("Insert Component|The component cannot be inserted: "),
                 qPrintable(seam.seen.first()));
        QVERIFY2(seam.seen.first().contains("'" + name + "'") && seam.seen.first().contains(warning),
                 qPrintable(seam.seen.first()));
    }
    // Checked just for this kind, where the reader has a great many elements to go through before
    // it refuses. The other kinds may end before the first 1 ms tick.
    if (kind == "many")
        QVERIFY(ticks > 0);
    QCOMPARE(w->undoStack->count(), 0);
    QVERIFY(w->model->root->children.isEmpty());
    QVERIFY(w->model->variables.isEmpty());
}

// Differs from the empty list: here the component has an element, but of a type that creates
// nothing. The variable is still added, and that makes one undo entry.
void TestDialogSkin2Inserts::elementsThatFailKeepVariables()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->slotAddDragDropWidget(ElementPtr(),
                             package("<element><type>none</type></element>", "3", variableXml("v", "number")), 0, 0);
    QVERIFY(w->model->root->children.isEmpty());
    QCOMPARE(variableNames(w.get()), QStringList{ "v" });
    QCOMPARE(w->undoStack->count(), 1);
    QCOMPARE(w->undoStack->undoText(), QStringLiteral("Insert Component"));
}

// A missing file changes nothing; the suffix "svg" alone picks the SVG way; state files come along.
void TestDialogSkin2Inserts::icons()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    const ElementPtr a = placed<SkinElementRectangle>(w.get(), w->model->root, "a", 0, 0);
    // A selection is needed to show that the failed insert doesn't clear it.
    selectElements(w.get(), { a });
    w->slotAddDragDropIcon(ElementPtr(), m_dir.filePath("gone.png"), 5, 5);
    QCOMPARE(w->model->selection, QList<ElementPtr>{ a });
    QCOMPARE(w->undoStack->count(), 0);

    // QFile and QImage don't create missing folders, so this has to come before the files are
    // written.
    QDir().mkpath(m_dir.filePath("icons"));
    const QString svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' "
                        "height='10' fill='red'/></svg>";
    QFile lower(m_dir.filePath("icons/x.svg"));
    QVERIFY(lower.open(QIODevice::WriteOnly));
    lower.write(svg.toUtf8());
    // Closed before it is copied, so that the written bytes are on disk and y.SVG gets the full
    // content.
    lower.close();
    // The same bytes under an upper-case suffix. Any difference in the result must then come from
    // the file name, not from the content.
    QVERIFY(QFile::copy(m_dir.filePath("icons/x.svg"), m_dir.filePath("icons/y.SVG")));
    // The pixels are never set and don't matter; the test only needs two readable images, of which
    // the second is named like the first with "_o" added.
    QImage(8, 8, QImage::Format_ARGB32).save(m_dir.filePath("icons/b.png"));
    QImage(8, 8, QImage::Format_ARGB32).save(m_dir.filePath("icons/b_o.png"));

    w->slotAddDragDropIcon(ElementPtr(), m_dir.filePath("icons/x.svg"), 5, 5);
    QVERIFY(w->model->selection.size() <= 1);
    QCOMPARE(w->model->root->children.last()->elementType(), ElementTypeSvg);
    const int count = int(w->model->root->children.size());
    w->slotAddDragDropIcon(ElementPtr(), m_dir.filePath("icons/y.SVG"), 5, 5);
    // Either outcome is accepted, nothing inserted or an element of another type. Without the
    // count check, last() would be the SVG element from x.svg and the test would fail wrongly.
    if (w->model->root->children.size() > count)
        QVERIFY(w->model->root->children.last()->elementType() != ElementTypeSvg);
    w->slotAddDragDropIcon(ElementPtr(), m_dir.filePath("icons/b.png"), 5, 5);
    // b.png with b_o.png beside it becomes a button and not a plain image.
    QCOMPARE(w->model->root->children.last()->elementType(), ElementTypeButton);
}

// The animation path has the same rule as the icon path: a file that doesn't exist leaves
// selection and undo stack alone.
void TestDialogSkin2Inserts::missingLottie()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    const ElementPtr a = placed<SkinElementRectangle>(w.get(), w->model->root, "a", 0, 0);
    selectElements(w.get(), { a });
    w->slotAddDragDropLottie(ElementPtr(), m_dir.filePath("gone.json"), 1, 1);
    QCOMPARE(w->model->selection, QList<ElementPtr>{ a });
    QCOMPARE(w->undoStack->count(), 0);
}

// Goes from the refused cases to a marker made from a valid template, then repeats the drop for
// the same node.
void TestDialogSkin2Inserts::markers()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    {
        // Limited to this block, which covers the two drops that are expected to warn.
        Seam seam;
        w->slotAddDragDropMarker(ElementPtr(), "{lobby}", 10, 20);
        // The right id on the wrong type of element. A rectangle can't act as template, so the
        // second drop gives the same warning as the first.
        placed<SkinElementRectangle>(w.get(), w->model->root, "markertemplate", 0, 0);
        w->slotAddDragDropMarker(ElementPtr(), "{lobby}", 10, 20);
        const QString warning =
            "No Marker Template|You need to define a marker template with the element id 'markertemplate'!";
        QCOMPARE(seam.seen, QStringList({ warning, warning }));
        QCOMPARE(w->undoStack->count(), 0);
    }
    // Removes the rectangle, which would otherwise share the id "markertemplate" with the real
    // template placed next.
    w->model->root->children.clear();
    const ElementPtr markerTemplate = placed<SkinElementMarker>(w.get(), w->model->root, "markertemplate", 0, 0);
    // The template is hidden while the new marker must be visible, which shows that this state is
    // not taken over from the template.
    markerTemplate->visible = false;
    const ElementPtr box = placed<SkinElementContainer>(w.get(), w->model->root, "box", 100, 100, 300, 300);
    const ElementPtr other = placed<SkinElementRectangle>(w.get(), w->model->root, "other", 0, 0);
    selectElements(w.get(), { box, other });
    // The container is made the active element before the drop, and the marker is expected to
    // become its child.
    w->model->setActiveElement(box);
    // Filled at the moment the undo stack changes, since the selection after the call may already
    // be a different one. The direct connection runs the lambda inside the push itself, not later
    // from the event loop.
    QList<ElementPtr> selectionAtPaste;
    connect(
        w->undoStack, &QUndoStack::indexChanged, this, [&] { selectionAtPaste = w->model->selection; },
        Qt::DirectConnection);
    w->slotAddDragDropMarker(ElementPtr(), "{lobby}", 150, 160);
    QCOMPARE(w->undoStack->undoText(), QStringLiteral("Create Marker from Tour Node"));
    const ElementPtr marker = box->findElement("marker_lobby", false);
    QVERIFY(marker);
    QCOMPARE(marker->parent.toStrongRef(), box);
    QVERIFY(marker->visible);
    QCOMPARE(marker.dynamicCast<SkinElementMarker>()->nodeId, QStringLiteral("{lobby}"));
    // The container stands at 100, 100, yet the marker reads 150, 160, just as dropped. So x() and
    // y() are not relative to the container.
    QCOMPARE(QPointF(marker->x(), marker->y()), QPointF(150, 160));
    QVERIFY(!selectionAtPaste.contains(other));
    // The same node again: a second marker of the same id.
    w->model->setActiveElement(box);
    w->slotAddDragDropMarker(ElementPtr(), "{lobby}", 170, 160);
    int markers = 0;
    for (const ElementPtr &e : box->children)
        markers += e->id == QStringLiteral("marker_lobby");
    QCOMPARE(markers, 2);
}

// Top-left elements inside the window are stored relative to the selection's corner.
void TestDialogSkin2Inserts::selectionComponent()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // The corner is the smallest x and the smallest y, here from different elements: 40 from a and
    // 30 from b. So a is stored at 0, 30 and b at 100, 0.
    const ElementPtr a = placed<SkinElementImage>(w.get(), w->model->root, "a", 40, 60);
    const ElementPtr b = placed<SkinElementImage>(w.get(), w->model->root, "b", 140, 30);
    const ElementPtr box = placed<SkinElementContainer>(w.get(), w->model->root, "box", 300, 300, 100, 100);
    const ElementPtr inner = placed<SkinElementRectangle>(w.get(), box, "inner", 310, 310);
    selectElements(w.get(), { a, b });
    QByteArray xml = w->componentXmlFromSelection();
    QVERIFY(xml.startsWith("<?xml version='1.0' encoding='utf-8'?>\n<skin>\n  <elements>\n"));
    QCOMPARE(elementNode(xml, 0).firstChildElement("x").text().toDouble(), 0.0);
    QCOMPARE(elementNode(xml, 0).firstChildElement("y").text().toDouble(), 30.0);
    QCOMPARE(elementNode(xml, 1).firstChildElement("x").text().toDouble(), 100.0);
    QCOMPARE(elementNode(xml, 1).firstChildElement("y").text().toDouble(), 0.0);
    QVERIFY(elementNode(xml, 2).isNull());

    // A container with its child is one element.
    selectElements(w.get(), { box, inner });
    xml = w->componentXmlFromSelection();
    QCOMPARE(elementNode(xml, 0).firstChildElement("id").text(), QStringLiteral("box"));
    QVERIFY(elementNode(xml, 1).isNull());

    QTemporaryDir dir;
    QFile file(dir.filePath("c.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
    // Closing writes out the buffer, so xmllint reads the complete document.
    file.close();
    QProcess lint;
    // Needs xmllint on the path. If it can't be started, waitForFinished() returns false and the
    // test fails there.
    lint.start("xmllint", { "--noout", file.fileName() });
    QVERIFY(lint.waitForFinished());
    QCOMPARE(lint.exitCode(), 0);
}

// An element anchored elsewhere keeps its offsets; one left of the window keeps them too and
// still moves the corner.
void TestDialogSkin2Inserts::selectionOffsetsKept()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // The corner here is -20, 50, both from this element. It keeps its own x of -20, while the one
    // at 100, 80 becomes 100 + 20 = 120 and 80 - 50 = 30.
    const ElementPtr left = placed<SkinElementRectangle>(w.get(), w->model->root, "left", -20, 50);
    const ElementPtr inside = placed<SkinElementRectangle>(w.get(), w->model->root, "inside", 100, 80);
    const ElementPtr corner = placed<SkinElementRectangle>(w.get(), w->model->root, "corner", 0, 0);
    // Anchor 8 takes this element out of the shift, so its stored offsets must equal what its own
    // save() writes.
    corner->setAnchor(8);
    corner->setX(500);
    corner->setY(400);
    selectElements(w.get(), { left, inside, corner });
    const QByteArray xml = w->componentXmlFromSelection();
    QCOMPARE(elementNode(xml, 0).firstChildElement("x").text().toDouble(), -20.0);
    QCOMPARE(elementNode(xml, 1).firstChildElement("x").text().toDouble(), 120.0);
    QCOMPARE(elementNode(xml, 1).firstChildElement("y").text().toDouble(), 30.0);
    // The offsets the element writer stores.
    QDomDocument scratch;
    // save() needs a node to write into, so a bare element is made the root of a throwaway
    // document. Comparing with its output avoids repeating the anchor arithmetic here.
    scratch.appendChild(scratch.createElement("element"));
    {
        KlvConfigSkinElement record(scratch.documentElement());
        int counter = 0;
        corner->save(&record, nullptr, &counter);
    }
    QCOMPARE(elementNode(xml, 2).firstChildElement("x").text(),
             scratch.documentElement().firstChildElement("x").text());
    QCOMPARE(elementNode(xml, 2).firstChildElement("y").text(),
             scratch.documentElement().firstChildElement("y").text());
    QCOMPARE(elementNode(xml, 2).firstChildElement("anchor").text(), QStringLiteral("8"));
}

// A component made from a selection carries the variables that the selected elements refer to, and
// leaves out the others.
void TestDialogSkin2Inserts::selectionVariables()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    addVariable(w.get(), "used", VariableTypeNumber);
    addVariable(w.get(), "unused", VariableTypeNumber);
    const ElementPtr t = placed<SkinElementText>(w.get(), w->model->root, "t", 10, 10);
    // This reference is the only link between the element and the variable.
    dynamic_cast<SkinElementText *>(t.data())->text = "n=$(*used)";
    selectElements(w.get(), { t });
    QDomDocument document;
    document.setContent(w->componentXmlFromSelection());
    QDomElement variable = document.documentElement().firstChildElement("variable");
    QCOMPARE(variable.firstChildElement("name").text(), QStringLiteral("used"));
    // No second record follows, so "unused" was left out.
    QVERIFY(variable.nextSiblingElement("variable").isNull());
}

// Made from the whole skin, the component carries both variables although no element refers to
// them, unlike one made from a selection. Sounds are not included.
void TestDialogSkin2Inserts::skinComponent()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    addVariable(w.get(), "one", VariableTypeNumber);
    addVariable(w.get(), "two", VariableTypeText);
    auto *sound = new SkinSound(w->model);
    sound->id = "s";
    w->model->sounds.append(sound);
    placed<SkinElementRectangle>(w.get(), w->model->root, "r", 10, 10);
    QDomDocument document;
    document.setContent(w->componentXmlFromSkin());
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("skin"));
    // The elements list comes first, before the variables.
    QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("elements"));
    QCOMPARE(root.elementsByTagName("variable").count(), 2);
    QCOMPARE(root.elementsByTagName("sound").count(), 0);
    QCOMPARE(root.firstChildElement("elements").firstChildElement("element").firstChildElement("id").text(),
             QStringLiteral("r"));
}

// The selection's component inserted at 0, 0 into an empty skin recreates the same layout.
void TestDialogSkin2Inserts::componentRoundTrip()
{
    std::unique_ptr<DialogSkin2> source(editorWindow());
    const ElementPtr a = placed<SkinElementRectangle>(source.get(), source->model->root, "a", 40, 60);
    const ElementPtr b = placed<SkinElementRectangle>(source.get(), source->model->root, "b", 140, 30);
    selectElements(source.get(), { a, b });
    const QString path = m_dir.filePath("roundtrip.zvskc");
    // The XML made by the source window is packed unchanged, so the test covers writer and reader
    // together.
    writeComponentTestMembers(path, { { "component.xml", source->componentXmlFromSelection() },
                                      { "info.xml", componentInfoXml("<title>rt</title><version>3</version>") } });
    std::unique_ptr<DialogSkin2> target(editorWindow());
    target->slotAddDragDropWidget(ElementPtr(), path, 0, 0);
    const ElementPtr ca = child(target.get(), "a");
    const ElementPtr cb = child(target.get(), "b");
    QVERIFY(ca && cb);
    // Stored relative to the corner 40, 30, a becomes 0, 30 and b becomes 100, 0. The distance
    // 100, -30 is the same as in the source skin, while the absolute place is not.
    QCOMPARE(QPointF(cb->x() - ca->x(), cb->y() - ca->y()), QPointF(100, -30));
    QCOMPARE(QPointF(ca->x(), ca->y()), QPointF(0, 30));
}

// The dialog gets the XML and the canvas's picture; the lists load first; the skin stays as it was.
void TestDialogSkin2Inserts::createDialogRuns()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    const ElementPtr a = placed<SkinElementRectangle>(w.get(), w->model->root, "a", 40, 60);
    selectElements(w.get(), { a });
    const QByteArray before = w->model->xmlString(nullptr);
    Seam seam;
    QByteArray xmlSeen;
    bool listsLoaded = false;
    seam.answers << [&](QDialog *dialog) {
        // Read while the dialog is open, since a check after the call couldn't tell whether the
        // lists were loaded before or after it.
        listsLoaded = !w->toolboxListsPending;
        if (qobject_cast<DlgCreateWidget *>(dialog))
            xmlSeen = "seen";
        // Rejecting the dialog means that no component is saved, so the components folder gains no
        // file for the later toolbox tests.
        return int(QDialog::Rejected);
    };
    // The lists must still be pending at this point, or the check in the callback would prove
    // nothing.
    QVERIFY(w->toolboxListsPending);
    w->componentFromSelectionAction->trigger();
    QCOMPARE(xmlSeen, QByteArray("seen"));
    QVERIFY(listsLoaded);
    QCOMPARE(w->model->xmlString(nullptr), before);
    QCOMPARE(w->undoStack->count(), 0);
    w->componentFromSkinAction->trigger();
    // One dialog for the selection and one for the skin.
    QCOMPARE(seam.seen.size(), 2);
    QCOMPARE(w->model->xmlString(nullptr), before);
}

// Through the window: a double click on the toolbox's tile inserts the component, and one undo
// takes it out again.
void TestDialogSkin2Inserts::toolboxDoubleClickInsertsInOneStep()
{
    const QString path = userCategory("part.zvskc");
    writeComponentTestMembers(path, { { "component.xml", QStringLiteral("<skin><elements>%1%2</elements></skin>")
                                                             .arg(rectXml("p1", 10, 20), rectXml("p2", 40, 20))
                                                             .toUtf8() },
                                      { "preview.png", componentTestPng() },
                                      { "info.xml", componentInfoXml("<title>Part</title><version>3</version>") } });
    // Comes after the package is written and before the window exists, so the toolbox's scan finds
    // the file.
    useTestLibrary();
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // The window has to be shown, as the tile must be visible to take a real mouse event.
    w->show();
    placed<SkinElementRectangle>(w.get(), w->model->root, "old", 0, 0);
    const QByteArray before = w->model->xmlString(nullptr);
    DialogSkinWidgets *toolbox = shownToolbox(w.get());
    toolbox->setActiveCategories({ "User Defined" });
    // Holds just one tile because no earlier test saves a package in this category. The test that
    // saves the selection there is declared later and has to stay later.
    QCOMPARE(toolbox->widgetsView->getFilteredWidgets().size(), 1);
    WidgetThumbnail *tile = toolbox->widgetsView->getFilteredWidgets().first();
    QCOMPARE(tile->widget->filename, QFileInfo(path).absoluteFilePath());
    // Layout and showing happen through events, so the tile may not be visible at once.
    QTRY_VERIFY(tile->isVisible());
    QTest::mouseDClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QVERIFY(child(w.get(), "p1") && child(w.get(), "p2"));
    // Two elements came in, but the double click leaves a single undo entry, and the rectangle
    // placed by the test adds none.
    QCOMPARE(w->undoStack->count(), 1);
    QCOMPARE(w->undoStack->undoText(), QStringLiteral("Insert Component"));
    w->undoStack->undo();
    QCOMPARE(w->model->xmlString(nullptr), before);
}

// Through the window: the panel's SVG button opens the toolbox for SVG icons; the icon chosen
// there and "Ok" fill the panel's field, and the element takes the file in one step.
void TestDialogSkin2Inserts::svgPickFillsThePanelField()
{
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' "
                           "height='10' fill='blue'/></svg>";
    const QString icon = userCategory("blue.svg");
    QDir().mkpath(QFileInfo(icon).absolutePath());
    QFile file(icon);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(svg);
    file.close();
    // A bitmap in the same category. It must not appear in the list below, which shows that the
    // pick mode filters by type.
    QVERIFY(componentTestPicture().save(userCategory("bitmap.png")));
    useTestLibrary();
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->show();
    const ElementPtr vector = placed<SkinElementSvg>(w.get(), w->model->root, "vec", 10, 10, 24, 24);
    selectElements(w.get(), { vector });
    // Button 0 belongs to the normal state: the chosen file ends up in normalSourceFile and
    // normalSvg.
    w->properties->svgPickButtons[0]->click();
    DialogSkinWidgets *toolbox = w->toolbox;
    QVERIFY(toolbox->isVisible());
    QVERIFY(toolbox->pickMode);
    QCOMPARE(toolbox->pickType, ZvSkinEditorWindowBase::PickSvg);
    // The button opened the toolbox itself, so shownToolbox() is not used, and the wait for the
    // scan has to be done here.
    QTRY_VERIFY(toolbox->library()->isScanned());
    toolbox->setActiveCategories({ "User Defined" });
    // Only the SVG icon is offered.
    const QList<IconThumbnail *> offered = toolbox->iconsView->getFilteredIcons();
    QCOMPARE(offered.size(), 1);
    QTRY_VERIFY(offered.first()->isVisible());
    QTest::mouseClick(offered.first(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(toolbox->activeIcon, offered.first()->icon);
    // The signal is emitted directly, as the toolbox takes over the choice on pressed. It then
    // hides and the button's text is "Close" again.
    emit toolbox->closeButton->pressed();
    QVERIFY(!toolbox->isVisible());
    QCOMPARE(toolbox->closeButton->text(), QStringLiteral("Close"));
    const auto *element = static_cast<const SkinElementSvg *>(vector.data());
    QCOMPARE(element->normalSourceFile, QFileInfo(icon).absoluteFilePath());
    // The element holds the file's bytes as well as its path, and both are set within the one undo
    // entry checked next.
    QCOMPARE(element->normalSvg, svg);
    QCOMPARE(w->undoStack->count(), 1);
}

// Through the window: the selection saved as a new component is a tile of the toolbox, and its
// package holds the selected element.
void TestDialogSkin2Inserts::savedSelectionIsInTheToolbox()
{
    useTestLibrary();
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->show();
    const ElementPtr a = placed<SkinElementRectangle>(w.get(), w->model->root, "saved", 40, 60);
    placed<SkinElementRectangle>(w.get(), w->model->root, "other", 140, 60);
    selectElements(w.get(), { a });
    Seam seam;
    // Fills in the title and accepts, so the component is really saved. A dialog of another kind
    // is rejected, which would show up as a missing component further down.
    seam.answers << [](QDialog *dialog) {
        auto *create = qobject_cast<DlgCreateWidget *>(dialog);
        if (!create)
            return int(QDialog::Rejected);
        create->titleEdit->setText("Saved Part");
        dialog->accept();
        return dialog->result();
    };
    w->componentFromSelectionAction->trigger();
    QCOMPARE(seam.seen.size(), 1);
    DialogSkinWidgets *toolbox = w->toolbox;
    QTRY_VERIFY(toolbox->isVisible()); // "Open Components Toolbox After Creation" is ticked
    SkinWidget *saved = nullptr;
    // Looked up by title, because the list also holds the package that an earlier test left in the
    // same folder.
    for (SkinWidget *record : toolbox->widgets) {
        if (record->title == QStringLiteral("Saved Part"))
            saved = record;
    }
    QVERIFY(saved);
    QCOMPARE(saved->category, ComponentLibrary::userDefinedCategory());
    // The name "x" is just a placeholder to get the folder; no such file is needed.
    QVERIFY(QFileInfo(saved->filename).absolutePath() == QFileInfo(userCategory("x")).absolutePath());
    toolbox->setActiveCategories({ "User Defined" });
    bool shown = false;
    // Looks for this record among the tiles instead of counting them, for the same reason as
    // above.
    for (WidgetThumbnail *tile : toolbox->widgetsView->getFilteredWidgets())
        shown = shown || tile->widget == saved;
    QVERIFY(shown);
    // Read back from the saved package, so this checks the file's content and not the window's
    // state.
    const QByteArray xml = toolbox->getWidgetXML(saved->filename).toByteArray();
    QVERIFY(xml.contains("<id>saved</id>"));
    QVERIFY(!xml.contains("<id>other</id>"));
    // Saving a component only reads the skin, so there is nothing to undo.
    QCOMPARE(w->undoStack->count(), 0);
}

// The application must exist before the test object and the windows it makes. Being declared
// first, it is also destroyed last. The return value of qExec() becomes the exit code, so a failed
// test makes the program fail.
int main(int argc, char **argv)
{
    EditorTestApplication app(argc, argv);
    testApp = &app;
    // The editor code gets the same object through this global, so both pointers have to be set
    // before the tests start.
    zvApp = &app;
    TestDialogSkin2Inserts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogskin2inserts.moc"
