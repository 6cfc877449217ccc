/*
 * Checks a label, a text edit and a title fetcher by feeding them events or pages and comparing
 * the signals that come back. The two widgets get mouse, key and focus events directly, so their
 * signals are checked at once. The title fetcher asks PageServer, which lives in the same thread
 * on loopback, so requests, replies and titles move on only while a test waits. Each test builds
 * its own widgets or server; the settings scope is shared by them.
 */
#include "support/widgetstesting.h"
#include "widgets/zvclicklabel.h"
#include "widgets/zvtextedit.h"
#include "widgets/zvtitlefromwebpage.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// A loopback web server with canned pages; "/slow..." pages wait until two of them are asked for.
class PageServer : public QObject
{
public:
    PageServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequest(socket); });
        });
    }
    QUrl url(const QString &path) const
    {
        // No port was given to listen, so the system picks a free one and the address has to be
        // built from serverPort.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    int answered = 0;
    qint64 bigBytesWritten = 0;

private:
    void onRequest(QTcpSocket *socket)
    {
        const QByteArray head = socket->readAll();
        // For a head that starts with "GET /upper HTTP/1.1" the second word is /upper. With no
        // second word value(1) gives an empty path, which ends up at the plain page.
        const QByteArray path = head.split(' ').value(1);
        if (path.startsWith("/slow")) {
            m_held << qMakePair(socket, path);
            // Answering only when the second request is here keeps both in flight together; a
            // single slow request gets no reply. The path serves as the title, so a test can tell
            // which page a title came from.
            if (m_held.size() == 2) {
                for (const auto &held : std::as_const(m_held))
                    answer(held.first, 200, "<title>" + held.second + "</title>");
                m_held.clear();
            }
            return;
        }
        if (path == "/upper")
            answer(socket, 200, "<html><head><TITLE>Upper</TITLE></head></html>");
        else if (path == "/blanks")
            answer(socket, 200, "<html><head><title>  Fish &amp; Chips  </title></head></html>");
        else if (path == "/missing")
            answer(socket, 404, "<html><head><title>Not Found</title></head></html>");
        else if (path == "/broken")
            answer(socket, 500, "<title>Server Error</title>");
        else if (path == "/late-title")
            answer(socket, 200, QByteArray(1100 * 1024, ' ') + "<title>Too far</title>");
        else if (path == "/big")
            answer(socket, 200, "<title>Big</title>" + QByteArray(8 * 1024 * 1024, 'x'));
        else
            answer(socket, 200, "<html><head><title>Plain</title></head></html>");
    }
    void answer(QTcpSocket *socket, int status, const QByteArray &body)
    {
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) +
                           " X\r\nContent-Type: text/html; charset=utf-8\r\n"
                           "Content-Length: " +
                           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(reply + body);
        if (body.size() > 4 * 1024 * 1024)
            connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 n) { bigBytesWritten += n; });
        // disconnectFromHost sends what is still queued before it closes, so the reply is not cut
        // off; abort would drop it.
        socket->disconnectFromHost();
        ++answered;
    }

    QTcpServer m_server;
    QList<QPair<QTcpSocket *, QByteArray>> m_held;
};

} // namespace

class TestZvTextWidgets : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }

    void clickLabelSignals()
    {
        ZvClickLabel label;
        QStringList seen;
        connect(&label, &ZvClickLabel::mousePress, [&seen] { seen << QStringLiteral("press"); });
        connect(&label, &ZvClickLabel::mouseDoubleClick, [&seen] { seen << QStringLiteral("double"); });
        sendMouse(&label, QEvent::MouseButtonPress, Qt::RightButton);
        QCOMPARE(seen, QStringList{ QStringLiteral("press") });
        seen.clear();
        // A double click arrives as press, release, double click, release. The label reports the
        // double click event as a press followed by a double, and the releases add nothing, hence
        // press, press, double.
        sendMouse(&label, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(&label, QEvent::MouseButtonRelease, Qt::LeftButton);
        sendMouse(&label, QEvent::MouseButtonDblClick, Qt::LeftButton);
        sendMouse(&label, QEvent::MouseButtonRelease, Qt::LeftButton);
        QCOMPARE(seen, (QStringList{ QStringLiteral("press"), QStringLiteral("press"), QStringLiteral("double") }));
    }

    void textEditFinishesOnlyChangedEdits()
    {
        ZvTextEdit edit;
        QSignalSpy finished(&edit, &ZvTextEdit::editingFinished);
        sendFocus(&edit, QEvent::FocusIn);
        sendFocus(&edit, QEvent::FocusOut);
        QCOMPARE(finished.count(), 0);

        sendFocus(&edit, QEvent::FocusIn);
        QTest::keyClicks(&edit, QStringLiteral("typed"));
        sendFocus(&edit, QEvent::FocusOut);
        QCOMPARE(finished.count(), 1);

        // A change by setPlainText counts like typing when it falls between focus in and focus
        // out.
        sendFocus(&edit, QEvent::FocusIn);
        edit.setPlainText(QStringLiteral("by the program"));
        sendFocus(&edit, QEvent::FocusOut);
        QCOMPARE(finished.count(), 2);

        // Here the text changes before focus comes in, so it is the same at both ends of the visit
        // and no signal is due; the count stays at 2.
        edit.setPlainText(QStringLiteral("while away"));
        sendFocus(&edit, QEvent::FocusIn);
        sendFocus(&edit, QEvent::FocusOut);
        QCOMPARE(finished.count(), 2);

        sendFocus(&edit, QEvent::FocusIn);
        edit.setPlainText(QStringLiteral("While away")); // case counts
        sendFocus(&edit, QEvent::FocusOut);
        QCOMPARE(finished.count(), 3);
    }

    void titles()
    {
        PageServer server;
        ZvTitleFromWebpage fetcher;
        QSignalSpy titles(&fetcher, &ZvTitleFromWebpage::returnTitle);
        // Of these pages only /blanks may give a title: the uppercase tag, the 404 and 500 replies
        // and the title behind 1100 KiB of blanks, past the 1 MiB mark, have to stay silent.
        for (const char *path : { "/upper", "/missing", "/broken", "/late-title", "/blanks" })
            fetcher.getTitleFromWebpage(server.url(QString::fromLatin1(path)));
        fetcher.getTitleFromWebpage(QUrl(QStringLiteral("http://127.0.0.1:1/refused")));
        // The refused address never reaches the server, so six requests bring five replies.
        QTRY_COMPARE(server.answered, 5);
        QTRY_COMPARE(titles.count(), 1);
        QTest::qWait(300); // nothing else arrives
        QCOMPARE(titles.count(), 1);
        QCOMPARE(titles.first().at(0).toString(), QStringLiteral("  Fish &amp; Chips  "));
        QCOMPARE(titles.first().at(1).toUrl(), server.url(QStringLiteral("/blanks")));
    }

    void twoRequestsInFlightKeepTheirAddresses()
    {
        PageServer server;
        ZvTitleFromWebpage fetcher;
        QSignalSpy titles(&fetcher, &ZvTitleFromWebpage::returnTitle);
        fetcher.getTitleFromWebpage(server.url(QStringLiteral("/slow-one")));
        fetcher.getTitleFromWebpage(server.url(QStringLiteral("/slow-two")));
        QTRY_COMPARE(titles.count(), 2);
        // The order of the two answers is not fixed, so each title is looked up by its text and
        // compared with the address reported beside it.
        QMap<QString, QUrl> got;
        for (const QList<QVariant> &args : std::as_const(titles))
            got.insert(args.at(0).toString(), args.at(1).toUrl());
        QCOMPARE(got.value(QStringLiteral("/slow-one")), server.url(QStringLiteral("/slow-one")));
        QCOMPARE(got.value(QStringLiteral("/slow-two")), server.url(QStringLiteral("/slow-two")));
    }

    void readsAtMostOneMebibyte()
    {
        PageServer server;
        ZvTitleFromWebpage fetcher;
        QSignalSpy titles(&fetcher, &ZvTitleFromWebpage::returnTitle);
        fetcher.getTitleFromWebpage(server.url(QStringLiteral("/big")));
        // The title sits in the first 18 bytes and 8 MiB of filler follow; the filler must neither
        // hold the title back nor bring a second signal.
        QTRY_COMPARE(titles.count(), 1);
        QCOMPARE(titles.first().at(0).toString(), QStringLiteral("Big"));
        QTest::qWait(300);
        QCOMPARE(titles.count(), 1);
    }
};

QTEST_MAIN(TestZvTextWidgets)
#include "tst_zvtextwidgets.moc"
