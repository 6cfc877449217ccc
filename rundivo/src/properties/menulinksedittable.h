#pragma once

#include "widgets/zvedittable.h"

class EditTableLineEdit;
class RdvConfigObjectOutputItem;
class RdvConfigObjectOutputPlayer;

// The links of the player's context menu, one row per link with its text and URL. Edits go
// out as a changed copy of the item; the table itself never writes the project.
class MenuLinksEditTable : public ZvEditTable
{
    Q_OBJECT
public:
    explicit MenuLinksEditTable(QWidget *parent);

    void setOutput(RdvConfigObjectOutputItem *item);
    RdvConfigObjectOutputItem *output() const { return m_output; }
    EditTableLineEdit *textEditor() const { return m_textEditor; }
    EditTableLineEdit *urlEditor() const { return m_urlEditor; }

    QString getValueForRowColumn(int row, int column) override;
    void openEditor(int row) override;
    void deleteElement(int row) override;
    void rearrangeElement(int from, int to) override;
    void editCell(int row, int column) override;

signals:
    void signalAddOrModifyMenuLink(RdvConfigObjectOutputItem *outputConfig,
                                   RdvConfigObjectOutputItem *modifiedOutputConfig, QString text);

public slots:
    void linkEdited();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    RdvConfigObjectOutputPlayer *player() const;
    void placeEditors();

    RdvConfigObjectOutputItem *m_output = nullptr;
    EditTableLineEdit *m_textEditor = nullptr;
    EditTableLineEdit *m_urlEditor = nullptr;
};
