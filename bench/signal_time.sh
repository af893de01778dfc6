#!/usr/bin/env bash
# signal_time.sh BINARY [TRIES]: how long SIGTERM and SIGINT take to end the
# game on a virtual display of its own, while the shipped start level plays
# and while its default material's pixel shader keeps the first draw busy
# (2e9 steps a pixel). For each try: milliseconds from the signal to the
# process's end, and how it ended. Run from the repository root; the game
# runs from a scratch copy of ./Resources with a cache of its own. WAIT
# (seconds after the level is read, default 2) and CORES (taskset list,
# default 2,3) may be set.
set -u
bin=$(readlink -f "$1"); shift
tries=${1:-5}
wait_s=${WAIT:-2}; cores=${CORES:-2,3}
now() { date +%s%N; }
d=80; while [ -e /tmp/.X11-unix/X$d ]; do d=$((d+1)); done
Xvfb :$d -screen 0 1920x1080x24 >/dev/null 2>&1 & xpid=$!
sleep 1.5; export DISPLAY=:$d
out=$(mktemp -d /tmp/signal.XXXXXX); cp -r Resources "$out/"
# The last object's warning tells that the level has been read.
python3 - "$out/Resources/Scenes/Startup.json" <<'PY'
import sys
p = sys.argv[1]; s = open(p).read()
end = s.rfind('}', 0, s.rfind('}'))
open(p, 'w').write(s[:end] + ', "zzRead": {"name": "Read", "ReadToHere": {}}' + s[end:])
PY
cp "$out/Resources/Effects/PosNormTex3D.fx" "$out/PosNormTex3D.fx.shipped"
sed 's/^float4 PS(VS_OUTPUT input) : SV_TARGET$/float4 PSBusy(VS_OUTPUT input) : SV_TARGET/' "$out/PosNormTex3D.fx.shipped" >"$out/busy.fx"
cat >>"$out/busy.fx" <<'FX'
float4 PS(VS_OUTPUT input) : SV_TARGET
{
    float value = input.texCoord.x;
    [loop] for (int i = 0; i < 2000000000; ++i)
        value = frac(value * 1.618034f + input.normal.x);
    return PSBusy(input) * value;
}
FX
# The technique names PS after the busy one is declared: move it to the end.
python3 - "$out/busy.fx" <<'PY'
import sys
p = sys.argv[1]; s = open(p).read()
a = s.index('technique11'); b = s.index('\n}\n', a) + 3
open(p, 'w').write(s[:a] + s[b:] + s[a:b])
PY
for kind in playing busy; do
  if [ $kind = busy ]; then cp "$out/busy.fx" "$out/Resources/Effects/PosNormTex3D.fx"; else cp "$out/PosNormTex3D.fx.shipped" "$out/Resources/Effects/PosNormTex3D.fx"; fi
  for sig in TERM INT; do
    for i in $(seq 1 "$tries"); do
      : >"$out/stderr.txt"
      (cd "$out" && exec taskset -c "$cores" env LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null XDG_CACHE_HOME="$out/cache" "$bin" >/dev/null 2>"$out/stderr.txt") & gpid=$!
      for _ in $(seq 1 600); do grep -q ReadToHere "$out/stderr.txt" && break; sleep 0.05; done
      sleep "$wait_s"
      t0=$(now); kill -$sig $gpid
      wait $gpid; st=$?; t1=$(now)
      how="status $st"; [ $st -gt 128 ] && how="ended by signal $((st - 128))"
      echo "$kind SIG$sig try $i: ended $(( (t1 - t0) / 1000000 )) ms after the signal ($how)"
    done
  done
done
kill $xpid; rm -rf "$out"
