// Edits skin variables through the variables table, wired to the skin controller as the
// properties panel wires it, and writes the skin's "skin.js" for the browser check:
//   zvwritevariablesscript <folder>   <folder>/skin.js with the variables
//                                     speed  Number 2.5 (stored "2.50")
//                                     flag   True/False, switched to true and back to false
//                                     label  Text  say "hi" & 'bye' \o/
#include "variablestestutil.h"

#include "support/skinscripttestutil.h"

#include "widgets/edittablecombobox.h"
#include "widgets/edittabledoublespinbox.h"
#include "widgets/edittablelineedit.h"

#include <QApplication>
#include <QTextStream>

namespace {

void finish(EditTableLineEdit *edit, const QString &text)
{
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: zvwritevariablesscript <folder>\n";
        return 2;
    }
    initConfigMaps();
    installPlaceholders();
    VariablesFixture f;
    VariablesTable *table = f.table;

    table->openEditor(table->rowCount);
    finish(table->nameEdit, QStringLiteral("speed"));
    table->editCell(0, 2);
    table->numberValueSpinBox->setValue(2.5);

    table->openEditor(table->rowCount);
    finish(table->nameEdit, QStringLiteral("flag"));
    table->editCell(1, 1);
    table->typeBox->setCurrentIndex(table->typeBox->findData(int(VariableTypeBoolean)));
    table->editCell(1, 2);
    table->booleanValueBox->setCurrentIndex(table->booleanValueBox->findData(QStringLiteral("true")));
    table->booleanValueBox->setCurrentIndex(table->booleanValueBox->findData(QStringLiteral("false")));

    table->openEditor(table->rowCount);
    finish(table->nameEdit, QStringLiteral("label"));
    table->editCell(2, 1);
    table->typeBox->setCurrentIndex(table->typeBox->findData(int(VariableTypeText)));
    table->editCell(2, 2);
    finish(table->textValueEdit, QStringLiteral("say \"hi\" & 'bye' \\o/"));

    QStringList stored;
    for (const SkinVariable *variable : qAsConst(f.model->variables))
        stored << variable->name + QLatin1Char('=') + variable->initValue;
    const QStringList expected = { QStringLiteral("speed=2.50"), QStringLiteral("flag=false"),
                                   QStringLiteral("label=say \"hi\" & 'bye' \\o/") };
    if (stored != expected) {
        QTextStream(stderr) << "the table left " << stored.join(QLatin1String(", ")) << "\n";
        return 1;
    }
    JavaScriptSkin generator(f.model.staticCast<Skin>(), QStringLiteral("images"), false);
    return writeSkinScript(generator, QString::fromLocal8Bit(argv[1]), QStringLiteral("skin.js")) ? 0 : 1;
}
