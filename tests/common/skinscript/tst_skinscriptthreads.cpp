// Two generators on two threads over two copies of one skin write the same script.
#include "support/skinscriptfixtures.h"

#include <QtTest>

#include <thread>

namespace {

QSharedPointer<Skin> copyOf(const QSharedPointer<Skin> &skin)
{
    QSharedPointer<Skin> copy(new Skin());
    copy->selfRef = copy;
    copy->clear();
    copy->clone(skin.data());
    copy->fileName = skin->fileName;
    return copy;
}

// The script with its date line masked.
QStringList run(const QSharedPointer<Skin> &skin)
{
    QStringList lines = generateScript(skin);
    if (lines.size() > 3)
        lines[3] = QStringLiteral("// Generated <date>");
    return lines;
}

} // namespace

class TestSkinScriptThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void identicalScripts()
    {
        for (quint32 seed : { 1u, 7u, 42u }) {
            const QSharedPointer<Skin> original = randomSkin(seed, 60);
            // Copies are made on this thread; each worker owns its copy.
            const QSharedPointer<Skin> first = copyOf(original);
            const QSharedPointer<Skin> second = copyOf(original);
            QStringList a, b;
            // std::thread: its join is a synchronisation that ThreadSanitizer sees.
            std::thread one([&] { a = run(first); });
            std::thread two([&] { b = run(second); });
            one.join();
            two.join();
            QVERIFY(!a.isEmpty());
            QCOMPARE(a, b);
            QCOMPARE(a, run(copyOf(original)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSkinScriptThreads)
#include "tst_skinscriptthreads.moc"
