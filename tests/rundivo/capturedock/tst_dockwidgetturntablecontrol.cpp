// The Turntable Control panel that the window builds when the Capture dock connects a turntable:
// its two groups exist before the script loads, so the script's widgets land in them; an empty
// selector still gives both; unloading takes the panel out before the host goes; a panel gone
// first leaves the host no grids to reach. Also a script's console line, loaded through the dock.
#include "capturedock/dockwidgetturntablecontrol.h"

#include "capturewindow.h"

#include "capture/zvturntablecontrol.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "support/loglines.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Its panels: a label in the setup, a button in the control group.
const QByteArray panelScript = "setup.addLabel('Port:');\n"
                               "control.addButton('Go');\n"
                               "var up = false;\n"
                               "function exConnect() { up = true; return true; }\n"
                               "function exIsConnected() { return up; }\n"
                               "function exDisconnect() { up = false; return true; }\n";

ZvLogLines &messages()
{
    static ZvLogLines kept;
    return kept;
}
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &text) { messages().append(text); }

QGroupBox *group(QWidget *panel, const char *name) { return panel->findChild<QGroupBox *>(QLatin1String(name)); }

// The texts of the widgets in a group's grid, in grid order.
QStringList gridTexts(QGroupBox *box)
{
    QStringList texts;
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    for (int i = 0; grid && i < grid->count(); ++i) {
        QWidget *w = grid->itemAt(i)->widget();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *button = qobject_cast<QPushButton *>(w))
            texts << button->text();
        else if (w)
            texts << w->metaObject()->className();
    }
    return texts;
}

} // namespace

class TestDockWidgetTurntableControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initObjectConfigMaps(); }
    void init() { m_window = std::make_unique<CaptureWindow>(); }
    void cleanup() { m_window.reset(); }
    void groupsBeforeScript();
    void emptySelector();
    void unloadTakesPanelFirst();
    void panelGoneFirst();
    void consoleLineThroughDock();

private:
    DockWidgetTurntableControl *panel() const
    {
        ZvTurntableControl *host = m_window->dock->turntableControl;
        return host ? qobject_cast<DockWidgetTurntableControl *>(m_window->window->turntableControlPanel(host))
                    : nullptr;
    }

    std::unique_ptr<CaptureWindow> m_window;
};

void TestDockWidgetTurntableControl::groupsBeforeScript()
{
    m_window->writeScript(QStringLiteral("table.qs"), panelScript);
    QVERIFY(m_window->open());
    QVERIFY(m_window->clickConnectTurntable());
    DockWidgetTurntableControl *p = panel();
    QVERIFY(p);
    QCOMPARE(p->host(), m_window->dock->turntableControl);
    QCOMPARE(p->windowTitle(), QStringLiteral("Turntable Control"));
    QCOMPARE(p->objectName(), QStringLiteral("dockWidgetTurntableControl"));
    QCOMPARE(p->allowedAreas(), Qt::AllDockWidgetAreas);
    QVERIFY(!p->windowIcon().isNull());
    QVERIFY(p->isFloating() && p->isVisible());
    QCOMPARE(p->size(), QSize(600, 400));

    auto *scroll = qobject_cast<QScrollArea *>(p->widget());
    QVERIFY(scroll && scroll->widgetResizable());
    QLayout *layout = scroll->widget()->layout();
    QVERIFY(qobject_cast<QVBoxLayout *>(layout) && layout->count() == 3);
    QCOMPARE(layout->itemAt(0)->widget(), group(p, "tableSetup"));
    QCOMPARE(layout->itemAt(1)->widget(), group(p, "tableControl"));
    QVERIFY(layout->itemAt(2)->spacerItem());
    QCOMPARE(group(p, "tableSetup")->title(), QStringLiteral("Table Setup"));
    QCOMPARE(group(p, "tableControl")->title(), QStringLiteral("Table Control"));

    // The script's panels found their grids while the script ran.
    QCOMPARE(gridTexts(group(p, "tableSetup")), QStringList{ "Port:" });
    QCOMPARE(gridTexts(group(p, "tableControl")), QStringList{ "Go" });
    QVERIFY(group(p, "tableControl")->isAncestorOf(group(p, "tableControl")->findChild<QPushButton *>()));
    QCOMPARE(m_window->dock->findChild<QPushButton *>(QStringLiteral("connectTurntable"))->toolTip(),
             QStringLiteral("Disconnect Turntable"));

    // The dock's panel button hides and shows this panel.
    QVERIFY(m_window->click(QStringLiteral("Toggle Turntable Controls Panel")));
    QVERIFY(!p->isVisible());
    QVERIFY(m_window->click(QStringLiteral("Toggle Turntable Controls Panel")));
    QVERIFY(p->isVisible());
}

// Without a script the host still gets a panel with both groups, empty; a second press removes
// panel and host.
void TestDockWidgetTurntableControl::emptySelector()
{
    QVERIFY(m_window->open());
    QVERIFY(m_window->clickConnectTurntable());
    QPointer<DockWidgetTurntableControl> p = panel();
    QVERIFY(p);
    QVERIFY(p->isVisible());
    for (const char *name : { "tableSetup", "tableControl" }) {
        QVERIFY2(group(p, name), name);
        QVERIFY(qobject_cast<QGridLayout *>(group(p, name)->layout()));
        QCOMPARE(group(p, name)->layout()->count(), 0);
    }
    QVERIFY(!m_window->button(QStringLiteral("Toggle Turntable Controls Panel"))->isEnabled());
    QVERIFY(m_window->clickConnectTurntable());
    QVERIFY(!m_window->dock->turntableControl);
    QTRY_VERIFY(!p);
}

// When the host goes, its panel is already out of the window; the panel itself goes later.
void TestDockWidgetTurntableControl::unloadTakesPanelFirst()
{
    m_window->writeScript(QStringLiteral("table.qs"), panelScript);
    QVERIFY(m_window->open());
    QVERIFY(m_window->clickConnectTurntable());
    ZvTurntableControl *host = m_window->dock->turntableControl;
    QPointer<DockWidgetTurntableControl> p = panel();
    QVERIFY(p);
    QPointer<QPushButton> go = group(p, "tableControl")->findChild<QPushButton *>();
    QVERIFY(go);

    bool inWindow = true;
    bool panelAlive = false;
    connect(host, &QObject::destroyed, this, [&] {
        inWindow = m_window->window->turntableControlPanel(host) != nullptr ||
                   (p && m_window->window->dockWidgetArea(p) != Qt::NoDockWidgetArea);
        panelAlive = !p.isNull();
    });
    QVERIFY(m_window->clickConnectTurntable());
    QVERIFY(!m_window->dock->turntableControl);
    QVERIFY(!inWindow);
    QVERIFY(panelAlive); // deferred
    QVERIFY(!go);        // the script's widgets went with the unload
    QTRY_VERIFY(!p);
}

// The window is taken apart in any order: a panel deleted while its script is loaded hands the
// host no grids any more, the unload still works, and a new panel serves the host again.
void TestDockWidgetTurntableControl::panelGoneFirst()
{
    m_window->writeScript(QStringLiteral("table.qs"), panelScript);
    QVERIFY(m_window->open());
    QVERIFY(m_window->clickConnectTurntable());
    ZvTurntableControl *host = m_window->dock->turntableControl;
    QPointer<DockWidgetTurntableControl> p = panel();
    QVERIFY(p && host->panelProvider());
    delete p.data();
    QVERIFY(!host->panelProvider());

    // The panel button asks the window again: a fresh panel, whose grids the host now uses.
    m_window->window->removeTurntableControlPanel(host);
    QVERIFY(m_window->click(QStringLiteral("Toggle Turntable Controls Panel")));
    QPointer<DockWidgetTurntableControl> fresh = panel();
    QVERIFY(fresh);
    QVERIFY(host->panelProvider());
    QVERIFY(host->loadScript(m_window->writeScript(QStringLiteral("table.qs"), panelScript)));
    QCOMPARE(gridTexts(group(fresh, "tableControl")), QStringList{ "Go" });
    QVERIFY(m_window->clickConnectTurntable());
    QVERIFY(!m_window->dock->turntableControl);
    QTRY_VERIFY(!fresh);
}

// console.log of a script loaded through the dock goes to the application's message handler,
// where the dock writes every capture log line too; the host's own lines also reach the
// window's Capture Log.
void TestDockWidgetTurntableControl::consoleLineThroughDock()
{
    m_window->writeScript(QStringLiteral("table.qs"), "console.log('table console line');\n"
                                                      "function exConnect() {\n"
                                                      "    host.messageLog('table message line');\n"
                                                      "    return true;\n"
                                                      "}\n"
                                                      "function exIsConnected() { return true; }\n");
    QVERIFY(m_window->open());
    messages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    m_window->clickConnectTurntable();
    qInstallMessageHandler(previous);
    const QStringList lines = messages().take();
    QVERIFY2(lines.contains(QStringLiteral("table console line")), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains(QStringLiteral("table message line")), qPrintable(lines.join('\n')));
    QVERIFY(m_window->window->captureLog().contains(QStringLiteral("table message line")));
}

int main(int argc, char **argv)
{
    // No camera: these tests are about the table.
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "");
    TestApplication app(argc, argv);
    zvApp = &app;
    TestDockWidgetTurntableControl test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dockwidgetturntablecontrol.moc"
