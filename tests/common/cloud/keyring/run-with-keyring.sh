#!/bin/sh
# Runs a test on a private session bus with an unlocked keyring daemon of its own.
set -e
exec dbus-run-session -- sh -c '
  home=$(mktemp -d)
  export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  printf "keyring-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  "$@"; status=$?
  rm -rf "$home"
  exit $status' sh "$@"
