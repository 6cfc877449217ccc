/*
 * Checks that export messages and document.alert() appear as message boxes, and that the time a
 * box stays open is not charged to the template script. A handler on ZvModalSeam plays the user:
 * it receives the dialog, records or counts it and returns a button code. The handlers and the run
 * limit are set through static calls and outlast a single test, so init() installs the handlers
 * and cleanup() clears them together with the limit.
 */
#include "export/gui/zvexportmessageboxes.h"
#include "export/templates/htmltemplate.h"
#include "export/templates/htmltemplatedocument.h"
#include "export/zvexportmessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <QtTest>

#include "commonwidgets/zvmodalseam.h"

class TstZvExportMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boxesThroughTheSeam();
    void fromAWorkerOnTheGuiThread();
    void alertTimeIsNotScriptTime_data();
    void alertTimeIsNotScriptTime();

private:
    // Copies of what a box showed, taken inside the handler because the dialog itself is not kept.
    struct Shown
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QThread *thread;
    };
    QList<Shown> m_shown;
};

void TstZvExportMessageBoxes::init()
{
    m_shown.clear();
    zvInstallExportMessageBoxes();
    ZvModalSeam::setHandler([this](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // Any other dialog is rejected and left out of m_shown, so the size checks count message
        // boxes alone.
        if (!box)
            return int(QDialog::Rejected);
        m_shown.append({ box->windowTitle(), box->text(), box->icon(), QThread::currentThread() });
        return int(QMessageBox::Ok);
    });
}

void TstZvExportMessageBoxes::cleanup()
{
    // The 300 ms set by alertTimeIsNotScriptTime() would otherwise carry over into later tests.
    HtmlTemplate::setRunLimit(0);
    ZvModalSeam::setHandler({});
    ZvExportMessages::setHandler({});
}

void TstZvExportMessageBoxes::boxesThroughTheSeam()
{
    ZvExportMessages::show(ZvExportMessages::Kind::Warning, "Template Error", "Template script:\nException: x");
    HtmlTemplateDocument document({}, QString());
    document.alert("Hello");
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown.at(0).title, QStringLiteral("Template Error"));
    QCOMPARE(m_shown.at(0).icon, QMessageBox::Warning);
    QCOMPARE(m_shown.at(1).title, QStringLiteral("HTML"));
    QCOMPARE(m_shown.at(1).text, QStringLiteral("Hello"));
    QCOMPARE(m_shown.at(1).icon, QMessageBox::Information);
}

void TstZvExportMessageBoxes::fromAWorkerOnTheGuiThread()
{
    QThread *worker = QThread::create(
        [] { ZvExportMessages::show(ZvExportMessages::Kind::Warning, "Template Error", "from a worker"); });
    worker->start();
    // The macro keeps processing events while it waits. A plain worker->wait() would block the GUI
    // thread, and a box handed over to it could not be shown.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
    delete worker;
    QCOMPARE(m_shown.size(), 1);
    // The thread was noted inside the handler, so this is where the box ran, not where show() was
    // called.
    QCOMPARE(m_shown.first().thread, qApp->thread());
}

void TstZvExportMessageBoxes::alertTimeIsNotScriptTime_data()
{
    QTest::addColumn<QString>("script");
    // How long each box stays open, in ms: well past the run's bound of 300 ms.
    QTest::addColumn<int>("openMs");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("error");
    QTest::newRow("one long alert") << "document.alert('Read me'); document.write('page');" << 1200 << "page"
                                    << QString();
    QTest::newRow("alerts in a row") << "for (var i = 0; i < 3; ++i) document.alert('Box ' + i); document.write('3');"
                                     << 500 << "3" << QString();
    // The script's own time still counts, before, between and after the boxes.
    QTest::newRow("loop after an alert") << "document.alert('Then a loop'); for (;;) {}" << 1200 << QString()
                                         << "ran longer than 0.3 s";
    // Each round costs about 200 ms of box and 100 ms of script, so the script's share reaches 300
    // ms after about three rounds. A clock restarted by each box would never get there.
    QTest::newRow("looping between alerts")
        << "for (;;) { document.alert('again'); var t = Date.now(); while (Date.now() - t < 100) {} }" << 200
        << QString() << "ran longer than 0.3 s";
}

// The time a box waits for the user is not the script's: a page whose alert stays open past the
// run's bound is still written, and a script that loops is still stopped.
void TstZvExportMessageBoxes::alertTimeIsNotScriptTime()
{
    QFETCH(QString, script);
    QFETCH(int, openMs);
    QFETCH(QString, page);
    QFETCH(QString, error);
    HtmlTemplate::setRunLimit(300);
    int boxes = 0;
    // Replaces the handler from init(). It captures locals by reference, so it must not outlive
    // this test; cleanup() removes it.
    ZvModalSeam::setHandler([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        ++boxes;
        // The user reads the box.
        QThread::msleep(ulong(openMs));
        return int(QMessageBox::Ok);
    });
    HtmlTemplate t;
    t.prepareSrc("<?zvs " + script + " ?>");
    QElapsedTimer took;
    took.start();
    const ZvResult<std::unique_ptr<HtmlTemplateDocument>> ran = t.eval({}, {}, nullptr, nullptr, QString());
    // With no box shown, the elapsed check below would compare against 0 and prove nothing.
    QVERIFY(boxes >= 1);
    if (error.isEmpty()) {
        QVERIFY2(ran, qPrintable(ran.error()));
        QCOMPARE((*ran)->text, page);
        // Three boxes of 500 ms must add up to at least 1500 ms, which shows that each one really
        // held up the script.
        QVERIFY(took.elapsed() >= openMs * boxes);
    } else {
        QVERIFY(!ran);
        QVERIFY2(ran.error().contains(error), qPrintable(ran.error()));
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
    }
}

QTEST_MAIN(TstZvExportMessageBoxes)
#include "tst_zvexportmessageboxes.moc"
