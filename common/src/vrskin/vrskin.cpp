/*
 * Builds the text of a player script that shows a skin as three.js objects in VR.
 * createSkinElements() walks the element tree and pairs the elements with generators and code
 * scopes. getCode() then lets the scopes produce their code and joins it with fixed helper
 * functions, listeners and a banner. The root scope's code map is the shared meeting point:
 * hotspot classes forward their events and timer into it, so the order of steps inside getCode()
 * decides what reaches the script. Code is appended to the maps, so the elements must be created
 * first and getCode() run once.
 */
#include "vrskin/vrskin.h"

#include "vrskin/vrskinbase.h"
#include "vrskin/vrskinclasscode.h"
#include "vrskin/vrskincloneelement.h"
#include "vrskin/vrskincloneparent.h"
#include "vrskin/vrskinhotspot.h"
#include "vrskinelements/vrskinelement.h"

#include "skinscript/skinscriptmodel.h"

#include "app/core/zvbuildinfo.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <QDateTime>
#include <QQueue>

// The canvas size is written into the skin itself, so whoever else holds the same skin sees 800 x
// 600 afterwards. A null skin is accepted here; the later steps then return without producing
// anything.
VrSkin::VrSkin(QSharedPointer<Skin> skin, QString folderPath, bool preview)
    : JavaScriptSkin(skin, folderPath, preview)
{
    if (skin) {
        skin->setWindowWidth(canvasWidth);
        skin->setWindowHeight(canvasHeight);
    }
}

// Goes through the tree breadth first, which puts a parent in the element map before its children
// are looked at. That order matters because a child finds its scope through its parent's
// generator. A second call returns at once, since rootScope is set by then.
void VrSkin::createSkinElements()
{
    // Callers keep the skin alive; without it there is nothing to build.
    const QSharedPointer<Skin> locked = skin.toStrongRef();
    if (!locked || !locked->root || rootScope)
        return;
    auto *root = new VrSkinBase(this);
    rootScope = root;
    QQueue<QSharedPointer<SkinElement>> queue;
    queue.enqueue(locked->root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        for (const QSharedPointer<SkinElement> &child : element->children)
            queue.enqueue(child);
        // The root scope is the fallback for the skin's root element, which has no parent, and for
        // an element whose parent has no generator.
        VrSkinBase *parentScope = root;
        if (const QSharedPointer<SkinElement> parent = element->parent.toStrongRef()) {
            if (JsSkinElement *parentGenerator = jsElement(parent.data()))
                parentScope = dynamic_cast<VrSkinBase *>(parentGenerator->scope);
        }
        // An ordinary element shares its parent's scope. A hotspot, a cloner or a clone parent
        // opens a scope of its own below it, and since its generator is made with that new scope,
        // its children land there as well. For a text inside a hotspot, the text's parent
        // generator yields the VrSkinHotspot, and the text's code goes into the hotspot class.
        VrSkinBase *scope = parentScope;
        if (dynamic_cast<SkinElementHotspot *>(element.data()))
            scope = new VrSkinHotspot(parentScope, element.data());
        else if (dynamic_cast<SkinElementCloner *>(element.data()))
            scope = new VrSkinCloneElement(parentScope, element.data());
        else if (element->isCloneParent)
            scope = new VrSkinCloneParent(parentScope, element.data());
        addElementGenerator(element, VrSkinElement::factory(scope, element, preview));
    }
}

// Writes the factory that the player calls to turn a hotspot into an instance of its template
// class, and forwards the root's events to the instances made so far. It changes
// rootScope->codeMap as well as returning lines, so it has to run before the root scope's
// listeners and the timer function are written. A skin without hotspot templates gets neither
// script function.
QStringList VrSkin::getHotspotCode()
{
    const QSharedPointer<Skin> locked = skin.toStrongRef();
    if (!locked || !rootScope)
        return {};
    QList<VrSkinHotspot *> hotspots;
    for (JavaScriptSkinBase *scope : getBaseList()) {
        if (auto *h = dynamic_cast<VrSkinHotspot *>(scope))
            hotspots << h;
    }
    if (hotspots.isEmpty())
        return {};
    QStringList lines{ QStringLiteral("me.addSkinHotspot=function(hotspot) {"),
                       QStringLiteral("\tvar hsinst = null;") };
    for (qsizetype i = 0; i < hotspots.size(); ++i) {
        VrSkinHotspot *h = hotspots.at(i);
        const QString id = h->scopeElement ? encodeJson(h->scopeElement->id) : QString();
        const QString uid = h->scopeElement ? h->scopeElement->uid : QString();
        // Chains the tests: templates a and b give "if (hotspot.skinid=='a') {", its body, "}
        // else", then "if (hotspot.skinid=='b') {". The last brace is closed after the loop. A
        // skinid that matches no template leaves hsinst null, and the function returns null.
        if (i > 0)
            lines << QStringLiteral("\t} else");
        lines << QStringLiteral("\tif (hotspot.skinid=='%1') {").arg(id)
              << QStringLiteral("\t\thotspot.skinid = '%1';").arg(id)
              << QStringLiteral("\t\thsinst = new SkinHotspotClass_%1(me, hotspot);").arg(uid)
              << QStringLiteral("\t\tif (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {")
              << QStringLiteral("\t\t\thotspotTemplates[hotspot.skinid] = [];") << QStringLiteral("\t\t}")
              << QStringLiteral("\t\thotspotTemplates[hotspot.skinid].push(hsinst);");
        const QString instances = QStringLiteral("hotspotTemplates['%1']").arg(id);
        // The forwarding code is wrapped in a hasOwnProperty test because a template's list exists
        // only after its first hotspot was added, and removeSkinHotspots() empties the whole
        // table. Without the test, an event arriving before that would index an undefined list.
        const auto forward = [&](const QString &key, const QString &member) {
            rootScope->codeMap[key] << QStringLiteral("if (hotspotTemplates.hasOwnProperty('%1')) {").arg(id)
                                    << srcIntend(VrSkinClassCode::forEachInstance(instances, member), 1)
                                    << QStringLiteral("}");
        };
        // A hotspot class handles an event in a member named after it, so the key "changenode" is
        // forwarded to zvEvent_changenode. The name built here has to agree with the one the class
        // code defines.
        for (const QString &key : VrSkinClassCode::eventKeys(*h))
            forward(key, QStringLiteral("zvEvent_") + key);
        // Timer code has one fixed member instead of a name per key, and is forwarded just for
        // templates that have timer code, which keeps idle templates out of the repeated timer
        // call.
        if (VrSkinClassCode::hasTimerCode(*h))
            forward(onTimerEv, QStringLiteral("zvTimerEvent"));
    }
    // An object, as declared: after an array, a template named "length" would find the array's
    // own length and fail to push.
    lines << QStringLiteral("\t}") << QStringLiteral("\treturn (hsinst ? hsinst.__obj : null);") << QStringLiteral("}")
          << QStringLiteral("me.removeSkinHotspots=function() {") << QStringLiteral("\thotspotTemplates = {};")
          << QStringLiteral("}");
    return lines;
}

// Offsets and sizes are in pixels while three.js positions are in units of 100 pixels, with y
// growing upwards and an object placed by its centre. Hence x / 100 for an offset and width / 200
// for half a size. Anchor values 0, 1 and 2 mean left, centre, right for hanchor and top, middle,
// bottom for vanchor.
QStringList VrSkin::getElementVrPositionFunctionCode()
{
    const QString w = QString::number(canvasWidth);
    const QString h = QString::number(canvasHeight);
    // On the bare canvas, an element 100 x 100 at offset 50, 50 from the top left gets x =
    // -800/200 + 0.5 + 0.5 = -3 and y = 600/200 - 0.5 - 0.5 = 2. For a centre anchor the element's
    // own size does not enter. The curScaleOff values are added last, so that an element already
    // scaled about a corner or an edge keeps the shift that its scaling brought with it.
    return {
        QStringLiteral("this.getElementVrPosition = function(el, x, y) {"),
        QStringLiteral("\tvar vrPos = {x: 0, y: 0};"),
        // A parent without a size (the skin group, a clone group, the player's hotspot object)
        // stands for the whole canvas.
        QStringLiteral("\tvar renderableEl = (el.parent && (el.parent.type == 'Mesh' || el.parent.type == 'Group') && "
                       "el.parent.userData.width !== undefined);"),
        QStringLiteral("\tswitch (el.userData.hanchor) {"),
        QStringLiteral("\tcase 0:"),
        QStringLiteral("\t\tvrPos.x = (renderableEl ? el.parent.position.x : 0) - ((renderableEl ? "
                       "el.parent.userData.width : %1) / 200.0) + (x / 100.0) + (el.userData.width / 200.0);")
            .arg(w),
        QStringLiteral("\t\tbreak;"),
        QStringLiteral("\tcase 1:"),
        QStringLiteral("\t\tvrPos.x = (renderableEl ? el.parent.position.x : 0) + (x / 100.0);"),
        QStringLiteral("\t\tbreak;"),
        QStringLiteral("\tcase 2:"),
        QStringLiteral("\t\tvrPos.x = (renderableEl ? el.parent.position.x : 0) + ((renderableEl ? "
                       "el.parent.userData.width : %1) / 200.0) - (x / 100.0) - (el.userData.width / 200.0);")
            .arg(w),
        QStringLiteral("\t\tbreak;"),
        QStringLiteral("\t}"),
        QStringLiteral("\tswitch (el.userData.vanchor) {"),
        QStringLiteral("\tcase 0:"),
        QStringLiteral("\t\tvrPos.y = (renderableEl ? el.parent.position.y : 0) + ((renderableEl ? "
                       "el.parent.userData.height : %1) / 200.0) - (y / 100.0) - (el.userData.height / 200.0);")
            .arg(h),
        QStringLiteral("\t\tbreak;"),
        QStringLiteral("\tcase 1:"),
        QStringLiteral("\t\tvrPos.y = (renderableEl ? el.parent.position.y : 0) - (y / 100.0);"),
        QStringLiteral("\t\tbreak;"),
        QStringLiteral("\tcase 2:"),
        QStringLiteral("\t\tvrPos.y = (renderableEl ? el.parent.position.y : 0) - ((renderableEl ? "
                       "el.parent.userData.height : %1) / 200.0) + (y / 100.0) + (el.userData.height / 200.0);")
            .arg(h),
        QStringLiteral("\t\tbreak;"),
        QStringLiteral("\t}"),
        QStringLiteral("\tvrPos.x += el.userData.curScaleOffX;"),
        QStringLiteral("\tvrPos.y += el.userData.curScaleOffY;"),
        QStringLiteral("\treturn vrPos;"),
        QStringLiteral("};"),
    };
}

// Produces the code that works out which markers match the present node and switches just those
// whose state changes. It relies on nodeMarker and activeNodeMarker, which getCode() declares when
// the skin has a marker.
QStringList VrSkin::getMarkerSwitchingCode() const
{
    auto *root = dynamic_cast<VrSkinBase *>(rootScope);
    if (!root)
        return {};
    // A marker id is either a node id in braces or a tag. "{node12}" has 8 characters, so
    // substr(1, 6) gives node12 to compare with the current node. Any other text is compared with
    // the node's tags. The match flag keeps a marker that fits several tags from being pushed
    // twice.
    QStringList lines{
        QStringLiteral("\tvar newMarker=[];"),
        QStringLiteral("\tvar id=player.getCurrentNode();"),
        QStringLiteral("\tvar i,j;"),
        QStringLiteral("\tvar tags=me.zvUserdata.tags;"),
        QStringLiteral("\tfor (i=0;i<nodeMarker.length;i++) {"),
        QStringLiteral("\t\tvar match=false;"),
        QStringLiteral("\t\tvar markerId=String(nodeMarker[i].userData.zvMarkerNodeId || '');"),
        QStringLiteral("\t\tif ((markerId.length > 0) && (markerId.charAt(0)=='{') && "
                       "(markerId.substr(1, markerId.length - 2)==id) && (id!='')) match=true;"),
        QStringLiteral("\t\tfor(j=0;j<tags.length;j++) {"),
        QStringLiteral("\t\t\tif (markerId==tags[j]) match=true;"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t\tif (match) {"),
        QStringLiteral("\t\t\tnewMarker.push(nodeMarker[i]);"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t}"),
    };
    // Handles the markers that are in one list but missing from the other. With A and B active
    // before and B and C matching now, the first call switches A off and the second switches C on.
    // B is in both lists and is left alone, so its handlers do not run again.
    const auto side = [&](const QString &list, const QString &other, bool activate) {
        const QString m = list + QStringLiteral("[i]");
        lines << QStringLiteral("\tfor(i=0;i<%1.length;i++) {").arg(list)
              << QStringLiteral("\t\tif (%1.indexOf(%2)<0) {").arg(other, m);
        // The normal and the active picture are opposites: activating hides the first and shows
        // the second, deactivating does the reverse. Each is tested first, because a marker may
        // lack one of them.
        const QString normal = m + QStringLiteral(".userData.zvMarkerNormal");
        const QString active = m + QStringLiteral(".userData.zvMarkerActive");
        lines << QStringLiteral("\t\t\tif (%1) {").arg(normal)
              << srcIntend(root->setElementVisibility(normal, !activate), 4) << QStringLiteral("\t\t\t}");
        lines << QStringLiteral("\t\t\tif (%1) {").arg(active)
              << srcIntend(root->setElementVisibility(active, activate), 4) << QStringLiteral("\t\t\t}");
        const QString handler =
            m + (activate ? QStringLiteral(".userData.zvActivate") : QStringLiteral(".userData.zvDeactivate"));
        // The handler runs before zvIsMarkerActive is written, so code inside it still reads the
        // marker's previous state.
        lines << QStringLiteral("\t\t\tif (%1) {").arg(handler) << QStringLiteral("\t\t\t\t%1();").arg(handler)
              << QStringLiteral("\t\t\t}")
              << QStringLiteral("\t\t\t%1.zvIsMarkerActive=%2;")
                     .arg(m, activate ? QStringLiteral("true") : QStringLiteral("false"))
              << QStringLiteral("\t\t}") << QStringLiteral("\t}");
    };
    side(QStringLiteral("activeNodeMarker"), QStringLiteral("newMarker"), false);
    side(QStringLiteral("newMarker"), QStringLiteral("activeNodeMarker"), true);
    // Replaces the remembered list last, since both comparisons above need the markers of the
    // previous node.
    lines << QStringLiteral("\tactiveNodeMarker=newMarker;");
    return lines;
}

// Assembles the whole script. The scopes' code is generated in dependency order, which differs
// from the order in which it is written out, so moving a call here can lose code without an error.
// Returns an empty list when the skin is gone, has no root, or createSkinElements() has not run.
QStringList VrSkin::getCode()
{
    const QSharedPointer<Skin> locked = skin.toStrongRef();
    if (!locked || !locked->root || !rootScope)
        return {};
    // Changes the skin itself: the root gets a fixed uid, so names generated from it are the same
    // in each export.
    locked->root->uid = QStringLiteral("rootElement");
    // These two flags decide whether the marker lists and the hotspot table are declared. The code
    // that uses the marker lists is guarded by the same flag further down.
    const bool hasMarkers = !locked->root->findChildOfType<SkinElementMarker>().isNull();
    const bool hasHotspots = !locked->root->findChildOfType<SkinElementHotspot>().isNull();

    // Cloner tables, variables and variable events are set up before any scope generates code
    // below.
    setClonerTablesFromConfiguration();
    initSkinVars();
    registerVariableEvents();

    QStringList body{ QStringLiteral("var me=this;"), QStringLiteral("var skin=this;"),
                      QStringLiteral("var flag=false;") };
    if (hasMarkers)
        body << QStringLiteral("var nodeMarker=[];") << QStringLiteral("var activeNodeMarker=[];");
    if (hasHotspots)
        body << QStringLiteral("var hotspotTemplates={};");
    body << QStringLiteral("var skinKeyPressed = 0;") << QStringLiteral("this.player=player;")
         << QStringLiteral("this.player.vrSkinObj=this;") << QStringLiteral("this.zvUserdata=player.userdata;")
         << QStringLiteral("this.lastSize={ w: -1,h: -1 };");
    // With base '?', the folder is taken from a loaded script whose address contains skin.js: for
    // a source ending in "tour/skin.js" the text up to and including the last slash is kept. The
    // loop does not stop at a hit, so the last matching script wins. Another non-empty base is
    // used as it stands, and an empty one leaves basePath empty.
    body << QStringLiteral("var basePath=\"\";") << QStringLiteral("// auto detect base path")
         << QStringLiteral("if (base=='?') {")
         << QStringLiteral("\tvar scripts = document.getElementsByTagName('script');")
         << QStringLiteral("\tfor(var i=0;i<scripts.length;i++) {") << QStringLiteral("\t\tvar src=scripts[i].src;")
         << QStringLiteral("\t\tif (src.indexOf('skin.js')>=0) {")
         << QStringLiteral("\t\t\tvar p=src.lastIndexOf('/');") << QStringLiteral("\t\t\tif (p>=0) {")
         << QStringLiteral("\t\t\t\tbasePath=src.substr(0,p+1);") << QStringLiteral("\t\t\t}")
         << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("} else")
         << QStringLiteral("if (base) {") << QStringLiteral("\tbasePath=base;") << QStringLiteral("}");
    body << QStringLiteral("this.elementMouseDown={};") << QStringLiteral("this.elementMouseOver={};")
         << QStringLiteral("var i;") << QStringLiteral("var hs,el,els,elo,ela,geometry,material;");
    body << QStringLiteral("player.setMargins(%1,%2,%3,%4);")
                .arg(locked->marginLeft)
                .arg(locked->marginTop)
                .arg(locked->marginRight)
                .arg(locked->marginBottom)
         << QString();

    // An invalid pattern finds nothing rather than throwing into the caller's handler.
    body << QStringLiteral("this.findElements=function(id,regex) {") << QStringLiteral("\tvar r=[];")
         << QStringLiteral("\tvar pat=null;") << QStringLiteral("\tif (regex) {")
         << QStringLiteral("\t\ttry { pat=new RegExp(id,''); } catch (e) { return r; }") << QStringLiteral("\t}")
         << QStringLiteral("\tif (!me.skinGroup) return r;") << QStringLiteral("\tvar stack=[];")
         << QStringLiteral("\tstack.push(me.skinGroup);") << QStringLiteral("\twhile(stack.length>0) {")
         << QStringLiteral("\t\tvar e=stack.pop();") << QStringLiteral("\t\tif (regex) {")
         << QStringLiteral("\t\t\tif (pat.test(e.userData.zvId)) r.push(e);") << QStringLiteral("\t\t} else {")
         << QStringLiteral("\t\t\tif (e.userData.zvId==id) r.push(e);") << QStringLiteral("\t\t}")
         << QStringLiteral("\t\tif (e.children.length>0) {")
         << QStringLiteral("\t\t\tfor(var i=0;i<e.children.length;i++) {")
         << QStringLiteral("\t\t\t\tstack.push(e.children[i]);") << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t}")
         << QStringLiteral("\t}") << QStringLiteral("\treturn r;") << QStringLiteral("}") << QString();
    // Adds up x and y from the element through its ancestors, stopping below the skin group.
    // Objects of a clone that is not attached yet end in a parentless object; the walk then goes
    // on at clonerParent, or ends there if none was passed. Depth, scale and rotation are not
    // taken into account.
    body << QStringLiteral("this.posInSkin=function(el, clonerParent) {")
         << QStringLiteral("\tvar curParent=el.parent;")
         << QStringLiteral("\tvar pos={x: el.position.x, y: el.position.y};")
         << QStringLiteral("\twhile(curParent && curParent!=me.skinGroup) {")
         << QStringLiteral("\t\tpos.x+=curParent.position.x;") << QStringLiteral("\t\tpos.y+=curParent.position.y;")
         << QStringLiteral("\t\tif (curParent.parent) {") << QStringLiteral("\t\t\tcurParent=curParent.parent;")
         << QStringLiteral("\t\t} else {") << QStringLiteral("\t\t\tcurParent=clonerParent;") << QStringLiteral("\t\t}")
         << QStringLiteral("\t}") << QStringLiteral("\treturn pos;") << QStringLiteral("}") << QString();
    body << QStringLiteral("this._=function(text, params) {") << QStringLiteral("\treturn player._(text, params);")
         << QStringLiteral("}");
    // Walks the built objects and lets those with a text function evaluate it again. The call
    // passes no force argument, so functions made by getUpdateTextFunction() repaint just when the
    // translated value differs. It addresses the skin through "me", because as a listener it
    // cannot count on "this". Before the first VR entry there is no group and nothing to do.
    body << QStringLiteral("this.languageChanged=function() {") << QStringLiteral("\tif (!me.skinGroup) return;")
         << QStringLiteral("\tvar stack=[];") << QStringLiteral("\tstack.push(me.skinGroup);")
         << QStringLiteral("\twhile(stack.length>0) {") << QStringLiteral("\t\tvar e=stack.pop();")
         << QStringLiteral("\t\tif (e.userData && e.userData.zvUpdateText) {")
         << QStringLiteral("\t\t\te.userData.zvUpdateText();") << QStringLiteral("\t\t}")
         << QStringLiteral("\t\tif (e.children.length>0) {")
         << QStringLiteral("\t\t\tfor(var i=0;i<e.children.length;i++) {")
         << QStringLiteral("\t\t\t\tstack.push(e.children[i]);") << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t}")
         << QStringLiteral("\t}") << QStringLiteral("}");
    body << QStringLiteral("player.addListener('languagechanged', this.languageChanged);");
    body << getElementVrPositionFunctionCode();

    // Deeper scopes first: a class scope forwards its events into its parent's code map.
    QStringList classes;
    const QList<JavaScriptSkinBase *> scopes = getBaseList();
    for (auto it = scopes.crbegin(); it != scopes.crend(); ++it)
        classes << (*it)->getCode();
    // Comes after the class scopes, whose event and timer code it asks about, and before
    // rootScope->getCode(), which turns the forwarding lines added here into listeners.
    classes << getHotspotCode();

    // The objects and their listeners are built at the first entry only; a later entry moves them
    // to the group the player hands over then. The parentheses make the engine compile the long
    // body with the skin function, at load, instead of stalling the first entry.
    body << QStringLiteral("this.addSkin=(function() {") << QStringLiteral("\tvar hs='';")
         << QStringLiteral("\tthis.zvCurrentTime=new Date().getTime();")
         << QStringLiteral("\tvar group=player.getSkinGroup();") << QStringLiteral("\tif (!group) return;")
         << QStringLiteral("\tif (me.skinGroup) {") << QStringLiteral("\t\tif (group!==me.skinGroup) {")
         << QStringLiteral("\t\t\tme.skinGroup.children.slice().forEach(function(o) { group.add(o); });")
         << QStringLiteral("\t\t\tme.skinGroup=group;") << QStringLiteral("\t\t}") << QStringLiteral("\t\treturn;")
         << QStringLiteral("\t}") << QStringLiteral("\tthis.skinGroup=group;");
    // The root scope's lines become the body of addSkin, so its objects are created and its
    // listeners registered when VR is first entered and not when the script loads. An early return
    // above keeps later entries from reaching this code.
    body << rootScope->getCode();
    body << QStringLiteral("});");
    // Leaving VR removes nothing: the objects stay in me.skinGroup, where addSkin finds them at
    // the next entry.
    body << QStringLiteral("this.removeSkin=function() {") << QStringLiteral("};");
    // The classes were generated before addSkin's body but are written after it. That works
    // because addSkin runs on "entervr", by which time the whole skin function has been executed
    // and the classes exist.
    body << classes;

    // The user data is replaced first, since the marker code that follows in the same listener
    // reads its tags from me.zvUserdata.
    body << QStringLiteral("player.addListener('changenode', function() {")
         << QStringLiteral("\tme.zvUserdata=player.userdata;");
    if (hasMarkers)
        body << getMarkerSwitchingCode();
    body << QStringLiteral("});");

    // The time stamp is refreshed before the collected timer code, so that code sees the time of
    // this tick. Outside VR, or before the objects exist, the function returns early, which spares
    // the timer code from touching objects that have not been built.
    body << QStringLiteral("me.skinTimerEvent=function() {")
         << QStringLiteral("\tif (!player.isInVR() || !me.skinGroup) return;")
         << QStringLiteral("\tme.zvCurrentTime=new Date().getTime();");
    // The timer map is read this late because the class scopes, the hotspot forwarding and the
    // root scope may each have added to it above.
    body << srcIntend(rootScope->codeMap.value(onTimerEv), 1);
    body << QStringLiteral("};") << QStringLiteral("player.addListener('timer', me.skinTimerEvent);");

    QStringList script;
    script << QStringLiteral("// Zevrin Software - VR - Skin");
    script << QStringLiteral("// %1").arg(zvAppVerRevText(zvBuildRevisionNumber()));
    script << QStringLiteral("// Filename: ") + bannerFileName(locked->fileName);
    script << QStringLiteral("// Generated ") + QDateTime::currentDateTime().toString(Qt::ISODate);
    script << QString();
    script << QStringLiteral("function rundivoSkin(player,base) {");
    script << srcIntend(variableLines, 1);
    script << srcIntend(body, 1);
    // The skin is built first and "changenode" triggered afterwards, so the listeners registered
    // during the build are called once for the node already open, and the markers get their first
    // state. addSkin is called through "me" because its body stores the group and the time on
    // "this".
    script << QStringLiteral("\tplayer.addListener('entervr', function() { me.addSkin(); "
                             "player.triggerEvent('changenode'); });")
           << QStringLiteral("\tplayer.addListener('exitvr', function() { me.removeSkin(); });")
           << QStringLiteral("\tme.skinTimerEvent();");
    // The translations travel as JSON text inside a single-quoted string, hence the encoding. The
    // browser's language is chosen just when the player has none set; without translations neither
    // line is written.
    if (!translations.isEmpty())
        script << QStringLiteral("\tplayer.addTranslations('%1')").arg(encodeJson(translations))
               << QStringLiteral("\tif (!player.languageSet) player.setLanguage(window.navigator.language);");
    script << QStringLiteral("};");
    return script;
}
