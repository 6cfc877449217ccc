// StageOnAir turntable: commands "OVR_<name>[_nnn]" ending in a line feed over a serial line at
// 57600 baud; the device echoes each command and triggers the camera itself.

var port;
var totalColumns = 1;
var totalRows = 1;
var abort = false;
var stopped = false;
var moving = false;
var inQuickShoot = false;
var de = host.language() == "de";

function text(bytes) {
    var a = new Uint8Array(bytes);
    var s = "";
    for (var i = 0; i < a.length; ++i)
        s += String.fromCharCode(a[i]);
    return s;
}

function isOpen() { return port !== undefined && port.isOpen; }

function discard() {
    if (!isOpen())
        return "";
    return text(port.readAll());
}

function pad3(v) {
    var s = String(Math.round(v));
    while (s.length < 3)
        s = "0" + s;
    return s;
}

function sendCmd(cmd, v, timeout) {
    if (port === undefined)
        return;
    if (!port.isOpen) {
        host.errorLog("not connected");
        return false;
    }
    if (timeout === undefined)
        timeout = 100;
    var old = discard();
    if (old.length > 0)
        host.debugLog("Unread data: " + old);
    var t = cmd;
    if (v !== undefined)
        t += "_" + pad3(v);
    port.sendString(t + "\n");
    var reply = text(port.readLine(timeout, "\n"));
    if (reply == t + "\n") {
        host.debugLog("Cmd: " + t + " Reply: " + reply);
        return true;
    }
    host.errorLog("Error! Cmd: " + t + " Reply: " + reply);
    return false;
}

function sendTriggerTimes() {
    sendCmd("OVR_PREFPRETI", preBox.value / 10);
    sendCmd("OVR_PREFFOLTI", postBox.value / 10);
}

function rotate(s) {
    if (moving) {
        host.errorLog("Busy!");
        return false;
    }
    return sendCmd(s > 0 ? "OVR_TURNCW" : "OVR_TURNCCW");
}

function stop() {
    stopped = true;
    sendCmd("OVR_STOP");
}

function exQuickShoot(cols, rows) {
    abort = false;
    totalColumns = cols;
    totalRows = rows;
    if (cols <= 0 || rows <= 0) {
        host.errorLog("no rows or columns!");
        return false;
    }
    if (moving) {
        host.errorLog("busy");
        return false;
    }
    sendTriggerTimes();
    sendCmd("OVR_SETSTEPS", cols);
    sendCmd("OVR_STEPSHOOT", 0);
    sendCmd("OVR_SHOOTTURN", 0);
    sendCmd("OVR_START", 0);
    host.debugLog("wait while busy...");
    inQuickShoot = true;
    moving = true;
    stopped = false;
    host.debugLog("--> quickshoot");
    var done = false;
    while (!done && !abort && isOpen()) {
        while (port.hasLine()) {
            var line = text(port.getLine());
            host.debugLog("Line: " + line);
            if (line.indexOf("OVR_SHOOT_") == 0) {
                var n = Number(line.substring(10, line.length - 1));
                host.debugLog("num " + n + ";");
                if (n != 0)
                    host.updateTablePosition(n - 1, 0, 0);
                if (n == cols) {
                    done = true;
                    break;
                }
            }
        }
        host.processEvents();
    }
    if (stopped || abort) {
        host.debugLog("--> stopped");
    } else {
        host.debugLog("--> done");
        sleep(100);
        discard();
    }
    moving = false;
    inQuickShoot = false;
    return !stopped && !abort && isOpen();
}

function exConnect() {
    if (!portChosen) {
        // The attempt on load: no port is opened that the user did not choose for this device.
        portChosen = true;
        return false;
    }
    // A port of an earlier attempt keeps the device locked.
    if (port !== undefined)
        port.close();
    port = createSerialPort(portBox.currentValue, 57600, "8n1");
    if (port.open()) {
        host.messageLog("connecting...");
        for (var i = 0; i < 20; ++i) {
            sleep(50);
            host.processEvents();
        }
        discard();
        port.sendString("\n");
        sleep(100);
        discard();
        if (sendCmd("OVR_RESETPOSANG")) {
            host.saveSetting(portKey, portBox.currentValue);
            host.debugLog("ready!");
            control.setEnabled(true);
            host.connected(true);
            return true;
        }
        host.errorLog("No table found.");
        port.close();
        control.setEnabled(false);
        host.connected(false);
        host.messageLog("port closed.");
        return false;
    }
    host.messageLog("port closed!");
    control.setEnabled(false);
    host.connected(false);
    return false;
}

function exDisconnect() {
    host.messageLog("disconnect");
    if (port !== undefined) {
        host.messageLog("closing port...");
        port.close();
    }
    control.setEnabled(false);
    host.connected(false);
    return true;
}

function exIsConnected() { return isOpen(); }

// The device moves and shoots on its own: a capture runs as a quick shoot.
function exMoveTo(c, r) {}

function exStart(cols, rows) {
    totalColumns = cols;
    totalRows = rows;
    sendCmd("OVR_SETSTEPS", cols);
    sendCmd("OVR_STEPSHOOT", 0);
    return true;
}

function exTriggerCamera() { return false; }

function exAbort() {
    stop();
    abort = true;
    return true;
}

function autoDetect() {
    for (var i = 0; i < portBox.count(); ++i) {
        portBox.setCurrentIndex(i);
        host.processEvents();
        if (exConnect())
            return true;
    }
    return false;
}

setup.addLabel("Serial Port:");
var portBox = setup.addPortCombobox();
// The port is stored per device. One that an older version stored for every device is offered,
// but opened only once the user connects.
var portKey = "stageonair/port";
var portChosen = host.loadSetting(portKey, "") !== "";
portBox.currentValue = portChosen ? host.loadSetting(portKey, "") : host.loadSetting("port", "");
setup.addButton(de ? "verbinden" : "Connect").onClick = exConnect;
setup.addButton(de ? "automatisch verbinden" : "Auto Detect").onClick = autoDetect;
setup.addNewLine();
setup.addLabel("Pre Trigger Time:");
var preBox = setup.addSpinbox(100, 10000);
preBox.suffix = " ms";
preBox.value = host.loadSetting("pretriggertime", 500);
preBox.onChange = function () { host.saveSetting("pretriggertime", preBox.value); sendTriggerTimes(); };
setup.addNewLine();
setup.addLabel("Post Trigger Time:");
var postBox = setup.addSpinbox(100, 10000);
postBox.suffix = " ms";
postBox.value = host.loadSetting("posttriggertime", 500);
postBox.onChange = function () { host.saveSetting("posttriggertime", postBox.value); sendTriggerTimes(); };

control.addLabel("Position:");
control.addLabel("position");
control.addButton("Reset").onClick = function () { sendCmd("OVR_RESETPOSANG"); };
control.addButton("Move to 0").onClick = function () { sendCmd("OVR_GOTOANG", 0); };
control.addButton("Move to 90").onClick = function () { sendCmd("OVR_GOTOANG", 90); };
control.addButton("Move to 180").onClick = function () { sendCmd("OVR_GOTOANG", 180); };
control.addButton("Move to 270").onClick = function () { sendCmd("OVR_GOTOANG", 270); };
control.addNewLine();
control.addButton("<<").onClick = function () { rotate(1); };
control.addButton("Stop").onClick = stop;
control.addButton(">>").onClick = function () { rotate(-1); };
control.addButton("Trigger").onClick = exTriggerCamera;

// The device reports no position; the timer stays as the other tables have it.
var positionTimer = createTimer(500);
positionTimer.onTimeout = function () {};
positionTimer.start();

control.setEnabled(false);
