#!/usr/bin/env python3
"""Writes the drivable car templates into resources/Templates/:

  CarController      the driving controller (engine and brake sources, scratch sparks)
  MiniCar, Van, Sedan, PoliceCar  the bodies (parked or in traffic): rigid body, DrivableCar, front SteeringWheels,
                     a body box with the VehicleSource on "BigDynamic", the substrate
                     box used while parked, four wheel colliders with their models,
                     the vehicle points (5 door points, seat, centre of mass, jump-out),
                     colours with Tuning, a SimpleModel and a sound set
  MiniCarPart, VanPart, SedanPart, PoliceCarPart  the CarSpecific model parts: body,
                     doors on hinges driven by the CarDoors animator, tail lights, the seat
                     skeleton metarig/hips and its slumped twin for a driver dead in the seat
  TrafficDriver      the lane driver of traffic cars, with its front sensor box on
                     "CollisionSensor" (placed at a car's TrafficDriverPosition, the front bumper)
  Autopilot          the police driver: its navigation agent on the "Agent" child (off until a
                     chase starts) and five CollisionTrigger boxes under "Triggers" on
                     "CollisionSensor" (front, the two sides, the two blocking lanes beside)
  MiniCarWreck, VanWreck, SedanWreck, PoliceCarWreck  the burnt-out wrecks: a charred body on a rigid body with
                     DestroyedCar, four loose wheel bodies and three smokes
  CarSmokeLow, CarSmokeMedium, CarFire  the damage smokes of the three stages
  DummyDriverCivilian, DummyDriverPolice  the seated figures of AI cars, with their
                     seated models DriverModelCivilian / DriverModelPolice and the
                     seat status DriverSeatStatus
and the door controller resources/Animations/CarDoors.json with its clips.

Each car's colliders sit on its VehicleStatus object ("BodyCollider", the cabin box
under it): shots and blasts find the status among the parents of what they hit.

Car frame: x right, y up, z forward; the root sits on the road.
Run from the repository root: python3 tools/cargen/cargen.py
"""
import json

GLASS = [0.16, 0.2, 0.26, 1]
TYRE = [0.08, 0.08, 0.09, 1]
RED_LIGHT = [1.0, 0.08, 0.05, 1]

CARS = {
    "MiniCar": dict(model="MiniCar", top=100.0, mass=1300.0, accel=1.0, width=1.7, length=3.7,
                    height=0.75, clearance=0.3, cabin=(1.5, 0.55, 1.9, -0.2), wheel=0.32,
                    axle=1.25, track=0.75, spring=35000.0, damper=4500.0,
                    colors=[[0.8, 0.1, 0.1, 1], [0.1, 0.35, 0.8, 1], [0.95, 0.8, 0.15, 1],
                            [0.15, 0.6, 0.3, 1], [0.9, 0.9, 0.88, 1]],
                    engine=["CarEngine1", "CarEngine2", "CarEngine3"], pitch=0.0),
    "Van": dict(model="Van", top=70.0, mass=2200.0, accel=1.0, width=2.0, length=4.8,
                height=1.6, clearance=0.35, cabin=(1.9, 0.5, 1.2, 1.5), wheel=0.38,
                axle=1.65, track=0.85, spring=60000.0, damper=7000.0,
                colors=[[0.92, 0.92, 0.9, 1], [0.25, 0.3, 0.35, 1], [0.55, 0.12, 0.1, 1],
                        [0.2, 0.4, 0.25, 1]],
                engine=["VanEngine1", "VanEngine2", "VanEngine3"], pitch=-0.1),
    "Sedan": dict(model="Cervo", top=110.0, mass=1500.0, accel=1.0, width=1.8, length=4.4,
                  height=0.7, clearance=0.3, cabin=(1.6, 0.55, 2.2, -0.1), wheel=0.33,
                  axle=1.45, track=0.8, spring=40000.0, damper=5000.0,
                  colors=[[0.1, 0.12, 0.14, 1], [0.6, 0.62, 0.66, 1], [0.45, 0.08, 0.12, 1],
                          [0.12, 0.2, 0.45, 1]],
                  engine=["CarEngine1", "CarEngine2", "CarEngine3"], pitch=0.0),
    "PoliceCar": dict(model="Police", top=130.0, mass=1600.0, accel=1.1, width=1.85, length=4.6,
                      height=0.72, clearance=0.3, cabin=(1.6, 0.55, 2.2, -0.1), wheel=0.34,
                      axle=1.5, track=0.8, spring=42000.0, damper=5200.0,
                      colors=[[0.1, 0.14, 0.35, 1]],
                      engine=["CarEngine1", "CarEngine2", "CarEngine3"], pitch=0.0, lightbar=True,
                      # Springs at full length: it rides at its drawn height and climbs kerbs in a chase.
                      spring_target=1.0),
}
# Health of each model's VehicleStatus.
HEALTH = {"MiniCar": 250.0, "Van": 350.0, "Sedan": 300.0, "PoliceCar": 400.0}
CHARRED = [0.12, 0.11, 0.1, 1]

# Where the seat status sits on the figure's hips (the chest), in the hips' frame.
DRIVER_STATUS_POSITION = [0, 0.35, 0.05]


def obj(name, pos=None, rot=None, scale=None, layer=None, comps=None, children=None, oid=None,
        active=None):
    o = {}
    if oid:
        o["id"] = oid
    o["name"] = name
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def box(color, primitive="Box"):
    return {"type": "MeshRenderer", "fields": {"primitive": primitive, "color": color}}


def shell(c, paint_ids):
    """Body and cabin boxes in the car's frame; paint_ids name the painted parts."""
    w, l, h, cl = c["width"], c["length"], c["height"], c["clearance"]
    cw, ch, cl_len, cz = c["cabin"]
    return [
        obj("Body", [0, cl + h / 2, 0], scale=[w, h, l], comps=[box([1, 1, 1, 1])], oid=paint_ids[0]),
        obj("Cabin", [0, cl + h + ch / 2, cz], scale=[cw, ch, cl_len], comps=[box(GLASS)]),
        obj("Bumper", [0, cl + 0.12, l / 2 + 0.05], scale=[w * 0.95, 0.2, 0.12], comps=[box(TYRE)]),
    ]


def wheel(c, name, x, z, oid):
    r = c["wheel"]
    mount_y = r + 0.15 + c["clearance"] * 0.2
    return obj(name, [x, mount_y, z], layer="BigDynamic", oid=oid,
               comps=[{"type": "WheelCollider", "fields": {
                          "radius": r, "mass": 20, "suspensionDistance": 0.3,
                          "suspensionSpring": {"spring": c["spring"], "damper": c["damper"],
                                               "targetPosition": c.get("spring_target", 0.5)}}},
                      {"type": "SimpleWheelController"}],
               children=[obj("Model", children=[
                   obj("Tyre", rot=[0, 0, 90], scale=[2 * r, 0.12, 2 * r], comps=[box(TYRE, "Cylinder")])])])


def car(name, c):
    w, l, h, cl = c["width"], c["length"], c["height"], c["clearance"]
    ax, tr = c["axle"], c["track"]
    wheels = [wheel(c, "WheelFL", -tr, ax, "wFL"), wheel(c, "WheelFR", tr, ax, "wFR"),
              wheel(c, "WheelRL", -tr, -ax, "wRL"), wheel(c, "WheelRR", tr, -ax, "wRR")]
    side = w / 2 + 0.7
    points = obj("Points", children=[
        obj("CenterOfMass", [0, cl + h * 0.3, 0.1], oid="com"),
        obj("DriverPosition", [-0.35, cl + 0.25, 0.1], oid="seat"),
        # The lane driver's sensor reaches ahead from the front bumper.
        obj("TrafficDriverPosition", [0, cl + h / 2, l / 2 + 0.1], oid="trafficSeat"),
        obj("EnterRight", [side, 0, 0.1], oid="door0"),
        obj("EnterLeft", [-side, 0, 0.1], oid="door1"),
        obj("EnterRightRear", [side, 0, -0.9], oid="door2"),
        obj("EnterLeftRear", [-side, 0, -0.9], oid="door3"),
        obj("EnterBack", [0, 0, -l / 2 - 0.8], oid="door4"),
        obj("JumpOut", [-side - 0.5, 0.4, 0.1], oid="jump"),
    ])
    # Parked, the wheel colliders are off: the low-detail model carries its own tyres.
    r = c["wheel"]
    tyres = [obj("Tyre", [x, r, z], rot=[0, 0, 90], scale=[2 * r, 0.12, 2 * r], comps=[box(TYRE, "Cylinder")])
             for x in (-tr, tr) for z in (-ax, ax)]
    extras = []
    if c.get("lightbar"):
        roof = cl + h + c["cabin"][1]
        extras = [obj("LightBarBlue", [-0.3, roof + 0.08, c["cabin"][3]], scale=[0.5, 0.14, 0.25],
                      comps=[box([0.1, 0.25, 1.0, 1])]),
                  obj("LightBarRed", [0.3, roof + 0.08, c["cabin"][3]], scale=[0.5, 0.14, 0.25],
                      comps=[box([1.0, 0.1, 0.1, 1])])]
        # The siren's flashing lamps: brighter twins over the bar, lit in turn.
        extras += [obj("SirenBlue", [-0.3, roof + 0.09, c["cabin"][3]], scale=[0.54, 0.16, 0.28],
                       comps=[box([0.3, 0.55, 1.0, 1])], oid="sirenBlue", active=False),
                   obj("SirenRed", [0.3, roof + 0.09, c["cabin"][3]], scale=[0.54, 0.16, 0.28],
                       comps=[box([1.0, 0.4, 0.35, 1])], oid="sirenRed", active=False)]
    model = obj("SimpleModel", oid="simple", children=shell(c, ["simpleBody"]) + tyres + extras)
    fields = {
        "VehicleSubstrateColider": {"ref": "substrate"},
        "Wheels": {"ref": "wheels"},
        "VehicleControllerPrefab": "CarController",
        "VehicleSpecificPrefab": name + "Part",
        "SoundsPrefab": {"GearShiftSound": "CarGearShift", "EngineSounds": c["engine"]},
        "SimpleModel": {"ref": "simple"},
        "m_Renderers": [{"ref": "simpleBody"}],
        "m_Colors": c["colors"],
        "Tuning": True,
        "Acceleration": c["accel"],
        "MaxSpeed": c["top"],
        "VehiclePoints": {
            "CenterOfMass": {"ref": "com"}, "DriverPosition": {"ref": "seat"},
            "TrafficDriverPosition": {"ref": "trafficSeat"},
            "EnterFromPositions": [{"ref": "door%d" % i} for i in range(5)],
            "JumpOutPosition": {"ref": "jump"}},
        "ExitLeftMinDistance": 1.2, "ExitRightMinDistance": 1.2, "ExitUpMinDistance": 3.0,
    }
    root = obj(name, layer="BigDynamic", comps=[
        {"type": "Rigidbody", "fields": {"mass": c["mass"], "drag": 0.05, "angularDrag": 0.5}},
        {"type": "DrivableCar", "fields": fields},
        {"type": "SteeringWheels", "fields": {"Wheels": [{"ref": "wFL"}, {"ref": "wFR"}]}},
        # The body's colliders report the harbour's water volume to this object.
        {"type": "WaterSensor"},
    ], children=[
        obj("BodyCollider", [0, cl + h / 2, 0], layer="BigDynamic",
            comps=[{"type": "BoxCollider", "fields": {"size": [w, h, l]}}, {"type": "VehicleSource"},
                   status(name, c)],
            children=[
                obj("CabinCollider", [0, h / 2 + c["cabin"][1] / 2, c["cabin"][3]], layer="BigDynamic",
                    oid="cabin", comps=[{"type": "BoxCollider", "fields": {
                        "size": [c["cabin"][0], c["cabin"][1], c["cabin"][2]]}}]),
                # Smoke rises from under the bonnet.
                obj("SmokePoint", [0, h / 2, l / 2 - 0.6], oid="smokePoint"),
            ]),
        obj("Substrate", [0, cl / 2, 0], layer="BigDynamic", oid="substrate",
            comps=[{"type": "BoxCollider", "fields": {"size": [w * 0.9, cl, l * 0.9]}}]),
        obj("Wheels", oid="wheels", active=False, children=wheels),
        model,
        points,
    ])
    if c.get("lightbar"):
        root["components"].append({"type": "PoliceSiren", "fields": {
            "BlueLight": {"ref": "sirenBlue"}, "RedLight": {"ref": "sirenRed"},
            "ChangeLightTime": 0.5, "SirenAudioSource": {"ref": "sirenSound"},
            "SirenSound": "PoliceSiren"}})
        root["children"].append(obj("SirenSound", oid="sirenSound", comps=[
            {"type": "AudioSource", "fields": {"loop": True, "playOnAwake": False, "spatialBlend": 1,
                                               "volume": 0.6, "minDistance": 5, "maxDistance": 120}}]))
    return root


def status(name, c):
    return {"type": "VehicleStatus", "fields": {
        "Health": {"Name": "Health", "Max": HEALTH[name], "Current": HEALTH[name]},
        "ExperienceForAKill": 50,
        "AdditionalColliders": [{"ref": "cabin"}],
        "DestroyReplace": name + "Wreck",
        "DestroyOffset": [0, 0, 0],
        "SmokePoint": {"ref": "smokePoint"},
        "CarSmokes": [{"SmokeState": "Low", "SmokeParticle": "CarSmokeLow"},
                      {"SmokeState": "Medium", "SmokeParticle": "CarSmokeMedium"},
                      {"SmokeState": "Critical", "SmokeParticle": "CarFire"}],
        "Explosion": "CarExplosion",
        "ReplacementDestroyTime": 5}}


def particles(name, pos, color, end_color, rate, size, speed, life, radius=0.25, angle=15.0):
    return obj(name, pos, layer="Effects", comps=[{"type": "ParticleSystem", "fields": {
        "playOnAwake": True, "looping": True, "rateOverTime": rate, "maxParticles": int(rate * life * 1.5) + 4,
        "startLifetime": life, "startSpeed": speed, "startSize": size, "startColor": color,
        "gravityModifier": -0.05, "shape": "Cone", "shapeRadius": radius, "shapeAngle": angle,
        "sizeOverLifetimeEnd": 2.5, "colorOverLifetimeEnd": end_color, "simulateInWorldSpace": True}}])


def smokes():
    grey = [0.7, 0.7, 0.7, 0.55]
    dark = [0.2, 0.2, 0.2, 0.8]
    fire = [1.0, 0.55, 0.1, 1]
    return {
        "CarSmokeLow": obj("CarSmokeLow", layer="Effects", children=[
            particles("Smoke", [0, 0, 0], grey, [0.8, 0.8, 0.8, 0], 6, 0.3, 1.2, 1.5)]),
        "CarSmokeMedium": obj("CarSmokeMedium", layer="Effects", children=[
            particles("Smoke", [0, 0, 0], dark, [0.3, 0.3, 0.3, 0], 14, 0.45, 1.8, 2.0)]),
        "CarFire": obj("CarFire", layer="Effects", children=[
            particles("Flames", [0, 0, 0], fire, [1.0, 0.2, 0.0, 0], 45, 0.75, 2.2, 0.7, radius=0.5),
            particles("Smoke", [0, 0.6, 0], [0.12, 0.12, 0.12, 0.85], [0.2, 0.2, 0.2, 0], 18, 0.8, 2.4, 2.4)]),
    }


def wreck(name, c):
    """The burnt-out body: one box collider, the wheels loose bodies on the sides."""
    w, l, h, cl = c["width"], c["length"], c["height"], c["clearance"]
    cw, ch, cl_len, cz = c["cabin"]
    ax, tr, r = c["axle"], c["track"], c["wheel"]
    wheels = []
    for side, x in (("L", -1), ("R", 1)):
        for end, z in (("F", ax), ("B", -ax)):
            # Just outside the body box, so the wheels never start inside it.
            wheels.append(obj("Wheel%s%s" % (end, side), [x * (w / 2 + 0.1 + 0.06), r, z], layer="SmallDynamic",
                              oid="wheel%s%s" % (end, side), comps=[
                                  {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.2, "angularDrag": 0.5}},
                                  {"type": "SphereCollider", "fields": {"radius": r}}],
                              children=[obj("Tyre", rot=[0, 0, 90], scale=[2 * r, 0.12, 2 * r],
                                            comps=[box(TYRE, "Cylinder")])]))
    burning = [
        particles("SmokeFront", [0, cl + h + 0.1, l / 2 - 0.6], [0.1, 0.1, 0.1, 0.9], [0.2, 0.2, 0.2, 0], 14, 0.6, 2.5, 2.5),
        particles("SmokeCabin", [0, cl + h + ch, cz], [0.15, 0.15, 0.15, 0.85], [0.25, 0.25, 0.25, 0], 10, 0.7, 2.0, 3.0),
        particles("FireRear", [0, cl + h + 0.05, -l / 2 + 0.6], [1.0, 0.5, 0.1, 1], [1.0, 0.2, 0.0, 0], 40, 0.7, 2.0, 0.7,
                  radius=0.6),
    ]
    return obj(name + "Wreck", layer="BigDynamic", comps=[
        {"type": "Rigidbody", "fields": {"mass": c["mass"], "drag": 0.1, "angularDrag": 0.5}},
        {"type": "DestroyedCar", "fields": {
            "LeftWheels": [{"ref": "wheelFL"}, {"ref": "wheelBL"}],
            "RightWheels": [{"ref": "wheelFR"}, {"ref": "wheelBR"}],
            "WheelPushStrength": 10}},
    ], children=[
        obj("Collider", [0, cl + h / 2, 0], layer="BigDynamic",
            comps=[{"type": "BoxCollider", "fields": {"size": [w, h, l]}}]),
        obj("Body", [0, cl + h / 2, 0], scale=[w, h, l], comps=[box(CHARRED)]),
        obj("Cabin", [0, cl + h + ch / 2, cz], scale=[cw, ch, cl_len], comps=[box([0.05, 0.05, 0.05, 1])]),
    ] + wheels + burning)


def seated_model(name, color):
    """A seated person of boxes on the rig's bone names (metarig/hips/spine/chest/head)."""
    skin = [0.85, 0.68, 0.55, 1]
    legs = [0.2, 0.22, 0.3, 1]
    return obj(name, layer="Character", children=[
        obj("metarig", children=[
            obj("hips", children=[
                obj("hips_geo", [0, 0, 0.15], scale=[0.36, 0.18, 0.5], comps=[box(legs)]),
                obj("shins_geo", [0, -0.25, 0.42], scale=[0.34, 0.5, 0.14], comps=[box(legs)]),
                obj("spine", [0, 0.1, 0], children=[
                    obj("spine_geo", [0, 0.15, 0], scale=[0.38, 0.3, 0.22], comps=[box(color)]),
                    obj("chest", [0, 0.3, 0], children=[
                        obj("chest_geo", [0, 0.12, 0], scale=[0.42, 0.26, 0.24], comps=[box(color)]),
                        obj("arms_geo", [0, 0.1, 0.2], scale=[0.5, 0.1, 0.35], comps=[box(color)]),
                        obj("head", [0, 0.3, 0], children=[
                            obj("head_geo", [0, 0.1, 0], scale=[0.22, 0.24, 0.22], comps=[box(skin)])]),
                    ]),
                ]),
            ]),
        ]),
    ])


def dummy_driver(kind, npc):
    return obj("DummyDriver" + kind, comps=[{"type": "DummyDriver", "fields": {
        "DriverModel": "DriverModel" + kind, "DriverNPC": npc, "DriverVehStatusPrefab": "DriverSeatStatus",
        "forceGetOutAnimationLength": 3.0, "getOutAnimationLength": 2.8}}])


def seat_status():
    # A trigger only shots find: it meets nothing (every layer left out).
    return obj("DriverSeatStatus", layer="Character", comps=[
        {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": True, "excludeLayers": 4294967295}},
        {"type": "Game.Enemy.DriverStatus"}])


def part(name, c):
    w, l, h, cl = c["width"], c["length"], c["height"], c["clearance"]
    door_len = 1.1
    hinge_z = 0.9 if name == "MiniCar" else 1.9
    doors = obj("Doors", oid="rig", comps=[{"type": "Animator", "fields": {"Controller": "CarDoors"}}], children=[
        obj("LeftDoor", [-w / 2 - 0.03, cl + h / 2, hinge_z], children=[
            obj("Panel", [0, 0, -door_len / 2], scale=[0.06, h * 0.9, door_len], comps=[box([1, 1, 1, 1])],
                oid="leftPanel")]),
        obj("RightDoor", [w / 2 + 0.03, cl + h / 2, hinge_z], children=[
            obj("Panel", [0, 0, -door_len / 2], scale=[0.06, h * 0.9, door_len], comps=[box([1, 1, 1, 1])],
                oid="rightPanel")]),
    ])
    lights = [obj("Taillight%s" % s, [x * (w / 2 - 0.2), cl + h * 0.7, -l / 2 - 0.02], scale=[0.3, 0.15, 0.04],
                  comps=[box(RED_LIGHT)], oid="tail%s" % s, active=False) for s, x in (("L", -1), ("R", 1))]
    seat = obj("Seat", [-0.35, cl + 0.25, 0.1], oid="skeleton", children=[
        obj("metarig", children=[obj("hips", [0, 0.1, 0])])])
    # Slumped over the wheel: the spine and head bent forward and aside.
    dead = obj("SeatDead", [-0.35, cl + 0.25, 0.1], oid="skeletonDead", children=[
        obj("metarig", children=[obj("hips", [0, 0.1, 0], children=[
            obj("spine", [0, 0.1, 0], rot=[35, 0, 12], children=[
                obj("chest", [0, 0.3, 0], rot=[15, 0, 0], children=[
                    obj("head", [0, 0.3, 0], rot=[30, 0, 25])])])])])])
    fields = {
        "Name": c["model"],
        "Skeleton": {"ref": "skeleton"},
        "SkeletonDead": {"ref": "skeletonDead"},
        "DriverStatusPosition": DRIVER_STATUS_POSITION,
        "MaxLength": l, "MaxHeight": cl + h + c["cabin"][1], "MaxWidth": w,
        "CarAnimator": {"ref": "rig"},
        "GetOutAnimationTime": 1.2,
        "PitchOffset": c["pitch"],
        "Taillights": [{"ref": "tailL"}, {"ref": "tailR"}],
        "GearShiftSound": "CarGearShift",
        "EngineSounds": c["engine"],
        "BrakeSound": "CarBrake",
        "m_Renderers": [{"ref": "partBody"}, {"ref": "leftPanel"}, {"ref": "rightPanel"}],
    }
    return obj(name + "Part", comps=[{"type": "CarSpecific", "fields": fields}],
               children=shell(c, ["partBody"]) + [doors, seat, dead] + lights)


def controller():
    return obj("CarController", comps=[
        {"type": "CarController", "fields": {
            "CameraModeType": "ThirdPersonVehicle", "ConfigName": "Default", "VehicleType": "Car",
            "EngineAudioSource": {"ref": "engineSound"}, "BrakeAudioSource": {"ref": "brakeSound"},
            "ScratchParticles": "SparksHitEffect"}}],
        children=[
            obj("EngineSound", oid="engineSound", comps=[{"type": "AudioSource", "fields": {
                "loop": True, "playOnAwake": False, "spatialBlend": 1, "volume": 0.5,
                "minDistance": 3, "maxDistance": 60}}]),
            obj("BrakeSound", oid="brakeSound", comps=[{"type": "AudioSource", "fields": {
                "loop": True, "playOnAwake": False, "spatialBlend": 1, "volume": 0.4,
                "minDistance": 3, "maxDistance": 40}}]),
        ])


def door_clip(bone, angle):
    return {"length": 1.2, "loop": False, "bones": {bone: {
        "times": [0.0, 0.35, 0.85, 1.2],
        "rotations": [[0, 0, 0], [0, angle, 0], [0, angle, 0], [0, 0, 0]]}}}


def door_controller():
    closed_to = [{"to": "LeftDoor", "conditions": [{"parameter": "LeftOpen", "mode": "If"}], "duration": 0.05},
                 {"to": "RightDoor", "conditions": [{"parameter": "RightOpen", "mode": "If"}], "duration": 0.05}]
    back = [{"to": "Closed", "exitTime": 1.0, "duration": 0.05}]
    return {
        "parameters": [{"name": "EnterInCar", "type": "Bool"}, {"name": "LeftOpen", "type": "Trigger"},
                       {"name": "RightOpen", "type": "Trigger"}],
        "layers": [{"name": "Base", "default": "Closed", "states": [
            {"name": "Closed", "clip": "CarDoorsClosed", "transitions": closed_to},
            {"name": "LeftDoor", "clip": "CarDoorLeft", "transitions": back},
            {"name": "RightDoor", "clip": "CarDoorRight", "transitions": back}]}],
    }


def traffic_driver():
    return obj("TrafficDriver", layer="CollisionSensor", comps=[
        {"type": "Game.Traffic.TrafficDriver"},
        # Grown with the speed (1.2 m per m/s, at least 2 m) by the driver.
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.6, 1.0, 2.0]}}])


# Layer numbers of the engine's table.
LAYERS = {"Default": 0, "Terrain": 8, "Character": 9, "SimpleStaticObject": 10, "SmallDynamic": 11,
          "ComplexStaticObject": 12, "BigDynamic": 13, "CollisionSensor": 14, "TrafficPseudoObstacles": 15}


def mask(*names):
    return sum(1 << LAYERS[n] for n in names)


def autopilot():
    """Sized and placed by the autopilot from the car's model part; the boxes reach ahead."""
    sensors = ["Front", "Right", "Left", "RightBlocking", "LeftBlocking"]
    triggers = [obj("Sensor" + s, layer="CollisionSensor", comps=[
        # A chase runs through red lights: the stop boxes are no obstacle to it.
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.5, 1.0, 1.0],
                                           "excludeLayers": mask("TrafficPseudoObstacles")}},
        {"type": "CollisionTrigger", "fields": {"SensorType": s}}]) for s in sensors]
    return obj("Autopilot", comps=[
        {"type": "Game.Traffic.Autopilot", "fields": {
            "Triggers": {"ref": "triggers"}, "NavMeshAgent": {"ref": "agent"},
            # Walls, props fixed in place and other cars keep the left door shut.
            "DropPassengersBlockingLayer": mask("Default", "SimpleStaticObject", "ComplexStaticObject",
                                                "BigDynamic"),
            "MaxDistanceToDrop": 20.0}}],
        children=[
            # Only steers: the car's body moves it, the agent follows.
            obj("Agent", active=False, comps=[{"type": "NavMeshAgent", "fields": {
                "speed": 12.0, "acceleration": 30.0, "radius": 1.0, "height": 1.6,
                "updatePosition": False, "updateRotation": False, "autoBraking": False,
                # Sidewalks (area 4) cost ten times the road: paths keep to the streets.
                "areaCosts": [1.0, 1.0, 1.0, 1.0, 10.0]}}], oid="agent"),
            obj("Triggers", oid="triggers", children=triggers),
        ])


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("resources/Templates/CarController.json", controller())
    write("resources/Templates/TrafficDriver.json", traffic_driver())
    write("resources/Templates/Autopilot.json", autopilot())
    for name, c in CARS.items():
        write("resources/Templates/%s.json" % name, car(name, c))
        write("resources/Templates/%sPart.json" % name, part(name, c))
        write("resources/Templates/%sWreck.json" % name, wreck(name, c))
    for name, data in smokes().items():
        write("resources/Templates/%s.json" % name, data)
    write("resources/Templates/DriverModelCivilian.json", seated_model("DriverModelCivilian", [0.54, 0.6, 0.36, 1]))
    write("resources/Templates/DriverModelPolice.json", seated_model("DriverModelPolice", [0.13, 0.19, 0.35, 1]))
    write("resources/Templates/DummyDriverCivilian.json", dummy_driver("Civilian", "NpcCivilian"))
    write("resources/Templates/DummyDriverPolice.json", dummy_driver("Police", "NpcPolice"))
    write("resources/Templates/DriverSeatStatus.json", seat_status())
    write("resources/Animations/CarDoors.json", door_controller())
    write("resources/Animations/Clips/CarDoorLeft.json", door_clip("LeftDoor", -65))
    write("resources/Animations/Clips/CarDoorRight.json", door_clip("RightDoor", 65))
    write("resources/Animations/Clips/CarDoorsClosed.json",
          {"length": 1.0, "loop": True, "bones": {"LeftDoor": {"times": [0.0], "rotations": [[0, 0, 0]]},
                                                  "RightDoor": {"times": [0.0], "rotations": [[0, 0, 0]]}}})


if __name__ == "__main__":
    main()
