/*
 * Checks a list of file names in which each name is filed both in one overall list and in a named
 * group. The overall list follows the order of appending, whereas group names come back sorted;
 * replace() rebuilds the overall list group by group. The two views are stored apart, so removing
 * duplicates from one leaves the other as it was. The last test appends from several threads at
 * once and then counts that nothing was lost or doubled.
 */
#include "filelist/zvfilelist.h"
#include "system/zvtsan.h"

#include <QThread>
#include <QtTest>

class TstZvFileList : public QObject
{
    Q_OBJECT
private slots:
    void groupsAndOrder();
    void replaceOrdersByGroup();
    void removeDuplicates();
    void appendList();
    void clear();
    void concurrentAppends();
};

// Group x is interrupted by b on purpose, so that append order (a, b, c) differs from group order
// (b, a, c). The null group name of b reads back as the empty string.
static void fill(ZvFileList &list)
{
    list.append(QStringLiteral("a"), QStringLiteral("x"));
    list.append(QStringLiteral("b"), QString());
    list.append(QStringLiteral("c"), QStringLiteral("x"));
}

void TstZvFileList::groupsAndOrder()
{
    ZvFileList list;
    QCOMPARE(list.count(), 0);
    QVERIFY(list.groups().isEmpty());
    fill(list);
    QCOMPARE(list.list(), QStringList({ "a", "b", "c" }));
    QCOMPARE(list.groups(), QStringList({ "", "x" }));
    QCOMPARE(list.list("x"), QStringList({ "a", "c" }));
    QCOMPARE(list.list(""), QStringList({ "b" }));
    QCOMPARE(list.count(), 3);
    QVERIFY(list.list("never used").isEmpty());
    QCOMPARE(list.groups(), QStringList({ "", "x" })); // reading creates no group

    // Sorted case-sensitively.
    list.append("d", "B");
    list.append("e", "a");
    QCOMPARE(list.groups(), QStringList({ "", "B", "a", "x" }));
}

void TstZvFileList::replaceOrdersByGroup()
{
    ZvFileList source;
    fill(source);
    ZvFileList copy;
    copy.append("old", "gone");
    // Drops the earlier content, then walks the groups in sorted order: the empty group yields b,
    // then x yields a and c.
    copy.replace(source);
    QCOMPARE(copy.list(), QStringList({ "b", "a", "c" }));
    QCOMPARE(copy.groups(), source.groups());
    QCOMPARE(copy.list("x"), QStringList({ "a", "c" }));
    QCOMPARE(copy.list(""), QStringList({ "b" }));
    QCOMPARE(source.list(), QStringList({ "a", "b", "c" })); // the source is only read
    // Replacing a list with itself must not empty it before it is read.
    copy.replace(copy);
    QCOMPARE(copy.count(), 3);
}

void TstZvFileList::removeDuplicates()
{
    ZvFileList list;
    list.append("a", "x");
    list.append("a", "x");
    list.append("b", "x");
    list.append("a", "y");
    list.append("b", "y");
    list.append("b", "y");
    list.removeDuplicates("x");
    QCOMPARE(list.list("x"), QStringList({ "a", "b" }));
    QCOMPARE(list.list("y"), QStringList({ "a", "b", "b" }));
    // Still a, a, b, a, b, b: only group x was reduced, from three entries to two.
    QCOMPARE(list.count(), 6); // the list of all names keeps its duplicates

    // The null group name stands for the overall list here, not for the group with the empty name;
    // group y keeps its second b.
    list.removeDuplicates(QString());
    QCOMPARE(list.list(), QStringList({ "a", "b" }));
    QCOMPARE(list.list("y"), QStringList({ "a", "b", "b" }));
    // Asking for an unknown group must not create it as a side effect.
    list.removeDuplicates("unknown");
    QVERIFY(!list.groups().contains("unknown"));
}

void TstZvFileList::appendList()
{
    ZvFileList list;
    list.append(QStringList{ "t/0_0.jpg", "t/0_1.jpg" }, "tiles");
    // Appending no names leaves no empty group behind.
    list.append(QStringList{}, "empty");
    QCOMPARE(list.list("tiles"), QStringList({ "t/0_0.jpg", "t/0_1.jpg" }));
    QCOMPARE(list.groups(), QStringList({ "tiles" }));
}

void TstZvFileList::clear()
{
    ZvFileList list;
    fill(list);
    list.clear();
    QCOMPARE(list.count(), 0);
    QVERIFY(list.groups().isEmpty());
    QVERIFY(list.list("x").isEmpty());
}

void TstZvFileList::concurrentAppends()
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 5000;
    ZvFileList list;
    QList<QThread *> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop variable moves on; the list is
        // shared by reference and must outlive all the threads.
        threads.append(QThread::create([&list, t] {
            const QString own = QStringLiteral("thread%1").arg(t);
            for (int i = 0; i < kPerThread; ++i) {
                const QString name = QStringLiteral("%1/%2.jpg").arg(own).arg(i);
                // Odd numbers go to the thread's own group and even ones to the common group, so
                // 2500 of each thread's 5000 names land in either.
                list.append(name, (i % 2) ? own : QStringLiteral("shared"));
            }
            zvTsanRelease(&list); // the wait's hand-over is inside Qt
        }));
    }
    for (QThread *thread : threads)
        thread->start();
    for (QThread *thread : threads) {
        QVERIFY(thread->wait(20000));
        delete thread;
    }
    // Pairs with the release at the end of each thread, on the same address, and so has to come
    // after all the waits.
    zvTsanAcquire(&list);

    QCOMPARE(list.count(), kThreads * kPerThread);
    QStringList all = list.list();
    // All names are distinct, so an unchanged size after this proves that none was stored twice in
    // place of another.
    all.removeDuplicates();
    QCOMPARE(all.size(), kThreads * kPerThread);
    QCOMPARE(list.list("shared").size(), kThreads * kPerThread / 2);
    // Summed over all groups, the entries must match the overall list: 8 * 2500 shared plus 8 *
    // 2500 own = 40000.
    int inGroups = 0;
    for (const QString &group : list.groups())
        inGroups += list.list(group).size();
    QCOMPARE(inGroups, kThreads * kPerThread);
    // Each thread's own group keeps its order.
    for (int t = 0; t < kThreads; ++t) {
        const QStringList own = list.list(QStringLiteral("thread%1").arg(t));
        QCOMPARE(own.size(), kPerThread / 2);
        // An own group holds the odd numbers only, so entry 0 is file 1, entry 1 is file 3, and
        // entry i is file 2 * i + 1.
        for (int i = 0; i < own.size(); ++i)
            QCOMPARE(own.at(i), QStringLiteral("thread%1/%2.jpg").arg(t).arg(2 * i + 1));
    }
}

QTEST_GUILESS_MAIN(TstZvFileList)
#include "tst_zvfilelist.moc"
