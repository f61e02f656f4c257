#!/usr/bin/env python3
"""An exported calendar read by a second, independent parser (Debian's python3-icalendar).

Usage: ics_import_check.py CALMORA_CLI. Writes a document with every kind of series and awkward texts,
exports it with `calmora-cli ics`, and checks what the parser reads back.
"""
import datetime
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import icalendar

CLI = None

AWKWARD = [
    "Rent, water; power \\ paid",
    "Line one\nline two",
    "Walk 🌳 by the river 🙂",
    "晚饭后散步，然后读书；不看手机。" * 4,
]


def event(id, date, title, type="life", start="07:45", duration=50, **more):
    return {"id": id, "date": date, "start": start, "duration": duration, "title": title, "type": type,
            "note": title, **more}


EVENTS = [
    event("daily", "2026-03-02", AWKWARD[0], recurrence={"frequency": "daily", "endsBefore": "2026-03-09"}),
    event("weekly", "2026-03-02", AWKWARD[1],
          recurrence={"frequency": "weekly", "excludedDates": ["2026-03-16", "2026-03-23"]}),
    event("moved", "2026-03-17", AWKWARD[2], start="18:15", duration=95,
          recurrenceSourceId="weekly", recurrenceOriginalDate="2026-03-16"),
    event("month-end", "2026-01-30", AWKWARD[3], recurrence={"frequency": "monthly", "monthEndFallback": True}),
    event("plain-31", "2026-01-31", "Plain 31st", recurrence={"frequency": "monthly"}),
    event("single", "2026-03-04", "Dentist", type="health", start="24:00", duration=30),
    event("focus", "2026-03-04", "Deep work", type="focus", start="10:00", duration=45),
]


def document():
    return {"formatVersion": 1, "appVersion": "0.1.1-beta.2", "documentType": "primary",
            "savedAt": "2026-12-16T07:00:00.000Z", "revision": "r",
            "data": {"appData": {"events": EVENTS, "projects": [], "priorities": [], "profileName": "Guest",
                                 "calendarDisplay": {"start": "08:00", "end": "21:00"}},
                     "guideState": {"runs": {}, "dismissedInvites": []}, "languagePreference": "system"}}


def export(*options):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "document.json"
        path.write_text(json.dumps(document(), ensure_ascii=False), encoding="utf-8")
        run = subprocess.run([CLI, "ics", str(path), *options], capture_output=True, check=True)
    return icalendar.Calendar.from_ical(run.stdout)


def events_by_key(calendar):
    out = {}
    for e in calendar.walk("VEVENT"):
        key = str(e["UID"]) + ("@" + e["RECURRENCE-ID"].dt.isoformat() if "RECURRENCE-ID" in e else "")
        out[key] = e
    return out


class ImportedBySecondParser(unittest.TestCase):
    def test_titles_notes_times_and_rules(self):
        calendar = export()
        self.assertEqual(str(calendar["VERSION"]), "2.0")
        events = events_by_key(calendar)
        self.assertEqual(set(events), {"daily", "weekly", "weekly@2026-03-16T07:45:00", "month-end", "plain-31",
                                       "single"})
        for e in EVENTS:
            if e["id"] in ("focus", "moved"):
                continue
            self.assertEqual(str(events[e["id"]]["SUMMARY"]), e["title"])
            self.assertEqual(str(events[e["id"]]["DESCRIPTION"]), e["note"])

        daily = events["daily"]
        self.assertEqual(daily["DTSTART"].dt, datetime.datetime(2026, 3, 2, 7, 45))  # floating: no tzinfo
        self.assertEqual(daily["DURATION"].dt, datetime.timedelta(minutes=50))
        self.assertEqual(daily["RRULE"]["FREQ"], ["DAILY"])
        self.assertEqual(daily["RRULE"]["UNTIL"], [datetime.datetime(2026, 3, 8, 7, 45)])

        weekly = events["weekly"]
        exdates = weekly["EXDATE"] if isinstance(weekly["EXDATE"], list) else [weekly["EXDATE"]]
        self.assertEqual([d.dt for x in exdates for d in x.dts], [datetime.datetime(2026, 3, 23, 7, 45)])
        moved = events["weekly@2026-03-16T07:45:00"]
        self.assertEqual(str(moved["SUMMARY"]), AWKWARD[2])
        self.assertEqual(moved["DTSTART"].dt, datetime.datetime(2026, 3, 17, 18, 15))
        self.assertEqual(moved["DURATION"].dt, datetime.timedelta(minutes=95))

        month_end = events["month-end"]["RRULE"]
        self.assertEqual((month_end["FREQ"], month_end["BYMONTHDAY"], month_end["BYSETPOS"]),
                         (["MONTHLY"], [28, 29, 30], [-1]))
        plain = events["plain-31"]["RRULE"]
        self.assertEqual((plain["BYMONTHDAY"], "BYSETPOS" in plain), ([31], False))

        # 24:00 is the next day's midnight.
        self.assertEqual(events["single"]["DTSTART"].dt, datetime.datetime(2026, 3, 5, 0, 0))
        self.assertEqual(str(events["single"]["CATEGORIES"].cats[0]), "health")

    def test_errors_go_to_stderr_with_a_failing_status(self):
        for arguments, status in (([], 2), (["a.json", "b.json"], 2), (["/nonexistent/calmora.json"], 1)):
            run = subprocess.run([CLI, "ics", *arguments], capture_output=True)
            self.assertEqual((run.returncode, run.stdout), (status, b""), arguments)
            self.assertNotEqual(run.stderr, b"", arguments)

    def test_focus_records_only_when_asked(self):
        self.assertNotIn("focus", events_by_key(export()))
        self.assertEqual(str(events_by_key(export("--focus"))["focus"]["SUMMARY"]), "Deep work")


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main()
