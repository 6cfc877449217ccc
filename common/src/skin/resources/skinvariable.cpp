#include "skin/resources/skinvariable.h"

#include "config/klvconfigskinvariable.h"
#include "skin/logic/skinelementlogicblock.h"

SkinVariable::SkinVariable() = default;

void SkinVariable::save(KlvConfigSkinVariable *node) const
{
    node->setName(name);
    node->setType(type);
    node->setInitValue(initValue);
    node->setDescription(description);
    node->setPropertyType(propertyType);
    node->setExpose(expose);
    if (logicBlock) {
        if (!node->logicBlock)
            node->addLogicBlock();
        logicBlock->saveCfg(node->logicBlock);
    } else if (node->logicBlock) {
        node->removeLogicBlock();
    }
    kept.restoreInto(node);
}

void SkinVariable::load(KlvConfigSkinVariable *node, bool keepUnknown)
{
    SkinKeptXml::Reading reading(node, keepUnknown);
    name = node->name();
    type = node->type();
    initValue = node->initValue();
    description = node->description();
    propertyType = node->propertyType();
    expose = node->expose();
    if (node->logicBlock) {
        if (!logicBlock)
            logicBlock.reset(new SkinElementLogicBlock(this));
        logicBlock->loadCfg(node->logicBlock, keepUnknown);
    }
    reading.keepInto(&kept, { QStringLiteral("logicblock") });
}
