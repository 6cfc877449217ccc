#pragma once

class DlgObjectMainWindow;
class QWidget;
class RundivoApplication;
struct RundivoCommandLine;

// What a window start does with the command line once the application object exists.
class RundivoStartup
{
public:
    // Opens the first project window with the first file, or takes the main window a
    // desktop file-open made meanwhile; the template goes into the window while its
    // project is new. A skin named opens its editor in front. Returns the window.
    static DlgObjectMainWindow *openFirstWindow(RundivoApplication *application, const RundivoCommandLine &line);
    // Once the first window shows: offers the skin editor backups and the project recovery
    // copies that a run which ended without closing its windows left, once per run, in front
    // of the window on top.
    static void offerSkinRecovery(DlgObjectMainWindow *window);
    // The recovery copies of window's project file, once it has been opened there.
    static void offerProjectRecovery(DlgObjectMainWindow *window);
    // With "quitlastwindow" absent or true, closing the last window ends the run.
    static void applyQuitRule(RundivoApplication *application);
    // The skin editor in front, else window.
    static QWidget *frontWindow(DlgObjectMainWindow *window);
};
