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
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QScrollArea>
#include <QTransform>
#include <QVBoxLayout>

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
    replaceToggle->setDefault(false);
    replaceToggle->setAutoDefault(false);
    searchLayout->addWidget(replaceToggle);
    exactMatchBox = new QCheckBox(tr("Exact Match"), searchRow);
    searchLayout->addWidget(exactMatchBox);
    main->addWidget(searchRow);

    replaceRow = new QWidget(this);
    auto *replaceLayout = new QHBoxLayout(replaceRow);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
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
    const QImage down = arrow.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    const QImage up = down.transformed(QTransform().rotate(180), Qt::SmoothTransformation);
    arrowDown = QPixmap::fromImage(down.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    arrowUp = QPixmap::fromImage(up.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    replaceToggle->setIcon(arrowDown);

    search = new ZvSkinSearch(document);
    initSkinElements();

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

DlgSkinSearch::~DlgSkinSearch()
{
    for (const QList<SearchResult *> &hits : qAsConst(elementResults))
        qDeleteAll(hits);
    for (const QList<SearchResult *> &hits : qAsConst(variableResults))
        qDeleteAll(hits);
    delete search;
    if (scrollArea->widget() != resultsLayout->parentWidget())
        delete resultsLayout->parentWidget();
}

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

void DlgSkinSearch::blockSearchFields(bool block)
{
    scopeBox->blockSignals(block);
    searchEdit->blockSignals(block);
    exactMatchBox->blockSignals(block);
}

void DlgSkinSearch::newResults()
{
    // Filled while detached, so that thousands of rows are laid out once, not once per row.
    auto *content = new QWidget();
    content->setContentsMargins(0, 0, 0, 0);
    resultsLayout = new QVBoxLayout(content);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->setSpacing(0);
}

void DlgSkinSearch::installResults()
{
    QWidget *content = resultsLayout->parentWidget();
    if (scrollArea->widget() != content)
        scrollArea->setWidget(content);
}

void DlgSkinSearch::clearResults()
{
    QWidget *current = resultsLayout->parentWidget();
    if (scrollArea->widget() == current)
        scrollArea->takeWidget();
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

void DlgSkinSearch::toggleReplaceMode()
{
    replaceMode = !replaceMode;
    replaceRow->setVisible(replaceMode);
    if (replaceMode)
        replaceEdit->setFocus();
    for (SearchResultWidget *row : qAsConst(resultWidgets))
        row->setReplaceMode(replaceMode);
    replaceToggle->setIcon(replaceMode ? arrowUp : arrowDown);
}

void DlgSkinSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_refreshWhenShown) {
        m_refreshWhenShown = false;
        updateSearch();
    }
}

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
    if (!(text.size() > 1 || (search->exactMatch && text.size() == 1)))
        return;
    ++searchRuns;
    const ZvSkinSearch::SearchScope scope = search->scope;
    const auto runs = [scope](ZvSkinSearch::SearchScope own) {
        return scope == ZvSkinSearch::Everywhere || scope == own;
    };
    bool firstResult = true;
    for (const QSharedPointer<SkinElement> &element : qAsConst(skinElements)) {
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
    resultsLayout->addStretch();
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
        QList<SearchResult *> hits;
        for (SkinElementWarning warning : it.value())
            hits.append(
                new SearchResult(it.key(), variableWarningName.value(warning).toHtmlEscaped(), SearchResult::None));
        firstResult = addResultWidget(hits, it.key(), firstResult);
    }
    if (firstResult)
        addEndLabel(tr("No warnings"));
    resultsLayout->addStretch();
}

void DlgSkinSearch::addEndLabel(const QString &text)
{
    auto *label = new QLabel(text, resultsLayout->parentWidget());
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(30);
    resultsLayout->addWidget(label);
}

void DlgSkinSearch::drawDevider(bool &firstResult)
{
    if (firstResult) {
        firstResult = false;
        return;
    }
    auto *line = new QFrame(resultsLayout->parentWidget());
    line->setFrameShape(QFrame::HLine);
    line->setLineWidth(1);
    line->setContentsMargins(0, 0, 0, 0);
    resultsLayout->addWidget(line);
}

bool DlgSkinSearch::addResultWidget(QList<SearchResult *> &results, QSharedPointer<SkinElement> element,
                                    bool firstResult)
{
    if (results.isEmpty())
        return firstResult;
    elementResults[element].append(results);
    drawDevider(firstResult);
    auto *row = new SearchResultWidget(skinModel.toStrongRef(), element, nullptr, results);
    row->setReplaceMode(replaceMode);
    connect(row, qOverload<QSharedPointer<SkinElement>>(&SearchResultWidget::resultClicked), this,
            &DlgSkinSearch::resultClicked);
    connect(row, &SearchResultWidget::resultDoubleClicked, this, &DlgSkinSearch::resultDoubleClicked);
    resultsLayout->addWidget(row);
    resultWidgets.append(row);
    return firstResult;
}

bool DlgSkinSearch::addResultWidget(QList<SearchResult *> &results, SkinVariable *variable, bool firstResult)
{
    const QSharedPointer<SkinModel2> document = skinModel.toStrongRef();
    if (results.isEmpty())
        return firstResult;
    if (!document) {
        qDeleteAll(results);
        return firstResult;
    }
    variableResults[variable].append(results);
    drawDevider(firstResult);
    auto *row = new SearchResultWidget(document, nullptr, variable, results);
    row->setReplaceMode(replaceMode);
    connect(row, qOverload<SkinVariable *>(&SearchResultWidget::resultClicked), this, &DlgSkinSearch::variableClicked);
    connect(row, &SearchResultWidget::resultDoubleClicked, this, &DlgSkinSearch::resultDoubleClicked);
    resultsLayout->addWidget(row);
    resultWidgets.append(row);
    return firstResult;
}

bool DlgSkinSearch::variableAlive(SkinVariable *variable) const
{
    const QSharedPointer<SkinModel2> document = skinModel.toStrongRef();
    return document && variable && document->variables.contains(variable);
}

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

void DlgSkinSearch::resultDoubleClicked() { hide(); }
