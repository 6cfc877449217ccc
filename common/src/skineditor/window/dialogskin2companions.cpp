// Companion windows of the skin editor (live preview, components toolbox, translations, help),
// components made from the skin or the selection, and what the window asks of its project.

#include "skineditor/window/dialogskin2.h"

#include "app/core/zvoutputprojectdata.h"
#include "app/core/zvproject.h"
#include "app/gui/zvapplication.h"
#include "app/gui/zvmessagebox.h"
#include "commonwidgets/zvmodalseam.h"
#include "config/klvconfigskin.h"
#include "config/klvconfigskinelement.h"
#include "config/klvconfigskinvariable.h"
#include "config/zvconfigcustomproperty.h"
#include "export/gui/zvtranslationsgenerator.h"
#include "skin/elements/skinelementtext.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/preview/skinpreview.h"
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "skineditor/toolboxdialog/dlgcreatewidget.h"
#include "system/zvheldmodifiers.h"
#include "system/zvsystemtools.h"
#include "text/zvxmlattributeorder.h"

#include <QAction>
#include <QApplication>
#include <QDomDocument>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QQueue>
#include <QRegularExpression>
#include <QSlider>
#include <QUndoStack>

namespace {

// The component documents are built with only a root element, so the XML declaration is put in
// front here. QDom writes attributes in hash order, which can differ from run to run, so the text
// goes through zvSortXmlAttributes before it is returned.
QByteArray componentBytes(const QDomDocument &document)
{
    return QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n") + zvSortXmlAttributes(document.toByteArray(2));
}

// A leading whole number of text, 0 when it holds none.
int leadingNumber(const QString &text)
{
    // Leading spaces are skipped and the digits end at the first other character: " 600 " gives
    // 600, "Desktop" gives 0. A number too large for int also gives 0, because toInt fails.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

// Main windows

void DialogSkin2::slotRaiseMainWindow()
{
    // topLevelWidgets lists dialogs and hidden windows too; the cast leaves only the main windows,
    // and with several open each one is raised in turn.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(widget)) {
            widget->raise();
            widget->activateWindow();
        }
    }
}

void DialogSkin2::slotEmitGenerateOutput()
{
    // Directly connected receivers run inside the emit, so the two calls after it bring the editor
    // back in front of windows they may have opened.
    emit generateOutput();
    activateWindow();
    raise();
}

void DialogSkin2::slotOpenOnlineHelp()
{
    if (zvApp)
        zvApp->openHelp(QStringLiteral("create-skin"), QString());
}

// Live preview

void DialogSkin2::slotLivePreview()
{
    // The preview is built on the first call and reused while livePreview is set; later calls only
    // show it and bring it to the front.
    if (!livePreview) {
        // An empty text means the engine can start. Otherwise the text is shown and livePreview
        // stays null, so callers must test the pointer after this slot.
        const QString problem = SkinPreview::engineStartProblem();
        if (!problem.isEmpty()) {
            QMessageBox box(QMessageBox::Warning, tr("Live Preview"), problem, QMessageBox::Ok, this);
            ZvModalSeam::exec(&box);
            return;
        }
        const QString name = fileName.isEmpty() ? QString() : QFileInfo(fileName).fileName();
        // The mobile state is read from the action here, so a toggle made while no preview existed
        // still takes effect.
        livePreview = new SkinPreview(name, model, previewMobileAction->isChecked(), project.toStrongRef(), this);
        // Closing the preview brings the editor window back to the front.
        connect(livePreview, &QDialog::finished, this, &QWidget::raise);
    }
    livePreview->show();
    livePreview->activateWindow();
    livePreview->raise();
}

void DialogSkin2::slotPreviewSizeSelected(QAction *action)
{
    // The mobile entry comes through the same slot as the sizes but has no size to parse. It
    // switches an existing preview and does not open one.
    if (action == previewMobileAction) {
        slotLivePreviewToggleIsMobile();
        return;
    }
    // "800x600 - Desktop": the width before the first "x", the height up to the first "-".
    const QString text = action->text();
    // For "800x600 - Desktop" x is 3 and dash is 8: left(3) is "800" and mid(4, 4) is "600 ",
    // giving 800 and 600. Without a dash after the "x" the whole rest is read, and without an "x"
    // both sizes are 0.
    const int x = int(text.indexOf(QLatin1Char('x')));
    const int dash = int(text.indexOf(QLatin1Char('-')));
    const int width = x >= 0 ? leadingNumber(text.left(x)) : 0;
    const int height = x >= 0 ? leadingNumber(dash > x ? text.mid(x + 1, dash - x - 1) : text.mid(x + 1)) : 0;
    // This opens the preview if needed, but may return without one when the engine cannot start,
    // hence the pointer test that follows.
    slotLivePreview();
    // An entry without a size leaves the preview as it is.
    if (livePreview && width > 0 && height > 0)
        livePreview->setWindowSize(width, height);
}

void DialogSkin2::slotLivePreviewToggleIsMobile()
{
    // Nothing is lost without a preview: the action keeps its checked state, and slotLivePreview
    // passes it to the constructor.
    if (!livePreview)
        return;
    livePreview->setIsMobile(previewMobileAction->isChecked());
    livePreview->updateTitle();
}

void DialogSkin2::updateLivePreview()
{
    if (livePreview)
        livePreview->updatePreviewFiles();
}

void DialogSkin2::updateLivePreviewTitle()
{
    // Only the file name without its folder goes into the title; a skin not saved yet passes an
    // empty name.
    if (livePreview)
        livePreview->setTitle(fileName.isEmpty() ? QString() : QFileInfo(fileName).fileName(), QString());
}

// Translations

void DialogSkin2::slotSkinTranslations()
{
    ZvTranslationsGenerator generator;
    generator.generateSkinTranslations(model);
}

void DialogSkin2::slotTranslationsFolder()
{
    const QDir folder = model->translationsFolder();
    // Both conditions are needed: a skin without a file name gets the message even if the folder
    // exists.
    if (!model->fileName.isEmpty() && folder.exists()) {
        showInFinder(this, folder.absolutePath());
        return;
    }
    QMessageBox box(QMessageBox::Warning, tr("Warning"), tr("You have to generate the translations template first."),
                    QMessageBox::Ok, this);
    ZvModalSeam::exec(&box);
}

// Components toolbox

// Made hidden with the window (connectToolbox).
DialogSkinWidgets *DialogSkin2::componentsToolbox() { return toolbox; }

void DialogSkin2::initWidgets()
{
    // The lists are filled on first need rather than with the window. Each method here that uses
    // the toolbox calls this, and the flag makes repeated calls cost nothing.
    if (!toolboxListsPending)
        return;
    componentsToolbox()->updateItemsLists();
    toolboxListsPending = false;
}

void DialogSkin2::slotWidgetsToolbox(bool screenshots)
{
    initWidgets();
    DialogSkinWidgets *box = componentsToolbox();
    box->show();
    box->activateWindow();
    // Puts the toolbox into a fixed state, so that screenshots do not depend on the category,
    // component or thumbnail size used last.
    if (screenshots) {
        box->setActiveCategories({ QStringLiteral("Built-in") });
        if (!box->widgets.isEmpty())
            box->setActiveWidget(box->widgets.constFirst());
        if (box->thumbSizeSlider)
            box->thumbSizeSlider->setValue(220);
        // Called directly as well, because setValue emits nothing when the slider already stands
        // at 220, and there may be no slider.
        box->cellSizeChanged(220);
    }
    box->raise();
}

void DialogSkin2::widgetsToolboxPickGraphic(ZvSkinEditorWindowBase::PickGraphicType type)
{
    DialogSkinWidgets *box = componentsToolbox();
    // The pick type is set before initWidgets, so a first filling of the lists already runs with
    // it.
    box->pickGraphic(type);
    initWidgets();
    box->show();
    box->activateWindow();
    box->raise();
}

// Linked assets

void DialogSkin2::slotRefreshLinkedAssets()
{
    if (!(zvHeldModifiers() & Qt::ShiftModifier)) {
        refreshLinkedAssets();
        return;
    }
    QMessageBox question(QMessageBox::Question, tr("Remove External Links"),
                         model->selection.isEmpty()
                             ? tr("Remove all links to external image files?")
                             : tr("Remove all links to external image files from the currently selected elements?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    // Closing the box or answering No leaves the links as they are.
    if (ZvModalSeam::exec(&question) == QMessageBox::Yes)
        removeAssetLinks();
}

// Project custom properties

void DialogSkin2::addProjectProperties()
{
    // The strong reference is held until the method ends, so the project cannot be deleted while
    // its properties are read through the plain pointer. A project that is gone and one of another
    // type both give a null data.
    const QSharedPointer<ZvProject> owner = project.toStrongRef();
    const auto *data = dynamic_cast<const ZvOutputProjectData *>(owner.data());
    if (!data)
        return;
    QStringList names;
    for (const SkinVariable *variable : qAsConst(model->variables))
        names.append(variable->name);
    QList<SkinVariable *> created;
    for (const ZvConfigCustomProperty *property : data->outputCustomProperties()) {
        // A name the skin already uses is skipped, so the existing variable keeps its own type and
        // initial value.
        if (!property || names.contains(property->variableName()))
            continue;
        auto *variable = new SkinVariable;
        variable->name = property->variableName();
        variable->type = property->type();
        variable->description = property->description();
        variable->propertyType = property->propertyType();
        variable->initValue = property->defaultValue();
        created.append(variable);
    }
    // Leaves before the macro is begun: an empty one would still add an undo step, and the message
    // would announce variables that were not added.
    if (created.isEmpty())
        return;
    // The macro makes one undo step of all the new variables.
    undoStack->beginMacro(created.size() == 1 ? ZvSkinController::tr("Add Custom Property Variable")
                                              : ZvSkinController::tr("Add Custom Property Variables"));
    for (SkinVariable *variable : qAsConst(created))
        controller->slotCreateVariable(variable);
    undoStack->endMacro();
    // The project's properties are no change of the skin the user made.
    undoStack->setClean();
    ZvMessageBox::showMessage(tr("Custom properties from the project have been added as variables to the skin."),
                              QStringLiteral("addskinprops"), tr("Do not show again"));
}

// Components from the skin or the selection

QByteArray DialogSkin2::componentXmlFromSkin() const
{
    QDomDocument document;
    document.appendChild(document.createElement(QStringLiteral("skin")));
    {
        // QDomElement is a handle to a shared node, so what the record writes lands in the
        // document. The block ends the record's life before the document is turned into bytes.
        KlvConfigSkin record(document.documentElement());
        int counter = -1;
        model->root->save(record.rootElement, nullptr, &counter);
        record.removeAllSounds();
        // Every variable of the skin is written, used or not, unlike in componentXmlFromSelection.
        for (const SkinVariable *variable : qAsConst(model->variables))
            variable->save(record.addNewVariable());
    }
    return componentBytes(document);
}

// Lists the elements parents first, finds the top left corner of the selection, writes the topmost
// selected elements relative to it, then adds only the variables these elements need. The passes
// share one order list, and the corner must be complete before the first position is written.
QByteArray DialogSkin2::componentXmlFromSelection()
{
    QDomDocument document;
    document.appendChild(document.createElement(QStringLiteral("skin")));
    QDomElement elementsNode = document.createElement(QStringLiteral("elements"));
    document.documentElement().appendChild(elementsNode);
    {
        KlvConfigSkinElement elements(elementsNode);
        model->root->setAllMarked(false);
        QStringList names = controller->variablesFromSelectedElements();

        const auto inSelection = [this](const SkinElementSPtr &element) {
            return model->selection.contains(element) || model->parentSelected(element);
        };
        // Breadth first: with A and B under the root and C under A, the order is A, B, C. The root
        // itself is left out, so it can neither be written nor move the corner.
        QList<SkinElementSPtr> order;
        QQueue<SkinElementSPtr> queue;
        queue.enqueue(model->root);
        while (!queue.isEmpty()) {
            const SkinElementSPtr element = queue.dequeue();
            for (const SkinElementSPtr &child : qAsConst(element->children))
                queue.enqueue(child);
            if (element != model->root)
                order.append(element);
        }
        // Start values above any expected coordinate. They are never subtracted as they stand,
        // since each element written below has also gone through this minimum.
        int minX = 100000;
        int minY = 100000;
        for (const SkinElementSPtr &element : qAsConst(order)) {
            if (!inSelection(element))
                continue;
            minX = qMin(minX, int(element->x()));
            minY = qMin(minY, int(element->y()));
        }
        for (const SkinElementSPtr &element : qAsConst(order)) {
            // An element under a selected parent is saved with that parent; a record of its own
            // would put it into the component twice.
            if (!model->selection.contains(element) || model->parentSelected(element))
                continue;
            KlvConfigSkinElement *record = elements.addChildElement();
            int counter = 0;
            element->save(record, nullptr, &counter);
            // Inside the window and anchored top left: stored relative to the selection's corner.
            if (element->anchor == 0 && element->x() > 0 && element->x() < model->windowWidth() && element->y() > 0 &&
                element->y() < model->windowHeight()) {
                // Replaces the position that save has just written. Elements without children at x
                // 120 and 200 give minX 120 and are stored at 0 and 80. A percentage is kept as it
                // is, because a pixel offset cannot be taken from it.
                record->writeValueFloat("x", element->xUnit() == ElementUnitPercent ? double(element->xInUnits())
                                                                                    : double(element->x() - minX));
                record->writeValueFloat("y", element->yUnit() == ElementUnitPercent ? double(element->yInUnits())
                                                                                    : double(element->y() - minY));
            }
        }
        // A text's placeholders name variables too.
        for (const SkinElementSPtr &element : qAsConst(order)) {
            const auto *text = dynamic_cast<const SkinElementText *>(element.data());
            // Texts inside a selected container count as well, since they are saved with it.
            if (!text || !inSelection(element))
                continue;
            for (const SkinVariable *variable : qAsConst(model->variables)) {
                // A variable named score is found by the text "$(*score)". The test of names comes
                // first, so a variable already listed is not searched for again.
                if (!names.contains(variable->name) &&
                    text->text.contains(QStringLiteral("$(*%1)").arg(variable->name)))
                    names.append(variable->name);
            }
        }
        // Walking the model's variables instead of names keeps the skin's order, writes each one
        // once and drops names that no variable of the skin has.
        for (const SkinVariable *variable : qAsConst(model->variables)) {
            if (!names.contains(variable->name))
                continue;
            QDomElement node = document.createElement(QStringLiteral("variable"));
            document.documentElement().appendChild(node);
            KlvConfigSkinVariable record(node);
            variable->save(&record);
        }
    }
    return componentBytes(document);
}

void DialogSkin2::widgetFromSkin()
{
    const QByteArray xml = componentXmlFromSkin();
    runCreateComponentDialog(xml, canvas->paintWidgetPreview(false));
}

void DialogSkin2::widgetFromSelection()
{
    const QByteArray xml = componentXmlFromSelection();
    runCreateComponentDialog(xml, canvas->paintWidgetPreview(true));
}

void DialogSkin2::runCreateComponentDialog(const QByteArray &xml, const QImage &preview)
{
    // The lists are filled before the dialog is given the toolbox.
    initWidgets();
    DialogSkinWidgets *box = componentsToolbox();
    // The dialog of the previous run is kept after it closes and deleted only here, or with this
    // window as its parent.
    delete createWidgetDialog;
    createWidgetDialog = new DlgCreateWidget(xml, preview, box, this);
    connect(createWidgetDialog, &DlgCreateWidget::createWidget, box, &DialogSkinWidgets::createWidget);
    connect(createWidgetDialog, &DlgCreateWidget::createCategory, box,
            [box](const QString &title) { box->addCategory(title); });
    // The connections are made before this call because it returns only when the dialog has
    // closed; the toolbox receives the signals while it runs.
    ZvModalSeam::exec(createWidgetDialog);
}
