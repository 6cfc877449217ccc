/*
 * Paints the canvas with the paint savings on and off and expects equal pictures. The two
 * samePixels tests set up zoom, state or view mode, and compareSavings then paints once without
 * the savings and twice with them. nextFrameShowsEachChange fills the caches with one frame,
 * changes one property, and requires the next frame to differ from the first and to match one
 * painted without the savings. The savings switch, zoom and display state live on the canvas, so
 * each row builds a fresh fixture.
 */
#include "support/skincanvastesting.h"
#include "support/testsettings.h"

#include <QtTest>

namespace {

enum Exposure { Full, Partial, Corner };

// The switch is set before the update and the picture, so both run under the requested mode. The
// areas are derived from the current canvas size and so follow the zoom.
QImage paintWith(CanvasFixture &f, bool savings, Exposure exposure)
{
    f.canvas->setPaintSavings(savings);
    f.model->update();
    const QSize size = f.canvas->size();
    switch (exposure) {
    case Full: return f.shot();
    case Partial:
        // On a canvas of 640 by 480 this is the area at (192, 120) with 256 by 160 pixels, which
        // touches no edge.
        return f.partial(QRect(size.width() * 3 / 10, size.height() / 4, size.width() * 2 / 5, size.height() / 3));
    // 97 by 83 pixels that end exactly at the right and bottom edges.
    case Corner: return f.partial(QRect(size.width() - 97, size.height() - 83, 97, 83));
    }
    return QImage();
}

// Painted anew, then painted again from warm caches: both as without the savings.
void compareSavings(CanvasFixture &f, Exposure exposure)
{
    const QImage plain = paintWith(f, false, exposure);
    // The order matters: the second paint with the savings can only find warm caches because this
    // one ran before it on the same canvas.
    const QImage cold = paintWith(f, true, exposure);
    const QImage warm = paintWith(f, true, exposure);
    QCOMPARE(cold, plain);
    QCOMPARE(warm, plain);
}

// Each value is one kind of change made in nextFrameShowsEachChange. It passes through the data
// table as int, so it needs no metatype.
enum Family {
    TextContent,
    TextColour,
    TextFontSize,
    TextWidth,
    TextWrap,
    TextAlignment,
    TextMarkdownMarker,
    SvgData,
    SvgOverData,
    PlaceholderBox
};

} // namespace

// Needed for the Exposure columns and QFETCH. The macro has to stand at global scope, hence after
// the unnamed namespace.
Q_DECLARE_METATYPE(Exposure)

class TestSkinCanvasSavings : public QObject
{
    Q_OBJECT

private slots:
    void samePixels_data();
    void samePixels();
    void samePixelsInExtendedModes_data();
    void samePixelsInExtendedModes();
    void nextFrameShowsEachChange_data();
    void nextFrameShowsEachChange();
};

void TestSkinCanvasSavings::samePixels_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("state");
    QTest::addColumn<Exposure>("exposure");
    // 4 zooms, 3 states and 3 exposures make 36 rows; the names contain all three values and so
    // stay distinct.
    for (double zoom : { 0.5, 1.0, 2.5, 4.0 }) {
        for (int state : { 0, 1, 2 }) {
            QTest::addRow("%g, state %d, full", zoom, state) << zoom << state << Full;
            QTest::addRow("%g, state %d, middle", zoom, state) << zoom << state << Partial;
            QTest::addRow("%g, state %d, corner", zoom, state) << zoom << state << Corner;
        }
    }
}

void TestSkinCanvasSavings::samePixels()
{
    QFETCH(double, zoom);
    QFETCH(int, state);
    QFETCH(Exposure, exposure);
    CanvasFixture f;
    buildFixtureSkin(f);
    f.setZoom(zoom);
    f.canvas->displayState = state;
    compareSavings(f, exposure);
}

void TestSkinCanvasSavings::samePixelsInExtendedModes_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<Exposure>("exposure");
    QTest::addColumn<double>("zoom");
    // Whole zooms fill the grid lines as bands; the off-canvas origin puts them at a negative
    // offset.
    for (double zoom : { 1.0, 2.5, 4.0 }) {
        QTest::addRow("off-canvas, full, %g", zoom) << false << Full << zoom;
        QTest::addRow("off-canvas, middle, %g", zoom) << false << Partial << zoom;
        QTest::addRow("expanded scroll area, full, %g", zoom) << true << Full << zoom;
        QTest::addRow("expanded scroll area, corner, %g", zoom) << true << Corner << zoom;
    }
}

void TestSkinCanvasSavings::samePixelsInExtendedModes()
{
    QFETCH(bool, expanded);
    QFETCH(Exposure, exposure);
    QFETCH(double, zoom);
    CanvasFixture f;
    buildFixtureSkin(f);
    // Covers -47 to -7 across and -33 to 7 down, plus its border, so it reaches past the canvas
    // origin to the left and above.
    f.place<SkinElementRectangle>(QStringLiteral("outside"), -47, -33, 40, 40);
    f.setZoom(zoom);
    if (expanded)
        f.model->setExpandElement(f.model->root->findElement(QStringLiteral("area"), false));
    else
        f.canvas->setShowOffCanvasElements(true);
    compareSavings(f, exposure);
}

void TestSkinCanvasSavings::nextFrameShowsEachChange_data()
{
    QTest::addColumn<int>("family");
    QTest::newRow("text content") << int(TextContent);
    QTest::newRow("text colour, through the controller") << int(TextColour);
    QTest::newRow("font size") << int(TextFontSize);
    QTest::newRow("text box width") << int(TextWidth);
    QTest::newRow("word wrap") << int(TextWrap);
    QTest::newRow("alignment") << int(TextAlignment);
    QTest::newRow("markdown marker") << int(TextMarkdownMarker);
    QTest::newRow("svg data, through the controller") << int(SvgData);
    QTest::newRow("svg over data in the over state, through the controller") << int(SvgOverData);
    QTest::newRow("placeholder box") << int(PlaceholderBox);
}

void TestSkinCanvasSavings::nextFrameShowsEachChange()
{
    QFETCH(int, family);
    CanvasFixture f;
    buildFixtureSkin(f);
    // Selection marks would be part of the picture. The branches that have to activate an element
    // therefore deselect it again before the second frame.
    f.model->deselect();
    const QSharedPointer<SkinElement> text = f.model->root->findElement(QStringLiteral("text"), false);
    const QSharedPointer<SkinElement> svg = f.model->root->findElement(QStringLiteral("svg"), false);
    const QSharedPointer<SkinElement> pdf = f.model->root->findElement(QStringLiteral("pdf"), false);
    auto &t = as<SkinElementText>(text);
    // The over data is changed for this state, so it has to be set before the first frame.
    if (family == SvgOverData)
        f.canvas->displayState = 1;
    // Leaving the default font is done before the first frame, so the step from 14 to 15 is the
    // only difference between the frames.
    if (family == TextFontSize) {
        t.defaultFont = false;
        t.fontSize = 14;
    }
    const QImage before = f.shot(); // fills the caches

    switch (family) {
    case TextContent: t.text = QStringLiteral("<!-- /md -->**Bold** and _soft_ text that bends"); break;
    case TextColour: {
        QSharedPointer<SkinElementText> copy(new SkinElementText(f.model));
        copy->textColor = QColor(200, 30, 30);
        f.model->changeActiveElement(text);
        // The copy only carries the new value. The property code says which one to take over into
        // the active element.
        f.controller->slotModifySelectedElements(copy, SkinPropertyCodes::ElementTextColor);
        f.model->deselect();
        break;
    }
    case TextFontSize: t.fontSize = 15; break;
    case TextWidth: as<SkinElementResizable>(text).width = 120; break;
    case TextWrap: t.wordWrap = false; break;
    case TextAlignment: t.textAlign = 2; break;
    // Cuts everything up to and including the marker's end. In "<!-- /md -->**Bold**" the "-->" is
    // at index 9, so the text from index 12 on remains.
    case TextMarkdownMarker: t.text = t.text.mid(int(t.text.indexOf(QLatin1String("-->"))) + 3); break;
    case SvgData:
    case SvgOverData: {
        QSharedPointer<SkinElementSvg> copy(new SkinElementSvg(f.model));
        copy->normalSvg = solidSvg(20, 10, QStringLiteral("#0044ff"));
        copy->overSvg = solidSvg(10, 20, QStringLiteral("#ff4400"));
        f.model->changeActiveElement(svg);
        // The copy holds both drawings, and the code picks the one that belongs to the display
        // state being painted.
        f.controller->slotModifySelectedElements(copy, family == SvgData ? SkinPropertyCodes::ElementSvgNormal
                                                                         : SkinPropertyCodes::ElementSvgOver);
        f.model->deselect();
        break;
    }
    case PlaceholderBox: pdf->setX(pdf->x() + 7); break;
    }
    f.model->update();
    const QImage after = f.shot();
    // Without this check a change that has no visible effect would pass the comparison below.
    QVERIFY(after != before);
    f.canvas->setPaintSavings(false);
    // The same model painted without the savings is the reference; a stale cache entry in the
    // frame before would show up as a difference.
    QCOMPARE(after, f.shot());
}

QTEST_MAIN(TestSkinCanvasSavings)
#include "tst_skincanvassavings.moc"
