// How long a backplot page takes to open in headless chromium: from the
// navigation to the first picture drawn. Run from tests/page (puppeteer-core):
//   node ../../bench/page_open_time.mjs PAGE.html
import path from "node:path";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";

const require = createRequire(path.join(process.cwd(), "package.json"));
const puppeteer = require("puppeteer-core");
const page_file = path.resolve(process.argv[2]);
const browser = await puppeteer.launch({
  executablePath: process.env.NC2CL_CHROMIUM || "/usr/bin/chromium",
  args: [
    "--headless",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--user-data-dir=" + path.join(path.dirname(page_file), "page-profile"),
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
  ],
});
try {
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.error("page error: " + e));
  await page.setViewport({ width: 1400, height: 900 });
  const begun = Date.now();
  await page.goto(pathToFileURL(page_file).href, { waitUntil: "load", timeout: 60000 });
  await page.waitForFunction(() => window.backplot !== undefined, { timeout: 60000 });
  const opened = Date.now() - begun;
  // A redraw of the whole view, and of a view zoomed in twice, which draws the finest level.
  const frames = await page.evaluate(() => {
    const b = window.backplot;
    let t = performance.now();
    b.fit();
    const fitted = performance.now() - t;
    b.state.scale *= 2;
    t = performance.now();
    // The page redraws on a resize.
    window.dispatchEvent(new Event("resize"));
    const zoomed = performance.now() - t;
    return [fitted, zoomed, b.state.level, b.levels.length];
  });
  console.log(
    page_file + ": opened and drawn in " + (opened / 1000).toFixed(2) + " s; a fit redrawn in " +
      frames[0].toFixed(0) + " ms, zoomed twice in " + frames[1].toFixed(0) + " ms (level " + (frames[2] + 1) +
      " of " + frames[3] + ")",
  );
} finally {
  await browser.close();
}
