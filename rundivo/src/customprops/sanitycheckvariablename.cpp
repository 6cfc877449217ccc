/*
 * Checks the name of a custom property and tells the user in a modal box why it is refused. The
 * pattern test stands apart so that it can also run silently.
 */
#include "customprops/sanitycheckvariablename.h"

#include "commonwidgets/zvmodalseam.h"
#include "project/config/rdvconfigobject.h"
#include "project/model/zvobjectproject.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

// The result is always false, so a failed check can warn and return in one statement.
bool warn(const char *text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("Check Variable Name", "Warning"),
                    QCoreApplication::translate("Check Variable Name", text), QMessageBox::Ok);
    ZvModalSeam::exec(&box);
    return false;
}

} // namespace

bool isValidVariableName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_]+$"));
    return pattern.match(name).hasMatch();
}

bool sanityCheckVariableName(ZvObjectProjectSPtr project, const QString &name, bool checkUnique)
{
    // Tested first because the pattern also refuses an empty name, which would then get the
    // message about characters.
    if (name.isEmpty())
        return warn(QT_TRANSLATE_NOOP("Check Variable Name", "The variable name must not be empty!"));
    if (!isValidVariableName(name))
        return warn(QT_TRANSLATE_NOOP("Check Variable Name", "Variable names may only contain letters, digits and _."));
    // Without a project or its config there is nothing to compare with, and the name passes.
    if (checkUnique && project && project->config && project->config->findCustomProperty(name))
        return warn(
            QT_TRANSLATE_NOOP("Check Variable Name",
                              "The variable name is already used in this project.\nVariable names must be unique."));
    return true;
}
