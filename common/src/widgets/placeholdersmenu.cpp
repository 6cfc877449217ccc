/*
 * Builds a menu of submenus whose actions carry the text to insert in their data. Every action
 * leads to slotEmitInsertPlaceholder, which reads that data back and emits insertPlaceholder. The
 * constructor fills the fixed submenus once, while the variables and cloner submenus are emptied
 * and refilled on request. The cloner submenu starts empty and needs a call to
 * enableClonerPlaceholders. The document is held weakly, so an open menu does not keep it alive.
 */
#include "widgets/placeholdersmenu.h"

#include "config/zvprojectvocabulary.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"

#include <QAction>

PlaceholdersMenu::PlaceholdersMenu(QSharedPointer<SkinModel2> model, QWidget *parent)
    : QMenu(parent)
    , m_model(model)
{
    loadingMenu = addMenu(tr("Loading"));
    positionMenu = addMenu(tr("Position"));
    hotspotsMenu = addMenu(tr("Hotspots"));
    userDataMenu = addMenu(tr("User Data"));
    clonerMenu = addMenu(tr("Cloner"));
    objectMenu = addMenu(tr("Object"));
    variablesMenu = addMenu(tr("Variables"));

    addPlaceholderActions(loadingPlaceholderList, loadingMenu);
    addPlaceholderActions(positionPlaceholderList, positionMenu);
    addPlaceholderActions(hotspotsPlaceholderList, hotspotsMenu);
    addPlaceholderActions(userdataPlaceholderList, userDataMenu);
    addPlaceholderActions(objectPlaceholderList, objectMenu);
    initVariablesPlaceholders();
}

void PlaceholdersMenu::addPlaceholderActions(const QStringList &keys, QMenu *menu)
{
    for (const QString &key : keys) {
        // Entries belong to this menu, so a refilled submenu never leaves one dangling.
        auto *action = new QAction(QStringLiteral("%1: $(%2)").arg(placeholderNameMap.value(key), key), this);
        // The data, not the visible text, is what gets inserted: key "k" with description "D"
        // shows "D: $(k)" and inserts "$(k)".
        action->setData(QStringLiteral("$(%1)").arg(key));
        menu->addAction(action);
        connect(action, &QAction::triggered, this, &PlaceholdersMenu::slotEmitInsertPlaceholder);
    }
}

void PlaceholdersMenu::initVariablesPlaceholders()
{
    // The strong reference holds the document for the whole refill; if it is already gone, the old
    // entries stay as they are.
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model)
        return;
    // The list is taken before clear(), which deletes just the actions the submenu itself owns.
    // These are children of the PlaceholdersMenu, so they would survive and pile up with each
    // refill.
    const QList<QAction *> old = variablesMenu->actions();
    variablesMenu->clear();
    qDeleteAll(old);
    for (const SkinVariable *variable : std::as_const(model->variables)) {
        // Both %1 marks take the name: "speed" shows "Variable - speed: $(*speed)" and inserts
        // "$(*speed)".
        auto *action =
            new QAction(getVariableIcon(variable->propertyType), tr("Variable - %1: $(*%1)").arg(variable->name), this);
        action->setIconVisibleInMenu(true);
        action->setData(QStringLiteral("$(*%1)").arg(variable->name));
        variablesMenu->addAction(action);
        connect(action, &QAction::triggered, this, &PlaceholdersMenu::slotEmitInsertPlaceholder);
    }
}

void PlaceholdersMenu::enableClonerPlaceholders(QSharedPointer<SkinModel2> model)
{
    // Emptied before any check, so entries of a previous cloner never remain when the submenu ends
    // up disabled.
    const QList<QAction *> old = clonerMenu->actions();
    clonerMenu->clear();
    qDeleteAll(old);
    if (!model || !model->activeElement) {
        clonerMenu->setEnabled(false);
        return;
    }
    const QSharedPointer<SkinElement> found = model->activeElement->findParentOfType<SkinElementCloner>();
    const auto *cloner = dynamic_cast<const SkinElementCloner *>(found.data());
    if (!cloner) {
        clonerMenu->setEnabled(false);
        return;
    }
    switch (cloner->clonerSource) {
    case ElementClonerSourceNodes: clonerMenu->setEnabled(false); return;
    case ElementClonerSourceTranslations: addPlaceholderActions(translationsClonerPlaceholderList, clonerMenu); break;
    case ElementClonerSourceHotspots: addPlaceholderActions(hotspotsClonerPlaceholderList, clonerMenu); break;
    // These two sources add no entries here but still enable the submenu.
    case ElementClonerSourceTable:
    case ElementClonerSourceFloorplans: break;
    }
    clonerMenu->setEnabled(true);
}

QIcon PlaceholdersMenu::getVariableIcon(SkinVariablePropertyType type)
{
    switch (type) {
    case VariablePropertyTypeUserData: return QIcon(QStringLiteral(":/images/Toolbar_UserData.png"));
    case VariablePropertyTypeHotspot: return QIcon(QStringLiteral(":/images/Tool_PointHS.png"));
    case VariablePropertyTypeAnimation: return QIcon(QStringLiteral(":/images/Toolbar_Animation.png"));
    default: return QIcon();
    }
}

void PlaceholdersMenu::slotEmitInsertPlaceholder()
{
    // sender() is set only while a signal is being delivered, so a direct call emits nothing.
    if (auto *action = qobject_cast<QAction *>(sender()))
        emit insertPlaceholder(action->data().toString());
}
