/*
 * Pins down how PO text is escaped, parsed and written, and checks the written template against
 * the gettext tools. The data-driven tests feed small strings to escapePo(), descapePo(),
 * parsePoText() and getLanguageFromPOFile(). The template tests build a POT file in memory with
 * writeTemplate(), compare it byte for byte, read it back with the parser and pass it through
 * msgfmt, msgcat and msginit. Both the round trip and the template tests draw on the same sample
 * texts.
 */
#include "export/gui/zvtranslationsgenerator.h"
#include "export/translations/zvpofile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using PhraseMap = ZvPhraseMap;

namespace {

// Runs a gettext tool; returns its exit code, standard error in *err.
int runTool(const QString &program, const QStringList &args, const QString &dir, QString *err = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    // A program that cannot be started also ends up here, as does one still running after 20
    // seconds. *err is left untouched then.
    if (!p.waitForFinished(20000))
        return -1;
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    // A crashed process has no meaningful exit code, so it gives -1 too and can't pass for a
    // success of 0.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file gives a null string, which parses to an empty map, so the callers' checks
    // on the texts fail.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return decodePoBytes(f.readAll());
}

// The texts a real project hands to translators.
const QStringList &sampleTexts()
{
    // Keep the texts distinct and non-empty: the tests compare the size of a parsed map with the
    // size of this list, and duplicates would share one key while an empty text gets no entry.
    static const QStringList texts = {
        QStringLiteral("Title"),
        QStringLiteral("A \"quoted\" word"),
        QStringLiteral("It's the user's hotspot"),
        QStringLiteral("Column\tTab"),
        QStringLiteral("Line one\nLine two\r\nLine three"),
        QStringLiteral("Größe äöü ß – 日本語"),
        QStringLiteral("Back\\slash"),
        QStringLiteral("media/clip.mp4"),
    };
    return texts;
}

// Builds a whole template in memory. texts and contexts are parallel lists: the context at an
// index belongs to the text at the same index.
QByteArray writeTemplate(const QString &language, const QStringList &texts, const QStringList &contexts)
{
    ZvTranslationsGenerator gen;
    gen.entryTexts = texts;
    gen.entryContexts = contexts;
    QByteArray bytes;
    QTextStream out(&bytes);
    gen.writePotHeader(out, language);
    gen.writePotFile(out);
    // QTextStream buffers its output, so without the flush the returned bytes could lack the end
    // of the template.
    out.flush();
    return bytes;
}

} // namespace

class TstZvPoFile : public QObject
{
    Q_OBJECT
private slots:
    void escape_data();
    void escape();
    void descape_data();
    void descape();
    void roundTrip();
    void parse_data();
    void parse();
    void language_data();
    void language();
    void decode();
    void templateLines();
    void templateReadsBack();
    void peersAcceptTemplate();
};

void TstZvPoFile::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("plain") << QStringLiteral("Hello") << QByteArray("Hello");
    // Tab, newline, carriage return, double quote and backslash each turn into a backslash and one
    // more character.
    QTest::newRow("six") << QStringLiteral("a\tb\nc\rd\"e\\f") << QByteArray("a\\tb\\nc\\rd\\\"e\\\\f");
    QTest::newRow("apostrophe bare") << QStringLiteral("it's") << QByteArray("it's");
    // Non-ASCII text is written as raw UTF-8 bytes, not as octal escapes, which fits the charset
    // named in the template header.
    QTest::newRow("non-ascii utf8") << QStringLiteral("ä日") << QByteArray("\xc3\xa4\xe6\x97\xa5");
    // Byte 1 has no short escape and passes through. The literal is split because \x takes in all
    // hex digits that follow, and the letter b is one of them.
    QTest::newRow("other control kept") << QStringLiteral("a\x01"
                                                          "b")
                                        << QByteArray("a\x01"
                                                      "b");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TstZvPoFile::escape()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(escapePo(text), escaped);
}

void TstZvPoFile::descape_data()
{
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::newRow("n r t") << QStringLiteral("a\\nb\\rc\\td") << QStringLiteral("a\nb\rc\td");
    QTest::newRow("quotes") << QStringLiteral("\\\"x\\'") << QStringLiteral("\"x'");
    QTest::newRow("backslash") << QStringLiteral("a\\\\b") << QStringLiteral("a\\b");
    // The backslash before an unknown letter is dropped and the letter stays, so \a gives the
    // letter a and not the bell character.
    QTest::newRow("unknown letter") << QStringLiteral("\\q\\a") << QStringLiteral("qa");
    // Octal 101 would be the letter A; here just the backslash goes and the three digits remain.
    QTest::newRow("octal not decoded") << QStringLiteral("\\101") << QStringLiteral("101");
    // A backslash with nothing after it has nothing to escape and is kept.
    QTest::newRow("lone trailing backslash") << QStringLiteral("end\\") << QStringLiteral("end\\");
    QTest::newRow("only backslash") << QStringLiteral("\\") << QStringLiteral("\\");
    // Of three backslashes the first two make one and the third is a lone trailing one, so two
    // remain.
    QTest::newRow("escaped then trailing") << QStringLiteral("\\\\\\") << QStringLiteral("\\\\");
    QTest::newRow("empty") << QString() << QString();
}

void TstZvPoFile::descape()
{
    QFETCH(QString, quoted);
    QFETCH(QString, text);
    QCOMPARE(descapePo(quoted), text);
}

void TstZvPoFile::roundTrip()
{
    // escapePo() returns UTF-8 bytes while descapePo() takes a QString, hence the conversion
    // between them.
    for (const QString &text : sampleTexts())
        QCOMPARE(descapePo(QString::fromUtf8(escapePo(text))), text);
}

void TstZvPoFile::parse_data()
{
    QTest::addColumn<QString>("po");
    QTest::addColumn<PhraseMap>("expected");

    QTest::newRow("empty") << QString() << PhraseMap();
    // The header is the entry with an empty msgid. It gets no key in the map, so callers can take
    // the map's size as the number of texts.
    QTest::newRow("header not stored")
        << QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\nmsgid \"A\"\nmsgstr \"B\"\n")
        << PhraseMap{ { "A", "B" } };
    QTest::newRow("untranslated kept") << QStringLiteral("msgid \"A\"\nmsgstr \"\"\n") << PhraseMap{ { "A", "" } };
    // The first msgid line is empty just like the header's, so an entry can be judged only after
    // its continuation lines have been joined.
    QTest::newRow("continuations") << QStringLiteral(
                                          "msgid \"\"\n\"Hello \"\n\"World\"\nmsgstr \"\"\n\"Hallo \"\n\"Welt\"\n")
                                   << PhraseMap{ { "Hello World", "Hallo Welt" } };
    // A new msgid is enough to close the entry before it; a blank line is not required.
    QTest::newRow("no blank between entries")
        << QStringLiteral("msgid \"A\"\nmsgstr \"1\"\nmsgid \"B\"\nmsgstr \"2\"\n")
        << PhraseMap{ { "A", "1" }, { "B", "2" } };
    // The fuzzy flag does not keep a translation out, while lines starting with #~ are skipped
    // like comments.
    QTest::newRow("fuzzy read, obsolete ignored")
        << QStringLiteral("#, fuzzy\nmsgid \"A\"\nmsgstr \"1\"\n\n#~ msgid \"B\"\n#~ msgstr \"2\"\n")
        << PhraseMap{ { "A", "1" } };
    // The map is keyed by msgid alone, so the two contexts of A collide and the later value 2
    // replaces 1.
    QTest::newRow("context: last wins")
        << QStringLiteral("msgctxt \"x\"\nmsgid \"A\"\nmsgstr \"1\"\n\nmsgctxt \"y\"\nmsgid \"A\"\nmsgstr \"2\"\n")
        << PhraseMap{ { "A", "2" } };
    QTest::newRow("escaped q") << QStringLiteral("msgid \"\\q\"\nmsgstr \"x\"\n") << PhraseMap{ { "q", "x" } };
    // A comment does not close the open string, so "2" is still appended to "1" and gives 12.
    QTest::newRow("continuation after comment")
        << QStringLiteral("msgid \"A\"\nmsgstr \"1\"\n# note\n\"2\"\n") << PhraseMap{ { "A", "12" } };
    // msgstr[0] is not accepted as msgstr, so the entry never gets a translation and is left out
    // altogether.
    QTest::newRow("plural not read") << QStringLiteral(
                                            "msgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n")
                                     << PhraseMap();
    // Unlike an empty msgstr, which keeps the key with an empty value, a missing one drops the
    // entry.
    QTest::newRow("msgid without msgstr dropped")
        << QStringLiteral("msgid \"A\"\n\nmsgid \"B\"\nmsgstr \"2\"\n") << PhraseMap{ { "B", "2" } };
    QTest::newRow("apostrophe both forms")
        << QStringLiteral("msgid \"it's\"\nmsgstr \"c\\'est\"\n") << PhraseMap{ { "it's", "c'est" } };
    // The one quote character is both the first and the last of the value. It must not be stripped
    // twice; the result is an empty string.
    QTest::newRow("single quote char line") << QStringLiteral("msgid \"A\"\nmsgstr \"\n") << PhraseMap{ { "A", "" } };
    // A continuation has to start with the quote in the first column. The indented "2" is not
    // appended, so the value stays 1.
    QTest::newRow("indented line ends entry")
        << QStringLiteral("msgid \"A\"\nmsgstr \"1\"\n  \"2\"\n") << PhraseMap{ { "A", "1" } };
    // The last quote on the line closes the string even after a backslash. That leaves A and a
    // lone backslash, which descapePo() keeps.
    QTest::newRow("trailing backslash in string")
        << QStringLiteral("msgid \"A\\\"\nmsgstr \"x\"\n") << PhraseMap{ { "A\\", "x" } };
}

void TstZvPoFile::parse()
{
    QFETCH(QString, po);
    QFETCH(PhraseMap, expected);
    QCOMPARE(parsePoText(po), expected);
}

void TstZvPoFile::language_data()
{
    QTest::addColumn<QString>("po");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("language");
    // Inside the quotes the value is followed by a literal backslash and n, as in a PO file, not
    // by a real line break.
    const QString header = QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"%1\\n\"\n");
    QTest::newRow("field pt_BR") << header.arg("Language: pt_BR") << "x.po"
                                 << "pt-BR";
    QTest::newRow("field trimmed") << header.arg("Language:  de ") << "x.po"
                                   << "de";
    // Without a Language field the name is used: the folder is cut off and the underscore becomes
    // a hyphen.
    QTest::newRow("file fr_CA") << QString() << "/some/dir/fr_CA.po"
                                << "fr-CA";
    // Only the part before the first dot counts, so de.old gives de.
    QTest::newRow("file de.old.po") << QString() << "de.old.po"
                                    << "de";
    // A field that is present but empty falls back to the file name as well.
    QTest::newRow("empty value") << header.arg("Language: ") << "es.po"
                                 << "es";
    // This field's name ends in "Language: en", so a plain search for the field name would wrongly
    // give en.
    QTest::newRow("source language ignored") << header.arg("X-Source-Language: en") << "it.po"
                                             << "it";
    // The value has to end at a backslash. Here there is none, so de is not taken and the file
    // name decides.
    QTest::newRow("no backslash after field") << QStringLiteral("\"Language: de") << "nl.po"
                                              << "nl";
}

void TstZvPoFile::language()
{
    QFETCH(QString, po);
    QFETCH(QString, fileName);
    QFETCH(QString, language);
    QCOMPARE(getLanguageFromPOFile(po, fileName), language);
}

void TstZvPoFile::decode()
{
    // Both CRLF and a lone CR become LF, so the parser has one kind of line end to deal with.
    QCOMPARE(decodePoBytes("a\r\nb\rc\n"), QStringLiteral("a\nb\nc\n"));
    QCOMPARE(decodePoBytes("\xef\xbb\xbf"
                           "\xc3\xa4"),
             QStringLiteral("ä"));
    // The lengths are given because the text holds zero bytes, at which a plain C string would
    // end. FF FE is the byte order mark of little-endian UTF-16.
    QByteArray utf16("\xff\xfe", 2);
    utf16 += QByteArray("m\0s\0", 4);
    QCOMPARE(decodePoBytes(utf16), QStringLiteral("ms"));
}

void TstZvPoFile::templateLines()
{
    // The empty second text is left out together with its context, so It's "x" still gets "Skin|"
    // and not "skip".
    const QByteArray pot =
        writeTemplate(QStringLiteral("de"), { QStringLiteral("One"), QString(), QStringLiteral("It's \"x\"") },
                      { QStringLiteral("Title|Hotspot"), QStringLiteral("skip"), QStringLiteral("Skin|") });
    // A context is split at the bar into one "#. " line per part; "Skin|" has an empty second part
    // and still yields two lines.
    const QByteArray expected = "#, fuzzy\n"
                                "msgid \"\"\n"
                                "msgstr \"\"\n"
                                "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                "\"X-Source-Language: de\"\n"
                                "\n"
                                "#. Title\n"
                                "#. Hotspot\n"
                                "msgid \"One\"\n"
                                "msgstr \"\"\n"
                                "\n"
                                "#. Skin\n"
                                "#. \n"
                                "msgid \"It's \\\"x\\\"\"\n"
                                "msgstr \"\"\n"
                                "\n";
    QCOMPARE(pot, expected);
    // Without a known language the header keeps only the charset.
    QVERIFY(!writeTemplate(QString(), {}, {}).contains("X-Source-Language"));
}

void TstZvPoFile::templateReadsBack()
{
    QStringList contexts;
    for (int i = 0; i < sampleTexts().size(); ++i)
        contexts << QStringLiteral("Context %1").arg(i);
    const PhraseMap read = parsePoText(QString::fromUtf8(writeTemplate("de", sampleTexts(), contexts)));
    QCOMPARE(read.size(), sampleTexts().size());
    // The default value tells a lost text from one that is there with an empty translation.
    for (const QString &text : sampleTexts())
        QCOMPARE(read.value(text, QStringLiteral("missing")), QString());
}

void TstZvPoFile::peersAcceptTemplate()
{
    const QString msgfmt = QStandardPaths::findExecutable("msgfmt");
    const QString msginit = QStandardPaths::findExecutable("msginit");
    const QString msgcat = QStandardPaths::findExecutable("msgcat");
    // Missing tools fail the test instead of skipping it, so the template can't go unchecked
    // unnoticed.
    QVERIFY2(!msgfmt.isEmpty() && !msginit.isEmpty() && !msgcat.isEmpty(),
             "gettext tools are missing: scripts/install-deps installs it");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList contexts;
    for (int i = 0; i < sampleTexts().size(); ++i)
        contexts << QStringLiteral("Hotspot %1|Title").arg(i);
    {
        // The inner scope closes the file, which writes out its buffer before the tools read it.
        QFile f(dir.filePath("project.pot"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(writeTemplate("en", sampleTexts(), contexts));
    }

    QString err;
    // The plain file name works because runTool() makes the temporary folder the working
    // directory. The compiled output is thrown away, as only the checks of -c matter.
    QCOMPARE(runTool(msgfmt, { "-c", "-o", "/dev/null", "project.pot" }, dir.path(), &err), 0);
    QVERIFY2(!err.contains("error"), qPrintable(err));

    // msgcat rewrites the template; every text survives, non-ASCII included.
    QCOMPARE(runTool(msgcat, { "-o", "cat.pot", "project.pot" }, dir.path(), &err), 0);
    const PhraseMap catted = parsePoText(readAll(dir.filePath("cat.pot")));
    for (const QString &text : sampleTexts())
        QVERIFY2(catted.contains(text), qPrintable(text));

    // A translator's catalogue made by msginit reads back with its language.
    QCOMPARE(
        runTool(msginit, { "--no-translator", "-l", "pt_BR", "-i", "project.pot", "-o", "pt_BR.po" }, dir.path(), &err),
        0);
    const QString po = readAll(dir.filePath("pt_BR.po"));
    QCOMPARE(getLanguageFromPOFile(po, "pt_BR.po"), QStringLiteral("pt-BR"));
    const PhraseMap translated = parsePoText(po);
    // Equal sizes show that the header msginit fills in was not counted as a text.
    QCOMPARE(translated.size(), sampleTexts().size());
    for (const QString &text : sampleTexts())
        QVERIFY2(translated.contains(text), qPrintable(text));
}

QTEST_GUILESS_MAIN(TstZvPoFile)
#include "tst_zvpofile.moc"
