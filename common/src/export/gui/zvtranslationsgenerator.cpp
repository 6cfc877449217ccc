/*
 * Collects translatable texts in two lists that run in step and writes them as a gettext template.
 * A skin run clears the lists, feeds the texts of the variables and then of the elements to
 * writePotEntry, which drops or merges them, and ends in finishRun, which writes the file before
 * telling the user the outcome. The lists are member state, so they have to be complete before
 * finishRun and empty before the next run. Links clicked in the success dialog come back through
 * openTranslationsLinks.
 */
#include "export/gui/zvtranslationsgenerator.h"

#include "app/core/zvproject.h"
#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "export/translations/zvpofile.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "system/zvcheckedfile.h"
#include "system/zvoutsideaddresses.h"
#include "system/zvsystemtools.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QQueue>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

void ZvTranslationsGenerator::writePotEntry(const QString &context, QString text)
{
    if (text.isEmpty())
        return;
    // A text that is nothing but one placeholder gives a translator no words: "$(title)" turns
    // into "%1" and is dropped. Any other text goes on with its placeholders already numbered.
    if (potEntryReplacePlaceholders(text))
        return;
    text = project ? project->processTextField(text) : ZvProject::processTextFieldStatic(text, nullptr);
    // The search uses the processed form, so "Hello $(a)" and "Hello $(b)" both arrive as "Hello
    // %1" before processing and share one entry. The index found here is also the index into
    // entryContexts, which is why the two lists may only grow together.
    const qsizetype index = entryTexts.indexOf(text);
    if (index < 0) {
        entryTexts.append(text);
        entryContexts.append(context);
        return;
    }
    QString &contexts = entryContexts[index];
    // Whole labels are compared, not substrings: a label that is merely the beginning of a stored
    // one still gets added.
    if (!contexts.split(QLatin1Char('|')).contains(context))
        contexts += QLatin1Char('|') + context;
}

// Works in place. "$(a) and $(b), $(a)" first becomes "%1 and $(b), %1", because replace() changes
// each occurrence of the placeholder at once, and then "%1 and %2, %1". A repeated name thus keeps
// its number.
bool ZvTranslationsGenerator::potEntryReplacePlaceholders(QString &text)
{
    int n = 1;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype start = text.indexOf(QLatin1String("$("), pos);
        if (start < 0)
            break;
        // An opening "$(" without a closing bracket ends the numbering; the rest of the text stays
        // as written.
        const qsizetype end = text.indexOf(QLatin1Char(')'), start);
        if (end < 0)
            break;
        const QString placeholder = text.mid(start, end - start + 1);
        // In "%%1" the marker that arg() fills is the "%1" after the first percent sign, so n = 2
        // gives "%2".
        text.replace(placeholder, QStringLiteral("%%1").arg(n));
        ++n;
        // Scanning resumes where the placeholder stood. The inserted "%n" cannot form a new "$(",
        // so the loop comes to an end.
        pos = start;
    }
    return text == QLatin1String("%1");
}

// Lines end with "\n" on every platform; the stream must be opened without text mode.
void ZvTranslationsGenerator::writePotHeader(QTextStream &out, const QString &sourceLanguage) const
{
    // In gettext the entry with the empty msgid is the header, and its fields are the lines of its
    // msgstr. Each field therefore ends with a written backslash and n inside the quotes, besides
    // the real line break after them.
    out << "#, fuzzy\n";
    out << "msgid \"\"\n";
    out << "msgstr \"\"\n";
    // Without a charset gettext tools read the template as ASCII.
    out << "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    if (!sourceLanguage.isEmpty())
        out << "\"X-Source-Language: " << QString::fromUtf8(escapePo(sourceLanguage)) << "\"\n";
    out << "\n";
}

void ZvTranslationsGenerator::writePotFile(QTextStream &out) const
{
    for (qsizetype i = 0; i < entryTexts.size(); ++i) {
        const QString &text = entryTexts.at(i);
        // An empty msgid is reserved for the header, so an entry left empty by the processing must
        // not be written.
        if (text.isEmpty())
            continue;
        const QString context = entryContexts.value(i);
        // Undoes the joining done in writePotEntry, giving each context its own comment line above
        // the msgid.
        for (const QString &label : context.split(QLatin1Char('|'))) {
            // A label with a line break would end the comment line early.
            QString flat = label;
            flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            out << "#. " << flat << "\n";
        }
        out << "msgid \"" << QString::fromUtf8(escapePo(text)) << "\"\n";
        out << "msgstr \"\"\n";
        out << "\n";
    }
}

void ZvTranslationsGenerator::showMessage(bool warning, const QString &text)
{
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information,
                    warning ? tr("Warning") : tr("Information"), text, QMessageBox::Ok);
    ZvModalSeam::exec(&box);
}

ZvResult<> ZvTranslationsGenerator::writeTemplate(const QString &path, const QString &sourceLanguage) const
{
    ZvCheckedFile file(path);
    // A failed open is not reported at this point; the result of commit() is the only one the
    // caller receives.
    if (file.open(QIODevice::WriteOnly) && !entryTexts.isEmpty()) {
        QTextStream out(&file);
        writePotHeader(out, sourceLanguage);
        writePotFile(out);
        // The stream has a buffer of its own, whose content has to reach the file before commit()
        // runs.
        out.flush();
    }
    return file.commit();
}

void ZvTranslationsGenerator::finishRun(const QString &path, const QString &sourceLanguage, const QString &writeError,
                                        const QString &noTexts)
{
    // The write result is looked at first, so an error is reported even for a run without texts,
    // and the success dialog appears only for a written template.
    if (const ZvResult<> written = writeTemplate(path, sourceLanguage); !written) {
        showMessage(true, writeError + QLatin1Char('\n') + written.error());
        return;
    }
    if (entryTexts.isEmpty())
        showMessage(false, noTexts);
    else
        showSuccessDialog(path);
}

void ZvTranslationsGenerator::showSuccessDialog(const QString &path)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    // Ties the dialog to the size hint of its content, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The file link is the template's URL, escaped for the attribute: a path may hold
    // quotes, "<" or "|".
    const QString fileLink = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toHtmlEscaped();
    const QString poedit = ZvOutsideAddresses::address(ZvOutsideAddresses::PoeditSite).toHtmlEscaped();
    // The links take the forms openTranslationsLinks tells apart; "project-setup|translation" is
    // cut at the bar into the two arguments of openHelp. Changing a form here means changing the
    // branches there.
    const QStringList texts = {
        tr("Translations template successfully created. Click <a href=\"%1\">here</a> to show file in folder.")
            .arg(fileLink),
        tr("Use <a href=\"%1\">Poedit</a> to create translations from templates.").arg(poedit),
        tr("In our <a href='project-setup|translation'>documentation</a> you find instructions on how to create a "
           "multi-lingual project."),
    };
    for (const QString &text : texts) {
        auto *label = new QLabel(text, &dialog);
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                       Qt::LinksAccessibleByKeyboard);
        // QLabel emits linkActivated only while it does not open external links itself, which is
        // its default. Turning that on would bypass the slot, and the help link would no longer
        // work.
        connect(label, &QLabel::linkActivated, this, &ZvTranslationsGenerator::openTranslationsLinks);
        layout->addWidget(label);
    }
    layout->addSpacing(10);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    ZvModalSeam::exec(&dialog);
}

void ZvTranslationsGenerator::openTranslationsLinks(QString link)
{
    const QUrl url(link, QUrl::TolerantMode);
    // A Windows path such as "C:/a.pot" yields the scheme "c" here. The absolute path test at the
    // end still recognises it as a path.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        QDesktopServices::openUrl(url);
        return;
    }
    if (scheme == QLatin1String("file")) {
        showInFinder(nullptr, url.toLocalFile());
        return;
    }
    // Tested after the schemes, so a web address that contains a bar still goes to the browser.
    if (link.contains(QLatin1Char('|'))) {
        const QStringList parts = link.split(QLatin1Char('|'));
        // Exactly one bar is expected: "a|b" opens the help, while "a|b|c" is ignored and does not
        // fall through to the path branch.
        if (parts.size() == 2) {
            if (auto *app = qobject_cast<ZvApplication *>(QCoreApplication::instance()))
                app->openHelp(parts.at(0), parts.at(1));
        }
        return;
    }
    // Other schemes (mailto:, javascript: ...) are not ours to open.
    if (scheme.isEmpty() || QFileInfo(link).isAbsolute())
        showInFinder(nullptr, link);
}

namespace {

// An unknown name gives false, so an action aimed at a variable the skin lacks contributes no
// text.
bool isTextVariable(const Skin &skin, const QString &name)
{
    const SkinVariable *variable = skin.findVariable(name);
    return variable && variable->type == VariableTypeText;
}

// Text with this prefix, in upper or lower case, is code and not wording, so it is kept away from
// translators.
bool isScriptText(const QString &text) { return text.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive); }

bool hasTextLogicBlock(const SkinElement &element)
{
    for (const auto &block : element.logicBlocks) {
        if (block && block->logicProperty == LogicPropertyText)
            return true;
    }
    return false;
}

bool isTextElementTarget(const Skin &skin, const QString &id)
{
    if (!skin.root)
        return false;
    const QSharedPointer<SkinElement> target = skin.root->findElement(id, false);
    return target && target->elementType() == ElementTypeText;
}

// Decides whether an element enters the map in generateSkinTranslations. Because only elements
// accepted here are inserted, a namesake without translatable content cannot displace one that has
// some. A new kind of text has to be added both here and in the loop that writes the entries.
bool takesPart(const Skin &skin, const SkinElement &element)
{
    if (!element.ariaLabel.isEmpty() || !element.ariaDescription.isEmpty() || !element.ariaDetails.isEmpty())
        return true;
    if (const auto *text = dynamic_cast<const SkinElementText *>(&element)) {
        // A script text alone does not qualify an element, but a logic block on the text property
        // does, since its expressions can hold plain wording.
        if (hasTextLogicBlock(element) || (!text->text.isEmpty() && !isScriptText(text->text)))
            return true;
    }
    if (const auto *image = dynamic_cast<const SkinElementImage *>(&element); image && !image->altText.isEmpty())
        return true;
    if (const auto *svg = dynamic_cast<const SkinElementSvg *>(&element); svg && !svg->altText.isEmpty())
        return true;
    if (const auto *external = dynamic_cast<const SkinElementExternal *>(&element);
        external && !external->url.isEmpty())
        return true;
    if (const auto *cloner = dynamic_cast<const SkinElementCloner *>(&element);
        cloner && cloner->clonerSource == ElementClonerSourceTable) {
        for (const QString &row : cloner->clonerTableContent) {
            if (!SkinElementCloner::getTitleFromTableRow(row).isEmpty())
                return true;
        }
    }
    for (const auto &action : element.actions) {
        if (!action)
            continue;
        // An action counts by what it changes: only text variables and text elements receive
        // wording that a visitor may read.
        if (action->actionType == ActionTypeSetVariableValue && isTextVariable(skin, action->actionTarget))
            return true;
        if (action->actionType == ActionTypeSetText && isTextElementTarget(skin, action->actionTarget))
            return true;
    }
    return false;
}

} // namespace

void ZvTranslationsGenerator::generateSkinTranslations(QSharedPointer<SkinModel2> skin)
{
    if (!skin)
        return;
    // The template's folder and name are both derived from the skin's file name, so an unsaved
    // skin has no place to write to.
    if (skin->fileName.isEmpty()) {
        showMessage(true, tr("You have to save the skin first."));
        return;
    }
    const QFileInfo skinInfo(skin->fileName);
    const QDir folder = skin->translationsFolder();
    if (!folder.exists())
        QDir(skinInfo.absolutePath()).mkdir(folder.dirName());
    // baseName() stops at the first dot, so a skin file "tour.v2.skin" gets the template
    // "tour.pot".
    const QString path = QFileInfo(folder.filePath(skinInfo.baseName() + QStringLiteral(".pot"))).absoluteFilePath();

    // Entries from an earlier use of this object would otherwise end up in this skin's template.
    entryTexts.clear();
    entryContexts.clear();

    // The map sorts by name, so the order of the entries does not depend on the order of the
    // variables in the skin. The raw pointers are borrowed from the skin, which the shared pointer
    // parameter keeps alive for the whole call.
    QMap<QString, const SkinVariable *> variables;
    for (const SkinVariable *variable : skin->variables) {
        if (variable && variable->type == VariableTypeText && !variable->initValue.isEmpty())
            variables.insert(variable->name, variable);
    }
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        writePotEntry(tr("Skin Variable: %1 / Initial Value").arg(it.key()), it.value()->initValue);
        if (!it.value()->logicBlock)
            continue;
        for (const auto &expression : it.value()->logicBlock->expressions) {
            if (expression && !expression->newValue.isEmpty())
                writePotEntry(tr("Skin Variable: %1 / Logic Block Value").arg(it.key()), expression->newValue);
        }
    }

    // Breadth first; the later of two namesakes wins.
    QMap<QString, QSharedPointer<SkinElement>> elements;
    QQueue<QSharedPointer<SkinElement>> queue;
    if (skin->root)
        queue.enqueue(skin->root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        if (!element)
            continue;
        // Children are queued before the element itself is judged. The root and elements marked
        // noTranslation are left out, yet their descendants are still visited.
        for (const auto &child : element->children)
            queue.enqueue(child);
        if (element == skin->root || element->noTranslation)
            continue;
        if (takesPart(*skin, *element))
            elements.insert(element->id, element);
    }

    // Runs in ascending order of id, which keeps the template's order steady between runs. Empty
    // texts need no test here because writePotEntry ignores them.
    for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
        const QString &id = it.key();
        const SkinElement &element = *it.value();
        writePotEntry(tr("Skin Element: %1 / ARIA Label").arg(id), element.ariaLabel);
        writePotEntry(tr("Skin Element: %1 / ARIA Description").arg(id), element.ariaDescription);
        writePotEntry(tr("Skin Element: %1 / ARIA Details").arg(id), element.ariaDetails);
        if (const auto *text = dynamic_cast<const SkinElementText *>(&element)) {
            // Only the element's own text is held back when it is a script; the texts of its logic
            // blocks are still collected below.
            if (!isScriptText(text->text))
                writePotEntry(tr("Skin Element Text: %1 / Text").arg(id), text->text);
            for (const auto &block : element.logicBlocks) {
                if (!block || block->logicProperty != LogicPropertyText)
                    continue;
                for (const auto &expression : block->expressions) {
                    if (expression)
                        writePotEntry(tr("Skin Element Text: %1 / Logic Block Text").arg(id), expression->newValue);
                }
            }
        } else if (const auto *button = dynamic_cast<const SkinElementButton *>(&element)) {
            // The chain stops at the first type that matches, so where one element class derives
            // from another, the derived one has to be tested first.
            writePotEntry(tr("Skin Element Button: %1 / Alternate Text").arg(id), button->altText);
        } else if (const auto *svg = dynamic_cast<const SkinElementSvg *>(&element)) {
            writePotEntry(tr("Skin Element SVG: %1 / Alternate Text").arg(id), svg->altText);
        } else if (const auto *image = dynamic_cast<const SkinElementImage *>(&element)) {
            writePotEntry(tr("Skin Element Image: %1 / Alternate Text").arg(id), image->altText);
        } else if (const auto *external = dynamic_cast<const SkinElementExternal *>(&element)) {
            writePotEntry(tr("Skin Element External: %1 / URL").arg(id), external->url);
        } else if (const auto *cloner = dynamic_cast<const SkinElementCloner *>(&element);
                   cloner && cloner->clonerSource == ElementClonerSourceTable) {
            // Titles and descriptions of all rows share this label, and a wording repeated in
            // several rows stays a single entry with the label once.
            const QString label = tr("Skin Element Cloner: %1 / Skin Configuration Table Entry").arg(id);
            for (const QString &row : cloner->clonerTableContent) {
                writePotEntry(label, SkinElementCloner::getTitleFromTableRow(row));
                writePotEntry(label, SkinElementCloner::getDescriptionFromTableRow(row));
            }
        }
        for (const auto &action : element.actions) {
            if (!action || action->actionValue.isEmpty())
                continue;
            // The two kinds of action keep their wording in different fields: actionValue2 when a
            // variable is set, actionValue when an element's text is set.
            if (action->actionType == ActionTypeSetVariableValue && isTextVariable(*skin, action->actionTarget)) {
                writePotEntry(tr("Skin Element: %1 / Set Variable Value Action (Variable Name: %2) / Text")
                                  .arg(id)
                                  .arg(action->actionTarget),
                              action->actionValue2);
            } else if (action->actionType == ActionTypeSetText && isTextElementTarget(*skin, action->actionTarget)) {
                writePotEntry(tr("Skin Element: %1 / Set Value Action (Target Element: %2) / Text")
                                  .arg(id)
                                  .arg(action->actionTarget),
                              action->actionValue);
            }
        }
    }

    // A language of nothing but white space counts as unknown, which leaves the source language
    // field out of the header. Any other value is passed on as it stands.
    const QString language = skin->language.simplified().isEmpty() ? QString() : skin->language;
    finishRun(path, language, tr("Error writing to skin translations template file."),
              tr("The skin does not contain any translatable texts, therefore no translation template was created."));
}
