#pragma once

#include "app/gui/dialogwelcome.h"

#include <QPointer>
#include <QUrl>
#include <functional>

class DlgObjectMainWindow;
class QBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;

// The start screen over the first project window: new and open project, the five most
// recent projects, getting started, documentation and the maker's news.
class DialogObjectWelcome : public DialogWelcome
{
    Q_OBJECT
public:
    explicit DialogObjectWelcome(DlgObjectMainWindow *window);

    QListWidget *recentList() const { return m_recent; }
    // Makes a project window for the buttons once the dialog's own window has closed.
    void setWindowMaker(std::function<DlgObjectMainWindow *()> maker) { m_windowMaker = std::move(maker); }
    QTextBrowser *newsBrowser() const { return m_browser; }

public slots:
    void accept() override;
    void reject() override;
    void newProject() override;
    void openProject() override;
    void openRecentProject(QListWidgetItem *item) override;
    void linkActivated(const QString &link) override;
    void linkClicked(const QUrl &url);

private:
    // A large flat button alone in its row of the column.
    QPushButton *bigButton(QBoxLayout *column, const QString &text, const QString &icon);
    void fillRecentProjects();
    // The window the buttons act on: the dialog's own while it is open, else a new one from
    // the window maker; null when there is none (the dialog then only closes).
    DlgObjectMainWindow *targetWindow();

    QPointer<DlgObjectMainWindow> m_window;
    std::function<DlgObjectMainWindow *()> m_windowMaker;
    QListWidget *m_recent = nullptr;
    QLabel *m_noRecent = nullptr;
    QTextBrowser *m_browser = nullptr;
};
