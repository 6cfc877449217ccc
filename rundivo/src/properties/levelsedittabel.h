#pragma once

#include "project/model/zvobjectproject.h"
#include "widgets/zvedittable.h"

#include <QWeakPointer>

class EditTableSpinBox;
class RdvConfigObjectOutputItem;

// The tile levels of an output item, one row per level with its width. Edits go out as a
// changed copy of the item; the table itself never writes the project.
class LevelsEditTabel : public ZvEditTable
{
    Q_OBJECT
public:
    LevelsEditTabel(QSharedPointer<ZvObjectProject> project, QWidget *parent);

    void setOutput(RdvConfigObjectOutputItem *item);
    RdvConfigObjectOutputItem *output() const { return m_output; }
    EditTableSpinBox *editor() const { return m_editor; }

    // Opens the width editor on a row; widths stay strictly decreasing from the first row.
    void editCell(int row);

    QString getValueForRowColumn(int row, int column) override;
    void openEditor(int row) override;
    void deleteElement(int row) override;
    // Levels keep their order.
    void rearrangeElement(int from, int to) override;

signals:
    void signalAddOrModifyLevel(RdvConfigObjectOutputItem *outputConfig,
                                RdvConfigObjectOutputItem *modifiedOutputConfig, QString text);

public slots:
    void levelEdited();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeEditor();

    QWeakPointer<ZvObjectProject> m_projectRef;
    RdvConfigObjectOutputItem *m_output = nullptr;
    EditTableSpinBox *m_editor = nullptr;
};
