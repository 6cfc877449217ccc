#pragma once

#include <QDir>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include "system/zvresult.h"

class QDomDocument;
class QDomNode;

// The user's output templates: one file "<name>.zvt" each in the templates folder, holding
// the settings element of an HTML5 output.
class ZvOutputTemplates
{
public:
    explicit ZvOutputTemplates(QDir folder);

    // The templates' names, sorted by name with case ignored.
    QStringList names() const;
    QString path(const QString &name) const;
    bool contains(const QString &name) const;
    // Letters, digits and '_' only.
    static bool validName(const QString &name);

    // Writes settings as the template name; a failed write keeps an older file. replacing: the
    // user chose a template to overwrite (the error speaks of opening it).
    ZvResult<> save(const QString &name, const QDomNode &settings, bool replacing) const;
    ZvResult<> remove(const QString &name) const;
    // The template's settings element, imported into document.
    ZvResult<QDomElement> load(const QString &name, QDomDocument &document) const;

private:
    QDir m_folder;
};
