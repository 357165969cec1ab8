#!/usr/bin/env python3
"""Checks the rounding line of the working against Python's decimal module.

Reads what bench_roundingline prints (the terms as written, f as shown, and
whether the working has the line) and adds the written terms exactly, as a
checker does by hand: the line must stand exactly where that sum, rounded
half away from zero to one decimal, is not f as shown. Prints the counts and
every entry where the two disagree; exits 1 if there is one.
"""
import re
import sys
from decimal import ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 1000
SUPERSCRIPTS = str.maketrans("⁰¹²³⁴⁵⁶⁷⁸⁹⁻", "0123456789-")


def written(text):
    """A number as the working writes it: "1.5", "− 22.5", "1.5×10⁻⁷"."""
    text = text.replace("+ ", "").replace("− ", "-")
    match = re.fullmatch(r"(-?[\d.]+)×10([⁰¹²³⁴⁵⁶⁷⁸⁹⁻]+)", text)
    if match:
        return Decimal(match.group(1)).scaleb(int(match.group(2).translate(SUPERSCRIPTS)))
    return Decimal(text)


entries = lines = wrong = 0
for row in sys.stdin:
    fk, width, depth, shown, said = row.rstrip("\n").split("\t")
    entries += 1
    total = written(fk) + written(width) + written(depth)
    by_hand = total.quantize(Decimal("0.1"), rounding=ROUND_HALF_UP)
    expected = by_hand != Decimal(shown)
    lines += expected
    if expected != (said == "1"):
        wrong += 1
        print(f"disagree: {row.strip()} (the terms add up to {total})")
print(f"{entries} entries, {lines} with the line, {wrong} where the working disagrees")
sys.exit(1 if wrong else 0)
