#include "startup/rundivobatch.h"

#include <QtTest>

class TstRundivoBatch : public QObject
{
    Q_OBJECT
private slots:
    void terminalText_data();
    void terminalText();
};

void TstRundivoBatch::terminalText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Saved 12 views."
                           << "Saved 12 views.";
    QTest::newRow("letters beyond ASCII")
        << QStringLiteral("Grüße, 東京 \u20ac") << QStringLiteral("Grüße, 東京 \u20ac");
    QTest::newRow("lines and tabs") << "a\tb\nc"
                                    << "a\tb\nc";
    // A title, a cleared screen and a bell, as a hostile template would send them.
    QTest::newRow("title and clear") << QStringLiteral("X\u001b]0;TITLE\u0007\u001b[2J")
                                     << "X\\x1b]0;TITLE\\x07\\x1b[2J";
    QTest::newRow("nul ends no line") << QString::fromUtf16(u"a\0b", 3) << "a\\x00b";
    QTest::newRow("carriage return") << "shown\rhidden"
                                     << "shown\\x0dhidden";
    QTest::newRow("delete and C1 controls") << QStringLiteral("a\u007f\u009b2Jb") << "a\\x7f\\x9b2Jb";
    QTest::newRow("backslash stays") << "C:\\x1b"
                                     << "C:\\x1b";
}

// What a template says reaches the terminal as text: no control character acts on it.
void TstRundivoBatch::terminalText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(RundivoBatch::terminalText(text), shown);
}

QTEST_GUILESS_MAIN(TstRundivoBatch)
#include "tst_rundivobatch.moc"
