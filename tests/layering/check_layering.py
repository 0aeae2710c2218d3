#!/usr/bin/env python3
"""Keeps the wall between the device and the host.

The deliverables (the band, its settings, TSConfig and the libraries under them) reach the device
only through platform/'s device headers. Every deliverable source is preprocessed with its own
compile command, and the headers it reaches and the names it sees are checked: no host library
(cairo, pango, glib, fontconfig, SQLite, pugixml, nlohmann's JSON, httplib), no <filesystem> and
no platform/ host header. model/ holds the XML access layer, so its own sources may reach pugixml.

  check_layering.py scan BUILD_DIR SOURCE_DIR   every deliverable source; fails on what reaches
                                                the host
  check_layering.py wall BUILD_DIR SOURCE_DIR   a platform/ host header does not compile in a
                                                deliverable, and the scan finds host headers and
                                                types that do compile there
"""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

DELIVERABLES = ("plugin", "settings", "engine", "ui", "installer", "model")

# What a deliverable must never reach, by the header's path.
HOST_HEADERS = {
    "cairo": re.compile(r"/cairo/|/cairo[^/]*\.h$"),
    "pango": re.compile(r"/pango-1\.0/"),
    "glib": re.compile(r"/glib-2\.0/"),
    "fontconfig": re.compile(r"/fontconfig/"),
    "sqlite3": re.compile(r"/sqlite3(ext)?\.h$"),
    "pugixml": re.compile(r"/pugi(xml|config)\.hpp$"),
    "nlohmann": re.compile(r"/nlohmann/"),
    "httplib": re.compile(r"/httplib\.h$"),
    "<filesystem>": re.compile(r"/c\+\+/[^/]+/(filesystem|bits/fs_[a-z_]+\.h)$"),
    "platform host header": re.compile(r"/platform/include/host/"),
}

# What a deliverable must never see, by the names in its preprocessed text: a host type can come
# without its library's header, declared ahead by hand. Each name is looked for only where its
# prefix occurs, which keeps the scan fast.
HOST_TYPES = {
    "cairo": ("cairo_", re.compile(r"\b_?cairo_[a-z_]+\b")),
    "pango": ("Pango", re.compile(r"\b_?Pango[A-Z]\w*\b")),
    "glib": ("gpointer", re.compile(r"\bg(pointer|char|int|boolean)\b")),
    "fontconfig": ("FcPattern", re.compile(r"\b_?FcPattern\b")),
    "sqlite3": ("sqlite3", re.compile(r"\bsqlite3\w*\b")),
    "nlohmann": ("nlohmann", re.compile(r"\bnlohmann\b")),
    "httplib": ("httplib", re.compile(r"\bhttplib\b")),
    "pugixml": ("pugi", re.compile(r"\bpugi\b")),
    "<filesystem>": ("filesystem", re.compile(r"\bfilesystem\b")),
}

# Libraries a folder may reach all the same: the XML access layer is pugixml's user.
ALLOWED = {
    "model": {"pugixml"},
}


class Source:
    def __init__(self, entry, source_dir):
        self.file = os.path.realpath(entry["file"])
        self.relative = os.path.relpath(self.file, source_dir)
        self.folder = self.relative.split(os.sep)[0]
        self.directory = entry["directory"]
        self.arguments = entry.get("arguments") or shlex.split(entry["command"])

    def output(self):
        arguments = self.arguments
        return arguments[arguments.index("-o") + 1] if "-o" in arguments else ""

    def preprocess_command(self, file=None):
        """The compile command turned into one that preprocesses and lists the headers (-H)."""
        command, skip = [], False
        for argument in self.arguments:
            if skip:
                skip = False
            elif argument in ("-o", "-MT", "-MF", "-MQ"):
                skip = True
            elif argument in ("-c", "-MD", "-MMD"):
                pass
            elif os.path.realpath(os.path.join(self.directory, argument)) == self.file:
                command.append(file or self.file)
            else:
                command.append(argument)
        return command + ["-E", "-P", "-H"]


def deliverable_sources(build_dir, source_dir):
    """Each deliverable source as its own target compiles it (not as a test compiles it again)."""
    commands = os.path.join(build_dir, "compile_commands.json")
    if not os.path.exists(commands):
        sys.exit(f"{commands} is missing: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON")
    with open(commands, encoding="utf-8") as f:
        entries = json.load(f)
    sources = []
    for entry in entries:
        source = Source(entry, source_dir)
        if source.folder in DELIVERABLES and source.output().startswith(source.folder + "/"):
            sources.append(source)
    return sorted(sources, key=lambda s: s.relative)


class Preprocessed:
    """What a source reaches: its headers and its preprocessed text; ok is False when it fails."""

    def __init__(self, source, file=None):
        run = subprocess.run(source.preprocess_command(file), cwd=source.directory,
                             capture_output=True, text=True)
        self.ok = run.returncode == 0
        self.diagnostics = run.stderr
        self.text = run.stdout
        self.headers = []
        for line in run.stderr.splitlines():
            match = re.match(r"^\.+ (.+)$", line)
            if match:
                self.headers.append(
                    os.path.normpath(os.path.join(source.directory, match.group(1))))


def host_reached(source, preprocessed):
    """What of the host the source reaches, by library: the first header or name found."""
    allowed = ALLOWED.get(source.folder, set()) | ALLOWED.get(source.relative, set())
    found = {}
    for header in preprocessed.headers:
        for name, pattern in HOST_HEADERS.items():
            if name not in allowed and pattern.search(header):
                found.setdefault(name, "header " + header)
    text = preprocessed.text
    for name, (prefix, pattern) in HOST_TYPES.items():
        if name in allowed or name in found or prefix not in text:
            continue
        match = pattern.search(text)
        if match:
            found[name] = "name " + match.group(0)
    return found


def scan(build_dir, source_dir):
    sources = deliverable_sources(build_dir, source_dir)
    if not sources:
        print("no deliverable source in compile_commands.json", file=sys.stderr)
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        results = list(pool.map(Preprocessed, sources))
    faulty = set()
    for source, preprocessed in zip(sources, results):
        if not preprocessed.ok:
            faulty.add(source.relative)
            print(f"{source.relative}: does not preprocess\n{preprocessed.diagnostics}",
                  file=sys.stderr)
            continue
        for name, what in sorted(host_reached(source, preprocessed).items()):
            faulty.add(source.relative)
            print(f"{source.relative}: reaches {name} ({what})", file=sys.stderr)
    folders = sorted({s.folder for s in sources})
    print(f"{len(sources)} deliverable sources checked ({', '.join(folders)}): "
          f"{len(faulty)} reach the host")
    return 1 if faulty else 0


def wall(build_dir, source_dir):
    """A deliverable cannot include a host header, and the scan sees what it may include."""
    sources = [s for s in deliverable_sources(build_dir, source_dir)
               if s.folder == "plugin" and s.relative not in ALLOWED]
    if not sources:
        print("no plugin/ source in compile_commands.json", file=sys.stderr)
        return 1
    plugin = sources[0]
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        def probe(text):
            file = os.path.join(scratch, "probe.cpp")
            with open(file, "w", encoding="utf-8") as f:
                f.write(text + "\n")
            return Preprocessed(plugin, file)

        preprocessed = probe('#include "platform/host/device.h"')
        if preprocessed.ok:
            failures += 1
            print("platform/host/device.h compiles in plugin/", file=sys.stderr)
        elif "platform/host/device.h" not in preprocessed.diagnostics:
            failures += 1
            print("plugin/ fails otherwise than on platform/host/device.h\n"
                  + preprocessed.diagnostics, file=sys.stderr)
        else:
            print("platform/host/device.h in plugin/: " + preprocessed.diagnostics.splitlines()[0])
        for text, name in (("#include <filesystem>", "<filesystem>"),
                           ("#include <pugixml.hpp>", "pugixml"),
                           ("typedef struct _cairo_surface cairo_surface_t;", "cairo"),
                           ('#include "platform/graphics.h"', None)):
            preprocessed = probe(text)
            if not preprocessed.ok:
                failures += 1
                print(f"{text} does not compile in plugin/\n{preprocessed.diagnostics}",
                      file=sys.stderr)
                continue
            found = host_reached(plugin, preprocessed)
            if set(found) != ({name} if name else set()):
                failures += 1
                print(f"{text} in plugin/: the scan found {sorted(found)}", file=sys.stderr)
    print(f"wall: {failures} faults")
    return 1 if failures else 0


def main(argv):
    if len(argv) != 4 or argv[1] not in ("scan", "wall"):
        print(__doc__, file=sys.stderr)
        return 2
    build_dir, source_dir = os.path.realpath(argv[2]), os.path.realpath(argv[3])
    return (scan if argv[1] == "scan" else wall)(build_dir, source_dir)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
