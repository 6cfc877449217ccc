/*
 * Maps the two texts of one custom-property value to the child elements variablename and
 * propvalue; a missing element reads as an empty string.
 */
#include "config/zvconfigcustompropvalue.h"

ZvConfigCustomPropValue::ZvConfigCustomPropValue(QDomNode node)
    : ZvConfigNode(node)
{
}

QString ZvConfigCustomPropValue::variableName() const { return readValueString("variablename", QString()); }

void ZvConfigCustomPropValue::setVariableName(const QString &value) { writeValueString("variablename", value); }

QString ZvConfigCustomPropValue::propValue() const { return readValueString("propvalue", QString()); }

void ZvConfigCustomPropValue::setPropValue(const QString &value) { writeValueString("propvalue", value); }
