/*
 * Stores the values given at construction; the project member is a weak pointer, so it does not by
 * itself keep the project alive.
 */
#include "skineditor/windowbase/zvskineditorwindowbase.h"

#include "app/core/zvproject.h"

ZvSkinEditorWindowBase::ZvSkinEditorWindowBase(QWidget *parent, QSharedPointer<ZvProject> project,
                                               bool generateOutputEnabled, bool vrMode)
    : ZvDialog(parent)
    , project(project)
    , generateOutputEnabled(generateOutputEnabled)
    , vrMode(vrMode)
{
}

ZvSkinEditorWindowBase::~ZvSkinEditorWindowBase() = default;
