// Content from the components toolbox and the tour: components, icons, Lottie animations and node
// markers, each one undo step of the controller.

#include "skineditor/window/dialogskin2.h"

#include "commonwidgets/zvmodalseam.h"
#include "config/klvconfigskinelement.h"
#include "config/klvconfigskinvariable.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/search/zvskinsearch.h"
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "system/zvheldmodifiers.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QUndoStack>

#include <memory>
#include <vector>

namespace {

// Highest component version this editor writes and reads.
constexpr int currentComponentVersion = 3;

// Places a loaded top-level element by the version and positioning of its component.
void placeComponentElement(SkinElement &element, int version, bool percentOrKeep, float fx, float fy, int dx, int dy)
{
    // Below version 2 the stored numbers are applied according to the unit of each axis. With
    // anchor 0, an axis not in percent gets the stored value plus the drop offset, so a stored 40
    // dropped at 100 gives 140. A percent axis takes the stored value without the offset, through
    // setX below version 1 and through setXInUnits from version 1 on.
    if (version < 2 && percentOrKeep) {
        if (element.anchor == 0) {
            const auto placeX = [&] {
                if (element.xUnit() != ElementUnitPercent)
                    element.setX(fx + float(dx));
                else if (version < 1)
                    element.setX(fx);
                else
                    element.setXInUnits(fx);
            };
            const auto placeY = [&] {
                if (element.yUnit() != ElementUnitPercent)
                    element.setY(fy + float(dy));
                else if (version < 1)
                    element.setY(fy);
                else
                    element.setYInUnits(fy);
            };
            placeX();
            placeY();
        } else {
            // With another anchor the stored pair goes through the element's own rxToDx and
            // ryToDy, and the drop point plays no part.
            element.rxToDx(fx);
            element.ryToDy(fy);
        }
        return;
    }
    // From version 2 on, the position set by loadChild already stands, so nothing is left to do
    // when it is to be kept or when an axis is in percent.
    if (percentOrKeep)
        return;
    // The stored position acts as an offset from the drop point, so several top-level elements of
    // one component keep their distances: stored x of 10 and 60 dropped at 200 become 210 and 260.
    if (element.anchor == 0) {
        element.setX(fx + float(dx));
        element.setY(fy + float(dy));
    } else {
        // Lands on the drop point and keeps its anchor.
        const int anchor = element.anchor;
        element.setX(float(dx));
        element.setY(float(dy));
        // The anchor was copied before the two setters and is set again after them, so this order
        // matters.
        element.setAnchor(anchor);
    }
}

} // namespace

// Works in two phases. Elements and variables are first loaded, placed and renamed outside the
// undo stack; then the finished result is handed to the controller inside one macro. A return
// before the macro leaves no undo step behind.
void DialogSkin2::slotAddDragDropWidget(SkinElementSPtr parent, QString widgetFile, int x, int y)
{
    DialogSkinWidgets *box = componentsToolbox();
    bool isNumber = false;
    // A version that is not a decimal number counts as 0 and so takes the oldest placement rules.
    int version = box->getWidgetVersion(widgetFile).toInt(&isNumber, 10);
    if (!isNumber)
        version = 0;
    // The warning does not stop the insert; a newer component is still loaded, by the rules for
    // version 2 and up.
    if (version > currentComponentVersion) {
        QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                            tr("This skin component was created with a newer version of Kalvero.\nSome features may "
                               "not work."),
                            QMessageBox::Ok, this);
        ZvModalSeam::exec(&warning);
    }
    // A drop at exactly 0,0 or a held Alt key asks for the stored layout instead of placement at
    // the drop point.
    const bool keepPositions = (x == 0 && y == 0) || (zvHeldModifiers() & Qt::AltModifier);

    const QDomDocument document = box->getWidgetXML(widgetFile);
    // The first child of the document element holds the elements, and the siblings after it hold
    // the variables. Without any element nodes the insert ends here, even if variables follow.
    const QDomNode elementList = document.documentElement().firstChild();
    if (!elementList.hasChildNodes())
        return;
    if (!parent)
        parent = model->root;

    int visited = 0;
    QList<SkinElementSPtr> newElements;
    QMap<QString, QString> idMap;
    for (QDomNode node = elementList.firstChild(); !node.isNull(); node = node.nextSibling()) {
        ++visited;
        if (!node.isElement())
            continue;
        KlvConfigSkinElement record(node);
        // The element is loaded through its future parent, which the placement and conversion
        // steps below rely on being set up. A node that yields no element is skipped without
        // ending the insert.
        const SkinElementSPtr element = parent->loadChild(&record, nullptr);
        if (!element)
            continue;
        // One axis in percent is enough to set this for the whole element; placeComponentElement
        // then sorts out the axes for old versions.
        const bool percentOrKeep =
            keepPositions || element->xUnit() == ElementUnitPercent || element->yUnit() == ElementUnitPercent;
        placeComponentElement(*element, version, percentOrKeep, float(record.readValueFloat("x", 0)),
                              float(record.readValueFloat("y", 0)), x, y);
        if (version < 2) {
            // Conversion follows placement, because placement below version 2 works with the old
            // numbers. The top-level element passes false and its descendants pass true. The queue
            // goes level by level, so a parent is converted before its children.
            model->convertToV6Positioning(element, false);
            QQueue<SkinElementSPtr> queue;
            for (const SkinElementSPtr &child : qAsConst(element->children))
                queue.enqueue(child);
            while (!queue.isEmpty()) {
                const SkinElementSPtr descendant = queue.dequeue();
                model->convertToV6Positioning(descendant, true);
                for (const SkinElementSPtr &child : qAsConst(descendant->children))
                    queue.enqueue(child);
            }
        }
        // Detached again so that slotPasteElement adds it later within the macro. It must also
        // happen before the next check, which looks at the ids in scope.
        parent->children.removeAll(element);
        // Here the new id is only noted. The ids are replaced in one go further down, once all
        // elements are loaded, so that references between them can follow.
        if (!model->isElementIdUniqueInScope(element))
            idMap.insert(element->id, model->getUniqueId(element->id, QLatin1Char('_')));
        newElements.append(element);
    }

    // Variables: loaded, then renamed where the skin has the name already.
    std::vector<std::unique_ptr<SkinVariable>> variables;
    for (QDomNode node = elementList.nextSibling(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        KlvConfigSkinVariable record(node);
        auto variable = std::make_unique<SkinVariable>();
        variable->load(&record);
        variables.push_back(std::move(variable));
    }
    QHash<SkinVariable *, QString> renames;
    QList<SkinVariable *> collisions;
    QString collisionText;
    // A change of candidate forces another full pass, since the new name may belong to a variable
    // already passed. With skin variables speed_1 and speed, in that order, the first pass turns
    // speed into speed_1, the second turns that into speed_2, and the third finds no match and
    // ends the loop.
    for (const std::unique_ptr<SkinVariable> &variable : variables) {
        QString candidate = variable->name;
        int n = 1;
        bool found = true;
        while (found) {
            found = false;
            for (const SkinVariable *existing : qAsConst(model->variables)) {
                if (existing->name == candidate) {
                    candidate = QStringLiteral("%1_%2").arg(variable->name).arg(n++);
                    found = true;
                }
            }
        }
        if (candidate == variable->name)
            continue;
        const SkinVariable *namesake = model->findVariable(variable->name);
        // Sharing is offered only when the types agree. A variable whose namesake has another type
        // is not listed in the question and is always renamed.
        if (namesake && namesake->type == variable->type) {
            collisions.append(variable.get());
            collisionText += QStringLiteral("%1\n").arg(variable->name);
        }
        renames.insert(variable.get(), candidate);
    }
    bool rename = false;
    if (!collisions.isEmpty()) {
        QMessageBox question(QMessageBox::Question, tr("Variable Collision"),
                             tr("The component needs to add variables that are already defined in your skin:\n%1Do "
                                "you want to rename the variables in the component, or let it use the variables in "
                                "your skin?")
                                 .arg(collisionText),
                             QMessageBox::NoButton, this);
        QPushButton *renameButton = question.addButton(QStringLiteral("Rename variable(s)"), QMessageBox::YesRole);
        question.addButton(QStringLiteral("Use skin variable(s)"), QMessageBox::NoRole);
        ZvModalSeam::exec(&question);
        // Leaving the dialog in any way other than the rename button means that the skin's
        // variables are used.
        rename = question.clickedButton() == renameButton;
    }
    if (!renames.isEmpty()) {
        ZvSkinSearch search(model);
        search.scope = ZvSkinSearch::Variables;
        search.exactMatch = true;
        search.replaceInPlace = true;
        // Flattened once, so that references in nested elements are renamed as well as those at
        // the top level.
        const QList<SkinElementSPtr> everyNew = ZvSkinSearch::breadthFirst(newElements);
        for (auto it = variables.begin(); it != variables.end();) {
            SkinVariable *variable = it->get();
            if (!renames.contains(variable)) {
                ++it;
                continue;
            }
            if (collisions.contains(variable) && !rename) {
                // The component's elements go on naming the skin's variable.
                it = variables.erase(it);
                continue;
            }
            // The search term is the old name, so the variable itself is renamed only after all
            // new elements have been searched.
            search.term = variable->name;
            search.replacement = renames.value(variable);
            QList<SearchResult *> unused;
            for (const SkinElementSPtr &element : everyNew)
                search.searchVariables(element, unused);
            // The search runs for its replacements; the results it collects belong to this loop
            // and are freed here.
            qDeleteAll(unused);
            variable->name = renames.value(variable);
            ++it;
        }
    }
    if (!idMap.isEmpty()) {
        ZvSkinSearch search(model);
        search.replaceElementIds(idMap, newElements);
    }
    if (visited == 0)
        return;

    // All pastes and variable creations fall into this macro, so a single undo takes the whole
    // component out again.
    undoStack->beginMacro(ZvSkinController::tr("Insert Component"));
    for (const SkinElementSPtr &element : qAsConst(newElements))
        controller->slotPasteElement(element, parent, QString());
    for (std::unique_ptr<SkinVariable> &variable : variables)
        controller->slotCreateVariable(variable.release());
    undoStack->endMacro();
    activateWindow();
    canvas->setFocus();
    slotSelectionChanged();
}

// The file is checked before the deselect, so a missing file leaves the selection as it was. The
// suffix of the dropped file decides between SVG and image for all three states.
void DialogSkin2::slotAddDragDropIcon(SkinElementSPtr parent, QString iconFile, int x, int y)
{
    const QFileInfo file(iconFile);
    if (!file.exists())
        return;
    model->deselect();
    QString normal;
    QString over;
    QString active;
    DialogSkinWidgets::getIconFilenames(file, normal, over, active);
    if (file.suffix() == QLatin1String("svg"))
        controller->slotAddDragDropSvgIcon(parent, normal, over, active, x, y);
    else
        controller->slotAddDragDropImageIcon(parent, normal, over, active, x, y);
}

void DialogSkin2::slotAddDragDropLottie(SkinElementSPtr parent, QString lottieFile, int x, int y)
{
    if (!QFileInfo::exists(lottieFile))
        return;
    model->deselect();
    controller->slotAddDragDropLottie(parent, lottieFile, x, y);
}

// The parent passed in is ignored: the marker goes into the active element, or into the root when
// there is none.
void DialogSkin2::slotAddDragDropMarker(SkinElementSPtr, QString markerId, int x, int y)
{
    const SkinElementSPtr markerTemplate = model->root->findElement(QStringLiteral("markertemplate"), false);
    if (!markerTemplate || !markerTemplate.dynamicCast<SkinElementMarker>()) {
        QMessageBox warning(QMessageBox::Warning, tr("No Marker Template"),
                            tr("You need to define a marker template with the element id 'markertemplate'!"),
                            QMessageBox::Ok, this);
        ZvModalSeam::exec(&warning);
        return;
    }
    // The template is copied by saving it into a temporary XML node and loading that node again,
    // which gives an independent element and leaves the template untouched.
    QDomDocument document;
    document.appendChild(document.createElement(QStringLiteral("skin")));
    QDomElement templateNode = document.createElement(QStringLiteral("element"));
    document.documentElement().appendChild(templateNode);
    {
        KlvConfigSkinElement record(templateNode);
        int counter = 0;
        markerTemplate->save(&record, nullptr, &counter);
    }

    const SkinElementSPtr parent = model->activeElement ? model->activeElement : model->root;
    model->selection.clear();
    // The selection is reduced to the chosen parent before the paste; the root itself is never put
    // into it.
    if (parent != model->root)
        model->selection.append(parent);

    KlvConfigSkinElement record(templateNode);
    const SkinElementSPtr loaded = parent->loadChild(&record, nullptr);
    const QSharedPointer<SkinElementMarker> marker = loaded.dynamicCast<SkinElementMarker>();
    if (!marker) {
        // An element of another type was still loaded under the parent, so it has to be taken out
        // before giving up.
        if (loaded)
            parent->children.removeAll(loaded);
        return;
    }
    marker->setX(float(x));
    marker->setY(float(y));
    // Detached so that the paste below adds it as an undo step. The coordinates are set before
    // this, while it is still a child of the parent.
    parent->children.removeAll(loaded);
    marker->nodeId = markerId;
    // The id drops the first and last character of the node id, while nodeId keeps the full text:
    // {node7} gives marker_node7. With fewer than two characters the id is just marker_.
    marker->id = QStringLiteral("marker_") + (markerId.size() >= 2 ? markerId.mid(1, markerId.size() - 2) : QString());
    // Set explicitly, because the copy takes over the template's state and a template may be
    // hidden.
    marker->visible = true;
    controller->slotPasteElement(marker, parent, ZvSkinController::tr("Create Marker from Tour Node"));
}
