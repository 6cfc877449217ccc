// The cloud simulator as a program, for browser runs and for trying the application by hand:
// prints its base address on the first line and serves until standard input closes.

#include "simulator/zvcloudsimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// Text for --help only. It is read with fromLatin1(), so it has to stay within Latin-1.
const char *const description =
    "Serves a stand-in of the cloud service (sign-in site, API, dashboard) on 127.0.0.1 until\n"
    "standard input closes (Ctrl+D, or the end of a pipe). The first line printed is its address.\n"
    "\n"
    "To try the application against it, point every cloud address and the client id at it:\n"
    "  zvloud/site_url, zvloud/api_url, zvloud/dashboard_url  the printed address\n"
    "  zvloud/terms_url                                       <address>/cloud-hosting-terms/\n"
    "  zvloud/client_id                                       zvsimclient0123456789abcdefghijklmnopqrst\n"
    "in the application's settings file, then sign in as \"ada\" with the password \"an+d & more\".\n"
    "The account \"Ada's studio\" has room for 50 projects and 1 GB, so publishing goes through.\n"
    "Everything is kept in memory and gone when the simulator ends.";

} // namespace

// Order matters: options first, then the listener, then the address line, so whoever reads that
// line can connect at once. Exit code 1 with no output means the simulator could not start.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(description));
    parser.addHelpOption();
    // process() ends the program itself after --help or an unknown option, so no address is
    // printed then.
    parser.process(app);

    ZvCloudSimulator simulator;
    if (!simulator.start())
        return 1;
    std::printf("%s\n", simulator.url().toString().toUtf8().constData());
    // Into a pipe stdout is block buffered; without the flush a parent waiting for the address
    // would hang.
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[256];
        // Input is read and dropped, since unread bytes would fire the notifier again and again. 0
        // is the end of input, a negative result an error; both quit.
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
