// Mecha motion controller: key=value queries on the path "/ij" over HTTP on the local network,
// answered in XML or JSON, or the same queries over a USB serial line at 115200 baud.

var mechaUrl = "";
var mechaPort;
var mechaPosition = 0;
var speed = 6;
var totalColumns = 1;
var totalRows = 1;

function text(bytes) {
    var a = new Uint8Array(bytes);
    var s = "";
    for (var i = 0; i < a.length; ++i)
        s += String.fromCharCode(a[i]);
    return s;
}

function updateUrl() { mechaUrl = "http://" + ipEdit.text + "/ij"; }

function mechaParseResult(rv) {
    var t = typeof rv == "string" ? rv : text(rv);
    var result;
    if (t.indexOf("<?xml") == 0) {
        result = host.xmlToObject(t);
    } else {
        try {
            result = JSON.parse(t);
        } catch (e) {
            host.errorLog("Error: " + e + " " + t);
            return;
        }
    }
    if (result === null || typeof result != "object")
        return;
    host.messageLog(String(result.d1));
    if (result.d1 !== undefined) {
        mechaPosition = Number(result.d1);
        host.debugLog("New Position:" + mechaPosition);
        positionLabel.text = "Pos: " + mechaPosition;
    }
    if (result.m3 !== undefined)
        batteryLabel.text = "Battery: " + String(result.m3).trim();
    host.processEvents();
}

function mechaSendCmd(q) {
    if (mechaPort !== undefined) {
        host.debugLog("Old: " + text(mechaPort.readAll()));
        mechaPort.sendString("##USBRAW##&" + q + "&ij=1\n");
        if (mechaPort.hasData(30000)) {
            var rv = mechaPort.readRawData(100, 1000);
            mechaParseResult(rv);
            return rv.byteLength > 0;
        }
        return false;
    }
    var url = mechaUrl + "?" + q;
    host.debugLog("Url:" + url);
    var reply = host.fetchUrl(url, { blocking: true, timeout: 20000, blockUI: false }, function (r) {
        mechaParseResult(r);
    });
    return typeof reply == "string" && reply.length > 0;
}

function moveRelative(v) {
    host.messageLog("Move rel to " + v);
    return mechaSendCmd("pr1=" + profileBox.currentValue + "&ms1=32" + "&sp1=" + speedBox.currentValue + "&rd1=" + v
                        + "&synch=true");
}

function moveAbsolute(v) {
    host.messageLog("Move abs to " + v);
    return mechaSendCmd("pr1=" + profileBox.currentValue + "&ms1=32" + "&sp1=" + speedBox.currentValue + "&ad1=" + v
                        + "&synch=true");
}

function closeSerial() {
    if (mechaPort !== undefined) {
        mechaPort.close();
        mechaPort = undefined;
    }
}

function connectNetwork() {
    closeSerial();
    var ok = mechaSendCmd("beep=1");
    if (ok) {
        serialButton.enabled = false;
        portBox.enabled = false;
    }
    control.setEnabled(ok);
    return ok;
}

function connectSerial() {
    closeSerial();
    mechaPort = createSerialPort(portBox.currentValue, 115200, "8n1");
    host.debugLog("PORT");
    if (mechaPort.open()) {
        host.debugLog("port connected");
        if (mechaSendCmd("beep=1")) {
            control.setEnabled(true);
            networkButton.enabled = false;
            ipEdit.enabled = false;
            host.saveSetting("mechaSerialPort", portBox.currentValue);
            return true;
        }
    }
    control.setEnabled(false);
    return false;
}

// The controller is connected with the setup panel's buttons.
function exConnect() { return false; }

function exDisconnect() {
    control.setEnabled(false);
    return true;
}

function exIsConnected() { return true; }

function exStart(cols, rows) {
    totalColumns = cols;
    totalRows = rows;
    return true;
}

function exStep() { return moveRelative(360 / totalColumns); }

function exMoveTo(c, r) {
    var target = c * 360 / totalColumns;
    while (target - mechaPosition > 180)
        target -= 360;
    while (target - mechaPosition < -180)
        target += 360;
    moveAbsolute(target);
    return true;
}

function exTriggerCamera() { return mechaSendCmd("focus=" + focusBox.value + "&shutter=" + shutterBox.value); }

console.log(host);

setup.addLabel("IP:");
var ipEdit = setup.addLineEdit(host.loadSetting("mechaIp", "192.168.4.1"));
updateUrl();
ipEdit.onChange = function () {
    host.messageLog(ipEdit.text);
    host.saveSetting("mechaIp", ipEdit.text);
    updateUrl();
};
var networkButton = setup.addButton("connect");
networkButton.onClick = connectNetwork;
setup.addNewLine();
setup.addLabel("Serial Port:");
var portBox = setup.addPortCombobox();
portBox.currentValue = host.loadSetting("mechaSerialPort", "");
var serialButton = setup.addButton("connect");
serialButton.onClick = connectSerial;
setup.addNewLine();
setup.addLabel("Speed:");
var speedBox = setup.addCombobox();
speedBox.addItem("Very Slow", 1);
speedBox.addItem("Slow", 2);
speedBox.addItem("Normal", 6);
speedBox.addItem("Fast", 12);
speedBox.addItem("Very Fast", 30);
speedBox.currentValue = host.loadSetting("mechaSpeed", 6);
speedBox.onChange = function () { host.saveSetting("mechaSpeed", speedBox.currentValue); };
setup.addNewLine();
setup.addLabel("Profile:");
var profileBox = setup.addCombobox();
profileBox.addItem("Light Load", "light");
profileBox.addItem("Medium Load", "medium");
profileBox.addItem("Heavy Load", "heavy");
profileBox.currentValue = host.loadSetting("mechaProfile", "medium");
profileBox.onChange = function () { host.saveSetting("mechaProfile", profileBox.currentValue); };
setup.addNewLine();
setup.addLabel("Focus:");
var focusBox = setup.addSpinbox(1, 10000);
focusBox.suffix = "ms";
focusBox.step = 10;
focusBox.value = host.loadSetting("mechaFocus", 100);
focusBox.onChange = function () { host.saveSetting("mechaFocus", focusBox.value); };
setup.addNewLine();
setup.addLabel("Shutter:");
var shutterBox = setup.addSpinbox(1, 10000);
shutterBox.suffix = "ms";
shutterBox.step = 10;
shutterBox.value = host.loadSetting("mechaShutter", 500);
shutterBox.onChange = function () { host.saveSetting("mechaShutter", shutterBox.value); };

var batteryLabel = control.addLabel("Battery: -");
control.addNewLine();
var positionLabel = control.addLabel("Pos: -");
control.addButton("Reset").onClick = function () { mechaSendCmd("sd1=0.0"); };
control.addButton("Go To 0").onClick = function () { moveAbsolute(0); };
control.addNewLine();
control.addButton("<<").onClick = function () { moveRelative(-30); };
control.addButton("<").onMouseDown = function () { moveRelative(-5); };
control.addButton(">").onMouseDown = function () { moveRelative(5); };
control.addButton(">>").onClick = function () { moveRelative(30); };
control.addButton("trigger").onClick = exTriggerCamera;

control.setEnabled(false);
