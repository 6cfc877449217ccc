// The web server window as the user sees it: addresses, log, speed limit, drops, a busy
// port and closing while pages are being served.
#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvwebserver.h"
#include "webserverwindow/zvwebserverdialog.h"

#include "support/threadnames.h"
#include "support/webtesthelpers.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>
#include <QtTest>

class TestZvWebServerDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowShowsAddressesAndLog();
    void speedLimitBox();
    void dropRegistersFirst32();
    void busyPortShowsOneBox();
    void closingOnlyHides();
    void windowOverRunningServer();
    void applicationWindowCarriesHelp();
    // Last: it ends the application's server for good.
    void applicationShutdownEndsServerAndWindow();

private:
    QStringList logLines(ZvWebServerDialog &dialog) const
    {
        return dialog.findChild<QTextEdit *>()->toPlainText().split('\n');
    }
    QPushButton *restartButton(ZvWebServerDialog &dialog) const
    {
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == "Restart Server")
                return button;
        return nullptr;
    }

    QTemporaryDir m_dir;
    QStringList m_boxes;
};

void TestZvWebServerDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("RundivoTests");
    QCoreApplication::setApplicationName("webserverwindow");
    ZvModalSeam::setHandler([this](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        m_boxes << (box ? box->windowTitle() + " | " + box->text() : dialog->windowTitle());
        return int(QMessageBox::Ok);
    });
}

void TestZvWebServerDialog::init()
{
    QSettings().remove("webserver");
    m_boxes.clear();
}

void TestZvWebServerDialog::cleanup() { delete dlgWebserver.data(); }

void TestZvWebServerDialog::windowShowsAddressesAndLog()
{
    ZvWebServerDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Integrated Web Server"));
    QVERIFY(dialog.port() > 0);
    QVERIFY(dialog.wsPort() > 0);
    QCOMPARE(dialog.localUrl("/a/b.html"), QString("http://127.0.0.1:%1/a/b.html").arg(dialog.port()));
    QCOMPARE(dialog.ip(), QString("127.0.0.1"));

    auto *status = dialog.findChild<QLabel *>();
    const QString address = QString("http://127.0.0.1:%1/").arg(dialog.port());
    QVERIFY2(status->text().contains("<a href=\"" + address + "\">" + address + "</a>"), qPrintable(status->text()));
    QVERIFY(status->openExternalLinks());

    QStringList lines = logLines(dialog);
    QCOMPARE(lines.value(0), QSslSocket::sslLibraryBuildVersionString());
    QVERIFY2(lines.contains(QString("Listening on 127.0.0.1 port %1").arg(dialog.port())), qPrintable(lines.join('|')));

    // Paths come from outside: the log shows them as they are, never as markup.
    QVERIFY(QDir().mkpath(m_dir.filePath("<b>bold</b>")));
    const QString prefix = dialog.setBasePath(m_dir.filePath("<b>bold</b>"));
    QCOMPARE(prefix, ZvWebServerDialog::createPrefix(QFileInfo(m_dir.filePath("<b>bold</b>")).canonicalFilePath()));
    QVERIFY(logLines(dialog).last().endsWith("<b>bold</b> -> " + prefix));

    // What the window registered is served.
    QVERIFY(writeFile(m_dir.filePath("<b>bold</b>/index.html"), "<p>hi</p>"));
    const HttpReply reply = rawGet(quint16(dialog.port()), ("/" + prefix + "/index.html").toUtf8());
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QByteArray("<p>hi</p>"));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(logLines(dialog), QStringList{ "Web server log" });
    QCOMPARE(dialog.findChild<QTextEdit *>()->lineWrapMode(), QTextEdit::NoWrap);
    QVERIFY(dialog.findChild<QTextEdit *>()->isReadOnly());
    QVERIFY(dialog.width() >= 600);
}

void TestZvWebServerDialog::speedLimitBox()
{
    QSettings().setValue("webserver/speedlimit", 250);
    ZvWebServerDialog dialog;
    auto *box = dialog.findChild<QSpinBox *>();
    QCOMPARE(box->value(), 250);
    QCOMPARE(dialog.server()->speedLimit(), 250);
    QCOMPARE(box->maximum(), 100000);
    QCOMPARE(box->singleStep(), 10);
    box->setValue(0);
    QCOMPARE(box->text(), QString("None"));
    QCOMPARE(QSettings().value("webserver/speedlimit").toInt(), 0);
    QCOMPARE(dialog.server()->speedLimit(), 0);
    box->setValue(40);
    QCOMPARE(dialog.httpServer()->speedLimit(), 40);

    // A restart keeps the box's value on the new server.
    QPushButton *restart = restartButton(dialog);
    QVERIFY(restart);
    ZvHttpServer *before = dialog.httpServer();
    restart->click();
    QVERIFY(dialog.httpServer() != before);
    QCOMPARE(dialog.httpServer()->speedLimit(), 40);
    QVERIFY(logLines(dialog).contains("Restarting Server"));
}

void TestZvWebServerDialog::dropRegistersFirst32()
{
    ZvWebServerDialog dialog;
    QList<QUrl> urls;
    for (int i = 0; i < 40; ++i) {
        const QString folder = m_dir.filePath(QString("drop%1").arg(i));
        QVERIFY(QDir().mkpath(folder));
        urls << QUrl::fromLocalFile(folder);
    }
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &drop);
    QCOMPARE(dialog.httpServer()->prefixes().size(), 32);

    QMimeData text;
    text.setText("no urls");
    QDragEnterEvent plain(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    plain.setAccepted(false);
    QCoreApplication::sendEvent(&dialog, &plain);
    QVERIFY(!plain.isAccepted());
}

void TestZvWebServerDialog::busyPortShowsOneBox()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    QSettings().setValue("webserver/port", taken.serverPort());
    ZvWebServerDialog dialog;
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().startsWith("Integrated Web Server | Web Server Error: "), qPrintable(m_boxes.first()));
    QVERIFY(dialog.port() > 0);
    QVERIFY(dialog.port() != taken.serverPort());
    const QStringList lines = logLines(dialog);
    QVERIFY(lines.filter(QRegularExpression("^Error: ")).size() == 1);
    QVERIFY(lines.contains(QString("Listening on 127.0.0.1 auto-port %1").arg(dialog.port())));
}

void TestZvWebServerDialog::closingOnlyHides()
{
    dlgWebserver = new ZvWebServerDialog;
    QVERIFY(QDir().mkpath(m_dir.filePath("out")));
    QVERIFY(writeFile(m_dir.filePath("out/page.html"), "page"));
    const QString prefix = dlgWebserver->setBasePath(m_dir.filePath("out"));
    dlgWebserver->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlgWebserver));
    dlgWebserver->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    QVERIFY(!dlgWebserver->isVisible());
    QVERIFY(dlgWebserver);
    QCOMPARE(rawGet(quint16(dlgWebserver->port()), ("/" + prefix + "/page.html").toUtf8()).body, QByteArray("page"));
    dlgWebserver->show();
    dlgWebserver->close();
    QVERIFY(!dlgWebserver->isVisible());
    QCOMPARE(rawGet(quint16(dlgWebserver->port()), ("/" + prefix + "/page.html").toUtf8()).status, 200);
}

// The application's listeners already run: the window shows them and leaves them running.
void TestZvWebServerDialog::windowOverRunningServer()
{
    auto server = std::make_unique<ZvWebServer>();
    const int port = server->port();
    QVERIFY(port > 0);
    QPointer<ZvWebServerDialog> dialog = new ZvWebServerDialog(nullptr, server.get());
    QCOMPARE(dialog->port(), port);
    QVERIFY(dialog->findChild<QLabel *>()->text().contains(QString("http://127.0.0.1:%1/").arg(port)));
    QVERIFY(QDir().mkpath(m_dir.filePath("shown")));
    const QString prefix = dialog->setBasePath(m_dir.filePath("shown"));
    QVERIFY(logLines(*dialog).last().startsWith("New base path: "));
    QCOMPARE(server->httpServer()->prefixes().value(prefix), QFileInfo(m_dir.filePath("shown")).canonicalFilePath());

    dialog->findChild<QSpinBox *>()->setValue(70);
    QCOMPARE(server->speedLimit(), 70);
    delete dialog.data();
    QCOMPARE(server->port(), port);
    QVERIFY(server->httpServer()->isListening());

    dialog = new ZvWebServerDialog(nullptr, server.get());
    server.reset();
    QTRY_VERIFY(dialog.isNull());
}

// Every part of the application gets one window over the application's listeners, and help
// answers through it, also after "Restart Server".
void TestZvWebServerDialog::applicationWindowCarriesHelp()
{
    ZvWebServerDialog *window = zvWebServerWindow();
    QVERIFY(window);
    QCOMPARE(zvWebServerWindow(), window);
    QCOMPARE(dlgWebserver.data(), window);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->server(), zvApp->webServer());
    QCOMPARE(window->port(), zvApp->webServer()->port());

    HttpReply reply = rawGet(quint16(window->port()), "/doc_redir/skin/actions");
    QCOMPARE(reply.status, 307);
    QPushButton *restart = restartButton(*window);
    QVERIFY(restart);
    restart->click();
    reply = rawGet(quint16(window->port()), "/doc_redir/skin/actions");
    QCOMPARE(reply.status, 307);
    QCOMPARE(window->httpServer()->handlers().size(), 1);
}

// The server stops accepting, its serving threads end (also with a client still sending its
// head), the window goes with it, and late callers get nothing instead of a new server.
void TestZvWebServerDialog::applicationShutdownEndsServerAndWindow()
{
    ZvWebServerDialog *window = zvWebServerWindow();
    QVERIFY(window);
    const quint16 port = quint16(window->port());
    QCOMPARE(rawGet(port, "/doc_redir/skin/actions").status, 307);
    QVERIFY(threadsNamed("ZvWebCientThread") > 0);
    QTcpSocket halfHead;
    halfHead.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(halfHead.waitForConnected(5000));
    halfHead.write("GET / HTTP/1.1\r\n");
    QVERIFY(halfHead.waitForBytesWritten(5000));
    QTRY_COMPARE(zvApp->webServer()->httpServer()->activeConnections(), 1);

    const QPointer<ZvWebServer> server = zvApp->webServer();
    zvApp->shutdown();
    QVERIFY(zvApp->isShutDown());
    QVERIFY(server.isNull());
    QVERIFY(dlgWebserver.isNull());
    // Joined already; the kernel may list an ended thread for a moment longer.
    QTRY_COMPARE_WITH_TIMEOUT(threadsNamed("ZvWebCientThread"), 0, 2000);
    QTRY_COMPARE(halfHead.state(), QAbstractSocket::UnconnectedState);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(!late.waitForConnected(2000));

    zvApp->openWebServer();
    QVERIFY(!zvApp->webServer());
    QVERIFY(!zvWebServerWindow());
    zvApp->openHelp(QStringLiteral("create-skin"));
    QVERIFY(!zvApp->webServer());
    zvApp->shutdown();
}

namespace {

class WindowTestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
};

} // namespace

int main(int argc, char **argv)
{
    WindowTestApplication app(argc, argv);
    zvApp = &app;
    TestZvWebServerDialog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_zvwebserverdialog.moc"
