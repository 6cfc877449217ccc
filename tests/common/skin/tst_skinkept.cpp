/*
 * Checks that opening, editing and saving a skin loses nothing the reader did not understand:
 * unknown keys, attributes, records, values and comments in the XML, and unreadable or
 * unreferenced members in the archive. The XML tests write a fixture skin, patch the text through
 * a DOM, load it, edit the objects and compare what is written with the same patch applied to an
 * edited skin that never held the unknown part. The archive tests patch bytes of a saved file
 * instead and compare stored members before and after. Further tests cover the warnings given at
 * open and member names that would leave the skin's folder.
 */
#include "support/skintestutil.h"

#include "media/zip/zipfile.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"
#include "text/zvxmlattributeorder.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reduces XML to one layout so that two documents can be compared by content. Text that does not
// parse is returned with a prefix, which keeps it from equalling a document that does parse and
// shows the raw bytes in the failure message.
QString normalized(const QByteArray &xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return QStringLiteral("not XML: ") + QString::fromUtf8(xml);
    return doc.toString(1);
}

// Finds an element record at whatever depth it is nested, because elementsByTagName walks the
// whole document in document order. Only the record's own id child is compared, so a container
// does not match by the id of something inside it. With a duplicate id the first record wins; with
// no match the result is a null element, which the callers can test.
QDomElement recordOf(const QDomDocument &doc, const QString &id)
{
    const QDomNodeList records = doc.elementsByTagName(QStringLiteral("element"));
    for (int i = 0; i < records.size(); ++i) {
        const QDomElement record = records.at(i).toElement();
        if (record.firstChildElement(QStringLiteral("id")).text() == id)
            return record;
    }
    return QDomElement();
}

// xml with fragment put into parent before its first child tagged before, or at its end. parent is
// "skin", a top-level tag ("elements", "sound", ...) or an element's id, then the tags of first
// children down to the record ("t/logicblock/expression"). A fragment "@name=value" is an
// attribute instead: on the record's first key tagged before, or on the record itself; "=text"
// is the new text of the record's first key tagged before (with a comment in it: as markup). Comments and instructions ("<!--",
// "<?") go in as they are; "document" puts them before the document element ("end": after it), "tag#n" is the
// n-th child of that tag. The result is in the writer's form.
// The record that parent names (see inject).
QDomElement recordAt(const QDomDocument &doc, const QString &parent)
{
    // The first step of the path is resolved differently from the rest. "t/logicblock/expression"
    // gives top "t" and leaves two tags: "t" is no child of the document element, so the record
    // with id "t" is looked up, then its first logicblock, then that block's first expression.
    QStringList path = parent.split(QLatin1Char('/'));
    const QString top = path.takeFirst();
    QDomElement into = doc.documentElement();
    if (top != QLatin1String("skin")) {
        // Top-level tags are tried before ids, so an element whose id equals such a tag, for
        // example "sound", cannot be reached this way.
        into = into.firstChildElement(top);
        if (into.isNull())
            into = recordOf(doc, top);
    }
    // A tag that is not there makes the element null, and firstChildElement on a null element is
    // null again, so a wrong path ends as null without a check at each step.
    for (const QString &tag : std::as_const(path))
        into = into.firstChildElement(tag);
    return into;
}

// Works in four ways, chosen by the start of the fragment: comments and instructions, "@" for an
// attribute, "=" for a new text, otherwise an element. DOM nodes are handles on shared data, so
// changing the element that recordAt returns changes doc itself, which is then written out. A
// parent that cannot be found gives a result starting with "no ", which the tests look for. A
// before tag that cannot be found is no error for inserted nodes: they go to the end.
QByteArray inject(const QByteArray &xml, const QString &parent, const QString &before, const QString &fragment)
{
    QDomDocument doc;
    doc.setContent(xml);
    if (fragment.startsWith(QLatin1String("<!--")) || fragment.startsWith(QLatin1String("<?"))) {
        QDomDocument part;
        // The wrapper element lets one fragment carry several nodes, such as a comment followed by
        // an element, since a document on its own may have only one root element.
        part.setContent(QStringLiteral("<a>") + fragment + QStringLiteral("</a>"));
        QDomNode into = doc;
        // A null position means append. For "document" that puts the nodes behind the document
        // element, while the default position is the document element itself, so they land ahead
        // of it.
        QDomNode at = before == QLatin1String("end") ? QDomNode() : doc.documentElement();
        if (parent != QLatin1String("document")) {
            into = recordAt(doc, parent);
            // The number counts from zero. "element#1" splits into "element" and "1", so the loop
            // steps on once from the first element and stops at the second. Without "#" the
            // missing part reads as 0 and the first element is used.
            const QStringList nth = before.split(QLatin1Char('#'));
            QDomElement e = before.isEmpty() ? QDomElement() : into.firstChildElement(nth.first());
            for (int i = nth.value(1).toInt(); i > 0 && !e.isNull(); --i)
                e = e.nextSiblingElement(nth.first());
            at = e;
        }
        if (into.isNull())
            return QByteArrayLiteral("no ") + parent.toUtf8();
        // importNode makes a deep copy that belongs to doc and leaves the source node where it is,
        // so nextSibling still leads to the rest of the fragment. Inserting in front of the same
        // position each time keeps the nodes in their written order.
        for (QDomNode n = part.documentElement().firstChild(); !n.isNull(); n = n.nextSibling()) {
            const QDomNode node = doc.importNode(n, true);
            if (at.isNull())
                into.appendChild(node);
            else
                into.insertBefore(node, at);
        }
        // The DOM does not promise an order of attributes, so they are sorted before the bytes are
        // compared with what the writer produces.
        return zvSortXmlAttributes(doc.toByteArray(2));
    }
    QDomElement into = recordAt(doc, parent);
    if (into.isNull())
        return QByteArrayLiteral("no ") + parent.toUtf8();
    if (fragment.startsWith(QLatin1Char('@'))) {
        // The name is what stands before the first "=" and the value what stands before the next,
        // so a value in a row must not contain "=" itself: "@codec=opus" gives codec and opus.
        const QStringList attribute = fragment.mid(1).split(QLatin1Char('='));
        QDomElement on = before.isEmpty() ? into : into.firstChildElement(before);
        on.setAttribute(attribute.value(0), attribute.value(1));
        return zvSortXmlAttributes(doc.toByteArray(2));
    }
    if (fragment.startsWith(QLatin1Char('='))) {
        // Here a missing key is reported, unlike a missing position for an inserted node, because
        // there is no text to replace.
        QDomElement key = into.firstChildElement(before);
        if (key.isNull())
            return QByteArrayLiteral("no ") + before.toUtf8();
        // All children go, not just the first, since the old content may consist of several text
        // and comment nodes.
        while (key.hasChildNodes())
            key.removeChild(key.firstChild());
        // A text with a comment in it goes in as markup.
        QDomDocument content;
        // Without a comment the parse is skipped by the short circuit, content stays an empty
        // document and the loop below has nothing to copy; the text goes in as a text node, which
        // escapes it. With "=140<!-- px -->" the parsed wrapper holds the text 140 and a comment,
        // and both are copied.
        if (!fragment.contains(QLatin1String("<!--")) ||
            !content.setContent(QStringLiteral("<a>") + fragment.mid(1) + QStringLiteral("</a>")))
            key.appendChild(doc.createTextNode(fragment.mid(1)));
        for (QDomNode n = content.documentElement().firstChild(); !n.isNull(); n = n.nextSibling())
            key.appendChild(doc.importNode(n, true));
        return zvSortXmlAttributes(doc.toByteArray(2));
    }
    QDomDocument part;
    part.setContent(fragment);
    const QDomNode node = doc.importNode(part.documentElement(), true);
    const QDomElement at = before.isEmpty() ? QDomElement() : into.firstChildElement(before);
    if (at.isNull())
        into.appendChild(node);
    else
        into.insertBefore(node, at);
    return zvSortXmlAttributes(doc.toByteArray(2));
}

// Sets the trigger and the value to compare with; the comparison itself stays at the constructor's
// default.
QSharedPointer<SkinElementLogicCondition> condition(SkinElementLogicTrigger trigger, const QString &value)
{
    QSharedPointer<SkinElementLogicCondition> made(new SkinElementLogicCondition());
    made->logicTrigger = trigger;
    made->compareValue = value;
    return made;
}

// One of every kind of record a skin holds: the skin's own lists, and under the text "t" a
// logic block, an action with a filter and a modifier; a code element "c" with its files.
QSharedPointer<Skin> fixture()
{
    // The order of the calls matters, because helpers pick elements by position. The root gets
    // "box" and then "c", and "box" gets "t" and then "u". So children.first()->children.first()
    // is "t" and children.at(1) is the code element. A new element belongs behind these, or
    // moveText, editOwner and the comment test reach the wrong object.
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    QSharedPointer<SkinElement> text = addNew<SkinElementText>(skin, box, QStringLiteral("t"));
    QSharedPointer<SkinElementAction> action =
        addSkinAction(text, ActionSourceClick, ActionTypeGotoUrl, QStringLiteral("https://example.org"));
    // The filter is constructed with the address of the list that it is then appended to, whereas
    // the expression of a logic block below is constructed with the block. Both kinds are made of
    // the same class.
    QSharedPointer<SkinElementLogicExpression> filter(new SkinElementLogicExpression(&action->filterExpressions, text));
    filter->conditions.append(condition(LogicTriggerPan, QStringLiteral("10")));
    action->filterExpressions.append(filter);
    QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(text));
    modifier->type = ModifierTypeRotate;
    modifier->source = ModifierSourcePan;
    text->modifiers.append(modifier);
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(text, LogicPropertyAlpha));
    QSharedPointer<SkinElementLogicExpression> expression(
        new SkinElementLogicExpression(block.data(), LogicPropertyAlpha));
    expression->newValue = QStringLiteral("0.5");
    expression->conditions.append(condition(LogicTriggerPan, QStringLiteral("20")));
    block->expressions.append(expression);
    text->logicBlocks.append(block);
    addNew<SkinElementText>(skin, box, QStringLiteral("u"));

    // Files of a code element are held by shared pointers, while the skin's own sounds, variables,
    // files and colours below are appended as plain pointers made with new. The two kinds of list
    // cannot be filled with the same object.
    auto code = addNew<SkinElementCode>(skin, skin->root, QStringLiteral("c")).staticCast<SkinElementCode>();
    QSharedPointer<SkinLocalFile> codeFile(new SkinLocalFile());
    codeFile->fileName = QStringLiteral("lib.js");
    codeFile->data = "var a;";
    code->localFiles.append(codeFile);
    QSharedPointer<SkinExternalFile> codeLink(new SkinExternalFile());
    codeLink->url = QStringLiteral("https://example.org/c.css");
    code->externalFiles.append(codeLink);

    auto *sound = new SkinSound(skin);
    sound->id = QStringLiteral("beep");
    sound->data = "ID3";
    skin->sounds.append(sound);
    auto *variable = new SkinVariable();
    variable->name = QStringLiteral("v");
    // The block has to be in place before its expression is made, because the expression takes the
    // block's address.
    variable->logicBlock.reset(new SkinElementLogicBlock(variable));
    QSharedPointer<SkinElementLogicExpression> value(
        new SkinElementLogicExpression(variable->logicBlock.data(), LogicPropertyVariable));
    value->newValue = QStringLiteral("3");
    value->conditions.append(condition(LogicTriggerPan, QStringLiteral("30")));
    variable->logicBlock->expressions.append(value);
    skin->variables.append(variable);
    auto *link = new SkinExternalFile();
    link->fileType = ExternalFileTypeJs;
    link->url = QStringLiteral("https://example.org/a.js");
    skin->externalFiles.append(link);
    auto *local = new SkinLocalFile();
    local->fileName = QStringLiteral("style.css");
    local->data = "body {}";
    skin->localFiles.append(local);
    auto *colour = new SkinExternalizedColor();
    colour->title = QStringLiteral("Brand");
    // The sub-colour names the element "t" as a user of the colour, so the colour record refers to
    // an element that exists in this skin.
    colour->subColors.append(
        new SkinSubColor(QColor(Qt::red), qMakePair(ColorCategoryTextText, QStringList{ QStringLiteral("t") })));
    skin->externalizedColors.append(colour);
    return skin;
}

// Reads XML into a new skin. loadXml reports success as 0, and anything else becomes a null
// pointer, so a test can check the result with QVERIFY before it uses it.
QSharedPointer<Skin> loaded(const QByteArray &xml)
{
    QSharedPointer<Skin> skin = newSkin();
    if (skin->loadXml(xml, nullptr) != 0)
        return QSharedPointer<Skin>();
    return skin;
}

// Relies on the fixture's order to reach "t". The offset is relative, so applied once to two skins
// that agree, it leaves them agreeing.
void moveText(const QSharedPointer<Skin> &skin) { skin->root->children.first()->children.first()->m_dx += 5; }

// Changes the owner of an unknown part (named as in the table below) as the editor would.
void editOwner(const QSharedPointer<Skin> &skin, const QString &owner)
{
    // An owner that matches no branch, the empty one included, changes nothing here. Rows with an
    // empty owner therefore depend on moveText alone for their edit, and a misspelt owner would
    // turn a row into such a one without failing it.
    const QSharedPointer<SkinElement> text = skin->root->children.first()->children.first();
    // This cast is unchecked and is made for whatever owner is asked for, so the root's second
    // child has to be the code element in any skin passed in.
    auto *code = static_cast<SkinElementCode *>(skin->root->children.at(1).data());
    if (owner == QLatin1String("sound"))
        skin->sounds.first()->level = 0.25f;
    else if (owner == QLatin1String("variable"))
        skin->variables.first()->initValue = QStringLiteral("7");
    else if (owner == QLatin1String("variable block"))
        skin->variables.first()->logicBlock->transitionTime = 250;
    else if (owner == QLatin1String("external file"))
        skin->externalFiles.first()->url = QStringLiteral("https://example.org/b.js");
    else if (owner == QLatin1String("local file"))
        skin->localFiles.first()->data = "p {}";
    else if (owner == QLatin1String("colour"))
        skin->externalizedColors.first()->title = QStringLiteral("Brand 2");
    else if (owner == QLatin1String("sub-colour"))
        skin->externalizedColors.first()->subColors.first()->first = QColor(Qt::blue);
    else if (owner == QLatin1String("block"))
        text->logicBlocks.first()->transitionTime = 300;
    else if (owner == QLatin1String("expression"))
        text->logicBlocks.first()->expressions.first()->newValue = QStringLiteral("0.25");
    else if (owner == QLatin1String("condition"))
        text->logicBlocks.first()->expressions.first()->conditions.first()->compareValue = QStringLiteral("5");
    else if (owner == QLatin1String("action"))
        text->actions.first()->actionTarget = QStringLiteral("https://example.org/2");
    else if (owner == QLatin1String("filter"))
        text->actions.first()->filterExpressions.first()->conditions.first()->compareValue = QStringLiteral("11");
    else if (owner == QLatin1String("modifier"))
        text->modifiers.first()->factor = 2;
    else if (owner == QLatin1String("code file"))
        code->localFiles.first()->data = "var b;";
    else if (owner == QLatin1String("code link"))
        code->externalFiles.first()->fileType = ExternalFileTypeJs;
}

// A file that cannot be opened gives an empty array. The caller then finds no member name, and its
// check of the header positions fails.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Encodes a small picture in memory, so the test needs no image file beside it.
QByteArray pngBytes()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const char svgText[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8'/></svg>";

// A skin with one member of kind; tag names the member in "skin.xml".
QSharedPointer<Skin> memberFixture(const QString &kind, QString *tag)
{
    // The kind's text selects the branch and must match the table's spelling. An unknown kind
    // gives a skin without a member; keyIn then finds no name for it and the test stops at its
    // check that the name is not empty.
    QSharedPointer<Skin> skin = newSkin();
    *tag = QStringLiteral("image");
    if (kind == QLatin1String("picture")) {
        QSharedPointer<SkinElement> image = addNew<SkinElementImage>(skin, skin->root, QStringLiteral("pic"));
        image.dynamicCast<SkinElementImage>()->images.first()->setRawImage(pngBytes(), QStringLiteral("a.png"));
    } else if (kind.startsWith(QLatin1String("svg"))) {
        // "svg" and "svg over" share this branch. The second adds a drawing for the over state
        // whose bytes differ from the normal one, because rect has become circle, and points tag
        // at the over state's key, so that member is the one damaged later.
        auto svg = addNew<SkinElementSvg>(skin, skin->root, QStringLiteral("drawing")).staticCast<SkinElementSvg>();
        svg->normalSvg = svgText;
        if (kind == QLatin1String("svg over")) {
            svg->overSvg = QByteArray(svgText).replace("rect", "circle");
            *tag = QStringLiteral("imageover");
        }
    } else if (kind == QLatin1String("lottie")) {
        auto lottie =
            addNew<SkinElementLottie>(skin, skin->root, QStringLiteral("anim")).staticCast<SkinElementLottie>();
        lottie->animationData = R"({"v":"5.7.4","fr":30,"ip":0,"op":60,"w":8,"h":8,"layers":[]})";
        *tag = QStringLiteral("lottiefile");
    } else if (kind == QLatin1String("sound")) {
        auto *sound = new SkinSound(skin);
        sound->id = QStringLiteral("beep");
        // The test flips a byte 20 bytes into the stored data, so contents here are longer than
        // the few bytes that the general fixture uses.
        sound->data = QByteArray("ID3") + QByteArray(64, 'x');
        skin->sounds.append(sound);
        *tag = QStringLiteral("filename");
    } else if (kind == QLatin1String("local file")) {
        auto *file = new SkinLocalFile();
        file->fileName = QStringLiteral("style.css");
        file->data = "body { margin: 0; padding: 0; color: #123456; }";
        skin->localFiles.append(file);
        *tag = QStringLiteral("binfilename");
    } else if (kind == QLatin1String("code element's local file")) {
        auto code = addNew<SkinElementCode>(skin, skin->root, QStringLiteral("c")).staticCast<SkinElementCode>();
        QSharedPointer<SkinLocalFile> file(new SkinLocalFile());
        file->fileName = QStringLiteral("lib.js");
        file->data = "function f() { return 42; } // and some more text";
        code->localFiles.append(file);
        *tag = QStringLiteral("binfilename");
    }
    return skin;
}

// An edit of the member's owner, between open and save.
void editMemberOwner(const QSharedPointer<Skin> &skin)
{
    // One function serves the different kinds: each step does nothing if the skin lacks that sort
    // of record. Pictures, drawings, animations and code files hang on the root's first element,
    // so moving that element is their edit. Sounds and the skin's own files are edited directly.
    if (!skin->root->children.isEmpty())
        skin->root->children.first()->m_dx = 12;
    for (SkinSound *sound : std::as_const(skin->sounds))
        sound->level = 0.5f;
    // This renames the file that the member belongs to. The member's name in the saved archive may
    // therefore differ from the one at the start, and the test reads it again from the saved XML.
    for (SkinLocalFile *file : std::as_const(skin->localFiles))
        file->fileName = QStringLiteral("main.css");
}

// The text of the first key tag in the archive's "skin.xml".
QString keyIn(const QString &path, const QString &tag)
{
    // Asks the saved XML for the member's name instead of assuming how the writer names members. A
    // missing archive, record or key ends as an empty string, which callers check.
    ZipFile zip;
    zip.load(path);
    QDomDocument doc;
    doc.setContent(zip.getFileData(QStringLiteral("skin.xml")));
    // Only the first key with that tag is read, so the skin should have one member of the kind
    // under test.
    return doc.elementsByTagName(tag).at(0).toElement().text();
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// for the test of the same name. The class has no fields and no set-up slot: each test builds its
// own skins and temporary folders, so the tests can run alone or in another order.
class TestSkinKept : public QObject
{
    Q_OBJECT

private slots:
    void unknownKeptThroughEdit_data();
    void unknownKeptThroughEdit();
    void commentStaysWithItsElement_data();
    void commentStaysWithItsElement();
    void keptAsWrittenThroughTheDom();
    void unreadableMemberKeptAsStored_data();
    void unreadableMemberKeptAsStored();
    void savedAsTheDomWrites_data();
    void savedAsTheDomWrites();
    void secondCopyOfReadKeyNotKept();
    void unknownValueGivesWayToEdit_data();
    void unknownValueGivesWayToEdit();
    void unreferencedMembersKept();
    void unreadableValuesNamedAtOpen_data();
    void unreadableValuesNamedAtOpen();
    void membersOutsideTheArchiveDropped_data();
    void membersOutsideTheArchiveDropped();
    void droppedNamesBoundedInTheWarning();
};

// Each row names a place, as inject reads it, and the part to put there. The owner is the record
// to edit as well, so that the record around the unknown part is not merely written back from an
// untouched state. An owner must not be one whose edit writes the very key the row replaces,
// because then the edit would rightly win over the kept text.
void TestSkinKept::unknownKeptThroughEdit_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("owner"); // what is edited besides the text's position

    QTest::newRow("top-level key") << "skin"
                                   << "width"
                                   << "<cloudsync>on</cloudsync>"
                                   << "";
    QTest::newRow("top-level record") << "skin"
                                      << ""
                                      << "<plugin name=\"p\"><setting>1</setting><setting>2</setting></plugin>"
                                      << "";
    QTest::newRow("element key") << "t"
                                 << "x"
                                 << "<shadowblur>4</shadowblur>"
                                 << "";
    QTest::newRow("element key last") << "u"
                                      << ""
                                      << "<glow><radius>3</radius></glow>"
                                      << "";
    // The unknown record stands ahead of "t" in the box and carries a known element inside. It has
    // to be kept whole, and "t" must still be the box's first child in the loaded skin, since
    // moveText finds it by position.
    QTest::newRow("element of unknown type") << "box"
                                             << "element"
                                             << "<element><type>hologram</type><id>h</id><depth>3</depth>"
                                                "<element><type>text</type><id>inner</id></element></element>"
                                             << "";
    QTest::newRow("top-level element of unknown type") << "elements"
                                                       << ""
                                                       << "<element><type>hologram</type><id>h2</id></element>"
                                                       << "";
    // Placed before the known action, so a saved file shows whether the order of known and unknown
    // records is kept.
    QTest::newRow("action of unknown type") << "t"
                                            << "action"
                                            << "<action><type>teleport</type><source>click</source>"
                                               "<target>moon</target></action>"
                                            << "";

    // Keys and attributes of a newer writer inside the records the reader knows.
    QTest::newRow("sound key") << "sound"
                               << "level"
                               << "<fade>200</fade>"
                               << "sound";
    QTest::newRow("sound attribute") << "sound"
                                     << ""
                                     << "@codec=opus"
                                     << "";
    QTest::newRow("variable key") << "variable"
                                  << ""
                                  << "<scope>global</scope>"
                                  << "variable";
    // The path steps from the skin's variable into its block. Since "variable" is a top-level tag,
    // no element id is searched.
    QTest::newRow("variable's logic block key") << "variable/logicblock"
                                                << "expression"
                                                << "<priority>2</priority>"
                                                << "variable block";
    QTest::newRow("external file key") << "externalfile"
                                       << "url"
                                       << "<async>1</async>"
                                       << "external file";
    QTest::newRow("local file key") << "localfile"
                                    << ""
                                    << "<mime>text/css</mime>"
                                    << "local file";
    QTest::newRow("attribute on a local file's key") << "localfile"
                                                     << "filename"
                                                     << "@encoding=utf-8"
                                                     << "";
    QTest::newRow("colour key") << "externalizedcolor"
                                << "subcolor"
                                << "<group>main</group>"
                                << "colour";
    QTest::newRow("sub-colour key") << "externalizedcolor/subcolor"
                                    << "skinelements"
                                    << "<gamut>p3</gamut>"
                                    << "sub-colour";
    QTest::newRow("logic block key") << "t/logicblock"
                                     << ""
                                     << "<curve>1,0</curve>"
                                     << "block";
    QTest::newRow("expression key") << "t/logicblock/expression"
                                    << "condition"
                                    << "<weight>3</weight>"
                                    << "expression";
    QTest::newRow("condition key") << "t/logicblock/expression/condition"
                                   << ""
                                   << "<tolerance>0.1</tolerance>"
                                   << "condition";
    QTest::newRow("action key") << "t/action"
                                << ""
                                << "<haptic>short</haptic>"
                                << "action";
    QTest::newRow("action attribute") << "t/action"
                                      << ""
                                      << "@since=9"
                                      << "action";
    QTest::newRow("action filter key") << "t/action/filterexpression/condition"
                                       << ""
                                       << "<unit>deg</unit>"
                                       << "filter";
    QTest::newRow("modifier key") << "t/modifier"
                                  << ""
                                  << "<clamp>1</clamp>"
                                  << "modifier";
    // "c/localfile" is the file below the code element, whereas "localfile" alone is the skin's
    // own file, because only children of the document element match the first step.
    QTest::newRow("code element's local file key") << "c/localfile"
                                                   << ""
                                                   << "<mime>text/javascript</mime>"
                                                   << "code file";
    QTest::newRow("code element's external file key") << "c/externalfile"
                                                      << ""
                                                      << "<defer>1</defer>"
                                                      << "code link";
    QTest::newRow("element attribute") << "t"
                                       << ""
                                       << "@layer=2"
                                       << "";
    QTest::newRow("attribute on an element's key") << "t"
                                                   << "x"
                                                   << "@unit=em"
                                                   << "";
    QTest::newRow("top-level attribute") << "skin"
                                         << ""
                                         << "@generator=newer"
                                         << "";
    QTest::newRow("key of the elements node") << "elements"
                                              << ""
                                              << "<order>z</order>"
                                              << "";

    // Records whose kind is a value the reader does not know: read as a fallback, they would
    // change what the player does.
    QTest::newRow("modifier of unknown type") << "t"
                                              << "modifier"
                                              << "<modifier><type>warp</type><source>pan</source>"
                                                 "<offset>0</offset><factor>2</factor></modifier>"
                                              << "modifier";
    // The type is one the reader knows and only the source is not, so this row fails if the reader
    // looks at the type alone.
    QTest::newRow("modifier of unknown source") << "t"
                                                << "logicblock"
                                                << "<modifier><type>rotate</type><source>gyroscope</source>"
                                                   "<offset>1</offset><factor>1</factor></modifier>"
                                                << "";
    // The box has no modifier of its own in the fixture, so there is no known modifier to hold the
    // place of the unknown one.
    QTest::newRow("modifier of unknown type, the element's only one")
        << "box"
        << "element"
        << "<modifier><type>warp</type><source>tilt</source><offset>0</offset><factor>1</factor></modifier>"
        << "";
    // The owner edits the first logic block of "t". For the expected text to match, that has to be
    // the known alpha block in both skins, so the unknown one must not be counted among the loaded
    // blocks.
    QTest::newRow("logic block of unknown property")
        << "t"
        << "usewidthcss"
        << "<logicblock><logicproperty>hologramness</logicproperty><transitionenabled>1</transitionenabled>"
           "<expression><newvalue>7</newvalue><condition><logictrigger>pan</logictrigger>"
           "<logiccomparison>equal</logiccomparison><comparevalue>1</comparevalue></condition></expression>"
           "</logicblock>"
        << "block";

    // Comments and processing instructions stay where they stood.
    QTest::newRow("comment before the document element") << "document"
                                                         << ""
                                                         << "<!-- made by hand -->"
                                                         << "";
    // Two nodes of different kinds in one fragment also check that their order is kept behind the
    // document element.
    QTest::newRow("comment and instruction after the document element") << "document"
                                                                        << "end"
                                                                        << "<!-- the end --><?zv-tail done?>"
                                                                        << "";
    QTest::newRow("comment at top level") << "skin"
                                          << "elements"
                                          << "<!-- the elements follow -->"
                                          << "";
    QTest::newRow("comment in the element list") << "elements"
                                                 << "element#1"
                                                 << "<!-- the code element -->"
                                                 << "";
    QTest::newRow("comment in an action") << "t/action"
                                          << "actiontarget"
                                          << "<!-- where it goes -->"
                                          << "action";
    QTest::newRow("comment in a variable") << "variable"
                                           << "logicblock"
                                           << "<!-- set on pan -->"
                                           << "variable";
    QTest::newRow("comment before an element of unknown type")
        << "box"
        << "element"
        << "<!-- from a newer writer --><element><type>hologram</type><id>h3</id></element>"
        << "";
    // Three nodes stand side by side in front of one key, with differing spaces inside the
    // comments, so neither their order nor their inner spacing may change.
    QTest::newRow("comments and an instruction in an element") << "t"
                                                               << "y"
                                                               << "<!--a--><?zv-note keep this?><!-- b -->"
                                                               << "";

    // Unknown values of known keys, kept as written while the field is not edited.
    QTest::newRow("unknown cursor") << "t"
                                    << "cursor"
                                    << "=grab-future"
                                    << "";
    QTest::newRow("unknown unit") << "t"
                                  << "xunit"
                                  << "=futureunit"
                                  << "";
    QTest::newRow("unknown source of an action") << "t/action"
                                                 << "source"
                                                 << "=gyroscope"
                                                 << "action";
    QTest::newRow("unknown timing function of an action") << "t/action"
                                                          << "actiontransitiontimingfunction"
                                                          << "=future-ease"
                                                          << "action";
    QTest::newRow("unknown comparison of a condition") << "t/logicblock/expression/condition"
                                                       << "logiccomparison"
                                                       << "=near"
                                                       << "condition";
    QTest::newRow("flag that is no number") << "t"
                                            << "visible"
                                            << "=maybe"
                                            << "";
    QTest::newRow("size with a unit") << "t"
                                      << "width"
                                      << "=140px"
                                      << "";
    QTest::newRow("top-level number with a unit") << "skin"
                                                  << "grid"
                                                  << "=2px"
                                                  << "";
    QTest::newRow("colour that is no colour") << "t"
                                              << "textcolor"
                                              << "=banana"
                                              << "";
    // It starts like a hexadecimal colour but has a number of digits that no such form uses, so a
    // check for the leading "#" alone would not be enough.
    QTest::newRow("colour of five digits") << "t"
                                           << "textcolor"
                                           << "=#12345"
                                           << "";
    QTest::newRow("colour in a form not read") << "t"
                                               << "bordercolor"
                                               << "=rgb(1,2,3)"
                                               << "";
    // The owner is the colour group and not the sub-colour: editing the sub-colour would set its
    // colour and so replace the text this row expects to find again.
    QTest::newRow("sub-colour that is no colour") << "externalizedcolor/subcolor"
                                                  << "color"
                                                  << "=banana"
                                                  << "colour";
    QTest::newRow("comment in a number's text") << "t"
                                                << "width"
                                                << "=140<!-- px -->"
                                                << "";
    // The number is not spelt as a plain 0 and a space stands before the comment. Both have to
    // come back as they were, which writing the number anew beside the kept comment would not
    // achieve.
    QTest::newRow("comment in a number's text, spelt otherwise") << "t"
                                                                 << "y"
                                                                 << "=0.0 <!-- top -->"
                                                                 << "";
    QTest::newRow("comment in a text key") << "t/action"
                                           << "actiontarget"
                                           << "=https://example.org<!-- the site -->/"
                                           << "";
    QTest::newRow("comment in an unreadable number") << "t"
                                                     << "height"
                                                     << "=20px<!-- or more -->"
                                                     << "";
}

// Compares two routes to one file. One loads the unknown part and then edits; the other edits a
// skin without it and adds the part to the saved text afterwards. If both give the same document,
// the part was kept in its place and the edit was written as usual.
void TestSkinKept::unknownKeptThroughEdit()
{
    QFETCH(QString, parent);
    QFETCH(QString, before);
    QFETCH(QString, fragment);
    QFETCH(QString, owner);

    // A saved skin is the fixed point; the unknown part goes into it, as a newer writer would put it.
    const QByteArray base = loaded(fixture()->xmlString(nullptr))->xmlString(nullptr);
    // Confirms that loading and saving base changes no byte. Without this, a difference further
    // down could come from the writer settling its own output and not from the unknown part.
    QCOMPARE(loaded(base)->xmlString(nullptr), base);
    const QByteArray withUnknown = inject(base, parent, before, fragment);
    // Catches a row that changes nothing, such as an attribute for a key that is not there, which
    // would otherwise pass without testing anything.
    QVERIFY(withUnknown != base);
    QVERIFY2(!withUnknown.startsWith("no "), withUnknown.constData());

    QSharedPointer<Skin> skin = loaded(withUnknown);
    QVERIFY(skin);
    // Before any edit the comparison is by exact text, so layout and order of attributes count as
    // well.
    QCOMPARE(QString::fromUtf8(skin->xmlString(nullptr)), QString::fromUtf8(withUnknown));

    QSharedPointer<Skin> plain = loaded(base);
    // Both skins get the same edits through the same functions; a difference between them
    // afterwards can only come from the unknown part.
    for (const QSharedPointer<Skin> &each : { plain, skin }) {
        moveText(each);
        editOwner(each, owner);
    }
    const QString expected = normalized(inject(plain->xmlString(nullptr), parent, before, fragment));
    QCOMPARE(normalized(skin->xmlString(nullptr)), expected);

    // The editor's copies (undo, backups) keep it too.
    QSharedPointer<Skin> copy = newSkin();
    // The copy is taken after the edit, so it has to carry the kept parts and the edited fields
    // together.
    copy->clone(skin.data());
    QCOMPARE(normalized(copy->xmlString(nullptr)), expected);
}

void TestSkinKept::commentStaysWithItsElement_data()
{
    QTest::addColumn<QString>("list");   // "elements" or the container's id
    QTest::addColumn<QString>("before"); // the element the comment is written before; empty: at the end
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("follows"); // the element it is before in the saved file; empty: at the end

    QTest::newRow("list, first deleted") << "elements"
                                         << "element#1"
                                         << "delete first"
                                         << "c";
    QTest::newRow("container, first deleted") << "box"
                                              << "element#1"
                                              << "delete first"
                                              << "u";
    QTest::newRow("container, moved to the front") << "box"
                                                   << "element#1"
                                                   << "move last to front"
                                                   << "u";
    QTest::newRow("container, moved to another container") << "box"
                                                           << "element#1"
                                                           << "move last to top"
                                                           << "u";
    // "gone" is no element id but a marker for the test: the comment's element is deleted, and no
    // comment may remain in the saved file.
    QTest::newRow("container, its element deleted") << "box"
                                                    << "element#1"
                                                    << "delete last"
                                                    << "gone";
    // Here the comment follows the last element. An element added to the list must go before it,
    // not behind.
    QTest::newRow("list end, element added") << "elements"
                                             << ""
                                             << "add"
                                             << "";
    QTest::newRow("container end, first deleted") << "box"
                                                  << ""
                                                  << "delete first"
                                                  << "";
}

// A comment written before an element goes where the element goes, and with it; one after the
// last element stays at the end of the list.
void TestSkinKept::commentStaysWithItsElement()
{
    QFETCH(QString, list);
    QFETCH(QString, before);
    QFETCH(QString, change);
    QFETCH(QString, follows);
    const QByteArray base = loaded(fixture()->xmlString(nullptr))->xmlString(nullptr);
    // The expected neighbour is written into the comment, so a failing comparison shows which
    // element the comment was meant for.
    const QString comment = QStringLiteral(" about %1 ").arg(follows);
    QSharedPointer<Skin> skin = loaded(inject(base, list, before, QStringLiteral("<!--%1-->").arg(comment)));
    QVERIFY(skin);
    // The XML calls the top list "elements", while in memory it is the children of the root, so
    // that name is translated here and other names are searched by id.
    const QSharedPointer<SkinElement> parent =
        list == QLatin1String("elements") ? skin->root : skin->root->findElement(list, false);
    QVERIFY(parent && parent->children.size() == 2);
    // These shared pointers keep both elements alive while setParent takes one out of its list; a
    // null parent with index -1 stands for deletion.
    const QSharedPointer<SkinElement> first = parent->children.first();
    const QSharedPointer<SkinElement> last = parent->children.last();
    if (change == QLatin1String("delete first"))
        first->setParent(QSharedPointer<SkinElement>(), -1);
    else if (change == QLatin1String("delete last"))
        last->setParent(QSharedPointer<SkinElement>(), -1);
    else if (change == QLatin1String("move last to front"))
        last->setParent(parent, 0);
    else if (change == QLatin1String("move last to top"))
        last->setParent(skin->root, 0);
    else
        addNew<SkinElementText>(skin, parent, QStringLiteral("added"));

    const QByteArray saved = skin->xmlString(nullptr);
    // The fixture writes no comments of its own, so the count tells a lost comment (0) from one
    // written twice (2).
    QCOMPARE(saved.count("<!--"), follows == QLatin1String("gone") ? 0 : 1);
    if (follows == QLatin1String("gone"))
        return;
    QDomDocument doc;
    QVERIFY(doc.setContent(saved));
    const QDomElement elements = doc.documentElement().firstChildElement(QStringLiteral("elements"));
    if (follows.isEmpty()) {
        const QDomElement record = list == QLatin1String("elements") ? elements : recordOf(doc, list);
        QVERIFY(record.lastChild().isComment());
    } else {
        // Parsing drops text nodes made only of white space, so the indentation between a comment
        // and its element does not come between them and previousSibling reaches the comment
        // directly.
        QVERIFY(recordOf(doc, follows).previousSibling().isComment());
        QCOMPARE(recordOf(doc, follows).previousSibling().nodeValue(), comment);
    }
}

// A file the tree reader leaves to the DOM (entities of a document type) keeps the same: the
// comment before an element with it, a comment in a key's text where it was.
void TestSkinKept::keptAsWrittenThroughTheDom()
{
    const QByteArray base = loaded(fixture()->xmlString(nullptr))->xmlString(nullptr);
    // The inner call puts the comment before the code element, the outer one replaces the width of
    // "t"; each works on a document already in the writer's form.
    QByteArray xml = inject(inject(base, QStringLiteral("elements"), QStringLiteral("element#1"),
                                   QStringLiteral("<!-- the code element -->")),
                            QStringLiteral("t"), QStringLiteral("width"), QStringLiteral("=140<!-- px -->"));
    // The declaration is added as text because the entity has to be defined ahead of the document
    // element that uses it. The pattern expects a root tag without attributes, which is how the
    // fixture is written.
    xml.replace("<skin>", "<!DOCTYPE skin [<!ENTITY id 'box'>]>\n<skin>");
    xml.replace("<id>box</id>", "<id>&id;</id>");
    QSharedPointer<Skin> skin = loaded(xml);
    QVERIFY(skin);
    // The entity must have been resolved, not kept as a name, or the id would not be "box".
    QCOMPARE(skin->root->children.first()->id, QStringLiteral("box"));
    QVERIFY(skin->xmlString(nullptr).contains("<width>140<!-- px -->"));
    // Removing the box leaves "c" as the only top-level element, so the comment is shown to belong
    // to "c" and not to a position in the list.
    skin->root->children.first()->setParent(QSharedPointer<SkinElement>(), -1);
    QDomDocument doc;
    QVERIFY(doc.setContent(skin->xmlString(nullptr)));
    QCOMPARE(recordOf(doc, QStringLiteral("c")).previousSibling().nodeValue(), QStringLiteral(" the code element "));
}

// Each row makes one member unreadable in one way. In flags, 1 sets the lowest bit, which marks a
// member as encrypted, and 0 changes nothing. A method of -1 keeps the member's own method. Damage
// alters the data and leaves the recorded checksum, so the two no longer agree.
void TestSkinKept::unreadableMemberKeptAsStored_data()
{
    // Patches to the member's local and central headers (flags at 6 and 8, method at 8 and 10)
    // and to its data.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("damage");
    QTest::newRow("encrypted") << "picture" << 1 << -1 << false;
    QTest::newRow("unknown method") << "picture" << 0 << 99 << false;
    QTest::newRow("CRC mismatch") << "picture" << 0 << -1 << true;
    QTest::newRow("SVG, encrypted") << "svg" << 1 << -1 << false;
    QTest::newRow("SVG over state, unknown method") << "svg over" << 0 << 99 << false;
    QTest::newRow("Lottie, encrypted") << "lottie" << 1 << -1 << false;
    QTest::newRow("sound, unknown method") << "sound" << 0 << 99 << false;
    QTest::newRow("local file, encrypted") << "local file" << 1 << -1 << false;
    QTest::newRow("local file, CRC mismatch") << "local file" << 0 << -1 << true;
    QTest::newRow("code element's local file, encrypted") << "code element's local file" << 1 << -1 << false;
}

// Saves a skin, spoils one member in the file's bytes, opens and edits it, and saves it again. The
// member cannot be decoded, so its stored bytes and the header values that describe them have to
// travel through the skin unchanged.
void TestSkinKept::unreadableMemberKeptAsStored()
{
    QFETCH(QString, kind);
    QFETCH(int, flags);
    QFETCH(int, method);
    QFETCH(bool, damage);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.zvsk"));
    const QString broken = dir.filePath(QStringLiteral("broken.zvsk"));
    const QString second = dir.filePath(QStringLiteral("second.zvsk"));

    QString tag;
    QSharedPointer<Skin> skin = memberFixture(kind, &tag);
    QVERIFY(skin->save(first, false));
    // The name has to come from the file, because it is what the byte search below looks for.
    const QString name = keyIn(first, tag);
    QVERIFY(!name.isEmpty());

    QByteArray bytes = fileBytes(first);
    const QByteArray raw = name.toUtf8();
    // In a ZIP file the name follows 30 fixed bytes in a member's local header and 46 in its
    // central one, so stepping back from the name gives the start of each header. The first
    // occurrence is taken as the local name and the next one behind it as the central name, which
    // holds only while the name does not appear in plain bytes elsewhere before them.
    const qsizetype local = bytes.indexOf(raw) - 30;
    const qsizetype central = bytes.indexOf(raw, local + 30 + raw.size()) - 46;
    QVERIFY(local >= 0 && central > local);
    // Both headers are patched alike, as a reader may consult either. The method lies two bytes
    // after the flags in both, low byte first, so 99 is stored as the bytes 99 and 0.
    for (const qsizetype at : { local + 6, central + 8 }) {
        bytes[at] = char(bytes[at] | flags);
        if (method >= 0) {
            bytes[at + 2] = char(method);
            bytes[at + 3] = 0;
        }
    }
    // With a local header at 1000 and a name of 10 bytes, the data starts at 1040 and the byte at
    // 1060 is changed. The exclusive or with a value other than zero guarantees a different byte.
    // The sum assumes that no extra field stands between name and data.
    if (damage)
        bytes[local + 30 + raw.size() + 20] = char(bytes[local + 30 + raw.size() + 20] ^ 0x55);
    QFile out(broken);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    ZipFile original;
    QCOMPARE(original.load(broken), 0);
    // Proves that the patch worked: the archive must see the member as one it can only pass on as
    // stored. This entry is also the measure for the saved files.
    const ZipFileEntry before = original.unreadMember(name);
    QVERIFY(before.asStored);
    QVERIFY(!before.stored.isEmpty());

    QSharedPointer<Skin> back = newSkin();
    // One unreadable member must not make the whole open fail.
    QVERIFY(back->load(broken));
    editMemberOwner(back);
    // The editor's copy (undo, backups) writes it as the document does.
    QSharedPointer<Skin> copy = newSkin();
    copy->clone(back.data());
    // The document and its copy save to the same path in turn, and each result is opened and
    // checked before the next one replaces it.
    for (const QSharedPointer<Skin> &writer : { back, copy }) {
        QVERIFY(writer->save(second, false));
        const QString savedName = keyIn(second, tag);
        QVERIFY(!savedName.isEmpty());
        ZipFile saved;
        QCOMPARE(saved.load(second), 0);
        const ZipFileEntry after = saved.unreadMember(savedName);
        QVERIFY2(after.asStored, "the member was written readable, or empty");
        QCOMPARE(after.stored, before.stored);
        QCOMPARE(after.crc, before.crc);
        QCOMPARE(after.method, before.method);
        QCOMPARE(after.uncompressedSize, before.uncompressedSize);
        // Only the encryption bit is compared, so the other flag bits are left to the writer.
        QCOMPARE(after.flags & 1, before.flags & 1);
    }
}

void TestSkinKept::savedAsTheDomWrites_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("fragment");

    // An empty parent tells the test to inject nothing, so this row covers the fixture alone.
    QTest::newRow("known records only") << ""
                                        << ""
                                        << "";
    // One key mixes text, a comment, a CDATA section with markup characters and a child element;
    // these must not be merged or escaped differently from the DOM's output.
    QTest::newRow("mixed key") << "skin"
                               << "width"
                               << "<note>a<!--c-->b<![CDATA[<x>&]]>c<i>d</i></note>";
    // The attributes are given out of alphabetical order, and quotes, "<", "&" and "]]>" appear in
    // escaped form, so both sorting and escaping are covered.
    QTest::newRow("key with specials") << "t"
                                       << "x"
                                       << "<shadow k=\"&quot;&lt;\" a=\"1\">x &amp; y ]]&gt;</shadow>";
    QTest::newRow("element of unknown type")
        << "box"
        << "element"
        << "<element><type>hologram</type><id>h</id><element><type>text</type><id>i</id></element></element>";
    QTest::newRow("attributes") << "t/action"
                                << ""
                                << "@since=9";
}

// The writer without a DOM writes the bytes the DOM would write of the same document, so that
// files saved before and after it do not differ.
void TestSkinKept::savedAsTheDomWrites()
{
    QFETCH(QString, parent);
    QFETCH(QString, before);
    QFETCH(QString, fragment);

    QSharedPointer<Skin> built = fixture();
    auto *text = static_cast<SkinElementText *>(built->root->children.first()->children.first().data());
    // These characters need care in a text node: the markup characters, a carriage return, a tab
    // and the end mark of a CDATA section. The notes add leading and trailing spaces.
    text->text = QStringLiteral("a < b & \"c\" > d\r\n\ttab ]]> end");
    text->notes = QStringLiteral("  padded  ");
    QByteArray xml = built->xmlString(nullptr);
    // The unknown part goes through a load and a save first, so the bytes compared below come from
    // the writer and not from inject.
    if (!parent.isEmpty())
        xml = loaded(inject(xml, parent, before, fragment))->xmlString(nullptr);
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    // The declaration is a node of the DOM's own.
    QCOMPARE(xml, zvSortXmlAttributes(doc.toByteArray(2)));
    // Besides matching the DOM, the output must be stable: reading it and writing it again gives
    // the same bytes.
    QSharedPointer<Skin> again = loaded(xml);
    QVERIFY(again);
    QCOMPARE(again->xmlString(nullptr), xml);
}

// A key read once counts as read in every element of its tag: a repeated known key is the
// reader's, not kept beside what the writer writes.
void TestSkinKept::secondCopyOfReadKeyNotKept()
{
    const QByteArray base = loaded(fixture()->xmlString(nullptr))->xmlString(nullptr);
    for (const QString &parent : { QStringLiteral("t"), QStringLiteral("skin"), QStringLiteral("t/action") }) {
        const QString key = parent == QLatin1String("skin") ? QStringLiteral("grid")
                            : parent == QLatin1String("t")  ? QStringLiteral("notes")
                                                            : QStringLiteral("actiontarget");
        // An empty position appends, so "second" ends up behind "first". If the inner call fails,
        // its "no ..." text has no document element and the outer call fails too, so the one check
        // below covers both.
        const QByteArray twice = inject(inject(base, parent, QString(), QStringLiteral("<%1>first</%1>").arg(key)),
                                        parent, QString(), QStringLiteral("<%1>second</%1>").arg(key));
        QVERIFY2(!twice.startsWith("no "), qPrintable(parent));
        const QByteArray saved = loaded(twice)->xmlString(nullptr);
        // Only the later copy is asserted to be gone; nothing is said here about which value the
        // reader takes.
        QVERIFY2(!saved.contains("second"), qPrintable(parent));
    }
}

void TestSkinKept::unknownValueGivesWayToEdit_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("unknown");
    QTest::addColumn<QString>("edited"); // what the edit writes
    QTest::newRow("cursor") << "cursor"
                            << "grab-future"
                            << "pointer";
    QTest::newRow("unit") << "xunit"
                          << "futureunit"
                          << "percent";
    QTest::newRow("flag") << "visible"
                          << "maybe"
                          << "1";
    QTest::newRow("colour") << "textcolor"
                            << "banana"
                            << "#00ff00";
    QTest::newRow("comment in a key's text") << "width"
                                             << "140<!-- px -->"
                                             << "150";
}

// An edit of the field writes what the user chose in place of the kept text.
void TestSkinKept::unknownValueGivesWayToEdit()
{
    QFETCH(QString, key);
    QFETCH(QString, unknown);
    QFETCH(QString, edited);
    const QByteArray base = loaded(fixture()->xmlString(nullptr))->xmlString(nullptr);
    // The key serves as the position for inject and "=" makes its text the unknown one, so a row
    // can also give markup such as "140<!-- px -->".
    QSharedPointer<Skin> skin = loaded(inject(base, QStringLiteral("t"), key, QLatin1Char('=') + unknown));
    QVERIFY(skin);
    SkinElement *text = skin->root->children.first()->children.first().data();
    // Each branch sets the field through the object, as an edit does. For the cursor and the unit,
    // the row's text is turned into a value by the maps; if a map lacked it, the fallback would be
    // used and the last comparison would fail, as neither fallback is what the row expects to
    // read.
    if (key == QLatin1String("cursor"))
        text->cursor = zvMapValue(elementCursorMap, edited, ElementCursorNone);
    else if (key == QLatin1String("visible"))
        text->visible = true;
    else if (key == QLatin1String("textcolor"))
        static_cast<SkinElementText *>(text)->textColor = QColor(Qt::green);
    else if (key == QLatin1String("width"))
        static_cast<SkinElementText *>(text)->width = 150;
    else
        text->setXUnit(zvMapValue(elementUnitMap, edited, ElementUnitPixels));
    const QByteArray saved = skin->xmlString(nullptr);
    // The old text must be gone from the whole file, not only from its key, which rules out that
    // it is kept beside the new one.
    QVERIFY2(!saved.contains(unknown.toUtf8()), saved.constData());
    QDomDocument doc;
    QVERIFY(doc.setContent(saved));
    QCOMPARE(recordOf(doc, QStringLiteral("t")).firstChildElement(key).text(), edited);
}

// Archive members that no record reads (of a newer or another writer) are saved as they were
// stored, also from the editor's copies; the writer's own members are not doubled.
void TestSkinKept::unreferencedMembersKept()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.zvsk"));
    const QString withMembers = dir.filePath(QStringLiteral("members.zvsk"));
    const QString second = dir.filePath(QStringLiteral("second.zvsk"));
    QVERIFY(fixture()->save(first, false));
    QByteArray binary;
    // Gives 4096 varied bytes, zero bytes among them, while the text file added below is one
    // letter repeated. The two differ in how well they compress. The largest product, 4095 * 7919,
    // still fits into an int.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) >> 3));
    const QMap<QString, QByteArray> added{ { QStringLiteral("future/data.bin"), binary },
                                           { QStringLiteral("README-future.txt"), QByteArray(300, 'r') } };
    {
        ZipFile zip;
        QCOMPARE(zip.load(first), 0);
        for (auto it = added.cbegin(); it != added.cend(); ++it)
            zip.addFile(it.value(), it.key());
        QCOMPARE(zip.save(withMembers), 0);
    }
    ZipFile original;
    QCOMPARE(original.load(withMembers), 0);
    // Counted after the members were added, so the number includes them and any folder entries
    // that go with them.
    const int membersBefore = original.entryCount();

    QSharedPointer<Skin> skin = newSkin();
    QVERIFY(skin->load(withMembers));
    moveText(skin);
    QSharedPointer<Skin> copy = newSkin();
    copy->clone(skin.data());
    for (const QSharedPointer<Skin> &writer : { skin, copy }) {
        QVERIFY(writer->save(second, false));
        ZipFile saved;
        QCOMPARE(saved.load(second), 0);
        // An equal count shows that nothing was lost and that skin.xml and the other files the
        // writer makes itself were not also passed on as unknown members.
        QCOMPARE(saved.entryCount(), membersBefore);
        for (auto it = added.cbegin(); it != added.cend(); ++it) {
            const int was = original.findFile(it.key());
            const int now = saved.findFile(it.key());
            QVERIFY2(now >= 0, qPrintable(it.key()));
            // Comparing the stored bytes, and not just the unpacked content, shows that the member
            // was passed on without being compressed again; the unpacked content is compared last.
            QCOMPARE(saved.entries().at(now).stored, original.entries().at(was).stored);
            QCOMPARE(saved.entries().at(now).crc, original.entries().at(was).crc);
            QCOMPARE(saved.entries().at(now).method, original.entries().at(was).method);
            QCOMPARE(saved.getFileData(it.key()), it.value());
        }
    }
}

void TestSkinKept::unreadableValuesNamedAtOpen_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named"); // the record, as the warning names it
    QTest::newRow("flag") << "t"
                          << "visible"
                          << "maybe"
                          << "Element 't'";
    QTest::newRow("size") << "t"
                          << "width"
                          << "140px"
                          << "Element 't'";
    QTest::newRow("top-level") << "skin"
                               << "grid"
                               << "2px"
                               << "the skin's settings";
    QTest::newRow("colour") << "t"
                            << "textcolor"
                            << "rgb(1,2,3)"
                            << "Element 't'";
    QTest::newRow("colour of a colour group") << "externalizedcolor/subcolor"
                                              << "color"
                                              << "#12345"
                                              << "Colour group 'Brand'";
    QTest::newRow("comment in a key's text") << "t"
                                             << "width"
                                             << "140<!-- px -->"
                                             << "Element 't'";
}

// A value that is no number reads as before (0, as the player has it) and the open says which
// record and key it could not read.
void TestSkinKept::unreadableValuesNamedAtOpen()
{
    QFETCH(QString, parent);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.zvsk"));
    const QByteArray base = loaded(fixture()->xmlString(nullptr))->xmlString(nullptr);
    {
        ZipFile zip;
        // The archive consists of skin.xml alone, since only values in the XML matter here.
        zip.addFile(inject(base, parent, key, QLatin1Char('=') + text), QStringLiteral("skin.xml"));
        QCOMPARE(zip.save(path), 0);
    }
    QSharedPointer<Skin> skin = newSkin();
    const ZvResult<SkinOpened> opened = skin->load(path);
    QVERIFY(opened);
    const QString warnings = opened->warnings.join(QLatin1Char('\n'));
    // For the size row the expected line is: Element 't': width "140px". The value is quoted as
    // the file has it, and the check asks only that the line is among the warnings, so others may
    // stand beside it.
    QVERIFY2(warnings.contains(QStringLiteral("%1: %2 \"%3\"").arg(named, key, text)), qPrintable(warnings));
    const SkinElement *element = skin->root->children.first()->children.first().data();
    if (key == QLatin1String("visible"))
        QCOMPARE(element->visible, false);
    else if (key == QLatin1String("width"))
        QCOMPARE(element->w(), text.contains(QLatin1String("<!--")) ? 140.f : 0.f);
    else if (key == QLatin1String("textcolor"))
        QVERIFY(!static_cast<const SkinElementText *>(element)->textColor.isValid());
    else if (key == QLatin1String("color"))
        QVERIFY(!skin->externalizedColors.first()->subColors.first()->first.isValid());
    else
        QCOMPARE(skin->grid, 0);
    // A clean file opens without a word about values.
    QSharedPointer<Skin> clean = newSkin();
    // Saves over the same path, which the first skin no longer needs because its fields were
    // checked above.
    QVERIFY(clean->save(path, false));
    const ZvResult<SkinOpened> again = clean->load(path);
    QVERIFY(again);
    QVERIFY2(again->warnings.isEmpty(), qPrintable(again->warnings.join(QLatin1Char('\n'))));
}

// The names cover the forms that different systems treat as leading elsewhere: steps upward,
// absolute paths, drive letters and backslashes. "media/../../evil.txt" begins inside the archive
// but ends one level above it, so looking only at the start of a name is not enough. The last row
// leads nowhere outside, but its backslash is a separator on Windows.
void TestSkinKept::membersOutsideTheArchiveDropped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../evil.txt";
    QTest::newRow("parents deep") << "../../../../tmp/evil.txt";
    QTest::newRow("parent inside") << "media/../../evil.txt";
    QTest::newRow("absolute") << "/etc/evil.txt";
    QTest::newRow("drive letter") << "C:/Windows/evil.txt";
    QTest::newRow("drive letter, relative") << "C:evil.txt";
    QTest::newRow("backslash parent") << "..\\evil.txt";
    QTest::newRow("backslash share") << "\\\\server\\share\\evil.txt";
    QTest::newRow("backslash in a name") << "media\\evil.txt";
}

// A member whose name would unpack outside the skin's folder is left out at open, with its name
// in the open's warning, and never written back: no such member, no folder entry above the root.
void TestSkinKept::membersOutsideTheArchiveDropped()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString hostile = dir.filePath(QStringLiteral("hostile.zvsk"));
    const QString saved = dir.filePath(QStringLiteral("saved.zvsk"));
    QVERIFY(fixture()->save(hostile, false));
    ZipFile clean;
    QCOMPARE(clean.load(hostile), 0);
    // The number of members the skin has by itself, as a base for the count at the end.
    const int cleanCount = clean.entryCount();
    {
        // The archive writer takes no such name: a placeholder of its length is put in its place.
        const QByteArray placeholder(name.toUtf8().size(), 'Q');
        ZipFile zip;
        QCOMPARE(zip.load(hostile), 0);
        zip.addFile(QByteArray("not for you"), QString::fromLatin1(placeholder));
        zip.addFile(QByteArray("kept"), QStringLiteral("future/kept.txt"));
        QCOMPARE(zip.save(hostile), 0);
        QFile file(hostile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        // A ZIP archive holds a member's name twice, in the local header and in the central
        // directory. Finding exactly two places shows that the replacement will touch both and
        // nothing else.
        QCOMPARE(bytes.count(placeholder), 2);
        // The equal length matters: the headers record the length of the name and the positions of
        // what follows, so a longer or shorter name would break the archive. "../evil.txt" takes
        // the place of 11 letters.
        bytes.replace(placeholder, name.toUtf8());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    ZipFile check;
    QCOMPARE(check.load(hostile), 0);
    // The archive class itself still lists the name, so leaving it out is the work of the skin's
    // load and not of the ZIP reader.
    QVERIFY(check.findFile(name) >= 0);

    QSharedPointer<Skin> skin = newSkin();
    const ZvResult<SkinOpened> opened = skin->load(hostile);
    QVERIFY(opened);
    const QString warnings = opened->warnings.join(QLatin1Char('\n'));
    QVERIFY2(warnings.contains(name), qPrintable(warnings));
    QVERIFY(skin->save(saved, false));
    ZipFile written;
    QCOMPARE(written.load(saved), 0);
    QStringList names;
    for (const ZipFileEntry &entry : written.entries())
        names << entry.fileName;
    QVERIFY2(names.contains(QStringLiteral("future/kept.txt")), qPrintable(names.join(QLatin1Char(' '))));
    // The archive had gained the named member, the kept one and the folder "future/". Only the
    // last two may remain, so a folder entry made for the dropped member would show up in this
    // count.
    QCOMPARE(written.entryCount(), cleanCount + 2); // the kept member and its folder
    for (const QString &member : std::as_const(names)) {
        // Checks the written names by rule and not against the row's name, so a changed form that
        // still leads outside would fail as well.
        QVERIFY2(!member.startsWith(QLatin1Char('/')) && !member.contains(QLatin1Char('\\')) &&
                     !member.contains(QLatin1Char(':')) &&
                     !member.split(QLatin1Char('/')).contains(QStringLiteral("..")),
                 qPrintable(member));
    }
    // Looks at the contents too, in case the member was kept under another name.
    for (int i = 0; i < written.entryCount(); ++i)
        QVERIFY(written.fileData(i) != "not for you");
}

// However many names are dropped, the warning lists a few and counts the rest, so that its box
// fits the screen.
void TestSkinKept::droppedNamesBoundedInTheWarning()
{
    QTemporaryDir dir;
    const QString hostile = dir.filePath(QStringLiteral("many.zvsk"));
    QVERIFY(fixture()->save(hostile, false));
    {
        // Names the archive writer takes, made hostile in the bytes: "QQ/" becomes "../".
        ZipFile zip;
        QCOMPARE(zip.load(hostile), 0);
        // The long name is added first so that it is among the names that the warning lists, where
        // the shortening can be seen.
        zip.addFile(QByteArray("x"), QStringLiteral("QQ/e%1.txt").arg(QString(5000, QLatin1Char('l'))));
        for (int i = 0; i < 3000; ++i)
            zip.addFile(QByteArray("x"), QStringLiteral("QQ/e%1.txt").arg(i, 4, 10, QLatin1Char('0')));
        QCOMPARE(zip.save(hostile), 0);
        QFile file(hostile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        // Both patterns have four bytes, so lengths and positions in the archive stay valid. The
        // "e" ties the match to the names of the files.
        bytes.replace("QQ/e", "../e");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QSharedPointer<Skin> skin = newSkin();
    const ZvResult<SkinOpened> opened = skin->load(hostile);
    QVERIFY(opened);
    const QString warnings = opened->warnings.join(QLatin1Char('\n'));
    QVERIFY2(warnings.contains(QStringLiteral("../e0000.txt")), qPrintable(warnings.left(2000)));
    // 3001 names are dropped: the long one and 3000 numbered ones. The warning lists 20, the long
    // one and e0000 to e0018, which leaves 2981, and e0019 is the first that must not appear.
    QVERIFY2(warnings.contains(QStringLiteral("... and 2981 more")), qPrintable(warnings.left(2000)));
    QVERIFY2(!warnings.contains(QStringLiteral("../e0019.txt")), qPrintable(warnings.left(2000)));
    QVERIFY2(warnings.count(QLatin1Char('\n')) < 30, qPrintable(warnings.left(2000)));
    // A long name is cut in its middle.
    QVERIFY2(warnings.size() < 30 * 250, qPrintable(warnings.left(2000)));
    // Both ends of the shortened name have to be there: the start shows where it leads and the end
    // shows the file's suffix.
    QVERIFY2(warnings.contains(QStringLiteral("../ellll")), qPrintable(warnings.left(2000)));
    QVERIFY2(warnings.contains(QStringLiteral("llll.txt")), qPrintable(warnings.left(2000)));
}

QTEST_GUILESS_MAIN(TestSkinKept)
#include "tst_skinkept.moc"
