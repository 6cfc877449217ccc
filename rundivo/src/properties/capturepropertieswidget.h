#pragma once

#include "docks/zvobjectwidget.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class SequencePreviewRunner;
class ZvFileLineEdit;

// The capture settings: trigger, delays, the picture timeout, image source, the watched folder and its mode,
// shoot to RAM, interleaved download and renaming with its pattern. Edits go straight to
// the application settings, which the Capture dock reads when it starts a run.
class CapturePropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    CapturePropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    // Until the examples of the newest pattern are shown (they are worked out on the pool).
    bool isPreviewing() const;

public slots:
    void slotPropertyEdited();
    void updateSettings();
    void shootToRamClicked(int state);
    void renameImagesClicked(int state);
    void folderModeChanged(int index);
    void updateSequenceLabel();
    void linkActivated(const QString &link);

private:
    void initProperties();
    QString defaultPattern() const;
    void enablePattern(bool enabled);

    bool m_filling = false;
    QComboBox *m_trigger = nullptr;
    QDoubleSpinBox *m_preDelay = nullptr;
    QDoubleSpinBox *m_postDelay = nullptr;
    QDoubleSpinBox *m_pictureTimeout = nullptr;
    QComboBox *m_source = nullptr;
    QLabel *m_folderLabel = nullptr;
    ZvFileLineEdit *m_folder = nullptr;
    QLabel *m_modeLabel = nullptr;
    QComboBox *m_mode = nullptr;
    QLabel *m_ramLabel = nullptr;
    QCheckBox *m_shootToRam = nullptr;
    QLabel *m_interleavedLabel = nullptr;
    QCheckBox *m_interleaved = nullptr;
    QLabel *m_renameLabel = nullptr;
    QCheckBox *m_rename = nullptr;
    QLabel *m_patternLabel = nullptr;
    QLineEdit *m_pattern = nullptr;
    QLabel *m_examples = nullptr;
    SequencePreviewRunner *m_previewRunner = nullptr;
};
