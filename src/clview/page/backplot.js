"use strict";
// The backplot page: the path of a cutter-location file from the data clview
// put into the page, drawn on a canvas, with the report beside it.
(function () {
  // The kinds of move, as clview writes them: 0 a straight move, then these.
  const ARC = 1;
  const REPORTED = 2;
  const LIFTED = 3; // the pen only moves there: the line adds nothing the level shows
  const BINS = 12;

  // ---- the data, as clview wrote it

  function base64Bytes(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // Variable-length numbers, 7 bits a byte, low bits first; past 2^31 in
  // plain arithmetic, which holds integers up to 2^53.
  function varintReader(bytes) {
    let at = 0;
    return {
      next() {
        let value = 0;
        let scale = 1;
        for (;;) {
          const b = bytes[at++];
          value += (b & 0x7f) * scale;
          if (b < 0x80) return value;
          scale *= 128;
        }
      },
      done() {
        return at >= bytes.length;
      },
    };
  }

  function unzigzag(v) {
    return v % 2 === 1 ? -(v + 1) / 2 : v / 2;
  }

  // A level's points: millimetres, the line in the file, the kind of move
  // and the line of the block in the part program.
  function decodeLevel(level, start, blocks) {
    const n = level.count;
    const out = {
      tolerance: level.tolerance,
      count: n,
      x: new Float64Array(n),
      y: new Float64Array(n),
      z: new Float64Array(n),
      line: new Uint32Array(n),
      style: new Uint8Array(n),
      block: new Uint32Array(n),
    };
    const r = varintReader(base64Bytes(level.data));
    let x = start[0];
    let y = start[1];
    let z = start[2];
    let line = 0;
    let block = 0;
    for (let i = 0; i < n; ++i) {
      x += unzigzag(r.next());
      y += unzigzag(r.next());
      z += unzigzag(r.next());
      const l = r.next();
      line += Math.floor(l / 4);
      if (blocks) block += unzigzag(r.next());
      out.x[i] = x / 100;
      out.y[i] = y / 100;
      out.z[i] = z / 100;
      out.line[i] = line;
      out.style[i] = l % 4;
      out.block[i] = block;
    }
    if (!r.done()) throw new Error("level data longer than its points");
    return out;
  }

  // The coarsest level whose points stand within a pixel of the path at
  // `scale` pixels per millimetre; the finest when none does.
  function chooseLevel(levels, scale) {
    for (let i = levels.length - 1; i >= 0; --i) {
      if (levels[i].tolerance * scale <= 1) return i;
    }
    return 0;
  }

  function hundredthsText(h) {
    const a = Math.abs(h);
    const cents = String(a % 100).padStart(2, "0");
    return (h < 0 ? "-" : "") + Math.floor(a / 100) + "." + cents;
  }

  function pointText(level, i) {
    const h = (v) => hundredthsText(Math.round(v * 100));
    return "GOTO/" + h(level.x[i]) + "," + h(level.y[i]) + "," + h(level.z[i]);
  }

  // 1, 2 or 5 times a power of ten, the nearest at or above `raw`.
  function niceStep(raw) {
    const power = Math.pow(10, Math.floor(Math.log10(raw)));
    for (const m of [1, 2, 5, 10]) if (m * power >= raw) return m * power;
    return 10 * power;
  }

  // The depth's colour, from deep blue to light yellow.
  const ramp = [
    [49, 54, 149],
    [69, 117, 180],
    [116, 173, 209],
    [102, 189, 99],
    [230, 180, 30],
    [215, 120, 20],
  ];
  function rampColour(t) {
    const f = Math.min(Math.max(t, 0), 1) * (ramp.length - 1);
    const i = Math.min(Math.floor(f), ramp.length - 2);
    const u = f - i;
    const c = ramp[i].map((v, k) => Math.round(v + (ramp[i + 1][k] - v) * u));
    return "rgb(" + c.join(",") + ")";
  }

  const logic = { base64Bytes, varintReader, unzigzag, decodeLevel, chooseLevel, hundredthsText, niceStep };
  if (typeof document === "undefined") {
    globalThis.backplotLogic = logic;
    return;
  }

  // ---- the page

  const data = JSON.parse(document.getElementById("page-data").textContent);
  const start = data.start;
  const levels = data.levels.map((level) => decodeLevel(level, start, data.blocks));
  const finest = levels[0];
  const ext = data.extent.map((v) => v / 100);
  const zLow = ext[4];
  const zHigh = ext[5];
  const canvas = document.getElementById("canvas");
  const ctx = canvas.getContext("2d");
  const hover = document.getElementById("hover");
  const state = { view: "xy", scale: 1, cx: 0, cy: 0, width: 1, height: 1, level: 0, selected: null, hovered: -1 };

  document.getElementById("title").textContent = data.file + ": the path";

  function zBin(z) {
    if (!(zHigh > zLow)) return 0;
    return Math.min(BINS - 1, Math.max(0, Math.floor(((z - zLow) / (zHigh - zLow)) * BINS)));
  }
  const binColours = [];
  for (let b = 0; b < BINS; ++b) binColours.push(rampColour((b + 0.5) / BINS));

  function vertical(level, i) {
    return state.view === "xy" ? level.y[i] : level.z[i];
  }
  function toScreen(x, v) {
    return [state.width / 2 + (x - state.cx) * state.scale, state.height / 2 - (v - state.cy) * state.scale];
  }
  function toPlane(sx, sy) {
    return [state.cx + (sx - state.width / 2) / state.scale, state.cy - (sy - state.height / 2) / state.scale];
  }

  function viewBox(x0, x1, v0, v1) {
    const w = Math.max(x1 - x0, 1e-3);
    const h = Math.max(v1 - v0, 1e-3);
    state.scale = Math.min(state.width / w, state.height / h) * 0.9;
    state.cx = (x0 + x1) / 2;
    state.cy = (v0 + v1) / 2;
  }

  function fit() {
    const v0 = state.view === "xy" ? ext[2] : ext[4];
    const v1 = state.view === "xy" ? ext[3] : ext[5];
    viewBox(ext[0], ext[1], v0, v1);
    if (!(ext[1] - ext[0] > 0.5 || v1 - v0 > 0.5)) state.scale = Math.min(state.width, state.height) / 12;
    draw();
  }

  function resize() {
    const dpr = window.devicePixelRatio || 1;
    state.width = canvas.clientWidth || 1;
    state.height = canvas.clientHeight || 1;
    canvas.width = Math.round(state.width * dpr);
    canvas.height = Math.round(state.height * dpr);
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  }

  function drawGrid() {
    const step = niceStep(80 / state.scale);
    const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
    const [x0, v1] = toPlane(0, 0);
    const [x1, v0] = toPlane(state.width, state.height);
    const minor = step / (String(step).match(/^2/) ? 4 : 5);
    ctx.lineWidth = 1;
    const lines = (s, colour) => {
      ctx.strokeStyle = colour;
      ctx.beginPath();
      for (let k = Math.ceil(x0 / s); k * s <= x1; ++k) {
        const [sx] = toScreen(k * s, 0);
        ctx.moveTo(Math.round(sx) + 0.5, 0);
        ctx.lineTo(Math.round(sx) + 0.5, state.height);
      }
      for (let k = Math.ceil(v0 / s); k * s <= v1; ++k) {
        const sy = toScreen(0, k * s)[1];
        ctx.moveTo(0, Math.round(sy) + 0.5);
        ctx.lineTo(state.width, Math.round(sy) + 0.5);
      }
      ctx.stroke();
    };
    if (minor * state.scale >= 8) lines(minor, "#eef1f4");
    lines(step, "#d5dae0");
    ctx.strokeStyle = "#8d96a0";
    ctx.beginPath();
    const [ax, ay] = toScreen(0, 0);
    ctx.moveTo(ax, 0);
    ctx.lineTo(ax, state.height);
    ctx.moveTo(0, ay);
    ctx.lineTo(state.width, ay);
    ctx.stroke();
    ctx.fillStyle = "#3b424a";
    ctx.font = "11px DejaVu Sans, Verdana, sans-serif";
    ctx.textAlign = "center";
    for (let k = Math.ceil(x0 / step); k * step <= x1; ++k) {
      const [sx] = toScreen(k * step, 0);
      ctx.fillText((k * step).toFixed(decimals), sx, state.height - 6);
    }
    ctx.textAlign = "left";
    for (let k = Math.ceil(v0 / step); k * step <= v1; ++k) {
      const sy = toScreen(0, k * step)[1];
      ctx.fillText((k * step).toFixed(decimals), 4, sy - 3);
    }
    ctx.fillText((state.view === "xy" ? "X, Y" : "X, Z") + " in mm, grid " + step.toFixed(decimals) + " mm", 4, 14);
  }

  function drawCircles() {
    if (state.view !== "xy") return;
    ctx.lineWidth = 0.9;
    ctx.setLineDash([5, 4]);
    for (const [x, y, r, reported] of data.circles) {
      const radius = (r / 100) * state.scale;
      if (radius < 0.5 || radius > 40 * Math.max(state.width, state.height)) continue;
      const [sx, sy] = toScreen(x / 100, y / 100);
      ctx.strokeStyle = reported ? "rgba(214,39,40,0.5)" : "rgba(106,90,168,0.35)";
      ctx.beginPath();
      ctx.arc(sx, sy, radius, 0, 2 * Math.PI);
      ctx.stroke();
    }
    ctx.setLineDash([]);
  }

  // One path for each depth and kind of move: the straight moves thin,
  // the arc chains wider, the reported blocks in red over all.
  function drawPath() {
    const level = levels[state.level];
    const paths = [];
    for (let k = 0; k < BINS * 3; ++k) paths.push(null);
    let [px, py] = toScreen(start[0] / 100, (state.view === "xy" ? start[1] : start[2]) / 100);
    const w = state.width;
    const h = state.height;
    for (let i = 0; i < level.count; ++i) {
      const [sx, sy] = toScreen(level.x[i], vertical(level, i));
      const style = level.style[i];
      const outside = (px < 0 && sx < 0) || (px > w && sx > w) || (py < 0 && sy < 0) || (py > h && sy > h);
      if (!outside && style !== LIFTED) {
        const key = style === REPORTED ? BINS * 2 : style * BINS + zBin(level.z[i]);
        let p = paths[key];
        if (p === null) p = paths[key] = { path: new Path2D(), x: NaN, y: NaN };
        if (p.x !== px || p.y !== py) p.path.moveTo(px, py);
        p.path.lineTo(sx, sy);
        p.x = sx;
        p.y = sy;
      }
      px = sx;
      py = sy;
    }
    ctx.lineJoin = "round";
    ctx.lineCap = "round";
    for (let k = 0; k < paths.length; ++k) {
      if (paths[k] === null) continue;
      const style = Math.floor(k / BINS);
      ctx.strokeStyle = style === REPORTED ? "#d62728" : binColours[k % BINS];
      ctx.lineWidth = style === REPORTED ? 2.6 : style === ARC ? 2 : 1.3;
      ctx.stroke(paths[k].path);
    }
  }

  function drawMarks() {
    const [sx, sy] = toScreen(start[0] / 100, (state.view === "xy" ? start[1] : start[2]) / 100);
    ctx.fillStyle = "#ffffff";
    ctx.strokeStyle = "#1b1f24";
    ctx.lineWidth = 1.8;
    ctx.beginPath();
    ctx.arc(sx, sy, 6.5, 0, 2 * Math.PI);
    ctx.fill();
    ctx.stroke();
    ctx.fillStyle = "#1b1f24";
    ctx.beginPath();
    ctx.arc(sx, sy, 2.2, 0, 2 * Math.PI);
    ctx.fill();
    ctx.font = "bold 11px DejaVu Sans, Verdana, sans-serif";
    ctx.fillText("start", sx + 10, sy - 9);
    const sel = state.selected;
    if (sel !== null) {
      ctx.strokeStyle = "rgba(224,33,138,0.8)";
      ctx.lineWidth = 6;
      ctx.beginPath();
      for (const [x0, v0, x1, v1] of sel.segments) {
        const a = toScreen(x0, v0);
        const b = toScreen(x1, v1);
        ctx.moveTo(a[0], a[1]);
        ctx.lineTo(b[0], b[1]);
      }
      ctx.stroke();
      const [mx, my] = toScreen(sel.x, sel.v);
      ctx.lineWidth = 2;
      ctx.beginPath();
      ctx.arc(mx, my, 10, 0, 2 * Math.PI);
      ctx.stroke();
    }
    if (state.hovered >= 0) {
      const level = levels[state.level];
      const [hx, hy] = toScreen(level.x[state.hovered], vertical(level, state.hovered));
      ctx.strokeStyle = "#1b1f24";
      ctx.lineWidth = 1.5;
      ctx.beginPath();
      ctx.arc(hx, hy, 5, 0, 2 * Math.PI);
      ctx.stroke();
    }
  }

  function showLevel() {
    const note = document.getElementById("level");
    const level = levels[state.level];
    const pixels = level.tolerance * state.scale;
    if (level.tolerance === 0) {
      note.textContent = "every move drawn (" + data.moves + ")";
      note.className = "";
      return;
    }
    note.textContent =
      "level " + (state.level + 1) + " of " + levels.length + ": " + level.count + " of " + data.moves +
      " moves drawn; points within " + level.tolerance.toFixed(3) + " mm of the line left out (" +
      (pixels <= 1 ? "within a pixel here" : pixels.toFixed(1) + " pixels here: zoomed past the finest level") + ")";
    note.className = "thinned";
  }

  function draw() {
    state.level = chooseLevel(levels, state.scale);
    ctx.clearRect(0, 0, state.width, state.height);
    drawGrid();
    drawCircles();
    drawPath();
    drawMarks();
    showLevel();
  }

  let pending = false;
  function redraw() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      draw();
    });
  }

  // ---- finding moves

  // The move under the pointer: the nearest line within 8 pixels.
  function moveAt(sx, sy) {
    const level = levels[state.level];
    let best = -1;
    let bestDistance = 64;
    let [px, py] = toScreen(start[0] / 100, (state.view === "xy" ? start[1] : start[2]) / 100);
    for (let i = 0; i < level.count; ++i) {
      const [qx, qy] = toScreen(level.x[i], vertical(level, i));
      const dx = qx - px;
      const dy = qy - py;
      const length = dx * dx + dy * dy;
      let t = length > 0 ? ((sx - px) * dx + (sy - py) * dy) / length : 1;
      t = Math.min(Math.max(t, 0), 1);
      const ex = px + t * dx - sx;
      const ey = py + t * dy - sy;
      const d = ex * ex + ey * ey;
      if (d <= bestDistance && level.style[i] !== LIFTED) {
        bestDistance = d;
        best = i;
      }
      px = qx;
      py = qy;
    }
    return best;
  }

  // The moves of block `line` of the part program, from the finest level,
  // each from the point before it; a block that moved nowhere the page
  // keeps stands where the check saw it.
  function blockMoves(line) {
    const segments = [];
    let px = start[0] / 100;
    let pv = (state.view === "xy" ? start[1] : start[2]) / 100;
    let first = -1;
    for (let i = 0; i < finest.count; ++i) {
      const x = finest.x[i];
      const v = vertical(finest, i);
      if (finest.block[i] === line) {
        segments.push([px, pv, x, v]);
        if (first < 0) first = i;
      } else if (first < 0 && finest.block[i] > line) {
        first = i;
      }
      px = x;
      pv = v;
    }
    if (segments.length === 0) {
      const note = data.notes.find((n) => n[0] === line);
      if (note && state.view === "xy") {
        segments.push([note[1] / 100, note[2] / 100, note[3] / 100, note[4] / 100]);
      } else if (first >= 0) {
        const x = finest.x[first];
        const v = vertical(finest, first);
        segments.push([x, v, x, v]);
      }
    }
    return segments;
  }

  function focusBlock(line) {
    const segments = blockMoves(line);
    if (segments.length === 0) return;
    let x0 = Infinity;
    let x1 = -Infinity;
    let v0 = Infinity;
    let v1 = -Infinity;
    for (const s of segments) {
      x0 = Math.min(x0, s[0], s[2]);
      x1 = Math.max(x1, s[0], s[2]);
      v0 = Math.min(v0, s[1], s[3]);
      v1 = Math.max(v1, s[1], s[3]);
    }
    const last = segments[segments.length - 1];
    // The block fills about a third of the view, and no less than 2 mm of it.
    const grow = Math.max((x1 - x0) * 1.5, (v1 - v0) * 1.5, 1);
    viewBox(x0 - grow, x1 + grow, v0 - grow, v1 + grow);
    state.selected = { line, segments, x: last[2], v: last[3] };
    markProgramLine(line, true);
    draw();
  }

  // ---- the report, its links and the part program

  function escapeRegExp(text) {
    return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  }
  function escapeHtml(text) {
    return text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);
  }

  const report = document.getElementById("report");
  if (data.program !== "") {
    const place = new RegExp(escapeRegExp(escapeHtml(data.program)) + ":(\\d+)", "g");
    report.innerHTML = escapeHtml(data.report).replace(
      place,
      (whole, line) => '<a href="#" class="finding" data-line="' + line + '">' + whole + "</a>",
    );
    report.addEventListener("click", (event) => {
      const link = event.target.closest("a.finding");
      if (link === null) return;
      event.preventDefault();
      focusBlock(Number(link.dataset.line));
    });
  } else {
    report.textContent = data.report;
  }

  // The program's bytes past ASCII are read as code page 866, the shop's.
  const cp866 =
    "\u0410\u0411\u0412\u0413\u0414\u0415\u0416\u0417\u0418\u0419\u041a\u041b\u041c\u041d\u041e\u041f\u0420\u0421\u0422\u0423\u0424\u0425\u0426\u0427\u0428\u0429\u042a\u042b\u042c\u042d\u042e\u042f\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0437\u0438\u0439\u043a\u043b\u043c\u043d\u043e\u043f\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510" +
    "\u2514\u2534\u252c\u251c\u2500\u253c\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518\u250c\u2588\u2584\u258c\u2590\u2580\u0440\u0441\u0442\u0443\u0444\u0445\u0446\u0447\u0448\u0449\u044a\u044b\u044c\u044d\u044e\u044f\u0401\u0451\u0404\u0454\u0407\u0457\u040e\u045e\u00b0\u2219\u00b7\u221a\u2116\u00a4\u25a0\u00a0";
  const fromCp866 = (text) =>
    text.replace(/[\u0080-\u00ff]/g, (c) => cp866[c.charCodeAt(0) - 0x80]);
  const programLines =
    data.programText === undefined ? null : fromCp866(data.programText).replace(/\r?\n$/, "").split(/\r?\n/);
  const reportedLines = new Set(data.notes.map((n) => n[0]));
  const program = document.getElementById("program");
  const programBox = document.getElementById("program-lines");
  const LINE_HEIGHT = 18;
  let currentLine = 0;

  function renderProgram() {
    if (programLines === null) return;
    const first = Math.max(0, Math.floor(program.scrollTop / LINE_HEIGHT) - 20);
    const last = Math.min(programLines.length, first + Math.ceil(program.clientHeight / LINE_HEIGHT) + 40);
    let html = "";
    for (let i = first; i < last; ++i) {
      const n = i + 1;
      const classes = (n === currentLine ? "current " : "") + (reportedLines.has(n) ? "reported" : "");
      html +=
        '<div data-line="' + n + '" class="' + classes + '" style="top:' + i * LINE_HEIGHT + 'px">' +
        '<span class="number">' + n + "</span>" + escapeHtml(programLines[i]) + "</div>";
    }
    programBox.innerHTML = html;
  }

  function markProgramLine(line, scroll) {
    if (programLines === null || line === currentLine) return;
    currentLine = line;
    const top = (line - 1) * LINE_HEIGHT;
    if (scroll && (top < program.scrollTop || top + LINE_HEIGHT > program.scrollTop + program.clientHeight)) {
      program.scrollTop = Math.max(0, top - program.clientHeight / 2);
    }
    renderProgram();
  }

  if (programLines !== null) {
    document.getElementById("program-panel").hidden = false;
    document.getElementById("program-name").textContent = data.program;
    if (!data.programWhole) {
      document.getElementById("program-note").textContent =
        "the first " + programLines.length + " lines: the rest is too long for the page";
    }
    programBox.style.height = programLines.length * LINE_HEIGHT + "px";
    program.addEventListener("scroll", renderProgram);
    programBox.addEventListener("click", (event) => {
      const row = event.target.closest("div[data-line]");
      if (row !== null) focusBlock(Number(row.dataset.line));
    });
  }

  // ---- the legend

  function legend() {
    const box = document.getElementById("legend");
    const stops = [];
    for (let k = 0; k <= 10; ++k) stops.push(rampColour(k / 10));
    const sample = (colour, width, dash, text) =>
      '<div><span class="sample" style="border-top:' + width + "px " + (dash ? "dashed " : "solid ") + colour +
      '"></span>' + text + "</div>";
    box.innerHTML =
      "<div>depth Z, mm</div>" +
      '<div class="bar" style="background:linear-gradient(to right,' + stops.join(",") + ')"></div>' +
      '<div class="ends"><span>' + zLow.toFixed(2) + "</span><span>" + zHigh.toFixed(2) + "</span></div>" +
      sample("#4575b4", 1, false, "straight move") +
      sample("#4575b4", 3, false, "arc chain") +
      sample("#6a5aa8", 1, true, data.tooManyCircles ? "circles of reported arcs (too many to draw all)" : "circle of an arc") +
      (data.program !== "" ? sample("#d62728", 3, false, "reported block") : "") +
      sample("rgba(224,33,138,0.8)", 4, false, "block chosen");
  }

  // ---- the pointer and the keys

  let drag = null;
  canvas.addEventListener("wheel", (event) => {
    event.preventDefault();
    const rect = canvas.getBoundingClientRect();
    const sx = event.clientX - rect.left;
    const sy = event.clientY - rect.top;
    const [x, v] = toPlane(sx, sy);
    state.scale *= Math.exp(-event.deltaY * 0.0015);
    state.scale = Math.min(Math.max(state.scale, 1e-9), 1e9);
    // The point under the pointer stays under it.
    state.cx = x - (sx - state.width / 2) / state.scale;
    state.cy = v + (sy - state.height / 2) / state.scale;
    redraw();
  });
  canvas.addEventListener("mousedown", (event) => {
    drag = { x: event.clientX, y: event.clientY, cx: state.cx, cy: state.cy };
    canvas.classList.add("dragging");
  });
  window.addEventListener("mouseup", () => {
    drag = null;
    canvas.classList.remove("dragging");
  });
  canvas.addEventListener("mousemove", (event) => {
    if (drag !== null) {
      state.cx = drag.cx - (event.clientX - drag.x) / state.scale;
      state.cy = drag.cy + (event.clientY - drag.y) / state.scale;
      hover.hidden = true;
      redraw();
      return;
    }
    const rect = canvas.getBoundingClientRect();
    const sx = event.clientX - rect.left;
    const sy = event.clientY - rect.top;
    const i = moveAt(sx, sy);
    state.hovered = i;
    if (i < 0) {
      hover.hidden = true;
    } else {
      const level = levels[state.level];
      let text = data.file + ":" + level.line[i] + "  " + pointText(level, i);
      if (data.blocks && level.block[i] > 0) {
        const block = level.block[i];
        const blockText = programLines !== null && block <= programLines.length ? programLines[block - 1] : "";
        text += "\n" + data.program + ":" + block + "  " + blockText;
        markProgramLine(block, true);
      }
      hover.textContent = text;
      hover.hidden = false;
      hover.style.left = Math.min(sx + 14, state.width - 300) + "px";
      hover.style.top = sy + 14 + "px";
    }
    redraw();
  });
  canvas.addEventListener("mouseleave", () => {
    hover.hidden = true;
    state.hovered = -1;
    redraw();
  });
  function setView(view) {
    state.view = view;
    document.getElementById("view-xy").classList.toggle("on", view === "xy");
    document.getElementById("view-xz").classList.toggle("on", view === "xz");
    if (state.selected !== null) state.selected = null;
    fit();
  }
  document.getElementById("view-xy").addEventListener("click", () => setView("xy"));
  document.getElementById("view-xz").addEventListener("click", () => setView("xz"));
  document.getElementById("fit").addEventListener("click", fit);
  window.addEventListener("keydown", (event) => {
    if (event.key === "f" || event.key === "F") fit();
  });
  window.addEventListener("resize", () => {
    resize();
    draw();
  });

  legend();
  resize();
  fit();
  renderProgram();
  window.backplot = Object.assign({ state, levels, toScreen, focusBlock, fit, data }, logic);
})();
