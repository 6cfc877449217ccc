/*
 * Calls the page builders directly, without a server, and searches the returned bytes for exact
 * fragments of markup, so a change of wording, quoting or attribute order shows up here. The
 * listing and script tests use temporary folders of their own, and the script is also handed to
 * node. The tests share no members, but the application name and version set in mainIndex() hold
 * for the process and stay set afterwards.
 */
#include "text/zvtexttools.h"
#include "webserver/zvwebpages.h"

#include "support/webtesthelpers.h"

#include <QBuffer>
#include <QDir>
#include <QtTest>

// The composed pages: index, listing and the live-reload script.
class TestZvWebPages : public QObject
{
    Q_OBJECT

private slots:
    void mainIndex();
    void mainIndexEscapes();
    void qrCodeOnlyOffLocal();
    void listingEscapes();
    void inject_data();
    void inject();
    void injectedScriptText();
};

void TestZvWebPages::mainIndex()
{
    QCoreApplication::setApplicationName("Rundivo");
    QCoreApplication::setApplicationVersion("4.0beta");
    const QByteArray empty = ZvWebPages::createIndexPage(QString(), QString(), {}, false);
    QVERIFY(empty.startsWith("<!DOCTYPE HTML>\n<html>\n<head>\n"));
    QVERIFY(empty.contains("<title></title>"));
    QVERIFY(empty.contains("No prefixes found.\n"));
    QVERIFY(empty.contains("<div class=\"title\">Zevrin Software - Integrated Web Server</div>"));
    QVERIFY(empty.contains("<div class=\"version\">Rundivo Version 4.0beta 64bit</div>"));
    QVERIFY(empty.contains(".headblock")); // the style sheet is embedded
    QVERIFY(empty.endsWith("</body>\n</html>\n"));

    // The prefixes are passed as bb, aa and must come out as aa, bb.
    const QByteArray two = ZvWebPages::createIndexPage(QString(), QString(), { { "bb", "/b" }, { "aa", "/a" } }, false);
    QVERIFY(!two.contains("No prefixes found."));
    const int first = two.indexOf("<li><a href=\"/aa/\">/a</a> - (aa)</li>");
    // Also covers missing entries: indexOf() gives -1 for either one, and then one of the two
    // comparisons fails.
    QVERIFY(first > 0 && first < two.indexOf("<li><a href=\"/bb/\">/b</a> - (bb)</li>"));
}

// The same characters need different treatment by place: the prefix name stands inside a quoted
// attribute, the path in the text of the link.
void TestZvWebPages::mainIndexEscapes()
{
    const QByteArray page = ZvWebPages::createIndexPage(QString(), QString(), { { "p\"x", "/tmp/<b>&\"'" } }, false);
    QVERIFY(page.contains("<a href=\"/p&quot;x/\">/tmp/&lt;b&gt;&amp;&quot;&#39;</a>"));
    QVERIFY(!page.contains("<b>"));
}

void TestZvWebPages::qrCodeOnlyOffLocal()
{
    const QByteArray local = ZvWebPages::createIndexPage(QString(), QString(), {}, false);
    QVERIFY(!local.contains("qrcode.min.js"));
    QVERIFY(!local.contains("id=\"qrcode\""));
    const QByteArray network = ZvWebPages::createIndexPage(QString(), QString(), {}, true);
    QVERIFY(network.contains("<script src='/qrcode.min.js'></script></head>"));
    QVERIFY(network.contains("<div id=\"qrcode\"></div><script>window.addEventListener('load', () => {new QRCode("));
    QVERIFY(network.contains("width: 120, height: 120, correctLevel: QRCode.CorrectLevel.L"));
}

// Each name appears twice in a link and is encoded differently: percent-encoded in the address, as
// entities in the text. Left as it is, the # in a#1.html would cut the address off at "a". The
// double slash in the request path must not reach the links either.
void TestZvWebPages::listingEscapes()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("f<o>&");
    QVERIFY(QDir().mkpath(folder + "/.invisible"));
    QVERIFY(QDir().mkpath(folder + "/Zed"));
    QVERIFY(QDir().mkpath(folder + "/alpha"));
    // Two hidden names, a plain text file and three that are to be listed, one of them with its
    // suffix in capitals.
    for (const char *name : { "a#1.html", ".secret.html", "x\"y.jpeg", "Q.JPG", "c.txt" })
        QVERIFY(writeFile(folder + "/" + name, "x"));
    const QByteArray page = ZvWebPages::createIndexPage("/PRE//f<o>&/", folder, {}, false, "/f<o>&");
    // The folder is named by its place in what is served, not by the machine's path.
    QVERIFY(page.contains("<title>/f&lt;o&gt;&amp;</title>"));
    QVERIFY(page.contains("Current Directory: /f&lt;o&gt;&amp;</div>"));
    // The path is escaped the way the page would show it; a search for the raw form could miss it.
    QVERIFY(!page.contains(encodeHtmlEntities(dir.path()).toUtf8()));
    QVERIFY(page.contains("<li><a href=\"/PRE/f%3Co%3E%26/a%231.html\">a#1.html</a>"));
    QVERIFY(page.contains("<li><a href=\"/PRE/f%3Co%3E%26/x%22y.jpeg\">x&quot;y.jpeg</a></li>"));
    QVERIFY(page.indexOf(">alpha<") < page.indexOf(">Zed<")); // sorted without regard to case
    QVERIFY(page.contains(">Q.JPG<"));
    QVERIFY(!page.contains("invisible"));
    QVERIFY(!page.contains("secret"));
    QVERIFY(!page.contains("c.txt"));
}

void TestZvWebPages::inject_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("injected");
    QTest::newRow("head") << QByteArray("<html><head><title>x</title></head><body></body></html>") << true;
    QTest::newRow("no head end") << QByteArray("<html><body>no head</body></html>") << false;
    QTest::newRow("upper-case head end") << QByteArray("<HTML><HEAD></HEAD></HTML>") << false;
    QTest::newRow("only the first") << QByteArray("<head></head><pre></head></pre>") << true;
}

// A page with no "</head>" in lower case must come back byte for byte. Otherwise the tag goes
// directly before the first one: at offset 6 in the "only the first" row, where the later one
// inside the pre element stays untouched.
void TestZvWebPages::inject()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, injected);
    // The buffer refers to page itself and is opened for reading only, so page can still serve as
    // the expected value afterwards.
    QBuffer buffer(&page);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QByteArray out = ZvWebPages::injectWebSocketCode("Ab_3-xYz", &buffer, 12345);
    if (!injected) {
        QCOMPARE(out, page);
        return;
    }
    const int head = page.indexOf("</head>");
    QCOMPARE(out, page.left(head) +
                      "<script src=\"/__zvlivereload.js\" data-prefix=\"Ab_3-xYz\" data-port=\"12345\" defer>"
                      "</script>\n" +
                      page.mid(head));
}

void TestZvWebPages::injectedScriptText()
{
    const QByteArray out = ZvWebPages::liveReloadScript();
    QVERIFY(out.contains("dataset"));
    // No placeholder may be left unfilled in the script.
    QVERIFY(!out.contains("${ZV_"));
    QVERIFY(!out.startsWith("//"));
    QVERIFY(!out.contains("\n//"));                         // comment lines at the start of a line are dropped
    QVERIFY(out.contains("\t\t\t\t// The player applies")); // an indented one stays
    QVERIFY(out.contains("klvrState"));

    // What is served is valid script.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("inject.js"), out));
    QProcess node;
    // With --check node parses the script without running it, so browser objects it uses need not
    // exist. The test needs node installed.
    QVERIFY(runProcess(node, "node", { "--check", dir.filePath("inject.js") }));
    QCOMPARE(node.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestZvWebPages)
#include "tst_zvwebpages.moc"
