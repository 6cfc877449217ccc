/*
 * Feeds hand-built input events to widgets and answers for the user and the desktop, so a GUI test
 * needs no clicks and opens no browser. The send functions build an event on the stack and deliver
 * it before they return. Each class installs a program-wide hook in its constructor and clears it
 * in its destructor, so the object's scope decides how long the hook is in force. The hooks
 * capture the object's address, so it must not move while it lives.
 */
#pragma once

#include "commonwidgets/zvmodalseam.h"
#include "support/apptesting.h"
#include "system/zvsystemtesting.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFocusEvent>
#include <QList>
#include <QMenu>
#include <QMouseEvent>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

// Mouse, focus and context-menu events as the window system would send them.
inline void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, QPoint pos = QPoint(3, 3),
                      Qt::MouseButtons held = Qt::NoButton)
{
    // A press or double click reports its own button among the held ones, as Qt does; a release
    // carries only what the caller passes in held.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= button;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void sendFocus(QWidget *widget, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent event(type, reason);
    QApplication::sendEvent(widget, &event);
}

inline void sendContextMenu(QWidget *widget)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), widget->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(widget, &event);
}

// Answers every modal dialog with the given function while it lives.
class DialogAnswerer
{
public:
    explicit DialogAnswerer(std::function<int(QDialog *)> answer)
    {
        ZvModalSeam::setHandler([this, answer](QDialog *dialog) {
            dialogs << dialog->metaObject()->className();
            return answer(dialog);
        });
    }
    // Clears the handler instead of restoring an earlier one, so keep one answerer alive at a
    // time.
    ~DialogAnswerer() { ZvModalSeam::setHandler({}); }
    QStringList dialogs;
};

// Answers every pop-up menu by the text of the entry to choose ("" for none) and keeps
// the texts of the entries offered.
class MenuAnswerer
{
public:
    explicit MenuAnswerer(const QString &choose = QString())
    {
        ZvModalSeam::setMenuHandler([this, choose](QMenu *menu) -> QAction * {
            ++shown;
            entries.clear();
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
                // The loop runs on after a match because entries must list the whole menu; of two
                // entries with the same text the last is chosen.
                if (!choose.isEmpty() && action->text() == choose)
                    chosen = action;
            }
            return chosen;
        });
    }
    ~MenuAnswerer() { ZvModalSeam::setMenuHandler({}); }
    int shown = 0;
    QStringList entries;
};

// Records what would reach the desktop: opened addresses and revealed files.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    DesktopRecorder()
    {
        // Qt finds open by its name through the meta-object, so it must stay a slot taking one
        // QUrl. A scheme added here belongs in the destructor's list too, or its handler would
        // stay registered.
        for (const char *scheme : { "http", "https", "mailto", "file", "ftp", "javascript" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        ZvSystemTesting::setShowInFinderRecorder(
            [this](const QUrl &item, const QUrl &, bool) { revealed << item.toLocalFile(); });
    }
    ~DesktopRecorder() override
    {
        for (const char *scheme : { "http", "https", "mailto", "file", "ftp", "javascript" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        ZvSystemTesting::setShowInFinderRecorder({});
    }
    QList<QUrl> opened;
    QStringList revealed;

public slots:
    void open(const QUrl &url) { opened << url; }
};
