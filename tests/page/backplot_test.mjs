// The backplot page of clview --html, opened in a real browser: Debian's
// chromium driven through its DevTools protocol by puppeteer-core. The
// page's own decoding and levels are checked against the files it was
// made from. Exit status 77: skipped, with the reason on stderr.
//
// node backplot_test.mjs CLVIEW NC2CL GENERATOR EXAMPLES SCRATCH [SCREENSHOT]
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL, fileURLToPath } from "node:url";
import vm from "node:vm";

const [clview, nc2cl, generator, examples, scratchRoot, screenshotTo] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));

function skip(reason) {
  console.error("skipped: " + reason);
  process.exit(77);
}

let failures = 0;
function check(ok, what) {
  if (!ok) {
    ++failures;
    console.error("FAILED: " + what);
  }
}

// ---- the page's own logic, in Node

const script = fs.readFileSync(path.join(here, "../../src/clview/page/backplot.js"), "utf8");
const context = { atob, globalThis: null };
context.globalThis = context;
vm.runInNewContext(script, context);
const logic = context.backplotLogic;
{
  // 0, -1, 1, -300 as zig-zag varints: 0, 1, 2, 599 = 0xd7 0x04.
  const bytes = Buffer.from([0, 1, 2, 0xd7, 0x04, 0x80, 0x80, 0x80, 0x80, 0x10]);
  const r = logic.varintReader(new Uint8Array(bytes));
  const got = [r.next(), r.next(), r.next(), r.next(), r.next()].map((v, i) => (i < 4 ? logic.unzigzag(v) : v));
  check(JSON.stringify(got) === JSON.stringify([0, -1, 1, -300, 2 ** 32]), "varints decode: " + got);
  check(r.done(), "varints end with their bytes");
  check(logic.base64Bytes("AAEC1wQ=").join() === "0,1,2,215,4", "base64 decodes");
  check(logic.hundredthsText(-3) === "-0.03" && logic.hundredthsText(123456) === "1234.56", "hundredths as text");
  const levels = [{ tolerance: 0.01 }, { tolerance: 0.04 }, { tolerance: 0.16 }];
  check(logic.chooseLevel(levels, 100) === 0, "a zoom of 100 px/mm takes the finest level");
  check(logic.chooseLevel(levels, 25) === 1, "25 px/mm takes the level of 0.04 mm");
  check(logic.chooseLevel(levels, 1) === 2, "1 px/mm takes the coarsest");
  check(logic.chooseLevel(levels, 1000) === 0, "past the finest level the finest");
  // Two points from (1.00, 2.00, 3.00): (+0.05, -0.02, 0) on line 5, arc; (0, 0, -1.00) on line 7, block 4.
  const data = Buffer.from([10, 3, 0, 5 * 4 + 1, 6, 0, 0, 199, 1, 2 * 4 + 2, 2]).toString("base64");
  const level = logic.decodeLevel({ tolerance: 0, count: 2, data }, [100, 200, 300], true);
  check(
    level.x[0] === 1.05 && level.y[0] === 1.98 && level.z[1] === 2 && level.line[1] === 7 && level.style[0] === 1 &&
      level.style[1] === 2 && level.block[0] === 3 && level.block[1] === 4,
    "a level decodes: " + JSON.stringify([...level.x, ...level.y, ...level.z, ...level.line, ...level.block]),
  );
}

// ---- real pages in a real browser

let puppeteer;
try {
  puppeteer = (await import("puppeteer-core")).default;
} catch {
  skip("puppeteer-core is not installed (npm ci in tests/page)");
}
function findChromium() {
  if (process.env.NC2CL_CHROMIUM) return process.env.NC2CL_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}
const chromium = findChromium();
if (chromium === null) skip("no chromium on PATH (apt-get install chromium) and NC2CL_CHROMIUM not set");

fs.rmSync(scratchRoot, { recursive: true, force: true });
fs.mkdirSync(scratchRoot, { recursive: true });
const scratch = fs.realpathSync(scratchRoot);

function run(command, args, input) {
  const r = spawnSync(command, args, { cwd: scratch, input: input ?? "", maxBuffer: 1 << 28 });
  return { status: r.status, stdout: r.stdout.toString("latin1"), stderr: r.stderr.toString("latin1") };
}

// The cases: each example converted as its comment says, and a generated program.
for (const name of ["PART1.TXT", "POCKET.TXT", "BADARCS.TXT"]) {
  fs.copyFileSync(path.join(examples, name), path.join(scratch, name));
}
run(nc2cl, [], "PART1.TXT 2 T5 0 0 20\n");
run(nc2cl, [], "POCKET.TXT 1 T12 0 0 10\n");
run(nc2cl, [], "BADARCS.TXT 1 T7 0 0 2.5\n");
run(generator, ["mix", "20000", "7", "GEN.TXT"]);
fs.writeFileSync(path.join(scratch, "EMPTY.TXT"), "");
// A comment in code page 866: "Разметка".
fs.writeFileSync(
  path.join(scratch, "RU.TXT"),
  Buffer.concat([Buffer.from("G01 X100 Y200 ("), Buffer.from([0x90, 0xa0, 0xa7, 0xac, 0xa5, 0xe2, 0xaa, 0xa0]), Buffer.from(")\nX300\n")]),
);
run(nc2cl, [], "RU.TXT 2 T1 0 0 0\n");
run(nc2cl, [], "EMPTY.TXT 2 T1 5 5 5\n");
run(nc2cl, [], "GEN.TXT 1 T1 0 0 0\n");
const cases = [
  { file: "PART1_t.dat", program: null },
  { file: "POCKET_t.dat", program: "POCKET.TXT" },
  { file: "BADARCS_t.dat", program: "BADARCS.TXT" },
  { file: "GEN_t.dat", program: "GEN.TXT" },
  { file: "GEN_t.dat", program: null },
  { file: "EMPTY_t.dat", program: "EMPTY.TXT" },
  { file: "RU_t.dat", program: "RU.TXT", text: [1, "G01 X100 Y200 (\u0420\u0430\u0437\u043c\u0435\u0442\u043a\u0430)"] },
];

// The GOTOs of a file: [line, x, y, z] in hundredths.
function gotos(file) {
  const lines = fs.readFileSync(path.join(scratch, file), "latin1").split(/\r?\n/);
  const points = [];
  lines.forEach((text, i) => {
    const m = /^ {6}GOTO\/(.*)$/.exec(text);
    if (m) points.push([i + 1, ...m[1].split(",").map((v) => Math.round(Number(v) * 100))]);
  });
  return points;
}

// Every point of the file within `tolerance` mm (and the hundredths of the
// file) of the line between the kept points it lies between; where that line
// is lifted (style 3: the pen only moves), within the level's cell of a line
// the level draws.
function checkLevel(level, points, start, tolerance, what) {
  const cell = level.tolerance;
  const drawn = new Map();
  const key = (x, y) => Math.floor(x / cell) + "," + Math.floor(y / cell);
  {
    let ax = start[0] / 100;
    let ay = start[1] / 100;
    for (let k = 0; k < level.count; ++k) {
      const bx = level.x[k];
      const by = level.y[k];
      if (level.style[k] !== 3) {
        const steps = Math.ceil((Math.hypot(bx - ax, by - ay) / cell) * 2);
        for (let s = 0; s <= steps; ++s) {
          const t = steps === 0 ? 1 : s / steps;
          const x = ax + (bx - ax) * t;
          const y = ay + (by - ay) * t;
          const at = key(x, y);
          if (!drawn.has(at)) drawn.set(at, []);
          drawn.get(at).push([x, y]);
        }
      }
      ax = bx;
      ay = by;
    }
  }
  const nearDrawn = (px, py) => {
    let best = Infinity;
    const cx = Math.floor(px / cell);
    const cy = Math.floor(py / cell);
    for (let i = -2; i <= 2; ++i) {
      for (let j = -2; j <= 2; ++j) {
        for (const [x, y] of drawn.get(cx + i + "," + (cy + j)) ?? []) best = Math.min(best, Math.hypot(x - px, y - py));
      }
    }
    return best;
  };
  let k = 0;
  let ax = start[0] / 100;
  let ay = start[1] / 100;
  let worst = 0;
  let worstLifted = 0;
  for (const [line, x, y] of points) {
    while (k < level.count && level.line[k] < line) {
      ax = level.x[k];
      ay = level.y[k];
      ++k;
    }
    if (k >= level.count) {
      check(false, what + ": line " + line + " after the last kept point");
      return;
    }
    const px = x / 100;
    const py = y / 100;
    if (level.style[k] === 3) {
      worstLifted = Math.max(worstLifted, nearDrawn(px, py));
      continue;
    }
    const bx = level.x[k];
    const by = level.y[k];
    const dx = bx - ax;
    const dy = by - ay;
    const length = dx * dx + dy * dy;
    const t = length > 0 ? Math.min(Math.max(((px - ax) * dx + (py - ay) * dy) / length, 0), 1) : 0;
    worst = Math.max(worst, Math.hypot(ax + t * dx - px, ay + t * dy - py));
  }
  check(worst <= tolerance + 0.011, what + ": a point " + worst.toFixed(4) + " mm off, tolerance " + tolerance);
  // A sample every half cell: the drawn line within half a cell more.
  const liftedBound = tolerance + cell * (Math.SQRT2 + 0.5) + 0.011;
  check(worstLifted <= liftedBound, what + ": a point " + worstLifted.toFixed(4) + " mm off the lines drawn about it");
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: [
    "--headless",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--user-data-dir=" + path.join(scratch, "profile"),
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
  ],
});

async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0;
    let coloured = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      const r = pixels[i];
      const g = pixels[i + 1];
      const b = pixels[i + 2];
      hash = (hash * 31 + r * 7 + g * 3 + b + pixels[i + 3]) | 0;
      // Saturated pixels are the path's, not the grey grid's.
      if (pixels[i + 3] > 0 && Math.max(r, g, b) - Math.min(r, g, b) > 60) ++coloured;
    }
    return { hash, coloured };
  });
}

const frame = () => new Promise((resolve) => setTimeout(resolve, 120));

try {
  for (const c of cases) {
    const what = c.file + (c.program ? " with " + c.program : "");
    const html = c.file.replace(/\.dat$/, c.program ? "_checked.html" : ".html");
    const args = c.program ? ["--program", c.program] : [];
    const plain = run(clview, [...args, c.file]);
    const made = run(clview, [...args, "--html", html, c.file]);
    check(made.status === plain.status, what + ": status " + made.status + ", without --html " + plain.status);
    check(made.stdout === plain.stdout + "\nPage written to " + html + "\n", what + ": the console report as without --html");
    check(fs.existsSync(path.join(scratch, html)), what + ": the page is written");

    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 900 });
    const pageUrl = pathToFileURL(path.join(scratch, html)).href;
    const errors = [];
    const requests = [];
    page.on("console", (m) => {
      if (m.type() === "error") errors.push(m.text());
    });
    page.on("pageerror", (e) => errors.push(String(e)));
    page.on("request", (r) => {
      if (r.url() !== pageUrl) requests.push(r.url());
    });
    await page.goto(pageUrl, { waitUntil: "load" });
    await frame();
    check(errors.length === 0, what + ": console errors " + errors.join("; "));

    // The decoded path is the file's, every point of it or within its levels.
    const decoded = await page.evaluate(() => {
      const b = window.backplot;
      return b.levels.map((l) => ({
        tolerance: l.tolerance,
        count: l.count,
        x: Array.from(l.x),
        y: Array.from(l.y),
        style: Array.from(l.style),
        z: Array.from(l.z),
        line: Array.from(l.line),
      }));
    });
    const start = await page.evaluate(() => window.backplot.data.start);
    const points = gotos(c.file);
    if (decoded[0].tolerance === 0) {
      const same =
        decoded[0].count === points.length &&
        points.every(
          ([line, x, y, z], i) =>
            decoded[0].line[i] === line &&
            Math.round(decoded[0].x[i] * 100) === x &&
            Math.round(decoded[0].y[i] * 100) === y &&
            Math.round(decoded[0].z[i] * 100) === z,
        );
      check(same, what + ": the page holds every GOTO of the file with its line");
    } else {
      check(decoded.length > 1, what + ": a thinned path has coarser levels");
      let bound = 0;
      decoded.forEach((level, i) => {
        // Each level is thinned from the one below: the tolerances add up.
        bound += level.tolerance;
        checkLevel(level, points, start, bound, what + ": level " + (i + 1));
        if (i > 0) check(level.count < decoded[i - 1].count, what + ": level " + (i + 1) + " is coarser");
      });
      const note = await page.$eval("#level", (e) => e.textContent);
      check(/left out/.test(note), what + ": the page says the level is thinned: " + note);
    }

    // The path is drawn; a wheel zooms, a drag pans: the picture changes.
    const box = await (await page.$("#canvas")).boundingBox();
    const first = await canvasPixels(page);
    const moving = points.length > 0;
    check(!moving || first.coloured > 200, what + ": the path is drawn (" + first.coloured + " coloured pixels)");
    const scale0 = await page.evaluate(() => window.backplot.state.scale);
    // The point under the pointer, off the middle, stays under it.
    const underPointer = () =>
      page.evaluate(() => {
        const s = window.backplot.state;
        return [s.cx + (200 - s.width / 2) / s.scale, s.cy - (150 - s.height / 2) / s.scale];
      });
    await page.mouse.move(box.x + 200, box.y + 150);
    const before = await underPointer();
    await page.mouse.wheel({ deltaY: -400 });
    await frame();
    const zoomed = await canvasPixels(page);
    const scale1 = await page.evaluate(() => window.backplot.state.scale);
    const after = await underPointer();
    check(scale1 > scale0 * 1.5 && zoomed.hash !== first.hash, what + ": the wheel zooms in");
    check(
      Math.hypot(after[0] - before[0], after[1] - before[1]) * scale1 < 0.5,
      what + ": about the pointer: " + before + " then " + after,
    );
    const centre0 = await page.evaluate(() => [window.backplot.state.cx, window.backplot.state.cy]);
    await page.mouse.move(box.x + 300, box.y + 300);
    await page.mouse.down();
    await page.mouse.move(box.x + 420, box.y + 360, { steps: 4 });
    await page.mouse.up();
    await frame();
    const panned = await canvasPixels(page);
    const centre1 = await page.evaluate(() => [window.backplot.state.cx, window.backplot.state.cy]);
    check(panned.hash !== zoomed.hash && centre1[0] < centre0[0] && centre1[1] > centre0[1], what + ": a drag pans");
    await page.keyboard.press("f");
    await frame();
    const fitted = await page.evaluate(() => window.backplot.state.scale);
    check(Math.abs(fitted - scale0) < 1e-9 * scale0, what + ": F fits the whole path again");
    await page.mouse.wheel({ deltaY: -400 });
    await page.click("#fit");
    await frame();
    const refitted = await page.evaluate(() => window.backplot.state.scale);
    check(Math.abs(refitted - scale0) < 1e-9 * scale0, what + ": and so does the Fit button");

    // A hover over a move shows its statement and line.
    const target = await page.evaluate(() => {
      const b = window.backplot;
      const l = b.levels[b.state.level];
      const i = Math.floor(l.count / 2);
      if (l.count === 0) return { x: 10, y: 10, line: 0 };
      const [x, y] = b.toScreen(l.x[i], l.y[i]);
      return { x, y, line: l.line[i] };
    });
    await page.mouse.move(box.x + target.x, box.y + target.y);
    await frame();
    const shown = await page.$eval("#hover", (e) => (e.hidden ? "" : e.textContent));
    if (moving) check(new RegExp(c.file.replace(".", "\\.") + ":\\d+  GOTO/").test(shown), what + ": a hover shows the statement: " + shown);
    if (c.program && moving) check(shown.includes("\n" + c.program + ":"), what + ": and its block: " + shown);
    const markedOnHover = await page.$eval("#program-lines div.current", (e) => e.dataset.line).catch(() => null);

    // Every finding of the console report is a link on the page, and a
    // click on one brings its move into view.
    if (c.program) {
      const places = new Set();
      for (const m of plain.stdout.matchAll(new RegExp("^" + c.program.replace(".", "\\.") + ":(\\d+)", "gm"))) {
        places.add(m[1]);
      }
      const links = await page.$$eval("a.finding", (a) => a.map((e) => e.dataset.line));
      for (const line of places) check(links.includes(line), what + ": the finding of line " + line + " is on the page");
      if (c.file === "BADARCS_t.dat") check(places.size >= 4, what + ": the findings are read from the report");
      for (const line of [...places].slice(0, 8)) {
        await page.click('a.finding[data-line="' + line + '"]');
        await frame();
        const seen = await page.evaluate(() => {
          const b = window.backplot;
          const s = b.state.selected;
          if (s === null) return null;
          const [x, y] = b.toScreen(s.x, s.v);
          return { x, y, width: b.state.width, height: b.state.height, line: s.line };
        });
        check(
          seen !== null && seen.line === Number(line) && seen.x >= 0 && seen.y >= 0 && seen.x <= seen.width &&
            seen.y <= seen.height,
          what + ": a click on the finding of line " + line + " brings its move into view",
        );
      }
      if (c.text) {
        const [n, text] = c.text;
        const shownText = await page.$eval('#program-lines div[data-line="' + n + '"]', (e) => e.textContent);
        check(shownText === n + text, what + ": line " + n + " of the program reads " + shownText);
      }
      // The block under the pointer is marked in the program's panel.
      const hovered = /\n[^:]+:(\d+) /.exec(shown);
      if (hovered) {
        check(
          markedOnHover === hovered[1],
          what + ": the hovered block " + hovered[1] + " is marked in the panel: " + markedOnHover,
        );
      }
      // A click on a line of the program shows its move.
      const line = !moving ? 0 : await page.evaluate(() => {
        const b = window.backplot;
        const l = b.levels[0];
        return l.count > 0 ? l.block[l.count - 1] : 0;
      });
      const row = await page.$('#program-lines div[data-line="' + line + '"]');
      if (moving && row === null) {
        await page.evaluate((n) => {
          document.getElementById("program").scrollTop = (n - 1) * 18;
        }, line);
        await frame();
      }
      if (moving) await page.click('#program-lines div[data-line="' + line + '"]');
      await frame();
      const shownLine = await page.evaluate(() => {
        const b = window.backplot;
        const s = b.state.selected;
        if (s === null) return null;
        const [x, y] = b.toScreen(s.x, s.v);
        return x >= 0 && y >= 0 && x <= b.state.width && y <= b.state.height ? s.line : -1;
      });
      if (moving) check(shownLine === line, what + ": a click on line " + line + " of the program shows its move: " + shownLine);
    }
    // The side view.
    await page.click("#view-xz");
    await frame();
    const side = await canvasPixels(page);
    check(side.hash !== panned.hash && (!moving || side.coloured > 50), what + ": the side view is drawn");
    await page.click("#view-xy");
    await frame();

    if (screenshotTo && c.file === "POCKET_t.dat") await page.screenshot({ path: screenshotTo });
    check(errors.length === 0, what + ": console errors " + errors.join("; "));
    check(requests.length === 0, what + ": requests left the page: " + requests.join(" "));
    await page.close();
    console.log("checked " + what);
  }
} finally {
  await browser.close();
}

if (failures > 0) {
  console.error(failures + " checks failed");
  process.exit(1);
}
console.log("all page checks passed");
