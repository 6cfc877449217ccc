// The video element's id field in the panel: YouTube and Vimeo addresses become one step with
// the id, a Vimeo address without an id is looked up against a loopback stand-in of the
// service, and an address that gives no id warns and sends nothing.
#include "propertiestestutil.h"
#include "support/loopbackstandin.h"

#include "config/zvprojectvocabulary.h"
#include "skin/elements/skinelementvideo.h"
#include "system/zvoutsideaddresses.h"
#include "widgets/zvvideoidedit.h"

#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

namespace {

// Answers warning boxes with OK and keeps their texts.
struct WarningAnswerer : DialogAnswerer
{
    WarningAnswerer()
        : DialogAnswerer([this](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            texts << (box ? box->text() : QString());
            return int(QMessageBox::Ok);
        })
    {
    }
    QStringList texts;
};

} // namespace

class TestSkinPropertiesVideoId : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<StandIn> m_standIn;

    struct Panel
    {
        explicit Panel(SkinElementVideoType type)
        {
            video = add<SkinElementVideo>(f.model, f.model->root, QStringLiteral("clip"));
            element()->videoType = type;
            element()->videoId = QStringLiteral("before");
            f.build();
            f.select({ video });
        }
        SkinElementVideo *element() const { return static_cast<SkinElementVideo *>(video.data()); }
        ZvVideoIdEdit *edit() const { return f.panel->videoIdEdit; }
        // Types the address and presses Return, as the user pastes it.
        void enter(const QString &address)
        {
            edit()->urlEdit->selectAll();
            QTest::keyClicks(edit()->urlEdit, address);
            QTest::keyClick(edit()->urlEdit, Qt::Key_Return);
        }
        void settle()
        {
            if (edit()->networkManager)
                QTRY_VERIFY_WITH_TIMEOUT(edit()->networkManager->findChildren<QNetworkReply *>().isEmpty(), 10000);
        }
        PanelFixture f;
        QSharedPointer<SkinElement> video;
    };

private slots:
    void initTestCase()
    {
        ZvModalSeam::setHandler({});
        zvInstallProjectVocabulary(ZvProjectVocabulary());
    }
    void init()
    {
        m_standIn.reset(new StandIn);
        QVERIFY(m_standIn->isListening());
        QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoRedirect, m_standIn->base()));
    }
    void cleanup()
    {
        ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoRedirect, QUrl());
        m_standIn.reset();
    }

    void idFromAddress_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("id");
        QTest::newRow("youtube") << int(ElementVideoTypeYoutube) << "https://youtu.be/abc123?t=42"
                                 << "abc123&t=42";
        QTest::newRow("youtube watch") << int(ElementVideoTypeYoutube) << "https://www.youtube.com/watch?v=xyz"
                                       << "xyz";
        QTest::newRow("vimeo") << int(ElementVideoTypeVimeo) << "https://vimeo.com/123456789/abcdef"
                               << "123456789/abcdef";
    }
    // An address with the id in it: one step that stores the id and the address as typed, and
    // no lookup.
    void idFromAddress()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, id);
        Panel p{ SkinElementVideoType(type) };
        QVERIFY(!p.edit()->isHidden());
        const QMap<QString, QByteArray> before = savedSkinMembers(p.f.model);
        WarningAnswerer warnings;
        p.enter(typed);
        QCOMPARE(p.element()->videoId, id);
        QCOMPARE(p.element()->fileOrUrl, typed);
        QCOMPARE(p.f.stack()->count(), 1);
        QVERIFY(warnings.texts.isEmpty());
        p.settle();
        QVERIFY(m_standIn->requests.isEmpty());
        p.f.stack()->undo();
        QCOMPARE(savedSkinMembers(p.f.model), before);
    }

    // A Vimeo channel address names no video: the field warns at once, asks the service where the
    // address leads, and the id of the answer goes into the element in one step.
    void vimeoRedirect()
    {
        m_standIn->answers["/channels/staffpicks"] = { StandIn::Answer(302, "", 0, "Location: /4711\r\n") };
        m_standIn->answers["/4711"] = { StandIn::Answer(200, "video page") };
        Panel p(ElementVideoTypeVimeo);
        WarningAnswerer warnings;
        p.enter(QStringLiteral("https://vimeo.com/channels/staffpicks"));
        QCOMPARE(warnings.texts.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(p.element()->videoId, QStringLiteral("4711"), 10000);
        p.settle();
        QCOMPARE(p.f.stack()->count(), 1);
        QCOMPARE(m_standIn->requests, QStringList("GET /channels/staffpicks"));
        QCOMPARE(p.f.panel->videoIdEdit->getVideoId(), QStringLiteral("4711"));
    }

    void noIdSendsNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning");
        QTest::newRow("youtube without v") << int(ElementVideoTypeYoutube) << "https://www.youtube.com/watch?list=7"
                                           << "This does not seem to be a valid YouTube URL!";
        QTest::newRow("youtube behind user info")
            << int(ElementVideoTypeYoutube) << "https://www.youtube.com@evil.test/watch?v=abc"
            << "This does not seem to be a valid YouTube URL!";
        QTest::newRow("vimeo on another host") << int(ElementVideoTypeVimeo) << "https://youtu.be/4711"
                                               << "This does not seem to be a valid Vimeo URL!";
    }
    // An address that gives no id warns, sends nothing and asks no one.
    void noIdSendsNothing()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        Panel p{ SkinElementVideoType(type) };
        const QMap<QString, QByteArray> before = savedSkinMembers(p.f.model);
        WarningAnswerer warnings;
        p.enter(typed);
        p.settle();
        QCOMPARE(warnings.texts, QStringList(warning));
        QCOMPARE(p.f.stack()->count(), 0);
        QCOMPARE(p.element()->videoId, QStringLiteral("before"));
        QCOMPARE(savedSkinMembers(p.f.model), before);
        QVERIFY(m_standIn->requests.isEmpty());
    }

    // A lookup whose answer has no id changes nothing either.
    void vimeoRedirectWithoutId()
    {
        m_standIn->answers["/channels/staffpicks"] = { StandIn::Answer(404, "no such channel") };
        Panel p(ElementVideoTypeVimeo);
        WarningAnswerer warnings;
        p.enter(QStringLiteral("https://vimeo.com/channels/staffpicks"));
        p.settle();
        QCOMPARE(m_standIn->requests, QStringList("GET /channels/staffpicks"));
        QCOMPARE(p.f.stack()->count(), 0);
        QCOMPARE(p.element()->videoId, QStringLiteral("before"));
    }
};

QTEST_MAIN(TestSkinPropertiesVideoId)
#include "tst_skinpropertiesvideoid.moc"
