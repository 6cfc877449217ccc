#pragma once

#include "camera/ptp/zvptpcameracontrol.h"
#include "camera/zvcameraproperty.h"

#include <QPointer>
#include <QVariant>

// One device property of a PTP camera. It reads its description and value on its own with
// asynchronous commands and writes the value the user picks.
class ZvPtpCameraProperty : public ZvCameraProperty
{
    Q_OBJECT
public:
    ZvPtpCameraProperty(ZvPtpCameraControl *camera, quint16 code);
    ~ZvPtpCameraProperty() override;

    bool setValue(QVariant v) override;
    QVariant value() override;

    void updateEnumFromReply(QByteArray data);
    void setInternalValue(QVariant v);
    QVariant readValue();

    quint16 propertyCode() const { return m_code; }
    quint16 dataType() const { return m_dataType; }
    quint8 formFlag() const { return m_formFlag; }
    QVariant step() const { return m_step; }

public slots:
    void changeIndex(int ind) override;
    void update() override;
    virtual void updateValue();

protected:
    QPointer<ZvPtpCameraControl> m_ptpCamera;
    quint16 m_code;
    quint16 m_dataType = 0;
    quint8 m_formFlag = 0;
    QVariant m_factoryDefault;
    QVariant m_describedValue;
    QVariant m_step;
    QVariant m_currentValue;
};

class ZvPtpPropertyCommand : public ZvPtpCommand
{
    Q_OBJECT
public:
    ZvPtpPropertyCommand(ZvPtpCameraControl *camera, ZvPtpCameraProperty *property);
    ~ZvPtpPropertyCommand() override;
    void replyReady() override;

    QPointer<ZvPtpCameraProperty> property;
    QVariant value;
};

class ZvPtpCameraPropertyBattery : public ZvPtpCameraProperty
{
    Q_OBJECT
public:
    using ZvPtpCameraProperty::ZvPtpCameraProperty;
    QString valueAsStr(QVariant v) override;
};

class ZvPtpCameraPropertyAperature : public ZvPtpCameraProperty
{
    Q_OBJECT
public:
    using ZvPtpCameraProperty::ZvPtpCameraProperty;
    QString valueAsStr(QVariant v) override;
    bool sorted() override { return true; }
};

class ZvPtpCameraPropertyShutter : public ZvPtpCameraProperty
{
    Q_OBJECT
public:
    using ZvPtpCameraProperty::ZvPtpCameraProperty;
    QString valueAsStr(QVariant v) override;
    bool sorted() override { return true; }
};

class ZvPtpCameraPropertyProgramMode : public ZvPtpCameraProperty
{
    Q_OBJECT
public:
    using ZvPtpCameraProperty::ZvPtpCameraProperty;
    QString valueAsStr(QVariant v) override;
    QIcon getIcon(QVariant v) override;
};

class ZvPtpCameraPropertyWhiteBalance : public ZvPtpCameraProperty
{
    Q_OBJECT
public:
    using ZvPtpCameraProperty::ZvPtpCameraProperty;
    QString valueAsStr(QVariant v) override;
    QIcon getIcon(QVariant v) override;
};

class ZvPtpCameraPropertyFocalLength : public ZvPtpCameraProperty
{
    Q_OBJECT
public:
    using ZvPtpCameraProperty::ZvPtpCameraProperty;
    QString valueAsStr(QVariant v) override;
};

class ZvPtpCameraPropertyExposureIndicate : public ZvPtpCameraProperty
{
    Q_OBJECT
public:
    using ZvPtpCameraProperty::ZvPtpCameraProperty;
    QString valueAsStr(QVariant v) override;
    double valueAsFloat(QVariant v) override;
};

class ZvPtpCameraPropertyCompression : public ZvPtpCameraProperty
{
    Q_OBJECT
public:
    using ZvPtpCameraProperty::ZvPtpCameraProperty;
    QString valueAsStr(QVariant v) override;
};
