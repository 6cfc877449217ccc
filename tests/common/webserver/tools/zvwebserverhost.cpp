// zvwebserverhost <folder>: runs the web server's window logic without a window, serving folder,
// and prints {"port", "wsPort", "prefix"} as one JSON line. Then answers commands on stdin, one
// line each: "open <prefix>" (true or false) and "send <prefix> <action> [url]" (pages reached).
#include "webserver/zvwebserver.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RundivoTests"));
    QCoreApplication::setApplicationName(QStringLiteral("webserverhost"));
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    if (argc != 2)
        return 2;
    ZvWebServer server;
    const QString prefix = server.setBasePath(QString::fromLocal8Bit(argv[1]));
    const QJsonObject ready{ { QStringLiteral("port"), server.port() },
                             { QStringLiteral("wsPort"), server.wsPort() },
                             { QStringLiteral("prefix"), prefix } };
    std::printf("%s\n", QJsonDocument(ready).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&]() {
        std::string line;
        if (!std::getline(std::cin, line)) {
            app.quit();
            return;
        }
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString answer = QStringLiteral("?");
        if (words.size() == 2 && words.at(0) == QLatin1String("open"))
            answer = server.wsIsPrefixOpen(words.at(1)) ? QStringLiteral("true") : QStringLiteral("false");
        else if (words.size() >= 3 && words.at(0) == QLatin1String("send"))
            answer = QString::number(server.wsSendAction(words.at(1), words.at(2), words.value(3)));
        std::printf("%s\n", qPrintable(answer));
        std::fflush(stdout);
    });
    return app.exec();
}
