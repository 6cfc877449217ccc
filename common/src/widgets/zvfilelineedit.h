#pragma once

#include "widgets/zvfilepathtools.h"

#include <QLineEdit>

// A line edit naming a project file or folder, kept relative to baseFolder where it can
// be; chosen with browseButton (placed by the owner), typed, or dropped.
class ZvFileLineEdit : public QLineEdit, public ZvFilePathOptions
{
    Q_OBJECT
public:
    ZvFileLineEdit();

    // Sets the text to a chosen path after the relative-path rule.
    void setRawFilename(QString path);

signals:
    void fileDropped();

public slots:
    void openFileDialog();
    void updateToolTip();
    void openInFinder();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
