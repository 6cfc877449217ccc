#include "support/apptesting.h"

#include "camera/widgets/dlgcameraliveview.h"
#include "camera/widgets/zvcamerapreview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

class TestDlgCameraLiveView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_settings.reset(new TestSettingsScope); }

    void layoutAndInertControls()
    {
        DlgCameraLiveView dialog(nullptr);
        QVERIFY(dialog.windowTitle().isEmpty());
        QVERIFY(dialog.camera() == nullptr);
        QVERIFY(dialog.preview());
        QCOMPARE(dialog.preview()->size(), QSize(640, 480));

        QStringList texts;
        QList<QPushButton *> buttons;
        auto *row = dialog.layout()->itemAt(1)->layout();
        QVERIFY(row);
        for (int i = 0; i < row->count(); ++i) {
            auto *button = qobject_cast<QPushButton *>(row->itemAt(i)->widget());
            QVERIFY(button);
            QCOMPARE(row->itemAt(i)->alignment(), Qt::AlignRight | Qt::AlignTop);
            texts << button->text();
            buttons << button;
        }
        QCOMPARE(texts, (QStringList{ "Start Live", "Stop Live", "<<<", "<<", "<", "AF", ">", ">>", ">>>" }));

        const QList<QTimer *> timers = dialog.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(timers.size(), 1);
        QVERIFY(timers.at(0)->isActive());
        QCOMPARE(timers.at(0)->interval(), 50);

        // Pressing every button, clicking the picture and letting the timer run change nothing.
        const QStringList keysBefore = QSettings().allKeys();
        for (QPushButton *button : buttons)
            button->click();
        dialog.changeFocusPoint(3, 4);
        QTest::qWait(120);
        QCOMPARE(QSettings().allKeys(), keysBefore);
        QVERIFY(dialog.camera() == nullptr);
    }

    void geometryIsWrittenAtOnceAndRestored()
    {
        const QString key = QStringLiteral("cameraliveview/geometry");
        QSettings().remove(key);
        QRect saved;
        {
            DlgCameraLiveView dialog(nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QSettings().remove(key);
            dialog.move(dialog.pos() + QPoint(40, 30));
            QVERIFY(QSettings().contains(key));
            QSettings().remove(key);
            dialog.resize(dialog.width() + 50, dialog.height() + 20);
            QVERIFY(QSettings().contains(key));
            saved = dialog.geometry();
            QSettings().remove(key);
            dialog.move(dialog.pos() + QPoint(1, 0));
            dialog.move(dialog.pos() - QPoint(1, 0));
            QVERIFY(QSettings().contains(key));
        }
        DlgCameraLiveView again(nullptr);
        QVERIFY(again.geometry() != saved);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.geometry(), saved);
    }

private:
    std::unique_ptr<TestSettingsScope> m_settings;
};

QTEST_MAIN(TestDlgCameraLiveView)
#include "tst_dlgcameraliveview.moc"
