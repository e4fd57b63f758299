#!/usr/bin/env python3
# Looks through Game/, OrvexEngine/ and Platform/ for behaviour that exists in name only, and
# prints each candidate as "file:line  Class::Function  what was seen", one section per sign:
#   BODIES      a function whose whole body only counts, logs, stores a field that the game
#               never reads, returns a constant, or is empty (constructors, destructors and the
#               defaults of virtual functions that some class overrides are left out);
#   FIELDS      a field the game reads that only the tests ever set (the game leaves it at its
#               default);
#   EVENTS      a delegate or engine callback that the game never fires, or that nothing in the
#               game binds; a handler (On..., Handle...) that no game code calls or binds;
#   INTERFACES  an abstract class that only the tests implement, or that nothing implements.
# A hit is a place to read, not a verdict: check it against what the game is meant to do there.
# Names are matched as words across the whole code (no compiler), so a member that shares its
# name with another class's member may hide; a count or flag that is read by the run log or a
# getter is reported with that reader named.
#   scripts/scan-name-only.py [SECTION...]     (default: all four)

import re
import sys

import scan_common as sc

COUNT_STMT = re.compile(r"^(?:(?:\+\+|--)\s*(?:this->)?([\w.\->\[\]]+)|(?:this->)?([\w.\->\[\]]+)\s*(?:\+\+|--)|(?:this->)?([\w.\->\[\]]+)\s*[+-]=\s*\d+[uUlL]*)$")
LOG_STMT = re.compile(r"^(?:\(void\)\s*)?(?:::)?(OrvexRunLog|OrvexReport\w*|ORVEX_REPORT\w*|CollisionalReportNotImplemented|REPORT_XML_BAD_INPUT|printf|fprintf|puts)\s*\(")
STORE_STMT = re.compile(r"^(?:this->)?(m_\w+|s_\w+)(?:\s*\[[^\]]*\])?\s*=\s*([^=].*)$")
CONST_RETURN = re.compile(r"^return(?:\s+(?:\(\s*)?(true|false|nullptr|NULL|-?[\d.]+[fFuUlL]*|-?0x[0-9a-fA-F]+[uUlL]*|\"\"|''|\{\s*\}|[A-Z][A-Z0-9_]{2,}|\w+::[A-Z][A-Z0-9_]+|std::string\(\))\s*\)?)?$")
VOID_CAST = re.compile(r"^\(void\)\s*\w+$")


_STATEMENTS = {}


def statements(body):
    """The body's statements, or None when it holds blocks (if, loops, lambdas)."""
    if body not in _STATEMENTS:
        _STATEMENTS[body] = _split(body)
    return _STATEMENTS[body]


def _split(body):
    if len(body) > 600:
        return None
    if "{" in body.replace("{}", "").replace("{ }", ""):
        return None
    parts = []
    depth = 0
    cur = []
    for c in body:
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        if c == ";" and depth == 0:
            parts.append(" ".join("".join(cur).split()))
            cur = []
        else:
            cur.append(c)
    rest = " ".join("".join(cur).split())
    if rest:
        return None
    return [p for p in parts if p]


class Index:
    def __init__(self):
        sc.progress("reading the sources ...")
        self.game = sc.sources(sc.GAME_ROOTS)
        self.tests = sc.sources(sc.TEST_ROOTS)
        self.funcs = []
        self.body_spans = {}
        for s in self.game:
            fs = sc.functions(s)
            self.funcs.extend(fs)
            self.body_spans[s.rel] = [(f.body_start, f.body_end, f) for f in fs]
        self.test_funcs = []
        for s in self.tests:
            self.test_funcs.extend(sc.functions(s))
        sc.progress("indexing classes ...")
        self.bases = {}
        self.abstract = {}
        self.class_where = {}
        self.virtuals = {}  # class -> set of names declared virtual / override in it
        self.test_classes = {}
        for s in self.game:
            for name, bases, off, pure, body in sc.classes(s):
                self.bases.setdefault(name, set()).update(bases)
                self.class_where.setdefault(name, "%s:%d" % (s.rel, s.line_of(off)))
                if pure:
                    self.abstract[name] = pure
                decl = set(re.findall(r"\bvirtual\b[^;{}()]*?\b(\w+)\s*\(", body))
                decl |= set(re.findall(r"\b(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override|final)\b", body))
                self.virtuals.setdefault(name, set()).update(decl)
        for s in self.tests:
            for name, bases, off, pure, body in sc.classes(s):
                self.test_classes.setdefault(name, (bases, "%s:%d" % (s.rel, s.line_of(off))))
        self.derived = {}
        for c, bs in self.bases.items():
            for b in bs:
                self.derived.setdefault(b, set()).add(c)
        sc.progress("counting uses ...")
        # a word's uses: where it occurs inside a function body of the game's own code
        self.uses = {}
        self.use_where = {}
        for s in self.game:
            spans = self.body_spans[s.rel]
            for start, end, f in spans:
                for m in sc.WORD.finditer(s.code, start, end):
                    w = m.group(0)
                    self.uses[w] = self.uses.get(w, 0) + 1
                    self.use_where.setdefault(w, []).append((s, m.start(), f))
        self.test_uses = {}
        self.test_where = {}
        for s in self.tests:
            for m in sc.WORD.finditer(s.code):
                w = m.group(0)
                self.test_uses[w] = self.test_uses.get(w, 0) + 1
                self.test_where.setdefault(w, []).append((s, m.start()))
        self.game_where = {}
        for s in self.game:
            for m in sc.WORD.finditer(s.code):
                self.game_where.setdefault(m.group(0), []).append((s, m.start()))
        self.all_words = sc.Words(self.game)
        # fields the data tools fill (a record written by the game-data builder is set in play)
        self.tool_writes = set()
        for s in sc.sources(("Tools",)):
            for m in re.finditer(r"\b(m_\w+)\b(?=\s*(?:\[[^\]]*\]\s*)*(?:=[^=]|\+=|[,)]|\.\w+\s*[=,)]))", s.code):
                self.tool_writes.add(m.group(1))

    def all_derived(self, cls):
        seen = set()
        todo = [cls]
        while todo:
            c = todo.pop()
            for d in self.derived.get(c, ()):
                if d not in seen:
                    seen.add(d)
                    todo.append(d)
        return seen

    def all_bases(self, cls):
        seen = set()
        todo = [cls]
        while todo:
            c = todo.pop()
            for b in self.bases.get(c, ()):
                if b not in seen:
                    seen.add(b)
                    todo.append(b)
        return seen

    def is_virtual(self, f):
        if f.is_virtual or f.is_override:
            return True
        if f.cls and f.name in self.virtuals.get(f.cls, ()):
            return True
        return any(f.name in self.virtuals.get(b, ()) for b in self.all_bases(f.cls or ""))

    def is_override(self, f):
        if f.is_override:
            return True
        return bool(f.cls) and any(f.name in self.virtuals.get(b, ()) for b in self.all_bases(f.cls))

    def overridden_below(self, f):
        return sorted(d for d in self.all_derived(f.cls or "") if f.name in self.virtuals.get(d, ()))

    def callers(self, name, exclude=None):
        """Game functions whose bodies name the word (other than the function itself)."""
        out = []
        for s, off, f in self.use_where.get(name, ()):
            if f is exclude:
                continue
            out.append("%s:%d" % (s.rel, s.line_of(off)))
        return out


def field_reads(idx, field):
    """Places in the game's bodies that read the field (not only assign or count it)."""
    reads = []
    for s, off, f in idx.use_where.get(field, ()):
        after = s.code[off + len(field):off + len(field) + 4]
        before = s.code[max(0, off - 8):off]
        if re.match(r"\s*(=[^=]|\+\+|--|\+=|-=)", after) or re.search(r"(\+\+|--)\s*(this->)?$", before):
            continue
        reads.append((s, off, f))
    return reads


def getter_only_for_tests(idx, f):
    """A function whose body returns the field alone, and which no game code calls."""
    st = statements(f.body) or []
    return len(st) == 1 and st[0].startswith("return") and idx.uses.get(f.name, 0) == 0


def describe_readers(idx, field, own):
    reads = [r for r in field_reads(idx, field) if r[2] is not own]
    if not reads:
        return "never read by the game", True
    game_reads = [r for r in reads if not getter_only_for_tests(idx, r[2])]
    if not game_reads:
        return "read only by %s (a getter only tests call)" % ", ".join(sorted({r[2].qualified for r in reads})), True
    names = sorted({r[2].qualified for r in game_reads})
    return "read by %s" % ", ".join(names[:3] + (["..."] if len(names) > 3 else [])), False


def scan_bodies(idx):
    rows = []
    for f in idx.funcs:
        if f.cls and (f.name == f.cls or f.name == "~" + f.cls or f.name.startswith("~")):
            continue
        if f.name.startswith(("operator", "m_")):
            continue  # operators; "m_x{..}" initialisers read as bodies
        if f.src.rel.startswith("Platform/") and "TestAccess" in f.src.rel:
            continue
        st = statements(f.body)
        if st is None:
            continue
        virtual = idx.is_virtual(f)
        override = idx.is_override(f)
        below = idx.overridden_below(f) if virtual else []
        if virtual and not override and below:
            continue  # a default that derived classes replace
        tag = "override" if override else ("virtual, never overridden" if virtual else "")
        if not st:
            if f.name in ("Init", "DeInit") and not override and not virtual:
                pass
            rows.append(("EMPTY", f, tag))
            continue
        kinds = []
        notes = []
        for s in st:
            if COUNT_STMT.match(s):
                target = next(g for g in COUNT_STMT.match(s).groups() if g)
                field = re.findall(r"\w+", target)[-1] if target else ""
                if not re.match(r"^(m_|s_|g_)", field.split(".")[0]) and not target.startswith(("m_", "s_", "g_")):
                    kinds.append("other")
                    continue
                root = target.split(".")[0].split("->")[0]
                who, _ = describe_readers(idx, root, f)
                kinds.append("count")
                notes.append("counts %s (%s)" % (root, who))
            elif LOG_STMT.match(s):
                kinds.append("log")
                notes.append("logs")
            elif STORE_STMT.match(s):
                field = STORE_STMT.match(s).group(1)
                who, unread = describe_readers(idx, field, f)
                kinds.append("store-unread" if unread else "store")
                notes.append("stores %s (%s)" % (field, who))
            elif CONST_RETURN.match(s):
                kinds.append("const")
                notes.append("returns %s" % (s[6:].strip() or "nothing"))
            elif VOID_CAST.match(s):
                kinds.append("void")
            else:
                kinds.append("other")
        if "other" in kinds or "store" in kinds:
            continue
        real = [k for k in kinds if k != "void"]
        if not real:
            rows.append(("EMPTY", f, tag))
        elif set(real) == {"const"}:
            if override:
                continue  # a class answering for itself (type tags, fixed traits)
            rows.append(("CONSTANT", f, "; ".join(notes) + ("; " + tag if tag else "")))
        else:
            label = "+".join(sorted(set(k.upper() for k in real if k != "const")))
            rows.append((label, f, "; ".join(notes) + ("; " + tag if tag else "")))
    out = []
    order = {"COUNT": 0, "STORE-UNREAD": 1, "LOG": 2, "CONSTANT": 3, "EMPTY": 4}
    rows.sort(key=lambda r: (order.get(r[0].split("+")[0], 5), r[1].src.rel, r[1].line))
    for label, f, note in rows:
        callers = idx.callers(f.name, exclude=f)
        who = "called by the game (%d)" % len(callers) if callers else "no game caller"
        out.append("%s  %s  [%s] %s; %s" % (f.where, f.qualified, label, note, who))
    return out


WRITE_AFTER = re.compile(r"\s*(=[^=]|\+=|-=|\*=|/=|\|=|&=|\+\+|--|\.(push_back|emplace_back|insert|assign|resize|Append|Add|Set\w*|clear|reset)\s*\()")


def scan_fields(idx):
    """Fields declared in the game that game code reads, the tests set, and no game code sets
    apart from its declaration's default or a constructor's initialiser."""
    declared = {}
    decl_re = re.compile(r"\b(m_\w+)\s*(?:\[[^\]\n]*\]\s*)*(?:=[^;{}\n]*|\{[^;{}\n]*\})?\s*;")
    for s in idx.game:
        if not s.rel.endswith(".h"):
            continue
        spans = idx.body_spans[s.rel]
        for m in decl_re.finditer(s.code):
            if any(a <= m.start() < b for a, b, _ in spans):
                continue
            declared.setdefault(m.group(1), "%s:%d" % (s.rel, s.line_of(m.start(1))))
    # constructors that set a field from a value they are given ("m_x(pX)") set it for the game
    init_set = set()
    literal = re.compile(r"^\s*(?:[-+]?[\d.]+[fFuUlL]*|true|false|nullptr|NULL|\"\"|''|[A-Z][A-Z0-9_]*|\w+::[A-Z][A-Z0-9_]*|\{\s*\}|)\s*$")
    for f in idx.funcs:
        if f.name != f.cls or ")" not in f.head:
            continue
        tail = f.head[f.head.rfind(")"):]
        inits = f.head.split(")", 1)[1] if ":" in f.head.split(")", 1)[1] else ""
        for m in re.finditer(r"\b(m_\w+)\s*[({]([^(){}]*(?:\([^()]*\)[^(){}]*)*)[)}]", inits):
            if not literal.match(m.group(2)):
                init_set.add(m.group(1))
    rows = []
    for field, where in sorted(declared.items()):
        if field in init_set:
            continue
        reads = field_reads(idx, field)
        if not reads:
            continue
        game_writes = []
        for s, off, f in idx.use_where.get(field, ()):
            after = s.code[off + len(field):off + len(field) + 80]
            before = s.code[max(0, off - 40):off]
            if f.name == f.cls:  # a constructor's body sets the default
                continue
            if WRITE_AFTER.match(after) or re.search(r"(\+\+|--|(?<!&)&)\s*(this->|\w+(\.|->))?$", before) or re.search(r"(>>|std::swap\(|Read\w*\(|Load\w*\(|Parse\w*\(|Query\w*\(|Get\w*Attribute\w*\(|memcpy\()\s*[^;]*$", before):
                game_writes.append((s, off))
            elif re.match(r"\s*(\[[^\]]*\])+\s*(=[^=]|\+=|-=|\+\+|--)", after):
                game_writes.append((s, off))
            elif re.search(r"&\s*\w+\s*:\s*(\w+(\.|->))*$", before):
                # "for (T& x : m_x)" may change the elements
                game_writes.append((s, off))
            elif re.match(r"\s*(\.\w+|\[[^\]]*\])*\s*[,)]", after) and re.search(r"[,(]\s*(\w+(\.|->|\(\)\.))*$", before):
                # passed to a call: may be an out-parameter
                game_writes.append((s, off))
            elif re.match(r"\s*(\.|->)\s*(?!(?:Get|Is|Has|get|is|has|load|size|empty|c_str|begin|end|find|count|at|front|back|data|GetCount|GetSize)\b)\w+\s*\(", after):
                # a call on the field that may change it (store, Serialize, Set..., Add...)
                game_writes.append((s, off))
        if game_writes or field in idx.tool_writes:
            continue
        test_writes = []
        for s, off in idx.test_where.get(field, ()):
            after = s.code[off + len(field):off + len(field) + 30]
            if WRITE_AFTER.match(after) or re.match(r"\s*(\[[^\]]*\])+\s*=[^=]", after):
                test_writes.append("%s:%d" % (s.rel, s.line_of(off)))
        if not test_writes:
            continue
        readers = sorted({r[2].qualified for r in reads})
        rows.append("%s  %s  read by %s; set only by tests (%s%s)" % (
            where, field, ", ".join(readers[:3] + (["..."] if len(readers) > 3 else [])),
            ", ".join(test_writes[:2]), ", ..." if len(test_writes) > 2 else ""))
    return rows


DELEGATE_DECL = re.compile(r"\b(CFunctorSingle|CFunctorArray|TFunctorSingleOneArg\s*<[^;{}]*?>|TFunctorArrayOneArg\s*<[^;{}]*?>|VisCallback_cl)\s+(\w+)\s*(?:\{[^;]*\})?\s*;")


OP_AFTER = re.compile(r"\s*(?:\(\s*\))?\s*(?:(?:\.|->)\s*(Fire|Call|TriggerCallbacks|Add|Bind|Remove|RegisterCallback|DeregisterCallback)\s*\(|(\+=|-=))")


def scan_events(idx):
    rows = []
    delegates = {}
    for s in idx.game:
        for m in DELEGATE_DECL.finditer(s.code):
            if re.search(r"\btypedef\s*$|\busing\s+\w+\s*=\s*$", s.code[max(0, m.start() - 40):m.start()]):
                continue  # a type name, not a delegate
            delegates.setdefault(m.group(2), ("%s:%d" % (s.rel, s.line_of(m.start(2))), m.group(1).split("<")[0]))
    # getters that hand out a delegate: "return m_X;" with the delegate's type in the head
    getters = {}
    for f in idx.funcs:
        st = statements(f.body) or []
        if len(st) == 1:
            m = re.match(r"^return\s+(?:&\s*)?(?:this->)?(\w+)$", st[0])
            if m and m.group(1) in delegates:
                getters.setdefault(m.group(1), set()).add(f.name)
    for name, (where, kind) in sorted(delegates.items()):
        fires, binds, test_binds, test_fires = [], [], [], []
        names = [name] + sorted(getters.get(name, ()))
        for n in names:
            for s, off in idx.game_where.get(n, []) + idx.test_where.get(n, []):
                after = s.code[off + len(n):off + len(n) + 60]
                at = "%s:%d" % (s.rel, s.line_of(off))
                m = OP_AFTER.match(after)
                if not m:
                    continue
                op = m.group(1) or m.group(2)
                if op in ("Fire", "Call", "TriggerCallbacks"):
                    (test_fires if s.is_test else fires).append(at)
                elif op in ("Add", "Bind", "RegisterCallback", "+="):
                    (test_binds if s.is_test else binds).append(at)
        # a getter's result kept in a variable and bound or fired there counts for both
        for g in sorted(getters.get(name, ())):
            outside = [c for c in idx.callers(g) if c]
            if outside:
                binds.append("through %s" % g)
                if not fires:
                    fires.append("through %s" % g)
        problems = []
        if not fires:
            problems.append("never fired by the game" + (" (tests fire it: %s)" % test_fires[0] if test_fires else ""))
        if not binds:
            problems.append("nothing in the game binds it" + (" (tests bind it: %s)" % test_binds[0] if test_binds else ""))
        if problems:
            rows.append("%s  %s %s  %s" % (where, kind, name, "; ".join(problems)))
    # handlers: On.../Handle... members that no game body names (not called, not bound)
    seen = set()
    for f in idx.funcs:
        if not re.match(r"^(On[A-Z]|Handle[A-Z]|on[A-Z])", f.name) or f.qualified in seen:
            continue
        seen.add(f.qualified)
        if f.src.rel.startswith("Platform/") and "TestAccess" in f.src.rel:
            continue
        if idx.callers(f.name, exclude=f):
            continue
        bases = [b for b in idx.all_bases(f.cls or "") if f.name in idx.virtuals.get(b, ())]
        base_note = " (declared by %s)" % ", ".join(sorted(bases)) if bases else ""
        tests = idx.test_uses.get(f.name, 0)
        rows.append("%s  %s  handler that no game code calls or binds%s%s" % (
            f.where, f.qualified, base_note, "; tests call it (%d)" % tests if tests else ""))
    return rows


def scan_interfaces(idx):
    rows = []
    for cls, pure in sorted(idx.abstract.items()):
        game_impl = idx.all_derived(cls)
        if game_impl:
            continue
        test_impl = sorted(n for n, (bases, where) in idx.test_classes.items() if cls in bases)
        if test_impl:
            rows.append("%s  %s  implemented only by tests: %s" % (
                idx.class_where[cls], cls, ", ".join("%s (%s)" % (t, idx.test_classes[t][1]) for t in test_impl[:3])))
        else:
            used = idx.uses.get(cls, 0)
            rows.append("%s  %s  abstract (%s), implemented by nothing; named in game bodies %d times" % (
                idx.class_where[cls], cls, ", ".join(pure[:3]), used))
    return rows


SECTIONS = {
    "BODIES": (scan_bodies, """
        file:line  function  [what the whole body does] what it touches; who calls it.
        COUNT / LOG / STORE-UNREAD: the body only counts, logs or stores a field nothing reads.
        CONSTANT: the body only returns a constant (not an override: those answer for a class).
        EMPTY: nothing at all (an override with an empty body, or a function no class replaces)."""),
    "FIELDS": (scan_fields, """
        file:line  field  who reads it; the tests that set it. The game only ever has the
        default, so whatever the readers do with other values never happens in play."""),
    "EVENTS": (scan_events, """
        file:line  kind name  what is missing: a delegate or callback the game never fires
        or never binds, or an On.../Handle... function that no game body names."""),
    "INTERFACES": (scan_interfaces, """
        file:line  class  an abstract class that no game class implements."""),
}


def main(argv):
    wanted = [a.upper() for a in argv[1:]] or list(SECTIONS)
    unknown = [w for w in wanted if w not in SECTIONS]
    if unknown:
        print("usage: scripts/scan-name-only.py [%s]" % " ".join(SECTIONS), file=sys.stderr)
        return 2
    idx = Index()
    for name in wanted:
        scan, explain = SECTIONS[name]
        sc.progress("scanning %s ..." % name.lower())
        sc.print_section(name, explain, scan(idx))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
