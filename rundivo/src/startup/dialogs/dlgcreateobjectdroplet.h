#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class ZvObjectProject;

// Builds a droplet: a folder holding the project as a template, a shell launcher that runs batch
// generation once per item given to it, its icon and a desktop launcher that items are dropped on.
class DlgCreateObjectDroplet : public QDialog
{
    Q_OBJECT
public:
    DlgCreateObjectDroplet(ZvObjectProject *project, QWidget *parent);

    // The options of the ticked boxes, each followed by a blank; "--foreground " comes first.
    QString getCmdArguments() const;

    // The program a droplet runs: the running executable unless a test names another.
    static QString programPath();
    static void setProgramPathForTesting(const QString &path);
    // The droplet's shell launcher: runs program with options, -x, -t, the template beside it and
    // each item in turn, or with the template alone when given no items.
    static QString launcherScript(const QString &program, const QString &options);

public slots:
    void createDroplet();

private:
    // Builds the droplet beside target and moves it there; the failure's message, empty on success.
    QString buildDroplet(const QString &target);
    void showError(const QString &text);

    ZvObjectProject *m_project = nullptr;
    QCheckBox *askProcess = nullptr;
    QCheckBox *askViewingParameters = nullptr;
    QCheckBox *askUserData = nullptr;
    QCheckBox *createProjectFile = nullptr;
    QCheckBox *noOutput = nullptr;
    QCheckBox *foreground = nullptr;
};
