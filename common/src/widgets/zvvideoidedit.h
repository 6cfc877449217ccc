#pragma once

#include "config/zvelementvocabulary.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class ZvInfoIcon;

// The id beside the address field, shown as a link; its menu offers "Clear".
class IdLabel : public QLabel
{
    Q_OBJECT
public:
    IdLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clearId();

public slots:
    void showContextMenu(QPoint point);
};

// Turns a pasted YouTube or Vimeo address into the video id that hotspots and skin
// video elements store; keeps the address as the user typed it beside the id.
class ZvVideoIdEdit : public QWidget
{
    Q_OBJECT
public:
    explicit ZvVideoIdEdit(QWidget *parent = nullptr);
    ~ZvVideoIdEdit() override;

    void setVideoType(SkinElementVideoType type);
    void setVideoUrl(QString url);
    void setVideoId(QString id);
    QString getVideoId() const { return videoId; }
    QString getVideoUrl() const { return videoUrl; }

    SkinElementVideoType videoType = SkinElementVideoType(-1);
    QHBoxLayout *layout = nullptr;
    IdLabel *idLabel = nullptr;
    QLineEdit *urlEdit = nullptr;
    ZvInfoIcon *infoIcon = nullptr;
    QString videoId;
    QString videoUrl;
    QNetworkAccessManager *networkManager = nullptr;

    // How long a redirect lookup may take before it is given up.
    static constexpr int lookupTimeoutMs = 15000;

signals:
    void editingFinished();

public slots:
    void urlEditingFinished();
    void idClicked();
    void idCleared();
    void networkRequestFinished(QNetworkReply *reply);

private:
    void setIdLabel();
    bool idFromUrl();
    QString parseYoutubeId(QUrl url);
    QString parseVimeoId(QUrl url);
    QString extractVimeoId(QString path, bool &found);
    void startRedirectLookup(const QUrl &url);
    // A late answer must not set an id that no longer belongs to what the user sees.
    void dropLookup();

    QPointer<QNetworkReply> m_lookup;
    bool m_finishing = false;
};
