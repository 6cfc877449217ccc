#pragma once

#include "config/zvprojectvocabulary.h"
#include "media/video/zvdatafromvideo.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QWeakPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QWidget;
class ZvColorButton;
class ZvFileLabelEdit;
class ZvMarkdownHtmlLineEdit;
class ZvObjectElementHotspot;
class ZvObjectProject;
class ZvVideoIdEdit;

// The common fields of the hotspot panel: id, link type and target, texts, polygon colours
// and the custom marker image. It fills them from the active hotspot and reports the
// user's edits; the panel reads the fields and makes the undoable change. It never
// writes the hotspot.
class ZvCommonHsPropsWidget : public QObject
{
    Q_OBJECT
public:
    // Puts its rows into the panel's grid from row on; row ends at the next free row.
    ZvCommonHsPropsWidget(QSharedPointer<ZvObjectProject> project, QGridLayout *layout, int &row, QWidget *parent);
    ~ZvCommonHsPropsWidget() override;

    // The custom image and image size rows; before the first updateValues.
    void addCustomImageEdits(int &row);
    void setActiveHotspotElement(QSharedPointer<ZvObjectElementHotspot> hotspot);
    void updateValues();
    void toggleLinkTypeEditFields(HotspotLinkType linkType);
    void requestDataFromVideo(QString id, bool youtube);
    // The pixel size of the custom image, or (-1, -1).
    QSize getCustomImageSize();

    QLineEdit *idEdit = nullptr;
    QLabel *skinIdLabel = nullptr;
    QComboBox *skinIdCombo = nullptr;
    ZvMarkdownHtmlLineEdit *titleEdit = nullptr;
    ZvMarkdownHtmlLineEdit *descriptionEdit = nullptr;
    QComboBox *typeCombo = nullptr;
    QLabel *sourceLabel = nullptr;
    QComboBox *sourceCombo = nullptr;
    QLabel *urlLabel = nullptr;
    QComboBox *urlCombo = nullptr;
    ZvFileLabelEdit *fileEdit = nullptr;
    ZvVideoIdEdit *videoIdEdit = nullptr;
    QLineEdit *videoUrlEdit = nullptr;
    QLabel *targetLabel = nullptr;
    QComboBox *targetCombo = nullptr;
    QLabel *colorLabel = nullptr;
    QCheckBox *useDefaultColorCheck = nullptr;
    QLabel *backgroundLabel = nullptr;
    ZvColorButton *backgroundColorButton = nullptr;
    QLabel *borderLabel = nullptr;
    ZvColorButton *borderColorButton = nullptr;
    QLabel *customImageLabel = nullptr;
    ZvFileLabelEdit *customImageEdit = nullptr;
    QLabel *widthLabel = nullptr;
    QLabel *heightLabel = nullptr;
    QSpinBox *widthSpin = nullptr;
    QSpinBox *heightSpin = nullptr;
    QToolButton *resetSizeButton = nullptr;
    QWeakPointer<ZvObjectProject> project;
    QSharedPointer<ZvObjectElementHotspot> activeHotspot;
    QGridLayout *gridLayout = nullptr;
    QWidget *parentWidget = nullptr;
    std::unique_ptr<ZvDataFromVideo> dataFromVideo;
    bool updating = false;

signals:
    void signalPropertyEdited();
    void signalTitleFromVideo(QString id, QString title);

public slots:
    void slotPropertyEdited();
    void slotLinkTypeChanged(int index);
    void videoSourceChanged(bool clearValues = true);
    void receiveTitleFromVideo(QString id, VideoDataItem item, QString text);
    void defaultColorToggled();
    void takeImageSize();

private:
    // True while a type change runs: its own report follows, so the source switch inside stays quiet.
    bool m_typeChanging = false;
    // The sender of the last report, until control returns to the event loop.
    QPointer<QObject> m_lastSender;
};
