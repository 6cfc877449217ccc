/*
 * Builds the panels that a device script describes and puts them into the dock's grids. Each add
 * call makes a widget, records it in the panel's entry list and returns its script value; nothing
 * is laid out until placePanels() has the list walked. ZvScriptPanelArea makes the panels, places
 * them and empties the grids again, while the widgets are deleted by the panel's destructor.
 */
#include "capture/widgets/zvscriptui.h"

#include "app/gui/zvlayouttools.h"
#include "capture/widgets/zvscriptwidgets.h"
#include "capture/zvscriptdesktop.h"
#include "capture/zvscriptlog.h"
#include "capture/zvturntablecontrol.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWidget>

ZvScriptUI::ZvScriptUI(ZvTurntableControl *host, QWidget *container)
    : m_host(host)
    , m_container(container)
{
}

ZvScriptUI::~ZvScriptUI()
{
    // The member list is emptied first, so a call back into the panel during a deletion finds no
    // half-destroyed widgets. Widgets deleted elsewhere are null here, and deleting null does
    // nothing.
    const QList<QPointer<ZvScriptWidget>> entries = m_entries;
    m_entries.clear();
    for (const QPointer<ZvScriptWidget> &widget : entries)
        delete widget.data();
}

QString ZvScriptUI::translated(const QString &text)
{
    // The source text goes in as UTF-8, so a text outside Latin-1 shows as written.
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate("TurntableScript", source.constData());
}

// Line breaks stay in the list as null, so callers must test each entry.
QList<ZvScriptWidget *> ZvScriptUI::entries() const
{
    QList<ZvScriptWidget *> widgets;
    for (const QPointer<ZvScriptWidget> &widget : m_entries)
        widgets << widget.data();
    return widgets;
}

void ZvScriptUI::addWidget(ZvScriptWidget *widget) { m_entries << widget; }

QJSValue ZvScriptUI::add(ZvScriptWidget *widget)
{
    // Without a host or engine the widget still joins the panel, but no script object is made for
    // it.
    QJSEngine *engine = m_host ? m_host->scriptEngine() : nullptr;
    if (engine) {
        // The panel owns its widgets; the script values do not.
        QJSEngine::setObjectOwnership(widget, QJSEngine::CppOwnership);
        widget->scriptValue = engine->newQObject(widget);
    }
    addWidget(widget);
    return widget->scriptValue;
}

QJSValue ZvScriptUI::addLabel(const QString &text) { return add(new ZvScriptLabel(this, translated(text))); }

QJSValue ZvScriptUI::addButton(const QString &text) { return add(new ZvScriptButton(this, translated(text))); }

QJSValue ZvScriptUI::addCheckBox(const QString &text) { return add(new ZvScriptCheckBox(this, translated(text))); }

QJSValue ZvScriptUI::addLineEdit(const QString &text) { return add(new ZvScriptLineEdit(this, translated(text))); }

QJSValue ZvScriptUI::addComboBox() { return add(new ZvScriptComboBox(this)); }

QJSValue ZvScriptUI::addPortComboBox() { return add(new ZvScriptPortComboBox(this)); }

QJSValue ZvScriptUI::addBluetoothComboBox(const QString &filter)
{
    return add(new ZvScriptBluetoothComboBox(this, filter));
}

QJSValue ZvScriptUI::addSpinBox(int vMin, int vMax) { return add(new ZvScriptSpinBox(this, vMin, vMax)); }

QJSValue ZvScriptUI::addDoubleSpinBox(double vMin, double vMax, int precision)
{
    return add(new ZvScriptDoubleSpinBox(this, vMin, vMax, precision));
}

QJSValue ZvScriptUI::addQuick(const QString &url)
{
    // A view stays inside its panel: one that would open a window of its own (where it could pass
    // for the application) stays empty.
    auto *qml = qobject_cast<QQmlEngine *>(m_host ? m_host->scriptEngine() : nullptr);
    // Only a QML engine and a non-empty address allow the check; otherwise the view is added as it
    // is.
    if (qml && !url.isEmpty()) {
        QQmlComponent component(qml, QUrl::fromLocalFile(url));
        const QString window = zvWindowDeclaredIn(&component);
        if (!window.isEmpty()) {
            const QString line = QStringLiteral("Script view refused: %1 would open a window of its own").arg(window);
            qCDebug(zvScriptLog).noquote() << line;
            emit m_host->errorLog(line);
            // The empty view keeps its place in the grid, and the script gets an object it can go
            // on using.
            return add(new ZvScriptQuickWidget(this, QString(), m_container));
        }
    }
    return add(new ZvScriptQuickWidget(this, url, m_container));
}

void ZvScriptUI::addNewLine() { m_entries << QPointer<ZvScriptWidget>(); }

void ZvScriptUI::setEnabled(bool v)
{
    for (const QPointer<ZvScriptWidget> &widget : qAsConst(m_entries)) {
        if (widget && widget->getQWidget())
            widget->getQWidget()->setEnabled(v);
    }
}

// Columns count from 1. The entries A, B, break, C put A at row 0, column 1, B at row 0, column 2
// and C at row 1, column 1.
void ZvScriptUI::addToGridLayout(QGridLayout *layout)
{
    if (!layout)
        return;
    int row = 0;
    int column = 0;
    int widest = 0;
    for (const QPointer<ZvScriptWidget> &entry : qAsConst(m_entries)) {
        QWidget *widget = entry ? entry->getQWidget() : nullptr;
        // An entry whose widget has no QWidget also ends the row, just like a line break.
        if (!widget) {
            ++row;
            column = 0;
            continue;
        }
        ++column;
        layout->addWidget(widget, row, column, Qt::AlignLeft);
        widest = qMax(widest, column);
    }
    // An empty column beyond the widest row takes the spare width, so the widgets stay on the
    // left: with two widgets in the widest row it is column 4.
    layout->setColumnStretch(widest + 2, 1);
}

QObject *ZvScriptPanelArea::createPanel(ZvTurntableControl *host, Panel panel)
{
    return new ZvScriptUI(host, panel == ControlPanel ? controlWidget.data() : setupWidget.data());
}

void ZvScriptPanelArea::placePanels(QObject *setupPanel, QObject *controlPanel)
{
    // A null panel or one of another type is skipped.
    if (auto *setup = qobject_cast<ZvScriptUI *>(setupPanel))
        setup->addToGridLayout(setupLayout);
    if (auto *control = qobject_cast<ZvScriptUI *>(controlPanel))
        control->addToGridLayout(controlLayout);
}

void ZvScriptPanelArea::clearPanels()
{
    for (QGridLayout *layout : { setupLayout.data(), controlLayout.data() }) {
        if (!layout)
            continue;
        // The widgets themselves go with their panel, once no script call runs on it.
        clearLayout(layout, true);
        // A grid keeps its column stretches when its items go; left alone, they would pull apart
        // the next panel's columns.
        for (int column = 0; column < layout->columnCount(); ++column)
            layout->setColumnStretch(column, 0);
    }
}
