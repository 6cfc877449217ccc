#pragma once

#include "config/zvlogicvocabulary.h"
#include "skineditor/search/searchresult.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class SkinElement;
class SkinElementAction;
class SkinModel2;
class SkinVariable;

// The skin search engine. Callers set the public members, then run searches element by
// element (or searchDocument for a whole run); each search appends its hits to the caller's
// list. With replaceInPlace the id and variable searches rewrite matching fields instead:
// straight into the elements, with no undo command and no change signal, for pasted and
// dropped elements before the command that inserts them is pushed.
class ZvSkinSearch : public QObject
{
    Q_OBJECT

public:
    // The values are kept by the search dialog's scope box: never renumber.
    enum SearchScope { Everywhere, Ids, ActionTargets, Elements, Variables, Values, Tags, Notes };
    Q_ENUM(SearchScope)

    explicit ZvSkinSearch(QSharedPointer<SkinModel2> document);

    // Containment (or, with exactMatch, equality), ignoring case, on the simplified text;
    // variableReference looks for "$(*term)" instead.
    bool compareTerm(const QString &text, bool variableReference) const;
    // Rich text of a value: escaped, on one line, every occurrence of term in bold.
    QString highlightTerm(const QString &text) const;
    // The part of a long text around the first occurrence of term.
    QString textExcerpt(const QString &text) const;

    SearchResult *addSearchResult(QSharedPointer<SkinElement> element, const QString &text,
                                  SearchResult::ReplaceTarget target, QList<SearchResult *> &results);
    SearchResult *addSearchResult(SkinVariable *variable, const QString &text, SearchResult::ReplaceTarget target,
                                  QList<SearchResult *> &results);

    void searchId(QSharedPointer<SkinElement> element, QList<SearchResult *> &results);
    void searchNotes(QSharedPointer<SkinElement> element, QList<SearchResult *> &results);
    void searchActionTargets(QSharedPointer<SkinElement> element, QList<SearchResult *> &results);
    void searchElements(QSharedPointer<SkinElement> element, QList<SearchResult *> &results);
    void searchVariables(QSharedPointer<SkinElement> element, QList<SearchResult *> &results);
    void searchValues(QSharedPointer<SkinElement> element, QList<SearchResult *> &results);
    void searchTags(QSharedPointer<SkinElement> element, QList<SearchResult *> &results);
    void searchInVariable(SkinVariable *variable, QList<SearchResult *> &results);

    // One whole run under scope: a group per element with hits (breadth-first, the root left
    // out), then a group per variable with hits. The caller owns the results.
    QList<QList<SearchResult *>> searchDocument();

    // Renames element ids and the references to them inside elements and their descendants.
    // Each field is looked up once in the map, so renames never chain ('a'->'b', 'b'->'c'
    // leaves an 'a' as 'b').
    void replaceElementIds(QMap<QString, QString> idMap, QList<QSharedPointer<SkinElement>> &elements);

    // Every element of the list and all its descendants, breadth-first.
    static QList<QSharedPointer<SkinElement>> breadthFirst(const QList<QSharedPointer<SkinElement>> &elements);

    QWeakPointer<SkinModel2> model;
    QString term;
    QString replacement;
    SearchScope scope = Everywhere;
    bool exactMatch = false;
    bool replaceInPlace = false;

private:
    // A result text about an action: its source and type fill %1 and %2.
    static QString actionText(const char *text, const SkinElementAction &action, const QString &value);
    static QString actionText(const char *text, const SkinElementAction &action, SkinElementLogicTrigger trigger,
                              const QString &value);
    // The first element below the root with this id, depth first (SkinElement::findElement);
    // answered from one table while a whole run or a renaming lasts.
    QSharedPointer<SkinElement> elementWithId(const QSharedPointer<SkinElement> &root, const QString &id);
    bool isSeekbarValue(const QSharedPointer<SkinElement> &root, const SkinElementAction &action);
    // In place: every occurrence of term, letter case compared.
    void rewrite(QString &field) const;
    // In place: every "$(*term)" becomes "$(*replacement)", letter case compared.
    void rewriteReference(QString &field) const;

    class IdTableScope;
    bool m_useIdTable = false;
    bool m_idTableBuilt = false;
    QHash<QString, QSharedPointer<SkinElement>> m_idTable;
};
