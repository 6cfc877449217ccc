#pragma once

#include <QString>

// One custom-property value of a hotspot; tied to its definition by the name.
struct ZvCustomPropValue
{
    QString variableName;
    QString propValue;
};
