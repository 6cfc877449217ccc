/*
 * Checks how the player script is put together from its source: a framed banner, then the script's
 * lines with the version marker filled in and the about box marker switched if asked. The text
 * rules are tested on strings through banner() and scriptLines(), and write() is then run on files
 * in a temporary folder. Both ways use the fixed build details from info(), so expected texts such
 * as "4.1.0/r77" can be spelled out. The last test runs the script built into the program, to
 * prove that it still carries the markers the replacement looks for.
 */
#include "output/zvplayerscript.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstZvPlayerScript : public QObject
{
    Q_OBJECT
private slots:
    void bannerIsFramed();
    void scriptLines_data();
    void scriptLines();
    void writesBannerThenScriptAsUtf8();
    void unreadableSourceIsReported();
    void failedWriteIsReported();
    void builtInPlayerIsAsciiWithMarkers();

private:
    // Fixed values, so no expectation depends on the real build. The version line combines version
    // and revision: "4.1.0" and "r77" give "4.1.0/r77".
    static ZvPlayerScript::Info info(bool hide = false)
    {
        ZvPlayerScript::Info i;
        i.appNameVersion = QStringLiteral("Rundivo 4.1");
        i.version = QStringLiteral("4.1.0");
        i.revision = QStringLiteral("r77");
        i.buildDate = QStringLiteral("Dec 16 2026");
        i.hideAboutBox = hide;
        return i;
    }
};

void TstZvPlayerScript::bannerIsFramed()
{
    const QStringList b = ZvPlayerScript::banner(info());
    QCOMPARE(b.size(), 6);
    QCOMPARE(b.at(0), QString(70, QLatin1Char('/')));
    QCOMPARE(b.at(3), QString(70, QLatin1Char('/')));
    // The text between the slashes is padded so that the closing " //" ends exactly at the frame's
    // width of 70.
    QCOMPARE(b.at(1).size(), 70);
    QVERIFY(b.at(1).startsWith(QStringLiteral("// Rundivo 4.1/r77 Object Player ")));
    QVERIFY(b.at(1).endsWith(QStringLiteral(" //")));
    QCOMPARE(b.at(2).size(), 70);
    QVERIFY(b.at(2).contains(QStringLiteral("2026")));
    // Two empty entries end the list. Joined with line breaks they give one blank line, and the
    // script starts where the last entry stands.
    QCOMPARE(b.at(4), QString());
    QCOMPARE(b.at(5), QString());

    // A name longer than the frame is not cut.
    ZvPlayerScript::Info longName = info();
    // With 80 characters the name alone is wider than the frame of 70; the line then grows past
    // it.
    longName.appNameVersion = QString(80, QLatin1Char('x'));
    QVERIFY(ZvPlayerScript::banner(longName).at(1).contains(QString(80, QLatin1Char('x'))));
}

// A line is dropped only when "//" stands in its first column. Indented comments, comments after
// code and empty lines stay, including the empty last one after a final line break.
void TstZvPlayerScript::scriptLines_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comment line dropped") << "a\n// gone\nb" << false << "a\nb";
    QTest::newRow("indented comment kept") << "a\n  // kept\nb" << false << "a\n  // kept\nb";
    QTest::newRow("code with comment kept") << "x=1; // c" << false << "x=1; // c";
    QTest::newRow("empty lines kept") << "a\n\n\nb\n" << false << "a\n\n\nb\n";
    QTest::newRow("version") << "v='Rundivo-version-###';" << false << "v='4.1.0/r77';";
    QTest::newRow("about shown") << "t='<<L>>About';" << false << "t='<<L>>About';";
    // Hiding the about box swaps "<<L>>" for "<<U>>" at both places in the line, not just the
    // first.
    QTest::newRow("about hidden") << "t='<<L>>About <<L>>';" << true << "t='<<U>>About <<U>>';";
}

void TstZvPlayerScript::scriptLines()
{
    QFETCH(QString, source);
    QFETCH(bool, hide);
    QFETCH(QString, expected);
    QCOMPARE(ZvPlayerScript::scriptLines(source, info(hide)).join(QLatin1Char('\n')), expected);
}

void TstZvPlayerScript::writesBannerThenScriptAsUtf8()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src.js"));
    QFile src(source);
    QVERIFY(src.open(QIODevice::WriteOnly));
    // The two characters outside ASCII show whether reading and writing both use UTF-8. The text
    // has no final line break, which the line count below relies on.
    src.write(QStringLiteral("// header\nvar s = '\u00e9\u4e2d';\nvar v = 'Rundivo-version-###';").toUtf8());
    // Closing flushes the buffer; otherwise write() could read an incomplete source.
    src.close();

    // Neither "out" nor "sub" exists, so write() has to make the folders as well.
    const QString target = dir.filePath(QStringLiteral("out/sub/rundivo_player.js"));
    QVERIFY(ZvPlayerScript::write(source, target, info()).ok());
    QFile out(target);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(out.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Four framed lines, one blank and two of script make 7; the "// header" line is gone.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.at(0), QString(70, QLatin1Char('/')));
    QCOMPARE(lines.at(3), QString(70, QLatin1Char('/')));
    QCOMPARE(lines.at(4), QString());
    QCOMPARE(lines.at(5), QStringLiteral("var s = '\u00e9\u4e2d';"));
    QCOMPARE(lines.at(6), QStringLiteral("var v = '4.1.0/r77';"));
}

// A source that cannot be read must leave no target behind, not even one with just the banner.
void TstZvPlayerScript::unreadableSourceIsReported()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nothere.js"));
    const QString target = dir.filePath(QStringLiteral("rundivo_player.js"));
    const ZvResult<> written = ZvPlayerScript::write(missing, target, info());
    QVERIFY(!written);
    QCOMPARE(written.error(), QStringLiteral("Can not read from file '%1'").arg(missing));
    QVERIFY(!QFile::exists(target));
}

void TstZvPlayerScript::failedWriteIsReported()
{
    QTemporaryDir dir;
    // A folder standing where the file should be cannot be replaced, also for root.
    const QString target = dir.filePath(QStringLiteral("rundivo_player.js"));
    // The inner folder keeps the target from being empty, so it cannot simply be removed to make
    // room.
    QVERIFY(QDir().mkpath(target + QStringLiteral("/inner")));
    const ZvResult<> written = ZvPlayerScript::write(ZvPlayerScript::defaultSource(), target, info());
    QVERIFY(!written);
    QCOMPARE(written.error(), QStringLiteral("A folder has that name: could not write %1").arg(target));
}

void TstZvPlayerScript::builtInPlayerIsAsciiWithMarkers()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("rundivo_player.js"));
    QVERIFY(ZvPlayerScript::write(ZvPlayerScript::defaultSource(), target, info()).ok());
    QFile src(QStringLiteral(":resources/rundivo_player_gc.js"));
    QVERIFY(src.open(QIODevice::ReadOnly));
    const QByteArray bytes = src.readAll();
    // The cast matters: where char is signed, a byte of 128 or more is negative and would pass a
    // plain comparison.
    for (const char c : bytes)
        QVERIFY2(static_cast<unsigned char>(c) < 128, "the player source must be ASCII");
    // Were a marker lost from the source, the replacement would find nothing and the script would
    // go out without its version.
    QVERIFY(bytes.contains("Rundivo-version-###"));
    QVERIFY(bytes.contains("<<L>>"));

    QFile out(target);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray written = out.readAll();
    QVERIFY(!written.contains("Rundivo-version-###"));
    QVERIFY(written.contains("4.1.0/r77"));
    QVERIFY(written.contains("rundivoPlayer"));

    const QString hidden = dir.filePath(QStringLiteral("hidden.js"));
    QVERIFY(ZvPlayerScript::write(ZvPlayerScript::defaultSource(), hidden, info(true)).ok());
    QFile h(hidden);
    QVERIFY(h.open(QIODevice::ReadOnly));
    const QByteArray hiddenText = h.readAll();
    QVERIFY(hiddenText.contains("<<U>>"));
    QVERIFY(!hiddenText.contains("<<L>>"));
}

// No window system is needed: the tests work on text and files alone.
QTEST_GUILESS_MAIN(TstZvPlayerScript)
#include "tst_zvplayerscript.moc"
