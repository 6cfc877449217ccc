#include "export/templates/htmltemplatedocument.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include "app/core/zvproject.h"
#include "export/zvexportmessages.h"
#include "text/zvtexttools.h"

HtmlTemplateDocument::HtmlTemplateDocument(QSharedPointer<ZvProject> project, const QString& htmlFile)
    : project(project)
    , htmlFile(htmlFile)
{
}

void HtmlTemplateDocument::write(const QString& val)
{
    text += val;
}

void HtmlTemplateDocument::writeln(const QString& val)
{
    text += val;
    text += QLatin1Char('\n');
}

QString HtmlTemplateDocument::encode(const QString& s, bool onlyUC) const
{
    return encodeXmlEntities(s, onlyUC);
}

void HtmlTemplateDocument::writeEncoded(const QString& val, bool onlyUC)
{
    write(encode(val, onlyUC));
}

void HtmlTemplateDocument::writelnEncoded(const QString& val, bool onlyUC)
{
    writeln(encode(val, onlyUC));
}

QString HtmlTemplateDocument::encodeUrl(const QString& s) const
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

QString HtmlTemplateDocument::encodeUrlUtf8(const QString& s) const
{
    return percentEncode(s);
}

QString HtmlTemplateDocument::removeTags(const QString& s) const
{
    return removeHtmlTags(s);
}

void HtmlTemplateDocument::addToFiles(const HtmlTemplateFile& file)
{
    for (HtmlTemplateFile& existing : files) {
        if (existing.dst == file.dst) {
            existing = file;
            return;
        }
    }
    files.append(file);
}

void HtmlTemplateDocument::addfile(const QString& src, const QString& dst, bool process)
{
    HtmlTemplateFile file;
    file.src = src;
    file.dst = dst.isEmpty() ? QFileInfo(src).fileName() : dst;
    file.process = process;
    addToFiles(file);
}

void HtmlTemplateDocument::createfile(const QString& dst, const QString& content)
{
    HtmlTemplateFile file;
    file.dst = dst;
    file.data = content.toLocal8Bit();
    addToFiles(file);
}

void HtmlTemplateDocument::createutf8file(const QString& dst, const QString& content)
{
    HtmlTemplateFile file;
    file.dst = dst;
    file.data = content.toUtf8();
    addToFiles(file);
}

void HtmlTemplateDocument::removefile(const QString& fn)
{
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (files.at(i).dst == fn) {
            files.removeAt(i);
            return;
        }
    }
}

QVariantMap HtmlTemplateDocument::addPreviewImage(const QString& dst, int w, int h, int q)
{
    QVariantMap size{{QStringLiteral("width"), -1}, {QStringLiteral("height"), -1}};
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return size;
    const QImage image = strong->getPreviewImage(w, h, progress);
    HtmlTemplateFile file;
    file.dst = dst;
    if (!image.isNull()) {
        QBuffer buffer(&file.data);
        buffer.open(QIODevice::WriteOnly);
        const QByteArray format = QFileInfo(dst).suffix().toUpper().toLatin1();
        QImageWriter writer(&buffer, format);
        writer.setQuality(q);
        if (!writer.write(image))
            file.data.clear();
    }
    addToFiles(file);
    size[QStringLiteral("width")] = image.isNull() ? 0 : image.width();
    size[QStringLiteral("height")] = image.isNull() ? 0 : image.height();
    return size;
}

void HtmlTemplateDocument::zipoutput(const QString& name)
{
    zipOutput = true;
    documentName = name;
}

void HtmlTemplateDocument::alert(const QString& message)
{
    alerts << message;
    ZvExportMessages::show(ZvExportMessages::Kind::Information, QStringLiteral("HTML"), message);
}

QString HtmlTemplateDocument::expandFilename(const QString& fn) const
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return fn;
    return QDir::fromNativeSeparators(strong->expandFilename(fn, true));
}

QString HtmlTemplateDocument::relativeFilename(const QString& fn) const
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return fn;
    return QDir::fromNativeSeparators(strong->getRelativeFilename(fn));
}

QString HtmlTemplateDocument::expandOutputFilename(const QString& fn) const
{
    return QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(htmlFile).absoluteDir().absoluteFilePath(fn)));
}

QString HtmlTemplateDocument::relativeOutputFilename(const QString& fn) const
{
    return QDir::fromNativeSeparators(QFileInfo(htmlFile).absoluteDir().relativeFilePath(fn));
}

QString HtmlTemplateDocument::expandVariables(const QString& fn) const
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return fn;
    return strong->expandVariables(fn);
}
