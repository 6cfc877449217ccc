#pragma once

#include "capture/zvturntableposition.h"

#include <QBluetoothDeviceInfo>
#include <QDir>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class QJSEngine;
class QNetworkAccessManager;
class QNetworkReply;
class ZvScriptPanelProvider;

// Devices that Bluetooth discoveries reported, in order, repeats included.
extern QList<QBluetoothDeviceInfo> zvBluetoothDevices;

// The host of one turntable device script: its engine, panels, ports, timers and services, and
// one operation per script entry point. A script runs inside whichever operation called it. The
// host gives the script exactly these services, stops a script that holds the application too
// long, and never lets a late reply, timer or unload reach an engine that is gone.
class ZvTurntableControl : public QObject
{
    Q_OBJECT
public:
    explicit ZvTurntableControl(QObject *parent = nullptr);
    ~ZvTurntableControl() override;

    // The turntable device scripts: the "turntable/dir" setting, else "Turntables" in the
    // product's application-data folder, created where missing.
    static QDir defaultScriptDirectory();

    // The dock's grids; without a provider the panels are empty objects.
    void setPanelProvider(ZvScriptPanelProvider *provider) { m_panelProvider = provider; }
    ZvScriptPanelProvider *panelProvider() const { return m_panelProvider; }

    bool hasStep() const;
    bool hasTriggerCamera() const;
    bool hasMoveTo() const;
    bool hasQuickShoot() const;

    // For the panels, widgets and timers: the engine of the loaded script (null before the first
    // load or unload), a guarded call into the script, and the exception report.
    QJSEngine *scriptEngine() const { return engine; }
    QJSValue callScript(const QJSValue &function, const QJSValueList &args = {});
    void handleExceptions(const QJSValue &value);
    // True once the watchdog stopped the script; cleared by the next load.
    bool isStopped() const { return m_stopped; }

    ZvTurntablePosition tablePosition;

signals:
    void debugLog(const QString &str);
    void errorLog(const QString &str);
    void messageLog(const QString &str);
    void connected(bool status);
    void updateConnected();
    void currentTableChanged(int column, int row, int state);

public slots:
    bool loadScript(const QString &filename);
    void unloadScript();
    bool connectPort();
    bool disconnectPort();
    bool isConnected();
    bool isMultirow();
    bool step();
    bool moveTo(int column, int row);
    bool startSequence(int columns, int rows);
    bool quickShoot(int columns, int rows);
    bool triggerCamera();
    bool abort();
    bool close();

public:
    Q_INVOKABLE bool updateTablePosition(int column, int row, int state);
    Q_INVOKABLE QString language() const;
    Q_INVOKABLE bool isObjectMove() const { return false; }
    Q_INVOKABLE void processEvents();
    Q_INVOKABLE void sleep(const QJSValue &timeout = QJSValue());
    Q_INVOKABLE int scriptSleep(const QJSValue &t = QJSValue());
    Q_INVOKABLE void saveSetting(const QString &key, const QJSValue &value = QJSValue());
    Q_INVOKABLE QJSValue loadSetting(const QString &key, const QJSValue &def = QJSValue());
    Q_INVOKABLE QJSValue createSerialPort(const QJSValue &name = QJSValue(), const QJSValue &speed = QJSValue(),
                                          const QJSValue &cfg = QJSValue());
    Q_INVOKABLE QJSValue createBluetoothPort(const QJSValue &uuid = QJSValue(), const QJSValue &cfg = QJSValue());
    Q_INVOKABLE QJSValue createTimer(const QJSValue &interval = QJSValue(), const QJSValue &single = QJSValue());
    Q_INVOKABLE QJSValue fetchUrl(const QJSValue &url = QJSValue(), const QJSValue &options = QJSValue(),
                                  const QJSValue &callback = QJSValue());
    Q_INVOKABLE QJSValue xmlToObject(const QJSValue &t = QJSValue());
    Q_INVOKABLE void signalHandlerException(const QJSValue &exception = QJSValue());

private:
    bool callEntry(const char *name, const QJSValueList &args = {}, bool *called = nullptr);
    // Runs a script call under the watchdog; unloaded tells whether the script was unloaded (or
    // the host deleted) meanwhile, in which case the result is undefined.
    QJSValue guarded(const std::function<QJSValue()> &call, bool *unloaded);
    bool hasEntry(const char *name) const;
    QJSValue registerObject(QObject *object);
    QJSValue scriptHost(const QJSValue &host);
    void makeEngine();
    void retireEngine();
    void deleteRetiredEngines();

    QJSEngine *engine = nullptr;
    QPointer<QNetworkAccessManager> networkManager;
    QPointer<QObject> controlPanel;
    QPointer<QObject> setupPanel;
    QList<QPointer<QObject>> scriptObjects;

    ZvScriptPanelProvider *m_panelProvider = nullptr;
    QList<QJSEngine *> m_retiredEngines; // unloaded while a call ran on them
    QList<QPointer<QObject>> m_retired;  // their panels, ports and timers
    QList<QPointer<QNetworkReply>> m_fetches;
    int m_callDepth = 0;
    bool m_stopped = false;
};
