# Shared reading of the C++ sources for the scan-*.py scripts: comments and literals blanked
# (line numbers kept), function definitions with their bodies, classes with their bases, and
# word counts over the game's own code. Text only, no compiler: a name is matched as a word,
# so two classes' members of one name count together. Python 3 standard library only.

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME_ROOTS = ("Game", "OrvexEngine", "Platform")
TEST_ROOTS = ("Tests",)
SOURCE_EXTS = (".h", ".hpp", ".cpp", ".inl")

WORD = re.compile(r"[A-Za-z_]\w*")
CONTROL_WORDS = {"if", "for", "while", "switch", "catch", "do", "else", "try", "return", "sizeof",
                 "decltype", "alignof", "static_assert", "new", "delete", "throw", "case"}
SCOPE_WORDS = ("class", "struct", "union", "namespace", "enum")


def rel(path):
    return os.path.relpath(path, ROOT)


def source_files(roots):
    for top in roots:
        for base, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_EXTS):
                    yield os.path.join(base, name)


_LEXEME = re.compile(
    r"//[^\n]*"                                   # line comment
    r"|/\*.*?(?:\*/|\Z)"                          # block comment
    r"|(?<![\w])R\"([^(\s]*)\(.*?\)\1\""         # raw string
    r"|\"(?:[^\"\\\n]|\\.)*\"?"                     # string
    r"|(?<![\w])'(?:[^'\\\n]|\\.)*'?"                # character (not a digit separator)
    r"|^[ \t]*#(?:[^\n]*\\\n)*[^\n]*",               # preprocessor line with continuations
    re.S | re.M)


def _blank_lexeme(m):
    s = m.group(0)
    if s.startswith(("//", "/*", "#")) or s.lstrip(" \t").startswith("#"):
        return re.sub(r"[^\n]", " ", s)
    quote = '"' if s[0] in 'R"' else "'"
    inner = re.sub(r"[^\n]", " ", s[2:]) if len(s) > 2 else ""
    return quote + inner + (quote if len(s) > 1 else "")


def blank(text):
    """Comments and preprocessor lines become spaces, string and character literals keep their
    quotes with their insides blanked; newlines stay, so offsets and line numbers still match."""
    return _LEXEME.sub(_blank_lexeme, text)


class Source:
    _cache = {}

    def __init__(self, path):
        self.path = path
        self.rel = rel(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            self.text = f.read()
        self.code = blank(self.text)
        self.lines = self.text.split("\n")
        self._starts = [0]
        for m in re.finditer("\n", self.code):
            self._starts.append(m.end())
        self.is_test = self.rel.split(os.sep)[0] in TEST_ROOTS

    @classmethod
    def get(cls, path):
        if path not in cls._cache:
            cls._cache[path] = Source(path)
        return cls._cache[path]

    def line_of(self, offset):
        lo, hi = 0, len(self._starts)
        while lo + 1 < hi:
            mid = (lo + hi) // 2
            if self._starts[mid] <= offset:
                lo = mid
            else:
                hi = mid
        return lo + 1

    def source_line(self, number):
        return self.lines[number - 1].strip() if 0 < number <= len(self.lines) else ""


def sources(roots):
    return [Source.get(p) for p in source_files(roots)]


class Function:
    """One function definition with a body: name (last word before the parameters), its class
    when known (enclosing class for inline bodies, the qualifier for out-of-class ones), the
    head text, the body text (blanked) and where both sit."""

    def __init__(self, src, name, cls, head, body, head_start, body_start, body_end):
        self.src = src
        self.name = name
        self.cls = cls
        self.head = head
        self.body = body
        self.line = src.line_of(head_start + len(head) - len(head.lstrip()))
        self.body_start = body_start
        self.body_end = body_end
        self.is_virtual = bool(re.search(r"\bvirtual\b", head))
        self.is_override = bool(re.search(r"\)\s*(const\s*)?(noexcept\s*)?(override|final)\b", head))

    @property
    def where(self):
        return "%s:%d" % (self.src.rel, self.line)

    @property
    def qualified(self):
        return "%s::%s" % (self.cls, self.name) if self.cls else self.name


_PAIRS = {}


def _match_brace(code, open_at):
    pairs = _PAIRS.get(id(code))
    if pairs is None or pairs[0] is not code:
        table = {}
        stack = []
        for m in re.finditer(r"[{}]", code):
            if m.group(0) == "{":
                stack.append(m.start())
            elif stack:
                table[stack.pop()] = m.start()
        pairs = _PAIRS[id(code)] = (code, table)
    return pairs[1].get(open_at, len(code) - 1)


def _head_before(code, brace):
    """The text from the last ';', '{' or '}' (outside parentheses) up to the brace."""
    depth = 0
    i = brace - 1
    while i >= 0:
        c = code[i]
        if c == ")":
            depth += 1
        elif c == "(":
            depth -= 1
        elif depth == 0 and c in ";{}":
            break
        i -= 1
    head = code[i + 1:brace]
    # a label such as "public:" ends the previous part of a class
    m = list(re.finditer(r"\b(public|private|protected)\s*:(?!:)", head))
    start = i + 1
    if m:
        start += m[-1].end()
        head = head[m[-1].end():]
    return head, start


def _function_name(head):
    """(qualifier, name) of a function head, or None when the head is no function definition."""
    flat = " ".join(head.split())
    if not flat or "(" not in flat:
        return None
    words = WORD.findall(flat.split("(")[0])
    if not words:
        return None
    if words[0] in SCOPE_WORDS and "(" not in flat.split(words[0], 1)[0]:
        # "struct S : Base" and friends; "enum class" too
        if not re.search(r"\)\s*(const\s*)?(noexcept\s*)?(override\s*)?(final\s*)?$", flat.split(":")[0]):
            return None
    # find the first "(" at depth 0 that follows a name (skip template<...> and attributes)
    depth_angle = 0
    for m in re.finditer(r"[<>()]|operator\s*(\(\)|[^\s(]+)|[A-Za-z_~][\w:~]*", flat):
        tok = m.group(0)
        if tok.startswith("operator"):
            before = flat[:m.start()].rstrip()
            q = re.search(r"([\w:]*)::$", before)
            return (q.group(1) if q else None, tok.replace(" ", ""))
        if tok == "<":
            depth_angle += 1
        elif tok == ">":
            depth_angle = max(0, depth_angle - 1)
        elif tok == "(":
            if depth_angle:
                continue
            before = flat[:m.start()].rstrip()
            q = re.search(r"(~?[A-Za-z_][\w]*(?:\s*::\s*~?[A-Za-z_]\w*)*)$", before)
            if not q:
                return None
            full = re.sub(r"\s+", "", q.group(1))
            parts = full.split("::")
            name = parts[-1]
            if name in CONTROL_WORDS or name in SCOPE_WORDS:
                return None
            # "= [..](..)" lambdas and "x = f(..)" initialisers are no definitions
            if re.search(r"=\s*[^=]*$", before) and not re.search(r"operator\s*\S*=\s*$", before):
                return None
            qual = parts[-2] if len(parts) > 1 else None
            return (qual, name)
    return None


def functions(src):
    """Every function definition of a file, inline or not, with its body."""
    code = src.code
    result = []
    scopes = []  # (kind, name, end offset)
    i = 0
    n = len(code)
    while i < n:
        while scopes and i > scopes[-1][2]:
            scopes.pop()
        c = code[i]
        if c != "{":
            i += 1
            continue
        head, head_start = _head_before(code, i)
        end = _match_brace(code, i)
        stripped = " ".join(head.split())
        scope = re.match(r"^(?:template\s*<[^{]*>\s*)?(?:typedef\s+)?(class|struct|union|namespace|enum(?:\s+class)?)\b\s*([A-Za-z_]\w*)?", stripped)
        if scope and not re.search(r"\)\s*(const\s*)?(override|final|noexcept)?\s*$", stripped):
            kind = scope.group(1).split()[0]
            scopes.append((kind, scope.group(2) or "", end))
            i += 1
            continue
        if "(" in stripped and not stripped.endswith(("=", ",", "return", "(")) and not re.search(r"\bextern\s*$", stripped):
            named = _function_name(head)
            if named and not (scopes and scopes[-1][0] == "enum"):
                qual, name = named
                cls = qual
                if cls is None:
                    for kind, sname, _ in reversed(scopes):
                        if kind in ("class", "struct", "union"):
                            cls = sname
                            break
                result.append(Function(src, name, cls, head, code[i + 1:end], head_start, i + 1, end))
                i = end + 1
                continue
        # an initialiser list, an array, an unknown block: step inside
        scopes.append(("block", "", end))
        i += 1
    return result


CLASS_HEAD = re.compile(
    r"\b(class|struct)\s+(?:\w+_API\s+|alignas\([^)]*\)\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?(:\s*[^{;]*)?\{")


def classes(src):
    """(name, [base names], offset, pure-virtual names, body text) for each class defined."""
    found = []
    for m in CLASS_HEAD.finditer(src.code):
        name = m.group(2)
        bases = []
        if m.group(3):
            text = re.sub(r"<[^<>]*(<[^<>]*>[^<>]*)*>", "", m.group(3)[1:])
            for part in text.split(","):
                words = [w for w in WORD.findall(part) if w not in ("public", "private", "protected", "virtual")]
                if words:
                    bases.append(words[-1])
        start = m.end() - 1
        end = _match_brace(src.code, start)
        body = src.code[start + 1:end]
        # the class's own declarations: nested classes and inline bodies left out
        own = body
        while True:
            flat = re.sub(r"\{[^{}]*\}", ";", own)
            if flat == own:
                break
            own = flat
        pure = re.findall(r"(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?=\s*0\s*;", own)
        found.append((name, bases, m.start(), pure, body))
    return found


class Words:
    """Counts of every word over a set of sources, and where each occurs."""

    def __init__(self, srcs):
        self.count = {}
        self.files = {}
        for s in srcs:
            for m in WORD.finditer(s.code):
                w = m.group(0)
                self.count[w] = self.count.get(w, 0) + 1
                self.files.setdefault(w, set()).add(s.rel)

    def __getitem__(self, word):
        return self.count.get(word, 0)


def print_section(title, explain, rows):
    print("== %s (%d)" % (title, len(rows)))
    for line in explain.strip().split("\n"):
        print("   " + line.strip())
    for row in rows:
        print(row)
    print()


def progress(msg):
    print(msg, file=sys.stderr)
