#!/usr/bin/env python3
"""Keeps the layers: the wall between the device and the host, and the layer table.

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

The layer table (the build's layers.json, written by cmake/Layers.cmake) says which folders each
folder may include; the build compiles each target against its rows' folders only.

  check_layering.py table BUILD_DIR SOURCE_DIR  every include of every deliverable and emulator
                                                source and of the headers they reach stays in
                                                the row of the folder that holds it
  check_layering.py refuse BUILD_DIR SOURCE_DIR each folder's include of a folder outside its row
                                                fails, to compile or to pass the table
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


def deliverable_sources(build_dir, source_dir, folders=DELIVERABLES):
    """Each source of the folders as its own target compiles it (not as a test compiles it again)."""
    commands = os.path.join(build_dir, "compile_commands.json")
    if not os.path.exists(commands):
        sys.exit(f"{commands} is missing: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON")
    with open(commands, encoding="utf-8") as f:
        entries = json.load(f)
    sources = []
    for entry in entries:
        source = Source(entry, source_dir)
        if source.folder in folders and source.output().startswith(source.folder + "/"):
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
        # Each header with the file that includes it: a header at depth n is included by the
        # last one at depth n - 1, the source itself at depth 0.
        self.includes = []
        includers = [file or source.file]
        for line in run.stderr.splitlines():
            match = re.match(r"^(\.+) (.+)$", line)
            if match:
                header = os.path.normpath(os.path.join(source.directory, match.group(2)))
                self.headers.append(header)
                depth = len(match.group(1))
                del includers[depth:]
                self.includes.append((includers[-1], header))
                includers.append(header)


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


class Table:
    """The build's layer table: the folders each folder may include."""

    def __init__(self, build_dir, source_dir):
        with open(os.path.join(build_dir, "layers.json"), encoding="utf-8") as f:
            self.rows = json.load(f)
        self.source_dir = source_dir

    def folder_of(self, path):
        """The table's folder that holds a file (its longest row), None outside the table."""
        relative = os.path.relpath(os.path.realpath(path), self.source_dir)
        holders = [row for row in self.rows if relative.startswith(row + "/")]
        return max(holders, key=len) if holders else None

    def allows(self, folder, included):
        return any(included == allowed or included.startswith(allowed + "/")
                   for allowed in self.rows[folder])

    def faults(self, preprocessed, folder=None):
        """The includes that leave their row, as "includer -> included" lines. folder stands
        for the folder of a file outside the tree (a probe)."""
        found = []
        for includer, header in preprocessed.includes:
            included = self.folder_of(header)
            holder = self.folder_of(includer) or folder
            if included and holder and not self.allows(holder, included):
                found.append(f"{holder} includes {included}: "
                             f"{os.path.relpath(os.path.realpath(includer), self.source_dir)} -> "
                             f"{os.path.relpath(os.path.realpath(header), self.source_dir)}")
        return found


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def written_faults(table):
    """The includes written in the table's files that leave their row: the preprocessor lists a
    header once for each source, at its first include, so a later include of it shows only here."""
    found = []
    for row in table.rows:
        for directory, _, files in os.walk(os.path.join(table.source_dir, row)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    written = INCLUDE.findall(f.read())
                for include in written:
                    header = os.path.join(table.source_dir, include)
                    if os.path.exists(header):
                        found += table.faults(Includes([(path, header)]))
    return found


class Includes:
    def __init__(self, includes):
        self.includes = includes


def table_sources(build_dir, source_dir, table):
    folders = {row.split("/")[0] for row in table.rows}
    return deliverable_sources(build_dir, source_dir, folders)


def check_table(build_dir, source_dir):
    table = Table(build_dir, source_dir)
    sources = table_sources(build_dir, source_dir, table)
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        results = list(pool.map(Preprocessed, sources))
    faults = set()
    for source, preprocessed in zip(sources, results):
        if not preprocessed.ok:
            faults.add(f"{source.relative}: does not preprocess\n{preprocessed.diagnostics}")
        faults.update(table.faults(preprocessed))
    faults.update(written_faults(table))
    for fault in sorted(faults):
        print(fault, file=sys.stderr)
    print(f"{len(sources)} sources of {len(table.rows)} rows checked: {len(faults)} includes "
          "leave their row")
    return 1 if faults else 0


def a_header_of(source_dir, folder):
    """The first header of a folder, by name, for an include that names a real file."""
    for directory, subfolders, files in sorted(os.walk(os.path.join(source_dir, folder))):
        subfolders.sort()
        for name in sorted(files):
            if name.endswith(".h"):
                return os.path.relpath(os.path.join(directory, name), source_dir)
    return None


def refuse(build_dir, source_dir):
    """Each row's source, given an include of each folder outside its row."""
    table = Table(build_dir, source_dir)
    sources = table_sources(build_dir, source_dir, table)
    cases = []
    for folder in table.rows:
        own = [s for s in sources if table.folder_of(s.file) == folder]
        for other in table.rows:
            header = a_header_of(source_dir, other)
            if own and header and not table.allows(folder, other):
                cases.append((folder, own[0], header))
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        def probe(case):
            folder, source, header = case
            file = os.path.join(scratch, folder.replace("/", "_") + "_" +
                                header.replace("/", "_") + ".cpp")
            with open(file, "w", encoding="utf-8") as f:
                f.write(f'#include "{header}"\n')
            return Preprocessed(source, file)

        with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
            results = list(pool.map(probe, cases))
    for (folder, source, header), preprocessed in zip(cases, results):
        if preprocessed.ok and not table.faults(preprocessed, folder):
            failures += 1
            print(f"{folder}/ may include {header}, which its row does not allow",
                  file=sys.stderr)
    print(f"refuse: {len(cases)} includes outside their rows, {failures} let through")
    return 1 if failures or not cases else 0


COMMANDS = {"scan": scan, "wall": wall, "table": check_table, "refuse": refuse}


def main(argv):
    if len(argv) != 4 or argv[1] not in COMMANDS:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir, source_dir = os.path.realpath(argv[2]), os.path.realpath(argv[3])
    return COMMANDS[argv[1]](build_dir, source_dir)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
