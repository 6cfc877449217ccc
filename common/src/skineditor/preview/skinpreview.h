#pragma once

#include "widgets/zvdialog.h"

#include <QSharedPointer>
#include <QString>
#include <QTemporaryDir>
#include <QWeakPointer>

#include <functional>

class QThread;
class QTimer;
class QWebEngineProfile;
class QWebEngineView;
class SkinModel2;
class SkinPreviewScheme;
class UpdatePreviewWorker;
class ZvProgress;
class ZvProgressWidget;
class ZvProject;
class ZvWebPage;

// The live preview: the edited skin running in the player, regenerated on a worker thread a
// tick after it changes. The page runs in a private profile that reaches only the preview's
// own folder, so skin script gets no way into the user's files.
class SkinPreview : public ZvDialog
{
    Q_OBJECT
public:
    SkinPreview(QString titleName, QSharedPointer<SkinModel2> model, bool isMobile, QSharedPointer<ZvProject> project,
                QWidget *parent);
    ~SkinPreview() override;

    // Why the web engine cannot start in this process, and what to do; empty when it can. Asked
    // before any engine object exists: in these cases the engine ends the whole process.
    static QString engineStartProblem();
    // Facts the check goes by: run as root, the sandbox switched off, the engine's helper found.
    static QString engineStartProblem(bool root, bool sandboxOff, bool helperFound);
    // Replaces the check of this process (tests).
    static inline std::function<QString()> engineStartCheck;

    // The next tick asks for a regeneration.
    void updatePreviewFiles();
    // Changes the title's word and reloads the page as it is.
    void setIsMobile(bool mobile);
    void setWindowSize(int width, int height);
    // A name other than the shown one is another skin: the next tick regenerates the page.
    void setTitle(QString name, QString sizeText);
    void updateTitle();

    QString previewFolder() const { return folder.path(); }
    // The page as written into "index.html" of the current generation.
    QString pageText() const;
    // Counts the pages written; each one's files have addresses of their own.
    int generation() const { return m_generation; }

    // Replaces loading the page into the view (tests without a browser).
    std::function<void(const QUrl &)> pageLoader;

    QWebEngineView *webView = nullptr;
    QTimer *timer = nullptr;
    QSharedPointer<ZvProgress> workerProgress;
    // The generation's progress and Cancel, over the bottom of the page: a window of its own
    // would take the keyboard from the editor (and hide under this one, which stays on top).
    ZvProgressWidget *progressPanel = nullptr;
    QSharedPointer<ZvProgress> dialogProgress;
    bool filesDirty = true;
    bool timerBusy = false;
    bool workerBusy = false;
    bool isMobile = false;
    bool hasLottie = false;
    int generationsRequested = 0;
    int pageLoads = 0;

signals:
    // After "index.html" has been written and its load started.
    void pageReloaded();

public slots:
    void reloadPage();
    void slotTimer();

private slots:
    void filesUpdated(bool written, bool lottie);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeProgressPanel();

    QWeakPointer<ZvProject> project;
    QString titleName;
    QWeakPointer<SkinModel2> document;
    QTemporaryDir folder;
    QWebEngineProfile *profile = nullptr;
    SkinPreviewScheme *scheme = nullptr;
    ZvWebPage *webPage = nullptr;
    QThread *workerThread = nullptr;
    UpdatePreviewWorker *worker = nullptr;
    int m_generation = 0;
};
