#pragma once

#include "project/model/zvundoproperties.h"

#include <QString>
#include <QUndoCommand>
#include <QWeakPointer>

// The global guides of one orientation, kept in the settings store for every
// project; only this command's project is told.
class ModifyGlobalGuidesUndoCommand : public QUndoCommand
{
public:
    ModifyGlobalGuidesUndoCommand(ZvObjectProjectSPtr project, Qt::Orientation orientation, QString guidesString,
                                  QUndoCommand *parent = nullptr);
    ~ModifyGlobalGuidesUndoCommand() override;
    void undo() override;
    void redo() override;

    static QString settingsKey(Qt::Orientation orientation);

private:
    void apply(const QString &text);

    QWeakPointer<ZvObjectProject> m_project;
    Qt::Orientation m_orientation;
    QString m_new;
    QString m_old;
};
