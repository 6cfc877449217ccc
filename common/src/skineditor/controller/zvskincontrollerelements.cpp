// The controller's element edits: drawing new elements, moving, resizing, deleting,
// re-ordering, converting and arranging the selected ones.

#include "core/zvimagethreadpool.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/zvskinimage.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/createelementundocommand.h"
#include "skineditor/controller/createmodifylogicblockundocommand.h"
#include "skineditor/controller/elementreplaceundocommands.h"
#include "skineditor/controller/elementtreeundocommands.h"
#include "skineditor/controller/modifyelementsundocommand.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorhost.h"
#include "skineditor/controller/zvskinpoolwait.h"
#include "system/zvheldmodifiers.h"
#include "system/zvtsan.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQueue>
#include <QRect>
#include <QRectF>
#include <QSvgRenderer>
#include <QUndoStack>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace {

// The canvas rectangle that holds all the elements.
QRectF boundsOf(const QList<SkinElementSPtr> &elements)
{
    // An empty list gives an empty rectangle at 0, 0.
    float left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < elements.size(); ++i) {
        const SkinElementSPtr &element = elements.at(i);
        const float ex = element->x();
        const float ey = element->y();
        // The first element sets all four edges. Starting from the zeros would draw the rectangle
        // out to the canvas origin: elements spanning 50 to 80 and 100 to 140 must give left 50
        // and width 90, not left 0 and width 140.
        if (i == 0) {
            left = ex;
            top = ey;
            right = ex + element->w();
            bottom = ey + element->h();
        } else {
            left = std::min(left, ex);
            top = std::min(top, ey);
            right = std::max(right, ex + element->w());
            bottom = std::max(bottom, ey + element->h());
        }
    }
    return QRectF(left, top, right - left, bottom - top);
}

// A timer hides itself once it has run: visible is false while it is not active.
SkinElementLogicBlockSPtr hiddenWhileInactive(const SkinElementSPtr &timer)
{
    // The block is built as property, expression, condition: the visible property takes the
    // expression's new value "false" when the condition "active equals false" holds.
    SkinElementLogicBlockSPtr block(new SkinElementLogicBlock(timer, LogicPropertyVisible));
    QSharedPointer<SkinElementLogicExpression> expression(
        new SkinElementLogicExpression(block.data(), LogicPropertyVisible));
    expression->newValue = QStringLiteral("false");
    QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
    condition->logicTrigger = LogicTriggerActive;
    condition->logicComparison = LogicComparisonEqual;
    condition->compareValue = QStringLiteral("false");
    expression->conditions.append(condition);
    block->expressions.append(expression);
    return block;
}

// The selected elements in tree order: breadth first from the root; a selected element's
// subtree is not entered when skipInsideSelected is set.
QList<SkinElementSPtr> selectedInTreeOrder(const SkinModel2 &document, bool skipInsideSelected)
{
    // Parents come before their children in the result, and the align and distribute methods
    // depend on that. With A selected and B selected inside it, the list is A alone when
    // skipInsideSelected is set, else A, B.
    QList<SkinElementSPtr> found;
    if (!document.root)
        return found;
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(document.root);
    while (!queue.isEmpty()) {
        const SkinElementSPtr element = queue.dequeue();
        const bool selected = document.selection.contains(element);
        if (selected)
            found.append(element);
        // Only the children of the selected element are left out. Below an element that is not
        // selected the walk goes on, so deeper selected elements are still found.
        if (selected && skipInsideSelected)
            continue;
        for (const SkinElementSPtr &child : qAsConst(element->children))
            queue.enqueue(child);
    }
    return found;
}

// Relies on the numeric values of the enum: those up to 2 must be the horizontal positions and
// those above it the vertical ones. A new value put in between would break the align and
// distribute methods.
bool isVertical(ZvSkinController::AlignDistributePosition pos) { return int(pos) > 2; }

QString startFolder(ZvSkinController *controller)
{
    ZvSkinEditorHost *host = controller->host();
    return host ? host->lastUsedDirectory() : QString();
}

// The window's chooser; without a window nothing is chosen.
QStringList chooseFiles(ZvSkinController *controller, const QString &title, const QString &filter)
{
    ZvSkinEditorHost *host = controller->host();
    if (!host)
        return QStringList();
    const QStringList files = host->chooseOpenFiles(title, startFolder(controller), filter);
    // The folder is remembered only when something was chosen, so a cancelled dialog leaves the
    // last one in place.
    if (!files.isEmpty())
        host->setLastUsedDirectory(QFileInfo(files.first()).absolutePath());
    return files;
}

// One maker for the whole program, shared by all controllers. As a static inside a function it is
// constructed on first use, whatever the order in which other statics are set up.
ZvSkinController::ProgressMaker &progressMakerSlot()
{
    static ZvSkinController::ProgressMaker maker;
    return maker;
}

// Reads and decodes the files on the image pool while the GUI thread keeps serving events.
// A file that is missing or no picture gives a null image. False when the user cancelled.
bool decodeImageFiles(const QStringList &files, QVector<ZvSkinImage> *images)
{
    // Each file gets one job and one result slot with the same index, so the pictures come back in
    // the order of the files no matter which job ends first.
    const int count = int(files.size());
    struct Shared
    {
        explicit Shared(int n)
            : results(n)
        {
        }
        // Sized once and never resized afterwards, so that the pointer the jobs write through
        // stays valid.
        QVector<ZvSkinImage> results;
        // Counts the jobs that are through, including those that skipped their work after a
        // cancel.
        std::atomic<int> finished{ 0 };
        // Asked by each job before it starts to decode. A job already past that test still
        // finishes and writes its slot.
        std::atomic<bool> cancelled{ false };
    };
    // The jobs hold the shared state, so a job that outlives a cancelled wait writes nowhere harmful.
    auto shared = std::make_shared<Shared>(count);
    // Taken here, before any job starts. data() on a non-const QVector may detach, which must not
    // happen on several threads at once. Each job writes only to its own index, so the slots need
    // no lock.
    ZvSkinImage *outputs = shared->results.data();
    for (int i = 0; i < count; ++i) {
        const QString file = files.at(i);
        // The lambda captures shared by value, which keeps the results alive behind the bare
        // outputs pointer until the last job is done.
        zvImageThreadPool->start(zvTsanPoolJob([shared, outputs, file, i] {
            if (!shared->cancelled.load()) {
                ZvSkinImage image;
                if (QFileInfo::exists(file))
                    image.loadImage(file);
                outputs[i] = image;
            }
            zvTsanRelease(zvTsanPooledDoneSync());
            // Comes last, after the slot is written: the waiting side takes the count as the sign
            // that the results can be read.
            shared->finished.fetch_add(1);
        }));
    }
    const bool finished =
        zvSkinWaitForPoolJobs(shared->finished, shared->cancelled, count, ZvSkinController::tr("Reading Images"));
    zvTsanAcquire(zvTsanPooledDoneSync());
    // After a cancel some jobs may still be running, so the results are not looked at and *images
    // keeps what it had.
    if (!finished)
        return false;
    *images = shared->results;
    return true;
}

} // namespace

void ZvSkinController::setProgressMaker(ProgressMaker maker) { progressMakerSlot() = std::move(maker); }

// Hands out a copy, so a later setProgressMaker does not affect a maker that someone already
// holds.
ZvSkinController::ProgressMaker ZvSkinController::progressMaker() { return progressMakerSlot(); }

// Gives the edge or centre line that aligning and distributing compare, as a whole number cut
// towards zero. For x 10.6 and w 20, Left is 10, HorCenter is 20 and Right is 30. A null element
// gives 0.
int ZvSkinController::getAlignAndDistributeValue(AlignDistributePosition pos, SkinElementSPtr element)
{
    if (!element)
        return 0;
    switch (pos) {
    case Left: return int(element->x());
    case HorCenter: return int(element->x() + 0.5f * element->w());
    case Right: return int(element->x() + element->w());
    case Top: return int(element->y());
    case VertCenter: return int(element->y() + 0.5f * element->h());
    case Bottom: return int(element->y() + element->h());
    }
    return 0;
}

// The file must already be open for reading. bytes receives everything read, even if no size is
// found; w and h change only for a key that is present, so the caller's values serve as defaults.
void ZvSkinController::getLottieData(QFile &f, QByteArray &bytes, int &w, int &h)
{
    bytes = f.readAll();
    const int first = int(bytes.indexOf('{'));
    const int last = int(bytes.lastIndexOf('}'));
    // Covers a missing opening brace, a missing closing brace and a closing one that stands before
    // the opening one.
    if (first < 0 || last < first)
        return;
    // Only the part from the first to the last brace is parsed, so text around the object does no
    // harm: in x={"w":5}; the braces are at 2 and 8, and 7 characters are taken.
    const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(first, last - first + 1));
    if (json.isNull() || !json.isObject())
        return;
    const QJsonObject object = json.object();
    // toInt() gives 0 for a value that is not a whole number, so a key of the wrong type sets the
    // size to 0 and does not keep the default.
    if (object.contains(QLatin1String("w")))
        w = object.value(QLatin1String("w")).toInt();
    if (object.contains(QLatin1String("h")))
        h = object.value(QLatin1String("h")).toInt();
}

// Passes a null parent, which means that the caller asks for no particular one.
void ZvSkinController::slotCreateElement(SkinEditorTools::ElementTool tool, int x, int y, int w, int h)
{
    slotCreateElement(tool, x, y, w, h, SkinElementSPtr());
}

// Sorts the tools into three groups: those that wrap the selection, those that first ask for
// files, and the plain ones, which need a single command. The first two have methods of their own
// and return from the first switch.
void ZvSkinController::slotCreateElement(SkinEditorTools::ElementTool tool, int x, int y, int w, int h,
                                         SkinElementSPtr parentElement)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    switch (tool) {
    case SkinEditorTools::ToolContainer:
    case SkinEditorTools::ToolScrollArea:
    case SkinEditorTools::ToolTimer:
    case SkinEditorTools::ToolCloner: createAroundSelection(document, tool, QRect(x, y, w, h)); return;
    case SkinEditorTools::ToolImage:
    case SkinEditorTools::ToolButton: createImageElements(document, tool, x, y, parentElement); return;
    case SkinEditorTools::ToolSvg: createSvgElements(document, x, y, parentElement); return;
    case SkinEditorTools::ToolLottie: createLottieElements(document, QRect(x, y, w, h), parentElement); return;
    case SkinEditorTools::ToolSelect:
    case SkinEditorTools::ToolNodeImage:
    case SkinEditorTools::ToolMap:
        // No tool builds these: nothing to create.
        return;
    default: break;
    }

    QString text;
    // Supplies the undo title and also acts as the list of plain tools: one without a title
    // returns before anything is pushed.
    switch (tool) {
    case SkinEditorTools::ToolRectangle: text = tr("Create Rectangle"); break;
    case SkinEditorTools::ToolText: text = tr("Create Text Element"); break;
    case SkinEditorTools::ToolExternal: text = tr("Create External Element"); break;
    case SkinEditorTools::ToolHotspot: text = tr("Create Hotspot Template"); break;
    case SkinEditorTools::ToolMarker: text = tr("Create Marker Element"); break;
    case SkinEditorTools::ToolVideo: text = tr("Create Video Element"); break;
    case SkinEditorTools::ToolSeekbar: text = tr("Create Seekbar Element"); break;
    case SkinEditorTools::ToolPdf: text = tr("Create PDF Element"); break;
    case SkinEditorTools::ToolCodeElement: text = tr("Create Code Element"); break;
    default: return;
    }
    // Plain elements take the drawn rectangle as it is.
    auto *command = new CreateElementUndoCommand(document, tool, x, y, w, h, parentElement);
    command->setText(text);
    undoStack->push(command);
    emit signalSelectionChanged();
}

// Creates the element first and then moves the selected ones into it, all in one macro. The
// selection is replaced by the new element only after the macro is closed.
void ZvSkinController::createAroundSelection(const SkinModel2SPtr &document, SkinEditorTools::ElementTool tool,
                                             QRect drawn)
{
    // The new element takes in the selection, which keeps its place on the canvas.
    const QList<SkinElementSPtr> snapshot = document->selection;
    // Noted for each element before anything is moved, since the answer changes once elements get
    // a new parent.
    QList<bool> inside;
    SkinElementSPtr commonParent;
    for (const SkinElementSPtr &element : snapshot) {
        inside.append(document->parentSelected(element));
        // The new element goes to the parent of the first selected element that is not inside
        // another selected one. Elements selected under other parents are moved there with it.
        if (!inside.last() && !commonParent)
            commonParent = element->parent.toStrongRef();
    }
    document->setActiveElement(SkinElementSPtr());
    const QString text = tool == SkinEditorTools::ToolContainer    ? tr("Create Container")
                         : tool == SkinEditorTools::ToolScrollArea ? tr("Create Scroll Area")
                         : tool == SkinEditorTools::ToolTimer      ? tr("Create Timer")
                                                                   : tr("Create Cloner");
    undoStack->beginMacro(text);
    QRectF place(drawn);
    // Only containers and timers shrink to the bounds of the selection. Scroll areas and cloners
    // keep the drawn rectangle, and so do all four tools when nothing is selected.
    if (!snapshot.isEmpty() && (tool == SkinEditorTools::ToolContainer || tool == SkinEditorTools::ToolTimer))
        place = boundsOf(snapshot);
    auto *create = new CreateElementUndoCommand(document, tool, float(place.x()), float(place.y()),
                                                float(place.width()), float(place.height()), commonParent);
    undoStack->push(create);
    // Can be asked only after the push, because it is the push that runs the command and so
    // creates the element.
    const SkinElementSPtr created = create->element();
    if (created) {
        for (int i = 0; i < snapshot.size(); ++i) {
            // If a box and a child of it are both selected, only the box is moved and takes the
            // child along. Moving the child as well would pull it out of the box.
            if (!inside.at(i))
                undoStack->push(new ReparentElementUndoCommand(document, snapshot.at(i), created));
        }
        if (tool == SkinEditorTools::ToolTimer)
            undoStack->push(new CreateModifyLogicBlockUndoCommand(document, created, hiddenWhileInactive(created)));
    }
    undoStack->endMacro();
    emit signalDeselect();
    if (created) {
        // signalDeselect has gone out just before, so the new element ends up as the only selected
        // one.
        document->selectElement(created);
        document->setActiveElement(created);
    }
    emit signalSelectionChanged();
}

void ZvSkinController::createImageElements(const SkinModel2SPtr &document, SkinEditorTools::ElementTool tool, int x,
                                           int y, const SkinElementSPtr &parentElement)
{
    const bool button = tool == SkinEditorTools::ToolButton;
    // The separator carries the pattern for every format but the first, which gets its "*." on the
    // next line: png and jpg are joined to "png *.jpg" and give "Images (*.png *.jpg)".
    const QString formats = ZvSkinImage::supportedInputFormats().join(QStringLiteral(" *.")).trimmed();
    const QStringList files = chooseFiles(this, button ? tr("Import New Buttons") : tr("Import New Images"),
                                          tr("Images (%1)").arg(QStringLiteral("*.%1").arg(formats)));
    if (files.isEmpty())
        return;
    // Decoding runs on the image pool; a cancelled read creates nothing.
    QVector<ZvSkinImage> images;
    // Comes before beginMacro, so a cancelled read leaves no empty step on the undo stack.
    if (!decodeImageFiles(files, &images))
        return;
    const bool several = files.size() > 1;
    undoStack->beginMacro(button ? (several ? tr("Create Buttons") : tr("Create Button"))
                                 : (several ? tr("Create Image Elements") : tr("Create Image Element")));
    // Put back before each push, so that every new element starts from the same active element and
    // not from the one created just before it.
    const SkinElementSPtr remembered = document->activeElement;
    for (int n = 0; n < files.size(); ++n) {
        const ZvSkinImage &image = images.at(n);
        // A file that gave no picture creates nothing, but x and y still move on, so the third
        // file lands at +20, +20 even if the second one failed.
        if (!image.qImage().isNull()) {
            document->setActiveElement(remembered);
            auto *command = new CreateElementUndoCommand(document, tool, x, y, image.qImage().width(),
                                                         image.qImage().height(), parentElement);
            // The picture and the file name must be set before the push, since push() runs the
            // command right away.
            command->skinImage = image;
            command->sourceFilename = files.at(n);
            undoStack->push(command);
        }
        x += 10;
        y += 10;
    }
    undoStack->endMacro();
    emit signalSelectionChanged();
}

void ZvSkinController::createSvgElements(const SkinModel2SPtr &document, int x, int y,
                                         const SkinElementSPtr &parentElement)
{
    const QStringList files = chooseFiles(this, tr("Import SVG"), tr("SVG Files (*.svg *.svgz)"));
    if (files.isEmpty())
        return;
    undoStack->beginMacro(files.size() < 2 ? tr("Create SVG Element") : tr("Create SVG Elements"));
    const SkinElementSPtr remembered = document->activeElement;
    for (const QString &file : files) {
        QFile f(file);
        if (f.exists() && f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            // The size comes from the SVG's view box. It is only scaled down, with its proportions
            // kept: 3000 by 1500 becomes 1024 by 512, while 300 by 200 stays.
            QSize size = QSvgRenderer(bytes).viewBox().size();
            if (size.width() > 1024 || size.height() > 1024)
                size = size.scaled(1024, 1024, Qt::KeepAspectRatio);
            document->setActiveElement(remembered);
            auto *command = new CreateElementUndoCommand(document, SkinEditorTools::ToolSvg, x, y, size.width(),
                                                         size.height(), parentElement);
            // The element gets the file's bytes unchanged; the limit above affects only its size
            // on the canvas.
            command->svgData = bytes;
            command->sourceFilename = file;
            undoStack->push(command);
        }
        x += 10;
        y += 10;
    }
    undoStack->endMacro();
    emit signalSelectionChanged();
}

void ZvSkinController::createLottieElements(const SkinModel2SPtr &document, QRect drawn,
                                            const SkinElementSPtr &parentElement)
{
    // The drawn rectangle gives the size for files that state none. w and h live outside the loop
    // and are passed by reference, so each file can change them for the next.
    int x = drawn.x(), y = drawn.y(), w = drawn.width(), h = drawn.height();
    const QStringList files = chooseFiles(this, tr("Import Lottie File"), tr("JSON Files (*.json)"));
    if (files.isEmpty())
        return;
    undoStack->beginMacro(files.size() < 2 ? tr("Create Lottie Animation Element")
                                           : tr("Create Lottie Animation Elements"));
    const SkinElementSPtr remembered = document->activeElement;
    for (const QString &file : files) {
        QFile f(file);
        if (f.exists() && f.open(QIODevice::ReadOnly)) {
            QByteArray bytes;
            // A file without a size keeps the one of the file before it.
            getLottieData(f, bytes, w, h);
            f.close();
            document->setActiveElement(remembered);
            auto *command =
                new CreateElementUndoCommand(document, SkinEditorTools::ToolLottie, x, y, w, h, parentElement);
            command->lottieData = bytes;
            command->sourceFilename = file;
            undoStack->push(command);
        }
        x += 10;
        y += 10;
    }
    undoStack->endMacro();
    emit signalSelectionChanged();
}

// Moves a single element with its own titled command, and several in one macro so that one undo
// brings all of them back.
void ZvSkinController::slotMoveSelectedElements(int dx, int dy)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || document->selection.isEmpty())
        return;
    if (document->selection.size() == 1) {
        const SkinElementSPtr element = document->selection.first();
        auto *command = new MoveElementUndoCommand(document, element, dx, dy);
        command->setText(tr("Move Element \"%1\"").arg(element->id));
        undoStack->push(command);
        return;
    }
    const QList<SkinElementSPtr> selection = document->selection;
    undoStack->beginMacro(tr("Move Elements"));
    for (const SkinElementSPtr &element : selection) {
        // An element moves along with its ancestor. Moving it again would shift it twice: with dx
        // 10, a child inside a selected box would end up 20 further on.
        if (!document->parentSelected(element))
            undoStack->push(new MoveElementUndoCommand(document, element, dx, dy));
    }
    undoStack->endMacro();
}

// dx and dy are for edges dragged on the left or top: pulling the left edge 10 outwards comes as
// dx -10 and dw 10, so the right edge stays where it is.
void ZvSkinController::slotResizeSelectedElements(int dx, int dy, int dw, int dh)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || document->selection.isEmpty())
        return;
    const QList<SkinElementSPtr> selection = document->selection;
    undoStack->beginMacro(selection.size() < 2 ? tr("Resize Element \"%1\"").arg(selection.first()->id)
                                               : tr("Resize Elements"));
    for (const SkinElementSPtr &element : selection) {
        // An element that is not resizable is left out completely, so it is not moved either.
        auto *resizable = dynamic_cast<SkinElementResizable *>(element.data());
        if (!resizable)
            continue;
        // Elements inside a selected one are resized but not moved, as they follow their ancestor
        // already.
        if ((dx != 0 || dy != 0) && !document->parentSelected(element))
            undoStack->push(new MoveElementUndoCommand(document, element, dx, dy));
        undoStack->push(new ResizeElementUndoCommand(document, resizable, dw, dh));
    }
    undoStack->endMacro();
}

void ZvSkinController::slotDeleteSelectedElements()
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    // One element gets a command with its id in the title, several get a macro. With nothing
    // selected no command is pushed, but the deselect and the signal below still run.
    if (document->selection.size() == 1) {
        const SkinElementSPtr element = document->selection.first();
        auto *command = new DeleteElementUndoCommand(document, element);
        command->setText(tr("Delete Element \"%1\"").arg(element->id));
        undoStack->push(command);
    } else if (document->selection.size() > 1) {
        undoStack->beginMacro(tr("Delete Elements"));
        // The list is complete before the first deletion. Elements inside a selected one are left
        // out, because they go with it.
        for (const SkinElementSPtr &element : selectedInTreeOrder(*document, true))
            undoStack->push(new DeleteElementUndoCommand(document, element));
        undoStack->endMacro();
    }
    document->deselect();
    emit signalSelectionChanged();
}

// newIndex is the wanted place among the new parent's children; -1 means that only the parent
// changes.
void ZvSkinController::slotRearrangeSelectedElements(SkinElementSPtr newParentElement, int newIndex)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    // Read once at the start, so that all elements are treated alike even if the key is released
    // meanwhile.
    const bool resetPosition = zvHeldModifiers().testFlag(Qt::AltModifier);
    // Collected before the first change. Moving elements alters the tree that this list is drawn
    // from.
    const QList<SkinElementSPtr> elements = selectedInTreeOrder(*document, true);
    undoStack->beginMacro(document->selection.size() == 1
                              ? tr("Rearrange Element \"%1\"").arg(document->selection.first()->id)
                              : tr("Rearrange Elements"));
    for (const SkinElementSPtr &element : elements) {
        // An element that already has this parent is only re-ordered, and Alt then has no effect
        // on its position.
        if (element->parent.toStrongRef() != newParentElement) {
            undoStack->push(new ReparentElementUndoCommand(document, element, newParentElement));
            if (resetPosition) {
                // A free-standing carrier whose entered position is 0, 0: the offsets become 0.
                SkinElementSPtr carrier(new SkinElement(document));
                carrier->setXValue(0);
                carrier->setYValue(0);
                // The position is reset through commands and not directly, so undo brings back the
                // old offsets together with the old parent.
                undoStack->push(new ModifyElementsUndoCommand(document, carrier, SkinPropertyCodes::ElementX, element));
                undoStack->push(new ModifyElementsUndoCommand(document, carrier, SkinPropertyCodes::ElementY, element));
            }
        }
        if (newIndex != -1) {
            undoStack->push(new RearrangeElementUndoCommand(document, element, newIndex));
            const SkinElementSPtr parent = element->parent.toStrongRef();
            // The next element goes right behind this one. The index is read back from the list
            // and not just counted up, since taking an element out of the same parent can shift
            // the places: if this one ended at 2, the next gets 3.
            newIndex = parent ? int(parent->children.indexOf(element)) + 1 : newIndex;
        }
    }
    undoStack->endMacro();
}

void ZvSkinController::slotConvertSelectedToButton()
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || document->selection.isEmpty())
        return;
    // The loop runs over a copy, because converting puts other elements in the place of the
    // selected ones.
    const QList<SkinElementSPtr> selection = document->selection;
    undoStack->beginMacro(selection.size() < 2 ? tr("Convert Image \"%1\" to Button").arg(selection.first()->id)
                                               : tr("Convert Images to Buttons"));
    for (const SkinElementSPtr &element : selection) {
        auto *image = dynamic_cast<SkinElementImage *>(element.data());
        // A button passes the cast to image as well, so it has to be excluded here, or it would be
        // converted a second time.
        if (image && !dynamic_cast<SkinElementButton *>(image))
            undoStack->push(new ConvertToButtonUndoCommand(document, image));
    }
    undoStack->endMacro();
}

void ZvSkinController::slotConvertSelectedSVGToButton()
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || document->selection.isEmpty())
        return;
    // Copied for the same reason as in slotConvertSelectedToButton. Selected elements of other
    // kinds are passed over.
    const QList<SkinElementSPtr> selection = document->selection;
    undoStack->beginMacro(selection.size() < 2 ? tr("Convert SVG \"%1\" to Button").arg(selection.first()->id)
                                               : tr("Convert SVGs to Buttons"));
    for (const SkinElementSPtr &element : selection) {
        if (auto *svg = dynamic_cast<SkinElementSvg *>(element.data()))
            undoStack->push(new ConvertSVGToButtonUndoCommand(document, svg));
    }
    undoStack->endMacro();
}

// Pushes the paste of an element that the caller has already built; text becomes the title of the
// undo step.
void ZvSkinController::slotPasteElement(SkinElementSPtr element, SkinElementSPtr parent, QString text)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !element)
        return;
    auto *command = new PasteElementUndoCommand(document, element, parent);
    command->setText(text);
    undoStack->push(command);
}

// Needs at least two selected elements and an active one, whose edge or centre is the line the
// others are brought to.
void ZvSkinController::slotAlignElements(AlignDistributePosition pos)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || document->selection.size() < 2 || !document->activeElement)
        return;
    undoStack->beginMacro(tr("Align Elements"));
    // Read once before any move, so the line stays fixed even if the active element is shifted
    // along with an ancestor. In that case the loop measures it again and moves it back.
    const int reference = getAlignAndDistributeValue(pos, document->activeElement);
    // Each push moves at once, so an element below a moved ancestor is measured where it now is.
    for (const SkinElementSPtr &element : selectedInTreeOrder(*document, false)) {
        const int value = getAlignAndDistributeValue(pos, element);
        if (value == reference)
            continue;
        // With Right, an active element ending at 300 and another ending at 250, the other moves
        // by 50. The values are whole numbers, so differences below one unit may remain.
        const float delta = float(reference - value);
        undoStack->push(isVertical(pos) ? new MoveElementUndoCommand(document, element, 0, delta)
                                        : new MoveElementUndoCommand(document, element, delta, 0));
    }
    undoStack->endMacro();
}

// Keeps the lowest and the highest value and spreads the others evenly between them. With fewer
// than three elements there is nothing in between to spread.
void ZvSkinController::slotDistributeElements(AlignDistributePosition pos)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || document->selection.size() < 3)
        return;
    undoStack->beginMacro(tr("Distribute Elements"));
    const QList<SkinElementSPtr> selection = document->selection;
    // Ranks by value; among equal values the later-selected element comes first.
    QList<QPair<int, int>> ranked;
    int minimum = 0;
    int maximum = 0;
    for (int i = 0; i < selection.size(); ++i) {
        const int value = getAlignAndDistributeValue(pos, selection.at(i));
        // Pairs the value with the place in the selection, so that an element's rank can be found
        // again after sorting.
        ranked.append(qMakePair(value, i));
        minimum = i == 0 ? value : std::min(minimum, value);
        maximum = i == 0 ? value : std::max(maximum, value);
    }
    std::sort(ranked.begin(), ranked.end(), [](const QPair<int, int> &a, const QPair<int, int> &b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    // Values 0, 10 and 100 give a step of 50, so the middle element has to move by 40. The divisor
    // is at least 2 because of the size check at the top.
    const float step = float(maximum - minimum) / float(selection.size() - 1);
    // The ranks come from the positions before any move, but the pushes go in tree order, parents
    // first, as a moved parent takes its children along.
    for (const SkinElementSPtr &element : selectedInTreeOrder(*document, false)) {
        const int index = int(selection.indexOf(element));
        int rank = 0;
        while (rank < ranked.size() && ranked.at(rank).second != index)
            ++rank;
        // Measured again here, since an ancestor may have been moved earlier in this loop. The
        // value stored in ranked could be out of date.
        const int value = getAlignAndDistributeValue(pos, element);
        // Cut to a whole number: with four elements from 0 to 100 the step is 33.3, and one at 10
        // with rank 1 moves by 23.
        const int delta = int(float(rank) * step + float(minimum) - float(value));
        if (delta == 0)
            continue;
        undoStack->push(isVertical(pos) ? new MoveElementUndoCommand(document, element, 0, float(delta))
                                        : new MoveElementUndoCommand(document, element, float(delta), 0));
    }
    undoStack->endMacro();
}

void ZvSkinController::slotCenterElements(bool hor, bool vert)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    undoStack->beginMacro(tr("Align Elements"));
    const QList<SkinElementSPtr> selection = document->selection;
    // The bounding box of the whole selection, borders included, centred in the skin window.
    auto centring = [&selection](bool horizontal, int window) {
        // Nothing selected means no shift; the loop below then has nothing to push either.
        if (selection.isEmpty())
            return 0;
        int low = 0;
        int high = 0;
        for (int i = 0; i < selection.size(); ++i) {
            const SkinElement &e = *selection.at(i);
            const int start = int(horizontal ? e.x() : e.y());
            const int end = int(horizontal ? e.x() + e.w() + float(e.borderWidthHorCombined())
                                           : e.y() + e.h() + float(e.borderWidthVertCombined()));
            low = i == 0 ? start : std::min(low, start);
            high = i == 0 ? end : std::max(high, end);
        }
        // Gives the shift and not the new position. With the selection spanning 100 to 300 in a
        // window of 800, the new start is (100 + 800 - 300) / 2 = 300, so the shift is 200.
        return (low + window - high) / 2 - low;
    };
    // Both shifts are worked out before the first move and are the same for all elements, so their
    // layout among themselves is kept. An axis that is not asked for gets 0.
    const int dx = hor ? centring(true, document->windowWidth()) : 0;
    const int dy = vert ? centring(false, document->windowHeight()) : 0;
    for (const SkinElementSPtr &element : selectedInTreeOrder(*document, false)) {
        // Elements inside a selected one follow it and would otherwise be shifted twice.
        if (!document->parentSelected(element))
            undoStack->push(new MoveElementUndoCommand(document, element, dx, dy));
    }
    undoStack->endMacro();
}

void ZvSkinController::slotMatchSizes(bool hor, bool vert)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || document->selection.size() < 2)
        return;
    const SkinElementSPtr active = document->activeElement;
    // The cast of a null pointer gives null, so this also covers the case that no element is
    // active.
    if (!dynamic_cast<SkinElementResizable *>(active.data()))
        return;
    undoStack->beginMacro(tr("Resize Elements"));
    const int width = int(active->w());
    const int height = int(active->h());
    // Passing both flags or neither means the same: width and height are both matched.
    const bool widthOnly = hor && !vert;
    const bool heightOnly = vert && !hor;
    const QList<SkinElementSPtr> selection = document->selection;
    for (const SkinElementSPtr &element : selection) {
        auto *resizable = dynamic_cast<SkinElementResizable *>(element.data());
        if (element == active || !resizable)
            continue;
        // The command takes changes and not sizes. For an active element of 200 by 100 and another
        // of 150 by 80, width only gives 50 and 0, both give 50 and 20.
        const float dw = heightOnly ? 0.0f : float(width) - element->w();
        const float dh = widthOnly ? 0.0f : float(height) - element->h();
        undoStack->push(new ResizeElementUndoCommand(document, resizable, dw, dh));
    }
    undoStack->endMacro();
}

// Puts one reset command for each selected image or SVG into a macro and leaves other elements
// alone. halfSize is passed on to the commands.
void ZvSkinController::slotResetImageSize(bool halfSize)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || document->selection.isEmpty())
        return;
    undoStack->beginMacro(tr("Reset Image Size"));
    const QList<SkinElementSPtr> selection = document->selection;
    for (const SkinElementSPtr &element : selection) {
        // These two casts are what makes the static_cast below valid: both kinds derive from
        // SkinElementResizable. Another type may be let in here only if it does too.
        if (dynamic_cast<SkinElementImage *>(element.data()) || dynamic_cast<SkinElementSvg *>(element.data()))
            undoStack->push(
                new ResetImageSizeUndoCommand(document, static_cast<SkinElementResizable *>(element.data()), halfSize));
    }
    undoStack->endMacro();
}
