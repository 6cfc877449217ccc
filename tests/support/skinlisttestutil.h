/*
 * Fills a document with known entries for tests that edit lists and undo the edits, and supplies
 * the pieces such edits need. The constructor builds the lists from small factories and then
 * generates warnings; a test takes a snapshot of object addresses, runs an edit and its undo, and
 * compares snapshots. A separate host object answers the controller's questions with preset values
 * and keeps the file chooser requests. Several factories return plain pointers, so whoever calls
 * them must pass the object on to an owner.
 */
#pragma once

#include "support/skincontrollertestutil.h"

#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/controller/zvskineditorhost.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

// A skin with something in every list that the list edits touch: text elements "a" (four
// actions, three modifiers, an alpha and a position block) and "b" (nothing), a code element with
// two external and two local files, four external and three local files of the skin, variables
// x, y (numbers) and t (text, with a logic block), and three sounds.
struct SkinListFixture
{
    // The elements below are created by initialisers that use model, so it must stay declared
    // before them.
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> a = add<SkinElementText>(model, model->root, QStringLiteral("a"));
    QSharedPointer<SkinElement> b = add<SkinElementText>(model, model->root, QStringLiteral("b"));
    QSharedPointer<SkinElement> code = add<SkinElementCode>(model, model->root, QStringLiteral("code"));

    SkinListFixture()
    {
        const SkinElementActionType types[] = { ActionTypeSetAlpha, ActionTypeZoomIn, ActionTypeHome,
                                                ActionTypeToggleFullscreen };
        // Just the alpha action is given an element id, "b"; the others get an empty string. The
        // action list of one element thus refers to another element.
        for (SkinElementActionType type : types)
            addSkinAction(a, ActionSourceClick, type, type == ActionTypeSetAlpha ? QStringLiteral("b") : QString());
        const SkinElementModifierType modifierTypes[] = { ModifierTypeRotate, ModifierTypeScale, ModifierTypeScaleX };
        for (SkinElementModifierType type : modifierTypes) {
            QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(a));
            modifier->type = type;
            modifier->source = ModifierSourcePan; // a modifier without source is not saved
            a->modifiers.append(modifier);
        }
        // Two blocks on the same element, each for its own property, so reordering or removing one
        // can be seen.
        a->logicBlocks.append(elementBlock(a, LogicPropertyAlpha));
        a->logicBlocks.append(elementBlock(a, LogicPropertyPosition));

        for (const char *url : { "a.js", "b.css", "c.js", "d.css" })
            model->externalFiles.append(externalFile(QString::fromLatin1(url)));
        for (const char *name : { "one.txt", "two.png", "three.json" })
            model->localFiles.append(localFile(QString::fromLatin1(name)));
        SkinElementCode *codeElement = codeOf();
        // The code element's lists hold shared pointers while the skin's lists above take plain
        // ones, so the same factories serve both and the result is wrapped here.
        codeElement->externalFiles.append(QSharedPointer<SkinExternalFile>(externalFile(QStringLiteral("e1.js"))));
        codeElement->externalFiles.append(QSharedPointer<SkinExternalFile>(externalFile(QStringLiteral("e2.css"))));
        codeElement->localFiles.append(QSharedPointer<SkinLocalFile>(localFile(QStringLiteral("l1.txt"))));
        codeElement->localFiles.append(QSharedPointer<SkinLocalFile>(localFile(QStringLiteral("l2.txt"))));

        model->variables.append(variable(QStringLiteral("x"), VariableTypeNumber, QStringLiteral("0")));
        model->variables.append(variable(QStringLiteral("y"), VariableTypeNumber, QStringLiteral("0")));
        SkinVariable *t = variable(QStringLiteral("t"), VariableTypeText, QStringLiteral("hello"));
        // The block is built with its variable as owner, so the variable has to exist first.
        // Appending stores the pointer, so the owner's address stays the same.
        t->logicBlock.reset(new SkinElementLogicBlock(t));
        model->variables.append(t);

        model->embeddedStylesheet = QStringLiteral(".a { color: red; }");
        model->skinNotes = QStringLiteral("Old notes");
        model->language = QStringLiteral("en");
        for (const char *id : { "s1", "s2", "s3" })
            model->sounds.append(sound(QString::fromLatin1(id)));
        // Warnings are generated last, when the elements, variables and sounds are all in place,
        // so they describe the finished skin.
        model->generateElementWarnings();
        model->generateVariableWarnings();
    }

    SkinElementCode *codeOf() const { return static_cast<SkinElementCode *>(code.data()); }
    // Index 0 is x, 1 is y and 2 is t until a test changes the list; the index must be in range.
    SkinVariable *var(int index) const { return model->variables.at(index); }

    QSharedPointer<SkinElementLogicBlock> elementBlock(const QSharedPointer<SkinElement> &element,
                                                       SkinElementLogicProperty property) const
    {
        return QSharedPointer<SkinElementLogicBlock>(new SkinElementLogicBlock(element, property));
    }
    static SkinExternalFile *externalFile(const QString &url)
    {
        auto *file = new SkinExternalFile;
        file->url = url;
        // The ending decides the type, with case respected: "a.js" becomes a script, and anything
        // else, such as "b.css", a stylesheet.
        file->fileType = url.endsWith(QLatin1String(".js")) ? ExternalFileTypeJs : ExternalFileTypeCss;
        return file;
    }
    static SkinLocalFile *localFile(const QString &name)
    {
        auto *file = new SkinLocalFile;
        file->fileName = name;
        // The name is part of the contents, so "one.txt" holds "bytes of one.txt" and no two
        // differently named files have equal data.
        file->data = "bytes of " + name.toUtf8();
        return file;
    }
    static SkinVariable *variable(const QString &name, SkinVariableType type, const QString &value)
    {
        auto *v = new SkinVariable;
        v->name = name;
        v->type = type;
        v->initValue = value;
        return v;
    }
    // Not static like the file and variable factories, because a sound is constructed with the
    // document it belongs to.
    SkinSound *sound(const QString &id) const
    {
        auto *s = new SkinSound(model);
        s->id = id;
        s->data = "ID3 not really an mp3: " + id.toUtf8();
        return s;
    }
    // An edited copy of the variable at index, as the variables table makes it.
    SkinVariable *copyOfVariable(int index) const { return new SkinVariable(*var(index)); }
    // Copies field by field onto a new sound of the same document, so a field added to the sound
    // must be added here as well. The caller owns the copy, and the original stays in the list.
    SkinSound *copyOfSound(int index) const
    {
        const SkinSound *from = model->sounds.at(index);
        auto *copy = new SkinSound(model);
        copy->id = from->id;
        copy->level = from->level;
        copy->frame = from->frame;
        copy->loop = from->loop;
        copy->data = from->data;
        return copy;
    }
    // A logic block whose condition reads a variable the skin lacks, when missing is given.
    static QSharedPointer<SkinElementLogicBlock> variableBlock(SkinVariable *owner, const QString &missing = QString())
    {
        QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(owner));
        // Without a name the block comes back with no expressions, which gives a plain block for
        // the same owner.
        if (!missing.isEmpty()) {
            // Builds from the outside in, as each part takes the one above it: the expression gets
            // the block and its property, the condition gets the expression. Appending them
            // afterwards makes the block hold the whole chain.
            QSharedPointer<SkinElementLogicExpression> expression(
                new SkinElementLogicExpression(block.data(), block->logicProperty));
            QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
            condition->logicTrigger = LogicTriggerVariable;
            condition->variableName = missing;
            expression->conditions.append(condition);
            block->expressions.append(expression);
        }
        return block;
    }

    // Every list item in order, lists separated by a null: undo must give back the same objects.
    QList<const void *> identities() const
    {
        QList<const void *> all;
        auto append = [&all](const auto &list) {
            // Taking the address of the dereferenced item works for plain and shared pointers
            // alike. The items must be non-null.
            for (const auto &item : list)
                all << static_cast<const void *>(&*item);
            // The null also follows an empty list, so moving an item across a list boundary
            // changes the sequence. For element a the snapshot starts with 4 actions, a null, 3
            // modifiers, a null, 2 blocks and a null.
            all << nullptr;
        };
        for (const QSharedPointer<SkinElement> &element : { a, b, code }) {
            append(element->actions);
            append(element->modifiers);
            append(element->logicBlocks);
        }
        append(codeOf()->externalFiles);
        append(codeOf()->localFiles);
        append(model->externalFiles);
        append(model->localFiles);
        append(model->variables);
        append(model->sounds);
        // Blocks owned by variables are not in a list of their own, so they come last, one entry
        // per variable: null for x and y and an address for t. Addresses show which objects are
        // present, not whether their contents changed.
        for (const SkinVariable *v : qAsConst(model->variables))
            all << v->logicBlock.data();
        return all;
    }
};

// The editor window as the controller sees it: a folder, and a chooser that records what it was
// asked and answers with the given paths.
struct FakeSkinEditorHost : QObject, ZvSkinEditorHost
{
    // The arguments of one chooser call, kept as separate fields so that a test can check each
    // alone.
    struct Request
    {
        QString caption;
        QString directory;
        QString filter;
    };
    QString folder = QStringLiteral("/sounds/folder");
    // Empty by default, which is also what a file chooser gives when the user cancels.
    QStringList answer;
    QList<Request> requests;

    QString lastUsedDirectory() const override { return folder; }
    void setLastUsedDirectory(const QString &directory) override { folder = directory; }
    // This and the tool and selection answers below are fixed: state 0, the select tool and
    // nothing selected. Tests that need other answers have to use a different host.
    int canvasElementState() const override { return 0; }
    SkinEditorTools::ElementTool canvasTool() const override { return SkinEditorTools::ToolSelect; }
    QList<QSharedPointer<SkinElementAction>> selectedActions() const override { return {}; }
    QList<QSharedPointer<SkinElementModifier>> selectedModifiers() const override { return {}; }
    QList<QSharedPointer<SkinVariable>> selectedVariables() const override { return {}; }
    QStringList chooseOpenFiles(const QString &caption, const QString &directory, const QString &filter) override
    {
        requests.append({ caption, directory, filter });
        return answer;
    }
};

// Writes any bytes under the name: nothing decodes sound files here.
inline QString writeSoundFile(const QString &path)
{
    QFile file(path);
    // Opening for writing replaces an existing file, and the folder must already exist. The file
    // is closed when it goes out of scope, and the path is returned even if opening failed, so the
    // call can be used directly as an argument.
    if (file.open(QIODevice::WriteOnly))
        file.write("ID3 any bytes of " + path.toUtf8());
    return path;
}
