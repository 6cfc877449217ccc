#pragma once

#include <QSharedPointer>
#include <QString>

#include "system/zvresult.h"

class RdvConfigObjectOutputItem;
class ZvObjectProject;

// Keeps an output off the files its project reads: the pictures, the project file, the skins,
// the page templates, the assets and the included texts. A project built from an earlier
// output's views names the files that output would write again.
namespace ZvOutputSources {

// Fails, naming the output and the first such file, when the output would write over one of
// them (with packageFile: into that package instead of its page), or would write its views,
// tiles or skin pictures into the folder of a picture. Looks at the disk only.
ZvResult<> check(const QSharedPointer<ZvObjectProject> &project, RdvConfigObjectOutputItem *item,
                 const QString &packageFile = QString());

} // namespace ZvOutputSources
