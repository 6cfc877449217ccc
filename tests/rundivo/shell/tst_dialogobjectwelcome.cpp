// The start screen over a real project window, its news from the loopback stand-in of the
// maker's site: the recent list, the ways out and what they store, the project actions and
// which links reach the desktop.

#include "shelltesting.h"

#include "support/zvstandin.h"

#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "shell/dialogobjectwelcome.h"
#include "system/zvgeneralsettings.h"
#include "system/zvoutsideaddresses.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {

QByteArray rss(int items)
{
    QByteArray body = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Channel</title>\n";
    for (int n = 1; n <= items; ++n)
        body += "<item><title>News " + QByteArray::number(n) + "</title><link>https://example.com/news/" +
                QByteArray::number(n) + "</link><pubDate>Mon, 1" + QByteArray::number(n) +
                " Jan 2024 10:00:00 +0000</pubDate></item>\n";
    return body + "</channel></rss>";
}

QPushButton *button(QDialog *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text().trimmed() == text)
            return b;
    return nullptr;
}

// Records the addresses handed to the desktop.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    DesktopRecorder()
    {
        for (const char *scheme : { "http", "https", "file", "ftp", "javascript" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopRecorder() override
    {
        for (const char *scheme : { "http", "https", "file", "ftp", "javascript" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class TestDialogObjectWelcome : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recentProjects();
    void closeStoresEscapeDoesNot();
    void newProject_data();
    void newProject();
    void openProject();
    void recentItemLoadsIntoTheWindow();
    void afterWindowClosed_data();
    void afterWindowClosed();
    void news();
    void newsServerDown();
    void firstStartAsksBeforeGoingOnline();
    void links_data();
    void links();
    void looks();

private:
    DialogObjectWelcome *open();

    std::unique_ptr<TestSettingsScope> m_scope;
    QTemporaryDir m_dir;
    QString m_project;
    std::unique_ptr<Seam> m_seam;
    std::unique_ptr<ZvStandIn> m_standIn;
    QPointer<DlgObjectMainWindow> m_window;
    QPointer<DialogObjectWelcome> m_dialog;
};

void TestDialogObjectWelcome::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
    m_project = writeImageProject(m_dir.filePath("p/p.rdvx"));
    QVERIFY(!m_project.isEmpty());
}

void TestDialogObjectWelcome::init()
{
    QSettings().clear();
    zvSetGeneralSetting(QStringLiteral("newsfeed"), true);
    m_seam = std::make_unique<Seam>();
    m_standIn = std::make_unique<ZvStandIn>();
    m_standIn->answers.insert(QStringLiteral("/rss.xml"), { 200, rss(4), "application/rss+xml" });
    QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, m_standIn->base()));
    m_window = new DlgObjectMainWindow;
    m_window->show();
}

void TestDialogObjectWelcome::cleanup()
{
    delete m_dialog;
    delete m_window;
    m_seam.reset();
    ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, QUrl());
    m_standIn.reset();
}

DialogObjectWelcome *TestDialogObjectWelcome::open()
{
    m_dialog = new DialogObjectWelcome(m_window);
    m_dialog->show();
    return m_dialog;
}

void TestDialogObjectWelcome::recentProjects()
{
    QStringList stored;
    for (int n = 0; n < 8; ++n) {
        const QString file = m_dir.filePath(QStringLiteral("recent/r%1.rdvx").arg(n));
        QVERIFY(writeTestFile(file, "x"));
        stored << file;
        if (n == 0 || n == 2)
            stored << m_dir.filePath(QStringLiteral("recent/gone%1.rdvx").arg(n));
    }
    zvSetGeneralSetting(QStringLiteral("recentfiles"), stored);
    DialogObjectWelcome *dialog = open();
    QListWidget *list = dialog->recentList();
    QStringList names, tips;
    for (int i = 0; i < list->count(); ++i) {
        names << list->item(i)->text();
        tips << list->item(i)->toolTip();
        QCOMPARE(list->item(i)->data(Qt::StatusTipRole).toString(), tips.last());
    }
    QCOMPARE(names, QStringList({ "r0.rdvx", "r1.rdvx", "r2.rdvx", "r3.rdvx", "r4.rdvx" }));
    QCOMPARE(tips.first(), m_dir.filePath("recent/r0.rdvx"));
    QCOMPARE(zvGeneralSetting(QStringLiteral("recentfiles")).toStringList(), stored);
}

void TestDialogObjectWelcome::closeStoresEscapeDoesNot()
{
    DialogObjectWelcome *dialog = open();
    QCheckBox *show = dialog->findChild<QCheckBox *>();
    QVERIFY(show && show->isChecked());
    show->setChecked(false);
    button(dialog, QStringLiteral("Close"))->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(zvGeneralSetting(QStringLiteral("welcomescreen")), QVariant(false));

    QSettings().clear();
    dialog = open();
    dialog->findChild<QCheckBox *>()->setChecked(false);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!QSettings().contains(QStringLiteral("general/welcomescreen")));
}

void TestDialogObjectWelcome::newProject_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("cancelled") << false;
    QTest::newRow("images chosen") << true;
}

void TestDialogObjectWelcome::newProject()
{
    QFETCH(bool, choose);
    DialogObjectWelcome *dialog = open();
    bool hiddenMeanwhile = false;
    m_seam->answers << [&](QDialog *chooser) {
        hiddenMeanwhile = !dialog->isVisible();
        if (!choose)
            return int(QDialog::Rejected);
        return Seam::chooseFile(m_dir.filePath("p/images/sample_0_00.jpg"))(chooser);
    };
    button(dialog, QStringLiteral("New Project"))->click();
    QCOMPARE(m_seam->seen.value(0), QStringLiteral("Add Images"));
    QVERIFY(hiddenMeanwhile);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(zvGeneralSetting(QStringLiteral("welcomescreen")), QVariant(true));
    if (choose)
        QTRY_VERIFY(!m_window->objectProject()->isEmpty());
}

void TestDialogObjectWelcome::openProject()
{
    DialogObjectWelcome *dialog = open();
    m_seam->answers << Seam::chooseFile(m_project);
    button(dialog, QStringLiteral("Open Project"))->click();
    QCOMPARE(m_seam->seen, QStringList{ "Open File" });
    QCOMPARE(m_window->objectProject()->projectFilename(), m_project);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestDialogObjectWelcome::recentItemLoadsIntoTheWindow()
{
    zvSetGeneralSetting(QStringLiteral("recentfiles"), QStringList{ m_project });
    DialogObjectWelcome *dialog = open();
    QCOMPARE(dialog->recentList()->count(), 1);
    dialog->openRecentProject(dialog->recentList()->item(0));
    QCOMPARE(m_window->objectProject()->projectFilename(), m_project);
    QVERIFY(!dialog->isEnabled());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestDialogObjectWelcome::afterWindowClosed_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("maker");
    for (const char *action : { "New Project", "Open Project", "recent" }) {
        QTest::addRow("%s, new window", action) << QString::fromLatin1(action) << true;
        QTest::addRow("%s, no window", action) << QString::fromLatin1(action) << false;
    }
}

void TestDialogObjectWelcome::afterWindowClosed()
{
    QFETCH(QString, action);
    QFETCH(bool, maker);
    zvSetGeneralSetting(QStringLiteral("recentfiles"), QStringList{ m_project });
    DialogObjectWelcome *dialog = open();
    QPointer<DlgObjectMainWindow> made;
    if (maker)
        dialog->setWindowMaker([&made] {
            made = new DlgObjectMainWindow;
            made->show();
            return made.data();
        });
    const auto cleanUp = qScopeGuard([&] { delete made; });
    // The window closes under the dialog; it is deleted once the event loop turns.
    QVERIFY(m_window->close());
    m_seam->answers << (action == QLatin1String("New Project")
                            ? Seam::Answer([](QDialog *) { return int(QDialog::Rejected); })
                            : Seam::chooseFile(m_project));
    if (action == QLatin1String("recent"))
        dialog->openRecentProject(dialog->recentList()->item(0));
    else
        button(dialog, action)->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    if (!maker) {
        // Nothing to act on: the dialog only closes, it asks nothing.
        QCOMPARE(m_seam->seen, QStringList());
        return;
    }
    QVERIFY(made);
    if (action == QLatin1String("New Project"))
        QCOMPARE(m_seam->seen, QStringList{ "Add Images" });
    else
        QCOMPARE(made->objectProject()->projectFilename(), m_project);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_window);
    QVERIFY(made->isVisible());
}

void TestDialogObjectWelcome::news()
{
    DialogObjectWelcome *dialog = open();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->newsBrowser()->toPlainText().contains(QLatin1String("<more>")), 20000);
    const QString text = dialog->newsBrowser()->toPlainText();
    QVERIFY2(text.contains(QLatin1String("News 1")) && text.contains(QLatin1String("News 3")), qPrintable(text));
    QVERIFY(!text.contains(QLatin1String("News 4")));
    QCOMPARE(dialog->newsBrowser()->document()->defaultFont().pointSize(), 16);
}

void TestDialogObjectWelcome::newsServerDown()
{
    QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, ZvStandIn::refusedUrl(QString())));
    DialogObjectWelcome *dialog = open();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->newsBrowser()->toPlainText().contains(QLatin1String("<more>")), 20000);
    QVERIFY(dialog->newsBrowser()->toPlainText().contains(DialogWelcome::offlineText()));
    // The rest of the screen works without the news.
    QVERIFY(button(dialog, QStringLiteral("Open Project"))->isEnabled());
}

// Nothing chosen yet: the screen shows both online choices, and neither the news nor the update
// check goes online before the screen is closed with them.
void TestDialogObjectWelcome::firstStartAsksBeforeGoingOnline()
{
    QSettings().remove(QStringLiteral("general/newsfeed"));
    auto *application = static_cast<TestApplication *>(zvApp);
    application->automaticChecks = 0;
    DialogObjectWelcome *dialog = open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *news = dialog->findChild<QCheckBox *>(QStringLiteral("newsFeed"));
    auto *updates = dialog->findChild<QCheckBox *>(QStringLiteral("updateCheck"));
    QVERIFY(news && updates);
    QVERIFY(news->isVisible() && updates->isVisible());
    QVERIFY(news->isChecked() && updates->isChecked());
    QTRY_VERIFY(dialog->newsBrowser()->toPlainText().contains(
        QLatin1String("News from Zevrin is loaded from the Internet. It appears here from the next start on, as "
                      "long as \"Show news\" below is ticked.")));
    QTest::qWait(300);
    QVERIFY(m_standIn->heads.isEmpty());
    QCOMPARE(application->automaticChecks, 0);

    updates->setChecked(false);
    dialog->reject();
    QCOMPARE(zvGeneralSetting(QStringLiteral("newsfeed")), QVariant(true));
    QCOMPARE(QSettings().value(QStringLiteral("versioncheck/enabled")), QVariant(false));
    QCOMPARE(application->automaticChecks, 1);

    // The next start brings the news.
    DialogObjectWelcome *next = open();
    QTRY_VERIFY_WITH_TIMEOUT(next->newsBrowser()->toPlainText().contains(QLatin1String("News 1")), 20000);
    QCOMPARE(m_standIn->heads.size(), 1);
}

void TestDialogObjectWelcome::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.com/news/1" << true;
    QTest::newRow("http") << "http://example.com/news/1" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.com/x" << false;
}

void TestDialogObjectWelcome::links()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    DesktopRecorder desktop;
    DialogObjectWelcome *dialog = open();
    dialog->linkClicked(QUrl(link));
    dialog->linkActivated(link);
    // A link clicked in the news view goes the same way.
    emit dialog->newsBrowser()->anchorClicked(QUrl(link));
    const QList<QUrl> expected = opened ? QList<QUrl>{ QUrl(link), QUrl(link), QUrl(link) } : QList<QUrl>();
    QCOMPARE(desktop.opened, expected);
}

void TestDialogObjectWelcome::looks()
{
    DialogObjectWelcome *dialog = open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Welcome to Rundivo"));
    QCOMPARE(dialog->parentWidget(), m_window.data());
    auto *header = dialog->findChild<QLabel *>(QStringLiteral("welcomeHeader"));
    QVERIFY(header);
    QCOMPARE(header->size(), QSize(750, 188));
    QTRY_VERIFY_WITH_TIMEOUT(dialog->newsBrowser()->toPlainText().contains(QLatin1String("<more>")), 20000);
    const QImage shot = dialog->grab().toImage();
    // The header picture: our green across its top, white drawing on it.
    const QColor corner = shot.pixelColor(5, 5);
    QVERIFY2(corner.green() > corner.red() && corner.green() > corner.blue(), qPrintable(corner.name()));
    const QColor logo = shot.pixelColor(100, 90);
    QVERIFY2(logo.lightness() > 180, qPrintable(logo.name()));
    const QStringList buttons{ "New Project", "Open Project", "Getting Started", "Documentation" };
    for (const QString &text : buttons) {
        QPushButton *b = button(dialog, text);
        QVERIFY2(b && b->isVisible(), qPrintable(text));
        QCOMPARE(b->font().pointSize(), 17);
        QCOMPARE(b->iconSize(), QSize(48, 48));
        QVERIFY(b->isFlat() && !b->autoDefault());
        QVERIFY(b->geometry().bottom() < dialog->height());
    }
    QVERIFY(button(dialog, "New Project")->mapTo(dialog, QPoint()).x() <
            button(dialog, "Getting Started")->mapTo(dialog, QPoint()).x());
}

int main(int argc, char **argv)
{
    TestApplication application(argc, argv);
    zvApp = &application;
    TestDialogObjectWelcome test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogobjectwelcome.moc"
