#pragma once

#include "project/model/zvundoproperties.h"

// The steps the element commands share.
namespace ElementUndo {
// Index of the entry that is this very element, -1 when it is not in the list.
int indexOf(const ZvObjectProject &project, const ZvObjectElement *element);
bool isMask(const ZvObjectElement *element);
// Copies every field of source into target when both are of the same kind.
void assign(ZvObjectElement *target, const ZvObjectElement *source);
} // namespace ElementUndo
