#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;

// The storage usage of a cloud account: a caption, a bar coloured by how full it is, and the used
// size beside the limit. It only shows what it is given.
class CloudStorageProgress : public QWidget
{
    Q_OBJECT
public:
    // Without a caption of its own, the owner places captionLabel in its own layout.
    explicit CloudStorageProgress(bool withCaption, QWidget *parent = nullptr);
    ~CloudStorageProgress() override;

    void setUsage(qint64 used, qint64 limit);

    QProgressBar *bar() const { return m_bar; }
    QLabel *valueLabel() const { return m_valueLabel; }

private:
    QProgressBar *m_bar = nullptr;

public:
    QLabel *captionLabel = nullptr;

private:
    QLabel *m_valueLabel = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QPointer<QLabel> m_unplacedCaption; // deleted with the bar unless an owner adopted it
};
