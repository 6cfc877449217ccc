/*
 * Reads and writes the type, source, factor and offset of one modifier as a record; loading and
 * saving mirror each other, and kept carries what the reader does not know from one to the other.
 */
#include "skin/actions/skinelementmodifier.h"

#include "config/klvconfigskinelementmodifier.h"
#include "skin/skinelement.h"
#include "skin/skinnumbers.h"

SkinElementModifier::SkinElementModifier(QSharedPointer<SkinElement> element)
    : element(element)
{
}

void SkinElementModifier::loadCfg(KlvConfigSkinElementModifier *node, bool keepUnknown)
{
    // Created before the first read, since kept is filled from it once all the reads are done.
    SkinKeptXml::Reading reading(node, keepUnknown);
    type = node->type();
    source = node->source();
    factor = float(SkinNumbers::readFloat(*node, "factor", 1.0));
    offset = float(SkinNumbers::readFloat(*node, "offset", 0.0));
    reading.keepInto(&kept);
}

void SkinElementModifier::saveCfg(KlvConfigSkinElementModifier *node) const
{
    node->setType(type);
    node->setSource(source);
    node->writeValueFloat("offset", double(offset));
    node->writeValueFloat("factor", double(factor));
    kept.restoreInto(node);
}
