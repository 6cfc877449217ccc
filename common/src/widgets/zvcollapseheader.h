#pragma once

#include <QFrame>
#include <QImage>

// The title strip of one group of fields: a click shows or hides the content. It also
// carries the panel-wide solo mode (Alt-click or the solo icon) and open-all (Ctrl-click);
// the owning panel applies their effects to the other headers.
class ZvCollapseHeader : public QFrame
{
    Q_OBJECT
public:
    ZvCollapseHeader(const QString &title, QWidget *content, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool isOpen() const { return m_isOpen; }
    bool soloMode() const { return m_soloMode; }
    QWidget *content() const { return m_content; }

    // Closing always hides the content; opening shows it only with show set.
    void setIsOpen(bool open, bool show);
    void setHeaderStyle();
    void setVisible(bool visible) override;

signals:
    void toggled(bool open);
    void toggleSoloMode(bool solo);
    void toggleAllOpen(bool open);

public slots:
    void setSoloMode(bool solo);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool inSoloZone(const QPointF &position) const;

    QWidget *m_content = nullptr;
    QString m_title;
    QImage m_openArrow;
    QImage m_closedArrow;
    QImage m_soloIcon;
    bool m_isOpen = true;
    bool m_soloMode = false;
    bool m_hovered = false;
    bool m_rightToLeft = false;
};
