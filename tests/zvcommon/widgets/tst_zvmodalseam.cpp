/*
 * Checks that a modal dialog can be answered by a handler instead of being shown, and that the
 * handler, which is shared by all callers, is gone again before the second test runs a real
 * dialog.
 */
#include "widgets/zvmodalseam.h"

#include <QtTest>
#include <QDialog>
#include <QMessageBox>

class TestZvModalSeam : public QObject
{
    Q_OBJECT
private slots:
    void handlerAnswersInsteadOfExec()
    {
        QVERIFY(!ZvModalSeam::hasHandler());
        QMessageBox box;
        box.setText("Overwrite?");
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        QString seen;
        ZvModalSeam::setHandler([&](QDialog* dialog) {
            seen = qobject_cast<QMessageBox*>(dialog)->text();
            return int(QMessageBox::No);
        });
        QVERIFY(ZvModalSeam::hasHandler());
        QCOMPARE(ZvModalSeam::exec(&box), int(QMessageBox::No));
        QCOMPARE(seen, QString("Overwrite?"));
        QVERIFY(!box.isVisible());
        ZvModalSeam::setHandler({});
        QVERIFY(!ZvModalSeam::hasHandler());
        QCOMPARE(ZvModalSeam::exec(nullptr), 0);
    }

    void withoutHandlerRunsTheDialog()
    {
        QDialog dialog;
        // Fires once the dialog's own event loop runs; without it exec would wait for a user.
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        QCOMPARE(ZvModalSeam::exec(&dialog), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestZvModalSeam)
#include "tst_zvmodalseam.moc"
