// The controller's clipboard: copy and cut of elements, actions, modifiers and variables as
// XML text, and paste of that text, of pictures and of plain text.

#include "config/klvconfigskin.h"
#include "config/klvconfigskinelement.h"
#include "config/klvconfigskinelementaction.h"
#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementlogiccondition.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "config/klvconfigskinelementmodifier.h"
#include "config/klvconfigskinvariable.h"
#include "config/zvxmltree.h"
#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skin/skinxmlguard.h"
#include "skineditor/controller/createelementundocommand.h"
#include "skineditor/controller/elementreplaceundocommands.h"
#include "skineditor/controller/elementtreeundocommands.h"
#include "skineditor/controller/modifyelementsundocommand.h"
#include "skineditor/controller/skinactionundocommands.h"
#include "skineditor/controller/skinclipboard.h"
#include "skineditor/controller/skinvariableundocommands.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorhost.h"
#include "skineditor/controller/zvskineditorlog.h"
#include "skineditor/search/zvskinsearch.h"

#include <QDomDocument>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointF>
#include <QQueue>
#include <QSet>
#include <QUndoStack>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Appends name unless the list already holds exactly that text.
void addName(QStringList &names, const QString &name)
{
    // The search is linear and case-sensitive, so "Speed" and "speed" are two names. Refusing
    // duplicates is also what lets the closing loop of variablesFromSelectedElements come to an
    // end.
    if (!names.contains(name))
        names.append(name);
}

// The names a code element lists under "zvvariables" that are skin variables.
void addCodeVariables(const SkinModel2 &document, const SkinElementCode &code, QStringList &names)
{
    // The list is taken from JSON text found in the element's code. Empty text, or text that does
    // not parse to an object, adds nothing.
    const QString json = SkinElementCode::variablesJsonText(code.code);
    if (json.isEmpty())
        return;
    const QJsonDocument parsed = QJsonDocument::fromJson(json.toUtf8());
    if (!parsed.isObject())
        return;
    const QJsonArray entries = parsed.object().value(QLatin1String("zvvariables")).toArray();
    // toString() gives an empty string for an entry that is not a string, so numbers or objects in
    // the array are passed over by the same test as empty names.
    for (const QJsonValue &entry : entries) {
        const QString name = entry.toString();
        if (!name.isEmpty() && document.findVariable(name))
            names.append(name);
    }
}

// A name free among the names: itself, else "name_1", "name_2" ...
QString freeName(const QString &name, const QSet<QString> &taken)
{
    if (!taken.contains(name))
        return name;
    // The suffix is put behind the full name, never merged with one already there: with "a" and
    // "a_1" taken, "a" becomes "a_2", while "a_1" becomes "a_1_1". The set is finite, so the loop
    // ends.
    for (int i = 1;; ++i) {
        const QString candidate = QStringLiteral("%1_%2").arg(name).arg(i);
        if (!taken.contains(candidate))
            return candidate;
    }
}

// A snapshot of the names at the time of the call. A caller that goes on adding variables has to
// insert the new names itself, as pasteVariables does.
QSet<QString> variableNames(const SkinModel2 &document)
{
    QSet<QString> names;
    for (const SkinVariable *variable : qAsConst(document.variables))
        names.insert(variable->name);
    return names;
}

// The caller owns the returned object. Both callers put it into a unique_ptr at once, so a
// variable that is not used in the end is deleted.
SkinVariable *readVariable(const QDomElement &element)
{
    KlvConfigSkinVariable node(element);
    auto *variable = new SkinVariable;
    variable->load(&node);
    return variable;
}

// Counts all child nodes, so comments and text count as well as elements. The number can be higher
// than that of the records read; the paste methods use it to leave early and to decide on a macro.
int childNodeCount(const QDomElement &root) { return root.childNodes().count(); }

SkinVariable *readVariable(ZvXmlNode *element)
{
    KlvConfigSkinVariable node(element);
    auto *variable = new SkinVariable;
    variable->load(&node);
    return variable;
}

// The element and variable records of a paste, from a DOM or from the tree the skin file
// reader uses.
struct PasteRecord
{
    // Kept beside the source so that the kind of a record can be tested without asking which of
    // the two sources it has.
    QString tag;
    QDomElement dom;
    // Not owned: it points into the tree that slotPaste holds, so a record must not outlive that
    // tree. When it is null, dom is the source.
    ZvXmlNode *xml = nullptr;
};

// Works in two phases. First all records are read into detached elements and variables and
// clashing ids are replaced, without touching the undo stack; then everything is pushed inside one
// macro. Callers must have checked that the document and its root exist, as slotPaste does.
void pasteRecords(ZvSkinController *controller, const QList<PasteRecord> &records, bool keepSelection)
{
    SkinModel2SPtr document = controller->skinModel.toStrongRef();
    if (!keepSelection)
        emit controller->signalDeselect();
    // The condition groups as (keepSelection and an active element) ? active : root. Without
    // keepSelection the paste goes to the root, whatever is active.
    const SkinElementSPtr target = keepSelection && document->activeElement ? document->activeElement : document->root;
    const bool intoElement = target != document->root;

    QList<SkinElementSPtr> pasted;
    // Old id to new id, filled only for elements whose id is already in use in their scope.
    QMap<QString, QString> idMap;
    // Holds the parent-relative offsets, and only for elements whose record asks for them. An
    // element missing here keeps its x and y.
    QHash<SkinElementSPtr, QPointF> relative;
    std::vector<std::unique_ptr<SkinVariable>> variables;
    std::optional<SkinModel2::IdIndex> ids;
    int read = 0;
    for (const PasteRecord &child : records) {
        if (child.tag == QLatin1String("variable")) {
            variables.emplace_back(child.xml ? readVariable(child.xml) : readVariable(child.dom));
            continue;
        }
        if (child.tag != QLatin1String("element"))
            continue;
        std::unique_ptr<KlvConfigSkinElement> made(child.xml ? new KlvConfigSkinElement(child.xml)
                                                             : new KlvConfigSkinElement(child.dom));
        KlvConfigSkinElement &record = *made;
        // loadChild builds the element as a child of target. It is taken out of target->children
        // again below, because the real insertion belongs to the undo command; left in, it would
        // be there outside of undo.
        const SkinElementSPtr element = target->loadChild(&record, nullptr);
        if (!element) {
            // A kind this reader does not know: skipped, the others are pasted.
            qCDebug(zvSkinEditorLog) << "Paste: skipped an element record that cannot be loaded";
            continue;
        }
        ++read;
        element->setX(SkinClipboard::readNumber(record, "x"));
        element->setY(SkinClipboard::readNumber(record, "y"));
        const float xRel = SkinClipboard::readNumber(record, "xrel");
        const float yRel = SkinClipboard::readNumber(record, "yrel");
        const bool useRelPos = record.useRelPos();
        target->children.removeAll(element);
        // The tree is the same for every record (each is taken out again): its ids are read once.
        if (!ids)
            ids.emplace(document->idIndex());
        if (!document->isElementIdUniqueInScope(element, *ids))
            idMap.insert(element->id, document->getUniqueId(element->id, QLatin1Char('_'), *ids));
        // Prepending turns the order round: records A, B, C give the list C, B, A. The commands
        // are pushed in that order, and first() is the last record of the clipboard.
        pasted.prepend(element);
        if (useRelPos)
            relative.insert(element, QPointF(xRel, yRel));
    }

    // Done once for the whole set, after all records are read, so that one map covers all the
    // pasted elements. It has to come before the macro, whose titles show the ids.
    if (!idMap.isEmpty()) {
        ZvSkinSearch search(document);
        search.replaceElementIds(idMap, pasted);
    }
    if (read == 0) {
        // Nothing to paste: the clipboard's variables go with it.
        return;
    }

    // During the paste the selection holds the target alone, or nothing when pasting to the root.
    // The target is taken out again at the end.
    document->selection.clear();
    if (intoElement)
        document->selection.append(target);
    // The batch encloses the whole macro. Nothing between beginBatch and endBatch may return
    // early, or both the batch and the macro would stay open.
    document->beginBatch();
    controller->undoStack->beginMacro(pasted.size() == 1
                                          ? ZvSkinController::tr("Paste Element \"%1\"").arg(pasted.first()->id)
                                          : ZvSkinController::tr("Paste Elements"));
    for (const SkinElementSPtr &element : qAsConst(pasted)) {
        auto *command = new PasteElementUndoCommand(document, element, target);
        command->setText(ZvSkinController::tr("Paste Element \"%1\"").arg(element->id));
        controller->undoStack->push(command);
        // push() runs the command at once, so the offsets are set on an element that is already in
        // place. Say an element was copied at x 120, 20 from its parent's corner: pasted into
        // another element it gets dx 20, pasted to the root it keeps x 120.
        const auto offsets = relative.constFind(element);
        if (intoElement && offsets != relative.cend()) {
            element->setDx(float(offsets->x()));
            element->setDy(float(offsets->y()));
        }
    }
    // Runs while the macro is open, so that undoing the paste covers the variables too. release()
    // hands the object over to slotCreateVariable; those not released are deleted with the vector.
    for (std::unique_ptr<SkinVariable> &variable : variables) {
        // A variable the skin already has stays as it is; the clipboard's definition is dropped.
        if (!document->findVariable(variable->name))
            controller->slotCreateVariable(variable.release());
    }
    controller->undoStack->endMacro();
    document->endBatch();
    document->deselectElement(target);
    // The element of the last clipboard record becomes the active one. The list cannot be empty
    // here, since a paste without a readable element has returned above.
    document->setActiveElement(pasted.first());
}

} // namespace

// Collects names in two steps: a breadth-first walk over the whole tree gathers those used by
// selected elements and what lies inside them, then the list is extended with the variables that
// those variables test. The result may hold names the skin has no variable for.
QStringList ZvSkinController::variablesFromSelectedElements()
{
    QStringList names;
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !document->root)
        return names;
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(document->root);
    while (!queue.isEmpty()) {
        const SkinElementSPtr element = queue.dequeue();
        for (const SkinElementSPtr &child : qAsConst(element->children))
            queue.enqueue(child);
        // The children are queued before this test, because a selected element can lie below one
        // that is not selected. The root itself never contributes names.
        if (element == document->root || (!document->selection.contains(element) && !document->parentSelected(element)))
            continue;
        for (const QSharedPointer<SkinElementAction> &action : qAsConst(element->actions)) {
            if (action->actionType == ActionTypeSetVariableValue)
                addName(names, action->actionTarget);
            for (const QSharedPointer<SkinElementLogicExpression> &expression : qAsConst(action->filterExpressions)) {
                for (const QSharedPointer<SkinElementLogicCondition> &condition : qAsConst(expression->conditions)) {
                    // In an action's filter a condition counts as soon as it names a variable. In
                    // the logic blocks further down the trigger decides instead.
                    if (!condition->variableName.isEmpty())
                        addName(names, condition->variableName);
                }
            }
        }
        for (const SkinElementLogicBlockSPtr &block : qAsConst(element->logicBlocks)) {
            for (const QSharedPointer<SkinElementLogicExpression> &expression : qAsConst(block->expressions)) {
                for (const QSharedPointer<SkinElementLogicCondition> &condition : qAsConst(expression->conditions)) {
                    if (condition->logicTrigger == LogicTriggerVariable)
                        addName(names, condition->variableName);
                }
            }
        }
        if (const auto *code = dynamic_cast<const SkinElementCode *>(element.data()))
            addCodeVariables(*document, *code, names);
    }
    // The variables' own logic blocks may test further variables.
    for (;;) {
        // Iterates over a copy, since names grows inside the loop. If A tests B and B tests C, the
        // first pass adds B, the second C, and the third adds nothing and ends the loop. Variables
        // that test each other end it too, because addName refuses a name already listed.
        const QStringList pass = names;
        for (const QString &name : pass) {
            const SkinVariable *variable = document->findVariable(name);
            if (!variable || !variable->logicBlock)
                continue;
            for (const QSharedPointer<SkinElementLogicExpression> &expression :
                 qAsConst(variable->logicBlock->expressions)) {
                for (const QSharedPointer<SkinElementLogicCondition> &condition : qAsConst(expression->conditions)) {
                    if (condition->logicTrigger == LogicTriggerVariable && !condition->variableName.isEmpty())
                        addName(names, condition->variableName);
                }
            }
        }
        if (names.size() == pass.size())
            break;
    }
    return names;
}

// Writes one kind per call, in this order of precedence: actions, modifiers, variables if no
// element is selected, else the selected elements. The root tag of the XML tells slotPaste which
// kind it is. Each branch writes its records before it pushes any deletion, so a cut saves the
// state before the change.
void ZvSkinController::slotCutCopy(bool cut)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document)
        return;
    QList<QSharedPointer<SkinElementAction>> actions;
    QList<QSharedPointer<SkinElementModifier>> modifiers;
    QList<QSharedPointer<SkinVariable>> variables;
    // Without a host the three lists stay empty, and the call falls through to the elements.
    if (const ZvSkinEditorHost *host = this->host()) {
        actions = host->selectedActions();
        modifiers = host->selectedModifiers();
        variables = host->selectedVariables();
    }
    // Deleted actions and modifiers come off the element whose lists the panel shows.
    const SkinElementSPtr active = document->activeElement;
    QDomDocument doc;
    if (!actions.isEmpty()) {
        doc.appendChild(doc.createElement(QStringLiteral("actions")));
        {
            // The inner block limits the life of this config object: it is gone before the
            // deletions run and before doc is turned into text. The other branches do the same.
            KlvConfigSkinElement root(doc.documentElement());
            for (const QSharedPointer<SkinElementAction> &action : qAsConst(actions))
                action->saveCfg(root.addChildAction());
        }
        if (cut) {
            undoStack->beginMacro(actions.size() == 1 ? tr("Cut Action") : tr("Cut Actions"));
            for (const QSharedPointer<SkinElementAction> &action : qAsConst(actions))
                undoStack->push(new DeleteActionUndoCommand(document, active, action));
            undoStack->endMacro();
        }
    } else if (!modifiers.isEmpty()) {
        doc.appendChild(doc.createElement(QStringLiteral("modifiers")));
        {
            KlvConfigSkinElement root(doc.documentElement());
            for (const QSharedPointer<SkinElementModifier> &modifier : qAsConst(modifiers))
                modifier->saveCfg(root.addChildModifier());
        }
        if (cut) {
            undoStack->beginMacro(modifiers.size() == 1 ? tr("Cut Modifier") : tr("Cut Modifiers"));
            for (const QSharedPointer<SkinElementModifier> &modifier : qAsConst(modifiers))
                undoStack->push(new DeleteModifierUndoCommand(document, active, modifier));
            undoStack->endMacro();
        }
    } else if (!variables.isEmpty() && document->selection.isEmpty()) {
        doc.appendChild(doc.createElement(QStringLiteral("variables")));
        {
            KlvConfigSkin root(doc.documentElement());
            for (const QSharedPointer<SkinVariable> &variable : qAsConst(variables))
                variable->save(root.addNewVariable());
        }
        if (cut) {
            undoStack->beginMacro(variables.size() == 1 ? tr("Cut Variable") : tr("Cut Variables"));
            // The command gets a bare pointer. The variables list holds a shared reference to each
            // object while the loop runs.
            for (const QSharedPointer<SkinVariable> &variable : qAsConst(variables))
                undoStack->push(new DeleteVariableUndoCommand(document, variable.data()));
            undoStack->endMacro();
        }
    } else {
        doc.appendChild(doc.createElement(QStringLiteral("skin")));
        QList<SkinElementSPtr> written;
        {
            KlvConfigSkinElement root(doc.documentElement());
            // One counter runs through all the records of this copy; it is passed by address and
            // not reset between elements.
            int counter = 0;
            for (const SkinElementSPtr &element : qAsConst(document->selection)) {
                // An element inside another selected one is not written as a record of its own, or
                // a paste would bring it in twice.
                if (document->parentSelected(element))
                    continue;
                KlvConfigSkinElement *record = root.addChildElement();
                element->save(record, nullptr, &counter);
                // Set after save(), so that these values are the ones that stand in the record.
                // Both the canvas position and the offset from the parent are written; which of
                // them counts is settled at paste time.
                record->setX(element->x());
                record->setY(element->y());
                record->setXRel(float(element->dx()));
                record->setYRel(float(element->dy()));
                const SkinElementSPtr parent = element->parent.toStrongRef();
                // True only for an element inside another element. For a child of the root the
                // offsets are written but pasteRecords leaves them alone.
                record->setUseRelPos(parent && parent != document->root);
                // The cut below walks this list and not document->selection, so it deletes exactly
                // the elements that were written, whatever the commands do to the selection.
                written.append(element);
            }
        }
        // Has to run before the cut, as it reads the selection and the tree, and both change once
        // elements are deleted.
        const QStringList used = variablesFromSelectedElements();
        // Walking the skin's variables rather than the used names writes each variable once, in
        // the skin's order, and drops names that have no variable. A cut leaves the variables in
        // the skin.
        for (const SkinVariable *variable : qAsConst(document->variables)) {
            if (!used.contains(variable->name))
                continue;
            QDomElement element = doc.createElement(QStringLiteral("variable"));
            doc.documentElement().appendChild(element);
            KlvConfigSkinVariable node(element);
            variable->save(&node);
        }
        if (cut) {
            // A single element needs no macro, because its command carries its own title.
            if (written.size() > 1)
                undoStack->beginMacro(tr("Cut Elements"));
            for (const SkinElementSPtr &element : qAsConst(written)) {
                auto *command = new DeleteElementUndoCommand(document, element);
                command->setText(tr("Cut Element \"%1\"").arg(element->id));
                undoStack->push(command);
            }
            if (written.size() > 1)
                undoStack->endMacro();
            document->deselect();
        }
    }
    SkinClipboard::setText(doc.toString(2));
}

// Tries the clipboard in a fixed order: a picture first, then a "skin" text through the quick tree
// reader, then other XML through the DOM, and last plain text. The first that fits ends the paste.
void ZvSkinController::slotPaste(bool keepSelection)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!document || !document->root)
        return;
    const SkinElementSPtr target = document->activeElement ? document->activeElement : document->root;
    const QImage image = SkinClipboard::image();
    if (!image.isNull()) {
        // The picture's corner goes to the target's own corner.
        const bool inElement = target != document->root;
        slotAddDragDropImage(target, image, inElement ? int(target->x()) : 0, inElement ? int(target->y()) : 0,
                             QString());
        return;
    }
    const QString text = SkinClipboard::text();
    if (text.isEmpty())
        return;
    {
        // Elements, the bulk of what is pasted, are read as a skin file is: without a DOM.
        ZvXmlTree tree;
        QString error;
        int line = 0;
        int column = 0;
        // The order of the tests matters: the guard sees the text before the parser does, and
        // root() is asked only after a successful parse. If any test fails, nothing has been
        // changed yet and the DOM path below tries the same text.
        if (SkinXmlGuard::check(text, SkinXmlGuard::clipboardMaxDepth, &error, &line, &column) && tree.parse(text) &&
            !tree.unsupported() && tree.root()->name() == QLatin1String("skin")) {
            QList<PasteRecord> records;
            for (ZvXmlNode *child : tree.root()->children) {
                if (child->isElement())
                    records.append({ child->name(), QDomElement(), child });
            }
            // The records point into tree, so this call has to finish while tree is still in
            // scope.
            pasteRecords(this, records, keepSelection);
            return;
        }
    }
    QDomDocument doc;
    // Refused text is dropped altogether and not pasted as plain text; only text that is not XML
    // becomes a text element.
    switch (SkinClipboard::parse(text, &doc)) {
    case SkinClipboard::Parsed::Refused: return;
    case SkinClipboard::Parsed::NotXml: pasteText(text, keepSelection); return;
    case SkinClipboard::Parsed::Xml: break;
    }
    const QDomElement root = doc.documentElement();
    const QString tag = root.tagName();
    // Actions and modifiers need selected elements to go to. Without a selection no later branch
    // matches their tag either, so nothing happens, as with an unknown root tag.
    if (tag == QLatin1String("actions") && !document->selection.isEmpty())
        pasteActionsOrModifiers(root, false);
    else if (tag == QLatin1String("modifiers") && !document->selection.isEmpty())
        pasteActionsOrModifiers(root, true);
    else if (tag == QLatin1String("variables"))
        pasteVariables(root);
    else if (tag == QLatin1String("skin"))
        pasteElements(root, keepSelection);
    else if (tag == QLatin1String("logicblock"))
        pasteActionFilter(root);
}

// Creates an empty text element with the normal command, then sets its text with a second one,
// both in one macro so that a single undo removes the element.
void ZvSkinController::pasteText(const QString &text, bool keepSelection)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    if (!keepSelection)
        emit signalDeselect();
    SkinElementSPtr target = document->activeElement && keepSelection ? document->activeElement : document->root;
    auto *textElement = new SkinElementText(document);
    // The carrier is never put into the tree. It only holds the new text, which
    // ModifyElementsUndoCommand takes for the ElementText property.
    SkinElementSPtr carrier(textElement);
    carrier->self = carrier;
    textElement->text = text;
    // The new element is found by comparing the target's children before and after the push. The
    // list is a copy, so the push does not change it.
    const QList<SkinElementSPtr> before = target->children;
    undoStack->beginMacro(tr("Create Text Element via Paste"));
    undoStack->push(
        new CreateElementUndoCommand(document, SkinEditorTools::ToolText, target->x(), target->y(), 0, 0, {}));
    const QList<SkinElementSPtr> after = target->children;
    for (const SkinElementSPtr &child : after) {
        if (!before.contains(child))
            undoStack->push(new ModifyElementsUndoCommand(document, carrier, SkinPropertyCodes::ElementText, child));
    }
    undoStack->endMacro();
}

// Reads each record once, then gives every selected element its own copy: 2 records and 3 elements
// make 6 commands. The caller has made sure that the selection is not empty.
void ZvSkinController::pasteActionsOrModifiers(const QDomElement &root, bool modifiers)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    const SkinElementSPtr owner = document->activeElement ? document->activeElement : document->root;
    QList<QSharedPointer<SkinElementAction>> actions;
    QList<QSharedPointer<SkinElementModifier>> readModifiers;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (modifiers) {
            KlvConfigSkinElementModifier node(child);
            QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(owner));
            modifier->loadCfg(&node);
            readModifiers.append(modifier);
        } else {
            KlvConfigSkinElementAction node(child);
            QSharedPointer<SkinElementAction> action(new SkinElementAction(owner));
            action->loadCfg(&node);
            actions.append(action);
        }
    }
    const int count = childNodeCount(root);
    if (count == 0)
        return;
    if (count > 1)
        undoStack->beginMacro(modifiers ? tr("Paste Modifiers") : tr("Paste Actions"));
    // A copy, so that the loops do not depend on what the pushed commands do to the document's
    // selection.
    const QList<SkinElementSPtr> selection = document->selection;
    if (modifiers) {
        for (const QSharedPointer<SkinElementModifier> &read : qAsConst(readModifiers)) {
            for (const SkinElementSPtr &element : selection) {
                // Each element needs an object of its own, or a later edit on one would show on
                // the others. The copy still refers to the owner it was read with, hence the new
                // element on the next line.
                QSharedPointer<SkinElementModifier> copy(new SkinElementModifier(*read));
                copy->element = element;
                auto *command = new CreateModifierUndoCommand(document, element, copy);
                command->setText(tr("Paste Modifier"));
                undoStack->push(command);
            }
        }
    } else {
        for (const QSharedPointer<SkinElementAction> &read : qAsConst(actions)) {
            for (const SkinElementSPtr &element : selection) {
                QSharedPointer<SkinElementAction> copy(new SkinElementAction(*read));
                copy->element = element;
                auto *command = new CreateActionUndoCommand(document, element, copy);
                command->setText(tr("Paste Action"));
                undoStack->push(command);
            }
        }
    }
    if (count > 1)
        undoStack->endMacro();
}

// Unlike the variables that come with pasted elements, these are always added, under a new name if
// theirs is taken.
void ZvSkinController::pasteVariables(const QDomElement &root)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    std::vector<std::unique_ptr<SkinVariable>> read;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("variable"))
            read.emplace_back(readVariable(child));
    }
    const int count = childNodeCount(root);
    if (count == 0)
        return;
    if (count > 1)
        undoStack->beginMacro(tr("Paste Variables"));
    // Names are looked up in a set kept beside the list: a paste of many namesakes stays quick.
    QSet<QString> taken = variableNames(*document);
    for (std::unique_ptr<SkinVariable> &variable : read) {
        // The chosen name goes into the set at once, so that namesakes within the paste differ
        // too. If the skin has "speed" and the clipboard holds it twice, the new ones are
        // "speed_1" and "speed_2".
        variable->name = freeName(variable->name, taken);
        taken.insert(variable->name);
        auto *command = new CreateVariableUndoCommand(document, variable.release());
        command->setText(tr("Paste Variable"));
        undoStack->push(command);
    }
    if (count > 1)
        undoStack->endMacro();
}

// The DOM route for a "skin" text, taken when the quick reader in slotPaste has declined it. The
// null xml pointer makes pasteRecords read from the DOM element.
void ZvSkinController::pasteElements(const QDomElement &root, bool keepSelection)
{
    QList<PasteRecord> records;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        records.append({ child.tagName(), child, nullptr });
    pasteRecords(this, records, keepSelection);
}

// Adds the conditions of a copied logic block to the filters of the actions selected in the host.
// All guards come before beginMacro, so an early return leaves no macro open.
void ZvSkinController::pasteActionFilter(const QDomElement &root)
{
    SkinModel2SPtr document = skinModel.toStrongRef();
    const SkinElementSPtr active = document->activeElement;
    const ZvSkinEditorHost *host = this->host();
    if (!active || !host)
        return;
    const QList<QSharedPointer<SkinElementAction>> selected = host->selectedActions();
    if (selected.isEmpty())
        return;
    KlvConfigSkinElementLogic block(root);
    undoStack->beginMacro(tr("Paste Action Filter"));
    for (const QSharedPointer<SkinElementAction> &action : selected) {
        // The index is needed by slotModifyAction, and it exists only if the action belongs to the
        // active element. Others are logged and skipped, and the loop goes on.
        const int index = int(active->actions.indexOf(action));
        if (index < 0) {
            qCDebug(zvSkinEditorLog) << "Paste Action Filter: the action is not one of" << active->id;
            continue;
        }
        // The change is made on a copy, which then replaces the action at its index. The original
        // has to stay as it is for undo to have something to go back to.
        QSharedPointer<SkinElementAction> copy(new SkinElementAction(*action));
        for (KlvConfigSkinElementLogicExpression *expressionNode : qAsConst(block.expressions)) {
            // The expression is tied to the list of the copy, not to that of the original action.
            // Pasted expressions are appended, so they come behind any the copy already has.
            QSharedPointer<SkinElementLogicExpression> expression(
                new SkinElementLogicExpression(&copy->filterExpressions, active));
            for (KlvConfigSkinElementLogicCondition *conditionNode : qAsConst(expressionNode->conditions)) {
                QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
                condition->loadCfg(conditionNode);
                expression->conditions.append(condition);
            }
            copy->filterExpressions.append(expression);
        }
        slotModifyAction(active, copy, index);
    }
    undoStack->endMacro();
}
