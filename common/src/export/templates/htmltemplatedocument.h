#pragma once

#include <QColor>
#include <QImage>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWeakPointer>

#include <initializer_list>

#include "export/templates/htmltemplatefile.h"
#include "system/zvresult.h"

class ZvProgress;
class ZvProject;

// The script object "document" of a page template's output script: collects the page
// text, the extra files and the choice between page and package output.
class HtmlTemplateDocument : public QObject
{
    Q_OBJECT
    // Text helpers the template's process runs itself: they need neither the project nor the page.
    Q_CLASSINFO("zvTemplateLocal", "encode,encodeUrl,encodeUrlUtf8,removeTags")
    // The box waits for the user, and that time is not the script's.
    Q_CLASSINFO("zvTemplateWaits", "alert")
    // A text too long for any name or box arrives cut: the name is refused, the box shows its start.
    Q_CLASSINFO("zvTemplateCuts", "alert,addfile,createfile,createutf8file,removefile,zipoutput,addPreviewImage")
public:
    HtmlTemplateDocument(QSharedPointer<ZvProject> project, const QString &htmlFile);

    // Texts arrive as script values, checked against the output budget.
    Q_INVOKABLE void write(const QJSValue &val);
    Q_INVOKABLE void writeln(const QJSValue &val);
    Q_INVOKABLE QString encode(const QString &s, bool onlyUC = false) const;
    Q_INVOKABLE void writeEncoded(const QJSValue &val, bool onlyUC = false);
    Q_INVOKABLE void writelnEncoded(const QJSValue &val, bool onlyUC = false);
    Q_INVOKABLE QString encodeUrl(const QString &s) const;
    Q_INVOKABLE QString encodeUrlUtf8(const QString &s) const;
    Q_INVOKABLE QString removeTags(const QString &s) const;
    Q_INVOKABLE void addfile(const QString &src, const QString &dst = QString(), bool process = false);
    Q_INVOKABLE void createfile(const QString &dst, const QJSValue &content);
    Q_INVOKABLE void createutf8file(const QString &dst, const QJSValue &content);
    Q_INVOKABLE void removefile(const QString &fn);
    // {width, height} of the image added; -1 by -1 without a project, 0 by 0 when the format
    // cannot be written. When the project has no picture for it, the preview is a plain one of
    // previewBackground (none while that is invalid). A preview has at most maxPreviewSide pixels
    // a side and as many pixels as a 4K screen: a larger request is made that large, with a warning.
    Q_INVOKABLE QVariantMap addPreviewImage(const QString &dst, int w, int h, int q = 90);
    static constexpr int maxPreviewSide = 4096;
    static constexpr qint64 maxPreviewPixels = qint64(3840) * 2160;
    // The box a preview of w by h is made to fit, with its proportions.
    static QSize previewBox(int w, int h);
    // The preview picture's bytes as addPreviewImage writes them (format as Qt names it, "JPG").
    static QByteArray encodePreview(const QImage &image, const QByteArray &format, int quality);
    Q_INVOKABLE void zipoutput(const QString &documentName);
    // The box and the collected alerts hold at most maxAlertChars characters of the text.
    Q_INVOKABLE void alert(const QString &text);
    static constexpr qsizetype maxAlertChars = 10000;
    Q_INVOKABLE QString expandFilename(const QString &fn) const;
    Q_INVOKABLE QString relativeFilename(const QString &fn) const;
    Q_INVOKABLE QString expandOutputFilename(const QString &fn) const;
    Q_INVOKABLE QString relativeOutputFilename(const QString &fn) const;
    Q_INVOKABLE QString expandVariables(const QString &fn) const;

    // Adds the entry, replacing one with the same target in its place.
    void addToFiles(const HtmlTemplateFile &file);

    // Bytes the page text (as held, two per character), the created files, the file names and the
    // alerts may take together, and the most a script may send in all; a script that goes beyond
    // is stopped. Tests lower it; 0 or less restores 256 MB.
    static qint64 maxOutputBytes();
    static void setMaxOutputBytes(qint64 bytes);
    qint64 outputBytes() const;
    // "wrote more than 256 MB"
    static QString outputStopReason();
    // Why the script was stopped (an exceeded bound); empty while it was not.
    QString stopReason;

    QWeakPointer<ZvProject> project;
    QList<HtmlTemplateFile> files;
    QString text;
    bool zipOutput = false;
    QString documentName;
    QString htmlFile;
    QSharedPointer<ZvProgress> progress;
    // What the script's alerts said, for runs where nobody sees a box.
    QStringList alerts;
    // What the user should know of the run (a preview made smaller than asked).
    QStringList warnings;
    // The output's background, for a preview without a picture (the run's value
    // "_zv_preview_background").
    QColor previewBackground;

private:
    // The value's text, or why it was refused (past the output budget, the script is also
    // stopped).
    ZvResult<QString> take(const QJSValue &value, qint64 pendingBytes);
    bool fits(qint64 moreBytes, qint64 pendingBytes = 0);
    // No file system takes a longer name: a longer one stops the script.
    static constexpr qsizetype maxNameLength = 4096;
    bool namesFit(std::initializer_list<QString> names);
    void stop(const QString &reason);
    void addCreated(const QString &dst, QByteArray data);
    // What the entry with this target holds, which a new one replaces.
    qint64 replacedBytes(const QString &dst) const;

    // The last preview made, for a page that writes it in more than one format.
    QImage previewPicture;
    QSize previewRequest;
};
