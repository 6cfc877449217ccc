/*
 * Adds playback to the file label editor. Each way the file can change here, by setFile, setText,
 * clear or finished editing, ends in audioFileChanged, which updates the button. A click runs
 * playStopAudio, while the icon follows the player's own state signal, so it also returns to the
 * play image when the sound ends by itself.
 */
#include "widgets/zvaudiofilelabeledit.h"

#include <QAudioOutput>
#include <QFile>
#include <QIcon>
#include <QPushButton>
#include <QUrl>

ZvAudioFileLabelEdit::ZvAudioFileLabelEdit(const QString &text, QWidget *parent, Qt::WindowFlags flags)
    : ZvFileLabelEdit(text, parent, flags, false)
{
    m_audioOutput = new QAudioOutput(this);
    m_player.setAudioOutput(m_audioOutput);
    // Created without a parent; the destructor deletes it only if no owner has adopted it by then.
    playButton = new QPushButton;
    playButton->setIcon(QIcon(QStringLiteral(":/images/media_play.png")));
    playButton->setEnabled(false);
    connect(playButton, &QPushButton::clicked, this, &ZvAudioFileLabelEdit::playStopAudio);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, &ZvAudioFileLabelEdit::audioStateChanged);
    connect(this, &ZvFileLabelEdit::editingFinished, this, &ZvAudioFileLabelEdit::audioFileChanged);
}

ZvAudioFileLabelEdit::~ZvAudioFileLabelEdit()
{
    // Stopping a playing sound emits playbackStateChanged, so disconnecting first keeps
    // audioStateChanged from running during destruction.
    disconnect(&m_player, nullptr, this, nullptr);
    m_player.stop();
    if (playButton && !playButton->parent())
        delete playButton;
}

void ZvAudioFileLabelEdit::setFile(QString path)
{
    ZvFileLabelEdit::setFile(path);
    audioFileChanged();
}

void ZvAudioFileLabelEdit::setText(const QString &text)
{
    ZvFileLabelEdit::setText(text);
    audioFileChanged();
}

void ZvAudioFileLabelEdit::clear()
{
    ZvFileLabelEdit::clear();
    audioFileChanged();
}

void ZvAudioFileLabelEdit::audioFileChanged()
{
    // Only the button changes here; a sound already playing goes on.
    if (playButton)
        playButton->setEnabled(!m_file.isEmpty() && QFile::exists(currentFile()));
}

void ZvAudioFileLabelEdit::playStopAudio()
{
    if (m_player.playbackState() == QMediaPlayer::PlayingState) {
        m_player.stop();
        return;
    }
    // The source is set at each start, so a file changed since the last playback is picked up now.
    m_player.setSource(QUrl::fromLocalFile(currentFile()));
    m_player.play();
}

void ZvAudioFileLabelEdit::audioStateChanged(QMediaPlayer::PlaybackState state)
{
    playButton->setIcon(QIcon(state == QMediaPlayer::PlayingState ? QStringLiteral(":/images/media_stop.png")
                                                                  : QStringLiteral(":/images/media_play.png")));
}
