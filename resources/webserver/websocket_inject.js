// Live reload: connects a preview page to the web server window's WebSocket side channel.
// Lines starting with a comment marker are dropped when the script is served.
// The element that loads the script names the page's prefix and the side channel's port.
var zvLiveReload = document.currentScript ? document.currentScript.dataset : {};
var zvWebSocket = null;
// The page's player: the first global that can report its state.
function zvFindPlayer() {
	var names = ['pano', 'obj', 'object'];
	for (var i = 0; i < names.length; i++) {
		var candidate = window[names[i]];
		if (candidate && typeof candidate.getPlayerState === 'function') {
			return candidate;
		}
	}
	return null;
}
function zvCreateWebSocket() {
	var port = parseInt(zvLiveReload.port, 10);
	if (!(port > 0)) {
		return;
	}
	try {
		zvWebSocket = new WebSocket('ws://' + window.location.hostname + ':' + port);
		zvWebSocket.onopen = function() {
			zvWebSocket.send(JSON.stringify({action: 'register', folder: String(zvLiveReload.prefix)}));
		};
		zvWebSocket.onmessage = function(event) {
			var message = JSON.parse(event.data);
			if (message.action == 'reload') {
				try {
					var player = zvFindPlayer();
					if (player) {
						localStorage.setItem('klvrState', JSON.stringify(player.getPlayerState()));
					}
				} catch (e) {
					console.log(e);
				}
				setTimeout(function() { window.location.reload(); }, 0);
				zvWebSocket.send(JSON.stringify({status: 'ok'}));
			} else if (message.action == 'goto') {
				console.log(message.url);
				setTimeout(function() { window.location.href = message.url; }, 0);
				zvWebSocket.send(JSON.stringify({status: 'ok'}));
			}
		};
	} catch (e) {
		console.log(e);
	}
}
window.addEventListener('load', function() {
	zvCreateWebSocket();
	try {
		var stored = localStorage.getItem('klvrState');
		localStorage.removeItem('klvrState');
		if (stored) {
			var state = JSON.parse(stored);
			var player = zvFindPlayer();
			if (player) {
				if (state && state.currentNode && typeof player.setStartNode === 'function') {
					player.setStartNode(state.currentNode);
				}
				// The player applies a state given before its configuration has loaded once it has.
				player.setPlayerState(state);
			}
		}
	} catch (e) {
		console.log(e);
	}
});
