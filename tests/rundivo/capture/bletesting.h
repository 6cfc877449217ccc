#pragma once

#include "capture/simulators/zvblesimulator.h"
#include "capture/zvbluetoothscriptport.h"
#include "capture/zvturntablecontrol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// The simulated radio for one test: installed while it lives, with an empty device list before
// and after.
struct SimulatedRadio
{
    SimulatedRadio()
    {
        ZvBleTransport::setCurrent(&simulator);
        zvBluetoothDevices.clear();
    }
    ~SimulatedRadio() { zvBluetoothDevices.clear(); }

    // A peripheral with the serial-style default service, reported by its address as on Linux.
    ZvBleSimPeripheral *addUart(const QString &name = QStringLiteral("Table"),
                                const QString &address = QStringLiteral("AA:BB:CC:DD:EE:01"))
    {
        auto *peripheral = new ZvBleSimPeripheral(name, QBluetoothAddress(address));
        peripheral->addUartService();
        return simulator.addPeripheral(peripheral);
    }
    // As if a discovery had reported it.
    static void discovered(const ZvBleSimPeripheral *peripheral) { zvBluetoothDevices << peripheral->info(); }

    // Opens the port on a discovered peripheral and waits until it is open and its notifications
    // are on; false when that takes longer than the time given.
    static bool open(ZvBluetoothScriptPort *port, const ZvBleSimPeripheral *peripheral, int ms = 5000)
    {
        port->setPortName(peripheral->identifier());
        if (!port->open())
            return false;
        const QDeadlineTimer deadline(ms);
        while (!(port->isOpen() && peripheral->notificationsOn(port->rxCharacteristicUuid())) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return port->isOpen() && peripheral->notificationsOn(port->rxCharacteristicUuid());
    }

    ZvBleSimulator simulator;
};
