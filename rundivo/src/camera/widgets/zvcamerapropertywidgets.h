#pragma once

#include "camera/zvcameracontrol.h"
#include "camera/zvcameraproperty.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

// One camera setting in one row: its text, and in an editable row a combo box that chooses its
// value. Everything goes through the bound setting, never to the camera directly. The row holds
// setting and camera by guarded pointers: a setting that goes away leaves the no-setting state.
class ZvCameraPropertyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZvCameraPropertyWidget(bool editable, QWidget *parent = nullptr);
    ~ZvCameraPropertyWidget() override;

    // Binds the row to a setting (may be null) of a camera; a new binding replaces the former.
    void connectCameraProperty(ZvCameraProperty *property, ZvCameraControl *camera);

    QLabel *label() const { return m_label; }
    QComboBox *comboBox() const { return m_combo; }
    ZvCameraProperty *cameraProperty() const { return m_property; }
    ZvCameraControl *camera() const { return m_camera; }

public slots:
    virtual void setupWidget();
    virtual void updateWidget(QVariant value);

protected:
    // The label's text when no writable setting is shown.
    QString noSettingText() const;
    void bindBase();
    // Drops every connection of the binding; a subclass with connections of its own adds them.
    virtual void releaseBinding();
    static void dropConnections(QList<QMetaObject::Connection> &connections);

    bool m_editable;
    QHBoxLayout *m_layout = nullptr;
    QLabel *m_label = nullptr;
    QComboBox *m_combo = nullptr;
    QPointer<ZvCameraProperty> m_property;
    QPointer<ZvCameraControl> m_camera;
    QString m_noPropertyText;
    QList<QMetaObject::Connection> m_connections;
};

class ZvCameraPropertyWidgetBattery : public ZvCameraPropertyWidget
{
    Q_OBJECT
public:
    explicit ZvCameraPropertyWidgetBattery(QWidget *parent = nullptr);
    QLabel *iconLabel() const { return m_icon; }
    // The picture of level 0 to 4.
    QPixmap levelPixmap(int level) const { return m_pixmaps.value(level); }

public slots:
    void setupWidget() override;
    void updateWidget(QVariant value) override;

private:
    QLabel *m_icon = nullptr;
    QList<QPixmap> m_pixmaps;
};

class ZvCameraPropertyWidgetFocalLength : public ZvCameraPropertyWidget
{
    Q_OBJECT
public:
    explicit ZvCameraPropertyWidgetFocalLength(QWidget *parent = nullptr);
    QLabel *iconLabel() const { return m_icon; }

public slots:
    void setupWidget() override;

private:
    QLabel *m_icon = nullptr;
};

// The exposure scale from -2 to +2 EV with a marker at the value; no marker before a value.
class ZvExposureIndicatorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZvExposureIndicatorWidget(QWidget *parent = nullptr);
    void setValue(float value)
    {
        m_value = value;
        m_hasValue = true;
        update();
    }
    void clearValue()
    {
        m_hasValue = false;
        update();
    }
    float value() const { return m_value; }
    bool hasValue() const { return m_hasValue; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_value = 0;
    bool m_hasValue = false;
};

class ZvCameraPropertyWidgetExposureIndicator : public ZvCameraPropertyWidget
{
    Q_OBJECT
public:
    explicit ZvCameraPropertyWidgetExposureIndicator(QWidget *parent = nullptr);
    ZvExposureIndicatorWidget *indicator() const { return m_indicator; }
    QLabel *iconLabel() const { return m_icon; }

public slots:
    void setupWidget() override;
    void updateWidget(QVariant value) override;

private:
    ZvExposureIndicatorWidget *m_indicator = nullptr;
    QLabel *m_icon = nullptr;
};

class ZvCameraPropertyWidgetWB : public ZvCameraPropertyWidget
{
    Q_OBJECT
public:
    explicit ZvCameraPropertyWidgetWB(bool editable, QWidget *parent = nullptr);
};

class ZvCameraPropertyWidgetProgramMode : public ZvCameraPropertyWidget
{
    Q_OBJECT
public:
    explicit ZvCameraPropertyWidgetProgramMode(QWidget *parent = nullptr);
};

// A combo box whose value is dragged sideways over its text part: one entry per 5 pixels.
class ZvQuickAccessCombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit ZvQuickAccessCombobox(QWidget *parent = nullptr);
    void setInverted(bool inverted) { m_direction = inverted ? -1 : 1; }
    int arrowWidth() const { return m_arrowWidth; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_arrowWidth = 0;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_pressIndex = 0;
    int m_direction = 1;
};

// A quick-access row: arrow buttons around a drag-stepping combo box.
class ZvCameraPropertyWidgetQuickCombobox : public ZvCameraPropertyWidget
{
    Q_OBJECT
public:
    enum class Arrow { Left, LeftDisabled, Right, RightDisabled };

    explicit ZvCameraPropertyWidgetQuickCombobox(QWidget *parent = nullptr);
    void connectCameraProperty(ZvCameraProperty *property, ZvCameraControl *camera);
    void setInverted(bool inverted);

    ZvQuickAccessCombobox *quickComboBox() const { return m_quick; }
    QPushButton *leftButton() const { return m_leftButton; }
    QPushButton *rightButton() const { return m_rightButton; }
    QImage arrowImage(Arrow arrow) const { return m_images.value(int(arrow)); }
    QIcon arrowIcon(Arrow arrow) const { return m_icons.value(int(arrow)); }

public slots:
    void setupWidget() override;
    void leftPressed();
    void rightPressed();
    void updateButtons();
    // Moves by steps x direction when that stays inside the list.
    void changeIndex(int steps);

protected:
    void releaseBinding() override;

private:
    void stepTo(int index);

    ZvQuickAccessCombobox *m_quick = nullptr;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_rightButton = nullptr;
    QList<QImage> m_images;
    QList<QIcon> m_icons;
    int m_direction = 1;
    QList<QMetaObject::Connection> m_quickConnections;
};
