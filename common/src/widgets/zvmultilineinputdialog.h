#pragma once

#include "widgets/zvdialog.h"

#include <QSharedPointer>

#include <memory>

class PlaceholdersMenu;
class QCheckBox;
class QHBoxLayout;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class SkinModel2;
class ZvHtmlEdit;

// The modal editor of one formatted text value: a plain page (optionally Markdown) and a
// visual page. Values come and go in their stored form, marker included:
// "<!-- /md -->" + Markdown source, "<!-- /mv -->" + Markdown of the visual document.
class ZvMultiLineInputDialog : public ZvDialog
{
    Q_OBJECT
public:
    ZvMultiLineInputDialog(QWidget *parent, QString title, QString label, QString text, bool readOnly, bool plainOnly);
    ~ZvMultiLineInputDialog() override;

    void setText(QString value);
    void addPlaceholdersMenuButton(QSharedPointer<SkinModel2> model);
    // Runs the dialog; the edited value comes back also after Cancel, with accepted false.
    QString getText(bool &accepted);

    static const QString markdownMarker;
    static const QString visualMarker;
    // A stored value starts with "<!-- /" and holds "-->"; anything else is plain text.
    static bool isMarked(const QString &value);
    // The value after its marker, or the value itself when it carries none.
    static QString withoutMarker(const QString &value);
    // The same, without a copy.
    static QStringView bodyOf(const QString &value);

    QHBoxLayout *buttonRow = nullptr;
    QTabWidget *tabs = nullptr;
    QCheckBox *markdownCheck = nullptr;
    QPlainTextEdit *plainTextEdit = nullptr;
    ZvHtmlEdit *htmlEdit = nullptr;
    QToolButton *placeholdersButton = nullptr;
    PlaceholdersMenu *placeholdersMenu() const { return m_placeholdersMenu.get(); }

public slots:
    void insertPlaceholder(QString text);
    void tabChanged(int index);

private:
    QString visualMarkdown() const;
    std::unique_ptr<PlaceholdersMenu> m_placeholdersMenu;
};
