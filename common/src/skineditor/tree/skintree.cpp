/*
 * Paints a skin's elements and sounds as rows of equal height and finds the row that belongs to a
 * point. The walks over the elements go through children from last to first, descend only into
 * unfolded ones and give the shown element itself no row, so painting, hit tests and scroll
 * positions agree. slotUpdateTree must run after a change: it sets the widget's height and the row
 * count that paintEvent and soundsTop build on. The sounds follow below the elements after a gap
 * of 5 pixels. The model is held weakly, and the methods give up quietly when it is gone.
 */
#include "skineditor/tree/skintree.h"

#include "config/zvelementvocabulary.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "text/zvtexttools.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolTip>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The 16-pixel icons drawn faded below a hidden or locked element.
QPixmap fadedIcon(const QWidget *widget, const QString &path)
{
    QImage image(path);
    image = image.convertToFormat(QImage::Format_ARGB32);
    fadeImage(image, 0.5f);
    return zvHiDPIPixmap(widget, image, QSize(16, 16), false);
}

// QPixmap sizes are in device pixels, while the painting code works in widget units: a pixmap 32
// pixels high with a ratio of 2 is 16 high here.
int logicalHeight(const QPixmap &pixmap) { return int(pixmap.height() / pixmap.devicePixelRatio()); }
int logicalWidth(const QPixmap &pixmap) { return int(pixmap.width() / pixmap.devicePixelRatio()); }

} // namespace

SkinTree::SkinTree(QSharedPointer<ZvSkinController> controller, QSharedPointer<SkinModel2> model,
                   ZvSkinEditorWindowBase *window)
    : QWidget(window)
    , skinController(controller)
    , skinModel(model)
    , editorWindow(window)
{
    const bool dark = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
    visibleIcon = zvHiDPIPixmap(
        this, dark ? QStringLiteral(":/images/visible_light.png") : QStringLiteral(":/images/visible.png"),
        QSize(16, 16), false);
    hiddenIcon = zvHiDPIPixmap(this, QStringLiteral(":/images/invisible.png"), QSize(16, 16), false);
    lockedIcon =
        zvHiDPIPixmap(this, dark ? QStringLiteral(":/images/locked_light.png") : QStringLiteral(":/images/locked.png"),
                      QSize(16, 16), false);
    visibleFadedIcon = fadedIcon(this, QStringLiteral(":/images/visible.png"));
    hiddenFadedIcon = fadedIcon(this, QStringLiteral(":/images/invisible.png"));
    lockedFadedIcon = fadedIcon(this, QStringLiteral(":/images/locked.png"));
    collapsedTriangle = zvHiDPIPixmap(this, QStringLiteral(":/images/triangle.png"), QSize(12, 12), false);
    expandedTriangle = collapsedTriangle.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    // Both triangles need the same pixel ratio, because the painting code measures the expanded
    // one to place either of them.
    expandedTriangle.setDevicePixelRatio(collapsedTriangle.devicePixelRatio());
    warningIcon =
        zvHiDPIPixmap(this, QStringLiteral(":/images/warning.png"), QSize(warningIconSize, warningIconSize), false);

    if (dark) {
        setBackgroundRole(QPalette::Base);
        lineColor = palette().brush(QPalette::Text).color();
    } else {
        setBackgroundRole(QPalette::Window);
        lineColor = palette().brush(QPalette::Dark).color();
    }
    setAutoFillBackground(true);
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &SkinTree::showContextMenu);

    idEditor = new QLineEdit(this);
    idEditor->hide();
    connect(idEditor, &QLineEdit::editingFinished, this, &SkinTree::slotIdEdited);

    scrollTimer.setSingleShot(false);
    connect(&scrollTimer, &QTimer::timeout, this, &SkinTree::slotScrollTimer);
}

SkinTree::~SkinTree() = default;

// The element whose children form the rows: the isolated element while the model is in expanded
// mode, otherwise the root. Null when the model is gone.
SkinElementSPtr SkinTree::shownElement() const
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return {};
    if (document->expanded && document->expandElement)
        return document->expandElement;
    return document->root;
}

void SkinTree::setWidgetWidth(int w)
{
    treeWidth = w;
    resize(treeWidth, treeHeight);
}

// Only stored. The widget's own height follows from its rows in slotUpdateTree.
void SkinTree::setWidgetHeight(int h) { viewportHeight = h; }

void SkinTree::setScrollPosition(int pos) { scrollPosition = pos; }

// The new row height must be in place before slotUpdateTree, which works out the widget's height
// from it. Icons scaled for the other mode are dropped.
void SkinTree::setCompactMode(bool v)
{
    compactMode = v;
    iconSize = v ? 20 : 30;
    rowHeight = v ? 24 : 36;
    iconCache.clear();
    slotUpdateTree();
}

void SkinTree::slotUpdateTree()
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || updatesSuspended)
        return;
    const SkinElementSPtr shown = shownElement();
    const int n = shown ? shown->visibleCount(-1) : 0;
    // Kept for paintEvent and soundsTop, which place the sounds below this many rows.
    elementRowCount = n;
    const int sounds = int(document->sounds.size());
    int rows = n;
    // One row for the heading, plus one per sound while the list is unfolded. Four element rows
    // and two unfolded sounds make 4 + 1 + 2 = 7 rows, or 252 pixels at 36 each, and the gap
    // brings that to 257.
    if (sounds > 0)
        rows += 1 + (soundsExpanded ? sounds : 0);
    const bool gap = shown && !shown->children.isEmpty();
    const int height = rows * rowHeight + (gap ? 5 : 0);
    if (height != treeHeight || height == 0) {
        // A tree without rows still gets a height of 1.
        treeHeight = height == 0 ? 1 : height;
        resize(treeWidth, treeHeight);
    }

    // The drop zones of a drag need the first and last rows of the whole tree and the end of
    // the element rows, whatever part of it the last paint covered.
    firstRowElement.reset();
    lastRowElement.reset();
    if (shown && !shown->children.isEmpty()) {
        // Children are shown last to first, so the top row is the last child. The bottom row is
        // found by following first children down for as long as they are unfolded.
        firstRowElement = shown->children.last();
        SkinElementSPtr last = shown->children.first();
        while (last->guiTreeExpanded && !last->children.isEmpty())
            last = last->children.first();
        lastRowElement = last;
        elementsBottom = n * rowHeight;
    }

    // An active sound is marked only while no element is selected.
    shownActiveSound = document->selection.isEmpty() ? document->activeSound : nullptr;

    if (document->activeElement) {
        // A one-time flag: it suppresses a single scroll and is used up by the first update that
        // has an active element.
        if (skipNextReveal) {
            skipNextReveal = false;
        } else {
            int y = -1;
            int row = 0;
            getYPosOfElement(y, document->activeElement, shown, row, -1);
            // y stays -1 when the active element has no row, for example below a collapsed parent.
            // With a modifier key held the view stays where it is, so that it does not jump while
            // a selection is being extended.
            if (y != -1 && zvHeldModifiers() == Qt::NoModifier)
                emit signalScrollToYPos(y);
        }
    }
    update();
}

void SkinTree::slotDeselectSounds()
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    shownActiveSound = nullptr;
    document->activeSound = nullptr;
    emit document->changed();
    update();
}

void SkinTree::revealElement(SkinElementSPtr e)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !e)
        return;
    // Unfolds the ancestors up to the root, because an element below a collapsed one has no row to
    // scroll to. The element's own state is left alone.
    for (SkinElementSPtr p = e->parent.toStrongRef(); p; p = p->parent.toStrongRef()) {
        p->guiTreeExpanded = true;
        if (p == document->root)
            break;
    }
    document->updateExtent();
    emit document->changed();
    int y = -1;
    int row = 0;
    getYPosOfElement(y, document->activeElement, shownElement(), row, -1);
    if (y != -1) {
        // y is the middle of a row, so these are its two edges: for the fourth row at 36 pixels y
        // is 126, and the signals carry 108 and 144.
        emit signalScrollToYPos(y - rowHeight / 2);
        emit signalScrollToYPos(y + rowHeight / 2);
    }
}

// Sets y to the middle of the target's row, and leaves it untouched when the target has no row, so
// callers preset it to -1. Start with row 0 and depth -1: that depth stands for the shown element,
// which takes no row and counts as unfolded. The third row at 36 pixels gives 2 * 36 + 18 = 90.
void SkinTree::getYPosOfElement(int &y, SkinElementSPtr target, SkinElementSPtr element, int &row, int depth)
{
    if (!element)
        return;
    if (depth >= 0) {
        if (element == target)
            y = row * rowHeight + rowHeight / 2;
        ++row;
        if (!element->guiTreeExpanded)
            return;
    }
    for (int i = int(element->children.size()) - 1; i >= 0; --i)
        getYPosOfElement(y, target, element->children.at(i), row, depth + 1);
}

SkinElementSPtr SkinTree::findElement(int x, int y)
{
    if (!skinModel.toStrongRef())
        return {};
    int row = 0;
    return findSkinElement(x, y, shownElement(), row, -1);
}

// Counts rows in painting order until one covers y. A row includes its top edge but not its bottom
// one, so at a height of 36 the value 36 belongs to the second row. x is merely passed along and
// does not affect the result.
SkinElementSPtr SkinTree::findSkinElement(int x, int y, SkinElementSPtr element, int &row, int depth)
{
    if (!element)
        return {};
    if (depth >= 0) {
        if (row * rowHeight <= y && y < (row + 1) * rowHeight)
            return element;
        ++row;
    }
    if (depth == -1 || element->guiTreeExpanded) {
        for (int i = int(element->children.size()) - 1; i >= 0; --i) {
            if (SkinElementSPtr hit = findSkinElement(x, y, element->children.at(i), row, depth + 1))
                return hit;
        }
    }
    return {};
}

// Appends, from top to bottom, the elements whose rows touch the span between the heights of a and
// b, in whichever order these come. At 36 pixels a row, 40 and 80 give the second row (36 to 71)
// and the third (72 to 107). Start with row 0 and depth -1.
void SkinTree::findSkinElementsBetweenPoints(QList<SkinElementSPtr> &list, QPoint a, QPoint b, SkinElementSPtr element,
                                             int &row, int depth)
{
    if (!element)
        return;
    if (depth >= 0) {
        const int top = row * rowHeight;
        const int bottom = (row + 1) * rowHeight;
        if (top <= qMax(a.y(), b.y()) && qMin(a.y(), b.y()) < bottom)
            list.append(element);
        ++row;
    }
    if (depth == -1 || element->guiTreeExpanded) {
        for (int i = int(element->children.size()) - 1; i >= 0; --i)
            findSkinElementsBetweenPoints(list, a, b, element->children.at(i), row, depth + 1);
    }
}

// Like findElement, but also reports the nesting level and the top of the row. Level 0 is the
// shown element, which has no row, so its children are at level 1, as in painting. A point outside
// the element rows returns an untouched RowHit.
SkinTree::RowHit SkinTree::rowAt(int y)
{
    RowHit hit;
    const SkinElementSPtr shown = shownElement();
    if (!shown || y < 0)
        return hit;
    int row = 0;
    // Held in a std::function so that the lambda can call itself. Returning true ends the whole
    // walk.
    std::function<bool(const SkinElementSPtr &, int)> walk = [&](const SkinElementSPtr &element, int level) {
        if (level > 0) {
            if (row * rowHeight <= y && y < (row + 1) * rowHeight) {
                hit.element = element;
                hit.level = level;
                hit.top = row * rowHeight;
                return true;
            }
            ++row;
            if (!element->guiTreeExpanded)
                return false;
        }
        for (int i = int(element->children.size()) - 1; i >= 0; --i) {
            if (walk(element->children.at(i), level + 1))
                return true;
        }
        return false;
    };
    walk(shown, 0);
    return hit;
}

// The top of the sound heading: below the element rows and the gap, or 0 when there are no
// elements. It has to match the place where paintEvent starts the sounds.
int SkinTree::soundsTop() const
{
    const SkinElementSPtr shown = shownElement();
    if (!shown || shown->children.isEmpty())
        return 0;
    return elementRowCount * rowHeight + 5;
}

// Index 0 is the heading, index 1 the first sound. With the sounds starting at 149 and 36 pixels a
// row, y = 190 gives 41 / 36 = 1. Anything above or below the sounds gives -1.
int SkinTree::soundRowAt(int y) const
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || document->sounds.isEmpty())
        return -1;
    const int top = soundsTop();
    // Tested before the division, which rounds towards zero: a point 10 pixels above the heading
    // would otherwise give index 0.
    if (y < top)
        return -1;
    const int index = (y - top) / rowHeight;
    const int rows = 1 + (soundsExpanded ? int(document->sounds.size()) : 0);
    return index < rows ? index : -1;
}

QString SkinTree::elementPositionString(SkinElementSPtr e)
{
    if (!e)
        return QString();
    static const QChar arrows[9] = { QChar(0x2198), QChar(0x2193), QChar(0x2199), QChar(0x2192), QChar(0x25C6),
                                     QChar(0x2190), QChar(0x2197), QChar(0x2191), QChar(0x2196) };
    // Percentages keep two decimals, other units none: 12.5 becomes "12.50%" in percent and 12.4
    // becomes "12" otherwise.
    const auto number = [](double value, SkinElementUnit unit) {
        const bool percent = unit == ElementUnitPercent;
        QString text = QString::number(value, 'f', percent ? 2 : 0);
        if (percent)
            text += QLatin1Char('%');
        return text;
    };
    // The anchor is the index into the arrows; a value outside 0 to 8 shows the numbers without
    // one.
    const QString arrow = e->anchor >= 0 && e->anchor <= 8 ? QString(arrows[e->anchor]) : QString();
    return QStringLiteral("  ") + arrow + number(e->dx(), e->xUnit()) + QLatin1Char(',') + number(e->dy(), e->yUnit());
}

int SkinTree::rowIndent(int level) const
{
    // The id keeps at least this much of the row, or two fifths of a narrow tree.
    const int idRoom = std::min(120, width() * 2 / 5);
    // Zero when the tree is too narrow for an icon and the id's share, and then all levels share
    // the same indent.
    const double deepest = std::max(0, width() - rightMargin - (iconSize + 26) - idRoom);
    const double linear = 20.0 * level;
    // 20 pixels a level up to half the deepest indent; beyond, each level adds less, so that
    // the levels still differ and none goes past the deepest.
    const double half = deepest / 2;
    if (linear <= half)
        return int(linear);
    // With a deepest indent of 200 the bend is at 100: level 5 gets 100, level 6 gets 118 instead
    // of 120, and level 10 gets 163 instead of 200. The lower bound of 1 prevents a division by
    // zero.
    return int(half + half * (1 - std::exp(-(linear - half) / std::max(half, 1.0))));
}

// Decides what a row can show in its width. The id comes first; the position gets what is left
// over, and only if the id is shown in full.
SkinTree::RowTexts SkinTree::rowTexts(const SkinElement &element, int level, const QFontMetrics &metrics) const
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    RowTexts texts;
    texts.left = rowIndent(level) + iconSize + 26;
    const bool warned = document && document->elementWarnings.contains(element.self.toStrongRef());
    // Room for the warning icon is set aside by the same amount that paintSkinElement leaves for
    // it, so the position does not run into it.
    const int room = width() - rightMargin - texts.left - (warned ? warningIconSize + 5 : 0);
    texts.id = metrics.elidedText(element.id, Qt::ElideRight, std::max(0, room));
    const int left = room - metrics.horizontalAdvance(texts.id);
    if (texts.id == element.id && left > 0) {
        const QString position = elementPositionString(element.self.toStrongRef());
        texts.position = metrics.elidedText(position, Qt::ElideRight, left);
        // Nothing of the numbers fits: leave the gap empty.
        if (texts.position.trimmed().size() <= 2)
            texts.position.clear();
    }
    return texts;
}

void SkinTree::paintEvent(QPaintEvent *event)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    QPainter painter(this);
    const QRect exposed = event->rect();
    int y = 0;
    const SkinElementSPtr shown = shownElement();
    // Rows that end above the exposed rectangle are only counted; painting stops below it.
    paintClip = exposed;
    // The root takes no row itself, but its own hidden or locked state is passed on to its
    // children. In an isolated view the shown element is skipped, and its children start as
    // visible and unlocked.
    if (shown == document->root) {
        paintSkinElement(&painter, document->root, y, 0, true, false);
    } else if (shown) {
        for (int i = int(shown->children.size()) - 1; i >= 0; --i)
            paintSkinElement(&painter, shown->children.at(i), y, 1, true, false);
    }
    // An invalid clip switches the clipping off, so a call of paintSkinElement from outside a
    // paint event paints all the rows it walks.
    paintClip = QRect();
    if (shown && !shown->children.isEmpty()) {
        // Computed afresh, because the walk above stops below the exposed rectangle and may leave
        // y short of the end.
        y = elementRowCount * rowHeight;
        // Drop position 3 means the place after the last element and is shown by filling the 5
        // pixel gap.
        if (dropTarget && dropPosition == 3) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(Qt::black));
            painter.drawRect(QRect(QPoint(0, y), QPoint(width() - 1, y + 4)));
            painter.setPen(QPen());
            painter.setBrush(Qt::NoBrush);
        }
        y += 5;
    } else {
        y = 0;
    }
    if (y <= exposed.bottom())
        paintSound(&painter, y);
}

// Paints one row and, if the element is unfolded, the rows below it. y is the top of the next row
// and moves on for rows above the exposed rectangle too, so that the later ones keep their place.
// parentVisible and parentLocked carry the combined state of the ancestors.
void SkinTree::paintSkinElement(QPainter *painter, SkinElementSPtr element, int &y, int level, bool parentVisible,
                                bool parentLocked)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element)
        return;
    const int R = rowHeight;
    const int I = iconSize;
    const int W = width();
    const bool isRoot = element == document->root;
    const bool clipped = paintClip.isValid();
    if (!isRoot && clipped && y > paintClip.bottom())
        return; // nothing below the exposed rectangle is painted
    if (!isRoot && (!clipped || y + R > paintClip.top())) {
        // A QRect made from two points includes both corners. The band leaves out the icon column
        // on the left and the separator line at y + R - 1.
        const QRect band(QPoint(25, y), QPoint(W - 1, y + R - 2));
        // A collapsed row that hides the active element says so.
        if (!element->guiTreeExpanded && document->activeElement) {
            for (SkinElementSPtr p = document->activeElement->parent.toStrongRef(); p && p != document->root;
                 p = p->parent.toStrongRef()) {
                if (p == element) {
                    painter->setPen(Qt::NoPen);
                    painter->setBrush(QBrush(Qt::lightGray));
                    painter->drawRect(band);
                    painter->setPen(QPen());
                    painter->setBrush(Qt::NoBrush);
                    break;
                }
            }
        }
        const QColor highlight = palette().brush(QPalette::Highlight).color();
        // Painted over the grey band above. The active element gets the full highlight colour,
        // other selected ones a lighter shade.
        if (element == document->activeElement || document->selection.contains(element)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QBrush(element == document->activeElement ? highlight : highlight.lighter(150)));
            painter->drawRect(band);
            painter->setPen(QPen());
            painter->setBrush(Qt::NoBrush);
        }
        if (element == dropTarget) {
            // The marks of a drop are drawn crisp.
            painter->setRenderHint(QPainter::Antialiasing, false);
            // Position 1 outlines the whole row, 0 marks its top edge and 2 its bottom edge.
            if (dropPosition == 1) {
                painter->setPen(QPen(Qt::black, 1));
                painter->drawRect(QRect(0, y, W - 2, R - 3)); // the outline covers 0 to W - 2
            } else if (dropPosition == 0) {
                painter->setPen(QPen(Qt::black, 3));
                painter->drawLine(0, y, W - 2, y);
            } else if (dropPosition == 2) {
                painter->setPen(QPen(Qt::black, 3));
                painter->drawLine(0, y + R - 3, W - 2, y + R - 3);
            }
            painter->setPen(QPen());
            painter->setRenderHint(QPainter::Antialiasing, true);
        }
        const int iconTop = y + (R - 16) / 2;
        if (element->highlightColor.isValid()) {
            QPainterPath frame;
            // With the odd-even rule the inner square stays unfilled, so the colour frames the
            // state icon instead of covering it.
            frame.setFillRule(Qt::OddEvenFill);
            frame.addRect(0, y, 24, R - 1);
            frame.addRect(4, iconTop, 16, 16);
            painter->fillPath(frame, element->highlightColor);
        }
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect iconRect(4, iconTop, 16, 16);
        // A lock takes precedence over the visibility icon, and a faded icon means that an
        // ancestor causes the state. Below a hidden parent the icon still tells the element's own
        // setting, in its faded form.
        if (element->guiLocked || parentLocked)
            painter->drawPixmap(iconRect, parentLocked ? lockedFadedIcon : lockedIcon);
        else if (parentVisible)
            painter->drawPixmap(iconRect, element->guiVisible ? visibleIcon : hiddenIcon);
        else
            painter->drawPixmap(iconRect, element->guiVisible ? visibleFadedIcon : hiddenFadedIcon);
        painter->setPen(lineColor);
        painter->drawLine(24, y, 24, y + R - 1);

        const int indent = rowIndent(level);
        // The triangle starts at indent + 7, the picture at indent + 22, and rowTexts puts the id
        // 4 pixels after the picture. With 30 pixel icons and an indent of 20 that is 27, 42 and
        // 76.
        const int x = indent + 22;
        if (!element->children.isEmpty()) {
            const QPixmap &triangle = element->guiTreeExpanded ? expandedTriangle : collapsedTriangle;
            const int t = int((R - logicalHeight(expandedTriangle)) * 0.5 + y);
            painter->drawPixmap(QRect(indent + 7, t, 12, 12), triangle);
        }
        paintRowIcon(painter, element, x, y);

        painter->setPen(palette().brush(QPalette::ButtonText).color());
        const RowTexts texts = rowTexts(*element, level, painter->fontMetrics());
        const int warningWidth = document->elementWarnings.contains(element) ? warningIconSize + 5 : 0;
        painter->drawText(QRect(texts.left, y, std::max(0, W - rightMargin - texts.left), R), Qt::AlignVCenter,
                          texts.id);
        if (!texts.position.isEmpty()) {
            const int advance = painter->fontMetrics().horizontalAdvance(texts.position);
            // Aligned to the right, so that the positions of rows without a warning end at the
            // same edge; a warning moves the text left by the icon and its gap.
            painter->drawText(QRect(W - rightMargin - warningWidth - advance, y, advance, R), Qt::AlignVCenter,
                              texts.position);
        }
        if (warningWidth > 0)
            painter->drawPixmap(W - rightMargin - logicalWidth(warningIcon),
                                int((R - logicalHeight(warningIcon)) * 0.5 + y), warningIcon);
        painter->setPen(lineColor);
        painter->drawLine(0, y + R - 1, W, y + R - 1);
    }
    if (!isRoot)
        y += R;

    // The root is treated as unfolded whatever its flag says. Hiding and locking add up on the way
    // down, so a visible child of a hidden group gets the faded icon.
    if ((isRoot || element->guiTreeExpanded) && !element->children.isEmpty()) {
        for (int i = int(element->children.size()) - 1; i >= 0; --i)
            paintSkinElement(painter, element->children.at(i), y, level + 1, parentVisible && element->guiVisible,
                             parentLocked || element->guiLocked);
    }
}

// Returns the picture scaled to the icon size, scaling again only when needed. QImage changes its
// cacheKey when its content changes, so an edited picture replaces the old entry. Because the map
// is keyed by a bare pointer, that comparison also covers a new element at an address used before.
QPixmap SkinTree::scaledIcon(const SkinElement *element, const QImage &picture)
{
    IconCacheEntry &entry = iconCache[element];
    if (entry.pictureKey != picture.cacheKey() || entry.size != iconSize || entry.pixmap.isNull()) {
        entry.pictureKey = picture.cacheKey();
        entry.size = iconSize;
        entry.pixmap = zvHiDPIPixmap(this, picture, QSize(iconSize, iconSize), true);
    }
    return entry.pixmap;
}

// Draws the picture that stands for an element. Buttons, images and SVG elements show their own
// artwork, the others an icon from the model. A button or image without a picture leaves the space
// empty, while an SVG element falls back to a general icon.
void SkinTree::paintRowIcon(QPainter *painter, const SkinElementSPtr &element, int x, int y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    const int R = rowHeight;
    const int I = iconSize;
    QImage picture;
    bool pictureKind = false;
    if (auto *button = dynamic_cast<SkinElementButton *>(element.data())) {
        pictureKind = true;
        // Takes the first usable picture among the button's first three, so a button that lacks
        // its first picture is still recognisable.
        for (int i = 0; i < 3 && i < button->images.size(); ++i) {
            if (button->images.at(i) && !button->images.at(i)->qImage().isNull()) {
                picture = button->images.at(i)->qImage();
                break;
            }
        }
    } else if (auto *image = dynamic_cast<SkinElementImage *>(element.data())) {
        pictureKind = true;
        if (!image->images.isEmpty() && image->images.first())
            picture = image->images.first()->qImage();
    } else if (auto *svg = dynamic_cast<SkinElementSvg *>(element.data())) {
        pictureKind = true;
        // Rendered once; a row whose drawings give no picture at all does not render again.
        if (svg->normalPreview.isNull() && svg->overPreview.isNull() && svg->activePreview.isNull() &&
            !(svg->normalSvg.isEmpty() && svg->overSvg.isEmpty() && svg->activeSvg.isEmpty()))
            svg->updatePreview();
        // The first preview that exists wins, in the order normal, over, active.
        for (const QImage *preview : { &svg->normalPreview, &svg->overPreview, &svg->activePreview }) {
            if (!preview->isNull()) {
                picture = *preview;
                break;
            }
        }
        if (picture.isNull()) {
            painter->drawPixmap(x, y + (R - I) / 2,
                                zvHiDPIPixmap(this, QStringLiteral(":/images/skin_svg.png"), QSize(I, I), false));
            return;
        }
    }
    if (pictureKind) {
        if (picture.isNull())
            return;
        const QPixmap pixmap = scaledIcon(element.data(), picture);
        painter->drawPixmap(x, int((R - logicalHeight(pixmap)) * 0.5 + y), pixmap);
        return;
    }
    if (document)
        painter->drawPixmap(x, y + (R - I) / 2, document->elementPixmap(element, I));
}

// arg() fills the lowest numbered marker it finds, so the lone %L2 receives the level, written in
// the style of the locale.
QString SkinTree::levelText(const SkinSound *sound) const { return tr(" (Level: %L2)").arg(sound->level); }

// Paints the heading and, when unfolded, one row per sound, moving y down a full row each time.
// soundRowAt assumes the same layout, so a change of the rows here has to be made there too.
void SkinTree::paintSound(QPainter *painter, int &y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || document->sounds.isEmpty())
        return;
    const int R = rowHeight;
    const int I = iconSize;
    const int W = width();
    painter->setPen(lineColor);
    painter->drawLine(24, y, 24, y + R - 1);
    const SkinElementSPtr shown = shownElement();
    if (shown && !shown->children.isEmpty())
        painter->drawLine(0, y + 1, W, y + 1);
    const QPixmap &triangle = soundsExpanded ? expandedTriangle : collapsedTriangle;
    painter->drawPixmap(QRect(27, int((R - logicalHeight(expandedTriangle)) * 0.5 + y), 12, 12), triangle);
    painter->drawPixmap(42, y + (R - I) / 2,
                        zvHiDPIPixmap(this, QStringLiteral(":/images/element_container.png"), QSize(I, I), false));
    painter->setPen(palette().brush(QPalette::WindowText).color());
    painter->drawText(QRect(I + 46, y, 200, R), Qt::AlignVCenter, tr("Sounds"));
    y += R;
    painter->setPen(lineColor);
    painter->drawLine(0, y - 1, W, y - 1);
    if (!soundsExpanded)
        return;
    const QPixmap soundIcon = zvHiDPIPixmap(this, QStringLiteral(":/images/skin_sound.png"), QSize(I, I), false);
    for (SkinSound *sound : qAsConst(document->sounds)) {
        painter->setPen(lineColor);
        painter->drawLine(24, y, 24, y + R - 1);
        if (sound == shownActiveSound) {
            painter->setBrush(QBrush(QColor(179, 217, 253)));
            painter->drawRect(QRect(QPoint(24, y - 1), QPoint(W - 1, y + R - 2)));
            painter->setPen(QPen());
            painter->setBrush(Qt::NoBrush);
        }
        painter->drawPixmap(57, y + (R - I) / 2, soundIcon);
        const QString level = levelText(sound);
        QString id = sound->id;
        // Only the id is shortened; the width of the level text is set aside so that it stays
        // readable. id is a copy, so the sound keeps its full name.
        shortenStringToFitWidth(id, W - 94 - painter->fontMetrics().horizontalAdvance(level), painter);
        painter->setPen(palette().brush(QPalette::WindowText).color());
        painter->drawText(QRect(I + 61, y, W - 89, R), Qt::AlignVCenter, id + level);
        y += R;
        painter->setPen(lineColor);
        painter->drawLine(0, y - 1, W, y - 1);
    }
}

bool SkinTree::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The tree's own keys reach the key handler before any shortcut of the window, so
        // that one press deletes once.
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Space:
            // On macOS the arrow keys arrive with the keypad modifier set, so it is accepted like
            // no modifier. Combinations such as Ctrl+Up are left to the window's shortcuts.
            if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
                event->accept();
                return true;
            }
            break;
        default: break;
        }
    }
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        SkinModel2SPtr document = skinModel.toStrongRef();
        const SkinElementSPtr element = document ? findElement(help->pos().x(), help->pos().y()) : SkinElementSPtr();
        QString text;
        // An element is found only while the model exists, so document can be used without another
        // test.
        if (element) {
            // Over the warning icon at the right edge the tip lists the element's warnings, one
            // per line; elsewhere on the row it shows the notes.
            if (document->elementWarnings.contains(element) &&
                help->pos().x() > width() - rightMargin - warningIconSize) {
                QStringList names;
                for (SkinElementWarning warning : document->elementWarnings.value(element))
                    names << elementWarningName.value(warning);
                text = names.join(QLatin1Char('\n'));
            } else {
                text = element->notes;
            }
        }
        if (!text.isEmpty()) {
            // Texts of the skin are shown as they are, never as rich text.
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), this);
        } else {
            QToolTip::hideText();
        }
    }
    return QWidget::event(event);
}

// Keeps Tab from moving the focus out of the tree; Qt then passes the key on to the key handler.
bool SkinTree::focusNextPrevChild(bool) { return false; }

// Losing the focus ends the edit, just as if it had been closed by hand.
void TextBoxEdit::focusOutEvent(QFocusEvent *) { emit closeEdit(); }
