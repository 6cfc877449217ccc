// The external and local file tables: each edit carried to the real controller as one undo
// step, the duplicate and name checks, and the file chooser through the modal seam.
#include "tabletestutil.h"

#include "config/klvconfigskinexternalfile.h"
#include "config/klvconfigskinlocalfile.h"
#include "skin/elements/skinelementcode.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinlocalfile.h"
#include "skineditor/tables/externalfilestable.h"
#include "skineditor/tables/localfilestable.h"
#include "support/modalrecorder.h"
#include "widgets/edittablecombobox.h"
#include "widgets/edittablelineedit.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An edit travels from a table signal to a controller slot, into the model, and back through the
// model's changed signal to the table's refresh. Without these connections a click in the table
// would change nothing that the tests look at.
struct ExternalFixture : EditorFixture
{
    ExternalFilesTable *table = new ExternalFilesTable(&model->externalFiles, &window);

    ExternalFixture()
    {
        using Plain = QList<SkinExternalFile *>;
        using Shared = ExternalFilesTable::SharedList;
        using Z = ZvSkinController;
        // Plain is the model's own list of raw pointers and Shared is the list type of a code
        // element. The signals and slots are overloaded on it, so qOverload has to name the exact
        // pair.
        QObject::connect(table, qOverload<SkinExternalFile *, Plain *>(&ExternalFilesTable::signalAddExternalFile),
                         controller, qOverload<SkinExternalFile *, Plain *>(&Z::slotAddExternalFile));
        QObject::connect(table, qOverload<SkinExternalFile *, Shared *>(&ExternalFilesTable::signalAddExternalFile),
                         controller, qOverload<SkinExternalFile *, Shared *>(&Z::slotAddExternalFile));
        QObject::connect(table,
                         qOverload<int, SkinExternalFile *, Plain *>(&ExternalFilesTable::signalModifyExternalFile),
                         controller, qOverload<int, SkinExternalFile *, Plain *>(&Z::slotModifyExternalFile));
        QObject::connect(table,
                         qOverload<int, SkinExternalFile *, Shared *>(&ExternalFilesTable::signalModifyExternalFile),
                         controller, qOverload<int, SkinExternalFile *, Shared *>(&Z::slotModifyExternalFile));
        // Remove and rearrange are wired for the Plain list only. A test that uses them on a code
        // element's list needs further connections here.
        QObject::connect(table, qOverload<SkinExternalFile *, Plain *>(&ExternalFilesTable::signalRemoveExternalFile),
                         controller, qOverload<SkinExternalFile *, Plain *>(&Z::slotRemoveExternalFile));
        QObject::connect(table, qOverload<int, int, Plain *>(&ExternalFilesTable::signalRearrangeExternalFile),
                         controller, qOverload<int, int, Plain *>(&Z::slotRearrangeExternalFile));
        // Lets tests read rowCount and cell values right after an edit without refreshing the
        // table themselves.
        QObject::connect(model.data(), &SkinModel2::changed, table, &ExternalFilesTable::slotUpdateEditTable);
        resizeTable(table, 412);
    }

    // Appends straight to the model's list, so no undo step is pushed and the stack counts in the
    // tests cover only the edits under test. A bare list append emits nothing, hence the explicit
    // table refresh.
    void addFile(SkinExternalFileType type, const QString &url)
    {
        auto *file = new SkinExternalFile();
        file->fileType = type;
        file->url = url;
        model->externalFiles.append(file);
        table->slotUpdateEditTable();
    }

    // Aims at the middle of the right margin, 5 pixels into the band below the last row. The
    // header takes one row height, so with 2 rows y is 3 * rowHeight + 5. The point moves as rows
    // are added and must be computed anew for each click.
    QPoint addButton() const
    {
        return QPoint(table->width() - table->rightMargin / 2, (table->rowCount + 1) * table->rowHeight + 5);
    }

    // Types a URL into row r's cell and finishes with Return.
    void typeUrl(int r, const QString &url)
    {
        // The press opens the editor on the cell, setText replaces its whole text, and Return
        // commits it. Callers show and activate the window first with showActive.
        sendMouseAt(table, QEvent::MouseButtonPress, cellPoint(*table, r, 1));
        table->urlEdit->setText(url);
        QTest::keyClick(table->urlEdit, Qt::Key_Return);
    }

    // Reads the model rather than the table's cells, so a comparison proves that the edit arrived
    // there or was held back.
    QStringList urls() const
    {
        QStringList list;
        for (const SkinExternalFile *file : std::as_const(model->externalFiles))
            list << file->url;
        return list;
    }
};

// Edits a code element's localFiles instead of a list on the model. The table takes its controller
// as a shared pointer, so this fixture creates one of its own on the same model and wires the
// table to that.
struct LocalFixture : EditorFixture
{
    // Members are initialised in declaration order, and the table's initialiser uses both shared
    // and code, so it must stay below them.
    QSharedPointer<ZvSkinController> shared{ new ZvSkinController(model) };
    QSharedPointer<SkinElementCode> code =
        add<SkinElementCode>(model, model->root, QStringLiteral("code")).staticCast<SkinElementCode>();
    LocalFilesTable *table = new LocalFilesTable(shared, &code->localFiles, &window);
    QTemporaryDir folder;

    // Hides the stack of the base fixture. Steps made through this table land on the stack of
    // shared, and checking the other one would miss them.
    QUndoStack *stack() const { return shared->undoStack; }

    LocalFixture()
    {
        using Shared = LocalFilesTable::SharedList;
        using Z = ZvSkinController;
        QObject::connect(table, qOverload<SkinLocalFile *, Shared *>(&LocalFilesTable::signalAddLocalFile),
                         shared.data(), qOverload<SkinLocalFile *, Shared *>(&Z::slotAddLocalFile));
        QObject::connect(table, qOverload<int, SkinLocalFile *, Shared *>(&LocalFilesTable::signalModifyLocalFile),
                         shared.data(), qOverload<int, SkinLocalFile *, Shared *>(&Z::slotModifyLocalFile));
        QObject::connect(table, qOverload<SkinLocalFile *, Shared *>(&LocalFilesTable::signalRemoveLocalFile),
                         shared.data(), qOverload<SkinLocalFile *, Shared *>(&Z::slotRemoveLocalFile));
        QObject::connect(model.data(), &SkinModel2::changed, table, &LocalFilesTable::slotUpdateEditTable);
        resizeTable(table, 300);
        // Gives the chooser a known starting folder, which localChooserAddsFiles compares with the
        // folder it really opened in. The setting outlives the fixture, so each new fixture
        // overwrites it with its own temporary folder.
        QSettings().setValue(QStringLiteral("general/lastpath"), folder.path());
    }

    // Replaces a file of the same name, since WriteOnly truncates, and returns the full path. The
    // bytes are flushed when the QFile closes at the end of the function, so the file is complete
    // for the caller.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    // Gives the names in list order, which the tests rely on to check the order in which chosen
    // files were added.
    QStringList names() const
    {
        QStringList list;
        for (const QSharedPointer<SkinLocalFile> &file : std::as_const(code->localFiles))
            list << file->fileName;
        return list;
    }

    QPoint addButton() const
    {
        return QPoint(table->width() - table->rightMargin / 2, (table->rowCount + 1) * table->rowHeight + 5);
    }
};

// Answers the file chooser with paths (all in one folder), a message box with OK; keeps what
// was shown: "chooser <folder>" and "box <text>".
struct ChooserAnswer
{
    // Filled by the handler through its captured this pointer, so the object must stay alive and
    // in place while the handler is installed.
    QStringList shown;
    // afterChoosing runs once the files are selected but before the dialog reports acceptance. A
    // test can use it to delete a file between the choice and the moment the table reads it.
    explicit ChooserAnswer(const QStringList &paths, const std::function<void()> &afterChoosing = {})
    {
        // paths and afterChoosing are captured by value, so callers may pass temporaries. Each
        // return is cast to int because a lambda without a stated return type must deduce the same
        // type from all its returns.
        ZvModalSeam::setHandler([this, paths, afterChoosing](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                shown << QStringLiteral("box ") + box->windowTitle() + QStringLiteral(": ") + box->text();
                return int(QMessageBox::Ok);
            }
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            // A dialog that is neither a message box nor a file chooser is rejected and leaves no
            // entry in shown.
            if (!chooser)
                return int(QDialog::Rejected);
            // Recorded before setDirectory below, so the entry holds the folder the table chose
            // and not the one this handler moves to.
            shown << QStringLiteral("chooser ") + chooser->windowTitle() + QLatin1Char(' ') +
                         chooser->directory().absolutePath() + QLatin1Char(' ') +
                         QString::number(int(chooser->fileMode()));
            // An empty list of paths plays the user who cancels, after the chooser has been
            // recorded as shown.
            if (paths.isEmpty())
                return int(QDialog::Rejected);
            // Several files go into the chooser as quoted names separated by spaces, for example
            // "c.js" "missing.js" "b.js". The names carry no folder, so the directory has to be
            // set before selectFile.
            QStringList quoted;
            for (const QString &path : paths)
                quoted << QStringLiteral("\"%1\"").arg(QFileInfo(path).fileName());
            chooser->setDirectory(QFileInfo(paths.first()).absolutePath());
            chooser->selectFile(quoted.join(QLatin1Char(' ')));
            if (afterChoosing)
                afterChoosing();
            return int(QDialog::Accepted);
        });
    }
    // Removes the handler, which would otherwise keep a dangling this. It clears whatever handler
    // is installed at that time, so the life of one ChooserAnswer should end before the next is
    // created; the tests use inner blocks for that.
    ~ChooserAnswer() { ZvModalSeam::setHandler({}); }
};

} // namespace

// Every test builds its own fixture, so models, undo stacks and tables are not carried from one
// test to the next.
class TestFileTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initConfigMaps(); }

    void externalAddGivesAnEmptyCssRow()
    {
        ExternalFixture f;
        // The click is passed as a callable together with the number of undo steps it must push
        // and their texts. The edit is in place again when the helper returns, as the row checks
        // that follow need it.
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() { sendMouseAt(f.table, QEvent::MouseButtonPress, f.addButton()); }, 1,
                               { "Add External File" });
        QCOMPARE(f.table->rowCount, 1);
        QCOMPARE(f.table->getValueForRowColumn(0, 0), QStringLiteral("CSS"));
        QCOMPARE(f.table->getValueForRowColumn(0, 1), QString());
        // Adding a row opens neither editor; the new row waits for a click.
        QVERIFY(f.table->urlEdit->isHidden());
        QVERIFY(f.table->fileTypeBox->isHidden());
        sendMouseAt(f.table, QEvent::MouseButtonPress, f.addButton());
        // Two rows without a URL may stand side by side, so the duplicate check does not stop a
        // second add.
        QCOMPARE(f.urls(), QStringList({ "", "" }));
    }

    void externalUrlsAreUnique()
    {
        ExternalFixture f;
        f.addFile(ExternalFileTypeCss, QString());
        f.addFile(ExternalFileTypeCss, QString());
        QVERIFY(showActive(&f.window));
        ModalRecorder boxes;
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.typeUrl(0, QStringLiteral("https://a.example/x.css")); },
                               1, { "Modify External File" });
        // Only row 0 changed, although both rows held the same empty text before.
        QCOMPARE(f.urls(), QStringList({ "https://a.example/x.css", "" }));
        f.typeUrl(1, QStringLiteral("https://a.example/x.css"));
        // The repeated URL brings up exactly one warning, and row 1 keeps its old empty value.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().text, QStringLiteral("Each external file can only appear once in this table."));
        QCOMPARE(boxes.boxes.first().icon, QMessageBox::Warning);
        QCOMPARE(f.urls(), QStringList({ "https://a.example/x.css", "" }));
        // Its own text again is no edit; another letter case is another URL.
        f.typeUrl(0, QStringLiteral("https://a.example/x.css"));
        // Still the single step of the first edit: neither the refused duplicate nor retyping row
        // 0's own URL pushed anything.
        QCOMPARE(f.stack()->count(), 1);
        f.typeUrl(1, QStringLiteral("https://A.example/x.css"));
        QCOMPARE(f.stack()->count(), 2);
        // The count has not moved since the duplicate, so the URL with the capital A went in
        // without a warning.
        QCOMPARE(boxes.boxes.size(), 1);
    }

    void externalTypeBox()
    {
        ExternalFixture f;
        f.addFile(ExternalFileTypeJs, QStringLiteral("a.js"));
        // The spy is in place before the box opens, so the zero count below proves that filling in
        // the current type is not taken for an edit.
        QSignalSpy modified(f.table, qOverload<int, SkinExternalFile *, QList<SkinExternalFile *> *>(
                                         &ExternalFilesTable::signalModifyExternalFile));
        sendMouseAt(f.table, QEvent::MouseButtonPress, cellPoint(*f.table, 0, 0));
        // The window is not shown in this test, and isVisible is false for a child of a hidden
        // window. A false isHidden still tells that the table itself has shown the box.
        QVERIFY(f.table->fileTypeBox->isVisible() || !f.table->fileTypeBox->isHidden());
        QCOMPARE(f.table->fileTypeBox->currentText(), QStringLiteral("JavaScript"));
        QCOMPARE(modified.count(), 0);
        QCOMPARE(f.table->fileTypeBox->itemData(0).toInt(), 1);
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.table->fileTypeBox->setCurrentIndex(0); }, 1,
                               { "Modify External File" });
        QCOMPARE(modified.count(), 1);
        QCOMPARE(int(f.model->externalFiles.first()->fileType), int(ExternalFileTypeCss));
        // The signal carries a whole file record, so a change of type must bring the old URL
        // along.
        QCOMPARE(f.model->externalFiles.first()->url, QStringLiteral("a.js"));
    }

    // Both from and onto are row indexes in a three-row table, and 3 is the band below the last
    // row. Dropping row 0 there or on row 2 gives the same order: b, c, a.
    void externalRowDrag_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("onto");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("first below the last") << 0 << 3 << QStringList({ "b", "c", "a" });
        QTest::newRow("first onto the last") << 0 << 2 << QStringList({ "b", "c", "a" });
        QTest::newRow("last onto the first") << 2 << 0 << QStringList({ "c", "a", "b" });
        QTest::newRow("last below the end") << 2 << 3 << QStringList({ "a", "b", "c" });
    }

    void externalRowDrag()
    {
        QFETCH(int, from);
        QFETCH(int, onto);
        QFETCH(QStringList, order);
        ExternalFixture f;
        for (const char *url : { "a", "b", "c" })
            f.addFile(ExternalFileTypeCss, QString::fromLatin1(url));
        QSignalSpy moved(f.table, qOverload<int, int, QList<SkinExternalFile *> *>(
                                      &ExternalFilesTable::signalRearrangeExternalFile));
        const int rh = f.table->rowHeight;
        checkSkinUndoRoundTrip(
            f.model, f.stack(),
            [&]() {
                // Rows start one row height down because of the header. For a drag from 0 onto 3
                // the press is at rh + 5 and the release at 4 * rh + 5.
                sendMouseAt(f.table, QEvent::MouseButtonPress, QPoint(5, (from + 1) * rh + 5));
                sendMouseAt(f.table, QEvent::MouseMove, QPoint(5, (onto + 1) * rh + 5));
                sendMouseAt(f.table, QEvent::MouseButtonRelease, QPoint(5, (onto + 1) * rh + 5));
            },
            order == QStringList({ "a", "b", "c" }) ? 0 : 1);
        QCOMPARE(f.urls(), order);
        // The drop below the end is brought back into range before it is sent: onto is 3, but the
        // signal carries 2, the last valid index.
        if (from == 0 && onto == 3) {
            QCOMPARE(moved.count(), 1);
            QCOMPARE(moved.first().at(0).toInt(), 0);
            QCOMPARE(moved.first().at(1).toInt(), 2);
        }
    }

    void externalEditorFollowsResize()
    {
        ExternalFixture f;
        f.addFile(ExternalFileTypeCss, QStringLiteral("a"));
        f.addFile(ExternalFileTypeCss, QStringLiteral("b"));
        sendMouseAt(f.table, QEvent::MouseButtonPress, cellPoint(*f.table, 1, 1));
        const QRect before = f.table->urlEdit->geometry();
        // Row 1 starts at two row heights, one for the header and one for row 0.
        QCOMPARE(before.top(), 2 * f.table->rowHeight);
        resizeTable(f.table, 700);
        const QRect after = f.table->urlEdit->geometry();
        QCOMPARE(after.top(), before.top());
        // The URL column begins after the left margin and the type column, so the open editor must
        // follow both its left edge and its width when the table grows from 412 to 700.
        QCOMPARE(after.left(), f.table->leftMargin + f.table->columns.at(0)->width);
        QCOMPARE(after.width(), f.table->columns.at(1)->width);
        QVERIFY(after.width() > before.width());
    }

    void externalCodeElementList()
    {
        ExternalFixture f;
        SkinElementCode code(f.model);
        // Switches the same table to the Shared overloads. The element is not put into the model,
        // so the add can be told apart from one to the model's own list.
        f.table->setList(&code.externalFiles);
        QCOMPARE(f.table->rowCount, 0);
        sendMouseAt(f.table, QEvent::MouseButtonPress, f.addButton());
        QCOMPARE(code.externalFiles.size(), 1);
        QCOMPARE(f.stack()->text(0), QStringLiteral("Add External File"));
        QVERIFY(f.model->externalFiles.isEmpty());
        // A bare nullptr would fit both setList overloads, so the cast picks one. With no list the
        // click on the add button must do nothing, and the stack stays at the one earlier step.
        f.table->setList(static_cast<QList<SkinExternalFile *> *>(nullptr));
        sendMouseAt(f.table, QEvent::MouseButtonPress, f.addButton());
        QCOMPARE(f.stack()->count(), 1);
    }

    void localChooserAddsFiles_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("one") << 1 << "Add Local File";
        QTest::newRow("two") << 2 << "Add Local Files";
    }

    void localChooserAddsFiles()
    {
        QFETCH(int, count);
        QFETCH(QString, undoText);
        LocalFixture f;
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << f.write(QStringLiteral("f%1.js").arg(i), QByteArray("var x = ") + QByteArray::number(i));
        // Built through QDir in the same way as the entry in shown, so both strings have the same
        // form.
        const QString start = QDir(f.folder.path()).absolutePath();
        ChooserAnswer answer(paths);
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() { sendMouseAt(f.table, QEvent::MouseButtonPress, f.addButton()); }, 1,
                               { undoText });
        // The whole list is compared, so this also proves that the chooser opened just once and no
        // message box followed.
        QCOMPARE(answer.shown,
                 QStringList(
                     { QStringLiteral("chooser Choose Files %1 %2").arg(start).arg(int(QFileDialog::ExistingFiles)) }));
        QCOMPARE(f.names(), QStringList({ "f0.js", "f1.js" }).mid(0, count));
        // The contents are read along with the name. With two files the last one holds "var x =
        // 1".
        QCOMPARE(f.code->localFiles.last()->data, QByteArray("var x = ") + QByteArray::number(count - 1));
        QCOMPARE(f.table->rowCount, count);
        QCOMPARE(QSettings().value(QStringLiteral("general/lastpath")).toString(), f.folder.path());
    }

    void localDoubleClickOpensNothing()
    {
        LocalFixture f;
        f.write(QStringLiteral("a.js"), "a");
        {
            // The block ends this answer before the cancelling one below is installed; otherwise
            // its destructor would remove the later handler.
            ChooserAnswer answer({ f.folder.filePath(QStringLiteral("a.js")) });
            sendMouseAt(f.table, QEvent::MouseButtonPress, f.addButton());
        }
        ChooserAnswer none({});
        // Calls the editor hook directly with the row set by hand, so the result does not depend
        // on how the mouse events of a double click are delivered.
        f.table->editRow = 0;
        f.table->openEditor(0);
        QVERIFY(none.shown.isEmpty());
        // Cancelled: nothing.
        sendMouseAt(f.table, QEvent::MouseButtonPress, f.addButton());
        // The chooser did open once for the add button, and cancelling it left the stack at the
        // one step from the first add.
        QCOMPARE(none.shown.size(), 1);
        QCOMPARE(f.stack()->count(), 1);
    }

    void localUnreadableAndRepeatedFilesAreNamed()
    {
        LocalFixture f;
        const QString a = f.write(QStringLiteral("a.js"), "a");
        const QString gone = f.write(QStringLiteral("gone.js"), "g");
        // A folder with a file-like name exists on disk but cannot be opened for reading, which is
        // a different failure from the file that disappears.
        QDir(f.folder.path()).mkdir(QStringLiteral("folder.js"));
        const QString folder = f.folder.filePath(QStringLiteral("folder.js"));
        {
            ChooserAnswer answer({ a });
            sendMouseAt(f.table, QEvent::MouseButtonPress, f.addButton());
        }
        QCOMPARE(f.stack()->count(), 1);

        // Only files that cannot be read, or are listed: no step at all, and one warning.
        {
            // Differs from the listed a.js only in letter case. It has to be reported as a repeat,
            // unlike URLs in the external table, where case makes a difference.
            const QString upper = f.write(QStringLiteral("A.JS"), "A");
            QStringList boxes;
            ZvModalSeam::setHandler([&](QDialog *dialog) {
                auto *chooser = qobject_cast<QFileDialog *>(dialog);
                if (!chooser) {
                    boxes << qobject_cast<QMessageBox *>(dialog)->text();
                    return int(QMessageBox::Ok);
                }
                chooser->setDirectory(f.folder.path());
                chooser->selectFile(QStringLiteral("\"gone.js\" \"folder.js\" \"A.JS\""));
                QFile::remove(gone); // taken away after choosing
                return int(QDialog::Accepted);
            });
            sendMouseAt(f.table, QEvent::MouseButtonPress, f.addButton());
            // The handler captures boxes by reference, so it is taken out before the block ends.
            ZvModalSeam::setHandler({});
            QCOMPARE(f.stack()->count(), 1);
            // Three files fail for different reasons, yet they share one message that names them
            // all.
            QCOMPARE(boxes.size(), 1);
            const QString text = boxes.first();
            QVERIFY2(text.contains(gone) && text.contains(folder) && text.contains(QStringLiteral("A.JS")),
                     qPrintable(text));
            Q_UNUSED(upper)
        }

        // Three chosen, one unreadable: two added in the dialog's order, one step.
        const QString b = f.write(QStringLiteral("b.js"), "b");
        const QString c = f.write(QStringLiteral("c.js"), "c");
        const QString missing = f.write(QStringLiteral("missing.js"), "m");
        ChooserAnswer answer({ c, missing, b }, [&]() { QFile::remove(missing); });
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() { sendMouseAt(f.table, QEvent::MouseButtonPress, f.addButton()); }, 1,
                               { "Add Local Files" });
        // c.js comes before b.js because the order of choice counts, not the alphabet. The missing
        // file leaves no gap.
        QCOMPARE(f.names(), QStringList({ "a.js", "c.js", "b.js" }));
        QCOMPARE(answer.shown.size(), 2);
        QVERIFY(answer.shown.last().contains(QStringLiteral("missing.js")));
    }

    // A row edit keeps the keys of a newer writer and a member that could not be read.
    void editsKeepWhatTheReaderDoesNotKnow()
    {
        QDomDocument file;
        // The async and mime keys are the ones followed through an edit and a save below.
        file.setContent(QStringLiteral("<skin><externalfile><filetype>js</filetype><url>a.js</url><async>1</async>"
                                       "</externalfile><localfile><filename>a.js</filename>"
                                       "<binfilename>dmFyIGE7</binfilename><mime>text/javascript</mime></localfile>"
                                       "</skin>"));
        ExternalFixture external;
        KlvConfigSkinExternalFile link(file.documentElement().firstChildElement(QStringLiteral("externalfile")));
        auto *stored = new SkinExternalFile();
        stored->load(&link, true);
        external.model->externalFiles.append(stored);
        external.table->slotUpdateEditTable();
        QVERIFY(showActive(&external.window));
        external.typeUrl(0, QStringLiteral("b.js"));
        QCOMPARE(external.urls(), QStringList({ "b.js" }));
        // Saving goes into a new, empty element, so the async value read back can only come from
        // the record and not from the element it was loaded from.
        QDomElement written = file.createElement(QStringLiteral("externalfile"));
        KlvConfigSkinExternalFile linkOut(written);
        external.model->externalFiles.first()->save(&linkOut);
        QCOMPARE(linkOut.readValueString("async", QString()), QStringLiteral("1"));

        LocalFixture local;
        KlvConfigSkinLocalFile carried(file.documentElement().firstChildElement(QStringLiteral("localfile")));
        QSharedPointer<SkinLocalFile> record(new SkinLocalFile());
        record->load(&carried, nullptr, true);
        // Set by hand after loading to put the record into the unread state. The rename must carry
        // these bytes over next to the normal data.
        record->unreadData.stored = "stored bytes";
        record->unreadData.asStored = true;
        local.code->localFiles.append(record);
        local.table->slotUpdateEditTable();
        QVERIFY(showActive(&local.window));
        sendMouseAt(local.table, QEvent::MouseButtonPress, cellPoint(*local.table, 0, 0));
        local.table->fileEdit->setText(QStringLiteral("b.js"));
        QTest::keyClick(local.table->fileEdit, Qt::Key_Return);
        QCOMPARE(local.names(), QStringList({ "b.js" }));
        const QSharedPointer<SkinLocalFile> renamed = local.code->localFiles.first();
        QCOMPARE(renamed->data, QByteArray("var a;"));
        QCOMPARE(renamed->unreadData.stored, QByteArray("stored bytes"));
        written = file.createElement(QStringLiteral("localfile"));
        KlvConfigSkinLocalFile fileOut(written);
        renamed->save(&fileOut, nullptr);
        QCOMPARE(fileOut.readValueString("mime", QString()), QStringLiteral("text/javascript"));
    }

    // The taken column says whether the table accepts the new name. Names that are empty, hold a
    // separator or NUL, or consist of dots alone are refused.
    void localRename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("plain") << "renamed.js" << true;
        QTest::newRow("same name") << "a.js" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("up and out") << "../../x" << false;
        QTest::newRow("absolute") << "/abs/x" << false;
        QTest::newRow("folder") << "sub/x.js" << false;
        QTest::newRow("backslash") << "sub\\x.js" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        // Joined from pieces because a plain C string literal would end at the NUL when turned
        // into a QString.
        QTest::newRow("nul") << QStringLiteral("x") + QChar(0) + QStringLiteral(".js") << false;
        QTest::newRow("other letter case of another") << "B.JS" << false;
        // Matches only its own row when case is ignored, so it counts as a real rename, whereas
        // B.JS clashes with the other row.
        QTest::newRow("own name in capitals") << "A.js" << true;
    }

    void localRename()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        LocalFixture f;
        // The second file is there for the B.JS case to collide with. Both go in directly, so the
        // stack starts empty.
        for (const char *file : { "a.js", "b.js" }) {
            QSharedPointer<SkinLocalFile> record(new SkinLocalFile());
            record->fileName = QString::fromLatin1(file);
            record->data = QByteArray("contents of ") + file;
            f.code->localFiles.append(record);
        }
        f.table->slotUpdateEditTable();
        QVERIFY(showActive(&f.window));
        ModalRecorder boxes;
        sendMouseAt(f.table, QEvent::MouseButtonPress, cellPoint(*f.table, 0, 0));
        QCOMPARE(f.table->fileEdit->text(), QStringLiteral("a.js"));
        f.table->fileEdit->setText(name);
        checkSkinUndoRoundTrip(
            f.model, f.stack(), [&]() { QTest::keyClick(f.table->fileEdit, Qt::Key_Return); }, taken ? 1 : 0,
            taken ? QStringList({ "Modify Local File" }) : QStringList());
        QCOMPARE(f.names(), QStringList({ taken ? name : QStringLiteral("a.js"), QStringLiteral("b.js") }));
        QCOMPARE(f.code->localFiles.first()->data, QByteArray("contents of a.js"));
        // The condition groups as (taken or unchanged) ? 0 : 1. So "renamed.js" and "a.js" show no
        // box, while ".." shows one: leaving the name as it was is silent, a refused name is not.
        QCOMPARE(boxes.boxes.size(), taken || name == QLatin1String("a.js") ? 0 : 1);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file,
// and its generated code must see that definition.
QTEST_MAIN(TestFileTables)
#include "tst_filetables.moc"
