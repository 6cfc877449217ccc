#pragma once

// Assembles small EXIF (TIFF-structured) blocks for the metadata tests.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtEndian>

#include <algorithm>

class ExifBuilder
{
public:
    explicit ExifBuilder(bool little)
        : little(little)
    {
        addIfd();
    }

    int addIfd()
    {
        ifds.append(Ifd());
        return ifds.size() - 1;
    }

    QByteArray u16(quint16 v) const
    {
        char b[2];
        little ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        return QByteArray(b, 2);
    }
    QByteArray u32(quint32 v) const
    {
        char b[4];
        little ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        return QByteArray(b, 4);
    }

    void raw(int ifd, quint16 tag, quint16 type, quint32 count, const QByteArray &value)
    {
        Entry e;
        e.tag = tag;
        e.type = type;
        e.count = count;
        e.value = value;
        ifds[ifd].entries.append(e);
    }
    void ascii(int ifd, quint16 tag, const QByteArray &text)
    {
        raw(ifd, tag, 2, quint32(text.size() + 1), text + '\0');
    }
    void byte(int ifd, quint16 tag, quint8 v) { raw(ifd, tag, 1, 1, QByteArray(1, char(v))); }
    void shortValue(int ifd, quint16 tag, quint16 v) { raw(ifd, tag, 3, 1, u16(v)); }
    void longValue(int ifd, quint16 tag, quint32 v) { raw(ifd, tag, 4, 1, u32(v)); }
    void rationals(int ifd, quint16 tag, const QList<QPair<quint32, quint32>> &values, quint16 type = 5)
    {
        QByteArray b;
        for (const auto &r : values)
            b += u32(r.first) + u32(r.second);
        raw(ifd, tag, type, quint32(values.size()), b);
    }
    // A Long entry whose value is the offset of another directory.
    void pointer(int ifd, quint16 tag, int target)
    {
        raw(ifd, tag, 4, 1, QByteArray()), ifds[ifd].entries.last().target = target;
    }
    // A maker note of the given name, 3 NUL bytes and the target directory.
    void makerNote(int ifd, int target, const QByteArray &prefix = QByteArray("Ricoh\0\0\0", 8))
    {
        raw(ifd, 37500, 7, 0, prefix);
        ifds[ifd].entries.last().embedded = target;
        ifds[target].embeddedIn = true;
    }
    void next(int ifd, int target) { ifds[ifd].next = target; }
    void thumbnail(int ifd, const QByteArray &jpeg)
    {
        raw(ifd, 513, 4, 1, QByteArray());
        ifds[ifd].entries.last().blob = jpeg;
        longValue(ifd, 514, quint32(jpeg.size()));
    }

    QByteArray build()
    {
        for (Ifd &d : ifds)
            std::stable_sort(d.entries.begin(), d.entries.end(),
                             [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
        // Pass 1 places everything, pass 2 writes with the offsets known.
        for (int pass = 0; pass < 2; ++pass) {
            out = QByteArray(little ? "II" : "MM") + u16(42) + u32(8);
            for (int i = 0; i < ifds.size(); ++i) {
                if (!ifds[i].embeddedIn)
                    writeIfd(i);
            }
        }
        return out;
    }

private:
    struct Entry
    {
        quint16 tag = 0, type = 0;
        quint32 count = 0;
        QByteArray value;
        int target = -1, embedded = -1;
        QByteArray blob;
    };
    struct Ifd
    {
        QList<Entry> entries;
        int next = -1;
        bool embeddedIn = false;
        quint32 pos = 0;
    };

    void writeIfd(int i)
    {
        Ifd &d = ifds[i];
        d.pos = quint32(out.size());
        const int n = d.entries.size();
        const int entriesAt = out.size() + 2;
        out += u16(quint16(n));
        out += QByteArray(12 * n + 4, '\0');
        for (int k = 0; k < n; ++k) {
            Entry &e = d.entries[k];
            QByteArray field;
            if (e.target >= 0) {
                field = u32(ifds[e.target].pos);
            } else if (!e.blob.isEmpty()) {
                field = u32(quint32(out.size()));
                out += e.blob;
            } else if (e.embedded >= 0) {
                const int start = out.size();
                field = u32(quint32(start));
                out += e.value;
                writeIfd(e.embedded);
                e.count = quint32(out.size() - start);
            } else if (e.value.size() <= 4) {
                field = e.value + QByteArray(4 - e.value.size(), '\0');
            } else {
                field = u32(quint32(out.size()));
                out += e.value;
            }
            const QByteArray entry = u16(e.tag) + u16(e.type) + u32(e.count) + field;
            out.replace(entriesAt + 12 * k, 12, entry);
        }
        const quint32 next = d.next >= 0 ? ifds[d.next].pos : 0;
        out.replace(entriesAt + 12 * n, 4, u32(next));
    }

    bool little;
    QList<Ifd> ifds;
    QByteArray out;
};
