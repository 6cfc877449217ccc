/*
 * Wraps Qt widgets so that a device script can read, change and listen to them through properties.
 * A wrapper is a QObject child of its panel and holds its Qt widget by guarded pointer, because
 * the widget can be deleted first; reads that ask the widget then give false, 0, -1 or an empty
 * value. A Qt signal takes two separate routes: to the wrapper's own signal, and through
 * assignCallback() to runCallback(), which calls the script function through the panel's host. Two
 * combo boxes fill themselves, one from the port lists and one from Bluetooth discovery.
 */
#include "capture/widgets/zvscriptwidgets.h"

#include "capture/widgets/zvscriptui.h"
#include "capture/zvbluetoothtransport.h"
#include "capture/zvscriptlog.h"
#include "capture/zvserialscriptport.h"
#include "capture/zvturntablecontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QJSEngine>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQmlEngine>
#include <QQuickWidget>
#include <QSpinBox>
#include <QTimer>

namespace {

// Gives null when the panel is gone or has no host, so callers must test the result before
// converting values.
QJSEngine *engineOf(const QPointer<ZvScriptUI> &panel)
{
    return panel && panel->host() ? panel->host()->scriptEngine() : nullptr;
}

} // namespace

// The panel is the QObject parent and destroys this wrapper with itself, while m_panel is a
// guarded pointer that reads null once the panel has gone.
ZvScriptWidget::ZvScriptWidget(ZvScriptUI *panel)
    : QObject(panel)
    , m_panel(panel)
{
}

bool ZvScriptWidget::enabled() const { return getQWidget() && getQWidget()->isEnabled(); }

void ZvScriptWidget::setEnabled(bool enabled)
{
    if (getQWidget())
        getQWidget()->setEnabled(enabled);
}

// Qt reports a widget as visible only while its ancestors are shown too, so this can be false
// right after setVisible(true) on a hidden panel.
bool ZvScriptWidget::visible() const { return getQWidget() && getQWidget()->isVisible(); }

void ZvScriptWidget::setVisible(bool visible)
{
    if (getQWidget())
        getQWidget()->setVisible(visible);
}

// A value that is not a function is skipped, so a script that assigns null switches its handler
// off although the connection stays.
void ZvScriptWidget::runCallback(const QJSValue &callback)
{
    if (!m_panel || !m_panel->host() || !callback.isCallable())
        return;
    ZvTurntableControl *host = m_panel->host();
    // The script may destroy the host while it runs, so an exception is handed over only if the
    // host still exists. After the call only locals are used, because this widget could have gone
    // as well.
    QPointer<ZvTurntableControl> guard(host);
    const QJSValue result = host->callScript(callback);
    if (guard)
        guard->handleExceptions(result);
}

// --- label ---

ZvScriptLabel::ZvScriptLabel(ZvScriptUI *panel, const QString &text)
    : ZvScriptWidget(panel)
    , m_label(new QLabel)
{
    setText(text);
}

// If Qt has already deleted the label, the pointer is null and the delete does nothing; otherwise
// the delete also takes the label out of its parent widget. The other destructors here work the
// same way.
ZvScriptLabel::~ZvScriptLabel() { delete m_label.data(); }

QWidget *ZvScriptLabel::getQWidget() const { return m_label; }

// The text is kept beside the label, so text() still answers after the Qt label has been deleted.
void ZvScriptLabel::setText(const QString &text)
{
    m_text = text;
    if (m_label)
        m_label->setText(text);
}

// --- button ---

ZvScriptButton::ZvScriptButton(ZvScriptUI *panel, const QString &text)
    : ZvScriptWidget(panel)
    , m_button(new QPushButton)
{
    setText(text);
    connect(m_button, &QPushButton::clicked, this, &ZvScriptButton::doClick);
}

ZvScriptButton::~ZvScriptButton() { delete m_button.data(); }

QWidget *ZvScriptButton::getQWidget() const { return m_button; }

void ZvScriptButton::setText(const QString &text)
{
    m_text = text;
    if (m_button)
        m_button->setText(text);
}

bool ZvScriptButton::checkable() const { return m_button && m_button->isCheckable(); }

void ZvScriptButton::setCheckable(bool checkable)
{
    if (m_button)
        m_button->setCheckable(checkable);
}

bool ZvScriptButton::checked() const { return m_button && m_button->isChecked(); }

// Qt ignores this while the button is not checkable, so checkable has to be set first. The change
// does not emit clicked(), so no onClick callback runs.
void ZvScriptButton::setChecked(bool checked)
{
    if (m_button)
        m_button->setChecked(checked);
}

bool ZvScriptButton::down() const { return m_button && m_button->isDown(); }

// Changes the pressed state without emitting pressed() or released(), so the mouse callbacks stay
// silent.
void ZvScriptButton::setDown(bool down)
{
    if (m_button)
        m_button->setDown(down);
}

// The connection reads m_onClick when the click comes. Assigning f and then g leaves two
// connections that both find g, so one click runs g twice.
void ZvScriptButton::setOnClick(const QJSValue &function)
{
    if (m_button)
        assignCallback(&m_onClick, function, m_button.data(), &QPushButton::clicked);
}

void ZvScriptButton::setOnMouseDown(const QJSValue &function)
{
    if (m_button)
        assignCallback(&m_onMouseDown, function, m_button.data(), &QPushButton::pressed);
}

void ZvScriptButton::setOnMouseUp(const QJSValue &function)
{
    if (m_button)
        assignCallback(&m_onMouseUp, function, m_button.data(), &QPushButton::released);
}

// Called directly, this emits the wrapper's signal alone: the onClick callback is connected to the
// Qt button, not to clicked().
void ZvScriptButton::doClick() { emit clicked(); }

// --- check box ---

ZvScriptCheckBox::ZvScriptCheckBox(ZvScriptUI *panel, const QString &text)
    : ZvScriptWidget(panel)
    , m_box(new QCheckBox)
{
    setText(text);
    connect(m_box, &QCheckBox::stateChanged, this, &ZvScriptCheckBox::doChange);
}

ZvScriptCheckBox::~ZvScriptCheckBox() { delete m_box.data(); }

QWidget *ZvScriptCheckBox::getQWidget() const { return m_box; }

void ZvScriptCheckBox::setText(const QString &text)
{
    m_text = text;
    if (m_box)
        m_box->setText(text);
}

QJSValue ZvScriptCheckBox::checked() const { return QJSValue(m_box && m_box->isChecked()); }

// By script truth rules 0, null and an empty string clear the box, while the string "0" checks it.
void ZvScriptCheckBox::setChecked(const QJSValue &checked)
{
    if (m_box)
        m_box->setChecked(checked.toBool());
}

// stateChanged also fires when an assignment from the script changes the box, so the callback can
// run inside setChecked().
void ZvScriptCheckBox::setOnChange(const QJSValue &function)
{
    if (m_box)
        assignCallback(&m_onChange, function, m_box.data(), &QCheckBox::stateChanged);
}

void ZvScriptCheckBox::doChange() { emit changed(); }

// --- line edit ---

ZvScriptLineEdit::ZvScriptLineEdit(ZvScriptUI *panel, const QString &text)
    : ZvScriptWidget(panel)
    , m_edit(new QLineEdit)
{
    // The initial text is set before the connection is made, so it does not count as a change.
    m_edit->setText(text);
    connect(m_edit, &QLineEdit::textChanged, this, &ZvScriptLineEdit::doChange);
}

ZvScriptLineEdit::~ZvScriptLineEdit() { delete m_edit.data(); }

QWidget *ZvScriptLineEdit::getQWidget() const { return m_edit; }

QString ZvScriptLineEdit::text() const { return m_edit ? m_edit->text() : QString(); }

void ZvScriptLineEdit::setText(const QString &text)
{
    if (m_edit)
        m_edit->setText(text);
}

// textChanged fires for text set by the script as well as for typing, but not when the new text
// equals the old.
void ZvScriptLineEdit::setOnChange(const QJSValue &function)
{
    if (m_edit)
        assignCallback(&m_onChange, function, m_edit.data(), &QLineEdit::textChanged);
}

void ZvScriptLineEdit::doChange() { emit changed(); }

// --- combo boxes ---

ZvScriptComboBox::ZvScriptComboBox(ZvScriptUI *panel)
    : ZvScriptWidget(panel)
    , m_combo(new QComboBox)
{
    // This fires for changes made by the script too, and when the first item enters an empty box,
    // because Qt then selects index 0 itself.
    connect(m_combo, &QComboBox::currentIndexChanged, this, &ZvScriptComboBox::changed);
}

ZvScriptComboBox::~ZvScriptComboBox() { delete m_combo.data(); }

QWidget *ZvScriptComboBox::getQWidget() const { return m_combo; }

QComboBox *ZvScriptComboBox::comboBox() const { return m_combo; }

QJSValue ZvScriptComboBox::currentValue() const
{
    // Items hold QVariants, so the engine is needed to turn the data back into a script value;
    // without an engine the result is undefined.
    QJSEngine *engine = engineOf(m_panel);
    if (!m_combo || m_combo->currentIndex() < 0 || !engine)
        return QJSValue();
    return engine->toScriptValue(m_combo->currentData());
}

void ZvScriptComboBox::setOnChange(const QJSValue &function)
{
    if (m_combo)
        assignCallback(&m_onChange, function, m_combo.data(), &QComboBox::currentIndexChanged);
}

// Only the shown text is translated; the value is stored as given.
void ZvScriptComboBox::addItem(const QString &text, const QJSValue &value)
{
    appendItem(ZvScriptUI::translated(text), value);
}

void ZvScriptComboBox::appendItem(const QString &text, const QJSValue &value)
{
    if (m_combo)
        m_combo->addItem(text, value.toVariant());
}

void ZvScriptComboBox::setCurrentValue(const QJSValue &value)
{
    QJSEngine *engine = engineOf(m_panel);
    if (!m_combo || !engine)
        return;
    // Strict equality means that the number 1 does not select an item whose value is "1". With the
    // values 10, 20, 10 a search for 10 stops at index 2.
    for (int i = m_combo->count() - 1; i >= 0; --i) {
        if (engine->toScriptValue(m_combo->itemData(i)).strictlyEquals(value)) {
            m_combo->setCurrentIndex(i);
            return;
        }
    }
}

int ZvScriptComboBox::currentIndex() const { return m_combo ? m_combo->currentIndex() : -1; }

int ZvScriptComboBox::count() const { return m_combo ? m_combo->count() : 0; }

// An index outside the list, such as -1, leaves no item selected.
void ZvScriptComboBox::setCurrentIndex(int index)
{
    if (m_combo)
        m_combo->setCurrentIndex(index);
}

ZvScriptPortComboBox::ZvScriptPortComboBox(ZvScriptUI *panel)
    : ZvScriptComboBox(panel)
{
    updatePortList();
}

// updatePortList() adds to the Qt box directly and so is not affected by this empty override.
void ZvScriptPortComboBox::addItem(const QString &, const QJSValue &) {}

void ZvScriptPortComboBox::updatePortList()
{
    QComboBox *combo = comboBox();
    if (!combo)
        return;
    // Clearing the box loses the selection, so the port name is remembered first; it is empty when
    // nothing was selected.
    const QString current = combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
    combo->clear();
    const QStringList names = ZvSerialScriptPort::systemPortNames() + ZvSerialScriptPort::extraPortNames();
    for (const QString &name : names) {
        qCDebug(zvScriptLog) << name;
        combo->addItem(name, name);
        // With COM3 chosen before and COM1 and COM3 listed now, Qt selects COM1 on the first
        // insertion and this moves the selection to COM3. If COM3 is missing, COM1 stays current
        // until the check after the loop clears it.
        if (name == current)
            combo->setCurrentIndex(combo->count() - 1);
    }
    // No port is taken for the user: the first one listed may belong to another device.
    if (combo->currentData().toString() != current || current.isEmpty())
        combo->setCurrentIndex(-1);
}

// m_expression is built from m_filter and relies on m_filter being declared first in the class. An
// empty filter becomes a pattern that matches any name.
ZvScriptBluetoothComboBox::ZvScriptBluetoothComboBox(ZvScriptUI *panel, const QString &filter)
    : ZvScriptComboBox(panel)
    , m_filter(filter.isEmpty() ? QStringLiteral(".*") : filter)
    , m_expression(m_filter)
{
    // With this object as the timer's context, the call is dropped if the box is destroyed before
    // the time is up.
    QTimer::singleShot(1000, this, &ZvScriptBluetoothComboBox::updatePortList);
}

// Skips the translation done by the base class.
void ZvScriptBluetoothComboBox::addItem(const QString &text, const QJSValue &value) { appendItem(text, value); }

void ZvScriptBluetoothComboBox::updatePortList()
{
    if (!comboBox())
        return;
    // The box is not cleared for a new discovery: devices found earlier stay listed, and
    // deviceDiscovered() keeps them from being added twice.
    m_agent = ZvBleTransport::current()->createDiscovery(this);
    m_agent->setLowEnergyDiscoveryTimeout(600000);
    connect(m_agent, &ZvBleDiscovery::deviceDiscovered, this, &ZvScriptBluetoothComboBox::deviceDiscovered);
    connect(m_agent, &ZvBleDiscovery::finished, this, &ZvScriptBluetoothComboBox::scanFinished);
    connect(m_agent, &ZvBleDiscovery::canceled, this, &ZvScriptBluetoothComboBox::scanFinished);
    m_agent->start();
}

void ZvScriptBluetoothComboBox::scanFinished() { qCDebug(zvScriptLog) << "scan finished"; }

void ZvScriptBluetoothComboBox::deviceDiscovered(const QBluetoothDeviceInfo &info)
{
    const QString identifier = zvBluetoothIdentifier(info);
    QStringList serviceUuids;
    const QList<QBluetoothUuid> uuids = info.serviceUuids();
    for (const QBluetoothUuid &uuid : uuids)
        serviceUuids << uuid.toString();
    qCDebug(zvScriptLog).noquote() << "Discovered: " + info.address().toString() << info.name()
                                   << info.deviceUuid().toString() << serviceUuids;
    // Stored ahead of the filter, so ZvBluetoothScriptPort::open() can also find devices that this
    // box does not list.
    zvBluetoothDevices << info;
    QComboBox *combo = comboBox();
    // The pattern may match anywhere in the name: "Table" accepts "MyTable2". An invalid pattern
    // matches nothing, and a device whose identifier is already an item is not added again.
    if (!combo || !m_expression.match(info.name()).hasMatch() || combo->findData(identifier) >= 0)
        return;
    // The name is what the user sees; the identifier is the value, in the form that the port's
    // open() compares with its port name.
    appendItem(info.name(), QJSValue(identifier));
}

// --- spin boxes ---

ZvScriptSpinBox::ZvScriptSpinBox(ZvScriptUI *panel, int minimum, int maximum)
    : ZvScriptWidget(panel)
    , m_spin(new QSpinBox)
{
    // A range such as 5 to 10 moves the initial 0 to 5. Setting it before connecting keeps that
    // move from emitting changed().
    m_spin->setRange(minimum, maximum);
    connect(m_spin, &QSpinBox::valueChanged, this, &ZvScriptSpinBox::changed);
}

ZvScriptSpinBox::~ZvScriptSpinBox() { delete m_spin.data(); }

QWidget *ZvScriptSpinBox::getQWidget() const { return m_spin; }

QJSValue ZvScriptSpinBox::value() const { return QJSValue(m_spin ? m_spin->value() : 0); }

// Conversion drops the fraction and Qt then limits the result to the range: 7.9 gives 7, and 500
// in a range of 0 to 100 gives 100.
void ZvScriptSpinBox::setValue(const QJSValue &value)
{
    if (m_spin)
        m_spin->setValue(value.toInt());
}

QJSValue ZvScriptSpinBox::suffix() const { return QJSValue(m_spin ? m_spin->suffix() : QString()); }

void ZvScriptSpinBox::setSuffix(const QJSValue &suffix)
{
    if (m_spin)
        m_spin->setSuffix(suffix.toString());
}

int ZvScriptSpinBox::step() const { return m_spin ? m_spin->singleStep() : 0; }

void ZvScriptSpinBox::setStep(int step)
{
    if (m_spin)
        m_spin->setSingleStep(step);
}

void ZvScriptSpinBox::setOnChange(const QJSValue &function)
{
    if (m_spin)
        assignCallback(&m_onChange, function, m_spin.data(), &QSpinBox::valueChanged);
}

ZvScriptDoubleSpinBox::ZvScriptDoubleSpinBox(ZvScriptUI *panel, double minimum, double maximum, int precision)
    : ZvScriptWidget(panel)
    , m_spin(new QDoubleSpinBox)
{
    // Qt rounds the range ends to the number of decimals: with a precision of 1, a minimum of 0.26
    // becomes 0.3.
    m_spin->setDecimals(precision);
    m_spin->setRange(minimum, maximum);
    connect(m_spin, &QDoubleSpinBox::valueChanged, this, &ZvScriptDoubleSpinBox::changed);
}

ZvScriptDoubleSpinBox::~ZvScriptDoubleSpinBox() { delete m_spin.data(); }

QWidget *ZvScriptDoubleSpinBox::getQWidget() const { return m_spin; }

QJSValue ZvScriptDoubleSpinBox::value() const { return QJSValue(m_spin ? m_spin->value() : 0.0); }

// The number is rounded to the box's decimals, so with two of them 1.236 reads back as 1.24.
void ZvScriptDoubleSpinBox::setValue(const QJSValue &value)
{
    if (m_spin)
        m_spin->setValue(value.toNumber());
}

QJSValue ZvScriptDoubleSpinBox::suffix() const { return QJSValue(m_spin ? m_spin->suffix() : QString()); }

void ZvScriptDoubleSpinBox::setSuffix(const QJSValue &suffix)
{
    if (m_spin)
        m_spin->setSuffix(suffix.toString());
}

void ZvScriptDoubleSpinBox::setOnChange(const QJSValue &function)
{
    if (m_spin)
        assignCallback(&m_onChange, function, m_spin.data(), &QDoubleSpinBox::valueChanged);
}

// --- QML view ---

ZvScriptQuickWidget::ZvScriptQuickWidget(ZvScriptUI *panel, const QString &path, QWidget *container)
    : ZvScriptWidget(panel)
{
    // The cast gives null both for a missing engine and for one that is not a QQmlEngine; the view
    // then creates an engine of its own.
    auto *engine = qobject_cast<QQmlEngine *>(engineOf(m_panel));
    m_view = engine ? new QQuickWidget(engine, container) : new QQuickWidget(container);
    m_view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_view->setSource(QUrl::fromLocalFile(path));
    // A failed load is only logged: the wrapper keeps the view, so getQWidget() still has a widget
    // to give.
    if (m_view->status() == QQuickWidget::Error)
        qCDebug(zvScriptLog) << "Script view not loaded:" << path << m_view->errors();
}

ZvScriptQuickWidget::~ZvScriptQuickWidget() { delete m_view.data(); }

QWidget *ZvScriptQuickWidget::getQWidget() const { return m_view; }
