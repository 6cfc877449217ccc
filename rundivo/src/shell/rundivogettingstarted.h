#pragma once

#include <QDialog>

class QTextBrowser;
class QUrl;

// The program's own first steps: from a new project to an output on a web site, in a few lines
// with the buttons to press. It links the online tutorial and documentation, and is there when
// the computer is offline.
class RundivoGettingStarted : public QDialog
{
    Q_OBJECT
public:
    explicit RundivoGettingStarted(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }
    // The page's text, as the browser shows it.
    static QString pageHtml();

public slots:
    // "online:tutorial" and "online:documentation" go to the maker's pages, web links to the
    // browser; anything else is not followed.
    void followLink(const QUrl &link);

private:
    QTextBrowser *m_browser = nullptr;
};
