#ifndef DIALOGOBJECTWELCOME_H
#define DIALOGOBJECTWELCOME_H

#include "app/gui/dialogwelcome.h"

#include <QPointer>
#include <QUrl>

class DlgObjectMainWindow;
class QBoxLayout;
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

    QPointer<DlgObjectMainWindow> m_window;
    QListWidget *m_recent = nullptr;
    QTextBrowser *m_browser = nullptr;
};

#endif // DIALOGOBJECTWELCOME_H
