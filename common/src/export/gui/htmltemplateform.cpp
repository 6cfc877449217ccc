#include "export/gui/htmltemplateform.h"
#include "export/templates/zvtemplateconsent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJSEngine>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <memory>

#include "app/core/zvproject.h"
#include "config/zvconfignode.h"
#include "export/templates/htmltemplate.h"
#include "system/zvexception.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvfilepathtools.h"

HtmlTemplateForm::HtmlTemplateForm()
    : m_widget(new QWidget)
{
    m_ownLayout = new QGridLayout(m_widget);
    m_layout = m_ownLayout;
}

HtmlTemplateForm::~HtmlTemplateForm() { delete m_widget; }

void HtmlTemplateForm::setLayout(QGridLayout *layout) { m_layout = layout ? layout : m_ownLayout; }

void HtmlTemplateForm::finishLayout() { m_layout->setRowStretch(m_currentRow, 1); }

void HtmlTemplateForm::addSpanning(QWidget *widget) { m_layout->addWidget(widget, m_currentRow++, 0, 1, 2); }

void HtmlTemplateForm::addField(const QString &id, const QString &label, QWidget *field, QWidget *valueWidget,
                                bool stretch)
{
    auto *caption = new QLabel(label + QLatin1Char(':'));
    connect(caption, &QLabel::linkActivated, this, &HtmlTemplateForm::linkActivated);
    m_layout->addWidget(caption, m_currentRow, 0);
    if (stretch) {
        auto *row = new QWidget;
        auto *box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(field);
        box->addStretch(1);
        field = row;
    }
    m_layout->addWidget(field, m_currentRow++, 1);
    m_fields.insert(id, valueWidget);
}

void HtmlTemplateForm::addText(const QString &label)
{
    auto *text = new QLabel(label);
    connect(text, &QLabel::linkActivated, this, &HtmlTemplateForm::linkActivated);
    addSpanning(text);
}

void HtmlTemplateForm::addLine()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    addSpanning(line);
}

void HtmlTemplateForm::addLineEdit(const QString &id, const QString &label, int len, const QString &def)
{
    auto *edit = new QLineEdit(def);
    if (len != 0)
        edit->setMaxLength(len);
    addField(id, label, edit, edit, false);
}

void HtmlTemplateForm::addCheckBox(const QString &id, const QString &label, bool def)
{
    auto *box = new QCheckBox;
    box->setChecked(def);
    addField(id, label, box, box, false);
}

void HtmlTemplateForm::addSpinBox(const QString &id, const QString &label, int def, int minRange, int maxRange)
{
    auto *spin = new QSpinBox;
    spin->setRange(minRange, maxRange);
    spin->setValue(def);
    addField(id, label, spin, spin, true);
}

void HtmlTemplateForm::addComboBox(const QString &id, const QString &label, const QVariantMap &items,
                                   const QString &def)
{
    auto *combo = new QComboBox;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        combo->addItem(it.value().toString(), it.key());
    const int index = combo->findData(def, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
    addField(id, label, combo, combo, false);
}

void HtmlTemplateForm::addColorButton(const QString &id, const QString &label, const QString &def)
{
    auto *button = new ZvColorButton;
    button->setColor(QColor(def), false);
    addField(id, label, button, button, true);
}

void HtmlTemplateForm::addFileNameInput(const QString &id, const QString &label, const QString &text,
                                        const QString &filter, const QString &def)
{
    if (!m_project.toStrongRef())
        return;
    auto *row = new QWidget;
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit(def);
    auto *open = new QPushButton(tr("Open..."));
    box->addWidget(edit, 1);
    box->addWidget(open);
    connect(open, &QPushButton::clicked, this, &HtmlTemplateForm::openFileNameInput);
    m_fileInputs.insert(open, { text, filter.isEmpty() ? tr("Any File (*.*)") : filter, edit });
    addField(id, label, row, edit, false);
}

void HtmlTemplateForm::addOutputFormat(const QString &text, const QString &ext)
{
    m_outputFormats.append({ text, ext });
}

QMap<QString, QVariant> HtmlTemplateForm::formValues() const
{
    QMap<QString, QVariant> values;
    for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it) {
        QWidget *field = it.value();
        if (auto *box = qobject_cast<QCheckBox *>(field))
            values.insert(it.key(), box->isChecked());
        else if (auto *spin = qobject_cast<QSpinBox *>(field))
            values.insert(it.key(), spin->value());
        else if (auto *combo = qobject_cast<QComboBox *>(field))
            values.insert(it.key(), combo->count() > 0 ? combo->currentData().toString() : QString());
        else if (auto *button = qobject_cast<ZvColorButton *>(field))
            values.insert(it.key(), button->color());
        else if (auto *edit = qobject_cast<QLineEdit *>(field))
            values.insert(it.key(), edit->text());
    }
    return values;
}

void HtmlTemplateForm::setFormValues(const QMap<QString, QVariant> &values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        QWidget *field = m_fields.value(it.key());
        if (!field)
            continue;
        if (auto *box = qobject_cast<QCheckBox *>(field)) {
            box->setChecked(it.value().toBool());
        } else if (auto *spin = qobject_cast<QSpinBox *>(field)) {
            spin->setValue(it.value().toInt());
        } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
            const int index =
                combo->findData(it.value().toString(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0)
                combo->setCurrentIndex(index);
        } else if (auto *button = qobject_cast<ZvColorButton *>(field)) {
            button->setColor(it.value().value<QColor>(), false);
        } else if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            edit->setText(it.value().toString());
        }
    }
}

void HtmlTemplateForm::linkActivated(const QString &link) { ZvFilePath::openDesktopLink(link); }

void HtmlTemplateForm::openFileNameInput()
{
    const QSharedPointer<ZvProject> project = m_project.toStrongRef();
    if (!project)
        return;
    const FileInputParameter input = m_fileInputs.value(qobject_cast<QWidget *>(sender()));
    if (!input.edit)
        return;
    QString start = project->expandFilename(QDir::fromNativeSeparators(input.edit->text()), true);
    if (start.isEmpty())
        start = project->basePath(true);
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chosen = ZvFilePath::chooseFile(m_layout->parentWidget(), input.caption, start, input.filter, true);
    if (!chosen.isEmpty())
        input.edit->setText(QDir::toNativeSeparators(project->getRelativeFilename(chosen)));
}

HtmlTemplateForm *HtmlTemplate::createForm(QGridLayout *layout, QSharedPointer<ZvProject> project, ZvConfigNode *config,
                                           ZvConfigNode *output) const
{
    // The form script is the template's code too.
    if (!filename.isEmpty() && !ZvTemplateConsent::mayRun(filename)) {
        throw ZvException(QCoreApplication::translate("ZvExport", "The template '%1' comes from outside the templates "
                                                                  "folder and was not run.")
                              .arg(QDir::toNativeSeparators(filename)));
    }
    auto form = std::make_unique<HtmlTemplateForm>();
    form->setProject(project);
    form->setLayout(layout);
    HtmlTemplateProcess::Script script;
    script.source = formSrc;
    script.templateName = filename;
    script.objects = scriptObjects(QStringLiteral("form"), form.get(), config, output);
    script.oversizedReason = QStringLiteral("gave a form text of more than %1 MB").arg(script.maxArgumentBytes >> 20);
    if (const ZvResult<> ran = HtmlTemplateProcess::run(script); !ran)
        throw ZvException(ran.error());
    form->finishLayout();
    return form.release();
}
