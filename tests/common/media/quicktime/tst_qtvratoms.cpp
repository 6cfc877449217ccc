/*
 * Builds QuickTime VR atoms by hand as byte arrays, reads them through QTAtomQTContainer and
 * checks the tree, the log, the one-line texts and the bytes written back. The payload helpers
 * feed the qtAtom() builder, and readQt() turns the result into a tree. Offsets in the checks
 * count from the start of an atom, whose header takes 20 bytes, with the id at byte 8 and the
 * child count at byte 14. The face table and default view tests skip parsing: they fill atoms in
 * memory and read the fields back.
 */
#include "media/quicktime/qtvratoms.h"
#include "media/quicktime/quicktimefile.h"

#include "support/qttestutil.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace qttest;

namespace {

// Goes through the bit pattern: memcpy copies the four bytes of a float without breaking the
// aliasing rules, and be32 then fixes the byte order. 1.0f becomes 3F 80 00 00.
QByteArray floats(std::initializer_list<float> values)
{
    QByteArray out;
    for (float f : values) {
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        out += be32(bits);
    }
    return out;
}

QByteArray panoPayload()
{
    // From byte 20: 4 reserved, image ref, hotspot ref, pan, tilt, fov ranges and defaults, image size, frames.
    QByteArray p = be32(0) + be32(2) + be32(3) + floats({ 0, 360, -45, 45, 10, 90, 20, 5, 60 }) + be32(4096) +
                   be32(2048) + be16(1) + be16(1);
    // The 60 bytes so far cover atom bytes 20 to 79. The filler is 96 - 20 - 60 = 16 zero bytes,
    // which puts "cube" at byte 96. A field added above shrinks the filler by itself, as long as p
    // stays within 76 bytes.
    p += QByteArray(96 - 20 - p.size(), '\0') + QByteArray("cube") + be32(0);
    return p;
}

// setData has to come first, since readFromData(0) parses the bytes the container already holds,
// starting with its own header at offset 0. The caller owns the root that comes back.
std::unique_ptr<QTAtomQTContainer> readQt(const QByteArray &bytes)
{
    auto c = std::make_unique<QTAtomQTContainer>();
    c->setData(bytes);
    c->readFromData(0);
    return c;
}

// The order w, x, y, z is the order in which cubeTable() takes the four floats from a face record.
struct Quat
{
    double w, x, y, z;
};

// Rotates v by the unit quaternion q.
void rotate(const Quat &q, const double v[3], double out[3])
{
    // Computes 2(u.v)u + (s*s - u.u)v + 2s(u x v), with u the vector part and s the scalar part.
    // Lengths are kept only when q has length 1, so callers check the norm first. Half a turn
    // about y has s = 0 and u = (0,1,0), which takes (0,0,-1) to (0,0,1).
    const double ux = q.x, uy = q.y, uz = q.z, s = q.w;
    const double dotUV = ux * v[0] + uy * v[1] + uz * v[2];
    const double dotUU = ux * ux + uy * uy + uz * uz;
    const double cx = uy * v[2] - uz * v[1], cy = uz * v[0] - ux * v[2], cz = ux * v[1] - uy * v[0];
    out[0] = 2 * dotUV * ux + (s * s - dotUU) * v[0] + 2 * s * cx;
    out[1] = 2 * dotUV * uy + (s * s - dotUU) * v[1] + 2 * s * cy;
    out[2] = 2 * dotUV * uz + (s * s - dotUU) * v[2] + 2 * s * cz;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot with a _data twin once per
// row. The slots share no members, so their order can change freely.
class TestQtVrAtoms : public QObject
{
    Q_OBJECT

private slots:
    void worldRoundTrip();
    void containerRules();
    void hostileContainers_data();
    void hostileContainers();
    void faceData();
    void cubeTable();
    void fixDefaultView_data();
    void fixDefaultView();
    void texts_data();
    void texts();
};

void TestQtVrAtoms::worldRoundTrip()
{
    // The payload is 8 + 4 + 12 = 24 bytes, so the atom has the 44 bytes named in the log line
    // below, and the node id 7 sits at byte 28.
    const QByteArray vrsc = qtAtom("vrsc", 1, 0, QByteArray(8, '\0') + be32(7) + QByteArray(12, '\0'));
    const QByteArray nloc = qtAtom("nloc", 1, 0, QByteArray(4, '\0') + QByteArray("pano") + QByteArray(16, '\0'));
    const QByteArray pdat = qtAtom("pdat", 1, 0, panoPayload());
    const QByteArray cuvw = qtAtom("cuvw", 1, 0, floats({ -180, 180, -90, 90, 5, 120, 30, 10, 70 }));
    const QByteArray tcon = qtAtom("tcon", 1, 0, floats({ -30, 30 }));
    const QByteArray pcon = qtAtom("pcon", 1, 0, floats({ 0, 360 }));
    const QByteArray fcon = qtAtom("fcon", 1, 0, floats({ 5, 90 }));
    const QByteArray url = qtAtom("url ", 1, 0, "https://example.org/a");
    const QByteArray vrsg = qtAtom("vrsg", 2, 0, be16(0) + be16(5) + QByteArray("Hallo"));
    // The child count is given by hand and has to match the atoms joined here. The reader goes by
    // it, so a count left at 7 would lose the vrsg atom at the end.
    const QByteArray vrni = qtAtom("vrni", 1, 8, nloc + pdat + cuvw + tcon + pcon + fcon + url + vrsg);
    const QByteArray sean = qtAtom("sean", 1, 2, vrsc + vrni);

    std::unique_ptr<QTAtomQTContainer> world;
    {
        LogCapture log;
        world = readQt(sean);
        QVERIFY(log.lines().contains(QStringLiteral("Data: vrsc: DefaultNodeID: 7")));
        // The offset is counted from the end of the container's header, so the first child is at 0
        // and not at 20.
        QVERIFY(log.lines().contains(QStringLiteral("--QT-Tag: atid 1 ofs 0 size 44 typ vrsc")));
    }
    QCOMPARE(world->children().size(), 2);
    QVERIFY(dynamic_cast<QTVrWorldHeaderAtom *>(world->children().at(0)));
    auto *node = dynamic_cast<QTAtomQTContainer *>(world->children().at(1));
    QVERIFY(node);
    QCOMPARE(node->children().size(), 8);
    QVERIFY(dynamic_cast<QTVrNodeLocationAtom *>(node->children().at(0)));
    QVERIFY(dynamic_cast<QTPanoAtom *>(node->children().at(1)));
    QVERIFY(dynamic_cast<QTCuvwAtom *>(node->children().at(2)));
    // tcon, pcon and fcon share one class, so the stored type is what tells them apart; the check
    // after the loop looks at that.
    for (int i = 3; i < 6; ++i)
        QVERIFY(dynamic_cast<QTConstraintAtom *>(node->children().at(i)));
    QCOMPARE(qTypeText(node->children().at(4)->qtype()), QStringLiteral("pcon"));
    QVERIFY(dynamic_cast<QTVrUrlAtom *>(node->children().at(6)));
    QVERIFY(dynamic_cast<QTVrStringAtom *>(node->children().at(7)));
    // vrsg is a grandchild of world: the flag true searches the whole tree below, false just the
    // direct children.
    QCOMPARE(world->findAtom(str2qType("vrsg"), true), node->children().at(7));
    QCOMPARE(world->findAtom(str2qType("vrsg"), false), nullptr);
    // The search goes by the id stored in the atom, not by position. This vrsg is the first of its
    // type but carries id 2, so asking for id 1 finds nothing.
    QCOMPARE(node->findAtomId(str2qType("vrsg"), 2), node->children().at(7));
    QCOMPARE(node->findAtomId(str2qType("vrsg"), 1), nullptr);

    // Byte equality covers the reserved fields, ids and counts too, which the checks above leave
    // out.
    QCOMPARE(world->getData(), sean);
}

void TestQtVrAtoms::containerRules()
{
    QTAtomQTContainer sean;
    sean.setType(str2qType("sean"));
    QList<QTAtomQT *> nodes;
    for (int i = 0; i < 3; ++i) {
        auto *n = new QTAtomQTContainer;
        n->setType(str2qType("vrni"));
        sean.addChild(n);
        nodes << n;
    }
    // A child added with id 0 gets the next free id of its type, so three fresh nodes become 1, 2
    // and 3.
    QCOMPARE(nodes.at(0)->readUInt32(8), 1u);
    QCOMPARE(nodes.at(1)->readUInt32(8), 2u);
    QCOMPARE(nodes.at(2)->readUInt32(8), 3u);
    auto *seven = new QTAtomQTContainer;
    seven->setType(str2qType("vrni"));
    // An id set before addChild is kept, and numbering goes on from the highest one in use: after
    // 7 comes 8, although 4 to 6 are free.
    seven->writeUInt32(8, 7);
    sean.addChild(seven);
    QCOMPARE(seven->readUInt32(8), 7u);
    auto *next = new QTAtomQTContainer;
    next->setType(str2qType("vrni"));
    sean.addChild(next);
    QCOMPARE(next->readUInt32(8), 8u);
    auto *other = new QTVrWorldHeaderAtom;
    sean.addChild(other); // ids count per type
    QCOMPARE(other->readUInt32(8), 1u);
    QCOMPARE(other->parent(), &sean);

    // Never the container itself.
    QCOMPARE(sean.findAtom(str2qType("sean"), true), nullptr);
    // Matches come in tree order, so the first node added wins.
    QCOMPARE(sean.findAtom(str2qType("vrni"), true), nodes.at(0));

    // Id 0 is written as 1; the child count is written.
    const QByteArray out = sean.getData();
    QCOMPARE(sean.readUInt32(8), 1u);
    QCOMPARE(sean.readUInt16(14), quint16(6));
    // 20 bytes for the header of sean, five empty vrni atoms of 20 bytes, and one world header
    // atom of 44, a size it has from construction.
    QCOMPARE(qint64(out.size()), qint64(20 + 5 * 20 + 44));
    auto back = readQt(out);
    QCOMPARE(back->children().size(), 6);
    QCOMPARE(back->getData(), out);

    // From file bytes at an offset.
    QuickTimeFile file;
    file.openData(QByteArray("pad!") + out + QByteArray("tail"));
    QTAtomQTContainer fromFile;
    // The return value is the length of the atom read, so neither the 4 bytes in front nor the
    // "tail" behind it count.
    QCOMPARE(fromFile.readFromFile(&file, 4), qint64(out.size()));
    QCOMPARE(fromFile.children().size(), 6);
    // A negative offset reads nothing here, unlike QTAtomData::readFromFile, which then takes the
    // whole file.
    QCOMPARE(fromFile.readFromFile(&file, -1), qint64(0));

    // A count of 0 reads no children, whatever follows.
    auto empty = readQt(qtAtom("sean", 0, 0, qtAtom("vrsc", 1, 0, QByteArray(24, '\0'))));
    QCOMPARE(empty->children().size(), 0);
}

void TestQtVrAtoms::hostileContainers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("children");
    const QByteArray leaf = qtAtom("vrsc", 1, 0, QByteArray(24, '\0'));
    QTest::newRow("count larger than the children") << qtAtom("sean", 1, 500, leaf + leaf) << 2;
    QByteArray small = leaf;
    // One byte less than the 20-byte header. The good leaf before it is kept and reading stops at
    // the bad one.
    qToBigEndian(quint32(19), small.data());
    QTest::newRow("child under 20 bytes") << qtAtom("sean", 1, 2, leaf + small) << 1;
    QByteArray past = leaf;
    qToBigEndian(quint32(4000), past.data());
    QTest::newRow("child past its container") << qtAtom("sean", 1, 2, leaf + past) << 1;
    QByteArray zero = leaf;
    qToBigEndian(quint32(0), zero.data());
    // A size of 0 gives no distance to the next child, so reading ends there and the valid leaf
    // behind it is not reached.
    QTest::newRow("child of size 0") << qtAtom("sean", 1, 2, zero + leaf) << 0;
    QByteArray shortHeader = qtAtom("sean", 1, 1, leaf);
    qToBigEndian(quint32(30), shortHeader.data()); // the container says less than it holds
    // Of the 30 bytes claimed, 20 are header. That leaves 10, too few for the 44-byte leaf, even
    // though its bytes are present.
    QTest::newRow("container size under its child") << shortHeader << 0;
    // Containers nested far deeper than the reader goes.
    QByteArray deep = leaf;
    for (int i = 0; i < 3000; ++i)
        deep = qtAtom("vrni", 1, 1, deep);
    // 3000 wrappers of 20 bytes around a 44-byte leaf. The count of 1 refers to the outermost
    // container; the depth is checked in the test itself.
    QTest::newRow("deep nesting") << deep << 1;
    QTest::newRow("truncated leaf") << qtAtom("sean", 1, 1, qtAtom("pdat", 1, 0)) << 1;
}

void TestQtVrAtoms::hostileContainers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, children);
    // Silences the log, which deep nesting would flood. The default handler is put back before the
    // first QCOMPARE, because a failing check returns from the function at once.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    auto c = readQt(bytes);
    qInstallMessageHandler(nullptr);
    QCOMPARE(c->children().size(), children);
    int depth = 0;
    // Follows the first child downwards until it is a leaf or an empty container, so depth ends as
    // that of the deepest atom on this path. The texts made on the way are dropped: they just have
    // to be produced without trouble from short atoms.
    for (QTAtomQTContainer *at = c.get(); at && !at->children().isEmpty();) {
        depth = at->children().first()->depth();
        for (QTAtomQT *child : at->children())
            child->asString();
        at = dynamic_cast<QTAtomQTContainer *>(at->children().first());
    }
    QVERIFY(depth <= QTAtomData::maxDepth);
    c->getData();
}

void TestQtVrAtoms::faceData()
{
    QTCufaAtom cufa;
    // Room for two records of 32 bytes after the header. Record n starts at byte 20 + 32 * n.
    cufa.setSize(20 + 64);
    cufa.setFaceData(0, 0, 1, 0, 0, 1, 1, 0, 0);
    const float expect0[8] = { 1, 0, 0, 0, 0, 0, 1, 0 };
    for (int i = 0; i < 8; ++i)
        QCOMPARE(cufa.readFloat(20 + 4 * i), expect0[i]);
    cufa.setFaceData(1, 0, 1, 0, -90, 1, 1, 0, 0);
    // A turn of -90 degrees about y is stored with the half angle: w = cos(-45) = 0.7071 at byte
    // 52 and y = sin(-45) = -0.7071 at byte 60.
    QVERIFY(qAbs(cufa.readFloat(52) - 0.70710677f) < 1e-6f);
    QCOMPARE(cufa.readFloat(56), 0.0f);
    QVERIFY(qAbs(cufa.readFloat(60) + 0.70710677f) < 1e-6f);
    QCOMPARE(cufa.readFloat(64), 0.0f);
    // An index outside the table writes nothing.
    const QByteArray before = cufa.data();
    cufa.setFaceData(2, 0, 1, 0, 0, 1, 1, 0, 0);
    cufa.setFaceData(-1, 0, 1, 0, 0, 1, 1, 0, 0);
    QCOMPARE(cufa.data(), before);
    QCOMPARE(cufa.asString(), QStringLiteral("count 2"));
}

void TestQtVrAtoms::cubeTable()
{
    QTCufaAtom cufa;
    QVERIFY(cufa.setupSubtileCubeTable(1, 1));
    // 20 + 6 * 32: one record for each cube face.
    QCOMPARE(cufa.data().size(), 212);
    QCOMPARE(cufa.asString(), QStringLiteral("count 6"));

    // Each face turns the front direction onto a different cube direction.
    const double front[3] = { 0, 0, -1 };
    // A set, so two faces looking the same way would leave fewer than six entries.
    QSet<QString> directions;
    for (int face = 0; face < 6; ++face) {
        const int at = 20 + 32 * face;
        Quat q{ cufa.readFloat(at), cufa.readFloat(at + 4), cufa.readFloat(at + 8), cufa.readFloat(at + 12) };
        const double norm = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
        QVERIFY(qAbs(norm - 1.0) < 1e-5);
        double v[3];
        rotate(q, front, v);
        QString dir;
        int axes = 0;
        for (int k = 0; k < 3; ++k) {
            const long r = std::lround(v[k]);
            // Every component has to be close to a whole number, and just one may be non-zero.
            // With a length of 1 that leaves the six directions along the axes, such as "0,0,-1,".
            QVERIFY(qAbs(v[k] - double(r)) < 1e-5);
            axes += r != 0;
            dir += QString::number(r) + QLatin1Char(',');
        }
        QCOMPARE(axes, 1);
        directions.insert(dir);
    }
    QCOMPARE(directions.size(), 6);

    // Sub-faces: 2 x 3 per face, centres spread over the face.
    QVERIFY(cufa.setupSubtileCubeTable(2, 3));
    QCOMPARE(cufa.data().size(), 20 + 192 * 6);
    QCOMPARE(cufa.readFloat(20 + 16), -1.5f); // column 0 of 2, 3 rows
    QCOMPARE(cufa.readFloat(20 + 24), 1.5f);  // aspect rows / columns
    // The first quaternion is scaled by the root of the row count and no longer has length 1. The
    // direction check above therefore uses the 1 x 1 table, where the factor is 1.
    QCOMPARE(double(cufa.readFloat(20)), std::sqrt(3.0f));

    // Sizes out of reach are refused and change nothing.
    QVERIFY(!cufa.setupSubtileCubeTable(100000, 100000));
    // The call before this one asks for 10^10 sub-faces per face, a product that does not fit 32
    // bits; this one has a negative count.
    QVERIFY(!cufa.setupSubtileCubeTable(-5, 3));
    QCOMPARE(cufa.data().size(), 20 + 192 * 6);
    // Zero columns are accepted, not refused: the table becomes empty and the header alone
    // remains.
    QVERIFY(cufa.setupSubtileCubeTable(0, 4));
    QCOMPARE(cufa.data().size(), 20);
}

void TestQtVrAtoms::fixDefaultView_data()
{
    QTest::addColumn<float>("minPan");
    QTest::addColumn<float>("maxPan");
    QTest::addColumn<float>("pan");
    QTest::addColumn<float>("wantMin");
    QTest::addColumn<float>("wantMax");
    QTest::addColumn<float>("wantPan");
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A range of -180 to 180 is rewritten as 0 to 360, and 200, outside the old range, lies inside
    // the new one and stays.
    QTest::newRow("full circle") << -180.f << 180.f << 200.f << 0.f << 360.f << 200.f;
    QTest::newRow("above range") << 0.f << 90.f << 400.f << 0.f << 90.f << 40.f;
    QTest::newRow("below range") << 0.f << 90.f << -300.f << 0.f << 90.f << 60.f;
    QTest::newRow("in range") << 10.f << 90.f << 50.f << 10.f << 90.f << 50.f;
    QTest::newRow("many turns") << 0.f << 360.f << 36000.5f << 0.f << 360.f << 0.5f;
    // 1e30f is 120 modulo 360: steps down end at -240, one step up gives 120.
    QTest::newRow("huge") << 0.f << 90.f << 1e30f << 0.f << 90.f << 120.f;
    // -1e30f is -120 modulo 360 and one step up gives 240. That is above 90 but stays, because the
    // steps down come before the steps up.
    QTest::newRow("huge negative") << 0.f << 90.f << -1e30f << 0.f << 90.f << 240.f;
    // Adding or subtracting 360 does not change infinity, so a plain stepping loop would not end;
    // the value has to come back as it was.
    QTest::newRow("infinite pan") << 0.f << 90.f << inf << 0.f << 90.f << inf;
    QTest::newRow("infinite maximum") << 0.f << inf << 500.f << 0.f << inf << 500.f;
    // Only the upper bound can act: 500 goes to 140 and then to -220.
    QTest::newRow("infinite minimum") << -inf << 90.f << 500.f << -inf << 90.f << -220.f;
    // Comparisons with NaN are false, so neither bound asks for a step.
    QTest::newRow("nan pan") << 0.f << 90.f << nan << 0.f << 90.f << nan;
    QTest::newRow("nan range") << nan << nan << 500.f << nan << nan << 500.f;
}

void TestQtVrAtoms::fixDefaultView()
{
    QFETCH(float, minPan);
    QFETCH(float, maxPan);
    QFETCH(float, pan);
    QFETCH(float, wantMin);
    QFETCH(float, wantMax);
    QFETCH(float, wantPan);
    // NaN is unequal to itself, so a plain == would fail the rows that expect it.
    auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; };

    // pdat has three 32-bit fields ahead of its floats and cuvw has none, so the same three values
    // lie 12 bytes further on here than in cuvw below. No setSize is called: both atoms need room
    // for the fields from construction.
    QTPanoAtom pdat;
    pdat.writeFloat(32, minPan);
    pdat.writeFloat(36, maxPan);
    pdat.writeFloat(56, pan);
    pdat.fixDefaultView();
    QVERIFY2(same(pdat.readFloat(32), wantMin), qPrintable(QString::number(pdat.readFloat(32))));
    QVERIFY2(same(pdat.readFloat(36), wantMax), qPrintable(QString::number(pdat.readFloat(36))));
    QVERIFY2(same(pdat.readFloat(56), wantPan), qPrintable(QString::number(pdat.readFloat(56))));

    QTCuvwAtom cuvw;
    cuvw.writeFloat(20, minPan);
    cuvw.writeFloat(24, maxPan);
    cuvw.writeFloat(44, pan);
    cuvw.fixDefaultView();
    QVERIFY(same(cuvw.readFloat(20), wantMin));
    QVERIFY(same(cuvw.readFloat(24), wantMax));
    QVERIFY(same(cuvw.readFloat(44), wantPan));
}

void TestQtVrAtoms::texts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("vrsc") << qtAtom("vrsc", 1, 0, QByteArray(8, '\0') + be32(3) + QByteArray(12, '\0'))
                          << "vrsc: DefaultNodeID: 3";
    // The text starts with NHDR although the type is ndhd, so the prefix cannot be used to look up
    // the type.
    QTest::newRow("ndhd") << qtAtom("ndhd", 1, 0, QByteArray(8, '\0') + be32(9) + QByteArray(16, '\0'))
                          << "NHDR: NodeID: 9";
    QTest::newRow("nloc") << qtAtom("nloc", 1, 0, QByteArray(4, '\0') + QByteArray("obje") + QByteArray(16, '\0'))
                          << "nloc: NodeType: obje";
    QTest::newRow("impn") << qtAtom("impn", 1, 0, QByteArray(4, '\0') + be32(2) + QByteArray(48, '\0'))
                          << "impn: mode: 2";
    QTest::newRow("vrsg") << qtAtom("vrsg", 1, 0, be16(0) + be16(3) + QByteArray("abcdef")) << "vrsg: String: abc";
    // The length field rules, not the end of the atom: 3 of the 6 characters are taken. The next
    // row gives QByteArray its length explicitly, as it would otherwise stop at the zero byte.
    QTest::newRow("vrsg cut at zero") << qtAtom("vrsg", 1, 0, be16(0) + be16(3) + QByteArray("a\0c", 3))
                                      << "vrsg: String: a";
    QTest::newRow("url") << qtAtom("url ", 1, 0, "http://h/") << "url: String: http://h/";
    QTest::newRow("hsin") << qtAtom("hsin", 1, 0, QByteArray(68, '\0')) << "hsin: NodeType";
    QTest::newRow("obji") << qtAtom("obji", 1, 0, QByteArray(88, '\0')) << "obji";
    // An fcon atom; the text gives the range and not which of the three constraint types it is.
    QTest::newRow("tcon") << qtAtom("fcon", 1, 0, floats({ -1.5f, 2 })) << "Constrain: (-1.5 - 2)";
    QTest::newRow("tref") << qtAtom("tref", 1, 0, QByteArray("imgt") + be16(4) + be32(2)) << "refs imgt ref 2, res 4";
    QTest::newRow("cuvw") << qtAtom("cuvw", 1, 0, floats({ -180, 180, -90, 90, 5, 120, 30, 10, 70 }))
                          << "Pan:(30 (-180,180)) Tilt:(10 (-90,90)) FoV:(70 (5,120))";
    QTest::newRow("pdat") << qtAtom("pdat", 1, 0, panoPayload())
                          << "PDAT: Pan:(20 (0,360)) Tilt:(5 (-45,45)) Fov:(60 (10,90)) Image (4096,2048) [1,1] "
                             "PanoType: cube ref:2/3";
    QTest::newRow("cufa") << qtAtom("cufa", 1, 0, QByteArray(64, '\0')) << "count 2";
    QTest::newRow("other") << qtAtom("abcd", 1, 0) << "abcd";
    QTest::newRow("container") << qtAtom("hots", 1, 0) << "hots";
}

void TestQtVrAtoms::texts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The atom is wrapped in a container so that the reader picks its class from the type code, as
    // it would in a file.
    auto c = readQt(qtAtom("sean", 1, 1, bytes));
    QCOMPARE(c->children().size(), 1);
    QCOMPARE(c->children().first()->asString(), text);
}

QTEST_GUILESS_MAIN(TestQtVrAtoms)
#include "tst_qtvratoms.moc"
