// The screenshot checks stand on the PNG reader: it is checked against PNGs Chromium itself
// encodes (a screenshot picks a row filter per row, toDataURL writes RGBA), pixel for pixel
// against the canvas they show.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import zlib from 'node:zlib';
import { launchBrowser } from './browser.mjs';
import { decodePng, colourStats } from './png.mjs';

// Noise, gradients and flat bands, so the encoder has reason to use every filter; opaque, as
// the canvas keeps premultiplied colours that would not survive a transparent round trip.
function drawPattern(width, height) {
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff) >> 16 & 255;
  const canvas = document.querySelector('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  const ctx = canvas.getContext('2d');
  const image = ctx.createImageData(width, height);
  for (let y = 0; y < height; y++) {
    const band = Math.floor(y / 4) % 4;
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * 4;
      const rgb = [
        [random(), random(), random()],
        [(x * 7) & 255, (x + y) & 255, 200],
        [90, 180, 60],
        [random(), (y * 5) & 255, x & 1 ? 255 : random()],
      ][band];
      image.data.set([...rgb, 255], i);
    }
  }
  ctx.putImageData(image, 0, 0);
  return { pixels: Array.from(ctx.getImageData(0, 0, width, height).data), png: canvas.toDataURL('image/png').split(',')[1] };
}

test("reads Chromium's PNGs pixel for pixel", { timeout: 60_000 }, async () => {
  const chrome = await launchBrowser();
  try {
    const page = await chrome.browser.newPage();
    for (const [width, height] of [[61, 37], [1, 1], [200, 9], [256, 96]]) {
      // A viewport change from the phone's shape reloads the page: the content comes after it.
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      await page.setContent('<style>html,body{margin:0;overflow:hidden}canvas{display:block;image-rendering:pixelated}</style><canvas></canvas>');
      const { pixels, png } = await page.evaluate(drawPattern, width, height);
      const pictures = { screenshot: Buffer.from(await page.screenshot()), toDataURL: Buffer.from(png, 'base64') };
      for (const [how, bytes] of Object.entries(pictures)) {
        const decoded = decodePng(bytes);
        assert.deepEqual([decoded.width, decoded.height], [width, height], how);
        const first = decoded.rgba.findIndex((v, i) => v !== pixels[i]);
        assert.equal(first, -1, `${how} ${width}x${height}: byte ${first} differs`);
      }
    }
  } finally {
    await chrome.close();
  }
});

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  return Buffer.concat([head, body, Buffer.alloc(4)]); // the reader does not check CRCs
}

function png({ width, height, depth = 8, colourType = 2, interlace = 0, rows }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = depth;
  header[9] = colourType;
  header[12] = interlace;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.from(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

test('reads grey and RGB pictures and refuses what it cannot read', () => {
  const grey = decodePng(png({ width: 2, height: 1, colourType: 0, rows: [0, 10, 250] }));
  assert.deepEqual(Array.from(grey.rgba), [10, 10, 10, 255, 250, 250, 250, 255]);
  // Row 2 is "up"-filtered: its bytes add to the row above.
  const rgb = decodePng(png({ width: 1, height: 2, rows: [0, 1, 2, 3, 2, 10, 20, 30] }));
  assert.deepEqual(Array.from(rgb.rgba), [1, 2, 3, 255, 11, 22, 33, 255]);

  const refused = [
    [Buffer.from('GIF89a'), /not a PNG/],
    [png({ width: 1, height: 1, depth: 16, rows: [0, 0, 0, 0, 0, 0, 0] }), /depth 16/],
    [png({ width: 1, height: 1, colourType: 3, rows: [0, 0] }), /colour type 3/],
    [png({ width: 1, height: 1, interlace: 1, rows: [0, 0, 0, 0] }), /interlace 1/],
    [png({ width: 1, height: 1, rows: [9, 0, 0, 0] }), /bad PNG filter 9/],
    [png({ width: 4, height: 4, rows: [0, 1, 2] }), /shorter/],
  ];
  for (const [bytes, message] of refused) assert.throws(() => decodePng(bytes), message);
});

test('tells a drawn scene from a blank one', () => {
  const picture = (width, height, colourAt) => {
    const rgba = new Uint8Array(width * height * 4);
    for (let i = 0; i < width * height; i++) rgba.set([...colourAt(i % width, Math.floor(i / width)), 255], i * 4);
    return { width, height, rgba };
  };
  const cases = [
    ['black', picture(10, 10, () => [0, 0, 0]), { distinctColours: 1, topColourShare: 1, darkShare: 1, greenShare: 0 }],
    ['grass', picture(10, 10, () => [90, 180, 60]), { distinctColours: 1, topColourShare: 1, darkShare: 0, greenShare: 1 }],
    // Half grass, half a 50-step grey ramp (grey is not green; the darkest steps are dark).
    ['mixed', picture(100, 2, (x, y) => (y === 0 ? [90, 180, 60] : [x * 2.5, x * 2.5, x * 2.5])),
      { distinctColours: 32, topColourShare: 0.5, darkShare: 0.065, greenShare: 0.5 }],
  ];
  for (const [name, image, expected] of cases) {
    const stats = colourStats(image);
    for (const [key, value] of Object.entries(expected)) {
      assert.ok(Math.abs(stats[key] - value) < 1e-9, `${name}: ${key} is ${stats[key]}, expected ${value}`);
    }
  }
});
