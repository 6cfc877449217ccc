#include "customprops/zvaddcustompropbutton.h"

#include "config/zvconfigcustomproperty.h"
#include "customprops/sanitycheckvariablename.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/model/zvobjectproject.h"
#include "skin/model/skinmodel2.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QSet>

namespace {

// The variables of each skin file, read again only when its size or time changes:
// loading a skin with its pictures takes long, and the menu opens often.
struct SkinVariables
{
    qint64 size = -1;
    QDateTime modified;
    bool loaded = false;
    QList<SkinVariable> variables;
};

QHash<QString, SkinVariables> &skinCache()
{
    static QHash<QString, SkinVariables> cache;
    return cache;
}

int s_skinLoads = 0;

const SkinVariables &skinVariables(const ZvObjectProjectSPtr &project, const QString &fileName)
{
    const QFileInfo info(fileName);
    SkinVariables &entry = skinCache()[info.absoluteFilePath()];
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.lastModified();
    if (entry.size == size && entry.modified == modified && (entry.loaded || size < 0))
        return entry;
    entry = SkinVariables();
    entry.size = size;
    entry.modified = modified;
    if (size < 0)
        return entry;
    ++s_skinLoads;
    auto model = QSharedPointer<SkinModel2>::create(project);
    model->setSkinWPtr(model);
    if (model->load(fileName, false) == 0) {
        entry.loaded = true;
        for (const SkinVariable *variable : std::as_const(model->variables)) {
            SkinVariable copy = *variable;
            copy.logicBlock.reset(); // only the plain fields are offered
            entry.variables << copy;
        }
    }
    return entry;
}

} // namespace

ZvAddCustomPropButton::ZvAddCustomPropButton(ZvObjectProjectSPtr project, SkinVariablePropertyType kind,
                                             QWidget *parent)
    : QToolButton(parent)
    , m_project(project)
    , m_kind(kind)
{
    setIcon(QIcon(QStringLiteral(":/images/actions/add.png")));
    setToolTip(tr("Add Custom Property"));
    setPopupMode(QToolButton::DelayedPopup);
    m_menu = new QMenu(this);
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &ZvAddCustomPropButton::populateMenu);
}

int ZvAddCustomPropButton::skinLoadCount() { return s_skinLoads; }

void ZvAddCustomPropButton::clearSkinCache() { skinCache().clear(); }

void ZvAddCustomPropButton::populateMenu()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    m_menu->clear();
    m_variables.clear();
    connect(m_menu->addAction(tr("Add Custom Property")), &QAction::triggered, this,
            &ZvAddCustomPropButton::emitClicked);
    QMenu *skinMenu = m_menu->addMenu(tr("Create Property from Skin Variable"));
    QSet<QString> taken;
    if (project->config) {
        for (const ZvConfigCustomProperty *property : std::as_const(project->config->customProperties))
            taken.insert(property->variableName());
    }
    const QList<RdvConfigObjectOutputItem *> outputs = project->config && project->config->output
                                                           ? project->config->output->items
                                                           : QList<RdvConfigObjectOutputItem *>();
    for (RdvConfigObjectOutputItem *item : outputs) {
        const auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(item);
        if (!html || html->skinFile().isEmpty())
            continue;
        QString fileName = html->skinFile();
        project->completeSkinFilename(fileName, false);
        for (const SkinVariable &variable : skinVariables(project, fileName).variables) {
            // Names reach the player's configuration and script: only names of the safe form.
            if (variable.propertyType == VariablePropertyTypeNone || variable.propertyType != m_kind ||
                taken.contains(variable.name) || m_variables.contains(variable.name) ||
                !isValidVariableName(variable.name))
                continue;
            QAction *action = skinMenu->addAction(variable.name);
            action->setData(variable.name);
            connect(action, &QAction::triggered, this, &ZvAddCustomPropButton::skinVariableSelected);
            m_variables.insert(variable.name, variable);
        }
    }
    skinMenu->setEnabled(!m_variables.isEmpty());
}

void ZvAddCustomPropButton::skinVariableSelected()
{
    const auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const auto found = m_variables.constFind(action->data().toString());
    if (found == m_variables.constEnd())
        return;
    emit propertyFromSkinVariable(found->name, found->type, found->description, found->propertyType, found->initValue);
}

void ZvAddCustomPropButton::emitClicked() { emit clicked(false); }
