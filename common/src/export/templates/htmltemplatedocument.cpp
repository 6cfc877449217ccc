/*
 * Collects what a page template's script produces: page text, files to write, alerts and preview
 * pictures. Each addition passes through fits, which recounts the whole output against one
 * process-wide bound. The first breach sets stopReason, after which take refuses further text.
 * Files are identified by their target name, so adding one again replaces it. The project is held
 * weakly and is looked up anew for each use, as it may be gone by then.
 */
#include "export/templates/htmltemplatedocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <atomic>
#include <cmath>

#include "app/core/zvproject.h"
#include "export/zvexportmessages.h"
#include "text/zvtexttools.h"

namespace {

constexpr qint64 defaultMaxOutputBytes = qint64(256) << 20;
// Atomic, so the bound can be changed by one thread while others compare against it.
std::atomic<qint64> maxOutput{ defaultMaxOutputBytes };

// Counts memory and not characters: a QString holds two bytes per UTF-16 unit.
qint64 textBytes(const QString &text) { return 2 * qint64(text.size()); }

} // namespace

qint64 HtmlTemplateDocument::maxOutputBytes() { return maxOutput; }

void HtmlTemplateDocument::setMaxOutputBytes(qint64 bytes) { maxOutput = bytes > 0 ? bytes : defaultMaxOutputBytes; }

HtmlTemplateDocument::HtmlTemplateDocument(QSharedPointer<ZvProject> project, const QString &htmlFile)
    : project(project)
    , htmlFile(htmlFile)
{
}

// Added up afresh on every call, so replacing or removing a file needs no running total to be kept
// in step. The price is a walk over all files and alerts for each write.
qint64 HtmlTemplateDocument::outputBytes() const
{
    qint64 bytes = textBytes(text) + textBytes(documentName);
    for (const HtmlTemplateFile &file : files)
        bytes += file.data.size() + textBytes(file.src) + textBytes(file.dst);
    for (const QString &alert : alerts)
        bytes += textBytes(alert);
    return bytes;
}

bool HtmlTemplateDocument::namesFit(std::initializer_list<QString> names)
{
    for (const QString &name : names) {
        if (name.size() > maxNameLength) {
            stop(QStringLiteral("gave a file name of more than %1 characters").arg(maxNameLength));
            return false;
        }
    }
    return true;
}

// pendingBytes is what the addition will replace and is taken off first. With 1000 bytes held, a
// 30-byte name replacing a 20-byte one is judged as 1010. A negative moreBytes is refused like an
// excess.
bool HtmlTemplateDocument::fits(qint64 moreBytes, qint64 pendingBytes)
{
    if (moreBytes >= 0 && outputBytes() - pendingBytes + moreBytes <= maxOutputBytes())
        return true;
    stop(outputStopReason());
    return false;
}

QString HtmlTemplateDocument::outputStopReason()
{
    return QStringLiteral("wrote more than %1 MB").arg(maxOutputBytes() >> 20);
}

// The first reason is kept, since later failures tend to follow from it and would hide the cause.
void HtmlTemplateDocument::stop(const QString &reason)
{
    // The template's process is ended once a stop reason is set (HtmlTemplateProcess).
    if (stopReason.isEmpty())
        stopReason = reason;
}

// Turns a script value into text if it still fits. Undefined becomes the text "undefined", as in
// the script language. Nothing is stored here; the caller adds the text after success.
ZvResult<QString> HtmlTemplateDocument::take(const QJSValue &value, qint64 pendingBytes)
{
    // Texts arrive from the template's process, which sends none longer than the output bound.
    if (!stopReason.isEmpty())
        return ZvError(stopReason);
    const QString out = value.toString();
    if (!fits(2 * qint64(out.size()), pendingBytes))
        return ZvError(stopReason);
    return out;
}

void HtmlTemplateDocument::write(const QJSValue &val)
{
    if (const ZvResult<QString> piece = take(val, 0))
        text += *piece;
}

void HtmlTemplateDocument::writeln(const QJSValue &val)
{
    if (const ZvResult<QString> piece = take(val, 0)) {
        text += *piece;
        text += QLatin1Char('\n');
    }
}

QString HtmlTemplateDocument::encode(const QString &s, bool onlyUC) const { return encodeXmlEntities(s, onlyUC); }

// The text is checked twice, raw here and encoded in write, because entities make it longer: a "<"
// turned into "&lt;" grows from 2 bytes to 8.
void HtmlTemplateDocument::writeEncoded(const QJSValue &val, bool onlyUC)
{
    if (const ZvResult<QString> piece = take(val, 0))
        write(encode(*piece, onlyUC));
}

void HtmlTemplateDocument::writelnEncoded(const QJSValue &val, bool onlyUC)
{
    if (const ZvResult<QString> piece = take(val, 0))
        writeln(encode(*piece, onlyUC));
}

// Encodes by Latin-1 code: "a b" becomes "a%20b" and "é" becomes "%e9". Slashes stay, so a path
// keeps its parts, and characters above 255 pass through unchanged.
QString HtmlTemplateDocument::encodeUrl(const QString &s) const
{
    static const QString reserved = QStringLiteral(" #$%&'+,:;<=>?@[\\]^`{|}~");
    const QString path = QDir::fromNativeSeparators(s);
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        const ushort code = c.unicode();
        if ((code >= 128 && code <= 255) || (code < 128 && reserved.contains(c)))
            out += QLatin1Char('%') + QString::number(code, 16).rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString HtmlTemplateDocument::encodeUrlUtf8(const QString &s) const { return percentEncode(s); }

QString HtmlTemplateDocument::removeTags(const QString &s) const { return removeHtmlTags(s); }

// Replaces in place, so the file keeps its position in the list and no two entries share a target
// name.
void HtmlTemplateDocument::addToFiles(const HtmlTemplateFile &file)
{
    for (HtmlTemplateFile &existing : files) {
        if (existing.dst == file.dst) {
            existing = file;
            return;
        }
    }
    files.append(file);
}

// What a file of this name holds now, in the same measure as outputBytes; the two must count alike
// or fits would judge a replacement wrongly.
qint64 HtmlTemplateDocument::replacedBytes(const QString &dst) const
{
    for (const HtmlTemplateFile &existing : files)
        if (existing.dst == dst)
            return existing.data.size() + textBytes(existing.src) + textBytes(existing.dst);
    return 0;
}

void HtmlTemplateDocument::addfile(const QString &src, const QString &dst, bool process)
{
    HtmlTemplateFile file;
    file.src = src;
    // Without a target name the file keeps its own name and drops its folders: "img/a.png" becomes
    // "a.png".
    file.dst = dst.isEmpty() ? QFileInfo(src).fileName() : dst;
    file.process = process;
    if (namesFit({ file.src, file.dst }) && fits(textBytes(file.src) + textBytes(file.dst), replacedBytes(file.dst)))
        addToFiles(file);
}

void HtmlTemplateDocument::addCreated(const QString &dst, QByteArray data)
{
    // A file of the same name is replaced: its bytes no longer count.
    if (!namesFit({ dst }) || !fits(data.size() + textBytes(dst), replacedBytes(dst)))
        return;
    HtmlTemplateFile file;
    file.dst = dst;
    file.data = std::move(data);
    addToFiles(file);
}

void HtmlTemplateDocument::createfile(const QString &dst, const QJSValue &content)
{
    // Content is judged as UTF-16 here and as encoded bytes in addCreated: ten ASCII characters
    // must first fit as 20 bytes and are then stored as 10.
    if (const ZvResult<QString> value = take(content, 0))
        addCreated(dst, value->toLocal8Bit());
}

void HtmlTemplateDocument::createutf8file(const QString &dst, const QJSValue &content)
{
    if (const ZvResult<QString> value = take(content, 0))
        addCreated(dst, value->toUtf8());
}

// Stops at the first match, which is enough as addToFiles keeps target names unique. An unknown
// name is ignored.
void HtmlTemplateDocument::removefile(const QString &fn)
{
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (files.at(i).dst == fn) {
            files.removeAt(i);
            return;
        }
    }
}

// Returns empty data when the picture cannot be written, for instance in an unknown format;
// addPreviewImage relies on that to tell a failure.
QByteArray HtmlTemplateDocument::encodePreview(const QImage &image, const QByteArray &format, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // Optimized Huffman tables: the same pixels in about a tenth fewer bytes, and the preview is
    // what a visitor waits for first.
    writer.setOptimizedWrite(true);
    if (!writer.write(image))
        data.clear();
    return data;
}

QSize HtmlTemplateDocument::previewBox(int w, int h)
{
    // Sizes of zero or less go back as they came, which also keeps the divisions below from
    // dividing by zero.
    if (w <= 0 || h <= 0)
        return QSize(w, h);
    // Never above 1, so a small preview is not enlarged. A request twice maxPreviewSide wide and
    // 100 high gets 0.5, and so a height of 50.
    double scale = qMin(1.0, qMin(double(maxPreviewSide) / w, double(maxPreviewSide) / h));
    const double pixels = double(w) * h * scale * scale;
    // The square root is needed because both sides shrink by the factor: four times too many
    // pixels halves each side.
    if (pixels > double(maxPreviewPixels))
        scale *= std::sqrt(double(maxPreviewPixels) / pixels);
    if (scale >= 1.0)
        return QSize(w, h);
    // Rounding down keeps the result within both limits, and the minimum of 1 keeps a very thin
    // picture from vanishing.
    return QSize(qMax(1, int(w * scale)), qMax(1, int(h * scale)));
}

// The returned size tells the page what happened: -1 when the request was refused, 0 when there
// was no picture or it could not be encoded, and otherwise the real size of the picture, which may
// differ from the one asked for.
QVariantMap HtmlTemplateDocument::addPreviewImage(const QString &dst, int w, int h, int q)
{
    QVariantMap size{ { QStringLiteral("width"), -1 }, { QStringLiteral("height"), -1 } };
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    // Name and project are checked before the costly drawing; the encoded size is known later and
    // is checked then.
    if (!strong || !namesFit({ dst }) || !fits(textBytes(dst), replacedBytes(dst)))
        return size;
    if (const QSize box = previewBox(w, h); box != QSize(w, h)) {
        warnings << QCoreApplication::translate("ZvExport",
                                                "The page template asked for a preview of %1 x %2 pixels; it was made "
                                                "to fit inside %3 x %4.")
                        .arg(w)
                        .arg(h)
                        .arg(box.width())
                        .arg(box.height());
        w = box.width();
        h = box.height();
    }
    // A page may write the same preview in more than one format: the picture is made once.
    if (previewRequest != QSize(w, h) || previewPicture.isNull()) {
        previewPicture = strong->getPreviewImage(w, h, progress);
        // The first thing a visitor sees is never undefined: a plain picture of the background.
        if (previewPicture.isNull() && previewBackground.isValid() && w > 0 && h > 0) {
            previewPicture = QImage(w, h, QImage::Format_RGB32);
            previewPicture.fill(QColor(previewBackground.rgb()));
        }
        // Remembers the size asked for, not the size of the picture received, so the next request
        // of the same size matches even if the two differ.
        previewRequest = QSize(w, h);
    }
    const QImage &image = previewPicture;
    HtmlTemplateFile file;
    file.dst = dst;
    if (!image.isNull())
        file.data = encodePreview(image, QFileInfo(dst).suffix().toUpper().toLatin1(), q);
    // A format this system cannot write adds no file, and the page is told so.
    if (!image.isNull() && file.data.isEmpty())
        return QVariantMap{ { QStringLiteral("width"), 0 }, { QStringLiteral("height"), 0 } };
    // Second check, now with the real data. When it fails the file is not added and the script
    // gets -1 for both sides.
    if (!fits(file.data.size() + textBytes(dst), replacedBytes(dst)))
        return size;
    addToFiles(file);
    size[QStringLiteral("width")] = image.isNull() ? 0 : image.width();
    size[QStringLiteral("height")] = image.isNull() ? 0 : image.height();
    return size;
}

// The old document name is passed as pending because the new one takes its place. When refused,
// neither the flag nor the name changes.
void HtmlTemplateDocument::zipoutput(const QString &name)
{
    if (!namesFit({ name }) || !fits(textBytes(name), textBytes(documentName)))
        return;
    zipOutput = true;
    documentName = name;
}

void HtmlTemplateDocument::alert(const QString &message)
{
    // The full message is charged against the bound although just its start is kept, so an
    // enormous alert still stops the template.
    if (!fits(textBytes(message)))
        return;
    // Nobody reads further: what is kept and shown is the start.
    const QString shown =
        message.size() <= maxAlertChars ? message : message.left(maxAlertChars) + QStringLiteral("...");
    alerts << shown;
    // In batch runs the alerts go with the run's warnings; the log gets their start.
    constexpr qsizetype logged = 1000;
    // With a handler set the text is passed as it was kept; without one it is cut to 1000
    // characters and "...".
    ZvExportMessages::show(
        ZvExportMessages::Kind::Information, QStringLiteral("HTML"),
        ZvExportMessages::hasHandler() || shown.size() <= logged ? shown : shown.left(logged) + QStringLiteral("..."));
}

QString HtmlTemplateDocument::expandFilename(const QString &fn) const
{
    // With the project gone the name is returned unchanged, and the same holds for the other
    // lookups that need the project.
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return fn;
    return QDir::fromNativeSeparators(strong->expandFilename(fn, true));
}

QString HtmlTemplateDocument::relativeFilename(const QString &fn) const
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return fn;
    return QDir::fromNativeSeparators(strong->getRelativeFilename(fn));
}

QString HtmlTemplateDocument::expandOutputFilename(const QString &fn) const
{
    // Relative names are resolved against the folder of the HTML file, not the working directory:
    // for "/out/site/index.html", "../img/a.png" gives "/out/img/a.png". An absolute name is just
    // cleaned.
    return QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(htmlFile).absoluteDir().absoluteFilePath(fn)));
}

QString HtmlTemplateDocument::relativeOutputFilename(const QString &fn) const
{
    // The reverse direction: from the same page, "/out/img/a.png" gives "../img/a.png".
    return QDir::fromNativeSeparators(QFileInfo(htmlFile).absoluteDir().relativeFilePath(fn));
}

QString HtmlTemplateDocument::expandVariables(const QString &fn) const
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return fn;
    return strong->expandVariables(fn);
}
