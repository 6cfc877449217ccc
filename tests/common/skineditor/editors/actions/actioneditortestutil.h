#pragma once

#include "commonwidgets/zvmodalseam.h"
#include "config/zvconfigmaps.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/editors/actions/edittable.h"
#include "support/skincontrollertestutil.h"
#include "support/widgetstesting.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

// The smallest table an action editor can open on: one element of a document.
class TestEditTable : public EditTable
{
public:
    // No element is set here: callers assign element and then call slotUpdateEditTable() before
    // they hand the table to an editor.
    TestEditTable(QSharedPointer<SkinModel2> model, const QString &item = QStringLiteral("Action"))
        : EditTable(model, nullptr)
    {
        itemName = item;
        addColumn(QStringLiteral("Source"), 100);
        addColumn(QStringLiteral("Target"), 100);
        updateTableHeight();
    }

    // Cells read as empty, so nothing a test sees in the editor can have come through this method.
    QString getValueForRowColumn(int, int) override { return QString(); }
    void openEditor(int) override {}
    void deleteElement(int) override {}
    // Leaves a trace such as "insert 2" and adds no action, so a committed action has to be
    // attached to its element by the caller.
    void insertElement(int row) override { calls << QStringLiteral("insert %1").arg(row); }
    void highlightElement(int row, int column) override
    {
        calls << QStringLiteral("highlight %1 %2").arg(row).arg(column);
    }

    // Requests in the order they arrived. Nothing here empties the list, so a test that counts
    // must start from a new table or clear it.
    QStringList calls;
};

// The fixture skin: nested cloners, two hotspot templates, one element of every kind the
// editor asks about, sounds and a variable of each type.
struct ActionFixture
{
    // Must stay the first member: members are initialised in declaration order, and the lines
    // below read the model or an element declared above them.
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> root = model->root;

    QSharedPointer<SkinElement> clonerA = add<SkinElementCloner>(model, root, QStringLiteral("clonerA"));
    // Sits inside clonerA, which puts inNested two cloners deep and lets a test aim from an inner
    // cloner at the outer one.
    QSharedPointer<SkinElement> nested = add<SkinElementCloner>(model, clonerA, QStringLiteral("nested"));
    QSharedPointer<SkinElement> inNested = add<SkinElementText>(model, nested, QStringLiteral("inNested"));
    QSharedPointer<SkinElement> inA = add<SkinElementText>(model, clonerA, QStringLiteral("inA"));
    QSharedPointer<SkinElement> clonerB = add<SkinElementCloner>(model, root, QStringLiteral("clonerB"));
    QSharedPointer<SkinElement> inB = add<SkinElementText>(model, clonerB, QStringLiteral("inB"));
    QSharedPointer<SkinElement> templ1 = add<SkinElementHotspot>(model, root, QStringLiteral("templ1"));
    QSharedPointer<SkinElement> t1child = add<SkinElementText>(model, templ1, QStringLiteral("t1child"));
    QSharedPointer<SkinElement> t1other = add<SkinElementText>(model, templ1, QStringLiteral("t1other"));
    QSharedPointer<SkinElement> templ2 = add<SkinElementHotspot>(model, root, QStringLiteral("templ2"));
    QSharedPointer<SkinElement> t2child = add<SkinElementText>(model, templ2, QStringLiteral("t2child"));
    // The last argument is the id that tests type as a target, and it can differ from the member's
    // name: text is "textEl", external is "ext", seekbar is "seek".
    QSharedPointer<SkinElement> text = add<SkinElementText>(model, root, QStringLiteral("textEl"));
    QSharedPointer<SkinElement> external = add<SkinElementExternal>(model, root, QStringLiteral("ext"));
    QSharedPointer<SkinElement> inExternal = add<SkinElementText>(model, external, QStringLiteral("inExt"));
    QSharedPointer<SkinElement> timer = add<SkinElementTimer>(model, root, QStringLiteral("timer"));
    QSharedPointer<SkinElement> videoFile = add<SkinElementVideo>(model, root, QStringLiteral("videoFile"));
    QSharedPointer<SkinElement> videoYoutube = add<SkinElementVideo>(model, root, QStringLiteral("videoYt"));
    QSharedPointer<SkinElement> seekbar = add<SkinElementSeekbar>(model, root, QStringLiteral("seek"));
    QSharedPointer<SkinElement> pdf = add<SkinElementPdf>(model, root, QStringLiteral("pdf"));
    QSharedPointer<SkinElement> lottie = add<SkinElementLottie>(model, root, QStringLiteral("lottie"));

    ActionFixture()
    {
        // The member is declared with the base type, so the video type needs a cast. It is
        // unchecked and holds only while the initialiser above creates a SkinElementVideo.
        static_cast<SkinElementVideo *>(videoYoutube.data())->videoType = ElementVideoTypeYoutube;
        // Added in reverse, so the order in the model differs from the alphabetical one.
        for (const char *id : { "snd2", "snd1" }) {
            auto *sound = new SkinSound(model);
            sound->id = QString::fromLatin1(id);
            model->sounds.append(sound);
        }
        const QList<QPair<QString, SkinVariableType>> variables = { { QStringLiteral("vText"), VariableTypeText },
                                                                    { QStringLiteral("vNum"), VariableTypeNumber },
                                                                    { QStringLiteral("vBool"), VariableTypeBoolean },
                                                                    { QStringLiteral("vHot"), VariableTypeHotspot } };
        for (const auto &entry : variables) {
            auto *variable = new SkinVariable();
            variable->name = entry.first;
            variable->type = entry.second;
            model->variables.append(variable);
        }
    }
};
