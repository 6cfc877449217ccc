#pragma once

#include <QString>

// Where a run without XDG_RUNTIME_DIR (su, ssh, cron) keeps its sockets: a folder of the user's
// own under the temporary folder, that only the user may enter (0700), named in the environment
// before Qt looks for one, so that Qt has nothing to warn of.
namespace RundivoRuntimeFolder {

// Leaves a set XDG_RUNTIME_DIR alone. Otherwise "rundivo-runtime-<uid>" in base (the temporary
// folder when empty), made or taken when it is a directory of this user (its mode set to 0700),
// else a fresh folder of a unique name. The folder named, empty when none could be made.
QString ensure(const QString &base = QString());

} // namespace RundivoRuntimeFolder
