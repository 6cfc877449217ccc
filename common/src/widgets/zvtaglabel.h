#pragma once

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QString>

class QLineEdit;

// One tag as a rounded label with a small remove icon; it can be dragged as "kalvero/tag".
class ZvTagLabel : public QLabel
{
    Q_OBJECT
public:
    enum TagType { PlainTag = 0, TextTag = 1, DistanceTag = 2, AutoTag = 3 };
    Q_ENUM(TagType)

    ZvTagLabel(QString tag, TagType type, bool hasContextMenu, bool draggable, bool extraFlag, bool readOnly,
               QWidget *parent);

    void calculateTagSize();
    // What the signals name the label by: its name for an automatic tag, its text otherwise.
    QString identity() const;
    void setReadOnly(bool readOnly);
    // The distance unit by the general setting "units": "km", or "mi" when it is non-zero.
    static QString distanceUnit();

    int tagWidth = 0;
    int tagHeight = 0;
    int removeX = 10000;
    int textHeight = 0;
    int captionWidth = 0;
    const TagType tagType;
    QString name;
    QImage removeImage;
    QImage arrowImage;
    QLineEdit *symbolEdit = nullptr;
    QString unit;
    QPoint dragStart;
    bool draggable = false;
    bool readOnly = false;
    bool hasContextMenu = false;
    bool extraFlag = false;

signals:
    void tagRemoved(QString tag);
    void tagRemovedFromProject(QString tag);
    void tagRenamed(QString oldName, QString newName);
    void tagInverted(ZvTagLabel::TagType type, QString tag);
    void tagColorAssigned(QString tag, QString color);
    void tagSymbolAssigned(QString tag, QString symbol, QString color);
    void tagUnmuted(QString tag);
    void autoTagExported(QString tag, QString exportTitle);
    void dragInProgress(bool inProgress);

public slots:
    void tagColorSelected(QString color);
    void tagUnmuteSelected();
    void showSymbolsDialog();
    void symbolClicked();
    void showContextMenu(const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString caption() const;
    int pad() const { return tagHeight / 4; }
    int logicalWidth(const QImage &image) const;
    bool overRemoveIcon(const QPoint &pos) const;
};
