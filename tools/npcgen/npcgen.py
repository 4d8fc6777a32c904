#!/usr/bin/env python3
"""Writes the NPC templates into resources/Templates/: the three kinds of
people in the city (civilian, gang member, police officer), a ragdoll for
each kind in its colours, the quiet brain they all stand with and the
pedestrian brain that walks the sidewalks once their routes exist.

Every kind is a pooled body on the humanoid rig: a capsule on the Character
layer, the NPC animator (root motion walks it), its status (faction, health,
ragdoll, wake-up), the body with its brains and its phrases. Deterministic.
Run from the repository root: python3 tools/npcgen/npcgen.py
"""
import json
import os

HERO_COLOR = "#3A6EA5"
OUT = "resources/Templates"

# name, faction, health, torso colour, smart action, weapons, phrases (type, clips, chance)
KINDS = [
    ("NpcCivilian", "Civilian", 60, "#8A9A5B", "Coward", [],
     [("Greeting", ["Greeting1", "Greeting2"], 0.6), ("Alarm", ["Alarm1"], 0.8),
      ("RunOut", ["RunOut1"], 0.8)]),
    ("NpcGang", "Gang", 90, "#A03030", "Agressive", [],
     [("Alarm", ["Alarm1"], 0.7), ("Attack", ["Attack1"], 0.5)]),
    ("NpcPolice", "Police", 120, "#22305A", "Neutral", [],
     [("Alarm", ["Alarm1"], 0.9), ("Attack", ["Attack1"], 0.6), ("RunOut", ["RunOut1"], 0.8)]),
]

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
    return data


def body(kind, faction, health, color, action, weapons, phrases):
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
                                {"ControllerType": "Pedestrian", "Controller": "PedestrianBrain"}],
                "QuietControllerType": "Simple",
                "RootModel": {"ref": "model"}}},
        ],
        "children": [
            {"id": "model", "template": "HumanRig", "name": "Model",
             "components": [{"type": "SpecificNPCLinks", "fields": {
                 "UsingWeapons": weapons, "SmartActionType": action, "SmartSprintTime": 3}}],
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


def main():
    for kind, faction, health, color, action, weapons, phrases in KINDS:
        write(kind, body(kind, faction, health, color, action, weapons, phrases))
        write(kind + "Ragdoll", ragdoll(kind, color))
    write("QuietBrain", quiet_brain())
    write("PedestrianBrain", pedestrian_brain())


if __name__ == "__main__":
    main()
