#pragma once

#include <QDialog>
#include <QString>

// Names the build, its platform facts, the maker's contact links and the current translator,
// and acknowledges the libraries inside. Every About action makes a dialog of its own.
class DlgObjectAbout : public QDialog
{
    Q_OBJECT
public:
    explicit DlgObjectAbout(QWidget *parent);

    // Rich text of the About tab; the commit line only when Shift is held while it is built.
    static QString getAboutText();
    // Rich text of the Legal tab; empty when the resource is missing.
    static QString getLegal();

public slots:
    void aboutQt();
};
