#pragma once

#include "support/skincontrollertestutil.h"
#include "support/skineditorwindowtesting.h"
#include "support/skinroundtrip.h"
#include "support/widgetstesting.h"

#include "skin/elements/skinelementresizable.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/variables/resetlabel.h"
#include "widgets/placeholdersmenu.h"
#include "widgets/zvcollapseheader.h"

#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

// A panel over a document and its controller in a recording window, refreshed from the
// document's change signal as the editor window wires it.
class PanelFixture
{
public:
    PanelFixture() { model = newModel(); }

    void build()
    {
        controller.reset(new ZvSkinController(model));
        panel = new SkinProperties(controller, model, &window, nullptr);
        QObject::connect(model.data(), &SkinModel2::changed, panel, &SkinProperties::slotUpdateProperties);
        panel->slotUpdateProperties();
    }

    // Selects the elements, the first one active, as the canvas does.
    void select(const QList<QSharedPointer<SkinElement>> &elements)
    {
        model->selection = elements;
        model->setActiveElement(elements.value(0));
        emit model->changed();
    }

    QUndoStack *stack() const { return controller->undoStack; }

    QSharedPointer<SkinModel2> model;
    QSharedPointer<ZvSkinController> controller;
    FakeSkinEditorWindow window; // owns the panel
    SkinProperties *panel = nullptr;
};

// Types into a line edit or spin box as a user does: select all, type, Return.
inline void typeAndReturn(QWidget *field, const QString &text)
{
    field->setFocus();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
        spin->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// The lines of the saved "skin.xml" that one save has and the other lacks.
inline QStringList changedSkinXmlLines(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after,
                                       bool added)
{
    const QStringList a = QString::fromUtf8(before.value(QStringLiteral("skin.xml"))).split(QLatin1Char('\n'));
    const QStringList b = QString::fromUtf8(after.value(QStringLiteral("skin.xml"))).split(QLatin1Char('\n'));
    const QStringList &from = added ? b : a;
    const QSet<QString> other(added ? a.cbegin() : b.cbegin(), added ? a.cend() : b.cend());
    QStringList lines;
    for (const QString &line : from)
        if (!other.contains(line))
            lines << line.trimmed();
    return lines;
}

// Saves the skin to a file and opens it again, so that what is edited is what a skin file gives.
inline void reloadFromFile(PanelFixture &f)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fixture.zvsk");
    QVERIFY(f.model->save(path, false));
    QVERIFY(f.model->load(path));
}

// The records of the given keys in a saved "skin.xml", and the text without them.
inline QRegularExpression skinKeyPattern(const QStringList &keys)
{
    return QRegularExpression("[ \\t]*<(" + keys.join("|") + ")\\b[^>]*(/>|>.*?</\\1>)[ \\t]*\\n?",
                              QRegularExpression::DotMatchesEverythingOption);
}

inline QString skinXmlWithoutKeys(QString xml, const QStringList &keys) { return xml.remove(skinKeyPattern(keys)); }

// Answers the colour dialog of a colour button with colour.
inline std::function<int(QDialog *)> chooseColour(const QColor &colour)
{
    return [colour](QDialog *dialog) {
        auto *chooser = qobject_cast<QColorDialog *>(dialog);
        if (!chooser)
            return int(QDialog::Rejected);
        chooser->setCurrentColor(colour);
        return int(QDialog::Accepted);
    };
}
