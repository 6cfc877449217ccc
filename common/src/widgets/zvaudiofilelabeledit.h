#pragma once

#include "widgets/zvfilelabeledit.h"

#include <QMediaPlayer>

class QAudioOutput;

// A file label editor for a sound, with a play/stop button (placed by the owner) that is
// enabled while the file exists.
class ZvAudioFileLabelEdit : public ZvFileLabelEdit
{
    Q_OBJECT
public:
    ZvAudioFileLabelEdit(const QString &text = QString(), QWidget *parent = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZvAudioFileLabelEdit() override;

    QPushButton *playButton = nullptr;
    QMediaPlayer *mediaPlayer() { return &m_player; }

    void setFile(QString path) override;
    void setText(const QString &text) override;

public slots:
    void playStopAudio();
    void clear() override;
    void audioStateChanged(QMediaPlayer::PlaybackState state);
    void audioFileChanged();

private:
    QMediaPlayer m_player;
    QAudioOutput *m_audioOutput = nullptr;
};
