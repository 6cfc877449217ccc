/*
 * Declares a settings dialog made of five group boxes, with the controls kept as fields so that
 * loading and saving can reach them from separate methods. The preview sizes exist twice, as a
 * list of structs and as rows of a table widget, so a change to one has to be matched in the
 * other.
 */
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class ZvFileLineEdit;

// The preferences: application-wide settings, filled from the store when built and written back
// on OK. Nothing running is changed; every component reads its keys when it next needs them.
class DialogObjectSettings : public QDialog
{
    Q_OBJECT
public:
    struct SkinPreviewSize
    {
        QString description;
        qint32 width = 0;
        qint32 height = 0;
    };

    explicit DialogObjectSettings(QWidget *parent);
    ~DialogObjectSettings() override;

    // The skin editor's live-preview sizes when none are stored; a size reads "<width>x<height>".
    static QStringList getStandardPreviewDescriptions();
    static QStringList getStandardPreviewSizes();

public slots:
    void saveAndClose();
    void resetWarnings();
    // Takes the two integers that QTableWidget's cell signals carry, so such a signal can be
    // connected to it directly.
    void editPreviewSize(int row, int column);
    void addPreviewSize();
    void deletePreviewSizes();
    void previewSizesSelectionChanged();
    void slotCheckUpdatesBeta(bool checked);

private:
    QGroupBox *createGeneralSettingsBox();
    QGroupBox *createDirectoriesSettingsBox();
    QGroupBox *createOutputSettingsBox();
    QGroupBox *createRemappingSettingsBox();
    QGroupBox *createWebserverSettingsBox();
    void findLanguages();
    void updateDataToUI();
    void updateUIToData();
    // A folder row of the Files page: its field, with the browse button in the third column.
    ZvFileLineEdit *addFolderRow(class QGridLayout *grid, int row, const QString &label, const QString &caption);
    void fillPreviewSizeRow(int row);

    // The widget pointers start null, so a method that uses one must run after the control has
    // been created.
    QGroupBox *generalBox = nullptr;
    QGroupBox *directoriesBox = nullptr;
    QGroupBox *outputBox = nullptr;
    QGroupBox *remappingBox = nullptr;
    QGroupBox *webserverBox = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    QComboBox *languageCombo = nullptr;
    // Qt makes radio buttons under the same parent widget exclusive by default, so these three
    // need a parent or button group without other radio buttons.
    QRadioButton *darkTheme = nullptr;
    QRadioButton *lightTheme = nullptr;
    QRadioButton *systemTheme = nullptr;
    QCheckBox *welcomeScreen = nullptr;
    QCheckBox *confirmOverwrite = nullptr;
    QCheckBox *openAfterCreate = nullptr;
    QCheckBox *compressTiff = nullptr;
    QCheckBox *checkUpdates = nullptr;
    QCheckBox *checkUpdatesBeta = nullptr;
    QCheckBox *quitLastWindow = nullptr;
    QCheckBox *showDebugLog = nullptr;
    QCheckBox *autoFolder = nullptr;
    QPushButton *resetWarningsButton = nullptr;

    ZvFileLineEdit *skinDirectory = nullptr;
    ZvFileLineEdit *skinComponentsDirectory = nullptr;
    ZvFileLineEdit *htmlTemplateDirectory = nullptr;
    ZvFileLineEdit *outputTemplateDirectory = nullptr;
    ZvFileLineEdit *turntableDirectory = nullptr;
    QLineEdit *outputFolder = nullptr;

    QComboBox *filterCombo = nullptr;
    QCheckBox *rememberPropertiesOpen = nullptr;
    QTableWidget *previewSizesTable = nullptr;
    QPushButton *addPreviewSizeButton = nullptr;
    QPushButton *deletePreviewSizesButton = nullptr;

    QCheckBox *webserverEnabled = nullptr;
    QCheckBox *webserverLocalOnly = nullptr;
    QCheckBox *webserverStartOnLoad = nullptr;
    // A QSpinBox stops at 99 until its maximum is raised and clamps what it is given, so the range
    // has to be set before a port such as 8080 is loaded.
    QSpinBox *webserverPort = nullptr;
    QCheckBox *webserverSsl = nullptr;
    QSpinBox *webserverSslPort = nullptr;

    // QList does not delete what its pointers refer to, so removing an entry here does not free
    // the struct.
    QList<SkinPreviewSize *> previewSizes;
};
