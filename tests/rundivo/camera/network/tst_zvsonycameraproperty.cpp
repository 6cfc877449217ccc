/*
 * Checks how the control's settings follow camera events and how a user's choice becomes a "set"
 * command. The first two tests open no session and feed hand-made events to parseEvent(), so
 * nothing else changes the settings in between; the third runs the full circle from a combo box
 * through the simulator and back by way of polling. Events build on one another within a test, so
 * the order of the parseEvent() calls matters.
 */
#include "sonytesting.h"

#include "camera/widgets/zvcamerapropertywidgets.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Wraps the entries the way a getEvent reply does, in a "result" array; parseEvent() takes the
// whole document, not the bare entries.
QJsonDocument events(const QJsonArray &entries)
{
    return QJsonDocument(QJsonObject{ { QStringLiteral("result"), entries }, { QStringLiteral("id"), 1 } });
}

QJsonObject apiList(const QStringList &names)
{
    return QJsonObject{ { QStringLiteral("type"), QStringLiteral("availableApiList") },
                        { QStringLiteral("names"), QJsonArray::fromStringList(names) } };
}

// Takes the array rather than one battery, so that an empty list can be passed as well.
QJsonObject battery(const QJsonArray &info)
{
    return QJsonObject{ { QStringLiteral("type"), QStringLiteral("batteryInfo") },
                        { QStringLiteral("batteryInfo"), info } };
}

// Given to both shutter and ISO, so that the different order of their lists can only come from the
// control.
const QJsonArray candidates = { QStringLiteral("1/100"), QStringLiteral("1/200"), QStringLiteral("1/400") };

} // namespace

class TestZvSonyCameraProperty : public QObject
{
    Q_OBJECT

private slots:
    void init() { ZvSonyCameraControl::setTimings(fastSonyTimings()); }

    void settingsFromEvents()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        ZvSonyCameraControl *camera = rig.camera.get();
        QSignalSpy apertureEnum(camera->aperature(), &ZvCameraProperty::changedEnum);
        QSignalSpy shutterValue(camera->shutter(), &ZvCameraProperty::changedValue);

        // One batch mixes usable entries with a null and an object without a type. Those two must
        // be skipped without losing the rest.
        camera->parseEvent(events({
            apiList({ "setFNumber", "set" }),
            QJsonObject{ { "type", "shutterSpeed" },
                         { "shutterSpeedCandidates", candidates },
                         { "currentShutterSpeed", "1/200" } },
            QJsonObject{ { "type", "isoSpeedRate" }, { "isoSpeedRateCandidates", candidates } },
            QJsonObject{ { "type", "fNumber" }, { "fNumberCandidates", QJsonArray{ "4.0", 5.6, "8.0" } } },
            QJsonObject{
                { "type", "stillQuality" }, { "candidate", QJsonArray{ "Fine" } }, { "stillQuality", "Fine" } },
            QJsonValue(QJsonValue::Null),
            QJsonObject{ { "no type", "x" } },
        }));
        // Shutter speeds are listed in reverse of the camera's order, while ISO values keep it.
        QCOMPARE(camera->shutter()->values(), (QList<QVariant>{ "1/400", "1/200", "1/100" }));
        QCOMPARE(camera->iso()->values(), (QList<QVariant>{ "1/100", "1/200", "1/400" }));
        // A candidate that is no text is an empty text.
        QCOMPARE(camera->aperature()->values(), (QList<QVariant>{ "4.0", "", "8.0" }));
        QCOMPARE(camera->shutter()->value(), QVariant(QStringLiteral("1/200")));
        QCOMPARE(shutterValue.size(), 1);
        QCOMPARE(apertureEnum.size(), 1);
        // Whether a setting can be written depends on the API list: setFNumber is in it, a setter
        // for the shutter speed is not.
        QVERIFY(!camera->aperature()->isReadOnly());
        QVERIFY(!camera->imageFormat()->isReadOnly()); // the bare "set"
        QVERIFY(camera->shutter()->isReadOnly());
        QVERIFY(camera->whiteBalance()->isReadOnly());
        QVERIFY(camera->whiteBalance()->values().isEmpty());

        // A missing candidates member empties the list and still announces it.
        camera->parseEvent(events({ apiList({ "setShutterSpeed" }), QJsonObject{ { "type", "fNumber" } } }));
        QVERIFY(camera->aperature()->values().isEmpty());
        QCOMPARE(apertureEnum.size(), 2);
        // A new API list replaces the former one. It names setShutterSpeed only, so the aperture
        // loses its setter.
        QVERIFY(camera->aperature()->isReadOnly());

        // Battery: levelNumer / levelDenom in percent, false when it cannot be read.
        camera->parseEvent(events({ battery({ QJsonObject{ { "levelNumer", 2 }, { "levelDenom", 3 } } }) }));
        QVERIFY(qAbs(camera->battery()->value().toDouble() - 66.6667) < 0.01);
        // A denominator of 0 must give false instead of a division; the empty battery list below
        // gives the same.
        camera->parseEvent(events({ battery({ QJsonObject{ { "levelNumer", 2 }, { "levelDenom", 0 } } }) }));
        QCOMPARE(camera->battery()->value(), QVariant(false));
        camera->parseEvent(events({ battery({ QJsonObject{ { "levelNumer", 3 }, { "levelDenom", 4 } } }) }));
        QCOMPARE(camera->battery()->value().toDouble(), 75.0);
        camera->parseEvent(events({ battery({}) }));
        QCOMPARE(camera->battery()->value(), QVariant(false));
        QVERIFY(camera->battery()->isReadOnly());

        camera->parseEvent(events({ QJsonObject{ { "type", "liveviewStatus" }, { "liveviewStatus", true } } }));
        QVERIFY(camera->inLiveView());
        QVERIFY(camera->hasLiveView());
        // Returns false even with the live view reported as running.
        QVERIFY(!camera->requestLiveViewImage());
    }

    // Follows one setting through its states: unchanged, written and waiting for the reply,
    // released, and released without any reply.
    void writingAndChoosing()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        ZvSonyCameraControl *camera = rig.camera.get();
        camera->parseEvent(
            events({ apiList({ "setFNumber" }), QJsonObject{ { "type", "fNumber" },
                                                             { "fNumberCandidates", QJsonArray{ "4.0", "5.6", "8.0" } },
                                                             { "currentFNumber", "5.6" } } }));
        ZvCameraProperty *aperture = camera->aperature();
        QSignalSpy changed(aperture, &ZvCameraProperty::changedValue);

        // 5.6 is already the current value, so setValue() returns false and sends nothing.
        QCOMPARE(aperture->setValue(QStringLiteral("5.6")), false);
        QTest::qWait(50);
        QCOMPARE(rig.count("setFNumber"), 0);

        // Holds the reply back for 200 ms, so that the state between command and reply can be
        // observed.
        rig.sim.setDelay(QStringLiteral("setFNumber"), 200);
        QCOMPARE(aperture->setValue(QStringLiteral("8.0")), true);
        // The new value shows at once, without waiting for the camera.
        QCOMPARE(aperture->value(), QVariant(QStringLiteral("8.0")));
        QVERIFY(aperture->internalUpdate());
        aperture->changeIndex(0); // ignored until the reply
        QVERIFY(rig.waitFor("setFNumber"));
        QCOMPARE(rig.first("setFNumber").params, (QJsonArray{ QStringLiteral("8.0") }));
        QCOMPARE(rig.first("setFNumber").version, QStringLiteral("1.0"));
        QVERIFY(QTest::qWaitFor([&] { return !aperture->internalUpdate(); }, 3000));
        QCOMPARE(rig.count("setFNumber"), 1);
        // The control's own write does not emit changedValue, neither on setting nor on the reply.
        QCOMPARE(changed.size(), 0);

        // An index past the list is logged and sends nothing.
        QSignalSpy debug(camera, &ZvCameraControl::debugLog);
        // The list has three entries, so 0 to 2 are usable. Unlike 5, the -1 further down is
        // dropped without a log line, as the count of 1 after it shows.
        aperture->changeIndex(5);
        QCOMPARE(debug.size(), 1);
        QCOMPARE(debug.first().first().toString(), QStringLiteral("change idx: 5"));
        QVERIFY(!camera->isUpdating());
        aperture->changeIndex(-1);
        // While the camera updates, a choice is dropped without a word.
        camera->setUpdating(true);
        aperture->changeIndex(0);
        camera->setUpdating(false);
        QCOMPARE(debug.size(), 1);
        QTest::qWait(50);
        QCOMPARE(rig.count("setFNumber"), 1);

        // A "set" the camera never answers frees the setting after a while.
        rig.sim.setSilent(QStringLiteral("setFNumber"));
        aperture->changeIndex(0);
        QVERIFY(rig.waitFor("setFNumber", 2));
        QVERIFY(aperture->internalUpdate());
        // Dropped, since the command for index 0 is still open; the count below stays at 2.
        aperture->changeIndex(2);
        // setReleaseMs is 400 and commandTimeoutMs 2000, so the release falls within these 3 s
        // either way.
        QVERIFY(QTest::qWaitFor([&] { return !aperture->internalUpdate(); }, 3000));
        QCOMPARE(rig.count("setFNumber"), 2);
        // A third command proves that the setting accepts choices again and is not merely marked
        // as free.
        aperture->changeIndex(1);
        QVERIFY(rig.waitFor("setFNumber", 3));
    }

    void apertureRow()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.openAndPoll());
        ZvSonyCameraControl *camera = rig.camera.get();
        // The list comes from the simulator's events. A row connected before they arrive would be
        // compared while still empty.
        QVERIFY(QTest::qWaitFor([&] { return camera->aperature()->values().size() == 3; }, 3000));

        ZvCameraPropertyWidget row(true);
        row.connectCameraProperty(camera->aperature(), camera);
        QComboBox *box = row.comboBox();
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        QCOMPARE(texts, (QStringList{ "4.0", "5.6", "8.0" }));
        QCOMPARE(box->currentText(), QStringLiteral("5.6"));
        QTest::qWait(50);
        QCOMPARE(rig.count("setFNumber"), 0); // filling the row sends nothing

        box->setCurrentIndex(2);
        QVERIFY(rig.waitFor("setFNumber"));
        // Leaves time for a second command to arrive, should the row answer its own change.
        QTest::qWait(100);
        QCOMPARE(rig.count("setFNumber"), 1);
        QCOMPARE(rig.first("setFNumber").params, (QJsonArray{ QStringLiteral("8.0") }));
        // The camera confirms through its events, and the row follows without sending again.
        QVERIFY(QTest::qWaitFor(
            [&] { return rig.sim.entry("fNumber").value("currentFNumber") == QLatin1String("8.0"); }, 3000));
        // Time for the confirming event to pass through poll, control and row. If the row took
        // that update for a choice, the count would rise to 2.
        QTest::qWait(200);
        QCOMPARE(box->currentText(), QStringLiteral("8.0"));
        QCOMPARE(rig.count("setFNumber"), 1);
    }
};

QTEST_MAIN(TestZvSonyCameraProperty)
#include "tst_zvsonycameraproperty.moc"
