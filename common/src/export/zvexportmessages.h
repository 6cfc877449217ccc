#pragma once

#include <QString>

#include <functional>

// Messages of the export library that the user should see (template errors, a
// template's alert). The application installs a handler that shows message boxes;
// without one (batch runs) they go to the log.
class ZvExportMessages
{
public:
    enum class Kind { Information, Warning };
    using Handler = std::function<void(Kind kind, const QString &title, const QString &text)>;

    static void setHandler(Handler handler); // an empty handler removes it
    static void show(Kind kind, const QString &title, const QString &text);
    // Whether a handler shows the messages (false in batch runs).
    static bool hasHandler();
    // While the application ends nobody answers a box: messages go to the log, and no run waits
    // for one. Tests set it back.
    static void setEnding(bool ending);
};
