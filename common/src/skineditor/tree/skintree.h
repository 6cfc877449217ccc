#pragma once

#include "skineditor/controller/skinundotypes.h"

#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QTextEdit>
#include <QTimer>
#include <QWeakPointer>
#include <QWidget>

class QLineEdit;
class QMimeData;
class QPainter;
class SkinSound;
class ZvSkinController;
class ZvSkinEditorWindowBase;

// The skin editor's element tree: one custom-painted row per element, the topmost canvas
// element first, indented by nesting, then a section of the skin's sounds. It reads the
// document directly; skin edits leave as controller calls, while selection, the active sound
// and the shown, locked and tree-expanded flags are written straight into the document.
//
// The layout records where the element rows start and end, so painting touches only the rows
// in the exposed rectangle, and scaled picture icons are kept until their picture changes.
class SkinTree : public QWidget
{
    Q_OBJECT

public:
    SkinTree(QSharedPointer<ZvSkinController> controller, QSharedPointer<SkinModel2> model,
             ZvSkinEditorWindowBase *window);
    ~SkinTree() override;

    SkinElementSPtr findElement(int x, int y);
    SkinElementSPtr findSkinElement(int x, int y, SkinElementSPtr element, int &row, int depth);
    void findSkinElementsBetweenPoints(QList<SkinElementSPtr> &list, QPoint a, QPoint b, SkinElementSPtr element,
                                       int &row, int depth);
    void getYPosOfElement(int &y, SkinElementSPtr target, SkinElementSPtr element, int &row, int depth);
    static QString elementPositionString(SkinElementSPtr e);
    void paintSkinElement(QPainter *painter, SkinElementSPtr element, int &y, int level, bool parentVisible,
                          bool parentLocked);
    void paintSound(QPainter *painter, int &y);
    void setWidgetWidth(int w);
    void setWidgetHeight(int h);
    void setPrevNextElementActive(bool next);

    // Read-only views of the state the other tree parts and the tests look at.
    int treeRowHeight() const { return rowHeight; }
    int treeIconSize() const { return iconSize; }
    int currentTreeHeight() const { return treeHeight; }
    int currentElementsBottom() const { return elementsBottom; }
    SkinElementSPtr currentDropTarget() const { return dropTarget; }
    int currentDropPosition() const { return dropPosition; }
    bool isDragActive() const { return dragActive; }
    SkinSound *activeSoundShown() const { return shownActiveSound; }
    bool areSoundsExpanded() const { return soundsExpanded; }
    QLineEdit *idLineEdit() const { return idEditor; }
    SkinElementSPtr firstRow() const { return firstRowElement; }
    SkinElementSPtr lastRow() const { return lastRowElement; }
    int scrollOffset() const { return scrollPosition; }
    bool isScrollTimerActive() const { return scrollTimer.isActive(); }

    // Toolbox payloads come from any application: each must name an existing local file of its
    // kind ("kalvero/skinwidget" a component, "kalvero/skinicon" a picture or SVG,
    // "kalvero/skinlottie" a Lottie JSON file). Shared with nobody else's rules on purpose.
    static bool toolboxPayloadUsable(const QString &format, const QString &payload);
    // The suffixes a drop on a row accepts, lower case.
    static QStringList acceptedDropSuffixes();

signals:
    void signalSelectionChanged();
    void signalDeselect();
    void signalAddDragDropWidget(SkinElementSPtr parent, QString widgetFile, int x, int y);
    void signalAddDragDropIcon(SkinElementSPtr parent, QString iconFile, int x, int y);
    void signalAddDragDropLottie(SkinElementSPtr parent, QString lottieFile, int x, int y);
    void signalScrollToYPos(int y);
    void signalFocusCanvas();

public slots:
    void slotUpdateTree();
    void slotDeselectSounds();
    void setCompactMode(bool v);
    bool inCompactMode() const { return compactMode; }
    void showContextMenu(const QPoint &pos);
    void revealElement(SkinElementSPtr e);
    void setScrollPosition(int pos);

private slots:
    void slotIdEdited();
    void slotScrollTimer();
    void slotElementColorSelected(QString color);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Where a row sits; rows of the whole tree, in the order they are painted.
    struct RowHit
    {
        SkinElementSPtr element;
        int level = 0;
        int top = 0;
    };
    // Sounds section hit: -1 none, 0 the header, 1 + n the nth sound.
    int soundRowAt(int y) const;
    int soundsTop() const;
    RowHit rowAt(int y);
    SkinElementSPtr shownElement() const;
    // A row's indent: 20 pixels a level, but never so deep that the id loses its room (the
    // breadcrumbs tell how deep a row is).
    int rowIndent(int level) const;
    // What an element row shows: its id first, elided only when the id alone does not fit,
    // then its position in the room left, elided.
    struct RowTexts
    {
        int left = 0;
        QString id;
        QString position;
    };
    RowTexts rowTexts(const SkinElement &element, int level, const QFontMetrics &metrics) const;
    bool inTriangleZone(int x, const RowHit &row) const;
    bool onIdText(int x, const RowHit &row) const;
    void paintRowIcon(QPainter *painter, const SkinElementSPtr &element, int x, int y);
    QPixmap scaledIcon(const SkinElement *element, const QImage &picture);
    void updateDropTarget(int y);
    void finishRowDrop();
    void handleElementClick(QMouseEvent *event, const RowHit &row, QPoint pos);
    void handleSoundClick(QPoint pos);
    void expandElement(const SkinElementSPtr &element);
    void openIdEditor(const QString &text, int x0, int centreY);
    void startElementDrag();
    void startSoundDrag(SkinSound *sound);
    void dropUrls(const QMimeData *mime, SkinElementSPtr target);
    QString levelText(const SkinSound *sound) const;

    QWeakPointer<ZvSkinController> skinController;
    QWeakPointer<SkinModel2> skinModel;
    ZvSkinEditorWindowBase *editorWindow = nullptr;
    SkinSound *shownActiveSound = nullptr;
    int treeHeight = 0;
    int treeWidth = 0;
    int rowHeight = 36;
    bool dragActive = false;
    int dropPosition = 0;
    SkinElementSPtr dropTarget;
    SkinElementSPtr pressedElement;
    SkinElementSPtr firstRowElement;
    SkinElementSPtr lastRowElement;
    bool soundsExpanded = true;
    int iconSize = 30;
    int warningIconSize = 14;
    int rightMargin = 8;
    bool compactMode = false;
    QPixmap visibleIcon;
    QPixmap hiddenIcon;
    QPixmap lockedIcon;
    QPixmap visibleFadedIcon;
    QPixmap hiddenFadedIcon;
    QPixmap lockedFadedIcon;
    QPixmap collapsedTriangle;
    QPixmap expandedTriangle;
    QPixmap warningIcon;
    QPoint pressPosition;
    QPoint selectionAnchor;
    bool ignoreNextRelease = false;
    bool skipNextReveal = false;
    QColor lineColor;
    QLineEdit *idEditor = nullptr;
    SkinElementSPtr editedElement;
    SkinSound *editedSound = nullptr;
    int elementsBottom = -100;
    int scrollPosition = 0;
    bool autoScrollUp = true;
    int viewportHeight = 0;
    QTimer scrollTimer;
    bool updatesSuspended = false;
    // Element rows of the last layout, and the part of the tree the current paint covers.
    int elementRowCount = 0;
    QRect paintClip;
    // A row drag that left the tree to the side became a platform drag of the element.
    bool elementDragStarted = false;
    bool soundDragStarted = false;

    // Scaled type icons of picture rows, by element, with the picture they were made from.
    struct IconCacheEntry
    {
        qint64 pictureKey = 0;
        int size = 0;
        QPixmap pixmap;
    };
    QHash<const SkinElement *, IconCacheEntry> iconCache;
};

// A multi-line text edit that reports losing the focus in place of the usual handling.
class TextBoxEdit : public QTextEdit
{
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

signals:
    void closeEdit();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
