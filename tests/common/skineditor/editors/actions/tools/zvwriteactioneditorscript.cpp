// Builds actions by driving the action editor as a user would, gives each to the click of a
// button element and writes the skin's "skin.js" for the browser check:
//   zvwriteactioneditorscript <folder>   <folder>/skin.js; each action is printed on standard
//                                        output as "<button> <type> <value> | <value2> | <target>"
#include "actioneditortestutil.h"
#include "support/skinscripttestutil.h"

#include "skin/elements/skinelementrectangle.h"
#include "skineditor/editors/actions/actioneditor.h"
#include "skineditor/editors/actions/expertmodelineedit.h"
#include "widgets/zvcategoriescombobox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextStream>

#include <functional>

// Exits with 2 for a missing folder, with 1 when a dialog gives the wrong action or the script
// cannot be written, and with 0 otherwise. The actions gather on the buttons of one model, and the
// script is generated once, after the last of them.
int main(int argc, char **argv)
{
    // Has to come before QApplication is constructed, because Qt picks its platform plugin there.
    // With "offscreen" the tool needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has already taken out the options it knows, so this counts what is left for the
    // tool itself.
    if (argc < 2) {
        QTextStream(stderr) << "usage: zvwriteactioneditorscript <folder>\n";
        return 2;
    }
    // Sends Qt's standard paths to test locations, so that the user's own settings and caches stay
    // out of the run.
    QStandardPaths::setTestModeEnabled(true);
    installPlaceholders();
    // Only what the actions name: elements without a source would ask the page for nothing.
    struct
    {
        QSharedPointer<SkinModel2> model = newModel();
        QSharedPointer<SkinElement> root = model->root;
    } f;
    add<SkinElementText>(f.model, f.root, QStringLiteral("textEl"));
    const QList<QPair<QString, SkinVariableType>> variables = { { QStringLiteral("vText"), VariableTypeText },
                                                                { QStringLiteral("vNum"), VariableTypeNumber },
                                                                { QStringLiteral("vBool"), VariableTypeBoolean } };
    for (const auto &entry : variables) {
        auto *variable = new SkinVariable();
        variable->name = entry.first;
        variable->type = entry.second;
        f.model->variables.append(variable);
    }
    // Targets of the escaped pattern: the element, a second of the same id (as a clone has),
    // and two whose ids the unescaped pattern would also match.
    for (const char *id : { "btn.1", "btn.1", "btnX1", "btn.12" })
        add<SkinElementRectangle>(f.model, f.root, QString::fromLatin1(id));
    // One dialog session. The category is picked in cbAction and the type in cbType where the
    // category has a type list; the type is also what the committed action must have. fill runs
    // last, when the fields for that type are in place.
    struct Edit
    {
        const char *button;
        int category;
        int type;
        std::function<void(ActionEditor *)> fill;
    };
    // The id is captured by value because the returned function runs long after this call has
    // ended.
    const auto target = [](const QString &id) { return [id](ActionEditor *e) { e->cbTarget->setEditText(id); }; };
    const QList<Edit> edits = {
        { "bUrl", 7, 7,
          [](ActionEditor *e) {
              e->leValue1->setText(QStringLiteral("https://example.com/a?b='c'"));
              e->cbValue2->setCurrentIndex(e->cbValue2->findText(QStringLiteral("_blank")));
          } },
        { "bMove", 9, 12,
          [](ActionEditor *e) {
              e->dsbValue1->setValue(30);
              e->dsbValue2->setValue(20);
              e->dsbValue3->setValue(150);
          } },
        { "bNum", 62, 62,
          [](ActionEditor *e) {
              // The variable goes first, since its type decides which value field is in use: a
              // number box for vNum, a line edit for vText, a list for vBool.
              e->cbVariableName->setCurrentText(QStringLiteral("vNum"));
              e->dsbValue2->setValue(7.5);
          } },
        { "bText", 62, 62,
          [](ActionEditor *e) {
              e->cbVariableName->setCurrentText(QStringLiteral("vText"));
              e->leValue2->setText(QStringLiteral("it's \\ \"here\""));
          } },
        { "bBool", 62, 62,
          [](ActionEditor *e) {
              e->cbVariableName->setCurrentText(QStringLiteral("vBool"));
              e->cbValue2->setCurrentIndex(e->cbValue2->findData(QStringLiteral("false")));
          } },
        { "bSet", 45, 45,
          [](ActionEditor *e) {
              e->cbTarget->setEditText(QStringLiteral("textEl"));
              e->leValue1->setText(QStringLiteral("new <b>text</b>"));
          } },
        { "bAlpha", 31, 31,
          [](ActionEditor *e) {
              e->cbTarget->setEditText(QStringLiteral("textEl"));
              e->dsbValue1->setValue(0.25);
              e->dsbTransitionDuration->setValue(0.2);
          } },
        { "bMargin", 60, 94,
          [](ActionEditor *e) {
              e->cbValue1->setCurrentIndex(e->cbValue1->findData(QStringLiteral("top")));
              e->sbValue2->setValue(12);
              e->cbValue2->setCurrentText(QStringLiteral("px"));
          } },
        { "bEscaped", 35, 34,
          [](ActionEditor *e) {
              // The plain id is typed first, because the slot turns the target text already
              // present into a pattern.
              e->cbTarget->setEditText(QStringLiteral("btn.1"));
              e->slotFixTarget();
          } },
        { "bParen", 35, 34, target(QStringLiteral("a(b")) },
        { "bHostile", 45, 45,
          [](ActionEditor *e) {
              e->cbTarget->setEditText(QStringLiteral("textEl"));
              // Expert mode comes before the texts, since the expert fields are what OK saves
              // while it is on. The value mixes both quote characters, a closing script tag, the
              // line separator U+2028 and a backslash.
              e->chbExpertMode->setChecked(true);
              e->leExpertValue1->setText(QStringLiteral("a\"b'c</script>\u2028\\"));
              e->leExpertValue2->setText(QStringLiteral("0"));
          } },
        { "bBreak", 7, 7, [](ActionEditor *e) { e->leValue1->setText(QStringLiteral("line\nbreak")); } },
    };
    QTextStream out(stdout);
    for (const Edit &edit : edits) {
        const QSharedPointer<SkinElement> button =
            add<SkinElementRectangle>(f.model, f.root, QString::fromLatin1(edit.button));
        f.model->activeElement = button;
        // Declared before the editor so that it is destroyed after it; the editor is given a
        // pointer to this table.
        TestEditTable table(f.model);
        table.element = button;
        table.slotUpdateEditTable();
        // The button has no actions yet, so index 0 equals the count and asks for a new action.
        ActionEditor editor(0, &table, nullptr);
        QList<QSharedPointer<SkinElementAction>> committed;
        QObject::connect(&editor, &ActionEditor::signalCommitAction,
                         [&](QSharedPointer<SkinElementAction> action) { committed << action; });
        // Source first, as accept() refuses an action without one. The category comes before the
        // type because choosing it fills cbType.
        editor.cbSource->setCurrentIndex(editor.cbSource->findData(int(ActionSourceClick)));
        editor.cbAction->setCurrentIndex(editor.cbAction->findData(edit.category));
        if (ActionEditor::categoryHasTypeList(edit.category))
            editor.cbType->setCurrentIndex(editor.cbType->findData(edit.type));
        if (edit.fill)
            edit.fill(&editor);
        editor.accept();
        // The signal has been delivered by the time accept() returns. A missing, doubled or
        // mistyped action ends the run here, before a script is written.
        if (committed.size() != 1 || int(committed.first()->actionType) != edit.type) {
            QTextStream(stderr) << "the dialog gave no action of type " << edit.type << " for " << edit.button << "\n";
            return 1;
        }
        const QSharedPointer<SkinElementAction> action = committed.first();
        // The test table inserts nothing, so the action is tied to its button and added to the
        // button's list by hand.
        action->element = button;
        button->actions.append(action);
        // Printed from the committed action rather than from the row above, so the output shows
        // what the dialog saved.
        out << edit.button << ' ' << int(action->actionType) << ' ' << action->actionValue << " | "
            << action->actionValue2 << " | " << action->actionTarget << " | " << action->actionTransitionTime << '\n';
    }
    JavaScriptSkin generator(f.model.staticCast<Skin>(), QStringLiteral("images"), false);
    return writeSkinScript(generator, QString::fromLocal8Bit(argv[1]), QStringLiteral("skin.js")) ? 0 : 1;
}
