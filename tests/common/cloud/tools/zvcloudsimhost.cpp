// The cloud simulator as a program, for browser runs and for trying the application by hand:
// prints its base address on the first line and serves until standard input closes.

#include "simulator/zvcloudsimulator.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ZvCloudSimulator simulator;
    if (!simulator.start())
        return 1;
    std::printf("%s\n", simulator.url().toString().toUtf8().constData());
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
