#pragma once

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QKeySequenceEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class ShortcutSingleKeyEdit;
class ZvGlobalShortcuts;

// The keyboard-shortcut page of the settings dialog. Every change goes to the application's
// registry at once; the dialog's OK or Cancel neither applies nor undoes it.
class ShortcutsSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutsSettingsWidget(QWidget *parent);
    ~ShortcutsSettingsWidget() override;

public slots:
    void updateShortcutsTable();
    void resetShortcuts();
    void saveShortcuts();
    void loadShortcuts();
    void resetShortcut(QString id);
    void showShortcutsContextMenu(const QPoint &pos);
    void removeKeySequence(QTableWidgetItem *tableItem, QString id);
    void editShortcut(int row, int column);
    void shortcutEdited();
    void currentShortcutCellChanged(int row, int column, int prevRow, int prevCol);

private:
    ZvGlobalShortcuts *registry() const;
    void warn(const QString &text);
    // Takes the editor out of its cell; it goes once control is back in the event loop.
    void removeEditor(int row, int column);

    QGroupBox *groupBox = nullptr;
    QTableWidget *categoryTable = nullptr;
    QTableWidget *shortcutTable = nullptr;
    QPushButton *restoreDefaultsButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *loadButton = nullptr;
    QPointer<ShortcutSingleKeyEdit> singleKeyEdit;
    QPointer<QKeySequenceEdit> keySequenceEdit;
};
