// MIOPS turntable over Bluetooth LE: frames 0x00, payload length, payload; a payload is a command
// byte followed by tags (number, data length, data). The table answers in notifications of the
// same form: 0x54 the current step, 0x50 an acknowledgement, 0x59 the end of a move.

var port;
var totalColumns = 1;
var totalRows = 1;
var stepsPerRound = 360;
var stepsPerDeg = 64 * 122.88 / 7.5;
var position = 0;
var newFW = true;
var stopped = false;
var inMove = false;
var moveDone = false;
// A move whose end never comes gives up after this long.
var moveTimeout = 60000;

function isOpen() { return port !== undefined && port.isOpen; }

function discard() {
    if (isOpen())
        return port.readAll();
    return new ArrayBuffer(0);
}

function tagArray(tag, data) { return [ tag, data.length ].concat(data); }

function sendCommand(arr) {
    if (port === undefined)
        return 0;
    var frame = new Uint8Array(arr.length + 2);
    frame[0] = 0x00;
    frame[1] = arr.length;
    for (var i = 0; i < arr.length; ++i)
        frame[i + 2] = arr[i];
    return port.sendData(frame.buffer);
}

// The target in device steps as eight bytes, most significant first, sign-extended.
function targetBytes(degrees) {
    var steps = Math.trunc(degrees * stepsPerDeg) | 0;
    var fill = steps < 0 ? 0xFF : 0x00;
    return [ fill, fill, fill, fill, (steps >>> 24) & 0xFF, (steps >>> 16) & 0xFF, (steps >>> 8) & 0xFF, steps & 0xFF ];
}

function stepsFromBytes(bytes, from, count) {
    var v = 0;
    for (var i = 0; i < count; ++i)
        v = v * 256 + bytes[from + i];
    if (count >= 4 && (bytes[from] & 0x80))
        v -= Math.pow(2, 8 * count);
    return v;
}

function showPosition() { positionLabel.text = "Pos: " + (position / stepsPerDeg).toFixed(1); }

function parseResponse(data) {
    try {
        var bytes = new Uint8Array(data);
        if (bytes.length <= 2 || bytes[0] != 0x00 || bytes[1] > 20)
            return false;
        if (bytes[1] != bytes.length - 2) {
            host.debugLog("wrong length: " + bytes[1] + " vs " + bytes.length);
            return false;
        }
        var code = bytes[2];
        if (code == 0x54) {
            var i = 3;
            while (i + 1 < bytes.length) {
                var tag = bytes[i];
                var length = bytes[i + 1];
                if (i + 2 + length > bytes.length)
                    break;
                if (tag == 0x18) {
                    position = stepsFromBytes(bytes, i + 2, length);
                    host.debugLog("Pos: " + position);
                    showPosition();
                }
                i += 2 + length;
            }
        } else if (code == 0x50) {
            host.debugLog("ACK");
        } else if (code == 0x59) {
            host.debugLog("Done");
            moveDone = true;
        } else {
            host.debugLog("unknown message " + code);
        }
        return code;
    } catch (e) {
        console.log(e);
    }
    return false;
}

function requestStep() { sendCommand([ 0x0F, 0x00, 0x01, 0x01 ]); }

function moveAbsolute(v) {
    if (inMove) {
        host.errorLog("Move already in progress!");
        return false;
    }
    inMove = true;
    discard();
    stopped = false;
    moveDone = false;
    var target = targetBytes(v);
    host.debugLog("Move to " + v + " : " + (Math.trunc(v * stepsPerDeg) | 0));
    sendCommand([ 0x08 ].concat(tagArray(0x18, target)));
    var until = Date.now() + moveTimeout;
    while (!moveDone && !stopped) {
        if (Date.now() >= until) {
            host.errorLog("Error reaching position.");
            break;
        }
        host.processEvents();
        if (isOpen()) {
            var message = port.readMessage(100);
            if (message.byteLength > 0)
                parseResponse(message);
        } else {
            sleep(100);
        }
    }
    inMove = false;
    return moveDone && !stopped;
}

function moveRelative(v) { return moveAbsolute(position / stepsPerDeg + v); }

function turn(direction) {
    discard();
    sendCommand([ 0x00 ].concat(tagArray(0x00, [ 0x01 ]), tagArray(0x01, [ direction ]),
                                tagArray(0x02, [ 0x03, 0xE8 ]), tagArray(0x03, [ 0x27, 0x10 ]),
                                tagArray(0x04, [ 0x01 ])));
}

function stop() {
    stopped = true;
    discard();
    if (newFW)
        sendCommand([ 0x00 ].concat(tagArray(0x00, [ 0x01 ]), tagArray(0x03, [ 0xFF, 0xFF ])));
    else
        sendCommand([ 0x0B ]);
}

function exConnect() {
    if (port !== undefined) {
        host.debugLog("gotit");
        // A port of an earlier attempt keeps the device's connection.
        port.close();
    }
    port = createBluetoothPort(btBox.currentValue, {
        txService: "{0000fff0-0000-1000-8000-00805f9b34fb}",
        rxService: "{0000ffe0-0000-1000-8000-00805f9b34fb}",
        txCharacteristic: "{0000fff5-0000-1000-8000-00805f9b34fb}",
        rxCharacteristic: "{0000ffe2-0000-1000-8000-00805f9b34fb}"
    });
    host.debugLog("PORT");
    host.connected(false);
    control.setEnabled(false);
    if (port.open()) {
        host.messageLog("port connected");
        host.saveSetting("btport", btBox.currentValue);
        host.messageLog("ready!");
        control.setEnabled(true);
        host.connected(true);
        port.newMessage.connect(parseResponse);
        sleep(500);
        return true;
    }
    host.messageLog("closed!");
    control.setEnabled(false);
    return false;
}

function exDisconnect() {
    if (port !== undefined)
        port.close();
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
    var current = position / stepsPerDeg;
    var target = c * stepsPerRound / totalColumns;
    while (target - current > stepsPerRound / 2)
        target -= stepsPerRound;
    while (target - current < -stepsPerRound / 2)
        target += stepsPerRound;
    moveAbsolute(target);
    return true;
}

function exTriggerCamera() {
    discard();
    sendCommand([ 0x24 ]);
    sleep(200);
    sendCommand([ 0x26 ]);
    discard();
    return true;
}

// Abort reaches a move that is waiting for its end.
function exAbort() {
    stopped = true;
    return true;
}

setup.addLabel("Bluetooth Port:");
var btBox = setup.addBluetoothComboBox("Caps.*");
btBox.currentValue = host.loadSetting("btport", "");
setup.addButton("connect").onClick = exConnect;

var positionLabel = control.addLabel("Pos: -");
control.addButton("Reset").onClick = function () {
    var buffered = new Uint8Array(discard());
    var s = "";
    for (var i = 0; i < buffered.length; ++i)
        s += buffered[i] + ",";
    host.messageLog(s);
    sendCommand([ 0x31 ]);
};
control.addButton("Goto 0").onClick = function () { moveAbsolute(0); };
control.addNewLine();
control.addButton("<<").onClick = function () { turn(0x01); };
control.addButton("stop").onClick = stop;
control.addButton(">>").onClick = function () {
    turn(0x00);
    if (isOpen())
        parseResponse(port.readMessage(1000));
};
control.addButton("Trigger").onClick = exTriggerCamera;

var positionTimer = host.createTimer(1000);
positionTimer.onTimeout = function () {
    if (isOpen())
        requestStep();
};
positionTimer.start();

control.setEnabled(false);
