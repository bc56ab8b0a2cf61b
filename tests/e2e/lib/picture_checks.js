// Checks of the rendered timing diagrams in a page: every <svg> with a
// data-px-per-ns. Returns a list of the faults found, empty when none.
(() => {
  const faults = [];
  const HALF_PIXEL = 0.5;
  const box = (e) => {
    const b = e.getBBox();
    return {left: b.x, right: b.x + b.width, top: b.y, bottom: b.y + b.height};
  };
  const meets = (a, b) =>
      a.left < b.right - 0.01 && b.left < a.right - 0.01 && a.top < b.bottom - 0.01 &&
      b.top < a.bottom - 0.01;
  const svgs = [...document.querySelectorAll('svg[data-px-per-ns]')];
  if (svgs.length === 0) faults.push('no diagram in the page');
  // Nothing runs and nothing comes from outside.
  for (const e of document.querySelectorAll('script, link, img, iframe, object, embed, image, use'))
    faults.push(`a ${e.tagName} element`);
  for (const e of document.querySelectorAll('[src], [href]'))
    faults.push(`an outside reference in a ${e.tagName}`);
  // Each id once in the page.
  const ids = new Set();
  for (const e of document.querySelectorAll('[id]')) {
    if (ids.has(e.id)) faults.push(`the id "${e.id}" twice`);
    ids.add(e.id);
  }
  // The plots: no label over another, all within the view box.
  [...document.querySelectorAll('svg.plot')].forEach((svg, n) => {
    const view = svg.viewBox.baseVal;
    const texts = [...svg.querySelectorAll('text')].map((t) => ({t, box: box(t)}));
    for (let i = 0; i < texts.length; i++)
      for (let j = i + 1; j < texts.length; j++)
        if (meets(texts[i].box, texts[j].box))
          faults.push(`plot ${n + 1}: "${texts[i].t.textContent}" overlaps "${texts[j].t.textContent}"`);
    for (const e of svg.querySelectorAll('line, polyline, rect, circle, text')) {
      const b = box(e);
      if (b.left < -1e-6 || b.top < -1e-6 || b.right > view.width + 1e-6 || b.bottom > view.height + 1e-6)
        faults.push(`plot ${n + 1}: a ${e.tagName} reaches outside the view box`);
    }
  });
  // Each plot true to its axes, as its caption reads: the dot at the
  // section's crystal, the required time's line, the fastest crystal's line,
  // each within half a pixel of where the tick labels put it.
  [...document.querySelectorAll('figure')].forEach((figure, n) => {
    const where = `plot ${n + 1}`;
    const svg = figure.querySelector('svg.plot');
    const caption = figure.querySelector('figcaption');
    if (!svg || !caption) {
      faults.push(`${where}: a figure without its plot or its caption`);
      return;
    }
    const text = caption.textContent;
    const xs = [], ys = [];
    for (const tick of svg.querySelectorAll('line.tick')) {
      const label = tick.nextElementSibling;
      // A tick without a label of its own: the next text is something else.
      if (!label || label.tagName !== 'text' || !/^-?[0-9.]+(e-?[0-9]+)?$/.test(label.textContent)) continue;
      const value = Number(label.textContent);
      const [x1, y1, x2, y2] = ['x1', 'y1', 'x2', 'y2'].map((a) => Number(tick.getAttribute(a)));
      if (x1 === x2) xs.push([value, x1]); else ys.push([value, y1]);
    }
    if (xs.length < 2 || ys.length < 2) {
      faults.push(`${where}: ${xs.length} ticks across, ${ys.length} up`);
      return;
    }
    const scale = (ticks) => (v) => ticks[0][1] + (v - ticks[0][0]) *
        (ticks[ticks.length - 1][1] - ticks[0][1]) / (ticks[ticks.length - 1][0] - ticks[0][0]);
    const atMhz = scale(xs), atNs = scale(ys);
    const frame = box(svg.querySelector('rect.frame'));
    const placed = (what, found, expected) => {
      if (!(Math.abs(found - expected) <= HALF_PIXEL))
        faults.push(`${where}: ${what} at ${found}, not ${expected}`);
    };
    const crystal = text.match(/the dot at ([0-9.]+) MHz/);
    const dot = svg.querySelector('circle.drawn');
    if (!crystal || !dot) faults.push(`${where}: no dot at the crystal`);
    else placed(`the dot of ${crystal[1]} MHz`, Number(dot.getAttribute('cx')), atMhz(Number(crystal[1])));
    const required = text.match(/ ([0-9.]+) ns required/);
    const line = svg.querySelector('line.required');
    if (!required || !line) faults.push(`${where}: no required line`);
    else placed(`the line of ${required[1]} ns`, Number(line.getAttribute('y1')), atNs(Number(required[1])));
    const fastest = text.match(/every check passes, ([0-9.]+) MHz/);
    const mark = svg.querySelector('line.fastest');
    if (fastest) {
      if (!mark) faults.push(`${where}: the fastest crystal unmarked`);
      else {
        const x = Number(mark.getAttribute('x1'));
        placed(`the fastest crystal, ${fastest[1]} MHz,`, x, atMhz(Number(fastest[1])));
        if (x < frame.left || x > frame.right) faults.push(`${where}: the fastest crystal outside the plot`);
      }
    } else if (mark) faults.push(`${where}: a fastest crystal that the caption does not name`);
  });
  // Each diagram's legend names what it draws, each sample in the very style
  // of what it stands for where the diagram has one.
  const LEGEND = ['valid', 'changing', 'floating', 'an edge, min to max', 'a timing, to scale',
                  'margin, passes', 'margin, fails'];
  const LOOKS = [
    ['path.valid', 'g.lane path.valid', ['stroke', 'fill', 'stroke-width']],
    ['path.changing', 'g.lane path.changing', ['stroke', 'fill', 'stroke-width']],
    ['path.hatch', 'g.lane path.hatch', ['stroke', 'stroke-width']],
    ['path.floating', 'g.lane path.floating', ['stroke', 'stroke-width']],
    ['g.window rect', 'g.cycle g.window rect', ['fill', 'fill-opacity']],
    ['g.sample-dimension line', 'g.dimension line', ['stroke', 'stroke-width']],
    ['g.sample-dimension polygon', 'g.dimension polygon', ['fill']],
    ['g.sample.pass rect', 'g.margin.pass rect', ['fill']],
    ['g.sample.fail rect', 'g.margin.fail rect', ['fill']],
  ];
  svgs.forEach((svg, n) => {
    const where = `diagram ${n + 1}`;
    const legend = svg.querySelector('g.legend');
    const named = legend ? [...legend.querySelectorAll('text')].map((t) => t.textContent) : [];
    if (named.join('|') !== LEGEND.join('|')) faults.push(`${where}: the legend reads ${named}`);
    for (const [sample, drawn, properties] of LOOKS) {
      const a = legend && legend.querySelector(sample);
      const b = svg.querySelector(drawn);
      if (!a) {
        faults.push(`${where}: no ${sample} in the legend`);
        continue;
      }
      if (!b) continue;
      for (const property of properties) {
        const [x, y] = [a, b].map((e) => getComputedStyle(e).getPropertyValue(property));
        if (x !== y) faults.push(`${where}: the legend's ${sample} has ${property} ${x}, the diagram's ${y}`);
      }
    }
  });
  svgs.forEach((svg, n) => {
    const where = `diagram ${n + 1}`;
    const scale = Number(svg.getAttribute('data-px-per-ns'));
    const view = svg.viewBox.baseVal;
    const shown = svg.getBoundingClientRect();
    // Screen pixels per unit of the view box.
    const zoom = shown.width / view.width;
    const dimensions = [...svg.querySelectorAll('g.dimension')];
    if (dimensions.length === 0) faults.push(`${where}: no dimension`);
    const obstacles = [];  // the lines and tips of every dimension, by group
    for (const g of dimensions) {
      const name = `${where}: ${g.getAttribute('data-parameter')}`;
      const lines = g.querySelectorAll('line');
      if (lines.length !== 1) {
        faults.push(`${name}: ${lines.length} lines`);
        continue;
      }
      const line = lines[0];
      const ns = Number(g.getAttribute('data-ns'));
      // The attributes as written; the browser holds lengths in single precision.
      const x1 = Number(line.getAttribute('x1')), x2 = Number(line.getAttribute('x2'));
      const y = Number(line.getAttribute('y1'));
      const near = (a, b) => Math.abs(a - b) < 1e-3;
      const length = line.getBoundingClientRect().width;
      if (Math.abs(length - Math.abs(ns) * scale * zoom) > HALF_PIXEL)
        faults.push(`${name}: ${length} px long for ${ns} ns at ${scale} px/ns`);
      // A setup runs back from the edge it names.
      const backwards = g.getAttribute('data-backwards') === 'true';
      // Each end written to the hundredth of a px.
      if (Math.abs((x2 - x1) - (backwards ? -ns : ns) * scale) > 0.01 + 1e-9)
        faults.push(`${name}: from ${x1} to ${x2} for ${ns} ns`);
      // Each tip's point on one end, one tip on each.
      const tips = [...g.querySelectorAll('polygon')].map((p) => p.points.getItem(0));
      const ends = tips.map((p) => near(p.y, y) ? p.x : NaN);
      if (tips.length !== 2 || !ends.some((x) => near(x, x1)) || !ends.some((x) => near(x, x2)))
        faults.push(`${name}: tips at ${ends} for ends ${x1} and ${x2}`);
      const extension = g.querySelector('path.extension');
      if (extension) {
        const e = box(extension);
        if (!near(e.bottom, y) || !near(e.left, Math.min(x1, x2)) || !near(e.right, Math.max(x1, x2)))
          faults.push(`${name}: extension lines do not reach the ends`);
        for (const x of [x1, x2])
          obstacles.push({g, kind: 'extension line',
                          box: {left: x - 0.25, right: x + 0.25, top: e.top, bottom: y}});
      }
      obstacles.push({g, kind: 'line', box: {left: Math.min(x1, x2), right: Math.max(x1, x2),
                                             top: y - 0.5, bottom: y + 0.5}});
      g.querySelectorAll('polygon').forEach((p) => obstacles.push({g, kind: 'tip', box: box(p)}));
    }
    // Each setup ends at the edge it names, as the trace draws that edge
    // (where it starts, from the bus valid, the XML checks read exactly).
    const SETUPS = {'TAVLL min': ['ALE', 'low', 0], 'TQVWH min': ['WR#', 'high', 1]};
    const drawnStart = (cycle, [signal, level, nth]) => {
      const lane = [...cycle.querySelectorAll('g.lane')]
          .find((l) => l.getAttribute('data-signal') === signal);
      const path = lane && lane.querySelectorAll(`path.${level}`)[nth];
      return path ? path.getBoundingClientRect().left : NaN;
    };
    for (const cycle of svg.querySelectorAll('g.cycle')) {
      for (const g of cycle.querySelectorAll('g.dimension[data-backwards]')) {
        const name = `${where}: ${g.getAttribute('data-parameter')}`;
        const setup = SETUPS[g.getAttribute('data-parameter')];
        if (!setup) {
          faults.push(`${name}: runs back, but is no setup`);
          continue;
        }
        const line = g.querySelector('line').getBoundingClientRect();
        const end = Number(g.getAttribute('data-ns')) >= 0 ? line.right : line.left;
        const edge = drawnStart(cycle, setup);
        if (!(Math.abs(end - edge) <= HALF_PIXEL))
          faults.push(`${name}: ends at ${end} px, the edge it names at ${edge}`);
      }
      if (cycle.querySelectorAll('g.dimension[data-backwards]').length !==
          1 + (cycle.getAttribute('data-cycle') === 'write' ? 1 : 0))
        faults.push(`${where}: the ${cycle.getAttribute('data-cycle')} cycle's setups`);
    }
    for (const g of svg.querySelectorAll('g.margin')) {
      const rect = g.querySelector('rect');
      const ns = Number(g.getAttribute('data-ns'));
      const width = rect.getBoundingClientRect().width;
      if (Math.abs(width - Math.abs(ns) * scale * zoom) > HALF_PIXEL)
        faults.push(`${where}: margin of ${g.getAttribute('data-check')}: ${width} px for ${ns} ns`);
      obstacles.push({g, kind: 'margin', box: box(rect)});
    }
    const texts = [...svg.querySelectorAll('text')].map((t) => ({t, box: box(t)}));
    for (let i = 0; i < texts.length; i++) {
      for (let j = i + 1; j < texts.length; j++)
        if (meets(texts[i].box, texts[j].box))
          faults.push(`${where}: "${texts[i].t.textContent}" overlaps "${texts[j].t.textContent}"`);
      const own = texts[i].t.closest('g.dimension, g.margin');
      for (const o of obstacles)
        if (o.g !== own && meets(texts[i].box, o.box))
          faults.push(`${where}: "${texts[i].t.textContent}" crosses the ${o.kind} of ` +
                      (o.g.getAttribute('data-parameter') || o.g.getAttribute('data-check')));
    }
    for (const e of svg.querySelectorAll('line, path, polygon, rect, text')) {
      const b = box(e);
      if (b.left < -1e-6 || b.top < -1e-6 || b.right > view.width + 1e-6 ||
          b.bottom > view.height + 1e-6)
        faults.push(`${where}: a ${e.tagName} reaches outside the view box: ` +
                    `${b.left},${b.top} to ${b.right},${b.bottom}`);
    }
  });
  return faults;
})()
