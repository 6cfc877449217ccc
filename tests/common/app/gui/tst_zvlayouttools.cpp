/*
 * Checks clearLayout() and setEnabledLayout() on a layout that holds widgets, spacers and another
 * layout. Clearing must empty nested layouts too and close the widgets without deleting them,
 * while the flag decides whether the nested layout object survives. Enabling and disabling must
 * reach the same depth but stay within the layout, and both functions must accept null.
 */
#include "app/gui/zvlayouttools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TestZvLayoutTools : public QObject
{
    Q_OBJECT
private slots:
    void clearNested_data()
    {
        QTest::addColumn<bool>("deleteItems");
        QTest::newRow("delete") << true;
        QTest::newRow("keep") << false;
    }

    void clearNested()
    {
        QFETCH(bool, deleteItems);
        QWidget panel;
        auto *outer = new QVBoxLayout(&panel);
        auto *label = new QLabel(QStringLiteral("title"));
        outer->addWidget(label);
        // QPointer turns null when its object is deleted, which lets the test watch the two
        // objects that may vanish during the clearing.
        QPointer<QHBoxLayout> nested = new QHBoxLayout;
        auto *first = new QPushButton(QStringLiteral("one"));
        QPointer<QPushButton> second = new QPushButton(QStringLiteral("two"));
        second->setAttribute(Qt::WA_DeleteOnClose);
        nested->addWidget(first);
        nested->addWidget(second);
        outer->addLayout(nested);
        outer->addStretch();
        panel.show();
        QVERIFY(first->isVisible());

        clearLayout(outer, deleteItems);
        QCOMPARE(outer->count(), 0);
        // Checked before any events are processed, so the nested layout has to be gone as soon as
        // clearLayout() returns.
        QCOMPARE(nested.isNull(), deleteItems);
        if (nested)
            QCOMPARE(nested->count(), 0);
        QVERIFY(first->isHidden());
        QCOMPARE(first->parentWidget(), &panel); // closed, not deleted
        QVERIFY(label->isHidden());
        // Qt::WA_DeleteOnClose deletes through deleteLater(), and no event loop runs here, so the
        // deferred deletion is carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(second.isNull()); // closing deleted it

        // Kept widgets can go into another layout.
        auto *other = new QVBoxLayout;
        outer->addLayout(other);
        other->addWidget(first);
        first->show();
        QVERIFY(first->isVisible());
        // The outer layout no longer holds the nested one after clearing, so in the "keep" row the
        // test has to free it.
        if (!deleteItems)
            delete nested;
    }

    void clearEmptyAndNull()
    {
        QVBoxLayout layout;
        clearLayout(&layout, true);
        clearLayout(nullptr, true);
        setEnabledLayout(nullptr, false);
        QCOMPARE(layout.count(), 0);
    }

    void enableNested()
    {
        QWidget panel;
        auto *outer = new QVBoxLayout(&panel);
        auto *top = new QPushButton;
        outer->addWidget(top);
        // Spacers hold neither a widget nor a layout, so the walk over the items has to pass over
        // them.
        outer->addSpacing(10);
        auto *nested = new QHBoxLayout;
        auto *deep = new QPushButton;
        nested->addWidget(deep);
        nested->addStretch();
        outer->addLayout(nested);
        // A child of the same panel: it shows that the layout's items are followed, not the
        // widget's children.
        auto *outside = new QPushButton(&panel); // not in the layout

        setEnabledLayout(outer, false);
        QVERIFY(!top->isEnabled());
        QVERIFY(!deep->isEnabled());
        QVERIFY(outside->isEnabled());
        setEnabledLayout(outer, true);
        QVERIFY(top->isEnabled());
        QVERIFY(deep->isEnabled());
    }
};

QTEST_MAIN(TestZvLayoutTools)
#include "tst_zvlayouttools.moc"
