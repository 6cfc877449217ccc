// The action filter dialog, run from the action editor's filter button: the working copy it
// edits, the expressions joined by "or", and the filter on the clipboard.
#include "actioneditortestutil.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skineditor/editors/actions/actioneditor.h"
#include "skineditor/editors/actions/actionfiltereditor.h"
#include "skineditor/editors/logic/expressionblock.h"
#include "skineditor/editors/logic/logiceditor.h"
#include "support/skineditorwindowtesting.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using ExpressionSPtr = QSharedPointer<SkinElementLogicExpression>;

// An action editor on one action of the fixture's text element.
struct FilterFixture
{
    // The fixture is declared first and so destroyed last: the destructor body deletes the editor
    // and the table while the element and the model they were built on still exist.
    ActionFixture fixture;
    TestEditTable *table = nullptr;
    ActionEditor *editor = nullptr;
    // The action as the element holds it. The editor's result arrives separately in committed, so
    // a test can compare what was sent out with what was left in place.
    QSharedPointer<SkinElementAction> stored;
    QList<QSharedPointer<SkinElementAction>> committed;

    // filterVariables: one expression per entry, one condition per name in it.
    explicit FilterFixture(const QList<QStringList> &filterVariables = {})
    {
        // Each expression is given the address of the list that will hold it, here the stored
        // action's own list. For example, { { "vNum", "vBool" } } makes one expression with two
        // conditions, while { { "vNum" }, { "vBool" } } makes two expressions with one condition
        // each.
        const QSharedPointer<SkinElement> element = fixture.text;
        stored.reset(new SkinElementAction(element));
        stored->actionType = ActionTypeHide;
        stored->actionSource = ActionSourceClick;
        stored->actionTarget = QStringLiteral("timer");
        for (const QStringList &names : filterVariables) {
            ExpressionSPtr expression(new SkinElementLogicExpression(&stored->filterExpressions, element));
            for (const QString &name : names) {
                QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
                condition->logicTrigger = LogicTriggerVariable;
                condition->variableName = name;
                condition->compareValue = QStringLiteral("1");
                expression->conditions.append(condition);
            }
            stored->filterExpressions.append(expression);
        }
        // The action has to be in the element, and the table filled, before the editor is made:
        // the editor is handed only the number 0 and the table, never the action itself.
        element->actions.append(stored);
        fixture.model->activeElement = element;
        // Neither the table nor the editor gets a parent, so the destructor has to delete both.
        table = new TestEditTable(fixture.model);
        table->element = element;
        table->slotUpdateEditTable();
        editor = new ActionEditor(0, table, nullptr);
        QObject::connect(editor, &ActionEditor::signalCommitAction,
                         [this](QSharedPointer<SkinElementAction> action) { committed << action; });
    }
    ~FilterFixture()
    {
        // The handler captures this, so none may stay installed once the fixture is gone. The
        // editor goes before the table it was constructed with.
        ZvModalSeam::setHandler({});
        delete editor;
        delete table;
    }

    // Runs the filter dialog; act gets it and returns what the run ends with. Message boxes
    // are answered with OK and their texts kept in boxes.
    QStringList boxes;
    void runFilter(const std::function<int(ActionFilterEditor *)> &act)
    {
        // The same handler serves nested dialogs: a click on OK inside act can open a message box,
        // which comes back here while act is still running. The type of the dialog tells the two
        // cases apart, and a dialog of another kind is rejected. The texts in boxes add up over
        // several runs of one fixture.
        ZvModalSeam::setHandler([this, act](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                boxes << box->text();
                return int(QMessageBox::Ok);
            }
            auto *filter = qobject_cast<ActionFilterEditor *>(dialog);
            return filter ? act(filter) : int(QDialog::Rejected);
        });
        // The run is over when this returns, which is why the tests' lambdas can capture locals by
        // reference and the tests can check them right afterwards.
        editor->openFilterEditor();
        ZvModalSeam::setHandler({});
    }
};

QPushButton *okButton(ActionFilterEditor *dialog)
{
    // Tests click this button instead of calling accept(), so that they go through whatever check
    // the dialog ties to OK. The dialog must contain a button box with an OK button.
    return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

bool iconIs(const QIcon &icon, const QString &path)
{
    // Icons loaded separately are different objects even for one picture, so they are compared by
    // pixels, both rendered at 32 by 32. The null check matters because two null images compare
    // equal, and a missing resource would otherwise pass as a match.
    const QImage shown = icon.pixmap(QSize(32, 32)).toImage();
    return !shown.isNull() && shown == QIcon(path).pixmap(QSize(32, 32)).toImage();
}

QStringList childNames(const QDomElement &parent)
{
    // Only elements count; text and comments between them are skipped. Order and repeats are kept,
    // so two conditions give the name twice.
    QStringList names;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names << child.tagName();
    return names;
}

// The visible state of each block's "or": "-" for a block without one.
QString orLabels(const ActionFilterEditor *dialog)
{
    QString states;
    // isHidden() reports the label's own state. isVisible() would also be false for a label whose
    // dialog is not on screen.
    for (const ExpressionBlock *block : dialog->blocks)
        states += !block->orLabel ? QLatin1Char('-') : block->orLabel->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
    return states;
}

QString logicBlockText(int expressions, const QString &newValue = QString())
{
    // Numbers the conditions from 0: logicBlockText(2) has two expressions, testing v0 against 0
    // and v1 against 1. arg() fills both %1 markers of the condition with the same i, and applies
    // to that literal alone, not to the text gathered so far.
    QString text = QStringLiteral("<logicblock><transitionenabled>0</transitionenabled>");
    for (int i = 0; i < expressions; ++i) {
        text += QStringLiteral("<expression>");
        if (!newValue.isEmpty())
            text += QStringLiteral("<newvalue>%1</newvalue>").arg(newValue);
        text += QStringLiteral("<condition><logictrigger>variable</logictrigger><comparevalue>%1</comparevalue>"
                               "<variablename>v%1</variablename></condition></expression>")
                    .arg(i);
    }
    return text + QStringLiteral("</logicblock>");
}

} // namespace

// Each test builds its own fixture, but the clipboard is shared by the whole application, so a
// test that depends on its content sets it before opening the dialog. The class also acts as an
// event filter for the last test.
class TestActionFilterEditor : public QObject
{
    Q_OBJECT

private slots:
    // Test mode moves the standard paths to separate locations, away from the user's own settings
    // and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void emptyFilterWarnsAndCancelLeavesNone()
    {
        FilterFixture f;
        QVERIFY(iconIs(f.editor->btnFilter->icon(), QStringLiteral(":/images/logic.png")));
        // QVERIFY cannot be used in a lambda that returns int, because it leaves with a plain
        // return. A wrong start state returns -1 before OK is clicked, boxes stays empty, and the
        // comparison after the run fails.
        f.runFilter([](ActionFilterEditor *dialog) {
            // An empty filter still opens with one empty expression to fill in, and Delete is off
            // because there is no filter to remove.
            if (dialog->blocks.size() != 1 || dialog->expressions->size() != 1 || dialog->btnDelete->isEnabled())
                return -1;
            okButton(dialog)->click();
            if (dialog->result() == QDialog::Accepted)
                return -2;
            // The refused OK leaves the dialog open, so it has to be cancelled to end the run.
            dialog->reject();
            return dialog->result();
        });
        QCOMPARE(f.boxes, QStringList({ "This action filter contains expressions without conditions.\nPlease make "
                                        "sure that all expressions have at least one condition!" }));
        // The empty expression the dialog started with must not leak into the editor's filter.
        QVERIFY(f.editor->localFilter.isEmpty());
        QVERIFY(iconIs(f.editor->btnFilter->icon(), QStringLiteral(":/images/logic.png")));
        f.editor->accept();
        QCOMPARE(f.committed.size(), 1);
        QVERIFY(f.committed.first()->filterExpressions.isEmpty());
    }

    void deleteClosesWithoutFilter()
    {
        FilterFixture f(QList<QStringList>{ { "vNum" }, { "vBool" } });
        QVERIFY(iconIs(f.editor->btnFilter->icon(), QStringLiteral(":/images/logic_active.png")));
        f.runFilter([](ActionFilterEditor *dialog) {
            if (dialog->blocks.size() != 2 || !dialog->btnDelete->isEnabled())
                return -1;
            // Delete closes the dialog by itself: no OK follows, and no question is asked, as the
            // empty boxes list shows.
            dialog->btnDelete->click();
            return dialog->result();
        });
        QVERIFY(f.boxes.isEmpty());
        QVERIFY(f.editor->localFilter.isEmpty());
        QVERIFY(iconIs(f.editor->btnFilter->icon(), QStringLiteral(":/images/logic.png")));
        f.editor->accept();
        QCOMPARE(f.committed.size(), 1);
        QVERIFY(f.committed.first()->filterExpressions.isEmpty());
        // The committed action has no expressions while the stored one still has its 2, so the
        // editor works on a copy and changes reach others only through the signal.
        QCOMPARE(f.stored->filterExpressions.size(), 2);
    }

    void copyWritesALogicBlock()
    {
        FilterFixture f(QList<QStringList>{ { "vNum", "vBool" } });
        // Plain text is no logic block, so Paste is disabled from the start.
        QApplication::clipboard()->setText(QStringLiteral("plain"));
        bool pasteEnabled = true;
        f.runFilter([&](ActionFilterEditor *dialog) {
            dialog->btnCopy->click();
            pasteEnabled = dialog->btnPaste->isEnabled();
            dialog->reject();
            return dialog->result();
        });
        // Paste follows the clipboard as the dialog opened, not Copy.
        QVERIFY(!pasteEnabled);
        const QString text = QApplication::clipboard()->text();
        QDomDocument document;
        QVERIFY(document.setContent(text));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("logicblock"));
        // The exact order of the children is part of the check. The fixture sets none of the
        // transition values, so the 1000 and "ease" below are defaults.
        QCOMPARE(childNames(root), QStringList({ "transitionenabled", "transitiontime", "transitiontimingfunction",
                                                 "transitiondelay", "additivemode", "expression" }));
        QCOMPARE(root.firstChildElement(QStringLiteral("transitiontime")).text(), QStringLiteral("1000"));
        QCOMPARE(root.firstChildElement(QStringLiteral("transitiontimingfunction")).text(), QStringLiteral("ease"));
        const QDomElement expression = root.firstChildElement(QStringLiteral("expression"));
        QCOMPARE(childNames(expression), QStringList({ "condition", "condition" }));
        QCOMPARE(expression.firstChildElement().firstChildElement(QStringLiteral("variablename")).text(),
                 QStringLiteral("vNum"));
        // A line break and two spaces show that the XML is indented by two per level.
        QVERIFY(text.contains(QStringLiteral("\n  <transitionenabled>")));

        // Well-formed for another reader too.
        QTemporaryFile file;
        // A temporary file has no name until it is opened, and it stays open here, so the flush is
        // needed for the other process to see the text.
        QVERIFY(file.open());
        file.write(text.toUtf8());
        file.flush();
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), { QStringLiteral("--noout"), file.fileName() });
        // False also when xmllint cannot be started, so the test needs that tool installed and
        // fails without it.
        QVERIFY(lint.waitForFinished(20000));
        QCOMPARE(lint.exitCode(), 0);
    }

    void pasteReplacesTheEmptyExpression()
    {
        FilterFixture f;
        // Set before the run, since Paste is enabled or not as the dialog opens.
        QApplication::clipboard()->setText(logicBlockText(2));
        QString labels;
        int blocks = 0;
        f.runFilter([&](ActionFilterEditor *dialog) {
            if (!dialog->btnPaste->isEnabled())
                return -1;
            dialog->btnPaste->click();
            // Widgets given to deleteLater() stay until an event loop deletes them, and none gets
            // its turn inside the handler. Sending these events now keeps a replaced block out of
            // the layout count.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            labels = orLabels(dialog);
            blocks = int(dialog->blocksLayout->count());
            okButton(dialog)->click();
            return dialog->result();
        });
        // Had the empty expression stayed beside the pasted ones, OK would have raised the warning
        // about missing conditions.
        QVERIFY(f.boxes.isEmpty());
        QCOMPARE(labels, QStringLiteral("-1"));
        QCOMPARE(blocks, 3); // two blocks and the stretch below them
        QCOMPARE(f.editor->localFilter.size(), 2);
        QCOMPARE(f.editor->localFilter.at(1)->conditions.first()->variableName, QStringLiteral("v1"));
        QVERIFY(iconIs(f.editor->btnFilter->icon(), QStringLiteral(":/images/logic_active.png")));
        // After OK each expression must name the editor's list as its owner, not a list used while
        // the dialog was open.
        for (const ExpressionSPtr &expression : std::as_const(f.editor->localFilter))
            QCOMPARE(expression->ownerList, &f.editor->localFilter);
    }

    void pasteTakesConditionsOfALogicBlock()
    {
        FilterFixture f(QList<QStringList>{ { "vNum" } });
        // Copied from an element's logic block: its values stay behind.
        QApplication::clipboard()->setText(logicBlockText(1, QStringLiteral("100,200")));
        f.runFilter([&](ActionFilterEditor *dialog) {
            dialog->btnPaste->click();
            okButton(dialog)->click();
            return dialog->result();
        });
        // The existing expression has a condition, so pasting appends instead of replacing: 1 + 1
        // = 2, with the old one first.
        QCOMPARE(f.editor->localFilter.size(), 2);
        QCOMPARE(f.editor->localFilter.at(0)->conditions.first()->variableName, QStringLiteral("vNum"));
        QCOMPARE(f.editor->localFilter.at(1)->conditions.first()->variableName, QStringLiteral("v0"));
        QCOMPARE(f.editor->localFilter.at(1)->newValue, QString());

        // Not a logic block, or refused as too deep: nothing.
        for (const QString &text : { QStringLiteral("<actions/>"), QString(QStringLiteral("<a>")).repeated(300) }) {
            QApplication::clipboard()->setText(text);
            f.runFilter([&](ActionFilterEditor *dialog) {
                // A click on a disabled button does nothing. Enabling it by force makes the paste
                // itself face the unusable text.
                dialog->btnPaste->setEnabled(true);
                dialog->btnPaste->click();
                okButton(dialog)->click();
                return dialog->result();
            });
            // Each run starts from the 2 expressions accepted earlier, and OK hands the same 2
            // back.
            QCOMPARE(f.editor->localFilter.size(), 2);
        }
    }

    void deletingTheFirstHidesTheNextOr()
    {
        FilterFixture f(QList<QStringList>{ { "vNum" }, { "vBool" }, { "vText" } });
        QStringList states;
        f.runFilter([&](ActionFilterEditor *dialog) {
            states << orLabels(dialog);
            dialog->blocks.first()->removeButton->click();
            states << orLabels(dialog);
            okButton(dialog)->click();
            return dialog->result();
        });
        // The second block keeps its label when it becomes the first, only hidden: "-11" turns
        // into "01", not "-1".
        QCOMPARE(states, QStringList({ "-11", "01" }));
        QCOMPARE(f.editor->localFilter.size(), 2);
        QCOMPARE(f.editor->localFilter.first()->conditions.first()->variableName, QStringLiteral("vBool"));
    }

    void cancelRestoresTheStoredFilter()
    {
        FilterFixture f;
        QApplication::clipboard()->setText(logicBlockText(1));
        f.runFilter([&](ActionFilterEditor *dialog) {
            dialog->btnPaste->click();
            okButton(dialog)->click();
            return dialog->result();
        });
        QCOMPARE(f.editor->localFilter.size(), 1);
        QVERIFY(iconIs(f.editor->btnFilter->icon(), QStringLiteral(":/images/logic_active.png")));
        f.runFilter([&](ActionFilterEditor *dialog) {
            // The clipboard still holds the block from the first run, so this changes the working
            // copy before it is cancelled.
            dialog->btnPaste->click();
            dialog->reject();
            return dialog->result();
        });
        // Back to the action as stored, and the button says so.
        QVERIFY(f.editor->localFilter.isEmpty());
        QVERIFY(iconIs(f.editor->btnFilter->icon(), QStringLiteral(":/images/logic.png")));
    }

    void closingRaisesTheWindow()
    {
        FilterFixture f;
        FakeSkinEditorWindow window;
        // The window is declared after the fixture and destroyed before it, so the editor's
        // pointer is cleared at the end, while the window still exists.
        f.editor->skinDialog = &window;
        int raised = 0;
        window.installEventFilter(this);
        QObject::connect(this, &TestActionFilterEditor::zOrderChanged, [&raised]() { ++raised; });
        f.runFilter([&](ActionFilterEditor *dialog) {
            if (dialog->parent() != &window)
                return -1;
            dialog->reject();
            return dialog->result();
        });
        // QWidget::raise() sends the window a ZOrderChange event, which the filter below turns
        // into the signal counted here; closing must cause exactly one.
        QCOMPARE(raised, 1);
        f.editor->skinDialog = nullptr;
    }

signals:
    void zOrderChanged();

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            emit zOrderChanged();
        // Returning false lets the event go on to the window, so the filter only watches.
        return false;
    }
};

// Creates the QApplication that the widgets and the clipboard need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestActionFilterEditor)
#include "tst_actionfiltereditor.moc"
