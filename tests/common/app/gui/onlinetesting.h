#pragma once

#include "app/gui/zvapplication.h"

#include <QStringList>
#include <functional>

// The application object of the online tests, named as the product names itself: it counts
// update checks and records help requests; each reaches the base only where a test asks.
class OnlineTestApplication : public ZvApplication
{
public:
    OnlineTestApplication(int &argc, char **argv)
        : ZvApplication(argc, argv)
    {
        setOrganizationName(QStringLiteral("ZevrinSoftware"));
        setOrganizationDomain(QStringLiteral("zevrin.example"));
        setApplicationName(QStringLiteral("Rundivo"));
        setApplicationVersion(QStringLiteral("4.0beta"));
    }
    QWidget *mainAppWindow() override { return nullptr; }
    QString zvBuildRevision() override { return QStringLiteral("7000"); }

    void versionCheck(bool automatic) override
    {
        versionChecks << automatic;
        if (runVersionCheck)
            ZvApplication::versionCheck(automatic);
    }
    void automaticUpdateCheck() override
    {
        ++automaticChecks;
        if (onAutomaticCheck)
            onAutomaticCheck();
        if (runAutomaticCheck)
            ZvApplication::automaticUpdateCheck();
    }
    void openHelp(QString page, QString anchor) override
    {
        helpRequests << page + QLatin1Char('|') + anchor;
        if (runHelp)
            ZvApplication::openHelp(page, anchor);
    }
    void forgetConfig() { m_onlineConfig = QJsonObject(); }

    QList<bool> versionChecks; // the automatic flag of each check
    bool runVersionCheck = false;
    int automaticChecks = 0;
    bool runAutomaticCheck = true;
    std::function<void()> onAutomaticCheck;
    QStringList helpRequests; // "page|anchor"
    bool runHelp = true;
};
