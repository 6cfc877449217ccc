#pragma once

#include <QWidget>

// Picks one of nine anchor points from a 3 x 3 grid of squares: id = row * 3 + column,
// -1 for none. Rows or columns can be reduced to one, and the middle ones hidden.
class ZvAnchorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZvAnchorWidget(QWidget *parent = nullptr);

    // The id reduced to the shown axes.
    int currentId() const;
    void setCurrentId(int id);
    void setHorizontalEnabled(bool enabled);
    void setVerticalEnabled(bool enabled);
    void setCenterColumnEnabled(bool enabled);
    void setCenterRowEnabled(bool enabled);

signals:
    void idChanged(int v);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void selectId(int id);
    void selectAt(const QPointF &position);

    int m_currentId = -1;
    bool m_horizontal = true;
    bool m_vertical = true;
    bool m_centerColumn = true;
    bool m_centerRow = true;
};
