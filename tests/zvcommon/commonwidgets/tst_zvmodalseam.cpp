/*
 * Checks the switch point through which dialogs and menus are run: an installed handler gives the
 * answer, and without one the real dialog runs, or the program ends if the standard paths are in
 * test mode. Handlers are program-wide and capture locals of the test, so each test that installs
 * one clears it before it ends. The fatal cases run in a child process started from this same
 * executable, which also keeps test mode out of the other tests.
 */
#include "commonwidgets/zvmodalseam.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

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
        // The handler's return value comes back from exec unchanged, and the box is handed over
        // without being shown.
        ZvModalSeam::setHandler([&](QDialog *dialog) {
            seen = qobject_cast<QMessageBox *>(dialog)->text();
            return int(QMessageBox::No);
        });
        QVERIFY(ZvModalSeam::hasHandler());
        QCOMPARE(ZvModalSeam::exec(&box), int(QMessageBox::No));
        QCOMPARE(seen, QString("Overwrite?"));
        QVERIFY(!box.isVisible());
        ZvModalSeam::setHandler({});
        QVERIFY(!ZvModalSeam::hasHandler());
        // With no handler a null dialog gives 0 instead of being run.
        QCOMPARE(ZvModalSeam::exec(nullptr), 0);
    }

    void withoutHandlerRunsTheDialog()
    {
        QDialog dialog;
        // Queued before exec and delivered by the dialog's own event loop; without it exec would
        // wait for a click. Test mode is off in this process, so the missing handler is not fatal.
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        QCOMPARE(ZvModalSeam::exec(&dialog), int(QDialog::Accepted));
    }

    // A window that stays on top (the live preview) would hide the question: it gives the hint
    // up while the question runs, stays shown where it was, and has it back afterwards. A question
    // of its own leaves it on top.
    void stayOnTopWindowsYieldToTheQuestion()
    {
        QWidget editor;
        editor.resize(300, 200);
        editor.show();
        auto *preview = new QDialog(&editor);
        preview->setWindowFlag(Qt::WindowStaysOnTopHint);
        preview->setGeometry(40, 50, 200, 100);
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        // Taken once the window is exposed, since the window system may place it elsewhere than
        // asked.
        const QRect placed = preview->geometry();
        // Three digits: the hint on the widget, the hint on its native window, and visibility.
        // Both hints are read because the two could differ, and visibility because Qt hides a
        // shown window when its flags change.
        const auto onTop = [preview] {
            return QStringLiteral("%1 %2 %3")
                .arg(bool(preview->windowFlags() & Qt::WindowStaysOnTopHint))
                .arg(bool(preview->windowHandle()->flags() & Qt::WindowStaysOnTopHint))
                .arg(preview->isVisible());
        };
        QStringList during;
        ZvModalSeam::setHandler([&](QDialog *) {
            during << onTop();
            return int(QMessageBox::Cancel);
        });
        QMessageBox question(QMessageBox::Question, "Unsaved changes", "Save changes in the skin?",
                             QMessageBox::Save | QMessageBox::Cancel, &editor);
        QCOMPARE(ZvModalSeam::exec(&question), int(QMessageBox::Cancel));
        QMessageBox own(QMessageBox::Warning, "Preview", "Its own question", QMessageBox::Ok, preview);
        ZvModalSeam::exec(&own);
        QMessageBox loose(QMessageBox::Warning, "Other", "A question of no window", QMessageBox::Ok);
        ZvModalSeam::exec(&loose);
        ZvModalSeam::setHandler({});
        // In order: a question of the editor and one without a parent take the hint away, while
        // one whose parent is the preview leaves it.
        QCOMPARE(during, (QStringList{ "0 0 1", "1 1 1", "0 0 1" }));
        QCOMPARE(onTop(), QStringLiteral("1 1 1"));
        QCOMPARE(preview->geometry(), placed);
    }

    // The entry returned by the handler is also triggered, so code connected to the action runs as
    // after a real click. A null answer stands for a menu closed without a choice: execMenu
    // returns null and the count stays at 1.
    void menuHandlerChoosesTheEntry()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Clear"));
        QAction *edit = menu.addAction(QStringLiteral("Edit"));
        QSignalSpy triggered(edit, &QAction::triggered);
        QStringList offered;
        ZvModalSeam::setMenuHandler([&](QMenu *shown) {
            for (QAction *action : shown->actions())
                offered << action->text();
            return shown->actions().value(1);
        });
        QVERIFY(ZvModalSeam::hasMenuHandler());
        QCOMPARE(ZvModalSeam::execMenu(&menu, QPoint(10, 10)), edit);
        QCOMPARE(offered, (QStringList{ QStringLiteral("Clear"), QStringLiteral("Edit") }));
        QCOMPARE(triggered.count(), 1); // as a chosen entry of a real menu is
        ZvModalSeam::setMenuHandler([](QMenu *) { return static_cast<QAction *>(nullptr); });
        QCOMPARE(ZvModalSeam::execMenu(&menu, QPoint(10, 10)), nullptr);
        QCOMPARE(triggered.count(), 1);
        ZvModalSeam::setMenuHandler({});
        QVERIFY(!ZvModalSeam::hasMenuHandler());
    }

    // The function runs twice: the parent starts the executable again with this function's name,
    // and the environment variable sends the child into the first branch, which also stops it from
    // starting children of its own.
    void unansweredMenuFailsInTestMode()
    {
        if (qEnvironmentVariableIsSet("ZV_SEAM_CHILD")) {
            QStandardPaths::setTestModeEnabled(true);
            QMenu menu;
            menu.addAction(QStringLiteral("Nobody chooses"));
            ZvModalSeam::execMenu(&menu, QPoint(0, 0));
            QFAIL("exec returned");
        }
        QProcess child;
        // Extends the inherited environment, so the child keeps settings such as the platform
        // plugin that the parent runs with.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZV_SEAM_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("unansweredMenuFailsInTestMode") });
        QVERIFY(child.waitForFinished(20000));
        // A child that reached QFAIL would also exit with an error code, so only the message
        // checked below proves that the menu itself ended the program.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(output.contains("Menu opened with no answerer installed: Nobody chooses"), output.constData());
    }

    // Run in a child: under test mode a dialog without an answerer must end the
    // program at once, naming the dialog, rather than wait for a click.
    void unansweredDialogFailsInTestMode()
    {
        if (qEnvironmentVariableIsSet("ZV_SEAM_CHILD")) {
            QStandardPaths::setTestModeEnabled(true);
            QMessageBox box;
            box.setText(QStringLiteral("Nobody answers"));
            ZvModalSeam::exec(&box);
            QFAIL("exec returned");
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZV_SEAM_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("unansweredDialogFailsInTestMode") });
        // Bounds the wait: a dialog that really opened would keep the child running, and the test
        // fails here after 20 seconds.
        QVERIFY(child.waitForFinished(20000));
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        // The message must give both the dialog's class and its text, so that a failing test shows
        // which question was left unanswered.
        QVERIFY2(output.contains("no answerer installed: QMessageBox"), output.constData());
        QVERIFY(output.contains("Nobody answers"));
        QVERIFY(!output.contains("exec returned"));
    }
};

QTEST_MAIN(TestZvModalSeam)
#include "tst_zvmodalseam.moc"
