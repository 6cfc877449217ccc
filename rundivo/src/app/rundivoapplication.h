#ifndef RUNDIVOAPPLICATION_H
#define RUNDIVOAPPLICATION_H

#include "app/gui/zvapplication.h"
#include "app/shortcuts/zvglobalshortcuts.h"

#include <QList>
#include <QPointer>

// The product's application object: names the application, sets up theme, language and
// the wheel filter, checks the image cache and installs the built-in resources.
class RundivoApplication : public ZvApplication
{
    Q_OBJECT
public:
    // batch: no window will open, so start-up problems go to standard error, not to boxes.
    RundivoApplication(int &argc, char **argv, bool batch = false);
    ~RundivoApplication() override;

    QWidget *mainAppWindow() override;
    QString getAppcastUrl() override;
    QString zvCommitString() override;
    QString zvBuildRevision() override;
    ZvGlobalShortcuts *globalShortcuts() override { return &shortcuts; }

    bool isBatch() const { return m_batch; }

public slots:
    void removeWindow(QObject *window);
    void installSkinsTemplates();
    void clearMainWindow();
    // Registers the tables once; later calls take up the stored keys again.
    void setupShortcuts();

private:
    void testImageCache();

    // First member: it exists before anything asks for a key, and writes the stored keys when
    // the application object goes at the end of main.
    ZvGlobalShortcuts shortcuts;

    QList<QObject *> windowList;
    QPointer<QWidget> mainWindow;
    bool m_batch = false;
};

// "Rundivo 4.0beta": the product's name with its version.
QString getAppNameVersion();

extern RundivoApplication *app;

#endif // RUNDIVOAPPLICATION_H
