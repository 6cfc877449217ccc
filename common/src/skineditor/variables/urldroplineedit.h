#pragma once

#include <QLineEdit>

// The external address field: besides typing, a dropped link, file or image gives its
// address, reported by textEdited like a typed edit.
class UrlDropLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit UrlDropLineEdit(QWidget *parent = nullptr);

    // The text of an HTML attribute value with its character references resolved; a
    // reference that names no character stays as written.
    static QString decodeCharacterReferences(const QString &attribute);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
