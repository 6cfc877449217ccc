/*
 * Runs ComponentLibrary against real files in a temporary folder: tests write packages, pictures
 * and animations there, let a library scan them, then compare its records, its signals and the
 * files on disk. init() points the components folder setting at a fresh folder first, so a library
 * made in a test sees only that test's files. Scans run in the background, so tests wait with
 * waitForScan() or a signal spy before they read records. Refused operations come back as ZvResult
 * errors, which outcome() turns into text that can be compared.
 */
#include "support/componenttestutil.h"
#include "support/processmemory.h"
#include "support/testsettings.h"
#include "system/zvgeneralsettings.h"
#include "toolbox/library/componentlibrary.h"
#include "toolbox/package/componentpackage.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The text of a failure; "ok" for success.
template <typename T> QString outcome(const ZvResult<T> &result)
{
    // A refusal can carry an empty message, so comparing with an empty string checks for a silent
    // refusal and not for success.
    return result ? QStringLiteral("ok") : result.error();
}

// Makes missing parent folders and overwrites an existing file. The default content is no valid
// picture, which is enough for tests that only look at names. A failing QVERIFY here records the
// failure but returns only from this helper, not from the test that called it.
void touch(const QString &path, const QByteArray &data = QByteArray("x"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Lists hidden files and sub-folders too, sorted by name, so a comparison notices anything left
// behind or added.
QStringList entries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Gives "category/title" in the library's own order, so comparing the list checks the order as
// well.
QStringList titles(const ComponentLibrary &library)
{
    QStringList out;
    for (const SkinWidget *w : library.widgets())
        out << w->category + QLatin1Char('/') + w->title;
    return out;
}

} // namespace

class TstComponentLibrary : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void categories_data();
    void categories();
    void iconsAndDescriptions();
    void statePicturesAreGroupedUnderTheirButton_data();
    void statePicturesAreGroupedUnderTheirButton();
    void openingCategory_data();
    void openingCategory();
    void refusedPackageIsSkippedWithADebugLine();
    void scanOrderIsTheListingOrder_data();
    void scanOrderIsTheListingOrder();
    void cancelledScanLeavesTheLibraryUnscanned();
    void cancelWhileReadingAndDropMidScan();
    void addCategory();
    void refusedCategoryNames_data();
    void refusedCategoryNames();
    void renameUpdatesEveryRecord();
    void deleteCategories();
    void deleteCategoryKeepsForeignFilesAndLinkTargets();
    void moves();
    void readOnly();
    void removeItems();
    void onlyTheLatestStripsAreKept();
    void createWidget();
    void informationEdits();
    void failedSavesWarnAndPutTheRecordBack();
    void lookupsByPath();
    void hostilePackagesAreRefusedByName_data();
    void hostilePackagesAreRefusedByName();
    void previewsAreReadWhenShown();

private:
    // The components folder sits alone in a private folder, so its parent holds only what the
    // library might write beside it (the system's temporary folder changes under parallel tests).
    QString root() const { return m_root->filePath(QStringLiteral("components")); }
    // The sub-folders of this folder are the built-in categories; the folder itself is not listed
    // as one.
    QString builtIn() const { return root() + QStringLiteral("/Built-in_Rundivo4"); }
    // A pointer, so that init() can make a new folder and cleanup() can delete it around each
    // test.
    std::unique_ptr<QTemporaryDir> m_root;
};

// QtTest calls this before each test function and again before each data row, so rows do not see
// each other's files.
void TstComponentLibrary::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_root->path()).mkdir(QStringLiteral("components")));
    zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), root());
    // createWidget() stores an author in the settings, which outlive the temporary folder; without
    // this line it would reach later tests.
    QSettings().remove(QStringLiteral("skinwidgets/author"));
}

void TstComponentLibrary::cleanup()
{
    // Read-only files and folders of a test must not keep the folder from going.
    QProcess::execute(QStringLiteral("chmod"), { "-R", "u+w", m_root->path() });
    // Deletes the folder, which is why write access had to be restored first.
    m_root.reset();
}

void TstComponentLibrary::categories_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("builtIn");
    // "User Defined" is listed even when nothing is on disk, because the scan creates its folder.
    QTest::newRow("empty folder") << QStringList() << QStringList{ "User Defined" } << QStringList();
    // Feather and Material take the place where their container's name sorts, ahead of "User
    // Defined" and "Zoo". "Built-in" and "Built-in_Other" start like the container but are left
    // out of the list.
    QTest::newRow("built-in where the container sorts")
        << QStringList{ "Built-in", "Built-in_Rundivo4/Material", "Built-in_Rundivo4/Feather", "Zoo",
                        "Built-in_Other/X" }
        << QStringList{ "Feather", "Material", "User Defined", "Zoo" } << QStringList{ "Feather", "Material" };
    // A case-sensitive order would put "User Defined" before "icons". The hidden folder is no
    // category.
    QTest::newRow("case ignored in order, kept in names")
        << QStringList{ "icons", "Apple", "zebra", ".hidden" }
        << QStringList{ "Apple", "icons", "User Defined", "zebra" } << QStringList();
}

void TstComponentLibrary::categories()
{
    QFETCH(QStringList, folders);
    for (const QString &f : folders)
        QVERIFY(QDir(root()).mkpath(f));
    // A package directly in the components folder belongs to no category, so the widget list
    // checked at the end stays empty.
    touch(root() + QStringLiteral("/loose.zvskc"));
    ComponentLibrary library;
    QSignalSpy finished(&library, &ComponentLibrary::scanFinished);
    QVERIFY(library.waitForScan());
    // waitForScan() started the scan itself here, and the signal still comes exactly once.
    QCOMPARE(finished.count(), 1);
    QTEST(library.categories(), "expected");
    QTEST(library.builtInCategories(), "builtIn");
    QVERIFY(QFileInfo(root() + QStringLiteral("/User Defined")).isDir());
    QVERIFY(library.widgets().isEmpty());
}

void TstComponentLibrary::iconsAndDescriptions()
{
    const QString feather = builtIn() + QStringLiteral("/Feather");
    const QString user = root() + QStringLiteral("/Mine");
    // The description holds markup and has to arrive unchanged.
    touch(feather + "/info.json", R"({"description": "Built <a href='x'>in</a>"})");
    touch(feather + "/anim.json", "{}");
    // Valid JSON without a description: the category gets an entry with an empty text.
    touch(user + "/info.json", R"({"other": 1})");
    // The names try both suffix lengths, a dot inside the base name and an extension in capitals.
    // notes.txt is neither icon nor animation and must not show up.
    for (const char *name : { "arrow.png", "arrow_o.png", "arrow_active.png", "a.b.png", "a.b_o.png", "pic.SVG",
                              "photo.jpeg", "notes.txt" })
        touch(user + QLatin1Char('/') + QLatin1String(name));
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    QCOMPARE(library.categoryDescriptions().value("Feather"), QStringLiteral("Built <a href='x'>in</a>"));
    // The default "missing" tells an empty entry from no entry at all: Mine has an info.json and
    // so an entry, while "User Defined" has no such file and no entry.
    QCOMPARE(library.categoryDescriptions().value("Mine", "missing"), QString());
    QVERIFY(!library.categoryDescriptions().contains("User Defined"));

    QStringList lotties;
    // The star marks built-in files. An info.json in a user category is listed as an animation as
    // well, while the one in the built-in category is not.
    for (const SkinLottie *l : library.lotties())
        lotties << l->category + "/" + l->name + (l->builtIn ? "*" : "");
    QCOMPARE(lotties, (QStringList{ "Feather/anim.json*", "Mine/info.json" }));

    QStringList icons;
    // Prints normal, over and active picture, then the number of the file type: 0 for the PNG
    // files, 1 for the JPEG and 3 for the SVG. The state pictures appear only beside their button
    // and not as icons of their own.
    for (const SkinIcon *i : library.icons())
        icons << QStringLiteral("%1|%2|%3|%4")
                     .arg(QFileInfo(i->filename).fileName(), QFileInfo(i->overFilename).fileName(),
                          QFileInfo(i->activeFilename).fileName())
                     .arg(int(i->fileType));
    QCOMPARE(icons, (QStringList{ "a.b.png|a.b_o.png||0", "arrow.png|arrow_o.png|arrow_active.png|0", "photo.jpeg|||1",
                                  "pic.SVG|||3" }));
}

void TstComponentLibrary::statePicturesAreGroupedUnderTheirButton_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("icons"); // normal|over|active
    QTest::newRow("short suffixes") << QStringList{ "b.png", "b_o.png", "b_a.png" }
                                    << QStringList{ "b.png|b_o.png|b_a.png" };
    QTest::newRow("long suffixes") << QStringList{ "c.gif", "c_over.gif", "c_active.gif" }
                                   << QStringList{ "c.gif|c_over.gif|c_active.gif" };
    // Only the last dot starts the extension, so "a.b" is the base name. The missing over picture
    // leaves its field empty.
    QTest::newRow("dotted name") << QStringList{ "a.b.svg", "a.b_active.svg" }
                                 << QStringList{ "a.b.svg||a.b_active.svg" };
    // Only what the button takes is grouped: nothing else drops out of sight.
    QTest::newRow("both spellings") << QStringList{ "d.png", "d_o.png", "d_over.png" }
                                    << QStringList{ "d.png|d_o.png|", "d_over.png||" };
    // A state suffix means nothing without a normal picture of that base name; the file is then an
    // icon itself.
    QTest::newRow("no normal picture") << QStringList{ "plan_a.png", "x_over.jpg" }
                                       << QStringList{ "plan_a.png||", "x_over.jpg||" };
    // A state picture has to share the extension of its button, so e_o.svg does not join e.png.
    QTest::newRow("another type") << QStringList{ "e.png", "e_o.svg" } << QStringList{ "e.png||", "e_o.svg||" };
}

void TstComponentLibrary::statePicturesAreGroupedUnderTheirButton()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, icons);
    const QString user = root() + QStringLiteral("/Mine");
    for (const QString &name : files)
        touch(user + QLatin1Char('/') + name);
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    QStringList shown;
    for (const SkinIcon *i : library.icons())
        shown << QStringLiteral("%1|%2|%3")
                     .arg(QFileInfo(i->filename).fileName(), QFileInfo(i->overFilename).fileName(),
                          QFileInfo(i->activeFilename).fileName());
    QCOMPARE(shown, icons);
    // This call also counts a button with its state pictures as one entry.
    QCOMPARE(library.getSkinIconsFiles("Mine").size(), icons.size());
}

// The rows spell out the order of choice: a built-in category with components, a user category
// with components, a built-in one with icons or animations, a user one with icons, then the first
// built-in category. If none of these exists, the answer is empty.
void TstComponentLibrary::openingCategory_data()
{
    QTest::addColumn<QStringList>("files"); // below the components folder; "*" is the built-in folder
    QTest::addColumn<QString>("expected");
    // Feather sorts first but has only an icon, so it is passed over for Material; Mine has a
    // component too but is not built in.
    QTest::newRow("built-in components after built-in icons")
        << QStringList{ "*/Feather/x.svg", "*/Material/m.zvskc", "Mine/a.zvskc" } << "Material";
    QTest::newRow("only a user category has components")
        << QStringList{ "*/Feather/x.svg", "*/Material/y.svg", "Mine/a.zvskc" } << "Mine";
    // An animation counts like an icon here, so the built-in Lottie wins over the user's Art.
    QTest::newRow("no components: built-in icons first")
        << QStringList{ "Art/x.png", "*/Lottie/walk.json", "*/Plain/" } << "Lottie";
    QTest::newRow("no components: user icons") << QStringList{ "*/Plain/", "Art/x.png" } << "Art";
    QTest::newRow("nothing anywhere") << QStringList{ "*/Plain/", "*/Zero/" } << "Plain";
    // An empty user category is not chosen, although it exists.
    QTest::newRow("no built-in category") << QStringList{ "Art/" } << "";
}

void TstComponentLibrary::openingCategory()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    // Taken by value, because the star is replaced in the copy.
    for (QString file : files) {
        file.replace(QLatin1Char('*'), QStringLiteral("Built-in_Rundivo4"));
        const QString path = root() + QLatin1Char('/') + file;
        // A trailing slash asks for an empty folder, and the other names become files: real
        // packages for .zvskc, since the library has to read those, and small stand-alone texts
        // for the rest.
        if (file.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else if (file.endsWith(QLatin1String(".zvskc")))
            writeComponentTestPackage(path, QFileInfo(path).baseName());
        else
            touch(path, file.endsWith(QLatin1String(".svg")) ? QByteArray("<svg/>") : QByteArray("{}"));
    }
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    QCOMPARE(library.openingCategory(), expected);
}

void TstComponentLibrary::refusedPackageIsSkippedWithADebugLine()
{
    const QString user = root() + QStringLiteral("/User Defined");
    writeComponentTestPackage(user + "/a.zvskc", "A");
    // Two kinds of broken package lie between two good ones: this one is no archive, and c.zvskc
    // is an archive without info.xml. D shows that the scan goes on after both.
    touch(user + "/b.zvskc", "not a zip at all");
    writeComponentTestMembers(user + "/c.zvskc", { { "component.xml", "<skin/>" } }); // no info.xml
    writeComponentTestPackage(user + "/d.zvskc", "D");
    // The scan logs from several pool threads at once.
    static QMutex linesMutex;
    // A message handler is a plain function pointer, so the lambda cannot capture and its list has
    // to be static. It is cleared because a static keeps its content between runs.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler old =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtDebugMsg) {
                QMutexLocker lock(&linesMutex);
                lines << text;
            }
        });
    ComponentLibrary library;
    library.waitForScan();
    // Put back before the checks, so that their own messages take the usual way.
    qInstallMessageHandler(old);
    QCOMPARE(titles(library), (QStringList{ "User Defined/A", "User Defined/D" }));
    // The line has to name the full path of the refused package, or nobody could tell which file
    // was skipped.
    QVERIFY2(!lines.filter(user + "/b.zvskc").isEmpty(), qPrintable(lines.join('\n')));
    QVERIFY(!lines.filter(user + "/c.zvskc").isEmpty());
}

void TstComponentLibrary::scanOrderIsTheListingOrder_data()
{
    QTest::addColumn<int>("threads");
    // One thread reads the packages one after another; with two and eight they may finish in any
    // order, and the list has to come out the same.
    QTest::newRow("1 thread") << 1;
    QTest::newRow("2 threads") << 2;
    QTest::newRow("8 threads") << 8;
}

void TstComponentLibrary::scanOrderIsTheListingOrder()
{
    QFETCH(int, threads);
    // Filled in the order in which the packages are written, which is also their sorted order:
    // categories Cat0 to Cat2, then titles.
    QStringList expected;
    for (int c = 0; c < 3; ++c) {
        const QString category = QStringLiteral("Cat%1").arg(c);
        // Titles are padded to two digits, P00 to P16. Without that, P10 would sort before P2 and
        // the expected list would be wrong.
        for (int i = 0; i < 17; ++i) {
            // Sizes differ a lot so that reads finish out of order.
            const QString title = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            // With i = 3 the skin has 150000 elements of four bytes, about 600 KB, while i = 4 has
            // none. The previews range from 20 x 20 to 820 x 420 pixels.
            writeComponentTestMembers(
                root() + QStringLiteral("/%1/%2.zvskc").arg(category, title),
                { { "component.xml", QByteArray("<skin>") + QByteArray("<e/>").repeated((i % 4) * 50000) + "</skin>" },
                  { "preview.png", componentTestPng(20 + (i % 5) * 200, 20 + (i % 3) * 200) },
                  { "info.xml", componentInfoXml("<title>" + title + "</title>") } });
            expected << category + "/" + title;
        }
    }
    ComponentLibrary library;
    // Set before the scan starts, so that the whole scan runs with this number of threads.
    library.setThreadCount(threads);
    QSignalSpy progress(&library, &ComponentLibrary::scanProgress);
    library.updateItemsLists();
    // The call above returns while the scan still runs.
    QVERIFY(library.isScanning());
    QVERIFY(library.waitForScan());
    QCOMPARE(titles(library), expected);
    QVERIFY(!progress.isEmpty());
    // The second argument is the total: 3 categories of 17 packages make 51.
    QCOMPARE(progress.last().at(1).toInt(), 51);
    for (const SkinWidget *w : library.widgets()) {
        QVERIFY(!w->preview.isNull());
        // The larger previews have to be scaled down for the tile; fullPreview() below still finds
        // a picture for each record.
        QVERIFY(w->preview.width() <= ComponentLibrary::tilePictureSize);
        QVERIFY(!w->fullPreview().isNull());
    }
}

void TstComponentLibrary::cancelledScanLeavesTheLibraryUnscanned()
{
    // Forty packages on a single thread make it likely that the scan is still running when the
    // cancel comes.
    for (int i = 0; i < 40; ++i)
        writeComponentTestPackage(root() + QStringLiteral("/User Defined/p%1.zvskc").arg(i),
                                  QStringLiteral("P%1").arg(i));
    ComponentLibrary library;
    library.setThreadCount(1);
    QSignalSpy finished(&library, &ComponentLibrary::scanFinished);
    library.updateItemsLists();
    library.cancelScan();
    // wait() only notices a signal that arrives while it waits, so the count covers one that was
    // delivered earlier.
    QVERIFY(finished.wait(10000) || finished.count() == 1);
    // The first argument tells whether the scan ran to its end.
    QCOMPARE(finished.last().at(0).toBool(), false);
    QVERIFY(!library.isScanned());
    QVERIFY(library.widgets().isEmpty());
    // The next use scans again, to its end.
    QCOMPARE(library.getUserCategories(), QStringList{ "User Defined" });
    // Nothing here waited for a scan: getUserCategories() ran it by itself, because the cancelled
    // one did not count.
    QVERIFY(library.isScanned());
    QCOMPARE(library.widgets().size(), 40);
}

void TstComponentLibrary::cancelWhileReadingAndDropMidScan()
{
    for (int i = 0; i < 40; ++i)
        writeComponentTestPackage(root() + QStringLiteral("/User Defined/p%1.zvskc").arg(i),
                                  QStringLiteral("P%1").arg(i));
    // An icon needs no package to be read, so it gives the library a second kind of record that a
    // cancelled scan must drop as well.
    QFile icon(root() + QStringLiteral("/User Defined/i.png"));
    QVERIFY(icon.open(QIODevice::WriteOnly));
    icon.write(componentTestPng(8, 8));
    icon.close();
    // Cancelled once the folders are listed and the packages are being read. On a fast machine
    // one thread may read all 40 before the cancel arrives; then the try did not test the
    // cancel and is made again, and no try catching the reading fails the test.
    bool caught = false;
    // A new library for each try, because one that has finished its scan would not show a cancel
    // any more.
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        ComponentLibrary library;
        library.setThreadCount(1);
        QSignalSpy finished(&library, &ComponentLibrary::scanFinished);
        // The first progress signal cancels the scan, so the cancel comes while packages are being
        // read and not during the listing.
        connect(&library, &ComponentLibrary::scanProgress, &library, &ComponentLibrary::cancelScan);
        library.updateItemsLists();
        QVERIFY(finished.wait(10000));
        if (finished.last().at(0).toBool())
            continue;
        caught = true;
        QVERIFY(!library.isScanned());
        QVERIFY(library.widgets().isEmpty() && library.icons().isEmpty());
    }
    QVERIFY2(caught, "every scan ended before its cancel");
    // Dropped while listing, and while reading: the records made so far go with it.
    {
        // Destroyed at the closing brace, right after the scan was started. The check is that this
        // neither crashes nor hangs.
        ComponentLibrary listing;
        listing.updateItemsLists();
    }
    ComponentLibrary reading;
    reading.setThreadCount(1);
    QSignalSpy progress(&reading, &ComponentLibrary::scanProgress);
    reading.updateItemsLists();
    // At least one package has been reported when the function ends and destroys the library with
    // its scan still going.
    QVERIFY(progress.wait(10000));
}

void TstComponentLibrary::addCategory()
{
    // Made on disk before the library exists, so the refusal of "Icons" below rests on what the
    // scan found.
    QDir(root()).mkdir("Icons");
    ComponentLibrary library;
    QSignalSpy added(&library, &ComponentLibrary::categoryAdded);
    QVERIFY(library.addCategory());
    QVERIFY(library.addCategory());
    // The flag is true when the library chose the name itself and false when the caller gave one.
    // The second call finds "New Category" taken and adds "-1".
    QCOMPARE(added.at(0), (QVariantList{ "New Category", true }));
    QCOMPARE(added.at(1), (QVariantList{ "New Category-1", true }));
    QCOMPARE(outcome(library.addCategory("Icons")), QStringLiteral("This category title is already used!"));
    // Case-sensitive: "icons" passes the name test.
    QVERIFY(library.addCategory("icons"));
    QCOMPARE(added.last(), (QVariantList{ "icons", false }));
    // New categories are appended in the order they were made, behind the sorted ones from the
    // scan.
    QCOMPARE(library.categories(), (QStringList{ "Icons", "User Defined", "New Category", "New Category-1", "icons" }));
    QVERIFY(QFileInfo(root() + "/New Category-1").isDir());
}

void TstComponentLibrary::refusedCategoryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("blank") << "   ";
    QTest::newRow("slash") << "a/b";
    // As a path, this name would lead out of the components folder, which is why the test also
    // compares the folder above it.
    QTest::newRow("parent path") << "../outside";
    QTest::newRow("backslash") << "a\\b";
    // File functions that take C strings would stop at the NUL and see only "a".
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    // The scan does not list a folder with such a name as a user category, so the new category
    // would vanish at the next start.
    QTest::newRow("built-in prefix") << "Built-in Mine";
}

void TstComponentLibrary::refusedCategoryNames()
{
    QFETCH(QString, name);
    QDir(root()).mkdir("Mine");
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    // Both listings are taken after the scan, which itself creates "User Defined"; taken earlier,
    // they would differ without any fault of the name.
    const QStringList before = entries(root());
    const QStringList above = entries(root() + "/..");
    // Adding and renaming have to give the very message of this function, so the same names are
    // refused in both.
    const QString problem = ComponentLibrary::categoryNameProblem(name);
    QVERIFY(!problem.isEmpty());
    QCOMPARE(outcome(library.addCategory(name)), problem);
    QCOMPARE(outcome(library.renameCategory("Mine", name)), problem);
    QCOMPARE(entries(root()), before);
    QCOMPARE(entries(root() + "/.."), above);
    QCOMPARE(library.categories(), (QStringList{ "Mine", "User Defined" }));
    // Items are never moved into a name the library does not list.
    QVERIFY(!library.moveWidget(root() + "/Mine/x.zvskc", name));
}

void TstComponentLibrary::renameUpdatesEveryRecord()
{
    // The folder holds one of each kind of record: a package, an icon with a state picture, an
    // animation and a description.
    const QString old = root() + "/Old";
    writeComponentTestPackage(old + "/a.zvskc", "A");
    touch(old + "/arrow.png");
    touch(old + "/arrow_o.png");
    touch(old + "/anim.json", "{}");
    touch(old + "/info.json", R"({"description": "D"})");
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    // A name in use is refused and changes nothing, so the rename below still finds "Old".
    QCOMPARE(outcome(library.renameCategory("Old", "User Defined")),
             QStringLiteral("This category title is already used!"));
    QSignalSpy renamed(&library, &ComponentLibrary::categoryRenamed);
    QVERIFY(library.renameCategory("Old", "New"));
    QCOMPARE(renamed.count(), 1);
    const QString now = root() + "/New";
    // The records hold full paths, so a rename has to rewrite each of them; a missed one would
    // point into a folder that is gone.
    QCOMPARE(library.widgets().at(0)->filename, now + "/a.zvskc");
    QCOMPARE(library.widgets().at(0)->category, QStringLiteral("New"));
    QCOMPARE(library.icons().at(0)->filename, now + "/arrow.png");
    QCOMPARE(library.icons().at(0)->overFilename, now + "/arrow_o.png");
    QCOMPARE(library.icons().at(0)->category, QStringLiteral("New"));
    QStringList lottiePaths;
    // info.json appears here too, because in a user category it also counts as an animation.
    for (const SkinLottie *l : library.lotties())
        lottiePaths << l->filename;
    QCOMPARE(lottiePaths, (QStringList{ now + "/anim.json", now + "/info.json" }));
    QCOMPARE(library.categoryDescriptions().value("New"), QStringLiteral("D"));
    for (const QString &path : lottiePaths)
        QVERIFY(QFile::exists(path));
    // Built-in categories are not renamed.
    QDir(builtIn()).mkpath("Feather");
}

void TstComponentLibrary::deleteCategories()
{
    touch(root() + "/IconsOnly/arrow.png");
    touch(root() + "/LottieOnly/a.json", "{}");
    // The only file is hidden and unknown to the library, so the category counts as empty although
    // its folder is not.
    touch(root() + "/Empty/.keep");
    writeComponentTestPackage(root() + "/Comps/a.zvskc", "A");
    QDir(builtIn()).mkpath("Feather");
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    // Refused whether asked about first or not.
    const QString builtInRefused = "You cannot delete any of the built-in categories!";
    const QString userRefused = "You cannot delete the 'User Defined' category!";
    QCOMPARE(outcome(library.removeCategoriesQuestion({ "Feather" })), builtInRefused);
    QCOMPARE(outcome(library.removeCategories({ "Feather" })), builtInRefused);
    QCOMPARE(outcome(library.removeCategoriesQuestion({ "Comps", "User Defined" })), userRefused);
    QCOMPARE(outcome(library.removeCategories({ "Comps", "User Defined" })), userRefused);
    // One forbidden name refuses the whole list: Comps was asked for together with "User Defined"
    // and is still there. The six are Feather, Comps, Empty, IconsOnly, LottieOnly and "User
    // Defined".
    QCOMPARE(library.categories().size(), 6);

    // Icons alone are items too: a question comes, and asking changes nothing.
    QCOMPARE(library.removeCategoriesQuestion({ "IconsOnly" }).valueOr("refused"),
             QStringLiteral("This will also delete all components inside this category.\nDelete category anyway?"));
    QVERIFY(QFile::exists(root() + "/IconsOnly/arrow.png"));
    QCOMPARE(library.icons().size(), 1);
    // Several categories get the plural wording.
    QCOMPARE(library.removeCategoriesQuestion({ "IconsOnly", "LottieOnly", "Comps" }).valueOr("refused"),
             QStringLiteral("This will also delete all components inside the selected categories.\n"
                            "Delete those categories anyway?"));

    QSignalSpy removedWidgets(&library, &ComponentLibrary::widgetRemoved);
    // Success with an empty string means there is no note to show; "refused" would appear on an
    // error, so the two cannot be confused.
    QCOMPARE(library.removeCategories({ "IconsOnly", "LottieOnly", "Comps" }).valueOr("refused"), QString());
    // Of the three categories only Comps holds a package, so this signal comes once.
    QCOMPARE(removedWidgets.count(), 1);
    QVERIFY(library.widgets().isEmpty());
    QVERIFY(library.icons().isEmpty());
    QVERIFY(library.lotties().isEmpty());
    QCOMPARE(library.categories(), (QStringList{ "Feather", "Empty", "User Defined" }));
    for (const char *gone : { "IconsOnly", "LottieOnly", "Comps" })
        QVERIFY(!QFileInfo::exists(root() + "/" + gone));

    // An empty category asks nothing; its hidden file is not the library's, so the folder stays
    // and the note says so.
    QCOMPARE(library.removeCategoriesQuestion({ "Empty" }).valueOr("refused"), QString());
    // The value is a note for the user. Leaving a folder behind is still a success, not an error.
    const ZvResult<QString> note = library.removeCategories({ "Empty" });
    QVERIFY(note);
    QVERIFY(note->contains("Empty"));
    QVERIFY(QFile::exists(root() + "/Empty/.keep"));
}

void TstComponentLibrary::deleteCategoryKeepsForeignFilesAndLinkTargets()
{
    const QString mixed = root() + "/Mixed";
    writeComponentTestPackage(mixed + "/a.zvskc", "A");
    touch(mixed + "/arrow.png");
    touch(mixed + "/arrow_a.png");
    touch(mixed + "/info.json", "{}");
    touch(mixed + "/notes.txt");
    // The library does not look into sub-folders of a category, so this picture is not one of its
    // icons and has to survive.
    touch(mixed + "/sub/keep.png");
    QTemporaryDir elsewhere;
    touch(elsewhere.path() + "/precious.png");
    writeComponentTestPackage(elsewhere.path() + "/b.zvskc", "B");
    // A link to a folder is scanned like a category of its own, so package B shows up under
    // "Linked".
    QVERIFY(QFile::link(elsewhere.path(), root() + "/Linked"));

    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    QCOMPARE(titles(library), (QStringList{ "Linked/B", "Mixed/A" }));
    const ZvResult<QString> note = library.removeCategories({ "Mixed", "Linked" });
    QVERIFY(note);
    // The package, both pictures and info.json are gone, since the library listed them. The other
    // two entries keep the folder in place.
    QCOMPARE(entries(mixed), (QStringList{ "notes.txt", "sub" }));
    QVERIFY(QFile::exists(mixed + "/sub/keep.png"));
    QVERIFY(note->contains("Mixed"));
    // For the link there is nothing to report, because removing it leaves nothing behind.
    QVERIFY(!note->contains("Linked"));
    // The link is gone, its target untouched.
    QVERIFY(!QFileInfo(root() + "/Linked").exists());
    // exists() follows a link and would also be false for one whose target is missing, so the link
    // itself is tested too.
    QVERIFY(!QFileInfo(root() + "/Linked").isSymLink());
    QCOMPARE(entries(elsewhere.path()), (QStringList{ "b.zvskc", "precious.png" }));
    // Mixed has left the list although its folder is still on disk.
    QCOMPARE(library.categories(), QStringList{ "User Defined" });
}

void TstComponentLibrary::moves()
{
    const QString from = root() + "/From";
    const QString to = root() + "/To";
    writeComponentTestPackage(from + "/button.zvskc", "Button");
    // Both "button" and "button-1" are taken in the target, so the moved package becomes
    // "button-2".
    writeComponentTestPackage(to + "/button.zvskc", "Other");
    writeComponentTestPackage(to + "/button-1.zvskc", "Third");
    touch(from + "/arrow.png", "new");
    touch(from + "/arrow_o.png");
    touch(to + "/arrow.png", "old");
    touch(from + "/star.svg", "<svg/>");
    touch(from + "/star_active.svg", "<svg/>");
    touch(from + "/anim.json", "{}");
    ComponentLibrary library;
    QVERIFY(library.waitForScan());

    SkinWidget *button = library.findWidget(from + "/button.zvskc");
    QVERIFY(button);
    QVERIFY(library.moveWidget(from + "/button.zvskc", "To"));
    // The pointer fetched before the move is still used: the record is changed in place and not
    // replaced.
    QCOMPARE(button->filename, to + "/button-2.zvskc");
    QCOMPARE(button->category, QStringLiteral("To"));
    QVERIFY(!QFile::exists(from + "/button.zvskc"));
    // Only the file name gets the number; the title inside the package stays.
    QCOMPARE(readComponentPackage(to + "/button-2.zvskc").title, QStringLiteral("Button"));

    // Onto an existing icon of that name: nothing happens.
    QVERIFY(!library.moveWidget(from + "/arrow.png", "To"));
    // Unlike a package, an icon is not renamed on a clash. The move is refused, with the source
    // still there and the target's content unchanged.
    QVERIFY(QFile::exists(from + "/arrow.png"));
    QFile old(to + "/arrow.png");
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));

    QVERIFY(library.moveWidget(from + "/star.svg", "To"));
    const SkinIcon *star = nullptr;
    // Keeps the last match; an icon with another name leaves the pointer as it was.
    for (const SkinIcon *i : library.icons())
        star = i->filename.endsWith("star.svg") ? i : star;
    QCOMPARE(star->filename, to + "/star.svg");
    // The state picture moves along with its button, both on disk and in the record.
    QCOMPARE(star->activeFilename, to + "/star_active.svg");
    QVERIFY(QFile::exists(to + "/star_active.svg"));
    QVERIFY(library.moveWidget(from + "/anim.json", "To"));
    QCOMPARE(library.lotties().at(0)->filename, to + "/anim.json");
    // A path that belongs to no record is refused.
    QVERIFY(!library.moveWidget(root() + "/nowhere.zvskc", "To"));
}

void TstComponentLibrary::readOnly()
{
    writeComponentTestPackage(root() + "/User Defined/locked.zvskc", "Locked");
    writeComponentTestPackage(root() + "/User Defined/open.zvskc", "Open");
    writeComponentTestPackage(builtIn() + "/Venis/b.zvskc", "Builtin");
    // Leaves only the owner's read bit, so the file cannot be written although it lies in a user
    // category.
    QVERIFY(QFile::setPermissions(root() + "/User Defined/locked.zvskc", QFileDevice::ReadOwner));
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    QStringList flags;
    // The built-in package is reported as read-only although its file has the usual permissions,
    // so the place alone is enough.
    for (const SkinWidget *w : library.widgets())
        flags << w->title + (w->readOnly ? "=ro" : "=rw");
    // The write bit counts, not access checks, which root always passes.
    QCOMPARE(flags, (QStringList{ "Builtin=ro", "Locked=ro", "Open=rw" }));
    // Refused with nothing to tell: the views never offer it.
    QCOMPARE(outcome(library.removeWidget(library.widgets().at(0))), QString());
    QCOMPARE(outcome(library.removeWidget(library.widgets().at(1))), QString());
    QVERIFY(QFile::exists(root() + "/User Defined/locked.zvskc"));
}

void TstComponentLibrary::removeItems()
{
    // Built-in files are listed ahead of the user's, so index 0 below is the built-in item and
    // index 1 the user's.
    touch(builtIn() + "/Feather/b.svg", "<svg/>");
    touch(builtIn() + "/Feather/b.json", "{}");
    touch(root() + "/User Defined/u.png");
    touch(root() + "/User Defined/u_o.png");
    touch(root() + "/User Defined/u.json", "{}");
    writeComponentTestPackage(root() + "/User Defined/w.zvskc", "W");
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    // Built-in icons and animations are never deleted, whatever asks.
    QCOMPARE(outcome(library.removeIcon(library.icons().at(0))), QString());
    QCOMPARE(outcome(library.removeLottie(library.lotties().at(0))), QString());
    QVERIFY(QFile::exists(builtIn() + "/Feather/b.svg"));

    // Icons and animations are named by file, components by title.
    QCOMPARE(library.removeQuestion(library.icons().at(1)),
             QStringLiteral("Do you really want to delete the icon 'u.png'?"));
    QCOMPARE(library.removeQuestion(library.lotties().at(1)),
             QStringLiteral("Do you really want to delete the lottie file 'u.json'?"));
    QCOMPARE(library.removeQuestion(library.widgets().at(0)),
             QStringLiteral("Do you really want to delete the component 'W'?"));
    QSignalSpy iconGone(&library, &ComponentLibrary::iconRemoved);
    // Takes u_o.png away together with u.png, which is why the folder is found empty below.
    QVERIFY(library.removeIcon(library.icons().at(1)));
    QCOMPARE(iconGone.count(), 1);
    QVERIFY(library.removeLottie(library.lotties().at(1)));
    // Index 0 this time, because the package is the only one; no built-in package was written.
    QVERIFY(library.removeWidget(library.widgets().at(0)));
    QCOMPARE(entries(root() + "/User Defined"), QStringList());
    QCOMPARE(library.icons().size(), 1);
    QCOMPARE(library.lotties().size(), 1);
    QVERIFY(library.widgets().isEmpty());
}

void TstComponentLibrary::onlyTheLatestStripsAreKept()
{
    QVERIFY(QDir(root()).mkpath("User Defined"));
    // Two more than the library keeps, so that the first two strips have to make room.
    for (int i = 0; i < ComponentLibrary::keptStrips + 2; ++i)
        QVERIFY(componentTestPicture(20, 10).save(root() + QStringLiteral("/User Defined/i%1.png").arg(i)));
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    // A copy of the list, so the icons keep their places here while the library's own list
    // changes.
    const QList<SkinIcon *> icons = library.icons();
    // Whatever the size of the icon, here 20 x 10, the strip measures 500 x 500.
    for (SkinIcon *icon : icons)
        QCOMPARE(library.iconPreview(icon).size(), QSize(500, 500));
    int kept = 0;
    for (const SkinIcon *icon : icons)
        kept += !icon->preview.isNull();
    QCOMPARE(kept, ComponentLibrary::keptStrips);
    // The strip asked for first goes first, and the newest one stays.
    QVERIFY(icons.first()->preview.isNull());
    QVERIFY(!icons.last()->preview.isNull());
    // Asked again, the strip is made again.
    QVERIFY(!library.iconPreview(icons.first()).isNull());
    // Removes an icon whose strip is being kept. The request after it makes a new strip, so a
    // leftover entry for the deleted record would be touched there.
    QVERIFY(library.removeIcon(icons.first()));
    QCOMPARE(library.iconPreview(icons.at(1)).size(), QSize(500, 500));
}

void TstComponentLibrary::createWidget()
{
    const QString user = root() + "/User Defined";
    // Takes "Play Button" and "Play Button-1", so that the first title below has to go on to "-2".
    writeComponentTestPackage(user + "/Play Button.zvskc", "Play Button");
    writeComponentTestPackage(user + "/Play Button-1.zvskc", "Play Button 1");
    QSettings().setValue("skinwidgets/author", "Ann Author");
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    const QByteArray xml = "<?xml version='1.0' encoding='utf-8'?>\n<skin>\n  <elements/>\n</skin>\n";

    // Pairs a title with the file name it has to lead to.
    struct Case
    {
        QString title;
        QString file;
    };
    for (const Case &c : { Case{ "Play Button!", "Play Button-2.zvskc" }, Case{ "???", "component.zvskc" },
                           Case{ QString::fromUtf8("Über"), "ber.zvskc" }, Case{ "Button", "Button.zvskc" } }) {
        const ZvResult<SkinWidget *> created =
            library.createWidget(c.title, "User Defined", xml, componentTestPicture());
        QVERIFY2(created, qPrintable(created.error()));
        SkinWidget *w = *created;
        QCOMPARE(w->filename, user + "/" + c.file);
        QCOMPARE(w->title, c.title);
        // Comes from the setting written above, since createWidget() takes no author.
        QCOMPARE(w->author, QStringLiteral("Ann Author"));
        QCOMPARE(w->version, QStringLiteral("3"));
        QVERIFY(!w->readOnly);
        const ComponentPackage package = readComponentPackage(w->filename);
        QCOMPARE(package.title, c.title);
        QCOMPARE(package.author, QStringLiteral("Ann Author"));
        // The skin has to be stored byte for byte, including its line breaks.
        QCOMPARE(package.skinXml, xml);
    }
    // Titles differ by case: a new package, where the file system allows the name.
    SkinWidget *lower = library.createWidget("button", "User Defined", xml, componentTestPicture()).valueOr(nullptr);
    QVERIFY(lower);
    // "button" and "Button" are different titles, so the second must get its own file and not
    // replace the first.
    QVERIFY(lower->filename != library.findWidget(user + "/Button.zvskc")->filename);
    const int count = library.widgets().size();

    // Same title and category: replaced in place, other info kept.
    SkinWidget *play = library.findWidget(user + "/Play Button-2.zvskc");
    // Gives the package a description that createWidget() does not set, to see whether it survives
    // the replacement.
    QVERIFY(library.updateWidgetInfo(play, ComponentLibrary::InfoDescription, "Line 1\nLine 2"));
    const QByteArray xml2 =
        "<?xml version='1.0' encoding='utf-8'?>\n<skin>\n  <elements><element/></elements>\n</skin>\n";
    // The same record comes back, so pointers held elsewhere stay valid; the count below shows
    // that no second one was added.
    QCOMPARE(library.createWidget("Play Button!", "User Defined", xml2, componentTestPicture(10, 90)).valueOr(nullptr),
             play);
    QCOMPARE(library.widgets().size(), count);
    const ComponentPackage replaced = readComponentPackage(play->filename);
    QCOMPARE(replaced.skinXml, xml2);
    QCOMPARE(replaced.description, QStringLiteral("Line 1\nLine 2"));
    QCOMPARE(replaced.version, QStringLiteral("3"));
    // The new preview has to reach both the package on disk and the record in memory.
    QCOMPARE(decodeComponentPicture(replaced.previewPng).size(), QSize(10, 90));
    QCOMPARE(play->fullPreview().size(), QSize(10, 90));

    // Only the library's own user categories take packages.
    QCOMPARE(outcome(library.createWidget("X", "Nowhere", xml, QImage())),
             QStringLiteral("Could not save component 'X'!"));
}

void TstComponentLibrary::informationEdits()
{
    const QString user = root() + "/User Defined";
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    SkinWidget *w = library.createWidget("Card", "User Defined", "<skin/>", componentTestPicture()).valueOr(nullptr);
    QVERIFY(w);
    QVERIFY(library.updateWidgetInfo(w, ComponentLibrary::InfoAuthor, "Bo"));
    QVERIFY(library.updateWidgetInfo(w, ComponentLibrary::InfoDescription, "First"));
    QVERIFY(library.updateWidgetInfo(w, ComponentLibrary::InfoTags, "a|b"));
    // Opens the archive directly, because the order of the tags in info.xml cannot be seen through
    // the record.
    ZipFile zip;
    QCOMPARE(zip.load(w->filename), 0);
    QDomDocument info;
    QVERIFY(parseComponentXml(zip.getFileData("info.xml"), &info));
    QStringList order;
    // Five characters of each text are enough to recognise the values set above.
    for (QDomElement e = info.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        order << e.tagName() + "=" + e.text().left(5);
    QCOMPARE(order.mid(0, 2), (QStringList{ "title=Card", "author=Bo" }));
    // Description and tags stand at the sixth and seventh place. The three tags between author and
    // description are not compared.
    QCOMPARE(order.mid(5), (QStringList{ "description=First", "tags=a|b" }));
    // The tags are stored as one text, split at the bar for the record.
    QCOMPARE(w->tags, (QStringList{ "a", "b" }));

    // A second package of the same title (a hand copy): each record writes its own file.
    QVERIFY(QFile::copy(w->filename, user + "/copy.zvskc"));
    // The first library scanned before the file was copied and does not know it, so a second one
    // reads the folder anew.
    ComponentLibrary again;
    QVERIFY(again.waitForScan());
    SkinWidget *copy = again.findWidget(user + "/copy.zvskc");
    QVERIFY(copy);
    // Both packages are called "Card" at this point. A save that looked its file up by title could
    // hit the wrong one, so both files are read back.
    QVERIFY(again.updateWidgetInfo(copy, ComponentLibrary::InfoTitle, "Copy"));
    QCOMPARE(readComponentPackage(user + "/copy.zvskc").title, QStringLiteral("Copy"));
    QCOMPARE(readComponentPackage(user + "/Card.zvskc").title, QStringLiteral("Card"));

    QCOMPARE(outcome(again.updateWidgetInfo(copy, ComponentLibrary::InfoTitle, "Card")),
             QStringLiteral("This title is already used by another component.\nComponent titles must be unique "
                            "inside each category!"));
    // After the refusal the record keeps the title it had.
    QCOMPARE(copy->title, QStringLiteral("Copy"));

    // Lies beside the categories, not in one, so it is not an icon of the library.
    const QString picture = root() + "/pic.png";
    QVERIFY(componentTestPicture(600, 300).save(picture));
    QVERIFY(again.previewImageChanged(copy, picture));
    QCOMPARE(decodeComponentPicture(readComponentPackage(copy->filename).previewPng).size(), QSize(600, 300));
    // The package keeps the full 600 x 300 picture, while the tile is scaled to a width of 256
    // with its proportions kept: 300 * 256 / 600 = 128.
    QCOMPARE(copy->preview.size(), QSize(256, 128));
}

void TstComponentLibrary::failedSavesWarnAndPutTheRecordBack()
{
    QDir(root()).mkdir("Gone");
    // A known author, so that the test can tell whether the old value came back.
    writeComponentTestPackage(root() + "/Gone/a.zvskc", "A", "<author>Al</author>");
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    SkinWidget *w = library.widgets().at(0);
    const QByteArray png = w->previewPng;
    // Root may write anywhere: a missing folder makes the save fail.
    QVERIFY(QDir(root() + "/Gone").removeRecursively());
    QCOMPARE(outcome(library.updateWidgetInfo(w, ComponentLibrary::InfoAuthor, "Bea")),
             QStringLiteral("Could not save component 'A'!"));
    // The record was not left with a value that no file holds: "Bea" is gone again and "Al" is
    // back.
    QCOMPARE(w->author, QStringLiteral("Al"));
    const QString picture = root() + "/pic.png";
    // The picture is readable and lies outside the deleted folder, so only saving the package can
    // fail.
    QVERIFY(componentTestPicture(60, 30).save(picture));
    QCOMPARE(outcome(library.previewImageChanged(w, picture)), QStringLiteral("Could not save component 'A'!"));
    QCOMPARE(w->previewPng, png);
}

void TstComponentLibrary::lookupsByPath()
{
    const QString user = root() + "/User Defined";
    writeComponentTestPackage(user + "/a.zvskc", "A", "<tags>x|y</tags>");
    writeComponentTestPackage(user + "/b.zvskc", "B");
    // Without info.xml the scan skips this package, yet its path can still be handed to the
    // lookups.
    writeComponentTestMembers(user + "/noinfo.zvskc", { { "component.xml", "<skin/>" } });
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    QCOMPARE(library.getComponentsForCategory("User Defined"), (QStringList{ "A", "B" }));
    QCOMPARE(library.findSkinWidgetFile("B", "User Defined").fileName(), QStringLiteral("b.zvskc"));
    // An unknown title gives a file that does not exist, not an error.
    QVERIFY(!library.findSkinWidgetFile("Z", "User Defined").exists());
    QCOMPARE(library.getWidgetXML(user + "/a.zvskc").documentElement().tagName(), QStringLiteral("skin"));
    QCOMPARE(library.getWidgetVersion(user + "/a.zvskc"), QStringLiteral("3"));
    // "0" stands for a package whose version cannot be read.
    QCOMPARE(library.getWidgetVersion(user + "/noinfo.zvskc"), QStringLiteral("0"));
    // Both variables are filled beforehand, so the test sees whether the call writes to them.
    QString category = "keep";
    QStringList tags = { "keep" };
    library.getWidgetCategoryAndTags(user + "/a.zvskc", category, tags);
    QCOMPARE(category, QStringLiteral("User Defined"));
    QCOMPARE(tags, (QStringList{ "x", "y" }));
    category = "keep";
    library.getWidgetCategoryAndTags(user + "/noinfo.zvskc", category, tags);
    // For a package that the library does not list, the caller's category is left alone.
    QCOMPARE(category, QStringLiteral("keep"));
    // A package outside the library is read by the same reader.
    QTemporaryDir outside;
    writeComponentTestPackage(outside.path() + "/o.zvskc", "O", "<version>4</version>");
    QCOMPARE(library.getWidgetVersion(outside.path() + "/o.zvskc"), QStringLiteral("4"));
}

// Creating main() needs only the class declaration, so the functions defined after this line still
// belong to the same test.
QTEST_MAIN(TstComponentLibrary)

void TstComponentLibrary::hostilePackagesAreRefusedByName_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");
    // The rows build their elements between these two parts, which already use up two levels of
    // nesting.
    const QByteArray open = "<skin><elements>";
    const QByteArray close = "</elements></skin>";
    // 60 MB, under the 64 MB member cap: refused by its declared size, never inflated.
    QTest::newRow("60 MB of tiny elements")
        << open + QByteArray("<a/>").repeated(15 << 20) + close << "component.xml is larger than 4 MB";
    // As large as the row before but a single comment, so a limit that only counts elements would
    // not stop it.
    QTest::newRow("60 MB comment") << open + "<!--" + QByteArray(60 << 20, 'x') + "-->" + close
                                   << "component.xml is larger than 4 MB";
    // Small as text, each record a skin element of its own once inserted.
    QTest::newRow("skin elements past their count")
        << open + QByteArray("<element><type>text</type></element>").repeated(ComponentLimits::maxXmlRecords + 1) +
               close
        << "more than 2000 skin elements";
    // Small in bytes: 300 levels inside the two outer ones make 302, more than the 256 allowed.
    QTest::newRow("nested past the depth")
        << open + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) + close
        << "nested deeper than 256 levels";
    QTest::newRow("not XML") << QByteArray("<skin><elements>") << "not XML";
    // Empty means that the test leaves component.xml out of the package altogether.
    QTest::newRow("none") << QByteArray() << "holds no component.xml";
}

// Inserting reads the package again: a hostile one is refused, named, without building a tree.
void TstComponentLibrary::hostilePackagesAreRefusedByName()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    const QString path = root() + "/User Defined/hostile.zvskc";
    QList<std::pair<QString, QByteArray>> members = { { "info.xml", componentInfoXml("<title>H</title>") } };
    if (!xml.isEmpty())
        members.append({ "component.xml", xml });
    writeComponentTestMembers(path, members);
    xml.clear();
    xml.squeeze();
    // The highest resident memory of the process so far, in KiB. It never falls, so only its
    // growth during the call is judged; where no value is available the check is skipped.
    const qint64 peakBefore = statusKiB("VmHWM");
    QElapsedTimer timer;
    timer.start();
    // Called without a library object, so neither a scan nor its memory enters the measurement.
    const ComponentLibrary::WidgetXml result = ComponentLibrary::parseWidgetXml(path);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("refused after %1 ms").arg(timer.elapsed())));
    QVERIFY(result.document.isNull());
    // The message has to name the package and give the reason, since it is all the user learns.
    QVERIFY2(result.error.contains("'hostile.zvskc'") && result.error.contains(reason), qPrintable(result.error));
    // The member itself (at most 64 MB) and the reader's buffers, never a document of it.
    if (peakBefore > 0)
        QVERIFY2(statusKiB("VmHWM") - peakBefore < 160 * 1024,
                 qPrintable(QString("peak grew by %1 KiB").arg(statusKiB("VmHWM") - peakBefore)));
    // The usual way through a library refuses the same package, with an empty document.
    ComponentLibrary library;
    QVERIFY(library.getWidgetXML(path).isNull());
}

// Records keep a tile, not the package's preview bytes: 60 MB previews cost nothing once scanned.
void TstComponentLibrary::previewsAreReadWhenShown()
{
    const QString user = root() + "/User Defined";
    // The picture ends long before the data does: a tiny PNG followed by 60 MB of zeros, which
    // still decodes as 16 x 16.
    const QByteArray bloated = componentTestPng(16, 16) + QByteArray(60 << 20, '\0');
    for (int i = 0; i < 3; ++i)
        writeComponentTestMembers(user + QString("/p%1.zvskc").arg(i),
                                  { { "info.xml", componentInfoXml(QString("<title>P%1</title>").arg(i)) },
                                    { "component.xml", "<skin><elements/></skin>" },
                                    { "preview.png", bloated } });
    ComponentLibrary library;
    QVERIFY(library.waitForScan());
    QCOMPARE(library.widgets().size(), 3);
    for (const SkinWidget *w : library.widgets()) {
        // The raw preview bytes are not kept after the scan. The tile is, and fullPreview() has to
        // read the picture from the package again.
        QVERIFY(w->previewPng.isEmpty());
        // A preview smaller than the tile size is not enlarged.
        QCOMPARE(w->preview.size(), QSize(16, 16));
        QCOMPARE(w->fullPreview().size(), QSize(16, 16));
    }
    // A changed package shows its new preview, not a kept one.
    SkinWidget *first = library.widgets().first();
    // The lambda is called on the spot: it writes the new picture and hands over its path.
    QVERIFY(library.previewImageChanged(first, [this] {
        const QString picture = root() + "/pic.png";
        componentTestPicture(30, 20).save(picture);
        return picture;
    }()));
    QCOMPARE(first->fullPreview().size(), QSize(30, 20));
}

#include "tst_componentlibrary.moc"
