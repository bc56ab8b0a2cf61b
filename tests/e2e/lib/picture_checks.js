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
      if (Math.abs((x2 - x1) - ns * scale) > 1e-6)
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
