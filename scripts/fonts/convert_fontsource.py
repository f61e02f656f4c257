#!/usr/bin/python3
"""Turns the @fontsource WOFF2 subsets into the TTF files under resources/fonts, changing nothing but the container.

Run once by hand when a font is updated (needs Debian's python3-fonttools and python3-brotli):
    cd "$(mktemp -d)" && npm pack @fontsource/dm-mono @fontsource/playfair-display @fontsource/noto-sans-sc
    for f in *.tgz; do mkdir "${f%.tgz}" && tar xzf "$f" -C "${f%.tgz}"; done
    /usr/bin/python3 <repo>/scripts/fonts/convert_fontsource.py . <repo>/resources/fonts

Windows' font database does not read WOFF2, hence TTF. DM Mono and Playfair Display are converted as they are:
every table and every name record stays the package's (Playfair Display's licence reserves its name for
unmodified versions), only the container and the checksum it needs change; scripts/fonts/verify_fonts.py
checks that. The widgets ask for the family names the files carry ("DM Mono Medium", "Playfair Display
SemiBold"), see ui/widgets/fonts.h.

Noto Sans SC is published in unicode-range chunks; its "chinese-simplified" subset lacks about a thousand
GB2312 characters, so those (and Latin-1/Latin Extended, for profile names) are copied in from the numbered
chunks. All chunks are cut from the same font and share glyph names, which makes the copy a plain union. This
is a modified version under the OFL, whose only Reserved Font Name ("Source") it does not use; its name
records stay the package's too (the 400 and 700 cuts both call their family "Noto Sans SC Thin", a leftover of
the variable font they were cut from).
"""
import glob
import os
import sys

from fontTools.ttLib import TTFont

STYLE = {400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold"}


def open_font(path):
    # No recomputed timestamps or bounds: the tables stay byte for byte what the package holds.
    return TTFont(path, recalcTimestamp=False, recalcBBoxes=False)


def gb2312_codepoints():
    points = set()
    for b1 in range(0xA1, 0xF8):
        for b2 in range(0xA1, 0xFF):
            try:
                points.add(ord(bytes([b1, b2]).decode("gb2312")))
            except UnicodeDecodeError:
                pass
    return points


def copy_glyph(target, source, name):
    if name in target["glyf"].glyphs:
        return
    glyph = source["glyf"][name]
    if glyph.isComposite():
        for component in glyph.components:
            copy_glyph(target, source, component.glyphName)
    target["glyf"].glyphs[name] = glyph
    target.glyphOrder.append(name)
    target["hmtx"].metrics[name] = source["hmtx"].metrics[name]
    if "vmtx" in target and name in source["vmtx"].metrics:
        target["vmtx"].metrics[name] = source["vmtx"].metrics[name]


def noto_sans_sc(files, weight):
    # Glyphs are added, so bounds are recomputed; the timestamp stays the package's.
    base = TTFont(os.path.join(files, f"noto-sans-sc-chinese-simplified-{weight}-normal.woff2"), recalcTimestamp=False)
    base.flavor = None
    base["glyf"].glyphOrder = base.glyphOrder = list(base.getGlyphOrder())
    wanted = gb2312_codepoints() | set(range(0x20, 0x250)) | set(range(0x2000, 0x2070))
    wanted |= set(range(0x3000, 0x3040)) | set(range(0xFF00, 0xFFF0))
    have = set(base.getBestCmap())
    chunks = sorted(glob.glob(os.path.join(files, f"noto-sans-sc-*-{weight}-normal.woff2")))
    for path in chunks:
        missing = wanted - have
        if not missing:
            break
        chunk = TTFont(path)
        cmap = chunk.getBestCmap()
        found = {cp: cmap[cp] for cp in missing if cp in cmap}
        for cp, name in found.items():
            copy_glyph(base, chunk, name)
            for table in base["cmap"].tables:
                if table.isUnicode() and (table.format == 12 or cp <= 0xFFFF):
                    table.cmap[cp] = name
        have |= set(found)
    base["glyf"].glyphOrder = base.glyphOrder
    base.setGlyphOrder(base.glyphOrder)
    # Layout tables only know the base subset's glyphs, which is all they need (no Chinese shaping).
    base["post"].formatType = 3.0
    print(f"Noto Sans SC {weight}: {len(have)} characters, {len(wanted - have)} wanted ones absent")
    return base


def plain(path):
    font = open_font(path)
    font.flavor = None
    return font


def main():
    src, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    dm = glob.glob(os.path.join(src, "fontsource-dm-mono-*/package/files"))[0]
    pf = glob.glob(os.path.join(src, "fontsource-playfair-display-*/package/files"))[0]
    sc = glob.glob(os.path.join(src, "fontsource-noto-sans-sc-*/package/files"))[0]
    for weight in (400, 500):
        plain(os.path.join(dm, f"dm-mono-latin-{weight}-normal.woff2")).save(
            os.path.join(out, f"DMMono-{STYLE[weight]}.ttf"))
    for weight in (400, 600):
        plain(os.path.join(pf, f"playfair-display-latin-{weight}-normal.woff2")).save(
            os.path.join(out, f"PlayfairDisplay-{STYLE[weight]}.ttf"))
    for weight in (400, 700):
        noto_sans_sc(sc, weight).save(os.path.join(out, f"NotoSansSC-{STYLE[weight]}.ttf"))


if __name__ == "__main__":
    main()
