#include "project/config/rdvconfigobjectinput.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjectinputimages.h"

RdvConfigObjectInput::RdvConfigObjectInput(QDomNode node)
    : ZvConfigNode(node)
{
    images = rdvBuildChild<RdvConfigObjectInputImages>(this, "images");
}

int RdvConfigObjectInput::columns() const { return readValueInteger("columns", 12); }
void RdvConfigObjectInput::setColumns(int value) { writeValueInteger("columns", value); }

int RdvConfigObjectInput::rows() const { return readValueInteger("rows", 1); }
void RdvConfigObjectInput::setRows(int value) { writeValueInteger("rows", value); }

int RdvConfigObjectInput::states() const { return readValueInteger("states", 1); }
void RdvConfigObjectInput::setStates(int value) { writeValueInteger("states", value); }

int RdvConfigObjectInput::animations() const { return readValueInteger("animations", 1); }
void RdvConfigObjectInput::setAnimations(int value) { writeValueInteger("animations", value); }

ObjectInputType RdvConfigObjectInput::inputType() const
{
    return zvMapValue(objectInputTypeMap, readValueString("type", QStringLiteral("images")), InputTypeImages);
}
void RdvConfigObjectInput::setInputType(ObjectInputType value)
{
    writeValueString("type", zvMapText(objectInputTypeMap, value));
}

QString RdvConfigObjectInput::sequencePattern() const
{
    return readValueString("sequencepattern", QStringLiteral("'image_'+ (row) + '_' + (column) + '.jpg'"));
}
void RdvConfigObjectInput::setSequencePattern(const QString &value) { writeValueString("sequencepattern", value); }

QString RdvConfigObjectInput::modelFilename() const { return readValueString("modelfilename", QString()); }
void RdvConfigObjectInput::setModelFilename(const QString &value) { writeValueString("modelfilename", value); }
