// Panotable turntables (XL, GR, GR II): text commands ending in a line feed over a serial line at
// 9600 baud, acknowledged with "OK"; "?" asks for the steps still to go.

var port;
var totalColumns = 1;
var totalRows = 1;
var stepsPerRound = 19200;
var position = 0;
var offset = 0;
var moveToOffset = 0;
var abort = false;
var stopped = false;
var moving = false;
var inQuickShoot = false;
var updating = false;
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

function sendCmd(cmd, timeout) {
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
    port.sendString(cmd + "\n");
    var reply = text(port.readLine(timeout, "\n"));
    if (reply == "OK\n")
        return true;
    host.errorLog("Error! Cmd: " + cmd + " Reply: " + reply);
    return false;
}

function updateModel() {
    var model = modelBox.currentValue;
    if (model == 1)
        stepsPerRound = 19200;
    else if (model == 2)
        stepsPerRound = 165888;
    else if (model == 3)
        stepsPerRound = 160000;
    else
        stepsPerRound = 100;
    laserButton.visible = model == 1;
}

function updateParameters(s) {
    if (s === undefined)
        s = 1;
    sendCmd("SetParam:" + triggerBox.value + ";0;0;20;0;0");
    sendCmd("Clock:" + Math.round(speedBox.value * s));
    sendCmd("Accel:" + Math.round(accelBox.value * s));
    sendCmd("StepDiv:16");
}

// Reads one "?" reply: true when the move is over; sets offset from the steps still to go.
function pollMove(extraOffset) {
    port.sendString("?\n");
    var reply = text(port.readLine(100, "\n"));
    if (reply == "OK\n" || reply == "?0\n")
        return true;
    if (reply.charAt(0) == "?") {
        var n = Number(reply.substring(1, reply.indexOf("\n") < 0 ? reply.length : reply.indexOf("\n")));
        if (n != 0 && !isNaN(n)) {
            offset = -n - extraOffset;
            return n;
        }
    }
    return false;
}

function moveRelative(v, s) {
    abort = false;
    v = Math.round(v);
    if (s === undefined)
        s = 1;
    host.debugLog("start relative move: " + v + ", " + s);
    if (moving) {
        host.errorLog("Busy!");
        return false;
    }
    stopped = false;
    moving = true;
    host.debugLog("--> move");
    updateParameters(s);
    if (v > 0)
        port.sendString("Move:0;" + v + "\n");
    else
        port.sendString("Move:1;" + (-v) + "\n");
    var done = false;
    while (!done && !abort && isOpen()) {
        sleep(100);
        done = pollMove(0) === true;
        host.processEvents();
    }
    if (stopped || abort) {
        position += offset;
        host.debugLog("--> stopped");
    } else {
        position += v;
        host.debugLog("--> done");
    }
    offset = 0;
    moving = false;
    return !stopped && !abort && isOpen();
}

function moveAbsolute(v, s) {
    abort = false;
    host.debugLog("start absolute move");
    return moveRelative(v - position, s);
}

function rotate(s) {
    host.debugLog("start move");
    if (moving) {
        host.errorLog("Busy!");
        return false;
    }
    host.debugLog("--> move");
    if (Math.abs(s) > 1)
        moveRelative(s * 100 * stepsPerRound, 1);
    else
        moveRelative((s < 0 ? -100 : 100) * stepsPerRound, Math.abs(s));
    return true;
}

function stop() {
    stopped = true;
    if (isOpen())
        port.sendString("^\n");
}

function setLaser(v) {
    sendCmd("Laser:" + (v ? "1" : "0"), 1000);
    laserButton.checked = v;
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
    host.debugLog("wait while busy...");
    inQuickShoot = true;
    stopped = false;
    moving = true;
    position = 0;
    host.debugLog("--> quickshoot");
    moveToOffset = stepsPerRound / (2 * cols);
    updateParameters();
    port.sendString("KMove:0;" + stepsPerRound + ";" + cols + "\n");
    var done = false;
    while (!done && !abort && isOpen()) {
        sleep(10);
        var n = pollMove(moveToOffset);
        if (n === true)
            done = true;
        else if (n !== false)
            host.updateTablePosition(Math.round(Math.abs(n * cols / stepsPerRound)), 0, 0);
        host.processEvents();
    }
    if (stopped || abort) {
        position += offset;
        host.debugLog("--> stopped");
    } else {
        position += stepsPerRound;
        host.debugLog("--> done");
        sleep(100);
        discard();
    }
    offset = 0;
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
    port = createSerialPort(portBox.currentValue, 9600, "8n1");
    position = 0;
    offset = 0;
    if (port.open()) {
        host.messageLog("connecting...");
        for (var i = 0; i < 20; ++i) {
            sleep(50);
            host.processEvents();
        }
        discard();
        port.sendString("cStepDiv:16\n");
        sleep(100);
        discard();
        sendCmd("StepDiv:16", 1000);
        if (sendCmd("StepDiv:16", 1000)) {
            host.saveSetting(portKey, portBox.currentValue);
            sendCmd("Laser:0");
            sendCmd("Translation:1.0");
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

function exStep() { return moveRelative(stepsPerRound / totalColumns); }

function exMoveTo(c, r) {
    var target = moveToOffset + c * stepsPerRound / totalColumns;
    while (target - position > stepsPerRound / 2)
        target -= stepsPerRound;
    while (target - position < -stepsPerRound / 2)
        target += stepsPerRound;
    return moveAbsolute(target);
}

function exStart(cols, rows) {
    totalColumns = cols;
    totalRows = rows;
    moveToOffset = 0;
    setLaser(false);
    position = 0;
    return true;
}

function exTriggerCamera() { return sendCmd("Knips", 5000); }

function exAbort() {
    if (isOpen())
        port.sendString("#\n");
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

function updatePosition() {
    if (updating)
        return;
    updating = true;
    positionLabel.text = (360 * position / stepsPerRound).toFixed(1);
    updating = false;
}

setup.addLabel("Serial Port:");
var portBox = setup.addPortCombobox();
// The port is stored per device. One that an older version stored for every device is offered,
// but opened only once the user connects.
var portKey = "panotable/port";
var portChosen = host.loadSetting(portKey, "") !== "";
portBox.currentValue = portChosen ? host.loadSetting(portKey, "") : host.loadSetting("port", "");
setup.addButton(de ? "verbinden" : "Connect").onClick = exConnect;
setup.addButton(de ? "automatisch verbinden" : "Auto Detect").onClick = autoDetect;
setup.addNewLine();
setup.addLabel("Model:");
var modelBox = setup.addCombobox();
modelBox.addItem("Panotable XL", 1);
modelBox.addItem("Panotable GR", 2);
modelBox.addItem("Panotable GR II", 3);
modelBox.currentValue = host.loadSetting("tabletype", 1);
modelBox.onChange = function () {
    host.debugLog("save type");
    host.saveSetting("tabletype", modelBox.currentValue);
    updateModel();
};
setup.addNewLine();
setup.addLabel("Speed:");
var speedBox = setup.addSpinbox(1, 1000000);
speedBox.suffix = " step/s";
speedBox.value = host.loadSetting("speed", 4000);
speedBox.onChange = function () { host.saveSetting("speed", speedBox.value); updateParameters(); };
setup.addNewLine();
setup.addLabel("Acceleration:");
var accelBox = setup.addSpinbox(1, 2000);
accelBox.suffix = " step/s";
accelBox.value = host.loadSetting("acceleration", 1000);
accelBox.onChange = function () { host.saveSetting("acceleration", accelBox.value); updateParameters(); };
setup.addNewLine();
setup.addLabel("Trigger Time:");
var triggerBox = setup.addSpinbox(100, 10000);
triggerBox.suffix = " ms";
triggerBox.value = host.loadSetting("triggertime", 500);
triggerBox.onChange = function () { host.saveSetting("triggertime", triggerBox.value); updateParameters(); };

control.addLabel("Position:");
var positionLabel = control.addLabel("position");
control.addButton("Reset").onClick = function () { position = 0; };
control.addButton("Move to 0").onClick = function () { moveAbsolute(0, 1); };
control.addNewLine();
control.addButton("<<<").onClick = function () { rotate(10); };
control.addButton("<<").onClick = function () { rotate(1); };
control.addButton("<").onClick = function () { rotate(0.2); };
control.addButton("Stop").onClick = stop;
control.addButton(">").onClick = function () { rotate(-0.2); };
control.addButton(">>").onClick = function () { rotate(-1); };
control.addButton(">>>").onClick = function () { rotate(-10); };
control.addButton("Trigger").onClick = exTriggerCamera;
var laserButton = control.addButton("Laser");
laserButton.checkable = true;
laserButton.onClick = function () { setLaser(laserButton.checked); };

var positionTimer = createTimer(500);
positionTimer.onTimeout = updatePosition;
positionTimer.start();

updateModel();
control.setEnabled(false);
