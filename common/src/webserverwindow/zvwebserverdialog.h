#pragma once

#include "widgets/zvdialog.h"

#include <QJsonDocument>
#include <QPointer>

class QLabel;
class QSpinBox;
class QTextEdit;
class ZvHttpServer;
class ZvWebServer;

// The one local web-server window: the addresses, a log, the speed limit and a restart.
// The listeners run while it is hidden; closing the window only hides it.
class ZvWebServerDialog : public ZvDialog
{
    Q_OBJECT
public:
    explicit ZvWebServerDialog(QWidget *parent = nullptr);
    // A window over listeners that already run (the application's): it shows and drives
    // them and leaves them running when it goes.
    ZvWebServerDialog(QWidget *parent, ZvWebServer *server);
    ~ZvWebServerDialog() override;

    int port() const;
    QString localUrl(const QString &path) const;
    QString ip() const;
    QString setBasePath(const QString &path);
    QString addPackage(const QString &path);
    static QString createPrefix(const QString &path);

    ZvWebServer *server() const { return m_server; }
    // Replaced on every restart; holders follow httpServerChanged of server().
    ZvHttpServer *httpServer() const;

public slots:
    void addLogMsg(QString line);
    void updateStatus();
    void restartWebserver();
    void changeSpeedLimit(int value);
    int wsSendJsonMessage(QString prefix, QJsonDocument json);
    bool wsIsPrefixOpen(QString prefix);
    int wsSendAction(QString prefix, QString action, QString url = QString());
    int wsPort();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void attach();
    void showServerError(const QString &text);

    ZvWebServer *m_server = nullptr;
    QTextEdit *m_log = nullptr;
    QSpinBox *m_speedLimit = nullptr;
    QLabel *m_status = nullptr;
};

// The application's one web-server window; null until something needs the server.
extern QPointer<ZvWebServerDialog> dlgWebserver;

// The window every part of the application uses: made on demand over the application's
// listeners (which carry the help redirect), hidden; null without an application object.
ZvWebServerDialog *zvWebServerWindow();
