#pragma once

#include "support/skincontrollertestutil.h"
#include "support/skineditorwindowtesting.h"
#include "support/widgetstesting.h"

#include "skin/resources/skinvariable.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/search/searchresult.h"
#include "skineditor/searchdialog/dlgskinsearch.h"
#include "skineditor/searchdialog/searchresultwidget.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <algorithm>

inline SkinVariable *addVariable(const QSharedPointer<SkinModel2> &model, const QString &name,
                                 const QString &description = QString())
{
    auto *variable = new SkinVariable();
    variable->name = name;
    variable->description = description;
    model->variables.append(variable);
    return variable;
}

// A document, its controller, a recording editor window and the search dialog over them,
// shown offscreen. The refresh window is long: tests end it by hand with endWindow().
struct SearchFixture
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<ZvSkinController> controller{ new ZvSkinController(model) };
    FakeSkinEditorWindow window;
    DlgSkinSearch *dialog = nullptr;

    SearchFixture() = default;
    ~SearchFixture() { delete dialog; }

    DlgSkinSearch &open()
    {
        dialog = new DlgSkinSearch(model, &window, controller);
        dialog->refreshInterval = 60 * 60 * 1000;
        dialog->show();
        return *dialog;
    }
    // The throttle window ends now.
    void endWindow()
    {
        dialog->searchTimer.stop();
        dialog->searchTimerTimeout();
    }
    // A search as the editor's entry points start one, with the window idle.
    void find(ZvSkinSearch::SearchScope scope, const QString &term, bool exact = false)
    {
        dialog->searchTimer.stop();
        dialog->refreshPending = false;
        dialog->setSearchParams(scope, term, exact);
    }
    // Replace mode on, the replacement typed, "Replace" clicked, all with the window idle.
    void replace(const QString &replacement)
    {
        dialog->setReplaceMode(true);
        dialog->replaceEdit->setText(replacement);
        dialog->searchTimer.stop();
        dialog->refreshPending = false;
        dialog->replaceButton->click();
    }
    // The ids and names of the rows shown, top to bottom.
    QStringList rows() const
    {
        QList<SearchResultWidget *> shown = dialog->resultWidgets;
        std::sort(shown.begin(), shown.end(),
                  [](const QWidget *a, const QWidget *b) { return a->geometry().top() < b->geometry().top(); });
        QStringList names;
        for (SearchResultWidget *row : shown)
            names << (row->element ? row->element->id : row->variable->name);
        return names;
    }
    // What the list shows, top to bottom: "row", "line" or a label's text.
    QStringList layoutItems() const
    {
        QList<QWidget *> shown = dialog->resultsArea->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        std::sort(shown.begin(), shown.end(),
                  [](const QWidget *a, const QWidget *b) { return a->geometry().top() < b->geometry().top(); });
        QStringList items;
        int bottom = 0;
        for (QWidget *w : shown) {
            // Nothing overlaps, nothing is left out between.
            if (w->geometry().top() != bottom)
                items << QStringLiteral("gap");
            bottom = w->geometry().bottom() + 1;
            if (qobject_cast<SearchResultWidget *>(w))
                items << QStringLiteral("row");
            else if (auto *label = qobject_cast<QLabel *>(w))
                items << label->text();
            else if (qobject_cast<QFrame *>(w))
                items << QStringLiteral("line");
        }
        return items;
    }
    // Unchecks the hit lines whose hit satisfies the test.
    template <typename Test> void uncheck(Test test)
    {
        for (SearchResultWidget *row : dialog->resultWidgets) {
            for (auto it = row->checkBoxes.constBegin(); it != row->checkBoxes.constEnd(); ++it) {
                if (test(it.value()))
                    it.key()->setChecked(false);
            }
        }
    }
};
