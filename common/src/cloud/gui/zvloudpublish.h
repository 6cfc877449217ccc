#pragma once

#include "cloud/zvloudapi.h"
#include "cloud/zvloudproject.h"
#include "cloud/zvlouduploadpass.h"

#include <QDir>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class ZvAsyncProgressDialog;
class ZvPublishDialog;
class QWidget;

// One publish request of the user: makes sure the cloud connection works, lets the user confirm
// the first publication, creates or updates the cloud project, links it to the local project,
// uploads what changed and opens the published page. Deletes itself when it is done.
class ZvloudPublish : public QObject
{
    Q_OBJECT
public:
    // What the flow needs of the product's project and output item; each is asked when needed,
    // so a project or output that has gone stops the flow.
    struct Source
    {
        std::function<ZvProjectSPtr()> project;
        std::function<bool()> hasOutput;
        // The output item's file and its HTML page, expanded to absolute paths.
        std::function<QString()> outputFile;
        std::function<QString()> pageFile;
        // The files the last export wrote: group name to absolute paths, in export order.
        std::function<QMap<QString, QStringList>()> fileGroups;
        // Stores the cloud ids in the project (two empty texts unlink it).
        std::function<void(const QString &id, const QString &accountId)> setLink;
        // Marks the project modified with an undo step of this text.
        std::function<void(const QString &text)> addUndoStep;
    };

    ZvloudPublish(Source source, QWidget *parent);
    ~ZvloudPublish() override;

    void publish();
    void reconnectZvloud();
    void publishConnected();
    ZvProjectSPtr project() const;
    QDir getOutputDir() const;
    ZvPublishDialog *publishDialogWidget() const { return publishDialog; }
    ZvAsyncProgressDialog *progressDialog() const { return m_progressDialog; }
    ZvloudUploadPass *uploadPass() const { return m_pass; }

    // The page address opened after a publish: https only (http on a loopback host), and the bare
    // public address when the page path leaves the output folder. Empty when nothing may open.
    static QString pageAddress(const QString &publicUrl, const QString &pagePath, quint32 stamp);

public slots:
    void publishCofirmed();
    void publishReject();

private:
    void stop();
    void projectRequestDone(const ZvResult<> &result);
    void projectRequestFailed();
    void runFinished(const ZvResult<> &result);
    void closeProgressDialog();
    void critical(const QString &title, const QString &text);

    QPointer<QWidget> parentWidget;
    Source m_source;
    QPointer<ZvPublishDialog> publishDialog;

    ZvAsyncProgressDialog *m_progressDialog = nullptr;
    ZvAsyncProgressSPtr m_queue;
    ZvCloudRequestSPtr m_request;
    ZvloudAccountSPtr m_account;
    QSharedPointer<ZvloudProject> m_cloudProject;
    QPointer<ZvloudUploadPass> m_pass;
    QDir m_outputDir;
    QString m_pagePath;
    bool m_running = false;
};
