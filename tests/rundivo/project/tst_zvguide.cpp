// The guide record: pixel and percent positions, the one-line text form and
// the list form in which the global guides are stored.
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvguide.h"

#include <QLocale>
#include <QtTest>

// In the data tables unit 0 stands for pixels and 1 for percent. Pixel positions count from the
// centre, so they are negative on one side.
class TestZvGuide : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pixelPosition_data();
    void pixelPosition();
    void setPosition_data();
    void setPosition();
    void toText_data();
    void toText();
    void fromText_data();
    void fromText();
    void listForm();
};

// The text form names its units with the words "pixels" and "percent", which the keyword maps
// hold, so they are filled before any guide is written or read.
void TestZvGuide::initTestCase() { initObjectConfigMaps(); }

void TestZvGuide::pixelPosition_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pixel");
    // 50 % is the centre for every positive size; 0 % is -(size / 2); 100 % is size - size / 2.
    for (int size : { 1, 2, 7, 100, 1001, 6000 }) {
        // The half is an integer division, so odd sizes are uneven: for 7 the ends are -3 and 4,
        // and 50 % gives 3.5, cut to 3, minus 3 = 0. The doubled percent sign is needed because
        // addRow formats like printf.
        QTest::addRow("50%% of %d", size) << 1 << 50.0 << size << 0;
        QTest::addRow("0%% of %d", size) << 1 << 0.0 << size << -(size / 2);
        QTest::addRow("100%% of %d", size) << 1 << 100.0 << size << size - size / 2;
    }
    // 25 % of 7 is 1.75, which is cut to 1 before the half, 3, is taken off: the result is -2.
    // Rounding would give -1.
    QTest::newRow("25% of 7 truncates") << 1 << 25.0 << 7 << 1 - 3;
    // The fraction is dropped, so -120.7 becomes -120. Rounding down would give -121.
    QTest::newRow("pixels truncate toward zero") << 0 << -120.7 << 500 << -120;
    // 33 lies well outside a 10 pixel image, whose half is 5. Pixel guides are not clamped to the
    // image.
    QTest::newRow("pixels ignore the size") << 0 << 33.9 << 10 << 33;
}

void TestZvGuide::pixelPosition()
{
    QFETCH(int, unit);
    QFETCH(double, position);
    QFETCH(int, size);
    ZvGuide g;
    g.unit = ObjectGuideUnit(unit);
    g.position = position;
    QFETCH(int, pixel);
    QCOMPARE(g.getPixelPosition(size), pixel);
}

void TestZvGuide::setPosition_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("pixel");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("position");
    // The inverse also uses the integer half: (0 + 3) / 7 is about 42.86 %, not 50 %. Since 50 %
    // of 7 also gives pixel 0, going from percent to pixels and back need not return the same
    // percentage.
    QTest::newRow("percent centre") << 1 << 0 << 7 << 3.0 / 7.0 * 100.0;
    QTest::newRow("percent left edge") << 1 << -50 << 100 << 0.0;
    QTest::newRow("percent right edge") << 1 << 50 << 100 << 100.0;
    QTest::newRow("pixels") << 0 << -120 << 100 << -120.0;
}

void TestZvGuide::setPosition()
{
    QFETCH(int, unit);
    QFETCH(int, pixel);
    QFETCH(int, size);
    QFETCH(double, position);
    ZvGuide g;
    // The unit has to be set before setPosition, because it decides whether the pixel is stored as
    // it is or turned into a percentage of the size.
    g.unit = ObjectGuideUnit(unit);
    g.setPosition(pixel, size);
    // QCOMPARE allows doubles a small relative error. With an expected 0.0 that tolerance
    // vanishes, so the left edge has to come out as exactly zero.
    QCOMPARE(g.position, position);
}

// The fields are id, orientation, position, unit, mirrored and locked. Orientation is 1 for
// horizontal and 0 for vertical, which is not the numeric value of Qt::Vertical (2), so the enum
// cannot be written directly.
void TestZvGuide::toText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("global");
    QTest::addColumn<QString>("text");
    QTest::newRow("pixel guide at -120") << "C" << int(Qt::Vertical) << -120.0 << 0 << false << false << false
                                         << "g/0/-120.00/pixels/0/0";
    // A number formatted with the German locale would have a decimal comma, and the text would
    // then depend on the user's settings.
    QTest::newRow("German locale keeps the point")
        << "de_DE" << int(Qt::Horizontal) << -120.0 << 0 << true << false << false << "g/1/-120.00/pixels/1/0";
    QTest::newRow("percent, rounded to two decimals")
        << "de_DE" << int(Qt::Horizontal) << 33.3333 << 1 << false << true << true << "g/1/33.33/percent/0/1";
}

void TestZvGuide::toText()
{
    QFETCH(QString, locale);
    QFETCH(int, orientation);
    QFETCH(double, position);
    QFETCH(int, unit);
    QFETCH(bool, mirrored);
    QFETCH(bool, locked);
    QFETCH(bool, global);
    QFETCH(QString, text);
    // A default-constructed QLocale holds the current default. It is put back before the first
    // QCOMPARE, since a failed comparison returns at once and would leave the changed locale to
    // later slots.
    const QLocale saved;
    QLocale::setDefault(QLocale(locale));
    ZvGuide g;
    g.id = QStringLiteral("g");
    g.orientation = Qt::Orientation(orientation);
    g.position = position;
    g.unit = ObjectGuideUnit(unit);
    g.mirrored = mirrored;
    g.locked = locked;
    g.global = global; // never written
    const QString written = g.toString();
    QLocale::setDefault(saved);
    QCOMPARE(written, text);

    ZvGuide back;
    back.fromString(written);
    QCOMPARE(back.id, g.id);
    QCOMPARE(back.orientation, g.orientation);
    // The text keeps two decimals, so the original cannot be expected back: 33.3333 returns as
    // 33.33. The expected value goes through the same rounding.
    QCOMPARE(back.position, QString::number(position, 'f', 2).toDouble());
    QCOMPARE(back.unit, g.unit);
    QCOMPARE(back.mirrored, mirrored);
    QCOMPARE(back.locked, locked);
    QVERIFY(back.global); // a text always stands for a global guide
}

void TestZvGuide::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<bool>("locked");
    // Unit words match by exact case, and a word that is not recognised falls back to pixels.
    QTest::newRow("Percent with a capital reads as pixels")
        << "a/1/12.50/Percent/0/0"
        << "a" << int(Qt::Horizontal) << 12.5 << 0 << false << false;
    QTest::newRow("percent") << "a/1/12.50/percent/1/1"
                             << "a" << int(Qt::Horizontal) << 12.5 << 1 << true << true;
    // A position that cannot be parsed becomes 0 and the other fields are still read, so a damaged
    // number does not reject the guide.
    QTest::newRow("position that is no number") << "a/1/abc/pixels/0/0"
                                                << "a" << int(Qt::Horizontal) << 0.0 << 0 << false << false;
    QTest::newRow("orientation other than 1 is vertical") << "a/2/5/pixels/0/0"
                                                          << "a" << int(Qt::Vertical) << 5.0 << 0 << false << false;
    QTest::newRow("flags only when exactly 1") << "a/1/5/pixels/true/2"
                                               << "a" << int(Qt::Horizontal) << 5.0 << 0 << false << false;
    // The fifth field, 1, sets mirrored and the sixth, 0, leaves locked off. The trailing 1
    // changes neither.
    QTest::newRow("fields past the sixth are ignored") << "a/0/7/pixels/1/0/x/1"
                                                       << "a" << int(Qt::Vertical) << 7.0 << 0 << true << false;
    // Fewer than six fields: the missing ones take a fresh record's values.
    QTest::newRow("three fields") << "a/1/9"
                                  << "a" << int(Qt::Horizontal) << 9.0 << 0 << false << false;
    // With no orientation field the guide reads as vertical, like any text other than 1. A newly
    // made ZvGuide is horizontal, as guide a in listForm shows.
    QTest::newRow("id only") << "lonely"
                             << "lonely" << int(Qt::Vertical) << 0.0 << 0 << false << false;
    QTest::newRow("empty") << ""
                           << "" << int(Qt::Vertical) << 0.0 << 0 << false << false;
}

void TestZvGuide::fromText()
{
    QFETCH(QString, text);
    ZvGuide g;
    // The record starts with values that differ from those expected for "lonely" and the empty
    // text. A field that fromString left alone would keep its old content and fail.
    g.position = 99;
    g.unit = GuideUnitPercent;
    g.mirrored = true;
    g.locked = true;
    g.fromString(text);
    QFETCH(QString, id);
    QFETCH(int, orientation);
    QFETCH(double, position);
    QFETCH(int, unit);
    QFETCH(bool, mirrored);
    QFETCH(bool, locked);
    QCOMPARE(g.id, id);
    QCOMPARE(int(g.orientation), orientation);
    QCOMPARE(g.position, position);
    QCOMPARE(int(g.unit), unit);
    QCOMPARE(g.mirrored, mirrored);
    QCOMPARE(g.locked, locked);
    QVERIFY(g.global);
}

void TestZvGuide::listForm()
{
    QCOMPARE(ZvGuide::listFromString(QString()).size(), 0);
    // Empty pieces between separators are skipped. fromString on an empty text would still fill a
    // record, so the list reader must not pass such pieces on.
    QCOMPARE(ZvGuide::listFromString(QStringLiteral("|||")).size(), 0);

    ZvGuide a, b;
    // The orientation of a is left at its default, which the expected text shows as 1, horizontal.
    a.id = QStringLiteral("{a}");
    a.position = -3;
    b.id = QStringLiteral("{b}");
    b.orientation = Qt::Vertical;
    b.unit = GuideUnitPercent;
    b.position = 75;
    QString text = ZvGuide::listToString({ &a, &b });
    QCOMPARE(text, QStringLiteral("{a}/1/-3.00/pixels/0/0|{b}/0/75.00/percent/0/0"));

    // Doubled separators are harmless; order is kept.
    QList<ZvGuide *> read = ZvGuide::listFromString(QStringLiteral("|") + text.replace('|', "||") + "|");
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0)->id, QStringLiteral("{a}"));
    QCOMPARE(read.at(1)->unit, GuideUnitPercent);
    QCOMPARE(read.at(1)->position, 75.0);
    // listFromString hands its caller guides made on the heap, so they are deleted here. The list
    // itself would free only the pointers.
    qDeleteAll(read);
}

QTEST_GUILESS_MAIN(TestZvGuide)
#include "tst_zvguide.moc"
