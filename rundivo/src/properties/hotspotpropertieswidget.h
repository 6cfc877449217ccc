#pragma once

#include "config/zvvariablevocabulary.h"
#include "docks/zvobjectwidget.h"
#include "project/elements/zvobjectelementhotspot.h"

#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class ZvAddCustomPropButton;
class ZvCommonHsPropsWidget;
class ZvCustomPropsWidgets;

// The panel of the project's active hotspot: its link fields, where it is reused, and its
// custom-property values. An edit is written into the hotspot at once and leaves as one
// "Modify Hotspot" step carrying the code of the field that changed.
class HotspotPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    HotspotPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~HotspotPropertiesWidget() override;

    void setActiveHotspotElement(QSharedPointer<ZvObjectElementHotspot> hotspot);

    QSharedPointer<ZvObjectElementHotspot> activeHotspot;
    QGridLayout *gridLayout = nullptr;
    std::unique_ptr<ZvCommonHsPropsWidget> linkEditor;
    QLabel *reuseLabel = nullptr;
    QCheckBox *reuseColumnBox = nullptr;
    QCheckBox *reuseRowBox = nullptr;
    QCheckBox *reuseStateBox = nullptr;
    QLabel *customPropertiesLabel = nullptr;
    ZvAddCustomPropButton *addButton = nullptr;
    std::unique_ptr<ZvCustomPropsWidgets> editorSet;
    bool updating = false;

public slots:
    void updateValues();
    void slotPropertyEdited();
    void receiveTitleFromVideo(QString id, QString title);
    void slotAddCustomProperty();
    void slotCustomPropertyCreated(QString name, SkinVariableType type, QString description,
                                   SkinVariablePropertyType propertyType, QString defaultValue);
    void slotCustomPropertyDescriptionEdited(QString name, QString description, QString defaultValue);
    void slotCustomPropertyDefaultValueEdited(QString name, QString description, QString defaultValue);
    void slotCustomPropertyDeleted(QString name);
    void slotCustomPropertyValueEdited(QString name, QString value);

private:
    // The code of the field that differs between the hotspot and its state before the edit.
    ObjectElementProperty changedProperty(const ZvObjectElementHotspot &before, const ZvObjectElement *full) const;
};
