#pragma once

#include "widgets/zvdialog.h"

#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class ZvProject;

// The skin editor window of a project. For now a dialog that records which skin it holds;
// the editor itself comes later under the same names.
class DialogSkin2 : public ZvDialog
{
    Q_OBJECT
public:
    DialogSkin2(QWidget *parent, QSharedPointer<ZvProject> project, bool generateOutputEnabled, bool vrMode);

    // Takes the skin file; the current skin file becomes the path (the name when useName is set).
    void loadFile(QString path, QString name, bool useName);
    // Adds the project's custom properties that the skin lacks as skin variables.
    void addProjectProperties();

    QString currentSkinFile; // the file loaded or last saved
    QString projectFileName; // set by whoever opens the editor
    QWeakPointer<ZvProject> project;
    bool generateOutputEnabled = true;
    bool vrMode = false;

signals:
    void signalNewWindow(bool newWindow);
    void generateOutput();
    void signalSkinChanged();
};
