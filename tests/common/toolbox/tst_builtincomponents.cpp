/*
 * Copies the component families from the application's resources into a temporary components
 * folder, lets one ComponentLibrary scan it, and checks what the library then lists. The setup
 * runs once and the tests share the scanned library without changing it, so their order does not
 * matter. Packages are also loaded into a Skin, icons rendered and animations parsed by Node.js,
 * so a file that is merely present does not pass.
 */
#include "app/core/zvcopydirectory.h"
#include "config/zvconfigmaps.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "support/testsettings.h"
#include "system/zvgeneralsettings.h"
#include "toolbox/builtin/zvbuiltincomponents.h"
#include "toolbox/library/componentlibrary.h"
#include "toolbox/package/componentpackage.h"
#include "toolbox/package/componentpictures.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The families the build makes, installed as the application installs them and read through
// the library's own reader.
class TstBuiltInComponents : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void familiesAreBuiltInCategories();
    void everyPackageIsAComponent();
    void everyIconRendersSomething();
    void everyLottieFileIsJson();
    void installedCopiesAreReadOnly();

private:
    QTemporaryDir m_root;
    QString m_builtIn;
    // Declared after m_root, so it is destroyed before the folder it has read from is deleted.
    ComponentLibrary m_library;
};

void TstBuiltInComponents::initTestCase()
{
    initConfigMaps();
    zvBuiltInComponentsInitResources();
    // Checked before the copy, so that resources which were not registered fail here and not as an
    // empty library later.
    QVERIFY(QFileInfo(QStringLiteral(":/resources/skincomponents/Venis")).isDir());
    // The setting has to name the temporary folder before the scan starts.
    zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), m_root.path());
    m_builtIn = m_root.filePath(ComponentLibrary::builtInFolderName());
    QVERIFY(QDir().mkpath(m_builtIn));
    copyDirectory(QDir(QStringLiteral(":/resources/skincomponents")), QDir(m_builtIn));
    QVERIFY(m_library.waitForScan());
}

void TstBuiltInComponents::cleanupTestCase()
{
    // The installed copies are read-only; the owner gets write access back so that m_root can
    // delete its tree.
    QProcess::execute(QStringLiteral("chmod"), { "-R", "u+w", m_root.path() });
}

void TstBuiltInComponents::familiesAreBuiltInCategories()
{
    QCOMPARE(m_library.categories(), (QStringList{ "Feather", "Material", "Venis", "User Defined" }));
    QCOMPARE(m_library.builtInCategories(), (QStringList{ "Feather", "Material", "Venis" }));
    for (const QString &family : m_library.builtInCategories())
        QVERIFY2(!m_library.categoryDescriptions().value(family).isEmpty(), qPrintable(family));
    for (const char *family : { "Feather", "Material" })
        QVERIFY(QFile::exists(m_builtIn + "/" + family + "/LICENSE.txt"));
}

void TstBuiltInComponents::everyPackageIsAComponent()
{
    QStringList titles;
    for (const SkinWidget *w : m_library.widgets()) {
        titles << w->title;
        QCOMPARE(w->category, QStringLiteral("Venis"));
        QCOMPARE(w->version, QStringLiteral("3"));
        QVERIFY(!w->fullPreview().isNull());
        QVERIFY(!w->preview.isNull());
        const QDomDocument xml = m_library.getWidgetXML(w->filename);
        QCOMPARE(xml.documentElement().tagName(), QStringLiteral("skin"));
        QSharedPointer<Skin> skin(new Skin());
        skin->selfRef = skin;
        skin->clear();
        const ComponentPackage package = readComponentPackage(w->filename);
        QVERIFY(package.ok);
        // 0 is the success value of loadXml().
        QCOMPARE(skin->loadXml(package.skinXml, nullptr), 0);
        // A package can load and still hold next to nothing, so a minimum of elements is asked for
        // too.
        QVERIFY2(skin->count() > 2, qPrintable(w->title));
    }
    QCOMPARE(titles, (QStringList{ "Button", "Hotspot Template", "Info Panel", "Zoom Bar" }));
}

void TstBuiltInComponents::everyIconRendersSomething()
{
    int states = 0;
    QStringList blank;
    for (const SkinIcon *icon : m_library.icons()) {
        QCOMPARE(icon->fileType, SkinIcon::IconSvg);
        // An empty path means that the icon has no picture for that state.
        for (const QString &file : { icon->filename, icon->overFilename, icon->activeFilename }) {
            if (file.isEmpty())
                continue;
            const QImage image = ComponentPictures::iconStatePicture(file, icon->fileType, QSize(24, 24), 1);
            bool drawn = false;
            // One pixel that is not fully transparent is enough, and both loops stop there. A
            // picture that failed to load has no height and so counts as blank.
            for (int y = 0; y < image.height() && !drawn; ++y) {
                for (int x = 0; x < image.width() && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) > 0;
            }
            if (!drawn)
                blank << file;
            // Adds one for each over or active picture: an icon with all three files adds 2.
            states += file != icon->filename;
        }
    }
    QVERIFY(m_library.icons().size() > 400);
    // Some icons come with their over and active pictures.
    QVERIFY(states >= 40);
    // The message names at most ten blank files.
    QVERIFY2(blank.isEmpty(), qPrintable(blank.mid(0, 10).join('\n')));
}

void TstBuiltInComponents::everyLottieFileIsJson()
{
    QStringList files;
    for (const SkinLottie *lottie : m_library.lotties())
        files << lottie->filename;
    QVERIFY(files.size() >= 4);
    QProcess node;
    // With -e, process.argv.slice(1) starts at the first file path. JSON.parse throws on bad
    // input, which ends Node.js with a non-zero exit code.
    node.start(QStandardPaths::findExecutable(QStringLiteral("node")),
               QStringList{ "-e", "for (const f of process.argv.slice(1)) JSON.parse(require('fs').readFileSync(f, "
                                  "'utf8'))" } +
                   files);
    QVERIFY(node.waitForFinished(60000));
    QVERIFY2(node.exitCode() == 0, node.readAllStandardError().constData());
    // Some take the skin's exposed colour.
    int exposed = 0;
    for (const QString &path : files) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Counts files, not occurrences, since contains() adds 0 or 1.
        exposed += f.readAll().contains("{<zvColor['Accent']>}");
    }
    QVERIFY(exposed >= 1);
}

void TstBuiltInComponents::installedCopiesAreReadOnly()
{
    // Looks at the owner's write bit of the files on disk; the loop after it checks that the
    // library's records agree.
    for (QDirIterator it(m_builtIn, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QVERIFY2(!(QFile::permissions(path) & QFileDevice::WriteOwner), qPrintable(path));
    }
    for (const SkinWidget *w : m_library.widgets())
        QVERIFY(w->readOnly);
}

QTEST_MAIN(TstBuiltInComponents)
#include "tst_builtincomponents.moc"
