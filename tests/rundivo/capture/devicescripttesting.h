#pragma once

// A built-in device script in the script host, its panels laid out in the Turntable Control
// dock's two group boxes, with every log line and signal recorded; simulators reach it through
// the extra serial ports.

#include "capture/widgets/zvscriptui.h"
#include "capture/zvscriptwatchdog.h"
#include "capture/zvserialscriptport.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablescripts.h"

#include "capturetesting.h"
#include "devicesimulator.h"
#include "scriptpaneldock.h"
#include "support/testsettings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QJSEngine>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

struct Table : ScriptPanelDock
{
    Table()
        : debug(&host, &ZvTurntableControl::debugLog)
        , errors(&host, &ZvTurntableControl::errorLog)
        , messages(&host, &ZvTurntableControl::messageLog)
        , connections(&host, &ZvTurntableControl::connected)
        , positions(&host, &ZvTurntableControl::currentTableChanged)
    {
    }

    // Loads the built-in script from the folder it was installed into.
    bool load(const QString &name)
    {
        zvTurntableScriptsInitResources();
        QFile source(QStringLiteral(":/resources/turntables/") + name);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        return host.loadScript(folder.write(name, source.readAll()));
    }
    QJSValue eval(const QString &code) { return host.scriptEngine()->evaluate(code); }

    QPushButton *button(QGroupBox *box, const QString &text) const
    {
        for (QPushButton *found : box->findChildren<QPushButton *>()) {
            if (found->text() == text)
                return found;
        }
        return nullptr;
    }
    bool click(QGroupBox *box, const QString &text)
    {
        QPushButton *found = button(box, text);
        if (!found)
            return false;
        QTest::mouseClick(found, Qt::LeftButton);
        return true;
    }
    QString label(const QString &prefix) const
    {
        for (QLabel *found : controlBox->findChildren<QLabel *>()) {
            if (found->text().startsWith(prefix))
                return found->text();
        }
        return {};
    }
    QStringList labels() const
    {
        QStringList out;
        for (QLabel *found : controlBox->findChildren<QLabel *>())
            out << found->text();
        return out;
    }
    bool controlEnabled() const
    {
        const QList<QWidget *> widgets = controlBox->findChildren<QWidget *>();
        bool any = false;
        for (QWidget *widget : widgets) {
            if (widget->isEnabled())
                any = true;
        }
        return any;
    }
    static QStringList lines(const QSignalSpy &spy) { return errorLines(spy); }
    // The columns the script reported to the turntable view, in order.
    QList<int> columns() const
    {
        QList<int> out;
        for (const QList<QVariant> &arguments : positions)
            out << arguments.value(0).toInt();
        return out;
    }

    ScriptFolder folder;
    QSignalSpy debug;
    QSignalSpy errors;
    QSignalSpy messages;
    QSignalSpy connections;
    QSignalSpy positions;
};

// The serial ports listed, none of them chosen for a device.
inline void listSerialPorts(const QStringList &paths)
{
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", paths.join(QLatin1Char(':')).toLocal8Bit());
}

// The keys under which the built-in serial scripts keep the port chosen for their device.
inline QStringList serialPortKeys()
{
    return { QStringLiteral("port_obji"),      QStringLiteral("panotable/port"), QStringLiteral("stageonair/port"),
             QStringLiteral("rodeon/port"),    QStringLiteral("topshow3d/port"), QStringLiteral("xyimager/port"),
             QStringLiteral("mechaSerialPort") };
}

// The serial ports listed, the first one chosen for every device, as the user does once.
inline void useSerialPorts(const QStringList &paths)
{
    listSerialPorts(paths);
    for (const QString &key : serialPortKeys()) {
        if (paths.isEmpty())
            QSettings().remove(QStringLiteral("turntable/settings/") + key);
        else
            QSettings().setValue(QStringLiteral("turntable/settings/") + key,
                                 QStringLiteral("\"%1\"").arg(paths.first()));
    }
}

// What the device received after the bytes it had seen before.
inline QByteArray since(const DeviceSimulator &device, int before) { return device.received().mid(before); }

inline bool lastConnected(const QSignalSpy &spy) { return !spy.isEmpty() && spy.last().value(0).toBool(); }

// The test case's common set-up: no system serial ports, a watchdog that leaves the long waits
// of some devices alone, and no script settings left from an earlier case.
inline bool prepareDeviceScriptTests()
{
    ZvSerialScriptPort::setSystemPortNamesFunction([] { return QStringList(); });
    ZvScriptWatchdog::instance()->setLimit(30000);
    return PtyPeer().isValid();
}

inline void resetDeviceScriptSettings()
{
    QSettings().remove(QStringLiteral("turntable/settings"));
    useSerialPorts({});
}
