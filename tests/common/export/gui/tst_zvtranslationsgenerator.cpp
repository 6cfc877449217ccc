/*
 * Checks how translatable texts are gathered into a gettext template, from single writePotEntry
 * calls up to a whole skin written to disk and read back by the gettext tools. The helpers build a
 * skin in memory: newModel makes the model, and the others hang elements, variables, logic values
 * and actions on it. A skin run needs the model saved first, since the template's folder and name
 * follow from the skin file. Recorders take the place of dialogs, message boxes and desktop calls,
 * so they must exist before the generator runs. Help requests are the exception: they collect on
 * the application object, reached through testApp, and carry over between tests unless cleared.
 */
#include "config/zvconfigmaps.h"
#include "export/gui/zvtranslationsgenerator.h"
#include "export/translations/zvpofile.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"

#include "support/translationstesting.h"

#include <QLayout>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Points to the application on main's stack. It is set before the tests start and not owned here.
TranslationsTestApplication *testApp = nullptr;

// The model is handed the shared pointer that owns it, which is possible only once that pointer
// exists. The config maps are filled before the model is made.
QSharedPointer<SkinModel2> newModel()
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    return model;
}

// Sets the element's reference to itself before adding it, because callers turn that reference
// into a strong one to create children, logic blocks and actions. The shared pointer made here
// ends with the call, so the returned plain pointer is good only as long as the parent keeps the
// element.
template <typename T>
T *add(const QSharedPointer<SkinModel2> &model, const QSharedPointer<SkinElement> &parent, const QString &id)
{
    QSharedPointer<SkinElement> element(new T(model.staticCast<Skin>()));
    element->self = element;
    element->id = id;
    parent->addElement(element);
    return static_cast<T *>(element.data());
}

// The returned object is the one in the model's list, so a logic block attached to it afterwards
// becomes part of the skin.
SkinVariable *addVariable(const QSharedPointer<SkinModel2> &model, const QString &name, SkinVariableType type,
                          const QString &init)
{
    auto *variable = new SkinVariable;
    variable->name = name;
    variable->type = type;
    variable->initValue = init;
    model->variables.append(variable);
    return variable;
}

void addExpressions(const QSharedPointer<SkinElementLogicBlock> &block, const QStringList &values)
{
    for (const QString &value : values) {
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(block.data(), block->logicProperty));
        expression->newValue = value;
        block->expressions.append(expression);
    }
}

// The action is tied to the element through its self reference, so the element has to come from
// add().
void addAction(SkinElement *element, SkinElementActionType type, const QString &target, const QString &value,
               const QString &value2 = QString())
{
    QSharedPointer<SkinElementAction> action(new SkinElementAction(element->self.toStrongRef()));
    action->actionType = type;
    action->actionTarget = target;
    action->actionValue = value;
    action->actionValue2 = value2;
    element->actions.append(action);
}

} // namespace

class TstZvTranslationsGenerator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void collect_data();
    void collect();
    void markdownIsCollectedAsHtml();
    void successDialogAndLinks();
    void skinRun();
    void skinRunMessages();
    void skinTemplateThroughGettext();
    void failedWriteKeepsTemplate();
};

void TstZvTranslationsGenerator::collect_data()
{
    // Each row: "label=text" calls in order, then the expected "text@contexts" entries.
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("same text, same label") << QStringList{ "A=Hello", "A=Hello" } << QStringList{ "Hello@A" };
    QTest::newRow("labels merge once") << QStringList{ "A=Hello", "B=Hello", "B=Hello" } << QStringList{ "Hello@A|B" };
    QTest::newRow("letter case counts") << QStringList{ "A=Hello", "A=hello" } << QStringList{ "Hello@A", "hello@A" };
    // These leave nothing once placeholders are taken away: an empty text, a lone placeholder, one
    // without a name, and a text that is already just a number mark.
    QTest::newRow("nothing to translate") << QStringList{ "A=", "A=$(n)", "A=$()", "A=%1" } << QStringList{};
    QTest::newRow("numbered in order") << QStringList{ "A=$(n) of $(t)" } << QStringList{ "%1 of %2" };
    // The number belongs to the name, not to the occurrence: the second $(n) gets %1 again, not
    // %2.
    QTest::newRow("repeated placeholder") << QStringList{ "A=$(n) and $(n)" } << QStringList{ "%1 and %1" };
    QTest::newRow("open placeholder stays") << QStringList{ "A=Total $(" } << QStringList{ "Total $(" };
    // The placeholder runs from the first "$(" to the first ")", so "$(a$(b)" becomes %1 and the
    // last bracket is left as text.
    QTest::newRow("placeholder ends at first bracket") << QStringList{ "A=$(a$(b))" } << QStringList{ "%1)" };
    // Texts are compared after numbering. $(x) and $(y) both turn into %1, which makes one entry
    // with both labels.
    QTest::newRow("equal after numbering")
        << QStringList{ "A=$(x) left", "B=$(y) left" } << QStringList{ "%1 left@A|B" };
}

void TstZvTranslationsGenerator::collect()
{
    QFETCH(QStringList, calls);
    QFETCH(QStringList, expected);
    ZvTranslationsGenerator gen;
    // Only the first equals sign separates label and text; later ones stay in the text.
    for (const QString &call : calls)
        gen.writePotEntry(call.section(QLatin1Char('='), 0, 0), call.section(QLatin1Char('='), 1));
    QStringList got;
    // The two lists run in parallel: the contexts at an index belong to the text at the same
    // index.
    for (qsizetype i = 0; i < gen.entryTexts.size(); ++i)
        got << gen.entryTexts.at(i) + QLatin1Char('@') + gen.entryContexts.at(i);
    // Rows with the single label A leave it out, so "%1 of %2" is completed to "%1 of %2@A".
    for (QString &e : expected) {
        if (!e.contains(QLatin1Char('@')))
            e += QStringLiteral("@A");
    }
    QCOMPARE(got, expected);
}

void TstZvTranslationsGenerator::markdownIsCollectedAsHtml()
{
    ZvTranslationsGenerator gen;
    // The leading comment marks the text as Markdown. It selects the conversion to HTML and must
    // not reach the translators itself.
    gen.writePotEntry(QStringLiteral("A"), QStringLiteral("<!-- /md -->**Bold** text"));
    QCOMPARE(gen.entryTexts.size(), 1);
    QVERIFY2(gen.entryTexts.first().contains(QLatin1String("<strong>Bold</strong>")),
             qPrintable(gen.entryTexts.first()));
    QVERIFY(!gen.entryTexts.first().contains(QLatin1String("<!--")));
}

void TstZvTranslationsGenerator::successDialogAndLinks()
{
    QTemporaryDir dir;
    // A folder name with an apostrophe and a bar: neither a help link nor broken markup.
    const QString folder = dir.filePath(QStringLiteral("it's|here <now>"));
    QVERIFY(QDir().mkpath(folder));
    // Only the folder exists; the dialog is given a path and no template is written.
    const QString pot = folder + QStringLiteral("/tour.pot");

    ModalRecorder modal;
    DesktopRecorder desktop;
    testApp->helpRequests.clear();
    QSize size;
    bool fixed = false;
    ZvTranslationsGenerator gen;
    QList<Qt::TextInteractionFlags> flags;
    QStringList hrefs;
    // Runs while the dialog is open, the only time its labels can be reached. Each label's link is
    // activated here as a click would do it, and its layout, flags and size are noted for the
    // checks after the dialog has closed.
    modal.onDialog = [&](QDialog *dialog) -> int {
        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        fixed = dialog->layout()->sizeConstraint() == QLayout::SetFixedSize;
        for (QLabel *label : labels) {
            flags << label->textInteractionFlags();
            // Accepts either kind of quote around the link. The capture includes the quotes, which
            // are cut off at both ends afterwards.
            QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("href=(\"[^\"]*\"|'[^']*')")).match(label->text());
            // What the label hands over is the decoded attribute.
            QString href = m.captured(1).mid(1).chopped(1);
            href.replace(QLatin1String("&amp;"), QLatin1String("&"))
                .replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""));
            hrefs << href;
            emit label->linkActivated(href);
        }
        size = dialog->sizeHint();
        return int(QDialog::Accepted);
    };
    gen.showSuccessDialog(pot);

    QCOMPARE(modal.dialogs.size(), 1);
    const QStringList labels = modal.dialogs.first();
    QCOMPARE(labels.size(), 3);
    QCOMPARE(hrefs.size(), 3);
    QCOMPARE(flags, QList<Qt::TextInteractionFlags>(3, Qt::TextInteractionFlags(13)));
    QVERIFY(fixed);
    QVERIFY(size.isValid());
    QVERIFY(labels.at(0).startsWith(QLatin1String("Translations template successfully created.")));
    // The path must come back unchanged after passing through the label's markup. A raw apostrophe
    // could end the attribute early, and the bar could be taken for the one that splits a help
    // link into page and section.
    QCOMPARE(desktop.revealed, QStringList{ pot });
    QCOMPARE(desktop.opened.size(), 1);
    QCOMPARE(desktop.opened.first().scheme(), QStringLiteral("https"));
    QCOMPARE(testApp->helpRequests, QStringList{ QStringLiteral("project-setup|translation") });

    // Links by hand: three parts do nothing, only http(s) reaches the browser.
    desktop.opened.clear();
    desktop.revealed.clear();
    testApp->helpRequests.clear();
    gen.openTranslationsLinks(QStringLiteral("a|b|c"));
    // Begins with "http" but has another scheme, so a mere prefix test would let it through.
    gen.openTranslationsLinks(QStringLiteral("httpx://example.com/"));
    gen.openTranslationsLinks(QStringLiteral("javascript:alert(1)"));
    QVERIFY(desktop.opened.isEmpty());
    QVERIFY(testApp->helpRequests.isEmpty());
    QVERIFY(desktop.revealed.isEmpty());
    gen.openTranslationsLinks(QStringLiteral("http://example.com/x"));
    gen.openTranslationsLinks(QStringLiteral("/tmp/plain.pot"));
    QCOMPARE(desktop.opened.size(), 1);
    QCOMPARE(desktop.revealed, QStringList{ QStringLiteral("/tmp/plain.pot") });
}

namespace {

// A skin with one text of every kind the skin run collects, and the cases it must leave out.
QSharedPointer<SkinModel2> richSkin()
{
    QSharedPointer<SkinModel2> model = newModel();
    const QSharedPointer<SkinElement> root = model->root;

    // Gives two entries, the initial value and "Hello"; the empty logic value adds none.
    SkinVariable *welcome = addVariable(model, QStringLiteral("welcome"), VariableTypeText, QStringLiteral("Welcome"));
    welcome->logicBlock.reset(new SkinElementLogicBlock(welcome));
    addExpressions(welcome->logicBlock, { QStringLiteral("Hello"), QString() });
    // With an empty initial value the whole variable is left out, its logic value "Never"
    // included.
    SkinVariable *silent = addVariable(model, QStringLiteral("silent"), VariableTypeText, QString());
    silent->logicBlock.reset(new SkinElementLogicBlock(silent));
    addExpressions(silent->logicBlock, { QStringLiteral("Never") });
    addVariable(model, QStringLiteral("count"), VariableTypeNumber, QStringLiteral("12"));
    // Quotes, a tab, a line break and non-ASCII letters must survive escaping in the template and
    // reading back.
    addVariable(model, QStringLiteral("caption"), VariableTypeText, QStringLiteral("Grüße, \"Gäste\"\tit's\nhere"));

    // Ids b before a: a's entries come first.
    auto *b = add<SkinElementText>(model, root, QStringLiteral("b"));
    b->text = QStringLiteral("Bravo");
    auto *a = add<SkinElementText>(model, root, QStringLiteral("a"));
    a->text = QStringLiteral("Alpha");
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(a->self.toStrongRef(), LogicPropertyText));
    addExpressions(block, { QStringLiteral("Alpha on") });
    a->logicBlocks.append(block);

    // Script texts are not for translators, and the prefix counts in any letter case. The next
    // element shows that only the text is skipped, not its ARIA label.
    auto *script = add<SkinElementText>(model, root, QStringLiteral("script"));
    script->text = QStringLiteral("JavaScript:player.getVariableValue('x')");
    auto *scriptAria = add<SkinElementText>(model, root, QStringLiteral("scriptaria"));
    scriptAria->text = QStringLiteral("javascript:1");
    scriptAria->ariaLabel = QStringLiteral("Counter");

    // The flag keeps the container's own label out, but does not reach its children: "Inside" is
    // still expected.
    auto *hidden = add<SkinElementContainer>(model, root, QStringLiteral("hidden"));
    hidden->noTranslation = true;
    hidden->ariaLabel = QStringLiteral("Not this");
    auto *child = add<SkinElementText>(model, hidden->self.toStrongRef(), QStringLiteral("child"));
    child->text = QStringLiteral("Inside");

    add<SkinElementButton>(model, root, QStringLiteral("close1"))->altText = QStringLiteral("Close");
    add<SkinElementButton>(model, root, QStringLiteral("close2"))->altText = QStringLiteral("Close");
    add<SkinElementSvg>(model, root, QStringLiteral("logo"))->altText = QStringLiteral("Logo");
    add<SkinElementImage>(model, root, QStringLiteral("photo"))->altText = QStringLiteral("Photo");
    add<SkinElementExternal>(model, root, QStringLiteral("web"))->url = QStringLiteral("https://example.com/de");

    auto *table = add<SkinElementCloner>(model, root, QStringLiteral("table"));
    table->clonerSource = ElementClonerSourceTable;
    // A row is an id, a title and a text, split by bars. The first row gives two entries, the
    // second only its title because its text is empty.
    table->clonerTableContent = { QStringLiteral("t1|Row title|Row text"), QStringLiteral("t2|Title only|") };
    auto *nodes = add<SkinElementCloner>(model, root, QStringLiteral("nodes"));
    // Table rows count only when the table is the source. Here they are left over, and just the
    // ARIA label is collected.
    nodes->clonerSource = ElementClonerSourceNodes;
    nodes->clonerTableContent = { QStringLiteral("t1|Node row|Node text") };
    nodes->ariaLabel = QStringLiteral("Node list");

    auto *image = add<SkinElementImage>(model, root, QStringLiteral("img"));
    auto *actor = add<SkinElementContainer>(model, root, QStringLiteral("actor"));
    // For a text variable the second value is the text to translate. The same action on the number
    // variable below yields nothing.
    addAction(actor, ActionTypeSetVariableValue, QStringLiteral("welcome"), QStringLiteral("0"),
              QStringLiteral("Hi there"));
    addAction(actor, ActionTypeSetVariableValue, QStringLiteral("count"), QStringLiteral("0"),
              QStringLiteral("Number"));
    addAction(actor, ActionTypeSetText, QStringLiteral("b"), QStringLiteral("New text"));
    // A text action counts only if its target exists and shows text, so neither the image nor the
    // unknown "nobody" leads to an entry.
    addAction(actor, ActionTypeSetText, image->id, QStringLiteral("Not an image"));
    addAction(actor, ActionTypeSetText, QStringLiteral("nobody"), QStringLiteral("Nobody"));
    return model;
}

} // namespace

void TstZvTranslationsGenerator::skinRun()
{
    QTemporaryDir dir;
    QSharedPointer<SkinModel2> model = richSkin();
    model->language = QStringLiteral("de");
    // Saving gives the skin its path: menu.zvsk leads to menu_translations/menu.pot beside it. The
    // language is set before, as it goes into the template's header.
    QVERIFY(model->save(dir.filePath(QStringLiteral("menu.zvsk")), true));

    ModalRecorder modal;
    DesktopRecorder desktop;
    ZvTranslationsGenerator gen;
    gen.generateSkinTranslations(model);
    QVERIFY2(modal.boxes.isEmpty(), qPrintable(modal.boxes.join(QLatin1Char('\n'))));
    QCOMPARE(modal.dialogs.size(), 1);

    const QString pot = dir.filePath(QStringLiteral("menu_translations/menu.pot"));
    QVERIFY(modal.dialogs.first().first().contains(QUrl::fromLocalFile(pot).toString(QUrl::FullyEncoded)));
    const QString text = readUtf8(pot);
    QVERIFY(text.startsWith(QLatin1String("#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n")));
    QVERIFY(text.contains(QLatin1String("\"X-Source-Language: de\"")));

    const QStringList got = potEntries(text);
    // The order is part of the check. Variables come first, by name, so "caption" precedes
    // "welcome" although it was added later. Elements follow by id at whatever depth: "child" sits
    // between "b" and "close1" even though it lies inside "hidden". The two buttons share one
    // entry whose contexts are joined by a bar.
    const QStringList expected = {
        QStringLiteral("Grüße, \"Gäste\"\tit's\nhere @ Skin Variable: caption / Initial Value"),
        QStringLiteral("Welcome @ Skin Variable: welcome / Initial Value"),
        QStringLiteral("Hello @ Skin Variable: welcome / Logic Block Value"),
        QStringLiteral("Alpha @ Skin Element Text: a / Text"),
        QStringLiteral("Alpha on @ Skin Element Text: a / Logic Block Text"),
        QStringLiteral("Hi there @ Skin Element: actor / Set Variable Value Action (Variable Name: welcome) / Text"),
        QStringLiteral("New text @ Skin Element: actor / Set Value Action (Target Element: b) / Text"),
        QStringLiteral("Bravo @ Skin Element Text: b / Text"),
        QStringLiteral("Inside @ Skin Element Text: child / Text"),
        QStringLiteral(
            "Close @ Skin Element Button: close1 / Alternate Text|Skin Element Button: close2 / Alternate Text"),
        QStringLiteral("Logo @ Skin Element SVG: logo / Alternate Text"),
        QStringLiteral("Node list @ Skin Element: nodes / ARIA Label"),
        QStringLiteral("Photo @ Skin Element Image: photo / Alternate Text"),
        QStringLiteral("Counter @ Skin Element: scriptaria / ARIA Label"),
        QStringLiteral("Row title @ Skin Element Cloner: table / Skin Configuration Table Entry"),
        QStringLiteral("Row text @ Skin Element Cloner: table / Skin Configuration Table Entry"),
        QStringLiteral("Title only @ Skin Element Cloner: table / Skin Configuration Table Entry"),
        QStringLiteral("https://example.com/de @ Skin Element External: web / URL"),
    };
    QCOMPARE(got, expected);
}

void TstZvTranslationsGenerator::skinRunMessages()
{
    QTemporaryDir dir;
    ModalRecorder modal;
    ZvTranslationsGenerator gen;

    QSharedPointer<SkinModel2> unsaved = richSkin();
    gen.generateSkinTranslations(unsaved);
    QCOMPARE(modal.boxes, QStringList{ QStringLiteral("Warning: You have to save the skin first.") });

    // Drops the first warning, so the next comparison sees only what the second skin causes.
    modal.boxes.clear();
    QSharedPointer<SkinModel2> empty = newModel();
    add<SkinElementText>(empty, empty->root, QStringLiteral("code"))->text = QStringLiteral("javascript:x");
    QVERIFY(empty->save(dir.filePath(QStringLiteral("empty.zvsk")), true));
    gen.generateSkinTranslations(empty);
    QCOMPARE(modal.boxes, QStringList{ QStringLiteral("Information: The skin does not contain any translatable texts, "
                                                      "therefore no translation template was created.") });
    QVERIFY(modal.dialogs.isEmpty());
    // The template file is created even when nothing was collected, and stays behind with no
    // content.
    const QFileInfo pot(dir.filePath(QStringLiteral("empty_translations/empty.pot")));
    QVERIFY(pot.exists());
    QCOMPARE(pot.size(), 0);
}

void TstZvTranslationsGenerator::skinTemplateThroughGettext()
{
    QTemporaryDir dir;
    ModalRecorder modal;
    // No language, or only blanks: the template still declares its charset.
    for (const QString &language : { QString(), QStringLiteral("  ") }) {
        QSharedPointer<SkinModel2> model = richSkin();
        model->language = language;
        QVERIFY(model->save(dir.filePath(QStringLiteral("menu.zvsk")), true));
        ZvTranslationsGenerator gen;
        gen.generateSkinTranslations(model);
        const QString pot = dir.filePath(QStringLiteral("menu_translations/menu.pot"));
        const QString text = readUtf8(pot);
        QVERIFY(text.contains(QLatin1String("charset=UTF-8")));
        QVERIFY(!text.contains(QLatin1String("X-Source-Language")));

        QString output;
        // msgfmt checks the template's header and syntax. Its result is thrown away, and only the
        // exit code counts.
        QCOMPARE(runGettext(QStringLiteral("msgfmt"),
                            { QStringLiteral("-c"), QStringLiteral("-o"), QStringLiteral("/dev/null"), pot }, &output),
                 0);
        const QString po = dir.filePath(QStringLiteral("menu_translations/de_CH.po"));
        // The second pass would find the catalogue of the first; once it is removed, what is read
        // below can only come from this run.
        QFile::remove(po);
        QCOMPARE(runGettext(QStringLiteral("msginit"),
                            { QStringLiteral("--no-translator"), QStringLiteral("-l"), QStringLiteral("de_CH"),
                              QStringLiteral("-i"), pot, QStringLiteral("-o"), po },
                            &output),
                 0);
        const QString catalogue = readUtf8(po);
        QCOMPARE(getLanguageFromPOFile(catalogue, po), QStringLiteral("de-CH"));
        const ZvPhraseMap phrases = parsePoText(catalogue);
        QVERIFY2(phrases.contains(QStringLiteral("Grüße, \"Gäste\"\tit's\nhere")), qPrintable(catalogue));
        // The catalogue made by msginit must hold the same texts as the template, none lost or
        // altered on the way through gettext.
        QCOMPARE(phrases.keys(), parsePoText(text).keys());
    }
}

void TstZvTranslationsGenerator::failedWriteKeepsTemplate()
{
    QTemporaryDir dir;
    ModalRecorder modal;
    QSharedPointer<SkinModel2> model = richSkin();
    QVERIFY(model->save(dir.filePath(QStringLiteral("menu.zvsk")), true));
    const QString folder = dir.filePath(QStringLiteral("menu_translations"));

    // A folder where the template should be (permissions do not stop root).
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/menu.pot")));
    ZvTranslationsGenerator gen;
    gen.generateSkinTranslations(model);
    // The message names both the reason and the full path, and takes the place of the success
    // dialog.
    QCOMPARE(modal.boxes, QStringList{ "Warning: Error writing to skin translations template file.\nA folder has that "
                                       "name: could not write " +
                                       folder + "/menu.pot" });
    QVERIFY(modal.dialogs.isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
    // Hidden files are listed too, so a leftover temporary file would show. The folder standing in
    // for the template is no file and does not count.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

int main(int argc, char **argv)
{
    TranslationsTestApplication app(argc, argv);
    // Set before qExec because tests reach the application through this pointer. The application
    // is declared ahead of the test object and so outlives it.
    testApp = &app;
    TstZvTranslationsGenerator test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvtranslationsgenerator.moc"
