#pragma once

#include "skineditor/search/zvskinsearch.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSharedPointer>
#include <QTimer>
#include <QWeakPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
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
    QVBoxLayout *resultsLayout = nullptr;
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

private:
    void runSearch();
    // A new, detached results area; installResults puts it into the scroll area.
    void newResults();
    void installResults();
    void addEndLabel(const QString &text);
    void variableClicked(SkinVariable *variable);
    // Hits can outlive what they name until the next refresh: a variable counts only while the
    // skin lists it (compared by address, never read), an element only while in the tree.
    bool variableAlive(SkinVariable *variable) const;
    bool elementAlive(const QSharedPointer<SkinElement> &element) const;

    bool m_replacing = false;
    bool m_refreshWhenShown = false;
};
