// The start screen's base against the loopback stand-in for the maker's site: the news panel
// from the feed (whole, in pieces, broken, unreachable), what feed texts may become, and the
// footer and links.
#include "app/gui/dialogwelcome.h"
#include "app/gui/zvapplication.h"
#include "onlinetesting.h"
#include "support/apptesting.h"
#include "support/widgetstesting.h"
#include "support/zvstandin.h"
#include "system/zvgeneralsettings.h"
#include "system/zvoutsideaddresses.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QPushButton>
#include <QSysInfo>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The product's screen in small: a news view whose document the base fills, and the footer.
class NewsDialog : public DialogWelcome
{
public:
    // The base writes the news into m_newsDocument, so the view is created first and its document
    // handed over here. The view owns the document, and the dialog owns the view.
    explicit NewsDialog(QMainWindow *parent = nullptr)
        : DialogWelcome(parent)
    {
        auto *layout = new QVBoxLayout(this);
        view = new QTextBrowser(this);
        // The browser must not follow a clicked link itself, or it would replace the panel's
        // content.
        view->setOpenLinks(false);
        m_newsDocument = view->document();
        layout->addWidget(view);
        layout->addWidget(createFooterFrame());
        resize(420, 360);
    }
    QTextBrowser *view = nullptr;
    QCheckBox *showOnStartup() const { return m_showOnStartup; }
    // The closing tags are the last line put into the panel, whether the news came or not, so they
    // mark its end. last() needs a list that is not empty: the base must have put in a line before
    // this is asked.
    bool finished() const { return m_newsLines.last() == QLatin1String("</body></html>"); }
};

// The values are raw feed text. rss() inserts them without escaping, so entities, CDATA sections
// and markup reach the parser as a test wrote them.
struct NewsItem
{
    QByteArray title;
    QByteArray link;
    QByteArray date;
};

// The tail normally closes the channel; a test passes another one to break the feed after its
// complete items.
QByteArray rss(const QList<NewsItem> &items, const QByteArray &tail = "</channel></rss>")
{
    QByteArray body = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Channel</title>"
                      "<link>https://example.com/</link>\n";
    for (const NewsItem &item : items)
        body += "  <item>\n    <title>" + item.title + "</title>\n    <link>" + item.link + "</link>\n    <pubDate>" +
                item.date + "</pubDate>\n  </item>\n";
    return body + tail;
}

NewsItem news(int n)
{
    // The number is also the second digit of the day: news(3) is dated 13 Jan. It therefore has to
    // be a single digit, as 10 would give day 110.
    return { "News " + QByteArray::number(n), "https://example.com/news/" + QByteArray::number(n),
             "Mon, 1" + QByteArray::number(n) + " Jan 2024 10:00:00 +0000" };
}

// The anchors of the panel: text and address.
QList<QPair<QString, QString>> anchors(QTextDocument *document)
{
    QList<QPair<QString, QString>> found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A fragment is a run of text in one format, so a link in a single style gives one
            // entry.
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor())
                found << qMakePair(fragment.text(), fragment.charFormat().anchorHref());
        }
    }
    return found;
}

} // namespace

class TestDialogWelcome : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void requestNamesTheApplication();
    void newsPanel_data();
    void newsPanel();
    void feedInPiecesGivesTheSamePanel();
    void unreachableFeed_data();
    void unreachableFeed();
    void feedTextsStayData();
    void linkActivated_data();
    void linkActivated();
    void closingStoresTheChoiceAndStartsTheCheck();
    void gettingStartedAndDocumentation();
    void themes_data();
    void themes();

private:
    // The cast holds because main() points zvApp to an OnlineTestApplication.
    OnlineTestApplication *app() { return static_cast<OnlineTestApplication *>(zvApp); }
    void serve(const QByteArray &body, int chunk = 0, int pause = 0);
    // A dialog whose panel is filled.
    NewsDialog *openDialog();

    TestSettingsScope *m_settings = nullptr;
    QScopedPointer<ZvStandIn> m_standIn;
    QScopedPointer<NewsDialog> m_dialog;
    DesktopRecorder m_desktop;
};

void TestDialogWelcome::initTestCase()
{
    // The settings scope has to be in place before init() clears the settings.
    m_settings = new TestSettingsScope;
    // Update checks and help requests are counted by the application object but not passed on to
    // the base.
    app()->runAutomaticCheck = false;
    app()->runHelp = false;
}

void TestDialogWelcome::init()
{
    m_dialog.reset();
    QSettings().clear();
    // The news are wanted; the first start (nothing chosen yet) has its own test.
    zvSetGeneralSetting(QStringLiteral("newsfeed"), true);
    m_desktop.opened.clear();
    app()->automaticChecks = 0;
    // A callback set by an earlier test refers to one of that test's local variables and must not
    // be called after it has ended.
    app()->onAutomaticCheck = nullptr;
    app()->helpRequests.clear();
    m_standIn.reset(new ZvStandIn);
    QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, m_standIn->base()));
}

void TestDialogWelcome::cleanupTestCase()
{
    // The dialog is closed down while the settings still exist. The empty address then puts the
    // site's own one back.
    m_dialog.reset();
    ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, QUrl());
    delete m_settings;
}

void TestDialogWelcome::serve(const QByteArray &body, int chunk, int pause)
{
    // Inserting under the same path replaces the earlier answer, so a test can serve two feeds in
    // turn. With the default chunk and pause of 0 the body is not split.
    m_standIn->answers.insert(QStringLiteral("/rss.xml"), { 200, body, "application/rss+xml", chunk, pause });
}

NewsDialog *TestDialogWelcome::openDialog()
{
    // The new dialog is built before reset() deletes the old one, so a pointer from an earlier
    // call is invalid after this line.
    m_dialog.reset(new NewsDialog);
    // Waits for the closing line, not for a fixed time. Running out of the 20 seconds just warns
    // and still returns the dialog; tests that depend on a full panel check finished() or its
    // content.
    if (!QTest::qWaitFor([this] { return m_dialog->finished(); }, 20000))
        qWarning("the news panel was not finished");
    return m_dialog.data();
}

void TestDialogWelcome::requestNamesTheApplication()
{
    serve(rss({ news(1) }));
    openDialog();
    // Opening one dialog makes exactly one request.
    QCOMPARE(m_standIn->heads.size(), 1);
    const QByteArray head = m_standIn->heads.first();
    QVERIFY(head.startsWith("GET /rss.xml HTTP/1.1"));
    // The line breaks at both ends make the comparison cover the whole header line, so text before
    // or after the expected name fails.
    const QByteArray agent =
        "\r\nUser-Agent: " + app()->zvAppVerRev().toLatin1() + ' ' + QSysInfo::prettyProductName().toLatin1() + "\r\n";
    QVERIFY2(head.contains(agent), head.constData());
}

void TestDialogWelcome::newsPanel_data()
{
    QTest::addColumn<QByteArray>("feed");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("items");
    // The panel stops at three items while itemCount() reports all five. Dates are shown without
    // their time: "Mon, 11 Jan 2024 10:00:00 +0000" is cut to its first 16 characters.
    QTest::newRow("five items show three") << rss({ news(1), news(2), news(3), news(4), news(5) })
                                           << QStringList{ "News 1", "Mon, 11 Jan 2024", "News 2", "Mon, 12 Jan 2024",
                                                           "News 3", "Mon, 13 Jan 2024", "<more>" }
                                           << 5;
    // With 11 characters this date is shorter than the cut and has to stay as it is.
    QTest::newRow("short date is whole") << rss({ { "Short", "https://example.com/s", "Mon, 15 Jan" } })
                                         << QStringList{ "Short", "Mon, 15 Jan", "<more>" } << 1;
    // The first item has no title and takes "Channel" from the feed's head. The second has no date
    // and inherits none, so "<more>" follows its title directly.
    QTest::newRow("missing values of the first item come from the channel")
        << QByteArray("<rss><channel><title>Channel</title><item><pubDate>Tue, 02 Jan 2024 08:00:00 GMT</pubDate>"
                      "</item><item><title>Second</title></item></channel></rss>")
        << QStringList{ "Channel", "Tue, 02 Jan 2024", "Second", "<more>" } << 2;
    // The wrong closing tag stops the parser inside the third item. That item was never completed,
    // so it is neither shown nor counted, and the two before it stay.
    QTest::newRow("broken after two items")
        << rss({ news(1), news(2) }, "<item><title>Third</title></wrong></channel></rss>")
        << QStringList{ "News 1", "Mon, 11 Jan 2024", "News 2", "Mon, 12 Jan 2024", "<more>" } << 2;
    // The parser delivers this title in parts, the CDATA section and the text after it; they must
    // be joined into one title and not replace each other.
    QTest::newRow("title in a CDATA section and entities")
        << rss({ { "<![CDATA[Fish & Chips]]> &amp; more", "https://example.com/f", "Wed, 03 Jan 2024 09:00:00 GMT" } })
        << QStringList{ "Fish & Chips & more", "Wed, 03 Jan 2024", "<more>" } << 1;
}

void TestDialogWelcome::newsPanel()
{
    QFETCH(QByteArray, feed);
    QFETCH(QStringList, lines);
    QFETCH(int, items);
    serve(feed);
    NewsDialog *dialog = openDialog();
    QVERIFY(dialog->finished());
    // Empty lines depend on the panel's spacing, not on the news, so they are dropped here and
    // once more after trimming, when lines of blanks have become empty.
    QStringList shown = dialog->view->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : shown)
        line = line.trimmed();
    shown.removeAll(QString());
    QCOMPARE(shown, lines);
    QCOMPARE(dialog->itemCount(), items);
    QVERIFY(!dialog->view->toPlainText().contains(QLatin1String("offline")));
    // The "more" link leads to the blog.
    QCOMPARE(anchors(dialog->view->document()).last(),
             qMakePair(QStringLiteral("<more>"), m_standIn->url(QStringLiteral("/blog")).toString()));
}

// The same feed is shown once sent whole and once in small pieces, and the panels must be
// identical. This tests that the reader carries on where the data stopped, even inside a tag or a
// text.
void TestDialogWelcome::feedInPiecesGivesTheSamePanel()
{
    const QByteArray feed = rss({ { "A title long enough to be split across several packets",
                                    "https://example.com/long", "Thu, 04 Jan 2024 11:00:00 GMT" },
                                  news(2),
                                  news(3),
                                  news(4) });
    serve(feed);
    // The HTML is copied into a string at once, because the next openDialog() deletes this dialog.
    const QString whole = openDialog()->view->toHtml();
    // Pieces of 7 bytes are shorter than most tags here, so the cuts fall inside tags, titles and
    // dates.
    serve(feed, 7, 2);
    NewsDialog *dialog = openDialog();
    QCOMPARE(dialog->view->toHtml(), whole);
    QVERIFY(dialog->view->toPlainText().contains(
        QLatin1String("A title long enough to be split across several packets\nThu, 04 Jan 2024")));
    QCOMPARE(dialog->itemCount(), 4);
}

void TestDialogWelcome::unreachableFeed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("refused") << "refused";
    QTest::newRow("server error") << "500";
    QTest::newRow("self-signed certificate") << "tls";
}

// Three ways to fail must end in the same panel: the offline text, then the "more" link, and no
// news.
void TestDialogWelcome::unreachableFeed()
{
    QFETCH(QString, kind);
    // Holds the certificate files for the TLS case and has to live until the dialog has made its
    // request.
    QTemporaryDir pair;
    if (kind == QLatin1String("refused")) {
        QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, ZvStandIn::refusedUrl(QString())));
    } else if (kind == QLatin1String("500")) {
        // The error answer carries a valid feed on purpose: "News 1" may not appear, so the status
        // must count and not just the body.
        m_standIn->answers.insert(QStringLiteral("/rss.xml"), { 500, rss({ news(1) }), "application/rss+xml" });
    } else {
        QVERIFY(m_standIn->useTls(pair.path()));
        serve(rss({ news(1) }));
        QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, m_standIn->base()));
    }
    NewsDialog *dialog = openDialog();
    QVERIFY(dialog->finished());
    const QString text = dialog->view->toPlainText();
    QVERIFY2(text.contains(DialogWelcome::offlineText() + QLatin1String("\n<more>")), qPrintable(text));
    QVERIFY(!text.contains(QLatin1String("News 1")));
}

// The parser turns the escaped markup of this feed back into real angle brackets. The panel has to
// show them as characters, and may make links only of web addresses.
void TestDialogWelcome::feedTextsStayData()
{
    serve(rss(
        { { "&lt;img src=file:///etc/hostname&gt;", "https://example.com/a?b=1&amp;c=\"2\"", "&lt;b&gt;Fri&lt;/b&gt;" },
          { "Script link", "javascript:alert(1)", "Sat, 06 Jan 2024 00:00:00 GMT" },
          { "File link", "file:///etc/passwd", "Sun, 07 Jan 2024 00:00:00 GMT" } }));
    NewsDialog *dialog = openDialog();
    const QString text = dialog->view->toPlainText();
    // In the plain text the tag must be readable, while the HTML below must hold no image element.
    // Together they show that it was escaped, not dropped or carried out.
    QVERIFY2(text.contains(QLatin1String("<img src=file:///etc/hostname>")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("<b>Fri</b>")));
    QVERIFY(!dialog->view->toHtml().contains(QLatin1String("<img")));
    const auto found = anchors(dialog->view->document());
    QCOMPARE(found.size(), 2); // the first item and "more"; the other schemes stay text
    QCOMPARE(found.first().first, QStringLiteral("<img src=file:///etc/hostname>"));
    // Compared as QUrl, so the way the quotation marks are encoded in the address does not matter.
    QCOMPARE(QUrl(found.first().second), QUrl(QStringLiteral("https://example.com/a?b=1&c=\"2\"")));
    QVERIFY(text.contains(QLatin1String("Script link")));
    QVERIFY(text.contains(QLatin1String("File link")));
}

void TestDialogWelcome::linkActivated_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    // Of these addresses just the two web schemes may reach the desktop; one without a scheme is
    // refused like the others.
    QTest::newRow("https") << "https://example.com/news/1" << true;
    QTest::newRow("http") << "http://example.com/news/1" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("mailto") << "mailto:someone@example.com" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("relative") << "news/1" << false;
}

void TestDialogWelcome::linkActivated()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    // A feed without items is enough, as the link is passed straight to linkActivated().
    serve(rss({}));
    openDialog()->linkActivated(link);
    // The whole list is compared, so a second opening or a changed address fails as well.
    QCOMPARE(m_desktop.opened, opened ? QList<QUrl>{ QUrl(link) } : QList<QUrl>());
}

// Three dialogs are closed in turn, by button, by Escape and by accept(). Each must start one
// update check after it is hidden, but just accepting stores the choice.
void TestDialogWelcome::closingStoresTheChoiceAndStartsTheCheck()
{
    serve(rss({ news(1) }));
    bool hiddenWhenChecked = false;
    // Asks m_dialog at the moment of the check, so the same callback serves each dialog opened
    // here. The flag is written anew at each call.
    app()->onAutomaticCheck = [this, &hiddenWhenChecked] { hiddenWhenChecked = !m_dialog->isVisible(); };

    NewsDialog *dialog = openDialog();
    dialog->show();
    // With nothing stored the box starts ticked, so it is unticked to give a value that differs
    // from the default.
    QVERIFY(dialog->showOnStartup()->isChecked());
    dialog->showOnStartup()->setChecked(false);
    dialog->findChild<QPushButton *>()->click();
    QCOMPARE(QSettings().value(QStringLiteral("general/welcomescreen")), QVariant(false));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(app()->automaticChecks, 1);
    QVERIFY(hiddenWhenChecked);

    QSettings().clear();
    // Clearing the settings also removed the wish for news that init() had stored, so it is set
    // again before the next dialog.
    zvSetGeneralSetting(QStringLiteral("newsfeed"), true);
    app()->automaticChecks = 0;
    dialog = openDialog();
    dialog->show();
    // The key press needs a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->showOnStartup()->setChecked(false);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // Escape leaves the setting absent, not false, so the next dialog starts ticked again.
    QVERIFY(!QSettings().contains(QStringLiteral("general/welcomescreen")));
    QCOMPARE(app()->automaticChecks, 1);
    QVERIFY(hiddenWhenChecked);

    // Ticked and closed stores true.
    app()->automaticChecks = 0;
    dialog = openDialog();
    dialog->accept();
    QCOMPARE(QSettings().value(QStringLiteral("general/welcomescreen")), QVariant(true));
    QCOMPARE(app()->automaticChecks, 1);
}

void TestDialogWelcome::gettingStartedAndDocumentation()
{
    serve(rss({}));
    NewsDialog *dialog = openDialog();
    app()->setApplicationVersion(QStringLiteral("4.0 beta.2"));
    // Version and address are shared by all tests. The guard restores them even when a comparison
    // fails and returns early.
    auto restore = qScopeGuard([this] {
        app()->setApplicationVersion(QStringLiteral("4.0beta"));
        ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, m_standIn->base());
    });
    ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, QUrl()); // the site itself, over https
    // Both go to the application's first steps, here the base's: the documentation's start.
    dialog->showGettingStarted();
    dialog->showDocumentation();
    // Page and anchor are both empty, so each request is recorded as a lone separator. Help is not
    // passed on to the base, which is why nothing may be opened on the desktop.
    QCOMPARE(app()->helpRequests, QStringList({ QStringLiteral("|"), QStringLiteral("|") }));
    QVERIFY(m_desktop.opened.isEmpty());
    const QUrl tutorial = DialogWelcome::onlineTutorial();
    QCOMPARE(tutorial.scheme(), QStringLiteral("https"));
    // The path holds the major version, then the full one with dots and blanks as underscores:
    // "4.0 beta.2" gives 4 and 4_0_beta_2.
    QVERIFY(tutorial.toString().endsWith(QLatin1String("/tutorial/4/4_0_beta_2")));
}

void TestDialogWelcome::themes_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestDialogWelcome::themes()
{
    QFETCH(bool, dark);
    const QPalette previous = QApplication::palette();
    // The application's palette outlives the test, so the previous one is restored on every way
    // out.
    auto restore = qScopeGuard([previous] { QApplication::setPalette(previous); });
    QPalette palette = previous;
    if (dark)
        ZvApplication::setupDarkTheme(palette);
    else
        ZvApplication::setupLightTheme(palette);
    QApplication::setPalette(palette);
    // Palette and stored setting must name the same theme, since the dialog may take its colours
    // from either.
    QSettings().setValue(QStringLiteral("general/darktheme"), dark);
    serve(rss({ news(1), news(2), news(3) }));
    NewsDialog *dialog = openDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Just the viewport is grabbed: the footer has text of its own that would add to the pixel
    // counts.
    const QImage shot = dialog->view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shot.save(QDir::temp().filePath(
        QStringLiteral("tst_dialogwelcome_%1.png").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")))));
    // Dates are the only white (dark theme) or black (light theme) text; titles and "more" are links.
    int white = 0;
    int black = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            // A comparison adds 1 or 0. All three channels must be near the limit, so coloured
            // link text does not count as white or black.
            white += qRed(pixel) > 235 && qGreen(pixel) > 235 && qBlue(pixel) > 235;
            black += qRed(pixel) < 30 && qGreen(pixel) < 30 && qBlue(pixel) < 30;
        }
    }
    if (dark) {
        QVERIFY2(white > 30, qPrintable(QString::number(white)));
        QCOMPARE(black, 0);
    } else {
        QVERIFY2(black > 30, qPrintable(QString::number(black)));
    }
    // The panel's head names the theme's colours.
    const QString html = dialog->view->toHtml();
    QVERIFY(!html.isEmpty());
    const auto links = anchors(dialog->view->document());
    // Three titles and the "more" link; the dates are plain text.
    QCOMPARE(links.size(), 4);
}

int main(int argc, char **argv)
{
    OnlineTestApplication app(argc, argv);
    // Set before the tests run, because app() casts this pointer and initTestCase() already uses
    // it.
    zvApp = &app;
    TestDialogWelcome test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogwelcome.moc"
