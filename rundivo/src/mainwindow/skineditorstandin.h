#ifndef SKINEDITORSTANDIN_H
#define SKINEDITORSTANDIN_H

#include <QDialog>
#include <QStringList>

class ZvObjectProject;

// Holds the place of the project window's skin editor until the editor window lands: it
// answers the calls the window makes and remembers the skins it was asked to load.
class SkinEditorStandIn : public QDialog
{
    Q_OBJECT
public:
    SkinEditorStandIn(QWidget *parent, ZvObjectProject *project, bool mode1, bool mode2);

    bool checkModifiedSave() { return true; }
    void loadFile(const QString &path, const QString &name, bool asTemplate);

    QStringList loadedFiles;
    ZvObjectProject *project = nullptr;
};

#endif // SKINEDITORSTANDIN_H
