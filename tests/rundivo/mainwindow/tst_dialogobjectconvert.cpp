// The convert dialog built directly under the test application: its form, the files it
// writes (read back with tiffinfo, ImageMagick and our reader), the sequence project (xmllint
// and the project model) and the refusals, failures and cancelling of a run.

#include "core/zvimagethreadpool.h"
#include "support/threadtimes.h"
#include "support/windowtesting.h"

#include "commonwidgets/zvprogressdialog.h"
#include "commonwidgets/zvprogresswidget.h"
#include "core/zvimage.h"
#include "mainwindow/dialogobjectconvert.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspotpointitem.h"
#include "project/config/rdvconfigobjecthotspotpolyitem.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "properties/sequencepreview.h"
#include "system/zvsystemtools.h"
#include "widgets/zvfilelineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <signal.h>
#include <sys/resource.h>

#include <memory>

namespace {

// Drives the convert dialog from its form to the files on disk, without a window of the main
// program. pictureProject makes a small grid of JPEG files, a test sets the form by finding its
// child widgets, and pressOk starts a run and turns the event loop until it ends. What the dialog
// would ask or report is caught by a Seam, whose seen list holds the messages and whose answers
// list supplies the replies. Results are then read from the dialog's counters and from the output
// folder. The file size limit test starts this same program again, and main tells that child from
// a normal run by an environment variable.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Takes over https links for as long as the object lives, so a link opened by the dialog is
    // recorded and no browser starts. Qt finds the slot by its name, so renaming it means changing
    // this string too.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // Unset here because the handler would otherwise point at an object that is gone.
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// A project of the built-in kind with a grid of small pictures made here; empty: positions
// left without a file.
QSharedPointer<ZvObjectProject> pictureProject(const QString &folder, int columns, int rows, int states,
                                               const QList<int> &empty = {})
{
    // The built-in project is loaded first and then given its grid, so init's dimensions are the
    // ones that hold.
    auto project = QSharedPointer<ZvObjectProject>::create();
    (void)project->load(QStringLiteral(":/resources/new_project.rdvx"), {});
    project->init(columns, rows, states, 1);
    RdvConfigObjectImageProcessing *p = project->config->imageProcessing;
    // The processing steps are switched off so that a plain conversion gives pictures of the
    // source size, 40 by 30. A test that needs a step enables it again.
    p->crop->setEnable(false);
    p->levels->setEnable(false);
    p->sharpen->setEnable(false);
    p->masks->setEnable(false);
    p->transform->setEnable(false);
    QDir().mkpath(folder);
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int i = 0; i < project->images.size(); ++i) {
        // The position stays in the grid but has no file name, which leaves a gap in the sequence.
        if (empty.contains(i))
            continue;
        // Hues 37 degrees apart tell neighbouring pictures apart; image 10 gets 370 % 360 = 10.
        picture.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
        const QString name = folder + QStringLiteral("/in_%1.jpg").arg(i);
        picture.save(name, "JPEG", 95);
        project->image(i)->fileName = name;
    }
    // The base path is also where the dialog writes, so a test that leaves it alone converts into
    // the folder of its own sources.
    project->config->setBasePath(folder);
    // Cleared after loading, so the project counts as unsaved and the name proposed for a new
    // project has nothing before " - converted".
    project->setProjectFilename(QString());
    return project;
}

// A file that cannot be opened gives the same empty array as an empty file, so compare with known
// content.
QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Presses Ok and turns the event loop, as the dialog's own would, until the run has ended.
void pressOk(DialogObjectConvert &dialog)
{
    // The click only starts the run and returns; the work goes on from the event loop, which
    // nothing else turns in these tests.
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QElapsedTimer waited;
    waited.start();
    // WaitForMoreEvents sleeps until an event arrives instead of spinning. Callers check the
    // dialog's result and counters, which also shows a run that hit the 60 seconds.
    while (dialog.isRunning() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Gives an empty string when the program does not start, takes over 20 seconds or exits with an
// error, so a check on the output fails in these cases as well. Standard error is not part of the
// result.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// Qt Test calls init before each test and for each row of a _data slot, so every row starts with
// empty settings and a new folder. The slots run in the order they are declared.
class TestDialogObjectConvert : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fileSizeLimit();
    void formatEntries();
    void formatChangeAndQuality();
    void patternWithoutSuffixKept();
    void previewAndLink();
    void projectRowFollowsCheckBox();

    void writesTiffSequence();
    void jpegQuality();
    void emptyPositionsKeepNames();
    void sequenceProject_data();
    void sequenceProject();
    void hotspotsMoved();
    void projectWrittenOffTheGuiThread();

    void refusedNames_data();
    void refusedNames();
    void neverReplacesSources_data();
    void neverReplacesSources();
    void asksBeforeReplacing();
    void windowAnswersWhileNaming();
    void failuresReported();
    void cancelStopsAndWritesNoProject();
    void closingCancels();

    void imagesInFlight_data();
    void imagesInFlight();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
    // Replacing the pointer in init deletes the previous folder with all that the last test wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDialogObjectConvert::initTestCase()
{
    // The scope comes first and stays for the whole run, because init clears QSettings before each
    // test.
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
}

void TestDialogObjectConvert::init()
{
    QSettings().clear();
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestDialogObjectConvert::formatEntries()
{
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 2, 1, 1);
    DialogObjectConvert dialog(project.data(), nullptr);
    auto *format = dialog.findChild<QComboBox *>();
    QStringList texts;
    for (int i = 0; i < format->count(); ++i)
        texts << format->itemText(i);
    // The entries are ordered by suffix, not by format name, so the TIFF formats are split between
    // the two ends of the list.
    QCOMPARE(texts,
             QStringList({ QStringLiteral("TIFF (.btf)"), QStringLiteral("JPEG (.jpeg)"), QStringLiteral("JPEG (.jpg)"),
                           QStringLiteral("Rizer Raw (.kro)"), QStringLiteral("PNG (.png)"),
                           QStringLiteral("Photoshop PSD/PSB (.psb)"), QStringLiteral("Photoshop PSD/PSB (.psd)"),
                           QStringLiteral("TIFF (.tif)"), QStringLiteral("TIFF (.tiff)") }));
    QCOMPARE(format->currentData().toString(), QStringLiteral("tif"));
    // With one row and one state only the column goes into the proposed pattern.
    QCOMPARE(dialog.findChild<QLineEdit *>()->text(), QStringLiteral("'image_'+ (column) + '.tif'"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Convert"));
    QCOMPARE(dialog.findChild<QSpinBox *>()->value(), 90);

    // A stored default the readers do not know leaves the first entry.
    QSettings().setValue(QStringLiteral("convert/defaultfileformat"), QStringLiteral("gif"));
    DialogObjectConvert other(project.data(), nullptr);
    // The pattern follows the entry really chosen, so it ends in .btf and not in the unknown .gif.
    QCOMPARE(other.findChild<QComboBox *>()->currentIndex(), 0);
    QCOMPARE(other.findChild<QLineEdit *>()->text(), QStringLiteral("'image_'+ (column) + '.btf'"));
}

void TestDialogObjectConvert::formatChangeAndQuality()
{
    // Stored before the dialog is built, which takes its first format and quality from the
    // settings.
    QSettings().setValue(QStringLiteral("convert/defaultfileformat"), QStringLiteral("png"));
    QSettings().setValue(QStringLiteral("convert/defaultquality"), 70);
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 2, 3, 1);
    DialogObjectConvert dialog(project.data(), nullptr);
    auto *format = dialog.findChild<QComboBox *>();
    auto *pattern = dialog.findChild<QLineEdit *>();
    auto *slider = dialog.findChild<QSlider *>();
    auto *quality = dialog.findChild<QSpinBox *>();
    // The grid has three rows here, so the row joins the column in the proposed pattern.
    QCOMPARE(pattern->text(), QStringLiteral("'image_'+ (column) + (row) + '.png'"));
    QCOMPARE(quality->value(), 70);
    // Quality counts for JPEG alone, so with PNG both controls are disabled but still show the
    // stored 70.
    QVERIFY(!slider->isEnabled());
    QVERIFY(!quality->isEnabled());
    format->setCurrentIndex(format->findData(QStringLiteral("jpg")));
    // Only the quoted suffix at the end changes; the rest of the pattern stays as it was.
    QCOMPARE(pattern->text(), QStringLiteral("'image_'+ (column) + (row) + '.jpg'"));
    QVERIFY(slider->isEnabled());
    QVERIFY(quality->isEnabled());
    slider->setValue(40);
    QCOMPARE(quality->value(), 40);
    format->setCurrentIndex(format->findData(QStringLiteral("png")));
    QVERIFY(!slider->isEnabled());

    // "Save format as default" from the context menu.
    format->setCurrentIndex(format->findData(QStringLiteral("jpeg")));
    // Answers the context menu with its first entry, or with null if the menu is empty, so that no
    // popup waits for a user.
    ZvModalSeam::setMenuHandler([](QMenu *menu) { return menu->actions().value(0); });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QCoreApplication::sendEvent(&dialog, &event);
    // Removed at once, so that a menu opened by a later test is not answered by this handler.
    ZvModalSeam::setMenuHandler({});
    QCOMPARE(QSettings().value(QStringLiteral("convert/defaultfileformat")).toString(), QStringLiteral("jpeg"));
    // The quality is saved along with the format, and 40 is the value set through the slider, not
    // the 70 read at the start.
    QCOMPARE(QSettings().value(QStringLiteral("convert/defaultquality")).toInt(), 40);
}

void TestDialogObjectConvert::patternWithoutSuffixKept()
{
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 2, 1, 1);
    DialogObjectConvert dialog(project.data(), nullptr);
    auto *pattern = dialog.findChild<QLineEdit *>();
    auto *format = dialog.findChild<QComboBox *>();
    // None of these ends in a quoted file suffix. The last one holds a dot within a number, which
    // must not be taken for the start of a suffix.
    for (const QString &text :
         { QStringLiteral("'frame_' + column"), QStringLiteral("column + 100"), QStringLiteral("column + 0.5") }) {
        pattern->setText(text);
        format->setCurrentIndex(format->findData(QStringLiteral("png")));
        // Two changes in a row, because a suffix wrongly added by the first could be replaced by
        // the second.
        format->setCurrentIndex(format->findData(QStringLiteral("jpg")));
        QCOMPARE(pattern->text(), text);
    }
}

void TestDialogObjectConvert::previewAndLink()
{
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 36, 1, 1);
    DialogObjectConvert dialog(project.data(), nullptr);
    // The preview is worked out in the background from the moment the dialog is built, so its text
    // is complete only once isPreviewing turns false.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isPreviewing(), 20000);
    QLabel *preview = nullptr;
    // The dialog has several labels, and the preview is the one whose text starts with a table.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->text().startsWith(QLatin1String("<table>")))
            preview = label;
    QVERIFY(preview);
    QVERIFY(
        preview->text().contains(QStringLiteral("<tr><td>Column 0, Row 0:</td>\n<td><b>image_0.tif</b></td>\n</tr>")));
    QVERIFY(preview->text().contains(QStringLiteral("<td>Column 35, Row 0:</td>\n<td><b>image_35.tif</b></td>")));
    // With a single state the rows name just column and row.
    QVERIFY(!preview->text().contains(QStringLiteral("State")));

    // Names are text, never markup; the link leads to the documentation only.
    auto *pattern = dialog.findChild<QLineEdit *>();
    pattern->setText(QStringLiteral("'<a href=\"https://elsewhere.example/\">x</a>' + column"));
    // setText does not send editingFinished, so the signal is sent by hand, as leaving the field
    // would.
    emit pattern->editingFinished();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isPreviewing(), 20000);
    // The pattern's result appears with its angle brackets and quotes escaped, followed by column
    // 0.
    QVERIFY(
        preview->text().contains(QStringLiteral("&lt;a href=&quot;https://elsewhere.example/&quot;&gt;x&lt;/a&gt;0")));
    UrlRecorder urls;
    // The address passed with the signal is ignored: whatever link is activated, the documentation
    // page opens.
    emit preview->linkActivated(QStringLiteral("https://elsewhere.example/"));
    QCOMPARE(urls.opened, QList<QUrl>({ QUrl(sequencePatternDocumentation()) }));
    QVERIFY(sequencePatternDocumentation().startsWith(QLatin1String("https://")));

    // A pattern that never ends holds up the pool, not the dialog.
    pattern->setText(QStringLiteral("while(1){}"));
    // Processor time of this thread, not time on the clock, so a busy machine does not fail the
    // check while work done here by the dialog does.
    const qint64 start = threadCpuMilliseconds();
    emit pattern->editingFinished();
    QVERIFY(threadCpuMilliseconds() - start < 100);
    // The dialog must also come out of the loop by itself: the pattern is stopped and the preview
    // ends with an error in place of the name.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isPreviewing(), 20000);
    QVERIFY(preview->text().contains(QStringLiteral("<td><b>Error: the pattern ran longer")));

    auto states = pictureProject(m_dir->filePath(QStringLiteral("in2")), 3, 2, 4);
    const QString html = sequencePreviewHtml(QStringLiteral("'x' + column + row + state"), 3, 2, 4, nullptr);
    // Column 2, row 1 and state 3 give 'x' followed by 2, 1 and 3, thus x213. State 0 is left out
    // of the label in the next check, though it still counts in the name x210.
    QVERIFY(html.contains(QStringLiteral("<td>Column 2, Row 1, State 3:</td>\n<td><b>x213</b></td>")));
    QVERIFY(html.contains(QStringLiteral("<td>Column 2, Row 1:</td>\n<td><b>x210</b></td>")));
}

void TestDialogObjectConvert::projectRowFollowsCheckBox()
{
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 2, 1, 1);
    project->setProjectFilename(m_dir->filePath(QStringLiteral("Vase.rdvx")));
    DialogObjectConvert dialog(project.data(), nullptr);
    // The boxes come in the order the dialog made them: first the one that creates a project, then
    // the one that opens it. The other tests rely on this order through at(0) and at(1).
    const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 2);
    QCheckBox *create = boxes.at(0);
    QCheckBox *open = boxes.at(1);
    // The project name is the last line edit and the pattern the first, which is why findChild
    // without a name gives the pattern.
    QLineEdit *name = dialog.findChildren<QLineEdit *>().last();
    QCOMPARE(name->text(), QStringLiteral("Vase - converted"));
    QVERIFY(!name->isEnabled() && !open->isEnabled());
    create->setChecked(true);
    QVERIFY(name->isEnabled() && open->isEnabled());
    open->setChecked(true);
    create->setChecked(false);
    QVERIFY(!name->isEnabled() && !open->isEnabled());
    // Disabling the box keeps its tick, so the choice is back when the project is switched on
    // again.
    QVERIFY(open->isChecked());
}

void TestDialogObjectConvert::writesTiffSequence()
{
    const QString out = m_dir->filePath(QStringLiteral("out"));
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 36, 1, 1);
    // Moves the output away from the sources, so the folder holds converted files only and can be
    // listed as a whole.
    project->config->setBasePath(out);
    DialogObjectConvert dialog(project.data(), nullptr);
    Seam seam;
    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.writtenCount(), 36);
    // A run without trouble neither asks nor reports anything.
    QVERIFY(seam.seen.isEmpty());
    QStringList expected;
    for (int i = 0; i < 36; ++i)
        expected << QStringLiteral("image_%1.tif").arg(i);
    QStringList written = QDir(out).entryList(QDir::Files);
    // Both lists are sorted the same way, because by text image_10.tif comes before image_2.tif
    // and a numbered list would not match.
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(written, expected);
    ZvImage image;
    // Our own reader takes the last file and tiffinfo the first, so an error shared by our reader
    // and writer does not go unnoticed.
    QVERIFY(image.load(out + QStringLiteral("/image_35.tif"), {}));
    QCOMPARE(QSize(image.width(), image.height()), QSize(40, 30));
    const QString tiffinfo = QStandardPaths::findExecutable(QStringLiteral("tiffinfo"));
    QVERIFY2(!tiffinfo.isEmpty(), "tiffinfo is missing: scripts/install-deps installs it");
    QVERIFY(run(tiffinfo, { out + QStringLiteral("/image_0.tif") })
                .contains(QStringLiteral("Image Width: 40 Image Length: 30")));
}

void TestDialogObjectConvert::jpegQuality()
{
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    QVERIFY2(!identify.isEmpty(), "ImageMagick is missing: scripts/install-deps installs it");
    const QString out = m_dir->filePath(QStringLiteral("out"));
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 2, 1, 1);
    project->config->setBasePath(out);
    // Both rounds write the same names into one folder. The second finds the files of the first
    // and asks, so it alone needs an answer.
    for (int quality : { 35, 85 }) {
        DialogObjectConvert dialog(project.data(), nullptr);
        auto *format = dialog.findChild<QComboBox *>();
        format->setCurrentIndex(format->findData(QStringLiteral("jpg")));
        dialog.findChild<QSpinBox *>()->setValue(quality);
        Seam seam;
        if (quality != 35)
            seam.answers << Seam::button(QMessageBox::Yes);
        pressOk(dialog);
        QCOMPARE(dialog.writtenCount(), 2);
        // identify estimates the quality from the file's quantization tables, so this checks what
        // was encoded and not what the form says.
        QCOMPARE(
            run(identify, { QStringLiteral("-format"), QStringLiteral("%Q"), out + QStringLiteral("/image_1.jpg") }),
            QString::number(quality));
    }
}

void TestDialogObjectConvert::emptyPositionsKeepNames()
{
    const QString out = m_dir->filePath(QStringLiteral("out"));
    // Positions 1 and 3 have no picture. The names come from the column and not from a running
    // count, so image_2 stays image_2 and the gaps remain.
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 5, 1, 1, { 1, 3 });
    project->config->setBasePath(out);
    DialogObjectConvert dialog(project.data(), nullptr);
    Seam seam;
    pressOk(dialog);
    QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written, QStringList({ QStringLiteral("image_0.tif"), QStringLiteral("image_2.tif"),
                                    QStringLiteral("image_4.tif") }));
}

void TestDialogObjectConvert::sequenceProject_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    // The suffix is recognised whatever its case and then kept as typed, so no second .rdvx is
    // added.
    QTest::newRow("upper suffix kept") << QStringLiteral("Vase.RDVX") << QStringLiteral("Vase.RDVX");
    QTest::newRow("suffix added") << QStringLiteral("Vase") << QStringLiteral("Vase.rdvx");
}

void TestDialogObjectConvert::sequenceProject()
{
    QFETCH(QString, typed);
    QFETCH(QString, file);
    const QString out = m_dir->filePath(QStringLiteral("out"));
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 6, 2, 1);
    project->config->setBasePath(out);
    DialogObjectConvert dialog(project.data(), nullptr);
    const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
    boxes.at(0)->setChecked(true);
    boxes.at(1)->setChecked(true);
    dialog.findChildren<QLineEdit *>().last()->setText(typed);
    // The row is put before the column, unlike in the proposed pattern, to show that the project
    // carries the pattern really used.
    const QString pattern = QStringLiteral("'view_' + row + '_' + column + '.tif'");
    dialog.findChild<QLineEdit *>()->setText(pattern);
    // The spy is connected before the run, since the signal is sent while pressOk turns the loop.
    QSignalSpy opened(&dialog, &DialogObjectConvert::openNewProject);
    Seam seam;
    pressOk(dialog);
    QVERIFY2(seam.seen.isEmpty(), qPrintable(seam.seen.join(QLatin1Char('\n'))));
    const QString written = out + QLatin1Char('/') + file;
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), written);
    QVERIFY(QFileInfo::exists(written));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The check with xmllint is left out where the tool is not installed; the project is loaded by
    // our own model in any case.
    if (!xmllint.isEmpty()) {
        QProcess lint;
        lint.start(xmllint, { QStringLiteral("--noout"), written });
        QVERIFY(lint.waitForFinished(10000));
        QCOMPARE(lint.exitCode(), 0);
    }
    QFile text(written);
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QByteArray xml = text.readAll();
    // The new project describes finished pictures: it holds no processing to apply again and no
    // list of single images, as their names follow from the pattern.
    QVERIFY(!xml.contains("<imageprocessing"));
    QVERIFY(!xml.contains("<images>") || !xml.contains("<image>"));

    ZvObjectProject loaded;
    QVERIFY(loaded.load(written, {}));
    QCOMPARE(loaded.inputType(), InputTypeSequence);
    QCOMPARE(loaded.config->input->sequencePattern(), pattern);
    // Both paths are cleaned, so a trailing slash or a dot segment makes no difference.
    QCOMPARE(QDir::cleanPath(loaded.basePath(true)), QDir::cleanPath(out));
    QCOMPARE(loaded.columns, 6);
    QCOMPARE(loaded.rows, 2);
    // Each position has to lead to a file on disk, so column 5, row 1 resolves to view_1_5.tif.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            QVERIFY2(QFileInfo::exists(loaded.image(c, r, 0, 0)->expandFilename()),
                     qPrintable(loaded.image(c, r, 0, 0)->expandFilename()));
}

void TestDialogObjectConvert::hotspotsMoved()
{
    const QString out = m_dir->filePath(QStringLiteral("out"));
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 3, 1, 1);
    project->config->setBasePath(out);
    RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    crop->setEnable(true);
    // The crop moves the origin to (100, 50), so a hotspot loses 100 in x and 50 in y.
    crop->setXpos(100);
    crop->setYpos(50);
    crop->setWidth(20);
    crop->setHeight(20);
    RdvConfigObjectTransform *transform = project->config->imageProcessing->transform;
    transform->setEnable(true);
    // This offset belongs to column 2 alone, so the point in column 0 shows the crop by itself and
    // the one in column 2 both together.
    RdvConfigObjectTransformIndividual *offset = transform->addNewIndividualTransform(0, 2, 0);
    offset->setOffX(7);
    offset->setOffY(-3);
    RdvConfigObjectHotspotItem *point = project->config->hotspots->addNewHotspot();
    point->setItemType(HotspotItemPoint);
    point->setId(QStringLiteral("pt"));
    for (int column : { 0, 2 }) {
        RdvConfigObjectHotspotPointItem *at = point->addNewPointHSItem();
        at->setColumn(column);
        at->setXpos(400);
        at->setYpos(300);
    }
    RdvConfigObjectHotspotItem *poly = project->config->hotspots->addNewHotspot();
    poly->setItemType(HotspotItemPoly);
    poly->setId(QStringLiteral("pg"));
    RdvConfigObjectHotspotPolyItem *outline = poly->addNewPolyHSItem();
    outline->setColumn(2);
    outline->setPolygons({ QStringLiteral("(110,60)(130,60)(130,80)") });
    // Called after the last hotspot has been added to the configuration and before the dialog
    // takes the project.
    project->readObjectElements();

    DialogObjectConvert dialog(project.data(), nullptr);
    dialog.findChildren<QCheckBox *>().at(0)->setChecked(true);
    dialog.findChildren<QLineEdit *>().last()->setText(QStringLiteral("Moved"));
    Seam seam;
    pressOk(dialog);
    ZvObjectProject loaded;
    QVERIFY(loaded.load(out + QStringLiteral("/Moved.rdvx"), {}));
    QCOMPARE(loaded.config->hotspots->items.size(), 2);
    const RdvConfigObjectHotspotItem *p = loaded.config->hotspots->items.at(0);
    QCOMPARE(p->pointItems.size(), 2);
    // Column 0 has just the crop: 400 - 100 = 300 and 300 - 50 = 250.
    QCOMPARE(QPoint(p->pointItems.at(0)->xpos(), p->pointItems.at(0)->ypos()), QPoint(300, 250));
    // Column 2 has its offset taken off as well: 400 - 100 - 7 = 293 and 300 - 50 + 3 = 253.
    QCOMPARE(QPoint(p->pointItems.at(1)->xpos(), p->pointItems.at(1)->ypos()), QPoint(293, 253));
    const RdvConfigObjectHotspotItem *g = loaded.config->hotspots->items.at(1);
    // Each corner moves in the same way: (110, 60) becomes (110 - 100 - 7, 60 - 50 + 3) = (3, 13),
    // and the outline keeps its size.
    QCOMPARE(g->polyItems.at(0)->polygons(), QStringList({ QStringLiteral("(3,13)(23,13)(23,33)") }));
}

// A project with many hotspots is built and written on the pool: no single step of the GUI
// thread takes long (its own processor time between the ticks of a timer), and every hotspot
// reaches the file.
void TestDialogObjectConvert::projectWrittenOffTheGuiThread()
{
    const QString out = m_dir->filePath(QStringLiteral("out"));
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 2, 1, 1);
    project->config->setBasePath(out);
    // With ten points each this makes 6000 items, against only two pictures, so the project is the
    // heavy part of the run.
    const int hotspots = 600;
    for (int h = 0; h < hotspots; ++h) {
        RdvConfigObjectHotspotItem *point = project->config->hotspots->addNewHotspot();
        point->setItemType(HotspotItemPoint);
        point->setId(QStringLiteral("pt%1").arg(h));
        for (int column = 0; column < 10; ++column) {
            RdvConfigObjectHotspotPointItem *at = point->addNewPointHSItem();
            at->setColumn(column % 2);
            at->setXpos(10 + column);
            at->setYpos(20 + h % 50);
        }
    }
    project->readObjectElements();

    DialogObjectConvert dialog(project.data(), nullptr);
    dialog.findChildren<QCheckBox *>().at(0)->setChecked(true);
    dialog.findChildren<QLineEdit *>().last()->setText(QStringLiteral("Many"));
    Seam seam;
    qint64 longest = 0;
    // Read just before the timer starts, so that building the project and the dialog is not
    // counted as a step.
    qint64 last = threadCpuMilliseconds();
    QTimer ticks;
    ticks.setInterval(5);
    // A handler that keeps the thread busy also holds back the next tick, so its whole processor
    // time falls into one interval and shows up as the longest. Time spent asleep in the event
    // loop adds nothing.
    connect(&ticks, &QTimer::timeout, this, [&] {
        const qint64 now = threadCpuMilliseconds();
        longest = qMax(longest, now - last);
        last = now;
    });
    ticks.start();
    pressOk(dialog);
    ticks.stop();
    // Checked before the time, because a refused or failed run would be quick without having
    // written anything.
    QVERIFY2(seam.seen.isEmpty(), qPrintable(seam.seen.join(QLatin1Char('\n'))));
    QVERIFY2(longest < 100, qPrintable(QStringLiteral("a step of %1 ms on the GUI thread").arg(longest)));
    ZvObjectProject loaded;
    QVERIFY(loaded.load(out + QStringLiteral("/Many.rdvx"), {}));
    QCOMPARE(loaded.config->hotspots->items.size(), hotspots);
}

void TestDialogObjectConvert::refusedNames_data()
{
    QTest::addColumn<QString>("pattern");
    // An empty name means that the row leaves the project switched off.
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("message");
    QTest::newRow("parent") << QStringLiteral("'../x' + column + '.tif'") << QString()
                            << QStringLiteral("leaves the image folder");
    QTest::newRow("absolute") << QStringLiteral("'/tmp/x' + column + '.tif'") << QString()
                              << QStringLiteral("leaves the image folder");
    QTest::newRow("project parent") << QStringLiteral("'x' + column + '.tif'") << QStringLiteral("../Vase")
                                    << QStringLiteral("The project name '../Vase.rdvx' leaves the image folder.");
    // On the grid of 12 by 12, column 11 with row 0 gives "11" + "0" and column 1 with row 10
    // gives "1" + "10", both image_110.tif. The message names both positions.
    QTest::newRow("duplicate") << QStringLiteral("'image_'+ (column) + (row) + '.tif'") << QString()
                               << QStringLiteral("The pattern gives the same file name 'image_110.tif' for column 11, "
                                                 "row 0 and column 1, row 10.");
    QTest::newRow("script error") << QStringLiteral("'x' + nothing") << QString() << QStringLiteral("ReferenceError");
    // The loop ends in a message too, once the pattern has been stopped, instead of holding up the
    // run for good.
    QTest::newRow("loop") << QStringLiteral("(function(){ while (true) {} })()") << QString()
                          << QStringLiteral("gives no file name");
}

void TestDialogObjectConvert::refusedNames()
{
    QFETCH(QString, pattern);
    QFETCH(QString, projectName);
    QFETCH(QString, message);
    // Neither box nor out exists yet, so a folder made before the names were checked would be
    // noticed below.
    const QString out = m_dir->filePath(QStringLiteral("box/out"));
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 12, 12, 1);
    project->config->setBasePath(out);
    DialogObjectConvert dialog(project.data(), nullptr);
    dialog.findChild<QLineEdit *>()->setText(pattern);
    if (!projectName.isEmpty()) {
        dialog.findChildren<QCheckBox *>().at(0)->setChecked(true);
        dialog.findChildren<QLineEdit *>().last()->setText(projectName);
    }
    Seam seam;
    pressOk(dialog);
    // One message per refusal, even where every position of the grid has the same fault.
    QCOMPARE(seam.seen.size(), 1);
    QVERIFY2(seam.seen.at(0).contains(message), qPrintable(seam.seen.at(0)));
    // The refusal has to come before the first change on disk, and that includes creating the
    // output folder.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("box"))));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/x0.tif")));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogObjectConvert::neverReplacesSources_data()
{
    // An empty pattern keeps the one proposed by the dialog.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("throughLink");
    // Pictures named as the default pattern names its output, converted into their own folder
    // (the dialog's default).
    QTest::newRow("own names") << QString() << false;
    QTest::newRow("own names through a link") << QString() << true;
    // The first image would replace the picture the second one reads.
    QTest::newRow("later source") << QStringLiteral("'image_' + (column + 1) + '.jpg'") << false;
}

void TestDialogObjectConvert::neverReplacesSources()
{
    QFETCH(QString, pattern);
    QFETCH(bool, throughLink);
    // JPEG pictures, and JPEG the format the dialog proposes: each could be read and replaced.
    QSettings().setValue(QStringLiteral("convert/defaultfileformat"), QStringLiteral("jpg"));
    const QString in = m_dir->filePath(QStringLiteral("in"));
    auto project = pictureProject(in, 3, 1, 1);
    // The bytes are kept, because a picture read and written again as JPEG would still load and
    // have the same size.
    QList<QByteArray> before;
    for (int i = 0; i < 3; ++i) {
        // The sources take the very names that the proposed pattern gives, image_0.jpg to
        // image_2.jpg.
        const QString name = in + QStringLiteral("/image_%1.jpg").arg(i);
        QVERIFY(QFile::rename(project->image(i)->fileName, name));
        project->image(i)->fileName = name;
        before << readTestFile(name);
    }
    if (throughLink) {
        // The folder is now reached by a second path. Comparing the paths as text would find no
        // clash, so the files themselves have to be recognised.
        QVERIFY(QFile::link(in, m_dir->filePath(QStringLiteral("link"))));
        project->config->setBasePath(m_dir->filePath(QStringLiteral("link")));
    }
    DialogObjectConvert dialog(project.data(), nullptr);
    if (!pattern.isEmpty())
        dialog.findChild<QLineEdit *>()->setText(pattern);
    Seam seam;
    pressOk(dialog);
    QCOMPARE(seam.seen.size(), 1);
    // This is a refusal and not a question: the user cannot agree to replace a picture that the
    // project reads.
    QVERIFY2(seam.seen.at(0).contains(QStringLiteral("which the project reads")), qPrintable(seam.seen.at(0)));
    QCOMPARE(dialog.writtenCount(), 0);
    QVERIFY(dialog.result() != int(QDialog::Accepted));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(readTestFile(in + QStringLiteral("/image_%1.jpg").arg(i)), before.at(i));
    // No further file may be left in the folder either, such as one begun before the refusal.
    QCOMPARE(QDir(in).entryList(QDir::Files).size(), 3);
}

void TestDialogObjectConvert::asksBeforeReplacing()
{
    const QString out = m_dir->filePath(QStringLiteral("out"));
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 5, 1, 1);
    project->config->setBasePath(out);
    // Four of the five targets exist; image_0.tif is free, which shows below whether a run that
    // was not confirmed writes even the harmless part.
    for (int i : { 1, 2, 3, 4 })
        QVERIFY(writeTestFile(out + QStringLiteral("/image_%1.tif").arg(i), "someone else's"));
    {
        DialogObjectConvert dialog(project.data(), nullptr);
        // No answer is supplied here, so the question is not confirmed and the run has to stop.
        Seam seam;
        pressOk(dialog);
        QCOMPARE(seam.seen.size(), 1);
        // The question gives the full count but lists only the first three names, followed by
        // dots.
        QCOMPARE(seam.seen.at(0), QStringLiteral("Convert|4 file(s) exist already and will be replaced:\n"
                                                 "image_1.tif\nimage_2.tif\nimage_3.tif\n...\n\nReplace them?"));
        QCOMPARE(dialog.writtenCount(), 0);
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/image_0.tif")));
        for (int i : { 1, 2, 3, 4 })
            QCOMPARE(readTestFile(out + QStringLiteral("/image_%1.tif").arg(i)), QByteArray("someone else's"));
        QVERIFY(dialog.result() != int(QDialog::Accepted));
    }
    DialogObjectConvert dialog(project.data(), nullptr);
    Seam seam;
    seam.answers << Seam::button(QMessageBox::Yes);
    pressOk(dialog);
    QCOMPARE(seam.seen.size(), 1);
    // All five count as written, the four replaced and the new one.
    QCOMPARE(dialog.writtenCount(), 5);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    ZvImage image;
    // Loading the last file shows that the placeholder text has given way to a picture.
    QVERIFY(image.load(out + QStringLiteral("/image_4.tif"), {}));
}

void TestDialogObjectConvert::windowAnswersWhileNaming()
{
    // A looping pattern runs until the watchdog stops it a second later; the names are worked
    // out off the GUI thread, so a 5 ms timer keeps firing meanwhile.
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 4, 1, 1);
    project->config->setBasePath(m_dir->filePath(QStringLiteral("out")));
    DialogObjectConvert dialog(project.data(), nullptr);
    // The function calls itself into an endless loop, so the pattern never reaches a file name.
    dialog.findChild<QLineEdit *>()->setText(QStringLiteral("(function(){ while (true) {} })()"));
    int ticks = 0;
    QTimer ticker;
    // The ticks are counted by this thread's own event loop, so they stop as soon as anything
    // blocks it.
    QObject::connect(&ticker, &QTimer::timeout, &dialog, [&] { ++ticks; });
    ticker.start(5);
    Seam seam;
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(dialog.isRunning()); // Ok has returned; the run goes on from the event loop
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRunning(), 60000);
    QCOMPARE(seam.seen.size(), 1);
    QVERIFY2(seam.seen.at(0).contains(QStringLiteral("gives no file name")), qPrintable(seam.seen.at(0)));
    // A second of 5 ms ticks would give about 200; asking for ten leaves room for a slow machine
    // but not for a blocked thread.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(!dialog.isRunning());
}

void TestDialogObjectConvert::failuresReported()
{
    // A plain file where the image folder should be: nothing can be written (root too).
    const QString blocked = m_dir->filePath(QStringLiteral("blocked"));
    QVERIFY(writeTestFile(blocked, "not a folder"));
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 3, 1, 1);
    // The folder would have to be created below a plain file, which fails whatever the rights of
    // the user.
    project->config->setBasePath(blocked + QStringLiteral("/out"));
    // One picture that no reader takes.
    QVERIFY(writeTestFile(project->image(1)->fileName, "broken"));
    DialogObjectConvert dialog(project.data(), nullptr);
    dialog.findChildren<QCheckBox *>().at(0)->setChecked(true);
    dialog.findChildren<QCheckBox *>().at(1)->setChecked(true);
    QSignalSpy opened(&dialog, &DialogObjectConvert::openNewProject);
    Seam seam;
    pressOk(dialog);
    QCOMPARE(dialog.writtenCount(), 0);
    // Each picture fails once, for its own reason: position 1 on reading, positions 0 and 2 on
    // writing.
    QCOMPARE(dialog.failures().size(), 3);
    const QString failures = dialog.failures().join(QLatin1Char('\n'));
    QCOMPARE(failures.count(QStringLiteral("cannot be read")), 1);
    QCOMPARE(failures.count(QStringLiteral("cannot be written")), 2);
    // The box for opening the new project is ticked, but a project that was not written must not
    // be opened.
    QCOMPARE(opened.count(), 0);
    // The report at the end is the last message, and it also says that the project could not be
    // written.
    QVERIFY(seam.seen.last().startsWith(QStringLiteral("Convert|0 of 3 images written.")));
    QVERIFY(seam.seen.last().contains(QStringLiteral("could not be written")));
}

// The run under a 64-byte file size limit, in a process of its own: the limit would stop the
// test's other writes, and a fork of this threaded process may only make async-signal-safe calls.
int fileSizeLimitRun(const QString &dir)
{
    initObjectConfigMaps();
    // The sources are made before the limit is set, as they are larger than 64 bytes themselves.
    auto project = pictureProject(dir + QStringLiteral("/in"), 4, 1, 1);
    project->config->setBasePath(dir + QStringLiteral("/out"));
    // By default this signal ends the process. Once it is ignored, a write past the limit fails
    // with an error that the dialog can report.
    signal(SIGXFSZ, SIG_IGN);
    // The soft and the hard limit are both 64 bytes, and they hold for the rest of this process.
    struct rlimit limit = { 64, 64 };
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    DialogObjectConvert dialog(project.data(), nullptr);
    dialog.findChildren<QCheckBox *>().at(0)->setChecked(true);
    dialog.findChildren<QCheckBox *>().at(1)->setChecked(true);
    QSignalSpy opened(&dialog, &DialogObjectConvert::openNewProject);
    Seam seam;
    pressOk(dialog);
    // No test object runs in this process, so the checks are joined into one exit code instead of
    // using QVERIFY.
    const bool ok = dialog.writtenCount() == 0 && dialog.failures().size() == 4 && opened.isEmpty() &&
                    !seam.seen.isEmpty() && seam.seen.last().contains(QStringLiteral("0 of 4 images written"));
    return ok ? 0 : 1;
}

// Its value is the folder to work in. main looks for it before anything else and then does the
// limited run instead of the tests.
const char fileSizeLimitVariable[] = "ZV_CONVERT_FILE_SIZE_LIMIT_RUN";

void TestDialogObjectConvert::fileSizeLimit()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child works in this test's folder, which is removed here later, so it needs none of its
    // own.
    environment.insert(QString::fromLatin1(fileSizeLimitVariable), m_dir->path());
    child.setProcessEnvironment(environment);
    // What the child prints appears in this test's output, where it helps to explain a failure.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    if (!child.waitForFinished(120000)) {
        child.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        child.waitForFinished();
        QFAIL("the run under the limit did not finish");
    }
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

void TestDialogObjectConvert::cancelStopsAndWritesNoProject()
{
    const QString out = m_dir->filePath(QStringLiteral("out"));
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 60, 1, 1);
    project->config->setBasePath(out);
    DialogObjectConvert dialog(project.data(), nullptr);
    dialog.findChildren<QCheckBox *>().at(0)->setChecked(true);
    QSignalSpy opened(&dialog, &DialogObjectConvert::openNewProject);
    QTimer clicker;
    clicker.setInterval(1);
    QObject::connect(&clicker, &QTimer::timeout, &dialog, [&] {
        // The progress dialog exists only during the run, so it is looked up on each tick. Waiting
        // for five files makes sure that the cancel lands in the middle of the work.
        auto *progress = dialog.findChild<ZvProgressDialog *>();
        if (!progress || QDir(out).entryList(QDir::Files).size() < 5)
            return;
        QTest::mouseClick(progress->widget->buttonBox()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        // Stopped after one click, as further ticks would press the button again while the run is
        // ending.
        clicker.stop();
    });
    clicker.start();
    Seam seam;
    pressOk(dialog);
    QVERIFY(dialog.writtenCount() >= 5);
    QVERIFY2(dialog.writtenCount() < 60, qPrintable(QString::number(dialog.writtenCount())));
    // An image in progress at the click is either finished and counted or leaves no file, so the
    // folder and the counter agree.
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), dialog.writtenCount());
    QCOMPARE(seam.seen.size(), 1);
    QVERIFY(seam.seen.at(0).contains(QStringLiteral("Cancelled: %1 image(s) written").arg(dialog.writtenCount())));
    // The project has no file name, so the proposed one is just " - converted". It must not be
    // written for a sequence that is incomplete.
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/ - converted.rdvx")));
    QCOMPARE(opened.count(), 0);
    // The dialog stays open after a cancelled run.
    QVERIFY(dialog.result() != int(QDialog::Accepted));
}

void TestDialogObjectConvert::closingCancels()
{
    const QString out = m_dir->filePath(QStringLiteral("out"));
    auto project = pictureProject(m_dir->filePath(QStringLiteral("in")), 60, 1, 1);
    project->config->setBasePath(out);
    DialogObjectConvert dialog(project.data(), nullptr);
    // Shown first, so that close acts on a visible window and the last check can tell that it went
    // away.
    dialog.show();
    QTimer closer;
    closer.setInterval(1);
    QObject::connect(&closer, &QTimer::timeout, &dialog, [&] {
        // Closes only once files have appeared, so the run is under way and not still working out
        // its names.
        if (dialog.isRunning() && QDir(out).entryList(QDir::Files).size() >= 3) {
            dialog.close();
            closer.stop();
        }
    });
    closer.start();
    Seam seam;
    pressOk(dialog);
    // pressOk returns only after isRunning has turned false, or after its time limit, so the
    // dialog is not destroyed in the middle of a run that is ending normally.
    QVERIFY(dialog.writtenCount() < 60);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestDialogObjectConvert::imagesInFlight_data()
{
    QTest::addColumn<int>("cores");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("expected");
    // Every machine that runs the tests holds two or eight camera pictures in half its memory.
    QTest::newRow("2 cores, 24 MP") << 2 << QSize(6000, 4000) << 2;
    QTest::newRow("8 cores, 1 MP") << 8 << QSize(1000, 1000) << 8;
    QTest::newRow("1 core") << 1 << QSize(6000, 4000) << 1;
    // Larger than memory: still one at a time, never none.
    QTest::newRow("8 cores, 40 GP") << 8 << QSize(200000, 200000) << 1;
}

void TestDialogObjectConvert::imagesInFlight()
{
    QFETCH(int, cores);
    QFETCH(QSize, size);
    QFETCH(int, expected);
    // Pretends a number of cores, so the expected values do not depend on the machine that runs
    // the test.
    setCpuCountOverride(cores);
    const int parallel = DialogObjectConvert::parallelImages(size);
    // Reset before the comparison, because a failing QCOMPARE returns at once and the override
    // would stay on for whatever runs next.
    setCpuCountOverride(0);
    QCOMPARE(parallel, expected);
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    zvApp = &app;
    // Decided before the test object exists, so the child never runs the tests and cannot start a
    // child of its own.
    const QString limitRun = qEnvironmentVariable(fileSizeLimitVariable);
    if (!limitRun.isEmpty()) {
        // The child does not pass through initTestCase, so it sets up its own settings scope here.
        TestSettingsScope scope;
        return fileSizeLimitRun(limitRun);
    }
    TestDialogObjectConvert test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogobjectconvert.moc"
