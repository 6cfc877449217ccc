#pragma once

// An update check: reads the release feed and tells the user about a newer build.
class AutoUpdater
{
public:
    virtual ~AutoUpdater();
    virtual void checkForUpdates() = 0;

    // The user asked for this check: every outcome is reported. An automatic check stays
    // silent unless there is an update.
    bool interactive = true;
};
