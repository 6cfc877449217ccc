#include "customprops/zvaddcustompropbutton.h"

#include "config/zvconfigcustomproperty.h"
#include "core/zvrun.h"
#include "customprops/sanitycheckvariablename.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/model/zvobjectproject.h"
#include "skin/skin.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <QStringList>

namespace {

// The variables of each skin file, read again only when its size or time changes:
// loading a skin with its pictures takes long, and the menu opens often.
struct SkinVariables
{
    qint64 size = -1;
    QDateTime modified;
    bool loaded = false;
    int reading = 0; // the read on its way for this version, 0 for none
    QList<SkinVariable> variables;
};

struct SkinRead
{
    bool loaded = false;
    QList<SkinVariable> variables;
};

QHash<QString, SkinVariables> &skinCache()
{
    static QHash<QString, SkinVariables> cache;
    return cache;
}

int s_skinLoads = 0;
int s_lastRead = 0;
QSet<ZvAddCustomPropButton *> s_buttons;

SkinRead readSkin(const QString &fileName)
{
    SkinRead read;
    QSharedPointer<Skin> skin(new Skin);
    skin->selfRef = skin;
    skin->clear();
    if (skin->load(fileName)) {
        read.loaded = true;
        for (const SkinVariable *variable : std::as_const(skin->variables)) {
            SkinVariable copy = *variable;
            copy.logicBlock.reset(); // only the plain fields are offered
            read.variables << copy;
        }
    }
    return read;
}

// A large skin takes long to read: it is read on the pool, and every button that waits for it
// fills its menu when it is done.
void startRead(const QString &path, SkinVariables &entry)
{
    ++s_skinLoads;
    const int id = entry.reading = ++s_lastRead;
    // The cache lives as long as the application.
    zvOnFinished(zvRun(ZvJobKind::Background, [path] { return readSkin(path); }), QCoreApplication::instance(),
                 [path, id](const SkinRead &read) {
                     const auto found = skinCache().find(path);
                     // A newer version of the file is read meanwhile, or the cache was cleared.
                     if (found == skinCache().end() || found->reading != id)
                         return;
                     found->reading = 0;
                     found->loaded = read.loaded;
                     found->variables = read.variables;
                     for (ZvAddCustomPropButton *button : std::as_const(s_buttons))
                         button->skinsRead();
                 });
}

// The cache key of a skin file; a version not known yet is started reading (its entry says so).
QString knownSkin(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString path = info.absoluteFilePath();
    SkinVariables &entry = skinCache()[path];
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.lastModified();
    if (entry.size == size && entry.modified == modified && (entry.loaded || entry.reading || size < 0))
        return path;
    entry = SkinVariables();
    entry.size = size;
    entry.modified = modified;
    if (size >= 0)
        startRead(path, entry);
    return path;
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
    s_buttons.insert(this);
}

ZvAddCustomPropButton::~ZvAddCustomPropButton() { s_buttons.remove(this); }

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
    m_skinMenu = m_menu->addMenu(tr("Create Property from Skin Variable"));
    fillSkinMenu(*project);
}

void ZvAddCustomPropButton::skinsRead()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (project && m_skinMenu && m_waiting)
        fillSkinMenu(*project);
}

void ZvAddCustomPropButton::fillSkinMenu(ZvObjectProject &project)
{
    m_skinMenu->clear();
    m_variables.clear();
    QSet<QString> taken;
    if (project.config) {
        for (const ZvConfigCustomProperty *property : std::as_const(project.config->customProperties))
            taken.insert(property->variableName());
    }
    const QList<RdvConfigObjectOutputItem *> outputs =
        project.config && project.config->output ? project.config->output->items : QList<RdvConfigObjectOutputItem *>();
    QStringList skins;
    m_waiting = false;
    for (RdvConfigObjectOutputItem *item : outputs) {
        const auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(item);
        if (!html || html->skinFile().isEmpty())
            continue;
        QString fileName = html->skinFile();
        project.completeSkinFilename(fileName, false);
        skins << knownSkin(fileName);
        m_waiting = m_waiting || skinCache().value(skins.last()).reading;
    }
    // Entries show only once every skin is read: the first skin naming a variable gives its entry.
    if (m_waiting) {
        m_skinMenu->addAction(tr("Reading the skin..."))->setEnabled(false);
        m_skinMenu->setEnabled(true);
        return;
    }
    for (const QString &skin : std::as_const(skins)) {
        const QList<SkinVariable> variables = skinCache().value(skin).variables;
        for (const SkinVariable &variable : variables) {
            // Names reach the player's configuration and script: only names of the safe form.
            if (variable.propertyType == VariablePropertyTypeNone || variable.propertyType != m_kind ||
                taken.contains(variable.name) || m_variables.contains(variable.name) ||
                !isValidVariableName(variable.name))
                continue;
            QAction *action = m_skinMenu->addAction(variable.name);
            action->setData(variable.name);
            connect(action, &QAction::triggered, this, &ZvAddCustomPropButton::skinVariableSelected);
            m_variables.insert(variable.name, variable);
        }
    }
    m_skinMenu->setEnabled(!m_variables.isEmpty());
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
