/*
 * Checks the message boxes that can be silenced with a check box, and the settings keys that
 * remember it. Boxes are not answered by hand: an Answerer installed in the modal seam notes what
 * each box shows, sets the check box and presses a button. The tests then compare the count of
 * boxes shown, the returned answer and the stored settings. The settings are cleared before each
 * test, as a remembered id would keep later boxes from appearing.
 */
#include "app/gui/zvcopymessagebox.h"
#include "app/gui/zvmessagebox.h"
#include "commonwidgets/zvmodalseam.h"
#include "support/apptesting.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

namespace {

// Answers each box through the seam like a user: maybe ticks the box, then presses a button.
struct Answerer
{
    bool tick = false;
    // NoButton stands for closing the window without pressing anything.
    QDialogButtonBox::StandardButton press = QDialogButtonBox::Ok;
    // Counts the boxes that reached the seam; a silenced message leaves it unchanged.
    int shown = 0;
    QString checkBoxText;
    QString text;
    QDialogButtonBox::StandardButtons buttons;

    Answerer()
    {
        // The handler captures this, so it must not outlive the object. The destructor replaces it
        // with an empty one, and a second Answerer alive at the same time would take over the
        // boxes of the first.
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            ++shown;
            auto *checkBox = dialog->findChild<QCheckBox *>();
            auto *buttonBox = dialog->findChild<QDialogButtonBox *>();
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                text = label->text();
            checkBoxText = checkBox ? checkBox->text() : QString();
            buttons = buttonBox ? buttonBox->standardButtons() : QDialogButtonBox::StandardButtons();
            // The tick has to be in place before the button is pressed, because the press closes
            // the box.
            if (checkBox)
                checkBox->setChecked(tick);
            if (press == QDialogButtonBox::NoButton)
                dialog->reject(); // the window's close button
            else if (buttonBox && buttonBox->button(press))
                buttonBox->button(press)->click();
            // Both reject() and a clicked button have set the result by now, so it can be returned
            // as if exec() had run.
            return dialog->result();
        });
    }
    ~Answerer() { ZvModalSeam::setHandler({}); }
};

} // namespace

class TestZvMessageBox : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }
    // Runs before each data row as well, so an id silenced by one row does not hide the box of the
    // next.
    void init() { QSettings().clear(); }

    void silencedAfterTickAndOk()
    {
        Answerer answerer;
        answerer.tick = true;
        ZvMessageBox::showMessage(QStringLiteral("Save the project first."), QStringLiteral("projectsaved"));
        QCOMPARE(answerer.shown, 1);
        QCOMPARE(answerer.text, QStringLiteral("Save the project first."));
        QCOMPARE(answerer.buttons, QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
        // The id is appended to "ignoremessage/", and true under that key means the message is no
        // longer shown.
        QVERIFY(QSettings().value(QStringLiteral("ignoremessage/projectsaved")).toBool());
        ZvMessageBox::showMessage(QStringLiteral("Save the project first."), QStringLiteral("projectsaved"));
        QCOMPARE(answerer.shown, 1);
    }

    void notSilencedWithoutTick()
    {
        Answerer answerer;
        ZvMessageBox::showMessage(QStringLiteral("Hello"), QStringLiteral("hello"));
        ZvMessageBox::showMessage(QStringLiteral("Hello"), QStringLiteral("hello"));
        QCOMPARE(answerer.shown, 2);
    }

    // A tick counts only together with OK. Cancelling or closing with the tick set answers false
    // and stores nothing, so the question comes up again.
    void questionAnswers_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("askedAgain");
        QTest::newRow("ok") << false << int(QDialogButtonBox::Ok) << true << true;
        QTest::newRow("tick and ok") << true << int(QDialogButtonBox::Ok) << true << false;
        QTest::newRow("tick and cancel") << true << int(QDialogButtonBox::Cancel) << false << true;
        QTest::newRow("tick and close") << true << int(QDialogButtonBox::NoButton) << false << true;
    }

    void questionAnswers()
    {
        QFETCH(bool, tick);
        QFETCH(int, press);
        QFETCH(bool, answer);
        QFETCH(bool, askedAgain);
        Answerer answerer;
        answerer.tick = tick;
        answerer.press = QDialogButtonBox::StandardButton(press);
        QCOMPARE(ZvMessageBox::showQuestion(QStringLiteral("Start?"), QStringLiteral("quickshoottrigger")), answer);
        QCOMPARE(answerer.buttons, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        answerer.tick = false;
        // The second round would answer Cancel, so a true result can only come from a silenced
        // question that showed no box. For "tick and ok" shown stays 1 and second is true; for the
        // other rows shown is 2 and second is false.
        answerer.press = QDialogButtonBox::Cancel;
        const bool second = ZvMessageBox::showQuestion(QStringLiteral("Start?"), QStringLiteral("quickshoottrigger"));
        QCOMPARE(answerer.shown, askedAgain ? 2 : 1);
        QCOMPARE(second, !askedAgain); // silenced questions count as OK
    }

    // Without an explicit id the text itself supplies one. A message silenced by its tick
    // therefore also silences a question with the same text, which then returns true unseen.
    void sameTextSharesItsId()
    {
        Answerer answerer;
        answerer.tick = true;
        const QString text = QStringLiteral("The <b>same</b> text");
        ZvMessageBox::showMessage(text);
        QCOMPARE(answerer.shown, 1);
        QVERIFY(ZvMessageBox::showQuestion(text));
        QCOMPARE(answerer.shown, 1);
        QVERIFY(ZvMessageBox::isIgnored(ZvMessageBox::messageId(text)));
        ZvMessageBox::showMessage(QStringLiteral("Another text"));
        QCOMPARE(answerer.shown, 2);
    }

    void messageIdIsRawDigestAsUtf8()
    {
        const QString text = QStringLiteral("Skin variables were added.");
        const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
        // The 16 digest bytes are read as UTF-8 without hex encoding, so sequences that are not
        // valid UTF-8 become replacement characters. The ids are settings keys: any other encoding
        // would no longer find the messages that users have already silenced.
        QCOMPARE(ZvMessageBox::messageId(text), QString::fromUtf8(digest));
        QVERIFY(ZvMessageBox::messageId(text) != QString::fromLatin1(digest.toHex()));
        QCOMPARE(ZvMessageBox::messageId(text), ZvMessageBox::messageId(QString(text)));
        QVERIFY(ZvMessageBox::messageId(text) != ZvMessageBox::messageId(text + QLatin1Char('.')));
    }

    // Ids with replacement characters, slashes, control characters and blanks are
    // read back from the file by a fresh store.
    void messageIdRoundTripsThroughTheStore()
    {
        QStringList ids;
        // Three hundred different digests bring up many kinds of awkward characters in the keys.
        for (int i = 0; i < 300; ++i)
            ids << ZvMessageBox::messageId(QStringLiteral("Message number %1").arg(i));
        {
            QSettings settings;
            for (const QString &id : ids)
                settings.setValue(QStringLiteral("ignoremessage/") + id, true);
            // Writes the keys to disk now, as the file is copied right after this block.
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        // QSettings objects on the same file share their data in memory. Reading a copy under
        // another name forces the keys to be parsed from disk, which is what a restarted program
        // would do.
        const QString copy = m_settings->path() + QStringLiteral("/copy.conf");
        QFile::remove(copy);
        QVERIFY(QFile::copy(QSettings().fileName(), copy));
        const QSettings reread(copy, QSettings::IniFormat);
        // On failure the id is printed as hex, since it may hold characters that cannot be shown.
        for (const QString &id : ids)
            QVERIFY2(reread.value(QStringLiteral("ignoremessage/") + id).toBool(), qPrintable(id.toUtf8().toHex()));
        // An id that was never written must read as false, otherwise the loop above would prove
        // nothing.
        QVERIFY(!reread.value(QStringLiteral("ignoremessage/") + ZvMessageBox::messageId(QStringLiteral("unseen")))
                     .toBool());
    }

    void directBoxWithoutIdStoresNothing()
    {
        Answerer answerer;
        answerer.tick = true;
        // The box is built directly, not through showMessage(), and gets no id. Even a tick and OK
        // then have no key to be stored under.
        ZvMessageBox box(nullptr, false);
        box.setText(QStringLiteral("Direct"));
        QCOMPARE(ZvModalSeam::exec(&box), int(QDialog::Accepted));
        QVERIFY(QSettings().childGroups().isEmpty());
        QVERIFY(QSettings().allKeys().isEmpty());
    }

    void checkBoxText_data()
    {
        QTest::addColumn<QString>("doNotWarnText");
        QTest::addColumn<QString>("shown");
        // An empty text selects the default wording.
        QTest::newRow("default") << QString() << "Do not warn again";
        QTest::newRow("custom") << "Do not show again"
                                << "Do not show again";
    }

    void checkBoxText()
    {
        QFETCH(QString, doNotWarnText);
        QFETCH(QString, shown);
        Answerer answerer;
        ZvMessageBox::showMessage(QStringLiteral("Skin variables added."), QStringLiteral("addskinprops"),
                                  doNotWarnText);
        QCOMPARE(answerer.checkBoxText, shown);
    }

    void looksLikeAPlatformBox()
    {
        ZvMessageBox box(nullptr, true);
        box.setText(QStringLiteral("<a href=\"https://example.com\">link</a>"));
        // These are the object names QMessageBox gives its own label, icon and button box, so a
        // lookup by name works for both kinds of box.
        auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        auto *icon = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
        auto *buttons = box.findChild<QDialogButtonBox *>(QStringLiteral("qt_msgbox_buttonbox"));
        QVERIFY(label && icon && buttons);
        QVERIFY(label->font().bold());
        QVERIFY(label->openExternalLinks());
        QCOMPARE(label->contentsMargins(), QMargins(16, 0, 0, 0));
        QCOMPARE(box.contentsMargins(), QMargins(24, 15, 24, 20));
        const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        QVERIFY(!icon->pixmap().isNull());
        // At that size, or the largest the style's icon has.
        const QSize shown = icon->pixmap().size() / icon->pixmap().devicePixelRatio();
        QVERIFY(shown.width() <= iconSize && shown.width() >= 16);
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QVERIFY(box.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    }

    // This box keeps its state under a key of its own with the opposite sense: true or a missing
    // key means show, false means silenced.
    void copyMessageSilenced()
    {
        Answerer answerer;
        {
            ZvCopyMessageBox box;
            box.setText(QStringLiteral("Copied."));
            QCOMPARE(box.exec(), int(QDialog::Accepted));
            QCOMPARE(answerer.checkBoxText, QStringLiteral("Do not show this message again"));
            // The default of true makes this pass for a missing key too; what matters is that OK
            // without a tick does not turn the message off.
            QVERIFY(QSettings().value(QStringLiteral("general/showcopymessage"), true).toBool());
        }
        answerer.tick = true;
        {
            ZvCopyMessageBox box;
            QCOMPARE(box.exec(), int(QDialog::Accepted));
        }
        QCOMPARE(answerer.shown, 2);
        QCOMPARE(QSettings().value(QStringLiteral("general/showcopymessage")).toBool(), false);
        ZvCopyMessageBox box;
        // A silenced box returns 0, the value of QDialog::Rejected, without reaching the seam, so
        // callers cannot take the result for a press on OK.
        QCOMPARE(box.exec(), 0);
        QCOMPARE(answerer.shown, 2);
        QVERIFY(!box.isVisible());
    }
};

QTEST_MAIN(TestZvMessageBox)
#include "tst_zvmessagebox.moc"
