# The text routines of the remittance layouts and the writer of golden cases,
# written from the layout rules, for the scripts that derive the expected
# files of each family (deriva_<family>.py). Nothing here comes from the
# library's code.
import json, os, sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- routines
def trim(s):
    b, e = 0, len(s)
    while b < e and ord(s[b]) <= 32: b += 1
    while e > b and ord(s[e-1]) <= 32: e -= 1
    return s[b:e]

def FC(s, kind, w):  # FormataCampo, cut on
    t = trim(s)
    n = len(t)
    if kind == 'A' and w > n: t = t + ' ' * (w - n)
    if kind == 'N' and w > n: t = '0' * (w - n) + t
    return t[:w]

def CE(s, w): return s + ' ' * (w - len(s)) if w > len(s) else s
def CZ(s, w): return '0' * (w - len(s)) + s if w > len(s) else s

def up(s):
    r = []
    for c in s:
        u = c.upper()
        try:
            ok = len(u) == 1 and len(u.encode('cp1252')) == 1
        except UnicodeEncodeError:
            ok = False
        r.append(u if ok else c)
    return ''.join(r)

FOLD = {}
def _f(chars, rep):
    for c in chars: FOLD[c] = rep
_f('"\'', ' '); _f('¡', 'I'); _f('¢', 'c'); _f('£¤', ' '); _f('¥', 'y'); _f('¦', 'a'); _f('§', 'o')
_f('©', ' '); _f('ª', 'a'); _f('¬', ' '); _f('°', 'o'); _f('±', ' '); _f('²', '2'); _f('³', '3')
_f('µ', 'u'); _f('¶', ' '); _f('º', 'o'); _f('¼½¾¿', ' '); _f('ÀÁÂÃÄÅÆ', 'A'); _f('Ç', 'C')
_f('ÈÉÊË', 'E'); _f('ÌÍÎÏ', 'I'); _f('Ð', 'D'); _f('Ñ', 'N'); _f('ÒÓÔÕÖØ', 'O'); _f('ÙÚÛ', 'U')
_f('Ý', 'Y'); _f('Þ', ' '); _f('ß', 'b'); _f('àáâãäåæ', 'a'); _f('ç', 'c'); _f('èéêë', 'e')
_f('ìíîï', 'i'); _f('ñ', 'n'); _f('òóôõöø', 'o'); _f('÷', ' '); _f('ùúû', 'u'); _f('ýÿ', 'y')
_f('þ', ' '); _f('Œ', 'R'); _f('œ', 'S'); _f('Š', 'S'); _f('Ÿ', 'Y'); _f('Ž', 'Z'); _f('ž', 'z')
_f('ƒ', 'f'); _f('”†‡', ' ')
def fold(s): return ''.join(FOLD.get(c, c) for c in s)

def num(v):
    if v is None: return 0.0
    if isinstance(v, (int, float)): return float(v)
    return float(v.replace(',', '.'))

def txt(v):
    if v is None: return ''
    return v

def whole(x):  # nearest whole number, plain digits
    import math
    r = math.floor(abs(x) + 0.5)
    return str(int(r))

# ---------------------------------------------------------------- write
def write_case(layout, case, entrada, lines, msgs, indice):
    """lines None: the generation stops halfway and no file is presented."""
    d = os.path.join(OUT, layout)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, case + ".json"), "w", encoding="utf-8") as f:
        json.dump(entrada, f, ensure_ascii=False, indent=1)
        f.write("\n")
    rem = os.path.join(d, case + ".rem")
    if lines is None:
        if os.path.exists(rem): os.remove(rem)
    else:
        with open(rem, "wb") as f:
            f.write(b"".join(l.encode("cp1252") + b"\r\n" for l in lines))
    caso = {}
    if lines is None: caso["arquivo"] = False
    if indice != 1: caso["rgLayout"] = indice
    if msgs: caso["mensagens"] = msgs
    p = os.path.join(d, case + ".caso.json")
    if caso:
        with open(p, "w", encoding="utf-8") as f:
            json.dump(caso, f, ensure_ascii=False, indent=1)
            f.write("\n")
    elif os.path.exists(p):
        os.remove(p)

def entrada(rows, reg7=None):
    if reg7 is None: return rows
    return {"qryRemessaCNAB400": rows, "Q_BradescoRegistro7": reg7}

