// Prints one icon of an Iconify JSON icon set as a standalone SVG document.
//   node iconify-svg.js ICONS.json NAME > NAME.svg
// Exit codes: 0 printed, 1 no icon of that name, 2 usage or unreadable set.
'use strict';
const fs = require('fs');

function fail(code, message) {
  process.stderr.write(`iconify-svg: ${message}\n`);
  process.exit(code);
}

// Follows aliases to the icon; an alias may mirror or rotate its parent.
function resolve(set, name) {
  const transforms = [];
  for (let depth = 0; depth < 8; ++depth) {
    if (set.icons[name]) return { icon: set.icons[name], transforms };
    const alias = set.aliases && set.aliases[name];
    if (!alias) return null;
    transforms.push(alias);
    name = alias.parent;
  }
  return null;
}

function wrap(body, width, height, transforms) {
  for (const t of transforms) {
    const parts = [];
    if (t.hFlip) parts.push(`translate(${width} 0) scale(-1 1)`);
    if (t.vFlip) parts.push(`translate(0 ${height}) scale(1 -1)`);
    if (t.rotate) parts.push(`rotate(${90 * t.rotate} ${width / 2} ${height / 2})`);
    if (parts.length) body = `<g transform="${parts.join(' ')}">${body}</g>`;
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
         `width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">${body}</svg>\n`;
}

if (process.argv.length !== 4) fail(2, 'usage: node iconify-svg.js ICONS.json NAME');
let set;
try {
  set = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
} catch (e) {
  fail(2, `cannot read ${process.argv[2]}: ${e.message}`);
}
const found = resolve(set, process.argv[3]);
if (!found) fail(1, `no icon named ${process.argv[3]}`);
const width = found.icon.width || set.width || 16;
const height = found.icon.height || set.height || 16;
process.stdout.write(wrap(found.icon.body, width, height, found.transforms));
