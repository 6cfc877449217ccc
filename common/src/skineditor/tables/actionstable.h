#pragma once

#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/controller/skinundotypes.h"
#include "skineditor/editors/actions/edittable.h"

#include <QPixmap>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

// The actions of the one element the properties panel shows: source, action, parameters and
// target per row. Rows open in the action editor; every change leaves as a signal for the
// panel to forward to the controller. An element or a sound dropped on a row becomes the
// target of that row's action.
class ActionsTable : public EditTable
{
    Q_OBJECT
public:
    ActionsTable(QSharedPointer<SkinModel2> model, ZvSkinEditorWindowBase *window);

    void setElement(SkinElementSPtr newElement);
    // The actions of the selected rows, in the order the rows were selected.
    QList<SkinElementActionSPtr> getSelectedActions() const;

    QString getValueForRowColumn(int row, int column) override;
    QPixmap *getIconForRowColumn(int row, int column, Qt::Alignment &alignment, QString &toolTip) override;
    void openEditor(int row) override;
    void insertElement(int row) override;
    void deleteElement(int row) override;
    void rearrangeElement(int from, int to) override;
    void highlightElement(int row, int column) override;

    QWeakPointer<SkinModel2> actionsModel;
    ZvSkinEditorWindowBase *actionsWindow = nullptr;
    QPixmap warningPixmap;

signals:
    void signalCreateAction(SkinElementSPtr element, SkinElementActionSPtr action);
    void signalModifyAction(SkinElementSPtr element, SkinElementActionSPtr action, int index);
    void signalRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int index);
    void signalDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action);

public slots:
    void slotUpdateEditTable() override;

private slots:
    void slotSendCommitAction(SkinElementActionSPtr commitAction);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    SkinElementActionSPtr actionAt(int row) const;
    // The row under a drop position, -1 outside the rows.
    int dropRow(const QPointF &position) const;

    // While "Insert Action Above" runs: the undo macro opens only once the dialog commits.
    bool m_inserting = false;
    bool m_macroOpen = false;
};
