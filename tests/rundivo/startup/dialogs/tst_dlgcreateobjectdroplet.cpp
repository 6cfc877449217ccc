// The droplet builder driven through its dialog, offscreen. The droplets are made in folders with
// hostile names and run for real: the desktop launcher through gio, the shell launcher directly,
// both against a fake program that records its arguments.

#include "commonwidgets/zvmodalseam.h"
#include "project/model/zvobjectproject.h"
#include "startup/dialogs/dlgcreateobjectdroplet.h"
#include "support/apptesting.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Answers the chooser with a path (empty: cancel) and records every message box.
struct Seam
{
    // Set this before the dialog under test opens its chooser, since the handler reads it at that
    // moment.
    QString answer;
    // Everything shown, in order: a message box as "title: text", a chooser by its window title
    // alone, so one list comparison also proves that nothing else popped up.
    QStringList seen;
    QString proposed; // what the chooser offered
    Seam()
    {
        // The lambda captures this, so it must be taken out again before the Seam dies; the
        // destructor does that by setting an empty handler.
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                seen << box->windowTitle() + QStringLiteral(": ") + box->text();
                return int(QMessageBox::Ok);
            }
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            // A dialog of any other kind is rejected without being recorded.
            if (!chooser)
                return int(QDialog::Rejected);
            seen << chooser->windowTitle();
            // Read before selectFile() below replaces the selection; value(0) gives an empty
            // string if nothing was selected.
            proposed = chooser->selectedFiles().value(0);
            if (answer.isEmpty())
                return int(QDialog::Rejected);
            chooser->selectFile(answer);
            return int(QDialog::Accepted);
        });
    }
    ~Seam() { ZvModalSeam::setHandler({}); }
};

// Finds a check box by its exact label. The result is null when none matches, and callers click it
// unchecked, so a label here must follow the dialog's wording.
QCheckBox *box(QWidget *dialog, const QString &text)
{
    for (QCheckBox *candidate : dialog->findChildren<QCheckBox *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// A name holding a blank, a quote, "$", "%" and a backslash.
const QString hostile = QStringLiteral("My 'drop' $HOME %f \\x");

// Runs a program to its end, waiting up to a minute, and returns stdout and stderr together. The
// arguments go over as a list with no shell between, so quotes, blanks and "$" in them arrive
// unchanged.
QString run(const QString &program, const QStringList &arguments, const QString &folder = QString(),
            int *exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(60000);
    // A crash is reported as -1, which no normal exit status can equal.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

} // namespace

// Qt Test calls init() before and cleanup() after every data row, so each row gets a new folder,
// project and log; only the settings scope lasts for the whole run.
class TestDlgCreateObjectDroplet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dialogAndOptions_data();
    void dialogAndOptions();
    void chooserProposalAndCancel();
    void refusedNames_data();
    void refusedNames();
    void hostileFolderRunsEveryItem();
    void failureLeavesNothing_data();
    void failureLeavesNothing();

private:
    // Replaces any earlier dialog. The test borrows the pointer, which m_dialog owns until
    // cleanup().
    DlgCreateObjectDroplet *open();
    // The runs the fake program recorded, each its list of arguments.
    QList<QStringList> runs() const;
    QStringList entriesBeside(const QString &folder) const;

    std::unique_ptr<TestSettingsScope> m_scope;
    // Everything a row writes goes below this folder; assigning a new one in init() removes the
    // old one from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ZvObjectProject> m_project;
    // Works on the raw pointer to m_project, so it has to go first: cleanup() resets it before
    // init() replaces the project, and as the later member it is also destroyed earlier.
    std::unique_ptr<DlgCreateObjectDroplet> m_dialog;
    QString m_log;
};

void TestDlgCreateObjectDroplet::initTestCase() { m_scope = std::make_unique<TestSettingsScope>(); }

void TestDlgCreateObjectDroplet::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_project = std::make_unique<ZvObjectProject>();
    QVERIFY(m_project->load(":/resources/new_project.rdvx", {}));
    // The fake program, itself in a folder whose name needs quoting.
    m_log = m_dir->filePath("runs.log");
    const QString fake = m_dir->filePath("bin's $dir/fake rundivo");
    // Each run appends "run" and then its arguments, every word ended by a NUL. A NUL cannot occur
    // inside an argument, so blanks, quotes and line feeds need no escaping in the log.
    QVERIFY(writeTestFile(
        fake,
        QStringLiteral("#!/bin/sh\n{ printf 'run\\0'; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } >> '%1'\n")
            .arg(m_log)
            .toUtf8()));
    QVERIFY(QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    DlgCreateObjectDroplet::setProgramPathForTesting(fake);
}

void TestDlgCreateObjectDroplet::cleanup()
{
    m_dialog.reset();
    // The path is static state of the dialog class and would otherwise outlive the row whose
    // folder it points into.
    DlgCreateObjectDroplet::setProgramPathForTesting(QString());
}

DlgCreateObjectDroplet *TestDlgCreateObjectDroplet::open()
{
    m_dialog = std::make_unique<DlgCreateObjectDroplet>(m_project.get(), nullptr);
    m_dialog->show();
    return m_dialog.get();
}

// Splits the log at its NULs: "run" opens a new list and other words join the latest one. For
// example run, -x, a, run gives two runs, the first with "-x" and "a", the second empty. Test
// arguments must therefore not be the bare word "run".
QList<QStringList> TestDlgCreateObjectDroplet::runs() const
{
    QFile file(m_log);
    QList<QStringList> found;
    // No log yet means no runs, which lets a test poll before the first run has written anything.
    if (!file.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray &word : file.readAll().split('\0')) {
        // The empty word that split() leaves after the last NUL is dropped in the second branch.
        if (word == "run")
            found.append(QStringList());
        else if (!found.isEmpty() && !word.isEmpty())
            found.last() << QString::fromUtf8(word);
    }
    return found;
}

QStringList TestDlgCreateObjectDroplet::entriesBeside(const QString &folder) const
{
    // Hidden entries count too, so a leftover working folder shows up even if its name starts with
    // a dot. The sorting gives the lists a fixed order to compare.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void TestDlgCreateObjectDroplet::dialogAndOptions_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("options");
    QTest::newRow("none") << QStringList() << "";
    // Every option carries a trailing blank, and the foreground option comes first although its
    // check box is the last in the dialog.
    QTest::newRow("foreground and user data")
        << QStringList({ "Force Rundivo to foreground", "User Data" }) << "--foreground --askud ";
    QTest::newRow("all") << QStringList({ "Image Processing", "Viewing Parameters", "User Data",
                                          "Save values in project files", "Don't generate output",
                                          "Force Rundivo to foreground" })
                         << "--foreground --askprocess --askvp --askud --createprojectfile --nooutput ";
}

void TestDlgCreateObjectDroplet::dialogAndOptions()
{
    QFETCH(QStringList, ticked);
    QFETCH(QString, options);
    DlgCreateObjectDroplet *dialog = open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Create Droplet"));
    QVERIFY(dialog->minimumWidth() >= 400);
    QStringList boxes;
    // Checks the full set of boxes in order, so a new or moved check box has to be entered here as
    // well.
    for (QCheckBox *candidate : dialog->findChildren<QCheckBox *>()) {
        boxes << candidate->text();
        QVERIFY(!candidate->isChecked());
    }
    QCOMPARE(boxes, QStringList({ "Image Processing", "Viewing Parameters", "User Data", "Save values in project files",
                                  "Don't generate output", "Force Rundivo to foreground" }));
    QStringList labels;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        labels << label->text();
    QCOMPARE(labels, QStringList({ "Popup:", "Options:" }));
    QStringList buttons;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        buttons << button->text();
    // Only these two are required; further buttons do not fail the test.
    QVERIFY2(buttons.contains("Create...") && buttons.contains("Close"), qPrintable(buttons.join(',')));

    for (const QString &text : ticked)
        box(dialog, text)->click();
    QCOMPARE(dialog->getCmdArguments(), options);
}

void TestDlgCreateObjectDroplet::chooserProposalAndCancel()
{
    // The answer stays empty, so the chooser is cancelled.
    Seam seam;
    DlgCreateObjectDroplet *dialog = open();
    const QStringList before = entriesBeside(m_dir->path());
    // Goes through the real button to cover its connection; the other tests call createDroplet()
    // directly.
    for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons()) {
        if (button->text() == QLatin1String("Create..."))
            button->click();
    }
    QCOMPARE(seam.seen.last(), QStringLiteral("Droplet Name"));
    // Resolves below the temporary home that main() sets up.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QCOMPARE(seam.proposed, QDir(desktop).filePath("Rundivo Droplet"));
    // Cancelled: closed as accepted, nothing made.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(entriesBeside(m_dir->path()), before);
}

void TestDlgCreateObjectDroplet::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    // Whether a folder of that name is made before the dialog is asked for it.
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("message");
    QTest::newRow("existing") << "Taken" << true
                              << "Rundivo: Droplet '%1' already exists! Please select a different name.";
    QTest::newRow("line feed")
        << "Two\nLines" << false
        << "Rundivo: The name '%1' cannot be used for a droplet. Please select a different name.";
    // The hex escape ends at the bracket, which is no hex digit, so the name holds the single
    // character 0x1B followed by "[31m".
    QTest::newRow("escape character")
        << "Esc\x1b[31m" << false
        << "Rundivo: The name '%1' cannot be used for a droplet. Please select a different name.";
}

void TestDlgCreateObjectDroplet::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);
    QFETCH(QString, message);
    const QString target = m_dir->filePath(name);
    if (existing)
        QVERIFY(QDir().mkpath(target));
    // Taken after the existing folder is made, so that folder belongs to the expected state.
    const QStringList before = entriesBeside(m_dir->path());
    Seam seam;
    seam.answer = target;
    DlgCreateObjectDroplet *dialog = open();
    dialog->createDroplet();
    // The message names the full path, not just the last part. One chooser and one box also mean
    // that the chooser is not reopened by itself.
    QCOMPARE(seam.seen, QStringList({ "Droplet Name", message.arg(target) }));
    // After a refusal the dialog stays open for another attempt.
    QVERIFY(dialog->isVisible());
    QCOMPARE(entriesBeside(m_dir->path()), before);
    if (existing)
        QVERIFY(QDir(target).isEmpty());
}

void TestDlgCreateObjectDroplet::hostileFolderRunsEveryItem()
{
    const QString target = m_dir->filePath(hostile);
    Seam seam;
    seam.answer = target;
    DlgCreateObjectDroplet *dialog = open();
    box(dialog, "Force Rundivo to foreground")->click();
    box(dialog, "User Data")->click();
    dialog->createDroplet();
    QCOMPARE(seam.seen, QStringList({ "Droplet Name" }));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const QString desktopFile = hostile + ".desktop";
    QCOMPARE(entriesBeside(target),
             QStringList({ desktopFile, "droplet.rdvx", "rundivo-droplet", "rundivo-droplet.png" }));
    QVERIFY(QFileInfo(target + "/rundivo-droplet").isExecutable());
    // Nothing else beside it: the working folder is gone.
    QCOMPARE(entriesBeside(m_dir->path()), QStringList({ hostile, "bin's $dir" }));
    QCOMPARE(QImage(target + "/rundivo-droplet.png").width(), 256);
    // The template is the project as it stands.
    ZvObjectProject reloaded;
    QVERIFY(reloaded.load(target + "/droplet.rdvx", {}));
    QCOMPARE(reloaded.saveConfigToString(), m_project->saveConfigToString());

    int status = -1;
    // Warnings count as failures too: the output must be empty even when the status is 0.
    const QString validation = run("desktop-file-validate", { target + "/" + desktopFile }, QString(), &status);
    QVERIFY2(status == 0 && validation.trimmed().isEmpty(), qPrintable(validation));

    // Three items dropped on the desktop launcher: three runs, one after the other.
    QVERIFY(writeTestFile(m_dir->filePath("items/-x"), "x"));
    // With "-x" and this one, the items cover a name that looks like an option and one with a
    // quote and a blank.
    QVERIFY(writeTestFile(m_dir->filePath("items/it's here.rdvx"), "x"));
    QVERIFY(writeTestFile(m_dir->filePath("items/plain.jpg"), "x"));
    const QStringList items = { m_dir->filePath("items/-x"), m_dir->filePath("items/it's here.rdvx"),
                                m_dir->filePath("items/plain.jpg") };
    const QString launched =
        run("gio", QStringList({ "launch", target + "/" + desktopFile }) + items, QString(), &status);
    QVERIFY2(status == 0, qPrintable(launched));
    // The runs are polled for, as gio need not wait for the programs it starts.
    QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 3, 20000);
    const QString templateFile = QDir(target).filePath("droplet.rdvx");
    QList<QStringList> expected;
    // One run per item, in the order given, each with the ticked options first and the item last
    // as an absolute path.
    for (const QString &item : items)
        expected << QStringList({ "--foreground", "--askud", "-x", "-t", templateFile, item });
    QCOMPARE(runs(), expected);

    // Run directly: a relative item is made absolute; without items the template opens.
    QFile::remove(m_log);
    const QString launcher = target + "/rundivo-droplet";
    // The item is named like the launcher's own "-t" option; made absolute, it can no longer be
    // read as one. No such file exists in the folder, as only the arguments are compared.
    run(launcher, { "-t" }, m_dir->filePath("items"), &status);
    QCOMPARE(status, 0);
    run(launcher, {}, m_dir->path(), &status);
    QCOMPARE(runs(),
             QList<QStringList>({ { "--foreground", "--askud", "-x", "-t", templateFile, m_dir->filePath("items/-t") },
                                  { templateFile } }));

    // Moved elsewhere, the shell launcher finds its template beside it.
    QFile::remove(m_log);
    // A shell that expanded this name again would run "id" or trip over the double quotes.
    const QString moved = m_dir->filePath("moved $(id) \"folder\"");
    QVERIFY(QDir().rename(target, moved));
    run(moved + "/rundivo-droplet", { items[2] }, QString(), &status);
    QCOMPARE(status, 0);
    // The template path must be the new one, so a path fixed when the droplet was built would fail
    // here.
    QCOMPARE(runs(),
             QList<QStringList>({ { "--foreground", "--askud", "-x", "-t", moved + "/droplet.rdvx", items[2] } }));
}

void TestDlgCreateObjectDroplet::failureLeavesNothing_data()
{
    QTest::addColumn<bool>("templateFails");
    QTest::addColumn<QString>("message");
    QTest::newRow("template not saved")
        << true << "Rundivo: The droplet '%1' could not be created: the project could not be saved as its template.";
    QTest::newRow("icon not written")
        << false
        << "Rundivo: The droplet '%1' could not be created: the file 'rundivo-droplet.png' could not be written.";
}

void TestDlgCreateObjectDroplet::failureLeavesNothing()
{
    QFETCH(bool, templateFails);
    QFETCH(QString, message);
    const qint64 templateSize = m_project->saveConfigToString().toUtf8().size();
    // A file may grow up to the limit and no further. A template of 3000 bytes gives limits of
    // 1500 and 4096, one of 10000 bytes gives 5000 and 10000: the first stops the template, the
    // second lets it through.
    const qint64 iconSize = QFile(":/images/rundivo-droplet.png").size();
    // Small enough for the template, or just large enough for every file but the icon.
    const rlim_t limit = templateFails ? rlim_t(templateSize / 2) : rlim_t(qMax<qint64>(templateSize, 4096));
    // The icon must exceed the limit, or the second row would have nothing to fail on.
    QVERIFY2(iconSize > qint64(limit),
             qPrintable(QStringLiteral("%1 %2 %3").arg(templateSize).arg(iconSize).arg(limit)));
    const QString target = m_dir->filePath(hostile);
    const QStringList before = entriesBeside(m_dir->path());

    Seam seam;
    seam.answer = target;
    DlgCreateObjectDroplet *dialog = open();
    // The size limit covers a whole process and a lowered hard limit cannot normally be raised
    // again, so the attempt runs in a child and the test process keeps its own limits.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // By default this signal ends the process; ignored, the oversized write returns an error
        // that the dialog can handle.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit fileSize = { limit, limit };
        setrlimit(RLIMIT_FSIZE, &fileSize);
        dialog->createDroplet();
        // Judged by hand because a failing QVERIFY would return from the function and let the
        // child carry on with the tests. The child's seam is a copy, so its records never reach
        // the parent.
        const bool asExpected = seam.seen == QStringList({ "Droplet Name", message.arg(target) }) &&
                                dialog->isVisible() && dialog->result() != QDialog::Accepted;
        if (!asExpected)
            fprintf(stderr, "%s\n", qPrintable(seam.seen.join(" / ")));
        // Leaves at once, without exit handlers or static destructors, and hands the verdict over
        // as the exit status.
        _exit(asExpected ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The exit status below has a meaning only if the child ended normally and not by a signal.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // Both processes see the same disk, so the parent can check what the child left behind.
    QCOMPARE(entriesBeside(m_dir->path()), before);
}

int main(int argc, char **argv)
{
    // A home of its own, with the desktop folder the chooser proposes.
    QTemporaryDir home;
    // Set before the application object exists, so that nothing it reads comes from the real home.
    qputenv("HOME", QFile::encodeName(home.path()));
    // Without this variable the configuration folder falls back to .config below the new home.
    qunsetenv("XDG_CONFIG_HOME");
    QDir(home.path()).mkpath("Desktop");
    QApplication app(argc, argv);
    TestDlgCreateObjectDroplet test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dlgcreateobjectdroplet.moc"
