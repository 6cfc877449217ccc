#pragma once

#include "widgets/zvedittable.h"

#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

class QAction;
class ZvProject;

// The files and folders copied along with an HTML5 output, relative to the project where possible.
class AssetsEditTable : public ZvEditTable
{
    Q_OBJECT
public:
    AssetsEditTable(QSharedPointer<ZvProject> project, QWidget *parent = nullptr);

    void setAssets(QStringList assets);
    QStringList getAssets() const { return assets; }

    QString getValueForRowColumn(int row, int column) override;
    void openEditor(int row) override;
    void deleteElement(int row) override;
    void rearrangeElement(int from, int to) override;

    QWeakPointer<ZvProject> project;
    QStringList assets;
    QAction *addFilesAction = nullptr;
    QAction *addFolderAction = nullptr;

signals:
    void signalAssetsChanged();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void chooseFilesOrFolder();

private:
    void rowsChanged();
};
