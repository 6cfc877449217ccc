/*
 * Checks the breadcrumb trail that BreadcrumbsWidget shows for the model's expanded element. Each
 * test builds its own fixture, changes the expanded element through the model or by emitting a
 * label's link signal, then reads the widget's child labels back as strings. The model and the
 * trail are checked against each other, including when the trail hides and when replaced labels
 * are destroyed.
 */
#include "support/skintreetesting.h"

#include <QLabel>
#include <QPointer>
#include <QTextDocument>

namespace {

// Rich-text labels get a "link:" prefix, so a comparison tells a clickable crumb from a plain one
// with the same text.
QStringList crumbs(const BreadcrumbsWidget &widget)
{
    QStringList texts;
    for (QLabel *label : widget.findChildren<QLabel *>()) {
        texts << QStringLiteral("%1%2").arg(label->textFormat() == Qt::RichText ? QStringLiteral("link:") : QString(),
                                            label->text());
    }
    return texts;
}

// Separators are skipped, so with Skin > scroller > clones index 1 is scroller. An index out of
// range gives a null pointer.
QLabel *crumb(const BreadcrumbsWidget &widget, int index)
{
    QList<QLabel *> shown;
    for (QLabel *label : widget.findChildren<QLabel *>())
        if (label->text() != QLatin1String(" > "))
            shown << label;
    return shown.value(index);
}

// A cloner in a container in a scroll area.
struct CrumbFixture
{
    CrumbFixture()
        : model(newModel())
        , widget(model.data(), nullptr)
    {
        QObject::connect(model.data(), &SkinModel2::changed, &widget, &BreadcrumbsWidget::updateBreadcrumbs);
        scroll = add<SkinElementScrollarea>(model, model->root, QStringLiteral("scroller"));
        container = add<SkinElementContainer>(model, scroll, QStringLiteral("box"));
        cloner = add<SkinElementCloner>(model, container, QStringLiteral("clones"));
        model->update();
    }
    // Declared before the widget, which is constructed from its raw pointer; reverse destruction
    // then removes the widget first.
    QSharedPointer<SkinModel2> model;
    BreadcrumbsWidget widget;
    SkinElementSPtr scroll, container, cloner;
};

} // namespace

class TestSkinBreadcrumbs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the first test, pointing standard paths at test locations instead
    // of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void pathOfEnclosingAreas();
    void linksStepOut();
    void idsAreEscaped();
};

void TestSkinBreadcrumbs::pathOfEnclosingAreas()
{
    CrumbFixture f;
    QVERIFY(f.widget.isHidden());
    f.model->setExpandElement(f.cloner);
    QVERIFY(!f.widget.isHidden());
    // The container "box" gets no crumb though it encloses the cloner, and the last crumb is plain
    // text.
    QCOMPARE(crumbs(f.widget),
             (QStringList{ "link:<a href = '#'>Skin</a>", " > ", "link:<a href = '#'>scroller</a>", " > ", "clones" }));
    f.model->setExpandElement(f.model->root);
    QVERIFY(f.widget.isHidden());
}

void TestSkinBreadcrumbs::linksStepOut()
{
    CrumbFixture f;
    f.model->setExpandElement(f.cloner);
    // The clicked label goes only after its signal has returned.
    QPointer<QLabel> scrollLink = crumb(f.widget, 1);
    emit scrollLink->linkActivated(QStringLiteral("#"));
    QCOMPARE(f.model->expandElement, f.scroll);
    QVERIFY(!scrollLink.isNull());
    // The old label still exists here, so this also requires it to have left the widget's
    // children.
    QCOMPARE(crumbs(f.widget), (QStringList{ "link:<a href = '#'>Skin</a>", " > ", "scroller" }));
    // No event loop runs here, so deferred deletions must be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(scrollLink.isNull());
    emit crumb(f.widget, 0)->linkActivated(QStringLiteral("#"));
    QVERIFY(!f.model->expanded);
    QVERIFY(f.model->expandElement.isNull());
    QVERIFY(f.widget.isHidden());
}

void TestSkinBreadcrumbs::idsAreEscaped()
{
    CrumbFixture f;
    f.scroll->id = QStringLiteral("</a><a href='http://x'>y");
    f.model->setExpandElement(f.cloner);
    QLabel *link = crumb(f.widget, 1);
    // The label shows the id as text, and its one link is the crumb's own.
    QTextDocument shown;
    shown.setHtml(link->text());
    QCOMPARE(shown.toPlainText(), f.scroll->id);
    // An unescaped id would bring its own anchor and make the count 2.
    QCOMPARE(link->text().count(QLatin1String("<a ")), 1);
}

QTEST_MAIN(TestSkinBreadcrumbs)
#include "tst_skinbreadcrumbs.moc"
