#!/usr/bin/env python3
"""Writes the demo city as the template resources/Templates/City.json, and
its facade textures into resources/Textures/.

Deterministic from --seed: the same seed writes the same bytes. Layout
(metres, y up, the city centred on the origin):
  roads every 100 m on x and z from -300 to 300, 14 m of carriageway
  (two 3.5 m lanes each way) with centre, lane, stop and crossing marks;
  6 x 6 blocks between them, each a 0.15 m raised pad whose 4 m rim is the
  sidewalk; buildings on the blocks, some blocks open squares or parks;
  the harbour north of z = 325 (water surface at y = -0.8, drawn translucent);
  a sea wall and a city wall 4 m inside the world's edge, with an unseen
  barrier over them, so nothing walks, swims or flies off the world;
  the sector grid: 8 x 8 sectors of 100 m over [-400, 400];
  parked cars (respawners of the MiniCar and Van templates) at the kerbs, a few
  beside the start, one on the promenade facing the harbour;
  traffic: the traffic manager with its spawn lists and pedestrian weight objects,
  two traffic lights at every crossing of 3+ roads (stop boxes on the
  "TrafficPseudoObstacles" layer at the stop lines, lamps per colour), and the
  design-time road graphs (cars, sidewalks) as resources/Templates/RoadGraph.json,
  which the build turns into resources/Config/RoadMapCars.json and RoadMapPedestrians.json;
  quest points (City/Points): QuestStart1-10 on the sidewalks of ten blocks,
  the first 34 m from the spawn, QuestPoint1-12 targets, QuestItem1-3 spots.
Facades are one storey band of a few window bays (256 px a storey), repeated
over each building by the renderer's texture tiling.
Run: python3 tools/citygen/citygen.py [--seed N] [--out resources]
"""
import argparse
import json
import math
import os
import random
import struct
import zlib

ROAD_STEP = 100.0
ROAD_LINES = [-300.0 + ROAD_STEP * i for i in range(7)]
HALF_ROAD = 7.0
LANE = 3.5
SIDEWALK = 4.0
PAD_HEIGHT = 0.15
MARK_Y = 0.015
QUAY_Z = 325.0
WATER_SURFACE = -0.8
WORLD_HALF = 400.0
# The walls stand inside the sector grid with room for the camera behind the hero.
WALL_INNER = 392.0
WALL_THICK = 4.0
WALL_TOP = 3.0
BARRIER_TOP = 400.0
ROOF_LIP = 0.25  # m the roof slab stands out of the walls on every side
# Facade styles: texture file, bays across the texture, metres a bay, storey height.
FACADE_STYLES = {
    "Low": ("Textures/FacadeLow", 2, 3.6, 3.2),
    "Mid": ("Textures/FacadeMid", 2, 3.0, 3.5),
    "Tall": ("Textures/FacadeTall", 2, 2.6, 3.8),
}
FACADE_BAY_PX = 256
FACADE_STOREY_PX = 256

ASPHALT = [0.20, 0.21, 0.23, 1]
SIDEWALK_COLOR = [0.62, 0.61, 0.58, 1]
LOT_COLOR = [0.50, 0.50, 0.48, 1]
GRASS = [0.30, 0.50, 0.24, 1]
WHITE = [0.92, 0.92, 0.90, 1]
YELLOW = [0.95, 0.78, 0.15, 1]
WATER = [0.10, 0.33, 0.46, 0.55]
WALL_COLOR = [0.58, 0.57, 0.55, 1]
FACADES = [
    [0.85, 0.78, 0.66, 1], [0.70, 0.38, 0.30, 1], [0.62, 0.64, 0.66, 1], [0.45, 0.58, 0.72, 1],
    [0.90, 0.89, 0.85, 1], [0.78, 0.68, 0.48, 1], [0.40, 0.55, 0.55, 1], [0.55, 0.45, 0.55, 1],
    [0.80, 0.55, 0.40, 1], [0.35, 0.40, 0.48, 1],
]


# The weapon range on the block beside the hero's spawn: an open yard of hit
# dummies, steel targets and a friend, 10-30 m from the spawn.
HERO_SPAWN = (10.0, 30.0)
RANGE_BLOCK = (3, 3)
RANGE_AREA = (12.0, 30.0, 36.0, 50.0)  # x0, z0, x1, z1
RANGE_DUMMIES = [(16, 40), (20, 36), (24, 42), (18, 46), (28, 46), (30, 38)]
RANGE_STEEL = [(24, 48), (32, 46)]
RANGE_FRIEND = (34, 32)


# Quests: start points on the sidewalks of ten blocks, the targets of the
# reach tasks and the spots of quest items, all mid-sidewalk on block rims (x, z),
# clear of the lamps and bins. The first start is 34 m up the sidewalk ahead of
# the spawn, its follow-up's across the street from the spawn.
QUEST_STARTS = [
    (9.5, 64.0), (-9.5, 48.0), (9.5, 164.0), (109.5, 64.0), (109.5, 164.0),
    (-90.5, 164.0), (9.5, -36.0), (-190.5, 64.0), (209.5, -36.0), (-290.5, -136.0),
]
QUEST_POINTS = [
    (9.5, 76.0), (9.5, 90.0), (9.5, 118.0),                      # first steps
    (-9.5, 80.0), (-30.0, 90.5), (-60.0, 90.5), (-90.5, 60.0),   # against the clock
    (30.0, 109.5),                                               # lost documents
    (109.5, 185.0), (140.0, 190.5),                              # patrol
    (-109.5, 64.0), (190.5, 64.0),
]
QUEST_ITEMS = [(9.5, 140.0), (9.5, 185.0), (40.0, 190.5)]


def overlaps(cx, cz, sx, sz, area):
    x0, z0, x1, z1 = area
    return cx + sx / 2 > x0 and cx - sx / 2 < x1 and cz + sz / 2 > z0 and cz - sz / 2 < z1


def r3(v):
    return [round(float(x), 3) for x in v]


class City:
    def __init__(self, seed, templates=()):
        self.rng = random.Random(seed)
        # The templates already written beside the city (the seated figures may not exist yet).
        self.templates = set(templates)
        # The pick-ups are placed from a stream of their own, so they move nothing else.
        self.pickup_rng = random.Random(seed * 104729 + 3)
        self.ids = 0

    def obj(self, name, pos=None, scale=None, rot=None, layer=None, tag=None, comps=None,
            children=None, oid=None):
        o = {}
        if oid:
            o["id"] = oid
        o["name"] = name
        if tag:
            o["tag"] = tag
        if layer:
            o["layer"] = layer
        if pos is not None:
            o["position"] = r3(pos)
        if rot is not None:
            o["rotation"] = r3(rot)
        if scale is not None:
            o["scale"] = r3(scale)
        if comps:
            o["components"] = comps
        if children:
            o["children"] = children
        return o

    @staticmethod
    def renderer(primitive, color, texture=None, shader=None, tile=None):
        fields = {"primitive": primitive, "color": r3(color)}
        if shader:
            fields["shader"] = shader
        if texture:
            fields["texture"] = texture
        if tile:
            fields["textureTile"] = r3(tile)
        return {"type": "MeshRenderer", "fields": fields}

    @staticmethod
    def box_collider(trigger=False, size=None):
        fields = {}
        if trigger:
            fields["isTrigger"] = True
        if size:
            fields["size"] = r3(size)
        c = {"type": "BoxCollider"}
        if fields:
            c["fields"] = fields
        return c

    def slab(self, name, cx, cz, sx, sz, y, h, color, layer=None, collide=False, kerbside=False):
        comps = [self.renderer("Box", color)]
        if collide:
            comps.append(self.box_collider())
        if kerbside:
            # Off the carriageway: the police cars' paths keep to the roads.
            comps.append({"type": "NavMeshArea", "fields": {"area": "Sidewalk"}})
        return self.obj(name, [cx, y + h / 2, cz], [sx, h, sz], layer=layer, comps=comps)

    # --- ground, water, roads -------------------------------------------------
    def ground(self):
        # The land ends at the quay, whose face reaches down to the sea floor.
        land_depth = QUAY_Z + WORLD_HALF
        out = [
            self.slab("Ground", 0, (QUAY_Z - WORLD_HALF) / 2, 2 * WORLD_HALF, land_depth, -14, 14,
                      ASPHALT, layer="Terrain", collide=True),
            self.slab("SeaFloor", 0, (QUAY_Z + WORLD_HALF) / 2, 2 * WORLD_HALF, WORLD_HALF - QUAY_Z,
                      -14, 2, [0.2, 0.24, 0.22, 1], layer="Terrain", collide=True),
        ]
        # Water sensors read a volume's surface from its object's height, so the
        # object sits at the surface and its trigger hangs below it. The surface
        # is one translucent sheet drawn from both sides: a swimmer shows
        # through it from above, the sky from below.
        depth = 12.0
        size = [2 * WORLD_HALF, depth, WORLD_HALF - QUAY_Z]
        trigger = self.box_collider(trigger=True, size=size)
        trigger["fields"]["center"] = [0.0, -depth / 2, 0.0]
        # The plane primitive is 10 m square.
        body = self.obj("HarbourWater", [0, 0, 0], [size[0] / 10, 1, size[2] / 10],
                        comps=[self.renderer("Plane", WATER, shader="Water")])
        out.append(self.obj("Harbour", [0, WATER_SURFACE, (QUAY_Z + WORLD_HALF) / 2], layer="Water",
                            comps=[trigger], children=[body]))
        piers = []
        for i, x in enumerate([-220.0, -60.0, 120.0, 260.0]):
            piers.append(self.slab("Pier%d" % (i + 1), x, QUAY_Z + 25, 12, 50, -0.6, 0.6,
                                   [0.45, 0.36, 0.26, 1], layer="Terrain", collide=True))
        out.append(self.obj("Piers", children=piers))
        # Land outside the ring road: grass to the world edge, a promenade at the quay.
        rim = []
        edge = ROAD_LINES[-1] + HALF_ROAD
        rim.append(self.slab("Promenade", 0, (edge + QUAY_Z) / 2, 2 * WORLD_HALF, QUAY_Z - edge, 0,
                             PAD_HEIGHT, SIDEWALK_COLOR, layer="Terrain", collide=True, kerbside=True))
        w = WORLD_HALF - edge
        rim.append(self.slab("OutskirtsSouth", 0, -(edge + WORLD_HALF) / 2, 2 * WORLD_HALF, w, 0,
                             PAD_HEIGHT, GRASS, layer="Terrain", collide=True, kerbside=True))
        rim.append(self.slab("OutskirtsWest", -(edge + WORLD_HALF) / 2, 0, w, 2 * edge, 0,
                             PAD_HEIGHT, GRASS, layer="Terrain", collide=True, kerbside=True))
        rim.append(self.slab("OutskirtsEast", (edge + WORLD_HALF) / 2, 0, w, 2 * edge, 0,
                             PAD_HEIGHT, GRASS, layer="Terrain", collide=True, kerbside=True))
        out.append(self.obj("Outskirts", children=rim))
        out.append(self.boundary())
        return out

    def boundary(self):
        """A wall around the world inside the sector grid: a sea wall across the
        harbour, a city wall on land, one ring from the sea floor up; over it an
        unseen barrier that no raycast sees (the camera and aim look past it)."""
        walls, barriers = [], []
        mid = WALL_INNER + WALL_THICK / 2
        span = 2 * (WALL_INNER + WALL_THICK)
        bottom = -14.0
        for name, cx, cz, sx, sz in [("North", 0, mid, span, WALL_THICK), ("South", 0, -mid, span, WALL_THICK),
                                     ("West", -mid, 0, WALL_THICK, 2 * WALL_INNER),
                                     ("East", mid, 0, WALL_THICK, 2 * WALL_INNER)]:
            wall = self.slab("Wall" + name, cx, cz, sx, sz, bottom, WALL_TOP - bottom, WALL_COLOR,
                             layer="SimpleStaticObject", collide=True)
            wall["tag"] = "NoClimb"
            walls.append(wall)
            barriers.append(self.obj("Barrier" + name, [cx, (bottom + BARRIER_TOP) / 2, cz],
                                     [sx, BARRIER_TOP - bottom, sz], layer="Ignore Raycast",
                                     comps=[self.box_collider()]))
        return self.obj("Boundary", children=walls + barriers)

    def mark(self, name, cx, cz, sx, sz, color):
        return self.obj(name, [cx, MARK_Y, cz], [sx, 0.02, sz], comps=[self.renderer("Box", color)])

    def road_segment(self, along_x, line, a, b, n):
        """Marks of one road piece between intersections; a < b along the road."""
        marks = []
        length = b - a
        mid = (a + b) / 2

        def put(name, u, v, su, sv, color):
            # u runs along the road, v across it.
            if along_x:
                marks.append(self.mark(name, u, line + v, su, sv, color))
            else:
                marks.append(self.mark(name, line + v, u, sv, su, color))

        for side in (-0.15, 0.15):
            put("Centre", mid, side, length - 8, 0.15, YELLOW)
        dash, gap = 4.0, 8.0
        for v in (-LANE, LANE):
            u = a + 6.0
            while u + dash < b - 6.0:
                put("Dash", u + dash / 2, v, dash, 0.15, WHITE)
                u += dash + gap
        # Stop lines where each direction meets the next crossing, across the lanes that
        # arrive there (traffic keeps right: heading +x it drives on -z, heading +z on +x).
        arrive_low = HALF_ROAD / 2 if along_x else -HALF_ROAD / 2
        put("Stop", a + 4.0, arrive_low, 0.4, HALF_ROAD, WHITE)
        put("Stop", b - 4.0, -arrive_low, 0.4, HALF_ROAD, WHITE)
        # A zebra crossing at the far end of every piece.
        for k in range(7):
            v = -HALF_ROAD + 1.0 + k * 2.0
            put("Zebra", b - 1.8, v, 2.6, 0.7, WHITE)
        return self.obj("Road%d" % n, children=marks)

    def roads(self):
        pieces = []
        n = 0
        for line in ROAD_LINES:
            for i in range(len(ROAD_LINES) - 1):
                a = ROAD_LINES[i] + HALF_ROAD
                b = ROAD_LINES[i + 1] - HALF_ROAD
                pieces.append(self.road_segment(True, line, a, b, n))
                n += 1
                pieces.append(self.road_segment(False, line, a, b, n))
                n += 1
        return self.obj("Roads", children=pieces)

    # --- blocks -----------------------------------------------------------------
    def building(self, name, cx, cz, sx, sz, h, downtown):
        rng = self.rng
        color = rng.choice(FACADES)
        texture, bays, bay, storey = FACADE_STYLES["Tall" if h > 40 else ("Mid" if h > 16 else "Low")]
        # Whole storeys up the walls: the band stretches a little to fit the height.
        storeys = max(1, round(h / storey))
        tile = [bays * bay, h / storeys]
        layer = "ComplexStaticObject" if h > 20 else "SimpleStaticObject"
        # Glass towers and a few others are too smooth to climb.
        tag = "NoClimb" if (h > 45 or rng.random() < 0.12) else None
        y0 = PAD_HEIGHT
        roof_color = [round(c * 0.6, 3) for c in color[:3]] + [1]
        # The roof slab stands out of the walls, so no side of it shares a plane with them.
        children = [
            self.obj("Roof", [0, 0.5, 0], [1.0 + 2 * ROOF_LIP / sx, 0.6 / h, 1.0 + 2 * ROOF_LIP / sz],
                     comps=[self.renderer("Box", roof_color)]),
            # Puts the hero back on the street when he ends up inside the walls.
            self.obj("Inside", layer="Ignore Raycast",
                     comps=[self.box_collider(trigger=True, size=[0.8, 0.9, 0.8]),
                            {"type": "DontGoTrowBuilding"}]),
        ]
        if h > 25 and rng.random() < 0.6:
            ux, uz = rng.uniform(0.2, 0.35), rng.uniform(0.2, 0.35)
            uh = rng.uniform(2.0, 5.0)
            children.append(self.obj("RoofUnit", [rng.uniform(-0.2, 0.2), 0.5 + uh / 2 / h, rng.uniform(-0.2, 0.2)],
                                     [ux, uh / h, uz], comps=[self.renderer("Box", [0.55, 0.56, 0.58, 1])]))
        return self.obj(name, [cx, y0 + h / 2, cz], [sx, h, sz], layer=layer, tag=tag,
                        comps=[self.renderer("Box", color, texture, tile=tile), self.box_collider()],
                        children=children)

    def block(self, bx, bz, kind, props, decor, configs):
        rng = self.rng
        x0 = ROAD_LINES[bx] + HALF_ROAD
        z0 = ROAD_LINES[bz] + HALF_ROAD
        size = ROAD_STEP - 2 * HALF_ROAD
        cx, cz = x0 + size / 2, z0 + size / 2
        name = "Block_%d_%d" % (bx, bz)
        items = [self.slab("Sidewalk", cx, cz, size, size, 0, PAD_HEIGHT, SIDEWALK_COLOR,
                           layer="Terrain", collide=True, kerbside=True)]
        inner = size - 2 * SIDEWALK
        dist = max(abs(cx), abs(cz)) / 300.0
        if kind in ("square", "park"):
            color = GRASS if kind == "park" else [0.72, 0.68, 0.60, 1]
            items.append(self.slab("Plaza", cx, cz, inner, inner, PAD_HEIGHT, 0.02, color))
            if kind == "square":
                items.append(self.obj("Fountain", [cx, PAD_HEIGHT + 0.4, cz], [10, 0.4, 10],
                                      layer="SimpleStaticObject",
                                      comps=[self.renderer("Cylinder", [0.7, 0.7, 0.72, 1]), self.box_collider()]))
                items.append(self.obj("FountainWater", [cx, PAD_HEIGHT + 0.82, cz], [9, 0.02, 9],
                                      comps=[self.renderer("Cylinder", [0.3, 0.55, 0.75, 1])]))
            for k in range(14 if kind == "park" else 6):
                tx = cx + rng.uniform(-inner / 2 + 4, inner / 2 - 4)
                tz = cz + rng.uniform(-inner / 2 + 4, inner / 2 - 4)
                if kind == "square" and abs(tx - cx) < 9 and abs(tz - cz) < 9:
                    continue
                decor.append(self.tree("Tree", tx, tz))
            for k in range(8):
                a = k / 8.0
                bxp = cx + (inner / 2 - 3) * (1 if k % 2 else -1) * (0.3 + a * 0.6)
                props.append(self.prop("Bench", "bench", bxp, cz + (inner / 2 - 3) * (1 if k < 4 else -1),
                                       configs, rot=90 if k < 4 else -90))
        else:
            nx, nz = rng.choice([(2, 2), (2, 3), (3, 2), (3, 3)])
            lot_x, lot_z = inner / nx, inner / nz
            items.append(self.slab("Lot", cx, cz, inner, inner, PAD_HEIGHT, 0.01, LOT_COLOR))
            for i in range(nx):
                for j in range(nz):
                    if rng.random() < 0.08:
                        continue  # an empty lot: a car park, a gap between houses
                    lx = cx - inner / 2 + lot_x * (i + 0.5)
                    lz = cz - inner / 2 + lot_z * (j + 0.5)
                    sx = lot_x * rng.uniform(0.72, 0.92)
                    sz = lot_z * rng.uniform(0.72, 0.92)
                    base = rng.uniform(8, 22)
                    tall = max(0.0, 1.0 - dist) ** 2 * rng.uniform(20, 75)
                    h = round(base + tall, 1)
                    b = self.building("Building_%d_%d" % (i, j), lx, lz, sx, sz, h, dist)
                    if (bx, bz) == RANGE_BLOCK and overlaps(lx, lz, sx, sz, RANGE_AREA):
                        continue  # the weapon range's yard stays open (made anyway: same stream)
                    items.append(b)
        # Street furniture along the sidewalk rim.
        half = size / 2 - 1.0
        for side in range(4):
            for k in range(3):
                t = -half + (k + 0.5) * (2 * half / 3)
                px, pz, rot = {0: (cx + t, cz - half, 0), 1: (cx + t, cz + half, 180),
                               2: (cx - half, cz + t, 90), 3: (cx + half, cz + t, -90)}[side]
                props.append(self.lamp(px, pz, configs, rot))
                if rng.random() < 0.5:
                    off = 6.0
                    qx, qz = (px + off, pz) if side < 2 else (px, pz + off)
                    kind_p = rng.choice(["bin", "bin", "hydrant", "bench"])
                    props.append(self.prop(kind_p.capitalize(), kind_p, qx, qz, configs, rot=rot))
            if rng.random() < 0.6:
                t = rng.uniform(-half + 8, half - 8)
                px, pz = {0: (cx + t, cz - half + 1.2), 1: (cx + t, cz + half - 1.2),
                          2: (cx - half + 1.2, cz + t), 3: (cx + half - 1.2, cz + t)}[side]
                decor.append(self.tree("StreetTree", px, pz))
        return self.obj(name, children=items)

    def tree(self, name, x, z):
        h = self.rng.uniform(3.0, 5.0)
        crown = self.rng.uniform(3.0, 4.6)
        green = [round(self.rng.uniform(0.18, 0.3), 3), round(self.rng.uniform(0.4, 0.55), 3), 0.2, 1]
        return self.obj(name, [x, PAD_HEIGHT, z], layer="SimpleStaticObject", comps=[{"type": "CityObject"}],
                        children=[
                            self.obj("Trunk", [0, h / 2, 0], [0.35, h / 2, 0.35],
                                     comps=[self.renderer("Cylinder", [0.38, 0.27, 0.18, 1]), self.box_collider()]),
                            self.obj("Crown", [0, h + crown * 0.3, 0], [crown, crown, crown],
                                     comps=[self.renderer("Sphere", green)]),
                        ])

    PROP_SHAPES = {
        # kind: primitive, scale, colour, y of the centre
        "bin": ("Cylinder", [0.6, 0.5, 0.6], [0.2, 0.42, 0.25, 1], 0.5),
        "hydrant": ("Cylinder", [0.3, 0.4, 0.3], [0.8, 0.12, 0.1, 1], 0.4),
        # A seat above the 0.5 m obstacle ray, so a jump at it climbs over.
        "bench": ("Box", [1.8, 0.6, 0.6], [0.5, 0.33, 0.2, 1], 0.3),
    }

    def prop(self, name, kind, x, z, configs, rot=0):
        prim, scale, color, y = self.PROP_SHAPES[kind]
        return self.obj(name, [x, PAD_HEIGHT + y, z], scale, rot=[0, rot, 0], layer="SmallDynamic",
                        comps=[self.renderer(prim, color), self.box_collider(),
                               {"type": "PseudoDynamicObject", "fields": {"m_Config": {"ref": configs[kind]}}}])

    def lamp(self, x, z, configs, rot):
        return self.obj("LampPost", [x, PAD_HEIGHT + 3.0, z], [0.18, 3.0, 0.18], rot=[0, rot, 0],
                        layer="SmallDynamic",
                        comps=[self.renderer("Cylinder", [0.25, 0.27, 0.3, 1]), self.box_collider(),
                               {"type": "PseudoDynamicObject", "fields": {"m_Config": {"ref": configs["lamp"]}}}],
                        children=[self.obj("Lamp", [0, 1.0, 0], [4.0, 0.08, 4.0],
                                           comps=[self.renderer("Sphere", [1.0, 0.95, 0.75, 1])])])

    # --- parked cars ---------------------------------------------------------------
    def parked_cars(self):
        """Respawners at the kerb of the right-hand lane, facing the traffic's way: on the
        north-south roads the east kerb facing north, on the east-west roads the south kerb
        facing east. A few stand beside the hero's start, one on the promenade at the quay."""
        rng = self.rng
        kerb = HALF_ROAD - 1.2
        spots = [
            # Beside the start (10, 0.15, 30).
            ("MiniCar", kerb, 0.0, 18.0, 0), ("Van", kerb, 0.0, 42.0, 0),
            ("MiniCar", -kerb, 0.0, 30.0, 180), ("Van", kerb, 0.0, 56.0, 0),
            # On the promenade, nose to the water.
            ("MiniCar", 30.0, PAD_HEIGHT, QUAY_Z - 7.0, 0),
        ]
        for line in ROAD_LINES:
            for i in range(len(ROAD_LINES) - 1):
                a = ROAD_LINES[i] + HALF_ROAD + 15.0
                b = ROAD_LINES[i + 1] - HALF_ROAD - 15.0
                if rng.random() < 0.18:
                    if line == 0.0 and ROAD_LINES[i] == 0.0:
                        continue  # the start's stretch has its cars
                    kind = rng.choice(["MiniCar", "MiniCar", "Van"])
                    spots.append((kind, line + kerb, 0.0, rng.uniform(a, b), 0))
                if rng.random() < 0.18:
                    kind = rng.choice(["MiniCar", "Van"])
                    spots.append((kind, rng.uniform(a, b), 0.0, line - kerb, 90))
        cars = []
        for n, (kind, x, y, z, rot) in enumerate(spots):
            cars.append(self.obj("ParkedCar%d" % n, [x, y, z], rot=[0, rot, 0], comps=[
                {"type": "ObjectRespawner", "fields": {"ObjectPrefab": kind, "ObjectType": "Entity"}}]))
        return self.obj("ParkedCars", children=cars)

    # --- people -----------------------------------------------------------------------
    def respawner(self, kind, x, z, yaw):
        return self.obj("Respawner" + kind[3:], [x, PAD_HEIGHT, z], rot=[0, yaw, 0],
                        comps=[{"type": "ObjectRespawner", "fields": {
                            "ObjectPrefab": kind, "ObjectType": "Entity", "RespawnTime": 30}}])

    def pickup_respawner(self, name, kind, x, z, respawn):
        return self.obj(name, [x, PAD_HEIGHT, z],
                        comps=[{"type": "ObjectRespawner", "fields": {
                            "ObjectPrefab": kind, "ObjectType": "Pickup", "RespawnTime": respawn}}])

    def pickups(self):
        """Respawned pick-ups: money, health packs of the three sizes and energy on
        sidewalks about the city (a money and a health pack in sight of the hero's
        start, on the range), and the three collections in the parks and squares."""
        rng = self.pickup_rng
        kinds = ["PickupMoney", "PickupHealthMedium"] + ["PickupMoney"] * 11 + \
            ["PickupHealthSmall", "PickupHealthLarge", "PickupHealthSmall", "PickupHealthMedium",
             "PickupHealthLarge"] + ["PickupEnergy"] * 4
        placed = []
        # On the range's edge ahead and to the right of the start, out of reach of a hero
        # walking straight ahead and clear of the parked cars at the kerb.
        spots = [(HERO_SPAWN[0] + 3.8, HERO_SPAWN[1] + 7), (HERO_SPAWN[0] + 3.8, HERO_SPAWN[1] + 11)]
        taken = {(3, 3)}
        while len(spots) < len(kinds):
            bx, bz = rng.randrange(6), rng.randrange(6)
            if (bx, bz) in taken:
                continue
            taken.add((bx, bz))
            cx, cz = self.block_center(bx, bz)
            # On the block's sidewalk ring, off its corners.
            rim = (ROAD_STEP - 2 * HALF_ROAD) / 2 - SIDEWALK / 2
            t = rng.uniform(-25, 25)
            side = rng.randrange(4)
            spots.append({0: (cx + t, cz - rim), 1: (cx + t, cz + rim),
                          2: (cx - rim, cz + t), 3: (cx + rim, cz + t)}[side])
            if len(taken) == 36:
                taken = {(3, 3)}
        for i, (kind, (x, z)) in enumerate(zip(kinds, spots)):
            placed.append(self.pickup_respawner("%s%d" % (kind[6:], i + 1), kind, x, z, 60))

        sets = []
        open_blocks = [(0, 0), (5, 3), (3, 5), (2, 2), (4, 1), (1, 4)]
        inner = ROAD_STEP - 2 * HALF_ROAD - 2 * SIDEWALK
        n = 0
        for kind, count in [("PickupBattery", 5), ("PickupBadge", 5), ("PickupEnergetic", 3)]:
            for k in range(count):
                bx, bz = open_blocks[n % len(open_blocks)]
                n += 1
                cx, cz = self.block_center(bx, bz)
                # Off the fountain of a square, away from the benches on the rim.
                a = rng.uniform(0, 2 * math.pi)
                d = rng.uniform(12, inner / 2 - 8)
                sets.append(self.pickup_respawner("%s%d" % (kind[6:], k + 1), kind,
                                                  cx + d * math.cos(a), cz + d * math.sin(a), 0))
        return self.obj("PickUps", children=placed), self.obj("Collections", children=sets)

    def people(self, station_x, station_z):
        """The pooled NPCs' spawn points: the gang around the fountain of the square
        of block (2, 2), the police in front of the station. Passers-by come from the
        traffic manager's sidewalk walkers."""
        spawns = []
        gx, gz = self.block_center(2, 2)
        for k in range(5):
            a = 2 * math.pi * k / 5
            # Facing the fountain, a step outside its rim.
            # Two of the five carry pistols; the others a bat.
            kind = "NpcGangGunner" if k in (1, 3) else "NpcGang"
            spawns.append(self.respawner(kind, gx + 8 * math.sin(a), gz + 8 * math.cos(a),
                                         math.degrees(a) + 180))
        for k in range(3):
            spawns.append(self.respawner("NpcPolice", station_x - 3 + 3 * k, station_z + 1.5, 180))
        return self.obj("People", children=spawns)


    # --- traffic -------------------------------------------------------------------------
    CAR_LANES = 2
    CROSSING_LIMIT = 8.3  # m/s at crossings of 3+ roads
    SIDEWALK_LANES = 2
    SIDEWALK_SPACER = 0.6
    STOP_LINE = 11.0  # m from a crossing's centre (the lane ends there)
    LIGHT_TIMES = (("Red", 10.0), ("Yellow", 2.0), ("Green", 10.0))

    @staticmethod
    def crossing_links(i, j):
        """The crossings next to crossing (i, j) of the road grid, as index pairs."""
        n = len(ROAD_LINES)
        return [(a, b) for a, b in ((i - 1, j), (i + 1, j), (i, j - 1), (i, j + 1)) if 0 <= a < n and 0 <= b < n]

    def road_graph(self):
        """The design-time graphs: nodes linked both ways along every road piece (cars)
        and along the middle of every block's rim plus over the zebras (sidewalks)."""
        n = len(ROAD_LINES)
        cars = []
        for i in range(n):
            for j in range(n):
                links = self.crossing_links(i, j)
                fields = {"LineCount": self.CAR_LANES,
                          "NodeLinks": [{"Link": {"ref": "car_%d_%d" % ab}, "SpacerLineWidth": 0} for ab in links]}
                if len(links) >= 3:
                    fields["SpeedLimit"] = self.CROSSING_LIMIT
                cars.append(self.obj("Car_%d_%d" % (i, j), [ROAD_LINES[i], 0, ROAD_LINES[j]], oid="car_%d_%d" % (i, j),
                                     comps=[{"type": "Node", "fields": fields}]))
        corner = ROAD_STEP / 2 - HALF_ROAD - SIDEWALK / 2  # from a block's centre to its rim's middle line
        walk_links = {}

        def link(a, b):
            walk_links.setdefault(a, []).append(b)
            walk_links.setdefault(b, []).append(a)

        corners = {}
        for bx in range(6):
            for bz in range(6):
                cx, cz = self.block_center(bx, bz)
                ring = [(-1, -1), (1, -1), (1, 1), (-1, 1)]
                names = []
                for sx, sz in ring:
                    key = "walk_%d_%d_%s%s" % (bx, bz, "e" if sx > 0 else "w", "n" if sz > 0 else "s")
                    corners[key] = (cx + sx * corner, cz + sz * corner)
                    names.append(key)
                for k in range(4):
                    link(names[k], names[(k + 1) % 4])
        # A zebra at the far end of every road piece between two blocks.
        for line in range(1, n - 1):
            for piece in range(n - 1):
                # Road along x at z = ROAD_LINES[line]: blocks (piece, line - 1) and (piece, line).
                link("walk_%d_%d_en" % (piece, line - 1), "walk_%d_%d_es" % (piece, line))
                # Road along z at x = ROAD_LINES[line]: blocks (line - 1, piece) and (line, piece).
                link("walk_%d_%d_en" % (line - 1, piece), "walk_%d_%d_wn" % (line, piece))
        walks = []
        for key in sorted(corners, key=lambda k: list(corners).index(k)):
            x, z = corners[key]
            walks.append(self.obj(key.capitalize(), [x, PAD_HEIGHT, z], oid=key, comps=[{"type": "Node", "fields": {
                "LineCount": self.SIDEWALK_LANES,
                "NodeLinks": [{"Link": {"ref": t}, "SpacerLineWidth": self.SIDEWALK_SPACER} for t in walk_links[key]]}}]))
        return self.obj("RoadGraph", children=[self.obj("CarNodes", children=cars),
                                               self.obj("SidewalkNodes", children=walks)])

    def traffic_light(self, name, x, z, along_x, red_first, oid):
        """One light of a crossing: for each approach along its road a stop box across the
        arriving lanes at the stop line (lit with red and yellow) and a lamp of each colour."""
        boxes, lamps, children = [], {"Red": [], "Yellow": [], "Green": []}, []
        colors = {"Red": [1.0, 0.1, 0.08, 1], "Yellow": [1.0, 0.8, 0.1, 1], "Green": [0.15, 0.95, 0.3, 1]}
        heights = {"Red": 5.0, "Yellow": 4.3, "Green": 3.6}
        for k, side in enumerate((-1, 1)):
            # Arriving from the -side heading +, the lanes lie on the right of the way in.
            if along_x:
                bx, bz = x + side * (self.STOP_LINE + 0.5), z + side * HALF_ROAD / 2
                size = [1.0, 2.0, HALF_ROAD]
                px, pz = x + side * self.STOP_LINE, z + side * (HALF_ROAD + 0.6)
            else:
                bx, bz = x - side * HALF_ROAD / 2, z + side * (self.STOP_LINE + 0.5)
                size = [HALF_ROAD, 2.0, 1.0]
                px, pz = x - side * (HALF_ROAD + 0.6), z + side * self.STOP_LINE
            box_id = "%s_box%d" % (oid, k)
            children.append(self.obj("StopBox%d" % k, [bx - x, 1.0, bz - z], layer="TrafficPseudoObstacles", oid=box_id,
                                     comps=[self.box_collider(trigger=True, size=size)]))
            boxes.append(box_id)
            children.append(self.obj("Pole%d" % k, [px - x, PAD_HEIGHT + 2.4, pz - z], [0.16, 2.4, 0.16],
                                     comps=[self.renderer("Cylinder", [0.2, 0.21, 0.23, 1])]))
            for color, _ in self.LIGHT_TIMES:
                lamp_id = "%s_%s%d" % (oid, color.lower(), k)
                children.append(self.obj("%sLamp%d" % (color, k), [px - x, PAD_HEIGHT + heights[color], pz - z],
                                         [0.6, 0.6, 0.6], oid=lamp_id,
                                         comps=[self.renderer("Sphere", colors[color])]))
                lamps[color].append(lamp_id)
        phases = []
        for color, seconds in self.LIGHT_TIMES:
            objects = lamps[color] + (boxes if color != "Green" else [])
            phases.append({"TrafficLight": color, "ActiveTime": seconds, "Objects": [{"ref": o} for o in objects]})
        return self.obj(name, [x, 0, z], comps=[{"type": "Game.Traffic.TrafficLight", "fields": {
            "RedFirst": red_first, "LightAndObjects": phases}}], children=children)

    def traffic_lights(self):
        n = len(ROAD_LINES)
        lights = []
        for i in range(n):
            for j in range(n):
                if len(self.crossing_links(i, j)) < 3:
                    continue
                x, z = ROAD_LINES[i], ROAD_LINES[j]
                # The x road starts red, the z road green: the pair never shows green together.
                lights.append(self.traffic_light("LightX_%d_%d" % (i, j), x, z, True, True, "tlx_%d_%d" % (i, j)))
                lights.append(self.traffic_light("LightZ_%d_%d" % (i, j), x, z, False, False, "tlz_%d_%d" % (i, j)))
        return self.obj("TrafficLights", children=lights)

    def traffic_manager(self):
        weights = []
        for name, x, z, mix in [("Centre", 50.0, 50.0, [("NpcCivilian", 100)]),
                                ("Harbour", 50.0, 310.0, [("NpcCivilian", 80), ("NpcGang", 20)]),
                                ("West", -250.0, 50.0, [("NpcCivilian", 85), ("NpcGang", 15)]),
                                ("East", 250.0, 50.0, [("NpcCivilian", 100)])]:
            weights.append(self.obj("Weight" + name, [x, PAD_HEIGHT, z], comps=[{"type": "CivilianWeightObject", "fields": {
                "Distribution": {"Chances": [{"Prefab": t, "Percent": p} for t, p in mix]}}}]))
        civilians = ["MiniCar", "Van", "Sedan"]
        # Seated figures where their templates exist; until then the cars drive without one.
        figures = [(car, "DummyDriverCivilian") for car in civilians] + [("PoliceCar", "DummyDriverPolice")]
        drivers = [{"Vehicle": car, "Distribution": {"Chances": [{"Prefab": figure, "Percent": 100}]}}
                   for car, figure in figures if figure in self.templates]
        weights_fields = {"VehicleDistributions": drivers}
        if "DummyDriverCivilian" in self.templates:
            weights_fields["DefaultDriver"] = "DummyDriverCivilian"
        return self.obj("TrafficManager", oid="traffic", comps=[
            {"type": "Game.Traffic.TrafficManager", "fields": {
                "RoadLineSize": LANE, "OffsetFromCrossRoadPoint": 2.0,
                # Civilians keep their lanes; police cars chase on the navigation mesh.
                "m_CitizenSpawnVehicles": {"m_AutoPilotPrefab": "TrafficDriver",
                                           "m_VehicleList": {"m_Details": civilians}},
                "m_CopsSpawnList": {"m_Details": [{"m_AutoPilotPrefab": "Autopilot",
                                                   "m_VehicleList": {"m_Details": ["PoliceCar"]}}]},
                "VehicleDriversWeight": {"ref": "traffic"},
                "CiviliansWeightPoints": {"ref": "weights"},
                "CopsSpawnCooldown": 1.0, "CopsPerStar": 1, "TransformerSpawnCooldown": 0.0}},
            {"type": "VehicleDriversWeight", "fields": weights_fields}],
            children=[self.obj("CiviliansWeightPoints", oid="weights", children=weights)])

    # --- points of interest --------------------------------------------------------
    @staticmethod
    def block_center(bx, bz):
        return (ROAD_LINES[bx] + ROAD_STEP / 2, ROAD_LINES[bz] + ROAD_STEP / 2)

    def build(self):
        rng = self.rng
        configs = {"lamp": "pdoLamp", "bin": "pdoBin", "bench": "pdoBench", "hydrant": "pdoHydrant"}
        kinds = {}
        for b in [(2, 2), (4, 1), (1, 4)]:
            kinds[b] = "square"
        for b in [(0, 0), (5, 3), (3, 5)]:
            kinds[b] = "park"
        blocks, props, decor = [], [], []
        for bx in range(6):
            for bz in range(6):
                blocks.append(self.block(bx, bz, kinds.get((bx, bz), "city"), props, decor, configs))

        special = []

        def landmark(name, bx, bz, color, h, w):
            cx, cz = self.block_center(bx, bz)
            # Replaces nothing: stands on the block's front sidewalk corner as a marked building.
            return self.obj(name + "Building", [cx + 25, PAD_HEIGHT + h / 2, cz - 30], [w, h, 14],
                            layer="SimpleStaticObject",
                            comps=[self.renderer("Box", color, "Textures/FacadeLow",
                                                 tile=[7.2, h / max(1, round(h / 3.2))]),
                                   self.box_collider()])

        points = []

        def point(name, x, z, y=PAD_HEIGHT):
            points.append(self.obj(name, [x, y, z]))

        # The special blocks: their buildings are marked by colour, their doors by points.
        hx, hz = self.block_center(0, 3)
        point("Hospital", hx, ROAD_LINES[3] + HALF_ROAD + 2)
        px, pz = self.block_center(4, 3)
        point("PoliceStation", px, ROAD_LINES[3] + HALF_ROAD + 2)
        gx, gz = self.block_center(1, 1)
        point("Garage", gx, ROAD_LINES[1] + HALF_ROAD + 2)
        # Ports stand on two piers' decks, where a drowned hero comes back.
        point("Port", 120.0, QUAY_Z + 40, 0.0)
        point("Port2", -220.0, QUAY_Z + 40, 0.0)
        for i, (mx, mz) in enumerate([(-200, -200), (100, -100), (-100, 200), (200, 100)]):
            # The entrances stand on the sidewalk corner of the block north-east of the crossing.
            ex, ez = mx + HALF_ROAD + 3, mz + HALF_ROAD + 3
            special.append(self.obj("MetroEntrance%d" % (i + 1), [ex, PAD_HEIGHT + 1.5, ez], [3, 3, 3],
                                    layer="SimpleStaticObject",
                                    comps=[self.renderer("Box", [0.15, 0.45, 0.25, 1]), self.box_collider()]))
            point("MetroStation%d" % (i + 1), ex + 3, ez)
        for i in range(6):
            # The draws of the old start points stay, so nothing after them moves.
            rng.randrange(6), rng.randrange(6), rng.uniform(-30, 30)
        for i, (x, z) in enumerate(QUEST_STARTS):
            point("QuestStart%d" % (i + 1), x, z)
        for i, (x, z) in enumerate(QUEST_POINTS):
            point("QuestPoint%d" % (i + 1), x, z)
        for i, (x, z) in enumerate(QUEST_ITEMS):
            point("QuestItem%d" % (i + 1), x, z)
        special.append(self.obj("HospitalSign", [hx, PAD_HEIGHT + 0.2, ROAD_LINES[3] + HALF_ROAD + 2.5], [8, 0.4, 1],
                                comps=[self.renderer("Box", [0.9, 0.1, 0.1, 1])]))
        special.append(self.obj("PoliceSign", [px, PAD_HEIGHT + 0.2, ROAD_LINES[3] + HALF_ROAD + 2.5], [8, 0.4, 1],
                                comps=[self.renderer("Box", [0.1, 0.2, 0.8, 1])]))
        special.append(self.obj("GarageSign", [gx, PAD_HEIGHT + 0.2, ROAD_LINES[1] + HALF_ROAD + 2.5], [8, 0.4, 1],
                                comps=[self.renderer("Box", [0.95, 0.6, 0.1, 1])]))
        # The garage's spawn place: a trigger over the sidewalk at its door, with the
        # respawner the garage hands the picked vehicle to (none until one is picked).
        special.append(self.obj("GarageSensor", [gx, PAD_HEIGHT + 1.5, ROAD_LINES[1] + HALF_ROAD + 2], layer="Trigger",
                                comps=[{"type": "BoxCollider", "fields": {"size": [6, 3, 7], "isTrigger": True}},
                                       {"type": "GarageSensor", "fields": {"GarageRespawner": {"ref": "garageSpot"}}}],
                                children=[self.obj("GarageSpot", [0, -1.5, 0], oid="garageSpot", comps=[
                                    {"type": "ControlableObjectRespawner", "fields": {"ObjectType": "None"}}])]))

        range_items = []

        def facing_spawn(x, z):
            return [0, round(math.degrees(math.atan2(HERO_SPAWN[0] - x, HERO_SPAWN[1] - z)), 1), 0]

        for kind, spots in [("HitDummy", RANGE_DUMMIES), ("SteelTarget", RANGE_STEEL),
                            ("FriendDummy", [RANGE_FRIEND])]:
            for i, (x, z) in enumerate(spots):
                range_items.append({"template": kind, "name": "%s%d" % (kind, i + 1),
                                    "position": r3([x, PAD_HEIGHT, z]), "rotation": facing_spawn(x, z)})

        pdo = []
        for key, oid, mass, stay, vmax in [("lamp", "pdoLamp", 60, 400.0, 12.0),
                                            ("bin", "pdoBin", 15, 60.0, 18.0),
                                            ("bench", "pdoBench", 40, 200.0, 12.0),
                                            ("hydrant", "pdoHydrant", 80, 500.0, 10.0)]:
            pdo.append(self.obj("Pdo_" + key, oid=oid, comps=[{"type": "PdoConfiguration", "fields": {
                "BodyMass": mass, "StayImpulse": stay, "MaxVelocity": vmax}}]))
        managers = [
            self.obj("SectorManager", [0, 0, 0], comps=[{"type": "SectorManager", "fields": {
                "SectorSize": ROAD_STEP, "SectorLineCount": int(2 * WORLD_HALF / ROAD_STEP)}}]),
            self.obj("StashManager", comps=[{"type": "StashManager", "fields": {"RootCity": {"ref": "city"}}}]),
            self.obj("PDOManager", comps=[{"type": "PDOManager", "fields": {
                "m_PdoConfigs": [{"ref": c["id"]} for c in pdo]}}], children=pdo),
            self.obj("Atmosphere", comps=[{"type": "SceneAtmosphere", "fields": {
                "AmbientLight": [0.5, 0.52, 0.58, 1], "Fog": True, "FogColor": [0.74, 0.8, 0.88, 1],
                "FogStartDistance": 40.0, "FogEndDistance": 520.0,
                "SkyTint": [0.32, 0.52, 0.86, 1], "SkyHorizon": [0.78, 0.84, 0.92, 1],
                "SkyGround": [0.45, 0.43, 0.4, 1]}}]),
        ]
        managers.append(self.traffic_manager())
        children = managers + self.ground() + [
            self.traffic_lights(),
            self.people(px, ROAD_LINES[3] + HALF_ROAD + 2),
            self.roads(),
            self.obj("Blocks", children=blocks),
            self.obj("Landmarks", children=special),
            self.obj("Props", children=props),
            self.obj("Decor", children=decor),
            self.obj("Points", children=points),
            self.parked_cars(),
            self.obj("Range", children=range_items),
        ] + list(self.pickups())
        root = self.obj("City", oid="city", children=children)
        return root, len(props), len(decor)


def png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    data = zlib.compress(rows, 9)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", data) + chunk(b"IEND", b""))


def _grain(x, y):
    # Deterministic per-pixel grain in -4..4, so walls are not flat.
    h = (x * 73856093) ^ (y * 19349663) ^ 0x5bd1e995
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    return (h >> 8) % 9 - 4


def _clamp(c):
    return tuple(max(0, min(255, int(v))) for v in c)


def _glass(y, y0, y1, top, bottom, x=0):
    t = (y - y0) / max(1, y1 - y0)
    c = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
    # A soft diagonal sheen.
    if (x + y) % 128 < 18:
        c = [v + 22 for v in c]
    return c


def facade_low(x, y):
    """Houses and shops: brick courses, one framed window a bay with sill and lintel."""
    bx = x % FACADE_BAY_PX
    g = _grain(x, y)
    if 64 <= bx < 192 and 60 <= y < 200:
        if bx < 74 or bx >= 182 or y < 70 or y >= 190 or 123 <= bx < 133 or 106 <= y < 113:
            return _clamp((250 + g, 250 + g, 248 + g))
        return _clamp(_glass(y, 70, 190, (128, 144, 166), (58, 70, 92), x))
    if 54 <= bx < 202 and 200 <= y < 214:
        return _clamp((208 + g, 206 + g, 202 + g))
    if 58 <= bx < 198 and 46 <= y < 60:
        return _clamp((220 + g, 218 + g, 214 + g))
    mortar = y % 16 == 0 or (x + (16 if (y // 16) % 2 else 0)) % 32 == 0
    v = 222 if mortar else 240
    return _clamp((v + g, v + g, v - 2 + g))


def facade_mid(x, y):
    """Offices: a concrete floor slab, a ribbon of windows between piers."""
    bx = x % FACADE_BAY_PX
    g = _grain(x, y)
    if y < 34:
        v = 212 if y < 30 else 170
        return _clamp((v + g, v + g, v + g))
    if 18 <= bx < 238 and 62 <= y < 232:
        if (bx - 18) % 110 < 6 or y < 68 or y >= 226:
            return _clamp((196 + g, 200 + g, 204 + g))
        return _clamp(_glass(y, 68, 226, (116, 134, 158), (52, 64, 86), x))
    return _clamp((236 + g, 235 + g, 232 + g))


def facade_tall(x, y):
    """Glass towers: a curtain wall with mullions and a dark spandrel at each floor."""
    bx = x % FACADE_BAY_PX
    g = _grain(x, y) // 2
    if y < 44:
        return _clamp((88 + g, 98 + g, 112 + g))
    if bx < 8 or bx >= 248 or 126 <= bx < 130 or 44 <= y < 50:
        return _clamp((214 + g, 218 + g, 222 + g))
    return _clamp(_glass(y, 50, 256, (170, 190, 214), (96, 116, 142), x))


def facade(path, pixel, bays):
    # White wall, glass a little darker: the building's colour tints both.
    png(path, bays * FACADE_BAY_PX, FACADE_STOREY_PX, pixel)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "resources"))
    args = ap.parse_args()
    template_dir = os.path.join(args.out, "Templates")
    known = [f[:-5] for f in os.listdir(template_dir) if f.endswith(".json")] if os.path.isdir(template_dir) else []
    city = City(args.seed, known)
    root, props, decor = city.build()
    os.makedirs(os.path.join(args.out, "Templates"), exist_ok=True)
    os.makedirs(os.path.join(args.out, "Textures"), exist_ok=True)
    path = os.path.join(args.out, "Templates", "City.json")
    with open(path, "w") as f:
        f.write(json.dumps(root, separators=(",", ":")))
        f.write("\n")
    graph = os.path.join(args.out, "Templates", "RoadGraph.json")
    with open(graph, "w") as f:
        f.write(json.dumps(city.road_graph(), separators=(",", ":")))
        f.write("\n")
    for style, pixel in (("Low", facade_low), ("Mid", facade_mid), ("Tall", facade_tall)):
        texture, bays = FACADE_STYLES[style][:2]
        facade(os.path.join(args.out, texture + ".png"), pixel, bays)
    print("citygen: %s (%d bytes), %d street props, %d city objects" % (path, os.path.getsize(path), props, decor))


if __name__ == "__main__":
    main()
