#pragma once

#include "capture/zvscriptpanelprovider.h"
#include "capture/zvturntablecontrol.h"

#include <QByteArray>
#include <QGridLayout>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class ZvScriptWidget;

// A panel that a device script builds ("control" or "setup"): its widgets in the order added,
// an empty entry for each line break. Laid out in a grid once the script's top level has run.
class ZvScriptUI : public QObject
{
    Q_OBJECT
public:
    ZvScriptUI(ZvTurntableControl *host, QWidget *container);
    ~ZvScriptUI() override;

    ZvTurntableControl *host() const { return m_host; }
    // Passes a script's text through the "TurntableScript" translations.
    static QString translated(const QString &text);

    void addWidget(ZvScriptWidget *widget);
    void addToGridLayout(QGridLayout *layout);
    QList<ZvScriptWidget *> entries() const;

    Q_INVOKABLE QJSValue addLabel(const QString &text = QString());
    Q_INVOKABLE QJSValue addButton(const QString &text = QString());
    Q_INVOKABLE QJSValue addCheckBox(const QString &text = QString());
    Q_INVOKABLE QJSValue addCheckbox(const QString &text = QString()) { return addCheckBox(text); }
    Q_INVOKABLE QJSValue addLineEdit(const QString &text = QString());
    Q_INVOKABLE QJSValue addLineedit(const QString &text = QString()) { return addLineEdit(text); }
    Q_INVOKABLE QJSValue addComboBox();
    Q_INVOKABLE QJSValue addCombobox() { return addComboBox(); }
    Q_INVOKABLE QJSValue addPortComboBox();
    Q_INVOKABLE QJSValue addPortCombobox() { return addPortComboBox(); }
    Q_INVOKABLE QJSValue addBluetoothComboBox(const QString &filter = QString());
    Q_INVOKABLE QJSValue addBluetoothCombobox(const QString &filter = QString())
    {
        return addBluetoothComboBox(filter);
    }
    Q_INVOKABLE QJSValue addSpinBox(int vMin = 0, int vMax = 99);
    Q_INVOKABLE QJSValue addSpinbox(int vMin = 0, int vMax = 99) { return addSpinBox(vMin, vMax); }
    Q_INVOKABLE QJSValue addDoubleSpinBox(double vMin = 0, double vMax = 99, int precision = 1);
    Q_INVOKABLE QJSValue addDoubleSpinbox(double vMin = 0, double vMax = 99, int precision = 1)
    {
        return addDoubleSpinBox(vMin, vMax, precision);
    }
    Q_INVOKABLE QJSValue addQuick(const QString &url);
    Q_INVOKABLE void addNewLine();
    Q_INVOKABLE void setEnabled(bool v);

signals:
    // Declared for scripts to connect to; nothing emits it.
    void htmlGuiUpdate(const QByteArray &json);

private:
    QJSValue add(ZvScriptWidget *widget);

    QPointer<ZvTurntableControl> m_host;
    QPointer<QWidget> m_container;
    QList<QPointer<ZvScriptWidget>> m_entries; // null: a line break
};

// The Turntable Control dock's side of the host's panel seam: the two grids and the two group
// boxes that parent the panels' widgets. The dock sets all four before a script loads.
class ZvScriptPanelArea : public ZvScriptPanelProvider
{
public:
    QObject *createPanel(ZvTurntableControl *host, Panel panel) override;
    void placePanels(QObject *setupPanel, QObject *controlPanel) override;
    void clearPanels() override;

    QPointer<QGridLayout> controlLayout;
    QPointer<QGridLayout> setupLayout;
    QPointer<QWidget> controlWidget;
    QPointer<QWidget> setupWidget;
};
