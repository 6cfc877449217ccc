#pragma once

// A project with something in every section, the normalised project file text
// the undo tests compare, and a log of the project's change signals in order.

#include "support/projecttesting.h"

#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/elements/zvcustompropvalue.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/enabletransformundocommand.h"
#include "project/undo/modifycropundocommand.h"
#include "project/undo/modifyglobalguidesundocommand.h"
#include "project/undo/modifylevelsundocommand.h"
#include "project/undo/modifymasksundocommand.h"
#include "project/undo/modifyobjectinputundocommand.h"
#include "project/undo/modifyprojectsettingsundocommand.h"
#include "project/undo/modifysharpenundocommand.h"
#include "project/undo/modifyuserdataundocommand.h"
#include "project/undo/modifyviewingparametersundocommand.h"
#include "project/undo/transform3dundocommand.h"
#include "project/undo/zvobjectcrop.h"
#include "project/undo/zvobjectinput.h"
#include "project/undo/zvobjectlevels.h"
#include "project/undo/zvobjectmasks.h"
#include "project/undo/zvobjectsharpen.h"
#include "project/undo/zvprojectsettings.h"
#include "project/undo/zvuserdata.h"
#include "project/undo/zvviewingparameters.h"

#include <QDomDocument>
#include <QSettings>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>

inline QDateTime undoTestClock() { return QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)); }

inline QDateTime undoTestBefore() { return QDateTime(QDate(2001, 1, 1), QTime(0, 0)); }

// The project file as the user would save it, with the global guides, in a form
// where only what an undo may legitimately change is normalised away.
inline QString undoProjectText(const ZvObjectProjectSPtr &project)
{
    project->writeObjectElements();
    QDomDocument document;
    document.setContent(project->saveConfigToString());
    const QDomNodeList stamps = document.elementsByTagName(QStringLiteral("lastmodified"));
    for (int i = stamps.size() - 1; i >= 0; --i)
        stamps.at(i).parentNode().removeChild(stamps.at(i));
    // Entries that an undo brings back as the last child compare without order.
    for (const QString &tag :
         { QStringLiteral("guide"), QStringLiteral("individualtransform"), QStringLiteral("dewobbletransform") }) {
        const QDomNodeList found = document.elementsByTagName(tag);
        if (found.isEmpty())
            continue;
        QDomNode parent = found.at(0).parentNode();
        QList<QDomNode> entries;
        for (int i = 0; i < found.size(); ++i)
            entries << found.at(i);
        const auto key = [](const QDomNode &node) {
            QString text;
            QTextStream stream(&text);
            node.save(stream, 0);
            return text;
        };
        std::sort(entries.begin(), entries.end(),
                  [&](const QDomNode &a, const QDomNode &b) { return key(a) < key(b); });
        for (QDomNode &entry : entries)
            parent.appendChild(parent.removeChild(entry));
    }
    QSettings settings;
    return document.toString(1) + QStringLiteral("\nguideshor=") +
           settings.value(ModifyGlobalGuidesUndoCommand::settingsKey(Qt::Horizontal)).toString() +
           QStringLiteral("\nguidesvert=") +
           settings.value(ModifyGlobalGuidesUndoCommand::settingsKey(Qt::Vertical)).toString();
}

class UndoFixture
{
public:
    // columns x rows grid; the first `filled` cells hold a0.jpg, a1.jpg, ... in the test folder.
    explicit UndoFixture(int columns = 8, int rows = 1, int filled = 6)
        : project(ZvObjectProjectSPtr::create())
    {
        RdvConfigObjectImageProcessing::clock = &undoTestClock;
        const QString xml = QString::fromUtf8(projectXml(
            QStringLiteral(
                "<projectsettings><language>de</language><translationspath>tr</translationspath></projectsettings>"
                "<input><columns>%1</columns><rows>%2</rows><states>1</states><animations>1</animations>"
                "<type>images</type><sequencepattern>'s_' + column + "
                "'.jpg'</sequencepattern><modelfilename></modelfilename></input>"
                "<userdata><title>T</title><author>A</author></userdata>"
                "<control><startcolumn>1</startcolumn><zoommaxunit>pixels</zoommaxunit><zoommaxpixels>3</zoommaxpixels>"
                "<zoommax>4</zoommax></control>"
                "<output>"
                "<htmlcss><filename>out0</filename><quality>80</quality><html><filename>index0.html</filename></html></"
                "htmlcss>"
                "<htmlcss><filename>out1</filename><quality>81</quality><html><filename>index1.html</filename></html></"
                "htmlcss>"
                "<htmlcss><filename>out2</filename><quality>82</quality><html><filename>index2.html</filename></html></"
                "htmlcss>"
                "</output>"
                "<basepath>%3</basepath>"
                "<imageprocessing>"
                "<crop><enable>1</enable><xpos>100</xpos><ypos>200</ypos><width>1000</width><height>500</height></crop>"
                "<sharpen><enable>1</enable><amount>50</amount></sharpen>"
                "<masks><feather>3</feather><masktop>1</masktop></masks>"
                "<transform><enable>0</enable>"
                "<individualtransform><row>0</row><column>2</column><state>0</state><offx>4</offx><offy>5</offy></"
                "individualtransform>"
                "<dewobbletransform><row>0</row><state>0</state><anchorimage>2</anchorimage><majoroffx>1</majoroffx>"
                "<majoroffy>0</majoroffy><minoroffx>0</minoroffx><minoroffy>0</minoroffy><rowoffx>0</"
                "rowoffx><rowoffy>0</rowoffy>"
                "</dewobbletransform>"
                "<transform3d><scale>1.5</scale><translation><x>1</x></translation></transform3d>"
                "</transform>"
                "<guide><id>g1</id><horizontal>1</horizontal><position>10</position><unit>pixels</unit><mirrored>0</"
                "mirrored><locked>0</locked></guide>"
                "<guide><id>g2</id><horizontal>0</horizontal><position>25</position><unit>percent</unit><mirrored>1</"
                "mirrored><locked>1</locked></guide>"
                "</imageprocessing>")
                .arg(columns)
                .arg(rows)
                .arg(dir.path())));
        QVERIFY(project->initFromConfigString(xml));
        for (int i = 0; i < filled; ++i)
            project->images[i]->fileName = path(QStringLiteral("a%1.jpg").arg(i));
        for (const ZvObjectImageSPtr &image : std::as_const(project->images))
            image->imageSize = QSize(4000, 3000);
        RdvConfigObjectLevels *levels = project->config->imageProcessing->levels;
        const ZvColor neutral = ZvColor::tempTint(0.25f, -0.125f);
        levels->setEnable(true);
        levels->setBlackPoint(5);
        levels->setNeutralColorRed(neutral.red);
        levels->setNeutralColorGreen(neutral.green);
        levels->setNeutralColorBlue(neutral.blue);
        project->config->imageProcessing->setLastModified(undoTestBefore());

        auto point = QSharedPointer<ZvObjectElementPointHotspot>::create();
        point->id = QStringLiteral("Point1");
        point->title = QStringLiteral("point");
        point->description = QStringLiteral("d");
        point->addCustomProp(QStringLiteral("price"), QStringLiteral("12"));
        auto *position = new ZvObjectElementPointHotspot::PointHotspotItem;
        position->x = 10;
        position->y = 20;
        point->positions.append(position);
        auto poly = QSharedPointer<ZvObjectElementPolyHotspot>::create();
        poly->id = QStringLiteral("Poly1");
        poly->addPolyHotspotItem(0, 0, 0, { QPolygon({ QPoint(1, 1), QPoint(9, 1), QPoint(5, 8) }) });
        auto mask = QSharedPointer<ZvObjectElementMaskPoly>::create();
        mask->id = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
        mask->points = QPolygon({ QPoint(0, 0), QPoint(50, 0), QPoint(50, 50) });
        project->elements = { point, poly, mask };
        complete();
        project->config->imageProcessing->setLastModified(undoTestBefore());
        QSettings settings;
        settings.setValue(ModifyGlobalGuidesUndoCommand::settingsKey(Qt::Horizontal), QStringLiteral("h/1/5/0/0/0"));
        settings.remove(ModifyGlobalGuidesUndoCommand::settingsKey(Qt::Vertical));
    }

    // Writes every value the commands write, as read, so that no key is missing
    // from the file: an undo writes the whole group, and a key it adds with its
    // default value would otherwise differ from the absent one in the text.
    void complete()
    {
        const QList<QUndoCommand *> writers{
            new ModifyProjectSettingsUndoCommand(project, new ZvProjectSettings(project)),
            new ModifyObjectInputUndoCommand(project, new ZvObjectInput(project), InputSequencePattern),
            new ModifyCropUndoCommand(project, new ZvObjectCrop(project), CropX),
            new ModifyLevelsUndoCommand(project, new ZvObjectLevels(project), LevelsGamma),
            new ModifySharpenUndoCommand(project, new ZvObjectSharpen(project), SharpenAmount),
            new ModifyMasksUndoCommand(project, new ZvObjectMasks(project), MasksFeather),
            new EnableTransformUndoCommand(project, project->config->imageProcessing->transform->enable()),
            new Transform3dUndoCommand(project, 1, 0, 0, 0, 0, 0, 1.5, Transform3DScale),
            new ModifyUserdataUndoCommand(project, new ZvUserdata(project)),
            new ModifyViewingParametersUndoCommand(project, new ZvViewingParameters(project), VpCenterX)
        };
        for (QUndoCommand *writer : writers) {
            writer->redo();
            delete writer;
        }
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    ZvObjectImageSPtr image(int index) const { return project->image(index); }
    RdvConfigObjectOutputItem *output(int index) const { return project->config->output->items.value(index); }

    // The project file as the user would save it, with the global guides, in a form
    // where only what an undo may legitimately change is normalised away.
    QString text() const { return undoProjectText(project); }

    QTemporaryDir dir;
    ZvObjectProjectSPtr project;
    QUndoStack stack;
};

// The project's change signals in the order they came.
class SignalLog
{
public:
    explicit SignalLog(ZvObjectProject *project)
    {
        auto add = [this](const char *name) { return [this, name] { names << QString::fromLatin1(name); }; };
        QObject::connect(project, &ZvObjectProject::projectSettingsChanged, add("projectSettingsChanged"));
        QObject::connect(project, &ZvObjectProject::inputModified, [this](bool reload) {
            names << (reload ? QStringLiteral("inputModified(true)") : QStringLiteral("inputModified(false)"));
        });
        QObject::connect(project, &ZvObjectProject::updateImage, [this](bool reload) {
            names << (reload ? QStringLiteral("updateImage(true)") : QStringLiteral("updateImage(false)"));
        });
        QObject::connect(project, &ZvObjectProject::cropChanged, add("cropChanged"));
        QObject::connect(project, &ZvObjectProject::levelsChanged, add("levelsChanged"));
        QObject::connect(project, &ZvObjectProject::sharpenChanged, add("sharpenChanged"));
        QObject::connect(project, &ZvObjectProject::masksChanged, add("masksChanged"));
        QObject::connect(project, &ZvObjectProject::transformationsChanged, add("transformationsChanged"));
        QObject::connect(project, &ZvObjectProject::guidesChanged, add("guidesChanged"));
        QObject::connect(project, &ZvObjectProject::userdataUpdated, add("userdataUpdated"));
        QObject::connect(project, &ZvObjectProject::viewingParametersUpdated, add("viewingParametersUpdated"));
        QObject::connect(project, &ZvObjectProject::activeObjectElementEdited, add("activeObjectElementEdited"));
        QObject::connect(project, &ZvObjectProject::activeObjectElementChanged, add("activeObjectElementChanged"));
        QObject::connect(project, &ZvObjectProject::outputModified, add("outputModified"));
        QObject::connect(project, &ZvObjectProject::outputSkinChanged, add("outputSkinChanged"));
    }
    QStringList take()
    {
        const QStringList taken = names;
        names.clear();
        return taken;
    }
    QStringList names;
};

// Compares two file texts and names the first line that differs.
#define UNDO_COMPARE_TEXT(actual, expected)                                                                            \
    do {                                                                                                               \
        const QString a_ = (actual);                                                                                   \
        const QString e_ = (expected);                                                                                 \
        if (a_ != e_) {                                                                                                \
            const QStringList al_ = a_.split(QLatin1Char('\n'));                                                       \
            const QStringList el_ = e_.split(QLatin1Char('\n'));                                                       \
            int i_ = 0;                                                                                                \
            while (i_ < al_.size() && i_ < el_.size() && al_[i_] == el_[i_])                                           \
                ++i_;                                                                                                  \
            QFAIL(qPrintable(QStringLiteral("line %1 differs: actual \"%2\", expected \"%3\"")                         \
                                 .arg(i_ + 1)                                                                          \
                                 .arg(al_.value(i_), el_.value(i_))));                                                 \
        }                                                                                                              \
    } while (false)
