/*
 * Exercises the thumbnail grids for components, icons and animations: layout and scrolling,
 * filtering, menus, drops, drags, clicks and the making of pictures. A test usually gives a view a
 * list of records and the active categories, sizes and shows it, and waits for exposure before
 * reading tile positions. The views work on lists the tests own, so records and lists are declared
 * ahead of them. Pictures are made in the background and reach their tiles through the event loop.
 * Checks therefore either wait for them or deliberately run before the loop does.
 */
#include "commonwidgets/zvmodalseam.h"
#include "skin/elements/skinelementimage.h"
#include "skineditor/toolboxdialog/comptoolboxthumbnail.h"
#include "skineditor/toolboxdialog/itemsthumbnailview.h"
#include "support/skincontrollertestutil.h"
#include "support/testsettings.h"
#include "support/widgetstesting.h"
#include "system/zvgeneralsettings.h"
#include "toolbox/package/componentpicturequeue.h"
#include "toolboxtesting.h"

#include <QDrag>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// A view shows only records whose category is among its active ones, so records and
// setActiveCategories have to agree on this name.
const QString user = QStringLiteral("User Defined");

// Owned records of one category.
struct Components
{
    // Titles count from zero: a count of 3 gives C0, C1 and C2. Tests that need particular titles
    // pass 0 and call add themselves.
    explicit Components(int count, const QString &category = user)
    {
        for (int i = 0; i < count; ++i)
            add(QStringLiteral("C%1").arg(i), category);
    }
    // The returned pointer stays valid while more records are added: the vector may move its
    // unique pointers, but the records stay where they are.
    SkinWidget *add(const QString &title, const QString &category = user)
    {
        // 110 by 67 is exactly the picture area of a 120 cell, so such a tile shows the picture
        // unscaled.
        records.push_back(
            std::make_unique<SkinWidget>(makeComponentRecord(title, category, componentTestPicture(110, 67, Qt::red))));
        list.append(records.back().get());
        return list.last();
    }
    std::vector<std::unique_ptr<SkinWidget>> records;
    // Views are given the address of this list and not a copy, so the object must outlive them or
    // be taken away with a null list.
    QList<SkinWidget *> list;
};

// The owner vector keeps the icon alive. The pointer handed out survives later additions, since
// the vector holds pointers and not the icons themselves.
SkinIcon *newIcon(std::vector<std::unique_ptr<SkinIcon>> &owner, const QString &file, SkinIcon::IconFileType type,
                  const QString &category = user, bool builtIn = false)
{
    owner.push_back(std::make_unique<SkinIcon>(type, file, QString(), QString(), builtIn));
    owner.back()->category = category;
    return owner.back().get();
}

// Sizes a shown view so that it has these columns and rows with its scroll bar shown.
// Where a tile shows in its view's viewport.
QPoint shownAt(const QWidget *tile) { return tile->mapTo(tile->parentWidget()->parentWidget(), QPoint(0, 0)); }

// The extra 10 pixels leave room for a frame but are far less than a cell, so no further column or
// row fits. Three columns of 120 give 370 plus the bar, and two rows of 112 give 234.
void sizeFor(ItemsThumbnailView *view, int columns, int rows, int rowPitch)
{
    const int bar = view->verticalScrollBar()->sizeHint().width();
    view->resize(columns * view->cellWidth + bar + 10, rows * rowPitch + 10);
}

// Stands in for the drag loop, which would otherwise wait for a real pointer, and keeps what the
// drag carried. The handler is global, so two recorders must not live at the same time.
struct DragRecorder
{
    DragRecorder()
    {
        ZvModalSeam::setDragHandler([this](QDrag *drag) {
            ++count;
            formats = drag->mimeData()->formats();
            // Only the first format's data is kept, with a guard for a drag that carries none.
            data = formats.isEmpty() ? QByteArray() : drag->mimeData()->data(formats.first());
            pixmap = drag->pixmap();
            hotSpot = drag->hotSpot();
            return Qt::IgnoreAction;
        });
    }
    // The handler captures this object, so it must be taken out before the object goes.
    ~DragRecorder() { ZvModalSeam::setDragHandler({}); }
    int count = 0;
    QStringList formats;
    QByteArray data;
    QPixmap pixmap;
    QPoint hotSpot;
};

// Leaves a little room for rounding in scaling and blending: 252, 3, 0 with full alpha passes,
// 245, 0, 0 does not.
bool isRed(QRgb pixel) { return qRed(pixel) >= 250 && qGreen(pixel) <= 4 && qBlue(pixel) <= 4 && qAlpha(pixel) >= 250; }

// A whole press, move and release in tile coordinates. The distance between the points decides
// whether it can count as a drag.
void pressMoveRelease(QWidget *tile, QPoint from, QPoint to)
{
    sendMouse(tile, QEvent::MouseButtonPress, Qt::LeftButton, from);
    // As in real move events, the held button is given in the set of pressed buttons, while the
    // button that caused the event is none.
    QMouseEvent move(QEvent::MouseMove, to, tile->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &move);
    // Ends the press, so the next gesture on the same tile starts afresh.
    sendMouse(tile, QEvent::MouseButtonRelease, Qt::LeftButton, to);
}

} // namespace

class TstThumbnailViews : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void layout_data();
    void layout();
    void arrowStepsWrapAndScroll();
    void iconTilesMadeWhenShown();
    void reusedIconTilesShowTheirIcon();
    void filters_data();
    void filters();
    void menus();
    void emptyClickClearsTheActiveItem();
    void drops_data();
    void drops();
    void componentTileGeometry();
    void activeBackground_data();
    void activeBackground();
    void pictureArrivesOffTheGuiThread();
    void tilesGoneOrResizedBeforeTheirPicture();
    void drags();
    void clicksAndDoubleClicks();
    void iconStates_data();
    void iconStates();
    void tooltipsAreText();
};

// Set again before each row, because activeBackground switches to the light theme for some of its
// rows.
void TstThumbnailViews::init() { zvSetGeneralSetting(QStringLiteral("darktheme"), true); }

// The expected maximum is the number of rows minus the two that fit. Seven tiles in three columns
// make 3 rows and give 1, while two tiles make 1 row and give -1. A fourth tile at -1, -1 means
// that its position is not checked.
void TstThumbnailViews::layout_data()
{
    QTest::addColumn<bool>("icons");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("narrowWidth"); // 0: sized for 3 columns and 2 rows
    QTest::addColumn<QPoint>("secondTile");
    QTest::addColumn<QPoint>("fourthTile");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("barShown");
    QTest::newRow("7 components") << false << 7 << 120 << 0 << QPoint(120, 0) << QPoint(0, 112) << 1 << true;
    QTest::newRow("2 components") << false << 2 << 120 << 0 << QPoint(120, 0) << QPoint(-1, -1) << -1 << false;
    QTest::newRow("icons of 60") << true << 7 << 60 << 0 << QPoint(60, 0) << QPoint(0, 60) << 1 << true;
    // At 50 pixels no whole cell fits, yet there must still be one column. Three tiles then make
    // three rows, and the second tile sits right below the first.
    QTest::newRow("narrower than a cell") << false << 3 << 120 << 50 << QPoint(0, 112) << QPoint(-1, -1) << 1 << true;
}

void TstThumbnailViews::layout()
{
    QFETCH(bool, icons);
    QFETCH(int, count);
    QFETCH(int, cell);
    QFETCH(int, narrowWidth);
    QFETCH(QPoint, secondTile);
    QFETCH(QPoint, fourthTile);
    QFETCH(int, maximum);
    QFETCH(bool, barShown);

    Components components(count);
    std::vector<std::unique_ptr<SkinIcon>> iconRecords;
    QList<SkinIcon *> iconList;
    for (int i = 0; i < count; ++i)
        iconList << newIcon(iconRecords, QStringLiteral("/none/%1.png").arg(i), SkinIcon::IconPng);

    WidgetsThumbnailView widgetsView(nullptr, {});
    IconsThumbnailView iconsView(nullptr, {});
    // Both views are made for every row and the rest of the test uses one of them through the base
    // class. The cast gives the two branches a common type.
    ItemsThumbnailView *view = icons ? static_cast<ItemsThumbnailView *>(&iconsView) : &widgetsView;
    if (icons) {
        iconsView.setCellSize(cell);
        iconsView.setIconsList(&iconList);
    } else {
        widgetsView.setCellSize(cell);
        widgetsView.setWidgetList(&components.list);
    }
    view->setActiveCategories({ user });
    const int pitch = icons ? cell : widgetsView.rowPitch();
    view->show();
    if (narrowWidth) {
        // The view's own minimum width could keep it from getting as narrow as 50 pixels.
        view->setMinimumWidth(0);
        view->resize(narrowWidth, 2 * pitch + 10);
    } else {
        sizeFor(view, 3, 2, pitch);
    }
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // Called directly, so that the positions read below are those for the final size.
    view->layoutThumbnails();

    // The two views keep tiles of different types, so they are gathered as plain widgets for the
    // shared checks.
    QList<QWidget *> tiles;
    if (icons) {
        for (auto *t : iconsView.thumbnails)
            tiles << t;
    } else {
        for (auto *t : widgetsView.thumbnails)
            tiles << t;
    }
    QCOMPARE(shownAt(tiles.at(0)), QPoint(0, 0));
    QCOMPARE(shownAt(tiles.at(1)), secondTile);
    if (fourthTile.x() >= 0)
        QCOMPARE(shownAt(tiles.at(3)), fourthTile);
    QScrollBar *bar = view->verticalScrollBar();
    QCOMPARE(bar->maximum(), maximum);
    // A Qt scroll bar raises a maximum that lies below its minimum, so a maximum of -1 is possible
    // only if the minimum goes down with it.
    QCOMPARE(bar->minimum(), qMin(0, maximum));
    QCOMPARE(bar->pageStep(), 2);
    QCOMPARE(view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, barShown);
    if (count == 7) {
        // Only the tiles of the two shown rows are visible.
        QCOMPARE(tiles.at(5)->isVisible(), true);
        // Tile 5 ends the second row and tile 6 is alone in the third, so this pair marks the edge
        // of the shown part.
        QCOMPARE(tiles.at(6)->isVisible(), false);
        bar->setValue(1);
        // One step down shows the second and third rows, which puts tile 6 in the lower shown row,
        // one pitch from the top.
        QCOMPARE(shownAt(tiles.at(6)), QPoint(0, pitch));
        QVERIFY(!tiles.at(0)->isVisible());
    }
}

void TstThumbnailViews::arrowStepsWrapAndScroll()
{
    Components components(7);
    WidgetsThumbnailView view(nullptr, {});
    view.setWidgetList(&components.list);
    view.setActiveCategories({ user });
    view.show();
    sizeFor(&view, 3, 2, view.rowPitch());
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Only the steps are counted: the three signals expected at the end leave none for the
    // setActiveWidget call below.
    QSignalSpy active(&view, &WidgetsThumbnailView::activeWidgetChanged);

    view.advanceActiveWidget(1); // nothing active: nothing happens
    QCOMPARE(active.count(), 0);

    const auto at = [&](int i) { return components.list.at(i); };
    // Component 5 is the last one in the two shown rows, so the next step has to leave the visible
    // part.
    view.setActiveWidget(at(5));
    view.advanceActiveWidget(1); // into the hidden third row: scrolls one row
    QCOMPARE(view.activeWidget, at(6));
    QCOMPARE(view.verticalScrollBar()->value(), 1);
    QVERIFY(view.thumbnails.at(6)->isVisible());
    QVERIFY(view.thumbnails.at(6)->isActive);
    QVERIFY(!view.thumbnails.at(5)->isActive);

    view.advanceActiveWidget(1); // past the end: the first, scrolled back up
    QCOMPARE(view.activeWidget, at(0));
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    view.advanceActiveWidget(-1); // before the start: the last
    QCOMPARE(view.activeWidget, at(6));
    QCOMPARE(view.verticalScrollBar()->value(), 1);
    QCOMPARE(active.count(), 3);
    QCOMPARE(active.last().first().value<SkinWidget *>(), at(6));
}

// A library's thousands of icons: only the shown cells get tiles, reused for the icons that scroll
// or filter into view, and a reused tile still shows the active icon.
void TstThumbnailViews::iconTilesMadeWhenShown()
{
    std::vector<std::unique_ptr<SkinIcon>> owner;
    QList<SkinIcon *> icons;
    // The number in the name makes "odd1999" match a single icon later. No such files exist, and
    // the test needs no pictures.
    for (int i = 0; i < 2000; ++i)
        icons << newIcon(owner, QStringLiteral("/none/%1%2.png").arg(i % 2 ? "odd" : "even").arg(i), SkinIcon::IconPng);
    IconsThumbnailView view(nullptr, {});
    view.setCellSize(60);
    view.show();
    sizeFor(&view, 3, 2, view.cellHeight);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Set before there is a list or a tile, so the mark has to be kept by the view and given to
    // whichever tile later shows the icon.
    view.setActiveIcon(icons.at(10));
    view.setActiveCategories({ user });
    view.setIconsList(&icons);
    QCOMPARE(view.iconCount(), 2000);
    QCOMPARE(view.thumbnails.size(), 6);
    // 2000 icons in three columns need 666 full rows and one for the remaining two, and two of
    // those 667 rows are in view: 665.
    QCOMPARE(view.verticalScrollBar()->maximum(), 2000 / 3 + 1 - 2);
    // Only the tiles in use are returned, not the 2000 icons that pass the filter.
    QCOMPARE(view.getFilteredIcons().size(), 6);

    view.verticalScrollBar()->setValue(3); // rows 3 and 4: icons 9 to 14
    QCOMPARE(view.thumbnails.size(), 6);
    // Looks an icon up among the present tiles. Tiles change icons, so the answer holds only until
    // the next scroll or filter.
    const auto tileOf = [&](SkinIcon *icon) -> IconThumbnail * {
        for (IconThumbnail *tile : view.thumbnails) {
            if (tile->icon == icon)
                return tile;
        }
        return nullptr;
    };
    QVERIFY(tileOf(icons.at(10))->isActive);
    QVERIFY(tileOf(icons.at(10))->isVisible());
    // Icon 10 is the second in row 3, which is now the top row: one cell of 60 to the right.
    QCOMPARE(shownAt(tileOf(icons.at(10))), QPoint(60, 0));
    QCOMPARE(tileOf(icons.at(0)), nullptr);
    QCOMPARE(view.getFilteredIcons().size(), 6);

    // One icon is left and moves to the first place. The other five tiles are kept for reuse but
    // no longer count as filtered icons.
    view.setFilterString(QStringLiteral("odd1999"));
    QVERIFY(tileOf(icons.at(1999))->isVisible());
    QCOMPARE(shownAt(tileOf(icons.at(1999))), QPoint(0, 0));
    QCOMPARE(view.getFilteredIcons().size(), 1);
    QCOMPARE(view.thumbnails.size(), 6);
    // A null list removes the spare tiles too.
    view.setIconsList(nullptr);
    QCOMPARE(view.thumbnails.size(), 0);
    QCOMPARE(view.iconCount(), 0);
}

// A reused tile shows nothing of the icon it showed before, and gets its new icon's picture; the
// pictures of an icon that scrolls back are there at once, not made again.
void TstThumbnailViews::reusedIconTilesShowTheirIcon()
{
    QTemporaryDir dir;
    std::vector<std::unique_ptr<SkinIcon>> owner;
    QList<SkinIcon *> icons;
    for (int i = 0; i < 12; ++i) {
        const QString file = dir.filePath(QStringLiteral("%1.png").arg(i));
        // Two shown rows of three hold six icons, so the first page is all red and the last all
        // blue, and the colour tells which page a tile's picture belongs to.
        QVERIFY(componentTestPicture(40, 40, i < 6 ? Qt::red : Qt::blue).save(file));
        icons << newIcon(owner, file, SkinIcon::IconPng);
    }
    // Declared before the view, which holds a pointer to it, and used here to see whether pictures
    // are still being made.
    ComponentPictureQueue queue;
    IconsThumbnailView view(nullptr, {});
    view.setPictureQueue(&queue);
    view.setCellSize(60);
    view.show();
    sizeFor(&view, 3, 2, view.cellHeight);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setActiveCategories({ user });
    view.setIconsList(&icons);
    // True only if at least one tile is visible and every visible one has a picture of the wanted
    // kind. A tile still waiting makes it false, so it can be polled. The middle pixel stays clear
    // of the test picture's transparent frame.
    const auto shownRed = [&](bool red) {
        int shown = 0;
        for (IconThumbnail *tile : view.thumbnails) {
            if (!tile->isVisible())
                continue;
            const QImage p = tile->shownPixmap().toImage();
            if (p.isNull() || isRed(p.pixel(p.width() / 2, p.height() / 2)) != red)
                return false;
            ++shown;
        }
        return shown > 0;
    };
    QTRY_VERIFY(shownRed(true));
    QCOMPARE(queue.pending(), 0);
    for (IconThumbnail *tile : view.thumbnails)
        QVERIFY(tile->isVisible());

    // Twelve icons make four rows, so 2 is the last position and all six tiles change their icon.
    view.verticalScrollBar()->setValue(2); // icons 6 to 11, blue
    QCOMPARE(view.thumbnails.size(), 6);
    for (IconThumbnail *tile : view.thumbnails) {
        QVERIFY(icons.indexOf(tile->icon) >= 6);
        // Checked before new pictures can arrive: the tile must be empty at once and not go on
        // showing red for a blue icon.
        QVERIFY(tile->shownPixmap().isNull());
    }
    QTRY_VERIFY(shownRed(false));

    view.verticalScrollBar()->setValue(0);
    QVERIFY(shownRed(true)); // before the event loop runs
    // Nothing was requested again either, so the pictures came from those already made.
    QCOMPARE(queue.pending(), 0);

    // After a size change, an icon that scrolls back gets pictures made at the new size.
    view.setCellSize(70);
    QScrollBar *bar = view.verticalScrollBar();
    // Going to the end and back takes the first icons out of view and in again, which is when old
    // pictures of the wrong size could be reused.
    bar->setValue(bar->maximum());
    bar->setValue(0);
    QTRY_VERIFY(shownRed(true));
    // A cell of 70 takes a picture of 50 by 50, or 100 by 100 device pixels at ratio 2.
    for (IconThumbnail *tile : view.thumbnails) {
        if (tile->isVisible())
            QCOMPARE(tile->shownPixmap().size(), QSize(50, 50) * tile->devicePixelRatioF());
    }
}

void TstThumbnailViews::filters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("author in another case") << "ACME" << QStringList() << QStringList{ "By author" };
    QTest::newRow("copyright in another case") << "Holder" << QStringList() << QStringList{ "By copyright" };
    QTest::newRow("two tags") << "" << QStringList{ "red", "round" } << QStringList{ "Both tags" };
    QTest::newRow("tags are case-sensitive") << "" << QStringList{ "Red" } << QStringList();
    QTest::newRow("no filter") << "" << QStringList()
                               << QStringList{ "By author", "By copyright", "Both tags", "One tag" };
}

void TstThumbnailViews::filters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tags);
    QFETCH(QStringList, shown);
    Components components(0);
    components.add(QStringLiteral("By author"))->author = QStringLiteral("acme");
    components.add(QStringLiteral("By copyright"))->copyright = QStringLiteral("(c) holder");
    components.add(QStringLiteral("Both tags"))->tags = QStringList{ "round", "red" };
    components.add(QStringLiteral("One tag"))->tags = QStringList{ "red" };
    // Has the author searched for but lies in a category that is not active, so no row may list
    // it.
    components.add(QStringLiteral("Elsewhere"), QStringLiteral("Other"))->author = QStringLiteral("acme");
    WidgetsThumbnailView view(nullptr, {});
    view.setWidgetList(&components.list);
    view.setActiveCategories({ user });
    // Both filters are set in every row. An empty text or an empty tag list restricts nothing.
    view.setFilterString(text);
    view.setFilterTags(tags);
    QStringList titles;
    for (WidgetThumbnail *tile : view.getFilteredWidgets())
        titles << tile->widget->title;
    // Compares the order as well: filtering must keep that of the list.
    QCOMPARE(titles, shown);
}

void TstThumbnailViews::menus()
{
    Components components(0);
    SkinWidget *readOnly = components.add(QStringLiteral("Locked"));
    readOnly->readOnly = true;
    SkinWidget *writable = components.add(QStringLiteral("Open"));
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> element = add<SkinElementImage>(model, model->root, QStringLiteral("img"));
    // Fractions of both signs show how the position becomes whole numbers: 10.7 turns into 10 and
    // -3.9 into -3, where rounding down would give -4.
    element->setX(10.7f);
    element->setY(-3.9f);

    WidgetsThumbnailView view(nullptr, model);
    view.setWidgetList(&components.list);
    view.setActiveCategories({ user });
    view.show();
    sizeFor(&view, 3, 2, view.rowPitch());
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy inserts(&view, &WidgetsThumbnailView::insertWidgetIntoSkin);
    QSignalSpy removes(&view, &WidgetsThumbnailView::removeWidget);
    {
        MenuAnswerer menu;
        // With cells of 120, x 60 falls on the first tile, the read-only one, and x 180 on the
        // second.
        view.showContextMenu(QPoint(60, 30)); // on the read-only one, no active element
        QCOMPARE(menu.entries, QStringList{ "Add Component to Skin" });
        view.showContextMenu(QPoint(60, 80)); // its title band
        // Still one menu, the one from the picture: the title band opens none.
        QCOMPARE(menu.shown, 1);
    }
    // The child entry depends on the active element at the time the menu opens, so setting it
    // after the view was made is enough.
    model->activeElement = element;
    {
        MenuAnswerer menu(QStringLiteral("Add Component as Child of Active Element"));
        view.showContextMenu(QPoint(180, 30));
        QCOMPARE(menu.entries, (QStringList{ "Add Component to Skin", "Add Component as Child of Active Element",
                                             "Delete Component" }));
        QCOMPARE(inserts.count(), 1);
        QCOMPARE(inserts.first().at(0).value<SkinElementSPtr>(), element);
        QCOMPARE(inserts.first().at(1).value<SkinWidget *>(), writable);
        // The element's position, truncated toward zero.
        QCOMPARE(inserts.first().at(2).toInt(), int(element->x()));
        QCOMPARE(inserts.first().at(3).toInt(), int(element->y()));
    }
    {
        MenuAnswerer menu(QStringLiteral("Delete Component"));
        view.showContextMenu(QPoint(180, 30));
        QCOMPARE(removes.count(), 1);
    }
    // The view was given this model but must not keep it alive: with the test's pointer gone, the
    // entry has to go too.
    model.reset(); // no document: no child entry
    {
        MenuAnswerer menu;
        view.showContextMenu(QPoint(180, 30));
        QCOMPARE(menu.entries, (QStringList{ "Add Component to Skin", "Delete Component" }));
    }

    std::vector<std::unique_ptr<SkinIcon>> owner;
    QList<SkinIcon *> icons{ newIcon(owner, "/x/a.png", SkinIcon::IconPng, user, true) };
    IconsThumbnailView iconsView(nullptr, {});
    iconsView.setIconsList(&icons);
    iconsView.setActiveCategories({ user });
    iconsView.show();
    sizeFor(&iconsView, 3, 2, iconsView.cellHeight);
    QVERIFY(QTest::qWaitForWindowExposed(&iconsView));
    MenuAnswerer menu;
    iconsView.showContextMenu(QPoint(30, 30));
    QCOMPARE(menu.entries, QStringList{ "Add Icon to Skin" }); // built-in: no delete
    // While a graphic is being picked the same spot opens no menu, so the count stays at one.
    iconsView.setPickGraphicMode(true, ZvSkinEditorWindowBase::PickImage);
    iconsView.showContextMenu(QPoint(30, 30));
    QCOMPARE(menu.shown, 1);

    // A right click through the window over a scrolled view: the menu is the one of the tile under
    // the pointer.
    Components seven(7);
    WidgetsThumbnailView scrolled(nullptr, {});
    scrolled.setWidgetList(&seven.list);
    scrolled.setActiveCategories({ user });
    scrolled.show();
    sizeFor(&scrolled, 3, 2, scrolled.rowPitch());
    QVERIFY(QTest::qWaitForWindowExposed(&scrolled));
    // The top shown row is now the second, which starts with component 3. The point used below
    // would have hit component 0 before scrolling.
    scrolled.verticalScrollBar()->setValue(1);
    QSignalSpy added(&scrolled, &WidgetsThumbnailView::insertWidgetIntoSkin);
    {
        MenuAnswerer answer(QStringLiteral("Add Component to Skin"));
        // Sent to the window and not to a tile, so Qt itself has to find the widget under the
        // pointer. The point is therefore converted from the viewport to the window.
        QTest::mouseClick(scrolled.windowHandle(), Qt::RightButton, {},
                          scrolled.viewport()->mapTo(&scrolled, QPoint(60, 30)));
    }
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().at(1).value<SkinWidget *>(), seven.list.at(3));
}

// The views have no lists, so the click meets no tile. Each must report once, with a null item,
// which is the request to clear the active one.
void TstThumbnailViews::emptyClickClearsTheActiveItem()
{
    WidgetsThumbnailView widgets(nullptr, {});
    IconsThumbnailView icons(nullptr, {});
    LottiesThumbnailView lotties(nullptr, {});
    QSignalSpy w(&widgets, &WidgetsThumbnailView::activeWidgetChanged);
    QSignalSpy i(&icons, &IconsThumbnailView::activeIconChanged);
    QSignalSpy l(&lotties, &LottiesThumbnailView::activeLottieChanged);
    for (ItemsThumbnailView *view :
         { static_cast<ItemsThumbnailView *>(&widgets), static_cast<ItemsThumbnailView *>(&icons),
           static_cast<ItemsThumbnailView *>(&lotties) }) {
        view->resize(300, 300);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // Through the window: the press lands on whatever lies under the pointer in the viewport.
        QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, view->viewport()->mapTo(view, QPoint(250, 250)));
    }
    QCOMPARE(w.count(), 1);
    QCOMPARE(i.count(), 1);
    QCOMPARE(l.count(), 1);
    QCOMPARE(w.first().first().value<SkinWidget *>(), nullptr);
    QCOMPARE(i.first().first().value<SkinIcon *>(), nullptr);
    QCOMPARE(l.first().first().value<SkinLottie *>(), nullptr);
}

// The item type is the index into the array of views: 0 for components, 1 for icons, 2 for
// animations. A drop needs exactly one active category, not built in, to go to, and a file of the
// kind the view holds.
void TstThumbnailViews::drops_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("PNG in capitals") << 1 << QStringList{ user } << "/d/btn.PNG" << true;
    QTest::newRow("two categories") << 1 << QStringList{ user, "Mine" } << "/d/btn.png" << false;
    QTest::newRow("built-in category") << 1 << QStringList{ "Material" } << "/d/btn.png" << false;
    QTest::newRow("package on the icon view") << 1 << QStringList{ user } << "/d/c.zvskc" << false;
    QTest::newRow("package on the components view") << 0 << QStringList{ user } << "/d/c.zvskc" << true;
    QTest::newRow("json on the Lottie view") << 2 << QStringList{ user } << "/d/a.json" << true;
}

void TstThumbnailViews::drops()
{
    QFETCH(int, itemType);
    QFETCH(QStringList, categories);
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    WidgetsThumbnailView widgets(nullptr, {});
    IconsThumbnailView icons(nullptr, {});
    LottiesThumbnailView lotties(nullptr, {});
    ItemsThumbnailView *views[] = { &widgets, &icons, &lotties };
    ItemsThumbnailView *view = views[itemType];
    view->setBuiltInCategories({ "Material" });
    view->setActiveCategories(categories);
    QSignalSpy added(view, &ItemsThumbnailView::addWidgets);
    // The second file has a suffix none of the views takes. The first alone decides on acceptance,
    // but the whole list is passed on.
    std::unique_ptr<QMimeData> data(urlData({ file, "/d/second.txt" }));
    // A scroll area gets its drag events through the viewport, so they are sent there.
    QCOMPARE(dragEnter(view->viewport(), data.get()), accepted);
    if (accepted) {
        drop(view->viewport(), data.get());
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().first().value<QList<QString>>(), (QList<QString>{ file, "/d/second.txt" }));
    }
}

// Pins down the parts of a 120 by 90 tile: a picture area of 110 by 67 starting at 5, 5 and a
// title band from row 72 down. The hit test, the menus and the drags of the other tests depend on
// these places.
void TstThumbnailViews::componentTileGeometry()
{
    Components components(0);
    SkinWidget *record = components.add(QStringLiteral("Title"));
    WidgetsThumbnailView view(nullptr, {});
    view.setWidgetList(&components.list);
    view.setActiveCategories({ user });
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    WidgetThumbnail *tile = view.thumbnails.first();
    QCOMPARE(tile->getCellImageSize(), QSize(110, 67));
    QTRY_VERIFY(tile->hasPicture());
    const QImage shot = tile->grab().toImage();
    QCOMPARE(shot.size(), QSize(120, 90));
    // The corner lies outside both the picture and the title and gives the background that other
    // pixels are compared with.
    const QRgb background = shot.pixel(1, 1);
    // The picture starts at 5, and its clear frame of 2 makes 7 the first red pixel in each
    // direction.
    QVERIFY(isRed(shot.pixel(7, 7))); // the test picture keeps a 2-pixel clear frame
    QVERIFY(isRed(shot.pixel(108, 66)));
    QCOMPARE(shot.pixel(4, 40), background);
    // The picture area ends at x 114, so 116 must be background again.
    QCOMPARE(shot.pixel(116, 40), background);
    // The title band holds text, drawn in the window-text colour.
    int textPixels = 0;
    for (int y = 72; y < 90; ++y) {
        for (int x = 0; x < 120; ++x)
            textPixels += shot.pixel(x, y) != background;
    }
    // The shape of the letters depends on the font, so only a minimum of changed pixels is asked
    // for.
    QVERIFY(textPixels > 10);
    // The border pixel at 5 is already outside for the hit test, and so is the first row of the
    // title band.
    QVERIFY(tile->onImage(6, 6) && !tile->onImage(5, 6) && !tile->onImage(60, 72));
    record->title.clear();

    std::unique_ptr<SkinLottie> lottie(new SkinLottie{ "a.json", "/x/a.json", user, false });
    QList<SkinLottie *> lotties{ lottie.get() };
    LottiesThumbnailView lottieView(nullptr, {});
    lottieView.setLottiesList(&lotties);
    lottieView.setActiveCategories({ user });
    lottieView.resize(400, 300);
    lottieView.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lottieView));
    const QImage square = lottieView.thumbnails.first()->grab().toImage();
    // Starts out null and grows by one pixel at a time into the smallest rectangle around
    // everything that differs from the background.
    QRect drawn;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (square.pixel(x, y) != square.pixel(1, 1))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    // The drawing must lie within a centred square of 95 pixels, and the check below makes sure
    // that it nearly fills it. The message prints the rectangle found.
    QVERIFY2(
        QRect(12, 5, 95, 95).contains(drawn),
        qPrintable(QStringLiteral("%1 %2 %3 %4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
    QVERIFY(drawn.width() > 80 && drawn.height() > 80);
}

void TstThumbnailViews::activeBackground_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("role");
    QTest::newRow("dark active") << true << true << int(QPalette::Mid);
    QTest::newRow("dark inactive") << true << false << int(QPalette::Base);
    QTest::newRow("light active") << false << true << int(QPalette::Window);
    QTest::newRow("light inactive") << false << false << int(QPalette::Dark);
}

void TstThumbnailViews::activeBackground()
{
    QFETCH(bool, dark);
    QFETCH(bool, active);
    QFETCH(int, role);
    // The theme is chosen before the view and its tiles exist, so the tiles are made under it.
    zvSetGeneralSetting(QStringLiteral("darktheme"), dark);
    Components components(1);
    WidgetsThumbnailView view(nullptr, {});
    view.setWidgetList(&components.list);
    view.setActiveCategories({ user });
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    WidgetThumbnail *tile = view.thumbnails.first();
    // Activated first in every row, so the inactive rows test the way back and not just the
    // initial state.
    tile->setIsActive(true);
    tile->setIsActive(active);
    QCOMPARE(int(tile->backgroundRole()), role);
    const QImage shot = tile->grab().toImage();
    QCOMPARE(shot.pixel(1, 1), tile->palette().color(QPalette::ColorRole(role)).rgb());
}

void TstThumbnailViews::pictureArrivesOffTheGuiThread()
{
    Components components(1);
    WidgetsThumbnailView view(nullptr, {});
    view.setWidgetList(&components.list);
    view.setActiveCategories({ user });
    view.resize(400, 300);
    view.show();
    // Taken without waiting for exposure, as that would run the event loop and could deliver the
    // picture too early for this test.
    WidgetThumbnail *tile = view.thumbnails.first();
    // Results arrive through queued calls: nothing before the event loop runs.
    QVERIFY(!tile->hasPicture());
    const QImage empty = tile->grab().toImage();
    // The point 40, 40 lies within the picture area, which must still look like plain background.
    QCOMPARE(empty.pixel(40, 40), empty.pixel(1, 1));
    QTRY_VERIFY(tile->hasPicture());
    QVERIFY(isRed(tile->grab().toImage().pixel(40, 40)));
}

void TstThumbnailViews::tilesGoneOrResizedBeforeTheirPicture()
{
    Components components(12);
    // Declared before the view, so results still under way never outlive the queue while the view
    // is using it.
    ComponentPictureQueue queue;
    WidgetsThumbnailView view(nullptr, {});
    view.setPictureQueue(&queue);
    view.setWidgetList(&components.list);
    view.setActiveCategories({ user });
    view.resize(800, 600);
    view.show();
    // Makes sure that work is under way, or removing the tiles below would test nothing.
    QVERIFY(queue.pending() > 0);
    view.setWidgetList(nullptr); // every tile goes while its picture is made
    QTRY_COMPARE(queue.pending(), 0);
    // Gives results already queued time to be delivered. They must cope with tiles that no longer
    // exist.
    QTest::qWait(50);

    view.setWidgetList(&components.list);
    WidgetThumbnail *tile = view.thumbnails.first();
    QVERIFY(!tile->hasPicture());
    // The picture asked for at 120 must not end up in the larger tile. At 110 pixels wide and
    // centred it would end at x 134, so red at 148 proves one made for the new size.
    view.setCellSize(160); // before the picture arrives
    QTRY_VERIFY(tile->hasPicture());
    const QImage shot = tile->grab().toImage();
    QCOMPARE(shot.size(), QSize(160, 120));
    // The picture area of a 160 cell is 150 x 97 at (5, 5); the test picture fills its width.
    QVERIFY(isRed(shot.pixel(148, 60)));
    QCOMPARE(shot.pixel(156, 60), shot.pixel(1, 1));
}

void TstThumbnailViews::drags()
{
    Components components(0);
    SkinWidget *record = components.add(QStringLiteral("Tree"));
    // Letters outside ASCII show that the file name travels as UTF-8.
    record->filename = QStringLiteral("/lib/User Defined/Bäume €.zvskc");
    record->preview = componentTestPicture(200, 100, Qt::blue);
    // Covers the test picture's clear frame as well, so the opacity checked below comes from the
    // drag alone.
    record->preview.fill(Qt::blue);
    WidgetsThumbnailView view(nullptr, {});
    view.setWidgetList(&components.list);
    view.setActiveCategories({ user });
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    WidgetThumbnail *tile = view.thumbnails.first();
    // Just beyond the distance at which Qt lets a drag begin, whatever the platform sets it to.
    const int far = QApplication::startDragDistance() + 2;

    DragRecorder drags;
    pressMoveRelease(tile, QPoint(60, 80), QPoint(60 + far, 80)); // from the title band
    // Long enough for a drag, but the press was on the title band and not on the picture.
    QCOMPARE(drags.count, 0);
    pressMoveRelease(tile, QPoint(30, 30), QPoint(30 + far, 30));
    QCOMPARE(drags.count, 1);
    QCOMPARE(drags.formats, QStringList{ "kalvero/skinwidget" });
    QCOMPARE(drags.data, record->filename.toUtf8());
    QCOMPARE(QString::fromUtf8(drags.data), QStringLiteral("/lib/User Defined/Bäume €.zvskc"));
    QCOMPARE(drags.pixmap.size(), QSize(100, 50));
    // The middle of the 100 by 50 picture, so it hangs centred under the pointer.
    QCOMPARE(drags.hotSpot, QPoint(50, 25));
    // The drag picture is see-through with an alpha of 150. Conversion between pixel formats may
    // shift it by one.
    QVERIFY(qAbs(qAlpha(drags.pixmap.toImage().convertToFormat(QImage::Format_ARGB32).pixel(50, 25)) - 150) <= 1);

    view.setPickGraphicMode(true, ZvSkinEditorWindowBase::PickImage);
    pressMoveRelease(tile, QPoint(30, 30), QPoint(30 + far, 30));
    // In pick mode the same gesture starts no drag, so the count does not move.
    QCOMPARE(drags.count, 1);
}

void TstThumbnailViews::clicksAndDoubleClicks()
{
    Components components(1);
    WidgetsThumbnailView view(nullptr, {});
    view.setWidgetList(&components.list);
    view.setActiveCategories({ user });
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    WidgetThumbnail *tile = view.thumbnails.first();
    QSignalSpy active(&view, &WidgetsThumbnailView::activeWidgetChanged);
    QSignalSpy inserts(&view, &WidgetsThumbnailView::insertWidgetIntoSkin);

    // Only the left button inserts, so the count must still be zero afterwards.
    sendMouse(tile, QEvent::MouseButtonDblClick, Qt::RightButton, QPoint(30, 30));
    QCOMPARE(inserts.count(), 0);
    sendMouse(tile, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(30, 30));
    QCOMPARE(inserts.count(), 1);
    // An insertion by double click names no parent element and uses position 0, 0, unlike the
    // child entry of the menu.
    QCOMPARE(inserts.first().at(0).value<SkinElementSPtr>(), SkinElementSPtr());
    QCOMPARE(inserts.first().at(2).toInt(), 0);
    QCOMPARE(inserts.first().at(3).toInt(), 0);

    sendMouse(tile, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(30, 30));
    QCOMPARE(active.count(), 1);
    // A click only reports the wish, so the test sets the active component itself before clicking
    // again.
    view.setActiveWidget(components.list.first());
    sendMouse(tile, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(30, 30));
    QCOMPARE(active.count(), 1); // an active tile asks nothing
}

void TstThumbnailViews::iconStates_data()
{
    QTest::addColumn<bool>("stateFiles");
    QTest::newRow("with state files") << true;
    QTest::newRow("without state files") << false;
}

void TstThumbnailViews::iconStates()
{
    QFETCH(bool, stateFiles);
    QTemporaryDir dir;
    const QString normal = dir.filePath("btn.png");
    QVERIFY(componentTestPicture(40, 40, Qt::red).save(normal));
    std::vector<std::unique_ptr<SkinIcon>> owner;
    SkinIcon *icon = newIcon(owner, normal, SkinIcon::IconPng);
    if (stateFiles) {
        icon->overFilename = dir.filePath("btn_o.png");
        icon->activeFilename = dir.filePath("btn_a.png");
        QVERIFY(componentTestPicture(40, 40, Qt::green).save(icon->overFilename));
        QVERIFY(componentTestPicture(40, 40, Qt::blue).save(icon->activeFilename));
    }
    QList<SkinIcon *> icons{ icon };
    IconsThumbnailView view(nullptr, {});
    view.setIconsList(&icons);
    view.setActiveCategories({ user });
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    IconThumbnail *tile = view.thumbnails.first();
    // The pictures arrive through the event loop and possibly one by one, so each state the test
    // uses is waited for.
    QTRY_VERIFY(!tile->normalPixmap.isNull());
    if (stateFiles)
        QTRY_VERIFY(!tile->overPixmap.isNull() && !tile->activePixmap.isNull());
    // Equal cache keys mean that the tile shows that very pixmap or an unchanged copy, so no
    // pixels need comparing.
    const auto shows = [tile](const QPixmap &p) { return tile->shownPixmap().cacheKey() == p.cacheKey(); };
    QEvent away(QEvent::Leave); // wherever the offscreen pointer was
    QApplication::sendEvent(tile, &away);
    QVERIFY(shows(tile->normalPixmap));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(tile, &enter);
    // Without a picture for a state the tile must fall back to the normal one and not go blank.
    // The same holds for the pressed state below.
    QVERIFY(shows(stateFiles ? tile->overPixmap : tile->normalPixmap));
    sendMouse(tile, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(20, 20));
    QVERIFY(shows(stateFiles ? tile->activePixmap : tile->normalPixmap));
    QSignalSpy active(&view, &IconsThumbnailView::activeIconChanged);
    sendMouse(tile, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(20, 20));
    // The pointer is still over the tile after the release, so it returns to the hover picture and
    // not to the normal one.
    QVERIFY(shows(stateFiles ? tile->overPixmap : tile->normalPixmap));
    QCOMPARE(active.count(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);
    QVERIFY(shows(tile->normalPixmap));
    // The normal picture is the red test picture, fitted into the tile's inset.
    const QImage picture = tile->normalPixmap.toImage();
    QVERIFY(isRed(picture.pixel(picture.width() / 2, picture.height() / 2)));
}

// Title and description come from the component and contain markup characters. They must be shown
// literally, while the bold title and the line break that the tile adds itself still work.
void TstThumbnailViews::tooltipsAreText()
{
    Components components(0);
    SkinWidget *record = components.add(QStringLiteral("<img src=x>"));
    record->description = QStringLiteral("a & <b>b</b>");
    WidgetsThumbnailView view(nullptr, {});
    view.setWidgetList(&components.list);
    view.setActiveCategories({ user });
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    WidgetThumbnail *tile = view.thumbnails.first();

    QHelpEvent onPicture(QEvent::ToolTip, QPoint(30, 30), tile->mapToGlobal(QPoint(30, 30)));
    QApplication::sendEvent(tile, &onPicture);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("<b>&lt;img src=x&gt;</b><br>a &amp; &lt;b&gt;b&lt;/b&gt;"));
    QToolTip::hideText();
    // The first tooltip has to be gone, or the last check would see it and fail.
    QTRY_VERIFY(!QToolTip::isVisible());

    // Row 80 lies in the title band, which starts at 72 and gives no tooltip.
    QHelpEvent onBand(QEvent::ToolTip, QPoint(60, 80), tile->mapToGlobal(QPoint(60, 80)));
    QApplication::sendEvent(tile, &onBand);
    // A tooltip could appear with a delay, so it gets a moment before its absence is checked.
    QTest::qWait(50);
    QVERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(TstThumbnailViews)
#include "tst_thumbnailviews.moc"
