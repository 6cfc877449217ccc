// The preview server as a program: what it says and how it ends when it cannot serve, and a
// folder served over loopback when it can.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

class TestRundivoWebserve : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refuses_data();
    void refuses();
    void serves();

private:
    QTemporaryDir m_dir;
};

void TestRundivoWebserve::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir().mkpath(m_dir.filePath("output"));
    QFile page(m_dir.filePath("output/index.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body>served</body></html>");
}

void TestRundivoWebserve::refuses_data()
{
    QTest::addColumn<QString>("folder"); // below the temporary folder
    QTest::addColumn<bool>("portTaken");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing folder") << "gone" << false << "rundivo-webserve: no such folder: ";
    QTest::newRow("file for a folder") << "output/index.html" << false << "rundivo-webserve: not a folder: ";
    QTest::newRow("port in use") << "output" << true << "rundivo-webserve: port in use: ";
}

void TestRundivoWebserve::refuses()
{
    QFETCH(QString, folder);
    QFETCH(bool, portTaken);
    QFETCH(QString, message);

    QTcpServer other;
    QString port = QStringLiteral("0");
    if (portTaken) {
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        port = QString::number(other.serverPort());
    }
    const QString path = m_dir.filePath(folder);
    QProcess server;
    server.start(QStringLiteral(RUNDIVO_WEBSERVE), { path, port });
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(server.readAllStandardError());
    QCOMPARE(said, message + (portTaken ? port : path) + QLatin1Char('\n'));
    QVERIFY(server.readAllStandardOutput().isEmpty());
}

void TestRundivoWebserve::serves()
{
    QProcess server;
    server.start(QStringLiteral(RUNDIVO_WEBSERVE), { m_dir.filePath("output"), QStringLiteral("0") });
    QVERIFY(server.waitForStarted());
    const auto stop = qScopeGuard([&server] {
        server.kill();
        server.waitForFinished();
    });
    QVERIFY2(server.waitForReadyRead(10000), server.readAllStandardError().constData());
    const QString line = QString::fromLocal8Bit(server.readLine()).trimmed();
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("^serving (.*) on http://127\\.0\\.0\\.1:(\\d+)/b/$")).match(line);
    QVERIFY2(said.hasMatch(), qPrintable(line));
    QCOMPARE(said.captured(1), QFileInfo(m_dir.filePath("output")).canonicalFilePath());

    const QByteArray port = said.captured(2).toLatin1();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port.toUInt()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /b/index.html HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
    QVERIFY(answer.contains("served"));

    server.terminate();
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestRundivoWebserve)
#include "tst_rundivowebserve.moc"
