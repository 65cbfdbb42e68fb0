#!/usr/bin/env python3
"""Fails on an #include in src/ that runs against the layering.

Two orders hold:
  - the libraries of src/: a folder may include itself and the libraries it links, directly
    or through them, as its CMakeLists.txt names them (corvane_<folder>), so the order is
    written down once, in CMake;
  - the folders of src/ui, which are one library: UI_LEVELS below, lowest first. A folder
    may include its own files and those of folders on lower levels; folders on one level
    include none of each other.

Only quoted includes whose first part is a folder of src/ are read; tests, benchmarks and
the fuzz targets may include anything. Usage: check-include-order.py [checkout root].
"""

import os
import re
import sys

# ui/common at the bottom, the pages above, the window on top.
UI_LEVELS = [
    ["common"],
    ["processing"],
    ["console", "recordings", "switcher", "update", "wireless"],
    ["settings"],
    ["shell"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LINKED = re.compile(r"\bcorvane_([a-z]+)\b")


def library_dependencies(src):
    """Returns each folder of src/ with the folders of src/ its CMakeLists.txt links."""
    folders = sorted(d for d in os.listdir(src) if os.path.isfile(os.path.join(src, d, "CMakeLists.txt")))
    deps = {}
    for folder in folders:
        with open(os.path.join(src, folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        deps[folder] = {m for m in LINKED.findall(text) if m in folders and m != folder}
    return deps


def reachable(deps):
    """Returns each folder with every folder it reaches through its links; exits on a cycle."""
    closure = {}

    def visit(folder, path):
        if folder in path:
            sys.exit("include order: the libraries link in a cycle: " + " -> ".join(path + [folder]))
        if folder not in closure:
            below = set()
            for dep in deps[folder]:
                below |= {dep} | visit(dep, path + [folder])
            closure[folder] = below
        return closure[folder]

    for folder in deps:
        visit(folder, [])
    return closure


def ui_level(folder):
    for level, folders in enumerate(UI_LEVELS):
        if folder in folders:
            return level
    return None


def unit(path):
    """Returns the library of a path under src/ and, inside ui, its folder."""
    parts = path.split("/")
    return parts[0], (parts[1] if parts[0] == "ui" and len(parts) > 2 else None)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    src = os.path.join(root, "src")
    deps = library_dependencies(src)
    allowed = reachable(deps)
    faults = []

    ui = os.path.join(src, "ui")
    for folder in sorted(os.listdir(ui)):
        if os.path.isdir(os.path.join(ui, folder)) and ui_level(folder) is None:
            faults.append(f"src/ui/{folder}: not in UI_LEVELS of scripts/check-include-order.py")

    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(dirpath, name), src).replace(os.sep, "/")
            library, folder = unit(path)
            with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or "/" not in m.group(1):
                        continue
                    target = m.group(1)
                    to_library, to_folder = unit(target)
                    if to_library not in deps:
                        continue
                    where = f"src/{path}:{number}: includes {target}"
                    if to_library != library:
                        if to_library not in allowed.get(library, set()):
                            faults.append(f"{where}: {library} does not link {to_library}")
                    elif library == "ui" and folder and to_folder and folder != to_folder:
                        have, want = ui_level(folder), ui_level(to_folder)
                        if have is not None and want is not None and want >= have:
                            faults.append(f"{where}: ui/{to_folder} is not below ui/{folder}")

    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"include order: {len(faults)} include(s) against the layering", file=sys.stderr)
        return 1
    print("include order: every include of src/ runs down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
