/*
 * Runs the skin search dialog, which lists search hits or document warnings with one row per
 * element or variable. A change in the document or a search field reaches updateSearch, which
 * empties the list, fills it through runSearch or updateWarnings and installs it in the scroll
 * area. Entries are first collected as plain data while the results widget is detached, then given
 * positions; a row widget is made only when its height must be measured or it comes near the
 * visible part. The dialog owns the hits through its two result maps. Model objects can leave the
 * document between refreshes, so a click checks its target before acting on it.
 */
#include "skineditor/searchdialog/dlgskinsearch.h"

#include "config/zvelementvocabulary.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/search/searchresult.h"
#include "skineditor/searchdialog/searchresultwidget.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>

#include <QScrollArea>
#include <QTransform>
#include <QVBoxLayout>
#include <algorithm>

DlgSkinSearch::DlgSkinSearch(QSharedPointer<SkinModel2> document, ZvSkinEditorWindowBase *window,
                             QSharedPointer<ZvSkinController> controller)
    : QDialog(window)
    , skinController(controller)
    , editorWindow(window)
    , skinModel(document)
{
    setWindowTitle(tr("Search Skin"));
    setWindowIcon(QIcon(QStringLiteral(":/images/actions/search.png")));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    auto *main = new QVBoxLayout(this);
    searchRow = new QWidget(this);
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    scopeBox = new QComboBox(searchRow);
    // The scope value travels as item data because the box order differs from the enum order:
    // "Action Targets" is at index 4 but has the value 2. Code that reads or sets the scope must
    // use currentData or findData, not the index.
    const QPair<const char *, ZvSkinSearch::SearchScope> scopes[] = {
        { QT_TR_NOOP("Everywhere"), ZvSkinSearch::Everywhere },
        { QT_TR_NOOP("IDs"), ZvSkinSearch::Ids },
        { QT_TR_NOOP("Elements"), ZvSkinSearch::Elements },
        { QT_TR_NOOP("Variables"), ZvSkinSearch::Variables },
        { QT_TR_NOOP("Action Targets"), ZvSkinSearch::ActionTargets },
        { QT_TR_NOOP("Values"), ZvSkinSearch::Values },
        { QT_TR_NOOP("Tags"), ZvSkinSearch::Tags },
        { QT_TR_NOOP("Notes"), ZvSkinSearch::Notes },
    };
    for (const auto &scope : scopes)
        scopeBox->addItem(tr(scope.first), int(scope.second));
    searchLayout->addWidget(scopeBox);
    searchEdit = new QLineEdit(searchRow);
    searchEdit->setPlaceholderText(tr("Search"));
    searchLayout->addWidget(searchEdit, 2);
    replaceToggle = new QPushButton(searchRow);
    replaceToggle->setFlat(true);
    replaceToggle->setToolTip(tr("Replace"));
    replaceToggle->setIconSize(QSize(14, 14));
    // Push buttons in a QDialog are auto-default, so without these calls Enter in the search field
    // would press one of them.
    replaceToggle->setDefault(false);
    replaceToggle->setAutoDefault(false);
    searchLayout->addWidget(replaceToggle);
    exactMatchBox = new QCheckBox(tr("Exact Match"), searchRow);
    searchLayout->addWidget(exactMatchBox);
    main->addWidget(searchRow);

    replaceRow = new QWidget(this);
    auto *replaceLayout = new QHBoxLayout(replaceRow);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    // Indents the replace field by the width of the scope box plus one gap, so that it starts
    // under the search field.
    replaceLayout->addSpacing(scopeBox->sizeHint().width() + searchLayout->spacing());
    replaceEdit = new QLineEdit(replaceRow);
    replaceLayout->addWidget(replaceEdit);
    replaceButton = new QPushButton(tr("Replace"), replaceRow);
    replaceButton->setDefault(false);
    replaceButton->setAutoDefault(false);
    replaceLayout->addWidget(replaceButton);
    replaceRow->hide();
    main->addWidget(replaceRow);

    scrollArea = new QScrollArea(this);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    // installResults works on resultsArea, so newResults must create it first.
    newResults();
    installResults();
    main->addWidget(scrollArea);
    main->addSpacing(5);

    auto *bottom = new QHBoxLayout();
    bottom->addStretch();
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setDefault(false);
    closeButton->setAutoDefault(false);
    bottom->addWidget(closeButton);
    main->addLayout(bottom);
    setMinimumSize(500, 400);

    const QImage arrow(QStringLiteral(":/images/arrow_right_white.png"));
    // The one image points right: a quarter turn clockwise gives the down arrow, and a further
    // half turn gives the up arrow.
    const QImage down = arrow.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    const QImage up = down.transformed(QTransform().rotate(180), Qt::SmoothTransformation);
    arrowDown = QPixmap::fromImage(down.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    arrowUp = QPixmap::fromImage(up.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    replaceToggle->setIcon(arrowDown);

    search = new ZvSkinSearch(document);
    initSkinElements();

    // Must be single shot: updateSearch only notes a request while the timer is active, so with a
    // repeating timer the call from the timeout would never get through to a refresh.
    searchTimer.setSingleShot(true);
    if (document)
        connect(document.data(), &SkinModel2::changed, this, &DlgSkinSearch::updateSearch);
    connect(scopeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &DlgSkinSearch::updateSearch);
    connect(searchEdit, &QLineEdit::textChanged, this, &DlgSkinSearch::updateSearch);
    connect(exactMatchBox, &QCheckBox::stateChanged, this, &DlgSkinSearch::updateSearch);
    connect(replaceToggle, &QPushButton::clicked, this, &DlgSkinSearch::toggleReplaceMode);
    connect(replaceButton, &QPushButton::clicked, this, &DlgSkinSearch::replace);
    connect(closeButton, &QPushButton::pressed, this, &QDialog::reject);
    connect(&searchTimer, &QTimer::timeout, this, &DlgSkinSearch::searchTimerTimeout);
    searchEdit->setFocus();
}

// Frees what Qt's parent ownership does not cover: the hits, the search engine, which has no
// parent, and a results widget that is not installed at the moment. An installed one belongs to
// the scroll area and goes with it.
DlgSkinSearch::~DlgSkinSearch()
{
    for (const QList<SearchResult *> &hits : qAsConst(elementResults))
        qDeleteAll(hits);
    for (const QList<SearchResult *> &hits : qAsConst(variableResults))
        qDeleteAll(hits);
    delete search;
    if (scrollArea->widget() != resultsArea)
        delete resultsArea;
}

// Flattens the tree breadth-first into skinElements, so parents come before their children and
// results follow that order. The root is walked but not listed. The list stays as it is until the
// next call, even if the document changes.
void DlgSkinSearch::initSkinElements()
{
    skinElements.clear();
    const QSharedPointer<SkinModel2> document = skinModel.toStrongRef();
    if (!document || !document->root)
        return;
    QQueue<QSharedPointer<SkinElement>> queue;
    queue.enqueue(document->root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        if (element != document->root)
            skinElements.append(element);
        for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
            queue.enqueue(child);
    }
}

// Lets the code set several search fields without each change starting updateSearch. Calls come in
// pairs, and the caller then refreshes or empties the list itself.
void DlgSkinSearch::blockSearchFields(bool block)
{
    scopeBox->blockSignals(block);
    searchEdit->blockSignals(block);
    exactMatchBox->blockSignals(block);
}

// Starts an empty results widget without a parent, so it belongs to the dialog until
// installResults hands it to the scroll area. The entry list and end label are reset with it
// because their widgets are children of the previous results widget.
void DlgSkinSearch::newResults()
{
    resultsArea = new QWidget();
    resultsArea->setContentsMargins(0, 0, 0, 0);
    resultsArea->installEventFilter(this);
    m_entries.clear();
    m_endLabel = nullptr;
    m_nextDivider = false;
}

void DlgSkinSearch::installResults()
{
    if (scrollArea->widget() == resultsArea)
        return;
    // The width is taken over before the layout, so rows get their final width at once instead of
    // being resized after installation.
    resultsArea->resize(scrollArea->viewport()->width(), resultsArea->height());
    layoutEntries();
    scrollArea->setWidget(resultsArea);
    buildVisibleRows();
}

void DlgSkinSearch::clearResults()
{
    QWidget *current = resultsArea;
    // The widget has to be taken out first, because QScrollArea::setWidget deletes the widget it
    // replaces at once, while this one must live until control returns to the event loop.
    if (scrollArea->widget() == current)
        scrollArea->takeWidget();
    current->removeEventFilter(this);
    // A row may be handling the press that started this refresh.
    current->hide();
    current->deleteLater();
    newResults();
    resultWidgets.clear();
    for (const QList<SearchResult *> &hits : qAsConst(elementResults))
        qDeleteAll(hits);
    for (const QList<SearchResult *> &hits : qAsConst(variableResults))
        qDeleteAll(hits);
    elementResults.clear();
    variableResults.clear();
}

// Resets the fields, the scope and replace mode, and leaves an empty list installed. No search
// runs, since the field signals are blocked throughout.
void DlgSkinSearch::clearSearch()
{
    clearResults();
    blockSearchFields(true);
    scopeBox->setCurrentIndex(scopeBox->findData(int(ZvSkinSearch::Everywhere)));
    searchEdit->clear();
    searchEdit->setFocus();
    exactMatchBox->setChecked(false);
    blockSearchFields(false);
    initSkinElements();
    replaceEdit->clear();
    if (replaceMode)
        toggleReplaceMode();
    installResults();
}

// Opens the dialog on a given search. Leaving warnings mode also clears the old state, so it must
// come before the fields are filled. With signals blocked, the three field changes lead to one
// updateSearch instead of up to three.
void DlgSkinSearch::setSearchParams(ZvSkinSearch::SearchScope scope, QString text, bool exactMatch)
{
    setWarningsMode(false);
    blockSearchFields(true);
    scopeBox->setCurrentIndex(scopeBox->findData(int(scope)));
    searchEdit->setText(text);
    exactMatchBox->setChecked(exactMatch);
    blockSearchFields(false);
    initSkinElements();
    replaceEdit->clear();
    if (replaceMode)
        toggleReplaceMode();
    updateSearch();
}

void DlgSkinSearch::setWarningsMode(bool on)
{
    if (!skinModel.toStrongRef())
        return;
    warningsMode = on;
    clearSearch();
    if (on) {
        setWindowTitle(tr("Skin Warings"));
        searchRow->hide();
        // clearSearch has just installed an empty list. Detaching it again lets updateWarnings add
        // its entries without a new layout after each one; installResults then does a single
        // layout.
        clearResults();
        updateWarnings();
        installResults();
    } else {
        setWindowTitle(tr("Search Skin"));
        searchRow->show();
    }
}

void DlgSkinSearch::setReplaceMode(bool on)
{
    if (on != replaceMode)
        toggleReplaceMode();
    if (on)
        replaceEdit->setFocus();
}

// Flips the mode, so callers that want a certain state compare replaceMode first. Rows already
// built are switched here; rows built later take the mode in buildRow.
void DlgSkinSearch::toggleReplaceMode()
{
    replaceMode = !replaceMode;
    replaceRow->setVisible(replaceMode);
    if (replaceMode)
        replaceEdit->setFocus();
    for (SearchResultWidget *row : qAsConst(resultWidgets))
        row->setReplaceMode(replaceMode);
    // Check boxes can make a line taller.
    if (scrollArea->widget() == resultsArea) {
        layoutEntries();
        buildVisibleRows();
    }
    replaceToggle->setIcon(replaceMode ? arrowUp : arrowDown);
}

void DlgSkinSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag is cleared before the refresh. By the time of the show event isVisible is already
    // true, so updateSearch runs instead of setting the flag again.
    if (m_refreshWhenShown) {
        m_refreshWhenShown = false;
        updateSearch();
    }
}

// Refreshes at once, then at most once per refreshInterval. With three changes in quick
// succession, the first refreshes immediately, the other two only set refreshPending, and the
// timeout does one refresh for both.
void DlgSkinSearch::updateSearch()
{
    if (!skinModel.toStrongRef())
        return;
    if (m_replacing || searchTimer.isActive()) {
        refreshPending = true;
        return;
    }
    if (!isVisible()) {
        // Nobody sees the list: one refresh when the window is shown again is enough.
        m_refreshWhenShown = true;
        return;
    }
    searchTimer.start(refreshInterval);
    clearResults();
    if (warningsMode)
        updateWarnings();
    else
        runSearch();
    installResults();
}

// The pending flag is cleared before updateSearch, which restarts the timer, so steady changes
// keep the pace of one refresh per interval. If nothing was pending, the timer stays stopped and
// the next change refreshes without delay.
void DlgSkinSearch::searchTimerTimeout()
{
    if (!refreshPending)
        return;
    refreshPending = false;
    updateSearch();
}

void DlgSkinSearch::runSearch()
{
    initSkinElements();
    const QString text = searchEdit->text();
    search->term = text;
    search->scope = ZvSkinSearch::SearchScope(scopeBox->currentData().toInt());
    search->exactMatch = exactMatchBox->isChecked();
    // A term needs two characters, or one with exact match: "a" alone does not search, while "a"
    // with exact match does. A term that is too short leaves the list empty, without the "No
    // results" label.
    if (!(text.size() > 1 || (search->exactMatch && text.size() == 1)))
        return;
    ++searchRuns;
    const ZvSkinSearch::SearchScope scope = search->scope;
    const auto runs = [scope](ZvSkinSearch::SearchScope own) {
        return scope == ZvSkinSearch::Everywhere || scope == own;
    };
    bool firstResult = true;
    for (const QSharedPointer<SkinElement> &element : qAsConst(skinElements)) {
        // The searches share one list, so an element that matches in several ways still gets a
        // single row, with its hits in the order of the calls below.
        QList<SearchResult *> hits;
        if (runs(ZvSkinSearch::Ids))
            search->searchId(element, hits);
        if (runs(ZvSkinSearch::Notes))
            search->searchNotes(element, hits);
        if (runs(ZvSkinSearch::ActionTargets))
            search->searchActionTargets(element, hits);
        if (runs(ZvSkinSearch::Elements))
            search->searchElements(element, hits);
        if (runs(ZvSkinSearch::Variables))
            search->searchVariables(element, hits);
        if (runs(ZvSkinSearch::Values))
            search->searchValues(element, hits);
        if (runs(ZvSkinSearch::Tags))
            search->searchTags(element, hits);
        firstResult = addResultWidget(hits, element, firstResult);
    }
    if (const QSharedPointer<SkinModel2> document = skinModel.toStrongRef()) {
        // Variables are searched under Everywhere, Variables and Values. Under other scopes their
        // hit lists stay empty, and addResultWidget adds nothing for them.
        const bool variables = runs(ZvSkinSearch::Variables) || scope == ZvSkinSearch::Values;
        const QList<SkinVariable *> list = document->variables;
        for (SkinVariable *variable : list) {
            QList<SearchResult *> hits;
            if (variables)
                search->searchInVariable(variable, hits);
            firstResult = addResultWidget(hits, variable, firstResult);
        }
    }
    if (firstResult)
        addEndLabel(tr("No results"));
}

void DlgSkinSearch::updateWarnings()
{
    const QSharedPointer<SkinModel2> document = skinModel.toStrongRef();
    if (!document)
        return;
    bool firstResult = true;
    for (const QSharedPointer<SkinElement> &element : qAsConst(skinElements)) {
        QList<SearchResult *> hits;
        const QList<SkinElementWarning> warnings = document->elementWarnings.value(element);
        for (SkinElementWarning warning : warnings)
            hits.append(
                new SearchResult(element, elementWarningName.value(warning).toHtmlEscaped(), SearchResult::None));
        firstResult = addResultWidget(hits, element, firstResult);
    }
    for (auto it = document->variableWarnings.constBegin(); it != document->variableWarnings.constEnd(); ++it) {
        // The warning map may still hold a variable that has left the document, so the key is
        // checked by address before a result is made from it.
        if (!variableAlive(it.key()))
            continue;
        QList<SearchResult *> hits;
        for (SkinElementWarning warning : it.value())
            hits.append(
                new SearchResult(it.key(), variableWarningName.value(warning).toHtmlEscaped(), SearchResult::None));
        firstResult = addResultWidget(hits, it.key(), firstResult);
    }
    if (firstResult)
        addEndLabel(tr("No warnings"));
}

// The label gets its position and width from layoutEntries, so it must be added before
// installResults. It is a child of the results widget and is deleted with it.
void DlgSkinSearch::addEndLabel(const QString &text)
{
    m_endLabel = new QLabel(text, resultsArea);
    m_endLabel->setAlignment(Qt::AlignCenter);
    m_endLabel->setFixedHeight(30);
}

// Decides whether the next entry gets a line above it: the first does not, later ones do. It also
// clears the caller's flag, which is how runSearch and updateWarnings learn that something was
// found.
void DlgSkinSearch::drawDevider(bool &firstResult)
{
    m_nextDivider = !firstResult;
    firstResult = false;
}

// Moves the hits of one element into the dialog's ownership and adds their entry. Returns the new
// firstResult: unchanged for an empty list, false once an entry exists.
bool DlgSkinSearch::addResultWidget(QList<SearchResult *> &results, QSharedPointer<SkinElement> element,
                                    bool firstResult)
{
    if (results.isEmpty())
        return firstResult;
    elementResults[element].append(results);
    addEntry(results, element, nullptr, firstResult);
    return firstResult;
}

bool DlgSkinSearch::addResultWidget(QList<SearchResult *> &results, SkinVariable *variable, bool firstResult)
{
    if (results.isEmpty())
        return firstResult;
    if (!skinModel.toStrongRef()) {
        // Without a document the hits are not stored in the map, so they are freed here.
        qDeleteAll(results);
        return firstResult;
    }
    variableResults[variable].append(results);
    addEntry(results, nullptr, variable, firstResult);
    return firstResult;
}

void DlgSkinSearch::addEntry(QList<SearchResult *> &results, QSharedPointer<SkinElement> element,
                             SkinVariable *variable, bool &firstResult)
{
    drawDevider(firstResult);
    ResultEntry entry;
    entry.element = std::move(element);
    entry.variable = variable;
    entry.hits = results;
    entry.divider = m_nextDivider;
    m_entries.append(entry);
    // During a refresh the results widget is detached and this is skipped, leaving one layout for
    // installResults. It matters only for an entry added to a list already on screen.
    if (scrollArea->widget() == resultsArea) {
        layoutEntries();
        buildVisibleRows();
    }
}

// Makes the widget, and the divider if wanted, for one entry; a second call does nothing. It sets
// no geometry, which is up to the callers and layoutEntries.
void DlgSkinSearch::buildRow(ResultEntry &entry)
{
    if (entry.row)
        return;
    // A row made after its variable has gone (within the refresh window) names nothing.
    SkinVariable *variable = variableAlive(entry.variable) ? entry.variable : nullptr;
    auto *row = new SearchResultWidget(skinModel.toStrongRef(), entry.element, variable, entry.hits);
    row->setParent(resultsArea);
    row->setReplaceMode(replaceMode);
    if (entry.element)
        connect(row, qOverload<QSharedPointer<SkinElement>>(&SearchResultWidget::resultClicked), this,
                &DlgSkinSearch::resultClicked);
    else
        connect(row, qOverload<SkinVariable *>(&SearchResultWidget::resultClicked), this,
                &DlgSkinSearch::variableClicked);
    connect(row, &SearchResultWidget::resultDoubleClicked, this, &DlgSkinSearch::resultDoubleClicked);
    entry.row = row;
    resultWidgets.append(row);
    if (entry.divider) {
        auto *line = new QFrame(resultsArea);
        line->setFrameShape(QFrame::HLine);
        line->setLineWidth(1);
        line->setContentsMargins(0, 0, 0, 0);
        entry.line = line;
    }
}

int DlgSkinSearch::rowHeight(ResultEntry &entry)
{
    // Rows of as many hit lines are equally high: one measured row stands for all of them.
    const int key = int(entry.hits.size()) * 2 + (replaceMode ? 1 : 0);
    auto found = m_rowHeights.constFind(key);
    if (found != m_rowHeights.constEnd())
        return *found;
    // Measuring needs a real widget, so the first entry with a new key is built even if it is far
    // outside the view.
    buildRow(entry);
    const int height = entry.row->sizeHint().height();
    m_rowHeights.insert(key, height);
    return height;
}

// Gives each entry its place from top to bottom. With a line height of 3 and rows of 20 and 35,
// the first row is at 0, the line at 20, the second row at 23, and the total is 58. The entries
// end up sorted by position, which the binary search in buildVisibleRows depends on.
void DlgSkinSearch::layoutEntries()
{
    if (m_lineHeight < 0) {
        QFrame probe;
        probe.setFrameShape(QFrame::HLine);
        probe.setLineWidth(1);
        m_lineHeight = probe.sizeHint().height();
    }
    const int width = resultsArea->width();
    int y = 0;
    for (ResultEntry &entry : m_entries) {
        if (entry.divider) {
            entry.lineTop = y;
            y += m_lineHeight;
        }
        entry.top = y;
        // rowHeight may build the row, so entry.row is tested only after this call.
        entry.height = rowHeight(entry);
        y += entry.height;
        if (entry.row) {
            entry.row->setGeometry(0, entry.top, width, entry.height);
            if (entry.line)
                entry.line->setGeometry(0, entry.lineTop, width, m_lineHeight);
        }
    }
    if (m_endLabel) {
        m_endLabel->setGeometry(0, y, width, 30);
        y += 30;
    }
    // The scroll area resizes its widget to the viewport but not below its minimum size, so this
    // minimum is what makes a long list scroll.
    resultsArea->setMinimumHeight(y);
    resultsArea->setMaximumHeight(QWIDGETSIZE_MAX);
    if (resultsArea->height() < y)
        resultsArea->resize(width, y);
}

// Builds the rows in view plus one viewport height above and below, so that short scrolls meet
// finished rows. With a view of 300 scrolled down by 1000, the range is 700 to 1600. Rows that
// have been built are kept until the next refresh.
void DlgSkinSearch::buildVisibleRows()
{
    if (scrollArea->widget() != resultsArea || m_entries.isEmpty())
        return;
    const int view = scrollArea->viewport()->height();
    const int from = -resultsArea->y() - view;
    const int to = -resultsArea->y() + 2 * view;
    auto first = std::lower_bound(m_entries.begin(), m_entries.end(), from,
                                  [](const ResultEntry &entry, int y) { return entry.top + entry.height < y; });
    const int width = resultsArea->width();
    for (auto it = first; it != m_entries.end() && it->top <= to; ++it) {
        if (it->row && it->row->isVisible())
            continue;
        buildRow(*it);
        it->row->setGeometry(0, it->top, width, it->height);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        it->row->show();
        if (it->line) {
            it->line->setGeometry(0, it->lineTop, width, m_lineHeight);
            it->line->show();
        }
    }
}

// Scrolling moves the results widget inside the viewport, so a Move event is the signal to build
// the rows coming into reach. A Resize first stretches existing rows to the new width; tops and
// heights stay as laid out. The event is passed on, not consumed.
bool DlgSkinSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == resultsArea && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        if (event->type() == QEvent::Resize) {
            const int width = resultsArea->width();
            for (const ResultEntry &entry : qAsConst(m_entries)) {
                if (entry.row)
                    entry.row->setGeometry(0, entry.top, width, entry.height);
                if (entry.line)
                    entry.line->setGeometry(0, entry.lineTop, width, m_lineHeight);
            }
            if (m_endLabel)
                m_endLabel->setGeometry(0, m_endLabel->y(), width, 30);
        }
        buildVisibleRows();
    }
    return QDialog::eventFilter(watched, event);
}

// Only compares the address with the document's list and never follows the pointer, so it can be
// called with a variable that has been deleted.
bool DlgSkinSearch::variableAlive(SkinVariable *variable) const
{
    const QSharedPointer<SkinModel2> document = skinModel.toStrongRef();
    return document && variable && document->variables.contains(variable);
}

// Climbs to the root and checks at each level that the parent really lists the child. A shared
// pointer keeps a removed element in existence, and its parent link alone does not prove that it
// is still in the tree. If its group was taken out of the root, the check fails one level up. The
// root itself counts as not alive.
bool DlgSkinSearch::elementAlive(const QSharedPointer<SkinElement> &element) const
{
    const QSharedPointer<SkinModel2> document = skinModel.toStrongRef();
    if (!document || !element)
        return false;
    QSharedPointer<SkinElement> child = element;
    for (QSharedPointer<SkinElement> parent = child->parent.toStrongRef(); parent;
         parent = child->parent.toStrongRef()) {
        if (!parent->children.contains(child))
            return false;
        child = parent;
    }
    return child == document->root && element != document->root;
}

void DlgSkinSearch::resultClicked(QSharedPointer<SkinElement> element)
{
    const QSharedPointer<SkinModel2> document = skinModel.toStrongRef();
    // The row may be older than the last change to the document, as refreshes are delayed, so the
    // element is checked before it is selected.
    if (!document || !elementAlive(element))
        return;
    document->deselect();
    document->setActiveElement(element);
    document->selectElement(element);
    if (editorWindow) {
        editorWindow->revealInTree();
        editorWindow->revealInCanvas();
    }
}

void DlgSkinSearch::variableClicked(SkinVariable *variable)
{
    if (!variableAlive(variable))
        return;
    if (const QSharedPointer<SkinModel2> document = skinModel.toStrongRef())
        document->selectVariable(variable);
}

// Only hides the dialog, so the term and results are kept. Changes made meanwhile are picked up by
// one refresh in showEvent.
void DlgSkinSearch::resultDoubleClicked() { hide(); }
