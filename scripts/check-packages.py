#!/usr/bin/env python3
"""Fails when the build reads a file of a Debian package that scripts/install-deps.sh does not install.

A fresh machine gets only the packages that install-deps.sh names and what those pull in through their
Depends and Pre-Depends; a package that happens to be installed here but is not among them breaks the
build there. The files the build reads are taken from a finished build folder:
  - the CMake package and module files that configuring read (the inputs of the build.ninja rule),
  - the headers every object was compiled from (`ninja -t deps`),
  - the libraries on the link lines,
  - the programs and libraries of the CMake cache that the generated build rules use (compilers, ar, ...).
Paths that a probe recorded in the cache but the rules never use (an optional library found by a
package's find module) do not count. Nothing is kept between runs.

Usage: check-packages.py BUILD_DIR [INSTALL_SCRIPT]
"""

import os
import re
import subprocess
import sys

LIBRARY_DIRS = ["/usr/lib/x86_64-linux-gnu", "/usr/lib", "/lib/x86_64-linux-gnu", "/lib"]


def named_packages(install_script):
    """The words of the `packages=( ... )` array of the install script."""
    with open(install_script, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"^packages=\((.*?)^\)", text, re.S | re.M)
    if not match:
        sys.exit(f"check-packages: no packages=( ... ) list in {install_script}")
    words = []
    for line in match.group(1).splitlines():
        words += line.split("#", 1)[0].split()
    return words


def start_pulled_in(packages):
    """Starts apt-cache on the packages and everything they pull in by Depends and Pre-Depends."""
    return subprocess.Popen(["apt-cache", "depends", "--recurse", "--important", *packages],
                            stdout=subprocess.PIPE, text=True)


def pulled_in(apt_cache):
    """The package names apt-cache listed, every alternative and provider included."""
    out, _ = apt_cache.communicate()
    if apt_cache.returncode != 0:
        sys.exit("check-packages: apt-cache depends failed")
    closure = set()
    for line in out.splitlines():
        if line and not line[0].isspace():
            closure.add(line.strip().strip("<>").split(":", 1)[0])
        elif line.strip() and ":" not in line:  # the providers listed under a virtual package
            closure.add(line.strip().strip("<>").split(":", 1)[0])
    return closure


def ninja_tokens(text):
    """Splits a ninja path list at unescaped blanks, undoing the `$ `, `$:` and `$$` escapes."""
    tokens, current, i = [], [], 0
    while i < len(text):
        c = text[i]
        if c == "$" and i + 1 < len(text):
            current.append(text[i + 1])
            i += 2
            continue
        if c == " ":
            if current:
                tokens.append("".join(current))
            current = []
        else:
            current.append(c)
        i += 1
    if current:
        tokens.append("".join(current))
    return tokens


def configure_inputs(build_ninja_text):
    """The files CMake read while configuring: the implicit inputs of the rule that regenerates build.ninja."""
    for line in build_ninja_text.splitlines():
        if line.startswith("build build.ninja") and "RERUN_CMAKE" in line and "|" in line:
            return ninja_tokens(line.split("|", 1)[1])
    sys.exit("check-packages: build.ninja has no regeneration rule; is this a Ninja build folder?")


def compiled_headers(build_dir):
    out = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"],
                         check=True, capture_output=True, text=True).stdout
    return [line.strip() for line in out.splitlines() if line.startswith("    ")]


def linked_libraries(build_ninja_text):
    files = []
    for line in build_ninja_text.splitlines():
        stripped = line.strip()
        if not (stripped.startswith("LINK_LIBRARIES =") or stripped.startswith("LINK_PATH =")):
            continue
        for word in stripped.split("=", 1)[1].split():
            if word.startswith("-l") and len(word) > 2:
                name = word[2:]
                for folder in LIBRARY_DIRS:
                    found = [os.path.join(folder, f"lib{name}{ext}") for ext in (".so", ".a")]
                    found = [f for f in found if os.path.exists(f)]
                    if found:
                        files.append(found[0])
                        break
            elif word.startswith("/"):
                files.append(word)
    return files


def used_cache_paths(build_dir, rule_text):
    """FILEPATH entries of the cache whose value the generated rules use."""
    files = []
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            match = re.match(r"^[A-Za-z0-9_.+-]+:FILEPATH=(/.+)$", line.rstrip("\n"))
            if match and match.group(1) in rule_text:
                files.append(match.group(1))
    return files


def owners(paths):
    """dpkg -S over all paths at once; {path: set of packages} for the paths some package owns."""
    found = {}
    if not paths:
        return found
    result = subprocess.run(["dpkg", "-S", *paths], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        if line.startswith("diversion by"):
            continue
        packages, sep, path = line.partition(": ")
        if not sep:
            continue
        found.setdefault(path, set()).update(p.strip().split(":", 1)[0] for p in packages.split(","))
    return found


def alternatives(path):
    """Other names dpkg may know a file by: its resolved path, and the /usr-merged twin."""
    names = [os.path.realpath(path)]
    for p in (path, names[0]):
        if p.startswith("/usr/lib/") or p.startswith("/usr/bin/") or p.startswith("/usr/sbin/"):
            names.append(p[4:])
        elif p.startswith("/lib/") or p.startswith("/bin/") or p.startswith("/sbin/"):
            names.append("/usr" + p)
    return [n for n in dict.fromkeys(names) if n != path]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[-1])
    build_dir = os.path.abspath(sys.argv[1])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    install_script = sys.argv[2] if len(sys.argv) == 3 else os.path.join(root, "scripts", "install-deps.sh")
    shown_script = os.path.relpath(install_script, root) if install_script.startswith(root) else install_script

    with open(os.path.join(build_dir, "build.ninja"), encoding="utf-8") as f:
        build_ninja = f.read()
    rules_path = os.path.join(build_dir, "CMakeFiles", "rules.ninja")
    rule_text = build_ninja
    if os.path.exists(rules_path):
        with open(rules_path, encoding="utf-8") as f:
            rule_text += f.read()

    read = configure_inputs(build_ninja) + compiled_headers(build_dir) + linked_libraries(build_ninja)
    read += used_cache_paths(build_dir, rule_text)
    system_files = set()
    for path in read:
        path = os.path.normpath(path if os.path.isabs(path) else os.path.join(build_dir, path))
        if path.startswith(root + os.sep) or path.startswith(build_dir + os.sep):
            continue
        system_files.add(path)

    apt_cache = start_pulled_in(named_packages(install_script))  # runs beside dpkg
    owned = owners(sorted(system_files))
    unowned = sorted(system_files - owned.keys())
    retry = {alt: path for path in unowned for alt in alternatives(path)}
    for alt, packages in owners(sorted(retry)).items():
        owned.setdefault(retry[alt], set()).update(packages)
    unowned = sorted(system_files - owned.keys())

    installed = pulled_in(apt_cache)
    missing = {}
    for path, packages in owned.items():
        if not packages & installed:
            for package in packages:
                missing.setdefault(package, []).append(path)

    failed = False
    if missing:
        failed = True
        print(f"The build reads files of packages that {shown_script} neither "
              "names nor pulls in (add them to its list):")
        for package in sorted(missing):
            files = sorted(missing[package], key=lambda f: (not f.endswith("Config.cmake"), f))
            more = f" and {len(files) - 1} more" if len(files) > 1 else ""
            print(f"  {package}: {files[0]}{more}")
    if unowned:
        failed = True
        print("The build reads files that no package owns (installed by hand?):")
        for path in unowned[:20]:
            print(f"  {path}")
        if len(unowned) > 20:
            print(f"  and {len(unowned) - 20} more")
    if failed:
        sys.exit(1)
    print(f"check-packages: the {len(system_files)} system files the build reads come from "
          f"{len({p for ps in owned.values() for p in ps})} packages, all installed by "
          f"{shown_script}.")


if __name__ == "__main__":
    main()
