#pragma once

#include "config/zvconfignode.h"

// Element "html" of an output item: the page made from a template after the player output.
class RdvConfigObjectOutputHtml : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(QString filename READ filename WRITE setFilename)
    Q_PROPERTY(QString htmlTemplate READ htmlTemplate WRITE setHtmlTemplate)
public:
    explicit RdvConfigObjectOutputHtml(QDomNode node);

    bool enabled() const;
    void setEnabled(bool value);
    QString filename() const;
    void setFilename(const QString &value);
    QString htmlTemplate() const;
    void setHtmlTemplate(const QString &value);

    // The template's form values by parameter name, read and written as a whole.
    QVariantMap templateValues() const;
    void setTemplateValues(const QVariantMap &values);
};
