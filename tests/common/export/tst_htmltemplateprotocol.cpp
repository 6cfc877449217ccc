/*
 * Checks the byte format in which a page template's runner and the application talk: what is
 * written must read back equal, and damaged or oversized bytes must be refused. Single values go
 * through writeValue and Reader::value, while entries and whole frames use their own append or
 * write and take or read. The refusal tests lay out raw value bytes by hand and let entryWith wrap
 * them in an otherwise valid entry. The limits tested come from the protocol's own constants, so
 * the tests follow them when they change.
 */
#include "export/templates/htmltemplateprotocol.h"

#include <QColor>
#include <QImage>
#include <QtTest>

using namespace HtmlTemplateProtocol;

class TstHtmlTemplateProtocol : public QObject
{
    Q_OBJECT
private slots:
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void foreignKindsAreNotCarried();
    void refusedBytes_data();
    void refusedBytes();
    void itemsCountTowardTheBound_data();
    void itemsCountTowardTheBound();
    void framesRoundTrip();
};

namespace {

// The depth counts the lists around the text: nested(0) is the bare text, nested(2) a list in a
// list. A caller that puts the result into a list of its own adds one more level.
QVariant nested(int depth)
{
    QVariant value = QStringLiteral("leaf");
    for (int i = 0; i < depth; ++i)
        value = QVariantList{ value };
    return value;
}

// An entry without arguments is written first, so its bytes end in a count of 0. Raising the
// lowest of the count's four bytes to 1 makes the hand-made bytes its one argument, and a refusal
// by take then comes from the value, not from the header.
QByteArray entryWith(const QByteArray &valueBytes)
{
    Entry entry{ Operation::CallMethod, 0, 5, 0, {} };
    QByteArray out;
    entry.append(out);
    // The argument count is the last field before the values.
    out[out.size() - 4] = 1;
    return out + valueBytes;
}

} // namespace

void TstHtmlTemplateProtocol::valuesRoundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("nothing") << QVariant();
    QTest::newRow("boolean") << QVariant(true);
    QTest::newRow("number") << QVariant(-42);
    // Needs more than 32 bits, so a number squeezed into an int on the way would come back
    // changed.
    QTest::newRow("large number") << QVariant(qlonglong(1) << 40);
    QTest::newRow("fraction") << QVariant(2.5);
    QTest::newRow("text") << QVariant(QStringLiteral("Grüße <&> \u20ac"));
    // The length is given because the first byte is zero and would otherwise end the data at once.
    QTest::newRow("bytes") << QVariant(QByteArray("\0\1\2", 3));
    QTest::newRow("list") << QVariant(QVariantList{ 1, QStringLiteral("a"), QVariantList{ true } });
    QTest::newRow("map") << QVariant(QVariantMap{ { "a", 1 }, { "b", QVariantMap{ { "c", QStringLiteral("d") } } } });
    QTest::newRow("deepest list") << nested(maxDepth);
}

void TstHtmlTemplateProtocol::valuesRoundTrip()
{
    QFETCH(QVariant, value);
    QByteArray bytes;
    writeValue(bytes, value);
    Reader in(bytes);
    QVariant back;
    QVERIFY(in.value(&back));
    QVERIFY(in.atEnd());
    // QVariant compares numbers by value, so this holds even where an int comes back as a wider
    // integer type.
    QCOMPARE(back, value);
}

// What Qt could stream but no call carries goes as a text or as nothing, never as itself.
void TstHtmlTemplateProtocol::foreignKindsAreNotCarried()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QVariantList sent{ QVariant(image), QVariant(QColor(Qt::red)), QVariant(QStringList{ "a", "b" }),
                             QVariant(uint(7)), nested(maxDepth + 1) };
    QByteArray bytes;
    writeValue(bytes, sent);
    Reader in(bytes);
    QVariant back;
    QVERIFY(in.value(&back));
    const QVariantList got = back.toList();
    QCOMPARE(got.size(), sent.size());
    QVERIFY(!got.at(0).isValid());
    QCOMPARE(got.at(1), QVariant(QStringLiteral("#ff0000")));
    QCOMPARE(got.at(2), QVariant(QVariantList{ "a", "b" }));
    QCOMPARE(got.at(3), QVariant(qlonglong(7)));
    // Too deep: the innermost list is cut off.
    QVariant inner = got.at(4);
    // The sent list is itself the first level, which leaves maxDepth - 1 for its last item. With a
    // limit of 16, 15 of that item's 17 lists arrive, and the 15th holds nothing in place of the
    // 16th.
    int depth = 0;
    while (inner.typeId() == QMetaType::QVariantList) {
        inner = inner.toList().value(0);
        ++depth;
    }
    QCOMPARE(depth, maxDepth - 1);
    QVERIFY(!inner.isValid());
}

void TstHtmlTemplateProtocol::refusedBytes_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("unknown kind") << QByteArray("\x09", 1);
    QTest::newRow("boolean of 2") << QByteArray("\x01\x02", 2);
    QTest::newRow("cut number") << QByteArray("\x02\x01\x00", 3);
    QTest::newRow("text longer than the frame") << QByteArray("\x05\xff\xff\xff\xff\xff\xff\xff\x7f", 9);
    // The literal is split because a hex escape takes in all hex digits that follow: "\x00abc"
    // would be one escape, not a zero byte and three letters.
    QTest::newRow("text of odd bytes") << QByteArray("\x05\x02\x00\x00\x00\x00\x00\x00\x00"
                                                     "abc",
                                                     12);
    // Claims five items but brings a single byte after the count.
    QTest::newRow("list longer than the frame") << QByteArray("\x07\x05\x00\x00\x00\x00\x00\x00\x00\x00", 10);
    // The loop runs to maxDepth inclusive, so it stacks maxDepth + 1 lists of one item each, one
    // more than the deepest list that valuesRoundTrip expects to pass.
    QByteArray deep;
    for (int i = 0; i <= maxDepth; ++i)
        deep += QByteArray("\x07\x01\x00\x00\x00\x00\x00\x00\x00", 9);
    QTest::newRow("too deep") << deep + QByteArray(1, '\0');
}

// An entry holding anything but a value of the kinds above is refused as a whole.
void TstHtmlTemplateProtocol::refusedBytes()
{
    QFETCH(QByteArray, value);
    const QByteArray bytes = entryWith(value);
    Reader in(bytes);
    Entry entry;
    QVERIFY(!entry.take(in));
}

void TstHtmlTemplateProtocol::itemsCountTowardTheBound_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<bool>("map");
    const QByteArray emptyText("\x05\0\0\0\0\0\0\0\0", 9);
    QTest::newRow("empty texts") << emptyText << false;
    QTest::newRow("empty lists") << QByteArray("\x07\0\0\0\0\0\0\0\0", 9) << false;
    // A key is a length without a kind byte in front: eight zero bytes for the empty key, then the
    // nine of the empty text.
    QTest::newRow("empty texts under empty keys") << QByteArray(8, '\0') + emptyText << true;
}

// However little each item holds, a list or map of the runner's holds no more items than the plain
// bound has room for at itemBytes each: the entry is refused as it is read.
void TstHtmlTemplateProtocol::itemsCountTowardTheBound()
{
    QFETCH(QByteArray, item);
    QFETCH(bool, map);
    // The division rounds down to the largest count that still fits. Trying it and the next one
    // pins the limit from both sides.
    const quint64 most = quint64(maxPlainBytes / itemBytes);
    for (const quint64 count : { most, most + 1 }) {
        QByteArray value(1, map ? '\x08' : '\x07');
        // Copies the count as it lies in memory, which gives the format's eight bytes, lowest
        // first, on a little-endian machine.
        value.append(reinterpret_cast<const char *>(&count), sizeof count);
        value += item.repeated(qsizetype(count));
        const QByteArray bytes = entryWith(value);
        Reader in(bytes);
        Entry entry;
        QCOMPARE(entry.take(in), count == most);
        // A map cannot be checked by its size here: its items all have the same empty key, and a
        // QVariantMap keeps one value per key.
        if (count == most && !map) {
            QCOMPARE(entry.args.value(0).toList().size(), qsizetype(count));
            QVERIFY(isPlainList(entry.args.value(0)));
        }
    }
    // The sending side counts the same way.
    QVERIFY(isPlainList(QVariantList(qsizetype(most), QString())));
    QVERIFY(!isPlainList(QVariantList(qsizetype(most) + 1, QString())));
    // One item plus its key: two characters of two bytes each make the 4.
    QCOMPARE(carriedBytes(QVariantMap{ { "ab", QString() } }), itemBytes + 4);
}

void TstHtmlTemplateProtocol::framesRoundTrip()
{
    Start start;
    start.source = QStringLiteral("document.write(1);");
    start.templateName = QStringLiteral("t.zvt");
    start.globals = { { "formvalue", QVariantMap{ { "list", QStringList{ "a" } } } } };
    Description described;
    described.className = QStringLiteral("HtmlTemplateDocument");
    described.methods = { { QStringLiteral("alert"), 7, { QStringLiteral("QString") }, false, false, true, true } };
    described.properties = { { QStringLiteral("title"), 2, true } };
    start.objects = { { QStringLiteral("document"), described } };
    start.runLimit = 300;
    start.memoryLimit = qint64(1) << 30;
    start.maxArgumentBytes = 99;
    Start startBack;
    QVERIFY(startBack.read(start.write()));
    QCOMPARE(startBack.source, start.source);
    QCOMPARE(startBack.globals.value("formvalue").toMap().value("list"), QVariant(QVariantList{ "a" }));
    QCOMPARE(startBack.objects.size(), 1);
    QCOMPARE(startBack.objects.at(0).name, QStringLiteral("document"));
    const Description &back = startBack.objects.at(0).description;
    QCOMPARE(back.className, described.className);
    QCOMPARE(back.methods.size(), 1);
    QCOMPARE(back.methods.at(0).name, QStringLiteral("alert"));
    QCOMPARE(back.methods.at(0).index, 7);
    QCOMPARE(back.methods.at(0).params, QStringList{ QStringLiteral("QString") });
    QVERIFY(!back.methods.at(0).returns && !back.methods.at(0).local);
    QVERIFY(back.methods.at(0).waits && back.methods.at(0).cuts);
    QCOMPARE(back.properties.size(), 1);
    QCOMPARE(back.properties.at(0).name, QStringLiteral("title"));
    QCOMPARE(back.properties.at(0).index, 2);
    QVERIFY(back.properties.at(0).writable);
    // A method's flags beyond those it can have are refused.
    QByteArray flagged;
    Description oneMethod = described;
    // Without properties the bytes end in the method's flags and the four-byte count of
    // properties, which puts the flags five bytes from the end.
    oneMethod.properties.clear();
    oneMethod.append(flagged);
    Reader fine(flagged);
    QVERIFY(Description().take(fine) && fine.atEnd());
    // The four flags of a method take the bits 1, 2, 4 and 8, so 16 is the first value outside
    // them.
    flagged[flagged.size() - 5] = char(16);
    Reader refused(flagged);
    QVERIFY(!Description().take(refused));
    QCOMPARE(startBack.maxArgumentBytes, 99);
    // Another version is refused.
    QByteArray other = start.write();
    // The version is the first byte of the frame.
    other[0] = char(version + 1);
    QVERIFY(!Start().read(other));

    Reply reply;
    reply.answer = Reply::Answer::Object;
    reply.handle = 3;
    reply.description.className = QStringLiteral("X");
    reply.waitedMs = 1200;
    Reply replyBack;
    QVERIFY(replyBack.read(reply.write()));
    QCOMPARE(replyBack.answer, Reply::Answer::Object);
    QCOMPARE(replyBack.handle, 3);
    QCOMPARE(replyBack.waitedMs, 1200);
    QCOMPARE(replyBack.description.className, QStringLiteral("X"));

    Done done{ false, QStringLiteral("failed"), 5 };
    Done doneBack;
    QVERIFY(doneBack.read(done.write()));
    QCOMPARE(doneBack.error, done.error);
    // One byte too many spoils a frame that is otherwise good: reading has to end exactly at its
    // end.
    QVERIFY(!Done().read(done.write() + 'x'));

    QByteArray out = OutOfMemory().write();
    // Takes a bare pointer and a size, so it can only fill in bytes that the finished frame
    // already has; it cannot make the array grow.
    OutOfMemory::setPeak(out.data(), out.size(), 777);
    OutOfMemory outBack;
    QVERIFY(outBack.read(out));
    QCOMPARE(outBack.peakBytes, 777);
}

QTEST_GUILESS_MAIN(TstHtmlTemplateProtocol)
#include "tst_htmltemplateprotocol.moc"
