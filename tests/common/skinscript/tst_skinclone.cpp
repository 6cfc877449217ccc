// Skin::clone copies the document in memory. The copy must be what a save and load gave before:
// the same saved file byte for byte, the same generated output, and nothing shared with the
// original that an edit of either could reach.
#include "support/skinscriptfixtures.h"

#include "media/zip/zipfile.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinsound.h"

#include <QBuffer>
#include <QDirIterator>
#include <QtTest>

namespace {

// Both copy helpers start from this blank skin, so the two kinds of copy differ only in how the
// content gets in. selfRef is set from the owning pointer before clear() runs.
QSharedPointer<Skin> emptySkin()
{
    QSharedPointer<Skin> skin(new Skin());
    skin->selfRef = skin;
    skin->clear();
    return skin;
}

// Copies in memory through clone(), which takes the source as a raw pointer and takes no ownership
// here. The file name is assigned afterwards, as in copyThroughFile, so a different name can't
// account for a difference between the two.
QSharedPointer<Skin> structuralCopy(const QSharedPointer<Skin> &skin)
{
    QSharedPointer<Skin> copy = emptySkin();
    copy->clone(skin.data());
    copy->fileName = skin->fileName;
    return copy;
}

// The copy as clone made it before: through the file form.
QSharedPointer<Skin> copyThroughFile(const QSharedPointer<Skin> &skin)
{
    QSharedPointer<Skin> copy = emptySkin();
    // One archive serves both directions: xmlString() puts the media members into it and loadXml()
    // reads them back out. It must therefore outlive both calls, and the XML must be written
    // first.
    ZipFile archive;
    const QByteArray xml = skin->xmlString(&archive);
    copy->loadXml(xml, &archive);
    copy->fileName = skin->fileName;
    return copy;
}

// "skin.xml" and every media member of the saved skin.
QMap<QString, QByteArray> savedForm(const QSharedPointer<Skin> &skin)
{
    ZipFile archive;
    QMap<QString, QByteArray> members;
    // This has to come before the loop, because writing the XML is what fills the archive. The map
    // sorts by name, so two saved forms compare equal whatever order their members were written
    // in.
    members.insert(QStringLiteral("skin.xml"), skin->xmlString(&archive));
    for (int i = 0; i < archive.entryCount(); ++i)
        members.insert(archive.entries().at(i).fileName, archive.fileData(i));
    return members;
}

QImage photo(quint32 seed)
{
    QImage image = noiseImage(40, 30, seed);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The buffer writes straight into the array that is returned. The result of save() isn't looked
// at, so a format that Qt has no writer for gives an empty array.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Every kind of record a skin holds beside its elements, pictures kept raw and decoded only,
// records the file leaves out, and a group of colours no element uses any more.
QSharedPointer<Skin> recordsSkin()
{
    QSharedPointer<Skin> skin = basicSkin();
    skin->language = QStringLiteral("de");
    skin->skinNotes = hostileText(QStringLiteral("notes"));
    skin->grid = 7;
    skin->setWindowSize(1024, 700);
    skin->marginTop = 3;
    skin->marginRight = 4;

    auto image = addNew<SkinElementImage>(skin, skin->root, QStringLiteral("photo"));
    // addNew hands back the base element type, hence the cast. first() needs a list that isn't
    // empty, so a new image element must already own one picture slot.
    static_cast<SkinElementImage *>(image.data())
        ->images.first()
        ->setRawImage(encoded(photo(1), "JPG"), QStringLiteral("photo.jpg"));
    static_cast<SkinElementImage *>(image.data())->images.first()->sourceFile = QStringLiteral("/pics/photo.jpg");
    auto button = addNew<SkinElementButton>(skin, skin->root, QStringLiteral("button"));
    auto *b = static_cast<SkinElementButton *>(button.data());
    // The three button pictures alternate on purpose between the two forms: 0 and 2 are given as
    // decoded images, 1 as encoded PNG bytes with a file name. A clone that carried only one of
    // the forms would lose pictures here.
    b->images[0]->setImage(photo(2));
    b->images[1]->setRawImage(encoded(photo(3), "PNG"), QStringLiteral("over.png"));
    b->images[2]->setImage(photo(4));
    b->noTranslation = true;

    auto code = addNew<SkinElementCode>(skin, skin->root, QStringLiteral("_pre_code"));
    auto *c = static_cast<SkinElementCode *>(code.data());
    c->code = QStringLiteral("/*! <style>.a{color:red}</style> */\nvar x = 1;");
    QSharedPointer<SkinExternalFile> script(new SkinExternalFile);
    script->fileType = ExternalFileTypeJs;
    script->url = QStringLiteral("https://example.org/a.js");
    c->externalFiles << script;
    QSharedPointer<SkinLocalFile> local(new SkinLocalFile);
    local->fileName = QStringLiteral("data.json");
    local->data = "{\"a\":1}";
    c->localFiles << local;

    auto text = addNew<SkinElementText>(skin, skin->root, QStringLiteral("label2"));
    text->keyText = QStringLiteral(" ");
    text->keyCode = 32;
    // Records that the file drops or reads back otherwise.
    addSkinAction(text, ActionSourceNone, ActionTypeShow, QStringLiteral("photo"));
    // The reverse of the action above: this one has a source but no type.
    addSkinAction(text, ActionSourceClick, ActionTypeNone, QStringLiteral("photo"));
    QSharedPointer<SkinElementModifier> none(new SkinElementModifier(text));
    text->modifiers << none;
    QSharedPointer<SkinElementModifier> pan(new SkinElementModifier(text));
    pan->type = SkinElementModifierType(1);
    pan->source = SkinElementModifierSource(1);
    // 0.25 and -3.5 are both exact in binary floating point, so writing them as text and reading
    // them back brings in no rounding difference.
    pan->factor = 0.25f;
    pan->offset = -3.5f;
    text->modifiers << pan;

    auto *sound = new SkinSound(skin);
    sound->id = QStringLiteral("snd");
    sound->level = 0.5f;
    sound->loop = 0;
    sound->frame = 250;
    // 21 is the length of the text without its terminating zero.
    sound->data = QByteArray("ID3 not really an mp3", 21);
    skin->sounds << sound;
    // The skin's own lists take raw pointers, where the element's lists above take shared ones.
    // Copying such a list alone would leave both skins pointing at the same records, so a clone
    // has to create new ones.
    auto *external = new SkinExternalFile;
    external->url = QStringLiteral("style.css");
    skin->externalFiles << external;
    auto *file = new SkinLocalFile;
    file->fileName = QStringLiteral("font.woff");
    file->data = QByteArray(300, 'f');
    skin->localFiles << file;
    auto *used = new SkinExternalizedColor;
    used->title = QStringLiteral("Accent");
    used->withAlpha = true;
    // The second sub-colour names "label2", the id of the text element added above, which keeps
    // this group in use. The first has an empty element list.
    used->subColors << new SkinSubColor(QColor(10, 20, 30, 40), qMakePair(ColorCategoryMaster, QStringList()))
                    << new SkinSubColor(Qt::red, qMakePair(ColorCategoryTextText, QStringList{ "label2" }));
    skin->externalizedColors << used;
    auto *unused = new SkinExternalizedColor;
    unused->title = QStringLiteral("Gone");
    // The only element named here is "nobody", so the group counts as unused. linksStayInTheCopy
    // relies on that when it expects a single colour group in the copy.
    unused->subColors << new SkinSubColor(Qt::blue, qMakePair(ColorCategoryTextText, QStringList{ "nobody" }));
    skin->externalizedColors << unused;

    // Collects the root and everything below it with an explicit stack instead of recursion.
    // takeLast() makes the walk depth first, with the last child visited before the first.
    QList<QSharedPointer<SkinElement>> all;
    QList<QSharedPointer<SkinElement>> stack{ skin->root };
    while (!stack.isEmpty()) {
        const QSharedPointer<SkinElement> e = stack.takeLast();
        all << e;
        stack << e->children;
    }
    // Has to run after the walk, since it works on the elements collected there, and after the
    // elements above were added, or they would be missing from the list.
    randomLogic(99, skin, all);
    return skin;
}

// A tree deeper than any stack would take by recursion.
QSharedPointer<Skin> deepSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> parent = skin->root;
    // Each new container becomes the parent of the next, so the result is a single chain, "d0" to
    // "d2999", and not 3000 siblings.
    for (int i = 0; i < 3000; ++i)
        parent = addNew<SkinElementContainer>(skin, parent, QStringLiteral("d%1").arg(i));
    return skin;
}

// The first line where two texts differ, for failure messages.
QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> left = a.split('\n');
    const QList<QByteArray> right = b.split('\n');
    for (int i = 0; i < qMax(left.size(), right.size()); ++i) {
        if (left.value(i) != right.value(i))
            return QStringLiteral("line %1: '%2' against '%3'")
                .arg(i + 1)
                .arg(QString::fromUtf8(left.value(i)), QString::fromUtf8(right.value(i)));
    }
    // Also reached when the texts differ only by empty lines at the end, as "a" and "a\n" do. The
    // callers compare the bytes themselves and use this only for the message.
    return QString();
}

using SkinMaker = std::function<QSharedPointer<Skin>()>;

} // namespace

// Lets QTest::addColumn and QFETCH carry the function type. The macro specialises a Qt template,
// so it must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SkinMaker)

class TestSkinClone : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    // Shared rows for the two comparison tests, whose own _data slots call this. Qt Test doesn't
    // run a slot ending in _data as a test. The rows hold functions and not skins, so each test
    // builds a fresh skin per row.
    void fixtures_data()
    {
        QTest::addColumn<SkinMaker>("make");
        QTest::newRow("basic") << SkinMaker(basicSkin);
        QTest::newRow("hostile") << SkinMaker(hostileSkin);
        // savedFormIdentical looks for this row by its name, "records", to choose what it expects.
        // Renaming it here alone would change that choice.
        QTest::newRow("records") << SkinMaker(recordsSkin);
        // The lambda captures the seed by value because it is called long after the loop has
        // ended. The seed is also in the row name, so a failing skin can be built again.
        for (quint32 seed : { 1u, 7u, 42u, 2026u, 31337u })
            QTest::newRow(qPrintable(QStringLiteral("random %1").arg(seed)))
                << SkinMaker([seed] { return randomSkin(seed, 150); });
    }

    // The copy saves to the same bytes as the original, media members included. The records
    // fixture holds what only old files give (an action without source), which the reader
    // completes: there the copy saves as the original's file read back does.
    void savedFormIdentical_data() { fixtures_data(); }
    void savedFormIdentical()
    {
        QFETCH(SkinMaker, make);
        const QSharedPointer<Skin> skin = make();
        const QMap<QString, QByteArray> original = savedForm(skin);
        const QMap<QString, QByteArray> throughFile = savedForm(copyThroughFile(skin));
        const QSharedPointer<Skin> copy = structuralCopy(skin);
        QCOMPARE(copy->version, 5);
        const QMap<QString, QByteArray> copied = savedForm(copy);
        // Wrapping the tag in a QByteArray compares the text; two plain char pointers would
        // compare addresses. Both branches are maps of the same type, so the reference binds to
        // one of them without a copy.
        const QMap<QString, QByteArray> &expected =
            QByteArray(QTest::currentDataTag()) == "records" ? throughFile : original;
        // The loop below walks only the expected members, so an extra member in the copy would go
        // unnoticed without this check.
        QCOMPARE(copied.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(copied.value(it.key()) == it.value(),
                     qPrintable(it.key() + QLatin1Char(' ') + firstDifference(copied.value(it.key()), it.value())));
        // For rows other than "records" this shows that a save and load changes nothing in the
        // saved form. For "records" it compares the map with itself and always holds.
        QCOMPARE(throughFile, expected);
        // And a copy of the copy.
        QCOMPARE(savedForm(structuralCopy(copy)), expected);
    }

    // The output written from the copy (script and pictures) equals the one written from a copy
    // made through the file, as the preview made it before.
    void generatedOutputIdentical_data() { fixtures_data(); }
    void generatedOutputIdentical()
    {
        QFETCH(SkinMaker, make);
        const QSharedPointer<Skin> skin = make();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Writes one copy into its own subfolder and returns the files by path relative to that
        // folder, so the keys of the two runs can match. A failed write returns an empty map,
        // spelled out in full because both return statements must deduce the same type.
        const auto write = [&dir](const QSharedPointer<Skin> &copy, const QString &name) {
            JavaScriptSkin generator(copy, QStringLiteral("images"), true);
            generator.svgToPng = false;
            QStringList lines;
            if (!writeSkinScript(generator, dir.filePath(name), QStringLiteral("skin.js"), &lines))
                return QMap<QString, QByteArray>();
            QMap<QString, QByteArray> files;
            QDirIterator it(dir.filePath(name), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                QByteArray bytes = file.readAll();
                // The fourth line of the script, index 3, is replaced by fixed text because it
                // carries the time of generation, which can differ between the two runs. A script
                // of three lines or fewer is left as it is.
                if (path.endsWith(QLatin1String("skin.js"))) {
                    QList<QByteArray> split = bytes.split('\n');
                    if (split.size() > 3)
                        split[3] = "// Generated <date>";
                    bytes = split.join('\n');
                }
                files.insert(QDir(dir.filePath(name)).relativeFilePath(path), bytes);
            }
            return files;
        };
        const QMap<QString, QByteArray> before = write(copyThroughFile(skin), QStringLiteral("file"));
        const QMap<QString, QByteArray> after = write(structuralCopy(skin), QStringLiteral("memory"));
        // Without this, two failed writes would give two empty maps and pass as equal.
        QVERIFY(before.contains(QStringLiteral("skin.js")));
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(it.key() + QLatin1Char(' ') + firstDifference(after.value(it.key()), it.value())));
    }

    // Every back link of the copy leads into the copy, so the original can change or go away.
    void linksStayInTheCopy()
    {
        QSharedPointer<Skin> skin = recordsSkin();
        // Taken before any edit, as the reference that the original must still match at the end.
        const QMap<QString, QByteArray> original = savedForm(skin);
        const QSharedPointer<Skin> copy = structuralCopy(skin);
        QList<QSharedPointer<SkinElement>> stack{ copy->root };
        int elements = 0;
        while (!stack.isEmpty()) {
            const QSharedPointer<SkinElement> e = stack.takeLast();
            ++elements;
            // The element's links to its skin and to itself are weak, so each is turned into a
            // strong pointer for the comparison. One still leading to the original would compare
            // unequal even where the content is the same.
            QCOMPARE(e->skin.toStrongRef(), copy);
            QCOMPARE(e->self.toStrongRef(), e);
            QCOMPARE(copy->getSkinElementSPtr(e.data()), e);
            for (const QSharedPointer<SkinElement> &child : qAsConst(e->children)) {
                QCOMPARE(child->parent.toStrongRef(), e);
                stack << child;
            }
            for (const QSharedPointer<SkinElementAction> &action : qAsConst(e->actions)) {
                QCOMPARE(action->element.toStrongRef(), e);
                for (const auto &filter : qAsConst(action->filterExpressions)) {
                    // ownerList is the address of the list that holds the filter. A filter
                    // duplicated with its fields as they were would still point to the list in the
                    // original action.
                    QCOMPARE(filter->ownerList, &action->filterExpressions);
                    QCOMPARE(filter->element.toStrongRef(), e);
                }
            }
            for (const QSharedPointer<SkinElementModifier> &modifier : qAsConst(e->modifiers))
                QCOMPARE(modifier->element.toStrongRef(), e);
            for (const QSharedPointer<SkinElementLogicBlock> &block : qAsConst(e->logicBlocks)) {
                QCOMPARE(block->element.toStrongRef(), e);
                for (const auto &expression : qAsConst(block->expressions))
                    QCOMPARE(expression->ownerBlock, block.data());
            }
        }
        // Shows that the walk reached the whole tree, so the link checks above weren't passed by
        // skipping elements. Both numbers include the root.
        QCOMPARE(elements, skin->count());
        for (SkinVariable *variable : qAsConst(copy->variables)) {
            // A variable may have no logic block. Where it has one, the block must point back to
            // the copied variable.
            if (variable->logicBlock) {
                QCOMPARE(variable->logicBlock->variable, variable);
                for (const auto &expression : qAsConst(variable->logicBlock->expressions))
                    QCOMPARE(expression->ownerBlock, variable->logicBlock.data());
            }
        }
        for (SkinSound *sound : qAsConst(copy->sounds))
            QCOMPARE(sound->skin.toStrongRef(), copy);
        // The unused colour group is not written, so it is not copied.
        QCOMPARE(copy->externalizedColors.size(), 1);

        // Edits of the copy, down to a condition and a picture, leave the original alone.
        for (QSharedPointer<SkinElement> e = copy->root; e; e = e->children.value(0)) {
            // The loop goes down through first children only and ends when value(0) returns a null
            // pointer at a leaf. The elements on that path are renamed, so the search for "photo"
            // below needs that element to lie off it.
            e->id += QStringLiteral("!");
            for (const auto &block : qAsConst(e->logicBlocks))
                for (const auto &expression : qAsConst(block->expressions))
                    for (const auto &condition : qAsConst(expression->conditions))
                        condition->compareValue = QStringLiteral("changed");
        }
        // Both a failed search and a wrong type give null here, and the check that follows stops
        // the test before the pointer is used.
        auto *photo = dynamic_cast<SkinElementImage *>(copy->root->findElement(QStringLiteral("photo"), false).data());
        QVERIFY(photo);
        photo->images.first()->setImage(QImage(5, 5, QImage::Format_ARGB32));
        copy->variables.first()->name = QStringLiteral("renamed");
        copy->sounds.first()->data = "other";
        copy->externalizedColors.first()->subColors.first()->first = Qt::green;
        const QMap<QString, QByteArray> edited = savedForm(copy);
        // If the edits didn't show in the copy's own saved form, the next comparison would prove
        // nothing.
        QVERIFY(edited != original);
        QCOMPARE(savedForm(skin), original);

        // The copy outlives its original.
        skin.reset();
        // A link still leading into the original would now be stale, so saving again must give the
        // same bytes as before the reset.
        QCOMPARE(savedForm(copy), edited);
    }

    // Element kinds the file cannot hold are left out with their subtrees, as the reader does.
    void unknownKindsLeftOut()
    {
        // The original has four elements: the root, "plain" with a text under it, and "kept".
        // Leaving out "plain" also takes away its text, although a text alone could be saved, so
        // two remain.
        QSharedPointer<Skin> skin = newSkin();
        auto plain = addNew<SkinElement>(skin, skin->root, QStringLiteral("plain"));
        addNew<SkinElementText>(skin, plain, QStringLiteral("under plain"));
        addNew<SkinElementText>(skin, skin->root, QStringLiteral("kept"));
        const QSharedPointer<Skin> copy = structuralCopy(skin);
        QCOMPARE(copy->count(), copyThroughFile(skin)->count());
        QCOMPARE(copy->count(), 2);
    }

    // Clone, count and save must all cope with 3000 nested levels here. No copy through the file
    // is made in this test.
    void deepTree()
    {
        const QSharedPointer<Skin> skin = deepSkin();
        const QSharedPointer<Skin> copy = structuralCopy(skin);
        QCOMPARE(copy->count(), skin->count());
        QCOMPARE(savedForm(copy), savedForm(skin));
    }
};

// Runs with a QCoreApplication and no GUI application, which is enough for QImage. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSkinClone)
#include "tst_skinclone.moc"
