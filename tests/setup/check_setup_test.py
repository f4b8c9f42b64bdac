#!/usr/bin/env python3
"""check_setup.py on a tiny fake build folder, dpkg database and setup list."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_setup.py")

# The fake machine: which package owns which file, and how they depend on each other.
STATUS = {
    "base-files": ("Essential: yes\n", ["/usr/include/base/base.h"]),
    "login": ("Priority: required\n", ["/usr/include/login/login.h"]),
    "toolchain": ("", ["/usr/bin/fake-c++"]),
    "widget-dev": ("Depends: libwidget1 (>= 1.0) | libwidget-compat, base-files\n",
                   ["/usr/include/widget/widget.h", "/usr/lib/fake/libwidget.so"]),
    "libwidget1": ("Pre-Depends: helper-virtual\n", ["/usr/lib/fake/libwidget.so.1"]),
    "libhelper": ("Provides: helper-virtual\n", ["/usr/lib/fake/libhelper.so.2"]),
    "gadget-dev": ("", ["/usr/include/gadget/gadget.h", "@TMP@/lib/libgadget.so"]),
    "merged-lib": ("", ["/lib/fake/libmerged.so.3"]),
    "gadget-cmake": ("", ["@TMP@/cmake/Gadget/GadgetConfig.cmake"]),
}
SETUP = """#!/usr/bin/env bash
build_pkgs=(toolchain
            widget-dev)  # a comment: not-a-package
other_pkgs=(%s)
"""


class CheckSetupTest(unittest.TestCase):
    def run_check(self, header, library, config_dir_used, extra_listed):
        with tempfile.TemporaryDirectory() as tmp:
            config = os.path.join(tmp, "cmake", "Gadget")
            os.makedirs(config)
            open(os.path.join(config, "GadgetConfig.cmake"), "w").close()
            os.makedirs(os.path.join(tmp, "lib"))
            open(os.path.join(tmp, "lib", "libgadget.so"), "w").close()
            dpkg = os.path.join(tmp, "dpkg")
            os.makedirs(os.path.join(dpkg, "info"))
            with open(os.path.join(dpkg, "status"), "w") as status:
                for name, (fields, files) in STATUS.items():
                    status.write(f"Package: {name}\nStatus: install ok installed\n{fields}\n")
                    with open(os.path.join(dpkg, "info", name + ":amd64.list"), "w") as lst:
                        lst.write("".join(f.replace("@TMP@", tmp) + "\n" for f in files))
            build = os.path.join(tmp, "build")
            target = os.path.join(build, "CMakeFiles", "app.dir")
            os.makedirs(target)
            with open(os.path.join(build, "CMakeCache.txt"), "w") as cache:
                cache.write(f"CMAKE_HOME_DIRECTORY:INTERNAL={tmp}/src\n"
                            "CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/fake-c++\n")
                if config_dir_used:
                    cache.write(f"Gadget_DIR:PATH={config}\n")
            with open(os.path.join(target, "main.cpp.o.d"), "w") as dep:
                dep.write(f"CMakeFiles/app.dir/main.cpp.o: {tmp}/src/main.cpp \\\n"
                          f"  {header} \\\n  /usr/include/base/base.h\n")
            with open(os.path.join(target, "link.txt"), "w") as link:
                link.write(f"/usr/bin/fake-c++ -O2 CMakeFiles/app.dir/main.cpp.o -o app {library.replace('@TMP@', tmp)}\n")
            setup = os.path.join(tmp, "setup")
            with open(setup, "w") as f:
                f.write(SETUP % " ".join(extra_listed))
            done = subprocess.run([sys.executable, CHECK, build, setup, "--dpkg-dir", dpkg],
                                  capture_output=True, text=True)
            return done.returncode, done.stderr.replace(tmp, "TMP")

    def test_cases(self):
        cases = [
            # (what the case shows, header, library, config folder used, also listed, missing)
            ("listed and through Depends, Pre-Depends and a virtual package",
             "/usr/include/widget/widget.h", "/usr/lib/fake/libhelper.so.2", False, [], None),
            ("the base needs no listing", "/usr/include/login/login.h",
             "/usr/lib/fake/libwidget.so.1", False, [], None),
            ("a header of an unlisted package", "/usr/include/gadget/gadget.h",
             "/usr/lib/fake/libwidget.so", False, [], ("gadget-dev", "/usr/include/gadget/gadget.h")),
            ("listed in another list", "/usr/include/gadget/gadget.h",
             "/usr/lib/fake/libwidget.so", False, ["gadget-dev"], None),
            ("a CMake package folder of an unlisted package", "/usr/include/widget/widget.h",
             "/usr/lib/fake/libwidget.so", True, [],
             ("gadget-cmake", "TMP/cmake/Gadget/GadgetConfig.cmake")),
            ("an unlisted library that dpkg lists under /lib, used as /usr/lib",
             "/usr/include/widget/widget.h", "/usr/lib/fake/libmerged.so.3", False, [],
             ("merged-lib", "/usr/lib/fake/libmerged.so.3")),
            ("-l of an unlisted package, found through -L", "/usr/include/widget/widget.h",
             "-L@TMP@/lib -lgadget", False, [], ("gadget-dev", "TMP/lib/libgadget.so")),
        ]
        for why, header, library, config, listed, missing in cases:
            with self.subTest(why):
                status, err = self.run_check(header, library, config, listed)
                if missing is None:
                    self.assertEqual((status, err), (0, ""))
                else:
                    package, path = missing
                    self.assertEqual(status, 1, err)
                    self.assertIn(f"the build used {path} ", err)
                    self.assertIn(f"from the package {package}, which scripts/setup does not install",
                                  err)
                    self.assertEqual(len(err.splitlines()), 1, err)

    def test_a_file_of_no_package_fails(self):
        status, err = self.run_check("/usr/local/include/stray.h", "/usr/lib/fake/libwidget.so",
                                     False, [])
        self.assertEqual(status, 1)
        self.assertIn("/usr/local/include/stray.h (compiling app), which no Debian package installs",
                      err)


if __name__ == "__main__":
    unittest.main()
