/*
 * Feeds request heads written out in the tests to ZvHttpRequest and checks what it reads from
 * them, with no socket or server involved. The parser takes a head in one piece or line by line
 * and stays in Reading until the blank line makes it Complete, or until something in the head
 * makes it Rejected. Its getters then give method, decoded path, query, range and the other
 * fields. A range is text until resolve() gets the content's length and turns it into a first and
 * a last byte. The date functions of ZvHttpValidators are checked in both directions.
 */
#include "webserver/zvhttprange.h"
#include "webserver/zvhttprequest.h"
#include "webserver/zvhttpvalidators.h"

#include <QtTest>

// Request heads and byte ranges as the connection thread reads them.
class TestZvHttpRequest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they stand here. A slot whose name ends in _data
    // is no test of its own: it fills the table for the slot of the same name, which then runs
    // once per row.
    void requestLine_data();
    void requestLine();
    void headerLines();
    void fieldNamesIgnoreCase_data();
    void fieldNamesIgnoreCase();
    void limits();
    void rangeResolution_data();
    void rangeResolution();
    void formFields();
    void httpDates_data();
    void httpDates();
    void connectionOptions();
};

void TestZvHttpRequest::requestLine_data()
{
    // A streamed value must have its column's type, in column order. That is why the states are
    // cast to int and the methods wrapped in QByteArray; a bare literal, as used for path, is
    // stored as a QString.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");

    QTest::newRow("get") << QByteArray("GET /a/b.html HTTP/1.1\r\nHost: x\r\n\r\n") << int(ZvHttpRequest::Complete)
                         << QByteArray("GET") << "/a/b.html";
    QTest::newRow("head decoded") << QByteArray("HEAD /a%20b/%7Ec.js?x=1 HTTP/1.1\r\n\r\n")
                                  << int(ZvHttpRequest::Complete) << QByteArray("HEAD") << "/a b/~c.js";
    QTest::newRow("post") << QByteArray("POST /cb HTTP/1.1\r\nContent-Length: 3\r\n\r\n")
                          << int(ZvHttpRequest::Complete) << QByteArray("POST") << "/cb";
    QTest::newRow("encoded dots stay dots") << QByteArray("GET /p/%2e%2e/x HTTP/1.1\r\n\r\n")
                                            << int(ZvHttpRequest::Complete) << QByteArray("GET") << "/p/../x";
    QTest::newRow("double slash is a path") << QByteArray("GET //host/x HTTP/1.1\r\n\r\n")
                                            << int(ZvHttpRequest::Complete) << QByteArray("GET") << "//host/x";
    // Method names are case-sensitive, so this line fails before a method or path is kept: both
    // getters stay empty. The PUT row below is refused too, but keeps both.
    QTest::newRow("lower-case get") << QByteArray("get / HTTP/1.1\r\n\r\n") << int(ZvHttpRequest::Rejected)
                                    << QByteArray() << QString();
    // Refused at the head's end, its target read: the answer names what that target allows.
    QTest::newRow("other method") << QByteArray("PUT /a%20b HTTP/1.1\r\n\r\n") << int(ZvHttpRequest::Rejected)
                                  << QByteArray("PUT") << "/a b";
    QTest::newRow("empty head") << QByteArray("\r\n") << int(ZvHttpRequest::Rejected) << QByteArray() << QString();
    // Which of two lengths ends the body is for the reader to guess: refused.
    QTest::newRow("chunked and a length")
        << QByteArray("POST /cb HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n")
        << int(ZvHttpRequest::Rejected) << QByteArray("POST") << "/cb";
    // Without the blank line the state stays Reading, yet method and path can already be asked
    // for, because the request line is parsed as soon as it is in.
    QTest::newRow("not ended") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << int(ZvHttpRequest::Reading)
                               << QByteArray("GET") << "/";
}

void TestZvHttpRequest::requestLine()
{
    QFETCH(QByteArray, head);
    QFETCH(int, state);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    ZvHttpRequest request;
    // The whole head goes in at once. The state is compared first: on a mismatch QCOMPARE leaves
    // the function, so the getters are not judged for a head that was misread.
    QCOMPARE(int(request.addLines(head)), state);
    QCOMPARE(request.method(), method);
    QCOMPARE(request.path(), path);
}

void TestZvHttpRequest::headerLines()
{
    ZvHttpRequest request;
    request.addLines("GET /x?a=1&b=%41&a=2 HTTP/1.1\r\nrange: bytes=10-19\r\nOrigin: http://localhost:8080\r\n"
                     "content-length: 12\r\n\r\n");
    QCOMPARE(request.state(), ZvHttpRequest::Complete);
    // From "a=1&b=%41&a=2" the map holds two entries, a=2 and b=A: values are percent-decoded, and
    // the second a replaces the first.
    const QMap<QString, QString> query = request.query();
    QCOMPARE(query.value("a"), QString("2")); // a repeated name keeps its last value
    QCOMPARE(query.value("b"), QString("A"));
    QCOMPARE(query.size(), 2);
    QCOMPARE(request.range().first(), 10); // whatever the case of its name
    QCOMPARE(request.range().last(), 19);
    QCOMPARE(request.origin(), QByteArray("http://localhost:8080"));
    QCOMPARE(request.contentLength(), 12);

    // Two Range lines, in any case and even when equal: which one is meant cannot be told.
    ZvHttpRequest twice;
    twice.addLines("GET /x HTTP/1.1\r\nrange: bytes=5-\r\nRange: bytes=5-\r\n\r\n");
    // Equal values do not help: a second Range line turns the whole request into a 400 instead of
    // being dropped or merged. If-None-Match, further down, is a list and its lines are joined.
    QCOMPARE(twice.state(), ZvHttpRequest::Rejected);
    QCOMPARE(twice.status(), 400);
}

void TestZvHttpRequest::fieldNamesIgnoreCase_data()
{
    QTest::addColumn<QByteArray>("lines");
    for (const char *spelling : { "exact", "lower", "upper", "mixed" }) {
        // Respells a field name for the current row. The values after the colon are left alone,
        // since only names ignore case.
        auto name = [&](const QByteArray &exact) {
            if (qstrcmp(spelling, "lower") == 0)
                return exact.toLower();
            if (qstrcmp(spelling, "upper") == 0)
                return exact.toUpper();
            if (qstrcmp(spelling, "mixed") == 0) {
                QByteArray mixed = exact.toLower();
                // Upper-cases the characters at even places of the lower-case name: "range"
                // becomes "RaNgE" and "host" becomes "HoSt". A hyphen stays as it is.
                for (int i = 0; i < mixed.size(); i += 2)
                    mixed[i] = QChar::toUpper(mixed.at(i));
                return mixed;
            }
            return exact;
        };
        QTest::newRow(spelling) << name("Range") + ": bytes=5-9\r\n" + name("Origin") + ": http://localhost:8080\r\n" +
                                       name("Content-Length") + ": 12\r\n" + name("Host") + ": localhost:8080\r\n";
    }
}

void TestZvHttpRequest::fieldNamesIgnoreCase()
{
    QFETCH(QByteArray, lines);
    ZvHttpRequest request;
    // The extra line end closes the head; the rows hold header lines only. Every row must give the
    // same values as the "exact" one.
    QCOMPARE(request.addLines("POST /x HTTP/1.1\r\n" + lines + "\r\n"), ZvHttpRequest::Complete);
    QCOMPARE(request.range().first(), 5);
    QCOMPARE(request.range().last(), 9);
    QCOMPARE(request.origin(), QByteArray("http://localhost:8080"));
    QCOMPARE(request.contentLength(), 12);
    QVERIFY(request.hasHost());
    QCOMPARE(request.host(), QByteArray("localhost:8080"));
}

void TestZvHttpRequest::limits()
{
    // The path alone has MaxLineLength letters, and "GET /" and the version with its line end add
    // 16 bytes, so the line is over the limit whatever the constant is set to.
    const QByteArray longLine = "GET /" + QByteArray(ZvHttpRequest::MaxLineLength, 'a') + " HTTP/1.1\r\n";
    ZvHttpRequest tooLong;
    QCOMPARE(tooLong.addLine(longLine), ZvHttpRequest::Rejected);

    ZvHttpRequest tooMany;
    tooMany.addLine("GET / HTTP/1.1\r\n");
    // One header line is 8 + 8000 + 2 = 8010 bytes. It has to stay below MaxLineLength, or the
    // first one would be refused for its own length and the limit of the head would not be
    // reached.
    const QByteArray header = "X-Fill: " + QByteArray(8000, 'x') + "\r\n";
    int lines = 0;
    // Repeats the line until the parser stops answering Reading. The refused line is not counted,
    // so lines is the number that fitted.
    while (tooMany.addLine(header) == ZvHttpRequest::Reading)
        ++lines;
    QCOMPARE(tooMany.state(), ZvHttpRequest::Rejected);
    QCOMPARE(lines, ZvHttpRequest::MaxHeadLength / header.size()); // what fits, then no more

    ZvHttpRequest bigBody;
    // One byte over the limit is enough. The announced length is judged when the head is read,
    // before a byte of the body is there.
    bigBody.addLines("POST / HTTP/1.1\r\nContent-Length: " + QByteArray::number(ZvHttpRequest::MaxBodyLength + 1) +
                     "\r\n\r\n");
    QCOMPARE(bigBody.state(), ZvHttpRequest::Rejected);
    ZvHttpRequest badLength;
    badLength.addLines("POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n");
    QCOMPARE(badLength.state(), ZvHttpRequest::Rejected);
}

void TestZvHttpRequest::rangeResolution_data()
{
    QTest::addColumn<QByteArray>("spec");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");

    // 3 GiB, 3221225472 bytes. The cast comes before the shift because 3 << 30 does not fit a
    // 32-bit int.
    const qint64 big = qint64(3) << 30;
    QTest::newRow("open end") << QByteArray("500-") << qint64(1000) << 206 << qint64(500) << qint64(999);
    QTest::newRow("64-bit start") << QByteArray("3000000000-") << big << 206 << qint64(3000000000) << big - 1;
    // A suffix counts from the end: the last 500 of 1000 bytes are 1000 - 500 = 500 up to 999.
    // With -5000 the start would be negative and is held at 0.
    QTest::newRow("suffix") << QByteArray("-500") << qint64(1000) << 206 << qint64(500) << qint64(999);
    QTest::newRow("suffix longer than content")
        << QByteArray("-5000") << qint64(1000) << 206 << qint64(0) << qint64(999);
    QTest::newRow("explicit end 0 is one byte") << QByteArray("0-0") << qint64(1000) << 206 << qint64(0) << qint64(0);
    QTest::newRow("end cut to content") << QByteArray("100-5000") << qint64(1000) << 206 << qint64(100) << qint64(999);
    // Offsets count from 0, so 999 is the last byte of 1000 and a start of 1000 names nothing. The
    // zeros in the 416 rows only fill the columns; rangeResolution() does not compare them.
    QTest::newRow("start at end") << QByteArray("1000-") << qint64(1000) << 416 << qint64(0) << qint64(0);
    QTest::newRow("start past end") << QByteArray("2000-2100") << qint64(1000) << 416 << qint64(0) << qint64(0);
    QTest::newRow("empty content") << QByteArray("-10") << qint64(0) << 416 << qint64(0) << qint64(0);
    // A header the resolver does not serve as one range is ignored, not refused: status 200, with
    // from and to spanning the whole content.
    QTest::newRow("list is whole") << QByteArray("0-99,200-299") << qint64(1000) << 200 << qint64(0) << qint64(999);
    QTest::newRow("reversed names no byte") << QByteArray("50-10") << qint64(1000) << 416 << qint64(0) << qint64(0);
    QTest::newRow("garbage is whole") << QByteArray("x-") << qint64(1000) << 200 << qint64(0) << qint64(999);
    // Twenty digits lie beyond any content, at either end of the range.
    QTest::newRow("start beyond 64 bits")
        << QByteArray("99999999999999999999-") << qint64(1000) << 416 << qint64(0) << qint64(0);
    QTest::newRow("end beyond 64 bits") << QByteArray("10-99999999999999999999") << qint64(1000) << 206 << qint64(10)
                                        << qint64(999);
    QTest::newRow("suffix beyond 64 bits")
        << QByteArray("-99999999999999999999") << qint64(1000) << 206 << qint64(0) << qint64(999);
}

void TestZvHttpRequest::rangeResolution()
{
    QFETCH(QByteArray, spec);
    QFETCH(qint64, length);
    QFETCH(int, status);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    ZvHttpRequest request;
    request.addLines("GET / HTTP/1.1\r\nRange: bytes=" + spec + "\r\n\r\n");
    // No row expects -1, so a resolve() that left these unset would fail the comparison for 206
    // and for 200.
    qint64 from = -1;
    qint64 to = -1;
    QCOMPARE(int(request.range().resolve(length, &from, &to)), status);
    if (status != 416) {
        QCOMPARE(from, start);
        QCOMPARE(to, end);
    }
}

void TestZvHttpRequest::formFields()
{
    // The last a wins, and c is split at its first '=' so the second one belongs to the value. A
    // part without '=' is kept as the value of the empty name; the '&' at the end must not add an
    // empty field, which would replace "plain" there.
    const QMap<QString, QString> fields = ZvHttpRequest::parseForm("a=1+2&b=%41&plain&a=3&c=%C3%A4=x&");
    QCOMPARE(fields.value("a"), QString("3"));
    QCOMPARE(fields.value("b"), QString("A"));
    QCOMPARE(fields.value(QString()), QString("plain"));
    QCOMPARE(fields.value("c"), QString::fromUtf8("ä=x"));
    // Parsed on its own, because above the later a=3 hides this value. A plus sign stands for a
    // blank.
    QCOMPARE(ZvHttpRequest::parseForm("a=1+2").value("a"), QString("1 2"));
}

void TestZvHttpRequest::httpDates_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("epoch") << qint64(0) << QByteArray("Thu, 01 Jan 1970 00:00:00 GMT");
    QTest::newRow("example") << qint64(784111777) << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT");
    QTest::newRow("leap day") << qint64(951825599) << QByteArray("Tue, 29 Feb 2000 11:59:59 GMT");
    QTest::newRow("end of a leap year") << qint64(1735689599) << QByteArray("Tue, 31 Dec 2024 23:59:59 GMT");
    // A century year is a leap year only if 400 divides it, so 2100 goes from 28 February to 1
    // March. A plain every-fourth-year rule would be one day off here.
    QTest::newRow("2100 is no leap year") << qint64(4107542400) << QByteArray("Mon, 01 Mar 2100 00:00:00 GMT");
}

void TestZvHttpRequest::httpDates()
{
    QFETCH(qint64, seconds);
    QFETCH(QByteArray, text);
    QCOMPARE(ZvHttpValidators::httpDate(seconds), text);
    QCOMPARE(ZvHttpValidators::parseHttpDate(text), seconds);
    // The older forms a client may still send.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    // The C locale gives English day and month names on any machine, and GMT is quoted because M
    // is a format letter. The 2100 row is left out: its "00" would be read as 2000.
    if (time.date().year() < 2070) // two digits of the year name 1970 to 2069
        QCOMPARE(
            ZvHttpValidators::parseHttpDate(QLocale::c().toString(time, "dddd, dd-MMM-yy hh:mm:ss 'GMT'").toLatin1()),
            seconds);
    // This form has the full year, so the 2100 row takes part again. The day is written without a
    // leading zero, as in "Sun Nov 6 08:49:37 1994".
    QCOMPARE(ZvHttpValidators::parseHttpDate(QLocale::c().toString(time, "ddd MMM d hh:mm:ss yyyy").toLatin1()),
             seconds);
}

void TestZvHttpRequest::connectionOptions()
{
    // HTTP/1.1 keeps the connection unless a Connection line lists close, in any case and on any
    // of several lines; HTTP/1.0 closes unless keep-alive is asked for. A GET that announces a
    // body is Complete but not kept, while a length of 0 announces none.
    const struct
    {
        const char *head;
        bool kept;
        bool http10;
    } cases[] = {
        { "GET / HTTP/1.1\r\n\r\n", true, false },
        { "GET / HTTP/1.1\r\nConnection: keep-alive, close\r\n\r\n", false, false },
        { "GET / HTTP/1.1\r\nconnection: Upgrade\r\nConnection: CLOSE\r\n\r\n", false, false },
        { "GET / HTTP/1.0\r\n\r\n", false, true },
        { "GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true, true },
        { "HEAD / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", true, false },
        { "GET / HTTP/1.1\r\nContent-Length: 1\r\n\r\n", false, false },
        { "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", false, false },
    };
    for (const auto &item : cases) {
        ZvHttpRequest request;
        QCOMPARE(request.addLines(item.head), ZvHttpRequest::Complete);
        // The cases are no data rows, so the head is passed along as the message that tells which
        // one failed.
        QVERIFY2(request.wantsKeepAlive() == item.kept, item.head);
        QCOMPARE(request.isHttp10(), item.http10);
    }
    ZvHttpRequest conditional;
    conditional.addLines("GET / HTTP/1.1\r\nIf-None-Match: \"a\"\r\nif-none-match: W/\"b\"\r\n"
                         "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\nIf-Range: \"c\"\r\n\r\n");
    // Two lines of the same list field are joined with a comma in the order they came, and the
    // quotes and the W/ mark stay in the text.
    QCOMPARE(conditional.ifNoneMatch(), QByteArray("\"a\", W/\"b\""));
    QCOMPARE(conditional.ifModifiedSince(), QByteArray("Sun, 06 Nov 1994 08:49:37 GMT"));
    QCOMPARE(conditional.ifRange(), QByteArray("\"c\""));
    // The comparison is weak: W/"b" in the list matches the plain tag "b".
    QVERIFY(ZvHttpValidators::noneMatchNames(conditional.ifNoneMatch(), "\"b\""));
    QVERIFY(!ZvHttpValidators::noneMatchNames(conditional.ifNoneMatch(), "\"c\""));
}

// No application object is created, so code under test here must not need an event loop.
QTEST_APPLESS_MAIN(TestZvHttpRequest)
#include "tst_zvhttprequest.moc"
