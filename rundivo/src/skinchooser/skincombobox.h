/*
 * A combo box that accepts dragged skin files and holds its project weakly, so that a drop after
 * the project's end does nothing.
 */
#pragma once

#include <QComboBox>
#include <QSharedPointer>
#include <QWeakPointer>

class ZvProject;

// The skin file field: takes dropped ".zvsk" files.
class SkinComboBox : public QComboBox
{
    Q_OBJECT
public:
    SkinComboBox(QSharedPointer<ZvProject> project, bool vrSkin, QWidget *parent = nullptr);

    QWeakPointer<ZvProject> project;
    bool vrSkin = false;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
