#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QIODevice;
class QDir;

// What one component package (".zvskc") holds, as read by readComponentPackage.
struct ComponentPackage
{
    bool ok = false; // false: refused or not a component (no "info.xml")
    QString error;   // why it was refused
    QString title;
    QString author;
    QString copyright;
    QString description;
    QStringList tags;
    QString version = QStringLiteral("0");
    QByteArray previewPng; // "preview.png", empty when none
    QImage previewPicture; // "preview.png" decoded, read without the skin XML only
    QByteArray skinXml;    // "component.xml", else "component.zvsk", else empty (or not read)
    QByteArray infoXml;    // "info.xml"
};

// Packages come from anyone: these bound what reading one may cost.
namespace ComponentLimits {
constexpr qint64 maxPackageSize = qint64(256) << 20;
constexpr int maxEntries = 256;
constexpr qint64 maxMemberSize = qint64(64) << 20;
constexpr qint64 maxTotalSize = qint64(256) << 20;
constexpr int maxXmlDepth = 256;
// A component's XML text ("component.xml", "info.xml"): real ones are far smaller. Checked on the
// size a package declares, before the member is inflated.
constexpr qint64 maxXmlBytes = qint64(4) << 20;
// Skin element records ("element") in one component: each becomes a skin element when inserted.
constexpr int maxXmlRecords = 2000;
// Checked while streaming, before a document is built. Values are element text, so attributes
// are short.
constexpr int maxXmlElements = 200000;
constexpr int maxXmlAttributes = 64;
constexpr qint64 maxXmlAttributeBytes = 64 * 1024;
constexpr qint64 maxImageBytes = qint64(64) << 20;

} // namespace ComponentLimits

// Reads a package from its file or its bytes. Pure and safe on any thread: a
// refused package gives ok false with the reason, never a crash, and nothing
// in it reaches the disk. Only the exact member names are read.
// Without withSkinXml the skin XML is not inflated (skinXml stays empty) and the preview is
// decoded into previewPicture as it is inflated, instead of kept in previewPng.
ComponentPackage readComponentPackage(const QString &path, bool withSkinXml = true);
ComponentPackage readComponentPackageData(const QByteArray &bytes);

// Parses XML without namespace processing. Text that is not XML, nests deeper
// than the limit or expands entities beyond the reader's limit gives false and
// an empty document; no external entity is ever fetched.
struct ComponentXmlParse
{
    const std::atomic<bool> *cancel = nullptr;    // set: the parse stops, error "cancelled"
    std::function<void(qint64, qint64)> progress; // bytes read and in all, on the parsing thread
    QString error;                                // why the text was refused
};
bool parseComponentXml(const QByteArray &xml, QDomDocument *document, ComponentXmlParse *parse = nullptr);
// "preview.png" of a package file, read alone and decoded as it is inflated; null when there
// is none, the package is refused or the picture cannot be decoded.
QImage readComponentPreview(const QString &path);
// The parsed skin XML of a package (empty when it has none or it is not XML).
QDomDocument componentSkinDocument(const ComponentPackage &package);

// Decodes a PNG (format from its content) unless it declares more pixels than
// the image limit allows; null otherwise.
QImage decodeComponentPicture(const QByteArray &bytes);
QImage decodeComponentPicture(QIODevice *device);

// Sets the text of the info root's direct child element item, appending the
// element when the root has no such direct child.
void writeUpdateInfoItem(QDomDocument &infoXML, const QString &item, const QString &itemText);

// "info.xml" of a new package, indented by 2 after the literal declaration.
QByteArray newComponentInfo(const QString &title, const QString &author);
// A rewritten "info.xml": the parsed document indented by 1.
QByteArray rewrittenComponentInfo(const QDomDocument &info);
QString componentSoftwareVersion();
QString componentOsVersion();
// The author of a new component: the setting "skinwidgets/author", else the
// account's full name, else the login name.
QString componentAuthorName();

// A free file name in folder for a package of that title: the title's safe
// characters (cut to fit the file system's name limit), else "component",
// with "-1", "-2", ... when taken.
QString componentPackageFileName(const QDir &folder, const QString &title);
// Writes a new package with "component.xml", "preview.png" and "info.xml" in
// that order; ZipFile's result (0 written).
int writeNewComponentPackage(const QString &path, const QByteArray &skinXml, const QImage &preview,
                             const QByteArray &infoXml);
QByteArray pngBytes(const QImage &image);
