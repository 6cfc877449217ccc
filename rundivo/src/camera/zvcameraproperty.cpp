#include "camera/zvcameraproperty.h"

#include "camera/zvcameracontrol.h"

#include <algorithm>

bool enumListLessThan(const QVariant &a, const QVariant &b) { return a.toDouble() < b.toDouble(); }

bool enumListMoreThan(const QVariant &a, const QVariant &b) { return a.toDouble() > b.toDouble(); }

ZvCameraProperty::ZvCameraProperty(ZvCameraControl *camera)
    : QObject(nullptr)
    , m_camera(camera)
{
}

ZvCameraProperty::~ZvCameraProperty() = default;

bool ZvCameraProperty::setValue(QVariant) { return false; }

QVariant ZvCameraProperty::value() { return QVariant(0); }

int ZvCameraProperty::valueIndex()
{
    const QVariant current = value();
    for (int i = 0; i < m_values.size(); ++i)
        if (m_values.at(i) == current)
            return i;
    return -1;
}

QString ZvCameraProperty::strValue() { return valueAsStr(value()); }

QString ZvCameraProperty::valueAsStr(QVariant value) { return value.toString(); }

double ZvCameraProperty::valueAsFloat(QVariant value) { return value.toDouble(); }

QIcon ZvCameraProperty::getIcon(QVariant) { return QIcon(); }

bool ZvCameraProperty::isValid(QVariant) { return true; }

void ZvCameraProperty::update() {}

bool ZvCameraProperty::isReadOnly() { return m_readOnly; }

bool ZvCameraProperty::sorted() { return false; }

bool ZvCameraProperty::sortDecending() { return false; }

void ZvCameraProperty::sortEnum(QList<QVariant> &list)
{
    if (!sorted())
        return;
    std::sort(list.begin(), list.end(), sortDecending() ? enumListMoreThan : enumListLessThan);
}

void ZvCameraProperty::setRange(const QVariant &minimum, const QVariant &maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void ZvCameraProperty::changeIndex(int) {}

bool ZvCameraProperty::checkChanges()
{
    const QVariant current = value();
    if (current == m_lastValue)
        return false;
    m_lastValue = current;
    emit changedValue(current);
    emit changedText(valueAsStr(current));
    const int index = int(m_values.indexOf(current));
    if (index < 0)
        return false;
    emit changedIndex(index);
    return true;
}

bool ZvCameraProperty::cameraUpdating() const { return m_camera && m_camera->isUpdating(); }

void ZvCameraProperty::setCameraUpdating(bool updating)
{
    if (m_camera)
        m_camera->setUpdating(updating);
}
