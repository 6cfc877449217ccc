/*
 * Reads component packages into ComponentPackage values, vets and parses their XML, decodes their
 * previews, and builds the info, PNG bytes and file names for new packages. The read functions
 * load a ZipFile under packageLimits, and the two that return a ComponentPackage pass it to
 * readArchive, which sets ok as its last step. Cheap checks come before costly work: the declared
 * size before XML is inflated, a streaming pass before a tree is built, the picture dimensions
 * before pixels are decoded. The preview cache behind SkinWidget::fullPreview is shared between
 * calls and guarded by its mutex.
 */
#include "toolbox/package/componentpackage.h"

#include "media/zip/zipfile.h"
#include "text/zvxmlattributeorder.h"
#include "toolbox/package/skinwidget.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QXmlStreamReader>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString infoMember = QStringLiteral("info.xml");
const QString xmlMember = QStringLiteral("component.xml");
const QString oldXmlMember = QStringLiteral("component.zvsk");
const QString previewMember = QStringLiteral("preview.png");

QString partText(const char *text) { return QCoreApplication::translate("ComponentPackage", text); }

// The shift turns bytes into MB, so the 4 << 20 limit is shown as 4.
QString xmlTooLarge() { return partText("larger than %1 MB").arg(ComponentLimits::maxXmlBytes >> 20); }

// A member is judged by the size the archive declares, which inflating holds it to.
bool declaredTooLarge(const ZipFile &zip, const QString &name)
{
    // A missing member counts as not too large; callers find out separately whether it exists.
    const int index = zip.findFile(name);
    return index >= 0 && zip.entries().at(index).uncompressedSize > ComponentLimits::maxXmlBytes;
}

// Takes the load result along with the archive so that file and memory loads share one error path.
// ok stays false until the end, which makes each early return a refusal; one that comes after the
// info was read still carries the title and other texts already filled in.
ComponentPackage readArchive(ZipFile &zip, int loaded, bool withSkinXml = true)
{
    ComponentPackage out;
    if (loaded != ZipFile::Ok) {
        out.error = zip.errorString();
        return out;
    }
    if (zip.findFile(infoMember) < 0) {
        out.error = QStringLiteral("no info.xml");
        return out;
    }
    QString error;
    // Info too large to be real reads as empty texts, never inflated.
    if (!declaredTooLarge(zip, infoMember))
        out.infoXml = zip.getFileData(infoMember, &error);
    if (!error.isEmpty()) {
        out.error = error;
        return out;
    }
    // Info that is refused reads as empty texts; the package is still a component.
    QDomDocument info;
    // The result can be ignored because a refused parse leaves info empty: the loop below then
    // finds no child, the texts stay empty and version keeps its default "0".
    parseComponentXml(out.infoXml, &info);
    // Only direct children of the root count, and a repeated tag overwrites the earlier one. Tags
    // are split at the bar, so "a|b" gives two entries, while a present but empty tags element
    // gives one empty entry.
    for (QDomElement e = info.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.tagName();
        if (name == QLatin1String("title"))
            out.title = e.text();
        else if (name == QLatin1String("author"))
            out.author = e.text();
        else if (name == QLatin1String("copyright"))
            out.copyright = e.text();
        else if (name == QLatin1String("description"))
            out.description = e.text();
        else if (name == QLatin1String("version"))
            out.version = e.text();
        else if (name == QLatin1String("tags"))
            out.tags = e.text().split(QLatin1Char('|'));
    }
    // The listing path, without the skin XML, wants a picture at once; the full path keeps the PNG
    // bytes instead. A picture that cannot be decoded only leaves previewPicture null, whereas a
    // failed inflate in the other branch refuses the package.
    if (!withSkinXml && zip.findFile(previewMember) >= 0) {
        // A picture ends where its format says: whatever follows it is never inflated.
        ZipMemberReader preview(zip, previewMember);
        out.previewPicture = decodeComponentPicture(&preview);
    } else if (zip.findFile(previewMember) >= 0) {
        out.previewPng = zip.getFileData(previewMember, &error);
        if (!error.isEmpty()) {
            out.error = error;
            return out;
        }
    }
    // The current member name wins when both are present. With neither, xmlName is the old name,
    // both checks below pass it by, and the package is still ok with an empty skinXml.
    const QString xmlName = zip.findFile(xmlMember) >= 0 ? xmlMember : oldXmlMember;
    if (withSkinXml && declaredTooLarge(zip, xmlName)) {
        out.error = partText("%1 is larger than %2 MB").arg(xmlName).arg(ComponentLimits::maxXmlBytes >> 20);
        return out;
    }
    if (withSkinXml && zip.findFile(xmlName) >= 0) {
        out.skinXml = zip.getFileData(xmlName, &error);
        if (!error.isEmpty()) {
            out.error = error;
            return out;
        }
    }
    out.ok = true;
    return out;
}

// Shared by the loaders here so that a package is accepted or refused on the same terms whether it
// comes from a file, from memory or for its preview alone.
ZipFile::LoadLimits packageLimits()
{
    ZipFile::LoadLimits limits;
    limits.maxFileSize = ComponentLimits::maxPackageSize;
    limits.maxEntries = ComponentLimits::maxEntries;
    limits.maxMemberSize = ComponentLimits::maxMemberSize;
    limits.maxTotalSize = ComponentLimits::maxTotalSize;
    limits.strict = true;
    return limits;
}

// The longest file name most Linux file systems take, in bytes.
constexpr int maxFileNameBytes = 255;

} // namespace

ComponentPackage readComponentPackage(const QString &path, bool withSkinXml)
{
    ZipFile zip;
    const int loaded = zip.load(path, packageLimits());
    return readArchive(zip, loaded, withSkinXml);
}

// Does not go through readArchive, so a package without info.xml can still give a picture here,
// although readComponentPackage refuses it.
QImage readComponentPreview(const QString &path)
{
    ZipFile zip;
    if (zip.load(path, packageLimits()) != ZipFile::Ok || zip.findFile(previewMember) < 0)
        return QImage();
    ZipMemberReader preview(zip, previewMember);
    return decodeComponentPicture(&preview);
}

ComponentPackage readComponentPackageData(const QByteArray &bytes)
{
    ZipFile zip;
    const int loaded = zip.loadData(bytes, packageLimits());
    return readArchive(zip, loaded);
}

// Makes two passes over the same text: the stream reader enforces the limits without keeping a
// tree, then QDomDocument builds one. The caller's document is emptied first and assigned only on
// success, so it never holds a partial result.
bool parseComponentXml(const QByteArray &xml, QDomDocument *document, ComponentXmlParse *parse)
{
    *document = QDomDocument();
    // The caller may pass no parse, so the reason is stored only when there is somewhere to put
    // it.
    const auto refuse = [parse](const QString &why) {
        if (parse)
            parse->error = why;
        return false;
    };
    if (xml.isEmpty())
        return refuse(partText("not XML (empty)"));
    if (xml.size() > ComponentLimits::maxXmlBytes)
        return refuse(xmlTooLarge());
    // A streaming pass first: what the text would cost as a tree is judged before one is built.
    QXmlStreamReader reader(xml);
    int depth = 0;
    qint64 elements = 0;
    int records = 0;
    qint64 reported = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Counted on entry and given back at the end tag, so this is the current nesting: 256
            // open elements pass and the 257th is refused.
            if (++depth > ComponentLimits::maxXmlDepth)
                return refuse(partText("nested deeper than %1 levels").arg(ComponentLimits::maxXmlDepth));
            if (++elements > ComponentLimits::maxXmlElements)
                return refuse(partText("more than %1 elements").arg(ComponentLimits::maxXmlElements));
            // The name is tested first, so records counts only "element" tags while elements
            // counts them all.
            if (reader.name() == QLatin1String("element") && ++records > ComponentLimits::maxXmlRecords)
                return refuse(partText("more than %1 skin elements").arg(ComponentLimits::maxXmlRecords));
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.size() > ComponentLimits::maxXmlAttributes)
                return refuse(
                    partText("more than %1 attributes on one element").arg(ComponentLimits::maxXmlAttributes));
            for (const QXmlStreamAttribute &attribute : attributes)
                if (attribute.value().size() > ComponentLimits::maxXmlAttributeBytes)
                    return refuse(
                        partText("an attribute longer than %1 KB").arg(ComponentLimits::maxXmlAttributeBytes / 1024));
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
        // Cancelling and progress are handled about every 256 K characters rather than per token,
        // which keeps the atomic load and the callback cheap. A shorter text therefore runs
        // through without looking at cancel or reporting progress.
        if (parse && reader.characterOffset() - reported >= 256 * 1024) {
            reported = reader.characterOffset();
            if (parse->cancel && parse->cancel->load())
                return refuse(partText("cancelled"));
            if (parse->progress)
                parse->progress(reported, xml.size());
        }
    }
    // atEnd() also turns true on an error, so leaving the loop does not mean the text was well
    // formed. A text cut off in the middle ends up here.
    if (reader.hasError())
        return refuse(partText("not XML (line %1: %2)").arg(reader.lineNumber()).arg(reader.errorString()));
    QDomDocument parsed;
    // The false switches namespace processing off, so tag names keep their prefixes as written.
    if (!parsed.setContent(xml, false))
        return refuse(partText("not XML"));
    *document = parsed;
    return true;
}

QDomDocument componentSkinDocument(const ComponentPackage &package)
{
    // A refused parse leaves the document empty, so callers test documentElement().isNull() rather
    // than a result.
    QDomDocument document;
    parseComponentXml(package.skinXml, &document);
    return document;
}

QImage decodeComponentPicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    // The device overload returns a null image for a device that is not open.
    buffer.open(QIODevice::ReadOnly);
    return decodeComponentPicture(&buffer);
}

QImage decodeComponentPicture(QIODevice *device)
{
    if (!device->isOpen() || device->atEnd())
        return QImage();
    QImageReader reader(device);
    // Formats that cannot tell their size before decoding give an invalid size and are refused.
    // The cast comes first so the product is computed in 64 bits. At 8 bytes a pixel the 64 MB
    // limit is 8388608 pixels: 4096 x 2048 just passes, 4096 x 2049 does not.
    const QSize size = reader.size();
    // The declared size decides before anything is allocated; 8 bytes a pixel
    // covers every format a decoder may choose.
    if (!size.isValid() || qint64(size.width()) * size.height() * 8 > ComponentLimits::maxImageBytes)
        return QImage();
    QImage image;
    // Decoding can fail partway, so the image is handed on only when read() succeeds.
    if (!reader.read(&image))
        return QImage();
    return image;
}

void writeUpdateInfoItem(QDomDocument &infoXML, const QString &item, const QString &itemText)
{
    // Without a root there is nothing to attach an item to, and the document is left as it was.
    QDomElement root = infoXML.documentElement();
    if (root.isNull())
        return;
    QDomElement element = root.firstChildElement(item);
    if (element.isNull()) {
        element = infoXML.createElement(item);
        element.appendChild(infoXML.createTextNode(itemText));
        root.appendChild(element);
        return;
    }
    // Only the first child gets the new text; an element that exists but is empty has no node to
    // set and needs a text node of its own.
    if (element.hasChildNodes())
        element.firstChild().setNodeValue(itemText);
    else
        element.appendChild(infoXML.createTextNode(itemText));
}

QString componentSoftwareVersion()
{
    return QStringLiteral("%1 %2 %3")
        .arg(QCoreApplication::applicationVersion(), QCoreApplication::translate("ComponentLibrary", "64bit"),
             QGuiApplication::platformName());
}

QString componentOsVersion() { return QSysInfo::prettyProductName(); }

QString componentAuthorName()
{
    // The trimmed form is used only for the test: a setting of nothing but spaces falls through,
    // any other is returned with its spaces.
    const QString stored = QSettings().value(QStringLiteral("skinwidgets/author")).toString();
    if (!stored.trimmed().isEmpty())
        return stored;
    // getpwuid returns a record in static storage that a later call may overwrite, so the strings
    // are converted at once. The full name is the part of the gecos field before the first comma:
    // "Full Name,Room 5" gives "Full Name".
    if (const passwd *pw = getpwuid(getuid())) {
        const QString full = QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
        if (!full.isEmpty())
            return full;
        const QString login = QString::fromLocal8Bit(pw->pw_name);
        if (!login.isEmpty())
            return login;
    }
    return qEnvironmentVariable("USER");
}

QByteArray newComponentInfo(const QString &title, const QString &author)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("componentinfo"));
    doc.appendChild(root);
    const auto add = [&](const QString &name, const QString &text) {
        QDomElement e = doc.createElement(name);
        e.appendChild(doc.createTextNode(text));
        root.appendChild(e);
    };
    add(QStringLiteral("title"), title);
    add(QStringLiteral("author"), author);
    add(QStringLiteral("version"), QStringLiteral("3"));
    add(QStringLiteral("softwareversion"), componentSoftwareVersion());
    add(QStringLiteral("osversion"), componentOsVersion());
    // The declaration is put in front as literal text because the document itself has no such
    // node.
    return QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n") + zvSortXmlAttributes(doc.toByteArray(2));
}

QByteArray rewrittenComponentInfo(const QDomDocument &info) { return zvSortXmlAttributes(info.toByteArray(1)); }

QString componentPackageFileName(const QDir &folder, const QString &title)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9\\-. _]"));
    // Removing slashes keeps the result a plain name inside folder. A title of "Dark/Blue" gives
    // "DarkBlue.zvskc", then "DarkBlue-1.zvskc" if that is taken.
    QString base = title;
    base.remove(unsafe);
    if (base.isEmpty())
        base = QStringLiteral("component");
    // Room for "-NNNNN.zvskc"; the safe characters are one byte each.
    base = base.left(maxFileNameBytes - 12);
    // base is at most 243 characters here, 255 less the 12 of "-99999.zvskc", so five-digit
    // numbers still fit.
    QString name = base + QStringLiteral(".zvskc");
    for (int n = 1; folder.exists(name); ++n)
        name = QStringLiteral("%1-%2.zvskc").arg(base).arg(n);
    return name;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    // A null image gives empty bytes.
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int writeNewComponentPackage(const QString &path, const QByteArray &skinXml, const QImage &preview,
                             const QByteArray &infoXml)
{
    ZipFile zip;
    zip.addFile(skinXml, xmlMember);
    zip.addFile(pngBytes(preview), previewMember);
    zip.addFile(infoXml, infoMember);
    return zip.save(path);
}

namespace {

// The last few full previews shown, keyed by the package file as it is now.
struct PreviewCache
{
    static constexpr int kept = 8;
    QMutex mutex;
    QList<std::pair<QString, QImage>> pictures; // the latest first
};

PreviewCache &previewCache()
{
    // Built on first use; C++ guarantees that concurrent first calls construct it once.
    static PreviewCache cache;
    return cache;
}

} // namespace

// Bytes already held in previewPng are decoded on each call; only pictures read from the package
// file go through the cache.
QImage SkinWidget::fullPreview() const
{
    if (!previewPng.isEmpty())
        return decodeComponentPicture(previewPng);
    const QFileInfo file(filename);
    if (!file.isFile())
        return QImage();
    // Size and modification time are part of the key, so a rewritten package misses its old entry,
    // which then ages out of the list.
    const QString key = filename + QLatin1Char('|') + QString::number(file.size()) + QLatin1Char('|') +
                        QString::number(file.lastModified().toMSecsSinceEpoch());
    PreviewCache &cache = previewCache();
    {
        // The lock covers only the search. Decoding below runs without it, so one slow package
        // does not hold up callers whose picture is cached.
        QMutexLocker lock(&cache.mutex);
        for (int i = 0; i < cache.pictures.size(); ++i) {
            if (cache.pictures.at(i).first == key) {
                // Moving a hit to the front makes the list a least-recently-used order, which the
                // trimming at the end relies on.
                cache.pictures.move(i, 0);
                return cache.pictures.first().second;
            }
        }
    }
    const QImage picture = readComponentPreview(filename);
    QMutexLocker lock(&cache.mutex);
    // A null picture is stored too, so a package without a usable preview is not read again until
    // it changes or its entry drops out.
    cache.pictures.prepend({ key, picture });
    while (cache.pictures.size() > PreviewCache::kept)
        cache.pictures.removeLast();
    return picture;
}
