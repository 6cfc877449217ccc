// The output panel driven by the real Output dock: after every step, undo and redo the panel shows
// the item that stands in the project's list, and a folder move in the dock refreshes its choosers.
#include "outputtesting.h"

#include "outputdock/dockwidgetoutput.h"
#include "widgets/zvfilelabeledit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

class TestOutputPanelWithDock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void followsTheDock();
    void noSelectionBackToProject();

private:
    QScopedPointer<ProjectTestScope> m_scope;
};

void TestOutputPanelWithDock::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestOutputPanelWithDock::followsTheDock()
{
    OutputFixture fixture;
    fixture.followItems = false; // the real dock does it
    PropertiesFixture &props = fixture.properties;
    DockWidgetOutput output(props.controller, nullptr, nullptr);
    QObject::connect(props.project.data(), &ZvObjectProject::outputModified, &output, &DockWidgetOutput::undoRedo);
    output.updateOutputCombobox();
    output.setCurrentOutput(fixture.item(), true);
    OutputPropertiesWidget *panel = qobject_cast<OutputPropertiesWidget *>(fixture.dock->panel(PanelOutput));
    fixture.dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.dock.data()));
    QVERIFY(panel);
    props.controller->clearUndoStack();
    const QString before = props.text();

    auto *inertia = panel->findChild<QCheckBox *>(QStringLiteral("controlInertia"));
    auto *sensitivity = panel->findChild<QSpinBox *>(QStringLiteral("controlSensitivity"));
    const auto standing = [&] { return props.project->config->output->items.value(0); };
    inertia->click();
    sensitivity->setFocus();
    QTest::keyClick(sensitivity, Qt::Key_Up);
    QCOMPARE(panel->activeOutput(), standing());
    QCOMPARE(output.currentOutput(), standing());
    for (int i = 0; i < 2; ++i) {
        props.stack()->undo();
        QCOMPARE(panel->activeOutput(), standing());
        QCOMPARE(sensitivity->value(), fixture.item()->sensitivity());
        QCOMPARE(inertia->isChecked(), fixture.item()->massSimulation());
    }
    props.stack()->redo();
    QCOMPARE(panel->activeOutput(), standing());
    QCOMPARE(inertia->isChecked(), fixture.item()->massSimulation());
    QVERIFY(props.undoAllGivesBack(before));

    // A folder move in the dock: both file choosers of the panel follow.
    output.folderEdit->setFile(QStringLiteral("moved"));
    output.outputFolderChanged();
    QVERIFY(fixture.item()->filename().startsWith(QStringLiteral("moved/")));
    QCOMPARE(panel->findChild<ZvFileLabelEdit *>(QStringLiteral("outputFile"))->text(),
             QDir::toNativeSeparators(fixture.item()->filename()));
    QCOMPARE(panel->findChild<ZvFileLabelEdit *>(QStringLiteral("htmlOutputFile"))->text(),
             QDir::toNativeSeparators(fixture.item()->html->filename()));
}

// The output list without a selection: the properties dock shows the project's tabs again.
void TestOutputPanelWithDock::noSelectionBackToProject()
{
    OutputFixture fixture;
    fixture.followItems = false;
    PropertiesFixture &props = fixture.properties;
    DockWidgetOutput output(props.controller, nullptr, nullptr);
    output.updateOutputCombobox();
    output.setCurrentOutput(fixture.item(), true);
    fixture.dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.dock.data()));
    QCOMPARE(fixture.dock->currentPanel(), PanelOutput);
    output.outputList->setCurrentIndex(-1);
    QCOMPARE(fixture.dock->currentPanel(), PanelProject);
    QVERIFY(!props.project->activeOutput);
}

QTEST_MAIN(TestOutputPanelWithDock)
#include "tst_outputpanelwithdock.moc"
