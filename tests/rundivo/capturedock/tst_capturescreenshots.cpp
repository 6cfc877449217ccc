// Pictures of the capture panels as the user sees them, each grabbed whole and checked by what
// the grab holds: every widget drawn where it sits, the texts read from the window, and the
// colours the turntable view names. Set RUNDIVO_SCREENSHOT_DIR to keep the pictures as PNG files.
#include "capturedock/dockwidgetcameracontrol.h"
#include "capturedock/dockwidgetturntablecontrol.h"

#include "capturewindow.h"
#include "tmclsimulator.h"

#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/widgets/zvcamerapropertywidgets.h"
#include "camera/zvcameralist.h"
#include "capture/widgets/zvturntableview2.h"
#include "capture/zvserialscriptport.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablescripts.h"
#include "capture/zvturntablesequence.h"
#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

namespace {

void keep(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("RUNDIVO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name));
}

// The part of the whole grab where the widget sits, against the widget painted there on its own:
// each of its ancestors' own painting of that place (without their children), then the widget
// with its children. The widget must be wholly in view.
bool drawnInPlace(const QImage &whole, QWidget *top, QWidget *widget)
{
    const QRect rect(widget->mapTo(top, QPoint(0, 0)), widget->size());
    if (!widget->isVisible() || widget->visibleRegion() != QRegion(widget->rect()) ||
        !QRect(QPoint(0, 0), whole.size()).contains(rect))
        return false;
    QList<QWidget *> ancestors;
    for (QWidget *w = widget->parentWidget(); w && w != top; w = w->parentWidget())
        ancestors.prepend(w);
    if (widget != top)
        ancestors.prepend(top);
    QImage own(widget->size(), QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::transparent);
    for (int i = 0; i < ancestors.size(); ++i) {
        QWidget *ancestor = ancestors.at(i);
        const QRect place(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
        ancestor->render(&own, QPoint(), QRegion(place),
                         i == 0 ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    widget->render(&own, QPoint(), QRegion(), QWidget::DrawChildren);
    return whole.copy(rect).convertToFormat(QImage::Format_RGB32) == own.convertToFormat(QImage::Format_RGB32);
}

int countColour(const QImage &image, const QRect &rect, QRgb colour)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return count;
}

QStringList texts(QWidget *box)
{
    QStringList out;
    for (QWidget *w : box->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty())
            out << label->text();
        else if (auto *button = qobject_cast<QPushButton *>(w); button && !button->text().isEmpty())
            out << button->text();
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            out << QLatin1Char('[') + combo->currentText() + QLatin1Char(']');
    }
    return out;
}

// A table that steps over every row and stands wherever it is asked.
const QByteArray tableScript = "var up = false;\n"
                               "function exConnect() { up = true; return true; }\n"
                               "function exIsConnected() { return up; }\n"
                               "function exDisconnect() { up = false; return true; }\n"
                               "function exMultirow() { return true; }\n"
                               "function exStart() { return true; }\n"
                               "function exStep() { return true; }\n"
                               "function exMoveTo() { return true; }\n"
                               "function exAbort() { return true; }\n";

} // namespace

class TestCaptureScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cameraPanel_data() { themes(); }
    void cameraPanel();
    void topShowPanels_data() { themes(); }
    void topShowPanels();
    void dockMidRun_data() { themes(); }
    void dockMidRun();

private:
    static void themes();
    // The picture's file name for this theme.
    static QString shotName(const char *name);
    ZvPtpCameraControlUsb *connectCamera();
    std::unique_ptr<CaptureWindow> m_window;
};

void TestCaptureScreenshots::initTestCase()
{
    initObjectConfigMaps();
    ZvSerialScriptPort::setSystemPortNamesFunction([] { return QStringList(); });
    QVERIFY2(PtyPeer().isValid(), "this system gives no pseudo-terminal");
}

void TestCaptureScreenshots::themes()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

QString TestCaptureScreenshots::shotName(const char *name)
{
    return QStringLiteral("%1-%2.png").arg(QLatin1String(name), QLatin1String(QTest::currentDataTag()));
}

void TestCaptureScreenshots::init()
{
    m_window = std::make_unique<CaptureWindow>();
    QFETCH(bool, dark);
    zvSetGeneralSetting(QStringLiteral("darktheme"), dark);
    zvApp->setupTheme();
}

void TestCaptureScreenshots::cleanup()
{
    m_window.reset();
    qunsetenv("RUNDIVO_EXTRA_SERIAL_PORTS");
}

ZvPtpCameraControlUsb *TestCaptureScreenshots::connectCamera()
{
    auto *camera = qobject_cast<ZvPtpCameraControlUsb *>(cameraList.cameras().value(0));
    if (!camera || !m_window->click(QStringLiteral("Connect Camera")))
        return nullptr;
    return camera;
}

// The camera's panel once its settings are read: every row with its text or box, the battery
// picture of a full battery.
void TestCaptureScreenshots::cameraPanel()
{
    QVERIFY(m_window->open());
    ZvPtpCameraControlUsb *camera = connectCamera();
    QVERIFY(camera);
    auto *panel = qobject_cast<DockWidgetCameraControl *>(m_window->window->cameraControlPanel(camera));
    QVERIFY(panel);
    auto *compression = panel->findChild<ZvCameraPropertyWidget *>(QStringLiteral("compression"));
    QTRY_COMPARE(compression->comboBox()->count(), 3);
    auto *battery = panel->findChild<ZvCameraPropertyWidgetBattery *>(QStringLiteral("battery"));
    QTRY_VERIFY(battery->iconLabel()->isVisible());
    QTest::qWait(50);

    const QImage shot = panel->grab().toImage();
    keep(shot, shotName("camera-control"));
    QCOMPARE(shot.size(), panel->size());
    auto *settings = panel->findChild<QGroupBox *>(QStringLiteral("cameraSettings"));
    auto *information = panel->findChild<QGroupBox *>(QStringLiteral("information"));
    QVERIFY(drawnInPlace(shot, panel, settings));
    QVERIFY(drawnInPlace(shot, panel, information));
    for (QWidget *row : panel->findChildren<ZvCameraPropertyWidget *>())
        QVERIFY2(drawnInPlace(shot, panel, row), qPrintable(row->objectName()));

    const QStringList shown = texts(settings);
    for (const char *text : { "Exposure Program:", "F-Number:", "Shutter:", "ISO:", "White Balance:", "Image Format:",
                              "Compression:", "6000x4000" })
        QVERIFY2(shown.contains(QLatin1String(text)), qPrintable(shown.join('|')));
    const auto boxText = [panel](const char *name) {
        auto *row = panel->findChild<ZvCameraPropertyWidget *>(QLatin1String(name));
        auto *quick = qobject_cast<ZvCameraPropertyWidgetQuickCombobox *>(row);
        return (quick ? quick->quickComboBox() : row->comboBox())->currentText();
    };
    // ISO is a range setting on this camera, which gives the quick box no entries.
    for (const char *name : { "programMode", "aperture", "shutter", "whiteBalance", "compression" })
        QVERIFY2(!boxText(name).isEmpty(), name);

    // 80 % reads as the full battery's picture, drawn in the grab.
    QLabel *icon = battery->iconLabel();
    QCOMPARE(icon->pixmap().toImage(), battery->levelPixmap(4).toImage());
    QVERIFY(drawnInPlace(shot, panel, icon));
}

// "TopShow3D.qs" connected to its TMCL simulator: its setup row of port, connect and the three
// choosers, and its ten control buttons, enabled once connected.
void TestCaptureScreenshots::topShowPanels()
{
    TmclSimulator tmcl;
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", tmcl.path().toLocal8Bit());
    QSettings().setValue(QStringLiteral("turntable/settings/topshow3d/port"),
                         QStringLiteral("\"%1\"").arg(tmcl.path()));
    zvTurntableScriptsInitResources();
    QFile source(QStringLiteral(":/resources/turntables/TopShow3D.qs"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    m_window->writeScript(QStringLiteral("TopShow3D.qs"), source.readAll());
    QVERIFY(m_window->open());
    QVERIFY(m_window->clickConnectTurntable());
    QTRY_COMPARE(m_window->dock->findChild<QPushButton *>(QStringLiteral("connectTurntable"))->toolTip(),
                 QStringLiteral("Disconnect Turntable"));
    auto *panel = qobject_cast<DockWidgetTurntableControl *>(
        m_window->window->turntableControlPanel(m_window->dock->turntableControl));
    QVERIFY(panel);
    QTest::qWait(50);

    const QImage shot = panel->grab().toImage();
    keep(shot, shotName("turntable-control-topshow3d"));
    auto *setup = panel->findChild<QGroupBox *>(QStringLiteral("tableSetup"));
    auto *control = panel->findChild<QGroupBox *>(QStringLiteral("tableControl"));
    QCOMPARE(texts(setup), QStringList({ "Serial Port:", "[" + tmcl.path() + "]", "connect", "auto detect",
                                         "Acceleration:", "[Normal]", "Speed:", "[Normal]", "Arc range:", "[50%]" }));
    QCOMPARE(texts(control),
             QStringList({ "<<", "<", "Stop", ">", ">>", "Step Left", "Step Right", "+90 deg", "-90 deg", "Trigger" }));
    // At its first size the panel shows the setup whole and the control row up to "Step Left";
    // the rest of the row is scrolled to.
    QStringList whole;
    for (QWidget *w : setup->findChildren<QWidget *>() + control->findChildren<QWidget *>()) {
        if (!w->isVisible() || !qobject_cast<QGroupBox *>(w->parentWidget()))
            continue;
        if (w->visibleRegion() != QRegion(w->rect()))
            continue; // scrolled out of view, in part or whole
        QVERIFY2(drawnInPlace(shot, panel, w), w->metaObject()->className());
        if (auto *button = qobject_cast<QPushButton *>(w))
            whole << button->text();
    }
    QCOMPARE(whole, QStringList({ "connect", "auto detect", "<<", "<", "Stop", ">", ">>", "Step Left" }));
    for (QPushButton *button : control->findChildren<QPushButton *>())
        QVERIFY2(button->isEnabled(), qPrintable(button->text()));
}

// A 36 x 3 run paused at its 45th image: the camera row connected, the status "Paused", Resume
// and Single Step offered, and the view with the first ring taken, the second one under way.
void TestCaptureScreenshots::dockMidRun()
{
    QTemporaryDir folder;
    QSettings settings;
    settings.setValue(QStringLiteral("capture/lastimagepath"), folder.path());
    settings.setValue(QStringLiteral("capture/pretriggerdelay"), 0.0);
    settings.setValue(QStringLiteral("capture/posttriggerdelay"), 0.0);
    settings.setValue(QStringLiteral("capture/renamefiles"), true);
    m_window->writeScript(QStringLiteral("table.qs"), tableScript);
    QVERIFY(m_window->open());
    // Floating and tall enough to show the whole dock.
    m_window->dock->show();
    m_window->dock->setFloating(true);
    m_window->dock->resize(380, 860);
    const ZvObjectProjectSPtr project = m_window->window->objectProject();
    project->init(36, 3, 1, 1);
    QVERIFY(connectCamera());
    QVERIFY(m_window->clickConnectTurntable());

    // Pause once 45 images are stored.
    QUndoStack *steps = m_window->window->controller()->undoStack();
    bool paused = false;
    connect(steps, &QUndoStack::indexChanged, this, [&](int index) {
        if (index >= 45 && !paused) {
            paused = true;
            QTimer::singleShot(0, this, [this] { m_window->click(QStringLiteral("Pause")); });
        }
    });
    QVERIFY(m_window->click(QStringLiteral("Start Capture")));
    ZvTurntableSequence *sequence = project->captureSequence;
    QVERIFY(sequence);
    QTRY_COMPARE_WITH_TIMEOUT(sequence->seqState(), ZvTurntableSequence::Paused, 30000);
    QTest::qWait(100);
    QCOMPARE(sequence->seqState(), ZvTurntableSequence::Paused);

    const QImage shot = m_window->dock->grab().toImage();
    keep(shot, shotName("capture-dock-paused"));
    auto *status = m_window->dock->findChild<QLabel *>(QStringLiteral("status"));
    QCOMPARE(status->text(), QStringLiteral("Paused"));
    QVERIFY(drawnInPlace(shot, m_window->dock, status));
    for (const char *group : { "devices", "turntable", "captureControl" })
        QVERIFY2(drawnInPlace(shot, m_window->dock, m_window->dock->findChild<QGroupBox *>(QLatin1String(group))),
                 group);
    // Three rows: the Row/State group shows.
    QVERIFY(m_window->dock->findChild<QGroupBox *>(QStringLiteral("rowState"))->isVisible());
    QVERIFY(m_window->button(QStringLiteral("Resume")) && m_window->button(QStringLiteral("Resume"))->isEnabled());
    QVERIFY(m_window->button(QStringLiteral("Single Step"))->isEnabled());
    QVERIFY(!m_window->button(QStringLiteral("Start Capture"))->isEnabled());
    QCOMPARE(m_window->dock->findChild<QComboBox *>(QStringLiteral("cameras"))->currentText(),
             QStringLiteral("%1 (%2)").arg(cameraList.cameras().value(0)->getModel(),
                                           cameraList.cameras().value(0)->getProtocol()));
    QVERIFY(m_window->button(QStringLiteral("Disconnect Camera")));
    QVERIFY(m_window->button(QStringLiteral("Disconnect Turntable")));

    ZvTurnTableView2 *view = m_window->dock->turntableView();
    QVERIFY(drawnInPlace(shot, m_window->dock, view));
    const QRect rect(view->mapTo(m_window->dock, QPoint(0, 0)), view->size());
    QVERIFY(countColour(shot, rect, qRgb(0, 255, 0)) > 0);    // the first ring, all taken
    QVERIFY(countColour(shot, rect, qRgb(115, 179, 51)) > 0); // taken in the ring under way
    QVERIFY(countColour(shot, rect, qRgb(235, 89, 0)) > 0);   // the next image
    QFETCH(bool, dark);
    QVERIFY(countColour(shot, rect, dark ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) > 0); // the inner ring, pending
    const double percent = view->progressText().chopped(2).toDouble();
    QVERIFY2(percent > 40 && percent < 50, qPrintable(view->progressText()));

    QVERIFY(m_window->click(QStringLiteral("Abort Capture")));
    QTRY_COMPARE(sequence->seqState(), ZvTurntableSequence::Aborted);
}

int main(int argc, char **argv)
{
    // The virtual PTP camera is the only camera the list finds.
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "ptp");
    TestApplication app(argc, argv);
    zvApp = &app;
    TestCaptureScreenshots test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_capturescreenshots.moc"
