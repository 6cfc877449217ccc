#pragma once

#include "config/zvvariablevocabulary.h"
#include "project/model/zvundoproperties.h"
#include "skin/resources/skinvariable.h"

#include <QMap>
#include <QToolButton>
#include <QWeakPointer>

class QMenu;

// Starts a new custom property: a click opens the add dialog (through the host), the menu
// also offers the variables of the project's output skins as ready-made properties.
class ZvAddCustomPropButton : public QToolButton
{
    Q_OBJECT
public:
    ZvAddCustomPropButton(ZvObjectProjectSPtr project, SkinVariablePropertyType kind, QWidget *parent = nullptr);

    QMenu *menu() const { return m_menu; }
    // Skins read from disk by every button so far; each file version is read once.
    static int skinLoadCount();
    static void clearSkinCache();

signals:
    void propertyFromSkinVariable(QString varName, SkinVariableType varType, QString description,
                                  SkinVariablePropertyType propType, QString defaultValue);

public slots:
    void populateMenu();
    void skinVariableSelected();
    void emitClicked();

private:
    QWeakPointer<ZvObjectProject> m_project;
    QMenu *m_menu = nullptr;
    SkinVariablePropertyType m_kind;
    QMap<QString, SkinVariable> m_variables; // behind the entries of the skin-variable submenu
};
