#pragma once

#include "commonwidgets/zvmodalseam.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

// Answers every modal run. Message boxes are recorded as "title|text", other dialogs by their
// title; each answer is taken from the front of the queue, else boxes get their first button
// of Discard, Ok, No and other dialogs are rejected.
struct Seam
{
    using Answer = std::function<int(QDialog *)>;
    Seam()
    {
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                seen << box->windowTitle() + QLatin1Char('|') + box->text();
            else
                seen << dialog->windowTitle();
            if (!answers.isEmpty())
                return answers.takeFirst()(dialog);
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                for (QMessageBox::StandardButton b : { QMessageBox::Discard, QMessageBox::Ok, QMessageBox::No })
                    if (box->standardButtons() & b)
                        return int(b);
            }
            return int(QDialog::Rejected);
        });
    }
    ~Seam() { ZvModalSeam::setHandler({}); }

    static Answer button(QMessageBox::StandardButton b)
    {
        return [b](QDialog *) { return int(b); };
    }
    static Answer chooseFile(const QString &path)
    {
        return [path](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            chooser->selectFile(path);
            chooser->setProperty("zvChosen", path);
            return int(QDialog::Accepted);
        };
    }
    static Answer typeText(const QString &text)
    {
        return [text](QDialog *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            if (!input)
                return int(QDialog::Rejected);
            input->setTextValue(text);
            return int(QDialog::Accepted);
        };
    }

    QStringList seen;
    QList<Answer> answers;
};
