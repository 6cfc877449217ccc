// zvwebserve <folder> <port>: the preview server alone, serving folder under "/b/" on
// 127.0.0.1:<port> with the application's help redirect as its handler, until terminated.
// Used by run-wrk.sh.
#include "webserver/zvapphelpredirect.h"
#include "webserver/zvhttpserver.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int signalPipe[2];

void onSignal(int)
{
    const char byte = 1;
    (void)!write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zvwebserve <folder> <port>\n");
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("rundivo.webserver.debug=false"));
    ZvHttpServer server;
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    if (folder.isEmpty() || !server.listen(QHostAddress::LocalHost, quint16(QByteArray(argv[2]).toInt()))) {
        std::fprintf(stderr, "cannot serve %s on port %s\n", argv[1], argv[2]);
        return 1;
    }
    server.setPrefix(QStringLiteral("b"), folder);
    // As in the application, every request passes the help redirect first.
    ZvAppHelpRedirect help;
    server.addHandler(&help);

    if (pipe(signalPipe) != 0)
        return 1;
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::printf("serving %s on http://127.0.0.1:%d/b/\n", qPrintable(folder), server.serverPort());
    std::fflush(stdout);
    return app.exec();
}
