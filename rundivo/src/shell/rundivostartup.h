#pragma once

class DlgObjectMainWindow;
class RundivoApplication;
struct RundivoCommandLine;

// What a window start does with the command line once the application object exists.
class RundivoStartup
{
public:
    // Opens the first project window with the first file, or takes the main window a
    // desktop file-open made meanwhile; the template goes into the window while its
    // project is new. Returns the window.
    static DlgObjectMainWindow *openFirstWindow(RundivoApplication *application, const RundivoCommandLine &line);
    // Once the first window shows: offers the skin editor backups that a run which ended
    // without closing its editors left, once per run.
    static void offerSkinRecovery(DlgObjectMainWindow *window);
    // With "quitlastwindow" absent or true, closing the last window ends the run.
    static void applyQuitRule(RundivoApplication *application);
};
