#pragma once

#include <QString>

// A streaming pass over "skin.xml" before the document is built: refuses
// nesting deeper than maxDepth, so no hostile file makes a deep tree.
namespace SkinXmlGuard {

// Room for a thousand levels of skin elements and the tags inside the deepest.
constexpr int maxDepth = 1024;
// Clipboard texts hold a block or a list, never a tree of elements.
constexpr int clipboardMaxDepth = 256;

// False with a message and its place when the text nests too deeply.
// Other XML errors are left to the parser, which reports them the same way.
bool check(const QString &text, QString *error, int *line, int *column);
bool check(const QString &text, int depthLimit, QString *error, int *line, int *column);
// The message of a refusal at that limit.
QString depthError(int depthLimit);

} // namespace SkinXmlGuard
