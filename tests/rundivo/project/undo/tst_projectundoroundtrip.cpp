// Every project undo command: undo gives back the project file from before the
// push, redo the one after it, and the change signals come in their order.
#include "support/undotesting.h"

#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/model/zvguide.h"
#include "project/undo/addguideundocommand.h"
#include "project/undo/createobjectelementundocommand.h"
#include "project/undo/createoutputundocommand.h"
#include "project/undo/deleteguideundocommand.h"
#include "project/undo/deleteobjectelementundocommand.h"
#include "project/undo/dewobbleundocommand.h"
#include "project/undo/enabletransformundocommand.h"
#include "project/undo/individualtransformundocommand.h"
#include "project/undo/insertinputimageundocommand.h"
#include "project/undo/modifycropundocommand.h"
#include "project/undo/modifyguideundocommand.h"
#include "project/undo/modifylevelsundocommand.h"
#include "project/undo/modifymasksundocommand.h"
#include "project/undo/modifyobjectelementundocommand.h"
#include "project/undo/modifyobjectinputundocommand.h"
#include "project/undo/modifyoutputundocommand.h"
#include "project/undo/modifyprojectsettingsundocommand.h"
#include "project/undo/modifysharpenundocommand.h"
#include "project/undo/modifyuserdataundocommand.h"
#include "project/undo/modifyviewingparametersundocommand.h"
#include "project/undo/moveinputimagesundocommand.h"
#include "project/undo/removeinputimageundocommand.h"
#include "project/undo/removeoutputundocommand.h"
#include "project/undo/replaceinputimageundocommand.h"
#include "project/undo/swapinputimagesundocommand.h"
#include "project/undo/transform3dundocommand.h"
#include "project/undo/zvobjectcrop.h"
#include "project/undo/zvobjectinput.h"
#include "project/undo/zvobjectlevels.h"
#include "project/undo/zvobjectmasks.h"
#include "project/undo/zvobjectsharpen.h"
#include "project/undo/zvprojectsettings.h"
#include "project/undo/zvuserdata.h"
#include "project/undo/zvviewingparameters.h"

#include <QtTest>

#include <functional>

namespace {

using Make = std::function<QUndoCommand *(UndoFixture &)>;

struct Row
{
    Row(const char *name, Make make, QStringList redoSignals, QStringList undoSignals = {}, bool stamps = false)
        : name(QString::fromUtf8(name))
        , make(make)
        , redoSignals(redoSignals)
        , undoSignals(undoSignals)
        , stamps(stamps)
    {
    }
    Row(const QString &name, Make make, QStringList redoSignals)
        : name(name)
        , make(make)
        , redoSignals(redoSignals)
    {
    }
    QString name;
    Make make;
    QStringList redoSignals;
    QStringList undoSignals;                  // empty: the same as redo
    bool stamps = false;                      // writes "lastmodified"
    bool changes = true;                      // the file differs after the push
    std::function<void(UndoFixture &)> setup; // runs before the file is first taken
    QStringList laterRedoSignals;             // empty: the same as the push
};

const QStringList inputSignals{ QStringLiteral("inputModified(false)") };
const QStringList imageSignals(const char *changed)
{
    return { QString::fromLatin1(changed), QStringLiteral("updateImage(false)") };
}

template <typename Element> QSharedPointer<Element> elementOf(UndoFixture &f, int index)
{
    return f.project->elements[index].template staticCast<Element>();
}

// A modify command built as the editors build it: copy, change the live element, push.
template <typename Element>
Make editElement(int index, ObjectElementProperty code, std::function<void(Element &)> change)
{
    return [=](UndoFixture &f) -> QUndoCommand * {
        const QSharedPointer<Element> live = elementOf<Element>(f, index);
        const ZvObjectElementSPtr before = live->cloneElement();
        change(*live);
        return new ModifyObjectElementUndoCommand(f.project, before, live, code);
    };
}

// An output edit as the output dock and panel send it: a new item over a deep copy.
Make editOutput(ObjectOutputProperty code, const QString &child, const QString &key, int index = 1)
{
    return [=](UndoFixture &f) -> QUndoCommand * {
        RdvConfigObjectOutputItem *item = f.output(index);
        auto *edited = new RdvConfigObjectOutputHtmlCss(item->node.cloneNode(true));
        ZvConfigNode *node = edited;
        QScopedPointer<ZvConfigNode> childNode;
        if (!child.isEmpty()) {
            childNode.reset(new ZvConfigNode(edited->findAddNode(child.toLatin1())));
            node = childNode.data();
        }
        node->writeValueString(key.toLatin1(), QStringLiteral("v%1").arg(code));
        return new ModifyOutputUndoCommand(f.project, item, edited, code);
    };
}

template <typename Record> Record *recordOf(UndoFixture &f, std::function<void(Record &)> change)
{
    auto *record = new Record(f.project);
    change(*record);
    return record;
}

QList<Row> rows()
{
    QList<Row> list;
    const QStringList settingsSignals{ QStringLiteral("projectSettingsChanged") };
    list << Row{ "settings: same language",
                 [](UndoFixture &f) {
                     return new ModifyProjectSettingsUndoCommand(f.project, recordOf<ZvProjectSettings>(f, [](auto &s) {
                                                                     s.translateHotspotMedia = false;
                                                                     s.translationsPath = "other";
                                                                     s.translationsNames = { { "a.po", "A" } };
                                                                     s.translationsEnabled = { { "a.po", 1 } };
                                                                 }));
                 },
                 settingsSignals };
    list << Row{ "settings: language change",
                 [](UndoFixture &f) {
                     return new ModifyProjectSettingsUndoCommand(
                         f.project, recordOf<ZvProjectSettings>(f, [](auto &s) { s.language = "fr"; }));
                 },
                 settingsSignals };

    const auto input = [](InputProperty code, std::function<void(ZvObjectInput &)> change) {
        return [=](UndoFixture &f) -> QUndoCommand * {
            return new ModifyObjectInputUndoCommand(f.project, recordOf<ZvObjectInput>(f, change), code);
        };
    };
    list << Row{ "input 1: dimensions",
                 input(InputDimensions,
                       [](auto &i) {
                           i.columns = 3;
                           i.rows = 3;
                       }),
                 inputSignals };
    list << Row{ "input 2: fewer columns", input(InputColumns, [](auto &i) { i.columns = 4; }), inputSignals };
    list << Row{ "input 3: rows", input(InputRows, [](auto &i) { i.rows = 2; }), inputSignals };
    list << Row{ "input 4: states", input(InputStates, [](auto &i) { i.states = 3; }), inputSignals };
    list << Row{ "input 6: type", input(InputType, [](auto &i) { i.inputType = InputTypeStrip; }), inputSignals };
    list << Row{ "input 6: image sequence", input(InputType, [](auto &i) { i.inputType = InputTypeSequence; }),
                 inputSignals };
    list << Row{ "input 7: base path", input(InputBasePath, [](auto &i) { i.basePath = "/elsewhere"; }), inputSignals };
    list << Row{ "input 8: pattern", input(InputSequencePattern, [](auto &i) { i.sequencePattern = "'x.jpg'"; }),
                 inputSignals };
    list << Row{ "input 9: model", input(InputModelFile, [](auto &i) { i.modelFilename = "m.glb"; }), inputSignals };

    list << Row{ "replace image",
                 [](UndoFixture &f) { return new ReplaceInputImageUndoCommand(f.project, f.image(2), "b.jpg"); },
                 inputSignals };
    list << Row{ "insert image",
                 [](UndoFixture &f) {
                     auto image = ZvObjectImageSPtr::create(f.project.data());
                     image->fileName = f.path("n.jpg");
                     return new InsertInputImageUndoCommand(f.project, image, 2, false);
                 },
                 inputSignals };
    list << Row{ "remove image", [](UndoFixture &f) { return new RemoveInputImageUndoCommand(f.project, f.image(2)); },
                 inputSignals };
    list << Row{ "swap images",
                 [](UndoFixture &f) { return new SwapInputImagesUndoCommand(f.project, f.image(1), f.image(4)); },
                 inputSignals };
    list << Row{ "move images",
                 [](UndoFixture &f) {
                     return new MoveInputImagesUndoCommand(f.project, { f.image(1), f.image(3) }, 4);
                 },
                 inputSignals };

    const QStringList cropSignals{ QStringLiteral("cropChanged") };
    const QStringList cropReload{ QStringLiteral("updateImage(true)"), QStringLiteral("cropChanged") };
    const auto crop = [](CropProperty code, std::function<void(ZvObjectCrop &)> change) {
        return [=](UndoFixture &f) -> QUndoCommand * {
            return new ModifyCropUndoCommand(f.project, recordOf<ZvObjectCrop>(f, change), code);
        };
    };
    list << Row{ "crop 1", crop(CropEnable, [](auto &c) { c.enable = false; }), cropReload, {}, true };
    list << Row{ "crop 2", crop(CropKeyboard, [](auto &c) { c.x += 1; }), cropSignals, {}, true };
    list << Row{ "crop 3",
                 crop(CropMouse,
                      [](auto &c) {
                          c = ZvObjectCrop();
                          c.enable = true;
                          c.width = 7;
                      }),
                 cropSignals,
                 {},
                 true };
    list << Row{ "crop 4", crop(CropX, [](auto &c) { c.x = 5; }), cropSignals, {}, true };
    list << Row{ "crop 5", crop(CropY, [](auto &c) { c.y = 6; }), cropSignals, {}, true };
    list << Row{ "crop 6", crop(CropWidth, [](auto &c) { c.width = 7; }), cropSignals, {}, true };
    list << Row{ "crop 7", crop(CropHeight, [](auto &c) { c.height = 8; }), cropSignals, {}, true };
    list << Row{ "crop 8: 90", crop(CropOrientation, [](auto &c) { c.orientation = 90; }), cropReload, {}, true };
    list << Row{ "crop 8: 180", crop(CropOrientation, [](auto &c) { c.orientation = 180; }), cropReload, {}, true };
    list << Row{ "crop 8: 270", crop(CropOrientation, [](auto &c) { c.orientation = 270; }), cropReload, {}, true };
    list << Row{ "crop 9",
                 crop(CropBackgroundColor, [](auto &c) { c.backgroundColor = QColor(1, 2, 3, 4); }),
                 cropSignals,
                 {},
                 true };
    list << Row{ "crop 10",
                 crop(CropBackgroundTransparent, [](auto &c) { c.backgroundTransparent = true; }),
                 cropSignals,
                 {},
                 true };
    list << Row{ "crop 11", crop(CropReset, [](auto &c) { c = ZvObjectCrop(); }), cropSignals, {}, true };
    list << Row{ "crop 12",
                 crop(CropAuto,
                      [](auto &c) {
                          c.x = 9;
                          c.width = 99;
                      }),
                 cropSignals,
                 {},
                 true };
    list << Row{ "crop 3: rectangle form",
                 [](UndoFixture &f) { return new ModifyCropUndoCommand(f.project, 1, 2, 3, 4, CropMouse); },
                 cropSignals,
                 {},
                 true };

    const auto levels = [](LevelsProperty code, std::function<void(ZvObjectLevels &)> change) {
        return [=](UndoFixture &f) -> QUndoCommand * {
            return new ModifyLevelsUndoCommand(f.project, recordOf<ZvObjectLevels>(f, change), code);
        };
    };
    const QStringList levelsSignals = imageSignals("levelsChanged");
    list << Row{ "levels 1", levels(LevelsEnable, [](auto &l) { l.enable = false; }), levelsSignals, {}, true };
    list << Row{ "levels 2", levels(LevelsBlackPoint, [](auto &l) { l.blackPoint = 20; }), levelsSignals, {}, true };
    list << Row{ "levels 3", levels(LevelsGamma, [](auto &l) { l.gamma = 1.5; }), levelsSignals, {}, true };
    list << Row{ "levels 4", levels(LevelsWhitePoint, [](auto &l) { l.whitePoint = 200; }), levelsSignals, {}, true };
    list << Row{
        "levels 5", levels(LevelsTemperature, [](auto &l) { l.temperature = -0.5; }), levelsSignals, {}, true
    };
    list << Row{ "levels 6", levels(LevelsTint, [](auto &l) { l.tint = 0.5; }), levelsSignals, {}, true };
    list << Row{ "levels 7",
                 levels(LevelsNeutralColor,
                        [](auto &l) {
                            l.temperature = 0.1;
                            l.tint = 0.2;
                        }),
                 levelsSignals,
                 {},
                 true };
    list << Row{ "levels 8", levels(LevelsReset, [](auto &l) { l = ZvObjectLevels(); }), levelsSignals, {}, true };

    const auto sharpen = [](SharpenProperty code, std::function<void(ZvObjectSharpen &)> change) {
        return [=](UndoFixture &f) -> QUndoCommand * {
            return new ModifySharpenUndoCommand(f.project, recordOf<ZvObjectSharpen>(f, change), code);
        };
    };
    const QStringList sharpenSignals = imageSignals("sharpenChanged");
    list << Row{ "sharpen 1", sharpen(SharpenEnable, [](auto &s) { s.enable = false; }), sharpenSignals, {}, true };
    list << Row{ "sharpen 2", sharpen(SharpenAmount, [](auto &s) { s.amount = 70; }), sharpenSignals, {}, true };
    list << Row{ "sharpen 3", sharpen(SharpenRadius, [](auto &s) { s.radius = 2; }), sharpenSignals, {}, true };
    list << Row{ "sharpen 4", sharpen(SharpenThreshold, [](auto &s) { s.threshold = 3; }), sharpenSignals, {}, true };
    list << Row{ "sharpen 5", sharpen(SharpenReset, [](auto &s) { s = ZvObjectSharpen(); }), sharpenSignals, {}, true };

    const auto masks = [](MasksProperty code, std::function<void(ZvObjectMasks &)> change) {
        return [=](UndoFixture &f) -> QUndoCommand * {
            return new ModifyMasksUndoCommand(f.project, recordOf<ZvObjectMasks>(f, change), code);
        };
    };
    const QStringList masksSignals = imageSignals("masksChanged");
    list << Row{ "masks 1", masks(MasksEnable, [](auto &m) { m.enable = true; }), masksSignals, {}, true };
    list << Row{ "masks 2", masks(MasksFeather, [](auto &m) { m.feather = 9; }), masksSignals, {}, true };
    list << Row{ "masks 3", masks(MasksColor, [](auto &m) { m.color = Qt::red; }), masksSignals, {}, true };
    list << Row{ "masks 4", masks(MasksTop, [](auto &m) { m.top = false; }), masksSignals, {}, true };
    list << Row{ "masks 5", masks(MasksBottom, [](auto &m) { m.bottom = true; }), masksSignals, {}, true };
    list << Row{ "masks 6", masks(MasksLeft, [](auto &m) { m.left = true; }), masksSignals, {}, true };
    list << Row{ "masks 7", masks(MasksRight, [](auto &m) { m.right = true; }), masksSignals, {}, true };

    const QStringList transformSignals{ QStringLiteral("transformationsChanged") };
    list << Row{ "enable transformations",
                 [](UndoFixture &f) { return new EnableTransformUndoCommand(f.project, true); },
                 transformSignals,
                 {},
                 true };
    Row disable{ "disable transformations",
                 [](UndoFixture &f) { return new EnableTransformUndoCommand(f.project, false); },
                 transformSignals,
                 {},
                 true };
    disable.setup = [](UndoFixture &f) { f.project->config->imageProcessing->transform->setEnable(true); };
    list << disable;
    list << Row{ "offset: new entry",
                 [](UndoFixture &f) { return new IndividualTransformUndoCommand(f.project, 5, -3, 1, 0, 0, true); },
                 transformSignals,
                 {},
                 true };
    list << Row{ "offset: changed entry",
                 [](UndoFixture &f) { return new IndividualTransformUndoCommand(f.project, 0, 7, 2, 0, 0, false); },
                 transformSignals,
                 {},
                 true };
    list << Row{ "offset: entry removed",
                 [](UndoFixture &f) { return new IndividualTransformUndoCommand(f.project, 0, 0, 2, 0, 0, false); },
                 transformSignals,
                 {},
                 true };
    list << Row{ "dewobble: new entry",
                 [](UndoFixture &f) { return new DewobbleUndoCommand(f.project, 3, 1, 2, 3, 4, 5, 6, 0, 1, true); },
                 transformSignals,
                 {},
                 true };
    list << Row{ "dewobble: changed entry",
                 [](UndoFixture &f) { return new DewobbleUndoCommand(f.project, 2, 0, 0, 0, 0, 0, 9, 0, 0, false); },
                 transformSignals,
                 {},
                 true };
    list << Row{ "dewobble: entry removed",
                 [](UndoFixture &f) { return new DewobbleUndoCommand(f.project, 0, 0, 0, 0, 0, 0, 0, 0, 0, false); },
                 transformSignals,
                 {},
                 true };
    for (int code = Transform3DTranslationX; code <= Transform3DScale; ++code) {
        list << Row{ QStringLiteral("3d %1").arg(code),
                     [code](UndoFixture &f) {
                         double v[7] = { 1, 0, 0, 0, 0, 0, 1.5 };
                         v[code - 1] += 2;
                         return new Transform3dUndoCommand(f.project, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                                           Transform3DProperty(code));
                     },
                     transformSignals };
    }

    const QStringList guideSignals{ QStringLiteral("guidesChanged") };
    list << Row{ "add guide",
                 [](UndoFixture &f) {
                     auto *guide = new ZvGuide;
                     guide->id = "g3";
                     guide->orientation = Qt::Vertical;
                     guide->position = -12.5;
                     guide->unit = GuideUnitPercent;
                     guide->mirrored = true;
                     return new AddGuideUndoCommand(f.project, guide);
                 },
                 guideSignals };
    list << Row{ "modify guide",
                 [](UndoFixture &f) {
                     ZvGuide guide;
                     guide.id = "g2";
                     guide.orientation = Qt::Horizontal;
                     guide.position = 3;
                     return new ModifyGuideUndoCommand(f.project, &guide);
                 },
                 guideSignals };
    list << Row{ "delete guide",
                 [](UndoFixture &f) {
                     ZvGuide guide;
                     guide.id = "g1";
                     guide.position = 999; // where it was dropped, not where it is stored
                     return new DeleteGuideUndoCommand(f.project, &guide);
                 },
                 guideSignals };
    list << Row{ "global guides: horizontal",
                 [](UndoFixture &f) {
                     return new ModifyGlobalGuidesUndoCommand(f.project, Qt::Horizontal, "x/1/7/0/0/0");
                 },
                 guideSignals };
    list << Row{ "global guides: vertical, first change",
                 [](UndoFixture &f) {
                     return new ModifyGlobalGuidesUndoCommand(f.project, Qt::Vertical, "y/0/7/1/0/1");
                 },
                 guideSignals };
    list << Row{ "user data",
                 [](UndoFixture &f) {
                     return new ModifyUserdataUndoCommand(f.project,
                                                          recordOf<ZvUserdata>(f, [](auto &u) { u.title = "new"; }));
                 },
                 { QStringLiteral("userdataUpdated") } };

    for (int code = VpDefaultView; code <= VpSwapVerticalHorizontal; ++code) {
        list << Row{ QStringLiteral("viewing parameters %1").arg(code),
                     [code](UndoFixture &f) -> QUndoCommand * {
                         auto *vp = new ZvViewingParameters(f.project);
                         switch (code) {
                         case VpDefaultView:
                             vp->startColumn = 2;
                             vp->startRow = 1;
                             vp->startState = 1;
                             break;
                         case VpStartColumn: vp->startColumn = 3; break;
                         case VpStartRow: vp->startRow = 2; break;
                         case VpStartState: vp->startState = 2; break;
                         case VpAllowZoom: vp->allowZoom = false; break;
                         case VpZoomDefault: vp->zoomDefault = 1.5; break;
                         case VpZoomMaxUnit: vp->zoomMaxUnit = ZoomMaxUnitFactor; break;
                         case VpZoomMax: vp->zoomMax = 8; break;
                         case VpCenterX: vp->centerX = 0.25; break;
                         case VpCenterY: vp->centerY = 0.75; break;
                         case VpAutoMoveMode: vp->autoMoveMode = false; break;
                         case VpPanMin: vp->panMin = 10; break;
                         case VpPanMax: vp->panMax = 180; break;
                         case VpTiltMin: vp->tiltMin = -10; break;
                         case VpTiltMax: vp->tiltMax = 45; break;
                         case VpControlType: vp->controlType = ControlTypeJoystick; break;
                         case VpWrapHorizontal: vp->wrapHorizontal = false; break;
                         case VpReverseHorizontal: vp->reverseHorizontal = true; break;
                         case VpWrapVertical: vp->wrapVertical = true; break;
                         case VpReverseVertical: vp->reverseVertical = true; break;
                         default: vp->swapVerticalHorizontal = true; break;
                         }
                         return new ModifyViewingParametersUndoCommand(f.project, vp, ViewingParametersProperty(code));
                     },
                     { QStringLiteral("viewingParametersUpdated") } };
    }

    const QStringList edited{ QStringLiteral("activeObjectElementEdited") };
    const QStringList maskCreated{ QStringLiteral("masksChanged"), QStringLiteral("activeObjectElementEdited") };
    const QStringList maskEdited{ QStringLiteral("activeObjectElementEdited"), QStringLiteral("masksChanged") };
    list << Row{ "create point hotspot",
                 [](UndoFixture &f) {
                     auto point = QSharedPointer<ZvObjectElementPointHotspot>::create();
                     point->id = "Point2";
                     return new CreateObjectElementUndoCommand(f.project, point);
                 },
                 edited };
    list << Row{ "create mask polygon",
                 [](UndoFixture &f) {
                     auto mask = QSharedPointer<ZvObjectElementMaskPoly>::create();
                     mask->id = "{00000000-0000-0000-0000-000000000002}";
                     mask->points = QPolygon({ QPoint(3, 3), QPoint(4, 4), QPoint(3, 5) });
                     return new CreateObjectElementUndoCommand(f.project, mask);
                 },
                 maskCreated };
    using Point = ZvObjectElementPointHotspot;
    using Poly = ZvObjectElementPolyHotspot;
    using Mask = ZvObjectElementMaskPoly;
    const QList<QPair<ObjectElementProperty, std::function<void(Point &)>>> pointEdits{
        { ElementId, [](Point &p) { p.id = "Renamed"; } },
        { ElementSkinId, [](Point &p) { p.skinId = "ht_2"; } },
        { ElementTitle, [](Point &p) { p.title = "new title"; } },
        { ElementDescription, [](Point &p) { p.description = "new description"; } },
        { ElementLinkType, [](Point &p) { p.linkType = HotspotLinkImage; } },
        { ElementUrl, [](Point &p) { p.url = "https://example.org/"; } },
        { ElementTarget, [](Point &p) { p.target = "_self"; } },
        { ElementReuseColumn, [](Point &p) { p.reuseColumn = true; } },
        { ElementReuseRow, [](Point &p) { p.reuseRow = true; } },
        { ElementReuseState, [](Point &p) { p.reuseState = true; } },
        { ElementCustomImage, [](Point &p) { p.customImageFile = "marker.png"; } },
        { ElementWidth, [](Point &p) { p.width = 33; } },
        { ElementHeight, [](Point &p) { p.height = 44; } },
        { ElementPosition, [](Point &p) { p.positions[0]->x = 77; } },
        { ElementCustomProperty, [](Point &p) { p.customProps[0]->propValue = "13"; } },
    };
    for (const auto &edit : pointEdits)
        list << Row{ QStringLiteral("modify point hotspot %1").arg(edit.first),
                     editElement<Point>(0, edit.first, edit.second), edited };
    const QList<QPair<ObjectElementProperty, std::function<void(Poly &)>>> polyEdits{
        { ElementPolygons, [](Poly &p) { p.polygonItems[0]->polygons[0].translate(1, 1); } },
        { ElementPolygonAdded,
          [](Poly &p) {
              p.addPolyHotspotItem(1, 0, 0, { QPolygon({ QPoint(2, 2), QPoint(5, 5), QPoint(2, 6) }) });
          } },
        { ElementPolygonChanged, [](Poly &p) { p.polygonItems[0]->polygons[0].setPoint(0, QPoint(0, 0)); } },
        { ElementUseDefaultColor, [](Poly &p) { p.useDefaultColor = false; } },
        { ElementBackgroundColor, [](Poly &p) { p.backgroundColor = QColor(1, 2, 3, 4); } },
        { ElementBorderColor, [](Poly &p) { p.borderColor = QColor(5, 6, 7); } },
    };
    for (const auto &edit : polyEdits)
        list << Row{ QStringLiteral("modify polygon hotspot %1").arg(edit.first),
                     editElement<Poly>(1, edit.first, edit.second), edited };
    const QList<QPair<ObjectElementProperty, std::function<void(Mask &)>>> maskEdits{
        { ElementMaskReuseColumn, [](Mask &m) { m.reuseColumn = true; } },
        { ElementMaskReuseRow, [](Mask &m) { m.reuseRow = true; } },
        { ElementMaskReuseState, [](Mask &m) { m.reuseState = true; } },
        { ElementMaskPoints, [](Mask &m) { m.points.setPoint(1, QPoint(60, 1)); } },
    };
    for (const auto &edit : maskEdits)
        list << Row{ QStringLiteral("modify mask polygon %1").arg(edit.first),
                     editElement<Mask>(2, edit.first, edit.second), maskEdited };
    // Undo does not make it active again, so later redos have nothing to deactivate.
    Row deleteActive{ "delete active element",
                      [](UndoFixture &f) {
                          f.project->setActiveObjectElement(f.project->elements[1]);
                          return new DeleteObjectElementUndoCommand(f.project, f.project->elements[1]);
                      },
                      { QStringLiteral("activeObjectElementChanged"), QStringLiteral("activeObjectElementEdited") },
                      edited };
    deleteActive.laterRedoSignals = edited;
    list << deleteActive;
    list << Row{ "delete mask polygon",
                 [](UndoFixture &f) { return new DeleteObjectElementUndoCommand(f.project, f.project->elements[2]); },
                 maskCreated };

    const QStringList outputSignals{ QStringLiteral("outputModified") };
    list << Row{ "create output",
                 [](UndoFixture &f) {
                     QDomElement element = f.project->config->output->node.ownerDocument().createElement("htmlcss");
                     auto *item = new RdvConfigObjectOutputHtmlCss(element);
                     item->setFilename("new");
                     return new CreateOutputUndoCommand(f.project, item, element);
                 },
                 outputSignals };
    list << Row{ "remove first output",
                 [](UndoFixture &f) { return new RemoveOutputUndoCommand(f.project, f.output(0)); }, outputSignals };
    list << Row{ "remove last output",
                 [](UndoFixture &f) { return new RemoveOutputUndoCommand(f.project, f.output(2)); }, outputSignals };
    // Every merging code, and one code per node of an item.
    const QList<QPair<int, QString>> merging{ { 2, "quality" },        { 3, "tilewidth" },      { 11, "code11" },
                                              { 14, "leveltilesize" }, { 16, "code16" },        { 17, "code17" },
                                              { 18, "code18" },        { 22, "autoplayspeed" }, { 23, "autoplaydelay" },
                                              { 38, "sensitivity" },   { 44, "speedwheel" },    { 58, "code58" },
                                              { 61, "code61" },        { 66, "code66" },        { 69, "code69" },
                                              { 70, "code70" },        { 71, "code71" },        { 72, "code72" } };
    for (const auto &code : merging)
        list << Row{ QStringLiteral("output %1").arg(code.first),
                     editOutput(ObjectOutputProperty(code.first), QString(), code.second), outputSignals };
    list << Row{ "output 25: hotspot text", editOutput(ObjectOutputProperty(25), "hotspottext", "width"),
                 outputSignals };
    list << Row{ "output 26: hotspot text", editOutput(ObjectOutputProperty(26), "hotspottext", "height"),
                 outputSignals };
    list << Row{ "output 34: hotspot text", editOutput(ObjectOutputProperty(34), "hotspottext", "borderradius"),
                 outputSignals };
    list << Row{ "output 36: hotspot style", editOutput(ObjectOutputProperty(36), "hotspotstyle", "backgroundcolor"),
                 outputSignals };
    list << Row{ "output 49: html", editOutput(OutputWindowWidth, QString(), "windowwidth"), outputSignals };
    list << Row{ "output 50: html", editOutput(OutputWindowHeight, QString(), "windowheight"), outputSignals };
    list << Row{ "output 51: html node", editOutput(OutputHtmlTemplate, "html", "template"), outputSignals };
    list << Row{ "output 1: first item", editOutput(OutputFilenames, QString(), "filename", 0), outputSignals };
    list << Row{ "output 8: skin",
                 editOutput(OutputSkinFile, QString(), "skinfile"),
                 { QStringLiteral("outputSkinChanged"), QStringLiteral("outputModified") } };
    list << Row{ "output 12: tile levels", editOutput(OutputTileLevels, "leveltile", "width"), outputSignals };
    list << Row{ "output 19: menu links", editOutput(OutputMenuLinks, "menulink", "url"), outputSignals };
    return list;
}

} // namespace

class TestProjectUndoRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_scope.reset(new ProjectTestScope);
        initObjectConfigMaps();
    }
    void roundTrip_data();
    void roundTrip();

private:
    QScopedPointer<ProjectTestScope> m_scope;
};

void TestProjectUndoRoundTrip::roundTrip_data()
{
    QTest::addColumn<int>("row");
    const QList<Row> all = rows();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(all[i].name)) << i;
}

void TestProjectUndoRoundTrip::roundTrip()
{
    QFETCH(int, row);
    const Row r = rows()[row];
    UndoFixture f;
    if (r.setup)
        r.setup(f);
    SignalLog log(f.project.data());
    const QString before = f.text();
    QUndoCommand *command = r.make(f);
    log.take();
    f.stack.push(command);
    const QStringList pushed = log.take();
    const QString after = f.text();
    QCOMPARE(pushed, r.redoSignals);
    QCOMPARE(f.project->config->imageProcessing->lastModified(), r.stamps ? undoTestClock() : undoTestBefore());
    if (r.changes)
        QVERIFY2(before != after, "the push changed nothing");
    for (int round = 0; round < 2; ++round) {
        f.stack.undo();
        QCOMPARE(log.take(), r.undoSignals.isEmpty() ? r.redoSignals : r.undoSignals);
        UNDO_COMPARE_TEXT(f.text(), before);
        f.stack.redo();
        QCOMPARE(log.take(), r.laterRedoSignals.isEmpty() ? r.redoSignals : r.laterRedoSignals);
        UNDO_COMPARE_TEXT(f.text(), after);
    }
}

QTEST_MAIN(TestProjectUndoRoundTrip)
#include "tst_projectundoroundtrip.moc"
