#pragma once

#include <QString>

#include <functional>

// A page template is a script. One that comes from outside the templates folder
// (a project can name one in its own folder) runs its sender's code, so it runs
// only after the user agreed to that template, once: the agreement is kept for
// the template's path and content, and a changed file is asked about again.
class ZvTemplateConsent
{
public:
    // Asks the user whether the template at the path may run; true to run it.
    using Handler = std::function<bool(const QString &templatePath)>;
    static void setHandler(Handler handler); // an empty handler removes it

    // Batch runs, with their command-line switch: every template may run.
    static void setTrustAll(bool on);

    // Whether the template may run: a built-in one or one below the templates
    // folder always; another once the user agreed. Without a handler (batch runs)
    // such a template is refused unless trustAll is set.
    static bool mayRun(const QString &templatePath);
    static bool comesWithTheApplication(const QString &templatePath);
    // Forgets every agreement (tests).
    static void forgetAll();
};
