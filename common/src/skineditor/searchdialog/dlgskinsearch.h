#pragma once

#include "skineditor/search/zvskinsearch.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSharedPointer>
#include <QTimer>
#include <QWeakPointer>

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class SearchResult;
class SearchResultWidget;
class SkinElement;
class SkinModel2;
class SkinVariable;
class ZvSkinController;
class ZvSkinEditorWindowBase;

// The skin editor's search window: lists the engine's hits per element and variable as the
// user types (or the skin's warnings), reveals a pressed element in the editor, and in
// replace mode rewrites the checked hits through the controller as one undo step. It follows
// every change of the document, at most once per refresh interval, and only while shown.
class DlgSkinSearch : public QDialog
{
    Q_OBJECT

public:
    DlgSkinSearch(QSharedPointer<SkinModel2> document, ZvSkinEditorWindowBase *editorWindow,
                  QSharedPointer<ZvSkinController> controller);
    ~DlgSkinSearch() override;

    void setSearchParams(ZvSkinSearch::SearchScope scope, QString text, bool exactMatch);
    void setWarningsMode(bool on);
    void setReplaceMode(bool on);
    void clearSearch();
    void clearResults();
    void initSkinElements();
    void blockSearchFields(bool block);

    QWeakPointer<ZvSkinController> skinController;
    ZvSkinEditorWindowBase *editorWindow = nullptr;
    QWeakPointer<SkinModel2> skinModel;
    QWidget *searchRow = nullptr;
    QComboBox *scopeBox = nullptr;
    QLineEdit *searchEdit = nullptr;
    QPushButton *replaceToggle = nullptr;
    QPixmap arrowUp;
    QPixmap arrowDown;
    QCheckBox *exactMatchBox = nullptr;
    QWidget *replaceRow = nullptr;
    QLineEdit *replaceEdit = nullptr;
    QPushButton *replaceButton = nullptr;
    QPushButton *closeButton = nullptr;
    QScrollArea *scrollArea = nullptr;
    // The list's content: rows are made as they come into view (plus a screen above and below),
    // at the places and with the height that laying out every row would give them.
    QWidget *resultsArea = nullptr;
    QList<QSharedPointer<SkinElement>> skinElements;
    QTimer searchTimer;
    ZvSkinSearch *search = nullptr;
    bool refreshPending = false;
    bool replaceMode = false;
    bool warningsMode = false;
    QList<SearchResultWidget *> resultWidgets;
    QMap<QSharedPointer<SkinElement>, QList<SearchResult *>> elementResults;
    QMap<SkinVariable *, QList<SearchResult *>> variableResults;

    // The throttle window; tests shorten it.
    int refreshInterval = 500;
    // Search runs that reached the engine, for tests.
    int searchRuns = 0;

public slots:
    void updateSearch();
    void updateWarnings();
    bool addResultWidget(QList<SearchResult *> &results, QSharedPointer<SkinElement> element, bool firstResult);
    bool addResultWidget(QList<SearchResult *> &results, SkinVariable *variable, bool firstResult);
    void drawDevider(bool &firstResult);
    void searchTimerTimeout();
    void resultClicked(QSharedPointer<SkinElement> element);
    void resultDoubleClicked();
    void toggleReplaceMode();
    void replace();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runSearch();
    struct ResultEntry
    {
        QSharedPointer<SkinElement> element;
        SkinVariable *variable = nullptr;
        QList<SearchResult *> hits;
        bool divider = false;
        int lineTop = 0;
        int top = 0;
        int height = 0;
        SearchResultWidget *row = nullptr;
        QWidget *line = nullptr;
    };
    // A new, detached results area; installResults puts it into the scroll area.
    void newResults();
    void installResults();
    void addEntry(QList<SearchResult *> &results, QSharedPointer<SkinElement> element, SkinVariable *variable,
                  bool &firstResult);
    void addEndLabel(const QString &text);
    // Places every entry and sizes the area; rows already made move to their places.
    void layoutEntries();
    void buildVisibleRows();
    void buildRow(ResultEntry &entry);
    int rowHeight(ResultEntry &entry);
    void variableClicked(SkinVariable *variable);
    // Hits can outlive what they name until the next refresh: a variable counts only while the
    // skin lists it (compared by address, never read), an element only while in the tree.
    bool variableAlive(SkinVariable *variable) const;
    bool elementAlive(const QSharedPointer<SkinElement> &element) const;

    QList<ResultEntry> m_entries;
    QLabel *m_endLabel = nullptr;
    bool m_nextDivider = false;
    QHash<int, int> m_rowHeights; // by hit count and replace mode
    int m_lineHeight = -1;
    bool m_replacing = false;
    bool m_refreshWhenShown = false;
};
