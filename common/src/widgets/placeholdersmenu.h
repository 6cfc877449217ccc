#pragma once

#include "config/zvvariablevocabulary.h"

#include <QIcon>
#include <QMenu>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

class SkinModel2;

// The text placeholders of the skin language and the skin's variables, offered for
// insertion into a text field. Reads the skin document, never changes it.
class PlaceholdersMenu : public QMenu
{
    Q_OBJECT
public:
    PlaceholdersMenu(QSharedPointer<SkinModel2> model, QWidget *parent = nullptr);

    // Refills the Cloner submenu for the cloner around the document's active element.
    void enableClonerPlaceholders(QSharedPointer<SkinModel2> model);
    // One entry per key, "description: $(key)", inserting "$(key)".
    void addPlaceholderActions(const QStringList &keys, QMenu *menu);
    static QIcon getVariableIcon(SkinVariablePropertyType type);

    QMenu *loadingMenu = nullptr;
    QMenu *positionMenu = nullptr;
    QMenu *hotspotsMenu = nullptr;
    QMenu *userDataMenu = nullptr;
    QMenu *clonerMenu = nullptr;
    QMenu *objectMenu = nullptr;
    QMenu *variablesMenu = nullptr;

signals:
    void insertPlaceholder(QString text);

public slots:
    void initVariablesPlaceholders();

private slots:
    void slotEmitInsertPlaceholder();

private:
    QWeakPointer<SkinModel2> m_model;
};
