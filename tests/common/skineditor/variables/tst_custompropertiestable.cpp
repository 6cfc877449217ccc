// The project's custom properties that the skin lacks: which are listed, the visibility signal,
// the selection order, and turning the selection into skin variables in one undo step.
#include "variablestestutil.h"

#include "support/skinroundtrip.h"

#include "skineditor/variables/custompropertiestable.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Definitions and skin variables are arranged first and the table is created by build(), so table
// stays null until then. The host goes before the model and the project on destruction, being
// declared after them, and takes its child table with it while both still live.
struct Fixture
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<PropertiesProject> project{ new PropertiesProject };
    QWidget host;
    CustomPropertiesTable *table = nullptr;

    // Takes the base type, so a test can hand over a null pointer or a project of another class in
    // place of the fixture's own.
    void build(QSharedPointer<ZvProject> given)
    {
        // The host is the parent and deletes the table, so nothing here frees it.
        table = new CustomPropertiesTable(model, given, &host);
        table->setGeometry(0, 0, 400, 200);
        host.resize(500, 300);
        host.show();
        // The wait's result is dropped on purpose: a window that is not exposed in time does not
        // stop the test here.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&host);
    }
    void build() { build(project); }
    // Column 0 read from top to bottom, so the list also fixes the order of the rows.
    QStringList names()
    {
        QStringList out;
        for (int row = 0; row < table->rowCount; ++row)
            out << table->getValueForRowColumn(row, 0);
        return out;
    }
    // Keeps the order in which the table hands out its records, which selectionOrder() shows to be
    // the order of the clicks and not that of the rows.
    QStringList selectedNames()
    {
        QStringList out;
        for (const CustomPropertiesTable::CustomProperty *record : table->getSelectedCustomProperties())
            out << record->variableName;
        return out;
    }
    // Rows count from 0 below the titles, which fill the first row height. Row 2 is therefore hit
    // at 3.5 row heights, in its vertical middle, and a third of the width keeps the point off
    // both edges.
    QPoint row(int r) const { return QPoint(table->width() / 3, (r + 1) * table->rowHeight + table->rowHeight / 2); }
};

// A project without custom-property definitions of any kind.
class PlainProject : public ZvProject
{
public:
    // Leaves the given object as it is, so the table finds no definitions in it.
    void getZvloudProjectData(QJsonObject &) const override {}
};

} // namespace

class TestCustomPropertiesTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode sends the standard paths to separate test folders, so the run does not touch
        // the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        initConfigMaps();
    }

    void nothingToList_data()
    {
        // The number picks the project in nothingToList(); 0 matches neither branch there and
        // leaves the pointer null.
        QTest::addColumn<int>("kind");
        QTest::newRow("no project") << 0;
        QTest::newRow("a project without definitions") << 1;
        QTest::newRow("a project that keeps none") << 2;
    }

    // Going from no rows to no rows is no change of visibility, so the first refresh must stay
    // silent for a null project as well as for an empty one.
    void nothingToList()
    {
        QFETCH(int, kind);
        Fixture f;
        QSharedPointer<ZvProject> project;
        if (kind == 1)
            project = f.project;
        else if (kind == 2)
            project.reset(new PlainProject);
        f.build(project);
        QSignalSpy visibility(f.table, &CustomPropertiesTable::signalChangeVisibility);
        f.table->slotUpdateEditTable();
        QCOMPARE(f.table->rowCount, 0);
        QCOMPARE(visibility.size(), 0);
        // The title row alone and 2 pixels more; listing() measures the same sum with two rows
        // added.
        QCOMPARE(f.table->height(), f.table->rowHeight + 2);
    }

    // Four definitions give two rows: the second "speed" repeats a name and "taken" is a variable
    // of the skin already.
    void listing()
    {
        Fixture f;
        f.project->define(QStringLiteral("speed"), VariableTypeNumber, QStringLiteral("first"),
                          VariablePropertyTypeUserData, QStringLiteral("1"));
        f.project->define(QStringLiteral("speed"), VariableTypeText, QStringLiteral("second"),
                          VariablePropertyTypeHotspot, QStringLiteral("x"));
        f.project->define(QStringLiteral("Level"), VariableTypeBoolean, QStringLiteral("<img src=x>"),
                          VariablePropertyTypeHotspot, QStringLiteral("true"));
        f.project->define(QStringLiteral("taken"), VariableTypeText, QString(), VariablePropertyTypeUserData,
                          QString());
        // Differs from the property "Level" in case alone, which must not count as the same name.
        addVariable(f.model, QStringLiteral("level"));
        addVariable(f.model, QStringLiteral("taken"));
        f.build();
        QCOMPARE(f.table->rowCount, 0); // until the first refresh
        QSignalSpy visibility(f.table, &CustomPropertiesTable::signalChangeVisibility);
        f.table->slotUpdateEditTable();
        // One signal for the step from no rows to some, not one for each row.
        QCOMPARE(visibility.size(), 1);
        // One row per name, the first definition's fields; "Level" is not the variable "level".
        QCOMPARE(f.names(), QStringList({ "speed", "Level" }));
        QCOMPARE(f.table->getValueForRowColumn(0, 1), QStringLiteral("Number"));
        QCOMPARE(f.table->getValueForRowColumn(0, 2), QStringLiteral("first"));
        // The default value has no column of its own, so it is read from the record behind the
        // row.
        QCOMPARE(f.table->customProperties.first()->defaultValue, QStringLiteral("1"));
        QCOMPARE(f.table->getValueForRowColumn(1, 1), QStringLiteral("True/False"));
        QCOMPARE(f.table->getValueForRowColumn(1, 2), QStringLiteral("<img src=x>"));
        // Titles and two rows: with a row height of 20, say, 3 * 20 + 2 = 62.
        QCOMPARE(f.table->height(), 3 * f.table->rowHeight + 2);
    }

    // Follows three properties into the skin, two at once and then the last, and counts the
    // visibility signal at each change between some rows and none.
    void addingAsVariables()
    {
        Fixture f;
        f.project->define(QStringLiteral("title"), VariableTypeText, QStringLiteral("Title"),
                          VariablePropertyTypeUserData, QStringLiteral("none"));
        f.project->define(QStringLiteral("visited"), VariableTypeBoolean, QStringLiteral("Visited"),
                          VariablePropertyTypeHotspot, QStringLiteral("false"));
        f.project->define(QStringLiteral("speed"), VariableTypeNumber, QString(), VariablePropertyTypeHotspot,
                          QStringLiteral("2.5"));
        f.build();
        FakeSkinEditorWindow window;
        auto *controller = new ZvSkinController(f.model, &window);
        QSignalSpy visibility(f.table, &CustomPropertiesTable::signalChangeVisibility);
        f.table->slotUpdateEditTable();
        QCOMPARE(visibility.size(), 1);

        // The panel's button: the selection, one variable each, one macro.
        const auto addSelected = [&]() {
            // The list holds pointers to the table's records, so the table is refreshed only after
            // the loop has copied their fields.
            const QList<CustomPropertiesTable::CustomProperty *> records = f.table->getSelectedCustomProperties();
            controller->slotBeginUndoMacro(records.size() == 1 ? QStringLiteral("Add Custom Property Variable")
                                                               : QStringLiteral("Add Custom Property Variables"));
            for (const CustomPropertiesTable::CustomProperty *record : records) {
                auto *variable = new SkinVariable();
                variable->name = record->variableName;
                variable->type = record->type;
                variable->initValue = record->defaultValue;
                variable->description = record->description;
                variable->propertyType = record->propertyType;
                // Each call is an edit of its own; the macro around the loop joins them into the
                // one undo step that is checked below.
                controller->slotCreateVariable(variable);
            }
            controller->slotEndUndoMacro();
            // Nothing connects the controller to the table in this test, so new variables leave
            // the list only through this call.
            f.table->slotUpdateEditTable();
        };

        // Row 2 is "speed" and row 1 "visited". Clicking them in that order makes "speed" the
        // first variable, though it stands lower in the table.
        QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier, f.row(2));
        QTest::mouseClick(f.table, Qt::LeftButton, Qt::ControlModifier, f.row(1));
        // The edit is in place again when the helper returns, which the checks on the two
        // variables below rely on.
        checkSkinUndoRoundTrip(f.model, controller->undoStack, addSelected, 1,
                               { QStringLiteral("Add Custom Property Variables") });
        QCOMPARE(f.model->variables.size(), 2);
        const SkinVariable *speed = f.model->variables.at(0);
        QCOMPARE(speed->name, QStringLiteral("speed"));
        QCOMPARE(speed->initValue, QStringLiteral("2.5"));
        QCOMPARE(speed->propertyType, VariablePropertyTypeHotspot);
        const SkinVariable *visited = f.model->variables.at(1);
        QCOMPARE(visited->type, VariableTypeBoolean);
        QCOMPARE(visited->description, QStringLiteral("Visited"));
        // Rows remain: no visibility change, and the refresh cleared the selection.
        QCOMPARE(f.names(), QStringList{ QStringLiteral("title") });
        QCOMPARE(visibility.size(), 1);
        QVERIFY(f.table->selectedRows.isEmpty());

        // "title" has moved up to row 0, and it has to be selected anew because the refresh
        // dropped the old selection.
        QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier, f.row(0));
        addSelected();
        // index() points behind the last step done, so the step just made is at index() - 1.
        QCOMPARE(controller->undoStack->text(controller->undoStack->index() - 1),
                 QStringLiteral("Add Custom Property Variable"));
        QCOMPARE(f.model->variables.last()->propertyType, VariablePropertyTypeUserData);
        QCOMPARE(f.table->rowCount, 0);
        // The last row has gone, so the table sends its second signal.
        QCOMPARE(visibility.size(), 2);
        f.table->slotUpdateEditTable();
        // A refresh that finds the table still empty adds no signal.
        QCOMPARE(visibility.size(), 2);
        // Undo brings the rows back at the next refresh.
        controller->undoStack->undo();
        f.table->slotUpdateEditTable();
        QCOMPARE(f.names(), QStringList{ QStringLiteral("title") });
        // The third signal marks the way back from no rows to one.
        QCOMPARE(visibility.size(), 3);
    }

    void selectionOrder()
    {
        Fixture f;
        for (const char *name : { "a", "b", "c" })
            f.project->define(QString::fromLatin1(name), VariableTypeText, QString(), VariablePropertyTypeUserData,
                              QString());
        f.build();
        f.table->slotUpdateEditTable();
        QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier, f.row(0));
        // Shift takes the range from the row clicked before, so the names come in row order.
        QTest::mouseClick(f.table, Qt::LeftButton, Qt::ShiftModifier, f.row(2));
        QCOMPARE(f.selectedNames(), QStringList({ "a", "b", "c" }));
        // The refresh empties the selection, so the Ctrl clicks below add to nothing left over
        // from the range.
        f.table->slotUpdateEditTable();
        QVERIFY(f.selectedNames().isEmpty());
        // Clicked from the bottom up, to tell the order of the clicks from the order of the rows.
        for (int r : { 2, 1, 0 })
            QTest::mouseClick(f.table, Qt::LeftButton, Qt::ControlModifier, f.row(r));
        QCOMPARE(f.selectedNames(), QStringList({ "c", "b", "a" }));
        // The selection survives the focus going to the panel's button.
        f.table->clearFocus();
        QCOMPARE(f.selectedNames(), QStringList({ "c", "b", "a" }));
    }

    // A picture of three rows, kept in the build folder.
    void screenshot()
    {
        Fixture f;
        f.project->define(QStringLiteral("title"), VariableTypeText, QStringLiteral("The node's title"),
                          VariablePropertyTypeUserData, QString());
        f.project->define(QStringLiteral("visited"), VariableTypeBoolean, QStringLiteral("Seen by the viewer"),
                          VariablePropertyTypeHotspot, QStringLiteral("false"));
        f.project->define(QStringLiteral("speed"), VariableTypeNumber, QStringLiteral("Frames per second"),
                          VariablePropertyTypeHotspot, QStringLiteral("12"));
        f.build();
        f.table->slotUpdateEditTable();
        // Selects the middle row, so the picture shows selected and plain rows side by side.
        QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier, f.row(1));
        const QImage picture = f.table->grab().toImage();
        // Titles and three rows make four row heights. The grabbed image counts device pixels, so
        // a row height of 20 at a ratio of 2 gives (4 * 20 + 2) * 2 = 164.
        QCOMPARE(picture.height(), (4 * f.table->rowHeight + 2) * int(picture.devicePixelRatio()));
        QVERIFY(picture.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/custompropertiestable.png")));
    }

    // Tries the gestures that edit an editable table, clicks, a double click and a drag, and shows
    // that neither the rows nor the skin react.
    void readOnly()
    {
        Fixture f;
        f.project->define(QStringLiteral("a"), VariableTypeText, QString(), VariablePropertyTypeUserData, QString());
        f.project->define(QStringLiteral("b"), VariableTypeText, QString(), VariablePropertyTypeUserData, QString());
        f.build();
        f.table->slotUpdateEditTable();
        QVERIFY(!f.table->showAddRow);
        QVERIFY(!f.table->showDeleteIcons);
        QVERIFY(!f.table->showRowHandles);
        // Taken before the first mouse event, to be compared byte for byte at the end.
        const QMap<QString, QByteArray> before = savedSkinMembers(f.model);
        QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier, f.row(0));
        QTest::mouseDClick(f.table, Qt::LeftButton, Qt::NoModifier, f.row(0));
        // Where the handle and the delete icon would be, and a drag from the left edge.
        QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier, QPoint(f.table->width() - 1, f.row(1).y()));
        // A press, move and release at the left edge is the gesture that moves rows in the
        // variables table; here "a" and "b" must keep their places.
        QTest::mousePress(f.table, Qt::LeftButton, Qt::NoModifier, QPoint(0, f.row(0).y()));
        QTest::mouseMove(f.table, QPoint(0, f.row(1).y()));
        QTest::mouseRelease(f.table, Qt::LeftButton, Qt::NoModifier, QPoint(0, f.row(1).y()));
        QCOMPARE(f.names(), QStringList({ "a", "b" }));
        // No child widget at all means that the double click has opened no cell editor.
        QCOMPARE(f.table->findChildren<QWidget *>().size(), 0);
        QCOMPARE(savedSkinMembers(f.model), before);
    }
};

// Supplies main() with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestCustomPropertiesTable)
#include "tst_custompropertiestable.moc"
