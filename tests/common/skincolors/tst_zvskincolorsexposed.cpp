/*
 * Checks how ZvSkinColors ties its entries to the exposed colours of a skin: exposing,
 * withdrawing, marking, renaming and overriding by title for export. Fixture builds the same small
 * skin for each test, and palette() opens a collection on it whose calls write straight into the
 * model's externalizedColors list. A test can therefore look at both sides, the flags and titles
 * of the entries and the list in the model. The controller is null throughout, as nothing here
 * goes through an undo stack.
 */
#include "skincolorstestutil.h"

#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/resources/skinexternalizedcolor.h"

#include <QtTest>

namespace {

const QColor red(255, 0, 0);
const QColor grey(0x11, 0x22, 0x33);

// Three texts whose text colour is red, one rectangle with a red background, the rest grey.
struct Fixture
{
    QSharedPointer<SkinModel2> model;
    QList<QSharedPointer<SkinElement>> texts;
    QSharedPointer<SkinElement> rectangle;

    // The elements texts[0] to texts[2] have the ids t1 to t3; the tests use the index and the id
    // side by side.
    Fixture()
    {
        model = newModel();
        for (const char *id : { "t1", "t2", "t3" }) {
            auto text = add<SkinElementText>(model, model->root, QString::fromLatin1(id));
            auto *t = static_cast<SkinElementText *>(text.data());
            t->textColor = red;
            t->backgroundColor = t->borderColor = grey;
            texts.append(text);
        }
        rectangle = add<SkinElementRectangle>(model, model->root, QStringLiteral("r"));
        auto *r = static_cast<SkinElementRectangle *>(rectangle.data());
        r->backgroundColor = red;
        r->borderColor = grey;
    }

    // A palette over the whole skin (scope "*") or over some elements.
    QSharedPointer<ZvSkinColors> palette(const QList<QSharedPointer<SkinElement>> &selection = {}) const
    {
        // An empty selection means the whole skin: the four elements are collected, but the scope
        // is written as "*" and not as four ids.
        QList<QSharedPointer<SkinElement>> scope = selection;
        if (scope.isEmpty())
            scope = { texts[0], texts[1], texts[2], rectangle };
        QSharedPointer<ZvSkinColors> colors(new ZvSkinColors(QSharedPointer<ZvSkinController>(), model, scope));
        if (selection.isEmpty()) {
            colors->scopeElementIds = { QStringLiteral("*") };
        } else {
            for (const auto &element : selection)
                colors->scopeElementIds.append(element->id);
        }
        // Passes the address of the model's list, so exposing and withdrawing change the model
        // itself, and the fixture must outlive the palette. This call also marks the entries, so
        // the scope ids are filled in before it.
        colors->setExternalizedColors(&model->externalizedColors);
        return colors;
    }

    // Writes to the model directly, past ZvSkinColors, to give a test its starting state. It has
    // to run before palette() for the marks to take it in. One sub-colour is made per tuple.
    SkinExternalizedColor *expose(const QString &title,
                                  const QList<std::tuple<QColor, SkinColorCategory, QStringList>> &subs,
                                  bool withAlpha = false)
    {
        auto *colour = new SkinExternalizedColor();
        colour->title = title;
        colour->withAlpha = withAlpha;
        for (const auto &sub : subs)
            colour->subColors.append(new SkinSubColor(std::get<0>(sub), qMakePair(std::get<1>(sub), std::get<2>(sub))));
        model->externalizedColors.append(colour);
        return colour;
    }
};

QStringList idsOf(const SkinExternalizedColor *colour, int sub = 0) { return colour->subColors.at(sub)->second.second; }

} // namespace

// Each test builds its own Fixture, so no exposed colours carry over from one test to the next.
class TestZvSkinColorsExposed : public QObject
{
    Q_OBJECT

private slots:
    void exposeWholeSkin();
    void exposeFromSelection();
    void exposeAgainWithdraws();
    void withdrawFromStarSelection();
    void marking();
    void rename();
    void exportMarking();
    void exportMasterSubColour();
    void overrides_data();
    void overrides();
};

void TestZvSkinColorsExposed::exposeWholeSkin()
{
    Fixture f;
    QSharedPointer<ZvSkinColors> colors = f.palette();
    ZvSkinColor *entry = entryOf(*colors, ColorCategoryTextText, red);
    QVERIFY(entry);
    colors->externalizeColor(entry, QStringLiteral("Brand"), true);
    QCOMPARE(f.model->externalizedColors.size(), 1);
    SkinExternalizedColor *colour = f.model->externalizedColors.first();
    QCOMPARE(colour->title, QStringLiteral("Brand"));
    QVERIFY(colour->withAlpha);
    QCOMPARE(colour->subColors.size(), 1);
    QCOMPARE(colour->subColors.first()->first, red);
    QCOMPARE(colour->subColors.first()->second.first, ColorCategoryTextText);
    // The model lists the ids of the elements that carry the colour, while the entry shows the
    // scope it was exposed with, "*".
    QCOMPARE(idsOf(colour), (QStringList{ "t1", "t2", "t3" }));
    QCOMPARE(entry->externalizedElementIds, QStringList{ "*" });
    QVERIFY(entry->externalized && entry->externalizedInScope);
    QCOMPARE(colors->externalizedTitles, QStringList{ "Brand" });

    // A second colour under the same title becomes its second sub-colour; the flag stays.
    ZvSkinColor *background = entryOf(*colors, ColorCategoryRectangleBackground, red);
    colors->externalizeColor(background, QStringLiteral("Brand"), false);
    QCOMPARE(colour->subColors.size(), 2);
    QCOMPARE(idsOf(colour, 1), QStringList{ "r" });
    QVERIFY(colour->withAlpha);
}

void TestZvSkinColorsExposed::exposeFromSelection()
{
    Fixture f;
    f.expose(QStringLiteral("Brand"), { { red, ColorCategoryTextText, { "t1" } } });
    QSharedPointer<ZvSkinColors> colors = f.palette({ f.texts[1], f.texts[0], f.rectangle });
    ZvSkinColor *entry = entryOf(*colors, ColorCategoryTextText, red);
    QVERIFY(entry->externalized);
    QVERIFY(entry->externalizedInScope);
    // Of the two selected texts t1 is exposed and t2 is not, so the entry is in scope and partial
    // at once.
    QVERIFY(entry->partiallyExternalized);
    // Marked and in scope: exposing again withdraws; start from an entry not yet in scope.
    colors->setSkinColorNotExternalized(entry);
    entry->externalizedInScope = false;
    colors->externalizeColor(entry, QStringLiteral("Brand"), false);
    // The rectangle carries no text colour: only t2 is added, without a second t1.
    QCOMPARE(idsOf(f.model->externalizedColors.first()), (QStringList{ "t1", "t2" }));
    QCOMPARE(entry->externalizedElementIds, (QStringList{ "t1", "t2" }));
    // Still partial, although both selected texts are listed by now: the selected rectangle is not
    // in the list.
    QVERIFY(entry->partiallyExternalized);
    QCOMPARE(f.model->externalizedColors.first()->subColors.size(), 1);
}

// Calling externalizeColor() on an entry that is exposed in scope takes it back, so the same call
// works as a toggle. Brand goes from two sub-colours to one and then vanishes from the model.
void TestZvSkinColorsExposed::exposeAgainWithdraws()
{
    Fixture f;
    QSharedPointer<ZvSkinColors> colors = f.palette();
    ZvSkinColor *entry = entryOf(*colors, ColorCategoryTextText, red);
    ZvSkinColor *background = entryOf(*colors, ColorCategoryRectangleBackground, red);
    colors->externalizeColor(entry, QStringLiteral("Brand"), false);
    colors->externalizeColor(background, QStringLiteral("Brand"), false);
    colors->externalizeColor(entry, QStringLiteral("Brand"), false);
    QCOMPARE(f.model->externalizedColors.size(), 1);
    QCOMPARE(f.model->externalizedColors.first()->subColors.size(), 1);
    QVERIFY(!entry->externalized);
    QVERIFY(entry->externalizedTitle.isEmpty());
    colors->externalizeColor(background, QStringLiteral("Brand"), false);
    QVERIFY(f.model->externalizedColors.isEmpty()); // its last sub-colour went
    // Withdrawing does not shorten the collection's own list of titles.
    QCOMPARE(colors->externalizedTitles, QStringList{ "Brand" });

    // Withdrawing the selected ids of a listed sub-colour keeps the others.
    f.expose(QStringLiteral("Text"), { { red, ColorCategoryTextText, { "t1", "t2", "t3" } } });
    QSharedPointer<ZvSkinColors> part = f.palette({ f.texts[0], f.texts[2] });
    ZvSkinColor *partEntry = entryOf(*part, ColorCategoryTextText, red);
    part->removeColorFromExternalized(partEntry, QStringLiteral("Text"));
    QCOMPARE(idsOf(f.model->externalizedColors.first()), QStringList{ "t2" });
    QVERIFY(!partEntry->externalizedInScope);
    QCOMPARE(partEntry->externalizedElementIds, QStringList{ "t2" });
    // With t2, the last id, the sub-colour goes, and the exposed colour goes with it.
    QSharedPointer<ZvSkinColors> last = f.palette({ f.texts[1] });
    last->removeColorFromExternalized(entryOf(*last, ColorCategoryTextText, red), QStringLiteral("Text"));
    QVERIFY(f.model->externalizedColors.isEmpty());
}

// Taking one element out of "*" needs the ids spelled out: red text colour is found on t1, t2 and
// t3, and without t2 the list becomes t1, t3. The rectangle is not listed, since its red is a
// background.
void TestZvSkinColorsExposed::withdrawFromStarSelection()
{
    Fixture f;
    f.expose(QStringLiteral("Brand"), { { red, ColorCategoryTextText, { "*" } } });
    QSharedPointer<ZvSkinColors> colors = f.palette({ f.texts[1] });
    ZvSkinColor *entry = entryOf(*colors, ColorCategoryTextText, red);
    QVERIFY(entry->externalized && entry->externalizedInScope && !entry->partiallyExternalized);
    colors->externalizeColor(entry, QStringLiteral("Brand"), false); // exposed in scope: withdraws
    QCOMPARE(idsOf(f.model->externalizedColors.first()), (QStringList{ "t1", "t3" }));
    QVERIFY(!entry->externalizedInScope);
    QCOMPARE(entry->externalizedElementIds, (QStringList{ "t1", "t3" }));
}

void TestZvSkinColorsExposed::marking()
{
    Fixture f;
    f.expose(QStringLiteral("Empty"), { { red, ColorCategoryTextText, {} } });
    f.expose(QStringLiteral("Outside"), { { red, ColorCategoryTextText, { "t3" } } });
    f.expose(QStringLiteral("Inside"), { { red, ColorCategoryTextText, { "t1" } } });
    QSharedPointer<ZvSkinColors> colors = f.palette({ f.texts[0] });
    ZvSkinColor *entry = entryOf(*colors, ColorCategoryTextText, red);
    // Out of scope at first, then marked again by the later sub-colour in scope, which sticks.
    QCOMPARE(entry->externalizedTitle, QStringLiteral("Inside"));
    QVERIFY(entry->externalizedInScope);
    QVERIFY(!entry->partiallyExternalized);
    // Titles are taken in the order of the model's list, including that of the sub-colour with no
    // ids.
    QCOMPARE(colors->externalizedTitles, (QStringList{ "Empty", "Outside", "Inside" }));
    QVERIFY(!entryOf(*colors, ColorCategoryRectangleBackground, red)); // not in the selection
}

void TestZvSkinColorsExposed::rename()
{
    Fixture f;
    f.expose(QStringLiteral("Brand"), { { red, ColorCategoryTextText, { "t1" } } });
    // No element is blue, so no entry carries this title. Renaming must reach the model all the
    // same.
    f.expose(QStringLiteral("Unused"), { { Qt::blue, ColorCategoryTextText, { "t1" } } });
    QSharedPointer<ZvSkinColors> colors = f.palette();
    ZvSkinColor *entry = entryOf(*colors, ColorCategoryTextText, red);
    colors->renameExternalizedColor(QStringLiteral("Brand"), QStringLiteral("Brand"));
    QCOMPARE(entry->externalizedTitle, QStringLiteral("Brand"));
    colors->renameExternalizedColor(QStringLiteral("Brand"), QStringLiteral("Main"));
    QCOMPARE(entry->externalizedTitle, QStringLiteral("Main"));
    QCOMPARE(f.model->externalizedColors.at(0)->title, QStringLiteral("Main"));
    colors->renameExternalizedColor(QStringLiteral("Unused"), QStringLiteral("Spare"));
    QCOMPARE(f.model->externalizedColors.at(1)->title, QStringLiteral("Spare"));
    QCOMPARE(entry->externalizedTitle, QStringLiteral("Main"));
    // Renaming changes the entry and the model, while this list keeps the titles from when the
    // palette was built.
    QCOMPARE(colors->externalizedTitles, (QStringList{ "Brand", "Unused" }));
}

// A colour exposed under two titles: one entry per title, no master, the "*" entry first.
void TestZvSkinColorsExposed::exportMarking()
{
    Fixture f;
    f.expose(QStringLiteral("Some"), { { red, ColorCategoryTextText, { "t1", "t2" } } });
    f.expose(QStringLiteral("All"), { { red, ColorCategoryTextText, { "*" } } });
    ZvSkinColors colors(QSharedPointer<ZvSkinController>(), f.model);
    // Entries are children of the collection. One text entry under two titles needs a single copy,
    // hence one more child at the end; masters taken out of the colors container still count as
    // children.
    const int before = colors.children().size();
    colors.setExternalizedColorsForExport(f.model->externalizedColors);
    QVERIFY(colors.forExport);
    // Entries are keyed by colour as #AARRGGBB, and several can share a key: here the rectangle's
    // entry and one text entry per title.
    const QList<ZvSkinColor *> entries = colors.colors.values(QStringLiteral("#ffff0000"));
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0)->externalizedTitle, QStringLiteral("All"));
    QCOMPARE(entries.at(0)->externalizedElementIds, QStringList{ "*" });
    QCOMPARE(entries.at(0)->category, ColorCategoryTextText);
    QCOMPARE(entries.at(1)->category, ColorCategoryRectangleBackground);
    QVERIFY(!entries.at(1)->externalized);
    QCOMPARE(entries.at(2)->externalizedTitle, QStringLiteral("Some"));
    QCOMPARE(entries.at(2)->externalizedElementIds, (QStringList{ "t1", "t2" }));
    for (const ZvSkinColor *entry : colors.colors)
        QVERIFY(entry->category != ColorCategoryMaster);
    // The copy and the dropped masters stay with the collection.
    QCOMPARE(colors.children().size(), before + 1);
}

// Export drops master entries, so a sub-colour of the master category finds no entry to mark, and
// a value given for its title changes nothing.
void TestZvSkinColorsExposed::exportMasterSubColour()
{
    Fixture f;
    f.expose(QStringLiteral("Master"), { { red, ColorCategoryMaster, { "*" } } });
    ZvSkinColors colors(QSharedPointer<ZvSkinController>(), f.model);
    colors.setExternalizedColorsForExport(f.model->externalizedColors);
    for (const ZvSkinColor *entry : colors.colors)
        QVERIFY(!entry->externalized);
    colors.setColorsFromExternalizedColors({ { QStringLiteral("Master"), QVariant(0xff0000ffu) } });
    for (const ZvSkinColor *entry : colors.colors)
        QCOMPARE(entry->newColor, entry->originalColor);
}

void TestZvSkinColorsExposed::overrides_data()
{
    QTest::addColumn<bool>("withAlpha");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("result");
    // The value is 0xAARRGGBB. Without withAlpha its top byte is ignored: 0x000000ff turns red
    // with alpha 128 into blue with alpha 128, and 0xff00ff00 gives green, also with 128.
    QTest::newRow("alpha kept") << false << 0x000000ffu << QColor(0, 0, 255, 128);
    QTest::newRow("alpha kept, opaque value") << false << 0xff00ff00u << QColor(0, 255, 0, 128);
    // With alpha the top byte counts: 0x00 makes the result fully transparent, and 0x40 in the
    // next row gives alpha 64.
    QTest::newRow("with alpha, transparent") << true << 0x000000ffu << QColor(0, 0, 255, 0);
    QTest::newRow("with alpha, translucent") << true << 0x4000ff00u << QColor(0, 255, 0, 0x40);
}

void TestZvSkinColorsExposed::overrides()
{
    QFETCH(bool, withAlpha);
    QFETCH(uint, value);
    QFETCH(QColor, result);
    Fixture f;
    // Set before the collection is built. Alpha is part of an entry's colour, so t1 gets an entry
    // apart from the opaque red of t2 and t3.
    static_cast<SkinElementText *>(f.texts[0].data())->textColor = QColor(255, 0, 0, 128);
    f.expose(QStringLiteral("Brand"), { { QColor(255, 0, 0, 128), ColorCategoryTextText, { "t1" } } }, withAlpha);
    ZvSkinColors colors(QSharedPointer<ZvSkinController>(), f.model);
    colors.setExternalizedColorsForExport(f.model->externalizedColors);
    // No exposed colour has the title Nobody, so its value must be passed over.
    colors.setColorsFromExternalizedColors(
        { { QStringLiteral("Brand"), QVariant(value) }, { QStringLiteral("Nobody"), QVariant(0xff123456u) } });
    ZvSkinColor *entry = entryOf(colors, ColorCategoryTextText, QColor(255, 0, 0, 128));
    QCOMPARE(entry->newColor, result);
    ZvSkinColor *other = entryOf(colors, ColorCategoryTextText, red);
    QCOMPARE(other->newColor, red);
}

// Runs on QCoreApplication, so no display is needed. The class is declared in a .cpp file, which
// is why its moc file is included below.
QTEST_GUILESS_MAIN(TestZvSkinColorsExposed)
#include "tst_zvskincolorsexposed.moc"
