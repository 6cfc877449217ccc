#pragma once

#include <QDialog>
#include <QLabel>
#include <QStringList>

class ZvObjectProject;

// Holds the place of the project window's skin editor until the editor window lands: it
// answers the calls the window makes, remembers the skins it was asked to load and says what
// is coming.
class SkinEditorStandIn : public QDialog
{
    Q_OBJECT
public:
    SkinEditorStandIn(QWidget *parent, ZvObjectProject *project, bool mode1, bool mode2);

    bool checkModifiedSave() { return true; }
    void loadFile(const QString &path, const QString &name, bool asTemplate);

    QStringList loadedFiles;
    ZvObjectProject *project = nullptr;

private:
    void updateText();

    QLabel *m_text = nullptr;
};
