// xyimager table and boom, driven by a programmable controller (station 0xEE) over MEWTOCOL on a
// serial line at 57600 baud with odd parity: "%EE#" + command + data + block check + "\r",
// answered by "%EE$" + command + data + block check + "\r".

var port;
var totalColumns = 1;
var totalRows = 1;
var stepsPerRound = 9000;
var currentColumn = 0;
var currentRow = 0;
var lastRow = -1;
var abort = false;
var inQuickShot = false;
var updating = false;
var errorCount = 0;
var errorTicks = 0;
var station = 0xEE;
var de = host.language() == "de";

function text(bytes) {
    var a = new Uint8Array(bytes);
    var s = "";
    for (var i = 0; i < a.length; ++i)
        s += String.fromCharCode(a[i]);
    return s;
}

function isOpen() { return port !== undefined && port.isOpen; }

function hex2(v) { return ("0" + (v & 0xFF).toString(16).toUpperCase()).slice(-2); }

function blockCheck(s) {
    var x = 0;
    for (var i = 0; i < s.length; ++i)
        x ^= s.charCodeAt(i);
    return hex2(x);
}

function digits(v, len) {
    var s = String(Math.round(v));
    while (s.length < len)
        s = "0" + s;
    return s;
}

function sendMewtocolCommandRaw(addr, cmd, data) {
    if (port.bytesAvailable() > 0) {
        for (;;) {
            var old = text(port.readLine(1, "\r", false));
            if (old.length == 0)
                break;
            host.debugLog("unknown port data:" + old);
        }
    }
    var frame = "%" + hex2(addr) + "#" + cmd + data;
    port.sendString(frame + blockCheck(frame) + "\r");
    var reply = text(port.readLine(50, "\r", false));
    if (reply.length == 0) {
        host.debugLog("no reply");
        return false;
    }
    var header = "%" + hex2(addr) + "$" + cmd;
    if (reply.indexOf(header) != 0 || reply.length < header.length + 2) {
        host.debugLog("wrong reply " + addr + " - " + cmd + " - " + reply);
        return false;
    }
    var computed = blockCheck(reply.substring(0, reply.length - 2));
    if (reply.substring(reply.length - 2) != computed) {
        host.debugLog("Error: checksum " + computed + " - " + reply);
        return false;
    }
    return reply.substring(header.length, reply.length - 2);
}

function sendMewtocolCommand(addr, cmd, data, attempts) {
    if (port === undefined)
        return;
    if (attempts === undefined)
        attempts = 4;
    var result = false;
    for (var n = attempts - 1; n >= 0; --n) {
        result = sendMewtocolCommandRaw(addr, cmd, data);
        if (result !== false)
            break;
        if (n > 0)
            host.debugLog("attempts left: " + n);
    }
    return result;
}

function swapped(v) {
    var w = Math.round(v) & 0xFFFF;
    return hex2(w & 0xFF) + hex2(w >> 8);
}

function setDataValue(addr, v) {
    var d = "D" + digits(addr, 5) + digits(addr, 5);
    return sendMewtocolCommand(station, "WD", d + swapped(v)) !== false;
}

function getDataValue(addr) {
    var d = "D" + digits(addr, 5) + digits(addr, 5);
    var r = sendMewtocolCommand(station, "RD", d);
    if (r === false || r === undefined || r.length < 4)
        return false;
    return parseInt(r.substring(2, 4) + r.substring(0, 2), 16);
}

function setContact(t, addr, value) {
    return sendMewtocolCommand(station, "WC", "S" + t + digits(addr, 4) + (value ? "1" : "0")) !== false;
}

function readContact(t, addr, attempts) {
    var r = sendMewtocolCommand(station, "RC", "S" + t + digits(addr, 4), attempts);
    if (r === false || r === undefined)
        return false;
    return r == "1" ? 1 : 0;
}

function getContact(t, addr) { return readContact(t, addr, 4); }
function getContactFast(t, addr) { return readContact(t, addr, 1); }

function isBusy() { return getContact("R", 10) === 1 || getContact("R", 11) === 1; }

function waitForMove(withBoom) {
    for (;;) {
        sleep(10);
        host.processEvents();
        if (abort || !isOpen())
            break;
        var moving = getContact("R", 125) !== 0;
        if (withBoom)
            moving = moving || getContact("R", 126) !== 0;
        if (!moving)
            break;
    }
    host.debugLog("wait for ramp");
    for (var i = 0; i < 200 && !abort; ++i) {
        sleep(10);
        host.processEvents();
    }
}

function reset() {
    setContact("R", 52, 1);
    sleep(50);
    setContact("R", 52, 0);
    sleep(50);
    setContact("R", 114, 1);
    sleep(50);
    setContact("R", 114, 0);
}

function resetCounter() {
    setContact("R", 104, 0);
    sleep(100);
    setContact("R", 104, 1);
}

function sendSpeedSettings() {
    setContact("R", 104, 0);
    setContact("R", 102, 1);
    sleep(10);
    setContact("R", 107, fastTable.checked ? 1 : 0);
    setContact("R", 109, fastBoom.checked ? 1 : 0);
    setContact("R", 29, invertDirection.checked ? 1 : 0);
    setContact("R", 101, 1);
    sleep(10);
    setContact("R", 101, 0);
    host.debugLog("setting speed... " + getContact("R", 71) + "," + getContact("R", 107) + "," + getContact("R", 109));
    sleep(10);
    setContact("R", 104, 1);
    sleep(10);
}

function laserOff() {
    setContact("R", 39, 0);
    laserButton.checked = false;
}

function stopAll() {
    for (var r = 40; r <= 43; ++r)
        setContact("R", r, 0);
}

function storeSettings() {
    host.saveSetting("boomstart", boomStart.value);
    host.saveSetting("boomstop", boomStop.value);
    host.saveSetting("fastboom", fastBoom.checked ? true : false);
    host.saveSetting("fasttable", fastTable.checked ? true : false);
    host.saveSetting("direction", invertDirection.checked ? true : false);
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
    port = createSerialPort(portBox.currentValue, 57600, "8o1");
    if (port.open()) {
        host.messageLog("connected");
        host.saveSetting(portKey, portBox.currentValue);
        sendMewtocolCommand(station, "RT", "");
        var reply = sendMewtocolCommand(station, "RT", "");
        host.debugLog("msg: " + reply);
        if (reply !== false) {
            errorCount = 0;
            sendSpeedSettings();
            control.setEnabled(true);
            host.connected(true);
            return true;
        }
        return false;
    }
    host.messageLog("port closed!");
    control.setEnabled(false);
    host.connected(false);
    return false;
}

function exDisconnect() {
    if (port !== undefined)
        port.close();
    control.setEnabled(false);
    host.connected(false);
    return true;
}

function exIsConnected() { return isOpen(); }

function exMultirow() { return true; }

function exStart(cols, rows) {
    totalColumns = cols;
    totalRows = rows;
    currentColumn = 0;
    currentRow = 0;
    lastRow = -1;
    storeSettings();
    if (isBusy()) {
        host.debugLog("busy");
        return false;
    }
    abort = false;
    reset();
    laserOff();
    resetCounter();
    sendSpeedSettings();
    if (rows > 1) {
        setDataValue(93, boomStart.value);
        setContact("R", 126, 1);
        waitForMove(true);
    }
    return !abort;
}

function exMoveTo(column, row) {
    abort = false;
    setContact("R", 104, 1);
    var withBoom = false;
    var boomTarget = "";
    if (totalRows > 1 && row >= 0 && row < totalRows && row != lastRow) {
        boomTarget = Math.round(boomStart.value + row * (boomStop.value - boomStart.value) / (totalRows - 1));
        setDataValue(93, boomTarget);
        setContact("R", 126, 1);
        withBoom = true;
    }
    var counter = getDataValue(102);
    if (counter === false)
        counter = 0;
    var target = Math.round(column * stepsPerRound / totalColumns);
    // The table only turns forward.
    while (target < counter)
        target += stepsPerRound;
    setDataValue(92, target);
    setContact("R", 125, 1);
    host.debugLog("Move to: " + target + "," + boomTarget + " current:" + counter);
    waitForMove(withBoom);
    if (!abort) {
        lastRow = row;
        if (column == 0) {
            host.debugLog("Reset Position: " + getDataValue(102));
            resetCounter();
        }
    }
    return !abort;
}

function exStep() {
    ++currentColumn;
    if (currentColumn >= totalColumns) {
        currentColumn = 0;
        ++currentRow;
    }
    return exMoveTo(currentColumn, currentRow);
}

function exQuickShoot(cols, rows) {
    totalColumns = cols;
    totalRows = rows;
    storeSettings();
    if (cols <= 0 || rows <= 0) {
        host.errorLog("no rows or columns!");
        return false;
    }
    if (isBusy()) {
        host.errorLog("busy");
        return false;
    }
    abort = false;
    inQuickShot = true;
    reset();
    laserOff();
    setContact("R", rows > 1 ? 11 : 10, 1);
    sleep(100);
    setContact("R", 71, 1);
    setDataValue(100, cols);
    if (rows > 1) {
        setDataValue(101, rows);
        setContact("R", 48, 1);
        setDataValue(106, Math.min(boomStart.value, boomStop.value));
        setContact("R", 49, 1);
        setDataValue(107, Math.max(boomStart.value, boomStop.value));
    }
    host.debugLog("start");
    var pulse = invertDirection.checked ? 16 : 50;
    setContact("R", pulse, 1);
    sleep(100);
    setContact("R", pulse, 0);
    if (rows > 1) {
        sleep(100);
        setContact("R", 28, 1);
        sleep(200);
    }
    host.debugLog("wait while busy...");
    sleep(10);
    while (!abort && isBusy()) {
        sleep(10);
        host.processEvents();
        var row = 0;
        if (rows > 1)
            row = Math.max(0, getDataValue(104) - 1);
        host.updateTablePosition(getDataValue(103), row, 0);
    }
    if (!abort)
        host.updateTablePosition(0, rows, 0);
    host.debugLog("done wait");
    lastRow = -1;
    inQuickShot = false;
    return true;
}

function exTriggerCamera() {
    setContact("R", 127, 1);
    sleep(100);
    setContact("R", 128, 1);
    sleep(200);
    setContact("R", 127, 0);
    setContact("R", 128, 0);
    return true;
}

function exAbort() {
    host.messageLog("abort!");
    if (isOpen()) {
        reset();
        setContact("R", 58, 0);
        setContact("R", 125, 0);
        setContact("R", 126, 0);
        setContact("R", 10, 0);
        setContact("R", 11, 0);
        stopAll();
    }
    abort = true;
    lastRow = -1;
    return true;
}

function updatePosition() {
    if (updating)
        return;
    if (!isOpen()) {
        tableLabel.text = "-";
        boomLabel.text = "-";
        return;
    }
    updating = true;
    var error = getContactFast("R", 110);
    if (error === 1) {
        tableLabel.text = "Error";
        boomLabel.text = "Error";
        if (++errorTicks % 10 == 0) {
            host.errorLog("Table Error!!!");
            if (getContact("R", 111) === 1)
                host.errorLog("Error: No boom movement.");
            if (getContact("R", 112) === 1)
                host.errorLog("Error: No table movement.");
            if (getContact("R", 113) === 1)
                host.errorLog("Error: No top table movement.");
            if (getContact("R", 68) === 1)
                host.errorLog("Error: table parameters to high.");
            if (getContact("R", 64) === 1)
                host.errorLog("Error: boom parameters to high.");
        }
    } else if (error === false) {
        if (++errorCount > 20) {
            errorCount = 0;
            host.errorLog("table connection lost");
            exDisconnect();
        }
    } else {
        var counter = getDataValue(102);
        var boom = getDataValue(1652);
        tableLabel.text = (360 * counter / stepsPerRound).toFixed(1) + " \u00b0";
        boomLabel.text = " " + boom;
        errorCount = 0;
    }
    updating = false;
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

function turn(contact, other) {
    if (getContact("R", 40) === 1 || getContact("R", 41) === 1) {
        stopAll();
        return;
    }
    setContact("R", contact, 1);
}

setup.addLabel("Serial Port:");
var portBox = setup.addPortCombobox();
// The port is stored per device. One that an older version stored for every device is offered,
// but opened only once the user connects.
var portKey = "xyimager/port";
var portChosen = host.loadSetting(portKey, "") !== "";
portBox.currentValue = portChosen ? host.loadSetting(portKey, "") : host.loadSetting("port", "");
setup.addButton(de ? "verbinden" : "Connect").onClick = exConnect;
setup.addButton(de ? "automatisch verbinden" : "Auto Detect").onClick = autoDetect;
setup.addNewLine();
setup.addLabel("Settings:");
var fastTable = setup.addCheckbox("Fast Table");
var fastBoom = setup.addCheckbox("Fast Boom");
var invertDirection = setup.addCheckbox("Invert Direction");
fastTable.checked = host.loadSetting("fasttable", false);
fastBoom.checked = host.loadSetting("fastboom", false);
invertDirection.checked = host.loadSetting("direction", false);
fastTable.onChange = sendSpeedSettings;
fastBoom.onChange = sendSpeedSettings;
invertDirection.onChange = sendSpeedSettings;

control.addNewLine();
control.addLabel("Table:");
var tableLabel = control.addLabel("-");
control.addButton("<<").onClick = function () { turn(40); };
control.addButton("stop").onClick = stopAll;
control.addButton(">>").onClick = function () { turn(41); };
control.addButton("Reset counter").onClick = resetCounter;
control.addNewLine();
control.addLabel("Boom:");
var boomLabel = control.addLabel("-");
var upButton = control.addButton("up");
upButton.onMouseDown = function () { setContact("R", 42, 1); };
upButton.onMouseUp = function () { setContact("R", 42, 0); };
var downButton = control.addButton("down");
downButton.onMouseDown = function () { setContact("R", 43, 1); };
downButton.onMouseUp = function () { setContact("R", 43, 0); };
control.addNewLine();
control.addNewLine();
control.addLabel("   Start:");
var boomStart = control.addSpinbox(0, 1000);
boomStart.value = host.loadSetting("boomstart", 100);
control.addButton("set").onClick = function () {
    var v = getDataValue(1652);
    if (v !== false)
        boomStart.value = v;
};
control.addNewLine();
control.addLabel("   Stop:");
var boomStop = control.addSpinbox(0, 1000);
boomStop.value = host.loadSetting("boomstop", 400);
control.addButton("set").onClick = function () {
    var v = getDataValue(1652);
    if (v !== false)
        boomStop.value = v;
};
control.addNewLine();
control.addLabel("Controls:");
control.addButton("Trigger").onClick = exTriggerCamera;
var laserButton = control.addButton("Laser");
laserButton.checkable = true;
laserButton.onClick = function () {
    var on = getContact("R", 39) === 1 ? 0 : 1;
    setContact("R", 39, on);
    laserButton.checked = on == 1;
};

var positionTimer = createTimer(500);
positionTimer.onTimeout = updatePosition;
positionTimer.start();

control.setEnabled(false);
