/*
 * Drives the language selector through its main list, its sub list and its code label, and checks
 * what they show against what the languageSelected signal reports. The rule behind most checks is
 * that showing a code with setCurLanguage, or refilling the lists, stays silent, while a pick or
 * an accepted typed code emits exactly once. Signal spies are therefore attached after the
 * starting language is set. Each test makes its own widgets; the application palette is the one
 * shared state, and the screenshot test puts it back at its end.
 */
#include "widgets/zvlanguagecodelabel.h"
#include "widgets/zvlanguagecombobox.h"
#include "widgets/zvlanguageselector.h"

#include "support/translationstesting.h"

#include <QInputDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    // QComboBox marks a separator row only by this accessible description; the bar stands for it
    // so that its place shows in the expected lists.
    for (int i = 0; i < box->count(); ++i)
        texts << (box->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                      ? QStringLiteral("|")
                      : box->itemText(i));
    return texts;
}

// Stands in for a user's pick. findData gives -1 for an unknown code, which would clear the
// selection, so the code has to be in the list.
void pickMain(ZvLanguageSelector &selector, const QString &code)
{
    selector.mainList()->setCurrentIndex(selector.mainList()->findData(code));
}

// Mean grey of an image: tells a dark theme from a light one.
int meanGrey(const QImage &image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    // An empty image would divide by zero without the lower bound of 1; it yields 0.
    return int(sum / qMax(1, image.width() * image.height()));
}

} // namespace

class TstZvLanguageSelector : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the other slots and points QStandardPaths at test folders, so the user's own
    // settings are neither read nor changed.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void languageCodes();
    void autoDetect();
    void picks();
    void availableLanguages();
    void clonerTag();
    void typedCode_data();
    void typedCode();
    void widthFollowsText();
    void screenshots();
};

void TstZvLanguageSelector::languageCodes()
{
    QList<QString> codes;
    QList<QString> names;
    getLanguageCodes(codes, names);
    QVERIFY(codes.size() > 100);
    // Must come before the order check: a missing "de" has index -1, which would pass as standing
    // before "de-CH".
    QVERIFY(codes.indexOf(QStringLiteral("de")) >= 0);
    QVERIFY(codes.indexOf(QStringLiteral("de")) < codes.indexOf(QStringLiteral("de-CH")));
    QVERIFY(names.indexOf(QStringLiteral("German (de)")) < names.indexOf(QStringLiteral("German Switzerland (de-CH)")));
    QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // Neither the C locale nor Oromo (220) contributes.
    QCOMPARE(int(QLocale::Oromo), 220);
    // The locale name is language, underscore, territory; the part before the underscore is what
    // the code list would hold.
    const QString oromo = QLocale(QLocale::Oromo).name().section(QLatin1Char('_'), 0, 0);
    QVERIFY(!codes.contains(oromo));
    QVERIFY(!codes.contains(QStringLiteral("C")));
    for (const QString &name : names)
        QVERIFY2(!name.startsWith(QLocale::languageToString(QLocale::Oromo)), qPrintable(name));

    ZvLanguageSelector selector;
    QVERIFY(selector.mainList()->findData(oromo) < 0);
    QVERIFY(selector.mainList()->findData(QStringLiteral("C")) < 0);
}

void TstZvLanguageSelector::autoDetect()
{
    ZvLanguageSelector selector(nullptr, true);
    // isVisible() is true only for widgets whose window is shown, so the checks on the sub list
    // and the label need this.
    selector.show();
    const QStringList texts = itemTexts(selector.mainList());
    QCOMPARE(texts.mid(0, 2), (QStringList{ QStringLiteral("Auto Detect"), QStringLiteral("|") }));
    QStringList sorted = texts.mid(2);
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    QCOMPARE(texts.mid(2), sorted);

    QSignalSpy spy(&selector, &ZvLanguageSelector::languageSelected);
    // A null code and one of blanks both mean Auto Detect. French is set first in each pass, so
    // the sub list really has to disappear again.
    for (const QString &code : { QString(), QStringLiteral("   ") }) {
        selector.setCurLanguage(QStringLiteral("fr"));
        QVERIFY(selector.subList()->isVisible());
        selector.setCurLanguage(code);
        QCOMPARE(selector.mainList()->currentIndex(), 0);
        QVERIFY(!selector.subList()->isVisible());
        QVERIFY(!selector.codeLabel()->isVisible());
        QCOMPARE(selector.curLanguage(), QString());
    }
    QCOMPARE(spy.size(), 0);
}

void TstZvLanguageSelector::picks()
{
    ZvLanguageSelector selector;
    selector.setCurLanguage(QStringLiteral("fr"));
    QSignalSpy spy(&selector, &ZvLanguageSelector::languageSelected);

    pickMain(selector, QStringLiteral("de"));
    QCOMPARE(spy.size(), 1);
    // takeFirst also empties the spy, so the next pick is again counted from zero.
    QCOMPARE(spy.takeFirst().first().toString(), QStringLiteral("de"));
    QCOMPARE(selector.subList()->currentText(), QStringLiteral("<Main>"));
    QVERIFY(itemTexts(selector.subList()).contains(QStringLiteral("Switzerland")));

    selector.subList()->setCurrentIndex(selector.subList()->findData(QStringLiteral("de-AT")));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.takeFirst().first().toString(), QStringLiteral("de-AT"));
    QCOMPARE(selector.codeLabel()->text(), QStringLiteral("de-AT"));

    // Shown, not chosen: German and Switzerland from French, and nothing emitted.
    selector.setCurLanguage(QStringLiteral("fr"));
    selector.setCurLanguage(QStringLiteral("de-CH"));
    QCOMPARE(selector.mainList()->currentData().toString(), QStringLiteral("de"));
    QCOMPARE(selector.subList()->currentText(), QStringLiteral("Switzerland"));
    QCOMPARE(selector.curLanguage(), QStringLiteral("de-CH"));
    QCOMPARE(spy.size(), 0);
}

void TstZvLanguageSelector::availableLanguages()
{
    ZvLanguageSelector selector;
    // Until a set of languages is given there is no restriction, and even a made-up code counts as
    // available.
    QVERIFY(selector.isLanguageAvailable(QStringLiteral("xx-YY")));
    selector.setCurLanguage(QStringLiteral("de-CH"));
    QSignalSpy spy(&selector, &ZvLanguageSelector::languageSelected);
    selector.setAvailableLanguages({ QStringLiteral("de-CH"), QStringLiteral("de-AT") });
    // Refilled quietly, the code held before still shown.
    QCOMPARE(spy.size(), 0);
    QCOMPARE(selector.curLanguage(), QStringLiteral("de-CH"));
    QCOMPARE(itemTexts(selector.mainList()), QStringList{ QStringLiteral("German") });
    // The Main entry is offered although plain "de" was not in the set, and the territories are
    // listed by name, not in the order given.
    QCOMPARE(itemTexts(selector.subList()),
             (QStringList{ QStringLiteral("<Main>"), QStringLiteral("Austria"), QStringLiteral("Switzerland") }));
    QCOMPARE(selector.subList()->currentText(), QStringLiteral("Switzerland"));
    // "de-DE" was not in the set either; German being present through other territories is enough.
    QVERIFY(selector.isLanguageAvailable(QStringLiteral("de-DE")));
    QVERIFY(!selector.isLanguageAvailable(QStringLiteral("fr")));
}

void TstZvLanguageSelector::clonerTag()
{
    ZvLanguageSelector selector;
    selector.setAvailableLanguages({ QStringLiteral("en"), QStringLiteral("fr") });
    selector.setCurLanguage(QStringLiteral("fr"));
    QSignalSpy spy(&selector, &ZvLanguageSelector::languageSelected);
    selector.addTranslationsClonerTag();
    QCOMPARE(spy.size(), 0);
    QCOMPARE(itemTexts(selector.mainList()).mid(0, 2),
             (QStringList{ QStringLiteral("From Cloner"), QStringLiteral("|") }));
    QVERIFY(selector.isLanguageAvailable(QStringLiteral("$(ctag)")));
    // A combo box reports only real changes. French is still selected at this point, so moving to
    // the first entry is one.
    selector.mainList()->setCurrentIndex(0);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("$(ctag)"));
    QCOMPARE(selector.curLanguage(), QStringLiteral("$(ctag)"));
}

void TstZvLanguageSelector::typedCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("emitted"); // empty: nothing
    // Underscores become hyphens and the parts after the language go to upper case: zh_hant_tw
    // turns into zh-HANT-TW.
    QTest::newRow("script and territory") << "zh_hant_tw" << true << "zh-HANT-TW";
    QTest::newRow("territory") << "pt-br" << true << "pt-BR";
    QTest::newRow("language only") << "de" << true << "de";
    QTest::newRow("cancel") << "fr" << false << "";
    QTest::newRow("empty") << "" << true << "";
}

void TstZvLanguageSelector::typedCode()
{
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(QString, emitted);
    ZvLanguageSelector selector;
    selector.setCurLanguage(QStringLiteral("fr-CA"));
    QSignalSpy spy(&selector, &ZvLanguageSelector::languageSelected);
    ModalRecorder modal;
    QString title;
    QString preset;
    // Has to be set before the double click, because the dialog opens and closes within that call.
    // It notes title and preset, types the row's text and returns the button's result.
    modal.onDialog = [&](QDialog *dialog) -> int {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        if (!input)
            return QDialog::Rejected;
        title = input->windowTitle() + QLatin1Char('/') + input->labelText();
        preset = input->textValue();
        input->setTextValue(typed);
        return accept ? QDialog::Accepted : QDialog::Rejected;
    };
    QTest::mouseDClick(selector.codeLabel(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Enter Language Code/Language Code:"));
    QCOMPARE(preset, QStringLiteral("fr-CA"));
    if (emitted.isEmpty()) {
        QCOMPARE(spy.size(), 0);
        return;
    }
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), emitted);
    QCOMPARE(selector.curLanguage(), emitted);
    // An owner shows the stored code again: a code no entry carries stays.
    selector.setCurLanguage(emitted);
    QCOMPARE(selector.curLanguage(), emitted);
    QCOMPARE(selector.codeLabel()->text(), emitted);
}

void TstZvLanguageSelector::widthFollowsText()
{
    ZvLanguageCombobox box;
    box.addItems({ QStringLiteral("A"), QStringLiteral("A much longer language name") });
    // Entry 0 is current after filling, so starting with 1 makes both passes a change: the box
    // must first grow, then shrink.
    for (int i : { 1, 0 }) {
        box.setCurrentIndex(i);
        QCOMPARE(box.width(), box.fontMetrics().horizontalAdvance(box.currentText()) + 30);
    }
}

void TstZvLanguageSelector::screenshots()
{
    const QPalette original = QApplication::palette();
    // Images are saved only when this variable names a folder; the checks run either way.
    const QString folder = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
    int greys[2] = { 0, 0 };
    for (int dark = 0; dark < 2; ++dark) {
        QPalette palette = original;
        if (dark)
            ZvApplication::setupDarkTheme(palette);
        else
            ZvApplication::setupLightTheme(palette);
        QApplication::setPalette(palette);
        ZvLanguageSelector selector(nullptr, true);
        selector.setCurLanguage(QStringLiteral("de-CH"));
        selector.resize(selector.sizeHint());
        const QImage image = selector.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(dark ? QStringLiteral("languageselector-dark.png")
                                                  : QStringLiteral("languageselector-light.png")));
        // What the window shows, read back from it.
        QCOMPARE(selector.mainList()->currentText(), QStringLiteral("German"));
        QCOMPARE(selector.subList()->currentText(), QStringLiteral("Switzerland"));
        QCOMPARE(selector.codeLabel()->text(), QStringLiteral("de-CH"));
        QCOMPARE(selector.codeLabel()->font().pointSize(), 14);
        // right() is the last column inside the list, so a distance of 5 leaves at least four free
        // columns before the label.
        QVERIFY(selector.codeLabel()->geometry().left() >= selector.subList()->geometry().right() + 5);
        greys[dark] = meanGrey(image);
    }
    QApplication::setPalette(original);
    // Index 0 is the light theme. With a light mean of 230 the dark one must be 169 or less, since
    // 170 + 60 is not below 230.
    QVERIFY2(greys[1] + 60 < greys[0], qPrintable(QStringLiteral("%1 %2").arg(greys[0]).arg(greys[1])));
}

int main(int argc, char **argv)
{
    // Widgets need the application first, and this test uses its own application class, hence the
    // handwritten main.
    TranslationsTestApplication app(argc, argv);
    TstZvLanguageSelector test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvlanguageselector.moc"
