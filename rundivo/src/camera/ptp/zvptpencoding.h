#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Little-endian readers of PTP data sets. Missing bytes read as all ones; nothing reads past
// the end of the array.
quint64 zvBaUint64(const QByteArray &ba, int pos);
quint32 zvBaUint32(const QByteArray &ba, int pos);
quint16 zvBaUint16(const QByteArray &ba, int pos);
quint8 zvBaUint8(const QByteArray &ba, int pos);

// A PTP string: a count of UTF-16 units with the terminating null, then the units.
QString zvReadPtpString(const QByteArray &ba, int *pos);
// At most 254 units fit the one-byte count; a longer text is cut there.
QByteArray zvPtpString(const QString &s);

// The width of a PTP data type; 512 for strings (the largest one), 0 for what is not read.
int ptpTypeLength(quint16 type);
QVariant zvReadPtpVariant(quint16 type, const QByteArray &ba, int *pos);
