#include "skinscript/elements/jsskinelementcloner.h"
#include "skinscript/actions/actioncodehelpers.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skinscriptmodel.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/skin.h"
#include "text/zvtexttools.h"

namespace {

// A template line whose "%2" is a second text chosen by the generator.
struct With
{
    const char *text;
    QString second;
};

// Template lines: "%1" is the cloner's script id.
class Lines
{
public:
    Lines(QStringList &lines, const QString &id)
        : m_lines(lines)
        , m_id(id)
    {
    }
    Lines &operator<<(const char *text) { return add(QLatin1String(text), nullptr); }
    Lines &operator<<(const With &with) { return add(QLatin1String(with.text), &with.second); }

private:
    // One pass over the template. The generator's second texts hold no "%", so filling "%2"
    // first and "%1" after it, as two replacements would, gives the same line.
    Lines &add(QLatin1String text, const QString *second)
    {
        QString line;
        line.reserve(text.size() + 4 * m_id.size() + (second ? second->size() : 0));
        qsizetype done = 0;
        for (qsizetype i = text.indexOf(QLatin1Char('%')); i >= 0 && i + 1 < text.size();
             i = text.indexOf(QLatin1Char('%'), i + 1)) {
            const char digit = text.at(i + 1).toLatin1();
            if (digit != '1' && !(digit == '2' && second))
                continue;
            line.append(text.sliced(done, i - done));
            line.append(digit == '1' ? m_id : *second);
            done = i + 2;
            ++i;
        }
        line.append(text.sliced(done));
        m_lines << std::move(line);
        return *this;
    }

    QStringList &m_lines;
    const QString &m_id;
};

bool singleMode(SkinElementDirection direction)
{
    return direction == ElementDirectionSingleRow || direction == ElementDirectionSingleColumn;
}

// Horizontal and single-column cloners count rows and let columns grow.
bool rowsGroup(SkinElementDirection direction)
{
    return direction == ElementDirectionHorizontal || direction == ElementDirectionSingleColumn;
}

bool filtersNodes(SkinElementClonerSource source)
{
    return source == ElementClonerSourceNodes || source == ElementClonerSourceTable;
}

QString scrollAreaKeyword() { return elementTypeMap.value(ElementTypeScrollArea); }

// A text from the skin inside a double-quoted script literal.
QString quoted(const QString &text) { return QLatin1Char('"') + encodeJson(text) + QLatin1Char('"'); }

} // namespace

const SkinElementCloner *JsSkinElementCloner::cloner() const
{
    return dynamic_cast<const SkinElementCloner *>(element.data());
}

QStringList JsSkinElementCloner::getInitCreateCode()
{
    if (!cloner() || !scope || !scope->getSkin())
        return {};
    QStringList lines = JsSkinElementResizable::getInitCreateCode();
    addPropertyLines(lines);
    if (singleMode(cloner()->clonerDirection))
        addPagingLines(lines);
    if (cloner()->clonerAutoSize)
        addAutoPositionLines(lines);
    addFilterFunctionLines(lines);
    addUpdateLines(lines);
    addDataLines(lines);
    return lines;
}

QMap<QString, QString> JsSkinElementCloner::getCssProperties()
{
    QMap<QString, QString> css = JsSkinElementResizable::getCssProperties();
    css.insert(QStringLiteral("overflow"), QStringLiteral("visible"));
    return css;
}

QStringList JsSkinElementCloner::getViewerInitCode()
{
    if (!element)
        return {};
    return { QStringLiteral("me._") + element->uid + QStringLiteral(".zvUpdate();") };
}

QStringList JsSkinElementCloner::getIsActiveCode() { return JsSkinElementResizable::getIsActiveCode(); }

void JsSkinElementCloner::addPropertyLines(QStringList &lines) const
{
    const SkinElementCloner &c = *cloner();
    if (!c.permeable)
        lines << QStringLiteral("el.zvPermeable=false;");
    lines << QStringLiteral("el.zvNumRepeat = %1;")
                 .arg(singleMode(c.clonerDirection) ? QStringLiteral("100") : scriptNumber(double(c.clonerRepeat)));
    lines << QStringLiteral("el.zvNumRows = 0;") << QStringLiteral("el.zvNumCols = 0;")
          << QStringLiteral("el.zvCloneOffset = 0;") << QStringLiteral("el.zvCloneOffsetChanged = false;");
    lines << QStringLiteral("el.zvWidth = %1;").arg(scriptNumber(double(c.w())))
          << QStringLiteral("el.zvHeight = %1;").arg(scriptNumber(double(c.h())));
    lines << QStringLiteral("el.zvUpdating = false;") << QStringLiteral("el.zvFilter = [];")
          << QStringLiteral("el.zvFilterHsSkinId = '';") << QStringLiteral("el.zvInstances = [];")
          << QStringLiteral("el.zvNumFilterPassed = 0;");
}

// The page size is the count of the mode's own direction, and "<" keeps the last step off an empty page.
void JsSkinElementCloner::addPagingLines(QStringList &lines) const
{
    const QString step = cloner()->clonerDirection == ElementDirectionSingleRow ? QStringLiteral("zvNumCols")
                                                                                : QStringLiteral("zvNumRows");
    Lines(lines, element->uid) << "el.zvGoUp = function() {"
                               << With{ "\tif (me._%1.zvCloneOffset + me._%1.%2 < me._%1.zvNumFilterPassed) {", step }
                               << With{ "\t\tme._%1.zvCloneOffset += me._%1.%2;", step }
                               << "\t\tme._%1.zvCloneOffsetChanged = true;"
                               << "\t\tme._%1.zvUpdate();"
                               << "\t}"
                               << "}"
                               << "el.zvGoDown = function() {"
                               << "\tif (me._%1.zvCloneOffset > 0) {"
                               << With{ "\t\tme._%1.zvCloneOffset -= me._%1.%2;", step }
                               << "\t\tme._%1.zvCloneOffset = Math.max(me._%1.zvCloneOffset, 0);"
                               << "\t\tme._%1.zvCloneOffsetChanged = true;"
                               << "\t\tme._%1.zvUpdate();"
                               << "\t}"
                               << "}";
}

void JsSkinElementCloner::addAutoPositionLines(QStringList &lines) const
{
    const SkinElementCloner &c = *cloner();
    const bool columns =
        c.clonerDirection == ElementDirectionHorizontal || c.clonerDirection == ElementDirectionSingleRow;
    const QString time = scriptNumber(c.clonerTransitionTime);
    Lines l(lines, element->uid);
    l << "el.zvAutoPosition = function(init) {";
    if (columns) {
        l << "\tvar currXPos = 0;";
    } else {
        l << "\tvar currYPos = 0;";
    }
    l << "\tvar numElements = me._%1.zvInstances.length;"
      << "\tvar currElement = 0;";
    if (columns) {
        l << "\tfor (var i=0; i<me._%1.zvNumCols; i++) {"
          << "\t\tvar colMaxWidth = 0;"
          << "\t\tfor (var j=0; j<me._%1.zvNumRows; j++) {"
          << "\t\t\tif (numElements>currElement) {";
    } else {
        l << "\tfor (var i=0; i<me._%1.zvNumRows; i++) {"
          << "\t\tvar rowMaxHeight = 0;"
          << "\t\tfor (var j=0; j<me._%1.zvNumCols; j++) {"
          << "\t\t\tif (numElements > currElement) {";
    }
    if (c.clonerTransition) {
        l << "\t\t\t\tif (!init) {";
        if (columns) {
            l << "\t\t\t\t\tif (me._%1.childNodes[currElement].clientWidth < "
                 "me._%1.childNodes[currElement].scrollWidth && currElement < (numElements - 1)) {"
              << With{ "\t\t\t\t\t\tme._%1.childNodes[currElement].style.transition = 'left ' + %2 + 's, width ' + %2 "
                       "+ 's';",
                       time }
              << "\t\t\t\t\t} else {"
              << With{ "\t\t\t\t\t\tme._%1.childNodes[currElement].style.transition = 'left ' + %2 + 's';", time };
        } else {
            l << "\t\t\t\t\tif (me._%1.childNodes[currElement].clientHeight < "
                 "me._%1.childNodes[currElement].scrollHeight && currElement < (numElements - 1)) {"
              << With{ "\t\t\t\t\t\tme._%1.childNodes[currElement].style.transition = 'top ' + %2 + 's, height ' + %2 "
                       "+ 's';",
                       time }
              << "\t\t\t\t\t} else {"
              << With{ "\t\t\t\t\t\tme._%1.childNodes[currElement].style.transition = 'top ' + %2 + 's';", time };
        }
        l << "\t\t\t\t\t}"
          << "\t\t\t\t}"
          << "\t\t\t\tme._%1.childNodes[currElement].style.overflow = 'hidden';";
    }
    if (columns) {
        l << "\t\t\t\tme._%1.childNodes[currElement].style['left'] = currXPos + 'px';"
          << "\t\t\t\tme._%1.childNodes[currElement].style['width'] ='0px';"
          << "\t\t\t\tcolMaxWidth = Math.max(colMaxWidth, me._%1.childNodes[currElement].scrollWidth);"
          << "\t\t\t\tme._%1.childNodes[currElement].style['width'] = colMaxWidth + 'px';";
    } else {
        l << "\t\t\t\tme._%1.childNodes[currElement].style['top'] = currYPos + 'px';"
          << "\t\t\t\tme._%1.childNodes[currElement].style['height'] ='0px';"
          << "\t\t\t\trowMaxHeight = Math.max(rowMaxHeight, me._%1.childNodes[currElement].scrollHeight);"
          << "\t\t\t\tme._%1.childNodes[currElement].style['height'] = rowMaxHeight + 'px';";
    }
    l << "\t\t\t}"
      << "\t\t\tcurrElement++;"
      << "\t\t}";
    if (columns) {
        l << "\t\tcurrXPos += colMaxWidth;";
    } else {
        l << "\t\tcurrYPos += rowMaxHeight;";
    }
    l << "\t}";
    if (c.clonerTransition) {
        // Enclosing scroll areas measure their content again once the animation is over.
        l << "\tsetTimeout(function() {"
          << "\t\tvar p = me._%1.parentElement;"
          << "\t\twhile (p != null && p !== me.divSkin) {";
        lines << QStringLiteral("\t\t\tif (p.zvType && p.zvType == '%1') {").arg(scrollAreaKeyword());
        l << "\t\t\t\tif (p.zvUpdatePosition) {"
          << "\t\t\t\t\tp.zvUpdatePosition();"
          << "\t\t\t\t}"
          << "\t\t\t}"
          << "\t\t\tp = p.parentElement;"
          << "\t\t}";
        lines << QStringLiteral("\t}, %1);").arg(scriptNumber(c.clonerTransitionTime * 1000.0));
    }
    l << "}";
}

void JsSkinElementCloner::addFilterFunctionLines(QStringList &lines) const
{
    const SkinElementClonerSource source = cloner()->clonerSource;
    Lines l(lines, element->uid);
    if (filtersNodes(source)) {
        l << "el.getFilteredNodes = function(tourNodes, filter) {"
          << "\tvar filteredNodes = [];"
          << "\tfor (var i = 0; i < tourNodes.length; i++) {"
          << "\t\tvar nodeId = tourNodes[i];"
          << "\t\tvar passed = true;"
          << "\t\tvar nodeData = player.getNodeUserdata(nodeId);"
          << "\t\tif (filter.length > 0) {"
          << "\t\t\tfor (var j=0; j < filter.length; j++) {"
          << "\t\t\t\tif (nodeData['tags'].indexOf(filter[j].trim()) == -1) passed = false;"
          << "\t\t\t}"
          << "\t\t}"
          << "\t\tif (passed) {"
          << "\t\t\tfilteredNodes.push(nodeId);"
          << "\t\t}"
          << "\t}"
          << "\treturn filteredNodes;"
          << "}";
    } else if (source == ElementClonerSourceHotspots) {
        l << "el.getFilteredHotspots = function(pointHotspots, filter) {"
          << "\tif (filter == '') return pointHotspots;"
          << "\tvar filteredHotspots = [];"
          << "\tfor (var i = 0; i < pointHotspots.length; i++) {"
          << "\t\tvar curHs = player.getHotspot(pointHotspots[i]);"
          << "\t\tif (curHs.skinid == filter) {"
          << "\t\t\tfilteredHotspots.push(pointHotspots[i]);"
          << "\t\t}"
          << "\t}"
          << "\treturn filteredHotspots;"
          << "}";
    }
}

void JsSkinElementCloner::getCenterOffsetCode(QStringList &lines, const QString &countExpression)
{
    const SkinElementCloner *c = cloner();
    if (!c || !singleMode(c->clonerDirection) || !c->clonerCenter)
        return;
    lines << QStringLiteral("\tnumNodes = ") + countExpression + QLatin1Char(';');
    Lines l(lines, element->uid);
    if (c->clonerDirection == ElementDirectionSingleRow) {
        l << "\tif ((parentWidth - me._%1.offsetLeft) > (me._%1.offsetWidth * numNodes)) {"
          << "\t\tcenterOffsetHor = ((parentWidth - me._%1.offsetLeft) - (me._%1.offsetWidth * numNodes)) / 2;";
    } else {
        l << "\tif ((parentHeight - me._%1.offsetTop) > (me._%1.offsetHeight * numNodes)) {"
          << "\t\tcenterOffsetVert = ((parentHeight - me._%1.offsetTop) - (me._%1.offsetHeight * numNodes)) / 2;";
    }
    l << "\t}";
}

void JsSkinElementCloner::addUpdateLines(QStringList &lines)
{
    const SkinElementCloner &c = *cloner();
    const SkinElementDirection direction = c.clonerDirection;
    const SkinElementClonerSource source = c.clonerSource;
    const SkinElementUnit unit = c.clonerRepeatUnit;
    const bool rows = rowsGroup(direction);
    const QString area = scrollAreaKeyword();
    Lines l(lines, element->uid);

    // 1. Entry and re-entry guard. A logic block's first run happens in the cloner's own creation
    // code, before the cloner is placed in its parent; the viewer-start update builds it later.
    l << "el.zvUpdate = function(filter) {"
      << "\tif(me._%1.zvUpdating == true) return;"
      << "\tif (!me._%1.parentNode) return;"
      << "\tme._%1.zvUpdating = true;"
      << "\tvar el=me._%1;";

    // 2. How many rows (or columns) fit. A cell of no size (a zero or unresolved CSS size) would
    // make the count infinite, and the automatic sizing would loop over it for ever.
    if (rows) {
        l << "\tvar curNumRows = 0;";
        if (direction == ElementDirectionSingleColumn || unit == ElementUnitPercent) {
            l << With{ "\tvar parentHeight = me._%1.parentNode.classList.contains('zvskin_subelement') ? "
                       "(me._%1.parentNode.parentNode.classList.contains('zvskin_%2') ? "
                       "me._%1.parentNode.parentNode.zvAvailableHeight : me._%1.parentNode.parentNode.clientHeight) : "
                       "me._%1.parentNode.clientHeight;",
                       area }
              << "\tif (parentHeight == 0 && me._%1.parentNode.parentNode) parentHeight = "
                 "me._%1.parentNode.parentNode.clientHeight;"
              << "\tcurNumRows = Math.floor(((parentHeight - me._%1.offsetTop) * me._%1.zvNumRepeat / 100.0) / "
                 "me._%1.offsetHeight);";
        } else if (unit == ElementUnitRows) {
            l << "\tcurNumRows = me._%1.zvNumRepeat;";
        } else if (unit == ElementUnitPixels) {
            l << "\tcurNumRows = me._%1.zvNumRepeat / me._%1.offsetHeight;";
        }
        l << "\tif (curNumRows < 1 || curNumRows == Infinity) curNumRows = 1;";
    } else {
        l << "\tvar curNumCols = 0;";
        if (direction == ElementDirectionSingleRow || unit == ElementUnitPercent) {
            l << With{ "\tvar parentWidth = me._%1.parentNode.classList.contains('zvskin_subelement') ? "
                       "(me._%1.parentNode.parentNode.classList.contains('zvskin_%2') ? "
                       "me._%1.parentNode.parentNode.zvAvailableWidth : me._%1.parentNode.parentNode.clientWidth) : "
                       "me._%1.parentNode.clientWidth;",
                       area }
              << "\tif (parentWidth == 0 && me._%1.parentNode.parentNode) parentWidth = "
                 "me._%1.parentNode.parentNode.clientWidth;"
              << "\tcurNumCols = Math.floor(((parentWidth - me._%1.offsetLeft) * me._%1.zvNumRepeat / 100.0) / "
                 "me._%1.offsetWidth);";
        } else if (unit == ElementUnitColumns) {
            l << "\tcurNumCols = me._%1.zvNumRepeat;";
        } else if (unit == ElementUnitPixels) {
            l << "\tcurNumCols = me._%1.zvNumRepeat / me._%1.offsetWidth;";
        }
        l << "\tif (curNumCols < 1 || curNumCols == Infinity) curNumCols = 1;";
    }

    // 3. and 4. The filter argument, with the tags and filters of the enclosing cloners.
    if (filtersNodes(source)) {
        l << "\tif (typeof filter=='object') {"
          << "\t\tel.zvFilter = filter;"
          << "\t} else {"
          << "\t\tfilter = el.zvFilter;"
          << "\t};";
        if (c.clonerInheritTags) {
            QString prefix;
            const SkinElementCloner *inner = &c;
            for (QSharedPointer<SkinElement> a = c.parent.toStrongRef(); a; a = a->parent.toStrongRef()) {
                const auto *outer = dynamic_cast<const SkinElementCloner *>(a.data());
                if (!outer)
                    continue;
                prefix += QStringLiteral("parentScope.");
                if (inner->clonerInheritTags) {
                    lines << QStringLiteral("\tif (%1zvTag) filter.push(%1zvTag);").arg(prefix);
                    lines << QStringLiteral("\tfilter=filter.concat(%1_%2.zvFilter);").arg(prefix, a->uid);
                }
                inner = outer;
            }
            lines << QStringLiteral("\tif (me.zvTag) filter.push(me.zvTag);");
        }
        l << "\tfilter=filter.sort();";
    } else if (source == ElementClonerSourceHotspots) {
        l << "\tif (typeof filter=='object') {"
          << "\t\tel.zvFilterHsSkinId = filter.join();"
          << "\t} else {"
          << "\t\tfilter = el.zvFilterHsSkinId;"
          << "\t};";
    }

    // 5. Nothing changed: keep the instances.
    QString condition =
        filtersNodes(source)
            ? QStringLiteral("(el.zvInstances.length > 0) && (filter.length === el.zvCurrentFilter.length) && "
                             "(filter.every(function(value, index) { return value === el.zvCurrentFilter[index] }) )")
            : QStringLiteral("false");
    if (singleMode(direction))
        condition += c.clonerCenter ? QStringLiteral(" && false")
                                    : QStringLiteral(" && (!me._%1.zvCloneOffsetChanged)").arg(element->uid);
    if (rows) {
        lines << QStringLiteral("\tif ((el.zvNumRows == curNumRows) && ") + condition + QStringLiteral(") {");
        l << "\t\tme._%1.zvUpdating = false;"
          << "\t\treturn;"
          << "\t} else {"
          << "\t\tel.zvNumCols = 1;"
          << "\t\tel.zvNumRows = curNumRows;"
          << "\tvar centerOffsetHor = 0;"
          << "\tvar centerOffsetVert = 0;";
        if (direction == ElementDirectionSingleColumn && c.clonerCenter)
            l << "\tcenterOffsetVert = ((parentHeight - me._%1.offsetTop) % me._%1.offsetHeight) / 2;";
    } else {
        lines << QStringLiteral("\tif ((el.zvNumCols == curNumCols) && ") + condition + QStringLiteral(") {");
        l << "\t\tme._%1.zvUpdating = false;"
          << "\t\treturn;"
          << "\t} else {"
          << "\t\tel.zvNumRows = 1;"
          << "\t\tel.zvNumCols = curNumCols;"
          << "\tvar centerOffsetHor = 0;"
          << "\tvar centerOffsetVert = 0;";
        if (direction == ElementDirectionSingleRow && c.clonerCenter)
            l << "\tcenterOffsetHor = ((parentWidth - me._%1.offsetLeft) % me._%1.offsetWidth) / 2;";
    }
    l << "\t\tme._%1.zvCloneOffsetChanged = false;"
      << "\t}";

    // 6. Drop the previous build.
    l << "\tel.zvCurrentFilter = filter;"
      << "\tel.zvInstances = [];"
      << "\tif (el.hasChildNodes() == true) {"
      << "\t\twhile (el.firstChild) {"
      << "\t\t\tel.removeChild(el.firstChild);"
      << "\t\t}"
      << "\t}";

    // 7. Item lists.
    if (filtersNodes(source)) {
        l << "\tvar tourNodes = player.getNodeIds();";
        if (c.clonerInvertOrder)
            l << "\ttourNodes = tourNodes.reverse();";
    } else if (source == ElementClonerSourceHotspots) {
        l << "\tvar pointHotspots = player.getPointHotspotIds();";
        if (c.clonerInvertOrder)
            l << "\tpointHotspots = pointHotspots.reverse();";
    }
    l << "\tvar row = 0;"
      << "\tvar column = 0;"
      << "\tvar currentIndex = 0;"
      << "\tvar keepCloning = true;";

    // 8. The source opens the item loop.
    switch (source) {
    case ElementClonerSourceNodes:
        l << "\ttourNodes = me._%1.getFilteredNodes(tourNodes, filter);";
        getCenterOffsetCode(lines, QStringLiteral("tourNodes.length"));
        l << "\tme._%1.zvNumFilterPassed = tourNodes.length;"
          << "\tfor (var i = 0; i < tourNodes.length; i++) {"
          << "\t\tvar nodeId = tourNodes[i];"
          << "\t\tvar nodeData = player.getNodeUserdata(nodeId);";
        break;
    case ElementClonerSourceHotspots:
        l << "\tpointHotspots = me._%1.getFilteredHotspots(pointHotspots, filter);";
        getCenterOffsetCode(lines, QStringLiteral("pointHotspots.length"));
        l << "\tme._%1.zvNumFilterPassed = pointHotspots.length;"
          << "\tfor (var i = 0; i < pointHotspots.length; i++) {"
          << "\t\tvar nodeId = pointHotspots[i];";
        break;
    case ElementClonerSourceTranslations:
        getCenterOffsetCode(lines, QStringLiteral("el.zvTranslations.length"));
        l << "\tme._%1.zvNumFilterPassed = el.zvTranslations.length;"
          << "\tfor (var i = 0; i < el.zvTranslations.length; i++) {"
          << "\t\tvar cItem = el.zvTranslations[i];"
          << "\t\tvar nodeId = {};"
          << "\t\tnodeId['tag'] = cItem.langCode;"
          << "\t\tnodeId['title'] = cItem.langName;";
        break;
    case ElementClonerSourceFloorplans:
        getCenterOffsetCode(lines, QStringLiteral("el.zvFloorplans.length"));
        l << "\tme._%1.zvNumFilterPassed = el.zvFloorplans.length;"
          << "\tfor (var i = 0; i < el.zvFloorplans.length; i++) {"
          << "\t\tvar cItem = player.getMapDetails(el.zvFloorplans[i]);"
          << "\t\tvar nodeId = {};"
          << "\t\tnodeId['tag'] = el.zvFloorplans[i];"
          << "\t\tnodeId['title'] = cItem.title;";
        break;
    case ElementClonerSourceTable:
        l << "\tme._%1.zvNumFilterPassed = 0;"
          << "\tvar firstNode;"
          << "\tfor (var i = 0; i < el.zvTagTable.length; i++) {"
          << "\t\tvar cItem = el.zvTagTable[i];"
          << "\t\tfirstNode = '';"
          << "\t\tcItem.nodecount = 0;"
          << "\t\tfor (var j=0; j < tourNodes.length; j++) {"
          << "\t\t\tvar nodeData = player.getNodeUserdata(tourNodes[j]);"
          << "\t\t\tif ((nodeData['tags'].indexOf(cItem.tag) != -1) || (cItem.tag=='')) {"
          << "\t\t\t\tvar passed = true;"
          << "\t\t\t\tif (filter.length > 0) {"
          << "\t\t\t\t\tfor (var k=0; k < filter.length; k++) {"
          << "\t\t\t\t\t\tif (nodeData['tags'].indexOf(filter[k].trim()) == -1) passed = false;"
          << "\t\t\t\t\t}"
          << "\t\t\t\t}"
          << "\t\t\t\tif (passed) {"
          << "\t\t\t\t\tcItem.nodecount++;"
          << "\t\t\t\t\tif (firstNode == '') firstNode = tourNodes[j];"
          << "\t\t\t\t}"
          << "\t\t\t}"
          << "\t\t}"
          << "\t\tcItem.firstnode=firstNode;";
        if (c.clonerSkipEmpty)
            l << "\t\tif (cItem.nodecount == 0) continue;";
        l << "\t\tme._%1.zvNumFilterPassed++;"
          << "\t\tvar nodeId = {};"
          << "\t\tnodeId['tag'] = cItem.tag;"
          << "\t\tnodeId['title'] = cItem.title;"
          << "\t\tnodeId['description'] = cItem.description;"
          << "\t\tnodeId['nodecount'] = cItem.nodecount;"
          << "\t\tnodeId['firstnode'] = cItem.firstnode;";
        break;
    }

    // 9. One instance per item.
    const QString topSign = direction == ElementDirectionVertical && c.clonerInvert ? QStringLiteral("-") : QString();
    const QString leftSign =
        direction == ElementDirectionHorizontal && c.clonerInvert ? QStringLiteral("-") : QString();
    l << "\t\tif (!keepCloning || i < me._%1.zvCloneOffset) continue;"
      << "\t\tvar parameter={};"
      << With{ "\t\tparameter.top = centerOffsetVert + (%2row * me._%1.zvHeight) + 'px';", topSign }
      << With{ "\t\tparameter.left = centerOffsetHor + (%2column * me._%1.zvWidth) + 'px';", leftSign };
    if (c.wUnit == ElementUnitPercent)
        l << "\t\tparameter.width='100%';";
    else
        l << "\t\tparameter.width=me._%1.zvWidth + 'px';";
    if (c.hUnit == ElementUnitPercent)
        l << "\t\tparameter.height='100%';";
    else
        l << "\t\tparameter.height=me._%1.zvHeight + 'px';";
    l << "\t\tparameter.index=currentIndex;";
    if (source == ElementClonerSourceNodes)
        l << "\t\tparameter.title=nodeData['title'];";
    l << "\t\tvar inst = new SkinCloner_%1_Class(nodeId, me, el, parameter);"
      << "\t\tcurrentIndex++;";
    if (c.clonerAutoSize) {
        if (direction == ElementDirectionHorizontal || direction == ElementDirectionSingleRow)
            l << "\t\tinst.__div.style['width'] = '0px';";
        else
            l << "\t\tinst.__div.style['height'] = '0px';";
    }
    l << "\t\tel.zvInstances.push(inst);"
      << "\t\tel.appendChild(inst.__div);"
      << "\t\tinst.__div.zvObj=inst;"
      << "\t\tskin.updateSize(inst.__div);";
    if (rows) {
        l << "\t\trow++;"
          << "\t\tif (row >= el.zvNumRows) {";
        if (direction == ElementDirectionSingleColumn)
            l << "\t\t\tkeepCloning = false;";
        else
            l << "\t\t\trow = 0;"
              << "\t\t\tcolumn++;"
              << "\t\t\tel.zvNumCols++;";
    } else {
        l << "\t\tcolumn++;"
          << "\t\tif (column >= el.zvNumCols) {";
        if (direction == ElementDirectionSingleRow)
            l << "\t\t\tkeepCloning = false;";
        else
            l << "\t\t\tcolumn = 0;"
              << "\t\t\trow++;"
              << "\t\t\tel.zvNumRows++;";
    }
    l << "\t\t}"
      << "\t}";

    // 10. Whether further pages exist, by the page size of the mode.
    if (singleMode(direction)) {
        const QString step =
            direction == ElementDirectionSingleRow ? QStringLiteral("zvNumCols") : QStringLiteral("zvNumRows");
        l << "\tplayer.setVariableValue('%1_hasDown', me._%1.zvCloneOffset > 0);"
          << With{
                 "\tplayer.setVariableValue('%1_hasUp', me._%1.zvCloneOffset + me._%1.%2 < me._%1.zvNumFilterPassed);",
                 step
             };
    }

    // 11. Done: sizes, the event, an enclosing scroll area.
    l << "\tme._%1.zvNodeCount = me._%1.zvNumFilterPassed;";
    if (c.clonerAutoSize)
        l << "\tme._%1.zvAutoPosition(true);";
    l << "\tme._%1.zvUpdating = false;"
      << "\tplayer.triggerEvent('clonerchanged');"
      << With{ "\tif (me._%1.parentNode && me._%1.parentNode.classList.contains('zvskin_subelement') && "
               "me._%1.parentNode.parentNode.classList.contains('zvskin_%2')) "
               "me._%1.parentNode.parentNode.zvUpdatePosition();",
               area }
      << "}";
}

// Tags and the hotspot skin id are the skin's texts: escaped for their literal like the titles.
void JsSkinElementCloner::addDataLines(QStringList &lines) const
{
    const SkinElementCloner &c = *cloner();
    lines << QStringLiteral("el.zvFilter = [];");
    for (int i = 0; i < c.clonerFilterTags.size(); ++i)
        lines << QStringLiteral("el.zvFilter[%1] = ").arg(i) + quoted(c.clonerFilterTags.at(i)) + QLatin1Char(';');
    switch (c.clonerSource) {
    case ElementClonerSourceTable:
        lines << QStringLiteral("el.zvTagTable = [");
        for (const QString &row : c.clonerTableContent) {
            lines << QStringLiteral("\t{tag:") + quoted(SkinElementCloner::getTagFromTableRow(row)) +
                         QStringLiteral(",title:") + quoted(SkinElementCloner::getTitleFromTableRow(row)) +
                         QStringLiteral(",description:") + quoted(SkinElementCloner::getDescriptionFromTableRow(row)) +
                         QStringLiteral("},");
        }
        lines << QStringLiteral("\t];");
        if (c.clonerInvertOrder)
            lines << QStringLiteral("\tel.zvTagTable = el.zvTagTable.reverse();");
        break;
    case ElementClonerSourceTranslations: lines << QStringLiteral("el.zvTranslations = [];"); break;
    case ElementClonerSourceHotspots:
        lines << QStringLiteral("el.zvFilterHsSkinId = ") + quoted(c.clonerFilterHsSkinId) + QLatin1Char(';');
        break;
    case ElementClonerSourceFloorplans: lines << QStringLiteral("el.zvFloorplans = [];"); break;
    case ElementClonerSourceNodes: break;
    }
}

void JsSkinElementCloner::getEvents()
{
    const SkinElementCloner *c = cloner();
    if (!c)
        return;
    const QString &id = c->uid;
    QStringList size;
    if (c->wUnit == ElementUnitPercent)
        size << QStringLiteral("var pw = this.parentNode.clientWidth;")
             << QStringLiteral("this.zvWidth = (pw*%1)/100.0;").arg(scriptNumber(double(c->width)));
    if (c->hUnit == ElementUnitPercent)
        size << QStringLiteral("var ph = this.parentNode.clientHeight;")
             << QStringLiteral("this.zvHeight = (ph*%1)/100.0;").arg(scriptNumber(double(c->height)));
    size << QStringLiteral("me._%1.zvUpdate();").arg(id);
    onUpdateSize(size);

    if (c->clonerScrollToView) {
        QStringList scroll;
        scroll << QStringLiteral("var cnode=player.getCurrentNode();")
               << QStringLiteral("for(var i=0; i<me._") + id + QStringLiteral(".childNodes.length; i++) {")
               << QStringLiteral("\tvar child=me._") + id + QStringLiteral(".childNodes[i];")
               << QStringLiteral("\tif (child.zvObj && child.zvObj.zvNodeId==cnode) {")
               << QStringLiteral("        var childOffX = child.offsetLeft;")
               << QStringLiteral("        var childOffY = child.offsetTop;")
               << QStringLiteral("\t\tvar p = child.parentElement;")
               << QStringLiteral("        while (p != null && p!==this.divSkin) {")
               << QStringLiteral("\t\t\tif (p.zvType && p.zvType == '%1') {").arg(scrollAreaKeyword())
               << QStringLiteral(
                      "\t\t\t\tp.zvScrollIntoView(childOffX, childOffY, child.clientWidth, child.clientHeight);")
               << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t\tchildOffX += p.offsetLeft;")
               << QStringLiteral("\t\t\tchildOffY += p.offsetTop;") << QStringLiteral("\t\t\tp = p.parentElement;")
               << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("}");
        onConditionNodeChange(scroll);
    }

    QString list;
    QString call;
    if (c->clonerSource == ElementClonerSourceTranslations) {
        list = QStringLiteral("zvTranslations");
        call = QStringLiteral("player.getProjectTranslations()");
    } else if (c->clonerSource == ElementClonerSourceFloorplans) {
        list = QStringLiteral("zvFloorplans");
        call = QStringLiteral("player.getFloorplanIDs()");
    }
    if (!list.isEmpty()) {
        QStringList loaded{ QStringLiteral("me._%1.%2 = %3;").arg(id, list, call) };
        if (c->clonerInvertOrder)
            loaded << QStringLiteral("me._%1.%2 = me._%1.%2.reverse();").arg(id, list);
        loaded << QStringLiteral("me._%1.zvUpdate();").arg(id);
        onLoaded(loaded);
    }
}
