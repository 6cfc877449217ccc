/*
 * Answers the dialogs that reach the modal seam while a recorder lives, so code under test runs on
 * without a user. The handler logs a Box for each dialog and returns Ok, and the destructor takes
 * the handler out again because it captures this. tick() is separate and sends a timer event
 * straight to an object.
 */
#pragma once

#include "commonwidgets/zvmodalseam.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimerEvent>

// Answers every modal box through the seam and records what it showed.
struct ModalRecorder
{
    struct Box
    {
        QString text;
        QString detailedText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool okIsDefault = false;
        QObject *parent = nullptr;
        int minimumWidth = 0;
    };
    QList<Box> boxes;

    ModalRecorder()
    {
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            Box seen;
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                seen.text = box->text();
                seen.detailedText = box->detailedText();
                seen.icon = box->icon();
                seen.buttons = box->standardButtons();
                // Without the null test, a box with neither a default nor an Ok button would
                // compare two null pointers and count as true.
                seen.okIsDefault = box->defaultButton() && box->defaultButton() == box->button(QMessageBox::Ok);
                seen.minimumWidth = box->minimumWidth();
            }
            seen.parent = dialog->parent();
            boxes << seen;
            return int(QMessageBox::Ok);
        });
    }
    ~ModalRecorder() { ZvModalSeam::setHandler({}); }
};

// Delivers one tick of an object's 50 ms timer now, whatever the clock says.
inline void tick(QObject *object)
{
    // The event carries timer id 0, so a timerEvent() that compares ids will ignore it.
    QTimerEvent event(0);
    QCoreApplication::sendEvent(object, &event);
}
