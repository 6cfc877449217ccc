#include "skineditor/window/dialogskin2.h"

#include "app/core/zvproject.h"

DialogSkin2::DialogSkin2(QWidget *parent, QSharedPointer<ZvProject> project, bool generateOutputEnabled, bool vrMode)
    : ZvDialog(parent)
    , project(project)
    , generateOutputEnabled(generateOutputEnabled)
    , vrMode(vrMode)
{
    setWindowTitle(tr("Skin Editor"));
    if (vrMode)
        resize(800, 600);
}

void DialogSkin2::loadFile(QString path, QString name, bool useName) { currentSkinFile = useName ? name : path; }

void DialogSkin2::addProjectProperties() {}
