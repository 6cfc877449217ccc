#pragma once

#include <QDir>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class HtmlTemplateDocument;
class ZvConfigNode;
class ZvProject;

// One page template (".zvt"): page text with "<?zvs ... ?>" output script blocks and
// "<?zvf ... ?>" form script blocks, turned into two scripts for the script engine.
class HtmlTemplate
{
public:
    // Longest an output script may run before it is stopped as a template error.
    static constexpr int maxRunMilliseconds = 30000;

    // 0, or 1 when the file cannot be read (the scripts then stay as they were).
    int load(const QString& fileName);
    void prepareSrc(QString text);
    // Runs the output script; the caller owns the document. Throws ZvException.
    HtmlTemplateDocument* eval(const QMap<QString, QVariant>& values, QSharedPointer<ZvProject> project,
                               ZvConfigNode* config, ZvConfigNode* output, const QString& htmlFile) const;

    // Templates folder of one output kind ("html5"), of the web libraries ("3rdparty")
    // or the root (""). Without the "general/html/dir4" setting the folders are created.
    static QDir defaultDirectory(const QString& kind);
    // Page text as a script string body: backslash, double quote and apostrophe escaped.
    static QString escapeString(QString text);

    QString outputSrc;
    QString formSrc;
    QString filename;

    // Tests shorten the watchdog; 0 or less restores the default.
    static void setRunLimitForTesting(int milliseconds);
};
