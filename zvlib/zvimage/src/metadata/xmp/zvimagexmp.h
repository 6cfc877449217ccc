#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

class ZvImageMetadata;

// XMP codec of one metadata record. Decoding and encoding keep no state here:
// each call parses into its own toolkit object. Safe on several threads at once.
class ZvImageXmp
{
public:
    ZvImageXmp();
    ~ZvImageXmp();

    // Fills the record from a packet; false when the toolkit rejects it.
    bool decode(const QByteArray &packet, ZvImageMetadata *metadata);
    // The packet built on base (empty: a fresh packet); empty after a toolkit error.
    QByteArray encode(const QByteArray &base, const ZvImageMetadata *metadata);

    static double decodeGps(const QString &text, bool *ok);
    static double decodeFract(const QString &text, bool *ok);
    static QString formatGps(double value, bool latitude);

    // Operations on document only.
    void removeXmpMeta();
    QString getPropertyValue(const QString &name) const;
    void removePacketPI();
    void addPacketPI();

    QDomDocument document;

    static const char *const gpanoNamespace;
};
