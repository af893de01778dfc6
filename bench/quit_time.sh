#!/usr/bin/env bash
# quit_time.sh BINARY [TRIES] [LEVEL.json ...]: how long the pause menu's Quit
# takes, as a player does it on a virtual display of its own: Escape, the
# pointer onto Quit, a click. For each try: milliseconds from the click to
# the window no longer shown, and to the process's end. Run from the
# repository root; the game runs from a scratch copy of ./Resources.
# WAIT (seconds of play before Escape, default 4) and CORES (taskset list,
# default 2,3) may be set.
set -u
here=$(dirname "$(readlink -f "$0")")
bin=$(readlink -f "$1"); shift
tries=${1:-10}; [ $# -gt 0 ] && shift
levels=("$@"); [ ${#levels[@]} -eq 0 ] && levels=(Resources/Scenes/Startup.json Resources/Scenes/Level2.json Resources/Scenes/Level3.json)
wait_s=${WAIT:-4}; cores=${CORES:-2,3}
now() { date +%s%N; }
d=80; while [ -e /tmp/.X11-unix/X$d ]; do d=$((d+1)); done
Xvfb :$d -screen 0 1920x1080x24 >/dev/null 2>&1 & xpid=$!
sleep 1.5; export DISPLAY=:$d
out=$(mktemp -d /tmp/quit.XXXXXX); cp -r Resources "$out/"
for level in "${levels[@]}"; do
  cp "$level" "$out/Resources/Scenes/Startup.json.play"
  for i in $(seq 1 "$tries"); do
    cp "$out/Resources/Scenes/Startup.json.play" "$out/Resources/Scenes/Startup.json"
    (cd "$out" && exec taskset -c "$cores" env LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null "$bin" >/dev/null 2>"$out/stderr.txt") & gpid=$!
    win=""; for _ in $(seq 1 200); do win=$(xdotool search --onlyvisible --name '^Tarnwick Engine' 2>/dev/null | head -1); [ -n "$win" ] && break; sleep 0.05; done
    [ -z "$win" ] && { echo "$level try $i: no window"; kill $gpid; wait $gpid; continue; }
    sleep "$wait_s"
    xdotool windowfocus "$win" 2>/dev/null
    xdotool key Escape; sleep 0.7
    geo=$(xwininfo -id "$win"); x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geo"); y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geo")
    xdotool mousemove $((x + 640)) $((y + 400)); sleep 0.3
    python3 "$here/quit_watch.py" "$win" $gpid >"$out/watch" & wpid=$!
    sleep 1
    t0=$(now); xdotool click 1
    wait $wpid; read -r gone ended <"$out/watch"
    [ "$ended" = -1 ] && { echo "$(basename "$level") try $i: still running 15 s after the click"; kill $gpid; }
    wait $gpid; st=$?
    echo "$(basename "$level") try $i: window gone $(( gone - t0 / 1000000 )) ms, process ended $(( ended - t0 / 1000000 )) ms (status $st)"
  done
done
kill $xpid; rm -rf "$out"
