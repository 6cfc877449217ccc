#!/bin/sh
# Runs a test on a private session bus with an unlocked keyring daemon of its own. Works as root
# without a desktop session (CI): the daemon gets the password on its input, no prompt.
set -e
exec dbus-run-session -- sh -c '
  home=$(mktemp -d)
  export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
  # No display either: a prompt (a locked keyring) fails at once instead of waiting for a user.
  unset DISPLAY WAYLAND_DISPLAY
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  printf "keyring-test" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  daemon=$!
  # The daemon answers before its login keyring exists: wait for both, or a store would fail.
  ready=no
  for i in $(seq 100); do
    if [ -f "$XDG_DATA_HOME/keyrings/login.keyring" ] && dbus-send --session --print-reply \
         --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
         string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; then
      ready=yes; break
    fi
    sleep 0.1
  done
  if [ "$ready" = no ]; then echo "the keyring daemon did not come up" >&2; kill "$daemon"; exit 1; fi
  status=0
  "$@" || status=$?
  kill "$daemon" 2>/dev/null || true
  wait "$daemon" 2>/dev/null || true
  rm -rf "$home"
  exit $status' sh "$@"
