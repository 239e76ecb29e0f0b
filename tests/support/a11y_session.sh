#!/bin/sh
# Runs a command as a screen reader's user runs the application: on a private session bus with the
# accessibility bus and its registry (Debian's at-spi2-core, started by the buses as they are asked
# for), and Qt's accessibility bridge on. The suite itself registers the client that follows the
# focus (tests/support/focus_listener.h), as ESIR_FOCUS_LISTENER asks.
# Usage: a11y_session.sh program [argument...]
set -eu
if [ -z "${ESIR_A11Y_SESSION:-}" ]; then
  # A runtime folder of its own: the launcher puts the bus's socket there, named after the display
  # only, and suites run side by side.
  runtime=$(mktemp -d)
  status=0
  ESIR_A11Y_SESSION=1 XDG_RUNTIME_DIR="$runtime" dbus-run-session -- "$0" "$@" || status=$?
  rm -rf "$runtime"
  exit "$status"
fi
# Ready once the registry answers on the accessibility bus, whose address the launcher gives.
tries=0
until address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [ -n "$address" ] \
    && DBUS_SESSION_BUS_ADDRESS="$address" dbus-send --session --print-reply --dest=org.a11y.atspi.Registry \
      /org/a11y/atspi/registry org.a11y.atspi.Registry.GetRegisteredEvents >/dev/null 2>&1; do
  tries=$((tries + 1))
  if [ "$tries" -ge 100 ]; then
    echo "a11y_session: the accessibility bus or its registry did not start (at-spi2-core)" >&2
    exit 1
  fi
  sleep 0.1
done
# Qt joins the accessibility bus through the session bus only: with AT_SPI_BUS_ADDRESS it never
# switches its bridge on.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ESIR_FOCUS_LISTENER=1 exec "$@"
