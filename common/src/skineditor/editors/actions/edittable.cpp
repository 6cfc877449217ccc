/*
 * Rebuilds the target lists from the skin model, offers a context menu for the row under the
 * pointer, and highlights on the canvas what the hovered cell refers to. The lists are snapshots:
 * they change only when slotUpdateEditTable() runs, so it has to run again after ids, sounds,
 * variables or the active element change. Menu choices leave as signals, except inserting, which
 * goes to insertElement(). Hover handling picks the cell and leaves its meaning to the subclass's
 * highlightElement().
 */
#include "skineditor/editors/actions/edittable.h"

#include "commonwidgets/zvmodalseam.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QQueue>
#include <QXmlStreamReader>

namespace {

void removeRepeated(QStringList &list)
{
    list.removeDuplicates(); // keeps the first occurrence
}

// The root tag of the clipboard text when it is a well-formed XML document, else empty.
// Read as a stream: the text is outside input and no tree is built for a menu.
QString clipboardRoot()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return QString();
    QXmlStreamReader reader(text);
    QString root;
    // Reads to the end even after the root is found, because an error further down must still
    // reject the text.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && root.isEmpty())
            root = reader.name().toString();
    }
    return reader.hasError() ? QString() : root;
}

} // namespace

// The model is held weakly, so the table does not keep the document alive; code that needs it
// takes a strong reference first and gives up when that is null.
EditTable::EditTable(QSharedPointer<SkinModel2> model, ZvSkinEditorWindowBase *window)
    : ZvEditTable(window)
    , skinModel(model)
    , skinDialog(window)
{
    multiSelection = true;
}

void EditTable::slotUpdateEditTable()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    // Cleared only once the model is known to exist; without one the previous lists stay.
    targetIds.clear();
    setValueTargetIds.clear();
    soundTargetIds.clear();
    mediaTargetIds.clear();
    externalVideoIds.clear();
    visibilityMediaIds.clear();
    variableNames.clear();

    if (model->root) {
        // gatherIDs gives each non-empty id once.
        QList<QString> ids;
        model->root->gatherIDs(&ids);
        targetIds = ids;
    }
    std::sort(targetIds.begin(), targetIds.end());
    // Inserted after the sort so that the reserved names stay on top whatever the ids are.
    targetIds.insert(0, QStringLiteral("_self"));
    targetIds.insert(1, QStringLiteral("_parent"));

    for (const SkinSound *sound : std::as_const(model->sounds))
        soundTargetIds.append(sound->id);
    std::sort(soundTargetIds.begin(), soundTargetIds.end());
    soundTargetIds.insert(0, QStringLiteral("_main"));
    soundTargetIds.insert(1, QStringLiteral("_background"));
    soundTargetIds.insert(2, QStringLiteral("_videopanorama"));

    for (const SkinVariable *variable : std::as_const(model->variables))
        variableNames.append(variable->name);

    // Media targets start with the sounds and their reserved names; videos and Lottie elements
    // follow in tree order, unsorted.
    mediaTargetIds = soundTargetIds;

    // Breadth-first walk that starts at the root's children, so the root itself is never a media
    // or set-value target.
    QQueue<QSharedPointer<SkinElement>> queue;
    if (model->root) {
        for (const QSharedPointer<SkinElement> &child : std::as_const(model->root->children))
            queue.enqueue(child);
    }
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> current = queue.dequeue();
        for (const QSharedPointer<SkinElement> &child : std::as_const(current->children))
            queue.enqueue(child);
        if (current->elementType() == ElementTypeVideo) {
            const auto *video = static_cast<const SkinElementVideo *>(current.data());
            // YouTube and Vimeo videos are kept apart from the other media and join them only in
            // visibilityMediaIds.
            if (video->videoType == ElementVideoTypeYoutube || video->videoType == ElementVideoTypeVimeo)
                externalVideoIds.append(current->id);
            else
                mediaTargetIds.append(current->id);
        } else if (current->elementType() == ElementTypeLottie) {
            mediaTargetIds.append(current->id);
        }
        if (current->supportsSetValue())
            setValueTargetIds.append(current->id);
    }

    const QSharedPointer<SkinElement> active = model->activeElement;
    if (active) {
        const QSharedPointer<SkinElement> parent = active->parent.toStrongRef();
        // The root is left out as a parent here too, matching the walk above. "_self" is inserted
        // at 0 after "_parent", so it ends up first when both apply.
        if (parent && parent != model->root && parent->supportsSetValue())
            setValueTargetIds.insert(0, QStringLiteral("_parent"));
        if (active->supportsSetValue())
            setValueTargetIds.insert(0, QStringLiteral("_self"));
    }

    // A sound and an element can share an id; the first entry wins, which keeps the reserved names
    // in front.
    removeRepeated(soundTargetIds);
    removeRepeated(mediaTargetIds);
    visibilityMediaIds = mediaTargetIds + externalVideoIds;
    removeRepeated(visibilityMediaIds);
}

void EditTable::showContextMenu(const QPoint &pos)
{
    // The header takes up one row height, hence the -1. With rowHeight 24, y = 60 gives 60 / 24 -
    // 1 = 1, the second row, and y = 10 gives -1, the header. r == rowCount is the space just
    // below the last row, where only pasting can be offered.
    const int r = pos.y() / rowHeight - 1;
    hoverRow = r;
    if (r < 0 || r > rowCount) {
        update();
        return;
    }
    const bool realRow = r < rowCount;
    QMenu menu;
    QAction *copy = nullptr;
    QAction *cut = nullptr;
    QAction *paste = nullptr;
    QAction *insert = nullptr;
    QAction *deleteAll = nullptr;
    if (realRow) {
        copy = menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy"));
        cut = menu.addAction(QIcon(QStringLiteral(":/images/cut.png")), tr("Cut"));
    }
    const QString root = clipboardRoot();
    const bool actions = itemName == QLatin1String("Action");
    const bool modifiers = itemName == QLatin1String("Modifier");
    // Action tables accept actions and logic blocks, modifier tables only modifiers.
    if ((root == QLatin1String("actions") && actions) || (root == QLatin1String("logicblock") && actions) ||
        (root == QLatin1String("modifiers") && modifiers)) {
        if (realRow)
            menu.addSeparator();
        paste = menu.addAction(QIcon(QStringLiteral(":/images/paste.png")),
                               root == QLatin1String("logicblock") ? tr("Paste Action Filter") : tr("Paste"));
    }
    if (realRow) {
        menu.addSeparator();
        insert = menu.addAction(tr("Insert %1 Above").arg(itemName));
        deleteAll = menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")),
                                   actions ? tr("Delete All Actions") : tr("Delete All Modifiers"));
    }
    if (menu.actions().isEmpty()) {
        update();
        return;
    }
    menuOpen = true;
    // The menu runs its own event loop, in which the table can be destroyed; no member may be
    // touched until this pointer is checked.
    QPointer<EditTable> self(this);
    QAction *chosen = ZvModalSeam::execMenu(&menu, mapToGlobal(pos));
    if (!self)
        return;
    menuOpen = false;
    setFocus(Qt::OtherFocusReason);
    if (!chosen) {
        update();
        return;
    }
    // chosen is not null here, so entries that were never added, still null, cannot match.
    if (chosen == copy) {
        emit signalCutCopy(false);
    } else if (chosen == cut) {
        emit signalCutCopy(true);
    } else if (chosen == paste) {
        emit signalPaste();
    } else if (chosen == insert) {
        insertElement(r);
    } else if (chosen == deleteAll) {
        emit signalDeleteActionsModifiers(!actions);
    }
    // A slot connected to the signals may have deleted the table, so it is checked again.
    if (!self)
        return;
    // The selection holds row indices, which must not outlive the rows these two commands are
    // meant to remove.
    if (chosen == cut || chosen == deleteAll) {
        selectedRows.clear();
        selectionAnchor = -1;
    }
    update();
}

void EditTable::mouseMoveEvent(QMouseEvent *event)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    setFocus(Qt::OtherFocusReason);
    ZvEditTable::mouseMoveEvent(event);
    // While a row is dragged or a column resized, the highlight stays as it is.
    if (rowDragging || columnResizing)
        return;
    // Cleared first, so that a position over no cell leaves nothing highlighted.
    model->setTargetHighlightElement(QSharedPointer<SkinElement>());
    const int x = qRound(event->position().x());
    if (x >= leftMargin && x <= width() - rightMargin && hoverRow >= 0 && hoverRow < rowCount) {
        int right = leftMargin;
        for (int column = 0; column < columns.size(); ++column) {
            right += columns.at(column)->width;
            // right is the right edge of the current column. With leftMargin 10 and widths 100 and
            // 50, x = 120 passes 110 and stops at 160, column 1. An x exactly on an edge belongs
            // to the next column.
            if (right > x) {
                highlightElement(hoverRow, column);
                break;
            }
        }
    }
    update();
}

void EditTable::leaveEvent(QEvent *event)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    model->setTargetHighlightElement(QSharedPointer<SkinElement>());
    ZvEditTable::leaveEvent(event);
}
