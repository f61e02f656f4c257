#!/usr/bin/env python3
"""The Debian package as a user gets it: built from the test build with scripts/package, unpacked with
dpkg-deb -x into a temporary root, and run from there (the command-line tool, and the program offscreen with
a temporary profile); its desktop entry, icons, metainfo and the package itself checked with the
distribution's validators.

Usage: package_test.py SOURCE_DIR BUILD_DIR
"""
import os
import queue
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

SOURCE = BUILD = None
APP_ID = "app.calmora.desktop"
FIXTURE = Path(__file__).with_name("calmora-data.json")
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]


def run(*command, **options):
    return subprocess.run([str(c) for c in command], capture_output=True, text=True, **options)


def png_size(path):
    header = path.read_bytes()[:24]
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


class InstalledPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix="calmora-package-"))
        made = run(Path(SOURCE) / "scripts" / "package", "--no-build", BUILD, cls.work / "out")
        if made.returncode != 0:
            raise RuntimeError("scripts/package failed:\n" + made.stdout + made.stderr)
        debs = list((cls.work / "out").glob("calmora_*.deb"))
        if len(debs) != 1:
            raise RuntimeError(f"expected one package, found {debs}")
        cls.deb = debs[0]
        cls.root = cls.work / "root"
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        cls.usr = cls.root / "usr"
        fields = run("dpkg-deb", "-f", cls.deb, check=True).stdout
        cls.control = dict(re.findall(r"^(\S+): (.*)$", fields, re.M))
        version = run(cls.usr / "bin" / "calmora-cli", "--version")
        cls.version = version.stdout.strip().rsplit(" ", 1)[-1] if version.returncode == 0 else None

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_control_fields_come_from_the_program_and_its_binaries(self):
        self.assertEqual(self.control["Package"], "calmora")
        self.assertIsNotNone(self.version, "calmora-cli --version failed in the unpacked root")
        # A pre-release sorts before its release in Debian only with a tilde: 0.1.1~beta.2 < 0.1.1.
        self.assertEqual(self.control["Version"].rsplit("-", 1)[0], self.version.replace("-", "~"))
        self.assertEqual(self.control["Architecture"], run("dpkg", "--print-architecture").stdout.strip())
        self.assertRegex(self.control["Maintainer"], r"^[^<>]+ <[^@\s]+@[^>\s]+>$")
        self.assertEqual(self.control["Section"], "utils")
        depends = self.control["Depends"]
        # Computed by dpkg-shlibdeps from what the program, the tool and the module link.
        for library in ["libc6", "libstdc++6", "libqt6widgets6", "libqt6network6", "libical3"]:
            with self.subTest(library=library):
                self.assertRegex(depends, rf"(^|, ){re.escape(library)}( \(|,|$)")
        # Used without being linked: the certificate store the update check's TLS needs, and xdg-open for links.
        self.assertRegex(depends, r"(^|, )ca-certificates(,|$)")
        self.assertEqual(self.control.get("Recommends"), "xdg-utils")

    def test_holds_the_installed_tree_and_nothing_else(self):
        files = {str(p.relative_to(self.root)) for p in self.root.rglob("*") if not p.is_dir()}
        icons = "usr/share/icons/hicolor"
        expected = {
            "usr/bin/calmora", "usr/bin/calmora-cli", "usr/lib/calmora/calmora_on_demand.so",
            f"usr/share/applications/{APP_ID}.desktop", f"usr/share/metainfo/{APP_ID}.metainfo.xml",
            f"{icons}/scalable/apps/{APP_ID}.svg",
            "usr/share/doc/calmora/copyright", "usr/share/doc/calmora/changelog.Debian.gz",
            "usr/share/doc/calmora/third-party-licenses.json",
            "usr/share/man/man1/calmora.1.gz", "usr/share/man/man1/calmora-cli.1.gz",
        } | {f"{icons}/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES}
        self.assertEqual(files, expected)
        for binary in ["bin/calmora", "bin/calmora-cli", "lib/calmora/calmora_on_demand.so"]:
            with self.subTest(binary=binary):
                sections = run("readelf", "-S", "-W", self.usr / binary, check=True).stdout
                self.assertNotIn(".debug_info", sections, "not stripped")
                self.assertNotIn("RPATH", run("readelf", "-d", self.usr / binary).stdout)
                self.assertNotIn("RUNPATH", run("readelf", "-d", self.usr / binary).stdout)

    def test_the_tool_runs_from_the_unpacked_root(self):
        cli = self.usr / "bin" / "calmora-cli"
        self.assertRegex(run(cli, "--version").stdout, r"^calmora-cli \d+\.\d+\.\d+(-beta\.\d+)?\n$")
        ics = run(cli, "ics", FIXTURE)
        self.assertEqual(ics.returncode, 0, ics.stderr)
        self.assertTrue(ics.stdout.startswith("BEGIN:VCALENDAR"), ics.stdout[:200])
        self.assertIn("SUMMARY:Morning walk", ics.stdout)
        self.assertIn("RRULE:FREQ=WEEKLY", ics.stdout)

    def test_the_program_starts_loads_its_document_and_finds_its_module(self):
        profile = self.work / "profile"
        (profile / "data").mkdir(parents=True)
        data = profile / "data" / "calmora-data.json"
        shutil.copy(FIXTURE, data)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("CALMORA_", "QT_", "LD_"))}
        env.update(QT_QPA_PLATFORM="offscreen", CALMORA_PROFILE_DIR=str(profile), CALMORA_TRACE_STARTUP="1",
                   CALMORA_CHECK_ON_DEMAND="1")
        # Started from another folder, so nothing can be found through the working directory either.
        program = subprocess.Popen([self.usr / "bin" / "calmora"], env=env, cwd=self.work,
                                   stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
        # Read on a thread of its own, so that waiting for a line has a deadline.
        received = queue.Queue()
        reader = threading.Thread(target=lambda: [received.put(l.rstrip("\n")) for l in program.stderr])
        reader.start()
        lines = []
        try:
            deadline = time.monotonic() + 120
            while not any(l.startswith("calmora-on-demand") for l in lines) and time.monotonic() < deadline:
                try:
                    lines.append(received.get(timeout=deadline - time.monotonic()))
                except queue.Empty:
                    break
            steps = {l.split()[1] for l in lines if l.startswith("calmora-startup ")}
            self.assertLessEqual({"shown", "document-loaded"}, steps, lines)
            module = self.usr / "lib" / "calmora" / "calmora_on_demand"
            self.assertIn(f"calmora-on-demand ok {module}", lines)
            # The loaded document is saved once after it is shown, with a revision of its own.
            while "fixture-revision" in data.read_text() and time.monotonic() < deadline:
                time.sleep(0.1)
            saved = data.read_text()
            self.assertNotIn("fixture-revision", saved)
            self.assertIn("Morning walk", saved)
        finally:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(timeout=30)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
            reader.join()
        while not received.empty():
            lines.append(received.get())
        self.assertEqual(program.returncode, 0, "\n".join(lines))

    def test_desktop_entry_icons_and_metainfo_pass_the_validators(self):
        share = self.usr / "share"
        desktop = share / "applications" / f"{APP_ID}.desktop"
        checked = run("desktop-file-validate", desktop)
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
        entry = desktop.read_text(encoding="utf-8")
        self.assertIn("Name[zh_CN]=小留白", entry)
        self.assertRegex(entry, r"(?m)^Comment\[zh_CN\]=\S")
        self.assertTrue((self.usr / "bin" / re.search(r"(?m)^Exec=(\S+)", entry)[1]).is_file())
        self.assertRegex(entry, rf"(?m)^Icon={re.escape(APP_ID)}$")

        for n in ICON_SIZES:
            with self.subTest(icon=n):
                self.assertEqual(png_size(share / "icons" / "hicolor" / f"{n}x{n}" / "apps" / f"{APP_ID}.png"),
                                 (n, n))
        svg = ET.parse(share / "icons" / "hicolor" / "scalable" / "apps" / f"{APP_ID}.svg").getroot()
        self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")

        metainfo = share / "metainfo" / f"{APP_ID}.metainfo.xml"
        checked = run("appstreamcli", "validate", "--no-net", "--pedantic", metainfo)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        component = ET.parse(metainfo).getroot()
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), desktop.name)
        self.assertEqual({s.get(lang) for s in component.findall("summary")}, {None, "zh-CN"})
        self.assertEqual({p.get(lang) for p in component.find("description").findall("p")}, {None, "zh-CN"})
        # The newest release is the one packaged.
        self.assertEqual(component.find("releases/release").get("version"), self.version)
        # The web addresses are the ones the program itself opens, set once for the build.
        cache = dict(re.findall(r"^(CALMORA_\w+):\w+=(.*)$", (Path(BUILD) / "CMakeCache.txt").read_text(), re.M))
        self.assertEqual(component.findtext("url[@type='homepage']"), cache["CALMORA_WEBSITE"])
        self.assertEqual(component.findtext("releases/release/url"), cache["CALMORA_RELEASE_NOTES_PAGE"])

    def test_lintian_finds_no_errors(self):
        checked = run("lintian", "--fail-on", "error", self.deb)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertNotRegex(checked.stdout, r"(?m)^E: ")


if __name__ == "__main__":
    SOURCE, BUILD = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
