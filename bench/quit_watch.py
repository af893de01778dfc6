# quit_watch.py WINDOW PID: waits (at most 15 s) until the X window is no
# longer shown and until the process has ended; prints both moments, in
# milliseconds of the system clock.
import ctypes, os, sys, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x.XSetErrorHandler(ctypes.cast(handler, ctypes.c_void_p))
display = x.XOpenDisplay(None)
window, pid = int(sys.argv[1], 0), int(sys.argv[2])
attributes = (ctypes.c_char * 512)()  # XWindowAttributes, map_state at offset 92 on 64-bit
now = lambda: int(time.time() * 1000)
def shown():
    if not x.XGetWindowAttributes(display, window, attributes):
        return False
    return int.from_bytes(bytes(attributes[92:96]), "little") == 2  # IsViewable
def running():
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False
deadline = time.time() + 15
gone = ended = None
while time.time() < deadline and (gone is None or ended is None):
    if gone is None and not shown():
        gone = now()
    if ended is None and not running():
        ended = now()
    time.sleep(0.001)
print(gone if gone else -1, ended if ended else -1)
