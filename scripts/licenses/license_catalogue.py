#!/usr/bin/python3
"""Builds Calmora's licence catalogue from what the program really ships, and checks a catalogue against it.

    license_catalogue.py generate --output FILE [common options]
    license_catalogue.py check --catalogue FILE [common options]

Common options (CMake passes them, see cmake/LicenseCatalogue.cmake):
    --build-dir DIR       the CMake build folder
    --binary FILE         the program, or a program linked exactly like it
    --plugin FILE         a Qt plugin the program loads at run time (repeatable)
    --ninja-target NAME   the target whose object files were compiled into the program
    --ninja PROGRAM       the ninja that builds it (default: ninja from PATH)
    --fonts-dir DIR       resources/fonts (sources.json names the npm package of every shipped font file)
    --debian-licenses F   scripts/licenses/debian-licenses.json
    --app-version TEXT    the program's version

Components of two ecosystems:
- "debian": every installed package that owns a shared library the program or its plugins load (ldd: the
  libraries a packaged build carries), and every package that owns a header compiled into the program
  (ninja's dependency log) unless a package of the same Debian source is listed already (a -dev package
  beside its library). Version from dpkg-query; licence texts: the package's /usr/share/doc/PKG/copyright
  complete, and every /usr/share/common-licenses text it refers to. The SPDX expression is the License field
  of the copyright file's "Files: *" paragraph (the licence of the package as a whole; the file-by-file
  exceptions are in the copyright text), converted from Debian's short names; copyright files without
  License fields get theirs from debian-licenses.json.
- "npm": the packages the shipped fonts come from: package.json and LICENSE committed under
  resources/fonts/npm/ (no network at build time).

Licence texts are identified and shared by the SHA-256 of their UTF-8 bytes. generatedAt honours
SOURCE_DATE_EPOCH. The output is rewritten only when its content (generatedAt aside) changes, so an
unchanged catalogue does not rebuild the program.

check recomputes the component list from the given build and fails, listing the differences, when the
catalogue misses a component, lists one too many, or names another version: a new dependency cannot be
forgotten.
"""
import argparse
import datetime
import hashlib
import json
import os
import re
import subprocess
import sys

COMMON_LICENSES = "/usr/share/common-licenses"

# Debian short licence names (copyright-format 1.0) and the SPDX identifiers they stand for.
DEBIAN_TO_SPDX = {
    "apache-2.0": "Apache-2.0",
    "artistic": "Artistic-1.0-Perl",
    "artistic-2.0": "Artistic-2.0",
    "boost-1.0": "BSL-1.0",
    "bsd-2-clause": "BSD-2-Clause",
    "bsd-3-clause": "BSD-3-Clause",
    "bsd-4-clause": "BSD-4-Clause",
    "cc0-1.0": "CC0-1.0",
    "curl": "curl",
    "expat": "MIT",
    "ftl": "FTL",
    "gfdl-1.2": "GFDL-1.2-only",
    "gfdl-1.2+": "GFDL-1.2-or-later",
    "gfdl-1.3": "GFDL-1.3-only",
    "gfdl-1.3+": "GFDL-1.3-or-later",
    "gfdl-niv-1.3": "GFDL-1.3-no-invariants-only",
    "gfdl-niv-1.3+": "GFDL-1.3-no-invariants-or-later",
    "gpl-1": "GPL-1.0-only",
    "gpl-1+": "GPL-1.0-or-later",
    "gpl-2": "GPL-2.0-only",
    "gpl-2+": "GPL-2.0-or-later",
    "gpl-3": "GPL-3.0-only",
    "gpl-3+": "GPL-3.0-or-later",
    "icu": "ICU",
    "isc": "ISC",
    "lgpl-2": "LGPL-2.0-only",
    "lgpl-2+": "LGPL-2.0-or-later",
    "lgpl-2.1": "LGPL-2.1-only",
    "lgpl-2.1+": "LGPL-2.1-or-later",
    "lgpl-3": "LGPL-3.0-only",
    "lgpl-3+": "LGPL-3.0-or-later",
    "libpng": "Libpng",
    "libpng-2.0": "libpng-2.0",
    "mit": "MIT",
    "mpl-1.1": "MPL-1.1",
    "mpl-2.0": "MPL-2.0",
    "ofl-1.1": "OFL-1.1",
    "openssl": "OpenSSL",
    "unicode-dfs-2016": "Unicode-DFS-2016",
    "w3c": "W3C",
    "x11": "X11",
    "zlib": "Zlib",
    "afl-2.0": "AFL-2.0",
    "afl-2.1": "AFL-2.1",
    "bsd-3-clause-cambridge": "BSD-3-Clause",
    "cc0": "CC0-1.0",
    "fsful": "FSFUL",
    "fsfullr": "FSFULLR",
    "mit/x-consortium-license": "X11",
    "mit/x11": "X11",
    "mit-x11": "X11",
    "pd": "LicenseRef-public-domain",
    "public-domain": "LicenseRef-public-domain",
}
DEBIAN_EXCEPTIONS = {
    "gcc-runtime-library": "GCC-exception-3.1",
    "gcc-exception-3.1": "GCC-exception-3.1",
    "qt-1.0": "Qt-GPL-exception-1.0",
    "qt-gpl-exception-1.0": "Qt-GPL-exception-1.0",
    "font": "Font-exception-2.0",
    "linux-syscall-note": "Linux-syscall-note",
    "binary-library-like-packages": "PCRE2-exception",
    "llvm": "LLVM-exception",
    "autoconf": "Autoconf-exception-generic",
}
# The texts in /usr/share/common-licenses: SPDX identifier of the text and its display name.
COMMON_LICENSE_TEXTS = {
    "Apache-2.0": ("Apache-2.0", "Apache License 2.0"),
    "Artistic": ("Artistic-1.0-Perl", "Artistic License 1.0 (Perl)"),
    "BSD": ("BSD-3-Clause", "BSD 3-Clause License"),
    "CC0-1.0": ("CC0-1.0", "Creative Commons Zero v1.0 Universal"),
    "GFDL-1.2": ("GFDL-1.2-only", "GNU Free Documentation License v1.2"),
    "GFDL-1.3": ("GFDL-1.3-only", "GNU Free Documentation License v1.3"),
    "GPL-1": ("GPL-1.0-only", "GNU General Public License v1.0"),
    "GPL-2": ("GPL-2.0-only", "GNU General Public License v2.0"),
    "GPL-3": ("GPL-3.0-only", "GNU General Public License v3.0"),
    "LGPL-2": ("LGPL-2.0-only", "GNU Library General Public License v2"),
    "LGPL-2.1": ("LGPL-2.1-only", "GNU Lesser General Public License v2.1"),
    "LGPL-3": ("LGPL-3.0-only", "GNU Lesser General Public License v3.0"),
    "MPL-1.1": ("MPL-1.1", "Mozilla Public License 1.1"),
    "MPL-2.0": ("MPL-2.0", "Mozilla Public License 2.0"),
}
SPDX_NAMES = {"OFL-1.1": "SIL Open Font License 1.1", "MIT": "MIT License", "Apache-2.0": "Apache License 2.0"}


class CatalogueError(Exception):
    pass


def run(command, cwd=None):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True, errors="replace")
    if result.returncode != 0:
        raise CatalogueError(f"{' '.join(command[:3])} failed: {result.stderr.strip()}")
    return result.stdout


# ---- what the program is made of --------------------------------------------------------------------------


def shared_libraries(files):
    """Every shared library the files load, as ldd resolves them (the whole closure)."""
    libraries = set()
    for file in files:
        for line in run(["ldd", file]).splitlines():
            match = re.search(r"=>\s+(/\S+)", line) or re.match(r"\s*(/\S+)", line)
            if match:
                libraries.add(match.group(1))
            elif "=>" in line and "not found" in line:
                raise CatalogueError(f"{file}: {line.strip()}")
    return libraries


def compiled_headers(build_dir, ninja_targets, ninja_program="ninja"):
    """Headers outside the build and source folders that went into the object files of the program (and of
    the modules it loads)."""
    if isinstance(ninja_targets, str):
        ninja_targets = [ninja_targets]
    build_dir = os.path.abspath(build_dir)
    if os.path.exists(os.path.join(build_dir, "build.ninja")):
        # -n: this may run inside the build; without it ninja could rewrite (compact) the dependency log
        # the running build is appending to.
        ninja = [ninja_program, "-n", "-C", build_dir, "-t"]
        objects = [p for p in run(ninja + ["inputs"] + list(ninja_targets)).split() if p.endswith(".o")]
        if not objects:
            raise CatalogueError(f"ninja lists no object files for {' '.join(ninja_targets)}")
        listing = run(ninja + ["deps"] + objects)
        if "(STALE)" in listing or "deps not found" in listing:
            raise CatalogueError("ninja's dependency log is incomplete: build the program first")
        paths = [line.strip() for line in listing.splitlines() if line.startswith("    ")]
    else:
        # Other generators leave the compiler's dependency files beside the objects.
        paths = []
        for folder, _, files in os.walk(build_dir):
            rel = os.path.relpath(folder, build_dir)
            if rel.split(os.sep)[0] in ("tests", "bench", "cli"):
                continue
            for name in files:
                if name.endswith(".o.d"):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                        paths += [p for p in f.read().replace("\\\n", " ").split()[1:] if p != "\\"]
    headers = set()
    for path in paths:
        full = os.path.normpath(os.path.join(build_dir, path))
        if full.startswith("/usr/") or full.startswith("/lib"):
            headers.add(full)
    return headers


def owning_packages(paths):
    """Maps each path to the Debian package that installed it (looking through /usr merges and links)."""
    def candidates(path):
        real = os.path.realpath(path)
        out = []
        for p in (path, real):
            out += [p, p[4:] if p.startswith("/usr/") else "/usr" + p]
        return list(dict.fromkeys(out))

    owner = {}
    pending = {path: candidates(path) for path in sorted(paths)}
    while pending:
        queries = {path: options[0] for path, options in pending.items()}
        result = subprocess.run(["dpkg-query", "-S"] + sorted(set(queries.values())), capture_output=True, text=True)
        found = {}
        for line in result.stdout.splitlines():
            if line.startswith("diversion "):
                continue
            names, _, file = line.partition(": ")
            found[file.strip()] = names.split(",")[0].strip().split(":")[0]
        next_pending = {}
        for path, options in pending.items():
            if options[0] in found:
                owner[path] = found[options[0]]
            elif len(options) > 1:
                next_pending[path] = options[1:]
            else:
                raise CatalogueError(f"{path} belongs to no Debian package")
        pending = next_pending
    return owner


def package_facts(packages):
    fields = "${Package}\t${Version}\t${source:Package}\t${Homepage}\n"
    facts = {}
    for line in run(["dpkg-query", "-W", "-f=" + fields] + sorted(packages)).splitlines():
        name, version, source, homepage = line.split("\t")
        facts[name] = {"version": version, "source": source or name, "homepage": homepage}
    return facts


def debian_packages(args):
    libraries = shared_libraries([args.binary] + args.plugin)
    headers = compiled_headers(args.build_dir, args.ninja_target, args.ninja)
    library_owners = set(owning_packages(libraries).values())
    header_owners = set(owning_packages(headers).values())
    facts = package_facts(library_owners | header_owners)
    sources = {facts[p]["source"] for p in library_owners}
    chosen = set(library_owners)
    for package in sorted(header_owners - library_owners):
        if facts[package]["source"] not in sources:
            chosen.add(package)
    return {p: facts[p] for p in chosen}


# ---- Debian licence metadata ------------------------------------------------------------------------------


def dep5_paragraphs(text):
    """The paragraphs of a machine-readable copyright file as {field: value}, or None for another format."""
    if not re.match(r"Format:\s*\S*copyright-format", text):
        return None
    paragraphs = []
    for block in re.split(r"\n[ \t]*\n", text):
        fields, key = {}, None
        for line in block.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            elif ":" in line:
                key, _, value = line.partition(":")
                key = key.strip().lower()
                fields[key] = value.strip()
        if fields:
            paragraphs.append(fields)
    return paragraphs


def spdx_name(name):
    spdx = DEBIAN_TO_SPDX.get(name.lower())
    if spdx:
        return spdx
    return "LicenseRef-" + (re.sub(r"[^A-Za-z0-9.-]+", "-", name).strip("-") or "unknown")


def spdx_expression(debian):
    """A Debian License field's first line ("LGPL-3 or GPL-2", "GPL-3+ with Qt-1.0 exception") in SPDX."""
    text = debian.strip()
    # "A or B, and C" means "(A or B) and C".
    if "," in text:
        head, _, tail = text.partition(",")
        return f"({spdx_expression(head)}) {spdx_expression(tail.strip())}"
    out = []
    tokens = re.findall(r"\(|\)|[^\s()]+", text)
    operators = ("or", "and", "with", "(", ")")
    i = 0
    while i < len(tokens):
        token = tokens[i]
        lower = token.lower()
        if lower in ("or", "and"):
            out.append(lower.upper())
            i += 1
        elif lower == "with":
            words = []
            i += 1
            while i < len(tokens) and tokens[i].lower() != "exception" and tokens[i] not in ("(", ")"):
                words.append(tokens[i])
                i += 1
            i += 1 if i < len(tokens) and tokens[i].lower() == "exception" else 0
            name = "-".join(words)
            addition = "AdditionRef-" + re.sub(r"[^A-Za-z0-9.-]+", "-", name)
            out.append("WITH " + DEBIAN_EXCEPTIONS.get(name.lower(), addition))
        elif token in ("(", ")"):
            out.append(token)
            i += 1
        else:
            # A name of several words ("MIT/X Consortium License") is one licence.
            words = []
            while i < len(tokens) and tokens[i].lower() not in operators:
                words.append(tokens[i])
                i += 1
            out.append(spdx_name("-".join(words)))
    return " ".join(out).replace("( ", "(").replace(" )", ")")


def package_license(package, source, text, overrides):
    paragraphs = dep5_paragraphs(text)
    if paragraphs is not None:
        files = [p for p in paragraphs if "files" in p and "license" in p]
        whole = [p for p in files if "*" in p["files"].split()]
        chosen = whole[:1] or [p for p in files if not all(f.startswith("debian/") for f in p["files"].split())]
        expressions = list(dict.fromkeys(spdx_expression(p["license"].splitlines()[0]) for p in chosen))
        if expressions:
            if len(expressions) == 1:
                return expressions[0]
            return " AND ".join(f"({e})" if " " in e else e for e in expressions)
    entry = overrides.get(source)
    if not entry:
        raise CatalogueError(
            f"{package}: /usr/share/doc/{package}/copyright names no licence in machine-readable form; "
            f"add the source package '{source}' to debian-licenses.json"
        )
    return entry["license"]


def dep5_source(text):
    paragraphs = dep5_paragraphs(text) or []
    for p in paragraphs[:1]:
        match = re.search(r"\S+://\S+", p.get("source", ""))
        if match:
            return match.group(0)
    return ""


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", errors="replace")


def license_text(texts, text, name, spdx):
    digest = "sha256:" + hashlib.sha256(text.encode("utf-8")).hexdigest()
    texts.setdefault(digest, {"id": digest, "name": name, "spdx": spdx, "text": text})
    return digest


def debian_components(packages, overrides, texts):
    components = []
    for name, facts in sorted(packages.items()):
        path = f"/usr/share/doc/{name}/copyright"
        if not os.path.exists(path):
            raise CatalogueError(f"{name} has no {path}")
        copyright_text = read_text(path)
        expression = package_license(name, facts["source"], copyright_text, overrides)
        ids = [license_text(texts, copyright_text, f"Debian copyright file of {facts['source']}", expression)]
        for common in dict.fromkeys(re.findall(re.escape(COMMON_LICENSES) + r"/([A-Za-z0-9.+_-]*[A-Za-z0-9+])", copyright_text)):
            file = os.path.realpath(os.path.join(COMMON_LICENSES, common))
            known = COMMON_LICENSE_TEXTS.get(os.path.basename(file))
            if known and os.path.exists(file):
                ids.append(license_text(texts, read_text(file), known[1], known[0]))
        components.append({
            "id": f"debian:{name}@{facts['version']}",
            "ecosystem": "debian",
            "name": name,
            "version": facts["version"],
            "licenseExpression": expression,
            "licenseIds": list(dict.fromkeys(ids)),
            "notices": [],
            "source": dep5_source(copyright_text) or facts["homepage"],
        })
    return components


# ---- npm packages of the fonts ----------------------------------------------------------------------------


def font_packages(fonts_dir):
    with open(os.path.join(fonts_dir, "sources.json"), encoding="utf-8") as f:
        sources = json.load(f)
    with open(os.path.join(fonts_dir, "fonts.qrc"), encoding="utf-8") as f:
        shipped = re.findall(r"<file[^>]*>([^<]+)</file>", f.read())
    unclaimed = [file for file in shipped if file not in sources]
    if unclaimed:
        raise CatalogueError(f"fonts.qrc ships {', '.join(unclaimed)} without an npm package in sources.json")
    return sorted(set(sources[file] for file in shipped))


def npm_components(fonts_dir, texts):
    components = []
    for package in font_packages(fonts_dir):
        folder = os.path.join(fonts_dir, "npm", package)
        with open(os.path.join(folder, "package.json"), encoding="utf-8") as f:
            meta = json.load(f)
        if meta.get("name") != package:
            raise CatalogueError(f"{folder}/package.json is not {package}'s")
        expression = meta.get("license")
        if not isinstance(expression, str) or not expression:
            raise CatalogueError(f"{package}: package.json names no licence")
        text = read_text(os.path.join(folder, "LICENSE"))
        repository = meta.get("repository", {})
        url = repository.get("url", "") if isinstance(repository, dict) else str(repository)
        url = re.sub(r"^git\+", "", url)
        url = re.sub(r"\.git$", "", url)
        components.append({
            "id": f"npm:{package}@{meta['version']}",
            "ecosystem": "npm",
            "name": package,
            "version": meta["version"],
            "licenseExpression": expression,
            "licenseIds": [license_text(texts, text, SPDX_NAMES.get(expression, expression), expression)],
            "notices": [],
            "source": url,
        })
    return components


# ---- the catalogue ----------------------------------------------------------------------------------------


def generated_at():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    moment = (datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch
              else datetime.datetime.now(datetime.timezone.utc))
    return moment.strftime("%Y-%m-%dT%H:%M:%S.") + f"{moment.microsecond // 1000:03d}Z"


def build_catalogue(args):
    with open(args.debian_licenses, encoding="utf-8") as f:
        overrides = json.load(f)["sources"]
    texts = {}
    packages = debian_components(debian_packages(args), overrides, texts) + npm_components(args.fonts_dir, texts)
    packages.sort(key=lambda c: (c["ecosystem"], c["name"], c["version"]))
    return {
        "schemaVersion": 1,
        "desktopVersion": args.app_version,
        "generatedAt": generated_at(),
        "packages": packages,
        "licenses": sorted(texts.values(), key=lambda t: t["id"]),
    }


def generate(args):
    catalogue = build_catalogue(args)
    try:
        with open(args.output, encoding="utf-8") as f:
            old = json.load(f)
        if {**old, "generatedAt": None} == {**catalogue, "generatedAt": None}:
            return 0
    except (OSError, ValueError):
        pass
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    temporary = args.output + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        json.dump(catalogue, f, ensure_ascii=False, separators=(",", ":"))
    os.replace(temporary, args.output)
    print(f"licence catalogue: {len(catalogue['packages'])} components, {len(catalogue['licenses'])} texts")
    return 0


def check(args):
    with open(args.catalogue, encoding="utf-8") as f:
        catalogue = json.load(f)
    expected = build_catalogue(args)
    problems = []
    have = {c["id"] for c in catalogue["packages"]}
    want = {c["id"] for c in expected["packages"]}
    problems += [f"missing: {i}" for i in sorted(want - have)]
    problems += [f"not shipped (or another version): {i}" for i in sorted(have - want)]
    if catalogue.get("desktopVersion") != args.app_version:
        problems.append(f"desktopVersion {catalogue.get('desktopVersion')} is not {args.app_version}")
    ids = {t["id"] for t in catalogue["licenses"]}
    for t in catalogue["licenses"]:
        if t["id"] != "sha256:" + hashlib.sha256(t["text"].encode("utf-8")).hexdigest():
            problems.append(f"licence text {t['id']} does not match its digest")
    for c in catalogue["packages"]:
        if not c["licenseIds"] or any(i not in ids for i in c["licenseIds"]):
            problems.append(f"{c['id']}: licence ids without a text")
    for problem in problems:
        print(problem)
    print(f"{len(want)} components shipped, {len(have)} in the catalogue, {len(problems)} problems")
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("mode", choices=["generate", "check"])
    parser.add_argument("--output")
    parser.add_argument("--catalogue")
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--plugin", action="append", default=[])
    parser.add_argument("--ninja-target", action="append", required=True)
    parser.add_argument("--ninja", default="ninja")
    parser.add_argument("--fonts-dir", required=True)
    parser.add_argument("--debian-licenses", required=True)
    parser.add_argument("--app-version", required=True)
    args = parser.parse_args()
    try:
        return generate(args) if args.mode == "generate" else check(args)
    except CatalogueError as e:
        print(f"license_catalogue.py: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
