// Starts one turntable simulator for trying the application by hand and prints where it listens.
//   rundivo-devicesim kaidan|panotable|stageonair|rodeon|topshow3d|xyimager|mecha-serial|mecha-http

#include "kaidansimulator.h"
#include "mechahttpsimulator.h"
#include "mechaserialsimulator.h"
#include "mewtocolsimulator.h"
#include "panotablesimulator.h"
#include "rodeonsimulator.h"
#include "stageonairsimulator.h"
#include "tmclsimulator.h"

#include <QCoreApplication>
#include <QTextStream>

// The first argument picks the device, and the chosen object then lives on this stack frame for as
// long as the event loop runs. The exit code is 2 for a missing or unknown name and 1 when the
// pseudo-terminal could not be had.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without an argument value(1) gives an empty string, which matches no name and so ends in the
    // usage text.
    const QString device = app.arguments().value(1);
    QTextStream out(stdout);
    // This controller is a TCP server and not a DeviceSimulator, so it cannot go through the
    // pointer below and runs its own event loop here.
    if (device == QLatin1String("mecha-http")) {
        MechaHttpSimulator controller;
        out << "Mecha controller: set the script's IP field to " << controller.address() << Qt::endl;
        return app.exec();
    }
    std::unique_ptr<DeviceSimulator> simulator;
    if (device == QLatin1String("kaidan"))
        simulator = std::make_unique<KaidanSimulator>();
    else if (device == QLatin1String("panotable"))
        simulator = std::make_unique<PanotableSimulator>();
    else if (device == QLatin1String("stageonair"))
        simulator = std::make_unique<StageOnAirSimulator>();
    else if (device == QLatin1String("rodeon"))
        simulator = std::make_unique<RodeonSimulator>();
    else if (device == QLatin1String("topshow3d"))
        simulator = std::make_unique<TmclSimulator>();
    else if (device == QLatin1String("xyimager")) {
        // The concrete type is kept until the pace is set, because the base class pointer does not
        // offer these two fields.
        auto plc = std::make_unique<MewtocolSimulator>();
        plc->rampStepsPerSecond = 4500; // half a turn a second, as a person would see it
        plc->shotMs = 500;
        simulator = std::move(plc);
    } else if (device == QLatin1String("mecha-serial"))
        simulator = std::make_unique<MechaSerialSimulator>();
    if (!simulator) {
        QTextStream(stderr) << "usage: rundivo-devicesim kaidan|panotable|stageonair|rodeon|topshow3d|xyimager|"
                               "mecha-serial|mecha-http"
                            << Qt::endl;
        return 2;
    }
    if (!simulator->isValid()) {
        QTextStream(stderr) << "no pseudo-terminal available" << Qt::endl;
        return 1;
    }
    // Qt::endl also flushes, so the line is out before exec() blocks.
    out << "RUNDIVO_EXTRA_SERIAL_PORTS=" << simulator->path() << Qt::endl;
    return app.exec();
}
