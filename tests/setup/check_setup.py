#!/usr/bin/env python3
"""Fails when a finished build used a Debian package that scripts/setup would not install.

What the build used is read from the build folder: the headers in the compiler's dependency
files, the libraries on the link lines, the compilers and the package configuration folders CMake
found. Each file's owner comes from dpkg's file lists; it must be named in one of setup's
`*_pkgs=(...)` lists or be pulled in by a named one through Depends or Pre-Depends, since setup
installs without Recommends. Essential and required-priority packages are in every Debian root.

    check_setup.py BUILD_DIR SETUP_SCRIPT [--dpkg-dir DIR]
"""
import argparse
import os
import re
import shlex
import sys

LIB_DIRS = ["/usr/lib/x86_64-linux-gnu", "/lib/x86_64-linux-gnu", "/usr/lib", "/lib"]


def setup_packages(setup_script):
    """The names in every `*_pkgs=(...)` array of the setup script."""
    text = open(setup_script, encoding="utf-8").read()
    names = set()
    for body in re.findall(r"^\s*\w+_pkgs=\(([^)]*)\)", text, re.M):
        for line in body.splitlines():
            names.update(line.split("#", 1)[0].split())
    if not names:
        sys.exit(f"check_setup: {setup_script} has no *_pkgs=(...) list")
    return names


def bare(name):
    return name.split(":", 1)[0]


def read_status(dpkg_dir):
    """Installed packages of dpkg's status file: name -> its fields."""
    packages = {}
    text = open(os.path.join(dpkg_dir, "status"), encoding="utf-8", errors="replace").read()
    for stanza in text.split("\n\n"):
        fields = {}
        key = None
        for line in stanza.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        if "Package" in fields and fields.get("Status", "").endswith(" installed"):
            packages[fields["Package"]] = fields
    return packages


def relations(fields):
    """Depends and Pre-Depends as groups of alternatives, names only."""
    groups = []
    for key in ("Pre-Depends", "Depends"):
        for group in filter(None, (g.strip() for g in fields.get(key, "").split(","))):
            groups.append([bare(re.split(r"[\s(\[<]", alt.strip(), maxsplit=1)[0])
                           for alt in group.split("|")])
    return groups


def closure(roots, packages):
    """The packages apt installs for roots: their dependencies, recursively. Of alternatives apt
    takes the first; a virtual package is met by whichever installed package provides it."""
    providers = {}
    for name, fields in packages.items():
        for provided in filter(None, fields.get("Provides", "").split(",")):
            providers.setdefault(bare(provided.split()[0]), []).append(name)
    seen = set()
    todo = list(roots)
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        if name not in packages:
            todo.extend(providers.get(name, []))
            continue
        for group in relations(packages[name]):
            todo.append(group[0])
    return seen


def file_owners(dpkg_dir):
    """Path -> package, from dpkg's file lists."""
    owners = {}
    info = os.path.join(dpkg_dir, "info")
    for entry in os.listdir(info):
        if entry.endswith(".list"):
            package = bare(entry[:-len(".list")])
            with open(os.path.join(info, entry), encoding="utf-8", errors="replace") as f:
                for line in f:
                    owners.setdefault(line.rstrip("\n"), package)
    return owners


def spellings(path):
    """The names one file may be listed under: as given, through the merged /usr, and at each
    step of its symbolic links (an unowned link such as an alternative leads to an owned file)."""
    seen = []
    todo = [os.path.normpath(path)]
    while todo and len(seen) < 40:
        p = todo.pop(0)
        if p in seen:
            continue
        seen.append(p)
        m = re.match(r"^/usr(/(?:lib|lib64|bin|sbin)/.*)$", p)
        if m:
            todo.append(m.group(1))
        elif re.match(r"^/(?:lib|lib64|bin|sbin)/", p):
            todo.append("/usr" + p)
        if os.path.islink(p):
            todo.append(os.path.normpath(os.path.join(os.path.dirname(p), os.readlink(p))))
    return seen


def owner(path, owners):
    for p in spellings(path):
        if p in owners:
            return owners[p]
    return None


def cache_entries(build_dir):
    entries = {}
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^([^#/][^:=]*):([A-Z]+)=(.*)$", line.rstrip("\n"))
            if m:
                entries[m.group(1)] = m.group(3)
    return entries


def depfile_paths(text):
    """The prerequisites of a make-style dependency file (as gcc and clang write them)."""
    text = text.replace("\\\n", " ")
    paths = []
    for rule in text.splitlines():
        if ":" not in rule:
            continue
        # The target ends at the first ': ' (a path may hold no spaces unescaped).
        _, _, deps = rule.partition(": ")
        paths.extend(d.replace("\\ ", " ") for d in re.findall(r"(?:\\ |[^\s])+", deps))
    return paths


def library(name, search):
    for d in search + LIB_DIRS:
        for suffix in (".so", ".a"):
            candidate = os.path.join(d, "lib" + name + suffix)
            if os.path.exists(candidate):
                return candidate
    return None


def link_paths(line):
    """The libraries of one link line. Its first word, the driver or the archiver, is left out:
    the driver is the compiler, and CMake takes whichever archiver it finds (llvm-ar where it is
    installed, else binutils' ar), so a machine without it still builds."""
    words = shlex.split(line)
    paths = []
    search = [w[2:] for w in words if w.startswith("-L")]
    for w in words[1:]:
        if w.startswith("-l") and len(w) > 2:
            found = library(w[2:], search)
            if found:
                paths.append(found)
        elif w.startswith("/") and re.search(r"\.(so(\.[0-9.]+)?|a)$", w):
            paths.append(w)
    return paths


def used_files(build_dir):
    """Every file outside the project that the build used: path -> what used it."""
    cache = cache_entries(build_dir)
    project = [os.path.realpath(build_dir),
               os.path.realpath(cache.get("CMAKE_HOME_DIRECTORY", build_dir))]
    used = {}
    depfiles = links = 0
    for folder, _, files in os.walk(build_dir):
        target = os.path.basename(folder).removesuffix(".dir")
        for name in files:
            full = os.path.join(folder, name)
            if name.endswith(".d") or name == "compiler_depend.make":
                depfiles += 1
                for p in depfile_paths(open(full, encoding="utf-8", errors="replace").read()):
                    used.setdefault(p, "compiling " + target)
            elif name == "link.txt":
                links += 1
                for line in open(full, encoding="utf-8"):
                    for p in link_paths(line):
                        used.setdefault(p, "linking " + target)
    if depfiles == 0 or links == 0:
        sys.exit(f"check_setup: {build_dir} has no dependency files or link lines: is it built?")
    for key in ("CMAKE_CXX_COMPILER", "CMAKE_C_COMPILER"):
        if cache.get(key, "").startswith("/"):
            used.setdefault(cache[key], "the compiler")
    for key, value in cache.items():
        if key.endswith("_DIR") and os.path.isdir(value):
            configs = [f for f in sorted(os.listdir(value)) if re.search(r"(Config|-config)\.cmake$", f)]
            if configs:
                used.setdefault(os.path.join(value, configs[0]), "the CMake package " + key[:-4])
    # Relative names are the project's own generated files; so is all below its two folders.
    return {p: why for p, why in used.items()
            if p.startswith("/") and not any(os.path.realpath(p).startswith(root + os.sep)
                                             or p.startswith(root + os.sep) for root in project)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("setup_script")
    parser.add_argument("--dpkg-dir", default="/var/lib/dpkg")
    args = parser.parse_args()

    packages = read_status(args.dpkg_dir)
    base = [n for n, f in packages.items()
            if f.get("Essential") == "yes" or f.get("Priority") == "required"]
    listed = setup_packages(args.setup_script)
    installed = closure(listed, packages) | closure(base, packages)
    owners = file_owners(args.dpkg_dir)

    missing = {}
    strays = {}
    for path, why in sorted(used_files(args.build_dir).items()):
        package = owner(path, owners) if path.startswith("/") else None
        if package is None:
            strays.setdefault(path, why)
        elif package not in installed:
            missing.setdefault(package, (path, why))
    for package, (path, why) in sorted(missing.items()):
        print(f"check_setup: the build used {path} ({why}) from the package {package}, "
              f"which scripts/setup does not install: add it to one of its lists", file=sys.stderr)
    for path, why in sorted(strays.items()):
        print(f"check_setup: the build used {path} ({why}), which no Debian package installs",
              file=sys.stderr)
    if missing or strays:
        return 1
    print(f"check_setup: every package the build used is installed by scripts/setup "
          f"({len(listed)} listed, {len(installed)} with their dependencies and the base)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
