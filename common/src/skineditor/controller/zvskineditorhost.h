#pragma once

#include "skineditor/controller/skineditortools.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class SkinElementAction;
class SkinElementModifier;
class SkinVariable;

// What the skin controller reads of its editor window. The window implements it; the
// controller casts its parent to it and, without one (the export step, tests without a host),
// reads an empty folder, state 0, the select tool and no panel selection.
class ZvSkinEditorHost
{
public:
    virtual ~ZvSkinEditorHost() = default;

    // The start folder of the controller's file choosers, and where a choice leaves it.
    virtual QString lastUsedDirectory() const = 0;
    virtual void setLastUsedDirectory(const QString &directory) = 0;

    // The canvas's element state (0 normal, 1 mouse over, 2 mouse pressed) and drawing tool.
    virtual int canvasElementState() const = 0;
    virtual SkinEditorTools::ElementTool canvasTool() const = 0;

    // What the properties panel's tables have selected.
    virtual QList<QSharedPointer<SkinElementAction>> selectedActions() const = 0;
    virtual QList<QSharedPointer<SkinElementModifier>> selectedModifiers() const = 0;
    virtual QList<QSharedPointer<SkinVariable>> selectedVariables() const = 0;

    // Runs a multi-selection open-files chooser without parent window, through the modal seam:
    // the chosen paths in the chooser's order, none when cancelled. A host without choosers
    // offers nothing to choose.
    virtual QStringList chooseOpenFiles(const QString &caption, const QString &directory, const QString &filter)
    {
        Q_UNUSED(caption)
        Q_UNUSED(directory)
        Q_UNUSED(filter)
        return QStringList();
    }
};
