#!/usr/bin/env python3
"""Which physics bodies, listeners and queries of the game can meet what they ask for.

Reads the table of colliding groups from Game/World/Physics/VNPhysXManager.cpp (and the
categories the manager lets bodies hear by overlap, PHYSX_MANAGER_HEARD_BY_OVERLAP, when it has
such a list), then walks the sources under Game/ and OrvexEngine/ for
  - every physics body made (new or make_unique of CPhysXInteractiveCollisionalObject or
    CPhysXBox), the static flag it is made with, and every category and mask word set on it
    (SetGroup/SetMask on the variable that keeps it, in its own file or in the files of the
    classes derived from the class that makes it),
  - every engine-layer collision object given a mask (heard only as a volume listener of the
    physics manager),
  - every ray query of the physics scene (PhysXRaycastClosest) and the groups it asks for,
  - every test of a contact's category in a collision handler (GetGroup() & X, iGroup & X),
and prints, for each body and each bit of its mask, the group of that bit and whether the body
can meet it: the table pairs the two groups, or the manager hears that category by overlap. A bit
that can never be met is a contact the body asks for and never gets; a handler test of a bit no
mask of its file holds is a branch no contact reaches; a static-only query of a group whose
bodies are not all made static finds nothing of them.

Constants are resolved from `constexpr` definitions (the file's own, the header of the same name,
the headers it includes, then any single definition of the name), from the constants a variable is
assigned in the file, and from the arguments the callers of the enclosing function pass for a
parameter (a category and a mask passed to the same function are paired call by call). What
cannot be resolved is printed with its line, to be checked by hand.

Usage: scripts/physics_pairs.py [--root DIR] [--only-gaps]
It reports and always exits with 0.
"""
import argparse
import os
import re
import sys

GROUP_NAMES = {
    1: "terrain", 2: "water", 3: "static meshes", 4: "ship bodies", 5: "second ship bodies",
    6: "planes and air vehicles", 7: "ground vehicles and carriages", 8: "buildings",
    9: "second building bodies", 10: "pass-by box", 11: "nose camera sphere",
    12: "falling parts and simulated vehicles", 14: "bombs", 15: "torpedoes", 16: "rockets",
    18: "explosions", 19: "explosions of the second kind", 22: "airports",
}
BODY_CLASSES = ("CPhysXInteractiveCollisionalObject", "CPhysXBox")
ENGINE_CLASSES = ("CObb3dObject", "CBulletCollisional")
CONST_RE = re.compile(
    r"constexpr\s+(?:const\s+)?(?:int|int32_t|uint32_t|unsigned|uint16_t|NxU32)\s+(\w+)\s*=\s*([^;]+);")
INCLUDE_RE = re.compile(r'#include\s+"([^"]+)"')


def group_of(category):
    """The collision group of a category word: its lowest set bit among bits 0 to 22."""
    if category == 0:
        return 0
    for bit in range(23):
        if category & (1 << bit):
            return bit
    return 23


def bits(value):
    return [1 << b for b in range(32) if value & (1 << b)]


def describe_group(g):
    return "group %d (%s)" % (g, GROUP_NAMES.get(g, "none named"))


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def split_args(text, open_pos):
    """The top-level arguments of the call whose '(' is at open_pos."""
    depth, args, current = 0, [], ""
    for i in range(open_pos, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
            if depth > 1:
                current += c
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(current.strip())
                return args
            current += c
        elif c == "," and depth == 1:
            args.append(current.strip())
            current = ""
        else:
            current += c
    return args


class Sources:
    def __init__(self, root):
        self.root = root
        self.files = []
        for top in ("Game", "OrvexEngine"):
            for dirpath, _, names in os.walk(os.path.join(root, top)):
                self.files += [os.path.join(dirpath, n) for n in names if n.endswith((".cpp", ".h"))]
        self.files.sort()
        self.text = {p: strip_comments(read(p)) for p in self.files}
        self.consts = {p: {m.group(1): m.group(2).strip() for m in CONST_RE.finditer(t)}
                       for p, t in self.text.items()}
        self.by_name = {}
        for p, consts in self.consts.items():
            for name, expr in consts.items():
                self.by_name.setdefault(name, []).append((p, expr))
        self.includes = {p: [os.path.join(root, i) for i in INCLUDE_RE.findall(read(p))] for p in self.files}
        # Base class of each class, from the headers.
        self.calls_cache = {}
        self.functions = {}
        self.base = {}
        self.file_of_class = {}
        for p, t in self.text.items():
            for m in re.finditer(r"\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+)", t):
                self.base[m.group(1)] = m.group(2)
            if p.endswith(".cpp"):
                for m in re.finditer(r"\b(C\w+)::\1\s*\(", t):
                    self.file_of_class.setdefault(m.group(1), p)

    def rel(self, path):
        return os.path.relpath(path, self.root)

    def lookup(self, path, name):
        for candidate in [path, os.path.splitext(path)[0] + ".h"] + self.includes.get(path, []):
            expr = self.consts.get(candidate, {}).get(name)
            if expr is not None:
                return expr, candidate
        defs = self.by_name.get(name, [])
        values = {self.evaluate(p, e) for p, e in defs}
        if len(values) == 1 and None not in values:
            return defs[0][1], defs[0][0]
        return None, None

    def evaluate(self, path, expr, depth=0):
        """The value of a constant expression in the file, or None."""
        if depth > 8:
            return None
        expr = re.sub(r"static_cast<\w+>\((.*)\)$", r"\1", expr.strip())
        expr = re.sub(r"\b\w+::", "", expr)

        def value_of(m):
            token = m.group(0)
            if re.fullmatch(r"0[xX][0-9a-fA-F]+[uU]?|\d+[uU]?", token):
                return token.rstrip("uU")
            sub, where = self.lookup(path, token)
            value = self.evaluate(where, sub, depth + 1) if sub is not None else None
            if value is None:
                raise KeyError(token)
            return str(value)

        try:
            py = re.sub(r"0[xX][0-9a-fA-F]+[uU]?|\b\d+[uU]?\b|\b[A-Za-z_]\w*\b", value_of, expr)
            if not re.fullmatch(r"[0-9a-fA-FxX\s|&()~+<-]*", py):
                return None
            return int(eval(py, {"__builtins__": {}})) & 0xFFFFFFFF
        except (KeyError, SyntaxError, TypeError, ValueError, NameError):
            return None

    def enclosing(self, path, pos):
        """The enclosing function's class, name and parameter names."""
        if path not in self.functions:
            self.functions[path] = list(re.finditer(
                r"(\w+)::(~?\w+)\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)\s*(?:const\s*)?(?::[^{;]*)?\{", self.text[path]))
        best = None
        for m in self.functions[path]:
            if m.end() > pos:
                break
            best = m
        if not best:
            return None, None, []
        params = []
        for p in best.group(3).split(","):
            names = re.findall(r"(\w+)\s*(?:=[^,]*)?$", p.strip())
            params.append(names[0] if names else "")
        return best.group(1), best.group(2), params

    def call_sites(self, function):
        """Every call of the function (a constructor also as a base of an initializer list)."""
        if function not in self.calls_cache:
            self.calls_cache[function] = list(self.find_calls(function))
        return self.calls_cache[function]

    def find_calls(self, function):
        for p in self.files:
            if not p.endswith(".cpp"):
                continue
            t = self.text[p]
            for m in re.finditer(r"(?<![\w:~])%s\s*\(" % re.escape(function), t):
                # Not the definition itself.
                if re.search(r"::\s*$", t[max(0, m.start() - 3):m.start()]):
                    continue
                yield p, m.start(), split_args(t, m.end() - 1)

    def values(self, path, expr, pos, depth=0):
        """Values an argument takes, or None."""
        value = self.evaluate(path, expr)
        if value is not None:
            return [value]
        core = re.sub(r"static_cast<\w+>\((.*)\)$", r"\1", expr.strip())
        m = re.fullmatch(r".*\?\s*(\w+)\s*:\s*(\w+)", core)
        if m:
            out = [self.evaluate(path, m.group(1)), self.evaluate(path, m.group(2))]
            return [v for v in out if v is not None] or None
        table = re.fullmatch(r"(\w+)\[\w+\]\.(\w+)", core)
        if table:
            return self.table_column(path, pos, table.group(1), table.group(2))
        if not re.fullmatch(r"[A-Za-z_]\w*", core):
            return None
        assigned = [self.evaluate(path, a.group(1))
                    for a in re.finditer(r"\b%s\s*=\s*([^;=][^;]*);" % re.escape(core), self.text[path])]
        assigned = [v for v in assigned if v is not None]
        if assigned:
            return sorted(set(assigned))
        if depth > 2:
            return None
        _, function, params = self.enclosing(path, pos)
        if not function or core not in params:
            return None
        index = params.index(core)
        found = []
        for p, at, args in self.call_sites(function):
            if len(args) == len(params):
                found += self.values(p, args[index], at, depth + 1) or []
        return sorted(set(found)) or None


def _table_rows(self, path, pos, array, wanted):
    """The rows of a local table (struct {...} array[...] = {{...}}), each the values of the wanted
    fields (None where a value is not a constant)."""
    text = self.text[path][:pos]
    m = None
    for m in re.finditer(r"struct\s*\{([^{}]*)\}\s*%s\s*\[[^\]]*\]\s*=\s*\{" % re.escape(array), text):
        pass
    if not m:
        return None
    fields = [re.findall(r"(\w+)\s*$", d.strip())[0] for d in m.group(1).split(";") if d.strip()]
    if any(f not in fields for f in wanted):
        return None
    out = []
    for row in split_args(self.text[path], m.end() - 1):
        cells = split_args(row, 0) if row.startswith("{") else []
        if len(cells) == len(fields):
            out.append(tuple(self.evaluate(path, cells[fields.index(f)]) for f in wanted))
    return out


def _table_column(self, path, pos, array, field):
    rows = self.table_rows(path, pos, array, [field]) or []
    return sorted({r[0] for r in rows if r[0] is not None}) or None


Sources.table_rows = _table_rows
Sources.table_column = _table_column


def read_table(sources):
    path = os.path.join(sources.root, "Game/World/Physics/VNPhysXManager.cpp")
    text = sources.text[path]
    start = text.index("PHYSX_MANAGER_GROUP_TABLE")
    rows = text[start:text.index("};", start)]
    pairs = set()
    for m in re.finditer(r"\{\s*(\d+)\s*,\s*\{([^}]*)\}\s*\}", rows):
        for other in re.findall(r"\d+", m.group(2)):
            pairs.add((int(m.group(1)), int(other)))
            pairs.add((int(other), int(m.group(1))))
    heard = {}
    m = re.search(r"PHYSX_MANAGER_HEARD_BY_OVERLAP\s*\[\]\s*=\s*\{(.*?)\};", text, re.S)
    if m:
        # Each row: the listening category, the categories it hears and whether the query runs
        # from the heard bodies.
        for row in re.finditer(r"\{\s*([^,{}]+)\s*,\s*([^,{}]+)\s*(?:,\s*\w+\s*)?\}", m.group(1)):
            a, b = sources.evaluate(path, row.group(1)), sources.evaluate(path, row.group(2))
            if a is not None and b is not None:
                heard.setdefault(a, set()).add(b)
    return pairs, heard


def can_meet(pairs, heard, category, bit):
    ga, gb = group_of(category), group_of(bit)
    if ga == 17 or gb == 17 or ga > 22 or gb > 22:
        return "met (the scene's default)"
    if (ga, gb) in pairs:
        return "met"
    if any(category & c and bit & b for c, bs in heard.items() for b in bs):
        return "heard by overlap"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--only-gaps", action="store_true", help="print only what can never meet")
    options = parser.parse_args()
    src = Sources(os.path.abspath(options.root))
    pairs, heard = read_table(src)
    out, gaps = [], []

    # Phase 1: bodies, engine-layer objects and the word calls, by file and variable.
    made = []  # (path, pos, var, class, static)
    calls = {}  # (path, var) -> [(what, pos, arg)]
    for path in src.files:
        if not path.endswith(".cpp"):
            continue
        t = src.text[path]
        for m in re.finditer(r"(?:(\w+)\s*=\s*new\s+|(\w+)\s*\(\s*(?:std::make_unique<|new\s+))(%s)\s*(?:>\s*)?\("
                             % "|".join(BODY_CLASSES + ENGINE_CLASSES), t):
            args = split_args(t, m.end() - 1)
            cls = m.group(3)
            if cls in ENGINE_CLASSES:
                static = "-"
            elif cls == "CPhysXBox" or len(args) > 3:
                static = args[3] if len(args) > 3 else "?"
            else:
                static = args[2] if len(args) > 2 else "?"
            made.append((path, m.start(), m.group(1) or m.group(2), cls, static))
        for m in re.finditer(r"(\w+)(?:\.get\(\))?\s*->\s*(SetGroup|SetMask)\s*\(", t):
            arg = split_args(t, m.end() - 1)[0]
            if re.fullmatch(r"p[A-Z]\w*", arg):
                continue  # an interactive object's group of objects (a pointer), not a word
            calls.setdefault((path, m.group(1)), []).append((m.group(2), m.start(), arg))

    def derived_files(path):
        """The files of the classes derived, at any depth, from the classes defined in the file."""
        own = {c for c, p in src.file_of_class.items() if p == path}
        found, changed = set(), True
        while changed:
            changed = False
            for cls, base in src.base.items():
                if (base in own or base in {c for c, p in src.file_of_class.items() if p in found}) \
                        and src.file_of_class.get(cls) and src.file_of_class[cls] not in found:
                    found.add(src.file_of_class[cls])
                    changed = True
        return sorted(found)

    def combos_of(path, var, restrict_calls_from=None):
        """(category, mask) pairs of the variable's word calls in the file, and what is unresolved."""
        entries = calls.get((path, var), [])
        resolved, unresolved, combos = [], [], set()
        t = src.text[path]
        # A category and a mask both passed to the enclosing function: paired call by call.
        group_args = [(pos, arg) for what, pos, arg in entries if what == "SetGroup"]
        mask_args = [(pos, arg) for what, pos, arg in entries if what == "SetMask"]
        for gpos, garg in group_args:
            for mpos, marg in mask_args:
                _, function, params = src.enclosing(path, gpos)
                if function and garg in params and marg in params and src.enclosing(path, mpos)[1] == function:
                    for p, at, args in src.call_sites(function):
                        if len(args) == len(params):
                            for g in src.values(p, args[params.index(garg)], at) or []:
                                for mk in src.values(p, args[params.index(marg)], at) or []:
                                    combos.add((g, mk))
                    entries = [e for e in entries if e[1] not in (gpos, mpos)]
        # A category and a mask taken from the same row of a table: paired row by row.
        for gpos, garg in group_args:
            for mpos, marg in mask_args:
                g, mk = re.fullmatch(r"(\w+)\[\w+\]\.(\w+)", garg), re.fullmatch(r"(\w+)\[\w+\]\.(\w+)", marg)
                if g and mk and g.group(1) == mk.group(1):
                    for row in src.table_rows(path, gpos, g.group(1), [g.group(2), mk.group(2)]) or []:
                        if None not in row:
                            combos.add(row)
                    entries = [e for e in entries if e[1] not in (gpos, mpos)]
        for what, pos, arg in entries:
            if restrict_calls_from and what == "SetGroup":
                # The category a base class's constructor sets from its parameter: only what this
                # derived file passes.
                _, function, params = src.enclosing(path, pos)
                values = []
                if function and arg in params:
                    for p, at, args in src.call_sites(function):
                        if p == restrict_calls_from and len(args) == len(params):
                            values += src.values(p, args[params.index(arg)], at) or []
                values = sorted(set(values)) or None
            else:
                values = src.values(path, arg, pos)
            if values is None:
                unresolved.append("%s(%s) at %s:%d" % (what, arg, src.rel(path), line_of(t, pos)))
            else:
                resolved.append((what, line_of(t, pos), values))
        categories = sorted({v for w, _, vs in resolved if w == "SetGroup" for v in vs} | {c for c, _ in combos})
        masks = sorted({v for w, _, vs in resolved if w == "SetMask" for v in vs} | {mk for _, mk in combos})
        for what, line, values in resolved:
            # A word set within three lines of the other word goes with it; one set alone goes
            # with every value of the other word.
            partners = [v for w, l, vs in resolved if w != what and abs(l - line) <= 3 for v in vs]
            others = partners or (masks if what == "SetGroup" else categories)
            for v in values:
                for o in others:
                    combos.add((v, o) if what == "SetGroup" else (o, v))
        return combos, categories, masks, unresolved

    masks_by_file = {}
    for path, pos, var, cls, static in made:
        t = src.text[path]
        head = "%s %s:%d %s %s" % ("body" if cls in BODY_CLASSES else "engine-layer object", src.rel(path),
                                   line_of(t, pos), var, cls)
        if cls in BODY_CLASSES:
            head += " static=%s" % static
        sets = [(path, None)] + [(d, path) for d in derived_files(path) if (d, var) in calls]
        for where, base in sets:
            combos, categories, masks, unresolved = combos_of(where, var, base) if base is None else combos_of(base, var, where)
            if base is not None:
                own = combos_of(where, var)
                masks = sorted(set(masks) | set(own[2]))
                combos = {(c, mk) for c in categories for mk in masks}
                unresolved += own[3]
            masks_by_file.setdefault(where, set()).update(masks)
            label = head if base is None else head + " as made by " + src.rel(where)
            out.append(label)
            out.append("  categories %s; masks %s" % (
                ", ".join("0x%X (%s)" % (c, describe_group(group_of(c))) for c in categories) or "none",
                ", ".join("0x%X" % mk for mk in masks) or "none"))
            out += ["  unresolved: %s (check by hand)" % u for u in unresolved]
            if cls in ENGINE_CLASSES:
                listened = re.search(r"AddVolumeListener\s*\(", t)
                if listened:
                    out.append("  a volume listener of the physics manager: heard by overlap, the table is not asked")
                elif any(masks):
                    out.append("  NEVER HEARD: no physics manager listens for it")
                    gaps.append("%s:%d %s: masks %s, never a volume listener" % (
                        src.rel(path), line_of(t, pos), var, ", ".join("0x%X" % mk for mk in masks if mk)))
                continue
            for category, mask in sorted(combos):
                if not category or not mask:
                    continue
                for b in bits(mask):
                    state = can_meet(pairs, heard, category, b)
                    out.append("    category 0x%X hears 0x%X, %s: %s" % (category, b, describe_group(group_of(b)),
                                                                        state or "NEVER MET"))
                    if not state:
                        gaps.append("%s:%d %s (category 0x%X, %s) mask 0x%X: bit 0x%X, %s, is kept apart" % (
                            src.rel(where), line_of(src.text[where], pos) if where == path else 0, var, category,
                            describe_group(group_of(category)), mask, b, describe_group(group_of(b))))

    # Phase 2: handler tests and queries.
    for path in src.files:
        if not path.endswith(".cpp"):
            continue
        t = src.text[path]
        file_masks = masks_by_file.get(path, set())
        for m in re.finditer(r"(?:GetGroup\(\)|\biGroup\b)\s*&\s*([A-Za-z_0-9x]+)", t):
            value = src.evaluate(path, m.group(1))
            if value is None or not file_masks:
                continue
            missing = [b for b in bits(value) if not any(b & mk for mk in file_masks)]
            if missing:
                gaps.append("%s:%d a handler tests 0x%X; no mask of the file holds %s" % (
                    src.rel(path), line_of(t, m.start()), value, ", ".join("0x%X" % b for b in missing)))
        for m in re.finditer(r"PhysXRaycastClosest\s*\(", t):
            args = split_args(t, m.end() - 1)
            if len(args) < 4:
                continue
            groups = src.evaluate(path, args[3])
            out.append("query %s:%d static only=%s groups=%s" % (
                src.rel(path), line_of(t, m.start()), args[2], "0x%X" % groups if groups is not None else args[3]))
            if groups is None or args[2] != "true":
                continue
            for b in bits(groups):
                g = b.bit_length() - 1
                dynamic = [(p, var, static) for p, pos, var, cls, static in made
                           if cls in BODY_CLASSES and static != "true" and any(
                               group_of(c) == g for c in combos_of(p, var)[1])]
                for p, var, static in dynamic:
                    gaps.append("%s:%d static query of %s; %s of %s is made with static=%s" % (
                        src.rel(path), line_of(t, m.start()), describe_group(g), var, src.rel(p), static))

    if not options.only_gaps:
        print("\n".join(out))
        print()
    print("Never met (%d):" % len(gaps))
    for gap in gaps:
        print("  " + gap)
    return 0


if __name__ == "__main__":
    sys.exit(main())
