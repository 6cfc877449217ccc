#include "mainwindow/skineditorstandin.h"

SkinEditorStandIn::SkinEditorStandIn(QWidget *parent, ZvObjectProject *project, bool, bool)
    : QDialog(parent)
    , project(project)
{
    setWindowTitle(tr("Skin Editor"));
}

void SkinEditorStandIn::loadFile(const QString &path, const QString &, bool)
{
    loadedFiles << path;
}
