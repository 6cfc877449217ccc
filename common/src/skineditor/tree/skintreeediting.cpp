/*
 * Turns mouse, keyboard, inline id editing and context menu input on the rows of a skin tree into
 * selection changes, moves and edits. A press only records where it landed; the move handler may
 * turn it into a row drag or a platform drag, and the release handler finishes the row drop or
 * treats the gesture as a click. Selection and view flags are written straight into the model,
 * followed by its changed signal, while edits of content go through the controller. The tree holds
 * both weakly and locks them for each use. Children are shown last to first, so a higher child
 * index means a higher row.
 */
#include "commonwidgets/zvmodalseam.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/tree/skintree.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "widgets/zvhighlightcolormenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDomDocument>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>

#include <memory>

namespace {

// Both payloads carry just the id in UTF-8, so whoever takes the drop has to look the object up by
// that id.
const QString elementFormat = QStringLiteral("kalvero/skinelement");
const QString soundFormat = QStringLiteral("kalvero/skinsound");

// A null element gives false, because dynamic_cast of a null pointer yields null.
bool isExpandable(const SkinElementSPtr &element)
{
    return dynamic_cast<SkinElementScrollarea *>(element.data()) || dynamic_cast<SkinElementCloner *>(element.data());
}

// The root element of the clipboard's XML and its number of child nodes; an empty name when
// the clipboard holds no XML.
QString clipboardRoot(int *children)
{
    // The count is zeroed ahead of the early returns, so callers may read it even when the name
    // comes back empty.
    const QString text = QGuiApplication::clipboard()->text();
    *children = 0;
    if (text.isEmpty())
        return QString();
    QDomDocument document;
    if (!document.setContent(text))
        return QString();
    const QDomElement root = document.documentElement();
    *children = root.childNodes().count();
    return root.tagName();
}

} // namespace

// Both ends are exclusive: with an indent of 30, x from 36 to 54 hits the triangle. Rows without
// children have no such zone.
bool SkinTree::inTriangleZone(int x, const RowHit &row) const
{
    const int indent = rowIndent(row.level);
    return row.element && !row.element->children.isEmpty() && indent + 5 < x && x < indent + 25;
}

// Measures the id string that rowTexts returns rather than element->id, so the zone fits that
// string.
bool SkinTree::onIdText(int x, const RowHit &row) const
{
    if (!row.element)
        return false;
    const RowTexts texts = rowTexts(*row.element, row.level, QFontMetrics(font()));
    return texts.left < x && x < texts.left + QFontMetrics(font()).horizontalAdvance(texts.id);
}

// Selects nothing yet, since the same press may still become a drag; clicks take effect on
// release. pressedElement stays null for a press on the left strip, on the triangle or off the
// element rows, and the move handler needs it for an element drag. The position is stored even
// then, because a sound drag is measured from it.
void SkinTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !skinModel.toStrongRef())
        return;
    const QPoint pos = event->position().toPoint();
    pressPosition = pos;
    pressedElement.reset();
    elementDragStarted = false;
    soundDragStarted = false;
    const RowHit row = rowAt(pos.y());
    if (!row.element || pos.x() < 26)
        return;
    if (!row.element->children.isEmpty() && rowIndent(row.level) + 5 <= pos.x() && pos.x() <= rowIndent(row.level) + 25)
        return;
    pressedElement = row.element;
}

void SkinTree::mouseMoveEvent(QMouseEvent *event)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    QToolTip::hideText();
    const QPoint pos = event->position().toPoint();
    // The drag begins once either axis has moved more than 5 pixels: from (40, 100), a move to
    // (45, 105) does nothing yet, one to (46, 100) starts it. Coming back inside that distance
    // does not cancel it, as dragActive stays set.
    if (pressedElement && (event->buttons() & Qt::LeftButton) &&
        qMax(qAbs(pos.x() - pressPosition.x()), qAbs(pos.y() - pressPosition.y())) > 5) {
        if (!dragActive)
            setCursor(Qt::DragMoveCursor);
        dragActive = true;
        // A pressed row outside the selection becomes the active element first. One inside it
        // leaves the selection alone, so several elements can be moved together.
        if (!document->selection.contains(pressedElement))
            document->changeActiveElement(pressedElement);
        // Leaving the tree to the side hands the element over to other views (the actions
        // table takes it as a target).
        if (pos.x() < 0 || pos.x() >= width()) {
            startElementDrag();
            return;
        }
        // The outer 50 pixels of the visible part scroll the tree. With scrollPosition 300 and
        // viewportHeight 400, y below 350 scrolls up and y above 650 scrolls down.
        if (pos.y() < scrollPosition + 50) {
            autoScrollUp = true;
            // A running timer is left alone: starting it again on every mouse move would restart
            // the 200 ms wait, and a moving pointer could hold off the scrolling.
            if (!scrollTimer.isActive())
                scrollTimer.start(200);
        } else if (pos.y() > scrollPosition + viewportHeight - 50) {
            autoScrollUp = false;
            if (!scrollTimer.isActive())
                scrollTimer.start(200);
        } else {
            scrollTimer.stop();
        }
        updateDropTarget(pos.y());
        update();
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && !pressedElement && !soundDragStarted) {
        // The row is looked up from the press position, so the sound that was grabbed is dragged
        // even if the pointer has since crossed into another row. Row 0 is the heading, hence the
        // index soundRow - 1 below.
        const int soundRow = soundRowAt(pressPosition.y());
        if (soundRow > 0 && pressPosition.x() >= 25 &&
            (pos - pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
            SkinSound *sound = document->sounds.value(soundRow - 1);
            if (sound)
                startSoundDrag(sound);
        }
    }
}

// Probes 5 pixels above and below the pointer. The same element at both points means the middle of
// a row, so the drop goes into it (position 1); different ones mean a border, and the drop goes
// above the lower row (0). With nothing below, it goes under the upper row (2) or to the end of
// the shown element (3). finishRowDrop interprets these numbers.
void SkinTree::updateDropTarget(int y)
{
    SkinElementSPtr e = findElement(0, y);
    SkinElementSPtr a = findElement(0, y - 5);
    SkinElementSPtr b = findElement(0, y + 5);
    // Outside the visible part the first or last row stands in for the probe. Clearing b below the
    // view leads to the branch that yields position 3.
    if (y < scrollPosition) {
        b = firstRowElement;
    } else if (y > scrollPosition + viewportHeight) {
        a = lastRowElement;
        b.reset();
    }
    if (a && a == b) {
        dropTarget = e;
        dropPosition = 1;
    } else if (!a && !b) {
        // stays as it was
    } else if (!b) {
        dropTarget = a;
        dropPosition = (y > elementsBottom || y > scrollPosition + viewportHeight) ? 3 : 2;
    } else {
        dropTarget = b;
        dropPosition = 0;
    }
}

// Swaps the row drag for a platform drag. The row-drag state is cleared before execDrag, so a
// release handled afterwards cannot reach finishRowDrop, and elementDragStarted keeps that release
// from counting as a click. The element is copied to a local first because pressedElement is reset
// here.
void SkinTree::startElementDrag()
{
    const SkinElementSPtr element = pressedElement;
    scrollTimer.stop();
    dragActive = false;
    dropTarget.reset();
    pressedElement.reset();
    elementDragStarted = true;
    unsetCursor();
    update();
    if (!element)
        return;
    auto *mime = new QMimeData();
    mime->setData(elementFormat, element->id.toUtf8());
    auto *drag = new QDrag(this);
    // QDrag takes ownership of the mime data, so it is not deleted here.
    drag->setMimeData(mime);
    ZvModalSeam::execDrag(drag, Qt::MoveAction | Qt::LinkAction | Qt::CopyAction);
}

void SkinTree::startSoundDrag(SkinSound *sound)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    // Set before the drag runs: the move handler tests it so as not to start a second drag, and
    // the release handler so as not to treat the release as a click.
    soundDragStarted = true;
    shownActiveSound = sound;
    document->activeSound = sound;
    emit document->changed();
    auto *mime = new QMimeData();
    mime->setData(soundFormat, sound->id.toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setDragCursor(QCursor(Qt::ArrowCursor).pixmap(), Qt::MoveAction);
    ZvModalSeam::execDrag(drag, Qt::MoveAction | Qt::LinkAction);
}

// Translates dropTarget and dropPosition into a parent and child index for the controller.
// updatesSuspended is up during the rearranging and down again before slotUpdateTree, which runs
// even when nothing was moved.
void SkinTree::finishRowDrop()
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    QSharedPointer<ZvSkinController> controller = skinController.toStrongRef();
    updatesSuspended = true;
    if (document && controller && dropTarget) {
        // A selected element cannot be dropped on or beside itself. Position 3 is exempt from that
        // test, because there dropTarget only marks the end of the list.
        const bool refused =
            (document->selection.contains(dropTarget) && dropPosition != 3) || document->parentSelected(dropTarget);
        if (!refused) {
            const SkinElementSPtr parent = dropTarget->parent.toStrongRef();
            // Rows run against the child order, so "above" is the larger index. For a target at
            // index 2, position 0 passes 3 and position 2 passes 2; position 1 passes the target
            // itself as parent with index -1.
            const int k = parent ? int(parent->children.indexOf(dropTarget)) : 0;
            switch (dropPosition) {
            case 0: controller->slotRearrangeSelectedElements(parent, k + 1); break;
            case 1: controller->slotRearrangeSelectedElements(dropTarget, -1); break;
            case 2: controller->slotRearrangeSelectedElements(parent, k); break;
            default: {
                // Climbs from the target to its ancestor directly below the shown element, as the
                // target may be nested deeply. That ancestor's index is used, or 0 if the climb
                // finds none.
                const SkinElementSPtr shown = shownElement();
                SkinElementSPtr top = dropTarget;
                while (top && top->parent.toStrongRef() != shown)
                    top = top->parent.toStrongRef();
                controller->slotRearrangeSelectedElements(shown, top ? int(shown->children.indexOf(top)) : 0);
                break;
            }
            }
        }
    }
    updatesSuspended = false;
    slotUpdateTree();
}

void SkinTree::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    // A double click ends with a release of its own. Swallowing it keeps that release from running
    // the click handling a second time, for example toggling the sounds heading again.
    if (ignoreNextRelease) {
        ignoreNextRelease = false;
        return;
    }
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    const QPoint pos = event->position().toPoint();
    if (dragActive) {
        finishRowDrop();
    } else if (elementDragStarted || soundDragStarted) {
        // the platform drag has ended; the release belongs to it
    } else {
        const RowHit row = rowAt(pos.y());
        if (row.element)
            handleElementClick(event, row, pos);
        else
            handleSoundClick(pos);
    }
    // Each gesture ends by clearing the drag state, whichever branch ran; a leftover dragActive
    // would make the next release perform a drop.
    unsetCursor();
    dragActive = false;
    elementDragStarted = false;
    soundDragStarted = false;
    dropTarget.reset();
    pressedElement.reset();
    scrollTimer.stop();
    update();
}

// Expects a row with an element and a living model, which mouseReleaseEvent has checked and holds
// for the duration of the call. The left strip and the triangle change view flags and leave the
// selection alone; elsewhere the modifiers decide how the selection changes.
void SkinTree::handleElementClick(QMouseEvent *event, const RowHit &row, QPoint pos)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    const SkinElementSPtr e = row.element;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (pos.x() < 24 || inTriangleZone(pos.x(), row)) {
        const QList<SkinElementSPtr> affected =
            document->selection.contains(e) ? document->selection : QList<SkinElementSPtr>{ e };
        // The flags of the clicked element are read before the loop because the loop changes that
        // element too. Reading them inside would flip the target value partway through a
        // selection.
        const bool v = e->guiVisible;
        const bool l = e->guiLocked;
        const bool x = e->guiTreeExpanded;
        for (const SkinElementSPtr &element : affected) {
            // The new value comes from the clicked element, so expansion ends up the same for the
            // whole group. In the strip, a locked element has its lock set even without Alt:
            // clicking an unlocked, visible row while a locked one is also selected hides the
            // first and leaves the second locked and its visibility unchanged.
            if (pos.x() >= 24)
                element->guiTreeExpanded = !x;
            else if (element->guiLocked || (modifiers & Qt::AltModifier))
                element->guiLocked = !l;
            else
                element->guiVisible = !v;
        }
        skipNextReveal = true;
        document->updateExtent();
        emit document->changed();
        emit document->activeElementStateChanged();
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        if (document->selection.contains(e)) {
            document->selection.removeAll(e);
            emit document->changed();
            if (document->activeElement == e) {
                if (!document->selection.isEmpty()) {
                    // The earliest remaining row in the tree becomes active.
                    QList<SkinElementSPtr> rows;
                    int r = 0;
                    findSkinElementsBetweenPoints(rows, QPoint(0, 0), QPoint(0, treeHeight), shownElement(), r, -1);
                    // Fallback for when none of the remaining selected elements is among the
                    // listed rows.
                    SkinElementSPtr first = document->selection.first();
                    for (const SkinElementSPtr &candidate : qAsConst(rows)) {
                        if (document->selection.contains(candidate)) {
                            first = candidate;
                            break;
                        }
                    }
                    document->setActiveElement(first);
                    // The range anchor moves to the new active row, so that a later Shift click
                    // extends from there and not from the row just removed.
                    int y = -1;
                    int rowIndex = 0;
                    getYPosOfElement(y, first, shownElement(), rowIndex, -1);
                    selectionAnchor = QPoint(0, y);
                } else {
                    document->activeElement.reset();
                }
            }
        } else {
            if (!document->activeElement) {
                document->setActiveElement(e);
                selectionAnchor = pos;
            }
            document->selection.append(e);
            emit document->changed();
        }
    } else if (modifiers & Qt::ShiftModifier) {
        // The range is rebuilt from the anchor, which stays put while there is an active element.
        // Successive Shift clicks therefore grow or shrink the range around the same row.
        document->selection.clear();
        int r = 0;
        findSkinElementsBetweenPoints(document->selection, selectionAnchor, pos, shownElement(), r, -1);
        if (!document->activeElement) {
            document->setActiveElement(e);
            selectionAnchor = pos;
        }
    } else {
        document->changeActiveElement(e);
        selectionAnchor = pos;
    }
    // An active sound and a clicked element exclude each other; keyPressEvent would otherwise
    // delete the sound instead of the elements.
    shownActiveSound = nullptr;
    document->activeSound = nullptr;
    emit document->changed();
    emit signalSelectionChanged();
}

// Uses the model without a check, relying on mouseReleaseEvent. Row 0 is the heading, where x from
// 25 to 39 folds or unfolds the list; higher rows are the sounds.
void SkinTree::handleSoundClick(QPoint pos)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    const int soundRow = soundRowAt(pos.y());
    if (soundRow == 0) {
        if (pos.x() >= 25 && pos.x() <= 39) {
            soundsExpanded = !soundsExpanded;
            slotUpdateTree();
        }
        shownActiveSound = nullptr;
        document->activeSound = nullptr;
        emit document->changed();
    } else if (soundRow > 0 && pos.x() >= 25) {
        // The deselect signal goes out before the sound is stored, so nothing a listener clears in
        // response can wipe the new active sound.
        emit signalDeselect();
        SkinSound *sound = document->sounds.value(soundRow - 1);
        shownActiveSound = sound;
        document->activeSound = sound;
        emit document->changed();
        document->updateExtent();
        emit document->changed();
    }
}

void SkinTree::expandElement(const SkinElementSPtr &element)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    emit signalDeselect();
    if (document->expandElement != element)
        document->setExpandElement(element);
}

void SkinTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (event->button() == Qt::RightButton || !document)
        return;
    // Set for any double click, also one that hits nothing editable, because its release follows
    // in either case.
    ignoreNextRelease = true;
    editedElement.reset();
    editedSound = nullptr;
    const QPoint pos = event->position().toPoint();
    const RowHit row = rowAt(pos.y());
    if (row.element) {
        // The id text wins over expansion: on a scroll area or cloner, a double click on the id
        // edits it, and one elsewhere on the row expands the element.
        if (onIdText(pos.x(), row)) {
            editedElement = row.element;
            openIdEditor(row.element->id, iconSize + rowIndent(row.level) + 26, row.top + rowHeight / 2);
        } else if (isExpandable(row.element)) {
            expandElement(row.element);
        }
        return;
    }
    const int soundRow = soundRowAt(pos.y());
    if (soundRow > 0) {
        SkinSound *sound = document->sounds.value(soundRow - 1);
        const QFontMetrics metrics(QApplication::font());
        const int left = iconSize + 61;
        // The clickable width is the id's own width, capped by the room left of the level text.
        // With width 300, iconSize 16, a level text of 40 and an id of 220, the cap is 300 - 1 -
        // 16 - 40 - 65 = 178, so x from 78 to 254 counts.
        const int t = qMin(metrics.horizontalAdvance(sound->id),
                           width() - 1 - iconSize - metrics.horizontalAdvance(levelText(sound)) - 65);
        if (left < pos.x() && pos.x() < left + t) {
            editedSound = sound;
            openIdEditor(sound->id, left, soundsTop() + soundRow * rowHeight + rowHeight / 2);
        }
    }
}

// The caller sets editedElement or editedSound first; slotIdEdited uses them to tell what the text
// belongs to. The field is 20 pixels high, centred on centreY, and ends 5 pixels before the right
// edge.
void SkinTree::openIdEditor(const QString &text, int x0, int centreY)
{
    idEditor->setFixedWidth(width() - x0 - 5);
    idEditor->setFixedHeight(20);
    idEditor->move(x0, centreY - 10);
    idEditor->setText(text);
    idEditor->selectAll();
    idEditor->show();
    idEditor->setFocus(Qt::OtherFocusReason);
}

void SkinTree::slotIdEdited()
{
    // Hiding a focused line edit takes its focus away, which can trigger this slot again; a hidden
    // editor means that the text has already been handled.
    if (idEditor->isHidden())
        return;
    const QString text = idEditor->text();
    idEditor->hide();
    QSharedPointer<ZvSkinController> controller = skinController.toStrongRef();
    if (!skinModel.toStrongRef())
        return;
    if (editedElement) {
        // The member is reset before the controller is called, so the finished edit is no longer
        // pending while the change runs.
        const SkinElementSPtr element = editedElement;
        editedElement.reset();
        if (text != element->id && SkinProperties::sanityCheckElementId(text) && controller) {
            // The change is made on a copy, and the controller gets the original, the copy and the
            // code of the changed property. The element itself is not touched here.
            SkinElementSPtr copy(new SkinElement(*element));
            copy->id = text;
            controller->slotModifyElement(element, copy, SkinPropertyCodes::ElementId);
        }
    } else if (editedSound) {
        SkinSound *sound = editedSound;
        editedSound = nullptr;
        if (text != sound->id && controller) {
            auto *copy = new SkinSound(*sound);
            copy->id = text;
            controller->slotModifySound(sound, copy, SkinPropertyCodes::SoundId);
        }
    }
}

// Copies the active element with the new colour. Unlike in slotIdEdited, the first argument is a
// null element, so the call itself does not name an original.
void SkinTree::slotElementColorSelected(QString color)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    QSharedPointer<ZvSkinController> controller = skinController.toStrongRef();
    if (!document || !controller || !document->activeElement)
        return;
    SkinElementSPtr copy(new SkinElement(*document->activeElement));
    copy->highlightColor = QColor::fromString(color);
    controller->slotModifyElement(SkinElementSPtr(), copy, SkinPropertyCodes::ElementHighlightColor);
}

// Keys that return early are accepted and stop here. Those that break out of the switch reach
// ignore() and travel on to the parent widget, including Left, Right and Space after they have
// changed the expansion.
void SkinTree::keyPressEvent(QKeyEvent *event)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document) {
        event->ignore();
        return;
    }
    const auto changedFlags = [&document]() {
        document->updateExtent();
        emit document->changed();
    };
    switch (event->key()) {
    case Qt::Key_Tab:
        if (event->modifiers() & Qt::ShiftModifier)
            break;
        emit signalFocusCanvas();
        event->accept();
        return;
    case Qt::Key_Up:
        setPrevNextElementActive(false);
        event->accept();
        return;
    case Qt::Key_Down:
        setPrevNextElementActive(true);
        event->accept();
        return;
    case Qt::Key_Left:
        if (document->activeElement && document->activeElement->guiTreeExpanded) {
            document->activeElement->guiTreeExpanded = false;
            changedFlags();
        }
        break;
    case Qt::Key_Right:
        if (document->activeElement && !document->activeElement->guiTreeExpanded) {
            document->activeElement->guiTreeExpanded = true;
            changedFlags();
        }
        break;
    case Qt::Key_Space:
        if (document->activeElement) {
            document->activeElement->guiTreeExpanded = !document->activeElement->guiTreeExpanded;
            changedFlags();
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (QSharedPointer<ZvSkinController> controller = skinController.toStrongRef()) {
            // An active sound takes precedence, so the selected elements are deleted only when
            // there is none.
            if (shownActiveSound)
                controller->slotDeleteSound(shownActiveSound);
            else
                controller->slotDeleteSelectedElements();
        }
        // Handled here: the window's shortcut for the same key must not delete a second time.
        event->accept();
        return;
    default: break;
    }
    event->ignore();
}

// Moves the active element by one row and wraps at the ends. Take a shown element with children
// [A, B], where B is expanded and holds [C, D]: the rows read B, D, C, A. Going down from C climbs
// to B and takes A, and going down from A wraps to B; going up from A enters B and lands on C.
void SkinTree::setPrevNextElementActive(bool next)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !document->activeElement)
        return;
    const SkinElementSPtr s = shownElement();
    SkinElementSPtr h = document->activeElement;
    SkinElementSPtr p = h->parent.toStrongRef();
    if (!p)
        return;
    SkinElementSPtr result;
    if (next) {
        if (h->guiTreeExpanded && !h->children.isEmpty()) {
            result = h->children.last();
        } else {
            // Index 0 is the bottom row of its parent, so the next row belongs to an ancestor. The
            // climb stops at the shown element, whose surroundings are not in view.
            while (p->children.indexOf(h) == 0 && p != s && p->parent.toStrongRef()) {
                h = p;
                p = p->parent.toStrongRef();
            }
            // Still 0 after the climb means the bottom of the whole tree, which wraps to the top
            // row.
            const int index = int(p->children.indexOf(h));
            if (index == 0)
                result = s->children.last();
            else
                result = p->children.value(index - 1);
        }
    } else {
        const int index = int(p->children.indexOf(h));
        if (index == p->children.size() - 1) {
            result = p != s ? p : s->children.first();
        } else {
            result = p->children.value(index + 1);
            // The row above an element is the lowest visible descendant of its upper sibling,
            // hence the descent through first children.
            while (result && result->guiTreeExpanded && !result->children.isEmpty())
                result = result->children.first();
        }
    }
    if (result)
        document->changeActiveElement(result);
}

void SkinTree::showContextMenu(const QPoint &pos)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    QSharedPointer<ZvSkinController> controller = skinController.toStrongRef();
    const QPoint global = mapToGlobal(pos);
    const RowHit row = rowAt(pos.y());
    if (!row.element) {
        const int soundRow = soundRowAt(pos.y());
        if (soundRow <= 0 || pos.x() < 25)
            return;
        emit signalDeselect();
        SkinSound *sound = document->sounds.value(soundRow - 1);
        shownActiveSound = sound;
        document->activeSound = sound;
        emit document->changed();
        update();
        QMenu menu;
        QAction *remove = menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete"));
        remove->setMenuRole(QAction::NoRole);
        // The sound may have been removed while the menu was open, so the pointer is looked up in
        // the list and not dereferenced. After the menu closes, only locals are used.
        if (ZvModalSeam::execMenu(&menu, global) == remove && controller && document->sounds.contains(sound))
            controller->slotDeleteSound(sound);
        return;
    }
    const SkinElementSPtr e = row.element;
    // A right click inside the selection keeps it, so the entries apply to all selected elements;
    // outside it, the clicked row becomes the active element first.
    if (!document->selection.contains(e)) {
        document->changeActiveElement(e);
        emit signalSelectionChanged();
    }
    QMenu menu;
    // Creates entries that belong to this menu. NoRole stops Qt on macOS from moving an entry into
    // the application menu because of its text.
    const auto own = [&menu](const QString &icon, const QString &text) {
        QAction *action = menu.addAction(icon.isEmpty() ? QIcon() : QIcon(icon), text);
        action->setMenuRole(QAction::NoRole);
        return action;
    };
    // Adds an action of the editor window. QMenu does not take ownership of it, so it outlives
    // this menu.
    const auto shared = [&menu](QAction *action) {
        if (action)
            menu.addAction(action);
    };
    if (editorWindow) {
        shared(editorWindow->copyAction);
        shared(editorWindow->cutAction);
        menu.addSeparator();
        shared(editorWindow->hideInCanvasAction);
        shared(editorWindow->lockInCanvasAction);
        menu.addSeparator();
        shared(editorWindow->revealInCanvasAction);
        shared(editorWindow->findElementUsageAction);
        shared(editorWindow->renameElementAction);
    }
    // Destroyed with the menu as its child. A picked colour arrives through the signal and not
    // through the chosen action handled below.
    auto *colours = new ZvHighlightColorMenu(&menu);
    connect(colours, &ZvHighlightColorMenu::colorSelected, this, &SkinTree::slotElementColorSelected);
    menu.addMenu(colours);

    QAction *paste = nullptr;
    int childCount = 0;
    // The root tag decides the entry: a "skin" root with three child nodes offers "Paste
    // Elements", and an unknown root or no XML offers no paste at all.
    const QString root = clipboardRoot(&childCount);
    const bool one = childCount == 1;
    QString pasteText;
    if (root == QLatin1String("actions"))
        pasteText = one ? tr("Paste Action") : tr("Paste Actions");
    else if (root == QLatin1String("modifiers"))
        pasteText = one ? tr("Paste Modifier") : tr("Paste Modifiers");
    else if (root == QLatin1String("skin"))
        pasteText = one ? tr("Paste Element") : tr("Paste Elements");
    if (!pasteText.isEmpty()) {
        menu.addSeparator();
        paste = own(QStringLiteral(":/images/paste.png"), pasteText);
    }
    bool anyActions = false;
    bool anyModifiers = false;
    for (const SkinElementSPtr &selected : qAsConst(document->selection)) {
        anyActions = anyActions || !selected->actions.isEmpty();
        anyModifiers = anyModifiers || !selected->modifiers.isEmpty();
    }
    QAction *deleteActions = nullptr;
    QAction *deleteModifiers = nullptr;
    if (anyActions || anyModifiers)
        menu.addSeparator();
    if (anyActions)
        deleteActions = own(QStringLiteral(":/images/actions/remove.png"), tr("Delete All Actions"));
    if (anyModifiers)
        deleteModifiers = own(QStringLiteral(":/images/actions/remove.png"), tr("Delete All Modifiers"));
    QAction *expand = nullptr;
    if (isExpandable(e)) {
        menu.addSeparator();
        expand = own(QStringLiteral(":/images/expand.png"), tr("Expand Element"));
    }
    menu.addSeparator();
    if (editorWindow && editorWindow->componentFromSelectionAction) {
        // The action is shared with the window, so this enables it there as well.
        editorWindow->componentFromSelectionAction->setEnabled(true);
        menu.addAction(editorWindow->componentFromSelectionAction);
    }

    // The tree can be destroyed while the menu is open. No member may be touched until this
    // pointer has been checked.
    QPointer<SkinTree> self(this);
    QAction *chosen = ZvModalSeam::execMenu(&menu, global);
    if (!self)
        return;
    // Testing chosen for null first matters: entries that were not added are null and would
    // otherwise match a dismissed menu.
    if (chosen && controller && skinModel.toStrongRef()) {
        if (chosen == paste)
            controller->slotPaste(true);
        else if (chosen == deleteActions)
            controller->slotDeleteActionsModifiers(false);
        else if (chosen == deleteModifiers)
            controller->slotDeleteActionsModifiers(true);
    }
    if (chosen && chosen == expand)
        expandElement(e);
    update();
}

// Asks for a point 50 pixels beyond the visible edge. With scrollPosition 300 and viewportHeight
// 400, that is y 250 or 750.
void SkinTree::slotScrollTimer()
{
    if (autoScrollUp)
        emit signalScrollToYPos(scrollPosition - 50);
    else
        emit signalScrollToYPos(scrollPosition + viewportHeight + 50);
}
