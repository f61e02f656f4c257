"""The sync soak run (see scripts/sync-soak): two Syncthing instances on 127.0.0.1 share one folder
between two data folders; one calmora-cli session-apply writer per side applies random planner actions
for the given minutes; the figures and the checks are printed as JSON. Exit status 1 when a check fails."""
import json
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import xml.etree.ElementTree as ET

CLI = sys.argv[1]
MINUTES = float(sys.argv[2])
SETTLE_SECONDS = 25  # writers keep watching and merging this long after their last action
FOLDER_ID = "calmora"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Side:
    def __init__(self, root, name):
        self.name = name
        self.home = os.path.join(root, "st-" + name)
        self.data = os.path.join(root, "data-" + name)
        os.makedirs(os.path.join(self.data, ".stfolder"))
        # A write in progress is renamed over the document within moments; it is never worth sending.
        with open(os.path.join(self.data, ".stignore"), "w") as ignore:
            ignore.write("*.tmp\n")
        self.gui_port = free_port()
        self.sync_port = free_port()
        self.api_key = "calmora-soak-" + name
        subprocess.run(["syncthing", "generate", "--home=" + self.home, "--no-default-folder",
                        "--skip-port-probing"], check=True, stdout=subprocess.DEVNULL)
        self.device_id = subprocess.run(["syncthing", "serve", "--home=" + self.home, "--device-id"],
                                        check=True, capture_output=True, text=True).stdout.strip()
        self.process = None

    def configure(self, peer):
        path = os.path.join(self.home, "config.xml")
        tree = ET.parse(path)
        config = tree.getroot()
        gui = config.find("gui")
        gui.find("address").text = "127.0.0.1:%d" % self.gui_port
        (gui.find("apikey") if gui.find("apikey") is not None else ET.SubElement(gui, "apikey")).text = self.api_key
        options = config.find("options")
        settings = {
            "listenAddress": "tcp://127.0.0.1:%d" % self.sync_port,
            "globalAnnounceEnabled": "false", "localAnnounceEnabled": "false", "relaysEnabled": "false",
            "natEnabled": "false", "urAccepted": "-1", "urSeen": "3", "autoUpgradeIntervalH": "0",
            "crashReportingEnabled": "false", "startBrowser": "false", "announceLANAddresses": "false",
            "setLowPriority": "false",
        }
        for key, value in settings.items():
            for old in options.findall(key):
                options.remove(old)
            ET.SubElement(options, key).text = value
        for device in config.findall("device"):
            if device.get("id") != self.device_id:
                config.remove(device)
        device = ET.SubElement(config, "device", id=peer.device_id, name=peer.name, compression="metadata",
                               introducer="false", skipIntroductionRemovals="false", introducedBy="")
        ET.SubElement(device, "address").text = "tcp://127.0.0.1:%d" % peer.sync_port
        ET.SubElement(device, "autoAcceptFolders").text = "false"
        folder = ET.SubElement(config, "folder", id=FOLDER_ID, label="calmora", path=self.data,
                               type="sendreceive", rescanIntervalS="10", fsWatcherEnabled="true",
                               fsWatcherDelayS="1", ignorePerms="false", autoNormalize="true")
        for device_id in (self.device_id, peer.device_id):
            ET.SubElement(folder, "device", id=device_id, introducedBy="")
        ET.SubElement(folder, "maxConflicts").text = "-1"  # Syncthing would otherwise delete old copies
        tree.write(path)

    def start(self, log):
        env = dict(os.environ, STNOUPGRADE="1", STNODEFAULTFOLDER="1")
        self.process = subprocess.Popen(["syncthing", "serve", "--home=" + self.home, "--no-browser",
                                         "--no-restart", "--logflags=0"], env=env, stdout=log,
                                        stderr=subprocess.STDOUT)

    def api(self, path):
        request = urllib.request.Request("http://127.0.0.1:%d/rest/%s" % (self.gui_port, path),
                                         headers={"X-API-Key": self.api_key})
        with urllib.request.urlopen(request, timeout=5) as reply:
            return json.load(reply)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()


def wait_for(check, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            if check():
                return
        except Exception:
            pass
        time.sleep(0.5)
    raise SystemExit("sync-soak: timed out waiting for " + what)


class Writer:
    """Random planner actions on records of its own (ids carry its prefix); remembers their effect."""

    def __init__(self, prefix, seed):
        self.prefix = prefix
        self.random = random.Random(seed)
        self.events = {}  # id -> event record
        self.projects = {}
        self.count = 0

    def next(self):
        kind = self.random.randrange(10)
        self.count += 1
        if not self.events or kind < 4:
            event_id = "%se%d" % (self.prefix, self.count)
            event = {"id": event_id, "date": "2026-02-%02d" % self.random.randint(1, 28),
                     "start": "%02d:00" % self.random.randint(10, 18), "duration": 60,
                     "title": "t-" + event_id, "type": "rest", "note": ""}
            self.events[event_id] = event
            return {"type": "calendar.create", "event": dict(event)}
        event_id = self.random.choice(sorted(self.events))
        if kind < 7:
            self.events[event_id]["title"] = "%stitle %d" % (self.prefix, self.count)
            return {"type": "calendar.update", "event": dict(self.events[event_id])}
        if kind < 9:
            del self.events[event_id]
            return {"type": "calendar.delete", "eventId": event_id}
        project_id = "%sp%d" % (self.prefix, self.count)
        self.projects[project_id] = self.prefix + "project"
        return {"type": "project.save", "project": {"id": project_id, "name": self.prefix + "project",
                                                    "description": "", "color": "#6a9f80", "archived": False,
                                                    "createdAt": "2026-01-02T08:00:00.000Z"}}

    def script(self, seconds, settle):
        lines, actions, elapsed = [], 0, 0.0
        while elapsed < seconds:
            lines.append(json.dumps(self.next()))
            actions += 1
            pause = self.random.randint(50, 600)
            lines.append(json.dumps({"pause": pause}))
            elapsed += pause / 1000
        lines.append(json.dumps({"pause": int(settle * 1000)}))
        return "\n".join(lines) + "\n", actions

    def lost(self, app_data):
        """Actions whose effect is not in the document: the ids of records missing, extra or different."""
        found = {e["id"]: e["title"] for e in app_data["events"] if e["id"].startswith(self.prefix)}
        found.update({p["id"]: p["name"] for p in app_data["projects"] if p["id"].startswith(self.prefix)})
        expected = {i: e["title"] for i, e in self.events.items()}
        expected.update(self.projects)
        return sorted(i for i in set(found) | set(expected) if found.get(i) != expected.get(i))


def is_conflict_copy(name):
    return name.startswith("calmora-data") and name.endswith(".json") and "conflict" in name.lower()


def main():
    root = tempfile.mkdtemp(prefix="calmora-sync-soak-")
    log = open(os.path.join(root, "syncthing.log"), "w")
    a, b = Side(root, "A"), Side(root, "B")
    a.configure(b)
    b.configure(a)
    failures = []
    try:
        a.start(log)
        b.start(log)
        wait_for(lambda: a.api("system/connections")["connections"][b.device_id]["connected"], 60,
                 "the two instances to connect")
        # The first document, made on one side and brought to the other by the sync engine.
        subprocess.run([CLI, "session-apply", a.data], input="", text=True, check=True, capture_output=True)
        primary = "calmora-data.json"
        wait_for(lambda: os.path.exists(os.path.join(b.data, primary)), 60, "the first document to reach B")

        seconds = MINUTES * 60
        writers = [Writer("a-", 1), Writer("b-", 2)]
        scripts = [writers[0].script(seconds, SETTLE_SECONDS), writers[1].script(seconds, SETTLE_SECONDS + 5)]
        processes = [subprocess.Popen([CLI, "session-apply", side.data], stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                     for side in (a, b)]
        # Both writers are fed and read side by side: they write at the same time.
        outputs = [None, None]

        def run(i):
            outputs[i] = processes[i].communicate(scripts[i][0], timeout=seconds + 300)
        threads = [threading.Thread(target=run, args=(i,)) for i in range(2)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        summaries = []
        for side, process, (out, err) in zip((a, b), processes, outputs):
            if process.returncode != 0:
                failures.append("writer %s ended with %d: %s" % (side.name, process.returncode, err.strip()))
            summaries.append(json.loads(out.strip().splitlines()[-1]) if out.strip() else {})

        # The engine settles: both folders hold the same file.
        def same_document():
            texts = [open(os.path.join(side.data, primary)).read() for side in (a, b)]
            return texts[0] == texts[1] and all(
                a.api("db/completion?folder=%s&device=%s" % (FOLDER_ID, b.device_id))["completion"] == 100
                for _ in [0])
        try:
            wait_for(same_document, 120, "both folders to hold one document")
        except SystemExit as e:
            failures.append(str(e))

        documents = [json.load(open(os.path.join(side.data, primary))) for side in (a, b)]
        final = documents[1]
        lost = [w.lost(final["data"]["appData"]) for w in writers]
        files = {side.name: sorted(os.listdir(side.data)) for side in (a, b)}
        left_copies = sum(1 for names in files.values() for n in names if is_conflict_copy(n))
        set_aside = len([n for n in files["A"] if n.startswith("calmora-merged-")])
        invalid = []
        for side in (a, b):
            for name in files[side.name]:
                if name.endswith(".json"):
                    check = subprocess.run([CLI, "validate", os.path.join(side.data, name)], capture_output=True)
                    if check.returncode != 0:
                        invalid.append(side.name + "/" + name)
        if documents[0]["revision"] != documents[1]["revision"]:
            failures.append("the folders hold different documents")
        if any(lost):
            failures.append("lost actions: %d (%s)" % (sum(map(len, lost)), " ".join(sum(lost, [])[:40])))
        if left_copies:
            failures.append("conflict copies left: %d" % left_copies)
        if invalid:
            failures.append("invalid files: " + ", ".join(invalid))
        figures = {
            "minutes": MINUTES,
            "actions": [s[1] for s in scripts],
            "writers": summaries,
            "merges": sum(s.get("merged", 0) for s in summaries),
            "adopted": sum(s.get("adopted", 0) for s in summaries),
            "clashes": sum(s.get("clashes", 0) for s in summaries),
            "conflictCopiesMerged": sum(s.get("copiesMerged", 0) for s in summaries),
            "conflictCopiesSetAside": set_aside,
            "conflictCopiesLeft": left_copies,
            "lostActions": sum(map(len, lost)),
            "invalidFiles": invalid,
            "events": len(final["data"]["appData"]["events"]),
            "failures": failures,
            "workFolder": root,
        }
        print(json.dumps(figures, indent=2))
    finally:
        a.stop()
        b.stop()
        log.close()
    if not failures and not os.environ.get("KEEP_SYNC_SOAK"):
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
