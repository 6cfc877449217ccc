#pragma once

#include <QLabel>

// A label standing for a file: its text is elided in the middle, drawn as a link when
// clickable, with an "Open in Finder" context menu.
class ZvFileLabel : public QLabel
{
    Q_OBJECT
public:
    ZvFileLabel(const QString &text = QString(), QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                bool clickable = false);

    // Stores the path (with "/" separators) and shows it as the tooltip; the text stays.
    void setFile(QString path);
    QString file() const { return m_file; }
    bool isClickable() const { return m_clickable; }

public slots:
    void openInFinder();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    bool m_clickable = false;
    QString m_file;
};
