#pragma once

#include <QSharedPointer>
#include <QStringList>

class JavaScriptSkinBase;
class SkinElementLogicBlock;
class SkinVariable;

// Logic blocks of skin variables: one function per variable that sets its value (or the custom
// property of the current hotspot) from the expressions that hold, bound to the block's events.
// The root scope writes the variables of every property type but "hotspot"; a hotspot
// template's scope those of type "hotspot".

void addVariableLogicBlocks(JavaScriptSkinBase *scope);
void writeVariableLogicBlock(JavaScriptSkinBase *scope, const SkinVariable &variable);
void bindVariableLogicBlock(JavaScriptSkinBase *scope, const SkinElementLogicBlock &block, const QStringList &body);
