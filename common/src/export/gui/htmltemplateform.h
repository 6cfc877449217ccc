#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWeakPointer>
#include <QWidget>

class QGridLayout;
class QLineEdit;
class ZvProject;

// One output format a page template offers ("HTML (.html)", "html").
struct HtmlTemplateExtention
{
    QString text;
    QString ext;
};

// The settings form a page template's form script builds through the script object "form":
// labelled fields in a two-column grid whose values reach the template's output script.
class HtmlTemplateForm : public QObject
{
    Q_OBJECT
public:
    HtmlTemplateForm();
    ~HtmlTemplateForm() override;

    Q_INVOKABLE void addText(const QString &label);
    Q_INVOKABLE void addLine();
    Q_INVOKABLE void addLineEdit(const QString &id, const QString &label, int len = 0, const QString &def = QString());
    Q_INVOKABLE void addCheckBox(const QString &id, const QString &label, bool def = false);
    Q_INVOKABLE void addSpinBox(const QString &id, const QString &label, int def = 0, int minRange = 0,
                                int maxRange = 100);
    Q_INVOKABLE void addComboBox(const QString &id, const QString &label, const QVariantMap &items,
                                 const QString &def = QString());
    Q_INVOKABLE void addColorButton(const QString &id, const QString &label, const QString &def = QString());
    Q_INVOKABLE void addFileNameInput(const QString &id, const QString &label, const QString &text,
                                      const QString &filter, const QString &def = QString());
    Q_INVOKABLE void addOutputFormat(const QString &text, const QString &ext);

    QMap<QString, QVariant> formValues() const;
    void setFormValues(const QMap<QString, QVariant> &values);

    QWidget *widget() const { return m_widget; }
    QList<HtmlTemplateExtention> outputFormats() const { return m_outputFormats; }

    void setProject(QSharedPointer<ZvProject> project) { m_project = project; }
    // Fields go into layout instead of the form's own; null restores the own layout.
    void setLayout(QGridLayout *layout);
    // Keeps the fields at the top of the grid.
    void finishLayout();

protected slots:
    void linkActivated(const QString &link);
    void openFileNameInput();

private:
    struct FileInputParameter
    {
        QString caption;
        QString filter;
        QLineEdit *edit = nullptr;
    };

    void addField(const QString &id, const QString &label, QWidget *field, QWidget *valueWidget, bool stretch);
    void addSpanning(QWidget *widget);

    QMap<QString, QWidget *> m_fields;
    QMap<QWidget *, FileInputParameter> m_fileInputs;
    QWeakPointer<ZvProject> m_project;
    QList<HtmlTemplateExtention> m_outputFormats;
    int m_currentRow = 0;
    QPointer<QWidget> m_widget;
    QGridLayout *m_ownLayout = nullptr;
    QGridLayout *m_layout = nullptr;
};
