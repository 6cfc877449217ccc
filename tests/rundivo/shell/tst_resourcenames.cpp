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
    void scanReadsEveryForm_data();
    void scanReadsEveryForm();
    void everyNameLoads();
};

namespace {

// The resource names written in a source text, as ":/..." whatever form they were written in.
QStringList namesIn(const QString &text)
{
    // A literal ":/images/..." or ":/resources/..." up to its closing quote (or an escaped quote
    // inside a longer text), also written "://images/...", "qrc:/..." or "qrc:///..."; names
    // completed at run time ("%1") are left to their own tests.
    static const QRegularExpression literal(QStringLiteral("\"(?:qrc)?:/+((?:images|resources)/[^\"\\\\]*)"));
    QStringList names;
    for (auto match = literal.globalMatch(text); match.hasNext();) {
        const QString name = QStringLiteral(":/") + match.next().captured(1);
        if (!name.contains(QLatin1Char('%')))
            names << name;
    }
    return names;
}

// name -> the first source file that uses it
QMap<QString, QString> usedNames()
{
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
            for (const QString &name : namesIn(QString::fromUtf8(file.readAll())))
                if (!names.contains(name))
                    names.insert(name, path.mid(root.size() + 1));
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

void TestResourceNames::scanReadsEveryForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("plain") << R"(QIcon(":/images/a.png"))" << QStringList{ ":/images/a.png" };
    QTest::newRow("double slash") << R"(QPixmap("://images/b/c.png"))" << QStringList{ ":/images/b/c.png" };
    QTest::newRow("qrc address") << R"(QUrl("qrc:/resources/v.html"))" << QStringList{ ":/resources/v.html" };
    QTest::newRow("qrc address, three slashes") << R"(QUrl("qrc:///images/d.svg"))" << QStringList{ ":/images/d.svg" };
    QTest::newRow("inside a text") << R"("<img src=\":/images/e.png\"> and \"://images/f.png\"")"
                                   << QStringList{ ":/images/e.png", ":/images/f.png" };
    QTest::newRow("completed at run time") << R"(":/images/%1.png")" << QStringList{};
    QTest::newRow("other roots and plain paths")
        << R"(":/translations" "images/g.png" "qrc:/zvrefused/x")" << QStringList{};
}

void TestResourceNames::scanReadsEveryForm()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(namesIn(text), names);
}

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
    Q_INIT_RESOURCE(zvthreepage);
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
