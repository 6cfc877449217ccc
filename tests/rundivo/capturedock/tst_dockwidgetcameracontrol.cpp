// The Camera Control panel of a camera connected through the Capture dock: its title, its grid,
// the ten bindings to the virtual PTP camera's settings, a setting the camera lacks, a choice
// that reaches the camera and a change the camera reports, and the panel's toggle and rebuild.
#include "capturedock/dockwidgetcameracontrol.h"

#include "capturewindow.h"

#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/simulators/zvptpvirtualcamera.h"
#include "camera/widgets/zvcamerapropertywidgets.h"
#include "camera/zvcameralist.h"
#include "project/config/rdvobjectconfigmaps.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtEndian>

namespace {

// Raw form of a one-byte setting, so that an expected value can be compared byte for byte with
// what the virtual camera stores.
QByteArray u8(quint8 v) { return QByteArray(1, char(v)); }
QByteArray u16(quint16 v)
{
    // The array must already hold two bytes, because qToLittleEndian writes in place. PTP sends
    // numbers low byte first: 800 is 0x0320 and becomes the bytes 20 03 on a host of either byte
    // order.
    QByteArray out(2, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

// An empty cell, a spacer or a widget that is not a QLabel gives an empty string, so a wrong grid
// shows up as a readable difference between two lists instead of a null access.
QString labelAt(QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

QString nameAt(QGridLayout *grid, int row, int column)
{
    // itemAtPosition() also finds an item that merely covers the cell. A row that spans several
    // columns is therefore found at its first column as at the others.
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item && item->widget() ? item->widget()->objectName() : QString();
}

} // namespace

class TestDockWidgetCameraControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void panelLayout();
    void bindings();
    void missingSetting();
    void choiceReachesCamera_data();
    void choiceReachesCamera();
    void toggleAndFreshPanel();

private:
    // Connects the camera through the dock's button; the window's panel for it.
    DockWidgetCameraControl *connectCamera();
    // Looks a row up by object name and, optionally, by its widget class. The result is null
    // without a panel, or when the name or the class does not match.
    template <typename W = ZvCameraPropertyWidget> W *row(const QString &name) const
    {
        return m_panel ? m_panel->findChild<W *>(name) : nullptr;
    }

    // Owns the window, and through it the panel. The camera below belongs to the global camera
    // list and is only borrowed.
    std::unique_ptr<CaptureWindow> m_window;
    ZvPtpCameraControlUsb *m_camera = nullptr;
    // Guarded, because disconnecting deletes the panel behind the test's back. The pointer then
    // reads as null and row() finds nothing.
    QPointer<DockWidgetCameraControl> m_panel;
};

void TestDockWidgetCameraControl::initTestCase() { initObjectConfigMaps(); }

void TestDockWidgetCameraControl::init()
{
    m_window = std::make_unique<CaptureWindow>();
    QVERIFY(m_window->open());
    // value(0) gives null for an empty list, where at(0) would assert, so a missing virtual camera
    // fails the check below with a clear message. The cast also gives null for a camera of another
    // class.
    m_camera = qobject_cast<ZvPtpCameraControlUsb *>(cameraList.cameras().value(0));
    QVERIFY(m_camera);
}

void TestDockWidgetCameraControl::cleanup()
{
    m_window.reset();
    m_panel = nullptr;
}

DockWidgetCameraControl *TestDockWidgetCameraControl::connectCamera()
{
    // Null means that the button could not be clicked or that the window has no panel of this type
    // for the camera. On success the panel is also kept in m_panel, which row() needs, so each
    // test connects before it asks for a row.
    if (!m_window->click(QStringLiteral("Connect Camera")))
        return nullptr;
    m_panel = qobject_cast<DockWidgetCameraControl *>(m_window->window->cameraControlPanel(m_camera));
    return m_panel;
}

void TestDockWidgetCameraControl::panelLayout()
{
    QVERIFY(connectCamera());
    QCOMPARE(m_panel->windowTitle(), QStringLiteral("Camera Control - Virtual PTP Camera"));
    QCOMPARE(m_panel->objectName(), QStringLiteral("dockWidgetCameraControl"));
    QCOMPARE(m_panel->allowedAreas(), Qt::AllDockWidgetAreas);
    QVERIFY(!m_panel->windowIcon().isNull());
    QVERIFY(m_panel->isFloating() && m_panel->isVisible());
    QCOMPARE(m_panel->size(), QSize(750, 250));
    QCOMPARE(m_panel->camera(), m_camera);

    auto *scroll = qobject_cast<QScrollArea *>(m_panel->widget());
    QVERIFY(scroll && scroll->widgetResizable());
    auto *content = qobject_cast<QHBoxLayout *>(scroll->widget()->layout());
    // Item 0 is the settings group and item 1 the information group. The stretch factors 1 and 0
    // checked below give extra width to the settings, while the information keeps at least 150
    // pixels.
    QVERIFY(content && content->count() == 2);
    auto *settings = qobject_cast<QGroupBox *>(content->itemAt(0)->widget());
    auto *information = qobject_cast<QGroupBox *>(content->itemAt(1)->widget());
    QVERIFY(settings && information);
    QCOMPARE(settings->title(), QStringLiteral("Camera Settings"));
    QCOMPARE(information->title(), QStringLiteral("Information"));
    QCOMPARE(content->stretch(0), 1);
    QCOMPARE(content->stretch(1), 0);
    QCOMPARE(information->minimumWidth(), 150);

    auto *grid = qobject_cast<QGridLayout *>(settings->layout());
    QVERIFY(grid);
    // Column 0 is read for rows 0 to 3, then column 3 for rows 1 to 3. Row 0 has no second label,
    // because the program mode widget reaches across that column.
    const QStringList labels = { labelAt(grid, 0, 0), labelAt(grid, 1, 0), labelAt(grid, 2, 0), labelAt(grid, 3, 0),
                                 labelAt(grid, 1, 3), labelAt(grid, 2, 3), labelAt(grid, 3, 3) };
    QCOMPARE(labels, QStringList({ "Exposure Program:", "F-Number:", "Shutter:", "ISO:", "White Balance:",
                                   "Image Format:", "Compression:" }));
    const QStringList rows = { nameAt(grid, 0, 1), nameAt(grid, 1, 1), nameAt(grid, 2, 1), nameAt(grid, 3, 1),
                               nameAt(grid, 1, 4), nameAt(grid, 2, 4), nameAt(grid, 3, 4) };
    QCOMPARE(rows, QStringList(
                       { "programMode", "aperture", "shutter", "iso", "whiteBalance", "imageFormat", "compression" }));
    // Row 0, column 1, one row high and three columns wide: the program mode box covers columns 1,
    // 2 and 3 and ends where the right-hand labels end.
    int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(row(QStringLiteral("programMode"))), &r, &c, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({ r, c, rowSpan, columnSpan }), QList<int>({ 0, 1, 1, 3 }));
    // Column 2 holds the gap between the left pair of label and widget and the right pair in
    // columns 3 and 4.
    QSpacerItem *spacer = grid->itemAtPosition(1, 2)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), QSize(10, 10));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    // Row 4 and column 5 lie just past the last used row 3 and column 4. Their stretch takes up
    // the spare space, which keeps the settings together at the top left.
    QCOMPARE(grid->rowStretch(4), 1);
    QCOMPARE(grid->columnStretch(5), 1);
    QCOMPARE(grid->rowStretch(0) + grid->columnStretch(0), 0);

    auto *info = qobject_cast<QVBoxLayout *>(information->layout());
    QVERIFY(info && info->count() == 4);
    // The three information rows come first and the spacer must be the fourth item, so that spare
    // height gathers below them.
    QStringList order;
    for (int i = 0; i < 3; ++i)
        order << info->itemAt(i)->widget()->objectName();
    QCOMPARE(order, QStringList({ "battery", "focalLength", "exposureIndicator" }));
    QVERIFY(info->itemAt(3)->spacerItem());
    // Where a selection box is, the user changes the setting; the information rows only show.
    for (const char *name : { "whiteBalance", "imageFormat", "compression", "programMode" })
        QVERIFY2(row(QLatin1String(name))->comboBox(), name);
    for (const char *name : { "battery", "focalLength", "exposureIndicator" })
        QVERIFY2(!row(QLatin1String(name))->comboBox(), name);
    // These three rows are edited through the quick box, a different widget from the comboBox() of
    // the rows above, so they are looked up by their own class.
    for (const char *name : { "aperture", "shutter", "iso" })
        QVERIFY2(row<ZvCameraPropertyWidgetQuickCombobox>(QLatin1String(name))->quickComboBox(), name);
}

// Every row shows the setting of the same kind, and what the camera sends.
void TestDockWidgetCameraControl::bindings()
{
    QVERIFY(connectCamera());
    // Filled after connecting, since the settings belong to the camera's session: pointers taken
    // before it would not be the ones the panel is bound to.
    const struct
    {
        const char *row;
        ZvCameraProperty *setting;
    } expected[] = {
        { "battery", m_camera->battery() },
        { "focalLength", m_camera->focalLength() },
        { "shutter", m_camera->shutter() },
        { "aperture", m_camera->aperature() },
        { "iso", m_camera->iso() },
        { "programMode", m_camera->programMode() },
        { "whiteBalance", m_camera->whiteBalance() },
        { "imageFormat", m_camera->imageFormat() },
        { "compression", m_camera->compression() },
    };
    for (const auto &e : expected) {
        // Checked first, because a missing setting and an unbound row are both null and would pass
        // the comparison below as equal.
        QVERIFY2(e.setting, e.row);
        QCOMPARE(row(QLatin1String(e.row))->cameraProperty(), e.setting);
        QCOMPARE(row(QLatin1String(e.row))->camera(), m_camera);
    }
    // The camera's values once read: 5.6 of 3.5, 5.6 and 8; the fixed 6000x4000 as text.
    QTRY_COMPARE(row<ZvCameraPropertyWidgetQuickCombobox>(QStringLiteral("aperture"))->quickComboBox()->count(), 3);
    // Values arrive from the camera after the panel is already shown, hence the polling. Index 1
    // is the 5.6 in the list 3.5, 5.6, 8.
    QTRY_COMPARE(row<ZvCameraPropertyWidgetQuickCombobox>(QStringLiteral("aperture"))->quickComboBox()->currentIndex(),
                 1);
    QTRY_COMPARE(row(QStringLiteral("imageFormat"))->label()->text(), QStringLiteral("6000x4000"));
    QTRY_COMPARE(row(QStringLiteral("compression"))->comboBox()->count(), 3);
    QTRY_COMPARE(row(QStringLiteral("compression"))->comboBox()->currentIndex(), 2);
    QTRY_VERIFY(row(QStringLiteral("battery"))->label()->text().contains(QLatin1String("80")));
}

// The generic camera has no exposure indicator, and this one no white balance either: both rows
// stay on the placeholder, the others work.
void TestDockWidgetCameraControl::missingSetting()
{
    // The device belongs to a camera of the global list, not to this test's window. The property
    // is copied before it is removed, so that it can be put back.
    const std::shared_ptr<ZvPtpVirtualCamera> device = m_camera->virtualCamera();
    const ZvPtpVirtualCamera::Property stored = device->property(0x5005);
    QCOMPARE(stored.code, quint16(0x5005));
    device->removeProperty(0x5005);
    // The property has to be gone before connecting, because that is when the rows are bound to
    // settings.
    QVERIFY(connectCamera());
    // Put back ahead of the remaining checks, so that a failure in one of them does not leave the
    // camera without its white balance. The running session still has no such setting, as the next
    // line shows.
    device->setProperty(stored);
    QVERIFY(!m_camera->whiteBalance());
    QVERIFY(!m_camera->exposureIndicate());
    ZvCameraPropertyWidget *whiteBalance = row(QStringLiteral("whiteBalance"));
    QVERIFY(!whiteBalance->cameraProperty());
    QCOMPARE(whiteBalance->label()->text(), QStringLiteral("n/a"));
    // The placeholder is the label, so the label must be visible and the selection box hidden.
    // Checking the text alone would miss a box left standing beside it.
    QVERIFY(whiteBalance->label()->isVisible() && !whiteBalance->comboBox()->isVisible());
    // The exposure row's placeholder is an empty row: no scale, no icon.
    auto *exposure = row<ZvCameraPropertyWidgetExposureIndicator>(QStringLiteral("exposureIndicator"));
    QVERIFY(!exposure->cameraProperty());
    QVERIFY(!exposure->indicator()->isVisible() && !exposure->iconLabel()->isVisible());
    QVERIFY(!exposure->indicator()->hasValue());
    // The compression row acts as the counterexample: it still fills with three entries although
    // two other rows have nothing to show.
    QTRY_COMPARE(row(QStringLiteral("compression"))->comboBox()->count(), 3);
    QVERIFY(row(QStringLiteral("compression"))->comboBox()->isVisible());
}

void TestDockWidgetCameraControl::choiceReachesCamera_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("choose");
    QTest::addColumn<QByteArray>("sent");

    // Choosing index 0 must send a single byte 1. The other two rows send two-byte values.
    QTest::newRow("compression box") << "compression" << 0x5004 << 0 << u8(1);
    QTest::newRow("white balance box") << "whiteBalance" << 0x5005 << 3 << u16(6);
    // PTP carries the F-number times 100, so index 2 of 3.5, 5.6, 8 must arrive as 800.
    QTest::newRow("F-number quick box") << "aperture" << 0x5007 << 2 << u16(800);
}

void TestDockWidgetCameraControl::choiceReachesCamera()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(int, choose);
    QFETCH(QByteArray, sent);

    QVERIFY(connectCamera());
    ZvCameraPropertyWidget *w = row(name);
    // One test body serves both kinds of row: the cast succeeds for a quick box and gives null for
    // a plain one, which then uses comboBox().
    auto *quick = qobject_cast<ZvCameraPropertyWidgetQuickCombobox *>(w);
    QComboBox *box = quick ? quick->quickComboBox() : w->comboBox();
    // The entries come from the camera after connecting. Keys pressed before the wanted entry
    // exists would stop at a shorter list.
    QTRY_VERIFY(box->count() > choose);
    const std::shared_ptr<ZvPtpVirtualCamera> device = m_camera->virtualCamera();
    // Copy of the untouched property: the base for the change made on the camera below, and what
    // the last line restores.
    const ZvPtpVirtualCamera::Property before = device->property(quint16(code));

    // The user picks an entry from the opened list.
    box->setFocus();
    // Home makes the start known whatever the camera's current value is. From index 0, three
    // presses of Down end at index 3. Entries passed on the way do not matter, as the check below
    // waits for the final value.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < choose; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QTRY_COMPARE(device->propertyValue(quint16(code)), sent);
    // The camera reports the change; the setting reads it back and the box keeps the choice.
    QTRY_COMPARE(w->cameraProperty()->value(), w->cameraProperty()->values().value(choose));
    QCOMPARE(box->currentIndex(), choose);

    if (code == 0x5004) {
        // A change made on the camera itself reaches the box.
        ZvPtpVirtualCamera::Property changed = before;
        // The value is stored before the event is raised, so that whoever reads the property on
        // the event finds the new one. Index 0 sent 1, so the value 2 must select index 1.
        changed.value = u8(2);
        device->setProperty(changed);
        device->raiseEvent(0x4006, { quint32(code) });
        QTRY_COMPARE(box->currentIndex(), 1);
    }
    device->setProperty(before);
}

// The row's panel button hides the panel and shows it again; disconnecting removes it, and the
// next connection builds a new one bound to the new session's settings.
void TestDockWidgetCameraControl::toggleAndFreshPanel()
{
    QVERIFY(connectCamera());
    // A second guarded pointer to the same panel, because connecting again points m_panel at the
    // new one.
    QPointer<DockWidgetCameraControl> first = m_panel;
    QVERIFY(m_window->click(QStringLiteral("Toggle Camera Controls Panel")));
    QVERIFY(!first->isVisible());
    QVERIFY(m_window->click(QStringLiteral("Toggle Camera Controls Panel")));
    QVERIFY(first->isVisible());
    // The toggle hides and shows one panel: the window must still know the same object, not a
    // rebuilt one.
    QCOMPARE(m_window->window->cameraControlPanel(m_camera), first.data());

    // Guarded, to see the old session's setting being deleted. A plain pointer could not show
    // that.
    QPointer<ZvCameraProperty> oldSetting = row(QStringLiteral("compression"))->cameraProperty();
    QVERIFY(m_window->click(QStringLiteral("Disconnect Camera")));
    QVERIFY(!m_window->window->cameraControlPanel(m_camera));
    // Taken out of the window at once, deleted from the event loop.
    QVERIFY(first && !first->isVisible());
    QCOMPARE(m_window->window->dockWidgetArea(first), Qt::NoDockWidgetArea);
    // Polling runs the event loop, which is where the deferred deletion takes place. The panel and
    // the setting it was bound to must both go.
    QTRY_VERIFY(!first);
    QTRY_VERIFY(!oldSetting);

    QVERIFY(connectCamera());
    QVERIFY(m_panel->isVisible() && m_panel->isFloating());
    // Checked for null before the comparison, since two null pointers would compare as equal.
    QVERIFY(row(QStringLiteral("compression"))->cameraProperty());
    QCOMPARE(row(QStringLiteral("compression"))->cameraProperty(), m_camera->compression());
    QTRY_COMPARE(row(QStringLiteral("compression"))->comboBox()->count(), 3);
}

int main(int argc, char **argv)
{
    // The virtual PTP camera is the only camera the list finds.
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "ptp");
    TestApplication app(argc, argv);
    // Set before the test object exists and before any test runs, so that code reached from the
    // windows finds the application through the global pointer.
    zvApp = &app;
    TestDockWidgetCameraControl test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dockwidgetcameracontrol.moc"
