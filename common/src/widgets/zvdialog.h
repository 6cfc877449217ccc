#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QAbstractSpinBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class ZvColorButton;
class ZvFileLineEdit;
class ZvTagsWidget;

// One binding: an editor widget and the named Qt property of a data object it edits.
// Both are held weakly: a record whose widget or object is gone is skipped.
struct ZvDialogUpdate
{
    QPointer<QObject> widget;
    QPointer<QObject> object;
    QByteArray property;
    bool hasWidget = false; // registered with a widget (a null widget still writes)
};

// Base of the application's dialogs: remembers where the user put the window (under a
// settings key) and binds form fields to object properties in both directions.
class ZvDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ZvDialog(QWidget *parent);
    ~ZvDialog() override;

    ZvDialogUpdate *registerUpdateWidget(QObject *widget, QObject *object, QByteArray property);
    void replaceRegisteredObject(QObject *oldObject, QObject *newObject);
    const QList<ZvDialogUpdate *> &bindings() const { return m_bindings; }

    // Form builder: each call adds one row below the grid's rows and binds its editor.
    void addWidget(QGridLayout *grid, const QString &caption, QWidget *widget, QObject *object,
                   const QByteArray &property);
    void addWidgetHLayout(QGridLayout *grid, const QString &caption, QWidget *widget, QObject *object,
                          const QByteArray &property);
    QCheckBox *addCheckBox(QGridLayout *grid, const QString &caption, const QString &text, QObject *object,
                           const QByteArray &property);
    QCheckBox *addCheckBoxNoLabel(QGridLayout *grid, const QString &text, QObject *object, const QByteArray &property);
    QLabel *addLabel(QGridLayout *grid, const QString &text);
    void addLocalLabel(const QString &caption, QGridLayout *grid, int row);
    QSpinBox *addSliderSpin(QGridLayout *grid, const QString &caption, int minimum, int maximum, QObject *object,
                            const QByteArray &property, const QString &lowText = QString(),
                            const QString &highText = QString());
    QSpinBox *addSpin(QGridLayout *grid, const QString &caption, int minimum, int maximum, QObject *object,
                      const QByteArray &property, const QString &unit = QString());
    QDoubleSpinBox *addDoubleSpin(QGridLayout *grid, const QString &caption, double minimum, double maximum,
                                  QObject *object, const QByteArray &property, int decimals,
                                  const QString &unit = QString());
    QLineEdit *addLineEdit(QGridLayout *grid, const QString &caption, QObject *object, const QByteArray &property);
    ZvFileLineEdit *addLineEditFile(QGridLayout *grid, const QString &caption, QObject *object,
                                    const QByteArray &property, const QString &dialogCaption, const QString &filter,
                                    const QString &baseFolder, bool openExisting);
    ZvFileLineEdit *addLineEditPath(QGridLayout *grid, const QString &caption, QObject *object,
                                    const QByteArray &property, const QString &dialogCaption,
                                    const QString &baseFolder);
    QDateEdit *addDateEdit(QGridLayout *grid, const QString &caption, QObject *object, const QByteArray &property);
    QComboBox *addComboBox(QGridLayout *grid, const QString &caption, QObject *object, const QByteArray &property);
    ZvColorButton *addColorButton(QGridLayout *grid, const QString &caption, QObject *object,
                                  const QByteArray &property);
    ZvTagsWidget *addTagsWidget(QGridLayout *grid, const QString &caption, QObject *object, const QByteArray &property);

    // What the last row operation built, for the caller to adjust.
    QLabel *lastCaptionLabel() const { return m_lastCaptionLabel; }
    QLabel *lastUnitLabel() const { return m_lastUnitLabel; }
    QHBoxLayout *lastRowLayout() const { return m_lastRowLayout; }
    // Spans of the value cells that use them (line edits and file rows).
    void setValueSpan(int rowSpan, int columnSpan)
    {
        m_valueRowSpan = rowSpan;
        m_valueColumnSpan = columnSpan;
    }
    QString settingsKey() const { return m_settingsKey; }

public slots:
    // Hands the desktop web and mail links only.
    void linkActivated(QString link);
    // Sets the key under which the geometry is kept; the restore happens at the first show.
    void loadSettings(QString dialogNameSettings);
    void saveSettings();
    virtual void updateDataToUI();
    virtual void updateUIToData();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    int m_valueRowSpan = 1;
    int m_valueColumnSpan = 1;
    bool m_updating = false;
    bool m_geometryRestored = false;
    QString m_settingsKey;
    QLabel *m_lastCaptionLabel = nullptr;
    QLabel *m_lastUnitLabel = nullptr;
    QHBoxLayout *m_lastRowLayout = nullptr;
    QList<ZvDialogUpdate *> m_bindings;

private:
    int beginRow(QGridLayout *grid, const QString &caption);
    QHBoxLayout *newRowLayout();
    void addSpinRow(QGridLayout *grid, int row, QAbstractSpinBox *spin, const QString &unit, QObject *object,
                    const QByteArray &property);
    ZvFileLineEdit *addFileRow(QGridLayout *grid, const QString &caption, ZvFileLineEdit *edit, QObject *object,
                               const QByteArray &property);
    void restoreGeometryFromSettings();
};
