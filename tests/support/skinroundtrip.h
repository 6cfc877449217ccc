#pragma once

#include "media/zip/zipfile.h"
#include "skin/model/skinmodel2.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <functional>

// The archive members of the document as the skin writer saves them, read back through the
// archive reader: name to bytes. An empty map when the save or the read fails.
inline QMap<QString, QByteArray> savedSkinMembers(const QSharedPointer<SkinModel2> &model)
{
    QMap<QString, QByteArray> members;
    QTemporaryDir dir;
    if (!dir.isValid())
        return members;
    const QString path = dir.filePath(QStringLiteral("roundtrip.zvsk"));
    if (!model->save(path, false))
        return members;
    ZipFile archive;
    if (archive.load(path) != 0)
        return members;
    for (int i = 0; i < archive.entryCount(); ++i)
        members.insert(archive.entries().at(i).fileName, archive.fileData(i));
    return members;
}

// Names the members that differ between two saves, for failure messages.
inline QString differingSkinMembers(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b)
{
    QStringList names;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.value(it.key()) != it.value())
            names << it.key();
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            names << it.key();
    return names.join(QStringLiteral(", "));
}

// The undo round trip every skin edit must pass: push() adds expectedEntries entries to the
// stack (their texts, newest last, when expectedTexts is given); each undo gives back the saved
// skin before the push byte for byte, each redo the one after it, twice over. Checks with
// QTest macros: callers stop when QTest::currentTestFailed().
inline void checkSkinUndoRoundTrip(const QSharedPointer<SkinModel2> &model, QUndoStack *stack,
                                   const std::function<void()> &push, int expectedEntries = 1,
                                   const QStringList &expectedTexts = QStringList())
{
    const int before = stack->index();
    const QMap<QString, QByteArray> original = savedSkinMembers(model);
    QVERIFY2(!original.isEmpty(), "the skin before the push could not be saved and read back");

    push();
    QCOMPARE(stack->index() - before, expectedEntries);
    for (int i = 0; i < expectedTexts.size(); ++i)
        QCOMPARE(stack->text(before + i), expectedTexts.at(i));
    const QMap<QString, QByteArray> pushed = savedSkinMembers(model);
    QVERIFY(!pushed.isEmpty());

    for (int round = 0; round < 2; ++round) {
        stack->setIndex(before);
        const QMap<QString, QByteArray> undone = savedSkinMembers(model);
        QVERIFY2(undone == original,
                 qPrintable(
                     QStringLiteral("undo %1 changed: %2").arg(round + 1).arg(differingSkinMembers(original, undone))));
        stack->setIndex(before + expectedEntries);
        const QMap<QString, QByteArray> redone = savedSkinMembers(model);
        QVERIFY2(
            redone == pushed,
            qPrintable(QStringLiteral("redo %1 changed: %2").arg(round + 1).arg(differingSkinMembers(pushed, redone))));
    }
}
