#include "shell/dialogobjectwelcome.h"

#include "imagehelpers/zvimagehelpers.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "system/zvgeneralsettings.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

DialogObjectWelcome::DialogObjectWelcome(DlgObjectMainWindow *window)
    : DialogWelcome(window)
    , m_window(window)
{
    setWindowTitle(tr("Welcome to Rundivo"));
    m_itemCount = 0;

    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSizeConstraint(QLayout::SetFixedSize);

    auto *header = new QLabel(this);
    header->setObjectName(QStringLiteral("welcomeHeader"));
    header->setPixmap(zvHiDPIPixmap(this, QStringLiteral(":/images/WelcomeHeader.png"), QSize(750, 188), false));
    header->setFixedSize(750, 188);
    top->addWidget(header);
    // The title is text over the picture, so that it follows the language and the fonts.
    auto *title = new QLabel(tr("Welcome to Rundivo"), header);
    title->setObjectName(QStringLiteral("welcomeTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    title->setGeometry(190, 50, 390, 80);
    title->setWordWrap(true);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 2, 20, 20);
    top->addLayout(body);
    auto *columns = new QHBoxLayout;
    body->addLayout(columns);

    auto *left = new QVBoxLayout;
    columns->addLayout(left, 0);
    connect(bigButton(left, tr("New Project"), QStringLiteral(":/images/filenew.png")), &QPushButton::clicked, this,
            &DialogObjectWelcome::newProject);
    connect(bigButton(left, tr("Open Project"), QStringLiteral(":/images/project_open.png")), &QPushButton::clicked,
            this, &DialogObjectWelcome::openProject);
    auto *recentBox = new QGroupBox(tr("Recent Projects"), this);
    auto *recentLayout = new QVBoxLayout(recentBox);
    m_recent = new QListWidget(recentBox);
    m_recent->setMaximumHeight(160);
    m_recent->setSpacing(5);
    recentLayout->addWidget(m_recent);
    m_noRecent = new QLabel(tr("No recent projects yet."), recentBox);
    m_noRecent->setObjectName(QStringLiteral("noRecentProjects"));
    m_noRecent->setAlignment(Qt::AlignCenter);
    m_noRecent->setWordWrap(true);
    m_noRecent->setMinimumHeight(80);
    recentLayout->addWidget(m_noRecent);
    connect(m_recent, &QListWidget::itemClicked, this, &DialogObjectWelcome::openRecentProject);
    left->addWidget(recentBox);

    auto *right = new QVBoxLayout;
    columns->addLayout(right, 1);
    connect(bigButton(right, tr("Getting Started"), QStringLiteral(":/images/GettingStarted.png")),
            &QPushButton::clicked, this, &DialogWelcome::showGettingStarted);
    connect(bigButton(right, tr("Documentation"), QStringLiteral(":/images/Documentation.png")), &QPushButton::clicked,
            this, &DialogWelcome::showDocumentation);
    auto *newsBox = new QGroupBox(tr("Zevrin News"), this);
    auto *newsLayout = new QVBoxLayout(newsBox);
    auto *scroll = new QScrollArea(newsBox);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_browser = new QTextBrowser(scroll);
    // Links go through linkClicked, which hands the desktop web addresses only.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &DialogObjectWelcome::linkClicked);
    m_newsDocument = new QTextDocument(m_browser);
    QFont font = m_newsDocument->defaultFont();
    font.setPointSize(16);
    m_newsDocument->setDefaultFont(font);
    m_browser->setDocument(m_newsDocument);
    scroll->setWidget(m_browser);
    newsLayout->addWidget(scroll);
    right->addWidget(newsBox);
    right->addStretch();

    body->addWidget(createFooterFrame());
    fillRecentProjects();
}

QPushButton *DialogObjectWelcome::bigButton(QBoxLayout *column, const QString &text, const QString &icon)
{
    auto *button = new QPushButton(QIcon(icon), QStringLiteral(" %1").arg(text), this);
    QFont font = button->font();
    font.setPointSize(17);
    button->setFont(font);
    button->setIconSize(QSize(48, 48));
    button->setFlat(true);
    button->setDefault(false);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch();
    column->addLayout(row);
    return button;
}

void DialogObjectWelcome::fillRecentProjects()
{
    const QStringList stored = zvGeneralSetting(QStringLiteral("recentfiles")).toStringList();
    QStringList existing;
    for (int i = stored.size() - 1; i >= 0; --i) {
        if (QFileInfo::exists(stored.at(i)))
            existing.prepend(stored.at(i));
    }
    for (int i = 0; i < existing.size() && i < 5; ++i) {
        const QString &path = existing.at(i);
        auto *item = new QListWidgetItem(QDir::toNativeSeparators(QFileInfo(path).fileName()), m_recent);
        item->setData(Qt::StatusTipRole, path);
        item->setData(Qt::ToolTipRole, QDir::toNativeSeparators(path));
    }
    // An empty list is a grey box that says nothing: the words say there is none yet.
    const bool none = m_recent->count() == 0;
    m_recent->setVisible(!none);
    m_noRecent->setVisible(none);
}

void DialogObjectWelcome::accept()
{
    if (m_showOnStartup)
        zvSetGeneralSetting(QStringLiteral("welcomescreen"), m_showOnStartup->isChecked());
    QDialog::accept();
}

void DialogObjectWelcome::reject() { QDialog::reject(); }

DlgObjectMainWindow *DialogObjectWelcome::targetWindow()
{
    // A window that closed is on its way out (deleted later): what went into it would be lost.
    if (m_window && m_window->isVisible())
        return m_window;
    m_window = m_windowMaker ? m_windowMaker() : nullptr;
    return m_window;
}

void DialogObjectWelcome::newProject()
{
    hide();
    if (DlgObjectMainWindow *window = targetWindow())
        window->addImages();
    accept();
}

void DialogObjectWelcome::openProject()
{
    hide();
    if (DlgObjectMainWindow *window = targetWindow())
        window->openFile();
    accept();
}

void DialogObjectWelcome::openRecentProject(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(Qt::StatusTipRole).toString();
    setEnabled(false);
    if (DlgObjectMainWindow *window = targetWindow())
        window->openProjectFile(path, false);
    accept();
}

void DialogObjectWelcome::linkActivated(const QString &link) { DialogWelcome::linkActivated(link); }

void DialogObjectWelcome::linkClicked(const QUrl &url)
{
    DialogWelcome::linkActivated(QString::fromUtf8(url.toEncoded()));
}
