#pragma once

#include "camera/zvcameraproperty.h"

class ZvQtCameraControl;

// The video format of a system camera: the index of one of its formats.
class ZvQtCameraPropertyFormat : public ZvCameraProperty
{
    Q_OBJECT
public:
    explicit ZvQtCameraPropertyFormat(ZvQtCameraControl *camera);

    QVariant value() override;
    QString valueAsStr(QVariant value) override;
    bool setValue(QVariant value) override;
    bool isReadOnly() override;

public slots:
    void changeIndex(int i) override;

private:
    ZvQtCameraControl *m_qtCamera;
};

// The exposure mode of a system camera, among the modes it supports.
class ZvQtCameraPropertyExposureMode : public ZvCameraProperty
{
    Q_OBJECT
public:
    explicit ZvQtCameraPropertyExposureMode(ZvQtCameraControl *camera);

    QVariant value() override;
    QString valueAsStr(QVariant value) override;
    bool setValue(QVariant value) override;
    bool isReadOnly() override;

    static QString modeText(const QVariant &value);
    // The modes the camera supports, learnt once the camera has been made.
    void setModes(const QList<int> &modes);

public slots:
    void changeIndex(int i) override;

private:
    ZvQtCameraControl *m_qtCamera;
};
