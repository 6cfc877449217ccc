#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QStringList>

class DialogSkinWidgets;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Saves the skin or a selection as a component of a user category: a new title or in place of
// an existing component. It only checks the choices; the toolbox writes the package.
class DlgCreateWidget : public QDialog
{
    Q_OBJECT
public:
    DlgCreateWidget(QByteArray skinXML, QImage preview, DialogSkinWidgets *toolbox, QWidget *parent);

    DialogSkinWidgets *toolbox = nullptr;
    QByteArray skinXML;
    QImage preview;
    QRadioButton *newRadio = nullptr;
    QRadioButton *replaceRadio = nullptr;
    QLineEdit *titleEdit = nullptr;
    QComboBox *replaceCombo = nullptr;
    QComboBox *categoryCombo = nullptr;
    QPushButton *addCategoryButton = nullptr;
    QCheckBox *openToolboxCheck = nullptr;
    QStringList categoryComponents;

signals:
    void createWidget(QString title, QString category, QByteArray skinXML, QImage preview, bool openToolbox);
    void createCategory(QString title);

private slots:
    void slotNewReplaceToggled();
    void slotCategorySelected();
    void slotAddCategory();
    void accept() override;

private:
    QString chosenCategory() const;
    void warn(const QString &text);
};
