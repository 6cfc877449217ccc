/*
 * Checks the document object that a template script writes to: its text, HTML and URL encoding,
 * the list of files that go with the page, the preview picture, and names relative to project or
 * output. Before each test row a new temporary folder and a TestProject in it are made; the tests
 * build documents from that project and an output path, left empty where it plays no part. A file
 * entry carries either a source path or its bytes, and the tests read both straight from the
 * document's list. The document does not keep the project alive, which the last test depends on.
 */
#include "export/templates/htmltemplatedocument.h"
#include "export/zvexportmessages.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include "testproject.h"

namespace {

// Gives each entry as target=content in list order: the source path if there is one, else the
// bytes read as UTF-8. A comparison thus checks the order and the kind of entry too.
QStringList targets(const HtmlTemplateDocument &d)
{
    QStringList out;
    for (const HtmlTemplateFile &f : d.files)
        out << f.dst + QLatin1Char('=') + (f.src.isEmpty() ? QString::fromUtf8(f.data) : f.src);
    return out;
}

} // namespace

class TstHtmlTemplateDocument : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void writes();
    void encode_data();
    void encode();
    void encodeUrl_data();
    void encodeUrl();
    void files();
    void previewImage_data();
    void previewImage();
    void previewJpegOptimized();
    void zipOutput();
    void alert();
    void fileNames();
    void projectGone();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    // The test's own reference; dropping it leaves documents made from it without a project.
    QSharedPointer<TestProject> m_project;
};

void TstHtmlTemplateDocument::init()
{
    // The folder comes first because the project's path is taken from it. The reset also deletes
    // the folder of the previous row.
    m_dir.reset(new QTemporaryDir);
    m_project.reset(new TestProject(m_dir->filePath("p")));
}

void TstHtmlTemplateDocument::writes()
{
    HtmlTemplateDocument d(m_project, m_dir->filePath("out/index.html"));
    d.write("a");
    d.writeln("");
    d.writeEncoded("<b>");
    d.writelnEncoded("<ä>", true);
    // The empty writeln adds just a line feed. writeEncoded replaces the brackets, while the true
    // in the last call keeps them and turns only ä, code 228, into a number.
    QCOMPARE(d.text, QStringLiteral("a\n&lt;b&gt;<&#228;>\n"));
}

void TstHtmlTemplateDocument::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("onlyUC");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("five named") << "\"&'<>" << false << "&quot;&amp;&apos;&lt;&gt;";
    // With onlyUC the markup characters pass through, so text that already holds tags survives.
    QTest::newRow("five kept onlyUC") << "\"&'<>" << true << "\"&'<>";
    QTest::newRow("228") << QString(QChar(228)) << false << "&#228;";
    QTest::newRow("228 onlyUC") << QString(QChar(228)) << true << "&#228;";
    QTest::newRow("ascii kept") << "a/b=c;\t" << false << "a/b=c;\t";
    // The character takes two UTF-16 units in a QString, but has to give one number, 0x1F600 =
    // 128512, and not one for each unit.
    QTest::newRow("astral") << QString::fromUcs4(U"\U0001F600") << false << "&#128512;";
}

void TstHtmlTemplateDocument::encode()
{
    QFETCH(QString, text);
    QFETCH(bool, onlyUC);
    QFETCH(QString, encoded);
    HtmlTemplateDocument d(m_project, QString());
    QCOMPARE(d.encode(text, onlyUC), encoded);
}

void TstHtmlTemplateDocument::encodeUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("utf8");
    QTest::newRow("blank") << "a b"
                           << "a%20b"
                           << "a%20b";
    // encodeUrl writes the character code as one byte in lower-case hexadecimal, 233 = e9;
    // encodeUrlUtf8 writes the two UTF-8 bytes in upper case.
    QTest::newRow("233") << QString(QChar(233)) << "%e9"
                         << "%C3%A9";
    QTest::newRow("slash kept") << "x/y.jpg"
                                << "x/y.jpg"
                                << "x/y.jpg";
    // A code above 255 does not fit into two hexadecimal digits, so encodeUrl leaves the character
    // alone, while UTF-8 gives three bytes.
    QTest::newRow("above 255") << QString(QChar(0x263A)) << QString(QChar(0x263A)) << "%E2%98%BA";
    // Apart from the case of the digits the two differ at the tilde, which only encodeUrl
    // replaces.
    QTest::newRow("reserved") << "#$%&'+,:;<=>?@[]^`{|}~"
                              << "%23%24%25%26%27%2b%2c%3a%3b%3c%3d%3e%3f%40%5b%5d%5e%60%7b%7c%7d%7e"
                              << "%23%24%25%26%27%2B%2C%3A%3B%3C%3D%3E%3F%40%5B%5D%5E%60%7B%7C%7D~";
    // Here it is the other way round: encodeUrl keeps the exclamation mark, double quote, brackets
    // and asterisk, and encodeUrlUtf8 replaces them.
    QTest::newRow("kept") << "!\"()*-._"
                          << "!\"()*-._"
                          << "%21%22%28%29%2A-._";
}

void TstHtmlTemplateDocument::encodeUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    QFETCH(QString, utf8);
    HtmlTemplateDocument d(m_project, QString());
    QCOMPARE(d.encodeUrl(text), url);
    QCOMPARE(d.encodeUrlUtf8(text), utf8);
}

void TstHtmlTemplateDocument::files()
{
    HtmlTemplateDocument d(m_project, QString());
    // Without a target the file name is used, so this entry is a.js.
    d.addfile("/some/dir/a.js");
    d.createfile("b.txt", "one");
    d.addfile("/x/c.css", "css/c.css", true);
    // A target occurs once in the list: this call and the next replace the entries of the same
    // name, whether these held a path or bytes.
    d.createutf8file("a.js", "replaced");
    d.addfile("/y/b.txt", "b.txt");
    QCOMPARE(targets(d), (QStringList{ "a.js=replaced", "b.txt=/y/b.txt", "css/c.css=/x/c.css" }));
    QVERIFY(d.files.at(2).process);
    d.removefile("missing");
    // Target names are compared with regard to case, and a name that is not found is ignored, so
    // all three entries stay.
    d.removefile("B.TXT");
    QCOMPARE(d.files.size(), 3);
    d.removefile("b.txt");
    QCOMPARE(targets(d), (QStringList{ "a.js=replaced", "css/c.css=/x/c.css" }));
    d.createutf8file("u.txt", QStringLiteral("ä"));
    QCOMPARE(d.files.last().data, QByteArray("\xc3\xa4"));
}

void TstHtmlTemplateDocument::previewImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QByteArray>("format");
    // -1 is no real quality; it tells the test to call addPreviewImage without that argument.
    QTest::newRow("jpg default quality") << "preview.jpg" << -1 << QByteArray("jpeg");
    // The format follows from the extension in either case, while the target keeps its folder and
    // spelling.
    QTest::newRow("png") << "thumbs/preview.PNG" << 50 << QByteArray("png");
    QTest::newRow("webp") << "preview.webp" << 50 << QByteArray("webp");
}

void TstHtmlTemplateDocument::previewImage()
{
    QFETCH(QString, name);
    QFETCH(int, quality);
    QFETCH(QByteArray, format);
    HtmlTemplateDocument d(m_project, QString());
    const QVariantMap size =
        quality < 0 ? d.addPreviewImage(name, 400, 400) : d.addPreviewImage(name, 400, 400, quality);
    // The picture is 400 by 300 although 400 by 400 was asked for: the map reports the real size,
    // which the reader confirms below.
    QCOMPARE(size.value("width").toInt(), 400);
    QCOMPARE(size.value("height").toInt(), 300);
    QCOMPARE(d.files.size(), 1);
    QCOMPARE(d.files.first().dst, name);
    QBuffer buffer(&d.files.first().data);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), QSize(400, 300));
    if (quality < 0) {
        // Quality 90 by default: the same image written at 90 gives the same bytes.
        HtmlTemplateDocument e(m_project, QString());
        e.addPreviewImage(name, 400, 400, 90);
        QCOMPARE(e.files.first().data, d.files.first().data);
    }

    // A format that cannot be written adds no file and says so; the picture is made once for both.
    const int rendered = m_project->previewRenders;
    const QVariantMap unwritable = d.addPreviewImage("preview.nosuchformat", 400, 400, 50);
    QCOMPARE(unwritable.value("width").toInt(), 0);
    QCOMPARE(unwritable.value("height").toInt(), 0);
    QCOMPARE(d.files.size(), 1);
    QCOMPARE(m_project->previewRenders, rendered);

    // Now the project has no picture. Unlike an unwritable format this still adds an entry, with
    // no bytes and a width of 0.
    m_project->previewSize = QSize();
    HtmlTemplateDocument empty(m_project, QString());
    const QVariantMap none = empty.addPreviewImage("p.jpg", 100, 100);
    QCOMPARE(none.value("width").toInt(), 0);
    QVERIFY(empty.files.first().data.isEmpty());

    // With the output's background given, a project without a picture gets a plain one of it.
    HtmlTemplateDocument plain(m_project, QString());
    plain.previewBackground = QColor("#336699");
    const QVariantMap made = plain.addPreviewImage("p.jpg", 120, 90, 90);
    QCOMPARE(made.value("width").toInt(), 120);
    QCOMPARE(made.value("height").toInt(), 90);
    const QImage picture = QImage::fromData(plain.files.first().data, "JPG");
    QCOMPARE(picture.size(), QSize(120, 90));
    // Two opposite corners and the middle. JPEG is lossy, so each channel may be off by up to 3.
    for (const QPoint &at : { QPoint(0, 0), QPoint(60, 45), QPoint(119, 89) }) {
        const QColor c = picture.pixelColor(at);
        QVERIFY2(qAbs(c.red() - 0x33) < 4 && qAbs(c.green() - 0x66) < 4 && qAbs(c.blue() - 0x99) < 4,
                 qPrintable(c.name()));
    }
}

void TstHtmlTemplateDocument::previewJpegOptimized()
{
    // Optimized Huffman tables: fewer bytes than the plain writer at the same quality, the same pixels.
    const QImage picture = TestProject::detailedPicture(400, 300);
    const QByteArray lean = HtmlTemplateDocument::encodePreview(picture, "JPG", 80);
    QByteArray plain;
    QBuffer buffer(&plain);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(80);
    QVERIFY(writer.write(picture));
    // Asks for a saving of more than 3 percent, so a chance difference of a few bytes does not
    // pass.
    QVERIFY2(lean.size() < plain.size() * 0.97,
             qPrintable(QStringLiteral("%1 of %2").arg(lean.size()).arg(plain.size())));
    // Huffman coding loses nothing, so other tables change the size but not the decoded pixels.
    QCOMPARE(QImage::fromData(lean), QImage::fromData(plain));
    QVERIFY(HtmlTemplateDocument::encodePreview(picture, "NOSUCHFORMAT", 80).isEmpty());
}

void TstHtmlTemplateDocument::zipOutput()
{
    HtmlTemplateDocument d(m_project, QString());
    QVERIFY(!d.zipOutput);
    d.zipoutput("");
    QVERIFY(d.zipOutput);
    // An empty name switches zip output on without setting a document name.
    QVERIFY(d.documentName.isEmpty());
    d.zipoutput("index.html");
    QCOMPARE(d.documentName, QStringLiteral("index.html"));
}

void TstHtmlTemplateDocument::alert()
{
    QStringList shown;
    ZvExportMessages::setHandler([&](ZvExportMessages::Kind kind, const QString &title, const QString &text) {
        QCOMPARE(kind, ZvExportMessages::Kind::Information);
        shown << title + ':' + text;
    });
    HtmlTemplateDocument d(m_project, QString());
    d.alert("Hello");
    // The handler refers to the local list and must not outlive it; the case below also needs it
    // gone.
    ZvExportMessages::setHandler({});
    QCOMPARE(shown, QStringList{ "HTML:Hello" });
    // Without a handler (a batch run) the text goes to the log only.
    QTest::ignoreMessage(QtInfoMsg, "HTML: logged");
    d.alert("logged");
}

void TstHtmlTemplateDocument::fileNames()
{
    m_project->variables.insert("name", "obj");
    HtmlTemplateDocument d(m_project, m_dir->filePath("out/sub/index.html"));
    // Project names start from the project's folder p, output names from out/sub, where the page
    // lies, so ../object.xml becomes out/object.xml.
    QCOMPARE(d.expandFilename("media/$(name).jpg"), m_dir->filePath("p/media/obj.jpg"));
    QCOMPARE(d.relativeFilename(m_dir->filePath("p/media/a.jpg")), QStringLiteral("media/a.jpg"));
    QCOMPARE(d.expandOutputFilename("../object.xml"), m_dir->filePath("out/object.xml"));
    QCOMPARE(d.relativeOutputFilename(m_dir->filePath("out/object.xml")), QStringLiteral("../object.xml"));
    QCOMPARE(d.expandVariables("$(name)!"), QStringLiteral("obj!"));
}

void TstHtmlTemplateDocument::projectGone()
{
    HtmlTemplateDocument d(m_project, QString());
    m_project.reset();
    // Without a project the names come back as given, variables unexpanded.
    QCOMPARE(d.expandFilename("a/$(x)"), QStringLiteral("a/$(x)"));
    QCOMPARE(d.relativeFilename("/a/b"), QStringLiteral("/a/b"));
    QCOMPARE(d.expandVariables("$(x)"), QStringLiteral("$(x)"));
    // -1 tells a missing project from a picture that could not be made, which gives 0.
    QCOMPARE(d.addPreviewImage("p.jpg", 10, 10).value("width").toInt(), -1);
    QVERIFY(d.files.isEmpty());
}

// Reading and writing a QImage needs no GUI application, so a core application is enough.
QTEST_GUILESS_MAIN(TstHtmlTemplateDocument)
#include "tst_htmltemplatedocument.moc"
