// The Hotspot List dock and the hotspot panel in a real project window: creating a hotspot in
// the dock brings its panel forward, an edit in the panel shows in the list, the active element
// chosen elsewhere selects the row, and undo takes every step back.
#include "windowtesting.h"

#include "controller/zvobjectprojectcontroller.h"
#include "hotspot/zvcommonhspropswidget.h"
#include "hotspotlist/dockwidgethotspotlist.h"
#include "hotspotlist/hotspotstable.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "properties/dockwidgetproperties.h"
#include "properties/hotspotpropertieswidget.h"
#include "widgets/zvmarkdownhtmllineedit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>

class TestHotspotWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_scope = std::make_unique<TestSettingsScope>(); initObjectConfigMaps(); }
    void createEditSelectUndo();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
};

void TestHotspotWindow::createEditSelectUndo()
{
    Seam seam;
    std::unique_ptr<DlgObjectMainWindow> w(new DlgObjectMainWindow);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *list = qobject_cast<DockWidgetHotspotList *>(w->dock(QStringLiteral("hotspotlist")));
    QVERIFY(list);
    auto *properties = qobject_cast<DockWidgetProperties *>(w->dock(QStringLiteral("properties")));
    QVERIFY(properties);
    w->openHotspotList();
    QVERIFY(list->isVisible());
    const ZvObjectProjectSPtr project = w->objectProject();
    QUndoStack *stack = w->controller()->undoStack();
    QCOMPARE(list->hotspotsTable->rowCount, 0);

    // The point button: one step, the new row selected, the hotspot panel in front.
    QTest::mouseClick(list->pointButton, Qt::LeftButton);
    auto point = project->activeElement.objectCast<ZvObjectElementPointHotspot>();
    QVERIFY(point);
    QCOMPARE(point->id, QStringLiteral("Point01"));
    QCOMPARE(list->hotspotsTable->selectedRows, QList<int>{0});
    QCOMPARE(properties->currentPanel(), PanelHotspot);
    auto *panel = properties->findChild<HotspotPropertiesWidget *>();
    QVERIFY(panel);
    QCOMPARE(panel->activeHotspot, point.objectCast<ZvObjectElementHotspot>());
    QCOMPARE(panel->linkEditor->idEdit->text(), QStringLiteral("Point01"));

    // A title typed in the panel shows in the list.
    QLineEdit *title = panel->linkEditor->titleEdit->lineEdit;
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("Front"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(point->title, QStringLiteral("Front"));
    QCOMPARE(list->hotspotsTable->getValueForRowColumn(0, 2), QStringLiteral("Front"));

    // A polygon, then the point made active elsewhere (as the viewer does): its row is selected
    // and the panel follows.
    QTest::mouseClick(list->polygonButton, Qt::LeftButton);
    QCOMPARE(list->hotspotsTable->selectedRows, QList<int>{1});
    QVERIFY(project->activeElement.objectCast<ZvObjectElementPolyHotspot>());
    project->setActiveObjectElement(point);
    QCOMPARE(list->hotspotsTable->selectedRows, QList<int>{0});
    QCOMPARE(panel->activeHotspot, point.objectCast<ZvObjectElementHotspot>());

    QStringList steps;
    for (int i = 0; i < stack->count(); ++i)
        steps << stack->text(i);
    QCOMPARE(steps, QStringList({"Create Point Hotspot", "Modify Hotspot", "Create Polygon Hotspot"}));
    while (stack->canUndo())
        stack->undo();
    QVERIFY(project->elements.isEmpty());
    QCOMPARE(list->hotspotsTable->rowCount, 0);
    QVERIFY(list->hotspotsTable->selectedRows.isEmpty());
    QVERIFY(seam.seen.isEmpty());
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    zvApp = &app;
    TestHotspotWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotspotwindow.moc"
