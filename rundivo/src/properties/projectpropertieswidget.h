#pragma once

#include "properties/propspanel.h"

#include <QFutureWatcher>
#include <QPointer>

#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QSpinBox;
class QTimer;
class ZvAsyncProgress;
class ZvFileLabelEdit;
class ZvProjectTranslationsPanel;
class ZvProgressDialog;
class ZvWarningIcon;

// The project's grid dimensions with arrangement hints, the input type and the
// image-sequence setup, and its translation settings.
class SequencePreviewRunner;

class ProjectPropertiesWidget : public PropsPanel
{
    Q_OBJECT
public:
    ProjectPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~ProjectPropertiesWidget() override;

    void updateControls();
    void updateSizeHint();
    bool isTestingPattern() const { return m_patternTest.isRunning(); }
    // A pattern preview is being worked out off the GUI thread.
    bool isPreviewing() const;

    // The result of a pattern test: the first file not found, empty when all were found.
    struct PatternTestResult
    {
        bool canceled = false;
        QString missing;
    };
    // Evaluates and checks every name of a columns x rows x states grid against folder.
    static PatternTestResult testPattern(const QString &pattern, const QString &folder, int columns, int rows,
                                         int states, std::atomic<bool> *cancel, std::atomic<int> *done);

public slots:
    void basePathChanged();
    void updateValues();
    void slotEnableUpdate();
    void slotResetDimensions();
    void slotPropertyEdited();
    void slotTestPattern();
    void slotLoadSequenceImages();
    void slotLinkActivated(const QString &link);
    void slotProjectPropertiesEdited();
    void slotSizeHintClicked(const QString &link);

private:
    void patternTestFinished();
    void pollPatternTest();
    // The folder of the project file that stored sequence folders are relative to; empty without one.
    QString projectFolder() const;
    // The sequence folder on screen, absolute.
    QString sequenceFolder() const;

    bool m_updating = false;
    QSpinBox *m_columns = nullptr;
    QSpinBox *m_rows = nullptr;
    QSpinBox *m_states = nullptr;
    QLabel *m_sizeHint = nullptr;
    QPushButton *m_update = nullptr;
    ZvWarningIcon *m_updateWarning = nullptr;
    QComboBox *m_type = nullptr;
    QSpacerItem *m_typeSpacer = nullptr;
    QList<QWidget *> m_sequenceWidgets;
    ZvFileLabelEdit *m_folder = nullptr;
    QLineEdit *m_pattern = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_testPattern = nullptr;
    QPushButton *m_loadImages = nullptr;
    ZvProjectTranslationsPanel *m_translations = nullptr;

    // A pattern that ran into the watchdog is not evaluated again while its text stays.
    QString m_hungPattern;
    QString m_hungPreview;
    SequencePreviewRunner *m_previewRunner = nullptr;

    QFutureWatcher<PatternTestResult> m_patternTest;
    std::shared_ptr<std::atomic<bool>> m_testCancel;
    std::shared_ptr<std::atomic<int>> m_testDone;
    int m_testTotal = 0;
    QSharedPointer<ZvAsyncProgress> m_testProgress;
    QPointer<ZvProgressDialog> m_testDialog;
    QTimer *m_testTimer = nullptr;
};
