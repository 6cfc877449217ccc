/*
 * Gives access to the settings for the generated page: whether it is made, its target file, its
 * template and the template's values.
 */
#include "project/config/rdvconfigobjectoutputhtml.h"

RdvConfigObjectOutputHtml::RdvConfigObjectOutputHtml(QDomNode node)
    : ZvConfigNode(node)
{
}

// Returns a map by value, so edits to it take effect only after it is passed to setTemplateValues.
QVariantMap RdvConfigObjectOutputHtml::templateValues() const { return readValueMap("values"); }

void RdvConfigObjectOutputHtml::setTemplateValues(const QVariantMap &values) { writeValueMap("values", values); }

bool RdvConfigObjectOutputHtml::enabled() const { return readValueInteger("enabled", 1) != 0; }
void RdvConfigObjectOutputHtml::setEnabled(bool value) { writeValueInteger("enabled", value ? 1 : 0); }

QString RdvConfigObjectOutputHtml::filename() const
{
    return readValueString("filename", QStringLiteral("output/index.html"));
}
void RdvConfigObjectOutputHtml::setFilename(const QString &value) { writeValueString("filename", value); }

// The stored name is "template", a C++ keyword that cannot name the accessor.
QString RdvConfigObjectOutputHtml::htmlTemplate() const
{
    return readValueString("template", QStringLiteral("normal.zvt"));
}
void RdvConfigObjectOutputHtml::setHtmlTemplate(const QString &value) { writeValueString("template", value); }
