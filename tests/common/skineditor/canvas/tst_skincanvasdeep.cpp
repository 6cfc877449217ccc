#include "support/skincanvaseditingtesting.h"
#include "support/threadtimes.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementtext.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// levels groups, each 99% of its parent and centred in it, each with a small mark beside the
// next; a text in the innermost one. Every position reads up the whole chain.
QSharedPointer<SkinElement> buildChain(CanvasEditing &f, int levels)
{
    QSharedPointer<SkinElement> parent = f.model->root;
    for (int i = 0; i < levels; ++i) {
        auto group = add<SkinElementContainer>(f.model, parent, QStringLiteral("level_%1").arg(i));
        auto &c = as<SkinElementContainer>(group);
        c.wUnit = ElementUnitPercent;
        c.hUnit = ElementUnitPercent;
        c.width = 99;
        c.height = 99;
        c.anchor = 4;
        auto mark = add<SkinElementRectangle>(f.model, group, QStringLiteral("mark_%1").arg(i));
        as<SkinElementRectangle>(mark).width = 10;
        as<SkinElementRectangle>(mark).height = 10;
        mark->setX(2);
        parent = group;
    }
    auto text = add<SkinElementText>(f.model, parent, QStringLiteral("inner"));
    as<SkinElementText>(text).width = 12;
    as<SkinElementText>(text).height = 8;
    text->setX(14);
    text->setY(1);
    f.model->update();
    return text;
}

QPointF topLeft(const QSharedPointer<SkinElement> &e) { return QPointF(e->x(), e->y()); }
QSizeF sizeOf(const QSharedPointer<SkinElement> &e) { return QSizeF(e->w(), e->h()); }

// Within the pixel that whole-pixel steps from a fractional position round to.
bool near(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) <= 1.01 && std::abs(a.y() - b.y()) <= 1.01; }
bool near(QSizeF a, QSizeF b) { return near(QPointF(a.width(), a.height()), QPointF(b.width(), b.height())); }

} // namespace

class TestSkinCanvasDeep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A drag of the innermost element of nested groups sized in percent: after every move the
    // preview stands where the pointer put it (the kept positions of the move before never
    // reach the next one), the release leaves one step, and undo and a cancel give back the
    // stored offsets exactly.
    void gesturesOnNestedPercentGroups_data()
    {
        QTest::addColumn<bool>("resize");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("move") << false << false;
        QTest::newRow("move cancelled") << false << true;
        QTest::newRow("resize") << true << false;
        QTest::newRow("resize cancelled") << true << true;
    }
    void gesturesOnNestedPercentGroups()
    {
        QFETCH(bool, resize);
        QFETCH(bool, cancel);
        CanvasEditing f;
        f.show();
        const QSharedPointer<SkinElement> text = buildChain(f, 12);
        f.select({ text });
        const QPointF start = topLeft(text);
        const QSizeF size = sizeOf(text);
        const double dx = text->dx();
        const double dy = text->dy();
        // The bottom right handle, or the middle of the text.
        const QPoint grip =
            (resize ? start + QPointF(size.width() + 3, size.height() + 3) : start + QPointF(4, 4)).toPoint();
        f.press(grip);
        const QList<QPoint> steps = { { 3, 1 }, { 7, 4 }, { 12, 9 }, { 5, 2 } };
        for (const QPoint &step : steps) {
            f.move(grip + step);
            if (resize) {
                QVERIFY(near(topLeft(text), start));
                QVERIFY(near(sizeOf(text), size + QSizeF(step.x(), step.y())));
            } else {
                QVERIFY(near(topLeft(text), start + step));
            }
        }
        if (cancel) {
            f.key(Qt::Key_Escape);
            f.release(grip + steps.last());
            QCOMPARE(text->dx(), dx);
            QCOMPARE(text->dy(), dy);
            QCOMPARE(sizeOf(text), size);
            QCOMPARE(f.stack()->count(), 0);
            return;
        }
        f.release(grip + steps.last());
        QCOMPARE(f.stack()->count(), 1);
        if (resize)
            QVERIFY(near(sizeOf(text), size + QSizeF(5, 2)));
        else
            QVERIFY(near(topLeft(text), start + QPointF(5, 2)));
        f.stack()->undo();
        QCOMPARE(text->dx(), dx);
        QCOMPARE(text->dy(), dy);
        QCOMPARE(sizeOf(text), size);
    }

    // Arrow keys move the innermost element by whole pixels, one step each, and undo gives back
    // the stored offsets.
    void nudgesOnNestedPercentGroups()
    {
        CanvasEditing f;
        f.show();
        const QSharedPointer<SkinElement> text = buildChain(f, 12);
        f.select({ text });
        const QPointF start = topLeft(text);
        const double dx = text->dx();
        const double dy = text->dy();
        f.key(Qt::Key_Right);
        f.key(Qt::Key_Right);
        f.key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(f.stack()->count(), 3);
        QVERIFY(near(topLeft(text), start + QPointF(2, 10)));
        while (f.stack()->canUndo())
            f.stack()->undo();
        QCOMPARE(text->dx(), dx);
        QCOMPARE(text->dy(), dy);
    }

    // A mouse move dragging the innermost text of 300 nested groups costs a few milliseconds of
    // the GUI thread's processor time; reading every position up the chain anew took hundreds.
    // The bound is loose: the median of a few moves, processor time only.
    void deepDragMoveIsCheap()
    {
        CanvasEditing f;
        f.show();
        const QSharedPointer<SkinElement> text = buildChain(f, 300);
        f.select({ text });
        const QPoint grip = (topLeft(text) + QPointF(4, 4)).toPoint();
        f.press(grip);
        std::vector<qint64> costs;
        for (int i = 1; i <= 9; ++i) {
            const qint64 before = threadCpuMilliseconds();
            f.move(grip + QPoint(i % 3, i % 2));
            QCoreApplication::processEvents();
            costs.push_back(threadCpuMilliseconds() - before);
        }
        f.release(grip + QPoint(1, 1));
        std::sort(costs.begin(), costs.end());
        const qint64 median = costs.at(costs.size() / 2);
        QVERIFY2(median <= 50, qPrintable(QStringLiteral("%1 ms per move").arg(median)));
        QCOMPARE(f.stack()->count(), 1);
    }
};

QTEST_MAIN(TestSkinCanvasDeep)
#include "tst_skincanvasdeep.moc"
