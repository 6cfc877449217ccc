/*
 * Declares a plain QObject that hands out two separate rows instead of being a widget itself, so
 * the owner decides where each row goes and connects to the signals and buttons.
 */
#pragma once

#include <QComboBox>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QWeakPointer>

class RdvConfigObjectOutputItem;
class ZvProject;

// Holds the place of the output skin chooser until it lands: the same construction, rows,
// buttons, signals and slots, with a plain editable combo box of the skin folder's files.
class OutputSkinWidgetStandIn : public QObject
{
    Q_OBJECT
public:
    OutputSkinWidgetStandIn(QSharedPointer<ZvProject> project, QMap<QString, QVariant> *skinConfiguration,
                            QMap<QString, QVariant> *secondMap, QMap<QString, QVariant> *skinColorsConfiguration,
                            const QPointer<RdvConfigObjectOutputItem> &outputItem, bool vrSkin);
    ~OutputSkinWidgetStandIn() override;

    QString skinFile() const;
    void setSkinFile(QString name);
    void setEnabled(bool enabled);

    QWidget *skinFieldRow = nullptr;
    QWidget *skinButtonRow = nullptr;
    QComboBox *skinComboBox = nullptr;
    QPushButton *editSkinButton = nullptr;
    QPushButton *openButton = nullptr;
    QPushButton *configureButton = nullptr;
    QWeakPointer<ZvProject> project;
    // A reference to the caller's pointer, not a copy: it follows when the caller selects another
    // item, and that pointer must outlive this object.
    const QPointer<RdvConfigObjectOutputItem> &outputItem;
    // The three maps are borrowed from the caller and not freed here.
    QMap<QString, QVariant> *skinConfiguration = nullptr;
    QMap<QString, QVariant> *secondMap = nullptr;
    QMap<QString, QVariant> *skinColorsConfiguration = nullptr;
    // Goes up by one for each updateSkinsList() call, and is already 1 after construction.
    int skinsListUpdates = 0;

signals:
    void outputSkinEdited();
    void signalGenerateOutput();
    void signalAutoGenerateOutput();

public slots:
    void updateSkinsList();
    void outputSkinsChanged();
    void openSkinEditor() {}
};
