// TopShow3D turntable with a camera arc, driven by a TMCL motor module over a serial line at 9600
// baud: frames of nine bytes (address, command, type, motor or bank, value big-endian, checksum),
// answered by nine bytes whose third is the status, 100 when the command succeeded.

var port;
var totalColumns = 1;
var totalRows = 1;
var stepsPerRound = 125856;
var arcTicks = 5900;
var arcTicksT = 59000;
var arcRange = 0.5;
var currentColumn = 1;
var currentRow = 1;
var speed = 0;
var de = host.language() == "de";

function isOpen() { return port !== undefined && port.isOpen; }

function sendTmclCmdEx(cmd, type, bank, value) {
    if (!isOpen())
        return false;
    var v = Math.round(value) | 0;
    var bytes = [ 1, cmd, type, bank, (v >>> 24) & 0xFF, (v >>> 16) & 0xFF, (v >>> 8) & 0xFF, v & 0xFF ];
    var sum = 0;
    for (var i = 0; i < 8; ++i)
        sum += bytes[i];
    bytes.push(sum % 256);
    var frame = "";
    for (var j = 0; j < bytes.length; ++j)
        frame += String.fromCharCode(bytes[j]);
    port.sendString(frame);
    var reply = port.readRawDataArray(100, 9);
    if (reply.length == 9 && reply[2] == 100)
        return (reply[4] << 24) | (reply[5] << 16) | (reply[6] << 8) | reply[7];
    var numbers = "";
    for (var k = 0; k < reply.length; ++k)
        numbers += reply[k] + ",";
    host.debugLog("error:" + numbers);
    return false;
}

function sendTmclCmd(cmd, type, value) { return sendTmclCmdEx(cmd, type, 0, value); }

function getParameter(p) { return sendTmclCmd(6, p, 0); }
function setParameter(p, v) { return sendTmclCmd(5, p, v); }
function setOutput(output, v) { return sendTmclCmdEx(14, output, 2, v); }

function rotateRight(v) { return sendTmclCmd(1, 0, v); }
function rotateLeft(v) { return sendTmclCmd(2, 0, v); }
function stop() { return sendTmclCmd(3, 0, 0); }

// Sleeps in slices with an event pass, so a long wait never freezes the application.
function wait(ms) {
    var until = Date.now() + ms;
    for (;;) {
        var left = until - Date.now();
        if (left <= 0)
            break;
        sleep(Math.min(50, left));
        host.processEvents();
    }
}

function move(type, v) {
    if (isOpen())
        port.readAll();
    var target = sendTmclCmd(4, type, v);
    host.debugLog((type == 1 ? "Move rel to " : "Move abs to ") + v);
    if (target === false) {
        host.errorLog("Error on move table");
        return false;
    }
    var p = false;
    for (var i = 0; i < 1001; ++i) {
        p = getParameter(1);
        host.processEvents();
        sleep(10);
        if (p === target)
            break;
    }
    if (p !== target) {
        host.errorLog("Error reaching position.");
        return false;
    }
    return true;
}

function moveRelative(v) { return move(1, v); }
function moveAbsolute(v) { return move(0, v); }

function exConnect() {
    if (!portChosen) {
        // The attempt on load: no port is opened that the user did not choose for this device.
        portChosen = true;
        return false;
    }
    if (port !== undefined) {
        host.debugLog("gotit");
        // A port of an earlier attempt keeps the device locked.
        port.close();
    }
    port = createSerialPort(portBox.currentValue, 9600, "8n1");
    host.connected(false);
    control.setEnabled(false);
    if (!port.open()) {
        host.messageLog("closed!");
        control.setEnabled(false);
        return false;
    }
    host.messageLog("port connected");
    for (var i = 0; i < 3; ++i) {
        if (sendTmclCmd(136, 1, 0) === false)
            host.debugLog("Ignore");
    }
    getParameter(4);
    getParameter(5);
    if (getParameter(138) === false) {
        host.errorLog("Initialization error 1");
        return false;
    }
    if (getParameter(140) === false) {
        host.errorLog("Initialization error 2");
        return false;
    }
    if (setParameter(4, speedBox.currentValue) === false) {
        host.errorLog("Initialization error 3");
        return false;
    }
    if (setParameter(5, accelBox.currentValue) === false) {
        host.errorLog("Initialization error 4");
        return false;
    }
    setParameter(6, 250);
    host.debugLog("current");
    getParameter(6);
    setParameter(140, 6);
    setParameter(4, speedBox.currentValue);
    host.saveSetting(portKey, portBox.currentValue);
    host.messageLog("ready!");
    control.setEnabled(true);
    host.connected(true);
    return true;
}

function exDisconnect() {
    if (port !== undefined)
        port.close();
    control.setEnabled(false);
    return true;
}

function exIsConnected() { return isOpen(); }

function exMultirow() { return true; }

function exStep() {
    var ok = moveRelative(stepsPerRound / totalColumns);
    if (currentColumn >= totalColumns && totalRows > 1 && currentRow < totalRows) {
        var sleepTime = arcTicksT * arcRange / (totalRows - 1);
        setOutput(0, 1);
        host.processEvents();
        wait(sleepTime);
        host.processEvents();
        setOutput(0, 0);
        host.processEvents();
        wait(1000);
        host.processEvents();
        ++currentRow;
        currentColumn = 0;
    }
    ++currentColumn;
    return ok;
}

function exMoveTo(c, r) {
    var position = getParameter(1);
    if (position === false)
        position = 0;
    var target = c * stepsPerRound / totalColumns;
    while (target - position > stepsPerRound / 2)
        target -= stepsPerRound;
    while (target - position < -stepsPerRound / 2)
        target += stepsPerRound;
    moveAbsolute(target);
    return true;
}

function exStart(cols, rows) {
    totalColumns = cols;
    totalRows = rows;
    currentColumn = 1;
    currentRow = 1;
    setParameter(4, 0);
    setParameter(5, 0);
    setParameter(0, 0);
    setParameter(1, 0);
    setParameter(0, 0);
    setParameter(4, speedBox.currentValue);
    setParameter(5, accelBox.currentValue);
    return true;
}

function exTriggerCamera() {
    setOutput(1, 1);
    sleep(300);
    setOutput(1, 0);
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
var portKey = "topshow3d/port";
var portChosen = host.loadSetting(portKey, "") !== "";
portBox.currentValue = portChosen ? host.loadSetting(portKey, "") : host.loadSetting("port", "");
setup.addButton("connect").onClick = exConnect;
setup.addButton(de ? "automatisch verbinden" : "auto detect").onClick = autoDetect;
setup.addNewLine();
setup.addLabel("Acceleration:");
var accelBox = setup.addCombobox();
accelBox.addItem("Very Slow", 5);
accelBox.addItem("Slow", 10);
accelBox.addItem("Normal", 30);
accelBox.addItem("Fast", 60);
accelBox.addItem("Very fast", 100);
accelBox.currentValue = host.loadSetting("accel", 30);
accelBox.onChange = function () {
    host.saveSetting("accel", accelBox.currentValue);
    if (isOpen())
        setParameter(5, accelBox.currentValue);
};
setup.addNewLine();
setup.addLabel("Speed:");
var speedBox = setup.addCombobox();
speedBox.addItem("Very Slow", 50);
speedBox.addItem("Slow", 90);
speedBox.addItem("Normal", 130);
speedBox.addItem("Fast", 300);
speedBox.addItem("Very fast", 500);
speedBox.currentValue = host.loadSetting("Speed2", 130);
speedBox.onChange = function () {
    host.saveSetting("Speed2", speedBox.currentValue);
    if (isOpen())
        setParameter(4, speedBox.currentValue);
};
setup.addNewLine();
setup.addLabel("Arc range:");
var arcBox = setup.addCombobox();
for (var percent = 5; percent <= 95; percent += 5)
    arcBox.addItem(percent + "%", percent / 100);
arcBox.addItem("100%", 0.999);
arcBox.currentValue = host.loadSetting("arcrange", 0.5);
arcRange = arcBox.currentValue;
arcBox.onChange = function () {
    arcRange = arcBox.currentValue;
    host.saveSetting("arcrange", arcBox.currentValue);
};

control.addButton("<<").onClick = function () { speed += 50; rotateRight(speed); };
var slowRight = control.addButton("<");
slowRight.onMouseDown = function () { rotateRight(120); };
slowRight.onMouseUp = function () { speed = 0; stop(); };
control.addButton("Stop").onClick = function () { speed = 0; stop(); };
var slowLeft = control.addButton(">");
slowLeft.onMouseDown = function () { rotateLeft(120); };
slowLeft.onMouseUp = function () { stop(); };
control.addButton(">>").onClick = function () { speed += 50; rotateLeft(speed); };
control.addButton("Step Left").onClick = function () { moveRelative(stepsPerRound / totalColumns); };
control.addButton("Step Right").onClick = function () { moveRelative(-stepsPerRound / totalColumns); };
control.addButton("+90 deg").onClick = function () { moveRelative(stepsPerRound / 4); };
control.addButton("-90 deg").onClick = function () { moveRelative(-stepsPerRound / 4); };
control.addButton("Trigger").onClick = exTriggerCamera;

control.setEnabled(false);
