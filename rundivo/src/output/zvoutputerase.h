#pragma once

#include <QFileInfo>
#include <QString>

#include <functional>

#include "system/zvresult.h"

class ZvObjectProject;

// The rules by which an output folder's content is erased, for the Output dock's Erase button.
namespace ZvOutputErase {

// The folder to erase for a folder as the dock shows it (typed or chosen, either separator),
// expanded as an output's folder is and spelled as its volume lists it; an error naming the rule
// when the folder may not be erased: the root of the file system; a folder that is or holds what
// the project reads (the project folder, the project file, a picture, a skin, an asset, the
// translations, a hotspot's medium); the home folder, its parents and the standard places of the
// user's files. Folders are compared by identity and as their volume compares names, so another
// spelling, a link or a bind mount of one is the same folder.
ZvResult<QString> target(const ZvObjectProject &project, const QString &shownFolder);
// Whether folder (as target gives it) lies outside the project folder, by the same comparison.
bool outsideProject(const ZvObjectProject &project, const QString &folder);
// Removes every entry of folder (hidden and system entries too; a link itself, never what it
// points to) by name, folders first; stops at the first entry that stays. A folder that is not
// there has nothing to erase.
ZvResult<> eraseContent(const QString &folder);

// Removes one entry of an output folder; tests make it fail.
using EntryRemover = std::function<bool(const QFileInfo &entry)>;
void setEntryRemoverForTesting(EntryRemover remover);

} // namespace ZvOutputErase
