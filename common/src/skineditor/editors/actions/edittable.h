#pragma once

#include "widgets/zvedittable.h"

#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

class ZvSkinEditorWindowBase;
class SkinElement;
class SkinModel2;

// The base of the tables that list one skin element's actions or modifiers: keeps the
// document, the element and the target lists the editors offer, highlights on the canvas
// what the hovered cell refers to, and turns the context menu into signals.
class EditTable : public ZvEditTable
{
    Q_OBJECT
public:
    EditTable(QSharedPointer<SkinModel2> model, ZvSkinEditorWindowBase *window);

    QWeakPointer<SkinModel2> skinModel;
    ZvSkinEditorWindowBase *skinDialog = nullptr;
    QStringList targetIds;
    QStringList setValueTargetIds;
    QStringList soundTargetIds;
    QStringList mediaTargetIds;
    QStringList externalVideoIds;
    // The targets of Visibility Media: the playable and the further media.
    QStringList visibilityMediaIds;
    QStringList variableNames;
    QSharedPointer<SkinElement> element;

    // Marks on the canvas whatever the cell refers to.
    virtual void highlightElement(int row, int column) = 0;

signals:
    void signalCutCopy(bool cut);
    void signalPaste();
    void signalDeleteActionsModifiers(bool modifiers);
    void signalBeginUndoMacro(QString text);
    void signalEndUndoMacro();

public slots:
    virtual void slotUpdateEditTable();
    void showContextMenu(const QPoint &pos) override;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
