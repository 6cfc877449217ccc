#pragma once

#include "config/zvvariablevocabulary.h"
#include "project/model/zvundoproperties.h"
#include "skin/resources/skinvariable.h"

#include <QMap>
#include <QPointer>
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
    ~ZvAddCustomPropButton() override;

    QMenu *menu() const { return m_menu; }
    // Skins read from disk by every button so far; each file version is read once, off the GUI
    // thread. Until every skin of the project is read, the skin submenu says so.
    static int skinLoadCount();
    static void clearSkinCache();

signals:
    void propertyFromSkinVariable(QString varName, SkinVariableType varType, QString description,
                                  SkinVariablePropertyType propType, QString defaultValue);

public slots:
    void populateMenu();
    void skinVariableSelected();
    void emitClicked();
    // A skin read has ended: a menu waiting for it fills its entries.
    void skinsRead();

private:
    void fillSkinMenu(ZvObjectProject &project);

    QWeakPointer<ZvObjectProject> m_project;
    QMenu *m_menu = nullptr;
    QPointer<QMenu> m_skinMenu;
    bool m_waiting = false; // the skin submenu waits for a read
    SkinVariablePropertyType m_kind;
    QMap<QString, SkinVariable> m_variables; // behind the entries of the skin-variable submenu
};
