/*
 * Reads and writes the descriptive texts of a project item, and builds a child node for its custom
 * properties. The texts are independent strings under their own keys and read as a null QString
 * when not stored. Custom properties are kept apart in the "customprops" child, so they do not
 * share keys with the fixed texts.
 */
#include "project/config/rdvconfigobjectuserdata.h"

#include "config/zvconfigcustompropsvalues.h"
#include "project/config/rdvconfigchild_p.h"

RdvConfigObjectUserdata::RdvConfigObjectUserdata(QDomNode node)
    : ZvConfigNode(node)
{
    // Built once, here: unlike the transform nodes, this class does not override createCfgChilds
    // or deleteCfgChilds.
    customProps = rdvBuildChild<ZvConfigCustomPropsValues>(this, "customprops");
}

// A null QString also counts as empty, so callers can test isEmpty for a missing title.
QString RdvConfigObjectUserdata::title() const { return readValueString("title", QString()); }
void RdvConfigObjectUserdata::setTitle(const QString &value) { writeValueString("title", value); }

QString RdvConfigObjectUserdata::description() const { return readValueString("description", QString()); }
void RdvConfigObjectUserdata::setDescription(const QString &value) { writeValueString("description", value); }

QString RdvConfigObjectUserdata::author() const { return readValueString("author", QString()); }
void RdvConfigObjectUserdata::setAuthor(const QString &value) { writeValueString("author", value); }

// Kept as plain text. Nothing here parses the date or checks its format, so it comes back as it
// was entered.
QString RdvConfigObjectUserdata::dateTime() const { return readValueString("datetime", QString()); }
void RdvConfigObjectUserdata::setDateTime(const QString &value) { writeValueString("datetime", value); }

QString RdvConfigObjectUserdata::copyright() const { return readValueString("copyright", QString()); }
void RdvConfigObjectUserdata::setCopyright(const QString &value) { writeValueString("copyright", value); }

QString RdvConfigObjectUserdata::source() const { return readValueString("source", QString()); }
void RdvConfigObjectUserdata::setSource(const QString &value) { writeValueString("source", value); }

QString RdvConfigObjectUserdata::information() const { return readValueString("information", QString()); }
void RdvConfigObjectUserdata::setInformation(const QString &value) { writeValueString("information", value); }

QString RdvConfigObjectUserdata::comment() const { return readValueString("comment", QString()); }
void RdvConfigObjectUserdata::setComment(const QString &value) { writeValueString("comment", value); }
