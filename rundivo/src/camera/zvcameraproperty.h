#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class ZvCameraControl;

bool enumListLessThan(const QVariant &a, const QVariant &b);
bool enumListMoreThan(const QVariant &a, const QVariant &b);

// One setting of one camera: its current value, the allowed values in display order with
// their texts, a read-only state and the limits of a range. The camera owns it.
class ZvCameraProperty : public QObject
{
    Q_OBJECT
public:
    explicit ZvCameraProperty(ZvCameraControl *camera);
    ~ZvCameraProperty() override;

    virtual bool setValue(QVariant value);
    virtual QVariant value();
    virtual int valueIndex();
    virtual QString strValue();
    virtual QString valueAsStr(QVariant value);
    virtual double valueAsFloat(QVariant value);
    virtual QIcon getIcon(QVariant value);
    virtual bool isValid(QVariant value);
    virtual void update();
    virtual bool isReadOnly();
    virtual bool sorted();
    virtual bool sortDecending();

    // Fills a combo box (texts only, the values as item data) and selects the current value.
    // The camera's updating flag is held while it fills, so the box's index changes are not
    // written back; its former state is restored afterwards. A template, so the settings
    // themselves build without widgets.
    template <class ComboBox> void setupCombobox(ComboBox *box);
    // Range 0 .. values - 1; the current value's position when it is in the list.
    template <class Slider> void setupSlider(Slider *slider);

    void sortEnum(QList<QVariant> &list);

    ZvCameraControl *camera() const { return m_camera; }
    QList<QVariant> values() const { return m_values; }
    void setValues(const QList<QVariant> &values) { m_values = values; }
    QVariant minimum() const { return m_minimum; }
    QVariant maximum() const { return m_maximum; }
    void setRange(const QVariant &minimum, const QVariant &maximum);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Set while the value changes from the camera's side.
    bool internalUpdate() const { return m_internalUpdate; }
    void setInternalUpdate(bool internalUpdate) { m_internalUpdate = internalUpdate; }
    QVariant lastValue() const { return m_lastValue; }

signals:
    void changedIndex(int ind);
    void changedText(QString text);
    void changedValue(QVariant v);
    void changedEnum();

public slots:
    virtual void changeIndex(int ind);
    virtual bool checkChanges();

protected:
    // The camera's updating flag, or false once the camera is gone.
    bool cameraUpdating() const;
    void setCameraUpdating(bool updating);

    bool m_readOnly = true;
    bool m_internalUpdate = false;
    QPointer<ZvCameraControl> m_camera;
    QVariant m_lastValue;
    QList<QVariant> m_values;
    QVariant m_minimum;
    QVariant m_maximum;
};

template <class ComboBox> void ZvCameraProperty::setupCombobox(ComboBox *box)
{
    const bool wasUpdating = cameraUpdating();
    setCameraUpdating(true);
    box->setUpdatesEnabled(false);
    box->clear();
    for (const QVariant &v : std::as_const(m_values))
        box->addItem(valueAsStr(v), v);
    const int current = valueIndex();
    if (current >= 0)
        box->setCurrentIndex(current);
    box->setUpdatesEnabled(true);
    setCameraUpdating(wasUpdating);
}

template <class Slider> void ZvCameraProperty::setupSlider(Slider *slider)
{
    slider->setMinimum(0);
    slider->setMaximum(int(m_values.size()) - 1);
    const int current = valueIndex();
    if (current >= 0)
        slider->setValue(current);
}
