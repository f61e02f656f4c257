"""The licence catalogue generator's rules: Debian licence names to SPDX, which copyright paragraph names a
package's licence, generatedAt under SOURCE_DATE_EPOCH, and what check reports."""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "licenses"))
import license_catalogue as lc  # noqa: E402

DEP5 = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: example
Source: https://example.test/src
 https://mirror.example.test/src

Files: *
Copyright: 2020 Example Authors
License: LGPL-3 or GPL-2

Files: debian/*
Copyright: 2021 Debian
License: GPL-2+

Files: 3rdparty/zlib/*
Copyright: Jean-loup Gailly
License: Zlib
"""


class SpdxExpressions(unittest.TestCase):
    def test_debian_names_become_spdx(self):
        cases = {
            "Expat": "MIT",
            "LGPL-3 or GPL-2": "LGPL-3.0-only OR GPL-2.0-only",
            "GPL-2+ and BSD-3-clause": "GPL-2.0-or-later AND BSD-3-Clause",
            "GPL-3+ with GCC-runtime-library exception": "GPL-3.0-or-later WITH GCC-exception-3.1",
            "GPL-3 with Qt-1.0 exception": "GPL-3.0-only WITH Qt-GPL-exception-1.0",
            "BSD-3-clause-Cambridge with BINARY LIBRARY-LIKE PACKAGES exception": "BSD-3-Clause WITH PCRE2-exception",
            "MIT/X Consortium License": "X11",
            "(GPL-2+ or AFL-2.1) and Expat": "(GPL-2.0-or-later OR AFL-2.1) AND MIT",
            "GPL-2+ or Artistic, and BSD-2-clause": "(GPL-2.0-or-later OR Artistic-1.0-Perl) AND BSD-2-Clause",
            "Tcl-BSDish": "LicenseRef-Tcl-BSDish",
            "public-domain": "LicenseRef-public-domain",
            "GPL-2 with Some Odd exception": "GPL-2.0-only WITH AdditionRef-Some-Odd",
        }
        for debian, spdx in cases.items():
            with self.subTest(debian=debian):
                self.assertEqual(lc.spdx_expression(debian), spdx)


class PackageLicence(unittest.TestCase):
    def test_the_files_star_paragraph_names_the_package(self):
        self.assertEqual(lc.package_license("libexample1", "example", DEP5, {}), "LGPL-3.0-only OR GPL-2.0-only")
        self.assertEqual(lc.dep5_source(DEP5), "https://example.test/src")

    def test_without_files_star_every_paragraph_but_packaging_counts(self):
        text = DEP5.replace("Files: *\n", "Files: src/*\n")
        self.assertEqual(lc.package_license("libexample1", "example", text, {}),
                         "(LGPL-3.0-only OR GPL-2.0-only) AND Zlib")

    def test_a_free_form_file_needs_a_reviewed_entry(self):
        text = "This package was downloaded from somewhere.\nPermission is hereby granted...\n"
        overrides = {"libfree": {"license": "X11", "basis": "x"}}
        self.assertEqual(lc.package_license("libfree1", "libfree", text, overrides), "X11")
        with self.assertRaisesRegex(lc.CatalogueError, "add the source package 'libother'"):
            lc.package_license("libother1", "libother", text, overrides)


class GeneratedAt(unittest.TestCase):
    def test_source_date_epoch_wins(self):
        with mock.patch.dict(os.environ, {"SOURCE_DATE_EPOCH": "1767609012"}):
            self.assertEqual(lc.generated_at(), "2026-01-05T10:30:12.000Z")
        with mock.patch.dict(os.environ, {}, clear=True):
            self.assertRegex(lc.generated_at(), r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$")


class Check(unittest.TestCase):
    def component(self, name, version, licence_id):
        return {"id": f"debian:{name}@{version}", "ecosystem": "debian", "name": name, "version": version,
                "licenseExpression": "MIT", "licenseIds": [licence_id], "notices": [], "source": ""}

    def test_a_forgotten_or_outdated_component_fails(self):
        text = {"id": "sha256:" + lc.hashlib.sha256(b"MIT").hexdigest(), "name": "MIT License", "spdx": "MIT",
                "text": "MIT"}
        shipped = {"schemaVersion": 1, "desktopVersion": "1.0.0", "generatedAt": "x", "licenses": [text],
                   "packages": [self.component("liba", "1", text["id"]), self.component("libb", "2", text["id"])]}
        catalogue = dict(shipped, packages=[self.component("liba", "1", text["id"]),
                                            self.component("libb", "1", text["id"])])
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump(catalogue, f)
        args = mock.Mock(catalogue=f.name, app_version="1.0.0")
        out = io.StringIO()
        with mock.patch.object(lc, "build_catalogue", return_value=shipped), contextlib.redirect_stdout(out):
            self.assertEqual(lc.check(args), 1)
        os.unlink(f.name)
        self.assertIn("missing: debian:libb@2", out.getvalue())
        self.assertIn("not shipped (or another version): debian:libb@1", out.getvalue())

        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump(shipped, f)
        args = mock.Mock(catalogue=f.name, app_version="1.0.0")
        with mock.patch.object(lc, "build_catalogue", return_value=shipped), contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(lc.check(args), 0)
        os.unlink(f.name)


if __name__ == "__main__":
    unittest.main()
