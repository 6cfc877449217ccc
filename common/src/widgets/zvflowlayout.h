/*
 * Declares a layout that wraps its items and reports the size of its last placement.
 */
#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// Lays its items out left to right, wrapping to a new line where the width ends.
class ZvFlowLayout : public QLayout
{
public:
    // A spacing of -1 means none was given; the style or the parent layout then supplies it.
    ZvFlowLayout(QWidget *parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    explicit ZvFlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~ZvFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    // The caller owns the returned item; null for an index out of range.
    QLayoutItem *takeAt(int index) override;
    void moveItem(int from, int to);

    int horizontalSpacing() const;
    int verticalSpacing() const;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;

private:
    // With testOnly the items stay where they are and just the size is computed.
    QSize doLayout(const QRect &rect, bool testOnly) const;
    int smartSpacing(QStyle::PixelMetric metric) const;

    // Owned; placed in list order.
    QList<QLayoutItem *> m_items;
    int m_hSpace = -1;
    int m_vSpace = -1;
    QSize m_size{ -1, -1 }; // of the last geometry pass
};
