#pragma once

#include "skineditor/controller/skinundotypes.h"

class SkinElement;

// A full copy of element made with the copy constructor of its own kind: every value and
// its own pictures, while its child, action, modifier and logic-block lists share the
// element's objects.
SkinElementSPtr copySkinElement(const SkinElement &element);
// Assigns source to target with the assignment of target's own kind; both must be of one kind.
// Returns false (and changes nothing) when they are not.
bool assignSkinElement(SkinElement &target, const SkinElement &source);
