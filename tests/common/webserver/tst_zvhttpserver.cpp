/*
 * Runs a real ZvHttpServer on a loopback port and compares its replies with files, embedded
 * resources and ZIP packages laid out in one temporary folder. initTestCase() builds the shared
 * tree once; init() puts a new server in place before each test function and each data row.
 * Prefixes, packages and live reload therefore last for one row, while files on disk stay for the
 * tests that follow. Requests go out through curlGet(), or through rawGet() and rawRequest() where
 * a test sets the method or the header lines itself.
 */
#include "webserver/zvhttpserver.h"
#include "webserver/zvhttpserverhandler.h"

#include "support/webtesthelpers.h"

#include <QDir>
#include <QLibraryInfo>
#include <QRandomGenerator>
#include <QResource>
#include <QScopeGuard>
#include <QtTest>

#include <sys/resource.h>
#include <zlib.h>

#include <utility>

// File, folder and package serving over loopback, checked with curl.
class TestZvHttpServer : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots, while init() below runs again for each of them and for
    // each row of their tables.
    void initTestCase();
    void init();
    void indexPages();
    void embeddedFiles();
    void folderListing();
    void injectedPage();
    void upperCaseHtmlKeepsRange();
    void ranges_data();
    void ranges();
    void rangeBeyondFourGigabytes();
    void compression_data();
    void compression();
    void caching_data();
    void caching();
    void contentTypes();
    void containment_data();
    void containment();
    void linkChangedOnDisk();
    void notFoundEscaped();
    void packages();
    void packageStartPages();
    void packageRanges();
    void packageRangeEnds_data();
    void packageRangeEnds();
    void documentationFolder();
    void crossOrigin();
    void hosts_data();
    void hosts();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Writes the named members with known content, packs them with the zip program and returns the
    // archive's path.
    QString makePackage(const QString &name, const QStringList &members);
    QString deflatedEnds();

    // The contents packed by deflatedEnds(), kept to compare replies with. They are filled when
    // that archive is made and stay for the whole run.
    QByteArray m_smallMember;
    QByteArray m_largeMember;

    // Declared before m_server: members are destroyed in reverse order, so the server is gone
    // before the folder it serves is removed.
    QTemporaryDir m_dir;
    // The served folder with symbolic links resolved, as the index page shows it.
    QString m_base;
    QScopedPointer<ZvHttpServer> m_server;
    // Changes with each init(), since the system picks the port. Requests must be built from it at
    // run time, not in a _data slot.
    quint16 m_port = 0;
};

void TestZvHttpServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir root(m_dir.path());
    // base is what gets served. base2 shares the beginning of its name, so a check that merely
    // compares the start of a path would let it through; outside is where the symbolic link leads.
    for (const char *folder : { "base", "base/sub", "base/images", "base2", "outside" })
        QVERIFY(root.mkpath(folder));
    const QByteArray page = "<html><head><title>t</title></head><body>hi</body></html>\n";
    QVERIFY(writeFile(path("base/page.html"), page));
    QVERIFY(writeFile(path("base/a.html"), page));
    // Differs from page.html in case alone. The two are separate files only on a case-sensitive
    // file system.
    QVERIFY(writeFile(path("base/PAGE.HTML"), page));
    QVERIFY(writeFile(path("base/c.txt"), "text"));
    // The signature at the start lets the content be recognised as PNG under a name that says
    // nothing. The length is passed explicitly, so it does not depend on the literal's bytes.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += QByteArray(1000 - png.size(), 'p');
    // After the signature, byte i holds the last digit of i: byte 105 is '5'. A slice that starts
    // one byte off therefore differs from the expected one at once.
    for (int i = 0; i < 1000; ++i)
        png[i] = i < 8 ? png[i] : char('0' + i % 10);
    QVERIFY(writeFile(path("base/B.png"), png));
    // A name made of the characters that HTML gives a meaning to, for the escaping check in
    // folderListing().
    QVERIFY(writeFile(path("base/we<ird>&'.png"), png));
    QVERIFY(writeFile(path("base/clip.mp4"), QByteArray(100, 'v')));
    QVERIFY(writeFile(path("base/data.json"), "{}"));
    // Two files with one unknown suffix but different content, used by contentTypes().
    QVERIFY(writeFile(path("base/picture.zvq"), png));
    QVERIFY(writeFile(path("base/notes.zvq"), "plain words\n"));
    QVERIFY(writeFile(path("base/images/data.json"), "{}"));
    QVERIFY(writeFile(path("base2/secret.txt"), "base2 secret"));
    QVERIFY(writeFile(path("outside/secret.txt"), "outside secret"));
    // A link inside the served folder that leads out of it. containment() expects requests through
    // it to be refused.
    QVERIFY(QFile::link(path("outside"), path("base/link")));
    // The temporary folder's own path may run through links; the canonical form is what the tests
    // look for in the pages.
    m_base = QFileInfo(path("base")).canonicalFilePath();
}

void TestZvHttpServer::init()
{
    // The old server is destroyed here, and with it the settings the previous test made. Live
    // reload, packages and extra prefixes have to be set again by each test that needs them.
    m_server.reset(new ZvHttpServer);
    // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
    // number is known only after listen().
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_port = m_server->serverPort();
    m_server->setPrefix("PREFIX", m_base);
}

void TestZvHttpServer::indexPages()
{
    // A single unknown name gives the index page as well. With a further part behind it, as in
    // "/nope/x", the first name is taken as a prefix and refused with 403; see notFoundEscaped().
    for (const char *request : { "/", "/abc" }) {
        const HttpReply reply = curlGet(m_port, request);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.header("content-type"), QByteArray("text/html; charset=\"utf-8\""));
        QVERIFY(reply.body.contains("Integrated Web Server"));
        QVERIFY(reply.body.contains("<a href=\"/PREFIX/\">" + m_base.toUtf8() + "</a> - (PREFIX)"));
    }
    // HEAD gets the same status as GET, with no body behind the head.
    const HttpReply head = rawGet(m_port, "/", QByteArray(), "HEAD");
    QCOMPARE(head.status, 200);
    QVERIFY(head.body.isEmpty());
}

void TestZvHttpServer::embeddedFiles()
{
    const HttpReply favicon = curlGet(m_port, "/favicon.ico");
    QCOMPARE(favicon.status, 200);
    if (!QFile::exists(":/resources/favicon.ico"))
        QVERIFY(favicon.body.contains("Integrated Web Server")); // the index stands in for a missing icon

    const HttpReply qr = curlGet(m_port, "/qrcode.min.js");
    // Whether the script is embedded depends on the build, so the test asks the resource system
    // first and accepts the matching answer: the file, or 404. Unlike the icon, a missing script
    // is not replaced by the index.
    if (QFile::exists(":/resources/3rdparty/qrcode/qrcode.min.js")) {
        QCOMPARE(qr.status, 200);
        QVERIFY(qr.header("content-type").contains("javascript"));
        QVERIFY(qr.body.contains("QRCode"));
    } else {
        QCOMPARE(qr.status, 404);
    }
}

void TestZvHttpServer::folderListing()
{
    const HttpReply reply = curlGet(m_port, "/PREFIX/");
    QCOMPARE(reply.status, 200);
    const QByteArray body = reply.body;
    // The headings stand in a fixed order, so their positions split the page into groups. An entry
    // belongs to the group between whose headings it is found.
    const int html = body.indexOf("HTML Files:");
    const int images = body.indexOf("Images:");
    QVERIFY(body.indexOf("Directories:") < html && html < images);
    // Folders come first: this entry lies before the HTML heading, the pages after it and the
    // pictures after the heading for images.
    QVERIFY(body.indexOf("<a href=\"/PREFIX/sub\">sub</a>") < html);
    QVERIFY(body.indexOf("<a href=\"/PREFIX/a.html\">a.html</a> - <a href=\"/PREFIX/a.html\" target=\"_blank\">") >
            html);
    QVERIFY(body.indexOf("PAGE.HTML</a>") > html); // patterns ignore case
    QVERIFY(body.indexOf("<a href=\"/PREFIX/B.png\">B.png</a>") > images);
    // The listing shows folders, pages and pictures; a text file can be requested by name but is
    // not listed.
    QVERIFY(!body.contains("c.txt"));
    // Names are escaped for text: the file we<ird>&'.png must appear as entities, and no tag may
    // arise from it.
    QVERIFY(body.contains(">we&lt;ird&gt;&amp;&#39;.png</a>"));
    QVERIFY(!body.contains("<ird>"));
    // Folders are named by their place in what is served: the machine's paths stay private.
    QVERIFY(body.contains("<title>/</title>"));
    QVERIFY(!body.contains(m_base.toUtf8()));
    const HttpReply sub = curlGet(m_port, "/PREFIX/sub");
    QVERIFY(sub.body.contains("<title>/sub</title>"));
    QVERIFY(sub.body.contains("Current Directory: /sub</div>"));
    QVERIFY(!sub.body.contains(m_base.toUtf8()));
}

void TestZvHttpServer::injectedPage()
{
    // The port alone changes nothing: the checks that follow run with live reload still off. It is
    // needed before the reload script can be told where to connect.
    m_server->setWsPort(4711);
    // Without live reload a page is sent as stored, ranges and all.
    const HttpReply plain = curlGet(m_port, "/PREFIX/page.html", { "-H", "Range: bytes=0-9" });
    QCOMPARE(plain.status, 206);
    QCOMPARE(plain.body, QByteArray("<html><hea"));
    QVERIFY(!curlGet(m_port, "/PREFIX/page.html").body.contains("<script"));

    // Live reload is switched on per prefix, and from here on the same page is served with an
    // extra element.
    m_server->setLiveReload("PREFIX", true);
    // What follows the '~' in the first part of the path does not count for finding the folder:
    // "PREFIX~1" serves PREFIX, and the script element still names the plain prefix.
    const HttpReply reply = curlGet(m_port, "/PREFIX~1/page.html", { "-H", "Range: bytes=0-9" });
    QCOMPARE(reply.status, 200); // the range of the original bytes does not fit the injected page
    QVERIFY(reply.header("content-range").isEmpty());
    QCOMPARE(reply.header("content-type"), QByteArray("text/html; charset=\"utf-8\""));
    // The length must be that of the page with the element added. The stored file's size would
    // make the client stop before the end.
    QCOMPARE(reply.header("content-length").toInt(), reply.body.size());
    // A file, not inline code, so that a page's content security policy allows it.
    const QByteArray element =
        "<script src=\"/__zvlivereload.js\" data-prefix=\"PREFIX\" data-port=\"4711\" defer></script>\n</head>";
    QVERIFY(reply.body.contains(element));
    QVERIFY(!reply.body.contains("<script>"));

    const HttpReply script = curlGet(m_port, "/__zvlivereload.js");
    QCOMPARE(script.status, 200);
    QCOMPARE(script.header("content-type"), QByteArray("text/javascript; charset=utf-8"));
    QVERIFY(script.body.contains("zvCreateWebSocket"));
    // No line after the first begins with a comment sign in what is sent.
    QVERIFY(!script.body.contains("\n//"));
}

void TestZvHttpServer::upperCaseHtmlKeepsRange()
{
    // Live reload is off on the new server, so the page goes out as stored, and bytes 0 to 9 are
    // its first ten characters.
    const HttpReply reply = curlGet(m_port, "/PREFIX/PAGE.HTML", { "-H", "Range: bytes=0-9" });
    QCOMPARE(reply.status, 206);
    QCOMPARE(reply.body, QByteArray("<html><hea"));
    const HttpReply whole = curlGet(m_port, "/PREFIX/PAGE.HTML");
    QVERIFY(!whole.body.contains("<script>"));
}

void TestZvHttpServer::ranges_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange");
    // from and length name the slice of B.png expected as the body: "bytes=100-" gives bytes 100
    // to 999, which are 900. An empty contentRange means the reply carries no such header.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");

    QTest::newRow("open end") << "Range: bytes=100-" << 206 << QByteArray("bytes 100-999/1000") << 100 << 900;
    QTest::newRow("end cut") << "Range: bytes=100-5000" << 206 << QByteArray("bytes 100-999/1000") << 100 << 900;
    QTest::newRow("suffix") << "Range: bytes=-500" << 206 << QByteArray("bytes 500-999/1000") << 500 << 500;
    QTest::newRow("one byte") << "Range: bytes=0-0" << 206 << QByteArray("bytes 0-0/1000") << 0 << 1;
    QTest::newRow("past end") << "Range: bytes=1000-" << 416 << QByteArray("bytes */1000") << 0 << 0;
    QTest::newRow("reversed") << "Range: bytes=5-3" << 416 << QByteArray("bytes */1000") << 0 << 0;
    // Twenty digits exceed the largest signed 64-bit number, 9223372036854775807. The start must
    // count as past the end and not wrap round to some valid offset.
    QTest::newRow("twenty digits") << "Range: bytes=12345678901234567890-" << 416 << QByteArray("bytes */1000") << 0
                                   << 0;
    // Several ranges in one header are answered with the whole file and status 200.
    QTest::newRow("list") << "Range: bytes=0-99,200-299" << 200 << QByteArray() << 0 << 1000;
    // Field names and the unit are case-insensitive.
    QTest::newRow("lower-case name") << "range: bytes=100-" << 206 << QByteArray("bytes 100-999/1000") << 100 << 900;
    QTest::newRow("upper-case name and unit")
        << "RANGE: BYTES=100-" << 206 << QByteArray("bytes 100-999/1000") << 100 << 900;
    QTest::newRow("no blank after the colon")
        << "Range:bytes=-500" << 206 << QByteArray("bytes 500-999/1000") << 500 << 500;
}

void TestZvHttpServer::ranges()
{
    QFETCH(QString, header);
    QFETCH(int, status);
    QFETCH(QByteArray, contentRange);
    QFETCH(int, from);
    QFETCH(int, length);
    QFile file(path("base/B.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // HEAD must give the same status, range and length as GET, with the body left out. Its
    // Content-Length is therefore compared with the row and not with what arrived.
    for (const QByteArray method : { "GET", "HEAD" }) {
        const HttpReply reply = rawGet(m_port, "/PREFIX/B.png", header.toUtf8() + "\r\n", method);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.header("content-range"), contentRange);
        QCOMPARE(reply.header("content-length").toInt(), length);
        QCOMPARE(reply.body, method == "GET" ? content.mid(from, length) : QByteArray());
        // The type is checked where the picture itself is sent, in whole or in part; a 416 carries
        // none of it.
        if (status != 416)
            QCOMPARE(reply.header("content-type"), QByteArray("image/png"));
    }
    // curl agrees on what arrived.
    if (status == 206)
        QCOMPARE(curlGet(m_port, "/PREFIX/B.png", { "-H", header }).body, content.mid(from, length));
}

void TestZvHttpServer::compression_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("status");
    // Whether the reply must carry Content-Encoding: gzip.
    QTest::addColumn<bool>("gzip");
    QTest::newRow("script") << "player.js"
                            << "Accept-Encoding: gzip, deflate, br" << 200 << true;
    QTest::newRow("any coding") << "player.js"
                                << "Accept-Encoding: *" << 200 << true;
    // A q of 0 refuses a coding by name, and that outweighs the '*' which would otherwise admit
    // it.
    QTest::newRow("gzip refused") << "player.js"
                                  << "Accept-Encoding: gzip;q=0, *" << 200 << false;
    QTest::newRow("other codings only") << "player.js"
                                        << "Accept-Encoding: br, deflate" << 200 << false;
    // Some other header line fills the column, so the request says nothing about encodings.
    QTest::newRow("nothing accepted") << "player.js"
                                      << "X-None: 1" << 200 << false;
    // The name of the coding is matched in any case, and a q above 0 is enough to accept it.
    QTest::newRow("configuration") << "config.xml"
                                   << "Accept-Encoding: GZIP;q=0.5" << 200 << true;
    QTest::newRow("page") << "page.html"
                          << "Accept-Encoding: gzip" << 200 << true;
    // PNG data is compressed already, so pictures are sent as stored even to a client that takes
    // gzip.
    QTest::newRow("picture") << "B.png"
                             << "Accept-Encoding: gzip" << 200 << false;
    // A range names stored bytes: they are sent as they are.
    QTest::newRow("range") << "player.js"
                           << "Accept-Encoding: gzip\r\nRange: bytes=100-" << 206 << false;
    // Compression that fails sends the file as it is, never an empty "compressed" body.
    QTest::newRow("compression fails") << "player.js"
                                       << "Accept-Encoding: gzip" << 200 << false;
}

// Text goes compressed to a client that accepts gzip; the bytes it decodes are the file's (a page
// with its live-reload script), everything else is sent as it is stored.
void TestZvHttpServer::compression()
{
    QFETCH(QString, file);
    QFETCH(QString, header);
    QFETCH(int, status);
    QFETCH(bool, gzip);
    QByteArray script;
    // Many similar lines, well over the 4096 bytes that the size check at the end asks for. They
    // shrink far below half when compressed.
    for (int i = 0; i < 2000; ++i)
        script += "var value" + QByteArray::number(i) + " = 'the same words again';\n";
    QVERIFY(writeFile(path("base/player.js"), script));
    QVERIFY(writeFile(path("base/config.xml"), "<vrobject>" + QByteArray(5000, ' ') + "</vrobject>"));
    // Live reload is on for all rows, so the page row checks that the element is added before
    // compression; scripts and other files must stay unchanged.
    m_server->setWsPort(4711);
    m_server->setLiveReload("PREFIX", true);
    // The switch is static and thus shared by all servers of the process. It is set for one row by
    // its name.
    ZvHttpServer::failCompressionForTesting(QByteArray(QTest::currentDataTag()) == "compression fails");
    // QCOMPARE and QVERIFY leave the function on failure. The guard resets the switch on that way
    // out too, or the rows and tests that follow would run with compression failing.
    const auto restore = qScopeGuard([] { ZvHttpServer::failCompressionForTesting(false); });

    for (const QByteArray method : { "GET", "HEAD" }) {
        const HttpReply reply = rawGet(m_port, "/PREFIX/" + file.toUtf8(), header.toUtf8() + "\r\n", method);
        // HEAD must announce the same encoding as GET. The length is compared for GET alone, the
        // one that has a body to measure.
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.header("content-encoding"), gzip ? QByteArray("gzip") : QByteArray());
        if (method == "GET")
            QCOMPARE(reply.header("content-length").toInt(), reply.body.size());
    }
    // With this option curl unpacks the reply itself, so the comparison below is made on the
    // decoded bytes.
    QStringList args{ "--compressed" };
    // The range row holds two header lines in one text; curl wants them as separate options.
    for (const QString &line : header.split("\r\n"))
        args << "-H" << line;
    const HttpReply decoded = curlGet(m_port, "/PREFIX/" + file, args);
    QCOMPARE(decoded.status, status);
    QFile stored(path("base/" + file));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray content = stored.readAll();
    // The page is not equal to its file, as it carries the reload element. The port shows that the
    // element is there, and the ending shows that nothing was cut off.
    if (file == "page.html") {
        QVERIFY(decoded.body.contains("4711"));
        QVERIFY(decoded.body.endsWith("<body>hi</body></html>\n"));
    } else {
        QCOMPARE(decoded.body, status == 206 ? content.mid(100) : content);
    }
    // The raw helper leaves the body packed, so its size can be judged. The small page is exempt:
    // at a few dozen bytes gzip's own header weighs too much to promise half.
    if (gzip && content.size() > 4096)
        QVERIFY(rawGet(m_port, "/PREFIX/" + file.toUtf8(), header.toUtf8() + "\r\n").body.size() < content.size() / 2);
}

void TestZvHttpServer::rangeBeyondFourGigabytes()
{
    // 3 GiB is 3221225472 bytes, past the 2147483647 that a signed 32-bit number holds. Sizes or
    // offsets kept in an int would go wrong here.
    const qint64 size = qint64(3) << 30;
    QFile big(path("base/big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(size)); // sparse
    // The marker lies past the 31-bit limit as well. It is 16 characters long, so it fills bytes
    // 3000000000 to 3000000015, the very range asked for below.
    QVERIFY(big.seek(3000000000LL));
    big.write("MARKER3000000000");
    // Closing writes out what is still buffered, so that the server finds the marker on disk.
    big.close();

    const HttpReply reply = curlGet(m_port, "/PREFIX/big.bin", { "-H", "Range: bytes=3000000000-3000000015" });
    QCOMPARE(reply.status, 206);
    QCOMPARE(reply.header("content-range"), QByteArray("bytes 3000000000-3000000015/3221225472"));
    QCOMPARE(reply.body, QByteArray("MARKER3000000000"));

    // Open end: the body starts at the marker; read its first bytes and hang up.
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", m_port);
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /PREFIX/big.bin HTTP/1.1\r\n" + hostLine(m_port) + "Range: bytes=3000000000-\r\n\r\n");
    QByteArray received;
    // Each poll first adds what has arrived, then tests it. The 20 bytes are the 4 of the blank
    // line and 16 of the body, just the marker's length.
    QTRY_VERIFY_WITH_TIMEOUT((received += socket.readAll(),
                              received.indexOf("\r\n\r\n") > 0 && received.size() >= received.indexOf("\r\n\r\n") + 20),
                             10000);
    const HttpReply open = parseRaw(received);
    // 3221225472 - 3000000000 = 221225472 bytes are announced. The test reads the start and drops
    // the connection instead of taking them all.
    QCOMPARE(open.header("content-length"), QByteArray::number(size - 3000000000LL));
    QVERIFY(open.body.startsWith("MARKER3000000000"));
    socket.abort();
    // The folder is shared, so the large file must not stay behind for later tests.
    QFile::remove(path("base/big.bin"));
}

void TestZvHttpServer::contentTypes()
{
    // A suffix no name pattern knows is typed by each file's content, also once the
    // server remembers that the name alone tells nothing.
    for (int pass = 0; pass < 2; ++pass) {
        // These two share a suffix but not a type, so an answer remembered for the suffix would be
        // wrong for one of them.
        QCOMPARE(rawGet(m_port, "/PREFIX/picture.zvq").header("content-type"), QByteArray("image/png"));
        QCOMPARE(rawGet(m_port, "/PREFIX/notes.zvq").header("content-type"), QByteArray("text/plain"));
        QCOMPARE(rawGet(m_port, "/PREFIX/B.png").header("content-type"), QByteArray("image/png"));
        QCOMPARE(rawGet(m_port, "/PREFIX/data.json").header("content-type"), QByteArray("application/json"));
    }
}

void TestZvHttpServer::caching_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("cacheable");
    QTest::newRow("image") << "/PREFIX/B.png" << true;
    QTest::newRow("video") << "/PREFIX/clip.mp4" << true;
    // The same kind of file as in the next row; the images folder in its path is what makes it
    // cacheable.
    QTest::newRow("json under images") << "/PREFIX/images/data.json" << true;
    QTest::newRow("other json") << "/PREFIX/data.json" << false;
    QTest::newRow("html") << "/PREFIX/page.html" << false;
    QTest::newRow("text") << "/PREFIX/c.txt" << false;
    QTest::newRow("listing") << "/PREFIX/sub" << false;
}

void TestZvHttpServer::caching()
{
    QFETCH(QString, request);
    QFETCH(bool, cacheable);
    const HttpReply reply = rawGet(m_port, request.toUtf8());
    QCOMPARE(reply.status, 200);
    // The browser takes the type as sent, never a guess from the content.
    QCOMPARE(reply.header("x-content-type-options"), QByteArray("nosniff"));
    // Cacheable replies rely on max-age alone. The others pair no-cache with an Expires date in
    // the past, so a cache that goes by the date also asks again.
    if (cacheable) {
        QCOMPARE(reply.header("cache-control"), QByteArray("max-age=120, must-revalidate"));
        QVERIFY(reply.header("expires").isEmpty());
    } else {
        QCOMPARE(reply.header("cache-control"), QByteArray("no-cache, must-revalidate"));
        QCOMPARE(reply.header("expires"), QByteArray("Fri, 01 Jan 2010 00:00:00 GMT"));
    }
}

void TestZvHttpServer::containment_data()
{
    QTest::addColumn<QString>("request");
    // The file exists, so the 403 stands for a refusal and not for something missing. The folder's
    // name begins like the served one's.
    QTest::newRow("dot dot") << "/PREFIX/../base2/secret.txt";
    // The parser decodes these into ordinary dots, as its own test shows, so the check has to work
    // on the decoded path. The same holds for the slash in the next row.
    QTest::newRow("encoded dots") << "/PREFIX/%2e%2e/outside/secret.txt";
    QTest::newRow("encoded slash") << "/PREFIX/..%2Foutside%2Fsecret.txt";
    // The rest of the path begins with a slash. Taken as a path of its own it would leave the
    // served folder altogether.
    QTest::newRow("absolute rest") << "/PREFIX//etc/passwd";
    QTest::newRow("symbolic link out") << "/PREFIX/link/secret.txt";
    QTest::newRow("symbolic link folder") << "/PREFIX/link";
}

void TestZvHttpServer::containment()
{
    QFETCH(QString, request);
    const HttpReply reply = rawGet(m_port, request.toUtf8());
    QCOMPARE(reply.status, 403);
    QVERIFY(reply.body.contains("403 Forbidden"));
    // An unknown prefix is a 403 too. Ruling out its text makes sure that the prefix was found and
    // the path behind it refused.
    QVERIFY(!reply.body.contains("unknown prefix"));
    // The word stands both in the files' content and in their names, so the page must show
    // neither.
    QVERIFY(!reply.body.contains("secret"));
}

void TestZvHttpServer::linkChangedOnDisk()
{
    // What the server remembers of a folder never outlives a change on disk.
    QVERIFY(QDir().mkpath(path("base/sub/deeper")));
    QVERIFY(writeFile(path("base/sub/deeper/secret.txt"), "inside"));
    // The link first leads to a folder inside base, which is allowed, and the request gives the
    // server something to remember. Then the same name is pointed outside.
    QVERIFY(QFile::link(path("base/sub/deeper"), path("base/moving")));
    QCOMPARE(rawGet(m_port, "/PREFIX/moving/secret.txt").body, QByteArray("inside"));
    QVERIFY(QFile::remove(path("base/moving")));
    QVERIFY(QFile::link(path("outside"), path("base/moving")));
    const HttpReply out = rawGet(m_port, "/PREFIX/moving/secret.txt");
    QCOMPARE(out.status, 403);
    QVERIFY(!out.body.contains("secret"));

    // A served folder replaced by another one is served anew.
    m_server->setPrefix("SWAP", path("swap"));
    QVERIFY(QDir().mkpath(path("swap")));
    QVERIFY(writeFile(path("swap/a.txt"), "first"));
    QCOMPARE(rawGet(m_port, "/SWAP/a.txt").body, QByteArray("first"));
    // Removing and recreating gives a new folder under the old path. A server that held on to the
    // first one would no longer find the file.
    QVERIFY(QDir(path("swap")).removeRecursively());
    QVERIFY(QDir().mkpath(path("swap")));
    QVERIFY(writeFile(path("swap/a.txt"), "second"));
    QCOMPARE(rawGet(m_port, "/SWAP/a.txt").body, QByteArray("second"));
    // Renamed away and replaced: the new one is served soon (the old one is still there).
    QVERIFY(QDir().mkpath(path("swap-new")));
    QVERIFY(writeFile(path("swap-new/a.txt"), "third"));
    // Here the old folder lives on as swap-old with "second" in it, so a handle held open keeps
    // working and shows no sign of the change. Only a fresh look at the path tells that another
    // folder stands there now.
    QVERIFY(QDir().rename(path("swap"), path("swap-old")));
    QVERIFY(QDir().rename(path("swap-new"), path("swap")));
    // Each connection thread checks its own folder handle, so until the check interval has
    // passed on all of them a later request may still get the old folder.
    QVERIFY(QTest::qWaitFor([this] { return rawGet(m_port, "/SWAP/a.txt").body == "third"; }, 5000));
    // This wait must outlast the check interval of the folder handles. If that interval is made
    // longer, this number has to grow with it.
    QTest::qWait(250);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(rawGet(m_port, "/SWAP/a.txt").body, QByteArray("third"));
    // base is shared with the other tests, so the link that leads outside is taken away again.
    QFile::remove(path("base/moving"));
}

void TestZvHttpServer::notFoundEscaped()
{
    // The name arrives percent-encoded, is decoded to missing<i>.png for the lookup and must be
    // escaped again for the page. The message names the path below the prefix, not the folder on
    // disk.
    const HttpReply missing = curlGet(m_port, "/PREFIX/missing%3Ci%3E.png");
    QCOMPARE(missing.status, 404);
    QVERIFY(missing.body.contains("File not found: missing&lt;i&gt;.png"));

    // Here the prefix itself holds the tag, so the refusal page must escape it as well.
    const HttpReply unknown = curlGet(m_port, "/%3Cb%3Ex/y");
    QCOMPARE(unknown.status, 403);
    QVERIFY(unknown.body.contains("unknown prefix '&lt;b&gt;x'"));
    QVERIFY(!unknown.body.contains("<b>"));

    const HttpReply head = rawGet(m_port, "/nope/x", QByteArray(), "HEAD");
    QCOMPARE(head.status, 403);
    QVERIFY(head.head.startsWith("HTTP/1.1 403 "));
    QVERIFY(head.body.contains("unknown prefix 'nope'")); // refusals carry their page for HEAD too
}

// The content can be worked out from the member's name: "skin.js content " with a blank at the
// end, or 200003 bytes ending in "END" for a .bin. The name must be new for each call, since zip
// adds to an archive that is already there.
QString TestZvHttpServer::makePackage(const QString &name, const QStringList &members)
{
    const QString folder = path("pkg-" + name);
    QDir().mkpath(folder);
    for (const QString &member : members) {
        // Members such as images/data.json need their folder first; for a plain name this is the
        // package folder itself.
        QDir().mkpath(QFileInfo(folder + "/" + member).absolutePath());
        QByteArray content = member.toUtf8() + " content ";
        if (member.endsWith(".bin"))
            content = QByteArray(200000, 'z') + "END";
        writeFile(folder + "/" + member, content);
    }
    const QString archive = path(name);
    QProcess zip;
    // zip runs inside the folder and gets relative names, so the members are stored as listed,
    // without the temporary path.
    zip.setWorkingDirectory(folder);
    runProcess(zip, "zip", QStringList{ "-q", "-r", archive } + members);
    return archive;
}

void TestZvHttpServer::packages()
{
    const QString package = makePackage("out.zvpkg", { "rundivo_player.js", "skin.js", "images/data.json", "big.bin" });
    m_server->setPackage("PKG", package);

    const HttpReply member = curlGet(m_port, "/PKG/skin.js");
    QCOMPARE(member.status, 200);
    QCOMPARE(member.body, QByteArray("skin.js content "));
    QVERIFY(member.header("content-type").contains("javascript"));
    QVERIFY(!member.body.contains("<script>"));

    // Caching and the '~' part follow the same rules for package members as for files in a folder.
    const HttpReply json = curlGet(m_port, "/PKG~x/images/data.json");
    QCOMPARE(json.header("cache-control"), QByteArray("max-age=120, must-revalidate"));

    // The length is that of the unpacked member, not the size it takes up in the archive.
    const HttpReply head = rawGet(m_port, "/PKG/big.bin", QByteArray(), "HEAD");
    QCOMPARE(head.status, 200);
    QCOMPARE(head.header("content-length"), QByteArray("200003"));
    QVERIFY(head.body.isEmpty());

    // The last 3 of 200003 bytes are 200000 to 200002, the "END" behind the long run of z.
    const HttpReply tail = curlGet(m_port, "/PKG/big.bin", { "-H", "Range: bytes=-3" });
    QCOMPARE(tail.status, 206);
    QCOMPARE(tail.body, QByteArray("END"));
    QCOMPARE(tail.header("content-range"), QByteArray("bytes 200000-200002/200003"));

    // A member is read, never posted to.
    const HttpReply posted = curl({ "-d", "a=1" }, QString("http://127.0.0.1:%1/PKG/skin.js").arg(m_port));
    QCOMPARE(posted.status, 405);
    QCOMPARE(posted.header("allow"), QByteArray("GET, HEAD"));

    // The page names the archive's file name and the escaped member, without the folder the
    // archive lies in.
    const HttpReply missing = curlGet(m_port, "/PKG/no%3Cpe%3E.js");
    QCOMPARE(missing.status, 404);
    QVERIFY(missing.body.contains("File not found in package out.zvpkg: no&lt;pe&gt;.js"));
}

// Ranges of packed members come from the package's own bytes: a stored member is read in place, a
// deflated one from the nearest point its earlier readers recorded, not from its start each time.
void TestZvHttpServer::packageRanges()
{
    const QString folder = path("pkg-ranges");
    QVERIFY(QDir().mkpath(folder));
    QByteArray text;
    // A fixed seed gives the same data in each run, so a failing offset can be looked at again.
    QRandomGenerator random(7);
    // Rows with random numbers do not shrink to almost nothing, so that reading to the end of
    // these 24 MiB takes measurable processor time.
    while (text.size() < 24 * 1024 * 1024)
        text += "row " + QByteArray::number(random.bounded(1000000)) + " of " +
                QByteArray::number(random.bounded(1000)) + '\n';
    QByteArray stored(3 * 1024 * 1024, Qt::Uninitialized);
    for (char &c : stored)
        c = char(random.bounded(256));
    QVERIFY(writeFile(folder + "/log.txt", text));
    QVERIFY(writeFile(folder + "/clip.mp4", stored));
    const QString archive = path("ranges.zvpkg");
    QProcess zip;
    zip.setWorkingDirectory(folder);
    // The -n option stores files of that suffix without compression, which yields a member that
    // can be read in place. The log is deflated as usual.
    runProcess(zip, "zip", { "-q", "-n", ".mp4", archive, "log.txt", "clip.mp4" }); // the clip is stored
    m_server->setPackage("RNG", archive);

    // Both ends are inclusive, as in the header: from 10 to 12 asks for three bytes.
    const auto range = [&](const QByteArray &member, qint64 from, qint64 to) {
        return rawGet(m_port, "/RNG/" + member,
                      "Range: bytes=" + QByteArray::number(from) + '-' + QByteArray::number(to) + "\r\n");
    };
    // Processor time of the whole process, user and system together, in milliseconds. The server
    // runs in this process, so its work is counted, while time spent waiting for the socket is
    // not.
    const auto cpuMs = []() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    };

    const qint64 size = text.size();
    double before = cpuMs();
    // This has to be the first request for log.txt: it pays for the way through the whole stream,
    // and the points recorded on that way make the later ones cheap. An earlier request would
    // spoil the measurement.
    HttpReply tail = range("log.txt", size - 24, size - 1);
    const double first = cpuMs() - before;
    QCOMPARE(tail.status, 206);
    QCOMPARE(tail.body, text.right(24));
    before = cpuMs();
    for (int i = 0; i < 10; ++i) {
        tail = range("log.txt", size - 24, size - 1);
        QCOMPARE(tail.body, text.right(24));
    }
    const double again = cpuMs() - before;
    qInfo("tail of a %lld-byte deflated member: first %.0f ms, ten more %.0f ms of processor time", size, first, again);
    // Inflating from the start ten times over would cost ten times the first request.
    QVERIFY2(again < first * 2 + 50, qPrintable(QString("first %1 ms, ten more %2 ms").arg(first).arg(again)));

    // Any place, also across recorded points and after the stream's last one, gives the right bytes.
    for (const qint64 from : { qint64(1), qint64(1 << 20) - 3, size / 2, size - (1 << 20) - 5, size - 1 }) {
        // The end is inclusive and held to the last byte: usually 70001 bytes are asked for, and
        // for the last start just one.
        const qint64 to = qMin(size - 1, from + 70000);
        const HttpReply reply = range("log.txt", from, to);
        QCOMPARE(reply.status, 206);
        QCOMPARE(reply.body, text.mid(from, to - from + 1));
        QCOMPARE(reply.header("content-range"),
                 "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) + '/' + QByteArray::number(size));
    }
    // The same kind of range with its end left open must run to the member's last byte.
    const HttpReply open =
        rawGet(m_port, "/RNG/log.txt", "Range: bytes=" + QByteArray::number(size - 100000) + "-\r\n");
    QCOMPARE(open.body, text.right(100000));

    // The stored member is checked from its second byte and for its last ten. Its random bytes
    // make a shift of the offset visible.
    for (const qint64 from : { qint64(1), qint64(stored.size() - 10) }) {
        const HttpReply reply = range("clip.mp4", from, stored.size() - 1);
        QCOMPARE(reply.status, 206);
        QCOMPARE(reply.body, stored.mid(from));
    }
}

namespace {

// Deflated as zlib does with its fixed codes: the rows below need streams that end in a copy whose
// last bytes the decompressor still holds when no compressed input is left.
QByteArray fixedDeflate(const QByteArray &data)
{
    z_stream stream{};
    // The negative window size leaves out the zlib header and checksum, as ZIP members hold the
    // bare deflate stream.
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_FIXED);
    // deflateBound() gives room for the worst case, so a single deflate() call with Z_FINISH can
    // take the whole input; there is no loop for more output.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was made for the worst case; what counts is the number of bytes really written.
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Low byte first, as ZIP wants it: 0x1234 becomes 34 12. Bits above the lower 16 are dropped,
// which put32() relies on being able to split off first.
void put16(QByteArray &bytes, quint32 value) { bytes.append(char(value & 0xff)).append(char((value >> 8) & 0xff)); }

// The low half goes first, so 0x04034b50 is written as 50 4b 03 04.
void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16);
}

// A ZIP archive of deflated members: local headers, data, central directory and its end.
QByteArray zipOf(const QList<std::pair<QByteArray, QByteArray>> &members)
{
    QByteArray zip;
    QByteArray central;
    for (const auto &[name, content] : members) {
        const QByteArray packed = fixedDeflate(content);
        // Must be taken before this member's header is added: the directory entry points to where
        // that header starts.
        const quint32 offset = quint32(zip.size());
        // Version needed, flags, method, time, date, CRC, sizes, name and extra lengths.
        QByteArray fields;
        // These 26 bytes are the same in both headers, so they are built once. 8 is the deflate
        // method, and 0x21 is the date 1 January 1980, the first that the format can express.
        for (const quint32 value : { 20u, 0u, 8u, 0u, 0x21u })
            put16(fields, value);
        // The checksum covers the unpacked content, and the packed size comes before the unpacked
        // one. A reader compares its own output with these.
        put32(fields, quint32(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size()))));
        put32(fields, quint32(packed.size()));
        put32(fields, quint32(content.size()));
        put16(fields, quint32(name.size()));
        put16(fields, 0);
        put32(zip, 0x04034b50);
        zip += fields + name + packed;
        put32(central, 0x02014b50);
        // The directory entry has one more version field in front of the shared part. With the
        // three fields below, the attributes and the offset it comes to 46 bytes plus the name.
        put16(central, 20);
        central += fields;
        for (int i = 0; i < 3; ++i)
            put16(central, 0); // comment length, disk, internal attributes
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    // The directory starts where the members end. The position is read before the directory is
    // added, and the end record repeats it so that a reader starting from the back can find it.
    const quint32 at = quint32(zip.size());
    zip += central;
    put32(zip, 0x06054b50);
    // Two disk numbers, then the number of entries on this disk and in total, which are equal for
    // an archive in one piece.
    for (const quint32 value : { 0u, 0u, quint32(members.size()), quint32(members.size()) })
        put16(zip, value);
    put32(zip, quint32(central.size()));
    put32(zip, at);
    put16(zip, 0);
    return zip;
}

} // namespace

// A small and a large member, both deflated, in one package made once; both end in a copy.
QString TestZvHttpServer::deflatedEnds()
{
    const QString archive = path("ends.zvpkg");
    // The temporary folder is new for each run, so an archive found here was made by an earlier
    // call, and the two members are already filled.
    if (QFileInfo::exists(archive))
        return archive;
    // 15 bytes, the last six of which, "xxxhel", repeat the first six from 9 bytes back. The
    // compressor can write them as one copy.
    m_smallMember = "xxxhello xxxhel";
    // The numbers come from the counter by multiplication and remainder, so the rows vary but are
    // the same in each run.
    for (qint64 i = 0; m_largeMember.size() < 3 * 1024 * 1024; ++i)
        m_largeMember += "row " + QByteArray::number(i * 7919 % 1000003) + " of " + QByteArray::number(i % 997) + '\n';
    // The same kind of ending behind more than 3 MiB: the last seven bytes repeat those 8 bytes
    // earlier.
    m_largeMember += "xxxxabc xxxxabc";
    writeFile(archive, zipOf({ { "small.txt", m_smallMember }, { "large.txt", m_largeMember } }));
    return archive;
}

// The last bytes of a deflated member, however the range names them, carry what the headers say.
void TestZvHttpServer::packageRangeEnds_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<qint64>("from"); // below 0: the last -from bytes
    QTest::addColumn<qint64>("to");   // counted from the member's end when from is too
    deflatedEnds();
    for (const char *member : { "small", "large" }) {
        // One to five bytes all start inside the closing copy, which is six bytes long in the
        // small member and seven in the large one.
        for (qint64 last = 1; last <= 5; ++last)
            QTest::addRow("%s, last %lld", member, last) << QByteArray(member) << -last << qint64(0);
        // The small member's 13-14, 14-14 and 10-13; the same places from the large one's end.
        for (const auto &[from, to] : { std::pair<qint64, qint64>{ 2, 1 }, { 1, 1 }, { 5, 2 } })
            QTest::addRow("%s, %lld to %lld before the end", member, from, to) << QByteArray(member) << from << to;
    }
}

void TestZvHttpServer::packageRangeEnds()
{
    QFETCH(QByteArray, member);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    // Each row has a new server, so the package is set again; the archive itself is reused.
    m_server->setPackage("END", deflatedEnds());
    const QByteArray &content = member == "small" ? m_smallMember : m_largeMember;
    const qint64 size = content.size();
    QByteArray spec;
    qint64 first = 0;
    qint64 last = size - 1;
    // A negative value already reads as a suffix: -3 gives "bytes=-3", and for 15 bytes the reply
    // must say 12-14/15.
    if (from < 0) {
        spec = QByteArray::number(from);
        first = size + from;
    } else {
        first = size - from;
        last = size - to;
        spec = QByteArray::number(first) + '-' + QByteArray::number(last);
    }
    // Twice: the second reader starts from what the first one recorded.
    // The reply ends at its Content-Length; a body cut short waits for the bound and then differs.
    for (int round = 0; round < 2; ++round) {
        // Status, range and length are compared before the body, so a failure shows whether the
        // headers or the bytes behind them were wrong.
        const HttpReply reply = parseRaw(rawRequest(
            m_port,
            { "GET /END/" + member + ".txt HTTP/1.1\r\n" + hostLine(m_port) + "Range: bytes=" + spec + "\r\n\r\n" }, 0,
            10000));
        QCOMPARE(reply.status, 206);
        QCOMPARE(reply.header("content-range"), "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) +
                                                    '/' + QByteArray::number(size));
        QCOMPARE(reply.header("content-length"), QByteArray::number(last - first + 1));
        QCOMPARE(reply.body, content.mid(first, last - first + 1));
    }
}

void TestZvHttpServer::packageStartPages()
{
    // Three kinds of package: one with a player but no page of its own, one with neither, and one
    // that has both.
    m_server->setPackage("P1", makePackage("player.zip", { "rundivo_player.js", "skin.js" }));
    m_server->setPackage("P2", makePackage("none.zvpkg", { "readme.txt" }));
    m_server->setPackage("P3", makePackage("own.zvpkg", { "index.html", "rundivo_player.js" }));

    const HttpReply player = curlGet(m_port, "/P1/");
    QCOMPARE(player.status, 200);
    QVERIFY(player.body.contains("<script type=\"text/javascript\" src=\"rundivo_player.js\"></script>"));
    // Building the skin is wrapped in a try, so that the configuration is read even when that
    // fails; the order of the three steps is part of what is checked.
    QVERIFY(player.body.contains(
        "obj=new rundivoPlayer(\"container\");\n\t\t\ttry { skin=new rundivoSkin(obj); } catch (e) { if "
        "(window.console) console.error(\"Rundivo: the skin could not be built:\", e); }\n"
        "\t\t\tobj.readConfigUrl(\"object.xml\");"));
    QVERIFY(curlGet(m_port, "/P2/").body.contains("alert(\"No player detected!\");"));
    // A package's own index.html is sent as it is and takes precedence over the start page made
    // for a player.
    QCOMPARE(curlGet(m_port, "/P3/").body, QByteArray("index.html content "));
}

void TestZvHttpServer::documentationFolder()
{
    // An embedded ":/doc" made at test time.
    QDir().mkpath(path("doc/sub"));
    writeFile(path("doc/sub/index.html"), "<html><head></head><body>doc page</body></html>");
    writeFile(path("doc/doc.qrc"), "<RCC><qresource prefix=\"/doc\"><file alias=\"sub/index.html\">sub/index.html"
                                   "</file></qresource></RCC>");
    QProcess rcc;
    // rcc is taken from the Qt installation in use, which keeps its output format in step with the
    // library that loads it.
    QVERIFY(runProcess(rcc, QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/rcc",
                       { "--binary", "-o", path("doc.rcc"), path("doc/doc.qrc") }));
    // The resource must be registered before the first request; from then on ":/doc" reads like a
    // folder on disk.
    QVERIFY(QResource::registerResource(path("doc.rcc")));
    m_server->setPrefix("doc", ":/doc");

    // Without the slash at the end, relative links in the page would be resolved against /doc/.
    // The redirect makes the browser ask for the folder itself.
    const HttpReply moved = curlGet(m_port, "/doc/sub");
    QCOMPARE(moved.status, 301);
    QCOMPARE(moved.header("location"), QByteArray("/doc/sub/"));
    const HttpReply page = curlGet(m_port, "/doc/sub/");
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("doc page"));
    QCOMPARE(curlGet(m_port, "/doc/../x").status, 403);
}

void TestZvHttpServer::crossOrigin()
{
    // Built at run time because the port is part of an origin and differs from row to row and test
    // to test.
    const QString own = QString("http://localhost:%1").arg(m_port);
    const HttpReply ownReply = curlGet(m_port, "/PREFIX/B.png", { "-H", "Origin: " + own });
    QCOMPARE(ownReply.header("access-control-allow-origin"), own.toUtf8());
    // The reply depends on the Origin sent, so a cache must not hand it to a page from elsewhere.
    // The refused origins below need the same header for the same reason.
    QCOMPARE(ownReply.header("vary"), QByteArray("Origin"));

    // The name of the field in any case.
    for (const char *name : { "origin", "ORIGIN", "oRiGiN" }) {
        // The brackets make the right-hand side a QByteArray first; two plain C strings could not
        // be added.
        const HttpReply reply = rawGet(m_port, "/PREFIX/B.png", name + (": " + own.toUtf8()) + "\r\n");
        QCOMPARE(reply.header("access-control-allow-origin"), own.toUtf8());
    }
    // An origin is scheme, host and port together. The rows differ from the server's own in host,
    // in port and in scheme, and "null" is what browsers send for pages without one.
    for (const QString &foreign : { QString("http://example.test"), QString("http://localhost:%1").arg(m_port + 1),
                                    QString("https://localhost:%1").arg(m_port), QString("null") }) {
        const HttpReply reply = rawGet(m_port, "/", "Origin: " + foreign.toUtf8() + "\r\n");
        // Asks whether the header is there at all, since an empty one would read the same as a
        // missing one.
        QVERIFY2(!reply.headers.contains("access-control-allow-origin"), qPrintable(foreign));
        QCOMPARE(reply.header("vary"), QByteArray("Origin"));
    }
}

namespace {

// Records whether a request reached the handlers at all.
class CountingHandler : public ZvHttpServerHandler
{
public:
    // Returning false tells the server that the request was not dealt with, so it goes on to the
    // file. The count is thus the handler's only effect.
    bool handleGet(QTcpSocket *, const QString &, const QMap<QString, QString> &) override
    {
        calls.fetchAndAddRelaxed(1);
        return false;
    }
    // Atomic because requests are handled on connection threads while the test reads the count
    // from its own.
    QAtomicInt calls;
};

} // namespace

// 400 stands for a Host that is missing, doubled or malformed, 421 for a well-formed one that does
// not name this server. The port must be there and match. The NUL row passes its length, 32, since
// the text would otherwise end at the NUL.
void TestZvHttpServer::hosts_data()
{
    // "PORT" stands for the server's port; an empty host sends no Host line.
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("status");
    QTest::newRow("127.0.0.1") << QByteArray("127.0.0.1:PORT") << 200;
    QTest::newRow("localhost") << QByteArray("localhost:PORT") << 200;
    QTest::newRow("localhost upper case") << QByteArray("LocalHost:PORT") << 200;
    QTest::newRow("::1") << QByteArray("[::1]:PORT") << 200;
    // A value that already begins with the field's name is sent as the full line by hosts(), which
    // lets a row choose the spelling.
    QTest::newRow("name field in lower case") << QByteArray("host: 127.0.0.1:PORT") << 200;
    QTest::newRow("name field in upper case") << QByteArray("HOST: localhost:PORT") << 200;
    QTest::newRow("rebound name") << QByteArray("attacker.example:PORT") << 421;
    QTest::newRow("look-alike name") << QByteArray("127.0.0.1.attacker.example:PORT") << 421;
    // A NUL in the value is malformed before the name is even looked at.
    QTest::newRow("loopback name and more after a NUL") << QByteArray("localhost\0.attacker.example:PORT", 32) << 400;
    QTest::newRow("other port") << QByteArray("127.0.0.1:1") << 421;
    QTest::newRow("no port") << QByteArray("localhost") << 421;
    QTest::newRow("bare ::1") << QByteArray("::1") << 421;
    QTest::newRow("network address while local only") << QByteArray("192.0.2.1:PORT") << 421;
    QTest::newRow("port not a number") << QByteArray("localhost:PORTx") << 421;
    QTest::newRow("no Host line") << QByteArray() << 400;
    // The second line is packed into the value. The first one alone would be accepted, so the
    // doubling is what gets this refused.
    QTest::newRow("two Host lines") << QByteArray("127.0.0.1:PORT\r\nHost: attacker.example:PORT") << 400;
}

void TestZvHttpServer::hosts()
{
    QFETCH(QByteArray, host);
    QFETCH(int, status);
    CountingHandler handler;
    m_server->addHandler(&handler);
    // The handler lives on this function's stack, but the server lives until the next init(). The
    // guard is declared after the handler and so runs before it is destroyed, also when a
    // comparison leaves early.
    const auto remove_handler = qScopeGuard([&] { m_server->removeHandler(&handler); });
    // Works inside longer texts as well: "localhost:PORTx" keeps its x behind the number. For an
    // empty host nothing changes.
    host.replace("PORT", QByteArray::number(m_port));
    QByteArray line;
    if (!host.isEmpty())
        line = (host.toLower().startsWith("host:") ? host : "Host: " + host) + "\r\n";
    // The request is written out in full so that the row alone decides which Host lines are sent.
    const HttpReply reply = parseRaw(rawRequest(m_port, { "GET /PREFIX/c.txt HTTP/1.1\r\n" + line + "\r\n" }));
    QCOMPARE(reply.status, status);
    // A refused request reaches neither the handlers nor the file.
    QCOMPARE(handler.calls.loadRelaxed(), status == 200 ? 1 : 0);
    QCOMPARE(reply.body == "text", status == 200);
}

// Creates a core application without a GUI: sockets, timed waits and processes need its event
// handling, but no display.
QTEST_GUILESS_MAIN(TestZvHttpServer)
#include "tst_zvhttpserver.moc"
