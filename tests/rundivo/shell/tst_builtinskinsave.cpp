// The built-in Standard skin as a newcomer meets it: installed at the start, opened in the skin
// editor, changed and saved with Save. The copy stays as shipped; the editor says so and saves
// under a free name, and a later start keeps that skin.

#include "support/apptesting.h"
#include "support/seamtesting.h"

#include "app/gui/zvapplication.h"
#include "shell/rundivoapplication.h"
#include "skin/model/skinmodel2.h"
#include "skin/skin.h"
#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/window/dialogskin2.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the name the chooser proposes, or picks the given one; records what was proposed.
Seam::Answer saveAs(QStringList *proposed, const QString &pick = QString())
{
    return [proposed, pick](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        if (!chooser)
            return int(QDialog::Rejected);
        *proposed << chooser->selectedFiles().value(0);
        if (!pick.isEmpty())
            chooser->selectFile(pick);
        return int(QDialog::Accepted);
    };
}

std::unique_ptr<DialogSkin2> editorOn(const QString &path)
{
    auto editor = std::make_unique<DialogSkin2>(nullptr, QSharedPointer<ZvProject>(), true, false);
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!editor->loadFile(path, QString(), false))
        return nullptr;
    return editor;
}

const QString told = QStringLiteral("Save Skin|Standard is a built-in skin: save a copy under another name");

} // namespace

class TestBuiltInSkinSave : public QObject
{
    Q_OBJECT

private slots:
    void saveGoesToACopy();
    void builtInNameChosenAgain();

private:
    QString folder() const { return Skin::defaultSkinDirectory(false).absolutePath(); }
    QString standard() const { return Skin::defaultSkinDirectory(false).filePath(QStringLiteral("Standard.zvsk")); }
};

void TestBuiltInSkinSave::saveGoesToACopy()
{
    const QByteArray shipped = bytes(QStringLiteral(":/resources/skins/Standard.zvsk"));
    QVERIFY(!shipped.isEmpty());
    QCOMPARE(bytes(standard()), shipped);
    // The installed copy is read-only, as shipped.
    QVERIFY(!(QFileInfo(standard()).permissions() & QFile::WriteOwner));

    std::unique_ptr<DialogSkin2> editor = editorOn(standard());
    QVERIFY(editor);
    const int width = editor->model->windowWidth() + 17;
    editor->controller->slotModifySkinSettings(width, SkinPropertyCodes::CanvasWidth);
    QVERIFY(!editor->undoStack->isClean());
    Seam seam;
    QStringList proposed;
    seam.answers << Seam::button(QMessageBox::Ok) << saveAs(&proposed);
    editor->saveAction->trigger();
    QCOMPARE(seam.seen, QStringList({ told, QStringLiteral("Save Skin") }));
    const QString copy = QDir(folder()).filePath(QStringLiteral("Standard 2.zvsk"));
    QCOMPARE(proposed, QStringList{ copy });
    QCOMPARE(editor->fileName, copy);
    QVERIFY(editor->undoStack->isClean());
    QVERIFY(editor->windowTitle().startsWith(QStringLiteral("Standard 2.zvsk")));
    QCOMPARE(bytes(standard()), shipped);
    editor.reset();

    // A later start, also of a new build, copies the built-in skins again: the saved copy stays
    // as it was saved, and so does the built-in one.
    QSettings().remove(QStringLiteral("install/version"));
    qobject_cast<RundivoApplication *>(zvApp)->installSkinsTemplates();
    QCOMPARE(bytes(standard()), shipped);
    std::unique_ptr<DialogSkin2> reopened = editorOn(copy);
    QVERIFY(reopened);
    QCOMPARE(reopened->model->windowWidth(), width);

    // The next free name is offered once that one is taken.
    std::unique_ptr<DialogSkin2> again = editorOn(standard());
    QVERIFY(again);
    again->controller->slotModifySkinSettings(width + 1, SkinPropertyCodes::CanvasWidth);
    seam.seen.clear();
    proposed.clear();
    seam.answers << Seam::button(QMessageBox::Ok) << saveAs(&proposed);
    QVERIFY(again->saveFile());
    QCOMPARE(proposed, QStringList{ QDir(folder()).filePath(QStringLiteral("Standard 3.zvsk")) });
}

// Save As onto the built-in skin is refused the same way, and the user can still cancel: nothing
// is written and the edit stays unsaved.
void TestBuiltInSkinSave::builtInNameChosenAgain()
{
    const QByteArray before = bytes(standard());
    std::unique_ptr<DialogSkin2> editor = editorOn(standard());
    QVERIFY(editor);
    editor->controller->slotModifySkinSettings(editor->model->windowWidth() + 5, SkinPropertyCodes::CanvasWidth);
    Seam seam;
    QStringList proposed;
    seam.answers << saveAs(&proposed, standard()) << Seam::button(QMessageBox::Ok)
                 << [](QDialog *) { return int(QDialog::Rejected); };
    QCOMPARE(editor->saveAsFile(), 1);
    QCOMPARE(seam.seen, QStringList({ QStringLiteral("Save Skin"), told, QStringLiteral("Save Skin") }));
    QCOMPARE(bytes(standard()), before);
    QVERIFY(!editor->undoStack->isClean());
    QCOMPARE(editor->fileName, standard());
}

int main(int argc, char **argv)
{
    // A home of its own, so that every resource is copied.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    TestSettingsScope scope;
    RundivoApplication application(argc, argv);
    zvApp = &application;
    TestBuiltInSkinSave test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_builtinskinsave.moc"
