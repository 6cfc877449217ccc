#pragma once

#include <QLineEdit>

class QPushButton;

// A line edit naming a project file or folder, kept relative to baseFolder where it can
// be; chosen with browseButton (placed by the owner), typed, or dropped.
class ZvFileLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    ZvFileLineEdit();
    ~ZvFileLineEdit() override;

    // Settings the owner writes after construction.
    QString baseFolder;
    QString dialogCaption;
    QString filter;
    QPushButton* browseButton = nullptr;
    bool folderMode = false;
    bool openExisting = true;
    bool absolutePaths = false;

    // Sets the text to a chosen path after the relative-path rule.
    void setRawFilename(QString path);

signals:
    void fileDropped();

public slots:
    void openFileDialog();
    void updateToolTip();
    void openInFinder();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
