#pragma once

#include "docks/zvobjectdockwidget.h"
#include "output/zvoutputtemplates.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "skinchooser/zvoutputskinwidget.h"

#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QVariant>

#include <functional>

class FocusEventFilter;
class QAction;
class QComboBox;
class QFileSystemWatcher;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class RdvConfigObjectOutputItem;
class ZvClickLabel;
class ZvFileLabelEdit;

using OutputSkinChooser = ZvOutputSkinWidget;

// Lists the project's HTML5 outputs, adds them blank or from output templates and deletes them,
// and generates, opens, packs and publishes the current one. Every change goes through the
// controller as an undo step.
class DockWidgetOutput : public ZvObjectDockWidget
{
    Q_OBJECT
public:
    // mainWindow: parent of the progress dialog and owner of Save As (its slot saveAsFile()).
    DockWidgetOutput(QSharedPointer<ZvObjectProjectController> controller, QWidget *mainWindow, QWidget *parent);
    ~DockWidgetOutput() override;

    void updateOutputCombobox();
    void setCurrentOutput(RdvConfigObjectOutputItem *item, bool show);
    void fillTemplatesMenus();
    QString expandedFilename(QString name) const;
    RdvConfigObjectOutputItem *currentOutput() const { return m_currentOutput; }

    QComboBox *outputList = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *templateButton = nullptr;
    QMenu *addMenu = nullptr;
    QMenu *templateMenu = nullptr;
    QMenu *deleteMenu = nullptr;
    QMenu *addTemplateMenu = nullptr;
    QMenu *replaceTemplateMenu = nullptr;
    QMenu *deleteTemplateMenu = nullptr;
    QAction *addWebAction = nullptr;
    QAction *generateAllAction = nullptr;
    QLabel *firstOutputHint = nullptr;
    QFrame *separatorLine = nullptr;
    QLabel *folderLabel = nullptr;
    ZvFileLabelEdit *folderEdit = nullptr;
    QPushButton *eraseButton = nullptr;
    QLabel *skinLabel = nullptr;
    OutputSkinChooser *skinWidget = nullptr;
    QLabel *outputLabel = nullptr;
    QPushButton *generateButton = nullptr;
    QPushButton *openButton = nullptr;
    QPushButton *packageButton = nullptr;
    QPushButton *uploadButton = nullptr;
    ZvClickLabel *cloudStatusLabel = nullptr;
    QFileSystemWatcher *skinFolderWatcher = nullptr;
    FocusEventFilter *focusFilter = nullptr;
    QMap<QAction *, QString> addTemplateTable;
    QMap<QAction *, QString> replaceTemplateTable;
    QMap<QAction *, QString> deleteTemplateTable;

public slots:
    void updateOutput();
    void projectChanged();
    void basePathChanged();
    void setZvloudOnlineStatus();
    void undoRedo();
    void addOutput();
    void addOutputInitValues(RdvConfigObjectOutputItem *item);
    void deleteOutput();
    void saveOutputAsTemplate();
    void overwriteTemplate();
    void deleteTemplate();
    void outputSelected();
    void outputEdited();
    void generateOutput();
    bool generateCurrentOutput(QString packageFile = QString(), bool openAfterCreate = true);
    void generateZvpkg();
    void publish();
    void openOutput();
    // The width at which the dock shows its whole content without scrolling sideways.
    int wholeWidth() const;
    void outputFolderChanged();
    void eraseOutputFolder();
    void slotFocusIn();
    void showStatusContextMenu(const QPoint &pos);
    void generateAllOutputs();

private:
    RdvConfigObjectOutputItem *selectedItem() const;
    RdvConfigObjectOutputItem *deepCopy(RdvConfigObjectOutputItem *item) const;
    void nameNewOutput(RdvConfigObjectOutputItem *item);
    // Closing steps of adding: active output, list, selection, widgets.
    void finishAdding();
    // One export on a worker under the progress dialog; true when it succeeded without errors.
    bool runExport(ZvObjectProjectSPtr p, RdvConfigObjectOutputItem *item, const QString &packageFile);
    void addFromTemplate(const QString &name);
    ZvOutputTemplates templates() const;
    // Warns of a failure; replacing: the user chose the template to overwrite.
    bool writeTemplate(const QString &name, bool replacing);
    void addTemplateEntries(const QString &name);
    bool confirmOutsideProject(const QStringList &files);
    int ask(QMessageBox::Icon icon, const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton);
    void warn(const QString &text);
    // The box that tells why a page could not be shown, with its address.
    void pageNotShown(const QString &reason, const QString &page, const QString &advice);

    QWidget *m_mainWindow = nullptr;
    QPointer<RdvConfigObjectOutputItem> m_currentOutput;
    QPointer<RdvConfigObjectOutputItem> m_previousOutput;
    QMap<QString, QVariant> m_skinConfiguration;
    QMap<QString, QVariant> m_secondMap;
    QMap<QString, QVariant> m_skinColorsConfiguration;
    QString m_watchedBasePath;
    QString m_lastTemplateName;
    bool m_filling = false;
    bool m_generating = false;
    // An export was cut short by the application's end: no further one starts.
    bool m_ending = false;
};
