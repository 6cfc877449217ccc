#include "skineditor/window/dialogskin2.h"

DialogSkin2::DialogSkin2(QWidget *parent, QSharedPointer<ZvProject> project, bool generateOutputEnabled, bool vrMode)
    : ZvSkinEditorWindowBase(parent, project, generateOutputEnabled, vrMode)
{
    setWindowTitle(tr("Skin Editor"));
    if (vrMode)
        resize(800, 600);
}

void DialogSkin2::loadFile(QString path, QString name, bool useName) { currentSkinFile = useName ? name : path; }

void DialogSkin2::addProjectProperties() {}
