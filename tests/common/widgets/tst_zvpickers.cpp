/*
 * Drives two small widgets, a colour button and a 3 by 3 anchor grid, and checks what they draw,
 * which value they hold and which signals they emit. Drawing is checked by reading single pixels
 * from the button's icon or from a grab of the grid. The tests that click the button put an
 * answerer in place first, because its colour dialog opens and is answered while the simulated
 * click is still in progress. Signal spies are attached before the step they watch, so their
 * counts cover just that step and what follows it. Each test builds its own widget, and the
 * settings scope is the one object they share.
 */
#include "support/widgetstesting.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvcolorbutton.h"

#include <QColorDialog>
#include <QtTest>

namespace {

// Renders the icon at 19 by 19 and converts it to ARGB32, which stores colour not multiplied by
// alpha. A half transparent red therefore reads back as red 255 with alpha 128, and can be
// compared with the colour that was set.
QImage iconImage(const ZvColorButton &button)
{
    return button.icon().pixmap(QSize(19, 19)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The column and row functions ending in _data feed the test of the same name, which runs once per
// row.
class TestZvPickers : public QObject
{
    Q_OBJECT
private:
    // Owned by the class: created before the first test and deleted after the last, so all tests
    // run under the same scope.
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }

    // Each row names one pixel of the 19 by 19 swatch and the colour expected there. Opaque
    // colours have a white frame two pixels wide at the top left, so (1, 1) is white and (2, 2) is
    // already the colour, and the square reaches (16, 16).
    void swatchPixels_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("undetermined");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QColor>("expected");
        const QColor white(Qt::white);
        const QColor clear(0, 0, 0, 0);
        const QColor red(Qt::red);
        const QColor halfRed(255, 0, 0, 128);
        QTest::newRow("opaque: frame corner") << red << false << QPoint(0, 0) << white;
        QTest::newRow("opaque: frame, 2nd pixel") << red << false << QPoint(1, 1) << white;
        QTest::newRow("opaque: frame right") << red << false << QPoint(18, 10) << white;
        QTest::newRow("opaque: frame bottom") << red << false << QPoint(10, 18) << white;
        QTest::newRow("opaque: square corner") << red << false << QPoint(2, 2) << red;
        QTest::newRow("opaque: square far corner") << red << false << QPoint(16, 16) << red;
        QTest::newRow("opaque: triangle") << red << false << QPoint(15, 15) << red;
        // A translucent colour is split along the diagonal from lower left to upper right: the
        // upper left half shows it opaque, the lower right half with its alpha. On the diagonal x
        // + y is 18, so (15, 3) is still opaque while (4, 16), with a sum of 20, is translucent.
        QTest::newRow("alpha 128: upper left opaque") << halfRed << false << QPoint(4, 4) << red;
        QTest::newRow("alpha 128: upper right opaque") << halfRed << false << QPoint(15, 3) << red;
        QTest::newRow("alpha 128: lower right translucent") << halfRed << false << QPoint(15, 15) << halfRed;
        QTest::newRow("alpha 128: lower left edge translucent") << halfRed << false << QPoint(4, 16) << halfRed;
        QTest::newRow("alpha 128: frame stays white") << halfRed << false << QPoint(18, 18) << white;
        // Alpha 0 shows a white and grey pattern instead of the colour, here blue. It covers
        // columns and rows 0 to 17, so (17, 17) is painted while column 18 and row 18 stay fully
        // transparent.
        QTest::newRow("alpha 0: white") << QColor(0, 0, 255, 0) << false << QPoint(0, 0) << white;
        QTest::newRow("alpha 0: grey right") << QColor(0, 0, 255, 0) << false << QPoint(12, 4) << QColor(Qt::lightGray);
        QTest::newRow("alpha 0: grey below") << QColor(0, 0, 255, 0) << false << QPoint(4, 12) << QColor(Qt::lightGray);
        QTest::newRow("alpha 0: white lower right") << QColor(0, 0, 255, 0) << false << QPoint(17, 17) << white;
        QTest::newRow("alpha 0: column 18") << QColor(0, 0, 255, 0) << false << QPoint(18, 3) << clear;
        QTest::newRow("alpha 0: row 18") << QColor(0, 0, 255, 0) << false << QPoint(3, 18) << clear;
        // The undetermined flag wins over a valid colour: the red is not drawn, and neither is the
        // frame.
        QTest::newRow("undetermined: centre") << red << true << QPoint(9, 9) << clear;
        QTest::newRow("undetermined: frame") << red << true << QPoint(0, 0) << clear;
        // An invalid QColor is drawn like opaque black, frame included, and is not treated as
        // transparent or undetermined.
        QTest::newRow("invalid: black") << QColor() << false << QPoint(9, 9) << QColor(Qt::black);
        QTest::newRow("invalid: frame") << QColor() << false << QPoint(0, 0) << white;
    }
    void swatchPixels()
    {
        QFETCH(QColor, colour);
        QFETCH(bool, undetermined);
        QFETCH(QPoint, pixel);
        QFETCH(QColor, expected);
        ZvColorButton button;
        // The spies exist before setColor, so a signal sent by the setter itself would be counted.
        QSignalSpy changed(&button, &ZvColorButton::signalColorChanged);
        QSignalSpy clicked(&button, &ZvColorButton::signalClicked);
        button.setColor(colour, undetermined);
        const QImage image = iconImage(button);
        QCOMPARE(image.size(), QSize(19, 19));
        const QColor got = image.pixelColor(pixel);
        QCOMPARE(got.alpha(), expected.alpha());
        // The colour of a fully transparent pixel has no meaning, so only its alpha is compared.
        // Elsewhere each channel may differ by 2, which leaves room for rounding when
        // premultiplied pixels are converted back.
        if (expected.alpha() > 0) {
            QVERIFY2(qAbs(got.red() - expected.red()) <= 2 && qAbs(got.green() - expected.green()) <= 2 &&
                         qAbs(got.blue() - expected.blue()) <= 2,
                     qPrintable(got.name(QColor::HexArgb)));
        }
        // Setting the colour from code must stay silent; the two signals are for what the user
        // does.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(clicked.count(), 0);
    }

    // Checks the order within one click: signalClicked goes out first, then the dialog opens with
    // the current colour, and accepting it stores the new colour and emits signalColorChanged
    // once.
    void clickOpensTheDialogAfterReportingIt()
    {
        ZvColorButton button;
        button.setColor(QColor(Qt::red), false);
        QSignalSpy changed(&button, &ZvColorButton::signalColorChanged);
        QSignalSpy clicked(&button, &ZvColorButton::signalClicked);
        // Starts at -1 so that the comparison with 1 also fails if the callback never runs. The
        // two flags start false for the same reason.
        int clicksSeenByDialog = -1;
        bool alphaOffered = false;
        bool qtDialog = false;
        QColor startColour;
        DialogAnswerer answerer([&](QDialog *dialog) {
            auto *chooser = qobject_cast<QColorDialog *>(dialog);
            clicksSeenByDialog = clicked.count();
            alphaOffered = chooser->testOption(QColorDialog::ShowAlphaChannel);
            qtDialog = chooser->testOption(QColorDialog::DontUseNativeDialog);
            startColour = chooser->currentColor();
            // Alpha 100 can come back from the dialog only because the alpha channel is offered,
            // so the comparisons below cover that path as well.
            chooser->setCurrentColor(QColor(0, 128, 255, 100));
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicksSeenByDialog, 1);
        QVERIFY(alphaOffered);
        QVERIFY(qtDialog);
        QCOMPARE(startColour, QColor(Qt::red));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().value<QColor>(), QColor(0, 128, 255, 100));
        QCOMPARE(button.color(), QColor(0, 128, 255, 100));
        // Pixel (4, 4) lies in the upper left half, which is drawn opaque, so alpha 100 does not
        // show here.
        QCOMPARE(iconImage(button).pixelColor(4, 4), QColor(0, 128, 255));
    }

    // A rejected dialog must leave both the colour and the undetermined flag as they were,
    // although the dialog's own colour was changed to blue. A button that is not editable still
    // reports the click but opens nothing.
    void cancelAndDisplayOnlyReportOnlyTheClick()
    {
        ZvColorButton button;
        button.setColor(QColor(Qt::green), true);
        QSignalSpy changed(&button, &ZvColorButton::signalColorChanged);
        QSignalSpy clicked(&button, &ZvColorButton::signalClicked);
        {
            // Lives in its own block, so it is gone before the second answerer is created.
            DialogAnswerer answerer([](QDialog *dialog) {
                qobject_cast<QColorDialog *>(dialog)->setCurrentColor(Qt::blue);
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(&button, Qt::LeftButton);
            QCOMPARE(answerer.dialogs.size(), 1);
        }
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(button.color(), QColor(Qt::green));
        QVERIFY(button.isUndetermined());
        button.setEditable(false);
        // Expected to stay unused; it records any dialog that opens against the rule.
        DialogAnswerer none([](QDialog *) { return int(QDialog::Accepted); });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(none.dialogs.size(), 0);
        // The spies were not cleared, so 2 is the cancelled click plus this one.
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(changed.count(), 0);
    }

    // With alpha switched off the dialog must not offer the channel. Accepting a colour also ends
    // the undetermined state set at the start.
    void withoutAlphaTheDialogOffersNone()
    {
        ZvColorButton button;
        button.setUseAlpha(false);
        button.setColor(QColor(Qt::red), true);
        QColor returned;
        // Starts true, the opposite of what is expected, so a callback that never runs makes the
        // test fail.
        bool alphaOffered = true;
        DialogAnswerer answerer([&](QDialog *dialog) {
            auto *chooser = qobject_cast<QColorDialog *>(dialog);
            alphaOffered = chooser->testOption(QColorDialog::ShowAlphaChannel);
            chooser->setCurrentColor(QColor(1, 2, 3));
            // Read back from the dialog, so that the button is compared with what the dialog
            // really holds after setCurrentColor.
            returned = chooser->currentColor();
            return int(QDialog::Accepted);
        });
        QSignalSpy changed(&button, &ZvColorButton::signalColorChanged);
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(!alphaOffered);
        QCOMPARE(button.color(), returned);
        QVERIFY(!button.isUndetermined());
        QCOMPARE(changed.count(), 1);
    }

    // Transparency changes just the alpha: 200, 100, 50 survives at alpha 0 and is complete again
    // at 255. The icon must follow both changes, from the grey pattern back to the plain colour.
    void transparentBothWays()
    {
        ZvColorButton button;
        button.setColor(QColor(200, 100, 50), false);
        button.setTransparent(true);
        QCOMPARE(button.color(), QColor(200, 100, 50, 0));
        QCOMPARE(iconImage(button).pixelColor(12, 4), QColor(Qt::lightGray));
        button.setTransparent(false);
        QCOMPARE(button.color(), QColor(200, 100, 50, 255));
        QCOMPARE(iconImage(button).pixelColor(4, 4), QColor(200, 100, 50));
    }

    // Ids count row by row, id = 3 * row + column, from 0 at the top left to 8 at the bottom
    // right, with -1 for no selection. The signal is emitted only when the stored id really
    // changes.
    void anchorSetCurrentId()
    {
        ZvAnchorWidget anchor;
        QCOMPARE(anchor.size(), QSize(23, 23));
        QCOMPARE(anchor.currentId(), -1);
        QSignalSpy changed(&anchor, &ZvAnchorWidget::idChanged);
        anchor.setCurrentId(4);
        anchor.setCurrentId(4);
        QCOMPARE(changed.count(), 1);
        // 9 is one past the last id and becomes -1, which is the second change. The -5 that
        // follows also becomes -1, so it emits nothing and the count stays at 2.
        anchor.setCurrentId(9);
        QCOMPARE(anchor.currentId(), -1);
        anchor.setCurrentId(-5);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first().toInt(), -1);

        anchor.setVerticalEnabled(false);
        // Id 7 is row 2, column 1. Without the vertical direction the row drops to 0, which leaves
        // id 1.
        anchor.setCurrentId(7);
        QCOMPARE(anchor.currentId(), 1);
        QCOMPARE(changed.last().first().toInt(), 1);
        const QImage image = anchor.grab().toImage();
        // The centre square is drawn as selected although the id is 1, while the bottom left
        // square, in another column, keeps the ordinary colour.
        QCOMPARE(image.pixel(11, 11), anchor.palette().color(QPalette::WindowText).rgba());
        QCOMPARE(image.pixel(3, 20), anchor.palette().color(QPalette::Dark).rgba());
        anchor.setVerticalEnabled(true);
        anchor.setHorizontalEnabled(false);
        // Id 5 is row 1, column 2. Without the horizontal direction the column drops to 0, which
        // leaves id 3.
        anchor.setCurrentId(5);
        QCOMPARE(anchor.currentId(), 3);
    }

    // Squares start every 8 pixels, so (20, 3) is column 20 / 8 = 2, row 0, id 2, and (1, 22) is
    // column 0, row 2, id 6. With the centres off, a press in the middle row or column counts for
    // the first one: (20, 12) would be row 1 but gives row 0, id 2.
    void anchorMouse_data()
    {
        QTest::addColumn<bool>("centres");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("id");
        QTest::newRow("top right") << true << QPoint(20, 3) << 2;
        QTest::newRow("centre") << true << QPoint(10, 10) << 4;
        QTest::newRow("bottom left") << true << QPoint(1, 22) << 6;
        QTest::newRow("centres off: middle goes to top left") << false << QPoint(10, 10) << 0;
        QTest::newRow("centres off: right column middle row") << false << QPoint(20, 12) << 2;
    }
    // The right button selects too. The press already sets the id, and the release must leave it
    // alone.
    void anchorMouse()
    {
        QFETCH(bool, centres);
        QFETCH(QPoint, press);
        QFETCH(int, id);
        ZvAnchorWidget anchor;
        anchor.setCenterColumnEnabled(centres);
        anchor.setCenterRowEnabled(centres);
        QTest::mousePress(&anchor, Qt::RightButton, Qt::NoModifier, press);
        QCOMPARE(anchor.currentId(), id);
        QTest::mouseRelease(&anchor, Qt::RightButton, Qt::NoModifier, press);
        QCOMPARE(anchor.currentId(), id);
    }

    // A move selects only while a button is held. The press and the two moves inside the grid go
    // through ids 0, 4 and 8, each reported once.
    void anchorDrag()
    {
        ZvAnchorWidget anchor;
        anchor.show();
        QSignalSpy changed(&anchor, &ZvAnchorWidget::idChanged);
        sendMouse(&anchor, QEvent::MouseMove, Qt::NoButton, QPoint(12, 12), Qt::NoButton);
        QCOMPARE(changed.count(), 0);
        QTest::mousePress(&anchor, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        sendMouse(&anchor, QEvent::MouseMove, Qt::NoButton, QPoint(12, 12), Qt::LeftButton);
        sendMouse(&anchor, QEvent::MouseMove, Qt::NoButton, QPoint(20, 20), Qt::LeftButton);
        sendMouse(&anchor, QEvent::MouseMove, Qt::NoButton, QPoint(40, 3), Qt::LeftButton); // off the grid: nothing
        QTest::mouseRelease(&anchor, Qt::LeftButton, Qt::NoModifier, QPoint(40, 3));
        QList<int> ids;
        for (const QList<QVariant> &args : changed)
            ids << args.first().toInt();
        // The extra parentheses are needed because the commas inside the braces would otherwise
        // split the macro's arguments.
        QCOMPARE(ids, (QList<int>{ 0, 4, 8 }));
    }

    // The grid is three squares of 7 pixels with gaps of 1, which makes 3 * 7 + 2 = 23. The
    // squares start at 0, 8 and 16, so pixel 7 is a gap and pixel 22 is the last one of the last
    // square.
    void anchorSquareColours()
    {
        ZvAnchorWidget anchor;
        anchor.setCurrentId(4);
        const QPalette pal = anchor.palette();
        QImage image = anchor.grab().toImage();
        QCOMPARE(image.pixel(11, 11), pal.color(QPalette::WindowText).rgba());
        QCOMPARE(image.pixel(3, 3), pal.color(QPalette::Dark).rgba());
        QCOMPARE(image.pixel(22, 22), pal.color(QPalette::Dark).rgba());
        QVERIFY(image.pixel(7, 3) != pal.color(QPalette::Dark).rgba()); // the gap

        anchor.setCenterColumnEnabled(false);
        anchor.setCenterRowEnabled(false);
        anchor.setCurrentId(0);
        image = anchor.grab().toImage();
        int squares = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // Samples the middle of each possible square, at 3, 11 and 19. Both colours count,
                // since the selected corner is drawn differently from the other three; with the
                // centres off just the four corners remain.
                const QColor colour = image.pixelColor(8 * c + 3, 8 * r + 3);
                if (colour.rgba() == pal.color(QPalette::Dark).rgba() ||
                    colour.rgba() == pal.color(QPalette::WindowText).rgba())
                    ++squares;
            }
        QCOMPARE(squares, 4);

        anchor.setEnabled(false);
        image = anchor.grab().toImage();
        // When disabled, the selected square at (3, 3) has the same colour as the unselected one
        // at (19, 19), so the selection no longer shows.
        const QColor mid = anchor.palette().color(QPalette::Disabled, QPalette::Mid);
        QCOMPARE(image.pixel(3, 3), mid.rgba());
        QCOMPARE(image.pixel(19, 19), mid.rgba());
    }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestZvPickers)
#include "tst_zvpickers.moc"
