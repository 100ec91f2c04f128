// The browser build's checks in headless Chromium:
//   replay   a replay ends in the same dump as the desktop window's run
//   picture  a frame of the match looks like the desktop window's (within a tolerance)
//   login    a name typed on the keyboard survives a reload: the main menu comes back
//   touch    taps reach buttons, and two fingers hold Fly and Pull in together
//   closed-tab  a purchase, a gift and a won level survive the tab closed right after
//   portrait a phone held upright shows the hint and the match waits behind it
//   back     the browser's Back is the game's back key and never leaves the page
//   resolution  at 3x the 3D view is drawn in a pixel budget and scaled up
//   offline  installable, and a second visit without a network starts the game
//   share    links made on the desktop (a timed match, a daily sky) watched on a phone
//            end in the desktop's final hash; fly against the match; screenshots
//   later-files  the menu runs before the match's files arrive; a match waits for them
// Usage: node checks.mjs --build DIR --desktop-dump FILE --desktop-shot FILE.png
//                        --replay FILE --shot-frame N --out DIR [--only NAME] [--throttle RATE]
//                        [--share-links DIR]
// --throttle slows Chromium's CPU down RATE times, as a slow machine or phone would be.
import {chromium} from "playwright-core";
import {mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {execFileSync} from "node:child_process";
import {serve} from "./serve.mjs";

const opt = {};
for (let i = 2; i < process.argv.length; i += 2) opt[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const out = opt.out || "web-checks";
const throttle = Number(opt.throttle || 1);
mkdirSync(out, {recursive: true});

const CANVAS = {w: 1280, h: 720};  // the interface's reference canvas
const PHONE = {viewport: {width: 844, height: 390}, deviceScaleFactor: 2, hasTouch: true, isMobile: true};
const DESKTOP = {viewport: {width: 1280, height: 720}, deviceScaleFactor: 1};

const server = await serve(opt.build || "build-web");
const sockets = new Set();
server.on("connection", (socket) => sockets.add(socket));
const bytesSent = () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const chromiumPath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
// Playwright starts Chromium on a fresh profile of its own each time.
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({executablePath: chromiumPath, args});

const failures = [];
function check(name, ok, detail) {
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  if (!ok) failures.push(name);
}

// A fresh browser context each time: its own IndexedDB, nothing left from another check.
// The files reach the Module object before index.html adds its own fields to it.
async function openGame(contextOptions, query, files = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  await page.addInitScript((f) => { window.Module = {kitesFiles: f}; }, files);
  if (throttle > 1) {  // a slower machine than this one
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: throttle});
  }
  await page.goto(base + (query ? "?args=" + encodeURIComponent(query) : ""));
  return {context, page, log};
}

async function waitFor(page, what, test, timeoutMs = 120000) {
  try {
    await page.waitForFunction(test, null, {timeout: timeoutMs, polling: 50});
    return true;
  } catch {
    console.log(`  (timed out waiting for ${what})`);
    return false;
  }
}
const frames = (page) => page.evaluate(() => Module.kitesFrames || 0);
async function waitFrames(page, n) {
  const start = await frames(page);
  return waitFor(page, `${n} frames`, `(Module.kitesFrames || 0) >= ${start + n}`);
}
const readText = (page, path) => page.evaluate((p) => Module.kitesReadFile(p, true), path);
async function readBase64(page, path) {
  return page.evaluate((p) => {
    const bytes = Module.kitesReadFile(p, false);
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }, path);
}

// Where a canvas point lands on the page: the canvas is scaled to fit and centred.
// A control held to a corner of the screen: its canvas point moved out by the bands the
// canvas leaves beside it (dx, dy: -1 to the left or top, 1 to the right or bottom).
function toPageAnchored(page, x, y, dx, dy) {
  const v = page.viewportSize();
  const s = Math.min(v.width / CANVAS.w, v.height / CANVAS.h);
  const bandX = (v.width - CANVAS.w * s) / 2, bandY = (v.height - CANVAS.h * s) / 2;
  return toPage(page, x + dx * bandX / s, y + dy * bandY / s);
}
function toPage(page, x, y) {
  const v = page.viewportSize();
  const s = Math.min(v.width / CANVAS.w, v.height / CANVAS.h);
  return {x: (v.width - CANVAS.w * s) / 2 + x * s, y: (v.height - CANVAS.h * s) / 2 + y * s};
}
async function tap(page, x, y) {
  const p = toPage(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

function firstDifference(a, b, path = "") {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null))
    return `${path}: ${JSON.stringify(a)} vs ${JSON.stringify(b)}`;
  if (a && typeof a === "object") {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const k of keys) {
      const d = firstDifference(a[k], b[k], `${path}/${Array.isArray(a) && a[k] && a[k].path ? a[k].path : k}`);
      if (d) return d;
    }
    return null;
  }
  return a === b ? null : `${path}: ${JSON.stringify(a)} vs ${JSON.stringify(b)}`;
}

function objectNamed(dump, path) { return dump.objects.find((o) => o.path === path); }
const SKIP = {x: 1018, y: 172};  // the tutorial's "Skip"

async function checkReplayAndPicture() {
  // The replay with one more event, in frame order: a screenshot of the match.
  const shotFrame = Number(opt["shot-frame"]);
  const lines = readFileSync(opt.replay, "utf8").split("\n");
  const at = lines.findIndex((l) => /^\d+ /.test(l) && Number(l.split(" ")[0]) > shotFrame);
  lines.splice(at < 0 ? lines.length : at, 0, `${shotFrame} screenshot match.png`);
  const script = lines.join("\n");
  const seed = (/--seed (\d+)/.exec(script) || [, "1"])[1];
  const desktop = JSON.parse(readFileSync(opt["desktop-dump"], "utf8"));
  const query = `--seed ${seed} --frames ${desktop.frame} --script /replay/replay.txt --store /tmp/replay.db --dump /replay/dump.json`;
  const {context, page, log} = await openGame(DESKTOP, query, {"/replay/replay.txt": script});
  const ended = await waitFor(page, "the replay's end", "Module.kitesExitStatus !== undefined", 240000);
  const status = ended ? await page.evaluate(() => Module.kitesExitStatus) : "none";
  check("replay: the run ends with status 0", status === 0, `status ${status}; ` + log.filter((l) => /error|kites:/i.test(l)).slice(0, 5).join(" | "));
  if (status === 0) {
    const text = await readText(page, "/replay/dump.json");
    writeFileSync(join(out, "replay-dump.json"), text);
    const diff = firstDifference(desktop, JSON.parse(text));
    check("replay: the dump equals the desktop's", diff === null, diff || `${desktop.objects.length} objects, frame ${desktop.frame}`);
    const png = await readBase64(page, "/replay/match.png");
    writeFileSync(join(out, "match-browser.png"), Buffer.from(png, "base64"));
    const ref = readFileSync(opt["desktop-shot"]).toString("base64");
    const cmp = await page.evaluate(async ([a, b]) => {
      async function pixels(b64) {
        const img = new Image();
        img.src = "data:image/png;base64," + b64;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width; c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        return {w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data};
      }
      const p = await pixels(a), q = await pixels(b);
      if (p.w !== q.w || p.h !== q.h) return {size: `${p.w}x${p.h} vs ${q.w}x${q.h}`};
      let sum = 0, off = 0;
      for (let i = 0; i < p.d.length; i += 4) {
        const d = Math.max(Math.abs(p.d[i] - q.d[i]), Math.abs(p.d[i + 1] - q.d[i + 1]), Math.abs(p.d[i + 2] - q.d[i + 2]));
        sum += d;
        if (d > 48) ++off;
      }
      const n = p.d.length / 4;
      return {mean: sum / n, off: off / n};
    }, [png, ref]);
    // Two software rasterisers: edges and text differ by a pixel here and there.
    const ok = !cmp.size && cmp.mean < 3 && cmp.off < 0.02;
    check("picture: the match looks like the desktop's", ok,
          cmp.size || `mean difference ${cmp.mean.toFixed(2)} of 255, ${(cmp.off * 100).toFixed(2)}% of pixels far off`);
  }
  await context.close();
}

async function checkLoginSurvivesReload() {
  const {context, page, log} = await openGame(PHONE, "");
  let ok = await waitFor(page, "the first frames", "(Module.kitesFrames || 0) > 30");
  await page.screenshot({path: join(out, "phone-login.png")});
  // What the game does with a tap or a key shows in the page's focus: the checks wait for
  // that, not for a number of frames, which a slow machine runs several to a draw.
  const focus = () => page.evaluate(() => document.activeElement && document.activeElement.id);
  const typing = 'document.activeElement && document.activeElement.id === "kites-text"';
  await tap(page, 640, 226);  // the name field
  await waitFor(page, "the keyboard", typing, 10000);
  const keyboard = await focus();
  check("login: the name field brings up the keyboard", keyboard === "kites-text", `focus on ${keyboard}`);
  await page.keyboard.type("Anya K", {delay: 40});
  await page.keyboard.press("Backspace");
  await page.keyboard.press("Backspace");
  await page.keyboard.type(" J");
  // Keys reach the field in the order typed, so Enter's effect means all came before it.
  await page.keyboard.press("Enter");
  await waitFor(page, "the keyboard to go away", `!(${typing})`, 10000);
  const left = await focus();
  check("login: Enter puts the keyboard away", left !== "kites-text", `focus on ${left}`);
  await page.screenshot({path: join(out, "phone-name-typed.png")});
  const saves = await page.evaluate(() => Module.kitesSaves || 0);
  await tap(page, 640, 558);  // START
  // A save after START, and none under way.
  ok = ok && await waitFor(page, "the progress saved", `(Module.kitesSaves || 0) > ${saves}`, 20000);
  ok = ok && await waitFor(page, "the saves to land", "!Module.kitesSaving", 20000);
  await page.screenshot({path: join(out, "phone-menu.png")});
  // A hidden tab is the game going to the background, a shown one coming back.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", {value: h, configurable: true});
    Object.defineProperty(document, "visibilityState", {value: h ? "hidden" : "visible", configurable: true});
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await setHidden(false);
  await waitFrames(page, 2);
  const lines = log.filter((l) => /tab (hidden|shown)/.test(l));
  check("login: a hidden tab goes to the background and comes back", lines.length === 2 &&
        /hidden/.test(lines[0]) && /shown/.test(lines[1]), lines.join(" | ") || "no log line");
  // The same tab, loaded again: the run stops after a second and dumps its scene.
  await page.goto(base + "?args=" + encodeURIComponent("--frames 60 --dump /tmp/after.json"));
  const ended = await waitFor(page, "the reloaded run's end", "Module.kitesExitStatus !== undefined");
  if (!ok || !ended) {
    check("login: the name survives a reload", false, log.slice(-5).join(" | "));
  } else {
    const d = JSON.parse(await readText(page, "/tmp/after.json"));
    const name = d.store.strings.PlayerName;
    const menu = objectNamed(d, "Canvas/mainMenu"), login = objectNamed(d, "Canvas/LoginMenu");
    check("login: the name survives a reload", name === "Anya J", `stored name ${JSON.stringify(name)}`);
    check("login: the reload shows the main menu", menu && menu.active && login && !login.active,
          `mainMenu ${menu && menu.active}, LoginMenu ${login && login.active}`);
  }
  await context.close();
}

// One match from the level list, its tutorial put away by a tap; with `hold`, two fingers
// then hold Fly and Pull in together for four seconds. Returns the player's kite at the end.
async function touchRun(hold) {
  const end = 520;  // well after the hold, however late it starts
  const script = "0 type PlayerInputText Kiran\n1 click StartGame\n3 click Canvas/mainMenu/GamePlayPress\n" +
                 "5 click Canvas/LevelsMenu/LevelWindows/LevelPage0/SelectLevel(0)\n" +
                 `${end} dump touch.json\n`;
  const query = `--seed 7 --frames ${end + 1} --script /replay/touch.txt --store /tmp/touch.db`;
  const {context, page, log} = await openGame(PHONE, query, {"/replay/touch.txt": script});
  await waitFor(page, "the tutorial", "(Module.kitesFrames || 0) >= 40");
  await page.screenshot({path: join(out, "phone-tutorial.png")});
  await tap(page, SKIP.x, SKIP.y);
  const cdp = await context.newCDPSession(page);
  const finger = (id, x, y, dx, dy) =>
    ({...toPageAnchored(page, x, y, dx, dy), id, radiusX: 6, radiusY: 6, force: 1});
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints: points});
  await waitFor(page, "the match", "(Module.kitesFrames || 0) >= 80");
  let heldFrom = 0, heldTo = 0;
  if (hold) {
    // Fly holds to the bottom right corner, Pull in to the bottom left.
    const fly = finger(1, 1165, 605, 1, 1), pull = finger(2, 305, 605, -1, 1);
    await touch("touchStart", [fly]);
    await touch("touchStart", [fly, pull]);
    heldFrom = await frames(page);
    await waitFor(page, "the hold", `(Module.kitesFrames || 0) >= ${heldFrom + 240}`);
    await page.screenshot({path: join(out, "phone-match.png")});
    heldTo = await frames(page);
    await touch("touchEnd", [pull]);
    await touch("touchEnd", []);
  }
  const ended = await waitFor(page, "the run's end", "Module.kitesExitStatus !== undefined");
  const d = ended ? JSON.parse(await readText(page, "/replay/touch.json")) : null;
  await context.close();
  if (hold && heldTo >= end) console.log(`  (the hold ran past frame ${end}: ${heldFrom}..${heldTo})`);
  const string = d && d.objects.find((o) => o.active && / MT$/.test(o.text || ""));
  return d && {kite: objectNamed(d, "PlayerKite"), tutorial: objectNamed(d, "Canvas/Tutorial"),
               string: string ? parseFloat(string.text) : NaN, log};
}

async function checkTouch() {
  const calm = await touchRun(false), held = await touchRun(true);
  check("touch: a tap puts the tutorial away", calm && calm.tutorial && !calm.tutorial.active,
        calm ? `Tutorial active ${calm.tutorial && calm.tutorial.active}` : "no dump");
  if (calm && held) {
    const a = calm.kite.position, b = held.kite.position;
    check("touch: two fingers fly the kite", Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) > 1,
          `kite at ${a.map((v) => v.toFixed(1))} without touches, at ${b.map((v) => v.toFixed(1))} after the hold`);
    // Pull in is the second finger: only it takes string back.
    check("touch: the second finger pulls the string in", held.string < calm.string,
          `${calm.string} m of string without touches, ${held.string} m after the hold`);
  }
}

// A step the game showed as done, then the tab closed a moment later: the tab opened
// again finds the step kept whole. A tab closed before the step was committed may find it
// absent, all of it; never half of it.
function replayUpTo(path, lastFrame) {
  return readFileSync(path, "utf8").split("\n")
      .filter((l) => !/^\d+ /.test(l) || Number(l.split(" ")[0]) <= lastFrame).join("\n") + "\n";
}
const STEPS = [
  // Kite 1 bought in the shop at frame 7, done once 8 frames have run.
  {name: "purchase", flags: "--set Score=2000 --set Gems=29", script: replayUpTo("replays/shop_loop.txt", 9),
   done: 8, before: {Kite1: undefined, Score: 2000, Gems: 29}, after: {Kite1: 1, Score: 1700, Gems: 29}},
  {name: "gift", flags: "", script: replayUpTo("replays/rewards/free_gift_video.txt", 72),
   done: 73, before: {Gems: undefined, Score: undefined, Spin: undefined}, after: {Gems: 30, Score: 1000, Spin: 1}},
  // Career level 0 is won by the cut that lands at frame 226.
  {name: "won level", flags: "", script: replayUpTo("replays/career_level0.txt", 225),
   done: 227, before: {Score: undefined, TotalKiteCut: undefined, UnlockedLevel: undefined},
   after: {Score: 10, TotalKiteCut: 1, UnlockedLevel: 1}},
];
async function checkClosedTab() {
  const rows = [];
  for (const step of STEPS) {
    for (const delay of [0, 100, 300, 1000]) {
      const query = `--seed 7 ${step.flags} --script /replay/step.txt`;
      const {context, page, log} = await openGame(PHONE, query, {"/replay/step.txt": step.script});
      const shown = await waitFor(page, `${step.name} done`, `(Module.kitesFrames || 0) >= ${step.done}`);
      if (delay) await page.waitForTimeout(delay);
      await page.close();
      const again = await context.newPage();
      again.on("console", (m) => log.push(m.text()));
      await again.goto(base + "?args=" + encodeURIComponent("--frames 30 --dump /tmp/after.json"));
      const ended = await waitFor(again, "the reopened tab's run", "Module.kitesExitStatus !== undefined");
      let found = "no dump";
      if (shown && ended) {
        const ints = JSON.parse(await readText(again, "/tmp/after.json")).store.ints;
        const is = (want) => Object.keys(want).every((k) => ints[k] === want[k]);
        found = is(step.after) ? "kept" : is(step.before) ? "absent" : "HALF " + JSON.stringify(ints);
      }
      const errors = log.filter((l) => /could not be saved/.test(l));
      rows.push(`${step.name} closed at ${delay} ms: ${found}`);
      check(`closed tab: ${step.name}, closed ${delay} ms after, is kept`, found === "kept" && !errors.length,
            found + (errors.length ? "; " + errors[0] : ""));
      await context.close();
    }
  }
  writeFileSync(join(out, "closed-tab.txt"), rows.join("\n") + "\n");
}

// Turned upright, the phone shows the hint to turn it and the match waits; turned back,
// the match goes on. Screenshots of the phone both ways at 3x.
async function checkPortrait() {
  const wide = {width: 844, height: 390}, tall = {width: 390, height: 844};
  const script = "0 type PlayerInputText Kiran\n1 click StartGame\n3 click GamePlayPress\n" +
                 "5 click SelectLevel(0)\n7 click SkipTurorial\n";
  const {context, page, log} = await openGame({...PHONE, deviceScaleFactor: 3}, "--seed 7 --script /replay/p.txt",
                                              {"/replay/p.txt": script});
  await waitFor(page, "the match", "(Module.kitesFrames || 0) >= 120");
  await page.screenshot({path: join(out, "phone3x-match.png")});
  await page.setViewportSize(tall);
  await waitFor(page, "the hint", 'getComputedStyle(document.getElementById("turn")).display !== "none"', 10000);
  const pausedAt = await frames(page);
  await page.waitForTimeout(1000);
  const stillAt = await frames(page);
  await page.screenshot({path: join(out, "phone3x-upright.png")});
  await page.setViewportSize(wide);
  await waitFrames(page, 30);
  const turnedAt = await frames(page);
  const lines = log.filter((l) => /page upright|tab shown/.test(l));
  check("portrait: the match waits while the phone is upright", stillAt === pausedAt,
        `frame ${pausedAt} when turned, ${stillAt} a second later`);
  check("portrait: turned back, the match goes on", turnedAt >= stillAt + 30 && lines.length === 2 &&
        /upright/.test(lines[0]) && /shown/.test(lines[1]), `frame ${turnedAt}; ${lines.join(" | ")}`);
  await context.close();
  // The menu both ways, and the page opened upright: the hint, and no frame runs behind it.
  const menu = await openGame({...PHONE, deviceScaleFactor: 3}, "");
  await waitFor(menu.page, "the menu", "(Module.kitesFrames || 0) > 30");
  await menu.page.screenshot({path: join(out, "phone3x-menu.png")});
  await menu.context.close();
  const upright = await openGame({...PHONE, viewport: tall, deviceScaleFactor: 3}, "");
  await waitFor(upright.page, "the game to start", "Module.calledRun === true");
  await upright.page.waitForTimeout(1000);
  const ran = await frames(upright.page);
  await upright.page.screenshot({path: join(out, "phone3x-upright-menu.png")});
  check("portrait: a page opened upright runs no frames behind the hint", ran === 0, `${ran} frames run`);
  await upright.context.close();
}

// The browser's Back is the game's back key: on the menu it asks before leaving and,
// pressed again, puts the question away; in a match it pauses. The page never leaves, nor
// loads again.
async function checkBack() {
  const cases = [
    {name: "the menu", script: "0 type PlayerInputText Kiran\n1 click StartGame\n", backs: [60, 160],
     panel: "Canvas/ExitPanel", want: [true, false]},
    {name: "a match", script: "0 type PlayerInputText Kiran\n1 click StartGame\n3 click GamePlayPress\n" +
     "5 click SelectLevel(0)\n7 click SkipTurorial\n", backs: [100], panel: "Canvas/PauseMenu", want: [true]},
  ];
  for (const c of cases) {
    // A dump 90 frames after each Back: a slow page takes a few draws to hand the key over.
    const dumps = c.backs.map((f) => f + 90);
    const end = dumps[dumps.length - 1] + 1;
    const script = c.script + dumps.map((f, i) => `${f} dump back${i}.json\n`).join("");
    const {context, page} = await openGame(PHONE, `--seed 7 --frames ${end} --script /replay/back.txt`,
                                           {"/replay/back.txt": script});
    await page.evaluate(() => { window.kitesSamePage = true; });
    await waitFor(page, "the first frames", "(Module.kitesFrames || 0) > 10");
    await page.keyboard.press("Shift");  // the page's first key: its history entry
    const url = page.url();
    for (const f of c.backs) {
      await waitFor(page, `frame ${f}`, `(Module.kitesFrames || 0) >= ${f}`);
      await page.goBack({waitUntil: "commit", timeout: 10000}).catch(() => {});
    }
    const ended = await waitFor(page, "the run's end", "Module.kitesExitStatus !== undefined");
    const same = page.url() === url && await page.evaluate(() => window.kitesSamePage === true);
    const shown = [];
    if (ended) {
      for (let i = 0; i < dumps.length; ++i) {
        const o = objectNamed(JSON.parse(await readText(page, `/replay/back${i}.json`)), c.panel);
        shown.push(o ? o.active : "none");
      }
    }
    check(`back: Back on ${c.name} is the game's back key`, same && JSON.stringify(shown) === JSON.stringify(c.want),
          `${c.panel} shown after each Back: ${shown.join(", ") || "no dump"}; ` +
          (same ? "the page stayed" : `the page left or reloaded (${page.url()})`));
    await context.close();
  }
}

// At a phone's 3x the 3D view has a canvas of its own, drawn in a pixel budget (fewer
// while the page's frames miss the screen's pace) and scaled up by the browser, under the
// interface's canvas at every pixel of the screen. The frame times (the median time
// between the page's animation frames in the match, once the view's size has settled) at
// 3x stay within 1.5 times those at 1x.
const MATCH = "0 type PlayerInputText Kiran\n1 click StartGame\n3 click GamePlayPress\n" +
              "5 click SelectLevel(0)\n7 click SkipTurorial\n";
const canvasSizes = (page) => page.evaluate(() => {
  const view = document.getElementById("kites-scene");
  return {canvas: [Module.canvas.width, Module.canvas.height], view: [view.width, view.height],
          viewShown: view.style.visibility === "visible"};
});
async function matchFrame(scale, shot) {
  const {context, page, log} = await openGame({...PHONE, deviceScaleFactor: scale}, "--seed 7 --script /replay/r.txt",
                                              {"/replay/r.txt": MATCH});
  await waitFor(page, "the match", "(Module.kitesFrames || 0) >= 90");
  const median = () => page.evaluate(() => new Promise((done) => {
    const times = [];
    function tick(t) {
      times.push(t);
      if (times.length < 181) requestAnimationFrame(tick);
      else {
        const d = times.slice(1).map((x, i) => x - times[i]).sort((a, b) => a - b);
        done({median: d[d.length >> 1], mean: d.reduce((sum, x) => sum + x, 0) / d.length});
      }
    }
    requestAnimationFrame(tick);
  }));
  // The view's size, then the interface's pace, may step down while the frames are slow:
  // the frames are measured again until a whole measurement ran at one setting.
  let ms = 0, mean = 0, before = 0;
  for (let tries = 0; tries < 8; ++tries) {
    // The page has judged a whole window of frames at this size and kept it.
    await waitFor(page, "the 3D view's size to settle", "window.kitesResolutionKept >= 1", 60000);
    before = await page.evaluate(() => [document.getElementById("kites-scene").width, Module.kitesInterfaceStride].join());
    ({median: ms, mean} = await median());
    if (await page.evaluate(() => [document.getElementById("kites-scene").width, Module.kitesInterfaceStride].join()) === before) break;
  }
  const stride = await page.evaluate(() => Module.kitesInterfaceStride || 1);
  if (shot) await page.screenshot({path: join(out, shot)});
  const sizes = await canvasSizes(page);
  const steps = log.filter((l) => /it now draws at|the interface now draws/.test(l));
  return {context, page, log, ms, mean, stride, steps, ...sizes};
}
async function checkResolution() {
  const one = await matchFrame(1);
  await one.context.close();
  const three = await matchFrame(3, "phone3x-match-frame.png");
  const budget = 1280 * 720;
  check("resolution: at 3x the interface has every pixel and the 3D view its budget",
        three.canvas.join() === "2532,1170" && three.viewShown && three.view[0] * three.view[1] <= budget &&
        Math.abs(three.view[0] / three.view[1] - three.canvas[0] / three.canvas[1]) < 0.01,
        `interface ${three.canvas.join("x")}, 3D view ${three.view.join("x")}`);
  check("resolution: at 1x the 3D view has every pixel", one.view.join() === one.canvas.join(),
        `interface ${one.canvas.join("x")}, 3D view ${one.view.join("x")}`);
  for (const s of three.steps) console.log(`  ${s}`);
  // The view's context lost and given back: the match goes on, and the view is made anew.
  const lose = await three.page.evaluate(() => {
    const gl = document.getElementById("kites-scene").getContext("webgl2");
    const ext = gl && gl.getExtension("WEBGL_lose_context");
    if (!ext) return false;
    ext.loseContext();
    setTimeout(() => ext.restoreContext(), 500);
    return true;
  });
  const lostAt = await frames(three.page);
  const back = lose && await waitFor(three.page, "the view back", `(Module.kitesFrames || 0) > ${lostAt + 60} &&
      document.getElementById("kites-scene").style.visibility === "visible"`, 30000);
  await three.page.screenshot({path: join(out, "phone3x-match-view-back.png")});
  check("resolution: a lost 3D view comes back, made anew, and the match goes on",
        back && three.log.some((l) => /its context was lost/.test(l)) && three.log.some((l) => /its context is back/.test(l)),
        three.log.filter((l) => /3D view:|3D drawing/.test(l)).join(" | "));
  check("resolution: the match's frame at 3x within 1.5 times the frame at 1x", three.ms <= 1.5 * one.ms,
        `${one.ms.toFixed(1)} ms at 1x, ${three.ms.toFixed(1)} ms at 3x (${(three.ms / one.ms).toFixed(2)} times), ` +
        `the 3D view ${three.view.join("x")}, the interface's changes every ${three.stride} frames; ` +
        `mean ${one.mean.toFixed(1)} and ${three.mean.toFixed(1)} ms`);
  await three.context.close();
}

// Installable and offline: Chromium finds nothing missing for its install prompt, the
// page asks to keep its storage, and once the game's files are kept a reload without a
// network starts the game.
async function checkOffline() {
  // A browser profile of its own: Chromium installs nothing from a private window.
  const profile = mkdtempSync(join(tmpdir(), "kites-install-"));
  const own = await chromium.launchPersistentContext(profile, {executablePath: chromiumPath, args, ...PHONE});
  try {
    const page = own.pages()[0] || await own.newPage();
    const cdp = await own.newCDPSession(page);
    // What the server sent (gzipped where it was), the service worker's requests included:
    // by the first frame (the match's files may be partly on their way), and once they are in.
    const start = bytesSent();
    await page.goto(base);
    await waitFor(page, "the first frame", "(Module.kitesFrames || 0) > 0");
    const before = bytesSent() - start;
    await waitFor(page, "the first frames", "(Module.kitesFrames || 0) > 30");
    const first = await page.evaluate(() => Module.kitesFirstFrameMs);
    await waitFor(page, "the match's files", "Module.kitesLaterFilesIn === true", 30000);
    console.log(`  first visit: first frame ${first.toFixed(0)} ms after the page began loading, ` +
                `${(before / 1e6).toFixed(2)} MB over the network by then, ` +
                `${((bytesSent() - start) / 1e6).toFixed(2)} MB once the match's files are in`);
    await waitFor(page, "the service worker", "navigator.serviceWorker.ready.then(() => true)", 30000);
    const {installabilityErrors: errors} = await cdp.send("Page.getInstallabilityErrors");
    check("offline: Chromium finds the game installable", errors.length === 0,
          errors.map((e) => e.errorId).join(", ") || "nothing missing");
  } finally {
    await own.close();
    rmSync(profile, {recursive: true, force: true});
  }
  const {context, page, log} = await openGame(PHONE, "");
  let ok = await waitFor(page, "the first frames", "(Module.kitesFrames || 0) > 30");
  check("offline: the page asks to keep its storage", log.some((l) => /saved progress is kept|may clear saved/.test(l)),
        log.filter((l) => /saved progress/.test(l)).join(" | ") || "no answer logged");
  ok = ok && await waitFor(page, "the files kept", `navigator.serviceWorker.controller !== null ||
      navigator.serviceWorker.ready.then(() => true)`, 30000);
  ok = ok && await waitFor(page, "the files kept", `(async () => {
      const names = (await (await caches.open("kites-game")).keys()).map((r) => new URL(r.url).pathname);
      return ["/kites.js", "/kites.wasm", "/kites.data", "/kites-later.js", "/kites-later.data", "/index.html"]
          .every((f) => names.includes(f));
    })()`, 60000);
  await context.setOffline(true);
  await page.reload().catch(() => {});
  const started = ok && await waitFor(page, "the game offline", "(Module.kitesFrames || 0) > 30", 60000);
  await page.screenshot({path: join(out, "phone-offline.png")});
  check("offline: a second visit without a network starts the game", started,
        started ? "" : log.slice(-3).join(" | "));
  await context.close();
}


// ---- shared matches ----
// --share-links DIR holds, for each NAME, NAME-link.txt (a link made on the desktop) and
// NAME-hash.txt (the line the desktop's window logged when it had watched it to its end).
const PHONE3 = {...PHONE, deviceScaleFactor: 3};
const WATCH_SPEED = {x: 648, y: 656};  // the watch bar; at the end its offer beside the result:
const WATCH_FLY = {x: 1148, y: 296};

async function waitForLine(log, text, timeoutMs) {
  for (const end = Date.now() + timeoutMs; Date.now() < end; await new Promise((r) => setTimeout(r, 200)))
    if (log.some((l) => l.includes(text))) return true;
  console.log(`  (timed out waiting for "${text}")`);
  return false;
}

async function watchSharedMatch(name, shots) {
  const dir = opt["share-links"];
  const link = readFileSync(join(dir, `${name}-link.txt`), "utf8").trim();
  const want = readFileSync(join(dir, `${name}-hash.txt`), "utf8").trim();
  const context = await browser.newContext(PHONE3);
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  await page.addInitScript(() => { window.Module = {kitesFiles: {}}; });
  // The page's own address with the part of the link after '#' (a desktop built with no
  // published address writes the compact text alone).
  await page.goto(base + (link.includes("#") ? link.slice(link.indexOf("#")) : "#" + link));
  // A link may begin in the match: its pictures and sounds must be there from the start.
  const started = await waitFrames(page, 90);
  check(`share ${name}: the page starts watching, every file there`,
        started && !log.some((l) => /not found/.test(l)),
        log.filter((l) => /error|kites:/i.test(l)).slice(0, 3).join(" | "));
  if (shots.watch) await page.screenshot({path: join(out, shots.watch)});
  await tap(page, WATCH_SPEED.x, WATCH_SPEED.y);  // x2
  await tap(page, WATCH_SPEED.x, WATCH_SPEED.y);  // x4
  const ended = await waitForLine(log, "watched to the end: ", 300000);
  const line = (log.find((l) => l.includes("watched to the end: ")) || "").replace(/^.*watched to the end: /, "");
  check(`share ${name}: watched to the same final hash as on the desktop`, ended && line === want,
        `browser "${line}", desktop "${want}"`);
  // A daily sky draws its day, opponent and name from the UTC date alone, on both.
  const dailyLine = (lines) => (lines.find((l) => /daily sky \d{4}-\d\d-\d\d against /.test(l)) || "")
                                   .replace(/^.*daily sky/, "daily sky");
  const desktopDaily = dailyLine(readFileSync(join(dir, `${name}-desktop.log`), "utf8").split("\n"));
  if (desktopDaily)
    check(`share ${name}: the same day and opponent as on the desktop`, dailyLine(log) === desktopDaily,
          `browser "${dailyLine(log)}", desktop "${desktopDaily}"`);
  await page.waitForTimeout(500);
  if (shots.end) await page.screenshot({path: join(out, shots.end)});
  if (shots.ghost) {
    await tap(page, WATCH_FLY.x, WATCH_FLY.y);
    const flying = await waitForLine(log, "flying against ", 30000);
    await waitFrames(page, 400);
    await page.screenshot({path: join(out, shots.ghost)});
    check(`share ${name}: fly against it starts the ghost match`, flying, "");
  }
  await context.close();
}

// BACK on the watch bar leaves the link for the player's own game: the page loads again
// without it, on the saved store, never on the store in memory the watched match used.
const WATCH_BACK = {x: 809, y: 656};
async function leaveSharedMatch(name) {
  const link = readFileSync(join(opt["share-links"], `${name}-link.txt`), "utf8").trim();
  const context = await browser.newContext(PHONE3);
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  await page.addInitScript(() => { window.Module = {kitesFiles: {}}; });
  await page.goto(base + (link.includes("#") ? link.slice(link.indexOf("#")) : "#" + link));
  await waitFrames(page, 60);
  await tap(page, WATCH_BACK.x, WATCH_BACK.y);
  const left = await waitForLine(log, "the shared match is over: opening your own game", 30000);
  await page.waitForURL((u) => !u.hash, {timeout: 30000}).catch(() => {});
  const own = await waitFrames(page, 60);
  check(`share ${name}: BACK opens the player's own game`, left && !new URL(page.url()).hash && own,
        `page now ${new URL(page.url()).pathname}${new URL(page.url()).hash}`);
  await context.close();
}

async function checkShare() {
  if (!opt["share-links"]) return console.log("skip share: no --share-links");
  await watchSharedMatch("timed", {watch: "share-watch.png", ghost: "share-ghost.png"});
  await watchSharedMatch("daily", {end: "share-daily-result.png"});
  await leaveSharedMatch("daily");
}

// The match's files come in a second package: the menu runs before it arrives, and a
// match asked for meanwhile waits behind the page's loading screen, then starts once the
// files are in. The package is held back here until the match has been asked for.
async function checkLaterFiles() {
  // Without the service worker, whose own requests the route would not see.
  const context = await browser.newContext({...PHONE, serviceWorkers: "block"});
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  let release, asked = false;
  const held = new Promise((r) => { release = r; });
  await context.route(/kites-later\.data/, async (route) => {
    asked = true;
    await held;
    await route.continue();
  });
  const end = 240;
  const script = "0 type PlayerInputText Kiran\n1 click StartGame\n90 click GamePlayPress\n" +
                 `92 click SelectLevel(0)\n${end} dump later.json\n`;
  await page.addInitScript((f) => { window.Module = {kitesFiles: f}; }, {"/replay/later.txt": script});
  await page.goto(base + "?args=" + encodeURIComponent(`--seed 7 --frames ${end + 1} --script /replay/later.txt`));
  const menu = await waitFor(page, "the menu", "(Module.kitesFrames || 0) >= 30");
  await page.screenshot({path: join(out, "phone-menu-before-match-files.png")});
  const loading = 'getComputedStyle(document.getElementById("loading")).display !== "none"';
  const waiting = await waitFor(page, "the match's loading screen", loading, 20000);
  const stoppedAt = await frames(page);
  await page.waitForTimeout(500);
  const stillAt = await frames(page);
  const status = await page.evaluate(() => document.getElementById("status").textContent);
  await page.screenshot({path: join(out, "phone-match-loading.png")});
  const missing = log.filter((l) => /not found/.test(l));
  check("later files: the menu runs before the match's files are in", menu && asked && !missing.length,
        `${stoppedAt} frames run, the package ${asked ? "asked for and held back" : "never asked for"}` +
        (missing.length ? "; " + missing[0] : ""));
  check("later files: a match asked for meanwhile waits behind the loading screen",
        waiting && stillAt === stoppedAt && /Loading the match/.test(status),
        `frames ${stoppedAt} then ${stillAt}; "${status}"`);
  release();
  const ended = await waitFor(page, "the run's end", "Module.kitesExitStatus !== undefined");
  const d = ended ? JSON.parse(await readText(page, "/replay/later.json")) : null;
  const hidden = !(await page.evaluate(loading));
  check("later files: once they are in, the match starts", d && d.scene.name === "GamePlay" && hidden &&
        log.some((l) => /match's files are in/.test(l)),
        d ? `scene ${d.scene.name}, loading screen ${hidden ? "gone" : "still up"}` : "no dump");
  await context.close();
}

const only = opt.only;
try {
  if (!only || only === "replay") await checkReplayAndPicture();
  if (!only || only === "login") await checkLoginSurvivesReload();
  if (!only || only === "touch") await checkTouch();
  if (!only || only === "closed-tab") await checkClosedTab();
  if (!only || only === "portrait") await checkPortrait();
  if (!only || only === "back") await checkBack();
  if (!only || only === "resolution") await checkResolution();
  if (!only || only === "offline") await checkOffline();
  if (!only || only === "share") await checkShare();
  if (!only || only === "later-files") await checkLaterFiles();
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.log(`web checks: ${failures.length} failed: ${failures.join(", ")}`);
  process.exit(1);
}
console.log("web checks: all passed");
