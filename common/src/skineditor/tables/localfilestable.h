#pragma once

#include "widgets/zvedittable.h"

#include <QList>
#include <QSharedPointer>
#include <QWeakPointer>

class EditTableLineEdit;
class SkinLocalFile;
class ZvSkinController;

// The local files of a code element: files from disk whose contents the skin keeps and the
// output writes under their names. Names must be plain file names, unique in the list
// without regard to letter case, so that no file leaves the output folder or replaces
// another. The table never changes a list: every change leaves as a signal.
class LocalFilesTable : public ZvEditTable
{
    Q_OBJECT
public:
    using SharedList = QList<QSharedPointer<SkinLocalFile>>;

    LocalFilesTable(QSharedPointer<ZvSkinController> controller, QList<SkinLocalFile *> *list,
                    QWidget *parent = nullptr);
    LocalFilesTable(QSharedPointer<ZvSkinController> controller, SharedList *list, QWidget *parent = nullptr);

    void setList(QList<SkinLocalFile *> *list);
    void setList(SharedList *list);

    // Whether name may stand for a local file beside the others (not the row except).
    bool isAcceptableName(const QString &name, int except) const;
    // One non-empty path component.
    static bool isPlainFileName(const QString &name);

    QWeakPointer<ZvSkinController> skinController;
    // At most one of the two is set.
    QList<SkinLocalFile *> *localFiles = nullptr;
    SharedList *sharedLocalFiles = nullptr;
    EditTableLineEdit *fileEdit = nullptr;

    QString getValueForRowColumn(int row, int column) override;
    void openEditor(int row) override;
    void deleteElement(int row) override;
    void editCell(int row, int column) override;

signals:
    void signalBeginUndoMacro(QString text);
    void signalEndUndoMacro();
    void signalAddLocalFile(SkinLocalFile *file, QList<SkinLocalFile *> *list);
    void signalAddLocalFile(SkinLocalFile *file, LocalFilesTable::SharedList *list);
    void signalModifyLocalFile(int index, SkinLocalFile *file, QList<SkinLocalFile *> *list);
    void signalModifyLocalFile(int index, SkinLocalFile *file, LocalFilesTable::SharedList *list);
    void signalRemoveLocalFile(SkinLocalFile *file, QList<SkinLocalFile *> *list);
    void signalRemoveLocalFile(SkinLocalFile *file, LocalFilesTable::SharedList *list);

public slots:
    void slotUpdateEditTable();

private slots:
    void slotFileEdited();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setup();
    bool hasList() const { return localFiles || sharedLocalFiles; }
    int listSize() const;
    SkinLocalFile *fileAt(int index) const;
    void placeEditor();
    void warn(const QString &text);
};
