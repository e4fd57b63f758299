#!/usr/bin/env python3
# Looks through Tests/ for tests that reach game behaviour by calling by hand what, in play, an
# event source calls: a contact or hit handler (the physics and the hit tests call those), an
# input handler (the devices), a delegate or engine callback fired from the test, a handler the
# game only binds to a delegate, or a setting applied with Apply... after the object exists.
# One line per test file and called name:
#   Tests/...:line  KIND  name x calls  | game: who calls it in the game | drives: real sources
# KIND    CONTACT, INPUT, FIRED (a game delegate or engine callback fired by the test), BOUND (a
#         handler the game never calls, only binds or overrides for a dispatcher), SETTING
#         (Apply.../Set...Mode after creation).
# game:   the game functions that call the name directly, or "bound" / "dispatched" when the game
#         only binds it or calls it through a base class, or "never" when nothing calls it.
# drives: the real sources the same test file also steps (physics steps, scene frames, input
#         injected through the stand-ins); none means every test of the file reaches the
#         behaviour by the hand call alone.
# A line is a place to read: check whether the game's own source could make that call, with
# those arguments, at that time, and whether some test also reaches it that way.
#   scripts/scan-hand-calls.py [KIND...]      (default: all)

import os
import re
import sys

import scan_common as sc

CONTACT = re.compile(r"^(HandleContact|On\w*Collision\w*|onContactNotify|onTrigger|On\w*Hit\w*|OnHitBy|OnKill\w*|ApplyDamage|ApplyExplosionDamage|OnExplosion\w*|OnBulletHit|OnContact\w*|OnTouch\w*|OnLanded|OnCrash\w*|OnWaterHit|OnGroundHit)$")
INPUT = re.compile(r"^(On\w*(Input|Button|Stick|Axis|Pad|Key|Mouse|Signal|Trigger|Joystick|Analog|Device)\w*|Handle\w*(Button|Key|Input|Mouse|Pad)\w*|OnMenu\w*|OnPauseMenu\w*)$")
SETTING = re.compile(r"^(Apply\w*|Set\w*(Settings|Setting|Mode|Options?|Config))$")
HANDLER = re.compile(r"^(On[A-Z]\w*|Handle[A-Z]\w*|on[A-Z]\w*|\w*Callback|MessageFunction|Notify\w*)$")
FIRE_OPS = ("Fire", "Call", "TriggerCallbacks")

DRIVERS = [
    ("physics steps", re.compile(r"\b(Step\w*|simulate|fetchResults|OnRunPhysics|RunPhysics|StepWorld|Simulate\w*)\s*\(")),
    ("scene frames", re.compile(r"\b(RunFrame\w*|RunFrames|OnIdle|Run|UpdateScene|RunUntil\w*|StepFrames?|ProgramRun)\s*\(")),
    ("input through the stand-ins", re.compile(r"\b(Press\w*|Release\w*Key|Inject\w*|SetPad\w*|InputTestAccess|SetMouse\w*|SetKey\w*)\b")),
    ("a recorded run", re.compile(r"\bProgramRun\b|\bRunProgram\w*\b|SampleMission|QuickPlay\.log")),
]

DELEGATE_DECL = re.compile(r"\b(CFunctorSingle|CFunctorArray|TFunctorSingleOneArg\s*<[^;{}]*?>|TFunctorArrayOneArg\s*<[^;{}]*?>|VisCallback_cl)\s+(\w+)\s*(?:\{[^;]*\})?\s*;")


def game_index():
    sc.progress("reading the game ...")
    game = sc.sources(sc.GAME_ROOTS)
    defined = {}
    calls = {}
    binds = {}
    delegates = set()
    for s in game:
        for f in sc.functions(s):
            defined.setdefault(f.name, set()).add(f.qualified)
            for m in re.finditer(r"(?:\.|->|::|\b)(\w+)\s*\(", f.body):
                before = f.body[max(0, m.start() - 1):m.start() + 1]
                calls.setdefault(m.group(1), set()).add(f.qualified)
            for m in re.finditer(r"&\s*(?:\w+::)+(\w+)", f.body):
                binds.setdefault(m.group(1), set()).add(f.qualified)
        for m in DELEGATE_DECL.finditer(s.code):
            delegates.add(m.group(2))
    # getters that hand out a delegate
    getters = set()
    for s in game:
        for m in re.finditer(r"(\w+)\s*\(\s*\)\s*(?:const\s*)?\{\s*return\s+(\w+)\s*;\s*\}", s.code):
            if m.group(2) in delegates:
                getters.add(m.group(1))
    return defined, calls, binds, delegates, getters


def main(argv):
    kinds_wanted = {a.upper() for a in argv[1:]}
    known = {"CONTACT", "INPUT", "FIRED", "BOUND", "SETTING"}
    if kinds_wanted - known:
        print("usage: scripts/scan-hand-calls.py [%s]" % " ".join(sorted(known)), file=sys.stderr)
        return 2
    defined, calls, binds, delegates, getters = game_index()
    sc.progress("reading the tests ...")
    groups = {}
    for s in sc.sources(sc.TEST_ROOTS):
        local_delegates = {m.group(2) for m in DELEGATE_DECL.finditer(s.code)}
        drives = [label for label, pat in DRIVERS if pat.search(s.code)]
        for m in re.finditer(r"(\b\w+(?:\s*\(\s*\))?|\])\s*(\.|->)\s*(\w+)\s*\(", s.code):
            receiver, name = m.group(1), m.group(3)
            kind = None
            if name in FIRE_OPS:
                recv = re.sub(r"\s*\(\s*\)$", "", receiver)
                if recv in local_delegates or not (recv in delegates or recv in getters):
                    continue
                kind = "FIRED"
                name = "%s.%s" % (recv, name)
            elif name not in defined:
                continue
            elif CONTACT.match(name):
                kind = "CONTACT"
            elif INPUT.match(name):
                kind = "INPUT"
            elif SETTING.match(name):
                kind = "SETTING"
            elif HANDLER.match(name):
                direct = calls.get(name, set()) - defined.get(name, set())
                if direct:
                    continue  # the game calls it itself: an ordinary call
                kind = "BOUND"
            else:
                continue
            if kinds_wanted and kind not in kinds_wanted:
                continue
            key = (s.rel, kind, name)
            if key not in groups:
                groups[key] = [s.line_of(m.start(3)), 0, drives]
            groups[key][1] += 1
    rows = {}
    for (path, kind, name), (line, count, drives) in sorted(groups.items()):
        base = name.split(".")[0] if kind == "FIRED" else name
        if kind == "FIRED":
            game = "the game's publisher fires it"
        else:
            direct = sorted(calls.get(base, set()) - defined.get(base, set()))
            if direct:
                game = "called by " + ", ".join(direct[:3]) + (" ..." if len(direct) > 3 else "")
            elif base in binds:
                game = "bound by " + ", ".join(sorted(binds[base])[:2])
            elif any(base in calls.get(n, ()) for n in ()):
                game = "dispatched"
            else:
                game = "never called by name (dispatched through a base class, or not at all)"
        rows.setdefault(kind, []).append("%s:%d  %s  %s x%d  | game: %s  | drives: %s" % (
            path, line, kind, name, count, game, ", ".join(drives) or "none"))
    explain = {
        "CONTACT": "contact, hit and damage handlers called by the test (in play: the physics, the hit tests)",
        "INPUT": "input handlers called by the test (in play: the devices through the input adapter)",
        "FIRED": "a game delegate or engine callback fired by the test (in play: its publisher)",
        "BOUND": "handlers the game never calls by name: it binds them, or a base class dispatches",
        "SETTING": "settings applied by the test (check: at the time the game applies them?)",
    }
    for kind in ("CONTACT", "INPUT", "FIRED", "BOUND", "SETTING"):
        if kind in rows or not kinds_wanted or kind in kinds_wanted:
            sc.print_section(kind, explain[kind], rows.get(kind, []))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
