// The controller's inserts of dropped and picked media: pictures, videos, SVG data, toolbox
// icons and animations, and the custom-image element of a hotspot template.

#include "core/zvrun.h"
#include "progress/zvprogress.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/elements/zvskinimage.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/createelementundocommand.h"
#include "skineditor/controller/modifyelementsundocommand.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorhost.h"
#include "system/zvtsan.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSvgRenderer>
#include <QTimer>
#include <QUndoStack>
#include <QVector>

#include <atomic>

namespace {

// How long a drop may decode before its progress shows.
constexpr int dropProgressDelayMs = 300;

// The canvas state and tool the drop happened in; without a window the normal state and no tool.
int canvasState(const ZvSkinController *controller)
{
    const ZvSkinEditorHost *host = controller->host();
    return host ? host->canvasElementState() : 0;
}

// Data the renderer can't parse has no view box, so the result is then 0 x 0. Fractions are
// rounded, so a box of 24.6 by 10.2 gives 25 x 10.
QSize svgViewBoxSize(const QByteArray &data)
{
    QSvgRenderer renderer(data);
    return renderer.viewBoxF().size().toSize();
}

// A free-standing button whose state picture (1 over, 2 pressed) carries one image into a modify command.
SkinElementSPtr buttonCarrier(const SkinModel2SPtr &document, int state, const ZvSkinImage &image)
{
    // The command takes a whole element as a container for new values, and the property code
    // passed along with it says which one counts. The button made here is never put into the skin
    // by this function.
    auto *button = new SkinElementButton(document);
    SkinElementSPtr carrier(button);
    carrier->self = carrier;
    // The list has to reach index state before that slot is assigned. For state 2 and an empty
    // list this appends three pictures, indexes 0 to 2; a list that is already long enough is left
    // alone.
    while (button->images.size() <= state)
        button->images.append(QSharedPointer<ZvSkinImage>(new ZvSkinImage));
    button->images[state] = QSharedPointer<ZvSkinImage>(new ZvSkinImage(image));
    return carrier;
}

// Takes ownership of a bare new element, so the caller must not wrap the same pointer a second
// time. Setting self by hand gives the element a handle to itself that shares this ownership.
SkinElementSPtr newCarrier(SkinElement *element)
{
    SkinElementSPtr carrier(element);
    carrier->self = carrier;
    return carrier;
}

} // namespace

// For pictures that are already decoded: nothing is deferred here, the image is wrapped and goes
// straight to the ZvSkinImage overload.
void ZvSkinController::slotAddDragDropImage(SkinElementSPtr parent, QImage img, int x, int y, QString sourceFilename)
{
    ZvSkinImage image;
    image.setImage(img);
    slotAddDragDropImage(parent, image, x, y, sourceFilename);
}

// One batch of dropped files on its way from the drop to the undo stack. slotAddDragDropImage
// fills it, startImageDrop hands it to the jobs, checkImageDrops polls it and applyImageDrop
// inserts the result. It is held by shared pointers, and whoever lets go last, controller or job,
// frees it.
struct ZvSkinController::ImageDrop
{
    struct File
    {
        SkinElementSPtr parent;
        // The active element at the drop: an element made without parent goes into it.
        SkinElementSPtr active;
        QString path;
        int x = 0;
        int y = 0;
    };
    // Filled on the GUI thread until the drop's calls end; read-only once the jobs start.
    QVector<File> files;
    // The document's tree at the drop: a skin loaded meanwhile gets nothing of it.
    QWeakPointer<SkinElement> root;
    // One slot per file, each written by its own job only.
    QVector<ZvSkinImage> images;
    // Raised by each job as its last act, also when it skipped the decoding. Once it equals the
    // number of files, no job writes to images any more.
    std::atomic<int> finished{ 0 };
    // Set on the GUI thread and read by a job once, before it decodes.
    std::atomic<bool> cancelled{ false };
    QElapsedTimer clock;
    // Null until the drop has run longer than the delay, and touched on the GUI thread only.
    QSharedPointer<ZvProgress> progress;
};

// Only queues the file. The element is made later by applyImageDrop, so a caller can't expect it
// to exist on return.
void ZvSkinController::slotAddDragDropImage(SkinElementSPtr parent, QString sourceFilename, int x, int y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    // The files of one drop arrive in one go; they are decoded together once control returns
    // to the event loop, so that the GUI thread never waits for a decoder.
    if (!m_openImageDrop) {
        // The first file opens the batch and schedules one start; the files that follow before the
        // event loop runs find the batch open and just join it.
        m_openImageDrop = std::make_shared<ImageDrop>();
        m_openImageDrop->root = document->root;
        QTimer::singleShot(0, this, &ZvSkinController::startImageDrop);
    }
    // The active element is noted now because the selection may have changed by the time the
    // pictures are decoded.
    m_openImageDrop->files.append({ parent, document->activeElement, sourceFilename, x, y });
}

void ZvSkinController::startImageDrop()
{
    // Taking the batch out of the member closes it, so a file dropped from here on opens a new
    // one. The pointer is null when cancelImageDrops ran between the drop and this call.
    const std::shared_ptr<ImageDrop> drop = std::move(m_openImageDrop);
    m_openImageDrop.reset();
    if (!drop || drop->files.isEmpty())
        return;
    const int count = int(drop->files.size());
    // The slots must have their final size before the raw pointer is taken. Resizing or detaching
    // the vector while jobs run would leave them writing to old memory.
    drop->images.resize(count);
    ZvSkinImage *outputs = drop->images.data();
    const ImageDrop::File *files = drop->files.constData();
    // The jobs hold the drop, so a job that outlives a cancel or the controller writes nowhere harmful.
    for (int i = 0; i < count; ++i) {
        (void)zvRun(ZvJobKind::Blocks, [drop, outputs, files, i] {
            // Checked only before the work starts: a decode under way runs to its end and stores
            // into a drop nobody reads.
            if (!drop->cancelled.load()) {
                const QString path = files[i].path;
                ZvSkinImage image;
                // A folder or a missing path leaves the image null, and applyImageDrop later
                // passes over it.
                if (QFileInfo(path).isFile())
                    image.loadImage(path);
                outputs[i] = image;
            }
            // Pairs with the acquire in checkImageDrops. It has to come before the count goes up,
            // since the GUI thread may read the slots as soon as it sees the last increment.
            zvTsanRelease(zvTsanPooledDoneSync());
            drop->finished.fetch_add(1);
        });
    }
    drop->clock.start();
    m_imageDrops.append(drop);
    // Made once on first use and shared by all drops; it polls every 5 ms while any drop is
    // pending.
    if (!m_imageDropTimer) {
        m_imageDropTimer = new QTimer(this);
        m_imageDropTimer->setInterval(5);
        connect(m_imageDropTimer, &QTimer::timeout, this, &ZvSkinController::checkImageDrops);
    }
    m_imageDropTimer->start();
}

void ZvSkinController::checkImageDrops()
{
    // Drops finish in the order they were made, each in one step.
    while (!m_imageDrops.isEmpty()) {
        // A copy of the pointer, so the drop stays alive after it has been removed from the list
        // below.
        const std::shared_ptr<ImageDrop> drop = m_imageDrops.first();
        const int count = int(drop->files.size());
        const int done = drop->finished.load();
        // An unfinished drop at the front holds back those behind it even if they are ready, which
        // keeps the insert order equal to the drop order.
        if (done < count) {
            const ProgressMaker maker = progressMaker();
            // Progress is optional: without a maker the drop just runs on silently. A drop that
            // finishes within 300 ms never shows any.
            if (!drop->progress && maker && drop->clock.elapsed() >= dropProgressDelayMs)
                drop->progress = maker(tr("Reading Images"), count);
            if (drop->progress) {
                drop->progress->setValue(done);
                if (drop->progress->canceled()) {
                    // Nothing of a cancelled drop is added; running jobs end on their own.
                    drop->cancelled.store(true);
                    drop->progress.reset();
                    m_imageDrops.removeFirst();
                    // Goes on with the next drop at once, as that one may have finished already.
                    continue;
                }
            }
            return;
        }
        zvTsanAcquire(zvTsanPooledDoneSync());
        drop->progress.reset();
        // Taken off the list before it is applied, so that a call arriving during the insert can't
        // apply it twice.
        m_imageDrops.removeFirst();
        applyImageDrop(*drop);
    }
    // Reached only with an empty list; startImageDrop starts the timer again for the next drop.
    if (m_imageDropTimer)
        m_imageDropTimer->stop();
}

// Drops everything pending without waiting for the jobs. Each job keeps its own hold on its drop,
// so clearing the list doesn't pull memory from under it.
void ZvSkinController::cancelImageDrops()
{
    if (m_imageDropTimer)
        m_imageDropTimer->stop();
    for (const std::shared_ptr<ImageDrop> &drop : qAsConst(m_imageDrops)) {
        drop->cancelled.store(true);
        drop->progress.reset();
    }
    m_imageDrops.clear();
    // Also forgets a batch whose start is still scheduled; startImageDrop then finds nothing and
    // returns.
    m_openImageDrop.reset();
}

void ZvSkinController::applyImageDrop(const ImageDrop &drop)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    // If the old tree is gone, its weak pointer yields null, which doesn't match the root of a
    // newly loaded skin either.
    if (!document || !undoStack || document->root != drop.root.toStrongRef())
        return;
    // A target that left the skin meanwhile gets nothing.
    const auto inSkin = [&document](const SkinElementSPtr &element) {
        // Null passes, since a drop may have no parent or no active element. Any other element
        // must still be found in the document as the very same object.
        return !element || document->getSkinElementSPtr(element.data()) == element;
    };
    // Holds indexes, not images, so that files and images stay matched when some are skipped: with
    // three files of which the second can't be read, it holds 0 and 2.
    QList<int> usable;
    for (int i = 0; i < drop.files.size(); ++i) {
        const ImageDrop::File &file = drop.files.at(i);
        if (!drop.images.at(i).qImage().isNull() && inSkin(file.parent) && inSkin(file.active))
            usable.append(i);
    }
    if (usable.isEmpty())
        return;
    // Several images become one undo step. A single one needs no macro and keeps the text of its
    // own command.
    const bool several = usable.size() > 1;
    if (several)
        undoStack->beginMacro(tr("Create Image Elements"));
    for (int i : qAsConst(usable)) {
        const ImageDrop::File &file = drop.files.at(i);
        // Restored for each file, as inserting the previous one may have moved the active element
        // and an image without parent would then land in the wrong place.
        if (document->activeElement != file.active)
            document->setActiveElement(file.active);
        slotAddDragDropImage(file.parent, drop.images.at(i), file.x, file.y, file.path);
    }
    if (several)
        undoStack->endMacro();
}

// The end point of all image drops. In canvas state 0 it creates an element; in states 1 and 2 it
// sets the over or pressed picture of an existing button; in any other state it does nothing.
void ZvSkinController::slotAddDragDropImage(SkinElementSPtr parent, ZvSkinImage img, int x, int y,
                                            QString sourceFilename)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    const int state = canvasState(this);
    if (state == 0) {
        const ZvSkinEditorHost *host = this->host();
        const bool button = host && host->canvasTool() == SkinEditorTools::ToolButton;
        auto *command =
            new CreateElementUndoCommand(document, button ? SkinEditorTools::ToolButton : SkinEditorTools::ToolImage, x,
                                         y, img.qImage().width(), img.qImage().height(), parent);
        // Everything the command needs has to be set before the push, because QUndoStack runs redo
        // at once and takes ownership.
        command->skinImage = img;
        if (!sourceFilename.isEmpty())
            command->sourceFilename = sourceFilename;
        command->setText(tr("Create Image Element"));
        undoStack->push(command);
        return;
    }
    if (state != 1 && state != 2)
        return;
    // Only buttons, or types derived from them, take a state picture here; a drop on anything
    // else, or on no element, is ignored.
    if (!parent || !dynamic_cast<SkinElementButton *>(parent.data()))
        return;
    // The slot filled in the carrier and the property code must name the same state: index 1 goes
    // with Over, index 2 with Active. The position is not used here.
    auto *command = new ModifyElementsUndoCommand(
        document, buttonCarrier(document, state, img),
        state == 1 ? SkinPropertyCodes::ElementImageOver : SkinPropertyCodes::ElementImageActive, parent);
    command->setText(tr("Modify Element \"%1\"").arg(parent->id));
    undoStack->push(command);
}

void ZvSkinController::slotAddDragDropVideo(SkinElementSPtr parent, QString filename, QSize videoSize, int x, int y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    undoStack->beginMacro(tr("Create Video Element"));
    // One missing side is enough for the fallback: 1920 x 0 becomes 160 x 90.
    const QSize size = videoSize.width() > 0 && videoSize.height() > 0 ? videoSize : QSize(160, 90);
    undoStack->push(
        new CreateElementUndoCommand(document, SkinEditorTools::ToolVideo, x, y, size.width(), size.height(), parent));
    // The file is set by a second command after the create. The macro around both makes them one
    // undo step.
    auto *video = new SkinElementVideo(document);
    video->fileOrUrl = filename;
    undoStack->push(
        new ModifyElementsUndoCommand(document, newCarrier(video), SkinPropertyCodes::ElementVideoFileOrUrl, {}));
    undoStack->endMacro();
}

void ZvSkinController::slotAddDragDropSvgSwf(SkinElementSPtr parent, QByteArray svgData, int x, int y, bool isSvg,
                                             QString sourceFilename)
{
    // Data not flagged as SVG is ignored altogether.
    if (!isSvg)
        return;
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    const int state = canvasState(this);
    QSize size = svgViewBoxSize(svgData);
    // Shrinks only, keeping the proportions: 2048 x 512 becomes 1024 x 256, while 1024 x 1024 and
    // smaller stay as they are.
    if (size.width() > 1024 || size.height() > 1024)
        size = size.scaled(1024, 1024, Qt::KeepAspectRatio);
    if (state == 0) {
        auto *command =
            new CreateElementUndoCommand(document, SkinEditorTools::ToolSvg, x, y, size.width(), size.height(), parent);
        command->svgData = svgData;
        if (!sourceFilename.isEmpty())
            command->sourceFilename = sourceFilename;
        command->setText(tr("Create SVG Element"));
        undoStack->push(command);
        return;
    }
    if (state != 1 && state != 2)
        return;
    if (!parent || !dynamic_cast<SkinElementSvg *>(parent.data()))
        return;
    auto *svg = new SkinElementSvg(document);
    // Data and preview of a state are set together, so that the preview matches the SVG it was
    // drawn from.
    if (state == 1) {
        svg->overSvg = svgData;
        svg->overPreview = svgToImage(svgData);
    } else {
        svg->activeSvg = svgData;
        svg->activePreview = svgToImage(svgData);
    }
    auto *command = new ModifyElementsUndoCommand(
        document, newCarrier(svg), state == 1 ? SkinPropertyCodes::ElementSvgOver : SkinPropertyCodes::ElementSvgActive,
        parent);
    command->setText(tr("Modify Element \"%1\"").arg(parent->id));
    undoStack->push(command);
}

void ZvSkinController::slotAddDragDropImageIcon(SkinElementSPtr parent, QString normalFilename, QString overFilename,
                                                QString activeFilename, int x, int y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    // One extra state picture is enough to need a button; with only the normal picture a plain
    // image element does.
    const bool button = !overFilename.isEmpty() || !activeFilename.isEmpty();
    undoStack->beginMacro(tr("Insert Icon"));
    ZvSkinImage normal;
    normal.loadImage(normalFilename);
    auto *create =
        new CreateElementUndoCommand(document, button ? SkinEditorTools::ToolButton : SkinEditorTools::ToolImage, x, y,
                                     normal.qImage().width(), normal.qImage().height(), parent);
    create->skinImage = normal;
    create->sourceFilename = normalFilename;
    undoStack->push(create);
    // The numbers are the same state indexes buttonCarrier uses, 1 for over and 2 for pressed.
    const QPair<QString, int> states[] = { { overFilename, 1 }, { activeFilename, 2 } };
    for (const auto &state : states) {
        if (state.first.isEmpty())
            continue;
        ZvSkinImage image;
        image.sourceFile = state.first;
        image.loadImage(state.first);
        // The target is read after the create was pushed, so this relies on the new element being
        // the active one by then. The create must stay first.
        undoStack->push(new ModifyElementsUndoCommand(document, buttonCarrier(document, state.second, image),
                                                      state.second == 1 ? SkinPropertyCodes::ElementImageOver
                                                                        : SkinPropertyCodes::ElementImageActive,
                                                      document->activeElement));
    }
    undoStack->endMacro();
}

void ZvSkinController::slotAddDragDropSvgIcon(SkinElementSPtr parent, QString normalFilename, QString overFilename,
                                              QString activeFilename, int x, int y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    undoStack->beginMacro(tr("Insert Icon"));
    QFile normal(normalFilename);
    if (!normal.open(QIODevice::ReadOnly)) {
        // The macro is already open, so this early exit has to close it as well; otherwise later
        // commands would be swallowed by it.
        undoStack->endMacro();
        return;
    }
    const QByteArray data = normal.readAll();
    normal.close();
    const QSize size = svgViewBoxSize(data);
    auto *create =
        new CreateElementUndoCommand(document, SkinEditorTools::ToolSvg, x, y, size.width(), size.height(), parent);
    create->svgData = data;
    create->sourceFilename = normalFilename;
    undoStack->push(create);
    const QPair<QString, int> states[] = { { overFilename, 1 }, { activeFilename, 2 } };
    for (const auto &state : states) {
        if (state.first.isEmpty())
            continue;
        QFile file(state.first);
        // An unreadable state file costs only that state; the element and the other state are
        // still made.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto *svg = new SkinElementSvg(document);
        if (state.second == 1) {
            svg->overSourceFile = state.first;
            svg->overSvg = file.readAll();
        } else {
            svg->activeSourceFile = state.first;
            svg->activeSvg = file.readAll();
        }
        undoStack->push(new ModifyElementsUndoCommand(document, newCarrier(svg),
                                                      state.second == 1 ? SkinPropertyCodes::ElementSvgOver
                                                                        : SkinPropertyCodes::ElementSvgActive,
                                                      document->activeElement));
    }
    undoStack->endMacro();
}

void ZvSkinController::slotAddDragDropLottie(SkinElementSPtr parent, QString lottieFilename, int x, int y)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    undoStack->beginMacro(tr("Insert Lottie"));
    QFile file(lottieFilename);
    if (!file.open(QIODevice::ReadOnly)) {
        undoStack->endMacro();
        return;
    }
    QByteArray bytes;
    // A file without "w" or "h" leaves that side at 0, which keeps the kind's default.
    int w = 0;
    int h = 0;
    // Fills the data and both sides in one go from the open file.
    getLottieData(file, bytes, w, h);
    file.close();
    auto *create = new CreateElementUndoCommand(document, SkinEditorTools::ToolLottie, x, y, w, h, parent);
    create->lottieData = bytes;
    create->sourceFilename = lottieFilename;
    undoStack->push(create);
    undoStack->endMacro();
}

void ZvSkinController::slotAddHotspotCustomImageElement(SkinElementSPtr parent)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !parent || parent->elementType() != ElementTypeHotspot)
        return;
    undoStack->beginMacro(tr("Add Custom Image Element"));
    auto *external = new SkinElementExternal(document);
    // From here the carrier owns the element, and the plain pointer is just a handy way to set its
    // fields.
    SkinElementSPtr carrier = newCarrier(external);
    external->setX(0);
    external->setY(0);
    external->setW(50);
    external->setH(50);
    external->id = QStringLiteral("%1_CustomImage").arg(parent->id);
    external->setAnchor(4);
    external->url = QStringLiteral("_custom");
    external->backgroundEnabled = false;
    external->m_borderWidth = 0;
    external->externalAlignment = 4;

    // The create command doesn't hand back its element, so the new one is found by comparing the
    // children before and after. If nothing was added to this parent, the loop below does nothing.
    const QList<SkinElementSPtr> before = parent->children;
    undoStack->push(new CreateElementUndoCommand(document, SkinEditorTools::ToolExternal, carrier->rx(), carrier->ry(),
                                                 external->w(), external->h(), SkinElementSPtr()));
    const QList<SkinElementSPtr> after = parent->children;
    // Width and height are not listed because the create command already got them, 50 x 50.
    const SkinPropertyCodes::PropertiesElements codes[] = {
        SkinPropertyCodes::ElementId,
        SkinPropertyCodes::ElementAnchor,
        SkinPropertyCodes::ElementX,
        SkinPropertyCodes::ElementY,
        SkinPropertyCodes::ElementExternalUrl,
        SkinPropertyCodes::ElementExternalAlignment,
        SkinPropertyCodes::ElementBackgroundEnabled,
        SkinPropertyCodes::ElementBorderWidth,
    };
    for (const SkinElementSPtr &child : after) {
        if (before.contains(child))
            continue;
        // One command per property, all reading from the same carrier.
        for (SkinPropertyCodes::PropertiesElements code : codes)
            undoStack->push(new ModifyElementsUndoCommand(document, carrier, code, child));
        // A block with one expression and one condition: when the placeholder meets the
        // comparison, the visible property takes the value false. The expression gets a plain
        // pointer to the block, so the block has to exist first.
        SkinElementLogicBlockSPtr block(new SkinElementLogicBlock(child, LogicPropertyVisible));
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(block.data(), LogicPropertyVisible));
        expression->newValue = QStringLiteral("false");
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = LogicTriggerPlaceholder;
        condition->placeholderName = QStringLiteral("$(hc)");
        condition->logicComparison = LogicComparisonEqual;
        condition->compareValue = QString();
        expression->conditions.append(condition);
        block->expressions.append(expression);
        // Called before the macro ends, so any command it pushes belongs to the same undo step.
        slotCreateLogicBlockForElement(child, block);
    }
    undoStack->endMacro();
    // Leaves the hotspot selected and active instead of the new child.
    document->deselect();
    document->selectElement(parent);
    document->setActiveElement(parent);
}
