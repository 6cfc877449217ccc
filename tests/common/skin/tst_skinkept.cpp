#include "support/skintestutil.h"

#include "media/zip/zipfile.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementtext.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString normalized(const QByteArray &xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return QStringLiteral("not XML: ") + QString::fromUtf8(xml);
    return doc.toString(1);
}

QDomElement recordOf(const QDomDocument &doc, const QString &id)
{
    const QDomNodeList records = doc.elementsByTagName(QStringLiteral("element"));
    for (int i = 0; i < records.size(); ++i) {
        const QDomElement record = records.at(i).toElement();
        if (record.firstChildElement(QStringLiteral("id")).text() == id)
            return record;
    }
    return QDomElement();
}

// xml with fragment put into parent ("skin", "elements" or an element's id) before its first
// child tagged before, or at its end.
QByteArray inject(const QByteArray &xml, const QString &parent, const QString &before, const QString &fragment)
{
    QDomDocument doc;
    doc.setContent(xml);
    QDomElement into = doc.documentElement();
    if (parent == QLatin1String("elements"))
        into = into.firstChildElement(parent);
    else if (parent != QLatin1String("skin"))
        into = recordOf(doc, parent);
    QDomDocument part;
    part.setContent(fragment);
    const QDomNode node = doc.importNode(part.documentElement(), true);
    const QDomElement at = before.isEmpty() ? QDomElement() : into.firstChildElement(before);
    if (at.isNull())
        into.appendChild(node);
    else
        into.insertBefore(node, at);
    return doc.toByteArray();
}

QSharedPointer<Skin> fixture()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    QSharedPointer<SkinElement> text = addNew<SkinElementText>(skin, box, QStringLiteral("t"));
    addSkinAction(text, ActionSourceClick, ActionTypeGotoUrl, QStringLiteral("https://example.org"));
    addNew<SkinElementText>(skin, box, QStringLiteral("u"));
    return skin;
}

QSharedPointer<Skin> loaded(const QByteArray &xml)
{
    QSharedPointer<Skin> skin = newSkin();
    if (skin->loadXml(xml, nullptr) != 0)
        return QSharedPointer<Skin>();
    return skin;
}

void moveText(const QSharedPointer<Skin> &skin) { skin->root->children.first()->children.first()->m_dx += 5; }

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray pngBytes()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The text of the first key tag in the archive's "skin.xml".
QString keyIn(const QString &path, const QString &tag)
{
    ZipFile zip;
    zip.load(path);
    QDomDocument doc;
    doc.setContent(zip.getFileData(QStringLiteral("skin.xml")));
    return doc.elementsByTagName(tag).at(0).toElement().text();
}

} // namespace

class TestSkinKept : public QObject
{
    Q_OBJECT

private slots:
    void unknownKeptThroughEdit_data();
    void unknownKeptThroughEdit();
    void unreadableMemberKeptAsStored_data();
    void unreadableMemberKeptAsStored();
};

void TestSkinKept::unknownKeptThroughEdit_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("fragment");

    QTest::newRow("top-level key") << "skin"
                                   << "width"
                                   << "<cloudsync>on</cloudsync>";
    QTest::newRow("top-level record") << "skin"
                                      << ""
                                      << "<plugin name=\"p\"><setting>1</setting><setting>2</setting></plugin>";
    QTest::newRow("element key") << "t"
                                 << "x"
                                 << "<shadowblur>4</shadowblur>";
    QTest::newRow("element key last") << "u"
                                      << ""
                                      << "<glow><radius>3</radius></glow>";
    QTest::newRow("element of unknown type") << "box"
                                             << "element"
                                             << "<element><type>hologram</type><id>h</id><depth>3</depth>"
                                                "<element><type>text</type><id>inner</id></element></element>";
    QTest::newRow("top-level element of unknown type") << "elements"
                                                       << ""
                                                       << "<element><type>hologram</type><id>h2</id></element>";
    QTest::newRow("action of unknown type") << "t"
                                            << "action"
                                            << "<action><type>teleport</type><source>click</source>"
                                               "<target>moon</target></action>";
}

void TestSkinKept::unknownKeptThroughEdit()
{
    QFETCH(QString, parent);
    QFETCH(QString, before);
    QFETCH(QString, fragment);

    // A saved skin is the fixed point; the unknown part goes into it, as a newer writer would put it.
    const QByteArray base = loaded(fixture()->xmlString(nullptr))->xmlString(nullptr);
    const QByteArray withUnknown = inject(base, parent, before, fragment);
    QVERIFY(withUnknown != base);

    QSharedPointer<Skin> skin = loaded(withUnknown);
    QVERIFY(skin);
    QCOMPARE(normalized(skin->xmlString(nullptr)), normalized(withUnknown));

    QSharedPointer<Skin> plain = loaded(base);
    moveText(plain);
    moveText(skin);
    const QString expected = normalized(inject(plain->xmlString(nullptr), parent, before, fragment));
    QCOMPARE(normalized(skin->xmlString(nullptr)), expected);

    // The editor's copies (undo, backups) keep it too.
    QSharedPointer<Skin> copy = newSkin();
    copy->clone(skin.data());
    QCOMPARE(normalized(copy->xmlString(nullptr)), expected);
}

void TestSkinKept::unreadableMemberKeptAsStored_data()
{
    // Patches to the member's local and central headers (flags at 6 and 8, method at 8 and 10)
    // and to its data.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("damage");
    QTest::newRow("encrypted") << 1 << -1 << false;
    QTest::newRow("unknown method") << 0 << 99 << false;
    QTest::newRow("CRC mismatch") << 0 << -1 << true;
}

void TestSkinKept::unreadableMemberKeptAsStored()
{
    QFETCH(int, flags);
    QFETCH(int, method);
    QFETCH(bool, damage);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.zvsk"));
    const QString broken = dir.filePath(QStringLiteral("broken.zvsk"));
    const QString second = dir.filePath(QStringLiteral("second.zvsk"));

    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> image = addNew<SkinElementImage>(skin, skin->root, QStringLiteral("pic"));
    image.dynamicCast<SkinElementImage>()->images.first()->setRawImage(pngBytes(), QStringLiteral("a.png"));
    QCOMPARE(skin->save(first, false), 0);
    const QString name = keyIn(first, QStringLiteral("image"));
    QVERIFY(!name.isEmpty());

    QByteArray bytes = fileBytes(first);
    const QByteArray raw = name.toUtf8();
    const qsizetype local = bytes.indexOf(raw) - 30;
    const qsizetype central = bytes.indexOf(raw, local + 30 + raw.size()) - 46;
    QVERIFY(local >= 0 && central > local);
    for (const qsizetype at : { local + 6, central + 8 }) {
        bytes[at] = char(bytes[at] | flags);
        if (method >= 0) {
            bytes[at + 2] = char(method);
            bytes[at + 3] = 0;
        }
    }
    if (damage)
        bytes[local + 30 + raw.size() + 20] = char(bytes[local + 30 + raw.size() + 20] ^ 0x55);
    QFile out(broken);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    ZipFile original;
    QCOMPARE(original.load(broken), 0);
    const ZipFileEntry before = original.unreadMember(name);
    QVERIFY(before.asStored);
    QVERIFY(!before.stored.isEmpty());

    QSharedPointer<Skin> back = newSkin();
    QCOMPARE(back->load(broken, false), 0);
    back->root->children.first()->m_dx = 12; // an edit elsewhere in the element
    QCOMPARE(back->save(second, false), 0);

    const QString savedName = keyIn(second, QStringLiteral("image"));
    QVERIFY(!savedName.isEmpty());
    ZipFile saved;
    QCOMPARE(saved.load(second), 0);
    const ZipFileEntry after = saved.unreadMember(savedName);
    QVERIFY2(after.asStored, "the member was written readable, or empty");
    QCOMPARE(after.stored, before.stored);
    QCOMPARE(after.crc, before.crc);
    QCOMPARE(after.method, before.method);
    QCOMPARE(after.uncompressedSize, before.uncompressedSize);
    QCOMPARE(after.flags & 1, before.flags & 1);
}

QTEST_GUILESS_MAIN(TestSkinKept)
#include "tst_skinkept.moc"
