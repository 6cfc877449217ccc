// zvcloudloginhost: the cloud simulator, a preview server carrying the sign-in routes and the
// login client, for the browser test. Prints {"simulator", "preview"} as one JSON line; every
// address the client opens in the desktop's browser comes as a line "open <address>". Commands
// on stdin, one line each, each answered by one line: "grant", "dashboard" (the open line
// follows), "state" ({"site", "cloud"}: which logins hold an access token), "exchange" (cloud
// tokens for the site's token: "ok" or "failed"), "recorded" ({"posts", "tokenMatches"}: what
// the dashboard received).

#include "cloud/zvcloudaddresses.h"
#include "cloud/zvloudauth.h"
#include "simulator/zvcloudsimulator.h"
#include "webserver/zvhttpserver.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// Stands in for the desktop's browser: the test opens what it is told.
class Opener : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl &url) { say(QStringLiteral("open ") + url.toString(QUrl::FullyEncoded)); }
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RundivoTests"));
    QCoreApplication::setApplicationName(QStringLiteral("cloudloginhost"));
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    ZvCloudSimulator simulator;
    ZvHttpServer preview;
    if (!simulator.start() || !preview.listen(QHostAddress::LocalHost, 0))
        return 1;
    ZvCloudAddresses::setAllForTesting(simulator.url());
    QSettings().setValue(QStringLiteral("zvloud/client_id"),
                         QStringLiteral("zvsimclient0123456789abcdefghijklmnopqrst"));
    Opener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &opener, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "open");
    ZvloudAuth auth(&preview);

    say(json({ { QStringLiteral("simulator"), simulator.url().toString() },
               { QStringLiteral("preview"), int(preview.serverPort()) } }));

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string text;
        if (!std::getline(std::cin, text)) {
            app.quit();
            return;
        }
        const QString command = QString::fromStdString(text).trimmed();
        if (command == QLatin1String("grant")) {
            auth.grant();
        } else if (command == QLatin1String("dashboard")) {
            auth.openCloudDashboard();
        } else if (command == QLatin1String("state")) {
            say(json({ { QStringLiteral("site"), auth.isConnected(false) },
                       { QStringLiteral("cloud"), auth.isConnected(true) } }));
        } else if (command == QLatin1String("exchange")) {
            const ZvAsyncProgressSPtr request = auth.requestApiToken();
            QObject::connect(request.data(), &ZvAsyncProgress::finished, &app, [&auth, request](bool ok) {
                const QString token = request->returnJson().object().value(QStringLiteral("token")).toString();
                if (ok && !token.isEmpty())
                    auth.setAccessToken(token, true);
                say(ok && !token.isEmpty() ? QStringLiteral("ok") : QStringLiteral("failed"));
            });
        } else if (command == QLatin1String("recorded")) {
            const QString posted =
                simulator.lastFields(QStringLiteral("/auth/kalveroapp")).value(QStringLiteral("zv_token"));
            say(json({ { QStringLiteral("posts"), simulator.countOf(QStringLiteral("/auth/kalveroapp")) },
                       { QStringLiteral("tokenMatches"), !posted.isEmpty() && posted == auth.accessToken(true) } }));
        } else {
            say(QStringLiteral("?"));
        }
    });
    return app.exec();
}

#include "zvcloudloginhost.moc"
