#pragma once

#include "project/processing/zvobjectgeometry.h"
#include "widgets/zvdialog.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QThreadPool;
class SequencePreviewRunner;
class ZvFileLineEdit;
class ZvObjectProcessing;
class ZvObjectProject;
class ZvProgress;
class ZvProgressDialog;

// Writes the processed images of a project as an image sequence in one folder, and on
// request a project whose input is that sequence. Only reads the project. Ok starts the run
// and returns; the dialog closes itself when the run has ended (isRunning() turns false).
class DialogObjectConvert : public ZvDialog
{
    Q_OBJECT
public:
    DialogObjectConvert(ZvObjectProject *project, QWidget *parent);
    ~DialogObjectConvert() override;

    // Images processed and written at the same time for pictures of imageSize (an invalid size
    // when not known yet): each holds a full decoded image.
    static int parallelImages(QSize imageSize = QSize());

    // The outcome of the last run, for the caller and tests.
    int writtenCount() const { return m_written; }
    QStringList failures() const { return m_failures; }
    bool isRunning() const { return m_running; }
    // Until the pattern preview of the newest pattern is shown (it is worked out on the pool).
    bool isPreviewing() const;

signals:
    void openNewProject(QString fileName);

public slots:
    void outputFormatChanged(int index);
    void updateSequenceLabel();
    void linkActivated(const QString &link);
    void createProjectChanged(int state);
    void saveAsDefault();
    void accept() override;
    void reject() override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Job
    {
        QString source;
        QString target;
        QString name;
        int column = 0;
        int row = 0;
        int state = 0;
        int anim = 0;
    };
    struct Grid
    {
        int columns = 0;
        int rows = 0;
        int states = 0;
        int anims = 0;
    };
    // What the naming worker hands back.
    struct Named
    {
        QList<Job> jobs;
        QStringList existing;
        QString error;
    };
    // One run, from Ok to its summary; the workers get copies of what they read.
    struct Run
    {
        QString pattern;
        QString folder;
        QString projectFile;
        bool createProject = false;
        std::shared_ptr<const ZvObjectProcessing> settings;
        int quality = 0;
        int parallel = 1;
        QList<Job> jobs;
        int next = 0;
        int inFlight = 0;
        QPointer<ZvProgressDialog> progressDialog;
        QSharedPointer<ZvProgress> progress;
    };

    // What the sequence project is made from, copied on the GUI thread when the images are done.
    struct ProjectCopy
    {
        QString xml;
        ZvObjectGeometry geometry;
        bool crop = false;
        int cropX = 0;
        int cropY = 0;
    };
    // The save's own warning (for its box) and the summary's line; both empty once written.
    struct ProjectWritten
    {
        QString warning;
        QString error;
    };

    QString buildPattern() const;
    // The largest picture size the project has recorded; invalid when none is known.
    QSize largestImageSize() const;
    // The filled positions and their source files, not yet named.
    QList<Job> filledPositions() const;
    // Names the jobs; false (with the reason) when a name cannot be used. Reads nothing but its
    // arguments, so it runs off the GUI thread: the script engine takes tens of milliseconds to
    // set up and tear down.
    static bool nameJobs(const QString &pattern, const QString &folder, const Grid &grid, QList<Job> *jobs,
                         QString *error);
    // False (with the reason) when a target is one of the files the project reads (its pictures
    // and its project file); otherwise the targets that exist already. Runs off the GUI thread.
    static bool checkTargets(const QList<Job> &jobs, const QString &projectFile, const QStringList &protectedFiles,
                             QStringList *existing, QString *error);
    // Asks once before files are replaced; true to go on.
    bool confirmReplace(const QStringList &existing);
    // Reads nothing but its arguments: it runs on the pool.
    static ProjectWritten writeProject(const ProjectCopy &copy, const QString &pattern, const QString &folder,
                                       const QString &fileName);
    // The steps of a run, each on the GUI thread as the workers' results arrive.
    void namesReady(const Named &named);
    void startMore();
    void imageDone(const QString &result);
    void finishRun();
    void endRun(bool wasCancelled, bool projectWritten, const QString &projectError);
    void closeProgress();
    bool runCancelled() const;
    void showMessage(const QString &title, const QString &text);

    ZvObjectProject *m_project = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QComboBox *m_format = nullptr;
    QLabel *m_qualityLabel = nullptr;
    QLabel *m_lowLabel = nullptr;
    QLabel *m_highLabel = nullptr;
    QSpinBox *m_quality = nullptr;
    QSlider *m_qualitySlider = nullptr;
    QLineEdit *m_pattern = nullptr;
    QLabel *m_preview = nullptr;
    SequencePreviewRunner *m_previewRunner = nullptr;
    ZvFileLineEdit *m_folder = nullptr;
    QCheckBox *m_createProject = nullptr;
    QLabel *m_projectNameLabel = nullptr;
    QLineEdit *m_projectName = nullptr;
    QLabel *m_openLabel = nullptr;
    QCheckBox *m_open = nullptr;

    // The workers have a pool of their own: Qt spreads large fills of a paint over the global
    // pool and waits for them, so images in flight there would hold up the progress window.
    std::unique_ptr<QThreadPool> m_pool;
    std::unique_ptr<Run> m_run;
    bool m_running = false;
    bool m_cancel = false;
    int m_written = 0;
    QStringList m_failures;
};
