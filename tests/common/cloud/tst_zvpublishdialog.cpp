// The publish dialog offscreen over a REST client whose accounts the test sets: the account box
// and the client's current account, the requirement list and when it is checked, the storage
// bar, the folder field, and the addresses it hands the desktop.

#include "cloud/gui/cloudstorageprogress.h"
#include "cloud/gui/zvpublishdialog.h"
#include "cloud/zvloudapi.h"
#include "cloudapp.h"
#include "webserver/zvwebserver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Projects default to 0 of 10, so a test that passes only storage figures never meets the project
// limit by accident.
ZvloudAccountSPtr account(const QString &id, qint64 usage, qint64 limit, int projects = 0, int projectLimit = 10)
{
    auto a = ZvloudAccountSPtr::create();
    a->id = id;
    // The label differs from the id ("Label a1" for "a1"), so a test can tell the box's visible
    // text from the id it keeps as item data.
    a->accountLabel = QStringLiteral("Label ") + id;
    a->storageUsage = usage;
    a->storageLimit = limit;
    a->projectUsage = projects;
    a->projectLimit = projectLimit;
    return a;
}

// While an instance lives, addresses opened through QDesktopServices with one of its four schemes
// land in a list and never reach the real desktop. The handlers are process-wide, so keep one
// instance at a time and create it before the click it should catch.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        // file and javascript are registered although no test expects them to open: a link that
        // slipped through would show up in the list instead of being passed to the system.
        for (const char *scheme : { "http", "https", "file", "javascript" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        // The registration outlives the test function unless it is undone here, and later
        // addresses would still be directed at this object.
        for (const char *scheme : { "http", "https", "file", "javascript" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public slots:
    // Must stay a slot taking one QUrl, because setUrlHandler finds it by the name "open".
    void open(const QUrl &url) { opened << url; }
};

} // namespace

// QtTest runs the private slots as tests and pairs each with the _data slot of the same name.
// setAccounts is a plain private method so that it isn't run as a test.
class TestZvPublishDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void requirements_data();
    void requirements();
    void termsToggleUpload();
    void folderLength_data();
    void folderLength();
    void folderValidator_data();
    void folderValidator();
    void accountsFollowTheClient();
    void limitsForOtherAccountIgnored();
    void limitAnswersCheckOnce();
    void addressesHandedOut();
    void screenshots();

private:
    void setAccounts(const QList<ZvloudAccountSPtr> &accounts, const ZvloudAccountSPtr &current);
};

// Runs before every test function and every data row, so each starts with a new client and no
// accounts carried over. The dialogs are locals of the tests and are gone before cleanup drops the
// client.
void TestZvPublishDialog::init() { zvapi.reset(new ZvloudApi); }

void TestZvPublishDialog::cleanup() { zvapi.reset(); }

// Writes the fields directly and emits nothing, so call it before building the dialog, which reads
// both during construction. For later changes a test has to emit the signal itself.
void TestZvPublishDialog::setAccounts(const QList<ZvloudAccountSPtr> &accounts, const ZvloudAccountSPtr &current)
{
    zvapi->accounts = accounts;
    zvapi->currentAccount = current;
}

void TestZvPublishDialog::requirements_data()
{
    QTest::addColumn<qint64>("usage");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("projects");
    QTest::addColumn<int>("projectLimit");
    QTest::addColumn<bool>("noAccount");
    QTest::addColumn<QStringList>("expected");
    // One number per expected message, in the same order, passed to iconResource to find the
    // picture for that row.
    QTest::addColumn<QList<int>>("kinds");
    const qint64 gb = 1000000000;
    QTest::newRow("no account") << qint64(0) << qint64(0) << 0 << 0 << true << QStringList{ "No Account selected!" }
                                << QList<int>{ 2 };
    // A limit of 0 gets its own message with kind 1 and not the "reached" one, although a usage of
    // 0 already equals it.
    QTest::newRow("no storage") << qint64(0) << qint64(0) << 0 << 10 << false
                                << QStringList{ "No storage available", "Terms not accepted" } << QList<int>{ 1, 1 };
    // Usage equal to the limit counts as reached; it needn't exceed it.
    QTest::newRow("storage full") << 10 * gb << 10 * gb << 0 << 10 << false
                                  << QStringList{ "You have reached your storage limit. (10.00 GB / 10.00 GB)",
                                                  "Terms not accepted" }
                                  << QList<int>{ 2, 1 };
    // For projects 0 is a real limit, so 0 of 0 is already reached.
    QTest::newRow("project limit 0") << qint64(0) << gb << 0 << 0 << false
                                     << QStringList{ "You have reached your project limit (0 / 0)",
                                                     "Terms not accepted" }
                                     << QList<int>{ 2, 1 };
    // A negative limit switches the project check off: 99 projects against -1 give no message.
    QTest::newRow("negative project limit")
        << qint64(0) << gb << 99 << -1 << false << QStringList{ "Terms not accepted" } << QList<int>{ 1 };
    // Fixes the order of the messages: storage, projects, terms. The texts name the limit before
    // the usage, so 7 projects with a limit of 5 read "(5 / 7)".
    QTest::newRow("all at once") << 2 * gb << gb << 7 << 5 << false
                                 << QStringList{ "You have reached your storage limit. (1.000 GB / 2.000 GB)",
                                                 "You have reached your project limit (5 / 7)", "Terms not accepted" }
                                 << QList<int>{ 2, 2, 1 };
}

void TestZvPublishDialog::requirements()
{
    QFETCH(qint64, usage);
    QFETCH(qint64, limit);
    QFETCH(int, projects);
    QFETCH(int, projectLimit);
    QFETCH(bool, noAccount);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, kinds);
    // The expected texts contain "10.00" with a point; a system locale with a decimal comma would
    // break the comparison.
    QLocale::setDefault(QLocale::c());
    if (!noAccount) {
        const ZvloudAccountSPtr a = account(QStringLiteral("a1"), usage, limit, projects, projectLimit);
        setAccounts({ a }, a);
    }
    ZvPublishDialog dialog(nullptr);
    // Read without waiting: the first check is done by the time the constructor returns, unlike
    // the delayed checks after limit answers.
    QCOMPARE(dialog.requirements(), expected);
    QVERIFY(!dialog.uploadButton()->isEnabled());
    for (int row = 0; row < kinds.size(); ++row) {
        const QImage icon = dialog.requirementIcon(row)->pixmap().toImage();
        // QImage compares pixels, so the reference goes through the same size, smooth scaling and
        // format as the shown icon. Another scaling mode in the dialog would need the same change
        // here.
        const QImage reference = QImage(ZvPublishDialog::iconResource(kinds.at(row)))
                                     .scaled(icon.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(icon.format());
        // Comes before the comparison because a missing icon would scale the reference to nothing,
        // and two null images compare equal.
        QVERIFY2(!icon.isNull(), qPrintable(QString::number(row)));
        QCOMPARE(icon, reference);
    }
    if (noAccount) {
        QCOMPARE(dialog.accountBox()->count(), 0);
        // Refresh and Buy Storage need an account.
        UrlRecorder urls;
        dialog.refreshButton()->click();
        dialog.buyStorageButton()->click();
        QVERIFY(urls.opened.isEmpty());
    }
}

void TestZvPublishDialog::termsToggleUpload()
{
    // Storage is 0 of 1 GB and projects 0 of 10, which leaves the terms as the one open
    // requirement.
    const ZvloudAccountSPtr a = account(QStringLiteral("a1"), 0, 1000000000);
    setAccounts({ a }, a);
    ZvPublishDialog dialog(nullptr);
    dialog.show();
    QCOMPARE(dialog.requirements(), QStringList{ QStringLiteral("Terms not accepted") });
    QVERIFY(!dialog.uploadButton()->isEnabled());
    dialog.termsBox()->click();
    QVERIFY(dialog.requirements().isEmpty());
    QVERIFY(dialog.uploadButton()->isEnabled());
    dialog.termsBox()->click();
    QVERIFY(!dialog.uploadButton()->isEnabled());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Upload to Zevrin Cloud"));
    QCOMPARE(dialog.folderEdit()->placeholderText(), QStringLiteral("auto"));
}

// Pins both ends of the 3 to 31 range, with an empty name exempt. A name of 32 can't be typed at
// all, which folderValidator covers.
void TestZvPublishDialog::folderLength_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("empty means automatic") << QString() << false;
    QTest::newRow("one") << "a" << true;
    QTest::newRow("two") << "ab" << true;
    QTest::newRow("three") << "abc" << false;
    QTest::newRow("thirty-one") << QString(31, QLatin1Char('x')) << false;
}

void TestZvPublishDialog::folderLength()
{
    QFETCH(QString, folder);
    QFETCH(bool, blocked);
    const ZvloudAccountSPtr a = account(QStringLiteral("a1"), 0, 1000000000);
    setAccounts({ a }, a);
    ZvPublishDialog dialog(nullptr);
    // Accepting the terms first leaves the folder name as the only thing that can disable the
    // button.
    dialog.termsBox()->click();
    QVERIFY(dialog.uploadButton()->isEnabled());
    dialog.folderEdit()->setFocus();
    QTest::keyClicks(dialog.folderEdit(), folder);
    // Makes sure the field took every key, so the button is judged on the whole name and not on a
    // shortened one.
    QCOMPARE(dialog.folderEdit()->text(), folder);
    QCOMPARE(dialog.uploadButton()->isEnabled(), !blocked);
    QCOMPARE(dialog.requirements().contains(QStringLiteral("Folder names need 3 to 31 characters")), blocked);
}

void TestZvPublishDialog::folderValidator_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Refused keys are dropped one by one and typing goes on: "MyFolder" loses M and F and leaves
    // "yolder". Capitals are not turned into small letters.
    QTest::newRow("upper case") << "MyFolder"
                                << "yolder";
    QTest::newRow("space") << "my folder"
                           << "myfolder";
    QTest::newRow("32nd character") << QString(32, QLatin1Char('k')) << QString(31, QLatin1Char('k'));
    QTest::newRow("allowed signs") << "a-b_c9"
                                   << "a-b_c9";
    // Both dots and both slashes go, so a typed path can't climb out of or into another folder.
    QTest::newRow("slash and dots") << "../x/y"
                                    << "xy";
}

void TestZvPublishDialog::folderValidator()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    ZvPublishDialog dialog(nullptr);
    dialog.folderEdit()->setFocus();
    QTest::keyClicks(dialog.folderEdit(), typed);
    QCOMPARE(dialog.folderEdit()->text(), kept);
}

void TestZvPublishDialog::accountsFollowTheClient()
{
    const ZvloudAccountSPtr a1 = account(QStringLiteral("a1"), 0, 1000000000);
    const ZvloudAccountSPtr a2 = account(QStringLiteral("a2"), 0, 1000000000);
    const ZvloudAccountSPtr a3 = account(QStringLiteral("a3"), 0, 1000000000);
    // The current account is deliberately not the first one, so a dialog that merely picked index
    // 0 would fail.
    setAccounts({ a1, a2, a3 }, a2);
    ZvPublishDialog dialog(nullptr);
    QCOMPARE(dialog.accountBox()->count(), 3);
    QCOMPARE(dialog.accountBox()->currentText(), QStringLiteral("Label a2"));
    // A combo box selects its first item as soon as it is filled; that must not travel back and
    // make a1 the client's account.
    QCOMPARE(zvapi->currentAccount, a2);

    // Chosen elsewhere: the box follows, and the exchange ends after one round.
    QSignalSpy changed(zvapi.data(), &ZvloudApi::currentAccountChanged);
    zvapi->setCurrentAccount(a3);
    QCOMPARE(dialog.accountBox()->currentData().toString(), QStringLiteral("a3"));
    // The spy was created after the dialog, so it counts only this change. If the box answered by
    // setting the account again with a new signal, the count would be 2.
    QCOMPARE(changed.size(), 1);
    // Chosen in the box: the client follows.
    dialog.accountBox()->setCurrentIndex(0);
    QCOMPARE(zvapi->currentAccount, a1);
    QCOMPARE(changed.size(), 2);

    // A refilled list keeps the chosen account while it is listed...
    zvapi->accounts = { a3, a1 };
    emit zvapi->accountsUpdated();
    QCOMPARE(dialog.accountBox()->count(), 2);
    QCOMPARE(dialog.accountBox()->currentData().toString(), QStringLiteral("a1"));
    QCOMPARE(zvapi->currentAccount, a1);
    // ...and falls back to the first one when it is gone.
    zvapi->accounts = { a2, a3 };
    emit zvapi->accountsUpdated();
    QCOMPARE(dialog.accountBox()->currentData().toString(), QStringLiteral("a2"));
    // The fallback reaches the client too, so box and client never disagree about a removed
    // account.
    QCOMPARE(zvapi->currentAccount, a2);
}

void TestZvPublishDialog::limitsForOtherAccountIgnored()
{
    const ZvloudAccountSPtr a1 = account(QStringLiteral("a1"), 100000000, 1000000000);
    const ZvloudAccountSPtr a2 = account(QStringLiteral("a2"), 5000000000, 1000000000);
    setAccounts({ a1, a2 }, a1);
    ZvPublishDialog dialog(nullptr);
    emit zvapi->accountLimitUpdated(a1);
    // The bar counts in thousandths: 100000000 of 1000000000 gives 100.
    QTRY_COMPARE(dialog.storageBar()->bar()->value(), 100);
    const QStringList before = dialog.requirements();
    emit zvapi->accountLimitUpdated(a2);
    // Longer than the 100 ms delay, so a check wrongly started by the answer for a2 would have run
    // by now.
    QTest::qWait(150);
    QCOMPARE(dialog.storageBar()->bar()->value(), 100);
    QCOMPARE(dialog.requirements(), before);

    // Another account chosen: the old state stays until its limits have come and 100 ms passed.
    dialog.accountBox()->setCurrentIndex(1);
    QCOMPARE(dialog.storageBar()->bar()->value(), 100);
    QCOMPARE(dialog.requirements(), before);
    emit zvapi->accountLimitUpdated(a2);
    // The bar changes at once while the requirements wait for the delayed check. Five times the
    // limit would be 5000 thousandths, but the bar stops at 1000.
    QCOMPARE(dialog.storageBar()->bar()->value(), 1000);
    QCOMPARE(dialog.requirements(), before);
    QTRY_VERIFY(dialog.requirements().first().startsWith(QLatin1String("You have reached your storage limit.")));
}

void TestZvPublishDialog::limitAnswersCheckOnce()
{
    const ZvloudAccountSPtr a = account(QStringLiteral("a1"), 0, 1000000000);
    setAccounts({ a }, a);
    ZvPublishDialog dialog(nullptr);
    // Each check rebuilds the rows: a row that survives saw no check.
    QPointer<QLabel> first = dialog.requirementIcon(0);
    // The unaccepted terms supply this row; without an open requirement there would be no label to
    // watch.
    QVERIFY(first);
    emit zvapi->accountLimitUpdated(a);
    QTest::qWait(30);
    emit zvapi->accountLimitUpdated(a);
    QTest::qWait(30);
    emit zvapi->accountLimitUpdated(a);
    // The three answers came roughly 0, 30 and 60 ms after the start, and none of them ran a check
    // directly.
    QVERIFY(first);
    // The QPointer turns null when the check deletes the old row.
    QTRY_VERIFY(!first);
    QPointer<QLabel> second = dialog.requirementIcon(0);
    QVERIFY(second);
    // Well past the delay, so a leftover check from one of the other answers would delete the
    // second row and fail the test.
    QTest::qWait(250);
    QVERIFY(second);
}

void TestZvPublishDialog::addressesHandedOut()
{
    UrlRecorder urls;
    const ZvloudAccountSPtr a = account(QStringLiteral("a1"), 0, 1000000000);
    setAccounts({ a }, a);
    // The server has to run before the click, because its port becomes part of the address.
    zvApp->openWebServer();
    ZvWebServer *web = zvApp->webServer();
    QVERIFY(web);
    ZvPublishDialog dialog(nullptr);
    dialog.buyStorageButton()->click();
    QCOMPARE(urls.opened, QList<QUrl>{ QUrl(QString("http://127.0.0.1:%1/zvloud/buysub").arg(web->port())) });

    // The terms link opens only over https.
    urls.opened.clear();
    // Four refusals: plain http even to the local machine, two other schemes, and an https address
    // whose host is empty because "/nohost" is its path.
    for (const QString &link : { QStringLiteral("http://127.0.0.1:9/terms"), QStringLiteral("javascript:alert(1)"),
                                 QStringLiteral("file:///etc/passwd"), QStringLiteral("https:///nohost") })
        emit dialog.termsLabel()->linkActivated(link);
    QVERIFY(urls.opened.isEmpty());
    emit dialog.termsLabel()->linkActivated(QStringLiteral("https://terms.example/hosting"));
    QCOMPARE(urls.opened, QList<QUrl>{ QUrl(QStringLiteral("https://terms.example/hosting")) });
    // With this property on, QLabel would open links itself and not emit linkActivated, bypassing
    // the https check.
    QVERIFY(!dialog.termsLabel()->openExternalLinks());
}

void TestZvPublishDialog::screenshots()
{
    // 950000000 of 1000000000 is still below the limit, but 10 of 10 projects is reached. With the
    // two-letter folder and the open terms that makes the three rows.
    const ZvloudAccountSPtr a = account(QStringLiteral("a1"), 950000000, 1000000000, 10, 10);
    setAccounts({ a }, a);
    ZvPublishDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    emit zvapi->accountLimitUpdated(a);
    dialog.folderEdit()->setText(QStringLiteral("ab"));
    QTRY_COMPARE(dialog.requirementCount(), 3);
    QTest::qWait(50); // new rows show, and the layout grows, on the next event-loop turns
    QVERIFY(dialog.grab().save(QDir::current().filePath(QStringLiteral("publishdialog-requirements.png"))));
    // The client shares this object, so changing it in place and emitting the signal stands for a
    // new answer from the server.
    a->storageUsage = 400000000;
    a->projectUsage = 3;
    emit zvapi->accountLimitUpdated(a);
    dialog.folderEdit()->setText(QStringLiteral("sample-1"));
    dialog.termsBox()->click();
    QTRY_COMPARE(dialog.requirementCount(), 0);
    QVERIFY(dialog.uploadButton()->isEnabled());
    QTest::qWait(50);
    QVERIFY(dialog.grab().save(QDir::current().filePath(QStringLiteral("publishdialog-ready.png"))));
}

int main(int argc, char **argv)
{
    CloudTestApplication app(argc, argv);
    // Set before the tests run, since addressesHandedOut reaches the web server through this
    // global pointer.
    zvApp = &app;
    TestZvPublishDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvpublishdialog.moc"
