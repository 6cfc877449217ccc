#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QWeakPointer>

class DialogSkin2;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class RdvConfigObjectOutputItem;
class SkinComboBox;
class ZvColorButton;
class ZvProject;

// The skin field of the output dock: picks the player skin of the HTML5 output, opens it in the
// skin editor and edits the skin's exposed variables and colours for this output. It writes
// only the owner's working copies of the two maps; the owner hands them to the project.
class ZvOutputSkinWidget : public QObject
{
    Q_OBJECT
public:
    ZvOutputSkinWidget(QSharedPointer<ZvProject> project, QMap<QString, QVariant> *skinConfiguration,
                       QMap<QString, QVariant> *secondMap, QMap<QString, QVariant> *skinColorsConfiguration,
                       const QPointer<RdvConfigObjectOutputItem> &outputItem, bool vrSkin);
    ~ZvOutputSkinWidget() override;

    QString skinFile() const;
    void setSkinFile(QString name);
    void setEnabled(bool enabled);

    // Whether the skin file has anything to configure: an exposed variable, a table cloner
    // that exposes its rows, or an exposed colour. False for a missing or unreadable file.
    static bool skinHasConfiguration(const QString &path);
    // A chosen skin path as stored: bare below the skin folder, "$d/..." below the base path.
    QString shortSkinName(QString path, bool keepBasePath) const;

    QMap<QString, QPointer<DialogSkin2>> skinEditors;
    QWidget *skinFieldRow = nullptr;
    QWidget *skinButtonRow = nullptr;
    SkinComboBox *skinComboBox = nullptr;
    QPushButton *editSkinButton = nullptr;
    QPushButton *openButton = nullptr;
    QPushButton *configureButton = nullptr;
    // Why the chosen skin cannot be loaded; hidden while it can.
    QLabel *refusalLabel = nullptr;
    QWeakPointer<ZvProject> project;
    QString projectFilename;
    const QPointer<RdvConfigObjectOutputItem> &outputItem;
    bool vrSkin = false;
    QHBoxLayout *skinFieldLayout = nullptr;
    QHBoxLayout *skinButtonLayout = nullptr;
    QMap<QString, QVariant> *skinConfiguration = nullptr;
    QMap<QString, QVariant> *secondMap = nullptr;
    QMap<QString, QVariant> *skinColorsConfiguration = nullptr;
    QMap<QString, ZvColorButton *> defaultColorButtons;
    QMap<QString, ZvColorButton *> modifiedColorButtons;
    // Scans of the configure button still running; only the latest sets the button.
    int pendingScans = 0;

signals:
    void outputSkinEdited();
    void signalGenerateOutput();
    void signalAutoGenerateOutput();

public slots:
    void updateSkinsList();
    void outputSkinsChanged();
    void openSkinEditor();

private slots:
    void projectFilenameChanged();
    void openSkinFile();
    void configureSkin();
    void skinColorReset();
    void skinEditorAccepted();
    void skinEditorClosed();
    void showSkinInFinder();
    void slotEmitOutputSkinEdited();
    void slotEmitGenerateOutput();
    void slotEmitAutoGenerateOutput();
    void slotEmitSignalNewSkinEditor(bool newWindow);

private:
    void showRefusal(const QString &reason);
    QString completedText(const QSharedPointer<ZvProject> &strong) const;
    int m_scanRequest = 0;
};
