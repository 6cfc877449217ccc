// The Output dock at the standard arrangement of a first start on a 1920 x 1080 screen: every
// button of it lies inside what the dock shows, with and without an output.

#include "support/windowtesting.h"

#include "mainwindow/dlgobjectmainwindow.h"
#include "outputdock/dockwidgetoutput.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "system/zvheldmodifiers.h"
#include "widgets/zvclicklabel.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

class TestOutputDockWhole : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buttonsInView_data();
    void buttonsInView();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
};

void TestOutputDockWhole::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
    zvSetHeldModifiersForTesting(Qt::NoModifier);
}

void TestOutputDockWhole::cleanupTestCase() { zvSetHeldModifiersForTesting(std::nullopt); }

void TestOutputDockWhole::buttonsInView_data()
{
    QTest::addColumn<bool>("withOutput");
    QTest::newRow("new project") << false;
    QTest::newRow("one web output") << true;
}

void TestOutputDockWhole::buttonsInView()
{
    QFETCH(bool, withOutput);
    QSettings().clear();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p/project.rdvx"));
    QVERIFY(writeGridProject(file, 6, 1, 1));
    Seam seam;
    DlgObjectMainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openProjectFile(file, false));
    auto *dock = qobject_cast<DockWidgetOutput *>(w.dock(QStringLiteral("output")));
    QVERIFY(dock && dock->isVisible());
    if (withOutput)
        dock->addOutput();
    QTest::qWait(50);
    auto *scroll = qobject_cast<QScrollArea *>(dock->widget());
    QVERIFY(scroll);
    QWidget *view = scroll->viewport();
    // Nothing to scroll to sideways: the content is as wide as what shows.
    QVERIFY2(!scroll->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("content %1 wide, view %2").arg(scroll->widget()->width()).arg(view->width())));

    QList<QWidget *> buttons;
    for (QAbstractButton *b : scroll->widget()->findChildren<QAbstractButton *>())
        buttons << b;
    for (ZvClickLabel *label : scroll->widget()->findChildren<ZvClickLabel *>())
        buttons << label;
    int shown = 0;
    for (QWidget *b : std::as_const(buttons)) {
        if (!b->isVisibleTo(dock))
            continue;
        ++shown;
        const QRect where(b->mapTo(view, QPoint(0, 0)), b->size());
        QVERIFY2(view->rect().contains(where),
                 qPrintable(QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 in a view of %7x%8")
                                .arg(QLatin1String(b->metaObject()->className()), b->toolTip())
                                .arg(where.x())
                                .arg(where.y())
                                .arg(where.width())
                                .arg(where.height())
                                .arg(view->width())
                                .arg(view->height())));
    }
    // The add button alone; with an output also delete and template, the folder's, the skin's
    // and the five of the Output row.
    QVERIFY2(shown >= (withOutput ? 12 : 1), qPrintable(QString::number(shown)));
    w.close();
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    zvApp = &app;
    TestOutputDockWhole test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outputdockwhole.moc"
