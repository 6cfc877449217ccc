#pragma once

#include "widgets/zvedittable.h"

#include <QList>
#include <QSharedPointer>

class EditTableComboBox;
class EditTableLineEdit;
class SkinExternalFile;

// External CSS and script files by URL: the skin's own list (plain pointers) or a code
// element's (shared pointers). The table never changes a list: every change leaves as a signal
// that carries the list it concerns. A URL may appear only once in a table.
class ExternalFilesTable : public ZvEditTable
{
    Q_OBJECT
public:
    using SharedList = QList<QSharedPointer<SkinExternalFile>>;

    ExternalFilesTable(QList<SkinExternalFile *> *list, QWidget *parent = nullptr);
    ExternalFilesTable(SharedList *list, QWidget *parent = nullptr);

    // Points the table at another list (or none) and shows its rows.
    void setList(QList<SkinExternalFile *> *list);
    void setList(SharedList *list);

    // At most one of the two is set.
    QList<SkinExternalFile *> *externalFiles = nullptr;
    SharedList *sharedExternalFiles = nullptr;
    EditTableComboBox *fileTypeBox = nullptr;
    EditTableLineEdit *urlEdit = nullptr;

    QString getValueForRowColumn(int row, int column) override;
    void openEditor(int row) override;
    void deleteElement(int row) override;
    void rearrangeElement(int from, int to) override;
    void editCell(int row, int column) override;

signals:
    void signalAddExternalFile(SkinExternalFile *file, QList<SkinExternalFile *> *list);
    void signalAddExternalFile(SkinExternalFile *file, ExternalFilesTable::SharedList *list);
    void signalModifyExternalFile(int index, SkinExternalFile *file, QList<SkinExternalFile *> *list);
    void signalModifyExternalFile(int index, SkinExternalFile *file, ExternalFilesTable::SharedList *list);
    void signalRemoveExternalFile(SkinExternalFile *file, QList<SkinExternalFile *> *list);
    void signalRemoveExternalFile(SkinExternalFile *file, ExternalFilesTable::SharedList *list);
    void signalRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *list);
    void signalRearrangeExternalFile(int oldIndex, int newIndex, ExternalFilesTable::SharedList *list);

public slots:
    void slotUpdateEditTable();

private slots:
    void slotFileTypeEdited();
    void slotUrlEdited();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setup();
    bool hasList() const { return externalFiles || sharedExternalFiles; }
    int listSize() const;
    SkinExternalFile *fileAt(int index) const;
    void placeEditors();
    void emitAdd(SkinExternalFile *file);
    void emitModify(int index, SkinExternalFile *file);
};
