// Builds a logic block by driving the logic block dialog as a user would, gives it to the
// element and writes the skin's "skin.js" for the browser check:
//   zvwritelogiceditorscript <folder>   <folder>/skin.js: element "moved" at 10/20, moved to
//                                       110/70 while the mouse is over it
#include "logictestutil.h"
#include "support/skinscripttestutil.h"

#include "skineditor/editors/logic/expressionblock.h"
#include "skineditor/editors/logic/logiceditor.h"
#include "skineditor/editors/logic/logicedittable.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextStream>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: zvwritelogiceditorscript <folder>\n";
        return 2;
    }
    installLogicVocabulary();
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> element = add<SkinElementRectangle>(model, model->root, QStringLiteral("moved"));
    element->setDx(10);
    element->setDy(20);

    LogicEditor dialog(model, element, nullptr, LogicPropertyPosition, true, nullptr);
    QObject::connect(&dialog, &LogicEditor::signalCreateLogicBlock,
                     [&](SkinElementLogicBlockSPtr block) { element->logicBlocks.append(block); });
    ExpressionBlock *expression = dialog.exprBlocks.first();
    LogicEditTable *table = expression->conditionTable;
    table->openEditor(table->rowCount);
    table->editCell(0, 0);
    table->mouseMenu->actions().first()->trigger(); // Mouse Over
    expression->spinBox1->setValue(110);
    expression->spinBox2->setValue(70);
    dialog.accept();
    if (element->logicBlocks.size() != 1) {
        QTextStream(stderr) << "the dialog gave no block\n";
        return 1;
    }
    JavaScriptSkin generator(model.staticCast<Skin>(), QStringLiteral("images"), false);
    return writeSkinScript(generator, QString::fromLocal8Bit(argv[1]), QStringLiteral("skin.js")) ? 0 : 1;
}
