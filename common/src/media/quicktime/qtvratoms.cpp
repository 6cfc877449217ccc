/*
 * Parses, rebuilds and generates the QT atoms of VR movies. A container cuts its bytes into
 * children, picks a class for each by type code and lets the child parse its own copy; getData
 * goes the other way and joins the children's bytes behind a new header. Leaf atoms keep their
 * fields in their bytes, at offsets that count the 20-byte header. The two view atoms share the
 * code that moves a default pan into range, and the cufa atom computes its own table of cube
 * tiles.
 */
#include "media/quicktime/qtvratoms.h"

#include "media/quicktime/quicktimefile.h"
#include "media/zvmedialog.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace {

constexpr int headerSize = 20;

// Handing the atom back lets createQtAtom construct, shape and return it in one expression.
template <class Atom> Atom *grown(Atom *atom, const char *type, int bytes)
{
    atom->setType(str2qType(type));
    atom->setSize(bytes);
    return atom;
}

// A new QT atom of the class its type code stands for.
QTAtomQT *createQtAtom(quint32 type)
{
    const QByteArray t = qType2Str(int(type));
    const char *c = t.constData();
    // All four characters are compared, so the trailing space in "url " matters.
    auto is = [&](const char *name) { return t == QByteArray(name, 4); };
    if (is("sean") || is("vrni") || is("vrnp") || is("hots") || is("hspa") || is("imgp"))
        return grown(new QTAtomQTContainer, c, 20);
    if (is("vrsc"))
        return grown(new QTVrWorldHeaderAtom, c, 44);
    if (is("ndhd"))
        return grown(new QTNodeHeaderAtom, c, 48);
    if (is("nloc"))
        return grown(new QTVrNodeLocationAtom, c, 44);
    if (is("impn"))
        return grown(new QTVRPanoImagingAtom, c, 76);
    if (is("vrsg"))
        return grown(new QTVrStringAtom, c, 24);
    if (is("url "))
        return grown(new QTVrUrlAtom, c, 20);
    if (is("hsin"))
        return grown(new QTVrHotSpotInfoAtom, c, 88);
    if (is("obji"))
        return grown(new QTObjectInfoAtom, c, 108);
    if (is("pdat"))
        return grown(new QTPanoAtom, c, 104);
    if (is("cuvw"))
        return grown(new QTCuvwAtom, c, 56);
    if (is("cufa"))
        return new QTCufaAtom;
    // The constructor sets tcon for all three; when the container then has the child read its
    // bytes, m_type takes the real code.
    if (is("tcon") || is("pcon") || is("fcon"))
        return new QTConstraintAtom;
    if (is("tref"))
        return new QTTrackRefQTAtom;
    // An unknown type still becomes a child, so it keeps its place in the list and the siblings
    // behind it are reached.
    return grown(new QTAtomQT, c, 20);
}

QString cutText(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero >= 0 ? bytes.left(zero) : bytes);
}

QString num(float f) { return QString::number(double(f)); }

// (a - b) modulo 360 in [0, 360); fmod is exact, a plain difference of a
// huge and a small value is not.
double turnRemainder(float a, float b)
{
    // Each inner fmod lies between -360 and 360, so adding 720 makes the difference positive
    // before the last fmod. For a = 10 and b = 350 this is 380, which gives 20.
    const double r = std::fmod(std::fmod(double(a), 360.0) - std::fmod(double(b), 360.0) + 720.0, 360.0);
    return r;
}

// Brings the default pan into the pan range, as steps of 360 degrees would,
// and ends for every value: values too large for a step to change use fmod.
void fixPan(QTAtomData *atom, int minAt, int maxAt, int defaultAt)
{
    float minPan = atom->readFloat(minAt);
    float maxPan = atom->readFloat(maxAt);
    float pan = atom->readFloat(defaultAt);
    // A range of exactly one turn is rewritten as 0 to 360. With -180 to 180 and a default of -90,
    // the pan then becomes 270.
    if (maxPan - minPan == 360.0f) {
        minPan = 0.0f;
        maxPan = 360.0f;
        atom->writeFloat(minAt, minPan);
        atom->writeFloat(maxAt, maxPan);
    }
    // No number of turns brings an infinite or NaN pan into range, so it is left alone.
    if (!std::isfinite(pan))
        return;
    // Ordinary values need only a few steps. The limit ends the loop for floats so large that
    // subtracting 360 leaves them unchanged.
    constexpr int plainSteps = 64;
    if (std::isfinite(maxPan)) {
        for (int i = 0; pan > maxPan && i < plainSteps; ++i)
            pan -= 360.0f;
        if (pan > maxPan) {
            const double r = turnRemainder(pan, maxPan);
            // Picks the largest equivalent angle not above maxPan. With maxPan 90 and a remainder
            // of 30 that is -240; a remainder of 0 means maxPan itself.
            pan = float(r == 0.0 ? double(maxPan) : double(maxPan) + r - 360.0);
        }
    }
    // The minimum is applied last and so wins when the range is narrower than a turn and holds no
    // equivalent angle: for 10 to 50, a pan of 100 drops to -260 and returns to 100.
    if (std::isfinite(minPan)) {
        for (int i = 0; pan < minPan && i < plainSteps; ++i)
            pan += 360.0f;
        if (pan < minPan) {
            const double r = turnRemainder(minPan, pan);
            // The mirror case picks the smallest equivalent angle not below minPan: with minPan 0
            // and a remainder of 30, that is 330.
            pan = float(r == 0.0 ? double(minPan) : double(minPan) - r + 360.0);
        }
    }
    atom->writeFloat(defaultAt, pan);
}

} // namespace

// QTAtomQT

QTAtomQT::QTAtomQT() { setSize(headerSize); }

QTAtomQT::~QTAtomQT() = default;

// Prints m_size and m_type as members, so callers set both first; only the id is read from the
// bytes at offset.
void QTAtomQT::logHeader(qint64 offset) const
{
    qCDebug(zvMediaLog).noquote() << QStringLiteral("%1QT-Tag: atid %2 ofs %3 size %4 typ %5")
                                         .arg(depthPrefix())
                                         .arg(readUInt32(int(offset + 8)))
                                         .arg(offset)
                                         .arg(m_size)
                                         .arg(qTypeText(m_type));
}

void QTAtomQT::readFromData(qint64 offset)
{
    m_size = readUInt32(int(offset));
    m_type = readUInt32(int(offset + 4));
    m_extended = false;
    logHeader(offset);
}

// QTAtomQTContainer

QTAtomQTContainer::~QTAtomQTContainer() { qDeleteAll(m_children); }

// Copies the atom out of the file's bytes and parses the copy from 0. Returns the number of bytes
// taken, or 0 when the offset lies outside them.
qint64 QTAtomQTContainer::readFromFile(QuickTimeFile *file, int offset)
{
    if (!file || offset < 0)
        return 0;
    const QByteArray &bytes = file->fileBytes();
    if (offset >= bytes.size())
        return 0;
    const qint64 n = file->readUInt32(offset);
    // A size that runs past the end is cut: 500 declared at offset 900 of 1000 bytes takes 100.
    m_data = bytes.mid(offset, qsizetype(qMin<qint64>(n, bytes.size() - offset)));
    readFromData(0);
    return m_data.size();
}

void QTAtomQTContainer::readFromData(qint64 offset)
{
    m_size = readUInt32(int(offset));
    m_type = readUInt32(int(offset + 4));
    m_extended = false;
    const quint16 count = readUInt16(int(offset + 14));
    logHeader(offset);
    // The depth limit bounds the recursion on deeply nested input; a container at the limit keeps
    // its bytes but gets no children.
    if (count == 0 || depth() >= maxDepth)
        return;
    // Children stay inside this atom's own extent and the bytes held.
    const qint64 end = qMin<qint64>(m_data.size(), offset + qMax<qint64>(m_size, 0));
    qint64 pos = offset + headerSize;
    for (int i = 0; i < count; ++i) {
        if (pos + headerSize > end)
            break;
        const qint64 w = readUInt32(int(pos));
        const quint32 t = readUInt32(int(pos + 4));
        qCDebug(zvMediaLog).noquote() << QStringLiteral("QTSize: %1 typ %2").arg(w).arg(qTypeText(t));
        // A child shorter than its header, or one that leaves the parent, gives no reliable start
        // for the next. Parsing stops there and keeps the children already read.
        if (w < headerSize || pos + w > end)
            break;
        QTAtomQT *child = createQtAtom(t);
        // The parent is set before parsing, because a child that is itself a container checks its
        // depth() there.
        child->setParent(this);
        // The child holds exactly its own bytes, so its fields are read from 0 wherever it lay in
        // the parent.
        child->setData(m_data.mid(qsizetype(pos), qsizetype(w)));
        child->readFromData(0);
        qCDebug(zvMediaLog).noquote() << QStringLiteral("Data: %1").arg(child->asString());
        m_children.append(child);
        pos += w;
    }
}

QByteArray QTAtomQTContainer::getData()
{
    // The id has to be saved before m_data is replaced, since the new header starts out as zeros.
    const quint32 id = readUInt32(8);
    QByteArray out(headerSize, '\0');
    for (QTAtomQT *child : std::as_const(m_children)) {
        // The child's offset is relative to this container: the first one sits at 20, the next
        // behind its bytes.
        child->setOffset(int(out.size()));
        out += child->getData();
    }
    m_data = out;
    m_size = quint32(qMax<qsizetype>(8, out.size()));
    // The header is filled in last, once the total size is known and m_data holds the new bytes.
    writeUInt32(0, m_size);
    writeUInt32(4, m_type);
    writeUInt32(8, id == 0 ? 1 : id);
    writeUInt16(14, quint16(m_children.size()));
    return m_data;
}

// Searches depth first: a child's whole subtree comes before its next sibling, so a nested match
// can be found ahead of a direct one.
QTAtomData *QTAtomQTContainer::findAtom(quint32 type, bool recursive)
{
    for (QTAtomQT *child : std::as_const(m_children)) {
        if (child->qtype() == type)
            return child;
        if (recursive) {
            if (auto *c = dynamic_cast<QTAtomQTContainer *>(child)) {
                if (QTAtomData *found = c->findAtom(type, true))
                    return found;
            }
        }
    }
    return nullptr;
}

// Looks at direct children only, since ids are numbered within one parent and type.
QTAtomData *QTAtomQTContainer::findAtomId(quint32 type, quint32 id)
{
    for (QTAtomQT *child : std::as_const(m_children)) {
        if (child->qtype() == type && child->readUInt32(8) == id)
            return child;
    }
    return nullptr;
}

// Takes ownership, as the destructor deletes the children. An id that is already set is kept
// without a check for duplicates.
void QTAtomQTContainer::addChild(QTAtomQT *child)
{
    child->setParent(this);
    if (child->readUInt32(8) == 0) {
        quint32 largest = 0;
        for (QTAtomQT *c : std::as_const(m_children)) {
            if (c->qtype() == child->qtype())
                largest = qMax(largest, c->readUInt32(8));
        }
        // Siblings of one type with ids 1, 2 and 5 give 6; the first of its type gets 1.
        child->writeUInt32(8, largest + 1);
    }
    m_children.append(child);
}

// Leaves

QTVrWorldHeaderAtom::QTVrWorldHeaderAtom() { grown(this, "vrsc", 44); }

QString QTVrWorldHeaderAtom::asString() const { return QStringLiteral("vrsc: DefaultNodeID: %1").arg(readUInt32(28)); }

QTNodeHeaderAtom::QTNodeHeaderAtom() { grown(this, "ndhd", 48); }

QString QTNodeHeaderAtom::asString() const { return QStringLiteral("NHDR: NodeID: %1").arg(readUInt32(28)); }

QTVrNodeLocationAtom::QTVrNodeLocationAtom() { grown(this, "nloc", 44); }

QString QTVrNodeLocationAtom::asString() const
{
    return QStringLiteral("nloc: NodeType: %1").arg(qTypeText(readUInt32(24)));
}

QTVRPanoImagingAtom::QTVRPanoImagingAtom() { grown(this, "impn", 76); }

QString QTVRPanoImagingAtom::asString() const { return QStringLiteral("impn: mode: %1").arg(readUInt32(24)); }

QTVrStringAtom::QTVrStringAtom() { grown(this, "vrsg", 24); }

QString QTVrStringAtom::asString() const
{
    // The text's length is a 16-bit field at 22, and the text follows at 24.
    return QStringLiteral("vrsg: String: %1").arg(cutText(readBytes(24, readUInt16(22))));
}

QTVrUrlAtom::QTVrUrlAtom() { grown(this, "url ", 20); }

QString QTVrUrlAtom::asString() const
{
    // This atom has no length field: the text is whatever follows the header, up to a zero byte.
    return QStringLiteral("url: String: %1").arg(cutText(readBytes(20, int(data().size()) - 20)));
}

QTVrHotSpotInfoAtom::QTVrHotSpotInfoAtom() { grown(this, "hsin", 88); }

QString QTVrHotSpotInfoAtom::asString() const { return QStringLiteral("hsin: NodeType"); }

QTObjectInfoAtom::QTObjectInfoAtom() { grown(this, "obji", 108); }

QTPanoAtom::QTPanoAtom() { grown(this, "pdat", 104); }

// Each view triple prints the default first and then its range, so pan is 56 with 32 and 36.
QString QTPanoAtom::asString() const
{
    const QString view =
        QStringLiteral("PDAT: Pan:(%1 (%2,%3)) Tilt:(%4 (%5,%6)) Fov:(%7 (%8,%9))")
            .arg(num(readFloat(56)), num(readFloat(32)), num(readFloat(36)), num(readFloat(60)), num(readFloat(40)),
                 num(readFloat(44)), num(readFloat(64)), num(readFloat(48)), num(readFloat(52)));
    const QString image =
        QStringLiteral(" Image (%1,%2) [%3,%4] PanoType: %5 ref:%6/%7")
            .arg(QString::number(readUInt32(68)), QString::number(readUInt32(72)), QString::number(readUInt16(76)),
                 QString::number(readUInt16(78)), qTypeText(readUInt32(96)), QString::number(readUInt32(24)),
                 QString::number(readUInt32(28)));
    return view + image;
}

void QTPanoAtom::fixDefaultView() { fixPan(this, 32, 36, 56); }

QTCuvwAtom::QTCuvwAtom() { grown(this, "cuvw", 56); }

QString QTCuvwAtom::asString() const
{
    return QStringLiteral("Pan:(%1 (%2,%3)) Tilt:(%4 (%5,%6)) FoV:(%7 (%8,%9))")
        .arg(num(readFloat(44)), num(readFloat(20)), num(readFloat(24)), num(readFloat(48)), num(readFloat(28)),
             num(readFloat(32)), num(readFloat(52)), num(readFloat(36)), num(readFloat(40)));
}

// The nine view floats lie 12 bytes earlier here than in pdat, hence 20, 24 and 44 for 32, 36 and
// 56.
void QTCuvwAtom::fixDefaultView() { fixPan(this, 20, 24, 44); }

QTCufaAtom::QTCufaAtom() { grown(this, "cufa", 8); }

QString QTCufaAtom::asString() const
{
    // The count follows from the size, at 32 bytes an entry: 212 bytes hold 6.
    return QStringLiteral("count %1").arg(qMax<qsizetype>(0, (data().size() - 20) / 32));
}

// Fills one entry of eight floats: a rotation quaternion with its scalar part first, the tile's
// centre, its aspect ratio and a zero. The table must be sized beforehand, as an index outside it
// writes nothing.
void QTCufaAtom::setFaceData(int index, float axisX, float axisY, float axisZ, float angle, long columns, long rows,
                             long column, long row)
{
    const qint64 at = 20 + 32 * qint64(index);
    if (index < 0 || at + 32 > data().size())
        return;
    const double l = double(axisX) * axisX + double(axisY) * axisY + double(axisZ) * axisZ;
    // Scales the axis to unit length; a zero axis leaves the vector part at zero.
    const double s = l == 0.0 ? 0.0 : 1.0 / std::sqrt(l);
    // A quaternion takes half the angle, so degrees are multiplied by pi / 360.
    const double h = double(angle) * M_PI / 360.0;
    double sn = std::sin(h);
    double cs = std::cos(h);
    // Snaps rounding residue to zero: at -180 degrees the cosine of the half angle comes out near
    // 6e-17.
    if (std::fabs(sn) < 1e-8)
        sn = 0.0;
    if (std::fabs(cs) < 1e-8)
        cs = 0.0;
    // Scales all four quaternion parts by the root of the row count, so a single row gives unit
    // length and 4 rows give length 2.
    const double k = std::sqrt(double(qMax(0L, rows)));
    const int o = int(at);
    writeFloat(o, float(cs * k));
    writeFloat(o + 4, float(axisX * sn * k * s));
    writeFloat(o + 8, float(axisY * sn * k * s));
    writeFloat(o + 12, float(axisZ * sn * k * s));
    const double cols = columns == 0 ? 1.0 : double(columns);
    const double rws = rows == 0 ? 1.0 : double(rows);
    // Centres are measured from the middle of the face: two columns and two rows give -1 and 1, a
    // single tile gives 0.
    writeFloat(o + 16, float((2.0 * column - columns + 1) * rows / cols));
    writeFloat(o + 20, float((2.0 * row - rows + 1) * columns / rws));
    writeFloat(o + 24, float(rows) / float(cols));
    writeFloat(o + 28, 0.0f);
}

bool QTCufaAtom::setupSubtileCubeTable(long columns, long rows)
{
    // 64-bit arithmetic: the product of two longs can overflow.
    const double want = 20.0 + 192.0 * double(columns) * double(rows);
    if (want < 20.0 || want > double(std::numeric_limits<int>::max()))
        return false;
    // The size must be set before the loop, because setFaceData skips entries beyond the data.
    setSize(int(want));
    // A zero count on either side leaves just the 20-byte header and still succeeds.
    if (columns < 1 || rows < 1)
        return true;
    struct Face
    {
        float x, y, z, angle;
    };
    // Four quarter turns about the y axis, then the two faces turned 90 and -90 degrees about x.
    // This order is the order of the entries.
    static const Face faces[6] = { { 0, 1, 0, 0 },    { 0, 1, 0, -90 }, { 0, 1, 0, -180 },
                                   { 0, 1, 0, -270 }, { 1, 0, 0, 90 },  { 1, 0, 0, -90 } };
    int index = 0;
    for (const Face &f : faces) {
        for (long i = 0; i < rows; ++i) {
            // Rows are written from the highest number down. In a 2 by 2 face the centres come out
            // as (-1,1), (1,1), (-1,-1), (1,-1).
            for (long column = 0; column < columns; ++column)
                setFaceData(index++, f.x, f.y, f.z, f.angle, columns, rows, column, rows - 1 - i);
        }
    }
    return true;
}

QTConstraintAtom::QTConstraintAtom() { grown(this, "tcon", 28); }

QString QTConstraintAtom::asString() const
{
    return QStringLiteral("Constrain: (%1 - %2)").arg(num(readFloat(20)), num(readFloat(24)));
}

QTTrackRefQTAtom::QTTrackRefQTAtom() { grown(this, "tref", 16); }

QString QTTrackRefQTAtom::asString() const
{
    // The 16-bit value at 24 comes first in the bytes, which puts the 32-bit one at 26.
    return QStringLiteral("refs %1 ref %2, res %3")
        .arg(qTypeText(readUInt32(20)), QString::number(readUInt32(26)), QString::number(readUInt16(24)));
}
