// Window arrangements: named dock layouts kept in the settings store and shared by every project
// window, the dock toggle actions and "Hide Panels".

#include "mainwindow/dlgobjectmainwindow.h"

#include "app/docks/zvdockwidget.h"
#include "commonwidgets/zvmodalseam.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

namespace {

// The layout "Hide Panels" parks; a typed name can never reach it, since "_" is removed.
const QString temporaryArrangement = QStringLiteral("__zvsw_tmp");
const QString statesGroup = QStringLiteral("mainwindow/savedWindowStates");
const QString openGroup = QStringLiteral("mainwindow/savedWidgetsOpen");
const QString geometriesGroup = QStringLiteral("mainwindow/savedWindowGeometries");

// The names are read from the store on each call, not from this window's menu, so they include
// layouts saved by another window. Taking the parked layout out here keeps it from being offered
// for deletion.
QStringList savedArrangements()
{
    QSettings settings;
    settings.beginGroup(statesGroup);
    QStringList names = settings.childKeys();
    names.removeAll(temporaryArrangement);
    return names;
}

// Menu position n gets Alt+n for 1 to 9: position 3 gives Alt+3, while position 10 gives an empty
// sequence, so the tenth entry has no key.
QKeySequence positionKey(int position)
{
    if (position < 1 || position > 9)
        return {};
    return QKeySequence(DlgObjectMainWindow::tr("Alt+%1").arg(position));
}

} // namespace

// Keeps ASCII letters, digits and spaces, so "My_Layout/2" becomes "MyLayout2". A "/" must go
// because QSettings reads it as a group separator and the name becomes part of a key. The result
// may be empty, which saveWindowState() treats like a cancelled dialog.
QString DlgObjectMainWindow::arrangementName(const QString &typed)
{
    QString name;
    for (const QChar c : typed) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ')
            name += c;
    }
    return name;
}

// With a null before, the entry is appended, which createMenus() uses while it builds the menu.
// The entry's text doubles as the layout's key in the store: savedWindowStateSelected() and
// deleteWindowState() both match on text().
QAction *DlgObjectMainWindow::addWindowStateEntry(const QString &name, int position, QAction *before)
{
    auto *entry = new QAction(name, this);
    entry->setMenuRole(QAction::NoRole);
    entry->setShortcut(positionKey(position));
    if (before)
        m_windowStatesMenu->insertAction(before, entry);
    else
        m_windowStatesMenu->addAction(entry);
    connect(entry, &QAction::triggered, this, &DlgObjectMainWindow::savedWindowStateSelected);
    return entry;
}

// Serves the "Standard" entry, the saved entries and togglePanels(), told apart by sender(). If
// the sender is "Hide Panels", or there is none, the parked layout is restored.
void DlgObjectMainWindow::savedWindowStateSelected()
{
    auto *from = qobject_cast<QAction *>(sender());
    QAction *hidePanels = action(QStringLiteral("actionHidePanels"));
    if (from && from == action(QStringLiteral("actionWindowStateStandard"))) {
        standardWindowState();
        return;
    }
    const QString name = (!from || from == hidePanels) ? temporaryArrangement : from->text();

    // Hiding the docks first keeps one that the chosen layout does not mention from staying on
    // screen.
    for (const QString &dockName :
         { QStringLiteral("capture"), QStringLiteral("properties"), QStringLiteral("lighttable"),
           QStringLiteral("overview"), QStringLiteral("hotspotlist"), QStringLiteral("history"),
           QStringLiteral("output") })
        if (ZvDockWidget *d = dock(dockName))
            d->hide();

    QSettings settings;
    // restoreState() can only place docks that exist, so those recorded as open are created before
    // it runs. Names that getOpenDockWidgets() does not list are skipped.
    const QVariantMap open = settings.value(openGroup + QLatin1Char('/') + name).toMap();
    for (auto it = open.constBegin(); it != open.constEnd(); ++it)
        if (it.value().toBool() && getOpenDockWidgets().contains(it.key()) && !dock(it.key()))
            openDock(it.key());
    // The version 0 must match the one given to saveState(), or restoreState() rejects the data.
    const QByteArray state = settings.value(statesGroup + QLatin1Char('/') + name).toByteArray();
    if (!state.isEmpty())
        restoreState(state, 0);
    for (auto it = open.constBegin(); it != open.constEnd(); ++it) {
        const QByteArray geometry =
            settings.value(geometriesGroup + QLatin1Char('/') + name + QLatin1Char('/') + it.key()).toByteArray();
        if (!geometry.isEmpty())
            setOpenDockWidgetGeometry(it.key(), geometry);
    }
    if (from && from != hidePanels)
        m_panelsHidden = false;
}

// Called through togglePanels(), sender() is "Hide Panels" or null, so the layout is parked
// without asking for a name. Other senders get the dialog, and cancelling it leaves the name
// empty.
void DlgObjectMainWindow::saveWindowState()
{
    auto *from = qobject_cast<QAction *>(sender());
    QString name = temporaryArrangement;
    if (from && from != action(QStringLiteral("actionHidePanels"))) {
        QInputDialog input(this);
        input.setWindowTitle(tr("Save Window Arrangement"));
        input.setLabelText(tr("Window Arrangement Title:"));
        input.setTextEchoMode(QLineEdit::Normal);
        input.setTextValue(QString());
        name = ZvModalSeam::exec(&input) == QDialog::Accepted ? arrangementName(input.textValue()) : QString();
    }
    if (name.isEmpty())
        return;
    if (name == tr("Standard")) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"),
                        tr("You cannot overwrite the '%1' window arrangement!").arg(name), QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }

    QSettings settings;
    const QMap<QString, QVariant> open = getOpenDockWidgets();
    settings.setValue(openGroup + QLatin1Char('/') + name, open);
    // Must be read before the state is written, since afterwards the key would exist in every
    // case. Overwriting a known layout then adds no second menu entry.
    const bool existed = settings.allKeys().contains(statesGroup + QLatin1Char('/') + name);
    settings.setValue(statesGroup + QLatin1Char('/') + name, saveState(0));
    for (auto it = open.constBegin(); it != open.constEnd(); ++it)
        if (it.value().toBool())
            settings.setValue(geometriesGroup + QLatin1Char('/') + name + QLatin1Char('/') + it.key(),
                              getOpenDockWidgetGeometry(it.key()));

    if (existed || name == temporaryArrangement)
        return;
    QAction *save = action(QStringLiteral("actionWindowStateSave"));
    // The separator is taken out so that the index of "Save" counts layouts only. With Standard,
    // A, Save, Delete, "Save" has index 2, so the new entry gets position 3 and Alt+3. The
    // separator then goes back in front of "Save".
    m_windowStatesMenu->removeAction(m_windowStatesSeparator);
    delete m_windowStatesSeparator;
    const int position = m_windowStatesMenu->actions().indexOf(save) + 1;
    m_savedWindowStates << addWindowStateEntry(name, position, save);
    m_windowStatesSeparator = m_windowStatesMenu->insertSeparator(save);
    action(QStringLiteral("actionWindowStateDelete"))->setEnabled(true);
}

void DlgObjectMainWindow::deleteWindowState()
{
    const QStringList names = savedArrangements();
    if (names.isEmpty())
        return;
    QInputDialog input(this);
    input.setWindowTitle(tr("Delete Saved Window Arrangement"));
    input.setLabelText(tr("Delete Arrangement:"));
    input.setComboBoxItems(names);
    input.setComboBoxEditable(false);
    input.setTextValue(names.first());
    if (ZvModalSeam::exec(&input) != QDialog::Accepted)
        return;
    const QString name = input.textValue();
    if (!names.contains(name))
        return;

    QSettings settings;
    // Removing a key in QSettings also removes those below it, so the last call clears the
    // geometry of each dock in the layout.
    settings.remove(statesGroup + QLatin1Char('/') + name);
    settings.remove(openGroup + QLatin1Char('/') + name);
    settings.remove(geometriesGroup + QLatin1Char('/') + name);

    QAction *entry = nullptr;
    for (QAction *a : std::as_const(m_savedWindowStates))
        if (a->text() == name) {
            entry = a;
            break;
        }
    // The store is shared but the menu belongs to one window, so a layout saved elsewhere may have
    // no entry here.
    if (!entry)
        return;
    m_windowStatesMenu->removeAction(entry);
    m_savedWindowStates.removeOne(entry);
    entry->deleteLater();
    // Nothing left to delete: the entry would do nothing.
    action(QStringLiteral("actionWindowStateDelete"))->setEnabled(!m_savedWindowStates.isEmpty());
    // Closes the gap in the keys: once the Alt+2 entry is gone, the former Alt+3 entry becomes
    // Alt+2. Stopping at the separator keeps "Save" and "Delete" out of the numbering.
    int position = 1;
    for (QAction *a : m_windowStatesMenu->actions()) {
        if (a->isSeparator())
            break;
        a->setShortcut(positionKey(position++));
    }
}

void DlgObjectMainWindow::toggleDockWidgets()
{
    // Once a dock is toggled by hand, the next "Hide Panels" parks the current layout instead of
    // restoring the older one.
    m_panelsHidden = false;
    auto *from = qobject_cast<QAction *>(sender());
    if (!from)
        return;
    const QString name = dockActionNames().value(from->objectName());
    if (name.isEmpty())
        return;
    // triggered() arrives after the tick has flipped, so this is the wanted new state. A dock is
    // opened only when ticked; unticking one that does not exist does nothing.
    const bool ticked = from->isChecked();
    if (ticked)
        openDock(name);
    if (ZvDockWidget *d = dock(name))
        d->setVisible(ticked);
}

void DlgObjectMainWindow::togglePanels()
{
    QAction *hidePanels = action(QStringLiteral("actionHidePanels"));
    if (!m_panelsHidden) {
        // The layout must be parked before the docks are hidden, or it would record them as hidden
        // and "Show Panels" would bring nothing back.
        saveWindowState();
        for (const QString &dockName :
             { QStringLiteral("capture"), QStringLiteral("history"), QStringLiteral("hotspotlist"),
               QStringLiteral("output"), QStringLiteral("overview"), QStringLiteral("properties"),
               QStringLiteral("lighttable") })
            if (ZvDockWidget *d = dock(dockName))
                d->hide();
        hidePanels->setText(tr("Show Panels"));
        m_panelsHidden = true;
    } else {
        savedWindowStateSelected();
        hidePanels->setText(tr("Hide Panels"));
        m_panelsHidden = false;
    }
}
