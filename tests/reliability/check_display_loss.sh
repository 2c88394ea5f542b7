#!/usr/bin/env bash
# The X server, and with it every OpenGL context, goes away in the middle of a show. Each drawing
# mode must then end by itself within a couple of seconds, without hanging and without a crash
# (no core, no signal), with one line on standard error and status 1, as the saver says when it
# finds no X server at all.
set -euo pipefail
tavro=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1

failures=0
expected="tavro: the connection to the X server was lost"
# The server killed, or reset (SIGHUP), which closes every client's connection.
for loss in KILL HUP; do
for mode in saver hosted preview; do
  fd="$work/display-$mode-$loss"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$fd" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 1 100); do [ -s "$fd" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$fd")"
  root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  case $mode in
    saver) "$tavro" /s >/dev/null 2>"$work/err-$mode" & ;;
    hosted) "$tavro" --window-id "$root" >/dev/null 2>"$work/err-$mode" & ;;
    preview) "$tavro" /p "$(printf '%d' "$root")" >/dev/null 2>"$work/err-$mode" & ;;
  esac
  program=$!
  sleep 2
  if ! kill -0 "$program" 2>/dev/null; then
    echo "$mode ($loss): ended before the server went away"
  fi
  kill -"$loss" "$server"
  [ "$loss" = KILL ] && { wait "$server" 2>/dev/null || true; }
  ended=no
  for _ in $(seq 1 30); do
    if ! kill -0 "$program" 2>/dev/null; then ended=yes; break; fi
    sleep 0.1
  done
  if [ "$ended" = no ]; then
    echo "$mode ($loss): FAILED, still running 3 s after the X server went away"
    kill -KILL "$program" "$server" 2>/dev/null; failures=$((failures + 1))
    continue
  fi
  status=0
  wait "$program" || status=$?
  kill -KILL "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  said=$(cat "$work/err-$mode")
  if [ "$status" -ge 128 ]; then
    echo "$mode ($loss): FAILED, ended by signal $((status - 128))"; failures=$((failures + 1))
  elif [ "$status" -ne 1 ]; then
    echo "$mode ($loss): FAILED, ended with status $status, not 1"; failures=$((failures + 1))
  elif [ "$said" != "$expected" ]; then
    echo "$mode ($loss): FAILED, said:"; printf '%s\n' "$said" | head -n 5; failures=$((failures + 1))
  else
    echo "$mode ($loss): ended with status 1 and the one line"
  fi
done
done
[ "$failures" -eq 0 ]
