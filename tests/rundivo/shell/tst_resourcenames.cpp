// Every picture and resource name the sources use loads from the program's resources: a name
// missing from every resource file leaves a blank button, silently.

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QtTest>

class TestResourceNames : public QObject
{
    Q_OBJECT

private slots:
    void everyNameLoads();
};

namespace {

// name -> the first source file that uses it
QMap<QString, QString> usedNames()
{
    // A literal ":/images/..." or ":/resources/..." up to its closing quote (or an escaped quote
    // inside a longer text); names completed at run time ("%1") are left to their own tests.
    static const QRegularExpression literal(QStringLiteral("\":/((?:images|resources)/[^\"\\\\]*)"));
    QMap<QString, QString> names;
    const QString root = QStringLiteral(ZV_SOURCE_ROOT);
    for (const QString &area :
         { QStringLiteral("common/src"), QStringLiteral("rundivo/src"), QStringLiteral("zvlib") }) {
        QDirIterator it(root + QLatin1Char('/') + area, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = literal.globalMatch(text); match.hasNext();) {
                const QString name = QStringLiteral(":/") + match.next().captured(1);
                if (!name.contains(QLatin1Char('%')) && !names.contains(name))
                    names.insert(name, path.mid(root.size() + 1));
            }
        }
    }
    return names;
}

} // namespace

// Names the code only probes for: it goes on without them, and this build embeds none.
static const QStringList optional = {
    QStringLiteral(":/resources/config.json"),    // the maker's configuration text
    QStringLiteral(":/resources/sslserver/"),     // a certificate pair for the preview server
    QStringLiteral(":/resources/favicon.ico"),    // the preview server's page icon
    QStringLiteral(":/resources/skins"),          // built-in skins, copied at start-up
    QStringLiteral(":/resources/skincomponents"), // built-in skin components, likewise
};

void TestResourceNames::everyNameLoads()
{
    // Bundles of static libraries register from a unit the program always links; this test
    // links only what it names, so it registers them as those units do.
    Q_INIT_RESOURCE(project);
    Q_INIT_RESOURCE(rundivo_player);
    Q_INIT_RESOURCE(templates);
    Q_INIT_RESOURCE(zvthirdparty);
    Q_INIT_RESOURCE(webserver);
    Q_INIT_RESOURCE(zvimageresources);
    Q_INIT_RESOURCE(capture);
    Q_INIT_RESOURCE(turntables);
    const QMap<QString, QString> names = usedNames();
    QVERIFY2(names.size() > 50, "the source scan found too few names to be a scan of the sources");
    QStringList missing;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString &name = it.key();
        if (optional.contains(name))
            continue;
        const QString bare = name.endsWith(QLatin1Char('/')) ? name.chopped(1) : name;
        bool loads = QFileInfo::exists(bare);
        static const QStringList pictures = { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("svg"),
                                              QStringLiteral("ico") };
        if (loads && pictures.contains(QFileInfo(bare).suffix().toLower()))
            loads = !QImageReader(bare).read().isNull();
        if (!loads)
            missing << name + QStringLiteral(" (") + it.value() + QLatin1Char(')');
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("names that do not load:\n  ") + missing.join("\n  ")));
}

QTEST_MAIN(TestResourceNames)
#include "tst_resourcenames.moc"
