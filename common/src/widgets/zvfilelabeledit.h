#pragma once

#include "widgets/zvfilelabel.h"
#include "widgets/zvfilepathtools.h"

// A file label that edits its value: browseButton (placed by the owner), a context menu
// with Clear, Edit and Open in Finder, a rename prompt on double click, and drops.
// Its value is either a stored path (file()) or a free text; "-" shows an empty value.
class ZvFileLabelEdit : public ZvFileLabel, public ZvFilePathOptions
{
    Q_OBJECT
public:
    ZvFileLabelEdit(const QString &text = QString(), QWidget *parent = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags(), bool clickable = false);

    // Beside the shared settings: "Clear" offered (and an empty name accepted), "Edit" offered.
    bool clearable = true;
    bool editable = true;

    virtual void setFile(QString path);
    virtual void setText(const QString &text);
    // The value; the shown "-" reads as empty.
    QString text() const;
    // The value resolved against baseFolder; baseFolder itself when the value is empty.
    QString currentFile() const;

signals:
    void editingFinished();
    void fileDropped();

public slots:
    void clearFile();
    void editFile();
    void openInFinder();
    virtual void clear();
    void openFileDialog();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
