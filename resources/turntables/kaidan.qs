// Kaidan turntable controller: text commands "X<command><data>\r\n" over a serial line at 9600
// baud; every command is answered with one line ending in a carriage return.

var port;
var totalColumns = 1;
var totalRows = 1;
var abort = false;
var speed = 0;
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

function sendCmd(cmd, data) {
    if (!isOpen())
        return false;
    if (data === undefined)
        data = "";
    var old = discard();
    if (old.length > 0)
        host.debugLog("Old data: " + old);
    port.sendString("X" + cmd + data + "\r\n");
    host.debugLog("cmd:" + cmd + data);
    var reply = text(port.readLine(100, "\r"));
    if (reply.length > 2) {
        reply = reply.substring(1, reply.length - 1);
        host.debugLog("Reply:" + reply);
        return reply;
    }
    return false;
}

function getPosition() {
    if (sendCmd("Z") === false)
        return false;
    var line = text(port.readLine(100, "\r")).trim();
    if (line.length == 0)
        return false;
    return Number(line);
}

function updateSettings() {
    sendCmd("I", ivelocity.value);
    sendCmd("V", svelocity.value);
    sendCmd("K", ramp.value + "/" + ramp.value);
}

function stepsPerRound() { return steps.value; }

// Polls until the table stands at target: a position read ten times in a row means it stopped.
function waitFor(target) {
    var last = getPosition();
    var same = 0;
    while (last !== target && same < 10 && !abort) {
        host.processEvents();
        var p = getPosition();
        if (p === last)
            ++same;
        else
            same = 0;
        last = p;
    }
    return last;
}

function moveRelative(v) {
    v = Math.round(v);
    discard();
    abort = false;
    var p = getPosition();
    if (p === false) {
        host.errorLog("Error reaching position.");
        return false;
    }
    sendCmd(v >= 0 ? "+" + v : String(v));
    var last = waitFor(p + v);
    if (last !== p + v) {
        if (!abort)
            host.errorLog("Error reaching position.");
        return false;
    }
    return true;
}

function moveAbsolute(v) {
    v = Math.round(v);
    discard();
    abort = false;
    if (sendCmd(v >= 0 ? "R+" + v : "R-" + (-v)) === false) {
        host.errorLog("Error on move table");
        return false;
    }
    var last = waitFor(v);
    if (last !== v) {
        host.errorLog("Error reaching position.");
        return false;
    }
    return true;
}

function shorterWay(target) {
    var p = getPosition();
    if (p === false)
        return target;
    var half = stepsPerRound() / 2;
    while (target - p > half)
        target -= stepsPerRound();
    while (target - p < -half)
        target += stepsPerRound();
    return target;
}

function exConnect() {
    // A port of an earlier attempt keeps the device locked.
    if (port !== undefined)
        port.close();
    port = createSerialPort(portBox.currentValue, 9600, "8n1");
    if (port.open()) {
        host.debugLog("port open!!!");
        host.saveSetting("port_obji", portBox.currentValue);
        discard();
        port.sendChar(3);
        sleep(200);
        port.sendString(" ");
        var name = text(port.readLine(100, "\r\n")).trim();
        host.debugLog("Controller Name:" + name);
        port.sendString("X\r");
        sleep(200);
        host.debugLog("Configuration: " + discard().trim());
        updateSettings();
        control.setEnabled(true);
        host.connected(true);
        return true;
    }
    host.debugLog("closed!");
    control.setEnabled(false);
    host.connected(false);
    return false;
}

function exDisconnect() {
    if (port !== undefined)
        port.close();
    control.setEnabled(false);
    return true;
}

function exIsConnected() { return isOpen(); }

function exStep() { return moveRelative(stepsPerRound() / totalColumns); }

function exMoveTo(c, r) { return moveAbsolute(shorterWay(c * stepsPerRound() / totalColumns)); }

function exStart(cols, rows) {
    totalColumns = cols;
    totalRows = rows;
    discard();
    sendCmd("O");
    host.debugLog("Table - Columns: " + cols);
    return true;
}

function exAbort() {
    sendCmd("@");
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

// Every semitone from 131 to 494 Hz, equal-tempered, rounded to whole hertz.
var notes = { "c": 131, "c#": 139, "d": 147, "d#": 156, "e": 165, "f": 175, "f#": 185, "g": 196, "g#": 208,
              "a": 220, "a#": 233, "b": 247, "C": 262, "C#": 277, "D": 294, "D#": 311, "E": 330, "F": 349,
              "F#": 370, "G": 392, "G#": 415, "A": 440, "A#": 466, "B": 494 };
var tune = [ ["C"], ["C"], ["D"], ["E"], ["C"], ["E"], ["D"],
             ["g"], ["C"], ["C"], ["D"], ["E"], ["C", 1000], ["b", 1000],
             ["C"], ["C"], ["D"], ["E"], ["F"], ["E"], ["D"], ["C"], ["b"], ["g"], ["a"], ["b"], ["C", 1000],
             ["C", 1000] ];

function play() {
    sendCmd("M", "+262");
    sleep(100);
    for (var i = 0; i < tune.length; ++i) {
        var length = tune[i].length > 1 ? tune[i][1] : 500;
        sendCmd("M", "+" + notes[tune[i][0]]);
        sleep(length / 2);
        sendCmd("M", "+0");
        sleep(length / 50);
    }
}

function save(key, box) {
    host.saveSetting(key, box.value);
}

setup.addLabel("Port:");
var portBox = setup.addPortCombobox();
portBox.currentValue = host.loadSetting("port_obji", "");
var connectButton = setup.addButton("connect");
connectButton.onClick = exConnect;
var detectButton = setup.addButton(de ? "automatisch verbinden" : "Auto Detect");
detectButton.onClick = autoDetect;
setup.addNewLine();
setup.addLabel("Steps per Revolution:");
var steps = setup.addSpinbox(1, 1000000);
steps.value = host.loadSetting("steps", 25610);
steps.onChange = function () { save("steps", steps); };
setup.addNewLine();
setup.addLabel("Initial Velocity:");
var ivelocity = setup.addSpinbox(1, 1000000);
ivelocity.value = host.loadSetting("ivelocity", 50);
setup.addNewLine();
setup.addLabel("Slew Velocity:");
var svelocity = setup.addSpinbox(1, 1000000);
svelocity.value = host.loadSetting("svelocity", 300);
setup.addNewLine();
setup.addLabel("Ramp:");
var ramp = setup.addSpinbox(1, 1000000);
ramp.value = host.loadSetting("ramp", 40);
ivelocity.onChange = function () { updateSettings(); save("ivelocity", ivelocity); };
svelocity.onChange = function () { updateSettings(); save("svelocity", svelocity); };
ramp.onChange = function () { updateSettings(); save("ramp", ramp); };
var playButton = setup.addButton("play");
playButton.onClick = play;

control.addButton("<<").onClick = function () { speed += 100; sendCmd("M", "+" + speed); };
control.addButton("<").onClick = function () { speed = 0; sendCmd("M", "+50"); };
control.addButton("Stop").onClick = function () { speed = 0; sendCmd("@"); };
control.addButton(">").onClick = function () { speed = 0; sendCmd("M", "-50"); };
control.addButton(">>").onClick = function () { speed += 100; sendCmd("M", "-" + speed); };

control.setEnabled(false);
