#!/usr/bin/env python3
"""Checks the shipped help page: self-contained, well-formed HTML5 in UTF-8, and that it loads in headless
Chromium without errors and without a single request beyond the page itself.

Usage: check_help_page.py PAGE CHROMIUM

Two passes:
1. Reading the file: the document type, the charset declaration, balanced elements, unique ids, links
   that only point into the page, and no address (href, src, CSS url(), @import) outside the page but
   inline data.
2. Loading it in Chromium through the DevTools protocol on a pipe: every request the page makes is seen
   (Network domain), as are console errors, failed loads and script exceptions; the finished DOM is then
   examined at the program window's size (730 x 527) and at a phone's width (390 x 844).
"""

import html.parser
import json
import os
import pathlib
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

# Ids of the parts the page must hold, in order, and the captions of the settings it must explain.
SECTIONS = ["goal", "trial", "settings", "score", "limit", "game", "sounds", "file", "menu", "end"]
CAPTIONS = ["表示数", "表示時間", "１から", "ポジション残影", "間違いを許さない", "案内音", "Start",
            "TotalScore", "時間切れ！", "終了です！", "Tesravini.ini", "seikai.wav", "26 秒", "600 秒"]
VOID_ELEMENTS = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
                 "track", "wbr"}
ADDRESS_ATTRIBUTES = {"href", "src", "srcset", "action", "formaction", "poster", "data", "xlink:href",
                      "background", "manifest", "cite", "longdesc", "ping", "lowsrc", "archive", "codebase"}
FORBIDDEN_ELEMENTS = {"base", "iframe", "frame", "object", "embed", "script", "link"}
TIMEOUT_SECONDS = 30


class PageReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.problems = []
        self.open = []
        self.ids = []
        self.fragments = []
        self.styles = []
        self.in_style = False

    def where(self):
        line, column = self.getpos()
        return f"line {line}:{column + 1}"

    def handle_starttag(self, tag, attrs):
        self.check_start(tag, attrs)
        if tag not in VOID_ELEMENTS:
            self.open.append((tag, self.where()))
        self.in_style = tag == "style"

    def handle_startendtag(self, tag, attrs):
        self.check_start(tag, attrs)  # <rect/> in SVG, <br/>: nothing stays open

    def check_start(self, tag, attrs):
        if tag in FORBIDDEN_ELEMENTS:
            self.problems.append(f"{self.where()}: <{tag}> is not allowed in a self-contained page")
        if tag == "meta" and any(n == "http-equiv" and (v or "").lower() == "refresh" for n, v in attrs):
            self.problems.append(f"{self.where()}: a refresh leads elsewhere")
        for name, value in attrs:
            value = value or ""
            if name == "id":
                self.ids.append(value)
            elif name == "style":
                self.styles.append((self.where(), value))
            elif name in ADDRESS_ATTRIBUTES:
                if value.startswith("#"):
                    self.fragments.append((self.where(), value[1:]))
                elif not value.startswith("data:"):
                    self.problems.append(f"{self.where()}: {name}=\"{value}\" points outside the page")

    def handle_endtag(self, tag):
        if tag in VOID_ELEMENTS:
            self.problems.append(f"{self.where()}: </{tag}> closes a void element")
            return
        if not self.open or self.open[-1][0] != tag:
            expected = self.open[-1] if self.open else ("nothing", "")
            self.problems.append(f"{self.where()}: </{tag}> while <{expected[0]}> ({expected[1]}) is open")
            return
        self.open.pop()
        self.in_style = False

    def handle_data(self, data):
        if self.in_style:
            self.styles.append((self.where(), data))


def read_page(path):
    problems = []
    raw = path.read_bytes()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        return [f"not UTF-8: {error}"]
    if raw.startswith(b"\xef\xbb\xbf"):
        problems.append("starts with a byte-order mark")
    if not re.match(r"<!DOCTYPE html>", text, re.IGNORECASE):
        problems.append("does not start with <!DOCTYPE html>")
    if not re.search(rb'<meta charset="utf-8">', raw[:1024], re.IGNORECASE):
        problems.append('no <meta charset="utf-8"> in the first 1024 bytes')
    if not re.search(r'<html lang="ja">', text):
        problems.append('the page is not marked <html lang="ja">')

    reader = PageReader()
    reader.feed(text)
    reader.close()
    problems += reader.problems
    problems += [f"<{tag}> ({where}) is never closed" for tag, where in reader.open]
    duplicates = sorted({i for i in reader.ids if reader.ids.count(i) > 1})
    problems += [f'id "{i}" is used more than once' for i in duplicates]
    problems += [f'{where}: link to "#{f}", which no element has' for where, f in reader.fragments
                 if f not in reader.ids]
    for where, css in reader.styles:
        for address in re.findall(r"url\(\s*['\"]?([^'\")\s]*)", css, re.IGNORECASE):
            if not address.startswith("data:") and not address.startswith("#"):
                problems.append(f"{where}: CSS url({address}) points outside the page")
        if re.search(r"@import", css, re.IGNORECASE):
            problems.append(f"{where}: CSS @import fetches another file")
    return problems


class DevTools:
    """The browser's DevTools protocol over --remote-debugging-pipe: fd 3 in, fd 4 out, NUL-framed JSON."""

    def __init__(self, chromium, profile):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        # High numbers first, so the dup2 onto 3 and 4 in the child cannot overwrite one another.
        high_in = os_dup_high(to_browser_read)
        high_out = os_dup_high(from_browser_write)
        os.close(to_browser_read)
        os.close(from_browser_write)

        def onto_the_pipe_fds():
            os.dup2(high_in, 3)
            os.dup2(high_out, 4)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-first-run", "--no-default-browser-check",
             "--hide-scrollbars", "--remote-debugging-pipe", f"--user-data-dir={profile}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=onto_the_pipe_fds)
        os.close(high_in)
        os.close(high_out)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.deadline = time.monotonic() + TIMEOUT_SECONDS

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.next_id

    def receive(self):
        while b"\0" not in self.buffer:
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"no answer from Chromium within {TIMEOUT_SECONDS} s")
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if ready:
                chunk = os.read(self.from_browser, 65536)
                if not chunk:
                    raise ConnectionError("Chromium closed the pipe")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        wanted = self.send(method, params, session)
        while True:
            message = self.receive()
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def wait_for(self, method):
        for index, event in enumerate(self.events):
            if event.get("method") == method:
                return self.events.pop(index)
        while True:
            message = self.receive()
            if message.get("method") == method:
                return message
            self.events.append(message)

    def close(self):
        try:
            self.send("Browser.close")
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)


def os_dup_high(fd):
    import fcntl
    return fcntl.fcntl(fd, fcntl.F_DUPFD, 10)


DOM_REPORT = """((viewWidth) => {
  const ids = Array.from(document.querySelectorAll('[id]'), e => e.id);
  const svgs = Array.from(document.querySelectorAll('svg'));
  return {
    readyState: document.readyState,
    charset: document.characterSet,
    lang: document.documentElement.lang,
    title: document.title,
    ids: ids,
    text: document.body.innerText,
    svgs: svgs.length,
    emptySvgs: svgs.filter(s => s.getBoundingClientRect().width < 50).length,
    resources: performance.getEntriesByType('resource').map(e => e.name),
    overflow: document.documentElement.scrollWidth - viewWidth,
    bodyFont: parseFloat(getComputedStyle(document.body).fontSize)
  };
})"""


def dom_at(tools, session, width, height, mobile):
    tools.call("Emulation.setDeviceMetricsOverride",
               {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile}, session)
    expression = f"({DOM_REPORT})({width})"
    result = tools.call("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session)
    if "exceptionDetails" in result:
        raise RuntimeError(f"the DOM report failed: {result['exceptionDetails']}")
    return result["result"]["value"]


def load_page(chromium, path):
    problems = []
    url = path.resolve().as_uri()
    profile = tempfile.mkdtemp(prefix="orvantel-help-profile-")
    tools = DevTools(chromium, profile)
    try:
        target = tools.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = tools.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Network", "Runtime", "Log", "Page"):
            tools.call(f"{domain}.enable", {}, session)
        navigation = tools.call("Page.navigate", {"url": url}, session)
        if navigation.get("errorText"):
            return [f"the page did not load: {navigation['errorText']}"]
        tools.wait_for("Page.loadEventFired")
        views = {"window 730 x 527": dom_at(tools, session, 730, 527, False),
                 "phone 390 x 844": dom_at(tools, session, 390, 844, True)}
        tools.call("Runtime.evaluate", {"expression": "0"}, session)  # lets late events arrive first

        for event in tools.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Network.requestWillBeSent":
                requested = params["request"]["url"]
                if requested != url and not requested.startswith("data:"):
                    problems.append(f"the page requested {requested}")
            elif method == "Network.loadingFailed":
                problems.append(f"a load failed: {params.get('errorText')}")
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                problems.append(f"script exception: {details.get('exception', {}).get('description', details.get('text'))}")
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                problems.append(f"console {params['type']}: {params.get('args')}")
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                problems.append(f"browser log error: {params['entry'].get('text')}")

        for view, dom in views.items():
            problems += check_dom(view, dom)
    finally:
        tools.close()
        shutil.rmtree(profile, ignore_errors=True)
    return problems


def check_dom(view, dom):
    problems = []
    if dom["readyState"] != "complete":
        problems.append(f"{view}: document is {dom['readyState']}, not complete")
    if dom["charset"] != "UTF-8":
        problems.append(f"{view}: read as {dom['charset']}")
    if dom["lang"] != "ja" or "Orvantel" not in dom["title"]:
        problems.append(f"{view}: language {dom['lang']!r}, title {dom['title']!r}")
    present = [i for i in dom["ids"] if i in SECTIONS]
    if present != SECTIONS:
        problems.append(f"{view}: parts {present}, expected {SECTIONS}")
    missing = [c for c in CAPTIONS if c not in dom["text"]]
    if missing:
        problems.append(f"{view}: the text never mentions {missing}")
    if dom["svgs"] < 2 or dom["emptySvgs"]:
        problems.append(f"{view}: {dom['svgs']} pictures, {dom['emptySvgs']} of them not drawn")
    if dom["resources"]:
        problems.append(f"{view}: resources loaded {dom['resources']}")
    if dom["overflow"] > 0:
        problems.append(f"{view}: the page is {dom['overflow']} px wider than the view")
    if dom["bodyFont"] < 14:
        problems.append(f"{view}: body text of {dom['bodyFont']} px is too small to read")
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    page, chromium = pathlib.Path(sys.argv[1]), sys.argv[2]
    if not shutil.which(chromium):
        print(f"Chromium not found ({chromium}): install the chromium package", file=sys.stderr)
        return 1
    started = time.monotonic()
    problems = read_page(page)
    problems += load_page(chromium, page)
    for problem in problems:
        print(f"{page}: {problem}")
    print(f"checked in {time.monotonic() - started:.1f} s: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
