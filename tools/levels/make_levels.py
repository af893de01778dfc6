#!/usr/bin/env python3
"""Writes the game's levels and prefabs:

    python3 tools/levels/make_levels.py [repository root]

Resources/Scenes/Startup.json (Meadow), Level2.json (Night Lab) and
Level3.json (Arcade, which ends the game), and the prefabs they spawn under
Resources/Prefabs/. The outputs are committed; run this after changing a level
here and play the result (scripts/play.sh). The JSON is the scene-file format
the game reads; every component gets an id, unique in its file, so that
references between components can name it.

Coordinates: metres, y up, left-handed; the player runs along +z (W) and
+x (D). The player is two units tall (capsule radius 0.5, height 1), runs at
6 units/s, jumps 2.5 units high and about 5 units far.
"""

import os
import struct
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = "Resources/Scenes/"
PREFABS = "Resources/Prefabs/"
FONT = "Resources/Fonts/DejaVuSans_24.fnt"
PANEL = "Resources/Textures/Panel.png"
CUBE = "Resources/Meshes/Cube.twm"
SPHERE = "Resources/Meshes/Sphere.twm"

# Collision groups (bits): 1 default, 2 red, 4 blue, 8 the loose props
# (confetti) that the player walks through.
DEFAULT, RED, BLUE, PROPS = 1, 2, 4, 8

# Virtual-key codes and pad buttons of the pause key.
VK_ESCAPE, VK_P, PAD_START = 27, 80, 0x0010

# Screen text: light on dark, opaque panels. Button faces stay under the
# Night Lab bloom's threshold, so that its glow does not wash over their
# labels, and dark enough for a light label, hovered or not.
TEXT, HINT_TEXT, GOLD_TEXT = [0.93, 0.95, 1, 1], [1, 0.94, 0.7, 1], [1, 0.88, 0.45, 1]
BUTTON_FACE, BUTTON_FACE_HOVER = [0.2, 0.25, 0.42, 1], [0.5, 0.3, 0.07, 1]
PANEL_SIZE = (256, 128)  # Resources/Textures/Panel.png
LIVES_LABEL, POINTS_LABEL = "Extra lives", "Points"


def font_glyphs(path):
    """Each character's (x advance, y offset, height) from a binary BMFont
    file, to size the panels behind texts."""
    with open(os.path.join(ROOT, path), "rb") as f:
        data = f.read()
    glyphs, at = {}, 4
    while at + 5 <= len(data):
        block, size = data[at], struct.unpack_from("<I", data, at + 1)[0]
        if block == 4:
            for c in range(at + 5, at + 5 + size, 20):
                cid, _, _, _, h, _, yo, xa = struct.unpack_from("<IHHHHhhh", data, c)
                glyphs[cid] = (xa, yo, h)
        at += 5 + size
    return glyphs


GLYPHS = font_glyphs(FONT)


def text_box(text):
    """Width of a text as the text component measures it, and how far the
    middle of its glyphs lies below the point its pivot places."""
    found = [GLYPHS[ord(c)] for c in text if ord(c) in GLYPHS]
    height = max(g[2] for g in found)
    top = min(g[1] for g in found if g[2] > 0)
    bottom = max(g[1] + g[2] for g in found)
    return sum(g[0] for g in found), (top + bottom) / 2 - height / 2


# ---------------------------------------------------------------- JSON output

class Members:
    """A JSON object whose members keep their order and may repeat (a game
    object's children are all named "GameObject")."""

    def __init__(self, pairs=None):
        self.pairs = list(pairs or [])

    def add(self, key, value):
        self.pairs.append((key, value))
        return value


def number(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def dump(value, indent=0):
    pad = "  " * indent
    if isinstance(value, Obj):
        value = value.members()
    if isinstance(value, dict):
        value = Members(value.items())
    if isinstance(value, Members):
        if not value.pairs:
            return "{}"
        inner = [pad + "  " + '"%s": %s' % (k, dump(v, indent + 1)) for k, v in value.pairs]
        return "{\n" + ",\n".join(inner) + "\n" + pad + "}"
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join(dump(v, indent + 1) for v in value) + "]"
    if isinstance(value, str):
        return '"%s"' % value.replace("\\", "\\\\").replace('"', '\\"')
    if isinstance(value, Ref):
        return str(value.id)
    return number(value)


class Ref:
    """A component of a file, named by its id in references."""

    def __init__(self, key, fields, cid):
        self.key, self.fields, self.id = key, fields, cid

    def set(self, **fields):
        self.fields.update(fields)
        return self


class File:
    """Hands out the component ids of one scene or prefab file."""

    def __init__(self):
        self.next_id = 1

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def obj(self, name, pos=None, rot=None, scale=None, tag=None, active=None):
        return Obj(self, name, pos, rot, scale, tag, active)


class Obj:
    def __init__(self, file, name, pos, rot, scale, tag, active):
        self.file, self.name, self.tag, self.active = file, name, tag, active
        transform = {}
        if pos is not None:
            transform["position"] = list(pos)
        if rot is not None:
            transform["rotation"] = list(rot)
        if scale is not None:
            transform["scale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale] * 3
        self.transform = Ref("Transform", transform, file.new_id())
        self.items = []  # components and children, in file order

    def add(self, key, **fields):
        ref = Ref(key, fields, self.file.new_id())
        self.items.append(ref)
        return ref

    def child(self, name, **kwargs):
        child = Obj(self.file, name, kwargs.get("pos"), kwargs.get("rot"), kwargs.get("scale"), kwargs.get("tag"),
                    kwargs.get("active"))
        self.items.append(child)
        return child

    def members(self):
        m = Members([("name", self.name)])
        if self.active is not None:
            m.add("Active", self.active)
        if self.tag is not None:
            m.add("Tag", self.tag)
        m.add("Transform", Members([("id", self.transform.id)] + list(self.transform.fields.items())))
        for item in self.items:
            if isinstance(item, Obj):
                m.add("GameObject", item)
            else:
                m.add(item.key, Members([("id", item.id)] + list(item.fields.items())))
        return m


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="ascii") as out:
        out.write(text + "\n")
    print("wrote", path)


# ------------------------------------------------------------------ materials

def diffuse(name, texture):
    return {"name": name, "type": "DiffuseMaterial", "DiffuseMap": "Resources/Textures/" + texture}


def tinted(name, texture, color, skinned=False):
    return {"name": name, "type": "SkinnedColorMultiplierMaterial" if skinned else "ColorMultiplierMaterial",
            "DiffuseMap": "Resources/Textures/" + texture, "CubeMap": "Resources/Textures/SkyCube.dds",
            "Color": color, "OnUI": False, "CurveWorld": False}


def emission(name, color, strength):
    return {"name": name, "type": "EmissionMaterial", "Color": color, "Emission": strength}


# Ids every level shares, so that prefabs can name them.
M_BLUE, M_BLUE_GHOST, M_RED, M_RED_GHOST = 1, 2, 3, 4
M_STONE, M_GRASS, M_WOOD = 5, 6, 7
M_PLAYER, M_GOLD, M_GEM, M_BEACON, M_JUMP, M_LASER = 10, 11, 12, 13, 14, 15
M_CONFETTI_A, M_CONFETTI_B, M_CONFETTI_C = 16, 17, 18
M_WHITE, M_LEAF, M_DARK, M_LAMP, M_NEON, M_PINK, M_SKY, M_FLOOR = 20, 21, 22, 23, 24, 25, 26, 27

SHARED_MATERIALS = {
    M_BLUE: diffuse("BlueSolid", "Blue_Solid.dds"),
    M_BLUE_GHOST: diffuse("BlueGhost", "Blue_Ghost.dds"),
    M_RED: diffuse("RedSolid", "Red_Solid.dds"),
    M_RED_GHOST: diffuse("RedGhost", "Red_Ghost.dds"),
    M_STONE: diffuse("Stone", "Stone.dds"),
    M_GRASS: diffuse("Grass", "Grass.dds"),
    M_WOOD: diffuse("Wood", "Chair_Dark.dds"),
    M_PLAYER: tinted("PlayerSkin", "Figure.dds", [1, 1, 1, 1], skinned=True),
    M_GOLD: tinted("Gold", "Coin.dds", [1, 0.78, 0.2, 1]),
    M_GEM: emission("Gem", [1, 0.2, 0.35], 0.6),
    M_BEACON: emission("Beacon", [0.3, 1, 0.55], 1.0),
    M_JUMP: {"name": "JumpPad", "type": "JumpBoxMaterial", "Texture": "Resources/Textures/JumpPad.dds",
             "Color": [1, 1, 1, 1]},
    M_LASER: {"name": "Laser", "type": "LaserMaterial", "Tex": "Resources/Textures/Laser.dds", "Color": [1, 0.15, 0.2]},
    M_CONFETTI_A: tinted("ConfettiA", "Stone.dds", [1, 0.3, 0.5, 1]),
    M_CONFETTI_B: tinted("ConfettiB", "Stone.dds", [0.3, 0.8, 1, 1]),
    M_CONFETTI_C: tinted("ConfettiC", "Stone.dds", [1, 0.9, 0.3, 1]),
}


# -------------------------------------------------------------------- prefabs

def prefab(name, build):
    f = File()
    root = build(f)
    write(PREFABS + name + ".json", dump({"GameObject": root}))
    return PREFABS + name + ".json"


def trigger(o, size, moving=False):
    """Makes o a trigger volume of that size (full extents): the player's
    capsule entering it reports to o's components. A moving one is
    kinematic, so its motion carries the volume."""
    body = {"isStatic": False, "isKinematic": True} if moving else {"isStatic": True}
    o.add("RigidBody", collisionGroup=DEFAULT, **body)
    o.add("BoxCollider", boxSize=size, isTrigger=True)
    return o


def once(o, size, event, **pickup):
    """A trigger that fires event when the player first walks in, then goes."""
    trigger(o, size)
    fields = {"Event": event, "RootParent": o.transform, "PickupTime": 0, "TriggerTag": 1}
    fields.update(pickup)
    o.add("Pickup", **fields)
    return o


def burst(o, count, color_from, color_to, speed, size, life):
    o.add("ParticleEmitter", Settings={
        "minSize": size * 0.5, "maxSize": size, "MinEnergy": life * 0.6, "MaxEnergy": life,
        "MinVelocity": [-speed, speed * 0.3, -speed], "MaxVelocity": [speed, speed * 1.5, speed],
        "MinER": 0, "MaxER": 0.3, "MinGrow": 1, "MaxGrow": 0.2,
        "StartColor": color_from, "EndColor": color_to},
        ParticleCount=count, StartParticles=count, AssetFile="Resources/Textures/Particle.png", Reactivate=True)


def panel(parent, name, pos, width, height, layer=0):
    """A dark panel of that size in pixels, centred on pos, behind screen text."""
    o = parent.child(name, pos=[pos[0], pos[1], 0], scale=[width / PANEL_SIZE[0], height / PANEL_SIZE[1], 1])
    o.add("Sprite", SpriteAsset=PANEL, Pivot=[0.5, 0.5], Color=[1, 1, 1, 1], Layer=layer)
    return o


def caption(o, text, color, layer=0, pad=40, height=40):
    """A line of text centred on o's position, on a panel that fits it. Both
    are drawn by o's child o.look, which a level hides while a menu shows."""
    width, drop = text_box(text)
    o.look = o.child(o.name + "Look")
    o.look.add("Text", FontAsset=FONT, Text=text, Color=color, Pivot=[0.5, 0.5])
    panel(o.look, o.name + "Panel", [0, drop], width + pad, height, layer)
    return o


def hide_after(o, seconds):
    """Hides o once it has shown for that long. The timer is a child of o,
    so it counts only while o shows, and only the timer goes when it fires:
    o stays, for the chains that hide and show its look (an action whose
    object is gone ends its chain there)."""
    timer = o.child(o.name + "Timer")
    timer.add("AfterTimeEvent", Event=timer.add("EventActivate", ActivateObject=o.transform, Activate=False),
              EventTime=seconds, Repeat=False)
    return o


def make_sparkle(f):
    """What a collected coin or gem leaves: a burst of sparks and the pickup sound."""
    o = f.obj("Sparkle")
    burst(o, 24, [1, 0.95, 0.5, 1], [1, 0.6, 0.1, 0], 2.5, 0.35, 0.7)
    o.add("Sound", SoundAsset="Resources/Sounds/Pickup.wav", Is3D=False, Loop=False, autoPlay=True, Volume=0.8)
    o.add("AfterTimeEvent", EventTime=1.0, Repeat=False)
    return o


def make_remains(f):
    """Where the player died: a puff of the player's colour and the fall sound."""
    o = f.obj("PlayerRemains")
    burst(o, 40, [0.8, 0.9, 1, 1], [0.3, 0.4, 0.9, 0], 3.0, 0.6, 1.0)
    o.add("Sound", SoundAsset="Resources/Sounds/Fall.wav", Is3D=False, Loop=False, autoPlay=True, Volume=0.9)
    o.add("AfterTimeEvent", EventTime=2.0, Repeat=False)
    return o


def pickup(f, name, model, material, event_key, sparkle, scale):
    """A spinning, bobbing pickup whose trigger fires event_key and removes it."""
    o = f.obj(name, tag=3)
    once(o, [1.4, 1.6, 1.4], o.add(event_key), SpawnOnPickup=sparkle, PickupTime=0.2)
    look = o.child(name + "Model", scale=scale)
    look.add("Model", AssetFile=model, MaterialId=material)
    look.add("Rotation", RotationSpeed=[0, 140, 0])
    look.add("Hover", HoverAmplitude=[0, 0.15, 0], HoverTime=1.6)
    return o


def make_confetti(f):
    """A cube thrown up at random when a goal is reached; the player walks
    through it."""
    o = f.obj("Confetti", scale=0.3)
    o.add("Model", AssetFile=CUBE, MaterialId=M_CONFETTI_A)
    body = o.add("RigidBody", isStatic=False, collisionGroup=PROPS)
    o.add("BoxCollider", boxSize=[0.3, 0.3, 0.3])
    o.add("InitialForce", RigidBody=body, MinForce=[-4, 6, -4], MaxForce=[4, 11, 4])
    o.add("AfterTimeEvent", EventTime=6.0, Repeat=False)
    sparks = o.child("Sparks")
    sparks.add("ParticleEmitter", Settings={
        "minSize": 0.1, "maxSize": 0.25, "MinEnergy": 0.3, "MaxEnergy": 0.6,
        "MinVelocity": [-0.3, -0.3, -0.3], "MaxVelocity": [0.3, 0.3, 0.3], "MinER": 0, "MaxER": 0.1,
        "MinGrow": 1, "MaxGrow": 0.1, "StartColor": [1, 0.9, 0.6, 1], "EndColor": [1, 0.4, 0.8, 0]},
        ParticleCount=12, StartParticles=0, AssetFile="Resources/Textures/Particle.png", Reactivate=False)
    return o


def make_player(f):
    """The player the spawner makes: the capsule controller, the character
    (WASD, Space, E), the colour collision switch, the death prefab and the
    skinned figure, tinted by the player's colour."""
    o = f.obj("Player", tag=1)
    controller = o.add("Controller", Radius=0.5, Height=1.0, StepOffset=0.3, collisionGroup=DEFAULT,
                       ignoreGroup=RED | PROPS)
    character = o.add("Character", Controller=controller)
    o.add("ColorCollision", Controller=controller, BlueIgnoreCollision=RED | PROPS, RedIgnoreCollision=BLUE | PROPS)
    o.add("KillPlayer", DeathPrefab=P_REMAINS)
    figure = o.child("PlayerFigure")
    model = figure.add("Model", AssetFile="Resources/Meshes/PlayerFigure.twm", MaterialId=M_PLAYER)
    figure.add("ColorChange", Model=model, Blue=[0.35, 0.7, 1, 1], Red=[1, 0.35, 0.3, 1])
    character.set(Model=model, Gravity=20, JumpForce=10, MaxVelocity=6, Speed=6, SpeedUpTime=0.1, SlowDownTime=0.2,
                  AirControl=0.5, RotationOffsetDeg=90, AnimationIdle="Idle", AnimationRunning="Run",
                  AnimationJumping="Jump")
    return o


P_SPARKLE = prefab("Sparkle", make_sparkle)
P_REMAINS = prefab("PlayerRemains", make_remains)
P_COIN = prefab("Coin", lambda f: pickup(f, "Coin", "Resources/Meshes/Coin.twm", M_GOLD, "EventAddPoint", P_SPARKLE,
                                         [0.8, 0.8, 0.8]))
P_GEM = prefab("Gem", lambda f: pickup(f, "Gem", "Resources/Meshes/Gem.twm", M_GEM, "EventAddLive", P_SPARKLE,
                                       [0.9, 0.9, 0.9]))
P_CONFETTI = prefab("Confetti", make_confetti)
P_PLAYER = prefab("Player", make_player)


# --------------------------------------------------------------------- levels

class Level:
    def __init__(self, path, title, spawn, lives=3):
        self.path, self.title = path, title
        self.f = File()
        self.roots = []
        self.materials = dict(SHARED_MATERIALS)
        self.spawn = spawn
        self.lives = lives
        self.last_roots = []
        # What shows for a while over the play (banners, hints, the controls
        # line): hidden while the pause menu or the ending shows, so that a
        # menu is the one panel on the screen and nothing lies over its
        # buttons (texts draw over every sprite).
        self.overlays = []
        self.on_cover, self.on_uncover = [], []

    def root(self, name, **kwargs):
        o = self.f.obj(name, kwargs.get("pos"), kwargs.get("rot"), kwargs.get("scale"), kwargs.get("tag"),
                       kwargs.get("active"))
        self.roots.append(o)
        return o

    # Geometry -----------------------------------------------------------

    def block(self, name, lo, hi, material, group=DEFAULT, kinematic=False):
        """A box from corner lo to corner hi that the player stands on."""
        center = [(a + b) / 2 for a, b in zip(lo, hi)]
        size = [b - a for a, b in zip(lo, hi)]
        o = self.root(name, pos=center, scale=size)
        o.add("Model", AssetFile=CUBE, MaterialId=material)
        o.add("RigidBody", isStatic=not kinematic, isKinematic=kinematic, collisionGroup=group)
        o.add("BoxCollider", boxSize=size)
        return o

    def coloured(self, name, lo, hi, red):
        """Geometry of one colour: solid for a player of that colour, a ghost
        the other colour passes through. Its look follows the player's colour."""
        solid, ghost = (M_RED, M_RED_GHOST) if red else (M_BLUE, M_BLUE_GHOST)
        o = self.block(name, lo, hi, solid, RED if red else BLUE)
        model = o.items[0]
        o.add("ColorModel", Model=model, NormalModel=CUBE, SpecialModel=CUBE, NormalMaterial=solid,
              SpecialMaterial=ghost, IsRed=red)
        return o

    def deco(self, name, mesh, material, pos, scale=1, rot=None, parent=None):
        o = parent.child(name, pos=pos, scale=scale, rot=rot) if parent else self.root(name, pos=pos, scale=scale,
                                                                                          rot=rot)
        o.add("Model", AssetFile=mesh, MaterialId=material)
        return o

    def sky(self):
        """A dome round the level, for the night levels: without it the sky
        is the frame's clear colour. It is saved as the last root, so that it
        is drawn after what it surrounds and only the pixels nothing covers
        reach its shader (the engine holds opaque draws back and draws the
        dome last, but a blended draw, as the lasers' are, makes it draw what
        it held first)."""
        o = self.root("SkyDome", pos=[0, 0, 35], scale=600)
        o.add("Model", AssetFile="Resources/Meshes/SkyDome.twm", MaterialId=M_SKY, CastShadows=False)
        self.last_roots.append(o)
        return o

    def placed(self, name, prefab_path, pos):
        """A placeholder that becomes an instance of the prefab on its first update."""
        o = self.root(name, pos=pos)
        o.add("Prefab", Prefab=prefab_path)
        return o

    def checkpoint(self, x, z, way):
        """A flag by the way at (x, z). Passing it anywhere across the way
        (way: the way's x from and to) moves the respawn point to the flag's
        line across the way once: the flag turns from grey to glowing green,
        its lamp lights, a chime plays and a line on the screen says so. The
        player comes back in the middle of the way, where the narrow parts
        ahead run, facing on (+z), not beside the flag."""
        o = self.root("Checkpoint", pos=[x, 0, z])
        pole = o.child("Pole", pos=[0, 1.5, 0], scale=[0.15, 3, 0.15])
        pole.add("Model", AssetFile=CUBE, MaterialId=M_WOOD)
        flag = o.child("Flag", pos=[0.5, 2.6, 0], scale=[0.9, 0.55, 0.08])
        flag.add("Model", AssetFile=CUBE, MaterialId=M_STONE)
        taken = o.child("FlagTaken", pos=[0.5, 2.6, 0], scale=[0.9, 0.55, 0.08], active=False)
        taken.add("Model", AssetFile=CUBE, MaterialId=M_BEACON)
        lamp = o.child("Lamp", pos=[0, 3.25, 0], scale=0.45, active=False)
        lamp.add("Model", AssetFile=SPHERE, MaterialId=M_BEACON)
        lamp.add("Hover", HoverAmplitude=[0, 0.08, 0], HoverTime=1.2)
        respawn = o.child("RespawnAt", pos=[(way[0] + way[1]) / 2 - x, 1.5, 0])
        message = self.overlay(caption(self.root("CheckpointReached", pos=[640, 170, 0], active=False),
                                       "Checkpoint - you will start again here", [0.6, 1, 0.7, 1]))
        hide_after(message, 3.0)
        chime = o.add("Sound", SoundAsset="Resources/Sounds/Checkpoint.wav", Is3D=False, Loop=False, autoPlay=False,
                      Volume=0.8)
        chain = o.add("EventPlaySound", Sound=chime)
        for target, on in ((message, True), (lamp, True), (flag, False), (taken, True)):
            chain = o.add("EventActivate", ActivateObject=target.transform, ChainEvent=chain, Activate=on)
        move = o.add("EventSetRespawnPoint", RespawnPoint=respawn.transform, ChainEvent=chain)
        across = self.root("CheckpointLine", pos=[(way[0] + way[1]) / 2, 2, z])
        once(across, [way[1] - way[0], 4, 2], move)
        return o

    def coins(self, points):
        for i, p in enumerate(points):
            self.placed("CoinSpot%d" % (i + 1), P_COIN, p)

    def tree(self, name, x, z):
        trunk = self.deco(name, CUBE, M_WOOD, [x, 1.2, z], [0.5, 2.4, 0.5])
        self.deco(name + "Crown", SPHERE, M_LEAF, [x, 3.2, z], [2.4, 2.2, 2.4])
        return trunk

    def death_zone(self, center, size):
        o = trigger(self.root("DeathZone", pos=center), size)
        o.add("DeathZone", TriggerTag=1)
        return o

    def bounce_box(self, name, center, force, size=4.0):
        """A box that throws the player up by force. Levels put it against
        the ledge it leads to, so that a jump that carries over the box meets
        the ledge's face and drops onto the box."""
        o = self.root(name, pos=center, scale=[size, 1, size])
        model = o.add("Model", AssetFile=CUBE, MaterialId=M_JUMP)
        o.add("RigidBody", isStatic=True, collisionGroup=DEFAULT)
        o.add("BoxCollider", boxSize=[size, 1, size])
        boing = o.add("Sound", SoundAsset="Resources/Sounds/Bounce.wav", Is3D=False, Loop=False, autoPlay=False,
                      Volume=0.8)
        play = o.add("EventPlaySound", Sound=boing)
        o.add("BoxJump", Event=play, Model=model, JumpForce=force, MinIntensity=0.05, MaxIntensity=1.0,
              AnimationTime=0.3, NumBoxJumps=1000)
        return o

    def laser_gate(self, z, width, move_time):
        """A laser bar across the way at z that rises out of reach and sinks
        to body height again, move_time seconds each way: wait for it to
        rise, then run under it."""
        low, high = 0.9, 7.0
        gate = trigger(self.root("LaserGate", pos=[0, low, z]), [width, 0.4, 0.4], moving=True)
        gate.add("DeathZone", TriggerTag=1)
        self.deco("LaserBeam", CUBE, M_LASER, [0, 0, 0], [width, 0.15, 0.15], parent=gate)
        bottom = self.root("GateLow", pos=[0, low, z])
        top = self.root("GateHigh", pos=[0, high, z])
        self.root("GateRail").add("MoveRail", MoveObject=gate.transform, StartPoint=bottom.transform,
                                  EndPoint=top.transform, MoveTime=move_time)
        for side in (-1, 1):
            post = self.deco("GatePost", CUBE, M_DARK, [side * (width / 2 + 0.3), high / 2, z], [0.4, high, 0.4])
            post.child("GateSparks").add("ParticleEmitter", Settings={
                "minSize": 0.1, "maxSize": 0.25, "MinEnergy": 0.4, "MaxEnergy": 0.8,
                "MinVelocity": [-0.5, -0.5, -0.5], "MaxVelocity": [0.5, 0.5, 0.5], "MinER": 0, "MaxER": 0.2,
                "MinGrow": 1, "MaxGrow": 0.1, "StartColor": [1, 0.4, 0.4, 1], "EndColor": [1, 0.1, 0.1, 0]},
                ParticleCount=20, StartParticles=0, AssetFile="Resources/Textures/Particle.png", Reactivate=False)
        return gate

    def overlay(self, o):
        """o's look is hidden while a menu shows (see overlays)."""
        self.overlays.append(o.look)
        return o

    def hint(self, name, trigger_center, trigger_size, text, row=0):
        """A line of advice shown for a few seconds the first time the player
        walks into its zone; hints met close together take different rows."""
        label = self.overlay(caption(self.root(name, pos=[640, 646 - 50 * row, 0], active=False), text, HINT_TEXT))
        hide_after(label, 4.0)
        zone = self.root(name + "Zone", pos=trigger_center)
        once(zone, trigger_size, zone.add("EventActivate", ActivateObject=label.transform, Activate=True))
        return label

    # Rules of every level ------------------------------------------------

    def basics(self, music_volume=0.35):
        """Game state, the player spawner, the camera rig, music and the
        heads-up display with its pause menu."""
        state = self.root("GameState")
        state_component = state.add("GameState")
        spawn_point = self.root("SpawnPoint", pos=self.spawn)
        game_over = self.banner("GameOver", ["Game over", "No lives left - the level starts again"], [1, 0.62, 0.55, 1])
        restart = game_over.add("EventLoadScene", SceneName=self.path)
        game_over.add("AfterTimeEvent", Event=restart, EventTime=3.5, Repeat=False)
        jingle = game_over.add("Sound", SoundAsset="Resources/Sounds/GameOver.wav", Is3D=False, Loop=False,
                               autoPlay=False, Volume=0.9)
        play_jingle = game_over.add("EventPlaySound", Sound=jingle)
        show_game_over = game_over.add("EventActivate", ActivateObject=game_over.transform, ChainEvent=play_jingle,
                                       Activate=True)
        spawner = self.root("PlayerSpawner")
        spawner_component = spawner.add("PlayerSpawner", OnDeathEvent=show_game_over, PlayerPrefab=P_PLAYER,
                                        RespawnPoint=spawn_point.transform, RespawnTime=1.5)
        state_component.set(PlayerSpawner=spawner_component, Lives=self.lives)

        marker = self.root("GroundMarker", scale=[0.7, 0.04, 0.7])
        marker.add("Model", AssetFile=SPHERE, MaterialId=M_DARK, CastShadows=False)
        marker.add("ProjectGround", TrackPlayer=True)

        rig = self.root("CameraRig", pos=self.spawn)
        rig.add("TrackObject", SmoothSpeed=4, TrackPlayer=True)
        rig.add("CaptureMouse")
        pivot = rig.child("CameraPivot")
        pivot.add("CameraRotation", MinVRotation=8, MaxVRotation=55, VRotation=24, VRotationSpeed=4,
                  MaxHRotation=35, HRotation=0, HRotationSpeed=4)
        arm = pivot.add("SpringArm")
        camera = pivot.child("MainCamera")
        arm.set(Camera=camera.transform, Distance=10, MinDistance=3)
        camera.add("Camera", mainCamera=True)
        camera.add("AudioListener", ListenerID=0)

        music = self.root("Music")
        music.add("Sound", SoundAsset="Resources/Sounds/Music.ogg", Is3D=False, Loop=True, autoPlay=True,
                  Volume=music_volume)
        # The music stops while the game is paused, whatever paused it.
        hush = self.root("MusicPause")
        quiet = hush.add("EventPauseMusic", PauseMusic=True)
        hush.add("OnPauseEvent", Event=quiet, EventOnPause=True, EventOnUnpause=False)
        resume = self.root("MusicResume")
        loud = resume.add("EventPauseMusic", PauseMusic=False)
        resume.add("OnPauseEvent", Event=loud, EventOnPause=False, EventOnUnpause=True)

        self.hud()

    def banner(self, name, lines, color):
        """A panel in the middle of the screen with a line or two on it."""
        o = self.root(name, pos=[640, 300, 0], active=False)
        o.look = o.child(name + "Look")
        panel(o.look, name + "Panel", [0, 0], 563, 102, layer=2)
        for i, text in enumerate(lines):
            y = (i - (len(lines) - 1) / 2) * 34
            o.look.child(name + "Text" + ("" if i == 0 else str(i + 1)), pos=[0, y, 0]).add(
                "Text", FontAsset=FONT, Text=text, Color=color if i == 0 else TEXT, Pivot=[0.5, 0.5])
        return self.overlay(o)

    def button(self, parent, name, pos, text, event):
        o = parent.child(name, pos=pos, scale=[1, 1, 1])
        face = o.add("Sprite", SpriteAsset="Resources/Textures/Button.png", Pivot=[0.5, 0.5], Color=[1, 1, 1, 1],
                     Layer=5)
        label = o.add("Text", FontAsset=FONT, Text=text, Color=TEXT, Pivot=[0.5, 0.5])
        o.add("Button", Sprite=face, Text=label, Event=event, SpriteNormalColor=BUTTON_FACE,
              SpriteHighlightColor=BUTTON_FACE_HOVER, TextNormalColor=TEXT, TextHighlightColor=[1, 1, 1, 1])
        return o

    def hud(self):
        """The counters, top left: the lives the player has beyond the one it
        plays (a death at 0 ends the game, so the count says "extra") and the
        points. The level's title shows for its first seconds only, clear of
        what the level times (Night Lab's laser rises to the top of the view)."""
        hud = self.root("Hud", pos=[0, 0, 0])
        label_x = 88
        number_x = label_x + max(text_box(t)[0] for t in (LIVES_LABEL, POINTS_LABEL)) + 10
        width = number_x + 48 - 14
        panel(hud, "HudPanel", [14 + width / 2, 72], width, 115)
        heart = hud.child("LivesIcon", pos=[52, 46, 0], scale=[0.55, 0.55, 1])
        heart.add("Sprite", SpriteAsset="Resources/Textures/Heart.png", Pivot=[0.5, 0.5], Color=[1, 1, 1, 1], Layer=1)
        heart.add("AnimateOnPickup", GrowSize=0.35, GrowTime=0.5, IsLive=True)
        coin = hud.child("PointsIcon", pos=[52, 98, 0], scale=[0.5, 0.5, 1])
        coin.add("Sprite", SpriteAsset="Resources/Textures/CoinIcon.png", Pivot=[0.5, 0.5], Color=[1, 1, 1, 1],
                 Layer=1)
        coin.add("AnimateOnPickup", GrowSize=0.35, GrowTime=0.5, IsLive=False)
        hud.child("LivesLabel", pos=[label_x, 46, 0]).add("Text", FontAsset=FONT, Text=LIVES_LABEL, Color=TEXT,
                                                            Pivot=[0, 0.5])
        hud.child("PointsLabel", pos=[label_x, 98, 0]).add("Text", FontAsset=FONT, Text=POINTS_LABEL, Color=TEXT,
                                                             Pivot=[0, 0.5])
        lives = hud.child("LivesText", pos=[number_x, 46, 0])
        lives_text = lives.add("Text", FontAsset=FONT, Text="0", Color=TEXT, Pivot=[0, 0.5])
        lives.add("TextLives", Text=lives_text)
        points = hud.child("PointsText", pos=[number_x, 98, 0])
        points_text = points.add("Text", FontAsset=FONT, Text="0", Color=GOLD_TEXT, Pivot=[0, 0.5])
        points.add("TextPoint", Text=points_text)
        title = self.overlay(caption(self.root("LevelTitle", pos=[640, 34, 0]), self.title, TEXT))
        hide_after(title, 3.0)
        self.overlay(caption(hud.child("ControlsHint", pos=[640, 700, 0]),
                             "WASD move - Space jump - E colour - Esc pause", [0.82, 0.87, 0.97, 1], height=34))

        # Pause: Esc, P or the pad's Start stops the game and shows the menu;
        # the same keys or Resume go on. The three objects stand in this order
        # so that the key press that resumes is not seen again by the pause
        # key in the same frame: the pause key comes back one frame later.
        delay = self.root("PauseKeyReturn", active=False)
        menu = self.root("PauseMenu", pos=[640, 330, 0], active=False)
        keys_obj = self.root("PauseKey")
        back = delay.add("EventActivate", ActivateObject=delay.transform, Activate=False)
        rearm = delay.add("EventActivate", ActivateObject=keys_obj.transform, ChainEvent=back, Activate=True)
        delay.add("AfterTimeEvent", Event=rearm, EventTime=0, Repeat=True)

        actions = self.root("PauseActions")
        capture = actions.add("EventCaptureMouse", Capture=True)
        release = actions.add("EventCaptureMouse", Capture=False)
        come_back = actions.add("EventActivate", ActivateObject=delay.transform, ChainEvent=capture, Activate=True)
        hide_menu = actions.add("EventActivate", ActivateObject=menu.transform, ChainEvent=come_back, Activate=False)
        go_on = actions.add("EventPause", ChainEvent=hide_menu, SetPaused=False)
        hide_key = actions.add("EventActivate", ActivateObject=keys_obj.transform, ChainEvent=release, Activate=False)
        show_menu = actions.add("EventActivate", ActivateObject=menu.transform, ChainEvent=hide_key, Activate=True)
        stop = actions.add("EventPause", ChainEvent=show_menu, SetPaused=True)
        quit_game = actions.add("EventQuitGame")
        self.pause_key = keys_obj
        # The overlays go between these links (see finish_overlays).
        self.on_cover.append((hide_key, release))
        self.on_uncover.append((come_back, capture))

        keys_obj.add("InputKeyEvent", Event=stop, KeyboardKey=VK_ESCAPE, MouseKey=-1, GamepadKey=PAD_START)
        keys_obj.child("PauseKeyP").add("InputKeyEvent", Event=stop, KeyboardKey=VK_P, MouseKey=-1, GamepadKey=0)
        # Leaving the game for another window pauses it, as a desktop game
        # does; while the menu shows (or the pause key is off) it does not.
        keys_obj.add("OnFocusLostEvent", Event=stop)
        menu.add("InputKeyEvent", Event=go_on, KeyboardKey=VK_ESCAPE, MouseKey=-1, GamepadKey=PAD_START)
        menu.child("PauseMenuP").add("InputKeyEvent", Event=go_on, KeyboardKey=VK_P, MouseKey=-1, GamepadKey=0)
        panel(menu, "PausePanel", [0, 0], 410, 269, layer=4)
        heading = menu.child("PauseTitle", pos=[0, -80, 0])
        heading.add("Text", FontAsset=FONT, Text="Paused", Color=TEXT, Pivot=[0.5, 0.5])
        self.button(menu, "ResumeButton", [0, -10, 0], "Resume", go_on)
        self.button(menu, "QuitButton", [0, 70, 0], "Quit", quit_game)

    def goal(self, pos, next_level=None):
        """The end of the level: a glowing arch. Reaching it throws confetti,
        shows the banner and, two seconds later, loads the next level (or, on
        the last level, shows the ending)."""
        goal = self.root("Goal", pos=pos)
        for side in (-1.6, 1.6):
            pillar = goal.child("GoalPillar", pos=[side, 1.75, 0], scale=[0.5, 3.5, 0.5])
            pillar.add("Model", AssetFile=CUBE, MaterialId=M_STONE)
        beam = goal.child("GoalBeam", pos=[0, 3.75, 0], scale=[3.7, 0.5, 0.5])
        beam.add("Model", AssetFile=CUBE, MaterialId=M_STONE)
        orb = goal.child("GoalOrb", pos=[0, 2.0, 0], scale=1.1)
        orb.add("Model", AssetFile=SPHERE, MaterialId=M_BEACON)
        orb.add("Hover", HoverAmplitude=[0, 0.25, 0], HoverTime=2.0)
        orb.add("Rotation", RotationSpeed=[0, 60, 0])
        glow = goal.child("GoalGlow", pos=[0, 2.0, 0])
        glow.add("ParticleEmitter", Settings={
            "minSize": 0.2, "maxSize": 0.5, "MinEnergy": 1.0, "MaxEnergy": 2.0,
            "MinVelocity": [-0.2, 0.4, -0.2], "MaxVelocity": [0.2, 1.2, 0.2], "MinER": 0.5, "MaxER": 1.2,
            "MinGrow": 1, "MaxGrow": 0.3, "StartColor": [0.5, 1, 0.7, 1], "EndColor": [0.2, 0.8, 1, 0]},
            ParticleCount=40, StartParticles=0, AssetFile="Resources/Textures/Particle.png", Reactivate=False)
        spawn_at = goal.child("ConfettiSpawn", pos=[0, 2.5, 0])

        done = self.banner("LevelComplete", ["Level complete!" if next_level else "You made it!"], [0.6, 1, 0.7, 1])
        if next_level:
            load = done.add("EventLoadScene", SceneName=next_level)
            done.add("AfterTimeEvent", Event=load, EventTime=2.0, Repeat=False)
        else:
            ending = self.ending()
            done.add("AfterTimeEvent", Event=ending, EventTime=2.0, Repeat=False)
        show = goal.add("EventActivate", ActivateObject=done.transform, Activate=True)
        chain = goal.add("EventStopPlayer", ChainEvent=show, Stop=True)
        for _ in range(4):
            chain = goal.add("EventSpawnPrefab", Prefab=P_CONFETTI, SpawnPoint=spawn_at.transform, ChainEvent=chain)
        once(goal.child("GoalTrigger", pos=[0, 2.0, 0]), [3, 4, 1.5], chain)
        return goal

    def ending(self):
        """The screen after the last goal: the points, play again or quit. The
        game stands still and the mouse is free for the buttons."""
        end = self.root("Ending", pos=[640, 360, 0], active=False)
        panel(end, "EndingPanel", [0, 0], 614, 384, layer=4)
        end.child("EndingTitle", pos=[0, -130, 0]).add("Text", FontAsset=FONT, Text="The End - thanks for playing!",
                                                          Color=GOLD_TEXT, Pivot=[0.5, 0.5])
        end.child("EndingLabel", pos=[-20, -70, 0]).add("Text", FontAsset=FONT, Text="Points:", Color=TEXT,
                                                         Pivot=[1, 0.5])
        points = end.child("EndingPoints", pos=[0, -70, 0])
        points_text = points.add("Text", FontAsset=FONT, Text="0", Color=GOLD_TEXT, Pivot=[0, 0.5])
        points.add("TextPoint", Text=points_text)
        actions = self.root("EndingActions")
        again = actions.add("EventLoadScene", SceneName=SCENES + "Startup.json")
        quit_game = actions.add("EventQuitGame")
        self.button(end, "PlayAgainButton", [0, 10, 0], "Play again", again)
        self.button(end, "EndQuitButton", [0, 90, 0], "Quit", quit_game)
        release = actions.add("EventCaptureMouse", Capture=False)
        stop = actions.add("EventPause", ChainEvent=release, SetPaused=True)
        self.on_cover.append((stop, release))
        no_pause_key = actions.add("EventActivate", ActivateObject=self.pause_key.transform, ChainEvent=stop,
                                   Activate=False)
        return actions.add("EventActivate", ActivateObject=end.transform, ChainEvent=no_pause_key, Activate=True)

    def post(self, effects):
        o = self.root("PostEffects")
        o.add("Processing", **effects)

    def finish_overlays(self):
        """Links the overlays' hiding into every chain that covers the play
        (the pause menu, the ending) and their showing into the one that
        uncovers it. A look shows again only with its own object: a banner
        not shown yet stays hidden."""
        if not self.overlays:
            return
        actions = self.root("OverlayActions")
        for links, on in ((self.on_cover, False), (self.on_uncover, True)):
            for before, after in links:
                chain = after
                for look in reversed(self.overlays):
                    chain = actions.add("EventActivate", ActivateObject=look.transform, ChainEvent=chain, Activate=on)
                before.set(ChainEvent=chain)

    def save(self, extra_materials=None):
        self.finish_overlays()
        if extra_materials:
            self.materials.update(extra_materials)
        materials = Members()
        for mid in sorted(self.materials):
            entry = dict(self.materials[mid])
            materials.add(entry["name"], Members([("id", mid)] + list(entry.items())))
        objects = Members()
        used = set()
        for o in [o for o in self.roots if o not in self.last_roots] + self.last_roots:
            key = o.name[0].lower() + o.name[1:]
            n = 2
            while key in used:
                key = "%s%d" % (o.name[0].lower() + o.name[1:], n)
                n += 1
            used.add(key)
            objects.add(key, o)
        write(self.path, dump(Members([("Materials", materials), ("GameObjects", objects)])))


LOOKS = {
    M_WHITE: tinted("Cloud", "Stone.dds", [1, 1, 1, 1]),
    M_LEAF: tinted("Leaves", "Grass.dds", [0.6, 1, 0.5, 1]),
    M_DARK: tinted("Shadow", "Stone.dds", [0.1, 0.1, 0.12, 1]),
}


# Level 1, Meadow: the controls one at a time. A gap to jump, a checkpoint,
# a blue wall that only a red player passes, a red bridge that only a red
# player stands on, a red wall that sends the player back to blue, and a
# bounce box up to the goal ledge.
def meadow():
    lv = Level(SCENES + "Startup.json", "Level 1 - Meadow", [0, 1.5, -7])
    lv.basics()
    ground = lv.root("Ground", scale=[20, 1, 20])
    ground.add("Model", AssetFile="Resources/Meshes/Plane.twm", MaterialId=M_GRASS)
    ground.add("RigidBody", isStatic=True, collisionGroup=DEFAULT)
    ground.add("MeshCollider", collPath="Resources/Meshes/Ground.twpt")
    lv.coins([[0, 1, -3], [0, 1, 0], [0, 1, 3], [0, 3.2, 11]])
    lv.hint("HintMove", [0, 1, -6], [6, 3, 3], "Run with W A S D or the left stick")
    lv.hint("HintJump", [0, 1, 7], [10, 3, 2], "Jump the gap with Space or pad A")
    for i, (x, z) in enumerate([(-7, -6), (-8, 2), (7, -3), (8, 6), (-6, 8)]):
        lv.tree("Tree%d" % (i + 1), x, z)
    campfire = lv.root("Campfire", pos=[6, 0.2, -7])
    campfire.add("ParticleEmitter", Settings={
        "minSize": 0.3, "maxSize": 0.7, "MinEnergy": 0.6, "MaxEnergy": 1.2,
        "MinVelocity": [-0.2, 1.0, -0.2], "MaxVelocity": [0.2, 2.0, 0.2], "MinER": 0, "MaxER": 0.3,
        "MinGrow": 1, "MaxGrow": 0.2, "StartColor": [1, 0.7, 0.2, 1], "EndColor": [0.8, 0.1, 0, 0]},
        ParticleCount=60, StartParticles=0, AssetFile="Resources/Textures/Particle.png", Reactivate=False)
    campfire.add("Sound", SoundAsset="Resources/Sounds/Ambience.ogg", Is3D=True, Loop=True, autoPlay=True,
                 Volume=0.6, MinDist=1, MaxDist=30)
    lv.deco("CampfireLogs", CUBE, M_WOOD, [6, 0.15, -7], [1.2, 0.3, 0.3], rot=[0, 30, 0])
    for i, (x, y, z, speed) in enumerate([(-30, 18, 10, 0.6), (-10, 22, 40, 0.4), (10, 20, 70, 0.5)]):
        cloud = lv.root("Cloud%d" % (i + 1), pos=[x, y, z])
        cloud.add("MoveDirection", Movement=[speed, 0, 0])
        lv.deco("CloudPuff", SPHERE, M_WHITE, [0, 0, 0], [6, 2.2, 3.5], parent=cloud)
        lv.deco("CloudPuff", SPHERE, M_WHITE, [2.5, 0.6, 0.3], [4, 2.5, 3], parent=cloud)

    # Across the gap: the stone field with the checkpoint and a gem off the
    # path. Its slab is thin, so that from behind the player the sky shows
    # through the gap instead of a face that looks like a step up.
    lv.block("StoneField", [-4, -0.3, 12], [4, 0, 31], M_STONE)
    lv.checkpoint(2.5, 16, (-4, 4))
    lv.placed("GemSpot", P_GEM, [3, 1, 22])
    lv.coins([[0, 1, 19], [0, 1, 24]])
    lv.hint("HintGate", [0, 1, 22.8], [8, 3, 1], "Wait for the laser to rise, then run under it", row=1)
    lv.laser_gate(25.6, 7.2, 2.0)
    lv.hint("HintColour", [0, 1, 26], [8, 3, 2], "Blue walls stop blue players: press E or pad B to turn red")
    lv.coloured("BlueWall", [-4, 0, 28.7], [4, 4, 29.3], red=False)
    lv.coloured("RedBridge", [-1.5, -0.5, 31], [1.5, 0, 43], red=True)
    lv.coins([[0, 1, 35], [0, 1, 39]])
    lv.block("Landing", [-4, -1, 43], [4, 0, 57], M_STONE)
    lv.hint("HintRed", [0, 1, 44], [8, 3, 1.5], "Red walls stop red players: turn blue again", row=1)
    lv.coloured("RedWall", [-4, 0, 45.7], [4, 4, 46.3], red=True)
    lv.hint("HintBounce", [0, 1, 48], [8, 3, 1.5], "Jump onto the bounce box to reach the ledge")
    lv.bounce_box("BounceBox", [0, 0.5, 54], 18)
    lv.block("Ledge", [-4, 0, 56], [4, 5, 72], M_STONE)
    lv.coins([[0, 6, 60]])
    lv.goal([0, 5, 67], SCENES + "Level2.json")
    lv.death_zone([0, -20, 40], [200, 10, 300])
    lv.save(LOOKS)


# Level 2, Night Lab: bloom. A laser gate that rises and falls over a narrow
# bridge (wait for it to rise), a key that opens a door, stepping stones of
# alternating colour with gaps between them (jump from stone to stone and
# switch colour in the air) and a tall bounce.
STONES, STONES_START, STONE_LENGTH, STONE_GAP = 4, 38, 5, 1.5


def night_lab():
    lv = Level(SCENES + "Level2.json", "Level 2 - Night Lab", [0, 1.5, -3])
    lv.basics()
    lv.post({"Bloom": {"intensity": 0.9, "Enabled": True}})
    lv.sky()
    lv.block("StartDeck", [-5, -1, -6], [5, 0, 8], M_STONE)
    lv.coins([[0, 1, 2], [0, 1, 5]])
    for i, z in enumerate([-4, 2, 8, 14, 20, 26]):
        for side in (-1, 1):
            lamp = lv.root("Lamp%d%s" % (i + 1, "L" if side < 0 else "R"), pos=[side * 5.5, 0, z])
            lv.deco("LampPost", CUBE, M_DARK, [0, 1.5, 0], [0.2, 3, 0.2], parent=lamp)
            lv.deco("LampGlow", SPHERE, M_LAMP, [0, 3.2, 0], 0.5, parent=lamp)

    lv.block("Bridge", [-1.5, -0.5, 8], [1.5, 0, 26], M_STONE)
    lv.hint("HintGate", [0, 1, 10], [3, 3, 1.5], "Wait for the laser gate to rise, then run")
    lv.laser_gate(17, 4, 1.3)

    lv.block("Workshop", [-5, -1, 26], [5, 0, 38], M_STONE)
    lv.checkpoint(-3, 28, (-5, 5))
    door = lv.block("Door", [-5, 0, 36.5], [5, 4.5, 37.5], M_DARK, kinematic=True)
    opened = door.add("EventMoveObject", MoveDistance=[0, -4.6, 0])
    key = once(lv.root("DoorKey", pos=[3, 1, 32], tag=3), [1.4, 1.6, 1.4], opened, SpawnOnPickup=P_SPARKLE)
    key_look = lv.deco("DoorKeyModel", "Resources/Meshes/Gem.twm", M_LAMP, [0, 0, 0], [0.6, 1.0, 0.6], parent=key)
    key_look.add("Rotation", RotationSpeed=[0, 90, 0])
    key_look.add("Hover", HoverAmplitude=[0, 0.2, 0], HoverTime=1.4)
    lv.hint("HintKey", [0, 1, 31], [10, 3, 1.5], "Take the key to open the door")

    # A colour cannot be switched on a stone (the player would drop through
    # it), so each stone is long enough to land on from a jump taken
    # anywhere on its last STONE_GAP + 2.5 units (a running jump carries 5
    # to 6 units), and the gaps make the jump the way across.
    lv.hint("HintStones", [0, 1, 36], [10, 3, 1], "Jump from stone to stone: switch colour in the air", row=1)
    for i in range(STONES):
        z0 = STONES_START + i * (STONE_LENGTH + STONE_GAP)
        lv.coloured("Stone%d" % (i + 1), [-1.5, -0.5, z0], [1.5, 0, z0 + STONE_LENGTH], red=(i % 2 == 0))
    stones_end = STONES_START + STONES * STONE_LENGTH + (STONES - 1) * STONE_GAP
    lv.coins([[0, 1, STONES_START + 1.5 * STONE_LENGTH + STONE_GAP],
              [0, 1, STONES_START + 2.5 * STONE_LENGTH + 2 * STONE_GAP]])
    on = stones_end - 50  # what follows the stones moves with their end
    lv.block("Yard", [-5, -1, 50 + on], [5, 0, 62 + on], M_STONE)
    lv.placed("GemSpot", P_GEM, [-3.5, 1, 52.5 + on])
    lv.bounce_box("BounceBox", [0, 0.5, 59 + on], 20)
    lv.block("Roof", [-5, 0, 61 + on], [5, 6, 76 + on], M_STONE)
    lv.coins([[0, 7, 65 + on]])
    lv.goal([0, 6, 71 + on], SCENES + "Level3.json")
    lv.death_zone([0, -20, 40], [200, 10, 300])
    lv.save({**LOOKS, M_LAMP: emission("LampGlow", [1, 0.85, 0.5], 1.5),
             M_SKY: emission("NightSky", [0.03, 0.05, 0.13], 0.4)})


# Level 3, Arcade: scanlines and VHS colour fringes. Laser gates that blink
# on a timer, a jump between a red and a blue bridge with the switch made in
# the air, neon props, and the last goal with the ending.
def arcade():
    lv = Level(SCENES + "Level3.json", "Level 3 - Arcade", [0, 1.5, -3])
    lv.basics(music_volume=0.45)
    lv.post({"VHSAberation": {"Enabled": True},
             "Scanline": {"scanlines": 220, "intensity": 0.1, "smoothnes": 0.3, "Enabled": True}})
    lv.sky()
    lv.block("StartDeck", [-5, -1, -6], [5, 0, 8], M_FLOOR)
    lv.coins([[0, 1, 2], [0, 1, 5]])
    for i, (x, z) in enumerate([(-7, 0), (7, 6), (-7, 24), (7, 30), (-7, 52), (7, 58)]):
        sign = lv.root("NeonSign%d" % (i + 1), pos=[x, 3, z], rot=[0, 90 if x < 0 else -90, 0])
        lv.deco("NeonBoard", CUBE, M_NEON, [0, 0, 0], [3, 3, 0.2], parent=sign)
        ring = lv.deco("NeonRing", "Resources/Meshes/Coin.twm", M_PINK, [0, 2.6, 0], [1.4, 1.4, 0.4], parent=sign)
        ring.add("Rotation", RotationSpeed=[0, 0, 90])

    # Blinking lasers over the bridge: two timers move the beam out of the
    # way for 2 s and back for 1.2 s.
    lv.block("Bridge", [-1.5, -0.5, 8], [1.5, 0, 20], M_FLOOR)
    lv.hint("HintBlink", [0, 1, 9.5], [3, 3, 1.2], "The laser blinks: cross while it is off")
    beam = trigger(lv.root("BlinkLaser", pos=[0, 1.0, 14]), [3.4, 2.4, 0.4], moving=True)
    beam.add("DeathZone", TriggerTag=1)
    for y in (-0.8, 0, 0.8):
        lv.deco("BlinkBeam", CUBE, M_LASER, [0, y, 0], [3.4, 0.12, 0.12], parent=beam)
    off = beam.add("EventMoveObject", MoveDistance=[0, -12, 0])
    on = beam.add("EventMoveObject", MoveDistance=[0, 12, 0])
    lv.root("BlinkOff").add("AfterTimeEvent", Event=off, EventTime=3.2, StartTime=2.0, Repeat=True)
    lv.root("BlinkOn").add("AfterTimeEvent", Event=on, EventTime=3.2, StartTime=0, Repeat=True)
    for side in (-1, 1):
        lv.deco("BlinkPost", CUBE, M_NEON, [side * 2, 1.5, 14], [0.4, 3, 0.4])

    lv.block("Hall", [-5, -1, 20], [5, 0, 32], M_FLOOR)
    lv.checkpoint(-3, 22, (-5, 5))
    lv.placed("GemSpot", P_GEM, [3, 1, 27])
    lv.coins([[0, 1, 25], [0, 1, 29]])
    lv.hint("HintAir", [0, 1, 32.5], [3, 3, 1], "Red bridge, then blue: switch colour in mid-air")
    lv.coloured("RedRun", [-1.5, -0.5, 32], [1.5, 0, 40], red=True)
    lv.coloured("BlueRun", [-1.5, -0.5, 43], [1.5, 0, 51], red=False)
    lv.coins([[0, 3, 41.5]])
    lv.block("Plaza", [-5, -1, 51], [5, 0, 62], M_FLOOR)
    lv.coloured("BlueGate", [-5, 0, 53.7], [5, 4, 54.3], red=False)
    lv.bounce_box("BounceBox", [0, 0.5, 61], 18)
    lv.block("Stage", [-5, 0, 63], [5, 5, 78], M_FLOOR)
    lv.coins([[0, 6, 67]])
    lv.goal([0, 5, 73])
    lv.death_zone([0, -20, 40], [200, 10, 300])
    lv.save({
        **LOOKS,
        M_NEON: {"name": "NeonProp", "type": "NeonPropMaterial",
                 "DiffuseMap": "Resources/Textures/NeonBase.dds", "DiffuseMask": "Resources/Textures/NeonMask.dds",
                 "NormalMap": "Resources/Textures/FlatNormal.dds", "ORMMap": "Resources/Textures/NeonORM.dds",
                 "EnvMap": "Resources/Textures/SkyCube.dds",
                 "neonColor1": [1, 0.2, 0.8], "neonColor2": [0.2, 1, 1], "neonColor3": [1, 0.8, 0.2]},
        M_PINK: emission("NeonPink", [1, 0.3, 0.9], 1.2),
        M_SKY: emission("ArcadeSky", [0.08, 0.02, 0.12], 0.4),
        M_FLOOR: tinted("ArcadeFloor", "Stone.dds", [0.5, 0.42, 0.65, 1]),
    })


if __name__ == "__main__":
    meadow()
    night_lab()
    arcade()
