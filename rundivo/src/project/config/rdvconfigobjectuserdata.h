/*
 * Interface to user data, with fixed texts as properties and custom properties behind a pointer.
 * The custom properties are not a Q_PROPERTY, so code that walks the meta-object's properties has
 * to handle them separately.
 */
#pragma once

#include "config/zvconfignode.h"

class ZvConfigCustomPropsValues;

// Element "userdata": the eight user-data texts and the custom-property values.
class RdvConfigObjectUserdata : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(QString author READ author WRITE setAuthor)
    Q_PROPERTY(QString dateTime READ dateTime WRITE setDateTime)
    Q_PROPERTY(QString copyright READ copyright WRITE setCopyright)
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(QString information READ information WRITE setInformation)
    Q_PROPERTY(QString comment READ comment WRITE setComment)
public:
    explicit RdvConfigObjectUserdata(QDomNode node);

    QString title() const;
    void setTitle(const QString &value);
    QString description() const;
    void setDescription(const QString &value);
    QString author() const;
    void setAuthor(const QString &value);
    // A string and not a QDateTime, so sorting or comparing it works on the text.
    QString dateTime() const;
    void setDateTime(const QString &value);
    QString copyright() const;
    void setCopyright(const QString &value);
    QString source() const;
    void setSource(const QString &value);
    QString information() const;
    void setInformation(const QString &value);
    QString comment() const;
    void setComment(const QString &value);

    // Set in the constructor. ZvConfigCustomPropsValues is only forward-declared here, so code
    // that uses the pointer needs its full header.
    ZvConfigCustomPropsValues *customProps = nullptr;
};
