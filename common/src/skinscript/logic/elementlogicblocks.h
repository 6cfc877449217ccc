#pragma once

#include "config/zvlogicvocabulary.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
class SkinElement;
class SkinElementLogicBlock;

struct ElementLogicPropertyName
{
    SkinElementLogicProperty property;
    const char *word;
};
// The element properties that take logic blocks, in processing order, and the word their script
// names carry.
const QList<ElementLogicPropertyName> &elementLogicProperties();

// The logic blocks of one element: one function per property that has a block, which evaluates
// the block's expressions and applies the chosen value only when the outcome changes; run at
// start-up and bound to the events and element handlers after which its conditions may differ.

void addElementLogicBlocks(JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &element);
// The CSS transition text of all the element's blocks.
QString elementLogicTransition(const SkinElement &element);
// The body of one block's function, handed to the scope's appendElementLogicBlockCodeToEvent.
void writeElementLogicBlock(JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &element,
                            const QSharedPointer<SkinElementLogicBlock> &block, const QString &nameWord,
                            const QString &transition);
void bindElementLogicBlock(JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &element,
                           const SkinElementLogicBlock &block, const QStringList &body);
// Start values of the blocks' state properties on the element node.
QStringList initialLogicStates(const SkinElement &element);
