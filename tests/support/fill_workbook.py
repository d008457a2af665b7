#!/usr/bin/python3
# Fills a workbook through LibreOffice as a clerk would type into it: each
# value goes into the cell as typed input (so the cell's format decides
# whether "00120001" stays text or becomes the number 120001), then the
# workbook is saved as an Excel 97-2003 file under another name.
#
#   fill_workbook.py TEMPLATE OUTPUT ROW:COL=TEXT ... [-- TEMPLATE OUTPUT ...]
#
# Rows and columns count from 0; "--" starts the next workbook. LibreOffice
# runs once, headless, with a profile of its own in a temporary folder, and
# is ended before the script returns.
import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def address(row, col):
    letters = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return "$%s$%d" % (letters, row + 1)


def main():
    jobs, args = [], []
    for arg in sys.argv[1:] + ["--"]:
        if arg != "--":
            args.append(arg)
            continue
        if not args:
            continue
        cells = []
        for cell in args[2:]:
            where, text = cell.split("=", 1)
            row, col = where.split(":")
            cells.append((int(row), int(col), text))
        jobs.append((os.path.abspath(args[0]), os.path.abspath(args[1]), cells))
        args = []

    # The office now and then goes down under load while it closes a
    # workbook ("Binary URP bridge disposed"): the workbooks not yet saved are
    # filled again by a fresh office, at most three times.
    done = set()
    for attempt in range(3):
        try:
            fill(jobs, done)
            return
        except SystemExit:
            raise
        except Exception:
            if len(done) == len(jobs):
                return  # every workbook was saved before the office went down
            if attempt == 2:
                raise


def fill(jobs, done):
    with tempfile.TemporaryDirectory() as profile:
        pipe = "kzmfill%d_%d" % (os.getpid(), len(done))
        office = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
             "--accept=pipe,name=%s;urp;" % pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            local = uno.getComponentContext()
            resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
            ctx = None
            # A first start with a fresh profile takes long on a busy machine.
            deadline = time.monotonic() + 240
            while time.monotonic() < deadline:
                try:
                    ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                    break
                except Exception:
                    if office.poll() is not None:
                        raise SystemExit("soffice ended before it could be reached")
                    time.sleep(0.1)
            if ctx is None:
                raise SystemExit("soffice could not be reached")
            desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
            dispatcher = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)
            for i, (template, output, cells) in enumerate(jobs):
                if i in done:
                    continue
                doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(template), "_blank", 0, (prop("Hidden", True),))
                frame = doc.CurrentController.Frame
                for row, col, text in cells:
                    # Typed into the cell, as from the keyboard (a cell's API
                    # setters would skip the input rules).
                    dispatcher.executeDispatch(frame, ".uno:GoToCell", "", 0, (prop("ToPoint", address(row, col)),))
                    dispatcher.executeDispatch(frame, ".uno:EnterString", "", 0, (prop("StringName", text),))
                doc.storeToURL(uno.systemPathToFileUrl(output), (prop("FilterName", "MS Excel 97"),))
                done.add(i)
                doc.close(True)
            try:
                desktop.terminate()
            except Exception:
                pass  # the bridge goes down with the office
        finally:
            try:
                office.wait(timeout=30)
            except subprocess.TimeoutExpired:
                office.kill()
                office.wait()


if __name__ == "__main__":
    main()
