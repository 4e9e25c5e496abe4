#!/usr/bin/env python3
"""Writes data/balance.json: the villages, the castle, their buildings, quests, timers and globals.

The numbers live here as curves (price ladders, per-rank output, level-ups that open ranks) so the
pacing can be tuned in one place; data/balance.json is this script's output and is committed.

    python3 tools/balance_gen/gen.py            # rewrite data/balance.json
    python3 tools/balance_gen/gen.py --check    # fail when data/balance.json is not up to date
"""
import json
import sys
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "data" / "balance.json"


# ---------------------------------------------------------------------------------------------
# Small builders
# ---------------------------------------------------------------------------------------------

def nice(x):
    """Rounds a price to a number a player reads at a glance."""
    if x <= 0:
        return 0
    steps = [(20, 1), (100, 5), (500, 10), (2000, 50), (10000, 100), (50000, 500), (float("inf"), 1000)]
    for limit, step in steps:
        if x < limit:
            return max(1, int(round(x / step) * step))
    return int(x)


def nice_time(t):
    """Construction seconds rounded to what a timer shows without fuss."""
    for limit, step in ((60, 5), (600, 15), (3600, 60), (float("inf"), 300)):
        if t < limit:
            return max(step, int(round(t / step) * step))


def nice_value(v):
    """A cycle length or a factor with no more digits than it needs."""
    if v >= 4:
        return round(v * 10) / 10
    return round(v * 20) / 20 if v >= 1.5 else round(v, 3)


def slot(slot_id, rank=0):
    """A village slot; its building record is named after it ("sawmill_2" stands on "sawmill_2_1")."""
    return {"Id": slot_id, "BuildingInfo": slot_id + "_1", "Rank": rank}


def cost(**items):
    """A price or reward: resources in a fixed order, "time" last, zero amounts dropped."""
    order = ["wood", "stone", "wheat", "plank", "brick", "coin", "gem", "gemred", "gemgreen",
             "gold", "shovel", "pick", "drill", "explosives", "time"]
    out = {}
    for key in order:
        if key in items and items[key]:
            out[key] = items[key] if key == "time" else nice(items[key])
    for key in items:
        if key not in order:
            raise KeyError(key)
    return out


def rank(r, price=None, workers=0, level=0, **variables):
    entry = {"Rank": r}
    if price:
        entry["Price"] = price
    if workers:
        entry["MaxWorkers"] = workers
    if level:
        entry["LocationLevel"] = level
    if variables:
        entry["Variables"] = list(variables.keys())
        entry["Values"] = [round(v, 3) for v in variables.values()]
    return entry


def level(rank_required, price, value):
    entry = {"RankRequired": rank_required}
    if price:
        entry["Price"] = price
    entry["Values"] = [round(value, 3)]
    return entry


def upgrade(uid, variable, levels, main=False, absolute=True, depends=None):
    entry = {"Id": uid}
    if main:
        entry["IsMain"] = True
    entry["AbsoluteValue"] = absolute
    entry["Variables"] = [variable]
    if depends:
        entry["DependsOn"] = depends
    entry["Levels"] = levels
    return entry


def ladder(start_value, per_rank, step, first_price, growth, mix, relative=False):
    """Levels of an upgrade: level 0 holds start_value at rank 1; then per_rank[i] levels that need
    rank i+1, each moving the value by step (added for a factor, multiplied for a duration) and
    each costing growth times the one before. mix(rank, amount) turns the amount into a price."""
    levels = [level(1, None, start_value)]
    value = start_value
    amount = first_price
    for r, count in enumerate(per_rank, start=1):
        for _ in range(count):
            value = value + step if relative else value * step
            levels.append(level(r, mix(r, amount), nice_value(value)))
            amount *= growth
    return levels


# ---------------------------------------------------------------------------------------------
# Buildings by kind
# ---------------------------------------------------------------------------------------------

def producer(resource, production, duration, ranks, upgrades, worker_required=1):
    return {"LogicId": "ResourceBuildingLogic", "WorkerRequired": worker_required,
            "Variables": {"resource": resource, "production": production, "duration": duration},
            "Ranks": ranks, "Upgrades": upgrades}


def converter(material, resource, spend, production, duration, ranks, upgrades, worker_required=1):
    return {"LogicId": "ConverterBuildingLogic", "WorkerRequired": worker_required,
            "Variables": {"material": material, "resource": resource, "spend": spend,
                          "production": production, "duration": duration},
            "Ranks": ranks, "Upgrades": upgrades}


def house(workers, ranks, upgrades):
    return {"LogicId": "HouseBuildingLogic",
            "Variables": {"resource": "wheat", "workers": workers},
            "Ranks": ranks, "Upgrades": upgrades}


def multiplier(target, variable, bonus, ranks, upgrades):
    """A village-only multiplier building; its factor is the variable "bonus"."""
    variables = {"target": target, "variable": variable, "source": "bonus", "bonus": bonus}
    return {"LogicId": "MultiplierBuildingLogic", "Variables": variables, "Ranks": ranks,
            "Upgrades": upgrades}


def decoration(ranks):
    return {"LogicId": "", "Ranks": ranks}


# ---------------------------------------------------------------------------------------------
# Quests
# ---------------------------------------------------------------------------------------------

QUESTS = []


def quest(village, lvl, qid, kind, keys=None, value=None, **reward):
    entry = {"Id": f"{village.replace('village_', 'v')}_{qid}", "LocationId": village,
             "LocationLevel": lvl, "Type": kind}
    if keys:
        entry["Keys"] = keys
    if value is not None:
        entry["Values"] = [nice(value) if value >= 20 else int(value)]
    entry["Reward"] = cost(**reward)
    QUESTS.append(entry)


# ---------------------------------------------------------------------------------------------
# Village 1: Whisker Meadow. Wood, wheat and planks; every tutorial runs here.
# ---------------------------------------------------------------------------------------------

def village_1(b):
    b["sawmill_1_1"] = producer("wood", 2, 6, [
        rank(1, cost(wood=10, time=5), workers=2),
        # The sawmill tutorial asks for rank 2 right after the five first levels: wood only.
        rank(2, cost(wood=25, time=10), workers=3, production=3),
        rank(3, cost(wood=180, plank=20, time=30), workers=4, level=1, production=5),
    ], [
        upgrade("speed", "duration", [
            level(1, None, 6),
            level(1, cost(wood=6), 5.5), level(1, cost(wood=8), 5), level(1, cost(wood=10), 4.5),
            level(1, cost(wood=13), 4), level(1, cost(wood=16), 3.5),
            level(2, cost(wood=25), 3.25), level(2, cost(wood=34), 3), level(2, cost(wood=45), 2.75),
            level(3, cost(wood=70, plank=6), 2.5), level(3, cost(wood=95, plank=9), 2.25),
            level(3, cost(wood=125, plank=12), 2),
        ], main=True),
    ])
    b["house_1_1"] = house(2, [
        rank(1),
        # The house tutorial follows the sawmill's: its rank 2 is paid in wood at level 0.
        rank(2, cost(wood=15, time=10)),
        rank(3, cost(wood=90, plank=12, time=20), level=1),
    ], [
        # Levels 1 and 2 together stay within the 100 wheat the house tutorial tops up.
        upgrade("workers", "workers", [
            level(1, None, 2),
            level(2, cost(wheat=30), 3), level(2, cost(wheat=50), 4),
            level(3, cost(wheat=60, wood=50), 5), level(3, cost(wheat=90, wood=80), 6),
        ], main=True),
    ])
    b["farm_1_1"] = producer("wheat", 3, 8, [
        rank(1, cost(wood=20, time=8), workers=2),
        rank(2, cost(wood=60, plank=8, time=15), workers=3, level=1, production=5),
    ], [
        upgrade("harvest", "production", [
            level(1, None, 1.0),
            level(1, cost(wood=12), 1.15), level(1, cost(wood=18), 1.3), level(1, cost(wood=26), 1.45),
            level(2, cost(wood=40, plank=4), 1.6), level(2, cost(wood=55, plank=6), 1.8),
            level(2, cost(wood=75, plank=9), 2.0),
        ], main=True, absolute=False),
    ])
    b["plankmill_1_1"] = converter("wood", "plank", 3, 1, 10, [
        rank(1, cost(wood=50, wheat=30, time=12), workers=2),
        rank(2, cost(wood=120, wheat=40, plank=15, time=25), workers=3, level=2, production=2, spend=5),
    ], [
        upgrade("speed", "duration", [
            level(1, None, 10),
            level(1, cost(wood=35), 8.5), level(1, cost(wood=50, wheat=20), 7.5),
            level(2, cost(wood=80, plank=8), 6.5), level(2, cost(wood=110, plank=12), 5.5),
        ], main=True),
    ])
    b["statue_1_1"] = multiplier("sawmill_*", "production", 1.2, [
        rank(1, cost(wood=180, wheat=60, plank=30, time=20)),
    ], [
        upgrade("polish", "bonus", [
            level(1, None, 1.2), level(1, cost(wood=120, plank=20), 1.3), level(1, cost(wood=160, plank=30), 1.4),
        ], main=True),
    ])
    b["fountain_1_1"] = decoration([rank(1, cost(wood=150, wheat=60, plank=30, time=15))])

    v = "village_1"
    # Level 0. The sawmill tutorial completes the first quest and nothing else; the second one
    # leads the quests tutorial to the farm.
    quest(v, 0, "build_sawmill", "build", ["sawmill_1"], wood=20)
    quest(v, 0, "build_farm", "build", ["farm_1"], wood=20)
    quest(v, 0, "upgrade_farm", "upgrade", ["farm_1", "harvest"], 2, wheat=30)
    quest(v, 0, "assign_workers", "workersassigned", None, 3, wood=30)
    quest(v, 0, "collect_wheat", "collect", ["wheat"], 80, wood=40, gem=1)
    # Level 1: planks.
    quest(v, 1, "build_plankmill", "build", ["plankmill_1"], plank=5, wood=20)
    quest(v, 1, "collect_plank", "collect", ["plank"], 25, wood=50)
    quest(v, 1, "rank_house", "rank", ["house_1"], 3, wheat=40)
    quest(v, 1, "workers_total", "workerstotal", None, 5, plank=10)
    quest(v, 1, "rank_sawmill", "rank", ["sawmill_1"], 3, wood=60)
    # Level 2: the statue and the fountain; the last rewards are global and travel on.
    quest(v, 2, "upgrade_sawmill", "upgrade", ["sawmill_1", "speed"], 11, plank=15)
    quest(v, 2, "build_statue", "build", ["statue_1"], wood=80)
    quest(v, 2, "upgrade_plankmill", "upgrade", ["plankmill_1", "speed"], 3, wood=60)
    quest(v, 2, "rank_farm", "rank", ["farm_1"], 2, wood=60)
    quest(v, 2, "build_fountain", "build", ["fountain_1"], gem=3, shovel=3, pick=5)

    return {"Id": v, "Resources": cost(wood=30), "GoldPerDay": 30,
            "NewContent": "sawmill, wood, farm, wheat, plankmill, plank",
            "Slots": [
                slot("sawmill_1"),
                slot("house_1", 1),
                slot("farm_1"),
                slot("plankmill_1"),
                slot("statue_1"),
                slot("fountain_1"),
            ]}


# ---------------------------------------------------------------------------------------------
# Later villages share the kinds' curves, scaled by the village.
# ---------------------------------------------------------------------------------------------

class Scale:
    """What sets a later village apart from the others.

    s: price scale; out: output scale; opens[r]: the village level that opens rank r;
    per_rank[r-1]: main-upgrade levels rank r holds; growth: price growth per level;
    rank_growth: price growth per rank; mix[r]: the other materials of a rank-r price, as
    shares of its wood; time0: the first construction's seconds."""

    def __init__(self, s, out, opens, per_rank, growth, mix, time0, rank_growth=3.0):
        self.s, self.out, self.opens, self.per_rank = s, out, opens, per_rank
        self.growth, self.mix, self.time0, self.rank_growth = growth, mix, time0, rank_growth

    @property
    def max_rank(self):
        return len(self.per_rank)

    def price(self, r, wood, first=None):
        items = {"wood": wood}
        for key, share in (first if r == 1 and first is not None else self.mix.get(r, {})).items():
            items[key] = items.get(key, 0) + wood * share
        return items


# Output of a rank, as a share of rank 1; workers a rank takes.
RANK_OUTPUT = [1, 1.6, 2.4, 3.4, 4.6]
RANK_WORKERS = [2, 3, 4, 5, 6]

# Per kind: what it makes, its cycle, the first rank's wood (times s), the main upgrade.
KINDS = {
    "sawmill": dict(res="wood", prod=3, dur=6, rank_wood=20, up="speed", up_wood=12),
    "farm": dict(res="wheat", prod=3, dur=8, rank_wood=25, up="harvest", up_wood=14),
    "quarry": dict(res="stone", prod=3, dur=8, rank_wood=40, up="speed", up_wood=18),
    "plankmill": dict(res="plank", mat="wood", spend=2, prod=1.5, dur=10, rank_wood=60, up="speed", up_wood=28),
    "brickworks": dict(res="brick", mat="stone", spend=2, prod=1.5, dur=10, rank_wood=80, up="kiln", up_wood=40),
    "bakery": dict(res="coin", mat="wheat", spend=3, prod=1, dur=12, rank_wood=120, up="ovens", up_wood=50),
}


def rank_list(sc, wood, first, vars_by_rank):
    """Ranks 1..max: price, workers, the village level that opens each, what each sets."""
    ranks = []
    t = sc.time0
    for r in range(1, sc.max_rank + 1):
        price = cost(**sc.price(r, wood * sc.rank_growth ** (r - 1), first), time=nice_time(t))
        ranks.append(rank(r, price, workers=RANK_WORKERS[r - 1], level=sc.opens[r] if r > 1 else 0,
                          **({k: v[r - 1] for k, v in vars_by_rank.items()} if r > 1 else {})))
        t *= 2.2
    return ranks


def main_upgrade(sc, uid, variable, start, step, wood, relative=False, first=None):
    def mix(r, amount):
        return cost(**sc.price(r, amount, first))
    return upgrade(uid, variable, ladder(start, sc.per_rank, step, wood, sc.growth, mix, relative),
                   main=True, absolute=not relative)


def tools_upgrade(sc, wood, depends, from_rank=2):
    """A side line: more output per cycle, opened by another building (depends)."""
    per_rank = [0] * (from_rank - 1) + [1] * (sc.max_rank - from_rank + 1)
    def mix(r, amount):
        return cost(**sc.price(r, amount))
    return upgrade("tools", "production", ladder(1.0, per_rank, 0.15, wood, 1.8, mix, relative=True),
                   absolute=False, depends=depends)


def kind_building(sc, kind, first=None, side=None, depends=None):
    k = KINDS[kind]
    s, out = sc.s, sc.out
    prod = round(k["prod"] * out, 1)
    by_rank = {"production": [round(prod * g, 1) for g in RANK_OUTPUT]}
    if "mat" in k:
        spend = round(k["spend"] * out, 1)
        by_rank["spend"] = [round(spend * g, 1) for g in RANK_OUTPUT]
    ranks = rank_list(sc, k["rank_wood"] * s, first, by_rank)
    if kind == "farm":
        main = main_upgrade(sc, "harvest", "production", 1.0, 0.12, k["up_wood"] * s, relative=True, first=first)
    else:
        main = main_upgrade(sc, k["up"], "duration", k["dur"], 0.92, k["up_wood"] * s, first=first)
    if depends:
        main["DependsOn"] = depends
    ups = [main] + ([side] if side else [])
    if "mat" in k:
        return converter(k["mat"], k["res"], spend, prod, k["dur"], ranks, ups)
    return producer(k["res"], prod, k["dur"], ranks, ups)


def later_house(sc, workers, wood, first_rank_price=None, per_rank=2, wheat_share=0.8):
    """A house whose "workers" levels hold the rooms; ranks open more of them. wood is the
    rank-2 price before the village's scale."""
    ranks = [rank(1, first_rank_price)]
    t = sc.time0 * 2
    for r in range(2, sc.max_rank + 1):
        price = cost(**sc.price(r, wood * sc.s * 2.2 ** (r - 2)), time=nice_time(t))
        ranks.append(rank(r, price, level=sc.opens[r]))
        t *= 2.2
    levels = [level(1, None, workers)]
    amount = wood * sc.s * 0.5
    w = workers
    for r in range(2, sc.max_rank + 1):
        for _ in range(per_rank):
            w += 1
            price = sc.price(r, amount)
            price["wheat"] = price.get("wheat", 0) + amount * wheat_share
            levels.append(level(r, cost(**price), w))
            amount *= sc.growth
    return house(workers, ranks, [upgrade("workers", "workers", levels, main=True)])


def polish_levels(sc, values, wood, per_rank, first=None):
    """Levels of a multiplier building's factor: values[0] before anything is bought."""
    def mix(r, amount):
        return cost(**sc.price(r, amount, first))
    levels = [level(1, None, values[0])]
    amount = wood
    i = 1
    for r, count in enumerate(per_rank, start=1):
        for _ in range(count):
            levels.append(level(r, mix(r, amount), values[i]))
            amount *= sc.growth
            i += 1
    return levels


# ---------------------------------------------------------------------------------------------
# Village 2: Mossy Hollow. Stone and bricks; the loot opens on arrival, the excavation opens
# the mine; from here on houses eat wheat.
# ---------------------------------------------------------------------------------------------

V2 = Scale(s=2.4, out=1.0, opens=[0, 0, 1, 3], per_rank=[4, 4, 3], growth=1.3,
           mix={2: {"stone": 0.4}, 3: {"stone": 0.4, "plank": 0.15, "brick": 0.1}}, time0=30, rank_growth=2.2)


def village_2(b):
    sc = V2
    b["house_2_1"] = later_house(sc, 3, 70)
    b["sawmill_2_1"] = kind_building(sc, "sawmill", side=tools_upgrade(sc, 150, {"this/plankmill_2/rank": 2}))
    b["farm_2_1"] = kind_building(sc, "farm")
    b["quarry_2_1"] = kind_building(sc, "quarry")
    b["plankmill_2_1"] = kind_building(sc, "plankmill", first={"stone": 0.3})
    b["brickworks_2_1"] = kind_building(sc, "brickworks", first={"stone": 0.5, "plank": 0.1},
                                        depends={"this/quarry_2/rank": 2})
    b["excavation_1_1"] = {"LogicId": "ExcavationBuildingLogic", "Ranks": [
        rank(1, cost(wood=150, stone=60, time=45))]}
    b["garden_2_1"] = decoration([rank(1, cost(wood=450, stone=180, plank=50, brick=35, time=120))])

    v = "village_2"
    quest(v, 0, "build_sawmill", "build", ["sawmill_2"], wood=40)
    quest(v, 0, "build_farm", "build", ["farm_2"], wood=50)
    quest(v, 0, "build_quarry", "build", ["quarry_2"], wood=40, stone=30, shovel=2)
    quest(v, 0, "assign_workers", "workersassigned", None, 3, wheat=60)
    quest(v, 0, "build_excavation", "build", ["excavation_1"], pick=5, gem=1)
    quest(v, 1, "dig_cells", "dig", ["Cell"], 8, gem=2, drill=1)
    quest(v, 1, "use_shovels", "use", ["Shovel"], 2, shovel=2)
    quest(v, 1, "build_plankmill", "build", ["plankmill_2"], plank=15)
    quest(v, 1, "rank_sawmill", "rank", ["sawmill_2"], 2, wood=150)
    quest(v, 1, "collect_stone", "collect", ["stone"], 160, wood=150)
    quest(v, 1, "upgrade_farm", "upgrade", ["farm_2", "harvest"], 4, wheat=100)
    quest(v, 2, "build_brickworks", "build", ["brickworks_2"], brick=15)
    quest(v, 2, "collect_brick", "collect", ["brick"], 40, stone=150, pick=5)
    quest(v, 2, "upgrade_quarry", "upgrade", ["quarry_2", "speed"], 6, wood=200)
    quest(v, 2, "rank_house", "rank", ["house_2"], 2, wheat=120)
    quest(v, 2, "workers_total", "workerstotal", None, 5, stone=120)
    quest(v, 2, "upgrade_plankmill", "upgrade", ["plankmill_2", "speed"], 4, wood=250)
    quest(v, 3, "rank_sawmill_more", "rank", ["sawmill_2"], 3, plank=40)
    quest(v, 3, "upgrade_sawmill_tools", "upgrade", ["sawmill_2", "tools"], 1, brick=30)
    quest(v, 3, "collect_gems", "collect", ["GemGreen"], 2, pick=5)
    quest(v, 3, "dig_more", "dig", ["Cell"], 12, gem=3)
    quest(v, 3, "rank_farm", "rank", ["farm_2"], 3, wood=300)
    quest(v, 4, "rank_house_more", "rank", ["house_2"], 3, wheat=200)
    quest(v, 4, "upgrade_kiln", "upgrade", ["brickworks_2", "kiln"], 6, stone=200)
    quest(v, 4, "collect_wood", "collect", ["wood"], 1500, brick=30)
    quest(v, 4, "workers_total_more", "workerstotal", None, 7, plank=60)
    quest(v, 4, "build_garden", "build", ["garden_2"], shovel=3, gem=3, coin=50, drill=2, explosives=1)

    return {"Id": v, "Resources": cost(wood=80, wheat=100), "GoldPerDay": 50,
            "NewContent": "quarry, stone, brickworks, brick, mine, loot",
            "Slots": [
                slot("house_2", 1),
                slot("sawmill_2"),
                slot("farm_2"),
                slot("quarry_2"),
                slot("plankmill_2"),
                slot("brickworks_2"),
                slot("excavation_1"),
                slot("garden_2"),
            ]}


# ---------------------------------------------------------------------------------------------
# Village 3: Purrbrook. The bakery sells bread for coins, two houses, the well; the castle opens.
# ---------------------------------------------------------------------------------------------

V3 = Scale(s=10.0, out=2.2, opens=[0, 0, 1, 2, 3], per_rank=[3, 3, 3, 3], growth=1.35,
           mix={1: {"stone": 0.25}, 2: {"stone": 0.4, "plank": 0.2},
                3: {"stone": 0.5, "plank": 0.2, "brick": 0.15, "wheat": 0.3},
                4: {"stone": 0.5, "plank": 0.25, "brick": 0.2, "wheat": 0.3, "coin": 0.06}}, time0=45)


def scaled(sc, **amounts):
    """Amounts given per unit of the village's price scale."""
    return {k: (v if k in ("time", "gem", "gemred", "gemgreen", "gold", "shovel", "pick", "drill", "explosives")
                else v * sc.s)
            for k, v in amounts.items()}


def village_3(b):
    sc = V3
    u = lambda **a: scaled(sc, **a)
    b["house_3_1"] = later_house(sc, 3, 90)
    b["house_4_1"] = later_house(sc, 3, 90, first_rank_price=cost(**u(wood=30, stone=10, time=60)))
    b["sawmill_3_1"] = kind_building(sc, "sawmill", first={})
    b["farm_3_1"] = kind_building(sc, "farm", first={})
    b["quarry_3_1"] = kind_building(sc, "quarry", first={},
                                    side=tools_upgrade(sc, 40 * sc.s, {"this/sawmill_3/rank": 2}))
    b["plankmill_3_1"] = kind_building(sc, "plankmill")
    b["brickworks_3_1"] = kind_building(sc, "brickworks", first={"stone": 0.5, "plank": 0.1})
    b["bakery_3_1"] = kind_building(sc, "bakery", first={"stone": 0.3, "plank": 0.1},
                                    depends={"this/farm_3/rank": 2})
    b["well_3_1"] = multiplier("farm_*", "production", 1.2, [
        rank(1, cost(**u(wood=70, stone=25, plank=8, coin=3, time=180))),
        rank(2, cost(**u(wood=200, stone=70, brick=12, coin=10, time=600)), level=3),
    ], [upgrade("polish", "bonus", polish_levels(sc, [1.2, 1.3, 1.4, 1.55], 50 * sc.s, [1, 2]), main=True)])

    v = "village_3"
    quest(v, 0, "build_sawmill", "build", ["sawmill_3"], **u(wood=8))
    quest(v, 0, "build_farm", "build", ["farm_3"], **u(wood=8))
    quest(v, 0, "build_quarry", "build", ["quarry_3"], **u(stone=5))
    quest(v, 0, "assign_workers", "workersassigned", None, 3, **u(wheat=8))
    quest(v, 0, "build_house", "build", ["house_4"], **u(wood=12, gold=20))
    quest(v, 1, "build_plankmill", "build", ["plankmill_3"], **u(plank=2))
    quest(v, 1, "rank_farm", "rank", ["farm_3"], 2, **u(wheat=12))
    quest(v, 1, "build_bakery", "build", ["bakery_3"], **u(coin=2))
    quest(v, 1, "collect_coin", "collect", ["coin"], 6 * sc.s, **u(wood=25))
    quest(v, 1, "workers_total", "workerstotal", None, 8, gold=20)
    quest(v, 2, "build_well", "build", ["well_3"], **u(wheat=25))
    quest(v, 2, "build_brickworks", "build", ["brickworks_3"], **u(brick=2))
    quest(v, 2, "rank_sawmill", "rank", ["sawmill_3"], 3, **u(stone=15))
    quest(v, 2, "collect_brick", "collect", ["brick"], 6 * sc.s, **u(wood=40))
    quest(v, 2, "use_shovels", "use", ["Shovel"], 4, shovel=3, gold=30, explosives=1)
    quest(v, 3, "upgrade_well", "upgrade", ["well_3", "polish"], 2, **u(coin=5))
    quest(v, 3, "upgrade_bakery", "upgrade", ["bakery_3", "ovens"], 6, **u(wheat=30))
    quest(v, 3, "upgrade_quarry_tools", "upgrade", ["quarry_3", "tools"], 2, **u(brick=4))
    quest(v, 3, "collect_gem", "collect", ["Gem"], 2, gem=3, pick=5, drill=2)
    quest(v, 3, "rank_house", "rank", ["house_3"], 3, gold=30)
    quest(v, 4, "rank_brickworks", "rank", ["brickworks_3"], 3, **u(coin=8))
    quest(v, 4, "rank_farm_more", "rank", ["farm_3"], 4, **u(wheat=60))
    quest(v, 4, "collect_coin_more", "collect", ["coin"], 30 * sc.s, gem=3)
    quest(v, 4, "dig_cells", "dig", ["Cell"], 25, pick=10)
    quest(v, 4, "workers_assigned", "workersassigned", None, 12, gold=50, shovel=3)

    return {"Id": v, "Resources": cost(**u(wood=20, stone=5, wheat=15)), "GoldPerDay": 80,
            "NewContent": "bakery, coin, well, castle",
            "Slots": [
                slot("house_3", 1),
                slot("house_4"),
                slot("sawmill_3"),
                slot("farm_3"),
                slot("quarry_3"),
                slot("plankmill_3"),
                slot("brickworks_3"),
                slot("bakery_3"),
                slot("well_3"),
            ]}


# ---------------------------------------------------------------------------------------------
# Village 4: Tabby Terraces. The market lifts every building; coins and gems buy the church.
# ---------------------------------------------------------------------------------------------

V4 = Scale(s=50.0, out=5.0, opens=[0, 0, 1, 2, 3], per_rank=[3, 3, 3, 3], growth=1.38,
           mix={1: {"stone": 0.3}, 2: {"stone": 0.5, "plank": 0.2, "wheat": 0.25},
                3: {"stone": 0.5, "plank": 0.2, "brick": 0.15, "wheat": 0.3, "coin": 0.08},
                4: {"stone": 0.55, "plank": 0.25, "brick": 0.2, "wheat": 0.35, "coin": 0.12}}, time0=90)


def village_4(b):
    sc = V4
    u = lambda **a: scaled(sc, **a)
    b["house_5_1"] = later_house(sc, 4, 90)
    b["house_6_1"] = later_house(sc, 4, 90, first_rank_price=cost(**u(wood=30, stone=10, time=120)))
    b["sawmill_4_1"] = kind_building(sc, "sawmill", first={},
                                     side=tools_upgrade(sc, 40 * sc.s, {"this/market_4/rank": 1}))
    b["farm_4_1"] = kind_building(sc, "farm", first={})
    b["quarry_4_1"] = kind_building(sc, "quarry", first={})
    b["plankmill_4_1"] = kind_building(sc, "plankmill")
    b["brickworks_4_1"] = kind_building(sc, "brickworks", first={"stone": 0.5, "plank": 0.1})
    b["bakery_4_1"] = kind_building(sc, "bakery", first={"stone": 0.3, "plank": 0.1})
    b["market_4_1"] = multiplier("*", "production", 1.1, [
        rank(1, cost(**u(wood=80, stone=25, plank=8, coin=3, time=600))),
        rank(2, cost(**u(wood=240, brick=16, coin=10, gemgreen=2, time=1800)), level=3),
    ], [upgrade("stalls", "bonus", polish_levels(sc, [1.1, 1.15, 1.2, 1.25, 1.3], 60 * sc.s, [2, 2]), main=True)])
    b["church_4_1"] = decoration([rank(1, cost(**u(wood=300, stone=100, brick=16, coin=12, gemgreen=5, time=1800)))])

    v = "village_4"
    quest(v, 0, "build_sawmill", "build", ["sawmill_4"], **u(wood=8))
    quest(v, 0, "build_farm", "build", ["farm_4"], **u(wood=8))
    quest(v, 0, "build_quarry", "build", ["quarry_4"], **u(stone=5))
    quest(v, 0, "assign_workers", "workersassigned", None, 4, **u(wheat=8))
    quest(v, 0, "build_house", "build", ["house_6"], wood=12 * sc.s, gold=30)
    quest(v, 1, "build_plankmill", "build", ["plankmill_4"], drill=2, **u(plank=2))
    quest(v, 1, "build_bakery", "build", ["bakery_4"], **u(coin=2))
    quest(v, 1, "rank_sawmill", "rank", ["sawmill_4"], 2, **u(stone=10))
    quest(v, 1, "collect_plank", "collect", ["plank"], 8 * sc.s, **u(wood=30))
    quest(v, 1, "workers_total", "workerstotal", None, 10, **u(wheat=20))
    quest(v, 2, "build_market", "build", ["market_4"], **u(coin=3))
    quest(v, 2, "build_brickworks", "build", ["brickworks_4"], **u(brick=2))
    quest(v, 2, "upgrade_market", "upgrade", ["market_4", "stalls"], 2, gold=40)
    quest(v, 2, "collect_coin", "collect", ["coin"], 10 * sc.s, **u(wood=50))
    quest(v, 2, "rank_farm", "rank", ["farm_4"], 3, **u(wheat=30))
    quest(v, 3, "build_church", "build", ["church_4"], gemgreen=2, gold=50)
    quest(v, 3, "upgrade_bakery", "upgrade", ["bakery_4", "ovens"], 7, **u(coin=5))
    quest(v, 3, "collect_gemgreen", "collect", ["GemGreen"], 4, pick=10, gemgreen=3)
    quest(v, 3, "use_shovels", "use", ["Shovel"], 5, shovel=3, drill=2, explosives=1)
    quest(v, 3, "rank_house", "rank", ["house_5"], 3, **u(brick=5))
    quest(v, 4, "rank_market", "rank", ["market_4"], 2, **u(coin=8))
    quest(v, 4, "upgrade_sawmill_tools", "upgrade", ["sawmill_4", "tools"], 3, **u(plank=12))
    quest(v, 4, "collect_brick", "collect", ["brick"], 20 * sc.s, gem=5)
    quest(v, 4, "dig_cells", "dig", ["Cell"], 30, gemred=2)
    quest(v, 4, "rank_quarry", "rank", ["quarry_4"], 4, gold=80, shovel=3)

    return {"Id": v, "Resources": cost(**u(wood=20, stone=5, wheat=15)), "GoldPerDay": 120,
            "NewContent": "market, church, gemgreen",
            "Slots": [
                slot("house_5", 1),
                slot("house_6"),
                slot("sawmill_4"),
                slot("farm_4"),
                slot("quarry_4"),
                slot("plankmill_4"),
                slot("brickworks_4"),
                slot("bakery_4"),
                slot("market_4"),
                slot("church_4"),
            ]}


# ---------------------------------------------------------------------------------------------
# Village 5: Frostpaw Peak. The tavern makes every building work faster; the grand finale.
# ---------------------------------------------------------------------------------------------

V5 = Scale(s=240.0, out=11.0, opens=[0, 0, 1, 2, 3, 4], per_rank=[3, 3, 3, 3, 3], growth=1.4,
           mix={1: {"stone": 0.3}, 2: {"stone": 0.5, "plank": 0.2, "wheat": 0.25},
                3: {"stone": 0.5, "plank": 0.2, "brick": 0.15, "wheat": 0.3, "coin": 0.08},
                4: {"stone": 0.55, "plank": 0.25, "brick": 0.2, "wheat": 0.35, "coin": 0.12},
                5: {"stone": 0.6, "plank": 0.3, "brick": 0.25, "wheat": 0.4, "coin": 0.15}},
           time0=120)


def village_5(b):
    sc = V5
    u = lambda **a: scaled(sc, **a)
    b["house_7_1"] = later_house(sc, 5, 90)
    b["house_8_1"] = later_house(sc, 5, 90, first_rank_price=cost(**u(wood=30, stone=10, time=180)))
    b["sawmill_5_1"] = kind_building(sc, "sawmill", first={})
    b["farm_5_1"] = kind_building(sc, "farm", first={})
    b["quarry_5_1"] = kind_building(sc, "quarry", first={},
                                    side=tools_upgrade(sc, 40 * sc.s, {"this/brickworks_5/rank": 2}))
    b["plankmill_5_1"] = kind_building(sc, "plankmill")
    b["brickworks_5_1"] = kind_building(sc, "brickworks", first={"stone": 0.5, "plank": 0.1})
    b["bakery_5_1"] = kind_building(sc, "bakery", first={"stone": 0.3, "plank": 0.1})
    b["tavern_5_1"] = multiplier("*", "duration", 0.9, [
        rank(1, cost(**u(wood=80, stone=25, plank=8, coin=3, gemred=2, time=1200))),
        rank(2, cost(**u(wood=250, brick=16, coin=10, gemred=3, time=3600)), level=3),
    ], [upgrade("polish", "bonus", polish_levels(sc, [0.9, 0.87, 0.84, 0.8, 0.76], 60 * sc.s, [2, 2]), main=True)])
    b["statue_5_1"] = multiplier("sawmill_*", "production", 1.3, [
        rank(1, cost(**u(wood=200, stone=70, brick=12, coin=8, gemgreen=3, time=2400))),
    ], [upgrade("polish", "bonus", polish_levels(sc, [1.3, 1.4, 1.5], 150 * sc.s, [2]), main=True)])

    v = "village_5"
    quest(v, 0, "build_sawmill", "build", ["sawmill_5"], **u(wood=8))
    quest(v, 0, "build_farm", "build", ["farm_5"], **u(wood=8))
    quest(v, 0, "build_quarry", "build", ["quarry_5"], **u(stone=5))
    quest(v, 0, "assign_workers", "workersassigned", None, 4, **u(wheat=8))
    quest(v, 0, "build_house", "build", ["house_8"], wood=12 * sc.s, gold=40)
    quest(v, 1, "build_plankmill", "build", ["plankmill_5"], **u(plank=2))
    quest(v, 1, "build_bakery", "build", ["bakery_5"], **u(coin=2))
    quest(v, 1, "collect_wood", "collect", ["wood"], 150 * sc.s, **u(stone=20))
    quest(v, 1, "workers_total", "workerstotal", None, 12, **u(wheat=20))
    quest(v, 1, "rank_sawmill", "rank", ["sawmill_5"], 2, gold=40, drill=2)
    quest(v, 2, "build_tavern", "build", ["tavern_5"], **u(coin=4))
    quest(v, 2, "build_brickworks", "build", ["brickworks_5"], **u(brick=2))
    quest(v, 2, "upgrade_tavern", "upgrade", ["tavern_5", "polish"], 2, **u(wood=60))
    quest(v, 2, "collect_coin", "collect", ["coin"], 10 * sc.s, gemred=2, drill=2, explosives=1)
    quest(v, 2, "rank_farm", "rank", ["farm_5"], 3, **u(wheat=40))
    quest(v, 3, "build_statue", "build", ["statue_5"], gold=60, **u(plank=10))
    quest(v, 3, "collect_wood_more", "collect", ["wood"], 400 * sc.s, gemred=2)
    quest(v, 3, "upgrade_bakery", "upgrade", ["bakery_5", "ovens"], 8, **u(coin=6))
    quest(v, 3, "rank_house", "rank", ["house_7"], 4, **u(brick=8))
    quest(v, 3, "use_shovels", "use", ["Shovel"], 6, gem=5, shovel=3)
    quest(v, 4, "rank_sawmill_top", "rank", ["sawmill_5"], 5, **u(coin=10))
    quest(v, 4, "rank_tavern", "rank", ["tavern_5"], 2, gem=10)
    quest(v, 4, "upgrade_statue", "upgrade", ["statue_5", "polish"], 2, gold=100)
    quest(v, 4, "collect_coin_more", "collect", ["coin"], 40 * sc.s, gemgreen=3, gemred=3)
    quest(v, 4, "workers_assigned", "workersassigned", None, 20, gold=150, shovel=5)

    return {"Id": v, "Resources": cost(**u(wood=20, stone=5, wheat=15)), "GoldPerDay": 180,
            "NewContent": "tavern, statue, gemred",
            "Slots": [
                slot("house_7", 1),
                slot("house_8"),
                slot("sawmill_5"),
                slot("farm_5"),
                slot("quarry_5"),
                slot("plankmill_5"),
                slot("brickworks_5"),
                slot("bakery_5"),
                slot("tavern_5"),
                slot("statue_5"),
            ]}


# ---------------------------------------------------------------------------------------------
# The castle: player-wide buildings paid in gold, the long goal of the game.
# ---------------------------------------------------------------------------------------------

def castle_building(target, variable, rank_gold, factors, first_level_gold, growth=1.6, per_rank=(1, 2, 2)):
    """Ranks cost gold and take hours; "banners" levels carry the factor, per_rank[r-1] of them
    open at rank r."""
    hours = [1, 4, 10]
    ranks = [rank(r, cost(gold=g, time=hours[r - 1] * 3600)) for r, g in enumerate(rank_gold, start=1)]
    levels = [level(1, None, factors[0])]
    amount = first_level_gold
    i = 1
    for r, count in enumerate(per_rank, start=1):
        for _ in range(count):
            levels.append(level(r, cost(gold=amount), factors[i]))
            amount *= growth
            i += 1
    targets = target.split("|")
    variables = {"target": target, "variable": "|".join([variable] * len(targets)),
                 "source": "|".join(["bonus"] * len(targets)), "global": "|".join(["true"] * len(targets)),
                 "bonus": factors[0]}
    return {"LogicId": "MultiplierBuildingLogic", "Variables": variables, "Ranks": ranks,
            "Upgrades": [upgrade("banners", "bonus", levels, main=True)]}


def castle(b):
    b["castle_throne_1"] = {"LogicId": "CastleThroneLogic", "Variables": {"gold_production": 24}, "Ranks": [
        # The castle tutorial hands over exactly 100 gold and waits for this construction.
        rank(1, cost(gold=100, time=30)),
        rank(2, cost(gold=300, time=2 * 3600), gold_production=48),
        rank(3, cost(gold=1000, time=6 * 3600), gold_production=96),
        rank(4, cost(gold=2500, time=12 * 3600), gold_production=160),
        rank(5, cost(gold=6000, time=24 * 3600), gold_production=240),
    ]}
    b["castle_tower_1"] = castle_building("*", "production", [250, 900, 2500], [1.1, 1.15, 1.2, 1.25, 1.3, 1.4], 150)
    b["castle_treasury_1"] = castle_building("village_*", "gold_production", [150, 600, 1800],
                                             [1.2, 1.3, 1.45, 1.6, 1.8, 2.0], 100)
    b["castle_library_1"] = castle_building("offline/max", "max", [120, 500, 1500], [1.25, 1.5, 2, 2.5, 3, 4], 80)
    b["castle_workshop_1"] = castle_building("shovel/max|pick/max", "max", [100, 400, 1200],
                                             [1.4, 1.6, 2, 2.4, 3, 4], 60)
    # Whole gems only: one more per cell with each rank.
    b["castle_vault_1"] = castle_building("mine_gems_x", "x", [200, 600, 1800], [2, 3, 4], 500, per_rank=(0, 1, 1))
    b["castle_stable_1"] = castle_building("looting_x", "x", [150, 500, 1500], [1.5, 1.75, 2, 2.5, 3, 4], 100)
    return {"Id": "castle", "Resources": {}, "GoldPerDay": 0, "NewContent": "castle, gold",
            "Slots": [
                {"Id": "castleThrone", "BuildingInfo": "castle_throne_1", "Rank": 0},
                {"Id": "tower_1", "BuildingInfo": "castle_tower_1", "Rank": 0},
                {"Id": "treasury_1", "BuildingInfo": "castle_treasury_1", "Rank": 0},
                {"Id": "library_1", "BuildingInfo": "castle_library_1", "Rank": 0},
                {"Id": "workshop_1", "BuildingInfo": "castle_workshop_1", "Rank": 0},
                {"Id": "vault_1", "BuildingInfo": "castle_vault_1", "Rank": 0},
                {"Id": "stable_1", "BuildingInfo": "castle_stable_1", "Rank": 0},
            ]}


# ---------------------------------------------------------------------------------------------

def main():
    buildings = {}
    locations = [village_1(buildings), village_2(buildings), village_3(buildings), village_4(buildings),
                 village_5(buildings)]
    balance = {
        "Globals": {
            "offline/max": 7200,
            "shovel/max": 5,
            "pick/max": 10,
            "piggybank_ads_x": 2,
            "looting_ads_x": 8,
        },
        "Locations": locations,
        "Castle": castle(buildings),
        "Buildings": buildings,
        "Quests": QUESTS,
        "Timers": [
            {"Id": "shovel", "Duration": 600, "MaxOfflineTime": 3000, "AutoCreate": True, "IsRepeating": True,
             "Callback": ["AddShovel"]},
            {"Id": "pick", "Duration": 90, "MaxOfflineTime": 900, "AutoCreate": True, "IsRepeating": True,
             "Callback": ["AddPick"]},
            {"Id": "ads_x2", "Duration": 3600, "MaxOfflineTime": 0, "AutoCreate": False, "IsRepeating": False,
             "Callback": ["ResetAdsX2"]},
        ],
    }
    text = dump(balance)
    if "--check" in sys.argv:
        if OUT.read_text() != text:
            sys.exit(f"{OUT} is not this script's output; run {sys.argv[0]}")
        return
    OUT.write_text(text)


def dump(balance):
    """JSON with one line per rank, level, slot and quest, so diffs stay readable."""
    def one(x):
        return json.dumps(x, ensure_ascii=False, separators=(", ", ": "))

    lines = ["{"]
    lines.append('  "Globals": ' + one(balance["Globals"]) + ",")
    lines.append("")

    def location(loc, indent):
        pad = " " * indent
        head = {k: v for k, v in loc.items() if k != "Slots"}
        out = [pad + "{"]
        for k, v in head.items():
            out.append(pad + "  " + one(k) + ": " + one(v) + ",")
        out.append(pad + '  "Slots": [')
        out.append(",\n".join(pad + "    " + one(slot) for slot in loc["Slots"]))
        out.append(pad + "  ]")
        out.append(pad + "}")
        return "\n".join(out)

    lines.append('  "Locations": [')
    lines.append(",\n".join(location(loc, 4) for loc in balance["Locations"]))
    lines.append("  ],")
    lines.append("")
    lines.append('  "Castle":\n' + location(balance["Castle"], 4) + ",")
    lines.append("")
    lines.append('  "Buildings": {')
    records = []
    for bid, rec in balance["Buildings"].items():
        out = ["    " + one(bid) + ": {"]
        fields = []
        for k in ("LogicId", "WorkerRequired", "Variables"):
            if k in rec:
                fields.append("      " + one(k) + ": " + one(rec[k]))
        fields.append('      "Ranks": [\n' + ",\n".join("        " + one(r) for r in rec["Ranks"]) + "\n      ]")
        if rec.get("Upgrades"):
            ups = []
            for up in rec["Upgrades"]:
                head = {k: v for k, v in up.items() if k != "Levels"}
                text = "        " + one(head)[:-1] + ', "Levels": [\n'
                text += ",\n".join("          " + one(lv) for lv in up["Levels"]) + "\n        ]}"
                ups.append(text)
            fields.append('      "Upgrades": [\n' + ",\n".join(ups) + "\n      ]")
        out.append(",\n".join(fields))
        out.append("    }")
        records.append("\n".join(out))
    lines.append(",\n".join(records))
    lines.append("  },")
    lines.append("")
    lines.append('  "Quests": [')
    lines.append(",\n".join("    " + one(q) for q in balance["Quests"]))
    lines.append("  ],")
    lines.append("")
    lines.append('  "Timers": [')
    lines.append(",\n".join("    " + one(t) for t in balance["Timers"]))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    main()
