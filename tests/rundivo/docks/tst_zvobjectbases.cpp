// The dock and panel bases: weak access to the window's controller and project.
#include "support/projecttesting.h"

#include "controller/zvobjectprojectcontroller.h"
#include "docks/zvobjectdockwidget.h"
#include "docks/zvobjectwidget.h"
#include "imagehelpers/zvimagehelpers.h"
#include "project/model/zvobjectproject.h"

#include <QLabel>
#include <QtTest>

namespace {

// A derived slot that counts the projects it reached.
class CountingDock : public ZvObjectDockWidget
{
public:
    using ZvObjectDockWidget::ZvObjectDockWidget;
    void touch()
    {
        if (const ZvObjectProjectSPtr current = project())
            ++reached;
    }
    ZvObjectProjectSPtr builtWith() const { return m_project.toStrongRef(); }
    int reached = 0;
};

class CountingPanel : public ZvObjectWidget
{
public:
    using ZvObjectWidget::ZvObjectWidget;
    void touch()
    {
        if (const ZvObjectProjectSPtr current = project())
            ++reached;
    }
    ZvObjectProjectSPtr builtWith() const { return m_project.toStrongRef(); }
    int reached = 0;
};

} // namespace

class TestZvObjectBases : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_scope.reset(new ProjectTestScope); }
    void controllerGone();
    void dockTitleAndIcon();

private:
    QScopedPointer<ProjectTestScope> m_scope;
};

void TestZvObjectBases::controllerGone()
{
    auto controller = QSharedPointer<ZvObjectProjectController>::create();
    QWeakPointer<ZvObjectProject> project = controller->project();
    CountingDock dock(controller, QStringLiteral("Test"), QString(), nullptr);
    CountingPanel panel(controller, nullptr);

    QCOMPARE(dock.controller(), controller);
    QCOMPARE(panel.controller(), controller);
    QCOMPARE(dock.project(), controller->project());
    QCOMPARE(panel.project(), controller->project());
    QCOMPARE(dock.builtWith(), controller->project());
    dock.touch();
    panel.touch();
    QCOMPARE(dock.reached, 1);
    QCOMPARE(panel.reached, 1);

    // The bases hold nothing alive: the controller and its project go with the window's pointer.
    controller.reset();
    QVERIFY(project.isNull());
    QVERIFY(!dock.controller());
    QVERIFY(!dock.project());
    QVERIFY(!panel.controller());
    QVERIFY(!panel.project());
    QVERIFY(!dock.builtWith());
    QVERIFY(!panel.builtWith());
    dock.touch();
    panel.touch();
    QCOMPARE(dock.reached, 1);
    QCOMPARE(panel.reached, 1);
}

void TestZvObjectBases::dockTitleAndIcon()
{
    auto controller = QSharedPointer<ZvObjectProjectController>::create();
    const QString iconPath = QStringLiteral(":/images/dockclose.png");
    CountingDock dock(controller, QStringLiteral("Hotspot List"), iconPath, nullptr);
    QCOMPARE(dock.windowTitle(), QStringLiteral("Hotspot List"));

    QStringList texts;
    const QPixmap expected = zvHiDPIPixmap(&dock, iconPath, QSize(32, 32), true);
    bool iconShown = false;
    for (QLabel *label : dock.titleBarWidget()->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
        if (!label->pixmap().isNull())
            iconShown = label->pixmap().toImage() == expected.toImage();
    }
    QCOMPARE(texts, QStringList{ QStringLiteral("Hotspot List") });
    QVERIFY(iconShown);
    QCOMPARE(dock.windowIcon().pixmap(expected.size()).toImage().size(), expected.size());
}

QTEST_MAIN(TestZvObjectBases)
#include "tst_zvobjectbases.moc"
