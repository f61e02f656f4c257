#!/usr/bin/python3
"""Checks the shipped fonts under resources/fonts against the @fontsource packages they were made from.

    cd "$(mktemp -d)" && npm pack @fontsource/dm-mono@5.3.0 @fontsource/playfair-display@5.3.0 \
        @fontsource/noto-sans-sc@5.3.1
    for f in *.tgz; do mkdir "${f%.tgz}" && tar xzf "$f" -C "${f%.tgz}"; done
    /usr/bin/python3 <repo>/scripts/fonts/verify_fonts.py . <repo>/resources/fonts

DM Mono and Playfair Display: every table of the shipped TTF must be byte for byte the table the package's
WOFF2 holds, except head.checkSumAdjustment (a checksum of the whole file, which a new container must
recompute), and every name record must be the same. Noto Sans SC: every name record the same; the tables the
glyph union does not touch byte for byte the same; every glyph of the base subset unchanged, every added glyph
and character mapping exactly the one of the chunk it came from. Prints what it compared; exits 1 on any
difference. Needs Debian's python3-fonttools and python3-brotli.
"""
import glob
import os
import sys

from fontTools.ttLib import TTFont

# Tables the Noto Sans SC union rewrites: glyphs, their metrics and mapping, and the counts and bounds over them.
UNION_TABLES = {"cmap", "glyf", "loca", "hmtx", "vmtx", "hhea", "vhea", "maxp", "head", "OS/2"}


def raw_tables(font):
    return {tag: font.reader[tag] for tag in font.reader.keys()}


def name_records(font):
    return sorted((r.platformID, r.platEncID, r.langID, r.nameID, r.toBytes()) for r in font["name"].names)


def head_without_checksum(font):
    data = bytearray(font.reader["head"])
    data[8:12] = b"\0\0\0\0"  # checkSumAdjustment
    return bytes(data)


def compare_unchanged(original_path, shipped_path):
    original, shipped = TTFont(original_path), TTFont(shipped_path)
    problems = []
    a, b = raw_tables(original), raw_tables(shipped)
    if sorted(a) != sorted(b):
        problems.append(f"table sets differ: {sorted(set(a) ^ set(b))}")
    for tag in sorted(set(a) & set(b)):
        same = head_without_checksum(original) == head_without_checksum(shipped) if tag == "head" else a[tag] == b[tag]
        if not same:
            problems.append(f"table {tag} differs")
    if name_records(original) != name_records(shipped):
        problems.append("name records differ")
    names = len(original["name"].names)
    print(f"{os.path.basename(shipped_path)}: {len(a)} tables identical to "
          f"{os.path.basename(original_path)} (head apart from checkSumAdjustment), {names} name records identical"
          if not problems else f"{os.path.basename(shipped_path)}: " + "; ".join(problems))
    return problems


def glyph_bytes(font, name):
    glyph = font["glyf"][name]
    return glyph.compile(font["glyf"]) if glyph.numberOfContours != 0 or hasattr(glyph, "data") else b""


def compare_union(files, weight, shipped_path):
    base_path = os.path.join(files, f"noto-sans-sc-chinese-simplified-{weight}-normal.woff2")
    base, shipped = TTFont(base_path), TTFont(shipped_path)
    problems = []
    a, b = raw_tables(base), raw_tables(shipped)
    if sorted(a) != sorted(b):
        problems.append(f"table sets differ: {sorted(set(a) ^ set(b))}")
    untouched = sorted(set(a) - UNION_TABLES)
    for tag in untouched:
        if a[tag] != b.get(tag):
            problems.append(f"table {tag} differs")
    if name_records(base) != name_records(shipped):
        problems.append("name records differ")
    if base["OS/2"].usWeightClass != shipped["OS/2"].usWeightClass:
        problems.append("OS/2 weight differs")

    base_cmap, shipped_cmap = base.getBestCmap(), shipped.getBestCmap()
    if any(shipped_cmap.get(cp) != name for cp, name in base_cmap.items()):
        problems.append("a character of the base subset maps to another glyph")
    for name in base.getGlyphOrder():
        if glyph_bytes(base, name) != glyph_bytes(shipped, name) or base["hmtx"][name] != shipped["hmtx"][name]:
            problems.append(f"base glyph {name} changed")
            break
    chunks = [TTFont(p) for p in sorted(glob.glob(os.path.join(files, f"noto-sans-sc-*-{weight}-normal.woff2")))]
    added = [n for n in shipped.getGlyphOrder() if n not in set(base.getGlyphOrder())]
    for name in added:
        source = next((c for c in chunks if name in c["glyf"].glyphs), None)
        if source is None or glyph_bytes(source, name) != glyph_bytes(shipped, name) or \
                source["hmtx"][name] != shipped["hmtx"][name]:
            problems.append(f"added glyph {name} is not the one of its chunk")
            break
    chunk_maps = [c.getBestCmap() for c in chunks]
    for cp, name in shipped_cmap.items():
        if cp not in base_cmap and not any(m.get(cp) == name for m in chunk_maps):
            problems.append(f"U+{cp:04X} maps to a glyph no chunk maps it to")
            break
    print(f"{os.path.basename(shipped_path)}: {len(untouched)} untouched tables ({', '.join(untouched)}) identical, "
          f"{len(base['name'].names)} name records identical, {len(base_cmap)} base characters and "
          f"{len(base.getGlyphOrder())} base glyphs unchanged, {len(added)} glyphs and "
          f"{len(shipped_cmap) - len(base_cmap)} characters added exactly as in their chunks"
          if not problems else f"{os.path.basename(shipped_path)}: " + "; ".join(problems))
    return problems


def main():
    src, shipped = sys.argv[1], sys.argv[2]
    dm = glob.glob(os.path.join(src, "fontsource-dm-mono-*/package/files"))[0]
    pf = glob.glob(os.path.join(src, "fontsource-playfair-display-*/package/files"))[0]
    sc = glob.glob(os.path.join(src, "fontsource-noto-sans-sc-*/package/files"))[0]
    problems = []
    for weight, style in ((400, "Regular"), (500, "Medium")):
        problems += compare_unchanged(os.path.join(dm, f"dm-mono-latin-{weight}-normal.woff2"),
                                      os.path.join(shipped, f"DMMono-{style}.ttf"))
    for weight, style in ((400, "Regular"), (600, "SemiBold")):
        problems += compare_unchanged(os.path.join(pf, f"playfair-display-latin-{weight}-normal.woff2"),
                                      os.path.join(shipped, f"PlayfairDisplay-{style}.ttf"))
    for weight, style in ((400, "Regular"), (700, "Bold")):
        problems += compare_union(sc, weight, os.path.join(shipped, f"NotoSansSC-{style}.ttf"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
