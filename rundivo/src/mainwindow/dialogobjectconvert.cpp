/*
 * Converts a project's images to another format and, if asked, writes a new project that reads the
 * results. accept() copies the settings into m_run and has the pool work out and check the file
 * names; namesReady() then asks about files to replace, startMore() and imageDone() keep a limited
 * number of images in flight, and finishRun() and endRun() write the project and report. Workers
 * see copies only, and their results come back as events on the dialog's thread, so m_run and the
 * counters need no lock. m_running spans the whole run, and m_cancel means the dialog itself was
 * closed.
 */
#include "mainwindow/dialogobjectconvert.h"

#include "commonwidgets/zvmodalseam.h"
#include "commonwidgets/zvprogressdialog.h"
#include "controller/zvobjectprojectcontroller.h"
#include "core/zvimage.h"
#include "core/zvrun.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspotpointitem.h"
#include "project/config/rdvconfigobjecthotspotpolyitem.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectinputimages.h"
#include "project/config/rdvpolystring.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/model/zvsequencepattern.h"
#include "project/processing/zvobjectgeometry.h"
#include "project/processing/zvobjectprocessing.h"
#include "properties/sequencepreview.h"
#include "properties/sequencepreviewrunner.h"
#include "system/zvsystemtools.h"
#include "system/zvtsan.h"
#include "widgets/zvfilelineedit.h"
#include "widgets/zvfilepathtools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Processes and writes one image from the settings copied at Ok; an empty text on success.
QString convertOne(const ZvObjectProcessing &settings, const QString &source, const QString &target, int column,
                   int row, int state, int quality)
{
    const ZvObjectProcessing::Loaded loaded = settings.loadImage(source, column, row, state, QSize(), {});
    if (!loaded.image || loaded.image->width() <= 0 || loaded.image->height() <= 0)
        return QCoreApplication::translate("DialogObjectConvert", "'%1' cannot be read.")
            .arg(QDir::toNativeSeparators(source));
    const QSharedPointer<ZvImage> processed =
        settings.processImage(loaded.image, QRect(), 1.0f, column, row, state, QPointF(0, 0));
    if (!processed || processed->width() <= 0)
        return QCoreApplication::translate("DialogObjectConvert", "'%1' cannot be processed.")
            .arg(QDir::toNativeSeparators(source));
    // The quality goes on the processed picture, because that is the object being saved.
    processed->m_options["quality"] = quality;
    // A pattern may name subfolders, as in 'row1/image_2.jpg', and the image folder itself may be
    // new. The result of mkpath is not looked at: if the folder could not be made, the save below
    // fails and reports it.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!processed->save(target, {}))
        return QCoreApplication::translate("DialogObjectConvert", "'%1' cannot be written.")
            .arg(QDir::toNativeSeparators(target));
    return QString();
}

// Runs work on the dialog's pool and hands its result to done on the receiver's thread in a
// posted event, not through zvOnFinished: a future's watcher would have the GUI thread take the
// future's lock, which the worker holds while it reports, and wait whenever that worker is off
// the CPU.
template <typename Work, typename Done> void runAndPost(QThreadPool *pool, QObject *receiver, Work work, Done done)
{
    (void)zvRun(pool, [receiver, work, done]() mutable {
        // The outer lambda is mutable because work may be: the one from accept() moves its job
        // list out.
        auto result = work();
        // The result is captured by value, since the worker's own variable is gone by the time the
        // receiver handles the event.
        zvTsanQueuedCall(receiver, [done, result]() mutable { done(result); });
    });
}

// A name that stays inside the folder once joined to it.
bool staysInside(const QString &name)
{
    // An empty name would resolve to the folder itself, and an absolute one would ignore the
    // folder when joined.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('\\')))
        return false;
    // Cleaning first resolves inner steps: 'a/../b.tif' becomes 'b.tif' and passes, while
    // 'a/../../b.tif' becomes '../b.tif' and is refused. A name that cleans to '.' is the folder,
    // not a file in it.
    const QString clean = QDir::cleanPath(name);
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../")) && clean != QLatin1String(".");
}

} // namespace

// Builds the form and fills it from the project and the stored defaults. The order matters in
// places: the pattern field, the quality widgets and the preview runner must exist before the
// format list gets its entries, because the first entry already triggers outputFormatChanged(),
// which uses them all.
DialogObjectConvert::DialogObjectConvert(ZvObjectProject *project, QWidget *parent)
    : ZvDialog(parent)
    , m_project(project)
    , m_pool(std::make_unique<QThreadPool>())
{
    setWindowTitle(tr("Convert"));
    setMinimumWidth(500);
    QSettings settings;
    auto *layout = new QVBoxLayout(this);

    auto *convertGroup = new QGroupBox(tr("Convert"), this);
    auto *grid = new QGridLayout(convertGroup);
    m_format = new QComboBox(convertGroup);
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(m_format);
    formatRow->addStretch();
    grid->addWidget(new QLabel(tr("Format:"), convertGroup), 0, 0);
    grid->addLayout(formatRow, 0, 1);

    m_qualityLabel = new QLabel(tr("Image Quality:"), convertGroup);
    m_quality = new QSpinBox(convertGroup);
    m_quality->setRange(1, 100);
    m_quality->setToolTip(tr("Compression factor (applies to JPEG only)"));
    m_lowLabel = new QLabel(tr("low"), convertGroup);
    m_qualitySlider = new QSlider(Qt::Horizontal, convertGroup);
    m_qualitySlider->setRange(1, 100);
    m_qualitySlider->setPageStep(10);
    m_qualitySlider->setToolTip(m_quality->toolTip());
    m_highLabel = new QLabel(tr("high"), convertGroup);
    auto *qualityRow = new QHBoxLayout;
    qualityRow->addWidget(m_quality);
    qualityRow->addWidget(m_lowLabel);
    qualityRow->addWidget(m_qualitySlider);
    qualityRow->addWidget(m_highLabel);
    qualityRow->addStretch();
    grid->addWidget(m_qualityLabel, 1, 0);
    grid->addLayout(qualityRow, 1, 1);
    // The two fields drive each other without looping, because Qt emits valueChanged only when the
    // value really changes: 90 in the spin box sets the slider to 90, which sets the spin box to
    // 90 again and stops there.
    connect(m_qualitySlider, &QSlider::valueChanged, m_quality, &QSpinBox::setValue);
    connect(m_quality, qOverload<int>(&QSpinBox::valueChanged), m_qualitySlider, &QSlider::setValue);
    // Set after both connections, so that the slider takes over the stored value too. The range
    // set above limits a stored value outside 1 to 100.
    m_quality->setValue(settings.value(QStringLiteral("convert/defaultquality"), 90).toInt());

    // The pattern starts with the stored default format as its suffix; outputFormatChanged() swaps
    // that suffix when another format is chosen.
    m_pattern = new QLineEdit(buildPattern(), convertGroup);
    grid->addWidget(new QLabel(tr("Pattern:"), convertGroup), 2, 0);
    grid->addWidget(m_pattern, 2, 1);
    connect(m_pattern, &QLineEdit::editingFinished, this, &DialogObjectConvert::updateSequenceLabel);

    m_preview = new QLabel(QStringLiteral("-"), convertGroup);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_preview->setTextFormat(Qt::RichText);
    grid->addWidget(m_preview, 3, 1);
    connect(m_preview, &QLabel::linkActivated, this, &DialogObjectConvert::linkActivated);
    // A pattern builds a script engine and may run into its watchdog: not on the GUI thread.
    m_previewRunner = new SequencePreviewRunner(this);
    // The label is the connection's context, so a preview that arrives after the label is gone is
    // not delivered.
    connect(m_previewRunner, &SequencePreviewRunner::ready, m_preview,
            [this](const QString &, const QString &html, bool) { m_preview->setText(html); });

    m_folder = new ZvFileLineEdit;
    m_folder->setParent(convertGroup);
    m_folder->folderMode = true;
    m_folder->absolutePaths = true;
    m_folder->dialogCaption = tr("Select Image Directory");
    m_folder->browseButton->setText(tr("Choose..."));
    m_folder->setText(m_project ? m_project->basePath(true) : QString());
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(m_folder->browseButton);
    grid->addWidget(new QLabel(tr("Image Directory:"), convertGroup), 4, 0);
    grid->addLayout(folderRow, 4, 1);
    layout->addWidget(convertGroup);

    auto *projectGroup = new QGroupBox(tr("Project"), this);
    auto *projectGrid = new QGridLayout(projectGroup);
    m_createProject = new QCheckBox(projectGroup);
    auto *createRow = new QHBoxLayout;
    createRow->addWidget(m_createProject);
    createRow->addStretch();
    projectGrid->addWidget(new QLabel(tr("Create Project:"), projectGroup), 0, 0);
    projectGrid->addLayout(createRow, 0, 1);
    connect(m_createProject, &QCheckBox::stateChanged, this, &DialogObjectConvert::createProjectChanged);
    m_projectNameLabel = new QLabel(tr("Project Name:"), projectGroup);
    m_projectName =
        new QLineEdit((m_project ? m_project->projectName(false) : QString()) + QStringLiteral(" - ") + tr("converted"),
                      projectGroup);
    projectGrid->addWidget(m_projectNameLabel, 1, 0);
    projectGrid->addWidget(m_projectName, 1, 1);
    m_openLabel = new QLabel(tr("Open new project after export:"), projectGroup);
    m_open = new QCheckBox(projectGroup);
    auto *openRow = new QHBoxLayout;
    openRow->addWidget(m_open);
    openRow->addStretch();
    projectGrid->addWidget(m_openLabel, 2, 0);
    projectGrid->addLayout(openRow, 2, 1);
    // A new check box is unchecked already and emits no stateChanged, so the dependent fields are
    // disabled by a direct call.
    createProjectChanged(Qt::Unchecked);
    layout->addWidget(projectGroup);
    layout->addStretch();

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &DialogObjectConvert::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &DialogObjectConvert::reject);
    layout->addWidget(m_buttons);

    // Connected before the entries go in: the pattern and the quality fields follow the first
    // entry and then the stored default.
    connect(m_format, qOverload<int>(&QComboBox::currentIndexChanged), this, &DialogObjectConvert::outputFormatChanged);
    const QString defaultFormat =
        settings.value(QStringLiteral("convert/defaultfileformat"), QStringLiteral("tif")).toString();
    for (const QString &suffix : ZvImage::imageFileExtentions())
        m_format->addItem(QStringLiteral("%1 (.%2)").arg(ZvImage::imageFileFormatName(suffix), suffix), suffix);
    // findData gives -1 when the stored format is not among the offered ones; the first entry then
    // stays selected.
    const int index = m_format->findData(defaultFormat);
    if (index >= 0)
        m_format->setCurrentIndex(index);
    updateSequenceLabel();
}

DialogObjectConvert::~DialogObjectConvert()
{
    // Workers still running finish before the copies they read go; their results are dropped.
    m_cancel = true;
    // Workers post their results to this dialog through a plain pointer, so it must outlive them.
    // Waiting here, while the QObject part still exists, guarantees that; events still queued
    // afterwards are removed by QObject's destructor.
    m_pool->waitForDone();
}

// Gives the number of images that may be in flight at once, which accept() uses both as the limit
// in startMore() and as the pool's thread count.
int DialogObjectConvert::parallelImages(QSize imageSize)
{
    // An image in flight holds its decoded picture and the processed one, at up to 16 bits per
    // sample: one per core, as many as half the memory holds. Unknown sizes count as 50 MP.
    const qint64 pixels = imageSize.isValid() && !imageSize.isEmpty() ? qint64(imageSize.width()) * imageSize.height()
                                                                      : qint64(50) * 1000 * 1000;
    // Eight bytes per pixel are four samples of 16 bits, taken twice for the decoded and the
    // processed picture. A 6000 x 4000 image counts as 24,000,000 x 16 = 384,000,000 bytes.
    const qint64 perImage = pixels * 8 * 2;
    // With 16,000,000,000 bytes of memory, half of it holds 20 images of 384,000,000 bytes, so a
    // machine with 8 cores runs 8 at a time. At the assumed 50 MP an image takes 800,000,000
    // bytes, and 10 fit.
    const qint64 fits = getTotalSystemMemory() / 2 / qMax<qint64>(perImage, 1);
    // The lower bound of 1 matters for huge images, where fits can be 0: with a limit of 0,
    // startMore() would start nothing and end the run at once.
    return int(std::clamp<qint64>(qMin<qint64>(getCpuCount(), fits), 1, 256));
}

// Images without a recorded size are passed over, so one known size is enough to decide. If none
// is known the result is an invalid size, for which parallelImages() assumes its default.
QSize DialogObjectConvert::largestImageSize() const
{
    QSize largest;
    for (const QSharedPointer<ZvObjectImage> &image : std::as_const(m_project->images)) {
        const QSize size = image ? image->recordedSize() : QSize();
        if (size.isEmpty())
            continue;
        // The areas are compared in 64 bits, because 50000 x 50000 = 2,500,000,000 no longer fits
        // a 32-bit int.
        if (!largest.isValid() || qint64(size.width()) * size.height() > qint64(largest.width()) * largest.height())
            largest = size;
    }
    return largest;
}

// Rows and states enter the pattern only when the project has more than one of them. With two
// rows, one state and 'tif' as the default the result is 'image_'+ (column) + (row) + '.tif',
// where the quotes belong to the pattern.
QString DialogObjectConvert::buildPattern() const
{
    QString pattern = QStringLiteral("'image_'+ (column) ");
    if (m_project && m_project->rows > 1)
        pattern += QStringLiteral("+ (row) ");
    if (m_project && m_project->states > 1)
        pattern += QStringLiteral(" + (state) ");
    pattern += QStringLiteral("+ '.") +
               QSettings().value(QStringLiteral("convert/defaultfileformat"), QStringLiteral("tif")).toString() +
               QStringLiteral("'");
    return pattern;
}

void DialogObjectConvert::outputFormatChanged(int index)
{
    QString pattern = m_pattern->text();
    const QString suffix = m_format->itemData(index).toString();
    // In a pattern that ends in '.tif' followed by its closing quote, the text between the last
    // dot and the last quote is the old suffix, tif.
    const int dot = pattern.lastIndexOf(QLatin1Char('.'));
    const int quote = pattern.lastIndexOf(QLatin1Char('\''));
    // A pattern without a suffix between its last "." and its last quote keeps its text.
    if (dot >= 0 && quote > dot + 1) {
        const QString old = pattern.mid(dot + 1, quote - dot - 1);
        pattern.replace(old, suffix, Qt::CaseSensitive);
        m_pattern->setText(pattern);
    }
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    m_qualitySlider->setEnabled(jpeg);
    for (QWidget *w : { static_cast<QWidget *>(m_quality), static_cast<QWidget *>(m_qualityLabel),
                        static_cast<QWidget *>(m_lowLabel), static_cast<QWidget *>(m_highLabel) })
        w->setEnabled(m_qualitySlider->isEnabled());
    // setText does not emit editingFinished, so the preview has to be asked for here.
    updateSequenceLabel();
}

void DialogObjectConvert::updateSequenceLabel()
{
    if (!m_project)
        return;
    m_previewRunner->request(m_pattern->text(), m_project->columns, m_project->rows, m_project->states);
}

bool DialogObjectConvert::isPreviewing() const { return m_previewRunner->isBusy(); }

void DialogObjectConvert::linkActivated(const QString &)
{
    // Whatever the text holds, the link leads to the documentation page only.
    QDesktopServices::openUrl(QUrl(sequencePatternDocumentation()));
}

void DialogObjectConvert::createProjectChanged(int state)
{
    const bool on = state == Qt::Checked;
    for (QWidget *w : { static_cast<QWidget *>(m_projectNameLabel), static_cast<QWidget *>(m_projectName),
                        static_cast<QWidget *>(m_openLabel), static_cast<QWidget *>(m_open) })
        w->setEnabled(on);
}

// Stores the current format and quality for dialogs opened later; this one read its defaults in
// the constructor and buildPattern().
void DialogObjectConvert::saveAsDefault()
{
    QSettings settings;
    settings.setValue(QStringLiteral("convert/defaultfileformat"), m_format->currentData().toString());
    settings.setValue(QStringLiteral("convert/defaultquality"), m_quality->value());
}

void DialogObjectConvert::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *save = menu.addAction(tr("Save format as default"));
    if (ZvModalSeam::execMenu(&menu, event->globalPos()) == save)
        saveAsDefault();
}

void DialogObjectConvert::showMessage(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    ZvModalSeam::exec(&box);
}

// Lists the grid positions that hold a named image, with the column running fastest: (0,0), (1,0),
// (2,0), then (0,1) for three columns. Empty positions yield no job, and a file used at several
// positions yields one job for each. The two empty strings are the name and the target, which
// nameJobs() fills in.
QList<DialogObjectConvert::Job> DialogObjectConvert::filledPositions() const
{
    const ZvObjectProject &p = *m_project;
    QList<Job> jobs;
    for (int a = 0; a < p.animations; ++a) {
        for (int s = 0; s < p.states; ++s) {
            for (int r = 0; r < p.rows; ++r) {
                for (int c = 0; c < p.columns; ++c) {
                    const QSharedPointer<ZvObjectImage> image = p.image(c, r, s, a);
                    if (image && !image->fileName.isEmpty())
                        jobs.append({ image->expandFilename(), QString(), QString(), c, r, s, a });
                }
            }
        }
    }
    return jobs;
}

// Runs on the pool, and therefore touches only its arguments. It stops at the first bad name and
// may leave the list half filled, which is why accept() passes the jobs on only after success.
bool DialogObjectConvert::nameJobs(const QString &pattern, const QString &folder, const Grid &grid, QList<Job> *jobs,
                                   QString *error)
{
    ZvSequencePatternEvaluator evaluator(pattern, grid.columns, grid.rows, grid.states, grid.anims, nullptr);
    QHash<QString, QString> positionOfName;
    const QDir dir(folder);
    for (Job &job : *jobs) {
        bool ok = false;
        // On failure the returned text is no name but what the message shows as the reason.
        const QString name = evaluator.evaluate(job.column, job.row, job.state, job.anim, &ok);
        const QString position = grid.states > 1
                                     ? tr("column %1, row %2, state %3").arg(job.column).arg(job.row).arg(job.state)
                                     : tr("column %1, row %2").arg(job.column).arg(job.row);
        if (!ok) {
            *error = tr("The pattern gives no file name for %1:\n%2").arg(position, name);
            return false;
        }
        if (!staysInside(name)) {
            *error = tr("The file name '%1' for %2 leaves the image folder.").arg(name, position);
            return false;
        }
        // Joined and cleaned, different spellings of one path become equal: 'a.tif' and './a.tif'
        // count as the same file below.
        const QString target = QDir::cleanPath(dir.absoluteFilePath(name));
        // Two jobs with one target would overwrite each other, and as they run in parallel the
        // survivor would be a matter of chance.
        if (positionOfName.contains(target)) {
            *error = tr("The pattern gives the same file name '%1' for %2 and %3.")
                         .arg(name, positionOfName.value(target), position);
            return false;
        }
        positionOfName.insert(target, position);
        job.name = name;
        job.target = target;
    }
    return true;
}

// Sorts targets that exist already into two kinds: files the project reads, which end the check
// with an error, and others, which are collected for confirmReplace(). Like nameJobs() it runs on
// the pool and uses only its arguments.
bool DialogObjectConvert::checkTargets(const QList<Job> &jobs, const QString &projectFile,
                                       const QStringList &protectedFiles, QStringList *existing, QString *error)
{
    // Canonical paths: a link or another spelling of a picture's path is the picture.
    QHash<QString, QString> sources;
    for (const QString &file : protectedFiles) {
        const QString canonical = QFileInfo(file).canonicalFilePath();
        // canonicalFilePath is empty for a file that does not exist. Such an entry must stay out,
        // or a dangling link among the targets, whose canonical path is empty as well, would match
        // it.
        if (!canonical.isEmpty())
            sources.insert(canonical, file);
    }
    QList<QPair<QString, QString>> targets;
    for (const Job &job : jobs)
        targets.append({ job.target, job.name });
    // The new project file is a target too: it must not replace a file the project reads, and
    // replacing another existing one needs consent.
    if (!projectFile.isEmpty())
        targets.append({ projectFile, QFileInfo(projectFile).fileName() });
    for (const auto &target : std::as_const(targets)) {
        const QFileInfo info(target.first);
        // exists() follows links and is false for a dangling one, so the second test keeps such a
        // link in the check; it ends up among the existing files.
        if (!info.exists() && !info.isSymLink())
            continue;
        const QString canonical = info.canonicalFilePath();
        // This is easily met, because the folder field starts with the project's own base path: a
        // pattern that repeats the source names and suffix points straight at the sources.
        if (sources.contains(canonical)) {
            *error = tr("The file name '%1' would replace '%2', which the project reads. Choose another pattern "
                        "or image folder.")
                         .arg(target.second, QDir::toNativeSeparators(sources.value(canonical)));
            return false;
        }
        existing->append(target.first);
    }
    return true;
}

bool DialogObjectConvert::confirmReplace(const QStringList &existing)
{
    if (existing.isEmpty())
        return true;
    QStringList names;
    // At most three names are shown: of five files the question lists the first three and then
    // '...', while the count in its text stays five.
    for (const QString &file : existing.mid(0, 3))
        names << QFileInfo(file).fileName();
    if (existing.size() > names.size())
        names << QStringLiteral("...");
    QMessageBox box(
        QMessageBox::Question, tr("Convert"),
        tr("%n file(s) exist already and will be replaced:\n%1\n\nReplace them?", nullptr, int(existing.size()))
            .arg(names.join(QLatin1Char('\n'))),
        QMessageBox::Yes | QMessageBox::No, this);
    // Enter picks No, so replacing files takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    return ZvModalSeam::exec(&box) == QMessageBox::Yes;
}

void DialogObjectConvert::reject()
{
    // Closing the dialog while it writes cancels the run; the dialog closes once it stopped.
    if (m_running) {
        // runCancelled() sees the flag before the next image starts. Images in flight still
        // finish, and endRun() or namesReady() then closes the dialog through ZvDialog::reject().
        m_cancel = true;
        return;
    }
    ZvDialog::reject();
}

// Starts a run and returns at once; the dialog stays open until endRun(). The checks up to the
// project name leave the dialog's state untouched, so returning from them needs no clean-up.
void DialogObjectConvert::accept()
{
    // A second start would replace m_run while workers still report to it.
    if (m_running || !m_project)
        return;
    const QString pattern = m_pattern->text();
    // A relative folder is resolved against the current directory here, so that everything after
    // it works with one absolute path.
    const QString folder = QDir::cleanPath(QDir(m_folder->text()).absolutePath());
    const bool createProject = m_createProject->isChecked();
    QString projectFile;
    if (createProject) {
        QString name = m_projectName->text();
        // 'Tour' becomes 'Tour.rdvx', while 'Tour.RDVX' stays as it is.
        if (!name.endsWith(QLatin1String(".rdvx"), Qt::CaseInsensitive))
            name += QStringLiteral(".rdvx");
        if (!staysInside(name)) {
            showMessage(tr("Convert"), tr("The project name '%1' leaves the image folder.").arg(name));
            return;
        }
        projectFile = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    }

    // Every file the project reads, whatever its grid position: none of them may be replaced.
    QStringList protectedFiles;
    for (const QSharedPointer<ZvObjectImage> &image : std::as_const(m_project->images))
        if (image && !image->fileName.isEmpty())
            protectedFiles << image->expandFilename();
    // A project that was never saved has no file to protect.
    if (!m_project->projectFilename().isEmpty())
        protectedFiles << m_project->projectFilename();

    // Everything the workers need is copied here; the project may change meanwhile.
    m_run = std::make_unique<Run>();
    m_run->pattern = pattern;
    m_run->folder = folder;
    m_run->projectFile = projectFile;
    m_run->createProject = createProject;
    // One constant copy serves all workers. Each job holds a share of it, so it lives until the
    // last of them is done.
    m_run->settings = std::make_shared<const ZvObjectProcessing>(*m_project);
    m_run->quality = m_quality->value();
    m_run->parallel = parallelImages(largestImageSize());
    // Plain numbers, so the naming step on the pool needs no access to the project.
    const Grid grid{ m_project->columns, m_project->rows, m_project->states, m_project->animations };
    m_running = true;
    m_cancel = false;
    m_written = 0;
    m_failures.clear();
    m_buttons->setEnabled(false);
    m_pool->setMaxThreadCount(m_run->parallel);

    // The names are worked out on the pool while the progress window comes up; nothing is
    // written before every name is known to be usable.
    runAndPost(
        m_pool.get(), this,
        [pattern, folder, grid, projectFile, protectedFiles, jobs = filledPositions()]() mutable {
            // Either the result has an error and no jobs, or it has the jobs and perhaps a list of
            // existing files. namesReady() relies on the error being tested first.
            Named result;
            if (nameJobs(pattern, folder, grid, &jobs, &result.error) &&
                checkTargets(jobs, projectFile, protectedFiles, &result.existing, &result.error))
                result.jobs = std::move(jobs);
            return result;
        },
        [this](const Named &result) { namesReady(result); });

    // The naming work has been started already, but its result waits in the event queue, so this
    // window can be set up before namesReady() looks for it.
    m_run->progressDialog = new ZvProgressDialog(this);
    m_run->progressDialog->setCollectErrors(true);
    m_run->progress = m_run->progressDialog->getProgress();
    if (m_run->progress) {
        // The run is driven by posted steps: a progress that ran events itself would let a step
        // finish the run inside another step's update.
        m_run->progress->setProcessEvents(false);
        m_run->progress->start();
        m_run->progress->setLabel(tr("Writing images"));
    }
}

// There are two ways to cancel, and they end differently: the progress window's cancel stops the
// run and leaves the dialog open, while m_cancel also closes the dialog.
bool DialogObjectConvert::runCancelled() const
{
    return m_cancel || (m_run && m_run->progress && m_run->progress->canceled());
}

// Needs m_run, so it has to be called before m_run is reset or moved away. Clearing m_running
// makes accept() and reject() work normally again.
void DialogObjectConvert::closeProgress()
{
    if (m_run->progress)
        m_run->progress->stop();
    if (m_run->progressDialog) {
        m_run->progressDialog->close();
        delete m_run->progressDialog;
    }
    m_running = false;
    m_buttons->setEnabled(true);
}

// Continues the run on the dialog's thread once the names are known. Each way out before
// startMore() has to close the progress window, drop m_run and then honour a close request that
// came in meanwhile, since reject() only noted it.
void DialogObjectConvert::namesReady(const Named &named)
{
    if (!named.error.isEmpty()) {
        closeProgress();
        m_run.reset();
        showMessage(tr("Convert"), named.error);
        if (m_cancel)
            ZvDialog::reject();
        return;
    }
    if (!named.existing.isEmpty()) {
        // The progress window would sit over the question.
        if (m_run->progressDialog)
            m_run->progressDialog->hide();
        if (!confirmReplace(named.existing)) {
            closeProgress();
            m_run.reset();
            if (m_cancel)
                ZvDialog::reject();
            return;
        }
        if (m_run->progressDialog)
            m_run->progressDialog->show();
    }
    m_run->jobs = named.jobs;
    // The maximum is the number of images, and imageDone() makes one step for each, failed or not.
    if (m_run->progress)
        m_run->progress->setMaximum(m_run->jobs.size());
    startMore();
}

// Tops up the images in flight and ends the run when none is left. With 10 jobs and a limit of 4
// it starts jobs 0 to 3, then one more for each that reports back; after the tenth report inFlight
// is 0 and finishRun() follows. After a cancel no further job starts, so the count drains to 0 in
// the same way. With no jobs at all it finishes at once.
void DialogObjectConvert::startMore()
{
    // The reference is valid only up to the call of finishRun(), which can end in endRun() and
    // destroy the run.
    Run &run = *m_run;
    while (!runCancelled() && run.next < run.jobs.size() && run.inFlight < run.parallel) {
        // A copy, because the worker reads the job on another thread.
        const Job job = run.jobs.at(run.next++);
        ++run.inFlight;
        runAndPost(
            m_pool.get(), this,
            [settings = run.settings, job, quality = run.quality] {
                return convertOne(*settings, job.source, job.target, job.column, job.row, job.state, quality);
            },
            [this](const QString &result) { imageDone(result); });
    }
    if (run.inFlight == 0)
        finishRun();
}

void DialogObjectConvert::imageDone(const QString &result)
{
    // Counted down before startMore(), which needs the free slot and recognises the end of the run
    // by a count of 0.
    --m_run->inFlight;
    // An empty text is convertOne()'s sign of success; anything else is the message to show.
    if (result.isEmpty())
        ++m_written;
    else {
        m_failures << result;
        if (m_run->progress)
            m_run->progress->reportError(result);
    }
    if (m_run->progress)
        m_run->progress->step();
    startMore();
}

// Reached when no image is in flight any more. A cancel, even one that comes after the last image
// started, means that no project is written; images that failed do not prevent it.
void DialogObjectConvert::finishRun()
{
    const bool wasCancelled = runCancelled();
    if (wasCancelled || !m_run->createProject) {
        endRun(wasCancelled, false, QString());
        return;
    }
    // A large project takes long to build and write: that runs on the pool from a copy made here,
    // with the progress window up.
    const RdvConfigObjectCrop *crop = m_project->config->imageProcessing->crop;
    // The project travels as configuration text, from which the worker builds a project of its
    // own. Geometry and crop go along separately, because writeProject() removes the processing
    // settings from its copy and still needs these values for the hotspots.
    ProjectCopy copy{ m_project->saveConfigToString(), ZvObjectGeometry(*m_project), crop->enable(), crop->xpos(),
                      crop->ypos() };
    if (m_run->progress)
        m_run->progress->setLabel(tr("Writing the project"));
    runAndPost(
        m_pool.get(), this,
        [copy = std::move(copy), pattern = m_run->pattern, folder = m_run->folder, file = m_run->projectFile] {
            return writeProject(copy, pattern, folder, file);
        },
        [this](const ProjectWritten &written) {
            // This runs on the dialog's thread again, where message boxes are allowed.
            if (!written.warning.isEmpty())
                ZvObjectProjectController::showProjectFileWarning(written.warning);
            endRun(false, written.error.isEmpty(), written.error);
        });
}

// Every run that reached startMore() ends here. The cancel state comes in as an argument, taken by
// finishRun() before the progress window is closed.
void DialogObjectConvert::endRun(bool wasCancelled, bool projectWritten, const QString &projectError)
{
    closeProgress();
    // Taken out of the member after closeProgress(), which still uses it, and kept in a local
    // because the job count and the project file are needed below.
    const std::unique_ptr<Run> run = std::move(m_run);

    QString summary;
    // A cancelled run reports only how many images were written. Otherwise failures are listed, as
    // in '2 of 3 images written', and a run without any problem leaves the summary empty and shows
    // no message.
    if (wasCancelled)
        summary = tr("Cancelled: %n image(s) written, no project written.", nullptr, m_written);
    else if (!m_failures.isEmpty())
        summary = tr("%1 of %2 images written. These failed:\n%3")
                      .arg(m_written)
                      .arg(run->jobs.size())
                      .arg(m_failures.join(QLatin1Char('\n')));
    if (!projectError.isEmpty())
        summary += (summary.isEmpty() ? QString() : QStringLiteral("\n")) + projectError;
    if (!summary.isEmpty())
        showMessage(tr("Convert"), summary);
    if (projectWritten && m_open->isChecked())
        emit openNewProject(run->projectFile);
    if (m_cancel) {
        // The dialog was closed during the run.
        ZvDialog::reject();
        return;
    }
    // After a cancel in the progress window the dialog stays open with its settings for another
    // try.
    if (!wasCancelled)
        ZvDialog::accept();
}

// Builds the new project from the copied text and saves it. It runs on the pool and works on its
// own ZvObjectProject, so the open project is not touched; problems go back as text, because no
// message box may be shown from here.
DialogObjectConvert::ProjectWritten DialogObjectConvert::writeProject(const ProjectCopy &copy, const QString &pattern,
                                                                      const QString &folder, const QString &fileName)
{
    ProjectWritten written;
    ZvObjectProject converted;
    if (!converted.initFromConfigString(copy.xml)) {
        written.error = tr("The project could not be copied.");
        return written;
    }
    converted.config->setBasePath(folder);
    RdvConfigObjectInput *input = converted.config->input;
    // The same pattern that named the written files, together with the folder as base path, lets
    // the new project find them; the list of single images is emptied to match.
    input->setSequencePattern(pattern);
    input->setInputType(InputTypeSequence);
    input->images->removeAllItems();
    // The written images are processed already: the new project starts with default processing.
    QDomNode processing = converted.config->imageProcessing->node;
    processing.parentNode().removeChild(processing);

    // The written images are cropped already, so the hotspots have to follow the crop's origin.
    // The values come from the copy, as the processing node is gone by now.
    if (copy.crop)
        converted.config->hotspots->applyCrop(copy.cropX, copy.cropY);
    for (RdvConfigObjectHotspotItem *item : std::as_const(converted.config->hotspots->items)) {
        if (item->itemType() == HotspotItemPoint) {
            for (RdvConfigObjectHotspotPointItem *point : std::as_const(item->pointItems)) {
                int dx = 0;
                int dy = 0;
                // The arguments are row before column here, unlike convertOne(), which takes the
                // column first. The offsets are asked for each point, as they can differ between
                // positions in the grid.
                copy.geometry.combinedOffsets(dx, dy, point->row(), point->column(), point->state());
                // The images were shifted when they were processed, so the point moves along: with
                // dx = 20 an x of 500 becomes 480.
                point->setXpos(point->xpos() - dx);
                point->setYpos(point->ypos() - dy);
            }
        } else if (item->itemType() == HotspotItemPoly) {
            for (RdvConfigObjectHotspotPolyItem *poly : std::as_const(item->polyItems)) {
                int dx = 0;
                int dy = 0;
                copy.geometry.combinedOffsets(dx, dy, poly->row(), poly->column(), poly->state());
                QStringList moved;
                for (const QString &text : poly->polygons()) {
                    QPolygon polygon;
                    // Polygons are stored as text, so each one is parsed, moved and written back:
                    // with dx = 10 and dy = -5 the corner (100, 50) becomes (90, 55).
                    parsePolyString(text, &polygon);
                    moved << generatePolyString(polygon.translated(-dx, -dy));
                }
                // The list is replaced as a whole once every polygon has moved, which keeps their
                // number and order.
                poly->setPolygons(moved);
            }
        }
    }
    // Saving writes the elements back into the document: they must hold the moved positions.
    converted.readObjectElements();
    // A failed save fills both texts: the reason from save(), which finishRun() shows as a
    // warning, and a sentence naming the file, which endRun() adds to its summary. An empty error
    // is what finishRun() takes as success.
    if (const ZvResult<> saved = converted.save(fileName, {}); !saved) {
        written.warning = saved.error();
        written.error = tr("The project file '%1' could not be written.").arg(QDir::toNativeSeparators(fileName));
    }
    return written;
}
