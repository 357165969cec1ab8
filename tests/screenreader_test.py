#!/usr/bin/python3
"""Leaving a box with a refused entry while a screen reader listens.

Runs the program on the X display of the environment with Qt's AT-SPI bridge
switched on and registers a listener on the accessibility bus as a screen
reader does (the bridge then sends every key to the listeners first and posts
it again to the window).

It reads the program's accessible tree as a screen reader gets it and checks
what is read for each control: the window is a frame; every control that
takes the focus is named by what it means (a combo box too, not by its text),
and no description repeats its name; the labels that show ηb, ηd and the
formula are labelled by their captions. The tree is printed.

Then it types with real keys through XTest, and acts as a screen reader
acts, through the bridge:

    γ "-5", Tab            the notice "提示" comes up and the focus stays in γ
    Return                 the notice goes
    press 退出 (Action)     the notice again, and the program goes on; a second
                           press while the notice is up does nothing
    every action of each   the notice each time; no list opens
    choice box (Action)
    focus on γ0 asked      the notice; γ0 never gets the focus, not even for
    (Component.GrabFocus)  a moment, and nothing has changed
    Return, "19", Tab      the notice goes, and the focus moves on to γ0
    fk set to "500"        f follows at once: 520.0
    (EditableText)
    "1" inserted into γ0,  γ0 holds "120": the bridge pads the text to the
    length 40 (InsertText) length, the box takes the text given

Usage, as CTest runs it:
    with_display.sh dbus-run-session -- /usr/bin/python3 screenreader_test.py PROGRAM
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# The accessible names of the boxes, as the window gives them.
GAMMA = "基底以下土的重度 γ（kN/m3）"
GAMMA0 = "基底以上土的加权平均重度 γ0（kN/m3）"
RETURN = "返回"
NOTICE_TITLE = "提示"
TABS_FROM_RETURN_TO_GAMMA = 7

# Controls that take the focus, by role and name; the labels that show a
# value, by name and the caption that labels them.
FOCUSABLE = [
    ("push button", "返回"), ("push button", "退出"), ("combo box", "地基承载力标准值 fk（kPa）"),
    ("combo box", "基础宽度 b（m）"), ("combo box", "基础埋深 d（m）"), ("image", "装饰图片：水仙花"),
    ("text", "地基承载力设计值 f（kPa）"), ("text", GAMMA), ("text", GAMMA0),
    ("combo box", "地基承载力使用规范"), ("text", "制作者"), ("combo box", "基础持力层"),
]
RESULT = "地基承载力设计值 f（kPa）"
CHOICE_BOXES = ["地基承载力标准值 fk（kPa）", "基础宽度 b（m）", "基础埋深 d（m）", "地基承载力使用规范", "基础持力层"]
# The working that the result box gives as its description at start-up.
STARTUP_WORKING = [
    "规范：《建筑地基基础设计规范》GBJ 7-89",
    "注：GBJ 7-89 已由 GB 50007-2002 代替，现行为 GB 50007-2011。本计算书按 GBJ 7-89 的规定计算，使用前请确认工程应遵循的规范。",
    "基础持力层：淤泥和淤泥质土，fk<50 kPa",
    "承载力修正系数：按规范表取 ηb = 0.0，ηd = 1.0；最小埋深 dMin = 0.5 m",
    "注：所选持力层为“淤泥和淤泥质土，fk<50 kPa”，而 fk 取 120 kPa，两者不符，请核对持力层的选择与 fk 的取值。",
    "b 基础宽度：输入值 2.0，取值 3 m（b<3 m，按 3 m 取值）",
    "f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)",
    "  = 120 + 0×18×(3−3) + 1×20×(1.5−0.5)",
    "  = 120 + 0 + 20",
    "  = 140.0 kPa",
    "注：f 取一位小数，四舍五入。",
]
REFUSED_GAMMA_LINE = "γ 基底以下土的重度：输入值 -5，取值 18 kN/m³（输入值未通过检查，仍取上次的有效值）"
EXIT = "退出"
FK = "地基承载力标准值 fk（kPa）"
VALUE_LABELS = {"0.0": "ηb:", "1.0": "ηd:", "f=fk+ηbγ(b-3)+ηdγ0(d-0.5)": "Selvorin公式： "}

focused = []


def on_focus(event):
    if event.detail1:
        focused.append(event.source.name)


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, test, seconds=15):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if test():
            return
        time.sleep(0.05)
    fail(f"timed out waiting for {what}; focus went to: {focused[-8:]}")


def fail(message):
    print("FAIL:", message, flush=True)
    sys.exit(1)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True, timeout=30).stdout


def notice_shown():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{NOTICE_TITLE}$"],
                           capture_output=True, text=True)
    return found.returncode == 0 and found.stdout.strip() != ""


def find_application(name, seconds=15):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name and app.childCount > 0:
                return app
        pump(0.2)
    fail(f"no application {name} on the accessibility bus")


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def walk(node, depth, lines, nodes):
    role = node.getRoleName()
    value = ""
    try:
        text = node.queryText()
        value = text.getText(0, -1)
    except NotImplementedError:
        pass
    labels = [name for name in labelled_by(node) if name != "地基承载力参数"]
    line = f"{'  ' * depth}{role} \"{node.name}\""
    if value and value != node.name:
        line += f" = \"{value}\""
    if node.description:
        line += f" (description \"{node.description}\")"
    if labels:
        line += f" labelled by {labels}"
    lines.append(line)
    nodes.append((node, role, labels))
    for child in node:
        if child is not None and role != "list":
            walk(child, depth + 1, lines, nodes)


def text_of(node):
    """The text a box shows: its own, or its text part's (a combo box)."""
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        parts = [child for child in node if child is not None and child.getRoleName() == "text"]
        return parts[0].queryText().getText(0, -1) if parts else None


def result_box(nodes):
    return [node for node, role, _ in nodes if role == "text" and node.name == RESULT][0]


def check_tree():
    app = find_application("Selvorin")
    lines, nodes = [], []
    for window in app:
        walk(window, 0, lines, nodes)
    print("\n".join(lines), flush=True)
    frames = [node for node, role, _ in nodes if role == "frame" and node.name == "Selvorin"]
    if len(frames) != 1:
        fail("the window is not read as one frame named Selvorin")
    for role, name in FOCUSABLE:
        found = [node for node, r, _ in nodes if r == role and node.name == name]
        if len(found) != 1:
            fail(f"no {role} named {name}")
        if found[0].description == name:
            fail(f"the description of {name} repeats its name")
    # A unit stays with its number by a no-break space, read as a blank.
    working = result_box(nodes).description.replace("\u00a0", " ").split("\n")
    if working != STARTUP_WORKING:
        fail(f"the result's description is not the working: {working}")
    for value, caption in VALUE_LABELS.items():
        found = [labels for node, role, labels in nodes if role == "label" and node.name == value]
        if found != [[caption]]:
            fail(f"the label {value} is not labelled by {caption}: {found}")
    print("the accessible tree reads as it should", flush=True)
    return nodes


def main():
    program = sys.argv[1]
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
    env.pop("LC_ALL", None)
    app = subprocess.Popen([program], env=env)
    try:
        window = xdotool("search", "--sync", "--onlyvisible", "--name", "^Selvorin$").split()[0]
        xdotool("windowfocus", "--sync", window)
        nodes = check_tree()
        # The focus event of start-up can come before the bridge knows of
        # the listener; the state of the button tells it either way.
        button = [node for node, role, _ in nodes if role == "push button" and node.name == RETURN][0]
        wait_for("the focus on 返回 at start-up",
                 lambda: (focused and focused[-1] == RETURN)
                 or button.getState().contains(pyatspi.STATE_FOCUSED))

        for _ in range(TABS_FROM_RETURN_TO_GAMMA):
            xdotool("key", "--delay", "120", "Tab")
        wait_for("the focus in γ", lambda: focused and focused[-1] == GAMMA)

        xdotool("key", "--delay", "120", "ctrl+a")
        xdotool("type", "--delay", "120", "--", "-5")
        xdotool("key", "Tab")
        wait_for("the notice", notice_shown)
        print("the notice came up after γ \"-5\" and Tab", flush=True)

        xdotool("key", "Return")
        wait_for("the notice to go", lambda: not notice_shown())
        wait_for("the focus back in γ", lambda: focused and focused[-1] == GAMMA)
        pump(0.5)
        if focused[-1] != GAMMA:
            fail(f"the focus left γ past a refused entry: {focused}")
        print("the focus stayed in γ", flush=True)
        wait_for("the working to tell of the refused γ",
                 lambda: REFUSED_GAMMA_LINE in result_box(nodes).description.replace("\u00a0", " ").split("\n"))
        print("the result's description tells that γ 18 is used, not \"-5\"", flush=True)

        # A screen reader presses 退出 while γ holds the refused "-5": the
        # press is refused like a click, and pressed again while the notice
        # is up it does nothing.
        exit_button = [node for node, role, _ in nodes if role == "push button" and node.name == EXIT][0]
        exit_button.queryAction().doAction(0)
        wait_for("the notice after the press of 退出", notice_shown)
        exit_button.queryAction().doAction(0)
        pump(0.5)
        if app.poll() is not None:
            fail(f"the program ended (status {app.returncode}) on a press of 退出 past a refused entry")
        xdotool("key", "Return")
        wait_for("the notice to go", lambda: not notice_shown())
        wait_for("the focus back in γ", lambda: focused and focused[-1] == GAMMA)
        pump(0.5)
        if notice_shown() or app.poll() is not None:
            fail("the press of 退出 made while the notice was up acted")
        print("a press of 退出 by the screen reader showed the notice and the program went on", flush=True)

        # Every action the screen reader is offered on each choice box, and a
        # request for the focus of γ0, while γ holds the refused "-5": each is
        # refused with the notice, no list opens, the focus never leaves γ,
        # and nothing changes.
        since = len(focused)
        result = result_box(nodes)
        shown = {name: text_of(node) for node, role, _ in nodes if role == "combo box" for name in [node.name]}
        acts = []
        for name in CHOICE_BOXES:
            box = [node for node, role, _ in nodes if role == "combo box" and node.name == name][0]
            action = box.queryAction()
            acts += [(f"{action.getName(i)} on {name}", box, lambda action=action, i=i: action.doAction(i))
                     for i in range(action.nActions)]
        gamma0 = [node for node, role, _ in nodes if role == "text" and node.name == GAMMA0][0]
        acts.append(("a request for the focus of γ0", gamma0, lambda: gamma0.queryComponent().grabFocus()))
        for what, node, act in acts:
            act()
            wait_for(f"the notice after {what}", notice_shown)
            if node.getState().contains(pyatspi.STATE_EXPANDED):
                fail(f"a list opened on {what} past the refused γ")
            xdotool("key", "Return")
            wait_for("the notice to go", lambda: not notice_shown())
            wait_for("the focus back in γ", lambda: focused and focused[-1] == GAMMA)
        pump(0.5)
        others = [name for name in focused[since:] if name in [n for _, n in FOCUSABLE] and name != GAMMA]
        if others:
            fail(f"the focus went past the refused γ to {others}")
        now = {name: text_of(node) for node, role, _ in nodes if role == "combo box" for name in [node.name]}
        if now != shown or text_of(result) != "140.0":
            fail(f"something changed past the refused γ: {now}, f {text_of(result)}")
        print(f"{len(acts)} acts of the screen reader on the choice boxes and γ0 were refused; the focus stayed in γ",
              flush=True)

        xdotool("key", "--delay", "120", "ctrl+a")
        xdotool("type", "--delay", "120", "19")
        xdotool("key", "Tab")
        wait_for("the focus in γ0", lambda: focused and focused[-1] == GAMMA0)
        pump(0.5)
        if notice_shown():
            fail("a notice for the accepted γ 19")
        print("γ 19 was accepted and the focus moved on to γ0", flush=True)

        # The screen reader sets the text of fk: an entry as typing is, and
        # f follows it at once.
        fk_box = [node for node, role, _ in nodes if role == "combo box" and node.name == FK][0]
        fk_text = [child for child in fk_box if child is not None and child.getRoleName() == "text"][0]
        fk_text.queryEditableText().setTextContents("500")
        result = result_box(nodes)
        wait_for("f to show 520.0", lambda: result.queryText().getText(0, -1) == "520.0")
        print("fk set to 500 by the screen reader: f shows 520.0", flush=True)

        # The screen reader inserts "1" before the "20" of γ0, declaring 40
        # for its length, as AT-SPI counts bytes: Qt's bridge pads the text
        # to that length; the box takes the "1" alone.
        gamma0.queryEditableText().insertText(0, "1", 40)
        wait_for("γ0 to change", lambda: text_of(gamma0) != "20")
        pump(0.5)
        if text_of(gamma0) != "120":
            fail(f"γ0 holds {text_of(gamma0)!r} after the insert of \"1\" with the length 40")
        print("\"1\" inserted into γ0 with a declared length of 40: γ0 holds 120", flush=True)
    finally:
        app.terminate()
        app.wait(timeout=10)
    print("PASS", flush=True)


if __name__ == "__main__":
    main()
