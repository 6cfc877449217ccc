// The assets table (add menu, choosers, drops, rows that open nothing) and the two small
// choosers: the highlight colour menu and the categories combo box.
#include "app/core/zvproject.h"
#include "config/zvconfigmaps.h"
#include "support/widgetstesting.h"
#include "widgets/assetsedittable.h"
#include "widgets/zvcategoriescombobox.h"
#include "widgets/zvhighlightcolormenu.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A project whose override adds nothing to the JSON object. The tests themselves call just its
// base path methods.
class AssetsProject : public ZvProject
{
public:
    void getZvloudProjectData(QJsonObject &) const override {}
};

// Answers file and folder choosers with the given path ("" cancels) and keeps their titles.
struct ChooserAnswerer : DialogAnswerer
{
    // The lambda captures this while the base is being constructed, before seen exists. It must
    // therefore not run until the constructor has finished, and the answerer has to stay at the
    // same address while dialogs can open.
    explicit ChooserAnswerer(const QString &answer)
        : DialogAnswerer([this, answer](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            // Any dialog that is not a file chooser is rejected and leaves no trace in seen.
            if (!chooser)
                return int(QDialog::Rejected);
            // Recorded before the answer is given, so a cancelled chooser is listed too. The
            // number is QFileDialog's file mode: 3 for existing files, 2 for a directory, hence
            // "Choose Files|3".
            seen << chooser->windowTitle() + QLatin1Char('|') + QString::number(int(chooser->fileMode()));
            if (answer.isEmpty())
                return int(QDialog::Rejected);
            // The chooser must be in the parent folder before the name is selected. Folder paths
            // come from fixture() without a trailing slash, so absolutePath() gives the parent for
            // them as well.
            chooser->setDirectory(QFileInfo(answer).absolutePath());
            chooser->selectFile(answer);
            return int(QDialog::Accepted);
        })
    {
    }
    QStringList seen;
};

// Sends the two events straight to the target, without a real drag. The drop follows even if the
// enter event was refused, and accepted reports on the enter event alone. sendEvent() returns
// after delivery, so the mime data can live on the stack.
void drop(QWidget *target, const QList<QUrl> &urls, bool *accepted = nullptr)
{
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (accepted)
        *accepted = enter.isAccepted();
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A point in the vertical middle of a row; the + 1 skips the header. With a row height of 20, row
// 0 gives y = 20 + 10 = 30 and row 2 gives 70. The row after the last asset is the one for adding.
QPoint rowPoint(const ZvEditTable &table, int row)
{
    return QPoint(60, (row + 1) * table.rowHeight + table.rowHeight / 2);
}

} // namespace

// Runs the assets table and the two small choosers against real files in a temporary folder. Menus
// and dialogs are answered by helper objects that must exist before the call that opens them. The
// project is shared by the tests, except projectGone(), which needs one it can destroy. Expected
// asset paths depend on where a fixture lies relative to m_base.
class TestZvAssetsChoosers : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;
    // The folder and the fixtures in it are removed together with the test object.
    QTemporaryDir m_root;
    QString m_base; // root/p/q/: two levels below the root
    QSharedPointer<AssetsProject> m_project;

    // A trailing slash asks for a folder, anything else for a small file. cleanPath() drops that
    // slash, so "p/q/fonts/" comes back as a path ending in "p/q/fonts".
    QString fixture(const QString &relative)
    {
        const QString path = m_root.filePath(relative);
        if (relative.endsWith(QLatin1Char('/')))
            QDir().mkpath(path);
        else
            writeTestFile(path, "x");
        return QDir::cleanPath(path);
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_settings; }

    void chooseThroughMenu_data();
    void chooseThroughMenu();
    void rowsOpenNothing();
    void drops();
    void deleteAndRearrange();
    void projectGone();
    void highlightMenu();
    void highlightIcons_data();
    void highlightIcons();
    void categoriesMenus();
    void categoriesPopupPlacement_data();
    void categoriesPopupPlacement();
};

void TestZvAssetsChoosers::initTestCase()
{
    m_settings = new TestSettingsScope;
    initConfigMaps();
    // fixture() returns the path without its final slash, so the slash is put back; basePath(true)
    // is compared with exactly this form.
    m_base = fixture(QStringLiteral("p/q/")) + QLatin1Char('/');
    m_project.reset(new AssetsProject);
    m_project->setBasePath(m_base);
    QCOMPARE(m_project->basePath(true), m_base);
}

// A path inside the base folder or one level above it is stored relative to it, and one from
// further up is stored in full. The base is p/q/, so p/logo.png becomes "../logo.png", while
// far.txt would need two steps up and keeps its absolute path.
void TestZvAssetsChoosers::chooseThroughMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    // "@" stands for the absolute path of the fixture, which is known only at run time because the
    // root folder is temporary.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("title");
    QTest::newRow("file inside") << "Add Files"
                                 << "p/q/media/clip.mp4"
                                 << "media/clip.mp4"
                                 << "Choose Files|3";
    QTest::newRow("file one up") << "Add Files"
                                 << "p/logo.png"
                                 << "../logo.png"
                                 << "Choose Files|3";
    QTest::newRow("file two up") << "Add Files"
                                 << "far.txt"
                                 << "@"
                                 << "Choose Files|3";
    QTest::newRow("folder inside") << "Add Folder"
                                   << "p/q/fonts/"
                                   << "fonts"
                                   << "Choose Folder|2";
    QTest::newRow("folder two up") << "Add Folder"
                                   << "shared/"
                                   << "@"
                                   << "Choose Folder|2";
    QTest::newRow("cancelled") << "Add Files"
                               << ""
                               << ""
                               << "Choose Files|3";
}

void TestZvAssetsChoosers::chooseThroughMenu()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    QFETCH(QString, stored);
    QFETCH(QString, title);
    AssetsEditTable table(m_project);
    table.setAssets({ "kept" });
    QSignalSpy changed(&table, &AssetsEditTable::signalAssetsChanged);
    const QString path = file.isEmpty() ? QString() : fixture(file);
    ChooserAnswerer chooser(path);
    MenuAnswerer menu(entry);
    // Row 0 holds "kept", so row 1 is the add row. The menu and the chooser both run inside this
    // call, and their results can be checked right after it.
    table.openEditor(1);
    QCOMPARE(menu.entries, QStringList({ "Add Files", "Add Folder" }));
    QCOMPARE(chooser.seen, QStringList{ title });
    // Holds for the cancelled row too: the signal comes once even though the list is unchanged.
    QCOMPARE(changed.size(), 1);
    if (stored == QLatin1String("@"))
        stored = path;
    QCOMPARE(table.getAssets(), stored.isEmpty() ? QStringList{ "kept" } : QStringList({ "kept", stored }));
    QCOMPARE(table.rowCount, int(table.getAssets().size()));
    // The pointer to the menu's action must be null again once the menu has closed.
    QVERIFY(!table.addFilesAction);
}

void TestZvAssetsChoosers::rowsOpenNothing()
{
    AssetsEditTable table(m_project);
    table.setAssets({ "a.txt", "b.txt" });
    table.resize(300, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.activateWindow();
    table.setFocus();
    MenuAnswerer menu;
    // Rejects whatever opens, so an unexpected dialog shows up as a failed check and doesn't leave
    // the test waiting.
    DialogAnswerer dialogs([](QDialog *) { return int(QDialog::Rejected); });
    for (int row : { 0, 1 }) {
        QTest::mouseMove(&table, rowPoint(table, row));
        QTest::mouseClick(&table, Qt::LeftButton, Qt::NoModifier, rowPoint(table, row));
        QTest::mouseDClick(&table, Qt::LeftButton, Qt::NoModifier, rowPoint(table, row));
    }
    QCOMPARE(menu.shown, 0);
    QVERIFY(dialogs.dialogs.isEmpty());
    // The middle of the right margin in row 2, the row after the two assets. With a table width of
    // 300 and a margin of 20, x is 290.
    const QPoint addIcon(table.tableWidth - table.rightMargin / 2, rowPoint(table, 2).y());
    QTest::mouseMove(&table, addIcon);
    QTest::mouseClick(&table, Qt::LeftButton, Qt::NoModifier, addIcon);
    QCOMPARE(menu.shown, 1);
    // Column 7 is asked for on purpose: the row alone picks the asset.
    QCOMPARE(table.getValueForRowColumn(1, 7), QStringLiteral("b.txt"));
}

void TestZvAssetsChoosers::drops()
{
    AssetsEditTable table(m_project);
    QSignalSpy changed(&table, &AssetsEditTable::signalAssetsChanged);
    const QString one = fixture(QStringLiteral("p/q/one.txt"));
    const QString far = fixture(QStringLiteral("far.txt"));
    const QString folder = fixture(QStringLiteral("p/q/fonts/"));
    bool accepted = false;
    // Five addresses give four assets. The web address is skipped, the file two levels up keeps
    // its absolute path, and the file dropped twice is listed twice, since duplicates are not
    // merged.
    drop(&table,
         { QUrl::fromLocalFile(one), QUrl(QStringLiteral("https://example.com/page.html")), QUrl::fromLocalFile(far),
           QUrl::fromLocalFile(folder), QUrl::fromLocalFile(one) },
         &accepted);
    QVERIFY(accepted);
    QCOMPARE(table.getAssets(), QStringList({ "one.txt", far, "fonts", "one.txt" }));
    // One signal for the whole drop, not one for each file.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(table.rowCount, 4);
    // Data without addresses is not taken.
    QMimeData text;
    // The text names a file that exists, yet plain text is no address and must be refused.
    text.setText(QStringLiteral("one.txt"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&table, &enter);
    QVERIFY(!enter.isAccepted());
}

void TestZvAssetsChoosers::deleteAndRearrange()
{
    AssetsEditTable table(m_project);
    QSignalSpy changed(&table, &AssetsEditTable::signalAssetsChanged);
    table.setAssets({ "a", "b", "c" });
    QCOMPARE(changed.size(), 0);
    // Rearranging leaves the order as it is and sends no signal; the single signal counted at the
    // end comes from deleteElement().
    table.rearrangeElement(0, 3);
    QCOMPARE(table.getAssets(), QStringList({ "a", "b", "c" }));
    table.deleteElement(1);
    QCOMPARE(table.getAssets(), QStringList({ "a", "c" }));
    QCOMPARE(table.rowCount, 2);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!table.showRowHandles);
}

void TestZvAssetsChoosers::projectGone()
{
    auto project = QSharedPointer<AssetsProject>::create();
    AssetsEditTable table(project);
    // Drops the test's only pointer to the project while the table is still in use.
    project.reset();
    QSignalSpy changed(&table, &AssetsEditTable::signalAssetsChanged);
    ChooserAnswerer chooser(fixture(QStringLiteral("p/q/one.txt")));
    MenuAnswerer menu(QStringLiteral("Add Files"));
    // The list is empty, so row 0 is already the add row. Without its project the table adds
    // nothing, but it still reports a change once, as it does after a cancelled chooser.
    table.openEditor(0);
    QVERIFY(table.getAssets().isEmpty());
    QCOMPARE(changed.size(), 1);
}

void TestZvAssetsChoosers::highlightMenu()
{
    ZvHighlightColorMenu menu;
    QCOMPARE(menu.title(), QStringLiteral("Assign Color"));
    QStringList texts;
    QStringList keys;
    for (QAction *action : menu.actions()) {
        // Writes the separator as "|" so that its place is checked along with the labels. It
        // carries no key, so ten menu entries give nine keys.
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        if (!action->isSeparator())
            keys << action->data().toString();
    }
    QCOMPARE(texts, QStringList({ "No Color", "|", "Orange", "Light Blue", "Light Green", "Yellow", "Pink", "Khaki",
                                  "Dark Blue", "Violet" }));
    QCOMPARE(keys.size(), 9);
    QSignalSpy selected(&menu, &ZvHighlightColorMenu::colorSelected);
    // Index 2 is "Orange", because "No Color" and the separator come first. The signal carries the
    // key "orange", not the label.
    menu.actions().at(2)->trigger();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("orange"));
}

void TestZvAssetsChoosers::highlightIcons_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("dark");
    // The expected colour at the centre in the #rrggbb form of QColor::name(), which is why "pink"
    // is listed as "#ffc0cb".
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("pen");
    QTest::newRow("orange, dark") << "#ffc427" << true << "#ffc427"
                                  << "#ffffff";
    QTest::newRow("pink, light") << "pink" << false << "#ffc0cb"
                                 << "#808080";
    // Eight digits are read as #AARRGGBB, so this colour has alpha 0 and the disc must stay
    // see-through.
    QTest::newRow("no colour") << "#00000000" << true << ""
                               << "#ffffff";
}

void TestZvAssetsChoosers::highlightIcons()
{
    QFETCH(QString, colour);
    QFETCH(bool, dark);
    QFETCH(QString, fill);
    QFETCH(QString, pen);
    // Converted to a format with an alpha channel, because the checks below tell the background,
    // the fill and the gaps apart by alpha.
    const QImage image = ZvHighlightColorMenu::getColorIcon(colour, dark)
                             .pixmap(64, 64)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(64, 64));
    QCOMPARE(image.pixelColor(1, 1).alpha(), 0); // outside the disc
    if (fill.isEmpty())
        QCOMPARE(image.pixelColor(32, 32).alpha(), 0);
    else
        QCOMPARE(image.pixelColor(32, 32).name(), fill);
    // The outline runs through (32, 4): 8 pixels wide, and dotted without fill.
    int penPixels = 0;
    int gaps = 0;
    // Walks 24 pixels across the top of the disc. Only opaque pixels of exactly the pen colour and
    // fully transparent ones are counted; blended edge pixels fall into neither group.
    for (int x = 20; x < 44; ++x) {
        const QColor c = image.pixelColor(x, 4);
        if (c.alpha() == 255 && c.name() == pen)
            ++penPixels;
        else if (c.alpha() == 0)
            ++gaps;
    }
    QVERIFY(penPixels > 0);
    // Checks both directions: gaps must appear without a fill, and none may appear with one.
    QCOMPARE(gaps > 0, fill.isEmpty());
}

void TestZvAssetsChoosers::categoriesMenus()
{
    ZvCategoriesComboBox box;
    // The arguments are the text, the data and the category; an item without a category goes
    // straight into the top menu.
    box.addItem(QStringLiteral("One"), 1, QStringLiteral("A"));
    box.addItem(QStringLiteral("Top"), 2, QString());
    box.addItem(QStringLiteral("Two"), 3, QStringLiteral("B"));
    box.addItem(QStringLiteral("One"), 4, QStringLiteral("B"));
    box.addItem(QStringLiteral("Three"), 5, QStringLiteral("A"));
    QCOMPARE(box.count(), 5);
    QVERIFY(box.popupMenu);
    QCOMPARE(box.popupMenu->accessibleName(), QStringLiteral("categoriesMenu"));
    QStringList top;
    for (QAction *action : box.popupMenu->actions())
        top << action->text();
    // A category takes its place when its first item arrives. "Three" comes last but joins the
    // existing submenu A, so the top level has three entries for five items.
    QCOMPARE(top, QStringList({ "A", "Top", "B" }));
    QMenu *b = box.categoryMenus.value(QStringLiteral("B"));
    QCOMPARE(b->accessibleName(), QStringLiteral("categoriesMenu"));
    QCOMPARE(b->actions().size(), 2);
    QCOMPARE(b->actions().at(1)->data().toInt(), 4);
    QCOMPARE(box.popupMenu->palette().color(QPalette::Base), box.popupMenu->palette().color(QPalette::Window));

    box.setCurrentIndex(2);
    // Created after setCurrentIndex(2), so that change is not counted.
    QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
    // B's "One" selects the first item of that text.
    b->actions().at(1)->trigger();
    // The clicked entry carries the data 4 and was added at index 3, but the lookup goes by text
    // and finds the "One" of category A at index 0.
    QCOMPARE(box.currentIndex(), 0);
    // Two signals for one choice: QComboBox sends its own when the index goes from 2 to 0, and the
    // box reports the choice once more.
    QCOMPARE(changed.size(), 2);
    // Choosing the current item again is reported again.
    box.categoryMenus.value(QStringLiteral("A"))->actions().at(0)->trigger();
    // The index stays at 0, so QComboBox itself is silent and just the box's own report is added,
    // taking the count from 2 to 3.
    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed.last().at(0).toInt(), 0);
}

void TestZvAssetsChoosers::categoriesPopupPlacement_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("middle") << QPoint(600, 300);
    // Leaves 40 pixels to the right edge of the 1920-pixel screen; the bottom row leaves 40 below
    // in the same way.
    QTest::newRow("right edge") << QPoint(1880, 300);
    QTest::newRow("bottom edge") << QPoint(600, 1040);
}

void TestZvAssetsChoosers::categoriesPopupPlacement()
{
    QFETCH(QPoint, at);
    // The positions and limits below are written for this screen size, so another one fails here
    // and not in the later arithmetic.
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1920, 1080));
    ZvCategoriesComboBox box;
    // Odd numbers go into the submenu "Odd", so the top menu shows four entries: Entry 0, Odd,
    // Entry 2 and Entry 4.
    for (int i = 0; i < 6; ++i)
        box.addItem(QStringLiteral("Entry %1").arg(i), i, i % 2 ? QStringLiteral("Odd") : QString());
    box.move(at);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The first popup is there to learn the menu's size. The second one is then placed, and
    // compared, with that size known.
    box.showPopup();
    const QSize menu = box.popupMenu->size();
    box.popupMenu->hide();
    box.showPopup();
    const QPoint origin = box.mapToGlobal(QPoint(0, 0));
    // The menu opens at the box's corner unless it would cross the right edge or come within 100
    // pixels of the bottom. For a menu of 100 by 90, a box at x = 1880 gives min(1880, 1820) =
    // 1820, and one at y = 1040 gives min(1040, 890) = 890.
    QCOMPARE(box.popupMenu->pos(),
             QPoint(qMin(origin.x(), 1920 - menu.width()), qMin(origin.y(), 1080 - menu.height() - 100)));
    // QRect::right() is left + width - 1, so a menu pushed against the edge ends at 1919 and the
    // strict comparison holds.
    QVERIFY(box.popupMenu->geometry().right() < 1920);
    QVERIFY(box.popupMenu->geometry().bottom() < 1080 - 100 || origin.y() <= 1080 - menu.height() - 100);
    box.popupMenu->hide();
}

QTEST_MAIN(TestZvAssetsChoosers)
#include "tst_zvassetschoosers.moc"
