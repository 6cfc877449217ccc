/*
 * Checks the skin tree widget against exact pixel positions: how rows are stacked, looked up,
 * painted, scrolled to and clicked. The expected numbers mostly come from 36-pixel rows counted
 * from y 0, with the sibling added last on top. A test builds its own fixture, changes model
 * fields directly and calls the model's update() before it reads the tree, so nothing carries over
 * from one test to the next through the model. Painting is mostly judged by sampling or comparing
 * parts of a rendered image; the test of the narrow default width instead renders into a paint
 * device that records the drawn texts and their positions.
 */
#include "support/skintreetesting.h"

#include "system/zvheldmodifiers.h"

#include <QHelpEvent>
#include <QLocale>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSignalSpy>
#include <QTextItem>
#include <QToolTip>

#include <algorithm>
#include <limits>

namespace {

// QImage::pixel() gives a QRgb, and the QColor built from it drops the alpha and is opaque. That
// lets the result be compared with plain opaque colours.
QColor at(const QImage &image, int x, int y) { return QColor(image.pixel(x, y)); }

// Rows, top first: n3 (collapsed, children n3b, n3a), n2 (children n2b, then n2a with child n2a1), n1.
struct NestedFixture : TreeFixture
{
    // Siblings are added in the reverse of their row order, because a later sibling gets the
    // higher row. With n3 collapsed, six of the eight elements have a row: n3 is row 0, n2 row 1,
    // n2b row 2, n2a row 3, n2a1 row 4 and n1 row 5. Adding an element here shifts the row numbers
    // used throughout the tests.
    NestedFixture()
    {
        n1 = add<SkinElementContainer>(model, model->root, QStringLiteral("n1"));
        n2 = add<SkinElementContainer>(model, model->root, QStringLiteral("n2"));
        n2a = add<SkinElementContainer>(model, n2, QStringLiteral("n2a"));
        n2a1 = add<SkinElementContainer>(model, n2a, QStringLiteral("n2a1"));
        n2b = add<SkinElementContainer>(model, n2, QStringLiteral("n2b"));
        n3 = add<SkinElementContainer>(model, model->root, QStringLiteral("n3"));
        n3a = add<SkinElementContainer>(model, n3, QStringLiteral("n3a"));
        n3b = add<SkinElementContainer>(model, n3, QStringLiteral("n3b"));
        // Set directly on the element, so update() has to follow for the tree to lay out its rows
        // without n3b and n3a.
        n3->guiTreeExpanded = false;
        model->update();
    }
    SkinElementSPtr n1, n2, n2a, n2a1, n2b, n3, n3a, n3b;
};

// Records the texts a paint draws, each with where its baseline starts.
class TextRecorder : public QPaintDevice
{
public:
    struct Text
    {
        // In device coordinates, which are the tree's own pixels when the whole tree is rendered.
        QPointF at;
        QString text;
    };

    explicit TextRecorder(QSize size)
        : m_size(size)
        , m_engine(this)
    {
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<Text> texts;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // Millimetres at 96 dots per inch: 25.4 / 96 is 254 / 960, so 960 pixels give 254 mm. This
        // has to agree with the 96 returned for the resolutions, or text would be laid out for
        // another scale than on the screen.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 96; // the resolutions
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claims all features so that QPainter passes its calls on instead of emulating some of
        // them, which could turn a text into paths that the recorder ignores.
        explicit Engine(TextRecorder *device)
            : QPaintEngine(AllFeatures)
            , m_device(device)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // QPainter reports a state change only with its dirty bits, so the transform is kept for
        // the texts that follow. Reading it without the bit set could pick up a value that is not
        // valid for this call.
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // The point arrives in the painter's logical coordinates. Without the mapping, texts
            // drawn after a translate() would all seem to lie near the origin and could not be
            // matched to a row.
            m_device->texts.append({ m_transform.map(p), item.text() });
        }
        Type type() const override { return User; }

    private:
        TextRecorder *m_device;
        QTransform m_transform;
    };

    QSize m_size;
    // Mutable because paintEngine() is const but must hand out a pointer through which QPainter
    // changes the engine.
    mutable Engine m_engine;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot of the same name, which then runs once per table row, with a
// new fixture each time.
class TestSkinTreeRows : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests and points the standard paths at separate test locations, so the
    // user's own settings and data are not touched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void positionTexts_data();
    void positionTexts();
    void layoutHeights();
    void compactMode();
    void expandedMode();
    void lookUps_data();
    void lookUps();
    void rangeLookUp();
    void paintedSelection();
    void paintedMarks();
    void paintedDropIndicators();
    void warningsAndTooltips();
    void pictureIcons();
    void reveal();
    void noScrollWithModifierOrIconClick();
    void idFirstAtTheDefaultWidth_data();
    void idFirstAtTheDefaultWidth();
};

void TestSkinTreeRows::positionTexts_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    // The text is two spaces, the anchor's arrow if it has one, then x and y. Percent values keep
    // two decimals, while pixel values are rounded to whole numbers: 10.6 becomes 11 and -3.2
    // becomes -3.
    QTest::newRow("centre percent") << 4 << 12.5 << 3.0 << 1 << QStringLiteral("  \u25C612.50%,3.00%");
    QTest::newRow("top left pixels") << 0 << 10.6 << -3.2 << 0 << QStringLiteral("  \u219811,-3");
    QTest::newRow("no arrow") << 9 << 1.0 << 2.0 << 0 << QStringLiteral("  1,2");
}

void TestSkinTreeRows::positionTexts()
{
    QFETCH(int, anchor);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(int, unit);
    QFETCH(QString, text);
    TreeFixture f;
    SkinElementSPtr e = add<SkinElementContainer>(f.model, f.model->root, QStringLiteral("e"));
    e->anchor = anchor;
    e->m_dx = dx;
    e->m_dy = dy;
    e->m_xUnit = e->m_yUnit = SkinElementUnit(unit);
    QCOMPARE(SkinTree::elementPositionString(e), text);
    // Numbers are written without the user's locale.
    const QLocale before;
    // German writes a decimal comma, so a locale-aware 12.50 would come out as 12,50 and run into
    // the comma between x and y. The default locale is process-wide, hence the copy taken
    // beforehand and put back afterwards.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(SkinTree::elementPositionString(e), text);
    QLocale::setDefault(before);
}

void TestSkinTreeRows::layoutHeights()
{
    TreeFixture f;
    // An empty tree keeps a height of 1 rather than 0.
    QCOMPARE(f.tree->height(), 1);
    // Sounds alone: no gap, the header first at y 0.
    for (const char *id : { "s1", "s2" }) {
        auto *sound = new SkinSound(f.model);
        sound->id = QString::fromLatin1(id);
        f.model->sounds.append(sound);
    }
    f.model->update();
    // Three rows, the header and two sounds, make 108 pixels. Collapsing leaves the header's 36.
    QCOMPARE(f.tree->height(), 3 * 36);
    f.click(QPoint(30, 10)); // the header's triangle
    QVERIFY(!f.tree->areSoundsExpanded());
    QCOMPARE(f.tree->height(), 36);
    // Opens the sounds again, since the next height counts them: one element, the header and two
    // sounds give 4 * 36 + 5 = 149.
    f.click(QPoint(30, 10));
    // With an element the gap of 5 comes before the sounds.
    add<SkinElementContainer>(f.model, f.model->root, QStringLiteral("e"));
    f.model->update();
    QCOMPARE(f.tree->height(), 4 * 36 + 5);
    QCOMPARE(f.tree->currentElementsBottom(), 36);
}

void TestSkinTreeRows::compactMode()
{
    NestedFixture f;
    f.tree->setCompactMode(true);
    QCOMPARE(f.tree->treeRowHeight(), 24);
    QCOMPARE(f.tree->treeIconSize(), 20);
    // Only the rows shrink; the gap stays at 5 pixels, so six rows give 149.
    QCOMPARE(f.tree->height(), 6 * 24 + 5);
    // The id editor opens where the id text starts: x 66 for a top-level row.
    f.mouse(QEvent::MouseButtonDblClick, QPoint(70, 12));
    QCOMPARE(f.tree->idLineEdit()->x(), 66);
    f.tree->idLineEdit()->hide();
    f.tree->setCompactMode(false);
    QCOMPARE(f.tree->treeRowHeight(), 36);
    QCOMPARE(f.tree->treeIconSize(), 30);
    f.mouse(QEvent::MouseButtonDblClick, QPoint(80, 18));
    // The id starts 46 pixels plus the icon size from the left: 46 + 20 = 66 in compact mode and
    // 46 + 30 = 76 here.
    QCOMPARE(f.tree->idLineEdit()->x(), 76);
}

void TestSkinTreeRows::expandedMode()
{
    NestedFixture f;
    // n2 itself loses its row, and n2b moves up to row 0. Its id then starts at x 76, just as for
    // a top-level row in the normal mode.
    f.model->setExpandElement(f.n2);
    // Only n2's descendants have rows, its children at level 1.
    QCOMPARE(f.tree->height(), 3 * 36 + 5);
    QCOMPARE(f.tree->findElement(0, 10), f.n2b);
    QCOMPARE(f.tree->findElement(0, 40), f.n2a);
    QCOMPARE(f.tree->findElement(0, 80), f.n2a1);
    f.mouse(QEvent::MouseButtonDblClick, QPoint(80, 18));
    QCOMPARE(f.tree->idLineEdit()->x(), 76);
}

void TestSkinTreeRows::lookUps_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("id");
    QTest::newRow("top") << 0 << "n3";
    QTest::newRow("end of first row") << 35 << "n3";
    QTest::newRow("second row") << 36 << "n2";
    // Row 3 covers y 108 to 143, so 109 is its second pixel line. The table tries both edges of a
    // row, because an error of one pixel would show there first.
    QTest::newRow("nested") << 3 * 36 + 1 << "n2a";
    QTest::newRow("deeper") << 4 * 36 + 20 << "n2a1";
    QTest::newRow("last") << 5 * 36 + 35 << "n1";
    // The six rows end at y 216 and the gap of 5 follows, so 218 belongs to no element.
    QTest::newRow("gap") << 6 * 36 + 2 << "";
    QTest::newRow("below") << 9 * 36 << "";
    QTest::newRow("above") << -1 << "";
}

void TestSkinTreeRows::lookUps()
{
    QFETCH(int, y);
    QFETCH(QString, id);
    NestedFixture f;
    const SkinElementSPtr found = f.tree->findElement(0, y);
    QCOMPARE(found ? found->id : QString(), id);
    if (found) {
        int centre = -1;
        int row = 0;
        // The reverse of findElement(): it walks down from the root, counting rows in the variable
        // passed in, which must start at 0. For y 164 the integer division gives row 4, and its
        // centre is 4 * 36 + 18 = 162.
        f.tree->getYPosOfElement(centre, found, f.model->root, row, -1);
        QCOMPARE(centre, (y / 36) * 36 + 18);
    }
    // The collapsed children have no row.
    int hidden = -1;
    int row = 0;
    f.tree->getYPosOfElement(hidden, f.n3a, f.model->root, row, -1);
    // An element without a row leaves the output untouched, so callers must preset a value that
    // cannot be a centre, such as -1.
    QCOMPARE(hidden, -1);
}

void TestSkinTreeRows::rangeLookUp()
{
    NestedFixture f;
    QList<SkinElementSPtr> found;
    int row = 0;
    // The points are given bottom first, y 147 in row 4 and y 40 in row 1. The result still lists
    // the elements from the top row down and includes both end rows.
    f.tree->findSkinElementsBetweenPoints(found, QPoint(0, 4 * 36 + 3), QPoint(0, 40), f.model->root, row, -1);
    QStringList ids;
    for (const SkinElementSPtr &e : found)
        ids << e->id;
    QCOMPARE(ids, (QStringList{ "n2", "n2b", "n2a", "n2a1" }));
}

void TestSkinTreeRows::paintedSelection()
{
    NestedFixture f;
    f.click(f.row(1));
    f.click(f.row(5), Qt::ControlModifier);
    const QColor highlight = f.tree->palette().color(QPalette::Highlight);
    QImage image = f.shot();
    // The row clicked first keeps the full highlight, and the one added with Ctrl gets the lighter
    // shade. Comparing rgb() limits the check to 8 bits per channel, as lighter() computes with
    // finer values than an image pixel holds.
    QCOMPARE(at(image, 300, f.row(1).y() - 10).rgb(), highlight.rgb());
    QCOMPARE(at(image, 300, f.row(5).y() - 10).rgb(), highlight.lighter(150).rgb());
    QVERIFY(at(image, 300, f.row(2).y() - 10) != highlight);
    // A collapsed row that hides the active element shows the grey band.
    f.model->changeActiveElement(f.n3a);
    f.model->update();
    image = f.shot();
    QCOMPARE(at(image, 300, f.row(0).y() - 10), QColor(Qt::lightGray));
    f.n3->guiTreeExpanded = true;
    f.model->update();
    image = f.shot();
    QVERIFY(at(image, 300, f.row(0).y() - 10) != QColor(Qt::lightGray));
}

void TestSkinTreeRows::paintedMarks()
{
    NestedFixture f;
    f.n2->highlightColor = QColor(255, 165, 0);
    f.n2->guiLocked = true;
    f.n1->guiVisible = false;
    // Gives n1 a row beneath it, row 6, where the faded eye can be seen.
    auto *child = add<SkinElementContainer>(f.model, f.n1, QStringLiteral("n1a")).data();
    Q_UNUSED(child);
    f.model->update();
    const QImage image = f.shot();
    const int top = 36; // n2's row
    // The colour-tag frame with its hole around the icon.
    QCOMPARE(at(image, 1, top + 2), QColor(255, 165, 0));
    QCOMPARE(at(image, 22, top + 30), QColor(255, 165, 0));
    QVERIFY(at(image, 4 + 8, top + 10 + 12) != QColor(255, 165, 0));
    // Icons: the rows below a locked element show the faded lock, below a hidden one the faded
    // eye; the own icons are the full ones.
    const auto icon = [&](int rowIndex) { return image.copy(4, rowIndex * 36 + 10, 16, 16); };
    const QImage lockedRow = icon(1);
    const QImage lockedBelow = icon(2);
    QVERIFY(lockedRow != lockedBelow);
    QCOMPARE(icon(3), lockedBelow);
    QCOMPARE(icon(4), lockedBelow);
    const QImage hiddenRow = icon(5);
    const QImage hiddenBelow = icon(6);
    QVERIFY(hiddenRow != hiddenBelow);
    QVERIFY(icon(0) != hiddenBelow); // a shown row's eye
    // Triangles only on rows with children.
    const auto triangle = [&](int rowIndex, int level) {
        return image.copy(20 * level + 7, rowIndex * 36 + 12, 12, 12);
    };
    const QImage blank = image.copy(20 * 2 + 7, 4 * 36 + 12, 12, 12); // n2a1 has no children
    QVERIFY(triangle(0, 1) != blank);
    QVERIFY(triangle(3, 2) != blank); // n2a
    QCOMPARE(triangle(2, 2), blank);  // n2b
}

void TestSkinTreeRows::paintedDropIndicators()
{
    NestedFixture f;
    const QColor black(Qt::black);
    // Leaves the button pressed, because the indicator is to be painted while the drag is under
    // way. Each call needs a release() before the next one.
    const auto dragTo = [&](int y) {
        f.mouse(QEvent::MouseButtonPress, f.row(0));
        f.mouse(QEvent::MouseMove, QPoint(200, y));
        return f.shot();
    };
    // Each drop is taken back, so every drag starts from the same rows.
    const auto release = [&] {
        f.mouse(QEvent::MouseButtonRelease, QPoint(200, 300));
        f.stack()->setIndex(0);
    };
    // The place within the row decides the drop: 2 pixels from its top means above, the middle
    // means into, and 2 pixels from its bottom means below. Past the last row a fourth position
    // applies.
    QImage image = dragTo(36 + 2); // above n2
    QCOMPARE(f.tree->currentDropPosition(), 0);
    QCOMPARE(at(image, 200, 36), black);
    QVERIFY(at(image, 200, 36 + 10) != black);
    release();
    image = dragTo(36 + 18); // into n2
    QCOMPARE(f.tree->currentDropPosition(), 1);
    QCOMPARE(at(image, 0, 36 + 18), black);
    QCOMPARE(at(image, f.tree->width() - 2, 36 + 18), black);
    release();
    image = dragTo(6 * 36 - 2); // below the last row, n1
    QCOMPARE(f.tree->currentDropPosition(), 2);
    QCOMPARE(at(image, 200, 6 * 36 - 3), black);
    release();
    image = dragTo(6 * 36 + 2); // after the last row
    QCOMPARE(f.tree->currentDropPosition(), 3);
    QCOMPARE(at(image, 200, 6 * 36 + 2), black);
    QCOMPARE(at(image, f.tree->width() - 1, 6 * 36 + 4), black);
    release();
}

void TestSkinTreeRows::warningsAndTooltips()
{
    NestedFixture f;
    // Taken before the notes and warnings are set, as the reference for what moves and what stays.
    const QImage plain = f.shot();
    f.n1->notes = QStringLiteral("<b>x</b>");
    f.model->elementWarnings[f.n1] = { ElementWarningIdNotUnique, ElementWarningInvalidActionTarget };
    f.model->update();
    const QImage warned = f.shot();
    const int W = f.tree->width();
    const int top = 5 * 36;
    // The warning icon sits from W - 22 to W - 9; the position text moves 19 pixels left.
    QVERIFY(warned.copy(W - 22, top + 11, 14, 14) != plain.copy(W - 22, top + 11, 14, 14));
    QCOMPARE(warned.copy(W - 8, top, 8, 36), plain.copy(W - 8, top, 8, 36));
    // The 85-pixel strip with the position text is cut 19 pixels further left in the warned image
    // and must match the plain one exactly.
    QCOMPARE(warned.copy(W - 90 - 19, top + 2, 85, 32), plain.copy(W - 90, top + 2, 85, 32));

    // Hides the previous tip and waits until it is gone, since its text would otherwise be
    // returned for a place that shows no tip. sendEvent() delivers at once, so the outcome can be
    // read right after it.
    const auto tip = [&](int x, int y) {
        QToolTip::hideText();
        const bool hidden = QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        // Called as a function because QVERIFY contains a bare return, which does not compile in a
        // lambda that returns a string. A failure is recorded, but the lambda carries on.
        QTest::qVerify(hidden, "hidden", "the previous tool tip stays", __FILE__, __LINE__);
        QHelpEvent event(QEvent::ToolTip, QPoint(x, y), f.tree->mapToGlobal(QPoint(x, y)));
        QApplication::sendEvent(f.tree, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString warnings = tip(W - 10, top + 18);
    QVERIFY(warnings.contains(elementWarningName.value(ElementWarningIdNotUnique)));
    QVERIFY(warnings.contains(elementWarningName.value(ElementWarningInvalidActionTarget)));
    QVERIFY(warnings.contains(QStringLiteral("<br")));
    // The notes elsewhere, as plain text: the tags show.
    const QString notes = tip(100, top + 18);
    QVERIFY2(notes.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")), qPrintable(notes));
    // Row 0 is n3, which has neither notes nor warnings, so no tip appears.
    QCOMPARE(tip(100, 18), QString());
    QToolTip::hideText();
}

void TestSkinTreeRows::pictureIcons()
{
    TreeFixture f;
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // A button with only a mouse-over image shows that image.
    SkinElementSPtr button = add<SkinElementButton>(f.model, f.model->root, QStringLiteral("button"));
    auto *b = static_cast<SkinElementButton *>(button.data());
    // Index 1 holds the mouse-over image, so the list must be long enough before it is used. The
    // normal image at index 0 stays without a picture.
    while (b->images.size() < 3)
        b->images.append(QSharedPointer<ZvSkinImage>(new ZvSkinImage()));
    QImage over(40, 40, QImage::Format_ARGB32);
    over.fill(red);
    b->images[1]->setImage(over);
    // An SVG whose normal state draws nothing shows its mouse-over preview.
    SkinElementSPtr svg = add<SkinElementSvg>(f.model, f.model->root, QStringLiteral("svg"));
    auto *s = static_cast<SkinElementSvg *>(svg.data());
    s->overSvg = QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><rect width='40' "
                                   "height='40' fill='#0000ff'/></svg>");
    // An SVG without any preview shows the generic icon.
    add<SkinElementSvg>(f.model, f.model->root, QStringLiteral("empty"));
    f.model->update();
    const QImage image = f.shot();
    // rows: empty, svg, button; the icon is drawn from x 42 at 30 x 30
    QCOMPARE(at(image, 57, 2 * 36 + 18), red);
    QCOMPARE(at(image, 57, 36 + 18), blue);
    const QImage generic = image.copy(42, 3, 30, 30);
    QVERIFY(generic != image.copy(42, 36 + 3, 30, 30));
    // Ensures that something is drawn for the element without a preview; the comparison before it
    // would also hold for a blank icon.
    QVERIFY(at(image, 57, 18) != f.tree->palette().color(f.tree->backgroundRole()));
    // A changed picture replaces the kept icon.
    over.fill(blue);
    b->images[1]->setImage(over);
    f.model->update();
    QCOMPARE(at(f.shot(), 57, 2 * 36 + 18), blue);
}

void TestSkinTreeRows::reveal()
{
    NestedFixture f;
    f.model->changeActiveElement(f.n3a);
    // Collapsed as well, to show that only the ancestors of the revealed element are opened.
    f.n2->guiTreeExpanded = false;
    QSignalSpy scroll(f.tree, &SkinTree::signalScrollToYPos);
    f.tree->revealElement(f.n3a);
    QVERIFY(f.n3->guiTreeExpanded);
    QVERIFY(!f.n2->guiTreeExpanded);
    // n3a is the third row (n3, n3b, n3a): its top, then its bottom.
    QVERIFY(scroll.count() >= 2);
    // Only the last two signals are compared, so earlier ones do no harm. The order matters: the
    // top at 72 comes first, then the bottom at 108.
    QCOMPARE(scroll.at(scroll.count() - 2).at(0).toInt(), 2 * 36);
    QCOMPARE(scroll.last().at(0).toInt(), 3 * 36);
}

void TestSkinTreeRows::noScrollWithModifierOrIconClick()
{
    NestedFixture f;
    f.model->changeActiveElement(f.n1);
    QSignalSpy scroll(f.tree, &SkinTree::signalScrollToYPos);
    f.model->update();
    QCOMPARE(scroll.count(), 1);
    // update() scrolls to the centre of the active element's row, here row 5 at 198.
    QCOMPARE(scroll.last().at(0).toInt(), 5 * 36 + 18);
    zvSetHeldModifiersForTesting(Qt::ShiftModifier);
    f.model->update();
    // Taken off before the count is checked: a failing QCOMPARE leaves the test at once and would
    // keep Shift held for the tests after it.
    zvSetHeldModifiersForTesting(std::nullopt);
    QCOMPARE(scroll.count(), 1);
    // Clicks in the icon column or on a triangle do not scroll either.
    f.click(f.row(1, 10));
    f.click(f.row(1, 30));
    QCOMPARE(scroll.count(), 1);
}

void TestSkinTreeRows::idFirstAtTheDefaultWidth_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<QString>("id");
    QTest::addColumn<double>("dx");
    QTest::addColumn<bool>("whole");
    QTest::newRow("innermost of 40 levels") << 40 << QStringLiteral("level_39") << 0.0 << true;
    QTest::newRow("far from its anchor") << 1 << QStringLiteral("el_1178") << 11780.0 << true;
    QTest::newRow("deep and far") << 40 << QStringLiteral("el_1178") << 11780.0 << true;
    QTest::newRow("an id wider than the row")
        << 1 << QStringLiteral("a_rather_long_element_identifier") << 1.0 << false;
}

// At the tree's width in a new editor window, a row shows its element's id from its start,
// whole where it fits; the position gets what is left and never covers the id.
void TestSkinTreeRows::idFirstAtTheDefaultWidth()
{
    QFETCH(int, levels);
    QFETCH(QString, id);
    QFETCH(double, dx);
    QFETCH(bool, whole);
    TreeFixture f;
    // The area's frame takes 2 pixels, which leaves the tree 154.
    f.area->resize(156, 600);
    QCOMPARE(f.tree->width(), 154);
    SkinElementSPtr parent = f.model->root;
    // Builds a chain of parents so that the element ends up at the wanted depth. With 40 levels
    // the loop adds level_0 to level_38, and the element is row 39. An indent of 20 pixels per
    // level would need 800 pixels there, far more than the width of 154.
    for (int i = 0; i < levels - 1; ++i)
        parent = add<SkinElementContainer>(f.model, parent, QStringLiteral("level_%1").arg(i));
    SkinElementSPtr e = add<SkinElementContainer>(f.model, parent, id);
    e->m_dx = dx;
    f.model->update();

    TextRecorder recorder(f.tree->size());
    f.tree->render(&recorder);
    const int top = (levels - 1) * f.tree->treeRowHeight();
    QList<TextRecorder::Text> row;
    for (const TextRecorder::Text &t : recorder.texts) {
        // A text belongs to the row that contains its baseline; for row 39 that is y 1404 to 1439.
        // Blank texts are left out, since they would count as pieces of the row.
        if (t.at.y() >= top && t.at.y() < top + f.tree->treeRowHeight() && !t.text.trimmed().isEmpty())
            row << t;
    }
    QVERIFY(!row.isEmpty());
    // Sorted from left to right so that the result does not depend on the order of painting. The
    // first text must then be the id.
    std::sort(row.begin(), row.end(), [](const auto &a, const auto &b) { return a.at.x() < b.at.x(); });
    const QFontMetrics metrics(f.tree->font());
    const TextRecorder::Text &shown = row.first();
    if (whole) {
        QCOMPARE(shown.text, id);
    } else {
        QVERIFY(shown.text.startsWith(id.left(4)));
        QVERIFY(shown.text.endsWith(QChar(0x2026)));
        // A shortened id ends in an ellipsis and takes all the room, so no position text may be
        // drawn beside it.
        QCOMPARE(row.size(), 1);
    }
    const qreal end = shown.at.x() + metrics.horizontalAdvance(shown.text);
    QVERIFY(shown.at.x() >= 0);
    QVERIFY(end <= f.tree->width());
    for (int i = 1; i < row.size(); ++i) {
        QVERIFY(row.at(i).at.x() >= end);
        QVERIFY(row.at(i).at.x() + metrics.horizontalAdvance(row.at(i).text) <= f.tree->width());
    }
    // A double click on the id shown opens its editor there.
    f.mouse(QEvent::MouseButtonDblClick, QPoint(int(shown.at.x()) + 3, top + f.tree->treeRowHeight() / 2));
    QVERIFY(f.tree->idLineEdit()->isVisible());
    // The editor's position must follow the indent actually painted, not one computed from the
    // depth alone.
    QCOMPARE(f.tree->idLineEdit()->x(), int(shown.at.x()));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file rather than in a header.
QTEST_MAIN(TestSkinTreeRows)
#include "tst_skintreerows.moc"
