#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class ZvConfigCustomProperty;
class ZvConfigCustomPropsValues;

// What the output helpers read of a project beyond the project base; the object
// project implements it. A project without it gets no translations and no custom
// properties in its output.
class ZvOutputProjectData
{
public:
    virtual ~ZvOutputProjectData() = default;

    // The project language setting (its own default applied), e.g. "en" or "de-CH".
    virtual QString outputLanguage() const = 0;
    // The translation folder as stored ("translations" by default), before expansion.
    virtual QString outputTranslationsPath() const = 0;
    // "translationsavailable", "translationsnames" or "translationsenabled": catalogue
    // file name (and "Project") to its value.
    virtual QMap<QString, QVariant> outputTranslationsMap(const QByteArray &key) const = 0;
    // Custom-property definitions in the order of definition.
    virtual QList<ZvConfigCustomProperty *> outputCustomProperties() const = 0;
    // The user data's stored custom-property values; may be null.
    virtual ZvConfigCustomPropsValues *outputUserdataCustomProps() const = 0;
};
