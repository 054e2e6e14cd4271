#!/usr/bin/env python3
"""Makes the Windows packages with cpack and tries them under Wine: the zip
holds the two programs and the licence and nothing else; the installer,
run silently, puts them under Program Files with a Start-menu shortcut and
an uninstall entry; the installed program starts and shows its window; the
uninstaller, run silently, leaves nothing behind.

    check_windows_installer.py CPACK BUILD_DIR WORK_DIR

Runs inside scripts/wine-session (WINEPREFIX, DISPLAY and the wineserver
are set up).
"""
import os
import pathlib
import shutil
import subprocess
import sys
import time
import zipfile

VERSION = "1.0.1.0"
FILES = {"velloran.exe", "velloran-cli.exe", "LICENSE.txt"}
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Velloran"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def wine(*args, timeout=120):
    return subprocess.run(["wine", *args], capture_output=True, text=True, errors="replace",
                          timeout=timeout)


def uninstall_entry():
    """The uninstall entry's values, from whichever hive the installer
    chose (all users when it may, else the current user)."""
    for hive in ("HKLM", "HKCU"):
        run = wine("reg", "query", hive + "\\" + UNINSTALL_KEY)
        if run.returncode != 0:
            continue
        values = {}
        for line in run.stdout.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values
    return None


def vendor_key_left():
    return any(wine("reg", "query", hive + r"\Software\Velloran").returncode == 0
               for hive in ("HKLM", "HKCU"))


def shortcuts(drive_c):
    return sorted(p for p in drive_c.rglob("*.lnk") if "Velloran" in p.parts)



def wait_until(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.25)
    return condition()


def main():
    cpack, build, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    # Wine's menu builder would copy the shortcut into the desktop's menus
    # outside the prefix.
    os.environ["WINEDLLOVERRIDES"] = os.environ.get("WINEDLLOVERRIDES", "") + ";winemenubuilder.exe=d"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    subprocess.run([cpack, "--config", str(build / "CPackConfig.cmake"), "-B", str(work)],
                   check=True, capture_output=True)
    installer = work / f"Velloran-{VERSION}-win64.exe"
    archive = work / f"Velloran-{VERSION}-win64.zip"

    with zipfile.ZipFile(archive) as z:
        names = {pathlib.PurePosixPath(n) for n in z.namelist() if not n.endswith("/")}
        check({n.name for n in names} == FILES and len(names) == len(FILES),
              f"the zip holds {sorted(map(str, names))}")
        licence = next((z.read(str(n)) for n in names if n.name == "LICENSE.txt"), b"")
        check(licence.startswith(b"Terms of use\r\n") and b"\n" not in licence.replace(b"\r\n", b""),
              "the licence text has Windows line ends and starts with its title")

    drive_c = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c"
    folder = drive_c / "Program Files" / "Velloran"
    # What an earlier run that failed half-way left: the installer would
    # otherwise start by uninstalling it.
    if (folder / "Uninstall.exe").exists():
        wine(str(folder / "Uninstall.exe"), "/S", "_?=" + r"C:\Program Files\Velloran")
        shutil.rmtree(folder, ignore_errors=True)
    run = wine(str(installer), "/S")
    check(run.returncode == 0, f"the installer ended with {run.returncode}")
    check({p.name for p in folder.iterdir()} >= FILES if folder.is_dir() else False,
          f"{folder} holds {sorted(p.name for p in folder.iterdir()) if folder.is_dir() else None}")
    entry = uninstall_entry()
    if check(entry is not None, "no uninstall entry"):
        check(entry.get("DisplayName") == "Velloran", f"DisplayName {entry.get('DisplayName')}")
        check(entry.get("DisplayVersion") == VERSION, f"DisplayVersion {entry.get('DisplayVersion')}")
        check(entry.get("Publisher") == "Velloran", f"Publisher {entry.get('Publisher')}")
        check(entry.get("DisplayIcon", "").lower().endswith("\\velloran.exe"),
              f"DisplayIcon {entry.get('DisplayIcon')}")
        check("UninstallString" in entry, "no UninstallString")
    links = shortcuts(drive_c)
    check(any(p.name == "Velloran.lnk" for p in links), f"Start-menu shortcuts {links}")

    # The installed program shows its window; closed by the window manager,
    # as the user would, it ends with 0.
    program = subprocess.Popen(["wine", r"C:\Program Files\Velloran\velloran.exe"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velloran$"],
                           capture_output=True, text=True, timeout=60)
    check(shown.returncode == 0 and shown.stdout.strip() != "", "the installed program shows no window")
    subprocess.run(["wmctrl", "-c", "Velloran"], check=False)
    try:
        check(program.wait(timeout=30) == 0, f"the installed program ended with {program.returncode}")
    except subprocess.TimeoutExpired:
        program.kill()
        check(False, "the installed program did not end when closed")

    # The uninstaller copies itself away and returns at once: wait for it.
    run = wine(str(folder / "Uninstall.exe"), "/S")
    check(run.returncode == 0, f"the uninstaller ended with {run.returncode}")
    check(wait_until(lambda: not folder.exists(), 60),
          f"left behind: {sorted(map(str, folder.rglob('*'))) if folder.exists() else []}")
    check(wait_until(lambda: uninstall_entry() is None, 30), "the uninstall entry is left")
    places = [drive_c / "Program Files", drive_c / "ProgramData",
              *drive_c.glob("users/*/AppData/Roaming/Microsoft/Windows/Start Menu")]
    left = sorted(str(p) for place in places for p in place.rglob("*")
                  if "velloran" in p.name.lower())
    check(left == [], f"left behind: {left}")
    check(not vendor_key_left(), r"the key Software\Velloran is left")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
