// The video id editor: addresses typed into the field, the id label and its menu, and the
// redirect lookup of Vimeo addresses against a loopback stand-in.
#include "support/loopbackstandin.h"
#include "support/widgetstesting.h"
#include "system/zvoutsideaddresses.h"
#include "widgets/zvinfoicon.h"
#include "widgets/zvvideoidedit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextDocument>
#include <QtTest>

namespace {

const QString Youtube = QStringLiteral("youtube");
const QString Vimeo = QStringLiteral("vimeo");

SkinElementVideoType typeOf(const QString &service)
{
    return service == Youtube ? ElementVideoTypeYoutube : ElementVideoTypeVimeo;
}

// Types the address and presses Return, as the user pastes it.
void enter(ZvVideoIdEdit &edit, const QString &address)
{
    // Selecting first makes the typed text replace what the field holds; otherwise the keys would
    // be added to the old address.
    edit.urlEdit->selectAll();
    QTest::keyClicks(edit.urlEdit, address);
    QTest::keyClick(edit.urlEdit, Qt::Key_Return);
}

// Answers warning boxes with OK and keeps their texts.
struct WarningAnswerer : DialogAnswerer
{
    // The lambda is handed to the base before texts exists, so it may run only after construction.
    // A box is kept as title, bar and text; a dialog that is no QMessageBox leaves an empty entry,
    // so it still shows up when a test checks the list.
    WarningAnswerer()
        : DialogAnswerer([this](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            texts << (box ? box->windowTitle() + QLatin1Char('|') + box->text() : QString());
            return int(QMessageBox::Ok);
        })
    {
    }
    QStringList texts;
};

} // namespace

// Drives an editor through its field, label and setters and reads the outcome from its getters,
// its child widgets and the editingFinished signal. Vimeo lookups are pointed at m_standIn, whose
// requests list shows what was asked. Answerers have to be in place before the step that opens a
// box or menu, as the answer is needed while that step runs.
class TestZvVideoIdEdit : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;
    // Replaced before each test and each data row, so its requests and answers start afresh.
    QScopedPointer<StandIn> m_standIn;

    // Waits until the editor has no lookup left in flight.
    static void settle(ZvVideoIdEdit &edit)
    {
        // The manager is null until the first lookup. Its replies are its children, so an empty
        // list means that they have been deleted, not just finished. On a timeout the macro
        // returns from settle alone: the failure is recorded, but the calling test goes on.
        if (edit.networkManager)
            QTRY_VERIFY_WITH_TIMEOUT(edit.networkManager->findChildren<QNetworkReply *>().isEmpty(), 10000);
    }

private slots:
    void initTestCase()
    {
        m_settings = new TestSettingsScope;
        // The outside addresses are https; a test may point them at loopback only.
        QCOMPARE(ZvOutsideAddresses::base(ZvOutsideAddresses::VimeoRedirect).scheme(), QString("https"));
        QVERIFY(!ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoRedirect, QUrl("http://vimeo.com")));
    }
    void cleanupTestCase()
    {
        ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoRedirect, QUrl());
        delete m_settings;
    }
    void init()
    {
        // The order matters: the new StandIn has to be listening before its base is read, and the
        // redirect address is set again so that it follows the new server.
        m_standIn.reset(new StandIn);
        QVERIFY(m_standIn->isListening());
        QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoRedirect, m_standIn->base()));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("id"); // empty: refused with the service's warning

        QTest::newRow("watch") << Youtube << "https://www.youtube.com/watch?v=abc123XYZ_-&t=42"
                               << "abc123XYZ_-";
        QTest::newRow("watch without www") << Youtube << "https://youtube.com/watch?t=1&v=xyz"
                                           << "xyz";
        QTest::newRow("shorts") << Youtube << "https://www.youtube.com/shorts/abc123"
                                << "abc123";
        // A start time in a short link is kept: t=42 is added to the id as &t=42, the form that
        // can later be put straight behind v= when the video is opened.
        QTest::newRow("short link with time") << Youtube << "https://youtu.be/abc123?t=42"
                                              << "abc123&t=42";
        QTest::newRow("short link") << Youtube << "https://youtu.be/abc123"
                                    << "abc123";
        QTest::newRow("no scheme") << Youtube << "youtu.be/abc123"
                                   << "abc123";
        QTest::newRow("watch without v") << Youtube << "https://www.youtube.com/watch?list=7"
                                         << "";
        QTest::newRow("other service") << Youtube << "https://vimeo.com/4711"
                                       << "";
        // What stands before the @ is user info, so the host is evil.test and the address is
        // refused although it begins like a YouTube one.
        QTest::newRow("youtube behind user info") << Youtube << "https://www.youtube.com@evil.test/watch?v=abc"
                                                  << "";
        QTest::newRow("youtube javascript") << Youtube << "javascript:alert(1)"
                                            << "";

        // The words channels and staffpicks are passed over; the number behind them is the id.
        QTest::newRow("channel") << Vimeo << "https://vimeo.com/channels/staffpicks/4711"
                                 << "4711";
        // For Vimeo the fragment stays part of the id, so a start time such as t=30s survives.
        QTest::newRow("fragment") << Vimeo << "https://www.vimeo.com/4711#t=30s"
                                  << "4711#t=30s";
        QTest::newRow("id and hash") << Vimeo << "https://vimeo.com/123456789/abcdef"
                                     << "123456789/abcdef";
        QTest::newRow("vimeo no scheme") << Vimeo << "vimeo.com/4711"
                                         << "4711";
        QTest::newRow("vimeo behind user info") << Vimeo << "https://vimeo.com@evil.test/4711"
                                                << "";
        QTest::newRow("vimeo javascript") << Vimeo << "javascript:alert(4711)"
                                          << "";
        // Three slashes leave the host empty; the number in the path does not make up for that.
        QTest::newRow("empty host") << Vimeo << "https:///4711"
                                    << "";
        QTest::newRow("youtube address") << Vimeo << "https://youtu.be/4711"
                                         << "";
    }
    void addresses()
    {
        QFETCH(QString, service);
        QFETCH(QString, typed);
        QFETCH(QString, id);
        ZvVideoIdEdit edit;
        edit.setVideoType(typeOf(service));
        edit.setVideoId(QStringLiteral("before"));
        // The id goes first because setVideoId empties the address; the other way round there
        // would be no old address left to come back to.
        edit.setVideoUrl(QStringLiteral("https://before.test/"));
        QSignalSpy finished(&edit, &ZvVideoIdEdit::editingFinished);
        WarningAnswerer warnings;
        enter(edit, typed);
        if (!id.isEmpty()) {
            QCOMPARE(edit.getVideoId(), id);
            QCOMPARE(edit.getVideoUrl(), typed); // the field keeps the text as typed
            QCOMPARE(edit.urlEdit->text(), typed);
            QCOMPARE(finished.count(), 1);
            QVERIFY(warnings.texts.isEmpty());
        } else {
            const QString name = service == Youtube ? "YouTube" : "Vimeo";
            // A refusal warns once and leaves the old state: the id, the address and the field
            // text are those set before, and no signal is sent.
            QCOMPARE(warnings.texts, QStringList("Warning|This does not seem to be a valid " + name + " URL!"));
            QCOMPARE(edit.getVideoId(), QString("before"));
            QCOMPARE(edit.getVideoUrl(), QString("https://before.test/"));
            QCOMPARE(edit.urlEdit->text(), QString("https://before.test/"));
            QVERIFY(edit.idLabel->text().contains("before"));
            QCOMPARE(finished.count(), 0);
        }
        settle(edit);
        QVERIFY(m_standIn->requests.isEmpty()); // no lookup for any of these
    }

    void returnOnAcceptedAddress()
    {
        ZvVideoIdEdit edit;
        edit.setVideoType(ElementVideoTypeYoutube);
        QSignalSpy finished(&edit, &ZvVideoIdEdit::editingFinished);
        WarningAnswerer warnings;
        enter(edit, "https://youtu.be/abc");
        QCOMPARE(finished.count(), 1);
        // Return on an address already accepted empties the field but keeps the id, so the signal
        // count stays at 1.
        QTest::keyClick(edit.urlEdit, Qt::Key_Return);
        QCOMPARE(edit.urlEdit->text(), QString());
        QCOMPARE(edit.getVideoId(), QString("abc"));
        QCOMPARE(finished.count(), 1);
        // An empty field finishes without a word.
        QTest::keyClick(edit.urlEdit, Qt::Key_Return);
        QCOMPARE(edit.getVideoId(), QString("abc"));
        QCOMPARE(finished.count(), 1);
        QVERIFY(warnings.texts.isEmpty());
    }

    void videoType()
    {
        ZvVideoIdEdit edit;
        QCOMPARE(edit.idLabel->text(), QString("-"));
        QVERIFY(!edit.infoIcon);
        edit.setVideoType(ElementVideoTypeYoutube);
        QPointer<ZvInfoIcon> youtubeIcon = edit.infoIcon;
        QVERIFY(youtubeIcon);
        QCOMPARE(youtubeIcon->toolTip(), QString("Paste the YouTube video URL here!"));
        QCOMPARE(edit.urlEdit->placeholderText(), QString("Paste the YouTube video URL here!"));
        enter(edit, "https://youtu.be/abc");
        QCOMPARE(edit.getVideoId(), QString("abc"));

        // Setting the type it already has changes nothing: the id and the same icon object remain.
        edit.setVideoType(ElementVideoTypeYoutube);
        QCOMPARE(edit.getVideoId(), QString("abc"));
        QCOMPARE(edit.infoIcon, youtubeIcon.data());

        // An id of one service means nothing to the other, so a real change of type clears the id,
        // address, field and label.
        edit.setVideoType(ElementVideoTypeVimeo);
        QCOMPARE(edit.getVideoId(), QString());
        QCOMPARE(edit.getVideoUrl(), QString());
        QCOMPARE(edit.urlEdit->text(), QString());
        QCOMPARE(edit.idLabel->text(), QString("-"));
        QTRY_VERIFY(!youtubeIcon); // deleted, not only hidden
        QVERIFY(edit.infoIcon);
        QCOMPARE(edit.infoIcon->toolTip(), QString("Paste the Vimeo video URL here!"));
        QCOMPARE(edit.layout->indexOf(edit.infoIcon), edit.layout->count() - 1);

        edit.setVideoType(ElementVideoTypeFile);
        QVERIFY(!edit.infoIcon);
        QCOMPARE(edit.urlEdit->placeholderText(), QString());
    }

    void idAfterAddress()
    {
        ZvVideoIdEdit edit;
        edit.setVideoType(ElementVideoTypeVimeo);
        QSignalSpy finished(&edit, &ZvVideoIdEdit::editingFinished);
        // setVideoUrl only fills the field; an id comes from entering an address or from
        // setVideoId, which in turn empties the address. Neither setter sends editingFinished.
        edit.setVideoUrl("https://vimeo.com/12");
        QCOMPARE(edit.urlEdit->text(), QString("https://vimeo.com/12"));
        QCOMPARE(edit.getVideoId(), QString()); // nothing parsed yet
        edit.setVideoId("34");
        QCOMPARE(edit.getVideoUrl(), QString());
        QCOMPARE(edit.urlEdit->text(), QString());
        QCOMPARE(edit.getVideoId(), QString("34"));
        QCOMPARE(finished.count(), 0);
    }

    void clearFromTheLabelMenu()
    {
        ZvVideoIdEdit edit;
        edit.setVideoType(ElementVideoTypeVimeo);
        enter(edit, "https://vimeo.com/12");
        QSignalSpy finished(&edit, &ZvVideoIdEdit::editingFinished);
        {
            // Without a name the answerer records the entries and picks none, so nothing is
            // cleared. The inner block ends it before the second one is set up.
            MenuAnswerer none;
            sendContextMenu(edit.idLabel);
            QCOMPARE(none.entries, QStringList("Clear"));
            QCOMPARE(finished.count(), 0);
            QCOMPARE(edit.getVideoId(), QString("12"));
        }
        MenuAnswerer clear("Clear");
        sendContextMenu(edit.idLabel);
        QCOMPARE(clear.shown, 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(edit.getVideoId(), QString());
        QCOMPARE(edit.getVideoUrl(), QString());
        QCOMPARE(edit.urlEdit->text(), QString());
        QCOMPARE(edit.idLabel->text(), QString("-"));
    }

    void opening_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("opened"); // empty: nothing opens
        QTest::newRow("youtube") << int(ElementVideoTypeYoutube) << "abc123XYZ_-"
                                 << "https://www.youtube.com/watch?v=abc123XYZ_-";
        QTest::newRow("youtube with time") << int(ElementVideoTypeYoutube) << "abc&t=42"
                                           << "https://www.youtube.com/watch?v=abc&t=42";
        // A # in a YouTube id is encoded as %23, so it stays inside the v value; left bare it
        // would begin a fragment and cut the id down to abc.
        QTest::newRow("youtube hash") << int(ElementVideoTypeYoutube) << "abc#x"
                                      << "https://www.youtube.com/watch?v=abc%23x";
        QTest::newRow("vimeo") << int(ElementVideoTypeVimeo) << "4711"
                               << "https://www.vimeo.com/4711";
        // In a Vimeo id the # stays bare and does begin a fragment, which fits the ids taken from
        // typed Vimeo addresses.
        QTest::newRow("vimeo fragment") << int(ElementVideoTypeVimeo) << "4711#t=30s"
                                        << "https://www.vimeo.com/4711#t=30s";
        QTest::newRow("vimeo with hash") << int(ElementVideoTypeVimeo) << "1/abc"
                                         << "https://www.vimeo.com/1/abc";
        // The id goes behind the slash after the host, so an @ in it lands in the path and cannot
        // turn the host into user info.
        QTest::newRow("vimeo user info") << int(ElementVideoTypeVimeo) << "@evil.test/1"
                                         << "https://www.vimeo.com/@evil.test/1";
        QTest::newRow("vimeo double slash") << int(ElementVideoTypeVimeo) << "/evil.test/1"
                                            << "https://www.vimeo.com//evil.test/1";
        QTest::newRow("no service") << int(ElementVideoTypeUrl) << "4711"
                                    << "";
    }
    void opening()
    {
        QFETCH(int, type);
        QFETCH(QString, id);
        QFETCH(QString, opened);
        DesktopRecorder desktop;
        ZvVideoIdEdit edit;
        edit.setVideoType(SkinElementVideoType(type));
        edit.setVideoId(id);
        // The activated link carries a foreign address, and it must not matter: what opens has to
        // be built from the type and the id.
        emit edit.idLabel->linkActivated(QStringLiteral("https://evil.test/"));
        if (opened.isEmpty()) {
            QVERIFY(desktop.opened.isEmpty());
            return;
        }
        QCOMPARE(desktop.opened.size(), 1);
        const QUrl url = desktop.opened.first();
        QCOMPARE(url.scheme(), QString("https"));
        QCOMPARE(url.host(), QString(type == ElementVideoTypeYoutube ? "www.youtube.com" : "www.vimeo.com"));
        QCOMPARE(url.toString(QUrl::FullyEncoded), opened);
    }

    void idShowsAsText()
    {
        ZvVideoIdEdit edit;
        edit.setVideoType(ElementVideoTypeYoutube);
        // Taken as HTML, the quote and bracket could end the link's attribute, the b tag would
        // turn text bold and the entity would shrink to a single character. The label has to
        // escape them so that the id reads back unchanged.
        const QString id = QStringLiteral("'><b>x</b>&amp;");
        edit.setVideoId(id);
        QTextDocument shown;
        shown.setHtml(edit.idLabel->text());
        QCOMPARE(shown.toPlainText(), id);
        QVERIFY(!shown.toHtml().contains("font-weight:700"));
        QTextCursor cursor(&shown);
        cursor.movePosition(QTextCursor::End);
        QVERIFY(cursor.charFormat().isAnchor()); // still one link over the whole id
    }

    void redirectLookup_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QString>("id");
        QTest::newRow("301") << 301 << false << "4711";
        QTest::newRow("302") << 302 << false << "4711";
        QTest::newRow("307") << 307 << false << "4711";
        // The Location header is sent with this status too, so an id may come only from a redirect
        // status, not from the header alone.
        QTest::newRow("200") << 200 << false << "";
        QTest::newRow("404") << 404 << false << "";
        QTest::newRow("closed") << 0 << true << "";
    }
    void redirectLookup()
    {
        QFETCH(int, status);
        QFETCH(bool, close);
        QFETCH(QString, id);
        m_standIn->answers["/channels/staffpicks"] = { StandIn::Answer(status, "", 0, "Location: /4711\r\n", close) };
        // This page would be reached if the redirect were followed. The check on asked allows only
        // the first address, so the id 4711 has to be read from the Location header.
        m_standIn->answers["/4711"] = { StandIn::Answer(200, "video page") };
        ZvVideoIdEdit edit;
        edit.setVideoType(ElementVideoTypeVimeo);
        QSignalSpy finished(&edit, &ZvVideoIdEdit::editingFinished);
        WarningAnswerer warnings;
        // The path has no number, so the editor warns and also starts a lookup, which keeps the
        // query x=1.
        enter(edit, "https://vimeo.com/channels/staffpicks?x=1");
        QCOMPARE(warnings.texts.size(), 1); // warned at once, as no id was in the address
        QVERIFY(edit.networkManager);
        const auto replies = edit.networkManager->findChildren<QNetworkReply *>();
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies.first()->request().transferTimeout(), ZvVideoIdEdit::lookupTimeoutMs);
        settle(edit);
        QStringList asked = m_standIn->requests;
        if (close) // Qt asks once more when a connection closes before any answer
            asked.removeDuplicates();
        QCOMPARE(asked, QStringList("GET /channels/staffpicks?x=1"));
        QCOMPARE(edit.getVideoId(), id);
        QCOMPARE(finished.count(), id.isEmpty() ? 0 : 1);
        QCOMPARE(edit.getVideoUrl(), QString()); // the address stays as it was
    }

    void lookupOnlyForTheServicesHost_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("loopback") << QString("%1/channels/staffpicks").arg(m_standIn->base().toString());
        QTest::newRow("other host") << "https://evil.test/channels/staffpicks";
        // The Vimeo name is only user info here; the host is loopback, so no lookup may start.
        QTest::newRow("behind user info") << "https://vimeo.com@127.0.0.1/channels/staffpicks";
    }
    void lookupOnlyForTheServicesHost()
    {
        QFETCH(QString, typed);
        typed.replace("127.0.0.1", "127.0.0.1:" + QString::number(m_standIn->serverPort()));
        ZvVideoIdEdit edit;
        edit.setVideoType(ElementVideoTypeVimeo);
        WarningAnswerer warnings;
        enter(edit, typed);
        QCOMPARE(warnings.texts.size(), 1);
        QTest::qWait(300);
        // No manager means that no lookup was begun. An empty request list alone would not show
        // that, as a request could have gone to another host.
        QVERIFY(!edit.networkManager);
        QCOMPARE(m_standIn->requests.size(), 0);
    }

    void lateAnswerChangesNothing_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("valid address entered") << 0;
        QTest::newRow("service changed") << 1;
        QTest::newRow("id set") << 2;
        QTest::newRow("newer lookup") << 3;
    }
    void lateAnswerChangesNothing()
    {
        QFETCH(int, step);
        // Taken up late, this answer would set the id to 1111, a number that none of the steps
        // expects.
        m_standIn->answers["/slow"] = { StandIn::Answer(301, "", 400, "Location: /1111\r\n") };
        m_standIn->answers["/fast"] = { StandIn::Answer(404, "") };
        ZvVideoIdEdit edit;
        edit.setVideoType(ElementVideoTypeVimeo);
        QSignalSpy finished(&edit, &ZvVideoIdEdit::editingFinished);
        WarningAnswerer warnings;
        enter(edit, "https://vimeo.com/slow");
        // The slow request must have arrived before the step, so that the step really overtakes a
        // lookup in flight.
        QTRY_COMPARE(m_standIn->requests.size(), 1);
        QString expected;
        if (step == 0) {
            enter(edit, "https://vimeo.com/2222");
            expected = "2222";
        } else if (step == 1) {
            // The change of type clears the id, so expected stays empty, as it does for the newer
            // lookup, whose 404 gives none.
            edit.setVideoType(ElementVideoTypeYoutube);
        } else if (step == 2) {
            edit.setVideoId("3333");
            expected = "3333";
        } else {
            enter(edit, "https://vimeo.com/fast");
            QTRY_COMPARE(m_standIn->requests.size(), 2);
        }
        // Counted after the step, since entering a valid address sends one signal itself; from
        // here on there must be no more.
        const int finishedBefore = finished.count();
        // The wait has to outlast the slow answer; settle then covers a reply that is not deleted
        // yet.
        QTest::qWait(700);
        settle(edit);
        QCOMPARE(edit.getVideoId(), expected);
        QCOMPARE(finished.count(), finishedBefore);
    }
};

QTEST_MAIN(TestZvVideoIdEdit)
#include "tst_zvvideoidedit.moc"
