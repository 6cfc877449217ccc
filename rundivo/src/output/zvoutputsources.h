#pragma once

#include <QSharedPointer>
#include <QString>

#include <memory>

#include "system/zvresult.h"

class RdvConfigObjectOutputItem;
class ZvObjectProject;
class ZvWriteGuard;

namespace ZvOutputPaths {
struct Resolved;
}

// Keeps an output off the files its project reads: the pictures, the project file, the skins
// with their translations and the texts they include, the page templates, the assets, the
// included texts, the translation catalogues and the hotspots' media with their translations. A
// project built from an earlier output's views names the files that output would write again.
// Files are known by their identity where they exist, so a second name of one (a link, another
// spelling on a volume that folds case) is the same file; by name, compared as their folder
// compares names, where they do not.
namespace ZvOutputSources {

// Fails, naming the output and the first such file, when the output would write over one of
// them (with packageFile: into that package instead of its page), or would write its views,
// tiles or skin pictures into the folder of a picture. Else answers the guard the export
// holds over its writes (see ZvWriteGuard): it refuses, naming the output and the file, any
// write that would still meet one of them or a file the run copied from. Looks at the disk only.
ZvResult<std::shared_ptr<ZvWriteGuard>> check(const QSharedPointer<ZvObjectProject> &project,
                                              RdvConfigObjectOutputItem *item, const ZvOutputPaths::Resolved &paths,
                                              const QString &packageFile = QString());

} // namespace ZvOutputSources
