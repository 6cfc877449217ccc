#include "webserverwindow/zvwebserverdialog.h"

#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvwebserver.h"
#include "webserverwindow/zvwebserverwindowlog.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSslSocket>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

QPointer<ZvWebServerDialog> dlgWebserver;

ZvWebServerDialog *zvWebServerWindow()
{
    if (dlgWebserver)
        return dlgWebserver;
    if (!zvApp)
        return nullptr;
    zvApp->openWebServer();
    if (ZvWebServer *server = zvApp->webServer())
        dlgWebserver = new ZvWebServerDialog(nullptr, server);
    return dlgWebserver;
}

ZvWebServerDialog::ZvWebServerDialog(QWidget *parent)
    : ZvDialog(parent)
{
    build();
    // The server starts its listeners only once the window listens to it: their first lines
    // and errors reach the log and the box.
    m_server = new ZvWebServer(this, false);
    attach();
    restartWebserver();
    loadSettings(QStringLiteral("webserver"));
}

ZvWebServerDialog::ZvWebServerDialog(QWidget *parent, ZvWebServer *server)
    : ZvDialog(parent)
{
    build();
    m_server = server;
    attach();
    // The window is a view of those listeners and goes with them, at once: at the end of the
    // run no event loop may be left for a later deletion, and no caller must reach the window
    // without its server.
    connect(server, &QObject::destroyed, this, [this] { delete this; });
    updateStatus();
    loadSettings(QStringLiteral("webserver"));
}

void ZvWebServerDialog::build()
{
    setAcceptDrops(true);
    setWindowTitle(tr("Integrated Web Server"));
    setMinimumWidth(600);

    m_log = new QTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setAcceptRichText(false);
    m_log->setLineWrapMode(QTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::Monospace);
    m_log->document()->setDefaultFont(font);
    const QString sslVersion = QSslSocket::sslLibraryBuildVersionString();
    addLogMsg(sslVersion);
    qCDebug(zvWebServerWindowLog) << sslVersion;

    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::RichText);
    m_status->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_status->setOpenExternalLinks(true);

    m_speedLimit = new QSpinBox(this);
    m_speedLimit->setRange(0, 100000);
    m_speedLimit->setSingleStep(10);
    m_speedLimit->setSpecialValueText(tr("None"));
    m_speedLimit->setValue(QSettings().value(QStringLiteral("webserver/speedlimit"), 0).toInt());

    auto *limitFrame = new QFrame(this);
    auto *limitRow = new QHBoxLayout(limitFrame);
    limitRow->addWidget(new QLabel(tr("Speed Limit:"), limitFrame));
    limitRow->addWidget(m_speedLimit);
    limitRow->addWidget(new QLabel(tr("kByte/s"), limitFrame));
    auto *restart = new QPushButton(tr("Restart Server"), limitFrame);
    limitRow->addWidget(restart);
    connect(restart, &QPushButton::clicked, this, &ZvWebServerDialog::restartWebserver);

    auto *top = new QHBoxLayout;
    top->addWidget(m_status, 1);
    top->addWidget(limitFrame, 0, Qt::AlignTop | Qt::AlignRight);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_log, 1);
    layout->addWidget(buttons);
}

void ZvWebServerDialog::attach()
{
    connect(m_server, &ZvWebServer::logMsg, this, &ZvWebServerDialog::addLogMsg);
    connect(m_server, &ZvWebServer::statusChanged, this, &ZvWebServerDialog::updateStatus);
    connect(m_server, &ZvWebServer::serverError, this, &ZvWebServerDialog::showServerError);
    connect(m_speedLimit, qOverload<int>(&QSpinBox::valueChanged), this, &ZvWebServerDialog::changeSpeedLimit);
}

ZvWebServerDialog::~ZvWebServerDialog() = default;

int ZvWebServerDialog::port() const { return m_server->port(); }

QString ZvWebServerDialog::localUrl(const QString &path) const { return m_server->localUrl(path); }

QString ZvWebServerDialog::ip() const { return m_server->ip(); }

QString ZvWebServerDialog::setBasePath(const QString &path) { return m_server->setBasePath(path); }

QString ZvWebServerDialog::addPackage(const QString &path) { return m_server->addPackage(path); }

QString ZvWebServerDialog::createPrefix(const QString &path) { return ZvWebServer::createPrefix(path); }

ZvHttpServer *ZvWebServerDialog::httpServer() const { return m_server->httpServer(); }

void ZvWebServerDialog::addLogMsg(QString line)
{
    // As text: paths and request lines come from outside and must not turn into markup.
    QTextCursor cursor(m_log->document());
    cursor.movePosition(QTextCursor::End);
    if (!m_log->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
}

void ZvWebServerDialog::updateStatus() { m_status->setText(m_server->statusText()); }

void ZvWebServerDialog::restartWebserver()
{
    m_server->restartWebserver();
    m_server->changeSpeedLimit(m_speedLimit->value());
}

void ZvWebServerDialog::changeSpeedLimit(int value) { m_server->changeSpeedLimit(value); }

int ZvWebServerDialog::wsSendJsonMessage(QString prefix, QJsonDocument json)
{
    return m_server->wsSendJsonMessage(prefix, json);
}

bool ZvWebServerDialog::wsIsPrefixOpen(QString prefix) { return m_server->wsIsPrefixOpen(prefix); }

int ZvWebServerDialog::wsSendAction(QString prefix, QString action, QString url)
{
    return m_server->wsSendAction(prefix, action, url);
}

int ZvWebServerDialog::wsPort() { return m_server->wsPort(); }

void ZvWebServerDialog::showServerError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, tr("Integrated Web Server"), tr("Web Server Error: %1").arg(text),
                    QMessageBox::Ok, this);
    ZvModalSeam::exec(&box);
}

void ZvWebServerDialog::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ZvWebServerDialog::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ZvWebServerDialog::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    m_server->addUrls(event->mimeData()->urls());
    event->acceptProposedAction();
}

void ZvWebServerDialog::showEvent(QShowEvent *event)
{
    m_log->clear();
    addLogMsg(QStringLiteral("Web server log"));
    ZvDialog::showEvent(event);
}

void ZvWebServerDialog::closeEvent(QCloseEvent *event)
{
    qCDebug(zvWebServerWindowLog) << "close server window";
    ZvDialog::closeEvent(event);
}
