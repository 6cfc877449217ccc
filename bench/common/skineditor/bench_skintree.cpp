// The element tree over a skin of 2,000 elements nested up to 8 levels, generated from a seed
// (a tenth images, buttons and SVG elements with real pictures, some warnings and colour tags,
// 20 sounds), in a 400 x 1000 viewport: expanding everything (layout and first paint), a
// frame at the top, middle and end, also with a drop indicator, selection changes, and
// re-ordering 1, 100 and 2,000 rows through the real controller. Frames are compared with the
// same tree at 30 elements and with Qt's QTreeView over a QStandardItemModel holding the same
// rows with icons. Medians are reported as counters. Runs offscreen.
#include "config/zvconfigmaps.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/tree/skintree.h"
#include "skineditor/tree/treescrollarea.h"
#include "support/benchwidgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Generates a skin from a fixed seed, shows it in the real tree widget and times painting,
// selection and dragging with synthetic events. TreeBench ties the parts together: the model's
// changed signal refreshes the tree, and the tree and its scroll area pass scroll positions to
// each other. The benchmarks keep their own clock around the part that matters, and several reset
// state inside the loop without pausing the library's timer, so median_ms is the figure to
// compare. All random choices come from one generator in a fixed order, so adding or removing a
// draw changes everything generated after it.
constexpr quint32 kSeed = 20261218;

// Creates a T under the given parent but returns it as a base pointer. Callers that need T's own
// fields cast back with static_cast, which is valid because they chose T themselves.
template <typename T>
QSharedPointer<SkinElement> make(const QSharedPointer<SkinModel2> &model, const QSharedPointer<SkinElement> &parent,
                                 const QString &id)
{
    QSharedPointer<SkinElement> e(new T(model));
    e->self = e;
    e->id = id;
    parent->addElement(e);
    // Read after addElement, so the new element is already counted: a first child lands at (3, 2),
    // a tenth at (30, 20).
    e->setX(float(parent->children.size() * 3));
    e->setY(float(parent->children.size() * 2));
    return e;
}

// Takes two hues from the shared generator, so making a picture also shifts the choices for the
// elements that follow.
QImage picture(QRandomGenerator &random)
{
    QImage image(128, 96, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(random.bounded(360), 180, 220));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(random.bounded(360), 200, 160));
    painter.drawEllipse(QRect(10, 10, 100, 70));
    return image;
}

QSharedPointer<SkinModel2> generatedSkin(int count)
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    QRandomGenerator random(kSeed);
    // containers and depth are parallel lists: depth.at(p) is the nesting level of
    // containers.at(p), with the root at 0. Append to both together, or the level check below
    // reads the wrong entry.
    QList<QSharedPointer<SkinElement>> containers{ model->root };
    QList<int> depth{ 0 };
    const QByteArray svg = QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                                             "<circle cx='20' cy='20' r='18' fill='#3a7'/></svg>");
    for (int i = 0; i < count; ++i) {
        int p = random.bounded(int(containers.size()));
        QSharedPointer<SkinElement> parent = containers.at(p);
        const QString id = QStringLiteral("element %1").arg(i);
        QSharedPointer<SkinElement> e;
        // Out of 30 values, 0 to 2 give the three picture kinds (a tenth), 3 to 11 a container
        // where the depth allows it, and the rest a text. For 2,000 elements that is about 200
        // with pictures and at most about 600 containers.
        const int kind = random.bounded(30);
        if (kind == 0) {
            e = make<SkinElementImage>(model, parent, id);
            auto *image = static_cast<SkinElementImage *>(e.data());
            if (image->images.isEmpty())
                image->images.append(QSharedPointer<ZvSkinImage>(new ZvSkinImage()));
            // Index 0 is certain to exist here, because an empty list was given one entry just
            // above.
            image->images[0]->setImage(picture(random));
        } else if (kind == 1) {
            e = make<SkinElementButton>(model, parent, id);
            auto *button = static_cast<SkinElementButton *>(e.data());
            if (button->images.isEmpty())
                button->images.append(QSharedPointer<ZvSkinImage>(new ZvSkinImage()));
            button->images[0]->setImage(picture(random));
        } else if (kind == 2) {
            e = make<SkinElementSvg>(model, parent, id);
            static_cast<SkinElementSvg *>(e.data())->normalSvg = svg;
        } else if (kind < 12 && depth.at(p) < 7) {
            // The parent's level is at most 6 here, so a container reaches level 7 at most and its
            // children level 8. A draw of 3 to 11 under a deeper parent falls through to a text
            // instead.
            e = make<SkinElementContainer>(model, parent, id);
            containers << e;
            depth << depth.at(p) + 1;
        } else {
            e = make<SkinElementText>(model, parent, id);
        }
        if (random.bounded(20) == 0)
            e->highlightColor = QColor(255, 165, 0);
        // About 80 of 2,000 elements get a warning. It is written straight into the map, although
        // the generated ids are all different.
        if (random.bounded(25) == 0)
            model->elementWarnings[e] = { ElementWarningIdNotUnique };
    }
    for (int i = 0; i < 20; ++i) {
        auto *sound = new SkinSound(model);
        sound->id = QStringLiteral("sound %1").arg(i);
        model->sounds.append(sound);
    }
    return model;
}

// Lists the descendants in the order the tree shows them when fully expanded, from the top down:
// the last child comes first, and each element is followed by its own subtree. With children A
// (holding C) and B, the result is B, A, C. The starting element is left out, and collapsed state
// is ignored.
void allRows(const QSharedPointer<SkinElement> &element, QList<QSharedPointer<SkinElement>> &rows)
{
    for (int i = int(element->children.size()) - 1; i >= 0; --i) {
        rows << element->children.at(i);
        allRows(element->children.at(i), rows);
    }
}

struct TreeBench
{
    explicit TreeBench(int count)
        : model(generatedSkin(count))
        , controller(new ZvSkinController(model))
        , area(new TreeScrollArea(controller, nullptr))
    {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tree = new SkinTree(controller, model, nullptr);
        area->skinTree = tree;
        // The scroll area takes ownership of its widget, so the tree has no delete of its own.
        area->setWidget(tree);
        QObject::connect(model.data(), &SkinModel2::changed, tree, &SkinTree::slotUpdateTree);
        QObject::connect(tree, &SkinTree::signalScrollToYPos, area.data(), &TreeScrollArea::slotScrollToYPos);
        QObject::connect(area.data(), &TreeScrollArea::signalScrollPosChanged, tree, &SkinTree::setScrollPosition);
        area->show();
        // Adds what the frame and scroll bar take to the wanted viewport size. If the area is 640
        // wide and its viewport 620, it is resized to 420 to leave 400.
        area->resize(400 + area->width() - area->viewport()->width(),
                     1000 + area->height() - area->viewport()->height());
        model->update();
        QApplication::processEvents();
    }
    // Takes a fraction from 0 to 1 of the scroll range. Events are run afterwards so that repaints
    // caused by the scrolling are not left for the next timed frame.
    void scrollTo(double fraction)
    {
        area->verticalScrollBar()->setValue(int(area->verticalScrollBar()->maximum() * fraction));
        QApplication::processEvents();
    }
    // One paint of the visible part, as the window system asks for it.
    double frame()
    {
        QElapsedTimer clock;
        clock.start();
        // The tree is as tall as its content, so the visible part starts at the scroll value:
        // scrolled to 4500, this paints y 4500 to 5499. repaint() returns only when the painting
        // is done.
        tree->repaint(QRect(0, area->verticalScrollBar()->value(), 400, 1000));
        return clock.nsecsElapsed() / 1e6;
    }
    // Positions are in the tree's own coordinates, not the viewport's, so a caller that has
    // scrolled must add the scroll value.
    void mouse(QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers)
    {
        // The buttons argument is the state after the event: a release reports none held, a press
        // or move the left one.
        QMouseEvent event(type, QPointF(pos), QPointF(pos), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QApplication::sendEvent(tree, &event);
    }

    QSharedPointer<SkinModel2> model;
    QSharedPointer<ZvSkinController> controller;
    // Declared after the model and controller, so it is destroyed first and takes the tree with it
    // while both still exist.
    QScopedPointer<TreeScrollArea> area;
    SkinTree *tree = nullptr;
};

void reportMedian(benchmark::State &state, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    if (!times.empty())
        state.counters["median_ms"] = times[times.size() / 2];
}

void BM_TreeExpandAll(benchmark::State &state)
{
    TreeBench bench(2000);
    QList<QSharedPointer<SkinElement>> rows;
    allRows(bench.model->root, rows);
    std::vector<double> times;
    for (auto _ : state) {
        // Collapses everything before the clock starts; otherwise iterations after the first would
        // expand an already open tree.
        for (const auto &e : rows)
            e->guiTreeExpanded = false;
        bench.model->update();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        for (const auto &e : rows)
            e->guiTreeExpanded = true;
        // The connection is direct, so the tree's refresh runs inside this emit and is timed
        // together with the paint that follows.
        emit bench.model->changed();
        bench.frame();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    reportMedian(state, times);
}
BENCHMARK(BM_TreeExpandAll)->Unit(benchmark::kMillisecond);

// Arguments: elements, place (0 top, 50 middle, 100 end), drop indicator shown (1).
void BM_TreeFrame(benchmark::State &state)
{
    TreeBench bench(int(state.range(0)));
    bench.scrollTo(state.range(1) / 100.0);
    if (state.range(2)) {
        // Presses 500 pixels below the visible top and moves 40 further. No release follows, so
        // the drag stays open and the indicator is part of the measured frames.
        const int y = bench.area->verticalScrollBar()->value() + 500;
        bench.mouse(QEvent::MouseButtonPress, QPoint(200, y), Qt::NoModifier);
        bench.mouse(QEvent::MouseMove, QPoint(200, y + 40), Qt::NoModifier);
    }
    // One frame outside the measurements, so that work done only on a first paint does not enter
    // the times.
    bench.frame();
    std::vector<double> times;
    for (auto _ : state)
        times.push_back(bench.frame());
    reportMedian(state, times);
}
BENCHMARK(BM_TreeFrame)
    ->Args({ 2000, 0, 0 })
    ->Args({ 2000, 50, 0 })
    ->Args({ 2000, 100, 0 })
    ->Args({ 2000, 50, 1 })
    ->Args({ 30, 0, 0 })
    ->Unit(benchmark::kMillisecond);

void BM_QTreeViewFrame(benchmark::State &state)
{
    QSharedPointer<SkinModel2> skin = generatedSkin(2000);
    QStandardItemModel items;
    // A std::function rather than a plain lambda because the body calls itself through the
    // captured name.
    std::function<void(const QSharedPointer<SkinElement> &, QStandardItem *)> fill =
        [&](const QSharedPointer<SkinElement> &element, QStandardItem *parent) {
            for (int i = int(element->children.size()) - 1; i >= 0; --i) {
                const auto &child = element->children.at(i);
                // The pixmap is made once while filling, so the timed frames draw finished icons
                // and do not include making them.
                auto *item = new QStandardItem(skin->elementPixmap(child, 30), child->id);
                parent->appendRow(item);
                fill(child, item);
            }
        };
    fill(skin->root, items.invisibleRootItem());
    // Declared after the item model, so the view is destroyed before the model it shows.
    QTreeView view;
    view.setModel(&items);
    view.setIconSize(QSize(30, 30));
    view.expandAll();
    view.show();
    view.resize(400, 1000);
    // The middle of the range, which makes this comparable with the 2,000-element tree frame at
    // place 50.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        view.viewport()->repaint();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    reportMedian(state, times);
}
BENCHMARK(BM_QTreeViewFrame)->Unit(benchmark::kMillisecond);

// Arguments: 0 a click, 1 a Shift-click selecting every row, 2 a hundred Down presses.
void BM_TreeSelection(benchmark::State &state)
{
    TreeBench bench(2000);
    std::vector<double> times;
    // Content height divided by row height gives the number of rows shown, which the Shift-click
    // needs to find the last one.
    const int rows = bench.tree->currentElementsBottom() / bench.tree->treeRowHeight();
    for (auto _ : state) {
        // Clears the selection and returns to the top before timing, so the fixed click positions
        // hit the same rows in each iteration.
        bench.model->deselect();
        bench.scrollTo(0);
        QElapsedTimer clock;
        clock.start();
        if (state.range(0) == 0) {
            bench.mouse(QEvent::MouseButtonPress, QPoint(200, 100), Qt::NoModifier);
            bench.mouse(QEvent::MouseButtonRelease, QPoint(200, 100), Qt::NoModifier);
        } else if (state.range(0) == 1) {
            bench.mouse(QEvent::MouseButtonPress, QPoint(200, 10), Qt::NoModifier);
            bench.mouse(QEvent::MouseButtonRelease, QPoint(200, 10), Qt::NoModifier);
            // Five pixels above the end of the content, inside the last row: with 10 rows of 30
            // pixels, y is 295, in the row from 270 to 299.
            const QPoint last(200, rows * bench.tree->treeRowHeight() - 5);
            bench.mouse(QEvent::MouseButtonPress, last, Qt::ShiftModifier);
            bench.mouse(QEvent::MouseButtonRelease, last, Qt::ShiftModifier);
        } else {
            bench.mouse(QEvent::MouseButtonPress, QPoint(200, 10), Qt::NoModifier);
            bench.mouse(QEvent::MouseButtonRelease, QPoint(200, 10), Qt::NoModifier);
            for (int i = 0; i < 100; ++i) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QApplication::sendEvent(bench.tree, &key);
                // Runs the tree's refresh at once, so the hundred key presses are timed with at
                // least a hundred refreshes.
                emit bench.model->changed();
            }
        }
        // Still inside the clock, so the repaints queued by the selection change are counted.
        QApplication::processEvents();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    reportMedian(state, times);
}
BENCHMARK(BM_TreeSelection)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// Argument: the number of selected rows dropped onto another row. The target is the top row,
// which is never selected, nor is anything inside it; the drag starts on the first visible
// row outside it.
void BM_TreeReorder(benchmark::State &state)
{
    TreeBench bench(2000);
    QList<QSharedPointer<SkinElement>> rows;
    allRows(bench.model->root, rows);
    // allRows follows display order, so its first entry is the top row. It is a direct child of
    // the root, which the list omits, so no listed row can contain the target.
    const QSharedPointer<SkinElement> target = rows.first();
    // Climbs the parents from the given element and also answers true for the target itself.
    const auto insideTarget = [&target](QSharedPointer<SkinElement> e) {
        for (; e; e = e->parent.toStrongRef()) {
            if (e == target)
                return true;
        }
        return false;
    };
    QList<QSharedPointer<SkinElement>> movable;
    for (const QSharedPointer<SkinElement> &row : qAsConst(rows)) {
        if (!insideTarget(row))
            movable << row;
    }
    const int R = bench.tree->treeRowHeight();
    // The first visible row below the target's subtree: where the drag starts.
    int pressY = -1;
    // Probes the middle of each row: with a row height of 30, y runs 15, 45, 75 and so on, within
    // the 1,000 visible pixels.
    for (int y = R / 2; y < 1000 && pressY < 0; y += R) {
        if (!insideTarget(bench.tree->findElement(200, y)))
            pressY = y;
    }
    const QSharedPointer<SkinElement> pressed = bench.tree->findElement(200, pressY);
    int layouts = 0;
    QObject::connect(bench.model.data(), &SkinModel2::changed, [&] { ++layouts; });
    std::vector<double> times;
    for (auto _ : state) {
        bench.model->deselect();
        // With 2,000 asked for, fewer are available because the target's subtree is excluded; the
        // "selected" counter reports the number used.
        const int n = int(std::min<qint64>(state.range(0), movable.size()));
        // The pressed row must belong to the selection for the drag to carry it, so it goes in
        // first, and the loop skips it to avoid a duplicate.
        bench.model->selection.append(pressed);
        for (int i = 0; bench.model->selection.size() < n && i < movable.size(); ++i) {
            if (movable.at(i) != pressed)
                bench.model->selection.append(movable.at(i));
        }
        bench.model->activeElement = pressed;
        bench.model->update();
        QApplication::processEvents();
        // Drops the signals sent while the selection was prepared, so "changes" counts only those
        // of the drag.
        layouts = 0;
        QElapsedTimer clock;
        clock.start();
        bench.mouse(QEvent::MouseButtonPress, QPoint(200, pressY), Qt::NoModifier);
        // Half a row height down is the middle of the top row, so the drop aims into the target
        // rather than at its edge.
        bench.mouse(QEvent::MouseMove, QPoint(200, R / 2), Qt::NoModifier);
        bench.mouse(QEvent::MouseButtonRelease, QPoint(200, R / 2), Qt::NoModifier);
        QApplication::processEvents();
        times.push_back(clock.nsecsElapsed() / 1e6);
        state.counters["changes"] = layouts;
        state.counters["selected"] = n;
        // How many of the selected rows went into the target (0 would mean the drop was refused).
        int moved = 0;
        // Only direct children of the target count; a selected row that stays inside a moved
        // container is not included.
        for (const QSharedPointer<SkinElement> &e : qAsConst(bench.model->selection))
            moved += e->parent.toStrongRef() == target ? 1 : 0;
        state.counters["moved_into_target"] = moved;
        // Puts the rows back after the clock is read and the moved rows are counted. The press
        // position and the movable list were worked out once before the loop and hold only for the
        // original order.
        bench.controller->undoStack->undo();
    }
    reportMedian(state, times);
}
BENCHMARK(BM_TreeReorder)->Arg(1)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
