#pragma once

// A window's controller holding the project of the undo tests, for driving the panels
// the way a user does and checking what reached the undo stack.

#include "support/undotesting.h"

#include "controller/zvobjectprojectcontroller.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QUndoStack>

class PropertiesFixture
{
public:
    explicit PropertiesFixture(int columns = 8, int rows = 1, int filled = 6)
        : source(columns, rows, filled)
        , controller(QSharedPointer<ZvObjectProjectController>::create())
    {
        project = controller->project();
        source.project->writeObjectElements();
        QVERIFY(project->initFromConfigString(source.project->saveConfigToString()));
        project->readObjectElements();
        for (int i = 0; i < project->images.size(); ++i) {
            project->images[i]->fileName = source.image(i)->fileName;
            project->images[i]->imageSize = source.image(i)->imageSize;
        }
        controller->clearUndoStack();
    }

    QUndoStack *stack() const { return controller->undoStack(); }
    QString text() const { return undoProjectText(project); }
    // The undo texts on the stack, oldest first.
    QStringList steps() const
    {
        QStringList texts;
        for (int i = 0; i < stack()->count(); ++i)
            texts << stack()->text(i);
        return texts;
    }
    // The property code of a step: the merge id is the command's class times 1000 plus the code.
    int code(int index) const { return stack()->command(index)->id() % 1000; }
    // Undoes everything and tells whether the project is back to the text given.
    bool undoAllGivesBack(const QString &before) const
    {
        while (stack()->canUndo())
            stack()->undo();
        return text() == before;
    }

    UndoFixture source;
    QSharedPointer<ZvObjectProjectController> controller;
    ZvObjectProjectSPtr project;
};

// Types into a line edit or spin box as a user does: select all, type, Enter.
inline void typeAndEnter(QWidget *field, const QString &text)
{
    field->setFocus();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
        spin->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}
