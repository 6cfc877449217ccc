/*
 * Finds a term in the fields of a skin's elements and variables, and reports the hits or rewrites
 * the fields on the spot. searchDocument walks the element tree, runs the passes the scope selects
 * on each element, then visits the variables, and returns one group of hits per element or
 * variable that had any. The passes filter fields through compareTerm and label hits with
 * highlightTerm; those for ids, action targets, elements and variable uses switch to rewriting
 * when replaceInPlace is set. replaceElementIds renames many ids in one walk with a folded lookup
 * of its own instead of compareTerm.
 */
#include "skineditor/search/zvskinsearch.h"

#include "config/zvactionvocabulary.h"
#include "config/zvlogicvocabulary.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"

#include <QPair>

#include <algorithm>

#include <utility>

namespace {

const QLatin1String referenceOpen("$(*");
const QLatin1Char referenceClose(')');

// For "count" this yields "$(*count)". The closing bracket is part of the searched string, so
// "$(*counter)" does not contain it.
QString reference(const QString &name) { return referenceOpen + name + referenceClose; }

// Decides which pass owns a condition's compare value: searchValues takes these triggers,
// searchTags those of isTagTrigger. A condition whose trigger is in neither set has its compare
// value skipped by both.
bool isValueTrigger(SkinElementLogicTrigger trigger)
{
    return trigger == LogicTriggerVariable || trigger == LogicTriggerHost || trigger == LogicTriggerPlaceholder;
}

// Keep this set disjoint from isValueTrigger. A trigger listed in both would be reported twice for
// one condition when the scope is Everywhere, since both passes run then.
bool isTagTrigger(SkinElementLogicTrigger trigger)
{
    return trigger == LogicTriggerTags || trigger == LogicTriggerClonerTag;
}

// Works in one pass over the characters, so the ampersand of an entity just written is not escaped
// again, as could happen with successive replace calls. Quotes pass through unchanged: the result
// fits between tags, not inside an attribute value.
QString escaped(QStringView text)
{
    QString out;
    // The 8 spare characters hold the growth of two ampersands, four extra characters each, before
    // the string has to reallocate.
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

QString triggerName(SkinElementLogicTrigger trigger) { return logicTriggerName.value(trigger); }

} // namespace

// Answers element lookups from one id table while it lives (a whole run or one renaming),
// instead of walking the tree for every Set Value action.
class ZvSkinSearch::IdTableScope
{
public:
    // Switches elementWithId to the table but does not build it; the first lookup does that.
    // Clearing the built flag makes that lookup start from the current tree.
    explicit IdTableScope(ZvSkinSearch &engine)
        : m_engine(engine)
    {
        m_engine.m_useIdTable = true;
        m_engine.m_idTableBuilt = false;
    }
    // Drops the table with the run, because the tree may change before the next one. Scopes must
    // not nest on one engine: the inner destructor would switch the table off and empty it while
    // the outer scope still counts on it.
    ~IdTableScope()
    {
        m_engine.m_useIdTable = false;
        m_engine.m_idTableBuilt = false;
        m_engine.m_idTable.clear();
    }
    // A copy would run the destructor a second time and end table use early for the scope still
    // alive.
    IdTableScope(const IdTableScope &) = delete;
    IdTableScope &operator=(const IdTableScope &) = delete;

private:
    ZvSkinSearch &m_engine;
};

// The engine does not keep the document alive: model is turned into a strong reference at the
// start of each operation that needs it, and that operation gives up if the document is gone.
ZvSkinSearch::ZvSkinSearch(QSharedPointer<SkinModel2> document)
    : model(document)
{
}

// Decides whether a field is a hit, ignoring case. There are three modes: a variable reference
// anywhere in the field, the whole field equal to the term, or the term anywhere in the field. An
// empty term is contained in any text, so callers have to rule it out first, as searchDocument
// does.
bool ZvSkinSearch::compareTerm(const QString &text, bool variableReference) const
{
    // Simplifying changes only white space: a term without any matches the raw text alike,
    // which spares a copy of every field a run reads.
    const bool plainTerm = std::none_of(term.cbegin(), term.cend(), [](QChar c) { return c.isSpace(); });
    // Tested before exactMatch, so a reference is looked for inside a longer text even in an exact
    // search. The brackets already delimit the name: "Total: $(*count)" is a hit for 'count'.
    if (variableReference) {
        const QString wanted = reference(term);
        return plainTerm ? text.contains(wanted, Qt::CaseInsensitive)
                         : text.simplified().contains(wanted, Qt::CaseInsensitive);
    }
    if (exactMatch) {
        // Simplifying can shorten a text but not lengthen it, so a field shorter than the term
        // cannot become equal to it.
        if (text.size() < term.size())
            return false;
        // Settles the common case of an identical field without making a simplified copy.
        if (text.size() == term.size() && text.compare(term, Qt::CaseInsensitive) == 0)
            return true;
        // Catches fields that differ from the term in white space, such as " btn " for 'btn'. The
        // term itself is not simplified here.
        return text.simplified().compare(term, Qt::CaseInsensitive) == 0;
    }
    return plainTerm ? text.contains(term, Qt::CaseInsensitive) : text.simplified().contains(term, Qt::CaseInsensitive);
}

// Returns HTML for the result list: the field on one line, escaped, with the occurrences of the
// term in bold. It marks the bare term even when the hit was a variable reference, so in
// "$(*count)" the word 'count' stands out and the brackets do not.
QString ZvSkinSearch::highlightTerm(const QString &text) const
{
    QString plain = text;
    plain.remove(QLatin1Char('\n'));
    plain = plain.simplified();
    // Besides having nothing to mark, an empty term would be found at the same position again and
    // again, and the loop below would not end.
    if (term.isEmpty())
        return escaped(plain);
    // Found on the raw text and escaped piece by piece, so a term never lands inside an entity.
    QString out;
    // End of the part already copied to the output. For "Stop stop" and the term 'stop', the first
    // match at 0 moves it to 4, the second at 5 copies the space between them and moves it to 9,
    // and the tail is empty.
    qsizetype from = 0;
    for (qsizetype p = plain.indexOf(term, 0, Qt::CaseInsensitive); p >= 0;
         p = plain.indexOf(term, from, Qt::CaseInsensitive)) {
        out += escaped(QStringView(plain).mid(from, p - from));
        out += QLatin1String("<b>");
        // Taken from the text and not from the term, so the original upper and lower case is
        // shown.
        out += escaped(QStringView(plain).mid(p, term.size()));
        out += QLatin1String("</b>");
        from = p + term.size();
    }
    out += escaped(QStringView(plain).mid(from));
    return out;
}

// Cuts a long text down to the first occurrence of the term with up to 15 characters on either
// side. The result is plain text; callers pass it on to highlightTerm, which does the escaping and
// finds the term again.
QString ZvSkinSearch::textExcerpt(const QString &text) const
{
    const QString simple = text.simplified();
    const qsizetype p = simple.indexOf(term, 0, Qt::CaseInsensitive);
    // Without an occurrence there is nothing to centre on, so the whole simplified text is
    // returned, whatever its length.
    if (p < 0)
        return simple;
    // With a 5-character term at position 40 of a 100-character text, end is 60 and start is 25:
    // 35 characters, with dots on both sides.
    const qsizetype end = qMin(p + term.size() + 15, simple.size());
    // At position 15 or less the excerpt begins at the start of the text. From 16 on, start is at
    // least 1, so the leading dots appear exactly when something was cut.
    const qsizetype start = p >= 16 ? p - 15 : 0;
    QString out;
    if (start > 0)
        out = QStringLiteral("...");
    out += QStringView(simple).mid(start, end - start);
    if (end < simple.size())
        out += QStringLiteral("...");
    return out;
}

// The hit is already in the list when its pointer is returned. Callers use the pointer to fill in
// what the constructor does not take, such as the action index, logic block or key, and must not
// delete it.
SearchResult *ZvSkinSearch::addSearchResult(QSharedPointer<SkinElement> element, const QString &text,
                                            SearchResult::ReplaceTarget target, QList<SearchResult *> &results)
{
    auto *result = new SearchResult(std::move(element), text, target);
    results.append(result);
    return result;
}

SearchResult *ZvSkinSearch::addSearchResult(SkinVariable *variable, const QString &text,
                                            SearchResult::ReplaceTarget target, QList<SearchResult *> &results)
{
    auto *result = new SearchResult(variable, text, target);
    results.append(result);
    return result;
}

// The text arrives untranslated, marked with QT_TRANSLATE_NOOP where it is written, since the
// translation tools cannot extract a string from a variable passed to tr(). All values go into a
// single arg() call: chained calls would also replace a "%2" that happens to stand in the user's
// value.
QString ZvSkinSearch::actionText(const char *text, const SkinElementAction &action, const QString &value)
{
    return QObject::tr(text).arg(actionSourceName.value(action.actionSource), actionTypeName.value(action.actionType),
                                 value);
}

QString ZvSkinSearch::actionText(const char *text, const SkinElementAction &action, SkinElementLogicTrigger trigger,
                                 const QString &value)
{
    return QObject::tr(text).arg(actionSourceName.value(action.actionSource), actionTypeName.value(action.actionType),
                                 triggerName(trigger), value);
}

// Replaces the term wherever it occurs in the field; the limit to whole fields comes from
// compareTerm under exactMatch, which callers check first. White space around the term survives.
// Case counts here although it does not in compareTerm, so a field 'Button' that matched the term
// 'button' stays as it is.
void ZvSkinSearch::rewrite(QString &field) const
{
    // QString::replace with an empty search string would insert the replacement at every position
    // of the field.
    if (!term.isEmpty())
        field.replace(term, replacement, Qt::CaseSensitive);
}

// Swaps the complete reference, brackets included. Renaming 'count' to 'total' turns "$(*count) of
// $(*counter)" into "$(*total) of $(*counter)", where a plain rewrite would have damaged the
// second name.
void ZvSkinSearch::rewriteReference(QString &field) const
{
    if (!term.isEmpty())
        field.replace(reference(term), reference(replacement), Qt::CaseSensitive);
}

// Shows the pattern of the passes that can rewrite: a matching field is either changed in the
// element itself or added as a hit, not both. With replaceInPlace set, results therefore gets
// nothing from here.
void ZvSkinSearch::searchId(QSharedPointer<SkinElement> element, QList<SearchResult *> &results)
{
    if (element->id.isEmpty() || !compareTerm(element->id, false))
        return;
    if (replaceInPlace)
        rewrite(element->id);
    else
        addSearchResult(element, QObject::tr("Element ID: %1").arg(highlightTerm(element->id)), SearchResult::ElementId,
                        results);
}

// Has no rewriting branch: notes are reported even while replaceInPlace is set.
void ZvSkinSearch::searchNotes(QSharedPointer<SkinElement> element, QList<SearchResult *> &results)
{
    if (element->notes.isEmpty() || !compareTerm(element->notes, false))
        return;
    addSearchResult(element, QObject::tr("Element Notes: %1").arg(highlightTerm(element->notes)),
                    SearchResult::ElementNotes, results);
}

// Covers action targets that name an element. The targets left out here are picked up by
// searchVariables.
void ZvSkinSearch::searchActionTargets(QSharedPointer<SkinElement> element, QList<SearchResult *> &results)
{
    for (const QSharedPointer<SkinElementAction> &action : std::as_const(element->actions)) {
        // A Set Variable Value action's target is a variable name, not an element.
        if (action->actionType == ActionTypeSetVariableValue || action->actionTarget.isEmpty() ||
            !compareTerm(action->actionTarget, false))
            continue;
        if (replaceInPlace) {
            rewrite(action->actionTarget);
            continue;
        }
        SearchResult *r = addSearchResult(element,
                                          actionText(QT_TRANSLATE_NOOP("QObject", "Action (%1 -> %2) - Target: %3"),
                                                     *action, highlightTerm(action->actionTarget)),
                                          SearchResult::ActionTarget, results);
        // Stores the position of the action in the element, so the hit is tied to the order of the
        // actions: inserting, removing or moving one before the hit is used makes the index point
        // elsewhere.
        r->actionIndex = element->actions.indexOf(action);
    }
}

// Looks up an element below root, through the table while an IdTableScope lives and by findElement
// otherwise. The table branch gives a null pointer for an unknown id, so callers have to test the
// result.
QSharedPointer<SkinElement> ZvSkinSearch::elementWithId(const QSharedPointer<SkinElement> &root, const QString &id)
{
    if (!m_useIdTable)
        return root->findElement(id, false);
    // Built on first use, so a run without a non-empty Set Text action does not pay for the walk.
    // Later changes to ids or to the tree are not carried into the table.
    if (!m_idTableBuilt) {
        m_idTableBuilt = true;
        m_idTable.clear();
        // Depth first, each child before its subtree; the first namesake wins, as in findElement.
        QList<QSharedPointer<SkinElement>> stack(root->children.crbegin(), root->children.crend());
        while (!stack.isEmpty()) {
            // Takes from the end of a stack that was filled in reverse, so the first child comes
            // out first. With children A and B, and A1 below A, the order is A, A1, B.
            QSharedPointer<SkinElement> e = stack.takeLast();
            // Keeps the element met first when two share an id; a plain insert would let the last
            // one win.
            if (!m_idTable.contains(e->id))
                m_idTable.insert(e->id, e);
            // Pushed in reverse for the same reason as the initial fill, and on top of the
            // remaining siblings, so a subtree is finished before the next sibling.
            for (auto it = e->children.crbegin(); it != e->children.crend(); ++it)
                stack.append(*it);
        }
    }
    return m_idTable.value(id);
}

// Tells whether an action's value has to be treated like an element id: it must be a non-empty Set
// Text value whose target is a seekbar. Set Text values aimed at other elements are ordinary text.
bool ZvSkinSearch::isSeekbarValue(const QSharedPointer<SkinElement> &root, const SkinElementAction &action)
{
    // The cheap tests come first, so the lookup, and with it the building of the table, is spared
    // for other actions.
    if (action.actionType != ActionTypeSetText || action.actionValue.isEmpty())
        return false;
    const QSharedPointer<SkinElement> target = elementWithId(root, action.actionTarget);
    return target && dynamic_cast<SkinElementSeekbar *>(target.data());
}

// Finds the places that refer to an element by id: the clone ids of a marker and the values of
// actions aimed at a seekbar, plus the id itself and action targets in the narrower scopes.
void ZvSkinSearch::searchElements(QSharedPointer<SkinElement> element, QList<SearchResult *> &results)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // Under Everywhere, searchDocument runs these two passes itself; calling them here as well
    // would report each of their hits twice.
    if (scope != Everywhere) {
        searchId(element, results);
        searchActionTargets(element, results);
    }
    if (auto *marker = dynamic_cast<SkinElementMarker *>(element.data())) {
        // Holds pointers to the marker's own strings, so that rewriting changes the marker and not
        // a copy.
        const QPair<QString *, SearchResult::ReplaceTarget> clones[] = {
            { &marker->normalCloneId, SearchResult::CloneAsNormal },
            { &marker->activeCloneId, SearchResult::CloneAsActive }
        };
        for (const auto &clone : clones) {
            QString &field = *clone.first;
            if (field.isEmpty() || !compareTerm(field, false))
                continue;
            if (replaceInPlace)
                rewrite(field);
            else
                addSearchResult(element,
                                (clone.second == SearchResult::CloneAsNormal ? QObject::tr("Clone As Normal: %1")
                                                                             : QObject::tr("Clone As Active: %1"))
                                    .arg(highlightTerm(field)),
                                clone.second, results);
        }
    }
    // Needed to resolve action targets. The marker fields above do not depend on it and are
    // handled even if the document has no root.
    const QSharedPointer<SkinElement> root = document->root;
    if (!root)
        return;
    for (const QSharedPointer<SkinElementAction> &action : std::as_const(element->actions)) {
        if (!isSeekbarValue(root, *action) || !compareTerm(action->actionValue, false))
            continue;
        if (replaceInPlace) {
            rewrite(action->actionValue);
            continue;
        }
        SearchResult *r = addSearchResult(element,
                                          actionText(QT_TRANSLATE_NOOP("QObject", "Action (%1 -> %2) - Value: %3"),
                                                     *action, highlightTerm(action->actionValue)),
                                          SearchResult::ActionValue, results);
        r->actionIndex = element->actions.indexOf(action);
    }
}

// Finds the uses of a variable in an element. Fields that hold just a name are compared with the
// bare term; texts that can embed a variable are compared with its bracketed reference and
// rewritten in that form. The numbers in the comments below count these places.
void ZvSkinSearch::searchVariables(QSharedPointer<SkinElement> element, QList<SearchResult *> &results)
{
    for (const QSharedPointer<SkinElementAction> &action : std::as_const(element->actions)) {
        const int index = element->actions.indexOf(action);
        // The flag must be true for hits matched as a bracketed reference, because it is what
        // tells a later replace to leave other occurrences of the term in the field alone.
        auto report = [&](const QString &text, SearchResult::ReplaceTarget target, bool isReference) {
            SearchResult *r = addSearchResult(element, text, target, results);
            r->actionIndex = index;
            r->variableReference = isReference;
        };
        // 1: the variable the action's source watches.
        if (!action->actionVariableName.isEmpty() && compareTerm(action->actionVariableName, false)) {
            if (replaceInPlace)
                rewrite(action->actionVariableName);
            else
                report(actionText(QT_TRANSLATE_NOOP("QObject", "Action (%1 -> %2) - Variable: %3"), *action,
                                  highlightTerm(action->actionVariableName)),
                       SearchResult::ActionSourceVariable, false);
        }
        if (action->actionType == ActionTypeSetVariableValue) {
            // 2: the variable the action sets.
            if (!action->actionTarget.isEmpty() && compareTerm(action->actionTarget, false)) {
                if (replaceInPlace)
                    rewrite(action->actionTarget);
                else
                    report(actionText(QT_TRANSLATE_NOOP("QObject", "Action (%1 -> %2) - Variable: %3"), *action,
                                      highlightTerm(action->actionTarget)),
                           SearchResult::ActionTarget, false);
            }
        } else {
            // 3 and 4: references in the values.
            const QPair<QString *, SearchResult::ReplaceTarget> values[] = {
                { &action->actionValue, SearchResult::ActionValue },
                { &action->actionValue2, SearchResult::ActionVariableValue }
            };
            // Iterates over pointers to the action's strings, so a rewrite lands in the action.
            // Both values are tried, and an action can give one hit for each.
            for (const auto &value : values) {
                QString &field = *value.first;
                if (field.isEmpty() || !compareTerm(field, true))
                    continue;
                if (replaceInPlace)
                    rewriteReference(field);
                else
                    report(actionText(QT_TRANSLATE_NOOP("QObject", "Action (%1 -> %2) - Action Value: %3"), *action,
                                      highlightTerm(field)),
                           value.second, true);
            }
        }
        // 5: the filter's conditions, reported once per action, all renamed.
        bool reported = false;
        for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(action->filterExpressions)) {
            for (const QSharedPointer<SkinElementLogicCondition> &condition : std::as_const(expression->conditions)) {
                if (condition->variableName.isEmpty() || !compareTerm(condition->variableName, false))
                    continue;
                // Tested ahead of the reported flag on purpose: the limit of one hit per action
                // must not stop the renaming of the remaining conditions.
                if (replaceInPlace) {
                    rewrite(condition->variableName);
                } else if (!reported) {
                    reported = true;
                    report(actionText(QT_TRANSLATE_NOOP(
                                          "QObject", "Action (%1 -> %2) - Action Filter - Variable in Condition: %3"),
                                      *action, highlightTerm(condition->variableName)),
                           SearchResult::ActionFilterVariable, false);
                }
            }
        }
    }
    // 6: the conditions of the element's logic blocks, every one.
    for (const QSharedPointer<SkinElementLogicBlock> &block : std::as_const(element->logicBlocks)) {
        for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(block->expressions)) {
            for (const QSharedPointer<SkinElementLogicCondition> &condition : std::as_const(expression->conditions)) {
                if (condition->variableName.isEmpty() || !compareTerm(condition->variableName, false))
                    continue;
                if (replaceInPlace) {
                    rewrite(condition->variableName);
                    continue;
                }
                SearchResult *r = addSearchResult(
                    element,
                    QObject::tr("Logic Block (%1) - Variable in Condition: %2")
                        .arg(logicPropertyName.value(block->logicProperty), highlightTerm(condition->variableName)),
                    SearchResult::LogicConditionVariable, results);
                // The hit names the block but not the condition, so two matching conditions in one
                // block give two hits with the same block.
                r->logicBlock = block;
            }
        }
    }
    // 7 to 9: references in texts and addresses; under Everywhere searchValues reports these fields.
    if (scope == Everywhere)
        return;
    if (auto *text = dynamic_cast<SkinElementText *>(element.data())) {
        if (!text->text.isEmpty() && compareTerm(text->text, true)) {
            if (replaceInPlace) {
                rewriteReference(text->text);
            } else {
                SearchResult *r =
                    addSearchResult(element, QObject::tr("Text: %1").arg(highlightTerm(textExcerpt(text->text))),
                                    SearchResult::TextVariable, results);
                r->variableReference = true;
            }
        }
        // Only blocks that change the text are read here, since their new values take the place of
        // the text just searched and can hold references too.
        for (const QSharedPointer<SkinElementLogicBlock> &block : std::as_const(element->logicBlocks)) {
            if (block->logicProperty != LogicPropertyText)
                continue;
            for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(block->expressions)) {
                if (expression->newValue.isEmpty() || !compareTerm(expression->newValue, true))
                    continue;
                if (replaceInPlace) {
                    rewriteReference(expression->newValue);
                    continue;
                }
                SearchResult *r = addSearchResult(element,
                                                  QObject::tr("Logic Block (%1) - Text: %2")
                                                      .arg(logicPropertyName.value(block->logicProperty),
                                                           highlightTerm(textExcerpt(expression->newValue))),
                                                  SearchResult::LogicTextVariable, results);
                // Both fields are needed: the block says where the new value lies, the flag that
                // just the bracketed form matched.
                r->logicBlock = block;
                r->variableReference = true;
            }
        }
    }
    if (auto *external = dynamic_cast<SkinElementExternal *>(element.data())) {
        if (!external->url.isEmpty() && compareTerm(external->url, true)) {
            if (replaceInPlace) {
                rewriteReference(external->url);
            } else {
                SearchResult *r =
                    addSearchResult(element, QObject::tr("External URL: %1").arg(highlightTerm(external->url)),
                                    SearchResult::ExternalUrl, results);
                r->variableReference = true;
            }
        }
    }
}

// Searches the free-form content of an element: styles, texts, files, addresses, code, logic
// values, compare values and action values. It reports without rewriting, whatever replaceInPlace
// says.
void ZvSkinSearch::searchValues(QSharedPointer<SkinElement> element, QList<SearchResult *> &results)
{
    // Empty fields are dropped before compareTerm. The label is translated only for a hit, which
    // keeps the many misses cheap.
    auto value = [&](const QString &field, const char *text, SearchResult::ReplaceTarget target) -> SearchResult * {
        if (field.isEmpty() || !compareTerm(field, false))
            return nullptr;
        return addSearchResult(element, QObject::tr(text).arg(highlightTerm(field)), target, results);
    };
    // Same as value, but shows a window around the term, for fields that can run to many lines.
    auto excerpt = [&](const QString &field, const char *text, SearchResult::ReplaceTarget target) -> SearchResult * {
        if (field.isEmpty() || !compareTerm(field, false))
            return nullptr;
        return addSearchResult(element, QObject::tr(text).arg(highlightTerm(textExcerpt(field))), target, results);
    };

    value(element->hotspotProxy, QT_TRANSLATE_NOOP("QObject", "Hotspot Proxy ID: %1"), SearchResult::HotspotProxyId);
    value(element->cssClasses, QT_TRANSLATE_NOOP("QObject", "CSS Classes: %1"), SearchResult::CssClasses);
    value(element->cssStyles, QT_TRANSLATE_NOOP("QObject", "CSS Styles: %1"), SearchResult::CssStyles);
    value(element->cssStylesInner, QT_TRANSLATE_NOOP("QObject", "CSS Styles Inner Element: %1"),
          SearchResult::CssStylesInner);
    if (auto *text = dynamic_cast<SkinElementText *>(element.data()))
        excerpt(text->text, QT_TRANSLATE_NOOP("QObject", "Text: %1"), SearchResult::Text);
    if (auto *cloner = dynamic_cast<SkinElementCloner *>(element.data())) {
        for (const QString &row : std::as_const(cloner->clonerTableContent)) {
            const QString tag = SkinElementCloner::getTagFromTableRow(row);
            // Title and description are extracted from the packed row, so these are copies.
            // Changing them here would not change the table.
            const QPair<QString, SearchResult::ReplaceTarget> parts[] = {
                { SkinElementCloner::getTitleFromTableRow(row), SearchResult::TableTitle },
                { SkinElementCloner::getDescriptionFromTableRow(row), SearchResult::TableDescription }
            };
            for (const auto &part : parts) {
                if (part.first.isEmpty() || !compareTerm(part.first, false))
                    continue;
                const QString text = part.second == SearchResult::TableTitle
                                         ? QObject::tr("Table Title - Tag (%1): %2")
                                         : QObject::tr("Table Description - Tag (%1): %2");
                // The tag is kept as the key to find the row again, since the hit stores no row
                // number. Rows that share a tag cannot be told apart by it.
                addSearchResult(element, text.arg(tag, highlightTerm(part.first)), part.second, results)->key = tag;
            }
        }
    }
    if (auto *external = dynamic_cast<SkinElementExternal *>(element.data()))
        value(external->url, QT_TRANSLATE_NOOP("QObject", "External URL: %1"), SearchResult::ExternalUrl);
    if (auto *pdf = dynamic_cast<SkinElementPdf *>(element.data()))
        value(pdf->pdfFile, QT_TRANSLATE_NOOP("QObject", "PDF File: %1"), SearchResult::PdfFile);
    if (auto *video = dynamic_cast<SkinElementVideo *>(element.data())) {
        // The file field is searched for videos given by address and skipped for other types. The
        // poster file below is searched whatever the type.
        if (video->videoType == ElementVideoTypeUrl)
            value(video->fileOrUrl, QT_TRANSLATE_NOOP("QObject", "File: %1"), SearchResult::VideoFile);
        value(video->posterFile, QT_TRANSLATE_NOOP("QObject", "Poster Frame File: %1"), SearchResult::PosterFrameFile);
    }
    if (auto *code = dynamic_cast<SkinElementCode *>(element.data()))
        value(code->code, QT_TRANSLATE_NOOP("QObject", "Code: %1"), SearchResult::Code);

    for (const QSharedPointer<SkinElementLogicBlock> &block : std::as_const(element->logicBlocks)) {
        const QString blockName = logicPropertyName.value(block->logicProperty);
        // Stays empty for blocks that control another property; their new values are then not
        // searched, while their conditions still are.
        QString label;
        if (block->logicProperty == LogicPropertyText)
            label = QObject::tr("Text");
        else if (block->logicProperty == LogicPropertyExternalUrl)
            label = QObject::tr("External URL");
        else if (block->logicProperty == LogicPropertyPdfFile)
            label = QObject::tr("PDF File");
        if (!label.isEmpty()) {
            for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(block->expressions)) {
                if (expression->newValue.isEmpty() || !compareTerm(expression->newValue, false))
                    continue;
                addSearchResult(element,
                                QObject::tr("Logic Block (%1) - %2: %3")
                                    .arg(blockName, label, highlightTerm(textExcerpt(expression->newValue))),
                                SearchResult::LogicValue, results)
                    ->logicBlock = block;
            }
        }
        // Runs for blocks of any property. Conditions with a tag trigger are left to searchTags.
        for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(block->expressions)) {
            for (const QSharedPointer<SkinElementLogicCondition> &condition : std::as_const(expression->conditions)) {
                if (!isValueTrigger(condition->logicTrigger) || condition->compareValue.isEmpty() ||
                    !compareTerm(condition->compareValue, false))
                    continue;
                SearchResult *r = addSearchResult(
                    element,
                    QObject::tr("Logic Block (%1) - Trigger (%2) - Compare Value: %3")
                        .arg(blockName, triggerName(condition->logicTrigger), highlightTerm(condition->compareValue)),
                    SearchResult::LogicCompareValue, results);
                r->logicBlock = block;
                // Kept because the compare value alone does not say what it is compared with.
                // Together with the block it narrows down the condition, though conditions with
                // the same trigger in one block still look alike.
                r->conditionTrigger = condition->logicTrigger;
            }
        }
    }

    for (const QSharedPointer<SkinElementAction> &action : std::as_const(element->actions)) {
        const int index = element->actions.indexOf(action);
        // Shortens the value to an excerpt before highlighting. Index is captured by reference, so
        // the lambda must not outlive this turn of the loop.
        auto report = [&](const QString &field, const char *text, SearchResult::ReplaceTarget target) {
            if (field.isEmpty() || !compareTerm(field, false))
                return;
            addSearchResult(element, actionText(text, *action, highlightTerm(textExcerpt(field))), target, results)
                ->actionIndex = index;
        };
        if (action->actionType == ActionTypeGotoUrl || action->actionType == ActionTypeGotoNext) {
            // "{node}" is a link to a node, not an address.
            if (!action->actionValue.startsWith(QLatin1Char('{')))
                report(action->actionValue, QT_TRANSLATE_NOOP("QObject", "Action (%1 -> %2) - URL: %3"),
                       SearchResult::ActionValue);
        }
        if (action->actionType == ActionTypeSetText)
            report(action->actionValue, QT_TRANSLATE_NOOP("QObject", "Action (%1 -> %2) - Action Value: %3"),
                   SearchResult::ActionValue);
        // For this action type the value to set is in actionValue2; the target holds the
        // variable's name and is covered by searchVariables.
        if (action->actionType == ActionTypeSetVariableValue)
            report(action->actionValue2, QT_TRANSLATE_NOOP("QObject", "Action (%1 -> %2) - Action Value: %3"),
                   SearchResult::ActionVariableValue);
        for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(action->filterExpressions)) {
            for (const QSharedPointer<SkinElementLogicCondition> &condition : std::as_const(expression->conditions)) {
                if (!isValueTrigger(condition->logicTrigger) || condition->compareValue.isEmpty() ||
                    !compareTerm(condition->compareValue, false))
                    continue;
                SearchResult *r = addSearchResult(
                    element,
                    actionText(QT_TRANSLATE_NOOP(
                                   "QObject", "Action (%1 -> %2) - Action Filter - Trigger (%3) - Compare Value: %4"),
                               *action, condition->logicTrigger, highlightTerm(condition->compareValue)),
                    SearchResult::ActionFilterCompareValue, results);
                // Index and trigger together lead back to the filter condition; there is no logic
                // block to store for a filter.
                r->actionIndex = index;
                r->conditionTrigger = condition->logicTrigger;
            }
        }
    }
}

// Collects the tag fields of cloners and markers, and the compare values of conditions with a tag
// trigger in logic blocks and action filters. Like searchValues it reports without rewriting.
void ZvSkinSearch::searchTags(QSharedPointer<SkinElement> element, QList<SearchResult *> &results)
{
    if (auto *cloner = dynamic_cast<SkinElementCloner *>(element.data())) {
        // A hit per matching entry, with the complete tag as key: the term 'red' finds 'dark-red',
        // and the key then says 'dark-red'.
        for (const QString &tag : std::as_const(cloner->clonerFilterTags)) {
            if (!tag.isEmpty() && compareTerm(tag, false))
                addSearchResult(element, QObject::tr("Filter Tag: %1").arg(highlightTerm(tag)), SearchResult::FilterTag,
                                results)
                    ->key = tag;
        }
        for (const QString &row : std::as_const(cloner->clonerTableContent)) {
            const QString tag = SkinElementCloner::getTagFromTableRow(row);
            if (!tag.isEmpty() && compareTerm(tag, false))
                addSearchResult(element, QObject::tr("Table Tag: %1").arg(highlightTerm(tag)), SearchResult::TableTag,
                                results)
                    ->key = tag;
        }
    }
    if (auto *marker = dynamic_cast<SkinElementMarker *>(element.data())) {
        // As with action addresses, a value starting with '{' is a link to a node and not a tag,
        // so it is no hit.
        if (!marker->nodeId.isEmpty() && !marker->nodeId.startsWith(QLatin1Char('{')) &&
            compareTerm(marker->nodeId, false))
            addSearchResult(element, QObject::tr("Marker Tag: %1").arg(highlightTerm(marker->nodeId)),
                            SearchResult::MarkerTag, results);
    }
    for (const QSharedPointer<SkinElementLogicBlock> &block : std::as_const(element->logicBlocks)) {
        for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(block->expressions)) {
            for (const QSharedPointer<SkinElementLogicCondition> &condition : std::as_const(expression->conditions)) {
                // The counterpart of the test in searchValues: conditions rejected there for their
                // tag trigger are accepted here, and the others the other way round.
                if (!isTagTrigger(condition->logicTrigger) || condition->compareValue.isEmpty() ||
                    !compareTerm(condition->compareValue, false))
                    continue;
                SearchResult *r = addSearchResult(element,
                                                  QObject::tr("Logic Block (%1) - Trigger (%2) - Compare Value: %3")
                                                      .arg(logicPropertyName.value(block->logicProperty),
                                                           triggerName(condition->logicTrigger),
                                                           highlightTerm(condition->compareValue)),
                                                  SearchResult::LogicCompareValue, results);
                r->logicBlock = block;
                r->conditionTrigger = condition->logicTrigger;
            }
        }
    }
    for (const QSharedPointer<SkinElementAction> &action : std::as_const(element->actions)) {
        for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(action->filterExpressions)) {
            for (const QSharedPointer<SkinElementLogicCondition> &condition : std::as_const(expression->conditions)) {
                if (!isTagTrigger(condition->logicTrigger) || condition->compareValue.isEmpty() ||
                    !compareTerm(condition->compareValue, false))
                    continue;
                SearchResult *r = addSearchResult(
                    element,
                    actionText(QT_TRANSLATE_NOOP(
                                   "QObject", "Action (%1 -> %2) - Action Filter - Trigger (%3) - Compare Value: %4"),
                               *action, condition->logicTrigger, highlightTerm(condition->compareValue)),
                    SearchResult::ActionFilterCompareValue, results);
                r->actionIndex = element->actions.indexOf(action);
                r->conditionTrigger = condition->logicTrigger;
            }
        }
    }
}

// Searches a variable's own fields and its logic block. The scope is not consulted in here, so a
// run over Variables also reports matching descriptions and values, not just names.
void ZvSkinSearch::searchInVariable(SkinVariable *variable, QList<SearchResult *> &results)
{
    // Takes a label that is already translated, unlike its namesake in searchValues, and returns
    // null for a miss, which the condition loop below relies on.
    auto value = [&](const QString &field, const QString &text, SearchResult::ReplaceTarget target) -> SearchResult * {
        if (field.isEmpty() || !compareTerm(field, false))
            return nullptr;
        return addSearchResult(variable, text.arg(highlightTerm(field)), target, results);
    };
    value(variable->name, QObject::tr("Variable Name: %1"), SearchResult::VariableName);
    value(variable->description, QObject::tr("Variable Description: %1"), SearchResult::VariableDescription);
    // The initial value is searched as text, so it is left out for variables of other types.
    if (variable->type == VariableTypeText)
        value(variable->initValue, QObject::tr("Variable Init Value: %1"), SearchResult::VariableInitValue);
    const QSharedPointer<SkinElementLogicBlock> block = variable->logicBlock;
    // A variable need not have a logic block; everything from here on depends on it.
    if (!block)
        return;
    bool reported = false;
    for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(block->expressions)) {
        for (const QSharedPointer<SkinElementLogicCondition> &condition : std::as_const(expression->conditions)) {
            // The break leaves the inner loop only. The outer one goes on, but each further
            // expression stops here at its first condition, so at most one hit is reported for the
            // whole block.
            if (reported)
                break;
            if (SearchResult *r = value(condition->variableName, QObject::tr("Logic Block - Variable in Condition: %1"),
                                        SearchResult::LogicConditionVariable)) {
                r->logicBlock = block;
                reported = true;
            }
        }
    }
    if (variable->type != VariableTypeText) {
        for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(block->expressions)) {
            for (const QSharedPointer<SkinElementLogicCondition> &condition : std::as_const(expression->conditions)) {
                if (!isValueTrigger(condition->logicTrigger) || condition->compareValue.isEmpty() ||
                    !compareTerm(condition->compareValue, false))
                    continue;
                // No %1 in this text: the trigger fills %2, the value %3.
                SearchResult *r = addSearchResult(
                    variable,
                    QObject::tr("Logic Block - Trigger (%2) - Compare Value: %3")
                        .arg(triggerName(condition->logicTrigger), highlightTerm(condition->compareValue)),
                    SearchResult::LogicCompareValue, results);
                r->logicBlock = block;
                r->conditionTrigger = condition->logicTrigger;
            }
        }
    }
    // Has a fallback label, so new values are searched for blocks of any property. In searchValues
    // a block without a label is skipped instead.
    QString label;
    if (block->logicProperty == LogicPropertyPdfFile)
        label = QObject::tr("PDF File");
    else if (block->logicProperty == LogicPropertyExternalUrl)
        label = QObject::tr("External URL");
    else if (block->logicProperty == LogicPropertyText)
        label = QObject::tr("Text");
    else
        label = QObject::tr("Variable Value");
    for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(block->expressions)) {
        if (expression->newValue.isEmpty() || !compareTerm(expression->newValue, false))
            continue;
        addSearchResult(
            variable, QObject::tr("Logic Block - %1: %2").arg(label, highlightTerm(textExcerpt(expression->newValue))),
            SearchResult::LogicValue, results)
            ->logicBlock = block;
    }
}

// Returns the elements and all their descendants level by level. With A and B on top, A1 and A2
// below A and B1 below B, the order is A, B, A1, A2, B1. An element listed together with one of
// its ancestors comes up twice, so pass the topmost ones only.
QList<QSharedPointer<SkinElement>> ZvSkinSearch::breadthFirst(const QList<QSharedPointer<SkinElement>> &elements)
{
    QList<QSharedPointer<SkinElement>> list = elements;
    // The list grows while it is walked, so the size has to be read anew on each turn and a
    // range-based loop cannot be used. It ends once the remaining elements have no children.
    for (qsizetype i = 0; i < list.size(); ++i)
        list.append(list.at(i)->children);
    return list;
}

// Runs the search over the whole document. Groups come in tree order, level by level, followed by
// the variables; inside a group the hits follow the order of the passes below. The hits belong to
// the caller, who has to delete them.
QList<QList<SearchResult *>> ZvSkinSearch::searchDocument()
{
    QList<QList<SearchResult *>> groups;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    // An empty term would match any non-empty field, so it ends the run here with no groups.
    if (!document || !document->root || term.isEmpty())
        return groups;
    // Has to live for the whole loop: the seekbar checks of all elements share the one table it
    // enables.
    IdTableScope ids(*this);
    // Everywhere switches on all passes, any other scope just its own. A pass that has to cover
    // neighbouring fields in a narrow scope calls for them itself, as searchElements does.
    auto runs = [this](SearchScope only) { return scope == Everywhere || scope == only; };
    // Starts with the children of the root, so the root's own fields are not searched.
    for (const QSharedPointer<SkinElement> &element : breadthFirst(document->root->children)) {
        QList<SearchResult *> results;
        if (runs(Ids))
            searchId(element, results);
        if (runs(Notes))
            searchNotes(element, results);
        if (runs(ActionTargets))
            searchActionTargets(element, results);
        if (runs(Elements))
            searchElements(element, results);
        if (runs(Variables))
            searchVariables(element, results);
        if (runs(Values))
            searchValues(element, results);
        if (runs(Tags))
            searchTags(element, results);
        // Elements without a hit leave no empty group behind, so a caller can take the first hit
        // of a group without testing.
        if (!results.isEmpty())
            groups.append(results);
    }
    // Variables are visited under Everywhere, Variables and Values, the last because they carry
    // initial values, compare values and logic values as well.
    if (runs(Variables) || scope == Values) {
        for (SkinVariable *variable : std::as_const(document->variables)) {
            QList<SearchResult *> results;
            searchInVariable(variable, results);
            if (!results.isEmpty())
                groups.append(results);
        }
    }
    return groups;
}

// Renames ids by a map from old to new in the given elements and their descendants, including the
// references those elements hold. Elements outside that set are not changed, even if they refer to
// an old id.
void ZvSkinSearch::replaceElementIds(QMap<QString, QString> idMap, QList<QSharedPointer<SkinElement>> &elements)
{
    // Nothing below reads these three settings, and they are not restored, not even by the early
    // return. Whoever uses this engine for a search afterwards has to set them again.
    exactMatch = true;
    replaceInPlace = true;
    scope = Elements;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !document->root || idMap.isEmpty())
        return;
    // Old ids by their folded form: a field matches ignoring case, but is rewritten with case compared,
    // so 'Button' stays under 'button' -> 'button_1'. Ascending key order among namesakes.
    QHash<QString, QList<QPair<QString, QString>>> byFolded;
    for (auto it = idMap.cbegin(); it != idMap.cend(); ++it) {
        // Ids that differ in case or spacing share a bucket: 'Button' and 'button' both go under
        // 'button'. An empty id is kept out because replacing an empty string would insert the new
        // id at every position.
        if (!it.key().isEmpty())
            byFolded[it.key().simplified().toCaseFolded()].append(qMakePair(it.key(), it.value()));
    }
    // One hash lookup per field replaces a full pass per id pair. A field is also renamed once at
    // most: with 'a' to 'b' and 'b' to 'c' in the map, a field 'a' ends as 'b', while successive
    // passes could carry it on to 'c'.
    auto rename = [&byFolded](QString &field) {
        if (field.isEmpty())
            return;
        const auto found = byFolded.constFind(field.simplified().toCaseFolded());
        if (found == byFolded.cend())
            return;
        // The bucket may hold several spellings, and the exact one decides. With 'Button' to
        // 'Button_1' and 'button' to 'button_1', a field 'button' is unchanged by the first pair
        // and becomes 'button_1' through the second.
        for (const QPair<QString, QString> &pair : *found) {
            QString renamed = field;
            renamed.replace(pair.first, pair.second, Qt::CaseSensitive);
            if (renamed != field) {
                field = renamed;
                // Stops at the first pair that changes something, or a later pair could rename the
                // result: with 'A' to 'a' and 'a' to 'x', a field 'A' must end as 'a'.
                return;
            }
        }
    };
    IdTableScope ids(*this);
    const QSharedPointer<SkinElement> root = document->root;
    // The passed list itself is not altered; the elements behind its pointers are.
    for (const QSharedPointer<SkinElement> &element : breadthFirst(elements)) {
        rename(element->id);
        for (const QSharedPointer<SkinElementAction> &action : std::as_const(element->actions)) {
            // A variable may have the same name as a renamed element, so targets that name a
            // variable must stay untouched.
            if (action->actionType != ActionTypeSetVariableValue)
                rename(action->actionTarget);
        }
        if (auto *marker = dynamic_cast<SkinElementMarker *>(element.data())) {
            rename(marker->normalCloneId);
            rename(marker->activeCloneId);
        }
        for (const QSharedPointer<SkinElementAction> &action : std::as_const(element->actions)) {
            if (isSeekbarValue(root, *action))
                rename(action->actionValue);
        }
    }
}
