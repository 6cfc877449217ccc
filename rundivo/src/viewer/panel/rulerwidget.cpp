/*
 * Draws a ruler along the image view and lets the user create, drag, edit and delete guides on it.
 * Positions are image pixels counted from the centre; mapToRuler and mapFromRuler convert them to
 * and from widget pixels with the start, offset and zoom set by the slots. loadGuides fills the
 * list from the project and the application settings. Changes leave as signals, whose handling may
 * reload that list and free its records, so the code holds on to ids or copies across them.
 */
#include "viewer/panel/rulerwidget.h"

#include "commonwidgets/zvmodalseam.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectguide.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/model/zvguide.h"
#include "project/model/zvobjectproject.h"
#include "system/zvgeneralsettings.h"
#include "viewer/panel/editguidedialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QUuid>

#include <cmath>
#include <memory>

namespace {

// The same 17 pixels as the fixed size of AddGuideWidget.
const int thickness = 17;
const QColor guideColour(115, 255, 247);

} // namespace

RulerWidget::RulerWidget(QSharedPointer<ZvObjectProject> project, Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , project(project)
    , m_orientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
    if (project)
        cropRect = project->getCropRect({});
    setCropLimits();
    // Move events are needed without a pressed button too, for the cursor over a guide.
    setMouseTracking(true);
}

RulerWidget::~RulerWidget() { clearGuides(); }

// A horizontal ruler measures x, so the guides it holds are vertical lines.
Qt::Orientation RulerWidget::guideOrientation() const
{
    return m_orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
}

// The list owns its records: pointers taken from it earlier are invalid after this.
void RulerWidget::clearGuides()
{
    qDeleteAll(guides);
    guides.clear();
}

// Puts zero at the centre of the cropped or full image. With an odd extent the upper side gets the
// extra pixel: 101 gives -50 to 51. Without a project the old limits stay.
void RulerWidget::setCropLimits()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || !p->config)
        return;
    if (p->config->imageProcessing->crop->enable())
        extent = m_orientation == Qt::Horizontal ? cropRect.width() : cropRect.height();
    else {
        // Known once the thumbnails recorded it; a ruler is set again with every view.
        const QSize size = p->knownImageSize(true);
        extent = m_orientation == Qt::Horizontal ? size.width() : size.height();
    }
    lowerLimit = -(extent / 2);
    upperLimit = extent - extent / 2;
}

void RulerWidget::getGuideLimits(int &lower, int &upper) const
{
    lower = lowerLimit;
    upper = upperLimit;
}

// The image position start lies at widget pixel offset. With start -2000, offset 10 and zoom 0.5,
// position 0 falls on 10 + 2000 * 0.5 = 1010.
int RulerWidget::mapToRuler(int value) const { return int(float(offset) + float(value - start) * zoom); }

int RulerWidget::mapFromRuler(const QPointF &pos) const
{
    const double along = m_orientation == Qt::Horizontal ? pos.x() : pos.y();
    const int m = int(std::round(along));
    return int(float(m - offset) / zoom + float(start));
}

int RulerWidget::getRulerPos(int x, int y) const { return mapFromRuler(QPointF(x, y)); }

// The reach is 8 pixels on screen at any zoom; dividing by the zoom turns it into image pixels, so
// at 0.5 a guide is hit from less than 16 away.
bool RulerWidget::inReach(const ZvGuide *guide, int value) const
{
    return std::abs(double(guide->getPixelPosition(extent) - value)) < 8.0 / double(zoom);
}

// The mirror image lies at the negated position, hence the sum: a guide at 300 and the mouse at
// -295 are 5 apart.
bool RulerWidget::mirrorInReach(const ZvGuide *guide, int value) const
{
    return guide->mirrored && std::abs(double(guide->getPixelPosition(extent) + value)) < 8.0 / double(zoom);
}

// Null when the id is not in the list, which can happen after a reload; callers check for it.
ZvGuide *RulerWidget::guideById(const QString &id) const
{
    for (ZvGuide *g : guides)
        if (g->id == id)
            return g;
    return nullptr;
}

QCursor RulerWidget::splitCursor() const
{
    return m_orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor;
}

void RulerWidget::slotSetLimits(int s, int e, int o)
{
    start = s;
    end = e;
    offset = o;
    // The image size may have become known since the last call, so the limits are worked out
    // again.
    setCropLimits();
    update();
}

void RulerWidget::slotSetCrop(QRect rect)
{
    cropRect = rect;
    setCropLimits();
}

void RulerWidget::slotSetCropMode(bool on)
{
    cropMode = on;
    update();
}

void RulerWidget::slotSetZoom(float z)
{
    // mapFromRuler and the reach tests divide by the zoom, so zero and negative values are
    // replaced by 1.
    zoom = z > 0 ? z : 1.0f;
    update();
}

// Rebuilds the list from two sources: project guides first, then global ones. Without a project or
// configuration the present list is left alone.
void RulerWidget::loadGuides()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || !p->config)
        return;
    clearGuides();
    for (const RdvConfigObjectGuide *node : p->config->imageProcessing->guides) {
        const Qt::Orientation o = node->horizontal() ? Qt::Horizontal : Qt::Vertical;
        // Guides that run along this ruler belong to the other one.
        if (o == m_orientation)
            continue;
        auto *g = new ZvGuide;
        g->id = node->id();
        g->position = node->position();
        g->unit = ObjectGuideUnit(node->unit());
        g->orientation = o;
        g->mirrored = node->mirrored();
        g->locked = node->locked();
        guides.append(g);
        emit signalNewGuide(g);
    }
    // The key names the direction of the guides, not of the ruler, so a horizontal ruler reads the
    // vertical ones.
    const QString key = m_orientation == Qt::Horizontal ? QStringLiteral("imageprocessing/guidesvert")
                                                        : QStringLiteral("imageprocessing/guideshor");
    // Records are separated by "|". Empty parts are dropped, so a missing setting gives no guides.
    const QStringList parts = QSettings().value(key).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        auto *g = new ZvGuide;
        g->fromString(part);
        // Marks where the record came from; saving, moving and deleting choose their way by this
        // flag.
        g->global = true;
        guides.append(g);
        emit signalNewGuide(g);
    }
    update();
}

// Takes over the guide. Without a project it is deleted; a global one joins the list, which then
// owns it; a project guide goes to the receiver of signalAddGuide and is not added to the list
// here.
void RulerWidget::saveGuide(ZvGuide *guide)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p) {
        delete guide;
        return;
    }
    if (guide->global) {
        guides.append(guide);
        saveGlobalGuides(tr("Add Global Guide"));
    } else {
        emit signalAddGuide(tr("Add Guide"), guide);
    }
}

// Global guides of one direction are stored together as one string, so adding, moving or deleting
// one sends the whole set. The list must already hold the new state when this is called.
void RulerWidget::saveGlobalGuides(const QString &undoText)
{
    QList<ZvGuide *> global;
    for (ZvGuide *g : guides)
        if (g->global)
            global.append(g);
    emit signalModifyGlobalGuides(undoText, guideOrientation(), ZvGuide::listToString(global));
}

// Only the id is used, and deleteGuide looks the record up again.
void RulerWidget::slotGuideDeleted(ZvGuide *guide)
{
    if (guide)
        deleteGuide(guide->id);
}

void RulerWidget::deleteGuide(const QString &id)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    ZvGuide *record = guideById(id);
    if (!record)
        return;
    // Taken out of the list first: the request reloads it.
    guides.removeOne(record);
    // Keeps the record alive while the signal is handled and frees it at the end. Being out of the
    // list, it is neither freed by a reload nor part of the global set saved next.
    std::unique_ptr<ZvGuide> owned(record);
    if (record->global)
        saveGlobalGuides(tr("Delete Global Guide"));
    else
        emit signalDeleteGuide(tr("Delete Guide"), record);
}

// Takes over the edited record and replaces the one with the same id. A guide may switch between
// project and global: to global, it is deleted from the project and joins the global set; to
// project, it is added there and left out of the set. The requests lie in one undo macro, so they
// are undone together.
void RulerWidget::slotGuideEdited(ZvGuide *edited)
{
    std::unique_ptr<ZvGuide> owned(edited);
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || !edited)
        return;
    ZvGuide *match = guideById(edited->id);
    if (!match)
        return;
    // Everything the requests need is taken before the first one: each reloads the list.
    QList<ZvGuide *> global;
    for (ZvGuide *g : guides) {
        // The edited record takes the place of the old one in the set, or drops out if it is no
        // longer global.
        if (g == match) {
            if (edited->global)
                global.append(edited);
        } else if (g->global) {
            global.append(g);
        }
    }
    const QString globalText = ZvGuide::listToString(global);
    // A copy, because the record itself may be freed by the first request.
    const ZvGuide before = *match;
    const bool inProject = p->config->imageProcessing->getGuideById(edited->id) != nullptr;

    emit signalBeginUndoMacro(tr("Modify Guide"));
    if (edited->global && inProject) {
        // The signal carries a pointer to a local copy, valid only while it is being handled.
        ZvGuide old = before;
        emit signalDeleteGuide(tr("Delete Guide"), &old);
    }
    if (!edited->global) {
        // signalAddGuide hands its guide over to the receiver, so that branch passes a new copy;
        // the edited record is still freed here.
        if (inProject)
            emit signalModifyGuide(tr("Modify Guide"), edited);
        else
            emit signalAddGuide(tr("Add Guide"), new ZvGuide(*edited));
    }
    // Sent in all cases, since a guide that has just left the global set must vanish from the
    // stored string too.
    emit signalModifyGlobalGuides(tr("Modify Global Guide"), guideOrientation(), globalText);
    emit signalEndUndoMacro();
}

void RulerWidget::paintEvent(QPaintEvent *)
{
    const bool dark = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
    const QColor background = dark ? palette().color(QPalette::Base) : QColor(Qt::white);
    const QColor lines = dark ? palette().color(QPalette::Dark) : QColor(Qt::lightGray);
    const QColor numbers = dark ? palette().color(QPalette::WindowText) : QColor(Qt::lightGray);
    const int w = width();
    const int h = height();
    const bool hor = m_orientation == Qt::Horizontal;
    QPainter painter(this);
    painter.fillRect(rect(), background);
    painter.setPen(lines);
    // Width of the visible image range in widget pixels; its edges are drawn at offset and offset
    // + shown.
    const int shown = int(float(end - start) * zoom);
    if (hor) {
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(0, 0, 0, h - 1);
        painter.drawLine(w - 1, 0, w - 1, h - 1);
        painter.drawLine(offset, 0, offset, h - 1);
        painter.drawLine(offset + shown, 0, offset + shown, h - 1);
    } else {
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(0, 0, 0, h - 1);
        painter.drawLine(0, h - 1, w - 1, h - 1);
        painter.drawLine(0, offset, w - 1, offset);
        painter.drawLine(0, offset + shown, w - 1, offset + shown);
    }

    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    // Finds the first multiple of ten within the range: start -237 gives -230 and start 237 gives
    // 240.
    int t = start < 0 ? -((-start) / 10) * 10 : (start / 10 + 1) * 10;
    for (; t < end; t += 10) {
        const int p = mapToRuler(t);
        // Multiples of 100 get the long marks below, other tens a short one. At zoom 0.25 tens
        // would be 2.5 pixels apart, so only multiples of 20 are marked; below that none of the
        // short marks are drawn.
        if (t % 100 != 0) {
            const bool tick = zoom > 0.25f || (zoom == 0.25f && t % 20 == 0);
            if (!tick)
                continue;
            if (hor)
                painter.drawLine(p, h - 3, p, h - 1);
            else
                painter.drawLine(w - 3, p, w - 1, p);
            continue;
        }
        // Zero is labelled at any zoom. The vertical ruler stacks its digits in a narrow box and
        // needs more room, so its labels start at 0.5, where hundreds are 50 pixels apart, against
        // 25 at 0.25.
        const bool label = t == 0 || (hor ? zoom >= 0.25f : zoom >= 0.5f);
        if (label) {
            painter.setPen(numbers);
            if (hor)
                painter.drawText(QRect(p - 15, 1, 30, 10), Qt::AlignCenter, QString::number(t));
            else
                painter.drawText(QRect(2, p - 20, 5, 40), Qt::AlignCenter | Qt::TextWrapAnywhere, QString::number(t));
            painter.setPen(lines);
        }
        if (hor)
            painter.drawLine(p, h - 6, p, h - 1);
        else
            painter.drawLine(w - 6, p, w - 1, p);
    }

    painter.setPen(guideColour);
    // Draws a line through the full thickness of the ruler at an image position, in the current
    // pen.
    auto across = [&](int value) {
        const int p = mapToRuler(value);
        if (hor)
            painter.drawLine(p, 0, p, h - 1);
        else
            painter.drawLine(0, p, w - 1, p);
    };
    for (const ZvGuide *g : guides) {
        const int p = g->getPixelPosition(extent);
        // Both the position and its negation must lie within the limits, whether or not the guide
        // is mirrored.
        if (p < lowerLimit || p > upperLimit || -p < lowerLimit || -p > upperLimit)
            continue;
        across(p);
        if (g->mirrored)
            across(-p);
    }
    if (cropMode) {
        painter.setPen(Qt::red);
        for (int limit : { lowerLimit, upperLimit }) {
            const int p = mapToRuler(limit);
            // A limit on or beyond the edges of the visible range is left out.
            if (p > offset && p < offset + shown)
                across(limit);
        }
    }
}

// Starts a possible drag; nothing is changed until the mouse moves. The loop runs on after a hit,
// so among overlapping guides the last in the list is taken. Locked guides cannot be dragged.
void RulerWidget::mousePressEvent(QMouseEvent *event)
{
    pressPos = mapFromRuler(event->position());
    dragId.clear();
    for (const ZvGuide *g : guides) {
        if (g->locked)
            continue;
        if (inReach(g, pressPos)) {
            dragId = g->id;
            dragMirror = false;
            dragStartPixel = g->getPixelPosition(extent);
        } else if (mirrorInReach(g, pressPos)) {
            dragId = g->id;
            dragMirror = true;
            // The guide's own position is kept even if its mirror image was grabbed;
            // mouseMoveEvent reverses the direction instead.
            dragStartPixel = g->getPixelPosition(extent);
        }
    }
}

void RulerWidget::mouseMoveEvent(QMouseEvent *event)
{
    const int v = mapFromRuler(event->position());
    if (!dragId.isEmpty()) {
        ZvGuide *g = guideById(dragId);
        // The list may have been reloaded without this guide since the press.
        if (!g) {
            dragId.clear();
            return;
        }
        dragMoved = true;
        const int d = v - pressPos;
        // Counted from the position at the press, so rounding does not add up over many moves. For
        // a guide at 300 whose mirror image is dragged from -300 to -280, d is 20 and the guide
        // goes to 280.
        g->setPosition(dragMirror ? dragStartPixel - d : dragStartPixel + d, extent);
        // Reports the position during the drag; the request that stores it follows on release.
        emit signalDragGuide(g->id, g->position);
        update();
        return;
    }
    for (const ZvGuide *g : guides) {
        if (inReach(g, v) || mirrorInReach(g, v)) {
            // A locked guide shows a hand instead of the split cursor: it cannot be dragged, but a
            // double click still opens its dialog.
            setCursor(g->locked ? QCursor(Qt::PointingHandCursor) : splitCursor());
            return;
        }
    }
    setCursor(Qt::ArrowCursor);
}

void RulerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    setCursor(Qt::ArrowCursor);
    // The drag state is copied and cleared before any request goes out, so the requests below work
    // with the copies.
    const QString id = dragId;
    const bool moved = dragMoved;
    dragMoved = false;
    dragId.clear();
    // A press without a move changes nothing and sends no request.
    if (!moved || id.isEmpty())
        return;
    ZvGuide *g = guideById(id);
    if (!g)
        return;
    const int v = mapFromRuler(event->position());
    // Dropping a guide outside the image deletes it: with limits -2000 and 2000, a release at 2100
    // does. Otherwise the record already has its new position from the move events and only has to
    // be stored.
    if (v < lowerLimit || v > upperLimit)
        deleteGuide(id);
    else if (g->global)
        saveGlobalGuides(tr("Move Global Guide"));
    else
        emit signalModifyGuide(tr("Move Guide"), g);
}

// On a guide or its mirror image this opens the dialog, elsewhere inside the image it creates a
// guide.
void RulerWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int v = mapFromRuler(event->position());
    for (ZvGuide *g : guides) {
        if (inReach(g, v) || mirrorInReach(g, v)) {
            // Ends the drag state, so that a release after the double click does not move the
            // guide.
            dragMoved = false;
            dragId.clear();
            // The dialog's requests may reload the list: the record is only read
            // while the dialog is built and the answer comes as a new record.
            EditGuideDialog dialog(g, this);
            connect(&dialog, &EditGuideDialog::guideEdited, this, &RulerWidget::slotGuideEdited);
            connect(&dialog, &EditGuideDialog::guideDeleted, this, &RulerWidget::slotGuideDeleted);
            ZvModalSeam::exec(&dialog);
            // Leaves the loop at once, as the list it runs over may have been replaced while the
            // dialog was open.
            return;
        }
    }
    if (v <= lowerLimit || v >= upperLimit)
        return;
    auto *g = new ZvGuide;
    g->id = QUuid::createUuid().toString();
    g->position = v;
    g->unit = GuideUnitPixels;
    // Holding Ctrl creates a mirrored guide.
    g->mirrored = event->modifiers() & Qt::ControlModifier;
    g->orientation = guideOrientation();
    // The id and start position are taken before saveGuide, after which the record may no longer
    // exist.
    const QString id = g->id;
    dragStartPixel = g->getPixelPosition(extent);
    saveGuide(g); // handed over
    // Sets up a drag of the new guide, so it follows the mouse while the button of the double
    // click is held. mouseMoveEvent looks it up by id and gives up the drag if it is not in the
    // list.
    dragId = id;
    dragMirror = false;
    pressPos = v;
    setCursor(splitCursor());
}
