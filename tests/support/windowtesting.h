#pragma once

#include "support/apptesting.h"
#include "support/seamtesting.h"

#include "app/gui/zvapplication.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "commonwidgets/zvmodalseam.h"
#include "project/model/zvobjectproject.h"
#include "startup/objectshortcuts.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QObject>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

class TestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    // Counted, never online.
    void automaticUpdateCheck() override { ++automaticChecks; }
    int automaticChecks = 0;
};

// With the project window's shortcut table, registered once the settings are in test mode
// (setupShortcuts), and a count of the manual update checks asked for.
class ShortcutTestApplication : public TestApplication
{
public:
    using TestApplication::TestApplication;
    ZvGlobalShortcuts *globalShortcuts() override { return registry.get(); }
    void versionCheckManual() override { ++manualChecks; }
    void setupShortcuts()
    {
        registry = std::make_unique<ZvGlobalShortcuts>();
        registerShortcuts(registry.get());
    }

    std::unique_ptr<ZvGlobalShortcuts> registry;
    int manualChecks = 0;
};

// A project file with the given grid, written from the built-in project.
inline bool writeGridProject(const QString &path, int columns, int rows, int states)
{
    ZvObjectProject project;
    if (!project.load(QStringLiteral(":/resources/new_project.rdvx"), {}))
        return false;
    project.init(columns, rows, states, 1);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return project.saveConfigAs(path).ok();
}
