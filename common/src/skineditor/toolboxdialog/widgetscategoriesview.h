/*
 * Declares the category list of the toolbox dialog: a row widget, and the scroll area that creates
 * the rows and connects their signals to its own slots. Calls go down from the owner through the
 * list to the rows, requests come back up as signals, and categories are identified by name
 * throughout.
 */
#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// One row of the category list. It proposes (signals); the toolbox decides.
class CategoryWidget : public QWidget
{
    Q_OBJECT
public:
    CategoryWidget(QString name, bool builtIn, QWidget *parent);

    void setActiveCategory(bool active);
    void addCategory();
    void renameCategory(QString name);
    // Whether a file lies below the built-in container folder of the library (canonical paths).
    static bool isBuiltInItem(const QString &file);

    // The raw name, which can differ from the label's text for the user defined category.
    QString categoryName;
    bool builtIn = false;
    QLabel *iconLabel = nullptr;
    QLabel *nameLabel = nullptr;
    QLineEdit *nameEdit = nullptr;

signals:
    void categoryClicked(QString category, bool ctrlPressed, bool shiftPressed);
    void categoryRenamed(QString oldName, QString newName);
    void widgetMoved(QString filename, QString category);

public slots:
    void categoryEdited();
    void showContextMenu(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class WidgetsCategoriesView : public QScrollArea
{
    Q_OBJECT
public:
    explicit WidgetsCategoriesView(QWidget *parent);

    // Replaces the rows. The flag in a pair tells whether that category is built in.
    void setCategories(QList<std::pair<QString, bool>> categories);
    void setActiveCategories(QList<QString> categories);
    void renameCategory(QString oldName, QString newName);
    // With editName set, the new row opens its name field at once.
    void addCategory(QString name, bool editName);
    void removeActiveCategories();
    CategoryWidget *row(const QString &name) const;

    // The names in the order the rows are shown, which is what Shift ranges are counted along.
    QList<QString> categoryNames;
    // Rows in the order they were handed in, so an index here need not match one in categoryNames.
    QList<CategoryWidget *> categoryWidgets;
    QList<QString> activeCategories;
    QWidget *listWidget = nullptr;
    QVBoxLayout *listLayout = nullptr;
    // Index in categoryNames of the last plainly clicked row. It can be out of date after a
    // rebuild or removal, so it is clamped on use.
    int rangeAnchor = 0;

signals:
    void activeCategoriesChanged(QList<QString> categories);
    void categoryRenamed(QString oldName, QString newName);
    void widgetMoved(QString filename, QString category);

public slots:
    void selectAllCategories();
    void emitActiveCategoriesChanged(QString category, bool ctrlPressed, bool shiftPressed);
    void emitCategoryRenamed(QString oldName, QString newName);
    void emitWidgetMoved(QString filename, QString category);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CategoryWidget *makeRow(const QString &name, bool builtIn);
};
