"""Configures the probe project with each awkward address in turn, builds it,
and checks that the program prints exactly the configured bytes.

Arguments: cmake, C++ compiler, probe source folder, repository root, work folder.
The addresses go to cmake as single arguments, never through a shell.
"""
import shutil
import subprocess
import sys

CASES = [
    "https://velmo.quorbell.test/app/",
    "https://x.test/app/;y",
    "https://x.test/a;b;;c/;",
    'https://x.test/a"b/',
    '"',
    "https://velmo.test/\\x61pp/",
    "https://x.test/\\141\\u0061\\n\\",
    "https://x.test/app/\\",
    "https://x.test/$HOME/${HOME}/$(id)/`id`/$$/",
    "https://x.test/a b/#?'%41&<>|*",
    "https://x.test/@VELMO_FRONTEND_URL@/${VELMO_FRONTEND_URL}/",
    "https://x.test/??=/??//*/ //",
    "https://x.test/caf\u00e9/\u3002/\U0001f600",
    "",
]


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, **options)


def main():
    cmake, compiler, probe, source, work = sys.argv[1:6]
    shutil.rmtree(work, ignore_errors=True)
    failures = 0
    for text in CASES:
        try:
            run([cmake, "-S", probe, "-B", work, f"-DCMAKE_CXX_COMPILER={compiler}",
                 f"-DVELMO_SOURCE_DIR={source}", f"-DVELMO_FRONTEND_URL={text}"])
            run([cmake, "--build", work])
            printed = run([f"{work}/print_frontend_url"]).stdout
        except subprocess.CalledProcessError as error:
            failures += 1
            print(f"FAIL {text!r}: {error.cmd[:2]} ended with {error.returncode}\n"
                  f"{error.stdout.decode(errors='replace')}{error.stderr.decode(errors='replace')}")
            continue
        expected = text.encode("utf-8")
        if printed == expected:
            print(f"ok   {text!r}")
        else:
            failures += 1
            print(f"FAIL {text!r}: compiled in as {printed!r}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
