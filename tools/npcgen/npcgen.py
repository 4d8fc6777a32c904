#!/usr/bin/env python3
"""Writes the NPC templates into resources/Templates/: the three kinds of
people in the city (civilian, gang member with a bat, gang member with a
pistol, police officer), a ragdoll for each kind in its colours, the quiet
brain they all stand with, the pedestrian brain that walks the sidewalks once
their routes exist, the fighting brain they switch to when alarmed or hit, and
the weapon cases that brain takes for the armed kinds.

Every kind is a pooled body on the humanoid rig: a capsule on the Character
layer, the NPC animator (root motion walks it), its status (faction, health,
ragdoll, wake-up), the body with its brains and its phrases. Deterministic.
Run from the repository root: python3 tools/npcgen/npcgen.py
"""
import json
import os

HERO_COLOR = "#3A6EA5"
OUT = "resources/Templates"

# Weapon cases: name, weapon templates in the right hand (the first of a kind is taken first).
CASES = [
    ("GangMeleeCase", ["Bat", "Fists"]),
    ("PistolCase", ["Pistol", "Fists"]),
]

# The hero's weapons as NPCs hold them: slower and weaker, so that a few of them give the hero
# seconds, not a blink, to answer (fields of the weapon component on the instance).
NPC_WEAPON_FIELDS = {
    "Pistol": ("RangedWeapon", {"AttackDelay": 0.8, "Damage": 6}),
    "Bat": ("MeleeWeapon", {"Damage": 12}),
    "Fists": ("MeleeWeapon", {"Damage": 6}),
}

# name, faction, health, torso colour, smart action, weapon case, phrases (type, clips, chance)
GANG_PHRASES = [("Alarm", ["Alarm1"], 0.7), ("Attack", ["Attack1"], 0.5)]
KINDS = [
    ("NpcCivilian", "Civilian", 60, "#8A9A5B", "Coward", "",
     [("Greeting", ["Greeting1", "Greeting2"], 0.6), ("Alarm", ["Alarm1"], 0.8),
      ("RunOut", ["RunOut1"], 0.8)]),
    ("NpcGang", "Gang", 90, "#A03030", "Agressive", "GangMeleeCase", GANG_PHRASES),
    ("NpcGangGunner", "Gang", 90, "#B04818", "Agressive", "PistolCase", GANG_PHRASES),
    ("NpcPolice", "Police", 120, "#22305A", "Neutral", "PistolCase",
     [("Alarm", ["Alarm1"], 0.9), ("Attack", ["Attack1"], 0.6), ("RunOut", ["RunOut1"], 0.8)]),
]

# Layer numbers of the engine's table, for the triggers' masks.
LAYERS = {"Default": 0, "Ignore Raycast": 2, "Terrain": 8, "Character": 9, "SimpleStaticObject": 10,
          "SmallDynamic": 11, "ComplexStaticObject": 12, "BigDynamic": 13, "Ragdoll": 18,
          "Player": 19, "Vehicle": 20}


def mask(*names):
    return sum(1 << LAYERS[n] for n in names)


def all_but(*names):
    return 0xFFFFFFFF & ~mask(*names)


# What the fighting brain stands on and what blocks its line of fire.
GROUND = mask("Default", "Terrain", "SimpleStaticObject", "SmallDynamic", "ComplexStaticObject",
              "BigDynamic", "Vehicle")
SIGHT_RADIUS = 20

# The rig's skin boxes that take the kind's colour (paths below the model).
TORSO = ["metarig/hips/hips_geo", "metarig/hips/spine/spine_geo", "metarig/hips/spine/chest/chest_geo"]


def write(name, data):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def ragdoll(kind, color):
    with open(os.path.join(OUT, "HeroRagdoll.json")) as f:
        text = f.read()
    data = json.loads(text.replace(HERO_COLOR, color))
    data["name"] = kind + "Ragdoll"
    # The hero's clothes helper stays with the hero: NPCs wear no shop items.
    data["components"] = [c for c in data.get("components", []) if c.get("type") != "StuffHelper"]
    return data


def body(kind, faction, health, color, action, weapon_case, phrases):
    links = {"SmartActionType": action, "SmartSprintTime": 3}
    if weapon_case:
        links["UsingWeapons"] = weapon_case  # none: the kind fights bare-handed
    recolor = {path: {"components": [{"type": "MeshRenderer", "fields": {"color": color}}]}
               for path in TORSO}
    return {
        "name": kind,
        "layer": "Character",
        "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}},
            {"type": "Rigidbody", "fields": {"mass": 70, "drag": 0, "angularDrag": 0.05, "constraints": 112}},
            {"type": "AudioSource", "fields": {"spatialBlend": 1, "volume": 0.8, "minDistance": 2,
                                               "maxDistance": 25}},
            {"type": "Animator", "fields": {"Controller": "NPC", "ApplyRootMotion": True}},
            {"type": "HumanoidStatusNPC", "fields": {
                "Faction": faction,
                "Health": {"Name": "Health", "Max": health, "Current": health},
                "NpcShootVectorOffset": [0, 1.4, 0],
                "Ragdollable": True,
                "Ragdoll": kind + "Ragdoll",
                "RagdollDestroyTime": 10,
                "RagdollWakeUper": "RagdollWakeUper"}},
            {"type": "TalkingObject", "fields": {"Phrases": [
                {"Type": t, "Clips": clips, "ChanceToProc": chance} for t, clips, chance in phrases]}},
            {"type": "HumanoidNPC", "fields": {
                # Pedestrians walk once the sidewalk routes exist; until then all stand.
                "Controllers": [{"ControllerType": "Simple", "Controller": "QuietBrain"},
                                {"ControllerType": "Pedestrian", "Controller": "PedestrianBrain"},
                                {"ControllerType": "Smart", "Controller": "SmartBrain"}],
                "QuietControllerType": "Simple",
                "RootModel": {"ref": "model"}}},
        ],
        "children": [
            {"id": "model", "template": "HumanRig", "name": "Model",
             "components": [{"type": "SpecificNPCLinks", "fields": links}],
             "overrides": recolor},
        ],
    }


def quiet_brain():
    return {
        "name": "QuietBrain",
        "components": [{"type": "SimpleHumanoidController",
                        "fields": {"StoppingDistance": 0.5, "RotateSpeed": 4}}],
        # No obstacle sensor yet: the quiet NPCs stand until the sidewalk routes come.
    }


def pedestrian_brain():
    return {
        "name": "PedestrianBrain",
        "components": [{"type": "PedestrianHumanoidController",
                        "fields": {"StoppingDistance": 0.8, "RotateSpeed": 4}}],
    }


def npc_weapon(name):
    entry = {"template": name, "name": name}
    if name in NPC_WEAPON_FIELDS:
        kind, fields = NPC_WEAPON_FIELDS[name]
        entry["components"] = [{"type": kind, "fields": fields}]
    return entry


def weapon_case(name, weapons):
    # The weapon models hang under the right hand's placeholder, pointing ahead of the hanging hand.
    return {
        "name": name,
        "components": [{"type": "WeaponForSmartHumanoidNPC", "fields": {
            "RightHandWeaponPlaceholder": {"ref": "right"},
            "LeftHandWeaponPlaceholder": {"ref": "left"}}}],
        "children": [
            {"id": "right", "name": "RightHandPlaceholder",
             "children": [npc_weapon(w) for w in weapons]},
            {"id": "left", "name": "LeftHandPlaceholder"},
        ],
    }


def trigger(name, sensor, center, radius):
    return {"name": name, "layer": "Ignore Raycast", "position": center,
            "components": [
                {"type": "SphereCollider", "fields": {
                    "radius": radius, "isTrigger": True,
                    "excludeLayers": all_but("Default", "SimpleStaticObject", "SmallDynamic",
                                             "ComplexStaticObject", "BigDynamic", "Vehicle",
                                             "Character")}},
                {"type": "SmartHumanoidCollisionTrigger", "fields": {"SensorType": sensor}}]}


def smart_brain():
    """The fighting brain: its movement, weapons, a steering-only navigation agent, the sight
    sphere that reports people and cars, and the front, right and left obstacle triggers."""
    return {
        "id": "brain",
        "name": "SmartBrain",
        "components": [
            {"type": "SmartHumanoidController", "fields": {
                "WalkSpeed": 0.5, "RunSpeed": 1, "RangeAttackDistance": 15,
                "MeleeWeaponDistance": 2, "MeleeAttackDistance": 3.4}},
            {"type": "SmartHumanoidAnimationController", "fields": {"GroundLayerMask": GROUND}},
            {"type": "SmartHumanoidWeaponController"},
            {"type": "AudioSource", "fields": {"spatialBlend": 1, "volume": 0.9, "minDistance": 2,
                                               "maxDistance": 40}},
            {"type": "NavMeshAgent", "enabled": False, "fields": {
                "radius": 0.3, "height": 1.8, "speed": 4, "updatePosition": False,
                "updateRotation": False}},
        ],
        "children": [
            {"id": "sight", "name": "Sight", "layer": "Ignore Raycast", "position": [0, 1, 0],
             "components": [
                 {"type": "SphereCollider", "fields": {
                     "radius": SIGHT_RADIUS, "isTrigger": True,
                     "excludeLayers": all_but("Character", "Player", "BigDynamic", "Vehicle",
                                              "Ragdoll")}},
                 {"type": "NPCSensor", "fields": {"SmartNpcController": {"ref": "brain"}}}]},
            trigger("FrontObstacle", "Front", [0, 0.9, 0.7], 0.3),
            trigger("RightObstacle", "Right", [0.6, 0.9, 0.2], 0.25),
            trigger("LeftObstacle", "Left", [-0.6, 0.9, 0.2], 0.25),
        ],
    }


def main():
    for kind, faction, health, color, action, case, phrases in KINDS:
        write(kind, body(kind, faction, health, color, action, case, phrases))
        write(kind + "Ragdoll", ragdoll(kind, color))
    for name, weapons in CASES:
        write(name, weapon_case(name, weapons))
    write("QuietBrain", quiet_brain())
    write("PedestrianBrain", pedestrian_brain())
    write("SmartBrain", smart_brain())


if __name__ == "__main__":
    main()
