// Replace: rewrites the checked hits of the search dialog through the skin controller, as one
// undo step.
#include "commonwidgets/zvmodalseam.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/search/searchresult.h"
#include "skineditor/searchdialog/dlgskinsearch.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>

namespace {

// For the name "count" this gives "$(*count)", the form in which a text refers to a variable.
QString referenceForm(const QString &name) { return QStringLiteral("$(*%1)").arg(name); }

// One run's term and replacement: every occurrence, letter case ignored.
struct Rewriter
{
    // Replaced literally, not as a pattern. The replacement goes in as typed whatever case the
    // match had: with "red" to "Blue", "Red RED" becomes "Blue Blue".
    QString term;
    QString replacement;

    QString plain(QString text) const
    {
        // With an empty term QString::replace would insert the replacement around every character,
        // so an empty term leaves the text as it is. The text is passed by value, so the caller's
        // string stays untouched and can be compared with the result.
        if (!term.isEmpty())
            text.replace(term, replacement, Qt::CaseInsensitive);
        return text;
    }
    // Only whole "$(*term)" references, so renaming 'count' leaves "counter" alone.
    QString reference(QString text) const
    {
        // Both sides are wrapped, so with 'count' to 'total' the text "$(*count) of $(*counter),
        // count" becomes "$(*total) of $(*counter), count": the closing bracket stops the longer
        // name, and the bare word is no reference.
        if (!term.isEmpty())
            text.replace(referenceForm(term), referenceForm(replacement), Qt::CaseInsensitive);
        return text;
    }
    QString apply(const QString &text, bool asReference) const { return asReference ? reference(text) : plain(text); }
};

using Expressions = QList<QSharedPointer<SkinElementLogicExpression>>;

// A copy of the action whose filter expressions and conditions are its own.
QSharedPointer<SkinElementAction> actionCopy(const SkinElementAction &action)
{
    // The plain copy still shares its filter expressions with the original through the shared
    // pointers. They are replaced one by one below, since rewriteConditions edits in place and
    // would otherwise change the live action outside the undo step.
    QSharedPointer<SkinElementAction> copy(new SkinElementAction(action));
    copy->filterExpressions.clear();
    for (const QSharedPointer<SkinElementLogicExpression> &expression : action.filterExpressions) {
        QSharedPointer<SkinElementLogicExpression> own(new SkinElementLogicExpression(*expression));
        own->newValue = expression->newValue;
        // Must point at the list of the new action, not that of the original. The address stays
        // valid because the action lives on the heap and is handed on by shared pointer, never
        // moved.
        own->ownerList = &copy->filterExpressions;
        copy->filterExpressions.append(own);
    }
    return copy;
}

// Rewrites the conditions of a list of expressions; answers whether anything changed.
bool rewriteConditions(const Expressions &expressions, const Rewriter &rewriter, SearchResult::ReplaceTarget target,
                       int trigger, bool onlyContaining)
{
    // Edits the conditions it is given, so callers must pass the expressions of a copy, never
    // those of the document.
    bool changed = false;
    for (const QSharedPointer<SkinElementLogicExpression> &expression : expressions) {
        for (const QSharedPointer<SkinElementLogicCondition> &condition : qAsConst(expression->conditions)) {
            // The two variable targets select the variable's name, the two compare targets the
            // value it is compared with. The reference lets the code below read and write
            // whichever was chosen.
            QString &field =
                target == SearchResult::LogicConditionVariable || target == SearchResult::ActionFilterVariable
                    ? condition->variableName
                    : condition->compareValue;
            // A compare hit covers only conditions with the trigger it was found under. With
            // trigger 2, a condition of trigger 3 keeps its value even if that contains the term.
            // Variable hits ignore the trigger.
            if (target == SearchResult::LogicCompareValue || target == SearchResult::ActionFilterCompareValue) {
                if (int(condition->logicTrigger) != trigger)
                    continue;
            }
            if (onlyContaining && !field.contains(rewriter.term, Qt::CaseInsensitive))
                continue;
            const QString replaced = rewriter.plain(field);
            // The comparison is case-sensitive although the search is not, so changing "red" to
            // "Red" counts as a change, while a field already reading "Red" does not.
            if (replaced != field) {
                field = replaced;
                changed = true;
            }
        }
    }
    return changed;
}

// The element's current block for the hit's property: an earlier command of the run may have
// replaced the block the hit was found in.
QSharedPointer<SkinElementLogicBlock> currentBlock(const QSharedPointer<SkinElement> &element,
                                                   const QSharedPointer<SkinElementLogicBlock> &found)
{
    // A hit without a block yields null, as does an element that no longer has a block for the
    // property; replaceInElement then skips the hit.
    if (!found)
        return {};
    // The very block of the hit is preferred. The match by logicProperty is only the fallback, for
    // when the list now holds another object in its place.
    if (element->logicBlocks.contains(found))
        return found;
    for (const QSharedPointer<SkinElementLogicBlock> &block : qAsConst(element->logicBlocks)) {
        if (block->logicProperty == found->logicProperty)
            return block;
    }
    return {};
}

// Applies a logic-block hit to a deep copy of block; null when nothing would change.
QSharedPointer<SkinElementLogicBlock> rewrittenBlock(const SkinElementLogicBlock &block, const SearchResult &hit,
                                                     const Rewriter &rewriter)
{
    // Works on the whole block, not on one expression: if two expressions set "red" and "dark
    // red", one LogicValue hit with "red" to "blue" turns them into "blue" and "dark blue". The
    // block passed in stays as it is, ready for the controller to swap.
    QSharedPointer<SkinElementLogicBlock> copy(new SkinElementLogicBlock(block));
    bool changed = false;
    switch (hit.target) {
    case SearchResult::LogicConditionVariable:
        // The -1 is a filler: rewriteConditions looks at the trigger for compare values only.
        changed = rewriteConditions(copy->expressions, rewriter, hit.target, -1, true);
        break;
    case SearchResult::LogicCompareValue:
        changed = rewriteConditions(copy->expressions, rewriter, hit.target, hit.conditionTrigger, false);
        break;
    case SearchResult::LogicValue:
    case SearchResult::LogicTextVariable:
        for (const QSharedPointer<SkinElementLogicExpression> &expression : qAsConst(copy->expressions)) {
            // A LogicTextVariable hit changes only whole "$(*term)" references in the value; a
            // LogicValue hit changes every occurrence of the term.
            const QString replaced =
                rewriter.apply(expression->newValue, hit.target == SearchResult::LogicTextVariable);
            if (replaced != expression->newValue) {
                expression->newValue = replaced;
                changed = true;
            }
        }
        break;
    default: break;
    }
    // Null tells the caller to issue no command, which also keeps the undo step from opening for
    // nothing.
    return changed ? copy : QSharedPointer<SkinElementLogicBlock>();
}

// One replace run: its step opens with the first command, so a run that changes nothing leaves
// no step.
class ReplaceRun
{
public:
    // The controller is held as a raw pointer, so the caller must keep it alive until the run is
    // destroyed; replace() does so with its strong reference.
    ReplaceRun(ZvSkinController *controller, QSharedPointer<Skin> skin, Rewriter rewriter)
        : controller(controller)
        , skin(std::move(skin))
        , rewriter(std::move(rewriter))
    {
    }
    // Ends the step exactly when open() began one, so begin and end stay paired however the run is
    // left. The step therefore lasts as long as the object, and the scope of the run decides when
    // it closes.
    ~ReplaceRun()
    {
        if (macroOpen)
            controller->slotEndUndoMacro();
    }

    void replaceInElement(const QSharedPointer<SkinElement> &element, const SearchResult &hit);
    // Returns the variable's copy when the hit replaced it, else the variable itself.
    SkinVariable *replaceInVariable(SkinVariable *variable, const SearchResult &hit);

    // Names the rules would break, each once, shown when the run is over.
    QStringList invalidNames;
    QStringList duplicateNames;

private:
    // Has to be called before every controller command of the run. The first call begins the step
    // and later calls do nothing, so all commands land in the same one.
    void open()
    {
        if (!macroOpen)
            controller->slotBeginUndoMacro(DlgSkinSearch::tr("Replace Text"));
        macroOpen = true;
    }
    // The carrier is a new element in which only one field was filled, so code must name exactly
    // that field.
    void modify(const QSharedPointer<SkinElement> &element, const QSharedPointer<SkinElement> &carrier,
                SkinPropertyCodes::PropertiesElements code)
    {
        open();
        controller->slotModifyElement(element, carrier, code);
    }
    // A text field of element kind T: the carrier of kind T holds the replaced text.
    template <typename Kind>
    void replaceField(const QSharedPointer<SkinElement> &element, QString Kind::*field,
                      SkinPropertyCodes::PropertiesElements code, bool asReference)
    {
        // Kind is deduced from the member pointer and is the class that declares the field:
        // &SkinElement::id gives SkinElement, which fits every element. For a more special class
        // the cast is null when the element is of another kind, and the hit is dropped.
        auto *current = dynamic_cast<Kind *>(element.data());
        if (!current)
            return;
        const QString replaced = rewriter.apply(current->*field, asReference);
        // Compared before anything is issued, so a field that no longer contains the term costs
        // neither a command nor an undo step. The value is read from the element now, not from the
        // hit, so it includes what earlier hits changed.
        if (replaced == current->*field)
            return;
        QSharedPointer<SkinElement> carrier(new Kind(skin));
        static_cast<Kind *>(carrier.data())->*field = replaced;
        modify(element, carrier, code);
    }
    void replaceTableRows(const QSharedPointer<SkinElement> &element, const SearchResult &hit);
    void replaceFilterTags(const QSharedPointer<SkinElement> &element, const SearchResult &hit);
    void replaceInAction(const QSharedPointer<SkinElement> &element, const SearchResult &hit);

    ZvSkinController *controller;
    QSharedPointer<Skin> skin;
    Rewriter rewriter;
    bool macroOpen = false;
};

// Sends each hit to the code for its kind of field. Most are single strings and go through
// replaceField; tables, tags, actions and logic blocks need a changed copy of a larger structure.
// The member, the property code and the element class in a case must belong together.
void ReplaceRun::replaceInElement(const QSharedPointer<SkinElement> &element, const SearchResult &hit)
{
    using namespace SkinPropertyCodes;
    // Set when the hit stands for a variable reference. It matters only for texts, URLs and action
    // fields; ids, CSS, notes, files and code are always rewritten as plain text.
    const bool asReference = hit.variableReference;
    switch (hit.target) {
    case SearchResult::ElementId: replaceField(element, &SkinElement::id, ElementId, false); break;
    case SearchResult::HotspotProxyId:
        replaceField(element, &SkinElement::hotspotProxy, ElementHotspotProxy, false);
        break;
    case SearchResult::CssClasses: replaceField(element, &SkinElement::cssClasses, ElementCssClasses, false); break;
    case SearchResult::CssStyles: replaceField(element, &SkinElement::cssStyles, ElementCssStyles, false); break;
    case SearchResult::CssStylesInner:
        replaceField(element, &SkinElement::cssStylesInner, ElementCssStylesInner, false);
        break;
    case SearchResult::ElementNotes: replaceField(element, &SkinElement::notes, ElementNotes, false); break;
    case SearchResult::Text:
    case SearchResult::TextVariable:
        // Either sign is enough to restrict the change to whole references: the target
        // TextVariable or the flag on the hit.
        replaceField(element, &SkinElementText::text, ElementText,
                     hit.target == SearchResult::TextVariable || asReference);
        break;
    case SearchResult::ExternalUrl:
        replaceField(element, &SkinElementExternal::url, ElementExternalUrl, asReference);
        break;
    case SearchResult::MarkerTag: replaceField(element, &SkinElementMarker::nodeId, ElementMarkerNodeId, false); break;
    case SearchResult::CloneAsNormal:
        replaceField(element, &SkinElementMarker::normalCloneId, ElementMarkerNormalCloneId, false);
        break;
    case SearchResult::CloneAsActive:
        replaceField(element, &SkinElementMarker::activeCloneId, ElementMarkerActiveCloneId, false);
        break;
    case SearchResult::VideoFile:
        replaceField(element, &SkinElementVideo::fileOrUrl, ElementVideoFileOrUrl, false);
        break;
    case SearchResult::PosterFrameFile:
        replaceField(element, &SkinElementVideo::posterFile, ElementVideoPosterFile, false);
        break;
    case SearchResult::PdfFile: replaceField(element, &SkinElementPdf::pdfFile, ElementPdfFile, false); break;
    case SearchResult::Code: replaceField(element, &SkinElementCode::code, ElementCode, false); break;
    case SearchResult::TableTag:
    case SearchResult::TableTitle:
    case SearchResult::TableDescription: replaceTableRows(element, hit); break;
    case SearchResult::FilterTag: replaceFilterTags(element, hit); break;
    case SearchResult::ActionTarget:
    case SearchResult::ActionValue:
    case SearchResult::ActionVariableValue:
    case SearchResult::ActionSourceVariable:
    case SearchResult::ActionFilterVariable:
    case SearchResult::ActionFilterCompareValue: replaceInAction(element, hit); break;
    case SearchResult::LogicConditionVariable:
    case SearchResult::LogicCompareValue:
    case SearchResult::LogicValue:
    case SearchResult::LogicTextVariable: {
        // Looked up for every hit rather than taken from it, because the command below hands the
        // controller a new block object, and the next hit must build on that one.
        const QSharedPointer<SkinElementLogicBlock> block = currentBlock(element, hit.logicBlock);
        if (!block)
            break;
        if (const QSharedPointer<SkinElementLogicBlock> copy = rewrittenBlock(*block, hit, rewriter)) {
            open();
            controller->slotModifyLogicBlockOfElement(element, copy);
        }
        break;
    }
    // Other targets, such as the name of a variable, do not belong to an element and change
    // nothing here.
    default: break;
    }
}

void ReplaceRun::replaceTableRows(const QSharedPointer<SkinElement> &element, const SearchResult &hit)
{
    using namespace SkinPropertyCodes;
    auto *cloner = dynamic_cast<SkinElementCloner *>(element.data());
    if (!cloner)
        return;
    // A row is one string, "tag|title|description". The complete list is rebuilt, as the carrier
    // takes all rows and not just the changed one.
    QStringList rows;
    for (const QString &row : qAsConst(cloner->clonerTableContent)) {
        QString tag = SkinElementCloner::getTagFromTableRow(row);
        QString title = SkinElementCloner::getTitleFromTableRow(row);
        QString description = SkinElementCloner::getDescriptionFromTableRow(row);
        // A reference to one of the three locals, so writing to part changes the piece that is
        // joined again below. For a tag hit, part is the tag itself, which is why the key is
        // compared before the rewrite.
        QString &part = hit.target == SearchResult::TableTag     ? tag
                        : hit.target == SearchResult::TableTitle ? title
                                                                 : description;
        // The key is the tag of the row that was hit. Rows that do not match are kept as the
        // original string instead of being split and joined, so their exact text survives.
        if (tag != hit.key || !part.contains(rewriter.term, Qt::CaseInsensitive)) {
            rows.append(row);
            continue;
        }
        part = rewriter.plain(part);
        // With "hall" to "room", key "n1" and a title hit, "n1|Main hall|The hall" becomes
        // "n1|Main room|The hall": the description needs a hit of its own.
        rows.append(tag + QLatin1Char('|') + title + QLatin1Char('|') + description);
    }
    if (rows == cloner->clonerTableContent)
        return;
    QSharedPointer<SkinElement> carrier(new SkinElementCloner(skin));
    static_cast<SkinElementCloner *>(carrier.data())->clonerTableContent = rows;
    modify(element, carrier, ElementClonerTitles);
}

void ReplaceRun::replaceFilterTags(const QSharedPointer<SkinElement> &element, const SearchResult &hit)
{
    using namespace SkinPropertyCodes;
    auto *cloner = dynamic_cast<SkinElementCloner *>(element.data());
    if (!cloner)
        return;
    // The list is a copy that detaches when written to, so the element keeps its tags until the
    // controller applies the change.
    QStringList tags = cloner->clonerFilterTags;
    for (QString &tag : tags) {
        // Only tags equal to the key are changed. With key "red" and "red" to "blue", the list
        // red, redwood, red becomes blue, redwood, blue: duplicates change together, the longer
        // tag waits for its own hit.
        if (tag == hit.key && tag.contains(rewriter.term, Qt::CaseInsensitive))
            tag = rewriter.plain(tag);
    }
    if (tags == cloner->clonerFilterTags)
        return;
    QSharedPointer<SkinElement> carrier(new SkinElementCloner(skin));
    static_cast<SkinElementCloner *>(carrier.data())->clonerFilterTags = tags;
    modify(element, carrier, ElementClonerFilterTags);
}

void ReplaceRun::replaceInAction(const QSharedPointer<SkinElement> &element, const SearchResult &hit)
{
    const bool asReference = hit.variableReference;
    // The index was recorded when the search ran, so it is checked against the present list before
    // use.
    if (hit.actionIndex < 0 || hit.actionIndex >= element->actions.size())
        return;
    // All rewriting happens on the copy; the live action is only replaced by the controller, at
    // the same index.
    const QSharedPointer<SkinElementAction> copy = actionCopy(*element->actions.at(hit.actionIndex));
    bool changed = false;
    // Writes the field back and notes whether it differs, so one test after the chain decides on
    // the command for all targets.
    const auto rewrite = [&](QString &field) {
        const QString replaced = rewriter.apply(field, asReference);
        changed = changed || replaced != field;
        field = replaced;
    };
    // The last branch takes both filter targets; replaceInElement sends no other kinds here. They
    // always use plain replacement, since a condition stores the bare variable name and not a
    // "$(*name)" reference.
    if (hit.target == SearchResult::ActionTarget)
        rewrite(copy->actionTarget);
    else if (hit.target == SearchResult::ActionValue)
        rewrite(copy->actionValue);
    else if (hit.target == SearchResult::ActionVariableValue)
        rewrite(copy->actionValue2);
    else if (hit.target == SearchResult::ActionSourceVariable)
        rewrite(copy->actionVariableName);
    else
        changed = rewriteConditions(copy->filterExpressions, rewriter, hit.target, hit.conditionTrigger, false);
    if (changed) {
        open();
        controller->slotModifyAction(element, copy, hit.actionIndex);
    }
}

SkinVariable *ReplaceRun::replaceInVariable(SkinVariable *variable, const SearchResult &hit)
{
    // New names follow the rules of the variables table.
    static const QRegularExpression namePattern(QStringLiteral("^[a-zA-Z0-9_]+$"));
    switch (hit.target) {
    case SearchResult::VariableName:
    case SearchResult::VariableDescription:
    case SearchResult::VariableInitValue: {
        // The copy belongs to this function until it is passed to the controller, so each exit
        // before that has to delete it.
        auto *copy = new SkinVariable(*variable);
        QString &field = hit.target == SearchResult::VariableName          ? copy->name
                         : hit.target == SearchResult::VariableDescription ? copy->description
                                                                           : copy->initValue;
        field = rewriter.plain(field);
        const bool same = hit.target == SearchResult::VariableName          ? copy->name == variable->name
                          : hit.target == SearchResult::VariableDescription ? copy->description == variable->description
                                                                            : copy->initValue == variable->initValue;
        // Checked before the naming rules, so a name that does not change is never reported.
        if (same) {
            delete copy;
            break;
        }
        if (hit.target == SearchResult::VariableName) {
            // Shown to the user as the old name, an arrow and the new name.
            const QString entry = QStringLiteral("%1 \u2192 %2").arg(variable->name, copy->name);
            if (!namePattern.match(copy->name).hasMatch()) {
                invalidNames.append(entry);
                delete copy;
                break;
            }
            // The variable itself is skipped, being the one to be renamed. The list is read at the
            // time of each hit, and names must be equal including case to clash.
            const bool taken =
                std::any_of(skin->variables.cbegin(), skin->variables.cend(),
                            [&](const SkinVariable *other) { return other != variable && other->name == copy->name; });
            if (taken) {
                duplicateNames.append(entry);
                delete copy;
                break;
            }
        }
        open();
        controller->slotModifyVariable(variable, copy);
        // The caller has to continue with the copy: with a name hit followed by a description hit,
        // the second copy must start from the renamed variable or the new name would be lost.
        return copy;
    }
    case SearchResult::LogicConditionVariable:
    case SearchResult::LogicCompareValue:
    case SearchResult::LogicValue: {
        // A variable has a single logic block, so the current one is used directly, without the
        // lookup elements need. Changing it leaves the variable object in place, hence the
        // unchanged return value.
        if (!variable->logicBlock)
            break;
        if (const QSharedPointer<SkinElementLogicBlock> copy = rewrittenBlock(*variable->logicBlock, hit, rewriter)) {
            open();
            controller->slotModifyVariableLogicBlock(variable, copy);
        }
        break;
    }
    default: break;
    }
    return variable;
}

} // namespace

void DlgSkinSearch::replace()
{
    if (elementResults.isEmpty() && variableResults.isEmpty())
        return;
    // The strong references keep controller and document alive for the whole function, including
    // the message box at its end.
    const QSharedPointer<ZvSkinController> controller = skinController.toStrongRef();
    const QSharedPointer<SkinModel2> document = skinModel.toStrongRef();
    if (!controller || !document)
        return;
    QStringList invalidNames;
    QStringList duplicateNames;
    // The loops below walk the result maps and the hits in them, so these must not be rebuilt
    // before the run is over.
    m_replacing = true;
    {
        // The inner scope matters: leaving it destroys the run and closes the undo step before the
        // search is refreshed. The term is the one the engine holds, the replacement is read once
        // from the edit field.
        ReplaceRun run(controller.data(), document.staticCast<Skin>(), Rewriter{ search->term, replaceEdit->text() });
        for (auto it = elementResults.constBegin(); it != elementResults.constEnd(); ++it) {
            if (!elementAlive(it.key()))
                continue;
            for (const SearchResult *hit : it.value()) {
                // The flag sits on the hit, not on the check box, so hits whose row was never
                // built count as well.
                if (hit->checked)
                    run.replaceInElement(it.key(), *hit);
            }
        }
        // Variables: a replaced variable's later hits name its copy; the hits that would break
        // the naming rules are skipped and named once at the end.
        QMap<SkinVariable *, SkinVariable *> replacedBy;
        for (auto it = variableResults.constBegin(); it != variableResults.constEnd(); ++it) {
            SkinVariable *variable = replacedBy.value(it.key(), it.key());
            for (const SearchResult *hit : it.value()) {
                if (!hit->checked)
                    continue;
                // Compares addresses only and never reads the variable. Once it has left the skin,
                // its remaining hits are dropped.
                if (!document->variables.contains(variable))
                    break;
                SkinVariable *now = run.replaceInVariable(variable, *hit);
                if (now != variable)
                    replacedBy.insert(it.key(), now);
                variable = now;
            }
        }
        // Copied out because the run, and its lists with it, ends with this scope.
        invalidNames = run.invalidNames;
        duplicateNames = run.duplicateNames;
    }
    m_replacing = false;
    // The old hits may name blocks, actions and variables that have just been replaced, so the
    // list is built anew before the user can act on it again.
    updateSearch();

    if (!invalidNames.isEmpty() || !duplicateNames.isEmpty()) {
        QStringList parts;
        if (!invalidNames.isEmpty())
            parts.append(tr("Variable names may only contain letters, digits and _.") + QLatin1Char('\n') +
                         invalidNames.join(QLatin1Char('\n')));
        if (!duplicateNames.isEmpty())
            parts.append(tr("Variable names must be unique!") + QLatin1Char('\n') +
                         duplicateNames.join(QLatin1Char('\n')));
        QMessageBox box(QMessageBox::Warning, tr("Warning"), parts.join(QStringLiteral("\n\n")), QMessageBox::Ok, this);
        // The names contain what the user typed; without this, QMessageBox could take something
        // like "<b>" for markup.
        box.setTextFormat(Qt::PlainText);
        ZvModalSeam::exec(&box);
    }
}
