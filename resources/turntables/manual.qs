// Manual table: the user turns the table by hand, so every move succeeds at once.

function exConnect() {
    host.messageLog("ready!");
    control.setEnabled(true);
    host.connected(true);
    return true;
}

function exDisconnect() { return true; }
function exIsConnected() { return true; }
function exStep() { return true; }
function exMoveTo(c, r) { return true; }
function exStart(cols, rows) { return true; }
function exMultirow() { return false; }

setup.addLabel("Manual table");
control.addLabel("Manual table");
control.setEnabled(false);
