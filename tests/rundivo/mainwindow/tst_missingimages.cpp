// A project whose pictures moved away: opening it names the missing files and their cells in
// one notice, and the light table crosses those cells out, in red, until the files are back.
#include "support/windowtesting.h"

#include "capture/zvcapturerecovery.h"
#include "lighttable/dockwidgetlighttable.h"
#include "lighttable/imagesthumbnailview.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSettings>

#include <memory>

// Builds real projects in temporary folders, then opens them in a second window and checks what
// the user is told and what ends up in the cells. Each test makes its files with one main window,
// lets that window go, changes the disk or the settings, and only then opens a new one, so what is
// seen comes from stored data. Dialogs are answered by a handler set up beforehand, which also
// records their texts for the checks. The settings scope made in initTestCase() is held by the
// test object and so outlasts every test.
class TestMissingImages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_scope = std::make_unique<TestSettingsScope>();
        initObjectConfigMaps();
    }
    void noticeAndMarks_data();
    void noticeAndMarks();
    void templateKeepsPicturesFound_data();
    void templateKeepsPicturesFound();
    void captureRecoveryOffered_data();
    void captureRecoveryOffered();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
};

namespace {

// Counts clearly red pixels. The limits leave out the test pictures: those are filled with a value
// of 160, so their red channel stays below 180.
int redPixels(const QImage &picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The comparison adds 1 when it holds and 0 when it does not.
            count += c.red() > 180 && c.green() < 110 && c.blue() < 110;
        }
    return count;
}

} // namespace

void TestMissingImages::noticeAndMarks_data()
{
    QTest::addColumn<QList<int>>("removed"); // image indexes whose files are deleted
    QTest::addColumn<int>("listed");         // file lines in the notice
    QTest::newRow("none") << QList<int>{} << 0;
    QTest::newRow("two") << QList<int>{ 1, 4 } << 2;
    // With 14 files gone, 12 are named and the notice must end its list with "and 2 more".
    QTest::newRow("many: the first dozen, then a count")
        << QList<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 } << 12;
}

void TestMissingImages::noticeAndMarks()
{
    QFETCH(QList<int>, removed);
    QFETCH(int, listed);
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 16; ++i) {
        QImage picture(80, 60, QImage::Format_RGB32);
        // The hue runs from 120 to 180 over the 16 pictures, none of them near red, so red found
        // in a cell later comes from the mark and not from the picture.
        picture.fill(QColor::fromHsv(120 + i * 4, 40, 160));
        // Padding to two digits gives s04.png for index 4, the name the notice is searched for
        // below.
        files << dir.filePath(QStringLiteral("shots/s%1.png").arg(i, 2, 10, QLatin1Char('0')));
        // QImage::save() does not create folders, so the folder has to be there first.
        QDir().mkpath(QFileInfo(files.last()).absolutePath());
        QVERIFY(picture.save(files.last()));
    }
    const QString path = dir.filePath(QStringLiteral("vase.rdvx"));
    {
        DlgObjectMainWindow maker;
        // The window lives on the stack; deleting itself on close would free it a second time.
        maker.setAttribute(Qt::WA_DeleteOnClose, false);
        // 8 columns by 2 rows give 16 cells, one for each file.
        maker.objectProject()->init(8, 2, 1, 1);
        maker.objectProject()->updateToConfig();
        maker.loadDroppedImages(files, 0);
        QVERIFY(maker.objectProject()->saveConfigAs(path));
    }
    // Deleted only after the save, so the project still names these files.
    for (int i : removed)
        QVERIFY(QFile::remove(files.at(i)));

    // Must be in place before the project is opened, as the notice comes up during that call.
    Seam seam;
    std::unique_ptr<DlgObjectMainWindow> w(new DlgObjectMainWindow);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1600, 1000);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->openProjectFile(path, false));
    if (removed.isEmpty()) {
        QVERIFY(seam.seen.isEmpty());
    } else {
        // One notice for all files together, not one for each.
        QCOMPARE(seam.seen.size(), 1);
        const QString notice = seam.seen.first();
        QVERIFY2(notice.startsWith(QStringLiteral("Missing Images|")), qPrintable(notice));
        QCOMPARE(notice.count(QStringLiteral(".png (column ")), listed);
        QVERIFY(notice.contains(QString::number(removed.size()) + QStringLiteral(" images")));
        // Index 4 is in both rows that remove files. Columns and rows are counted from 1 in the
        // notice, states from 0.
        QVERIFY(notice.contains(QStringLiteral("s04.png (column 5, row 1, state 0)")));
        if (removed.size() > listed)
            QVERIFY(notice.contains(QStringLiteral("and %1 more").arg(removed.size() - listed)));
    }

    auto *lightTable = qobject_cast<DockWidgetLightTable *>(w->dock(QStringLiteral("lighttable")));
    QVERIFY(lightTable);
    w->openLightTable();
    ImagesThumbnailView *view = lightTable->view();
    QTRY_VERIFY(view->isVisible());
    QTest::qWait(100);
    const QImage sheet = view->grab().toImage();
    for (int i = 0; i < files.size(); ++i) {
        const QRect cell = view->cellRectOfIndex(i);
        QVERIFY(!cell.isNull());
        // A cell counts as marked when it holds more red pixels than it is wide, so a few stray
        // red pixels are not enough.
        const bool marked = redPixels(sheet.copy(cell)) > cell.width();
        // Checks both ways: a missing file without a mark fails, and so does a mark on a file that
        // is there.
        QVERIFY2(marked == removed.contains(i), qPrintable(QString::number(i)));
    }
}

void TestMissingImages::templateKeepsPicturesFound_data()
{
    QTest::addColumn<bool>("oneGone");
    QTest::newRow("all there") << false;
    QTest::newRow("one gone: named") << true;
}

// A template keeps naming its pictures from its own folder: a project made from it, in a folder
// of its own, still finds them, or says which it did not find.
void TestMissingImages::templateKeepsPicturesFound()
{
    QFETCH(bool, oneGone);
    const QString name = oneGone ? QStringLiteral("Turntable Gone") : QStringLiteral("Turntable");
    // Clears away a template of this name from an earlier run. Each row has its own name, so the
    // rows do not meet each other's template.
    QFile::remove(ZvObjectProject::defaultTemplateDirectory().filePath(name + QStringLiteral(".rdvx")));
    QTemporaryDir dir;
    const QString shots = dir.filePath(QStringLiteral("shoot"));
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        files << shots + QStringLiteral("/img/s%1.png").arg(i);
        QDir().mkpath(QFileInfo(files.last()).absolutePath());
        QVERIFY(picture.save(files.last()));
    }
    Seam seam;
    {
        DlgObjectMainWindow maker;
        maker.setAttribute(Qt::WA_DeleteOnClose, false);
        const ZvObjectProjectSPtr project = maker.objectProject();
        project->init(4, 1, 1, 1);
        project->updateToConfig();
        maker.loadDroppedImages(files, 0);
        // The names set next are relative to this folder: "img/s2.png" expands to
        // shoot/img/s2.png.
        project->config->setBasePath(shots + QLatin1Char('/'));
        for (int i = 0; i < 4; ++i)
            project->images[i]->fileName = QStringLiteral("img/s%1.png").arg(i);
        project->updateToConfig();
        // Makes sure the relative names resolve before the template is saved; otherwise a later
        // miss would say nothing about the template.
        QVERIFY(QFileInfo(project->images[2]->expandFilename()).isFile());
        // Queued first, because saveAsTemplate() asks for the name before it returns.
        seam.answers << Seam::typeText(name);
        maker.saveAsTemplate();
    }
    if (oneGone)
        QVERIFY(QFile::remove(files.at(2)));
    // This folder holds no img folder, so names resolved against it would find nothing.
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    QVERIFY(QDir().mkpath(fresh));

    std::unique_ptr<DlgObjectMainWindow> w(new DlgObjectMainWindow);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QAction *entry = nullptr;
    for (QAction *a : w->templateMenu()->actions())
        if (a->text() == name)
            entry = a;
    QVERIFY(entry);
    // Drops the dialogs recorded while saving, so that only those from the new project are
    // counted.
    seam.seen.clear();
    seam.answers << Seam::chooseFile(fresh);
    entry->trigger();
    const ZvObjectProjectSPtr project = w->objectProject();
    QCOMPARE(project->images.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const bool found = QFileInfo(project->images[i]->expandFilename()).isFile();
        // Every picture must be found, except index 2 in the row that deleted it.
        QVERIFY2(found == (!oneGone || i != 2), qPrintable(project->images[i]->expandFilename()));
    }
    // The filter leaves out other recorded dialogs, such as the folder choice.
    const QStringList warnings = seam.seen.filter(QStringLiteral("New Project From Template|"));
    QCOMPARE(warnings.size(), oneGone ? 1 : 0);
    if (oneGone)
        QVERIFY2(warnings.first().contains(QStringLiteral("s2.png")), qPrintable(warnings.first()));
}

void TestMissingImages::captureRecoveryOffered_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("inSettings"); // where older versions kept the records
    QTest::newRow("restore") << "Restore Pictures" << false;
    QTest::newRow("discard") << "Discard" << false;
    QTest::newRow("restore, older version") << "Restore Pictures" << true;
}

// A capture run that ended with the program before the project was saved: the next open asks
// once; Restore puts the pictures into their cells, as a change to save. The files stay either way.
void TestMissingImages::captureRecoveryOffered()
{
    QFETCH(QString, choice);
    QFETCH(bool, inSettings);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vase.rdvx"));
    {
        DlgObjectMainWindow maker;
        maker.setAttribute(Qt::WA_DeleteOnClose, false);
        maker.objectProject()->init(4, 1, 1, 1);
        maker.objectProject()->updateToConfig();
        QVERIFY(maker.objectProject()->saveConfigAs(path));
    }
    const QString shot = dir.filePath(QStringLiteral("capture/DSC_0001.JPG"));
    QVERIFY(QDir().mkpath(QFileInfo(shot).absolutePath()));
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(shot));
    {
        // As the run wrote it, by a process that is gone.
        std::unique_ptr<QSettings> written(
            inSettings ? new QSettings : new QSettings(ZvCaptureRecovery::storeFile(), QSettings::IniFormat));
        QSettings &settings = *written;
        settings.setValue("capture/recovery/999999-1/project", path);
        settings.setValue("capture/recovery/999999-1/pid", 999999);
        settings.setValue("capture/recovery/999999-1/time", QDateTime::currentDateTime());
        // The cell's numbers, a tab, then the file. "1,0,0" is the cell read back below as
        // image(1, 0, 0, 0).
        settings.setValue("capture/recovery/999999-1/cells", QStringList{ "1,0,0\t" + shot });
    }
    QStringList asked;
    // Records each dialog as title and text, then clicks the button whose whole text equals the
    // choice. The handler refers to local variables, so it must not outlive this function.
    ZvModalSeam::setHandler([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        asked << (box ? box->windowTitle() + QLatin1Char('|') + box->text() : dialog->windowTitle());
        if (box) {
            for (QAbstractButton *button : box->buttons())
                if (button->text() == choice)
                    button->click();
        }
        return 0;
    });
    // Also runs when a failed check returns early. The window is declared later and so is
    // destroyed while the handler is still set.
    const auto restoreSeam = qScopeGuard([] { ZvModalSeam::setHandler({}); });
    std::unique_ptr<DlgObjectMainWindow> w(new DlgObjectMainWindow);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(w->openProjectFile(path, false));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().startsWith("Recover Capture|A capture run of " + path), qPrintable(asked.first()));
    QVERIFY(asked.first().contains("The picture it took is still in the capture folder."));
    const ZvObjectImageSPtr cell = w->objectProject()->image(1, 0, 0, 0);
    QCOMPARE(cell->fileName.isEmpty(), choice == "Discard");
    if (choice != "Discard") {
        QCOMPARE(cell->expandFilename(), shot);
        // Restoring changes the open project only; the file on disk waits for a save.
        QVERIFY(w->objectProject()->isModified());
    }
    QVERIFY(QFile::exists(shot));
    QSettings settings;
    QSettings store(ZvCaptureRecovery::storeFile(), QSettings::IniFormat);
    // Both places must be empty, whichever one held the record and whichever button was clicked.
    for (QSettings *kept : { &settings, &store }) {
        kept->beginGroup("capture/recovery");
        QCOMPARE(kept->childGroups(), QStringList{});
    }

    // Asked once only.
    asked.clear();
    // In the restore rows the project still has unsaved changes here, and even so no dialog may
    // come up.
    QVERIFY(w->openProjectFile(path, false));
    QCOMPARE(asked, QStringList{});
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    zvApp = &app;
    // Declared after the application, so the test and its settings scope are destroyed before it.
    TestMissingImages test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_missingimages.moc"
