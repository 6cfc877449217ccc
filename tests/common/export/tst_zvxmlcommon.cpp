/*
 * Runs an output writer against real files in a temporary directory and checks what it copies,
 * records and reports. Tests write sources with writeTestFile, call a copy method on the writer,
 * then compare three things: the bytes on disk, the paths in fileList and the messages in errors.
 * The target name passed to copyFileToOutput is both input and result, since the writer may change
 * it to keep two sources apart. The project and output folders lie side by side in the temporary
 * directory, and both are built anew for each test, so no test depends on files left by another.
 */
#include "export/output/zvxmlcommon.h"
#include "export/translations/zvtranslationsprocessor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testfiles.h"
#include "testproject.h"
#include "testwriter.h"

namespace {

// The QVERIFY calls return from this helper only, so a failure here marks the test as failed while
// the calling test still runs on.
void setTime(const QString &path, const QDateTime &time)
{
    // ReadWrite creates a missing file, so a wrong path yields a new empty file rather than an
    // open error. The file has to be open for setFileTime to work.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with init() and cleanup() around
// each one and around each data row of upToDate().
class TstZvXmlCommon : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void urlSourceUntouched();
    void missingSourceReported();
    void sameFileLeftAlone();
    void caseIsNotIdentity();
    void upToDate_data();
    void upToDate();
    void secondRunCopiesNothingButRecords();
    void failedCopyKeepsOldFile();
    void collidingNamesGetUniqueNames();
    void folderCopy();
    void assets();
    void translatedMedia();
    void translatedMediaOutsideProjectRefused();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QSharedPointer<TestProject> m_project;
    QScopedPointer<TestWriter> m_writer;
    // Both helpers only build absolute paths. Neither creates a folder, so checks for a missing
    // folder stay meaningful.
    QString project(const QString &name) const { return m_dir->filePath("project/" + name); }
    QString out(const QString &name) const { return m_dir->filePath("out/" + name); }
};

// Only the project folder is made. The output folder is left out, so tests can see whether the
// writer creates the folders it needs.
void TstZvXmlCommon::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(QDir().mkpath(m_dir->filePath("project")));
    m_project.reset(new TestProject(m_dir->filePath("project")));
    m_writer.reset(new TestWriter(m_project, m_dir->filePath("out")));
}

// Teardown goes in the reverse order of init(): the writer was built from the project, and both
// use paths in the directory, whose files are deleted when m_dir goes.
void TstZvXmlCommon::cleanup()
{
    m_writer.reset();
    m_project.reset();
    m_dir.reset();
}

// A web address comes back unchanged instead of as an output path, and it is neither recorded nor
// reported as missing.
void TstZvXmlCommon::urlSourceUntouched()
{
    QString target = QStringLiteral("media/clip.mp4");
    const QString url = QStringLiteral("https://example.invalid/clip.mp4");
    QCOMPARE(m_writer->copyFileToOutput(url, target, true), url);
    // No media folder may appear, which shows that an address is sorted out before any target
    // folder is made.
    QVERIFY(!QDir(out("media")).exists());
    QCOMPARE(m_writer->fileList.count(), 0);
    QVERIFY(m_writer->errors.isEmpty());
}

// A missing source yields one error with its full path and no entry in fileList, yet the method
// still returns the path the copy would have had.
void TstZvXmlCommon::missingSourceReported()
{
    QString target = QStringLiteral("media/none.jpg");
    QCOMPARE(m_writer->copyFileToOutput(project("none.jpg"), target, true), out("media/none.jpg"));
    QCOMPARE(m_writer->errors, QStringList{ QStringLiteral("Source file '%1' not found").arg(project("none.jpg")) });
    QCOMPARE(m_writer->fileList.count(), 0);
    // The target folder is made even though nothing could be copied into it, so its presence does
    // not mean that a copy succeeded.
    QVERIFY(QDir(out("media")).exists());
}

void TstZvXmlCommon::sameFileLeftAlone()
{
    writeTestFile(out("media/a.jpg"), "A");
    // The "./" makes the target text differ from the source path although both name one file.
    // Comparing plain strings would miss that and copy the file onto itself.
    QString target = QStringLiteral("media/./a.jpg");
    // The returned path keeps the "./" as given. It is not tidied on the way.
    QCOMPARE(m_writer->copyFileToOutput(out("media/a.jpg"), target, true), out("media/./a.jpg"));
    QCOMPARE(m_writer->fileList.count(), 0);
    QVERIFY(m_writer->errors.isEmpty());
    QCOMPARE(readTestFile(out("media/a.jpg")), QByteArray("A"));
}

// The target is absolute in this test, and the expected path shows that it is used as it stands
// instead of being placed under the output folder.
void TstZvXmlCommon::caseIsNotIdentity()
{
    // Two names that differ in case are two files here: the medium must reach the output.
    writeTestFile(m_dir->filePath("p/Media/A.JPG"), "upper");
    QString target = m_dir->filePath("p/media/a.jpg");
    m_writer->copyFileToOutput(m_dir->filePath("p/Media/A.JPG"), target, true);
    QCOMPARE(readTestFile(m_dir->filePath("p/media/a.jpg")), QByteArray("upper"));
    QCOMPARE(m_writer->fileList.list(), QStringList{ m_dir->filePath("p/media/a.jpg") });
}

// The existing bytes never equal the source's "ABCD", so the content afterwards tells whether a
// copy took place. A copy is kept only with equal size and a time no older than the source: "XXXX"
// at +60 or 0 seconds stays, at -60 it is replaced, and "XX" is replaced although newer.
void TstZvXmlCommon::upToDate_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<int>("ageSeconds"); // of the existing copy relative to the source
    QTest::addColumn<bool>("kept");
    QTest::newRow("same size, newer, other bytes") << QByteArray("XXXX") << 60 << true;
    QTest::newRow("same size, same time") << QByteArray("XXXX") << 0 << true;
    QTest::newRow("same size, older") << QByteArray("XXXX") << -60 << false;
    QTest::newRow("other size, newer") << QByteArray("XX") << 60 << false;
}

void TstZvXmlCommon::upToDate()
{
    QFETCH(QByteArray, existing);
    QFETCH(int, ageSeconds);
    QFETCH(bool, kept);
    // A day back leaves room for the row with +60 seconds, so that neither file gets a time in the
    // future.
    const QDateTime sourceTime = QDateTime::currentDateTime().addDays(-1);
    writeTestFile(project("a.jpg"), "ABCD");
    setTime(project("a.jpg"), sourceTime);
    writeTestFile(out("a.jpg"), existing);
    // The time is set after the write, because writing would move it to the present again.
    setTime(out("a.jpg"), sourceTime.addSecs(ageSeconds));

    QString target = QStringLiteral("a.jpg");
    m_writer->copyFileToOutput(project("a.jpg"), target, true);
    QCOMPARE(readTestFile(out("a.jpg")), kept ? existing : QByteArray("ABCD"));
    // The file is recorded whether it was copied or kept. The list names what belongs to the
    // output, not what was written in this run.
    QCOMPARE(m_writer->fileList.list(), QStringList{ out("a.jpg") });
    QVERIFY(m_writer->errors.isEmpty());
}

void TstZvXmlCommon::secondRunCopiesNothingButRecords()
{
    writeTestFile(project("a.jpg"), "ABCD");
    setTime(project("a.jpg"), QDateTime::currentDateTime().addDays(-2));
    QString target = QStringLiteral("img/a.jpg");
    m_writer->copyFileToOutput(project("a.jpg"), target, true);
    // One day back is newer than the source at two days, so the copy counts as up to date. It is
    // also a time that a fresh copy would not get, so finding it unchanged proves that nothing was
    // written.
    const QDateTime marked = QDateTime::currentDateTime().addDays(-1);
    setTime(out("img/a.jpg"), marked);

    // A new writer starts with an empty fileList and no memory of earlier names, as a later export
    // would. Its single entry therefore comes from the second run alone.
    TestWriter second(m_project, m_dir->filePath("out"));
    QString again = QStringLiteral("img/a.jpg");
    second.copyFileToOutput(project("a.jpg"), again, true);
    QCOMPARE(QFileInfo(out("img/a.jpg")).lastModified(), marked);
    QCOMPARE(second.fileList.list(), QStringList{ out("img/a.jpg") });
}

void TstZvXmlCommon::failedCopyKeepsOldFile()
{
    // A write past a file-size limit fails part-way; the old copy must survive whole.
    writeTestFile(project("big.bin"), QByteArray(200000, 'n'));
    writeTestFile(out("big.bin"), "old copy");
    // The limit is set in a child process because it holds for the whole process, and a lowered
    // hard limit cannot normally be raised again. The remaining tests run in the parent without
    // it.
    const pid_t child = fork();
    if (child == 0) {
        // The source has 200000 bytes, so writing stops at 50000, after the copy has begun.
        struct rlimit limit = { 50000, 50000 };
        setrlimit(RLIMIT_FSIZE, &limit);
        // By default this signal ends the process. Ignored, it lets the write fail with an
        // ordinary error, which the writer can then report.
        signal(SIGXFSZ, SIG_IGN);
        QString target = QStringLiteral("big.bin");
        m_writer->copyFileToOutput(project("big.bin"), target, true);
        // The writer's errors change in the child's memory only, so they are checked here and
        // handed to the parent as an exit code.
        const bool reported =
            m_writer->errors.size() == 1 &&
            m_writer->errors.first() == "The file is larger than the system allows: could not write " + out("big.bin");
        // Leaving with _exit keeps the child from running the remaining tests, from deleting the
        // directory it shares with the parent and from flushing output buffers copied by fork().
        _exit(reported && m_writer->fileList.count() == 0 ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The exit code has a meaning only after a normal end. A child killed by the signal would fail
    // here.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(readTestFile(out("big.bin")), QByteArray("old copy"));
    // Hidden files are listed too, so a partial or temporary file left beside the old copy would
    // be noticed.
    QCOMPARE(QDir(out("")).entryList(QDir::Files | QDir::Hidden), QStringList{ "big.bin" });
}

void TstZvXmlCommon::collidingNamesGetUniqueNames()
{
    writeTestFile(project("one/clip.mp4"), "one");
    writeTestFile(project("two/clip.mp4"), "two");
    writeTestFile(project("three/clip.mp4"), "three");
    // Each call needs its own variable, since the writer puts the name it chose back into it.
    QString first = QStringLiteral("media/clip.mp4");
    QString second = QStringLiteral("media/clip.mp4");
    QString third = QStringLiteral("media/clip.mp4");
    QString again = QStringLiteral("media/clip.mp4");
    m_writer->copyFileToOutput(project("one/clip.mp4"), first, true);
    QCOMPARE(m_writer->copyFileToOutput(project("two/clip.mp4"), second, true), out("media/clip_2.mp4"));
    m_writer->copyFileToOutput(project("three/clip.mp4"), third, true);
    // The first source is asked for again. It gets its first name back and no "clip_4.mp4",
    // because a clash means a different source and not merely a name already in use.
    m_writer->copyFileToOutput(project("one/clip.mp4"), again, true);
    QCOMPARE(first, QStringLiteral("media/clip.mp4"));
    QCOMPARE(second, QStringLiteral("media/clip_2.mp4"));
    QCOMPARE(third, QStringLiteral("media/clip_3.mp4"));
    QCOMPARE(again, QStringLiteral("media/clip.mp4"));
    QCOMPARE(readTestFile(out("media/clip.mp4")), QByteArray("one"));
    QCOMPARE(readTestFile(out("media/clip_2.mp4")), QByteArray("two"));
    QCOMPARE(readTestFile(out("media/clip_3.mp4")), QByteArray("three"));
}

void TstZvXmlCommon::folderCopy()
{
    writeTestFile(project("assets/a.txt"), "a");
    writeTestFile(project("assets/sub/b.txt"), "b");
    // These folders hold no files, so they can reach the output only if folders are created for
    // their own sake.
    QVERIFY(QDir().mkpath(project("assets/empty/deeper")));

    QVERIFY(m_writer->copyFolderToOutput(project("assets"), out("assets"), true));
    // Each file twice: the copy's resolved path and the folder copy's own entry.
    QCOMPARE(m_writer->fileList.list(), (QStringList{ out("assets/a.txt"), out("assets/a.txt"), out("assets/sub/b.txt"),
                                                      out("assets/sub/b.txt") }));
    QCOMPARE(readTestFile(out("assets/sub/b.txt")), QByteArray("b"));
    QVERIFY(QDir(out("assets/empty")).exists());

    // With false the folder copy adds no entries of its own, but the copying of single files still
    // records each path once. So false halves the list and does not empty it.
    TestWriter unrecorded(m_project, m_dir->filePath("out"));
    QVERIFY(unrecorded.copyFolderToOutput(project("assets"), out("assets"), false));
    QCOMPARE(unrecorded.fileList.list(), (QStringList{ out("assets/a.txt"), out("assets/sub/b.txt") }));

    // A source folder that does not exist gives false, and no empty target folder is left behind.
    QVERIFY(!m_writer->copyFolderToOutput(project("none"), out("none"), true));
    QVERIFY(!QDir(out("none")).exists());
}

void TstZvXmlCommon::assets()
{
    writeTestFile(project("docs/manual.pdf"), "pdf");
    writeTestFile(project("extras/x.css"), "css");
    writeTestFile(project("extras/broken/y.css"), "css");
    // Entries are relative to the project. A file lands directly in "assets" without its own
    // folder, so "docs/manual.pdf" becomes "assets/manual.pdf", while a folder keeps its last
    // name. The slash at the end of "extras/" makes no difference.
    m_writer->addAssets({ QStringLiteral("docs/manual.pdf"), QStringLiteral("extras/"), QStringLiteral("gone.txt") });
    QCOMPARE(readTestFile(out("assets/manual.pdf")), QByteArray("pdf"));
    QCOMPARE(readTestFile(out("assets/extras/x.css")), QByteArray("css"));
    QVERIFY(m_writer->fileList.list().contains(out("assets/manual.pdf")));
    QVERIFY(m_writer->fileList.list().contains(out("assets/extras/x.css")));
    QCOMPARE(m_writer->errors, QStringList{ QStringLiteral("Source file '%1' not found").arg(project("gone.txt")) });

    // A subfolder that cannot be copied fails the folder, named as stored.
    struct FailingWriter : TestWriter
    {
        using TestWriter::TestWriter;
        // The call for "extras" passes through to the base class. Its "broken" subfolder is
        // refused only if the base class copies subfolders through this virtual method, and the
        // refusal must then travel up to the whole folder.
        bool copyFolderToOutput(QString source, QString target, bool record) override
        {
            return !source.endsWith("/broken") && TestWriter::copyFolderToOutput(source, target, record);
        }
    } writer(m_project, m_dir->filePath("out"));
    writer.addAssets({ QStringLiteral("extras") });
    QCOMPARE(writer.errors, QStringList{ QStringLiteral("Cannot copy assets folder 'extras'") });
}

void TstZvXmlCommon::translatedMedia()
{
    writeTestFile(project("media/clip.mp4"), "en");
    writeTestFile(project("media/de/clip_de.mp4"), "de");
    writeTestFile(project("media/fr/clip.mp4"), "fr");
    writeTestFile(project("media/it/clip.mp4"), "it");
    ZvTranslationsProcessor *t = m_writer->translations;
    // The ids hold texts and media references alike. For each language, projectPhrases maps an id
    // to its translation, which for a medium is the path of that language's variant.
    t->projectPhraseIds = { QStringLiteral("Title"), QStringLiteral("media/clip.mp4") };
    t->projectPhrases.insert("de", { { "Title", "Titel" }, { "media/clip.mp4", "media/de/clip_de.mp4" } });
    t->projectPhrases.insert("es", { { "Title", "Titulo" }, { "media/clip.mp4", "" } });
    t->projectPhrases.insert("fr", { { "media/clip.mp4", "media/fr/clip.mp4" } });
    t->projectPhrases.insert("it", { { "media/clip.mp4", "media/it/clip.mp4" } });

    QString target = QStringLiteral("media/clip.mp4");
    // The untranslated file goes first and takes "media/clip.mp4". The French and Italian
    // variants, also named clip.mp4, must then move to "_2" and "_3".
    m_writer->copyFileToOutput(project("media/clip.mp4"), target, true);
    m_writer->copyTranslatedMediaFilesToOutput("media/clip.mp4", target, "media/");

    QVERIFY2(m_writer->errors.isEmpty(), qPrintable(m_writer->errors.join('\n')));
    QCOMPARE(t->projectPhraseIds, (QStringList{ "Title", "media/clip.mp4" }));
    QCOMPARE(t->projectPhrases.value("de").value("media/clip.mp4"), QStringLiteral("media/clip_de.mp4"));
    // An empty translation means there is no variant: nothing is copied and no error is raised for
    // it.
    QCOMPARE(t->projectPhrases.value("es").value("media/clip.mp4"), QString());
    // Two languages whose variants share a file name no longer overwrite each other.
    QCOMPARE(t->projectPhrases.value("fr").value("media/clip.mp4"), QStringLiteral("media/clip_2.mp4"));
    QCOMPARE(t->projectPhrases.value("it").value("media/clip.mp4"), QStringLiteral("media/clip_3.mp4"));
    QCOMPARE(readTestFile(out("media/clip.mp4")), QByteArray("en"));
    QCOMPARE(readTestFile(out("media/clip_de.mp4")), QByteArray("de"));
    QCOMPARE(readTestFile(out("media/clip_2.mp4")), QByteArray("fr"));
    QCOMPARE(readTestFile(out("media/clip_3.mp4")), QByteArray("it"));
    // The four are the original and the variants for de, fr and it.
    QCOMPARE(m_writer->fileList.count(), 4);

    // Re-keyed under the output name when that differs from the stored reference.
    ZvTranslationsProcessor *u = m_writer->translations;
    u->projectPhraseIds = { QStringLiteral("../shared/a.png") };
    // This replaces the whole German map. Its variant was already copied from the same source
    // above, so it keeps the name "media/clip_de.mp4" and gets no number.
    u->projectPhrases.insert("de", { { "../shared/a.png", "media/de/clip_de.mp4" } });
    m_writer->copyTranslatedMediaFilesToOutput("../shared/a.png", "media/a.png", "media/");
    QCOMPARE(u->projectPhraseIds, QStringList{ "media/a.png" });
    // The whole map is compared, so an entry left under the old key would fail the test.
    QCOMPARE(u->projectPhrases.value("de"), (ZvPhraseMap{ { "media/a.png", "media/clip_de.mp4" } }));
}

void TstZvXmlCommon::translatedMediaOutsideProjectRefused()
{
    // The file does exist, so the errors below cannot come from a missing source.
    writeTestFile(m_dir->filePath("private/secret.txt"), "secret");
    ZvTranslationsProcessor *t = m_writer->translations;
    t->projectPhraseIds = { QStringLiteral("media/clip.mp4") };
    t->projectPhrases.insert("de", { { "media/clip.mp4", m_dir->filePath("private/secret.txt") } });
    // Seen from the project folder, this relative path leads to the same file as the absolute one
    // for German. Both spellings must be refused, giving one error per language.
    t->projectPhrases.insert("fr", { { "media/clip.mp4", "../private/secret.txt" } });
    m_writer->copyTranslatedMediaFilesToOutput("media/clip.mp4", "media/clip.mp4", "media/");
    QCOMPARE(m_writer->errors.size(), 2);
    QVERIFY(m_writer->errors.first().contains("outside the project folder"));
    QVERIFY(!QFile::exists(out("media/secret.txt")));
    QCOMPARE(m_writer->fileList.count(), 0);
    // The outside path does not reach the output's translations either.
    QVERIFY(!t->projectPhrases.value("de").contains("media/clip.mp4"));
    QVERIFY(!t->projectPhrases.value("fr").contains("media/clip.mp4"));
}

// The guiless main sets up a core application without a window system. The .moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TstZvXmlCommon)
#include "tst_zvxmlcommon.moc"
