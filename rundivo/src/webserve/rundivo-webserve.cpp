// rundivo-webserve <folder> <port>: the preview server alone, serving folder under "/b/" on
// 127.0.0.1:<port> (0: a free port, printed) with the application's help redirect as its handler,
// until terminated. Shows a generated output in a browser, which refuses a page opened from disk.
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
        std::fprintf(stderr, "usage: rundivo-webserve <folder> <port>\n");
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("rundivo.webserver.debug=false"));
    bool portOk = false;
    const int port = QByteArray(argv[2]).toInt(&portOk);
    if (!portOk || port < 0 || port > 65535) {
        std::fprintf(stderr, "rundivo-webserve: %s is not a port number (0 to 65535)\n", argv[2]);
        return 2;
    }
    const QFileInfo given(QString::fromLocal8Bit(argv[1]));
    if (!given.exists()) {
        std::fprintf(stderr, "rundivo-webserve: no such folder: %s\n", argv[1]);
        return 1;
    }
    if (!given.isDir()) {
        std::fprintf(stderr, "rundivo-webserve: not a folder: %s\n", argv[1]);
        return 1;
    }
    const QString folder = given.canonicalFilePath();
    ZvHttpServer server;
    if (!server.listen(QHostAddress::LocalHost, quint16(port))) {
        if (server.serverError() == QAbstractSocket::AddressInUseError)
            std::fprintf(stderr, "rundivo-webserve: port in use: %d\n", port);
        else
            std::fprintf(stderr, "rundivo-webserve: cannot listen on port %d: %s\n", port,
                         qPrintable(server.errorString()));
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
