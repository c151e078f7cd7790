#!/usr/bin/env python3
"""Turns the KiCad 6 symbols our legacy schematics use into the legacy
(EESchema-LIBRARY 2.4) text that src/createSchematics/src/kicad_legacy/kicad_symbol_cache.cpp
embeds, so that every written .sch has a cache library beside it.

Run by hand where Debian's kicad-symbols is installed:
  tools/kicad_cache_symbols.py > /tmp/cache.lib
  tools/kicad_cache_symbols.py --cpp > src/createSchematics/src/kicad_legacy/kicad_symbol_cache.cpp
Arcs become short polylines (the legacy arc's angle conventions are easy to
get wrong and the drawing does not need them exact)."""
import math
import re
import sys

ROOT = "/usr/share/kicad/symbols/"
WANTED = [
    ("Device", "R"), ("Device", "C"), ("Device", "L"),
    ("Simulation_SPICE", "OPAMP"), ("Simulation_SPICE", "VSIN"), ("Simulation_SPICE", "VDC"),
    ("power", "GND"), ("power", "PWR_FLAG"),
    # The op-amp packages: a base symbol each (not one that extends another),
    # since both formats copy the library's symbol as it stands.
    ("Amplifier_Operational", "OP1177AR"), ("Amplifier_Operational", "LM2904"),
]


def parse(text):
    tokens = re.findall(r'\(|\)|"(?:[^"\\]|\\.)*"|[^\s()]+', text)
    stack = [[]]
    for t in tokens:
        if t == "(":
            stack.append([])
        elif t == ")":
            done = stack.pop()
            stack[-1].append(done)
        else:
            stack[-1].append(t[1:-1] if t.startswith('"') else t)
    return stack[0][0]


def mil(v):
    return int(round(float(v) / 0.0254))


def child(node, name):
    return [c for c in node if isinstance(c, list) and c and c[0] == name]


def first(node, name):
    found = child(node, name)
    return found[0] if found else None


def fill_of(node):
    f = first(node, "fill")
    kind = first(f, "type")[1] if f else "none"
    return {"none": "N", "outline": "F", "background": "f"}[kind]


def width_of(node):
    s = first(node, "stroke")
    w = first(s, "width") if s else None
    return mil(w[1]) if w else 0


def arc_points(start, mid, end):
    (x1, y1), (x2, y2), (x3, y3) = start, mid, end
    d = 2 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2))
    ux = ((x1**2 + y1**2) * (y2 - y3) + (x2**2 + y2**2) * (y3 - y1) + (x3**2 + y3**2) * (y1 - y2)) / d
    uy = ((x1**2 + y1**2) * (x3 - x2) + (x2**2 + y2**2) * (x1 - x3) + (x3**2 + y3**2) * (x2 - x1)) / d
    r = math.hypot(x1 - ux, y1 - uy)
    a1, a2, a3 = (math.atan2(p[1] - uy, p[0] - ux) for p in (start, mid, end))
    # Sweep from start to end through mid.
    def norm(a):
        return a % (2 * math.pi)
    sweep = norm(a3 - a1)
    if norm(a2 - a1) > sweep:
        sweep -= 2 * math.pi
    return [(ux + r * math.cos(a1 + sweep * k / 6), uy + r * math.sin(a1 + sweep * k / 6)) for k in range(7)]


ORIENT = {"0": "R", "90": "U", "180": "L", "270": "D"}
ETYPE = {"input": "I", "output": "O", "bidirectional": "B", "tri_state": "T", "passive": "P",
         "unspecified": "U", "power_in": "W", "power_out": "w", "open_collector": "C",
         "open_emitter": "E", "no_connect": "N"}


def unit_of(name):
    m = re.search(r"_(\d+)_(\d+)$", name)
    return int(m.group(1)), int(m.group(2))


def draw(sub):
    unit, convert = unit_of(sub[1])
    out = []
    for g in sub[2:]:
        if not isinstance(g, list):
            continue
        kind = g[0]
        if kind == "rectangle":
            s, e = first(g, "start"), first(g, "end")
            out.append(f"S {mil(s[1])} {mil(s[2])} {mil(e[1])} {mil(e[2])} {unit} {convert} {width_of(g)} {fill_of(g)}")
        elif kind == "circle":
            c, r = first(g, "center"), first(g, "radius")
            out.append(f"C {mil(c[1])} {mil(c[2])} {mil(r[1])} {unit} {convert} {width_of(g)} {fill_of(g)}")
        elif kind == "polyline":
            pts = [(p[1], p[2]) for p in child(first(g, "pts"), "xy")]
            coords = " ".join(f"{mil(x)} {mil(y)}" for x, y in pts)
            out.append(f"P {len(pts)} {unit} {convert} {width_of(g)} {coords} {fill_of(g)}")
        elif kind == "arc":
            pts = arc_points(*[(float(first(g, k)[1]), float(first(g, k)[2])) for k in ("start", "mid", "end")])
            coords = " ".join(f"{mil(x)} {mil(y)}" for x, y in pts)
            out.append(f"P {len(pts)} {unit} {convert} {width_of(g)} {coords} N")
        elif kind == "text":
            at = first(g, "at")
            out.append(f"T 0 {mil(at[1])} {mil(at[2])} 50 0 {unit} {convert} {g[1]} Normal 0 C C")
        elif kind == "pin":
            at, length = first(g, "at"), first(g, "length")
            name, number = first(g, "name")[1], first(g, "number")[1]
            hidden = " N" if "hide" in g else ""
            out.append(f"X {name or '~'} {number} {mil(at[1])} {mil(at[2])} {mil(length[1])} "
                       f"{ORIENT[at[3]]} 50 50 {unit} {convert} {ETYPE[g[1]]}{hidden}")
    return out


def unit_count(node):
    return max([1] + [unit_of(sub[1])[0] for sub in child(node, "symbol")])


def symbol_text(library, name, node):
    flags = node[2:]
    power = any(f == ["power"] for f in flags if isinstance(f, list))
    pin_numbers = first(node, "pin_numbers")
    pin_names = first(node, "pin_names")
    offset = first(pin_names, "offset") if pin_names else None
    props = {p[1]: p[2] for p in child(node, "property")}
    cache = f"{library}_{name}"
    ref = props["Reference"]
    # A multi-unit symbol whose units differ (ki_locked) is "L": its units
    # cannot stand in for one another.
    locked = "L" if "ki_locked" in props else "F"
    lines = [f"DEF {cache} {ref} 0 {mil(offset[1]) if offset else 0} "
             f"{'N' if pin_numbers and 'hide' in pin_numbers else 'Y'} "
             f"{'N' if pin_names and 'hide' in pin_names else 'Y'} {unit_count(node)} {locked} "
             f"{'P' if power else 'N'}",
             f'F0 "{ref}" 0 100 50 H {"I" if power else "V"} C CNN',
             f'F1 "{name}" 0 -100 50 H V C CNN',
             'F2 "" 0 0 50 H I C CNN',
             'F3 "" 0 0 50 H I C CNN',
             "DRAW"]
    for sub in child(node, "symbol"):
        lines += draw(sub)
    lines += ["ENDDRAW", "ENDDEF"]
    return "\n".join(lines)


CPP_HEADER = """\
// Generated by tools/kicad_cache_symbols.py --cpp from Debian's kicad-symbols
// 6.0; regenerate rather than edit. The symbols a written KiCad legacy
// schematic may use, in the legacy library format, as KiCad 6's own
// libraries draw them. Each schematic gets the ones it uses as its cache
// library, so that KiCad opens it without asking for the cache and draws
// every symbol even where its libraries are not installed.
#include "kicad_symbol_cache.h"

#include <array>
#include <string_view>

namespace korvelin::kicad {
namespace {

struct CachedSymbol {
  std::string_view name;  // "Device:R", as the component records name it
  std::string_view definition;  // DEF ... ENDDEF
};

constexpr std::array<CachedSymbol, %d> kSymbols = {{
"""

CPP_FOOTER = """\
}};

}  // namespace

std::string symbolCacheFor(const std::string& schematic) {
  std::string text = "EESchema-LIBRARY Version 2.4\\n#encoding utf-8\\n";
  for (const auto& symbol : kSymbols) {
    const std::string record = "\\nL " + std::string(symbol.name) + " ";
    if (schematic.find(record) == std::string::npos) continue;
    std::string cacheName(symbol.name);
    cacheName[cacheName.find(':')] = '_';
    text += "#\\n# " + cacheName + "\\n#\\n" + std::string(symbol.definition) + "\\n";
  }
  return text + "#\\n#End Library\\n";
}

}  // namespace korvelin::kicad
"""


def definitions():
    for library, name in WANTED:
        lib = parse(open(ROOT + library + ".kicad_sym").read())
        node = next(s for s in child(lib, "symbol") if s[1] == name)
        yield library, name, symbol_text(library, name, node)


def main():
    if sys.argv[1:] == ["--cpp"]:
        out = [CPP_HEADER % len(WANTED)]
        for library, name, text in definitions():
            out.append('    {"%s:%s", R"(%s)"},\n' % (library, name, text))
        sys.stdout.write("".join(out) + CPP_FOOTER)
        return
    print("EESchema-LIBRARY Version 2.4\n#encoding utf-8")
    for library, name, text in definitions():
        print(f"#\n# {library}_{name}\n#\n{text}")
    print("#\n#End Library")


if __name__ == "__main__":
    sys.exit(main())
