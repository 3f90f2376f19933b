#!/usr/bin/env python3
"""Draws the map and the places of the eight-side scenario into data/scenarios/eightfold/.

The map is 96 x 96 and symmetric under the square's eight turns and mirror images, so every side's
eighth of it is the same land: one side's capital, starting city, cities, ruins, sites, hero and
armies are laid out once and the seven images give the others theirs. Writes map.txt, cities.txt,
ruins.txt, sites.txt, heroes.txt, armies.txt and items.txt; the other files of the folder are
written by hand. Run it again after changing it: the output is the same on every run.
"""
import math
import os
import sys

N = 96
LAST = N - 1
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "scenarios", "eightfold")

# The eight symmetries of the square, as maps of one cell.
TURNS = [(swap, fx, fy) for swap in (False, True) for fx in (False, True) for fy in (False, True)]


def image(t, x, y):
    swap, fx, fy = t
    if swap:
        x, y = y, x
    return (LAST - x if fx else x, LAST - y if fy else y)


def image_box(t, x, y, size):
    cells = [image(t, x + i, y + j) for i in range(size) for j in range(size)]
    return min(c[0] for c in cells), min(c[1] for c in cells)


def lattice(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, scale, seed):
    gx, gy = x / scale, y / scale
    ix, iy = math.floor(gx), math.floor(gy)
    fx, fy = gx - ix, gy - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = lattice(ix, iy, seed) * (1 - sx) + lattice(ix + 1, iy, seed) * sx
    bottom = lattice(ix, iy + 1, seed) * (1 - sx) + lattice(ix + 1, iy + 1, seed) * sx
    return top * (1 - sy) + bottom * sy


def land(x, y):
    """The terrain character of a cell, from its folded place: distances a <= b to the nearer edges."""
    a, b = sorted((min(x, LAST - x), min(y, LAST - y)))
    centre = math.hypot(47.5 - a, 47.5 - b)
    if a < 2.5 + 2.5 * noise(a, b, 5, 1) or math.hypot(a, b) < 10:
        return "~"
    if centre < 5:
        return "."
    rough = noise(a, b, 6, 2)
    wood = noise(a, b, 4, 3)
    if 13 < centre < 24 and noise(a, b, 3, 4) > 0.7:
        return "x"
    if b < 24:
        return "*"
    if a < 9 and b > 36:
        return ":"
    if rough > 0.72:
        return "A" if noise(a, b, 2, 5) > 0.75 else ("F" if wood > 0.6 else "^")
    if rough < 0.2:
        return "%"
    return "f" if wood > 0.62 else "."


def shores(grid):
    """The sea along dunes and tundra takes their shore."""
    for y in range(N):
        for x in range(N):
            if grid[y][x] != "~":
                continue
            near = {grid[j][i] for j in range(max(0, y - 1), min(N, y + 2)) for i in range(max(0, x - 1), min(N, x + 2))}
            if ":" in near:
                grid[y][x] = "s"
            elif "*" in near:
                grid[y][x] = "w"


def put(grid, x, y, ch):
    for t in TURNS:
        i, j = image(t, x, y)
        grid[j][i] = ch


def draw():
    grid = [[land(x, y) for x in range(N)] for y in range(N)]
    # A river from the west coast into the land, one cell wide, its last cell out in the sea.
    for y in range(26, 31):
        for x in range(0, 19):
            river = y == 28 and 3 <= x <= 17
            put(grid, x, y, "-" if river else ("~" if x < 3 or (x == 3 and y in (27, 29)) else "."))
    return grid


# One side's share, in the frame of the side whose capital lies west of north-west: (name, x, y).
CAPITAL = (12, 32)
STARTING = (22, 40)
NEUTRAL = [(9, 44), (18, 22), (34, 41)]
RUINS = [(6, 36), (28, 33), (40, 44)]  # the last is rich
SITES = [("HARBOUR", 3, 26), ("SHRINE", 24, 36), ("MINE", 31, 28)]

SIDES = [
    # word, capital, starting city, three free towns; hero, gender, class; the types of the two
    # starting stacks, the production of its cities
    ("Ashen", "Cinderhold", "Emberwick", ["Ashby", "Kilnford", "Scorchmere"],
     "Aldra Venn", "female", "ASHHWARD",
     ["ASHSPEAR", "ASHMILIT"], "ASHMILIT, ASHSPEAR, ASHBOW, ASHGUARD"),
    ("Tide", "Saltmouth", "Gullhaven", ["Brinecross", "Wrackton", "Pearlsand"],
     "Corin Saltwater", "male", "TIDHCAPT",
     ["TIDPIKE", "TIDDOCK"], "TIDDOCK, TIDPIKE, TIDXBOW, TIDMARIN"),
    ("Thorn", "Hollowmere", "Briarholt", ["Mossgate", "Ferndeep", "Oakrest"],
     "Elowen Ashgrove", "female", "THNHDRUI",
     ["THNSPEAR", "THNFOLK"], "THNFOLK, THNSPEAR, THNBOW, THNBARK"),
    ("Durn", "Durnhalt", "Anvilgate", ["Slagby", "Cragfast", "Orehollow"],
     "Thrain Ironbrow", "male", "DRNHTHAN",
     ["DRNHALB", "DRNDELVR"], "DRNDELVR, DRNHALB, DRNARBAL, DRNIRON"),
    ("Dune", "Qarasand", "Sunwell", ["Dustmere", "Amberreach", "Mirage Cross"],
     "Sahra Dunewise", "female", "WARRIOR",
     ["DUNLANCE", "DUNNOMAD"], "DUNNOMAD, DUNLANCE, DUNSLING, DUNGUARD"),
    ("Violet", "Amethyne", "Lilacmoor", ["Duskhallow", "Orisel", "Glimmerby"],
     "Veyra Nightsong", "female", "WIZARD",
     ["VIOWARD", "VIOACOLY"], "VIOACOLY, VIOWARD, VIOBOLT, VIOBLADE"),
    ("Reef", "Coralhithe", "Kelpford", ["Shellmarsh", "Tidepool", "Urchin Bay"],
     "Maro Deepwater", "male", "GENERAL",
     ["REFTRID", "REFNETR"], "REFNETR, REFTRID, REFHARP, REFSHELL"),
    ("Frost", "Hrimgard", "Icewater", ["Snowhame", "Coldbarrow", "Whitefell"],
     "Ulfar Rimeborn", "male", "PRIEST",
     ["FRSAXE", "FRSTHRAL"], "FRSTHRAL, FRSAXE, FRSBOW, FRSHUSK"),
]
NEUTRAL_PRODUCTION = ["FRMPIKE, FRMBOW, FRMHORSE", "FRMPEAS, FRMPIKE, FRMSWORD", "FRMBOW, FRMSWORD, FRMCATA"]
RUIN_NAMES = [("Barrow", "BARROW", "Barrow Wight"), ("Spire", "SPIRE", "Fen Hag"), ("Keep", "KEEP", "random")]
RUIN_ITEMS = ["EMBRBLAD", "TIDESHLD", "THRNCIRC", "IRONHART", "RIDGBOOT", "WARDRUNE", "RIFTFANG", "DUSKVEIL"]
SITE_WORDS = {"HARBOUR": "Quay", "SHRINE": "Shrine", "MINE": "Mine"}


def clear(grid, x, y, size):
    for j in range(y, y + size):
        for i in range(x, x + size):
            if grid[j][i] in "~swx-A":
                grid[j][i] = "."


def order():
    """The symmetries in the order their capital images go round the centre, side 0 first."""
    def angle(t):
        x, y = image_box(t, *CAPITAL, 2)
        return (math.atan2(y + 1 - 47.5, x + 1 - 47.5) - math.atan2(CAPITAL[1] + 1 - 47.5, CAPITAL[0] + 1 - 47.5)) % (2 * math.pi)
    return sorted(TURNS, key=angle)


def main():
    grid = draw()
    turns = order()
    cities, ruins, sites, heroes, armies = [], [], [], [], []
    for side, (t, s) in enumerate(zip(turns, SIDES)):
        word, cap, start, towns, hero, gender, cls, stacks, production = s
        at = image_box(t, *CAPITAL, 2)
        clear(grid, *at, 2)
        cities.append(f"[city {cap}]\ndesc = The seat of the {word} throne.\nat = {at[0]}, {at[1]}\nset = STONEHLD\n"
                      f"level = 3\nincome = 20\nmana kind = white\nmana = 2\nproduction = FRMPIKE, FRMBOW, FRMSWORD, FRMLORD\n"
                      f"capital = {side}\nside production = {production}\n")
        heroes.append(f"[hero {hero}]\nside = {side}\nclass = {cls}\ngender = {gender}\nat = {at[0]}, {at[1]}\n")
        armies.append(f"[stack {word} guard]\nside = {side}\ntype = {stacks[0]}\ncount = 2\nat = {at[0] + 1}, {at[1] + 1}\n")
        sat = image_box(t, *STARTING, 2)
        clear(grid, *sat, 2)
        cities.append(f"[city {start}]\ndesc = A walled town sworn to the {word} throne.\nat = {sat[0]}, {sat[1]}\nset = TIMBER\n"
                      f"level = 2\nincome = 12\nproduction = FRMPIKE, FRMBOW, FRMHORSE\nstarts with = {side}\n"
                      f"side production = {production}\n")
        armies.append(f"[stack {word} levy]\nside = {side}\ntype = {stacks[1]}\ncount = 2\nat = {sat[0]}, {sat[1]}\n")
        for i, (town, pos) in enumerate(zip(towns, NEUTRAL)):
            nat = image_box(t, *pos, 2)
            clear(grid, *nat, 2)
            cities.append(f"[city {town}]\ndesc = A free town of the marches.\nat = {nat[0]}, {nat[1]}\n"
                          f"set = {'TIMBER' if i % 2 else 'STONEHLD'}\nlevel = {1 + i % 2}\nincome = {8 + 2 * i}\n"
                          f"production = {NEUTRAL_PRODUCTION[i]}\n")
        for i, ((kind, rtype, guardian), pos) in enumerate(zip(RUIN_NAMES, RUINS)):
            rat = image(t, *pos)
            clear(grid, *rat, 1)
            rich = i == len(RUINS) - 1
            ruins.append(f"[ruin {word} {kind}]\ndesc = An old {kind.lower()} in the {word} marches.\ntype = {rtype}\n"
                         f"at = {rat[0]}, {rat[1]}\nguardian = {guardian}\n"
                         f"prizes = {'item, sage' if rich else 'gold, mana, item'}\nrich = {'yes' if rich else 'no'}\n")
        for stype, *pos in SITES:
            sat1 = image(t, *pos)
            clear(grid, *sat1, 1)
            sites.append(f"[site {word} {SITE_WORDS[stype]}]\ndesc = The {SITE_WORDS[stype].lower()} of {cap}.\n"
                         f"type = {stype}\nat = {sat1[0]}, {sat1[1]}\n")
    centre = 47
    clear(grid, centre, centre, 2)
    cities.append(f"[city Octavel]\ndesc = The empty city at the heart of the Ring, where the eight roads meet.\n"
                  f"at = {centre}, {centre}\nset = STONEHLD\nlevel = 3\nincome = 30\nmana kind = white\nmana = 4\n"
                  f"production = FRMSWORD, FRMBOW, FRMCATA, FRMLORD\n")
    shores(grid)
    places = [f"[place {item}]\nin ruin = {SIDES[side][0]} Keep\n" for side, item in enumerate(RUIN_ITEMS)]
    places.append(f"[place CROWNSHD]\non map = {centre}, {centre - 3}\n")
    clear(grid, centre, centre - 3, 1)
    write("map.txt", MAP_HEAD + "\n".join("".join(row) for row in grid) + "\n")
    write("cities.txt", "# Cities of the Eightfold Ring, drawn by tools/draw-eightfold.py.\n\n" + "\n".join(cities))
    write("ruins.txt", "# Ruins of the Eightfold Ring, drawn by tools/draw-eightfold.py.\n\n" + "\n".join(ruins))
    write("sites.txt", "# Sites of the Eightfold Ring, drawn by tools/draw-eightfold.py.\n\n" + "\n".join(sites))
    write("heroes.txt", "# The heroes the sides start with, drawn by tools/draw-eightfold.py.\n\n" + "\n".join(heroes))
    write("armies.txt", "# The armies the sides start with, drawn by tools/draw-eightfold.py.\n\n" + "\n".join(armies))
    write("items.txt", ITEMS_HEAD + "\n".join(places))


MAP_HEAD = """# The map of the Eightfold Ring, drawn by tools/draw-eightfold.py: 96 columns, 96 rows.
legend ~ = SEA
legend . = MEADOW
legend f = MEADOW + FOREST
legend ^ = HILLS
legend F = HILLS + FOREST
legend % = FEN
legend x = RIFT
legend A = PEAKS
legend : = DUNES
legend * = TUNDRA
legend - = RIVER
legend s = SANDSEA
legend w = SNOWSEA

map
"""

ITEMS_HEAD = """# Items of the Eightfold Ring, drawn by tools/draw-eightfold.py.

[items]
chance = 50
always = EMBRBLAD, TIDESHLD, THRNCIRC, IRONHART, RIDGBOOT, FARLAMP, WARDRUNE, RIFTFANG, CROWNSHD, BANNER, DUSKVEIL, WINDSPUR, WATCHEYE, LONGBOW
chance items = TOLLPURS, GULLCLOK, WARHORN, STORMORB, RAMSHEAD, PATHSTAF, OAKBANNR, PLAGUJAR, TITHERNG, NIGHTKNF, VALORSTR

"""


def write(name, text):
    with open(os.path.join(OUT, name), "w", encoding="ascii") as f:
        f.write(text)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    main()
    sys.exit(0)
