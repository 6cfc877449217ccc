#pragma once

#include "skin/skinelement.h"
#include "skineditor/controller/skinundotypes.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "toolbox/package/skinwidget.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

class CompToolboxThumbnail;
class ComponentPictureQueue;
class IconThumbnail;
class LottieThumbnail;
class SkinModel2;
class WidgetThumbnail;

// A grid of fixed-size tiles that fills the view's width and scrolls by whole rows. Only the
// tiles of the shown rows are visible; the views propose, the toolbox decides.
// The tiles sit at fixed places on a sheet that slides in the viewport: scrolling moves one widget,
// not every shown tile (each tile move costs a walk over all its siblings).
class ItemsThumbnailView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit ItemsThumbnailView(QWidget *parent);
    ~ItemsThumbnailView() override;

    void setCellSize(int width);
    void setPickGraphicMode(bool on, ZvSkinEditorWindowBase::PickGraphicType type);
    void updateScrollbar(int count, int visibleRows, int columns, int rowPitch);
    virtual void layoutThumbnails() {}

    // Where the tiles' pictures are made; the view makes its own unless given one.
    void setPictureQueue(ComponentPictureQueue *queue);
    ComponentPictureQueue *pictureQueue();
    void registerTile(CompToolboxThumbnail *tile);
    void unregisterTile(CompToolboxThumbnail *tile);
    // The parent of the tiles, placed in the viewport at the scrolled offset.
    QWidget *tileSheet() const { return m_sheet; }

    QWeakPointer<SkinModel2> model;
    int itemType = 0;
    int cellWidth = 120;
    int cellHeight = 90;
    QStringList activeCategories;
    QStringList builtInCategories;
    QStringList filterTags;
    QString filterString;
    float aspectRatio = 1.0f;
    bool pickGraphicMode = false;
    ZvSkinEditorWindowBase::PickGraphicType pickGraphicType = ZvSkinEditorWindowBase::PickImage;

signals:
    void addWidgets(QList<QString> files);

public slots:
    void setFilterString(QString filter);
    void setFilterTags(QList<QString> tags);
    void setActiveCategories(QList<QString> categories);
    void setBuiltInCategories(QList<QString> builtInCategories);
    void scrollBarChanged(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // Shared layout: hides every tile and places the shown rows of the filtered ones.
    template <typename Tile> void placeTiles(const QList<Tile *> &all, const QList<Tile *> &filtered, int rowPitch);
    // The same for views that make a tile when it is first shown: tileFor(i) gives the tile of
    // the i-th filtered record.
    template <typename Tile, typename TileFor>
    void placeTiles(const QList<Tile *> &all, int filteredCount, TileFor tileFor, int rowPitch);
    int columnCount() const;
    int visibleRowCount(int rowPitch) const;
    // The filtered records that show: from the first index to before the second.
    QPair<int, int> shownRange(int filteredCount, int rowPitch) const;
    int firstRow() const;
    // The element the "as Child" entries insert into; null without a live document.
    SkinElementSPtr activeElement() const;

private:
    void pictureReady(quint64 key, const QImage &image);

    QWidget *m_sheet = nullptr;
    QPointer<ComponentPictureQueue> m_queue;
    QHash<quint64, CompToolboxThumbnail *> m_tiles; // by key without the picture bits
};

class WidgetsThumbnailView : public ItemsThumbnailView
{
    Q_OBJECT
public:
    WidgetsThumbnailView(QWidget *parent, QSharedPointer<SkinModel2> model);
    ~WidgetsThumbnailView() override;

    void setCellSize(int width);
    void setWidgetList(QList<SkinWidget *> *list);
    void clearWidgetsList();
    QList<WidgetThumbnail *> getFilteredWidgets() const;
    void setActiveWidget(SkinWidget *widget);
    void advanceActiveWidget(int step);
    void scrollWidgetIntoView(SkinWidget *widget);
    void layoutThumbnails() override;
    // The record's preview changed on disk.
    void refreshWidget(SkinWidget *widget);
    int rowPitch() const { return cellHeight + 22; }

    QList<WidgetThumbnail *> thumbnails;
    SkinWidget *activeWidget = nullptr;

signals:
    void activeWidgetChanged(SkinWidget *widget);
    void removeWidget(SkinWidget *widget);
    void insertWidgetIntoSkin(SkinElementSPtr parent, SkinWidget *widget, int x, int y);

public slots:
    void showContextMenu(QPoint pos);
    void emitActiveWidgetChanged(SkinWidget *widget);
    void emitInsertWidgetIntoSkin(SkinWidget *widget);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

class IconsThumbnailView : public ItemsThumbnailView
{
    Q_OBJECT
public:
    IconsThumbnailView(QWidget *parent, QSharedPointer<SkinModel2> model);
    ~IconsThumbnailView() override;

    void setCellSize(int width);
    // A library holds thousands of icons: there are tiles for the shown cells only, made when
    // first needed and reused for the icons that scroll in, so `thumbnails` holds the tiles made so
    // far and getFilteredIcons() those of them whose icon passes.
    void setIconsList(QList<SkinIcon *> *list);
    void clearIconsList();
    QList<IconThumbnail *> getFilteredIcons() const;
    QList<SkinIcon *> filteredIconRecords() const;
    int iconCount() const { return m_records.size(); }
    void setActiveIcon(SkinIcon *icon);
    void setPickGraphicMode(bool on, ZvSkinEditorWindowBase::PickGraphicType type);
    void layoutThumbnails() override;

    QList<IconThumbnail *> thumbnails;
    SkinIcon *activeIcon = nullptr;

signals:
    void activeIconChanged(SkinIcon *icon);
    void insertIconIntoSkin(SkinElementSPtr parent, SkinIcon *icon, int x, int y);
    void removeIcon(SkinIcon *icon);

public slots:
    void showContextMenu(QPoint pos);
    void emitActiveIconChanged(SkinIcon *icon);
    void emitInsertIconIntoSkin(SkinIcon *icon);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool passes(const SkinIcon *icon) const;
    IconThumbnail *tileFor(SkinIcon *icon, QList<IconThumbnail *> &free, int &theme);

    struct Pictures
    {
        QPixmap normal, over, active;
    };
    QList<SkinIcon *> m_records;
    QHash<SkinIcon *, IconThumbnail *> m_made; // the icon each tile shows
    QHash<SkinIcon *, Pictures> m_pictures;    // of icons whose tile was reused, at the current size
};

class LottiesThumbnailView : public ItemsThumbnailView
{
    Q_OBJECT
public:
    LottiesThumbnailView(QWidget *parent, QSharedPointer<SkinModel2> model);
    ~LottiesThumbnailView() override;

    void setCellSize(int width);
    void setLottiesList(QList<SkinLottie *> *list);
    void clearLottiesList();
    QList<LottieThumbnail *> getFilteredLotties() const;
    void setActiveLottie(SkinLottie *lottie);
    void layoutThumbnails() override;

    QList<LottieThumbnail *> thumbnails;
    SkinLottie *activeLottie = nullptr;

signals:
    void activeLottieChanged(SkinLottie *lottie);
    void insertLottieIntoSkin(SkinElementSPtr parent, SkinLottie *lottie, int x, int y);
    void removeLottie(SkinLottie *lottie);

public slots:
    void showContextMenu(QPoint pos);
    void emitActiveLottieChanged(SkinLottie *lottie);
    void emitInsertLottieIntoSkin(SkinLottie *lottie);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
