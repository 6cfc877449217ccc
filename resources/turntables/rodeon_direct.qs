// Rodeon motor units: addressed text frames (0xC0 | address, command, carriage return) over a
// serial line at 19200 baud. Unit 1 turns the table, unit 0 drives the camera release outputs.
// Replies start with 0xA0 | address followed by the echoed command.

var port;
var totalColumns = 1;
var totalRows = 1;
var stepsPerRound = 24000;
var maxSpeed = 3220;
var maxAcceleration = 5;
var moveToOffset = 0;
var inQuickShoot = false;
var abort = false;
var updating = false;
var errorCount = 0;
var de = host.language() == "de";

// Bytes as text, one character per byte: the address byte keeps its code.
function text(bytes) {
    var a = new Uint8Array(bytes);
    var s = "";
    for (var i = 0; i < a.length; ++i)
        s += String.fromCharCode(a[i]);
    return s;
}

function isOpen() { return port !== undefined && port.isOpen; }

function sendRodeonCommand(addr, data) {
    if (!isOpen())
        return false;
    if (port.bytesAvailable() > 0) {
        for (;;) {
            var old = text(port.readLine(1, "\r", false));
            if (old.length == 0)
                break;
            if (old.charAt(1) == "b")
                host.debugLog("busy status: " + old);
            else
                host.debugLog("unknown port data:" + old);
        }
    }
    port.sendChar(0xC0 | (addr & 0x1F));
    port.sendString(data);
    port.sendChar(0x0D);
    var reply = text(port.readLine(500, "\r", false));
    while (reply.charAt(1) == "b" && data != "b") {
        host.debugLog("Ignoring busy status: " + reply);
        reply = text(port.readLine(500, "\r", false));
    }
    if (reply.length == 0) {
        host.debugLog("no reply");
        return false;
    }
    if (reply.charCodeAt(0) != (0xA0 | (addr & 0x1F))) {
        host.debugLog("wrong response address");
        return false;
    }
    var rest = reply.substring(1);
    if (rest == data)
        return true;
    if (rest == "b1")
        host.debugLog("busy " + rest);
    else
        host.debugLog("wrong response data '" + data + "'!='" + rest + "'");
    return false;
}

function cmdWithReply(addr, data) {
    if (!sendRodeonCommand(addr, data))
        return false;
    var line = text(port.readLine(500, "\r", false));
    while (line.charAt(1) == "b" && port.bytesAvailable() > 0) {
        host.debugLog("Ignoring busy status: " + line);
        line = text(port.readLine(500, "\r", false));
    }
    if (line.length == 0) {
        host.debugLog("no reply " + addr);
        return false;
    }
    var code = line.charCodeAt(0);
    if (code != (0xA0 | (addr & 0x1F))) {
        host.debugLog("wrong response address " + code + ";" + (code & 0x1F));
        return false;
    }
    return line.substring(2);
}

function cmdWithoutReply(addr, data) { return sendRodeonCommand(addr, data); }

function cmdWithReplyRetry(addr, data, attempts) {
    if (!(attempts > 0))
        attempts = 5;
    var result = false;
    for (var i = 0; i < attempts && result === false; ++i)
        result = cmdWithReply(addr, data);
    return result;
}

function n2Str(v, len) {
    var s = String(Math.abs(Math.round(v)));
    while (s.length < len)
        s = "0" + s;
    return s;
}

function sn2Str(v, len) { return (v > 0 ? "+" : "-") + n2Str(v, len - 1); }

function prepareMove(v, s) {
    cmdWithoutReply(1, "S" + sn2Str(-v, 8));
    var x = Math.round(maxSpeed * s * speedBox.value / 100);
    if (isNaN(x))
        x = Math.round(maxSpeed * speedBox.value / 100);
    cmdWithoutReply(1, "F" + n2Str(x, 5));
    cmdWithoutReply(1, "I2");
    cmdWithoutReply(1, "J9");
    x = Math.round(100 / Math.max(0.1, accelBox.value) * maxAcceleration);
    cmdWithoutReply(1, "A" + n2Str(x, 5));
}

function isBusy() { return cmdWithReply(1, "b") !== "0"; }

function getPosition() {
    var p = cmdWithReply(1, "p");
    if (p === false)
        return false;
    return -Number(p);
}

function runMove(go) {
    cmdWithoutReply(1, go);
    host.debugLog("--> move");
    while (isBusy() && !abort && isOpen()) {
        host.processEvents();
        if (inQuickShoot) {
            var p = getPosition();
            if (p !== false) {
                var col = Math.floor(p * totalColumns / stepsPerRound);
                host.updateTablePosition(col % totalColumns, Math.floor(col / totalColumns), 0);
            }
        }
    }
    host.debugLog("--> done");
    return !abort && isOpen();
}

function moveRelative(v, s) {
    abort = false;
    host.debugLog("start relative move" + v);
    if (isBusy()) {
        host.errorLog("Busy!");
        return false;
    }
    prepareMove(v, s);
    return runMove("G1");
}

function moveAbsolute(v, s) {
    abort = false;
    host.debugLog("start absolute move " + v);
    if (isBusy()) {
        host.errorLog("Busy!");
        return false;
    }
    prepareMove(v, s);
    return runMove("G0");
}

function rotate(s) {
    if (host.isObjectMove())
        s = -s;
    host.debugLog("start move");
    if (isBusy()) {
        host.errorLog("Busy!");
        return false;
    }
    prepareMove(s > 0 ? 1000000 : -1000000, Math.abs(s));
    cmdWithoutReply(1, "G1");
    host.debugLog("--> move");
    return true;
}

function updatePosition() {
    if (updating || !isOpen())
        return;
    updating = true;
    var p = getPosition();
    if (p === false) {
        ++errorCount;
        if (errorCount > 10) {
            errorCount = 0;
            host.errorLog("table connection lost");
            exDisconnect();
        }
    } else {
        errorCount = 0;
        positionLabel.text = (360 * p / stepsPerRound).toFixed(1);
    }
    updating = false;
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
    port = createSerialPort(portBox.currentValue, 19200, "8n1");
    if (port.open()) {
        host.messageLog("connected");
        host.saveSetting(portKey, portBox.currentValue);
        var found = false;
        for (var address = 0; address <= 1; ++address) {
            if (cmdWithReplyRetry(address, "R", 3) !== false) {
                found = true;
                host.debugLog("--- Device " + address);
                host.debugLog("Manufacture: " + cmdWithReply(address, "m"));
                host.debugLog("Model      : " + cmdWithReply(address, "w"));
                host.debugLog("Version    : " + cmdWithReply(address, "v"));
            } else {
                host.messageLog("No device " + address);
            }
        }
        if (found) {
            var v = cmdWithReplyRetry(1, "u", 5);
            if (v !== false) {
                stepsPerRound = Number(v);
                host.debugLog("Steps per rotation: " + stepsPerRound);
            }
            v = cmdWithReplyRetry(1, "a", 5);
            if (v !== false) {
                maxAcceleration = Number(v);
                host.debugLog("Max acceleration  : " + maxAcceleration);
            }
            v = cmdWithReplyRetry(1, "f", 5);
            if (v !== false) {
                maxSpeed = Number(v);
                host.debugLog("Max speed         : " + maxSpeed);
            }
            errorCount = 0;
            host.messageLog("ready!");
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

function exStart(cols, rows) {
    totalColumns = cols;
    totalRows = rows;
    cmdWithReply(1, "N");
    moveToOffset = 0;
    return true;
}

function exStep() { return moveRelative(stepsPerRound / totalColumns, 1); }

function exMoveTo(c, r) {
    var position = getPosition();
    if (position === false)
        position = 0;
    var target = moveToOffset + c * stepsPerRound / totalColumns;
    while (target - position > stepsPerRound / 2)
        target -= stepsPerRound;
    while (target - position < -stepsPerRound / 2)
        target += stepsPerRound;
    host.debugLog("target: " + target + " pos " + position);
    return moveAbsolute(target, 1);
}

function exTriggerCamera() {
    cmdWithoutReply(0, "L01");
    sleep(20);
    cmdWithoutReply(0, "L11");
    sleep(200);
    cmdWithoutReply(0, "L10");
    cmdWithoutReply(0, "L00");
    return true;
}

function exQuickShoot(cols, rows) {
    var a = 1;
    var b = stepsPerRound / cols;
    var c = b / 2;
    totalColumns = cols;
    totalRows = rows;
    cmdWithReply(1, "N");
    moveToOffset = b / 2;
    host.debugLog("Move offset " + moveToOffset);
    cmdWithoutReply(1, "P01");
    cmdWithoutReply(1, "P11");
    cmdWithoutReply(1, "Q010");
    cmdWithoutReply(1, "Q110");
    cmdWithoutReply(0, "P00");
    cmdWithoutReply(0, "P10");
    cmdWithoutReply(0, "Q090," + n2Str(a, 2) + "/" + n2Str(b, 5));
    cmdWithoutReply(0, "Q095,00/00000");
    cmdWithoutReply(0, "Q191," + n2Str(a, 2) + "/" + n2Str(b, 5));
    cmdWithoutReply(0, "Q195,00/" + n2Str(c, 5));
    inQuickShoot = true;
    moveRelative(stepsPerRound * rows, 1);
    inQuickShoot = false;
    for (var address = 0; address <= 1; ++address) {
        cmdWithoutReply(address, "P00");
        cmdWithoutReply(address, "P10");
        cmdWithoutReply(address, "Q000");
        cmdWithoutReply(address, "Q100");
    }
    return true;
}

function exAbort() {
    cmdWithoutReply(1, "O2");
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
var portKey = "rodeon/port";
var portChosen = host.loadSetting(portKey, "") !== "";
portBox.currentValue = portChosen ? host.loadSetting(portKey, "") : host.loadSetting("port", "");
setup.addButton(de ? "verbinden" : "Connect").onClick = exConnect;
setup.addButton(de ? "automatisch verbinden" : "Auto Detect").onClick = autoDetect;
setup.addNewLine();
setup.addLabel("Speed:");
var speedBox = setup.addDoubleSpinbox(0.1, 125);
speedBox.suffix = " %";
speedBox.value = host.loadSetting("speed", 1.0) * 100;
speedBox.onChange = function () {
    host.debugLog("save speed.");
    host.saveSetting("speed", speedBox.value / 100);
};
setup.addNewLine();
setup.addLabel("Acceleration:");
var accelBox = setup.addDoubleSpinbox(1, 100);
accelBox.suffix = " %";
accelBox.value = host.loadSetting("acceleration", 20);
accelBox.onChange = function () { host.saveSetting("acceleration", accelBox.value); };

control.addLabel("Position:");
var positionLabel = control.addLabel("position");
control.addButton("Reset").onClick = function () { cmdWithReply(1, "N"); };
control.addButton("Move to 0").onClick = function () { moveAbsolute(0, 1); };
control.addNewLine();
control.addButton("<<").onClick = function () { rotate(1); };
control.addButton("<").onClick = function () { rotate(0.2); };
control.addButton("Stop").onClick = function () { cmdWithoutReply(1, "O2"); };
control.addButton("Stop Here").onClick = function () { cmdWithoutReply(1, "O3"); };
control.addButton(">").onClick = function () { rotate(-0.2); };
control.addButton(">>").onClick = function () { rotate(-1); };
control.addButton("Trigger").onClick = exTriggerCamera;

var positionTimer = createTimer(500);
positionTimer.onTimeout = updatePosition;
positionTimer.start();

control.setEnabled(false);
