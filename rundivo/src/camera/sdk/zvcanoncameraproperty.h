#pragma once

#include "camera/zvcameraproperty.h"

class ZvCameraControlCanon;

// One setting of a camera of the maker's SDK, bound to one SDK property id. The allowed values
// come from the SDK's property description; values are the SDK's unsigned 32-bit codes.
class ZvCanonCameraProperty : public ZvCameraProperty
{
    Q_OBJECT
public:
    // Enters itself in the camera's settings; the camera owns it from then on.
    ZvCanonCameraProperty(ZvCameraControlCanon *camera, unsigned int propertyId);

    bool setValue(QVariant value) override;
    QVariant value() override;

    unsigned int propertyId() const { return m_propertyId; }

public slots:
    void update() override;
    void changeIndex(int index) override;

protected:
    ZvCameraControlCanon *m_canonCamera;
    unsigned int m_propertyId;
};

class ZvCanonCameraPropertyBattery : public ZvCanonCameraProperty
{
    Q_OBJECT
public:
    explicit ZvCanonCameraPropertyBattery(ZvCameraControlCanon *camera);
    QString valueAsStr(QVariant value) override;
};

class ZvCanonCameraPropertyAperature : public ZvCanonCameraProperty
{
    Q_OBJECT
public:
    explicit ZvCanonCameraPropertyAperature(ZvCameraControlCanon *camera);
    QString valueAsStr(QVariant value) override;
    bool sorted() override { return true; }
};

class ZvCanonCameraPropertyShutter : public ZvCanonCameraProperty
{
    Q_OBJECT
public:
    explicit ZvCanonCameraPropertyShutter(ZvCameraControlCanon *camera);
    bool setValue(QVariant value) override;
    QString valueAsStr(QVariant value) override;
    bool sorted() override { return true; }
    bool sortDecending() override { return true; }
};

class ZvCanonCameraPropertyIso : public ZvCanonCameraProperty
{
    Q_OBJECT
public:
    explicit ZvCanonCameraPropertyIso(ZvCameraControlCanon *camera);
    QString valueAsStr(QVariant value) override;
};

class ZvCanonCameraPropertyProgramMode : public ZvCanonCameraProperty
{
    Q_OBJECT
public:
    explicit ZvCanonCameraPropertyProgramMode(ZvCameraControlCanon *camera);
    QString valueAsStr(QVariant value) override;
    QIcon getIcon(QVariant value) override;
};

class ZvCanonCameraPropertyWB : public ZvCanonCameraProperty
{
    Q_OBJECT
public:
    explicit ZvCanonCameraPropertyWB(ZvCameraControlCanon *camera);
    QString valueAsStr(QVariant value) override;
    QIcon getIcon(QVariant value) override;
};

class ZvCanonCameraPropertyImageFormat : public ZvCanonCameraProperty
{
    Q_OBJECT
public:
    explicit ZvCanonCameraPropertyImageFormat(ZvCameraControlCanon *camera);
    QString valueAsStr(QVariant value) override;
};
