/*
 * Stands in for the editor window so that code calling it can be tested without the real one.
 * Tests set the public fields to decide what the read methods answer, run the code under test,
 * then compare the recorded lines, which stay in call order. The service overrides do nothing
 * beyond recording, so no document is changed through them. Triggered menu commands go into the
 * same list with a prefix of their own.
 */
#pragma once

#include "skin/skinelement.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"

#include <QAction>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

// An editor window for the views, panels and dialogs under test: it makes the shared context
// menu commands (their texts as the window gives them), answers the controller's reads from
// its fields and records every service asked of it, one line each ("revealInTree",
// "findVariableUsage v1 true", "slotAddDragDropIcon <parent id> <file> 10 20").
class FakeSkinEditorWindow : public ZvSkinEditorWindowBase
{
public:
    // The list of calls is a member with its own initialisation, so it exists before the body
    // connects actions that append to it.
    explicit FakeSkinEditorWindow(QSharedPointer<ZvProject> project = {}, bool generateOutputEnabled = true)
        : ZvSkinEditorWindowBase(nullptr, project, generateOutputEnabled, false)
    {
        const auto make = [this](const QString &text) {
            // The window is the action's parent and deletes it, so the pointers kept in the
            // members and lists need no cleanup.
            auto *action = new QAction(text, this);
            // Text is captured by value because the lambda outlives this call. Triggering Cut adds
            // "action Cut", whereas calling cut() adds "cut", so a test can tell a menu command
            // from a direct call.
            connect(action, &QAction::triggered, this,
                    [this, text]() { calls.append(QStringLiteral("action ") + text); });
            return action;
        };
        cutAction = make(QStringLiteral("Cut"));
        copyAction = make(QStringLiteral("Copy"));
        lockInCanvasAction = make(QStringLiteral("Lock in Canvas"));
        hideInCanvasAction = make(QStringLiteral("Hide in Canvas"));
        revealInTreeAction = make(QStringLiteral("Reveal in Tree"));
        revealInCanvasAction = make(QStringLiteral("Reveal in Canvas"));
        findElementUsageAction = make(QStringLiteral("Find Element Usage..."));
        renameElementAction = make(QStringLiteral("Rename Element..."));
        componentFromSelectionAction = make(QStringLiteral("Create Component from Selection"));
        // The order matters, since code and tests reach these actions by index: 0 is Top Edges, 3
        // is Left Edges, 5 is Right Edges.
        const QStringList edges = { QStringLiteral("Top Edges"),          QStringLiteral("Vertical Centers"),
                                    QStringLiteral("Bottom Edges"),       QStringLiteral("Left Edges"),
                                    QStringLiteral("Horizontal Centers"), QStringLiteral("Right Edges") };
        for (const QString &edge : edges) {
            // Aligning and distributing get separate action objects with the same labels, so both
            // record the same line, such as "action Top Edges". Which list an action belongs to is
            // known from the object, not from the line.
            alignActions.append(make(edge));
            distributeActions.append(make(edge));
        }
        centerActions = { make(QStringLiteral("Horizontal")), make(QStringLiteral("Vertical")) };
        matchSizeActions = { make(QStringLiteral("Width")), make(QStringLiteral("Height")),
                             make(QStringLiteral("Both")) };
    }

    // Grows for as long as the window lives; a test that wants just the latest calls clears it
    // first.
    QStringList calls;
    QString folder;
    int elementState = 0;
    SkinEditorTools::ElementTool tool = SkinEditorTools::ToolSelect;
    // The three selections start empty, which stands for nothing selected in the panels. They are
    // returned as they are, with no check against a document.
    QList<QSharedPointer<SkinElementAction>> actionSelection;
    QList<QSharedPointer<SkinElementModifier>> modifierSelection;
    QList<QSharedPointer<SkinVariable>> variableSelection;
    QStringList chosenFiles; // what the open-files chooser answers

    QString lastUsedDirectory() const override { return folder; }
    // Remembering a folder is visible through lastUsedDirectory and leaves no line in calls.
    void setLastUsedDirectory(const QString &directory) override { folder = directory; }
    int canvasElementState() const override { return elementState; }
    SkinEditorTools::ElementTool canvasTool() const override { return tool; }
    QList<QSharedPointer<SkinElementAction>> selectedActions() const override { return actionSelection; }
    QList<QSharedPointer<SkinElementModifier>> selectedModifiers() const override { return modifierSelection; }
    QList<QSharedPointer<SkinVariable>> selectedVariables() const override { return variableSelection; }
    QStringList chooseOpenFiles(const QString &caption, const QString &directory, const QString &filter) override
    {
        // Caption, directory and filter are joined by single spaces, and an empty one still leaves
        // its space. The answer comes from chosenFiles, empty until a test fills it, and the
        // remembered folder is left as it was.
        calls.append(QStringLiteral("chooseOpenFiles ") + caption + QLatin1Char(' ') + directory + QLatin1Char(' ') +
                     filter);
        return chosenFiles;
    }

    void slotResetTool() override { calls.append(QStringLiteral("slotResetTool")); }
    void slotSelectionChanged() override { calls.append(QStringLiteral("slotSelectionChanged")); }
    void deselect() override { calls.append(QStringLiteral("deselect")); }
    void revealInTree() override { calls.append(QStringLiteral("revealInTree")); }
    void revealInCanvas() override { calls.append(QStringLiteral("revealInCanvas")); }
    void cut() override { calls.append(QStringLiteral("cut")); }
    void copy() override { calls.append(QStringLiteral("copy")); }
    void lockElements() override { calls.append(QStringLiteral("lockElements")); }
    void hideElements() override { calls.append(QStringLiteral("hideElements")); }
    void findElements() override { calls.append(QStringLiteral("findElements")); }
    void findWarnings() override { calls.append(QStringLiteral("findWarnings")); }
    void findElementUsage(bool rename) override
    {
        // The flag is written as a word, so a plain search gives "findElementUsage false" and a
        // rename "findElementUsage true".
        calls.append(QStringLiteral("findElementUsage ") + (rename ? QStringLiteral("true") : QStringLiteral("false")));
    }
    void renameElement() override { calls.append(QStringLiteral("renameElement")); }
    void findVariableUsage(QString name, bool replace) override
    {
        calls.append(QStringLiteral("findVariableUsage ") + name +
                     (replace ? QStringLiteral(" true") : QStringLiteral(" false")));
    }
    void widgetFromSkin() override { calls.append(QStringLiteral("widgetFromSkin")); }
    void widgetFromSelection() override { calls.append(QStringLiteral("widgetFromSelection")); }
    void widgetsToolboxPickGraphic(ZvSkinEditorWindowBase::PickGraphicType type) override
    {
        // The enum is recorded as its number, so reordering its values changes the expected lines.
        calls.append(QStringLiteral("widgetsToolboxPickGraphic ") + QString::number(int(type)));
    }
    void loadDroppedFile(QString filename) override { calls.append(QStringLiteral("loadDroppedFile ") + filename); }
    void slotAddDragDropWidget(SkinElementSPtr parent, QString file, int x, int y) override
    {
        // The four drop services share one formatter, which keeps their lines in the same shape:
        // service, parent id, file or marker id, x, y.
        record(QStringLiteral("slotAddDragDropWidget"), parent, file, x, y);
    }
    void slotAddDragDropIcon(SkinElementSPtr parent, QString file, int x, int y) override
    {
        record(QStringLiteral("slotAddDragDropIcon"), parent, file, x, y);
    }
    void slotAddDragDropLottie(SkinElementSPtr parent, QString file, int x, int y) override
    {
        record(QStringLiteral("slotAddDragDropLottie"), parent, file, x, y);
    }
    void slotAddDragDropMarker(SkinElementSPtr parent, QString markerId, int x, int y) override
    {
        record(QStringLiteral("slotAddDragDropMarker"), parent, markerId, x, y);
    }

private:
    // Builds the line for a drop. A null parent is written as "-", so the fields keep their
    // places: a drop of a.svg at 10, 20 without a parent ends in "- a.svg 10 20".
    void record(const QString &what, const SkinElementSPtr &parent, const QString &name, int x, int y)
    {
        calls.append(
            QStringLiteral("%1 %2 %3 %4 %5").arg(what, parent ? parent->id : QStringLiteral("-"), name).arg(x).arg(y));
    }
};
