/*
 * Checks how the asynchronous progress dialog follows a changing set of progresses: which of them
 * get a row, how rows are reused, and how ended ones add to the main bar. The tests hold the
 * shared pointers and change the progresses directly, then call tick so that the dialog picks the
 * changes up. One test leaves out tick to cover the dialog's own timer. Progresses are finished
 * before their last pointer goes, except where dropping one is the case under test.
 */
#include "support/modalrecorder.h"

#include "commonwidgets/zvasyncprogressdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {
// The returned list holds the owning pointers: a caller that let it go would end the progresses,
// as endedProgressesLeaveTheirRows shows.
QList<ZvAsyncProgressSPtr> follow(ZvAsyncProgressDialog &dialog, int count)
{
    QList<ZvAsyncProgressSPtr> list;
    for (int i = 0; i < count; ++i) {
        auto p = ZvAsyncProgressSPtr::create();
        p->setLabel(QStringLiteral("file %1").arg(i));
        dialog.addAsyncProgress(p);
        list << p;
    }
    return list;
}

// Counts visible rows, or gives -1 when a row's bar, label and isSubVisible() disagree, so a
// half-hidden row fails any comparison with a real count. It asks isHidden() and not isVisible()
// because most tests never show the dialog, and a child of an unshown window is never visible.
int shownRows(const ZvAsyncProgressDialog &dialog)
{
    int shown = 0;
    for (int i = 0; i < dialog.rowCount(); ++i) {
        const bool visible = !dialog.row(i)->progressBar()->isHidden();
        shown += visible;
        if (visible != dialog.row(i)->isSubVisible() || visible == dialog.row(i)->labelWidget()->isHidden())
            return -1;
    }
    return shown;
}

void finishAll(QList<ZvAsyncProgressSPtr> &list)
{
    for (auto &p : list)
        p->emitFinished(true);
}
} // namespace

class TestZvAsyncProgressDialog : public QObject
{
    Q_OBJECT
private slots:
    // The given parent is not taken over. An unset main maximum reads 0 while the bar itself runs
    // to 100.
    void newDialog()
    {
        QWidget parent;
        ZvAsyncProgressDialog dialog(&parent);
        QVERIFY(!dialog.parentWidget());
        QCOMPARE(dialog.windowTitle(), QString("Progress"));
        QCOMPARE(dialog.width(), 400);
        QCOMPARE(dialog.mainLabel()->text(), QString("-"));
        QCOMPARE(dialog.mainBar()->maximum(), 100);
        QCOMPARE(dialog.mainBar()->value(), 0);
        QCOMPARE(dialog.mainMaximum(), 0);
        QCOMPARE(dialog.rowCount(), 0);
        dialog.setMainLabel("Publishing");
        QCOMPARE(dialog.mainLabel()->text(), QString("Publishing"));
    }

    // Ten progresses share eight rows, so "file 8" and "file 9" are followed without a row. Cancel
    // must reach those two as well, and the progresses are checked only after the next tick.
    void eightRowsAndCancelReachesAll()
    {
        ZvAsyncProgressDialog dialog;
        dialog.show();
        QList<ZvAsyncProgressSPtr> list = follow(dialog, 10);
        tick(&dialog);
        QCOMPARE(dialog.rowCount(), 8);
        QCOMPARE(shownRows(dialog), 8);
        QCOMPARE(dialog.row(7)->labelWidget()->text(), QString("file 7"));
        for (const auto &p : list)
            QVERIFY(!p->canceled());

        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(dialog.canceled());
        tick(&dialog);
        for (const auto &p : list)
            QVERIFY(p->canceled());
        finishAll(list);
    }

    void endedProgressesLeaveTheirRows()
    {
        ZvAsyncProgressDialog dialog;
        QList<ZvAsyncProgressSPtr> list = follow(dialog, 3);
        list[1]->setHeader("Upload");
        list[2]->setMaximum(40);
        list[2]->setValue(25);
        tick(&dialog);
        QCOMPARE(dialog.row(0)->labelWidget()->text(), QString("file 0"));
        QCOMPARE(dialog.row(1)->labelWidget()->text(), QString("Upload: file 1"));
        QCOMPARE(dialog.row(2)->progressBar()->maximum(), 40);
        QCOMPARE(dialog.row(2)->progressBar()->value(), 25);
        QCOMPARE(dialog.mainBar()->value(), 0);

        // Rows close up when a progress ends: "file 1" moves from row 1 to row 0 and the 25 of
        // "file 2" from row 2 to row 1.
        list[0]->emitFinished(true);
        tick(&dialog);
        QCOMPARE(dialog.mainBar()->value(), 1);
        QCOMPARE(dialog.row(0)->labelWidget()->text(), QString("Upload: file 1"));
        QCOMPARE(dialog.row(1)->progressBar()->value(), 25); // moved up by one
        QCOMPARE(shownRows(dialog), 2);

        // Must be registered before the reset that prints it; Qt Test also fails the test if the
        // message never comes.
        QTest::ignoreMessage(QtDebugMsg, "NO FINISHED SUBMITTED!!!!");
        list[1].reset(); // dropped by its owner: counts as ended
        tick(&dialog);
        QCOMPARE(dialog.mainBar()->value(), 2);
        QCOMPARE(dialog.row(0)->labelWidget()->text(), QString("file 2"));
        QCOMPARE(shownRows(dialog), 1);

        // A progress that ended without success still counts on the main bar.
        list[2]->emitFinished(false);
        tick(&dialog);
        QCOMPARE(dialog.mainBar()->value(), 3);
        QCOMPARE(shownRows(dialog), 0);
        QCOMPARE(dialog.rowCount(), 3); // kept for reuse
    }

    // QProgressBar ignores a value above its maximum, so with the default of 100 the bar would
    // stick before 120 unless the dialog raises the maximum. The preset dialog does the same from
    // 2 to at least 5, with progresses that ended before its first tick.
    void mainBarCountsEveryEndedProgress()
    {
        ZvAsyncProgressDialog dialog;
        QList<ZvAsyncProgressSPtr> list = follow(dialog, 120);
        tick(&dialog);
        finishAll(list);
        tick(&dialog);
        QCOMPARE(dialog.mainBar()->value(), 120);
        QVERIFY(dialog.mainBar()->maximum() >= 120);
        QCOMPARE(shownRows(dialog), 0);

        ZvAsyncProgressDialog preset;
        preset.setMainMaximum(2); // a caller's maximum that is too small
        QCOMPARE(preset.mainBar()->maximum(), 2);
        QList<ZvAsyncProgressSPtr> five = follow(preset, 5);
        finishAll(five);
        tick(&preset);
        QCOMPARE(preset.mainBar()->value(), 5);
    }

    // Ended progresses add to the value the caller set: 4 and one ended make 5.
    void mainValue()
    {
        ZvAsyncProgressDialog dialog;
        dialog.setMainMaximum(10);
        dialog.setMainValue(4);
        QCOMPARE(dialog.mainValue(), 4);
        QCOMPARE(dialog.mainBar()->value(), 4);
        QList<ZvAsyncProgressSPtr> list = follow(dialog, 1);
        list[0]->emitFinished(true);
        tick(&dialog);
        QCOMPARE(dialog.mainBar()->value(), 5);
    }

    // A tick must neither overwrite a progress's own cancel flag with the dialog's unset one nor
    // spread it to the others.
    void cancelElsewhereIsKept()
    {
        ZvAsyncProgressDialog dialog;
        QList<ZvAsyncProgressSPtr> list = follow(dialog, 2);
        list[1]->setCanceled(true);
        tick(&dialog);
        QVERIFY(!list[0]->canceled());
        QVERIFY(list[1]->canceled());
        finishAll(list);
    }

    void rowUpdatesOnlyOnChange()
    {
        ZvAsyncProgressDialog dialog;
        QList<ZvAsyncProgressSPtr> list = follow(dialog, 1);
        list[0]->setValue(10);
        tick(&dialog);
        QProgressBar *bar = dialog.row(0)->progressBar();
        QCOMPARE(bar->value(), 10);
        // Values the dialog would never write: a needless redraw would put back 10 and "file 0"
        // and so be caught.
        bar->setValue(3);
        dialog.row(0)->labelWidget()->setText("untouched");
        tick(&dialog);
        QCOMPARE(bar->value(), 3);
        QCOMPARE(dialog.row(0)->labelWidget()->text(), QString("untouched"));
        finishAll(list);
    }

    void errors()
    {
        ModalRecorder modal;
        ZvAsyncProgressDialog dialog;
        QVERIFY(!dialog.showCollectedErrors());
        dialog.reportError("403 forbidden");
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().text, QString("403 forbidden"));
        QCOMPARE(modal.boxes.first().parent, static_cast<QObject *>(&dialog));
        QVERIFY(modal.boxes.first().okIsDefault);

        // The error already shown on its own stays out of the collection, so the summary counts
        // two and not three. Showing the summary keeps the list, hence true again at the end.
        dialog.setCollectErrors(true);
        QVERIFY(dialog.collectErrors());
        dialog.reportError("photo 1: 404");
        dialog.reportError("photo 2: 500");
        QCOMPARE(modal.boxes.size(), 1);
        QVERIFY(dialog.showCollectedErrors());
        QCOMPARE(modal.boxes.size(), 2);
        QCOMPARE(modal.boxes.last().text, QString("2 errors occurred."));
        QCOMPARE(modal.boxes.last().detailedText, QString("photo 1: 404\nphoto 2: 500"));
        QCOMPARE(modal.boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(modal.boxes.last().minimumWidth, 600);
        QVERIFY(dialog.showCollectedErrors());
    }

    // No tick here: QTRY_COMPARE runs the event loop until the dialog's timer has done the work.
    // The main bar is compared without a retry, so it has to be up to date once the rows are
    // hidden.
    void pollsOnItsOwnTimer()
    {
        ZvAsyncProgressDialog dialog;
        QList<ZvAsyncProgressSPtr> list = follow(dialog, 2);
        QTRY_COMPARE(shownRows(dialog), 2);
        finishAll(list);
        QTRY_COMPARE(shownRows(dialog), 0);
        QCOMPARE(dialog.mainBar()->value(), 2);
    }
};

QTEST_MAIN(TestZvAsyncProgressDialog)
#include "tst_zvasyncprogressdialog.moc"
