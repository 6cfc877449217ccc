// Writes the cloner fixture skin for the browser checks:
//   zvwriteclonerscript <folder>
// The skin goes to <folder>/cloner/skin.js; the page's mock player supplies the tour.
#include "support/elementtestutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// Adds a cloner below parent and gives it the settings the fixtures share: cells of 50 by 20, a
// fixed offset and one template box. Callers change fields on the returned element afterwards. The
// template box keeps its own 40 by 20, so a later change to the cloner's width or height does not
// resize it.
QSharedPointer<SkinElement> cloner(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &parent,
                                   const QString &id, SkinElementClonerSource source, SkinElementDirection direction,
                                   double x, double y)
{
    auto e = addNew<SkinElementCloner>(skin, parent, id);
    auto *c = as<SkinElementCloner>(e);
    c->clonerSource = source;
    c->clonerDirection = direction;
    c->width = 50;
    c->height = 20;
    // Off for the shared case; "listed" is the one cloner that turns it back on.
    c->clonerScrollToView = false;
    e->m_dx = x;
    e->m_dy = y;
    // The clone template: one box that fills the cell.
    auto cell = addNew<SkinElementContainer>(skin, e, id + QStringLiteral("cell"));
    // The id is built from the cloner's own, so "grid" gets "gridcell" and the boxes stay distinct
    // as long as the cloner ids do.
    as<SkinElementContainer>(cell)->width = 40;
    as<SkinElementContainer>(cell)->height = 20;
    return e;
}

// Adds a container of fixed size to the root, to be the parent of a single-row or single-column
// cloner. Its size divided by the 50 by 20 cell gives the page: 60 / 20 is three cells high, 150 /
// 50 three cells wide.
QSharedPointer<SkinElement> holder(const QSharedPointer<Skin> &skin, const QString &id, double x, double y, float w,
                                   float h)
{
    auto e = addNew<SkinElementContainer>(skin, skin->root, id);
    e->m_dx = x;
    e->m_dy = y;
    as<SkinElementContainer>(e)->width = w;
    as<SkinElementContainer>(e)->height = h;
    return e;
}

// Builds one skin with a cloner per case. The cases differ in source, direction, repeat unit,
// filter and sizing, and each has its own id and offset, so a new case can be added without
// touching the others.
QSharedPointer<Skin> clonerSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("cloner.zvsk");
    skin->setWindowSize(640, 480);
    // main() makes the same hostileText("odd") call for texts.js. The two must stay equal, or the
    // page's tour would carry other text than the filters and table rows below.
    const QString hostile = hostileText(QStringLiteral("odd"));

    // Horizontal, four rows: eight nodes fill two columns.
    auto grid =
        cloner(skin, skin->root, QStringLiteral("grid"), ElementClonerSourceNodes, ElementDirectionHorizontal, 0, 0);
    as<SkinElementCloner>(grid)->clonerRepeat = 4;
    // Rows by pixels: 250 pixels of 100-pixel cells make two and a half rows, filled as three.
    auto pixels = cloner(skin, skin->root, QStringLiteral("pixels"), ElementClonerSourceNodes,
                         ElementDirectionHorizontal, 200, 0);
    as<SkinElementCloner>(pixels)->clonerRepeat = 250;
    as<SkinElementCloner>(pixels)->clonerRepeatUnit = ElementUnitPixels;
    // The 250 pixels are divided by this height. With the 20 from cloner() they would make 12.5
    // rows instead of 2.5.
    as<SkinElementCloner>(pixels)->height = 100;
    // Fixed tags: one plain, one with every awkward character.
    auto red =
        cloner(skin, skin->root, QStringLiteral("red"), ElementClonerSourceNodes, ElementDirectionVertical, 0, 100);
    // The blanks around the tag are part of the case: "half" and "centred" filter by the same word
    // without them.
    as<SkinElementCloner>(red)->clonerFilterTags = { QStringLiteral(" red ") };
    as<SkinElementCloner>(red)->clonerRepeat = 10;
    as<SkinElementCloner>(red)->clonerRepeatUnit = ElementUnitColumns;
    auto odd =
        cloner(skin, skin->root, QStringLiteral("odd"), ElementClonerSourceNodes, ElementDirectionVertical, 0, 130);
    // The second tag has a blank inside it, so splitting the filter at blanks would yield "a" and
    // "b" instead of one tag.
    as<SkinElementCloner>(odd)->clonerFilterTags = { hostile, QStringLiteral("a b") };

    // A table of tags; the inner cloner of each row lists the nodes with the row's tag.
    auto table =
        cloner(skin, skin->root, QStringLiteral("table"), ElementClonerSourceTable, ElementDirectionVertical, 0, 160);
    auto *t = as<SkinElementCloner>(table);
    // A bar separates the fields of a row and the first field is the tag. The rows differ in
    // length on purpose: four fields, two, an empty tag before "All", and three fields of awkward
    // text.
    t->clonerTableContent = { QStringLiteral("red|Red|warm|hot"), QStringLiteral("green|Green"), QStringLiteral("|All"),
                              hostile + QStringLiteral("|") + hostile + QStringLiteral("|") + hostile };
    t->clonerRepeat = 4;
    t->clonerRepeatUnit = ElementUnitColumns;
    // Four columns of 150 take 600 pixels, which still fits the 640-pixel window.
    t->width = 150;
    // The parent is the table, not the root, so this cloner is part of the table's template next
    // to the box "tablecell" and is repeated with each row.
    auto inner =
        cloner(skin, table, QStringLiteral("inner"), ElementClonerSourceNodes, ElementDirectionHorizontal, 0, 0);
    as<SkinElementCloner>(inner)->width = 10;
    as<SkinElementCloner>(inner)->height = 2;
    as<SkinElementCloner>(inner)->clonerRepeat = 100;
    auto keep =
        cloner(skin, skin->root, QStringLiteral("keep"), ElementClonerSourceTable, ElementDirectionVertical, 0, 190);
    as<SkinElementCloner>(keep)->clonerTableContent = { QStringLiteral("red|Red"), QStringLiteral("green|Green") };
    // The other table leaves this flag at its default. This one has no inner cloner, only the
    // template box.
    as<SkinElementCloner>(keep)->clonerSkipEmpty = false;
    as<SkinElementCloner>(keep)->clonerRepeat = 4;
    as<SkinElementCloner>(keep)->clonerRepeatUnit = ElementUnitColumns;

    auto pins =
        cloner(skin, skin->root, QStringLiteral("pins"), ElementClonerSourceHotspots, ElementDirectionVertical, 0, 220);
    // Sends the awkward text through the hotspot filter as well, which is a different field from
    // the tag filter of "odd".
    as<SkinElementCloner>(pins)->clonerFilterHsSkinId = hostile;
    as<SkinElementCloner>(pins)->clonerRepeat = 10;
    as<SkinElementCloner>(pins)->clonerRepeatUnit = ElementUnitColumns;
    auto langs = cloner(skin, skin->root, QStringLiteral("langs"), ElementClonerSourceTranslations,
                        ElementDirectionVertical, 0, 250);
    as<SkinElementCloner>(langs)->clonerInvertOrder = true;
    as<SkinElementCloner>(langs)->clonerRepeat = 10;
    as<SkinElementCloner>(langs)->clonerRepeatUnit = ElementUnitColumns;
    auto floors = cloner(skin, skin->root, QStringLiteral("floors"), ElementClonerSourceFloorplans,
                         ElementDirectionVertical, 0, 280);
    as<SkinElementCloner>(floors)->clonerRepeat = 10;
    as<SkinElementCloner>(floors)->clonerRepeatUnit = ElementUnitColumns;

    // Pages: a column three cells high and a row three cells wide.
    auto column = cloner(skin, holder(skin, QStringLiteral("colbox"), 400, 0, 50, 60), QStringLiteral("column"),
                         ElementClonerSourceNodes, ElementDirectionSingleColumn, 0, 0);
    as<SkinElementCloner>(column)->clonerFilterTags = { QStringLiteral("five") };
    auto row = cloner(skin, holder(skin, QStringLiteral("rowbox"), 400, 100, 150, 20), QStringLiteral("row"),
                      ElementClonerSourceNodes, ElementDirectionSingleRow, 0, 0);
    as<SkinElementCloner>(row)->clonerFilterTags = { QStringLiteral("six") };
    auto centred = cloner(skin, holder(skin, QStringLiteral("centrebox"), 400, 150, 200, 20), QStringLiteral("centred"),
                          ElementClonerSourceNodes, ElementDirectionSingleRow, 0, 0);
    as<SkinElementCloner>(centred)->clonerFilterTags = { QStringLiteral("red") };
    // The holder is 200 / 50 = four cells wide, so centring shows only while fewer than four
    // copies are on the page.
    as<SkinElementCloner>(centred)->clonerCenter = true;

    // Automatic sizing: columns as wide as their widest copy so far.
    auto sized =
        cloner(skin, skin->root, QStringLiteral("sized"), ElementClonerSourceNodes, ElementDirectionHorizontal, 0, 320);
    as<SkinElementCloner>(sized)->clonerAutoSize = true;
    as<SkinElementCloner>(sized)->clonerRepeat = 2;
    // Half the skin's width per cell.
    auto half =
        cloner(skin, skin->root, QStringLiteral("half"), ElementClonerSourceNodes, ElementDirectionVertical, 0, 400);
    as<SkinElementCloner>(half)->wUnit = ElementUnitPercent;
    // The same number cloner() sets, but read as percent now: half of 640 is 320 pixels, and the
    // two columns fill the window.
    as<SkinElementCloner>(half)->width = 50;
    as<SkinElementCloner>(half)->clonerFilterTags = { QStringLiteral("red") };
    as<SkinElementCloner>(half)->clonerRepeat = 2;
    as<SkinElementCloner>(half)->clonerRepeatUnit = ElementUnitColumns;

    // The current node's copy scrolls into view.
    auto area = addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("area"));
    area->m_dx = 500;
    area->m_dy = 300;
    as<SkinElementScrollarea>(area)->width = 60;
    as<SkinElementScrollarea>(area)->height = 40;
    auto listed =
        cloner(skin, area, QStringLiteral("listed"), ElementClonerSourceNodes, ElementDirectionHorizontal, 0, 0);
    // The area is 60 pixels wide and a cell 50, so one whole copy fits. With a single row the
    // copies run sideways, and from the second node on the area has to scroll to show the current
    // one.
    as<SkinElementCloner>(listed)->clonerScrollToView = true;
    as<SkinElementCloner>(listed)->clonerRepeat = 1;
    return skin;
}

} // namespace

// Exits with 2 when the folder argument is missing, 1 when loading or writing fails and 0 when
// both scripts are written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    installPlaceholders();
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: zvwriteclonerscript <folder>\n";
        return 2;
    }
    // Removed with its contents when main() returns, so it outlives the skin and the generator
    // declared after it.
    QTemporaryDir skins;
    const QSharedPointer<Skin> skin = throughFile(clonerSkin(), skins.path(), QStringLiteral("cloner.zvsk"));
    if (!skin)
        return 1;
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    // Has to come before texts.js: QFile creates no folders, so the open below relies on
    // <folder>/cloner being there.
    if (!writeSkinScript(generator, QDir(args.at(1)).filePath(QStringLiteral("cloner")), QStringLiteral("skin.js")))
        return 1;
    // The odd text as the script sees it, for the page to build its tour with.
    QFile texts(QDir(args.at(1)).filePath(QStringLiteral("cloner/texts.js")));
    if (!texts.open(QIODevice::WriteOnly))
        return 1;
    texts.write(QStringLiteral("window.oddText=\"%1\";").arg(encodeJson(hostileText(QStringLiteral("odd")))).toUtf8());
    return 0;
}
