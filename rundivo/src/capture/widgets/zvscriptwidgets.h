#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>

class QBluetoothDeviceInfo;
class ZvBleDiscovery;

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QQuickWidget;
class QSpinBox;
class QWidget;
class ZvScriptUI;

// A widget that a device script put on one of its panels: one Qt widget, the script's callbacks
// on it, and the script value the add call returned. The Qt widget goes with the script widget
// unless the dock deleted it first.
class ZvScriptWidget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(bool visible READ visible WRITE setVisible)
public:
    explicit ZvScriptWidget(ZvScriptUI *panel);

    virtual QWidget *getQWidget() const = 0;
    virtual bool enabled() const;
    virtual void setEnabled(bool enabled);
    virtual bool visible() const;
    virtual void setVisible(bool visible);

    QJSValue scriptValue;

protected:
    // Calls the callback held at this moment; a throw is reported and the widget carries on.
    void runCallback(const QJSValue &callback);
    // Stores a callback and adds one more connection to it, as scripts have always seen it.
    template <typename Sender, typename Signal>
    void assignCallback(QJSValue *stored, const QJSValue &function, Sender *sender, Signal signal)
    {
        *stored = function;
        connect(sender, signal, this, [this, stored] { runCallback(*stored); });
    }

    QPointer<ZvScriptUI> m_panel;
};

class ZvScriptLabel : public ZvScriptWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    ZvScriptLabel(ZvScriptUI *panel, const QString &text);
    ~ZvScriptLabel() override;
    QWidget *getQWidget() const override;
    QString text() const { return m_text; }
    void setText(const QString &text);

private:
    QPointer<QLabel> m_label;
    QString m_text;
};

class ZvScriptButton : public ZvScriptWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool checkable READ checkable WRITE setCheckable)
    Q_PROPERTY(bool checked READ checked WRITE setChecked)
    Q_PROPERTY(bool down READ down WRITE setDown)
    Q_PROPERTY(QJSValue onclick READ onClick WRITE setOnClick)
    Q_PROPERTY(QJSValue onClick READ onClick WRITE setOnClick)
    Q_PROPERTY(QJSValue onmousedown READ onMouseDown WRITE setOnMouseDown)
    Q_PROPERTY(QJSValue onMouseDown READ onMouseDown WRITE setOnMouseDown)
    Q_PROPERTY(QJSValue onmouseup READ onMouseUp WRITE setOnMouseUp)
    Q_PROPERTY(QJSValue onMouseUp READ onMouseUp WRITE setOnMouseUp)
public:
    ZvScriptButton(ZvScriptUI *panel, const QString &text);
    ~ZvScriptButton() override;
    QWidget *getQWidget() const override;
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool checkable() const;
    void setCheckable(bool checkable);
    bool checked() const;
    void setChecked(bool checked);
    bool down() const;
    void setDown(bool down);
    QJSValue onClick() const { return m_onClick; }
    void setOnClick(const QJSValue &function);
    QJSValue onMouseDown() const { return m_onMouseDown; }
    void setOnMouseDown(const QJSValue &function);
    QJSValue onMouseUp() const { return m_onMouseUp; }
    void setOnMouseUp(const QJSValue &function);

signals:
    void clicked();

public slots:
    void doClick();

private:
    QPointer<QPushButton> m_button;
    QString m_text;
    QJSValue m_onClick;
    QJSValue m_onMouseDown;
    QJSValue m_onMouseUp;
};

class ZvScriptCheckBox : public ZvScriptWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QJSValue checked READ checked WRITE setChecked)
    Q_PROPERTY(QJSValue onchange READ onChange WRITE setOnChange)
    Q_PROPERTY(QJSValue onChange READ onChange WRITE setOnChange)
public:
    ZvScriptCheckBox(ZvScriptUI *panel, const QString &text);
    ~ZvScriptCheckBox() override;
    QWidget *getQWidget() const override;
    QString text() const { return m_text; }
    void setText(const QString &text);
    QJSValue checked() const;
    // Any script value, by its truth value: a stored setting can be assigned directly.
    void setChecked(const QJSValue &checked);
    QJSValue onChange() const { return m_onChange; }
    void setOnChange(const QJSValue &function);

signals:
    void changed();

public slots:
    void doChange();

private:
    QPointer<QCheckBox> m_box;
    QString m_text;
    QJSValue m_onChange;
};

class ZvScriptLineEdit : public ZvScriptWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QJSValue onchange READ onChange WRITE setOnChange)
    Q_PROPERTY(QJSValue onChange READ onChange WRITE setOnChange)
public:
    ZvScriptLineEdit(ZvScriptUI *panel, const QString &text);
    ~ZvScriptLineEdit() override;
    QWidget *getQWidget() const override;
    QString text() const;
    void setText(const QString &text);
    QJSValue onChange() const { return m_onChange; }
    void setOnChange(const QJSValue &function);

signals:
    void changed();

public slots:
    void doChange();

private:
    QPointer<QLineEdit> m_edit;
    QJSValue m_onChange;
};

class ZvScriptComboBox : public ZvScriptWidget
{
    Q_OBJECT
    Q_PROPERTY(QJSValue currentvalue READ currentValue WRITE setCurrentValue)
    Q_PROPERTY(QJSValue currentValue READ currentValue WRITE setCurrentValue)
    Q_PROPERTY(QJSValue onchange READ onChange WRITE setOnChange)
    Q_PROPERTY(QJSValue onChange READ onChange WRITE setOnChange)
public:
    explicit ZvScriptComboBox(ZvScriptUI *panel);
    ~ZvScriptComboBox() override;
    QWidget *getQWidget() const override;
    QComboBox *comboBox() const;
    // The value of the current item; undefined when none is current.
    QJSValue currentValue() const;
    QJSValue onChange() const { return m_onChange; }
    void setOnChange(const QJSValue &function);

signals:
    void changed();

public slots:
    virtual void addItem(const QString &text, const QJSValue &value = QJSValue());
    // Selects the last item whose value equals value; nothing changes when none does.
    void setCurrentValue(const QJSValue &value);
    int currentIndex() const;
    int count() const;
    void setCurrentIndex(int index);

protected:
    void appendItem(const QString &text, const QJSValue &value);

private:
    QPointer<QComboBox> m_combo;
    QJSValue m_onChange;
};

// The serial ports the system lists, then the extra ports; scripts add no items.
class ZvScriptPortComboBox : public ZvScriptComboBox
{
    Q_OBJECT
public:
    explicit ZvScriptPortComboBox(ZvScriptUI *panel);

public slots:
    void addItem(const QString &text, const QJSValue &value = QJSValue()) override;
    void updatePortList();
};

// Bluetooth LE devices that a discovery reports, one item per device, whose names match the
// filter; every device reported also goes into zvBluetoothDevices. The first discovery starts a
// second after the box is made.
class ZvScriptBluetoothComboBox : public ZvScriptComboBox
{
    Q_OBJECT
public:
    ZvScriptBluetoothComboBox(ZvScriptUI *panel, const QString &filter);

public slots:
    void addItem(const QString &text, const QJSValue &value = QJSValue()) override;
    void updatePortList();
    void scanFinished();
    void deviceDiscovered(const QBluetoothDeviceInfo &info);

private:
    QString m_filter;
    QRegularExpression m_expression;
    QPointer<ZvBleDiscovery> m_agent;
};

class ZvScriptSpinBox : public ZvScriptWidget
{
    Q_OBJECT
    Q_PROPERTY(QJSValue value READ value WRITE setValue)
    Q_PROPERTY(QJSValue suffix READ suffix WRITE setSuffix)
    Q_PROPERTY(int step READ step WRITE setStep)
    Q_PROPERTY(QJSValue onchange READ onChange WRITE setOnChange)
    Q_PROPERTY(QJSValue onChange READ onChange WRITE setOnChange)
public:
    ZvScriptSpinBox(ZvScriptUI *panel, int minimum, int maximum);
    ~ZvScriptSpinBox() override;
    QWidget *getQWidget() const override;
    QJSValue value() const;
    QJSValue suffix() const;
    void setSuffix(const QJSValue &suffix);
    int step() const;
    void setStep(int step);
    QJSValue onChange() const { return m_onChange; }
    void setOnChange(const QJSValue &function);

signals:
    void changed();

public slots:
    void setValue(const QJSValue &value);

private:
    QPointer<QSpinBox> m_spin;
    QJSValue m_onChange;
};

class ZvScriptDoubleSpinBox : public ZvScriptWidget
{
    Q_OBJECT
    Q_PROPERTY(QJSValue value READ value WRITE setValue)
    Q_PROPERTY(QJSValue suffix READ suffix WRITE setSuffix)
    Q_PROPERTY(QJSValue onchange READ onChange WRITE setOnChange)
    Q_PROPERTY(QJSValue onChange READ onChange WRITE setOnChange)
public:
    ZvScriptDoubleSpinBox(ZvScriptUI *panel, double minimum, double maximum, int precision);
    ~ZvScriptDoubleSpinBox() override;
    QWidget *getQWidget() const override;
    QJSValue value() const;
    QJSValue suffix() const;
    void setSuffix(const QJSValue &suffix);
    QJSValue onChange() const { return m_onChange; }
    void setOnChange(const QJSValue &function);

signals:
    void changed();

public slots:
    void setValue(const QJSValue &value);

private:
    QPointer<QDoubleSpinBox> m_spin;
    QJSValue m_onChange;
};

// A QML view of a file in the turntable script folder, sharing the script's engine.
class ZvScriptQuickWidget : public ZvScriptWidget
{
    Q_OBJECT
public:
    ZvScriptQuickWidget(ZvScriptUI *panel, const QString &path, QWidget *container);
    ~ZvScriptQuickWidget() override;
    QWidget *getQWidget() const override;

private:
    QPointer<QQuickWidget> m_view;
};
