// The canvas side of the browser backend: paints a frame's draw list from
// the command buffer the painter fills, loads the art as browser images and
// measures text with the browser's fonts.
mergeInto(LibraryManager.library, {
  $HalfwayCanvas: {
    canvas: null,
    box: null,  // the canvas's CSS box, until it changes
    ctx: null,
    measure: null,
    // Filled in by halfway_canvas_init: the library's objects are copied
    // into the page as source, which keeps no Map.
    images: null,
    pending: 0,
    frame: 0,
    lineMetrics: null,
    widths: null,
    fontStack: '"Noto Sans", "Noto Sans CJK SC", "Microsoft YaHei", "PingFang SC", "WenQuanYi Micro Hei", sans-serif',
    font: function(size) { return size.toFixed(2) + 'px ' + HalfwayCanvas.fontStack; },
    // Ascent and descent at a size, and the line box the layouter uses: at
    // least 1.2 sizes, as the monospace layouter's lines are.
    metrics: function(size) {
      var m = HalfwayCanvas.lineMetrics;
      if (!m) {
        var ctx = HalfwayCanvas.measure;
        ctx.font = HalfwayCanvas.font(HalfwayCanvas.measureSize);
        var t = ctx.measureText('Mg\u4e2d');
        var at = HalfwayCanvas.measureSize;
        m = HalfwayCanvas.lineMetrics = {
          ascent: (t.fontBoundingBoxAscent !== undefined ? t.fontBoundingBoxAscent : at * 0.9) / at,
          descent: (t.fontBoundingBoxDescent !== undefined ? t.fontBoundingBoxDescent : at * 0.25) / at,
        };
      }
      var ascent = m.ascent * size, descent = m.descent * size;
      var height = Math.max(size * 1.2, ascent + descent);
      return { ascent: ascent, height: height, baseline: (height - ascent - descent) / 2 + ascent };
    },
    // Text is measured at one size and scaled: the browser's widths grow
    // with the size to a hundredth of a percent, and a label whose size is
    // tweened (a count's punch) then measures nothing new each frame.
    measureSize: 64,
    textWidth: function(text, size) {
      var H = HalfwayCanvas;
      var w = H.widths.get(text);
      if (w === undefined) {
        H.measure.font = H.font(H.measureSize);
        w = H.measure.measureText(text).width / H.measureSize;
        H.widths.set(text, w);
      }
      return w * size;
    },
    // Rasters come in quarter-octave sizes, so a tween that scales an image
    // reuses a few of them instead of making one a frame.
    bucket: function(pixels) {
      if (!(pixels > 8)) return 8;
      var steps = Math.ceil(Math.log2(Math.min(pixels, 4096)) * 4);
      return Math.min(4096, Math.ceil(Math.pow(2, steps / 4)));
    },
    // Milliseconds of making rasters a frame may spend; past them it makes do
    // with another size of the same look (null: none yet, left out). A screen
    // that shows much new art at once (the title, a level sliding in) so fills
    // in over a few frames instead of stalling one, on a phone for a tenth
    // of a second or more. 3 ms, less in a frame whose other work already
    // took long, so that it stays near 8 ms in all, but at least 1, so new
    // art still comes in. A frame already past 8 ms before painting (the one
    // that starts a level) makes none, unless the one before was such a
    // frame and made none: on a phone one raster there took a tenth of its
    // longest frame.
    rasterBudgetMost: 3,
    rasterBudgetLeast: 1,
    frameAimMs: 8,
    // While no one plays (the title, a level sliding in) a frame may take
    // three times as long, new art and art wanted ahead making up the
    // difference: a slowed phone makes a raster or two a frame, and play
    // would otherwise start with its art still to make, a raster in each of
    // its first frames. But no longer than leaves the browser's own work
    // after the last frame (handing the canvas on: 15-40 ms on a slowed
    // phone) within four frames at 60 Hz, so the slide still moves.
    unhurriedAimMs: 24,
    unhurriedGapMs: 66,
    unhurried: 0,
    paintedAt: 0,  // performance.now() when the last frame's painting ended
    browserMs: 0,  // from then to this frame's start
    rasterBudget: 3,
    rasterSpent: 0,
    rasterCost: 3,  // what a raster has cost lately, in ms
    // Whether one more raster would take the frame past its budget, judged by
    // what the last ones cost: where one costs 5-15 ms (a slowed phone) a
    // frame makes one, rather than one too many.
    over: function() {
      var H = HalfwayCanvas;
      return H.rasterSpent > 0 ? H.rasterSpent + H.rasterCost > H.rasterBudget : H.rasterBudget < 0;
    },
    spend: function(started) {
      var H = HalfwayCanvas, took = performance.now() - started;
      H.rasterSpent += took;
      H.rasterCost += (took - H.rasterCost) / 4;
    },
    skipped: false,  // the last frame made no art for being long
    frameBegan: 0,  // performance.now() when the frame's work began
    // Rasters are kept on their image, by tint and size: numbers as keys, so
    // a frame of a few hundred draws builds no strings to find them.
    tintKey: function(r, g, b) { return (r << 16) | (g << 8) | b; },
    step: function(channel) { return channel === 255 ? 255 : Math.round(channel / 8) * 8; },
    // The image at a size with a colour multiplied in; its alpha is applied
    // when it is drawn.
    raster: function(image, w, h, r, g, b) {
      var H = HalfwayCanvas;
      var exactTint = H.tintKey(r, g, b);
      // These stand in while a size or a tint changes: a colour fading
      // meets a raster every eighth step of it, not a new one each frame.
      r = H.step(r);
      g = H.step(g);
      b = H.step(b);
      var tint = H.tintKey(r, g, b);
      var sizes = image.rasters.get(tint);
      if (!sizes) {
        sizes = new Map();
        image.rasters.set(tint, sizes);
      }
      var hit = sizes.get(w * 8192 + h);
      if (hit) {
        hit.used = H.frame;
        return hit.canvas;
      }
      // A size met in passing (a count's punch, a zoom) is scaled from the
      // raster of the same look at a size near it, when there is one, rather
      // than made anew: on a phone a punch made a raster a frame.
      hit = H.nearExact(image, exactTint, w);
      if (hit) return hit;
      // Or from one of these near it, until the size has held a few frames:
      // a pop-in's growth made a raster every quarter octave of it.
      var over = H.over();
      var held = H.steady(image, -1 - (tint * 67108864 + w * 8192 + h)) >= H.steadyFrames;
      hit = H.nearest(sizes, w, over ? Infinity : held ? 0 : 0.4);
      if (hit || over) return hit;
      hit = H.make(image, w, h, 0, r, g, b);
      sizes.set(w * 8192 + h, hit);
      return hit.canvas;
    },
    // A raster of `w` by `h` pixels turned `quarters` quarter turns
    // counter-clockwise, tinted; drawn `from` a raster of it already tinted
    // (upright, or small) when there is one.
    make: function(image, w, h, quarters, r, g, b, from) {
      var tinted = !from && (r !== 255 || g !== 255 || b !== 255);
      var art = tinted ? HalfwayCanvas.plain(image, w, h) : image.img;
      var started = performance.now();
      image.tints.add(HalfwayCanvas.tintKey(r, g, b));
      var c = document.createElement('canvas');
      var turned = quarters % 2 === 1;
      c.width = turned ? h : w;
      c.height = turned ? w : h;
      var x = c.getContext('2d', { alpha: !image.opaque });
      if (quarters !== 0) {
        x.translate(c.width / 2, c.height / 2);
        x.rotate(-quarters * Math.PI / 2);
        x.translate(-w / 2, -h / 2);
      }
      x.drawImage(from || art, 0, 0, w, h);
      if (tinted) {
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
        x.fillRect(0, 0, w, h);
        // The fill covered the see-through parts too: cut it back to the image.
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(art, 0, 0, w, h);
      }
      // The canvas draws when it is first read: read it now, so the art is
      // drawn here, inside the budget, and not when it is first copied,
      // where all of a new screen's art would land in one frame. The first
      // tile-sized raster of an image is read whole: one with no see-through
      // pixel (a floor or wall tile) is kept, and the image's later ones
      // made, in a canvas without alpha, which is copied without blending:
      // a whole repaint of level 0 on a slowed phone is a sixth quicker
      // (tests/web/repaint.js).
      var check = image.opaque === undefined && w * h <= 65536, opaque = check;
      var d = x.getImageData(0, 0, check ? c.width : 1, check ? c.height : 1).data;
      for (var i = 3; opaque && i < d.length; i += 4) opaque = d[i] === 255;
      if (check) image.opaque = opaque;
      if (opaque) {
        var o = document.createElement('canvas');
        o.width = c.width;
        o.height = c.height;
        x = o.getContext('2d', { alpha: false });
        x.drawImage(c, 0, 0);
        x.getImageData(0, 0, 1, 1);
        c = o;
      }
      HalfwayCanvas.spend(started);
      HalfwayCanvas.made++;
      return { canvas: c, used: HalfwayCanvas.frame };
    },
    // The image at its drawn size in whole pixels, already turned: copied
    // one to one, which a canvas painting in software does several times
    // faster than scaling a raster. Made only for a size asked for in the
    // last few frames running, so a tween that scales an image every frame
    // uses rasters of other sizes instead of making one a frame.
    steadyFrames: 4,
    // Art drawn at under 8% opacity (the backdrop's drifting shapes) shows no
    // detail: it is drawn from a raster of at most 128 pixels a side rather
    // than from the art at its size, which for a large one costs a phone
    // tens of milliseconds to make. Once its size holds, that raster is
    // scaled once into one of its size, copied from then on: scaling it
    // every frame cost a phone more than half of painting the whole screen.
    faintAlpha: 20,
    faintPixels: 128,
    faintRaster: function(image, w, h, r, g, b) {
      var shrink = Math.min(1, HalfwayCanvas.faintPixels / Math.max(w, h));
      return HalfwayCanvas.raster(image, HalfwayCanvas.bucket(w * shrink), HalfwayCanvas.bucket(h * shrink), r, g, b);
    },
    // An exact raster's key: 24 bits of tint, one of faintness, 12 of each
    // side and 2 of the turn, which a double holds whole.
    tintUnit: 134217728,
    exactKey: function(tint, faint, w, h, quarters) {
      return tint * HalfwayCanvas.tintUnit + (faint ? HalfwayCanvas.tintUnit / 2 : 0) + w * 16384 + h * 4 + quarters;
    },
    // A size in whole pixels, the same for sizes a hair either side of a
    // half (a board's tiles at 96.5 pixels, each off by its corners' float
    // error): one raster for them all, not two.
    whole: function(pixels) { return Math.round(Math.round(pixels * 64) / 64); },
    // `ahead`: made for a screen not shown yet (see `wanted`).
    exact: function(image, w, h, quarters, r, g, b, faint, ahead) {
      var H = HalfwayCanvas;
      if (w >= 4096 || h >= 4096) return null;
      var key = H.exactKey(H.tintKey(r, g, b), faint, w, h, quarters);
      var hit = H.lastExact = image.exacts.get(key);
      if (hit) {
        if (!ahead) hit.used = H.frame;
        return hit.canvas;
      }
      // Art seen for the first time is made at its size at once (a level's
      // tiles sliding in): a scaled raster first would draw it twice.
      if (!ahead && image.tints.size > 0 && H.steady(image, key) < H.steadyFrames) return null;
      if (H.over()) return null;
      // A raster made from others (a tint from the plain art, a turn from the
      // upright one) is made once those are: one a frame when the budget is
      // spent, as on a slowed phone one of them took a tenth of the frame.
      var from = null, tinted = r !== 255 || g !== 255 || b !== 255;
      if (faint) {
        from = H.faintRaster(image, w, h, r, g, b);
        if (!from) return null;
      } else if (quarters !== 0) {
        // A turned raster is the upright one turned: the art is drawn once
        // for all four ways a tile faces.
        var upright = image.exacts.get(key - quarters);
        if (!upright) {
          if (tinted && !H.plainMade(image, w, h)) return null;
          upright = H.make(image, w, h, 0, r, g, b, null);
          image.exacts.set(key - quarters, upright);
          if (H.over()) return null;
        }
        from = upright.canvas;
      } else if (tinted && !H.plainMade(image, w, h)) {
        return null;
      }
      image.asked.delete(key);
      hit = H.lastExact = H.make(image, w, h, quarters, r, g, b, from);
      if (ahead) hit.used = H.frame + H.keptAheadFrames;
      image.exacts.set(key, hit);
      return hit.canvas;
    },
    // Exact rasters wanted before they show (the first level's, while the
    // title waits for a tap), each [image id, width, height, turn, r, g, b,
    // faint], or a text's, [words, size, r, g, b]: made while no one plays,
    // in what a frame's budget leaves, and kept a minute unused. The level
    // then slides in drawn from them: on a slowed phone making them there
    // took half of each frame. Not in play, where one would cost a frame.
    wanted: [],
    keptAheadFrames: 3600,
    makeWanted: function(spent, aim) {
      var H = HalfwayCanvas;
      if (H.pending > 0 || !H.unhurried || spent > aim) return;
      while (H.wanted.length > 0 && !H.over()) {
        var want = H.wanted.shift(), image = H.images[want[0]], made = H.made;
        if (typeof want[0] === 'string') {
          H.textRaster(want[0], want[1], want[2], want[3], want[4], Math.ceil(want[1] / 2), true);
          continue;
        }
        if (!image || !image.ready) continue;
        // Made only in part (the plain art of a tint): the rest next time.
        if (!H.exact(image, want[1], want[2], want[3], want[4], want[5], want[6], want[7], true) && H.made > made) {
          H.wanted.unshift(want);
        }
      }
    },
    made: 0,
    // Whether the untinted upright raster of `w` by `h` is there; when not,
    // it is made, and then true only if the frame has budget left.
    plainMade: function(image, w, h) {
      var H = HalfwayCanvas;
      if (w >= 4096 || h >= 4096 || image.exacts.has(H.exactKey(H.tintKey(255, 255, 255), false, w, h, 0))) return true;
      H.plain(image, w, h);
      return !H.over();
    },
    // The untinted upright raster of `w` by `h`, kept with the exact ones: a
    // tint is made from it, so the art itself (an SVG, costly to draw) is
    // drawn once a size, not twice for every tint of it.
    plain: function(image, w, h) {
      var H = HalfwayCanvas;
      if (w >= 4096 || h >= 4096) return image.img;
      var key = H.exactKey(H.tintKey(255, 255, 255), false, w, h, 0);
      var hit = image.exacts.get(key);
      if (!hit) {
        hit = H.make(image, w, h, 0, 255, 255, 255, null);
        image.exacts.set(key, hit);
      }
      hit.used = H.frame;
      return hit.canvas;
    },
    // How many frames running, this one with them, `key` was asked for
    // (an exact raster's key; a passing size's, negative).
    steady: function(image, key) {
      var H = HalfwayCanvas, seen = image.asked.get(key);
      if (!seen || seen.last < H.frame - 1) image.asked.set(key, (seen = { frames: 0, last: H.frame - 1 }));
      if (seen.last !== H.frame) {
        seen.frames++;
        seen.last = H.frame;
      }
      return seen.frames;
    },
    // Of the rasters in `map`, the one whose width is nearest `w`, within
    // e^`within` either way; `accept(key)`, when given, says which may serve.
    nearest: function(map, w, within, accept) {
      var best = null;
      map.forEach(function(entry, key) {
        if (accept && !accept(key)) return;
        var off = Math.abs(Math.log(entry.canvas.width / w));
        if (off < within) {
          best = entry;
          within = off;
        }
      });
      if (!best) return null;
      best.used = HalfwayCanvas.frame;
      return best.canvas;
    },
    // The upright exact raster of `tint` whose width is nearest `w`, within
    // half again either way (so the page's step of the density, two thirds
    // or one and a half, finds the old size); faint ones left out.
    nearExact: function(image, tint, w) {
      var unit = HalfwayCanvas.tintUnit;
      return HalfwayCanvas.nearest(image.exacts, w, 0.42, function(key) {
        return Math.floor(key / unit) === tint && key % (unit / 2) % 4 === 0 && key % unit < unit / 2;
      });
    },
    // The UTF-8 text of `length` bytes at `at`: a label's words, mostly
    // ASCII, read here, as the browser's decoder costs more a call than a
    // dozen labels' letters (a third of a millisecond a frame, slowed).
    words: function(at, length) {
      var text = '';
      for (var i = at; i < at + length; i++) {
        if (HEAPU8[i] > 127) return UTF8ToString(at, length);
        text += String.fromCharCode(HEAPU8[i]);
      }
      return text;
    },
    // A text painted in eight frames (a label sliding with its panel, or one
    // that moving art keeps uncovering) is copied from then on from a raster
    // of its own, at whole pixels: on a slowed phone each fillText cost about
    // half a millisecond, and a sliding screen paints a dozen a frame, but
    // making its raster costs 3-10 ms. A text painted a few times (a move's
    // count, beside its punch) or changing every frame (a clock) stays text.
    // `textRaster` gives the raster, or the text's entry, whose paintings
    // `render` counts.
    texts: null,  // by size, colour and words: {canvas, used, painted, lastPainted}
    // `ahead`: wanted before it shows (see `wanted`), made at once.
    textRaster: function(text, size, r, g, b, room, ahead) {
      var H = HalfwayCanvas, drawn = Math.round(size * 2) / 2;
      var key = drawn + ' ' + H.tintKey(r, g, b) + ' ' + text, hit = H.texts.get(key);
      if (!hit) H.texts.set(key, (hit = { canvas: null, used: 0, painted: 0, lastPainted: -1 }));
      hit.used = ahead ? H.frame + H.keptAheadFrames : H.frame;
      if (hit.canvas || (hit.painted < 8 && !ahead)) return hit.canvas || hit;
      // Drawn as text, it needs no raster: one is made only where it fits
      // the frame's budget whole (on a slowed phone, not in play).
      if (!ahead && H.rasterSpent + H.rasterCost > H.rasterBudget) return hit;
      return (hit.canvas = H.textCanvas(text, size, drawn, r, g, b, room)) || hit;
    },
    // A raster of `text` at `size` (its font at `fontSize`) with `room`
    // pixels about it, or null when the frame's budget is spent.
    textCanvas: function(text, size, fontSize, r, g, b, room) {
      var H = HalfwayCanvas, m = H.metrics(size);
      var w = Math.ceil(H.textWidth(text, size)) + 2 * room, h = Math.ceil(m.height) + 2 * room;
      if (H.over() || w >= 4096 || h >= 4096) return null;
      var started = performance.now(), c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      var x = c.getContext('2d');
      x.font = H.font(fontSize);
      x.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
      x.fillText(text, room, room + m.baseline);
      x.getImageData(0, 0, 1, 1);  // drawn now, inside the budget (see `make`)
      H.spend(started);
      return c;
    },
    // A text whose size changed since the last frame (a count's punch) is
    // drawn scaled from one raster of it at the largest size it has had
    // since: each new size drawn as text had the browser draw its glyphs
    // anew, on a slowed phone a few milliseconds a frame. That size is
    // taken up to a quarter octave, as each new size of a font costs the
    // browser as much again before its first glyph: a punch's largest size
    // varies with the frame's timing. Once its size holds it is drawn as
    // text again. {canvas, size, room} or null.
    tweens: null,  // by colour and words: {size, largest, frame, moving, raster}
    tweened: function(text, size, r, g, b) {
      var H = HalfwayCanvas, key = H.tintKey(r, g, b) + ' ' + text, t = H.tweens.get(key);
      if (!t) H.tweens.set(key, (t = { size: size, largest: size, frame: -1, moving: false, raster: null }));
      if (t.frame !== H.frame) {
        t.moving = t.frame === H.frame - 1 && t.size !== size;
        t.largest = t.moving ? Math.max(t.largest, t.size, size) : size;
        t.frame = H.frame;
        t.size = size;
      }
      if (!t.moving) return (t.raster = null);
      if (t.raster && t.raster.size >= size) return t.raster;
      var big = H.bucket(t.largest), room = Math.ceil(big / 2), c = H.textCanvas(text, big, big, r, g, b, room);
      return c ? (t.raster = { canvas: c, size: big, room: room }) : null;
    },
    // Each frame's draws are first resolved into a plan: what each command
    // draws (a raster copied at whole pixels, a raster scaled, a rectangle,
    // a text), where, and the box it may touch. The plan is compared with the
    // last frame's, and only where they differ is the canvas painted again:
    // a canvas painting in software pays for every pixel it draws, and most
    // frames of play change a few tiles (`paint`).
    plans: null,  // this frame's and the last one's, swapped each frame
    nextSourceId: 1,
    // Besides its entries, a plan keeps the commands it was resolved from
    // and, for each, its entry when that is a copy of an exact raster (`kept`
    // holds the raster's record): the next frame takes such an entry over
    // as it is when its command has not changed (most of a board's tiles),
    // rather than resolving it again.
    Plan: function(capacity) {
      return { n: 0, cap: capacity, sig: new Float64Array(capacity * 10), hash: new Int32Array(capacity),
               box: new Int32Array(capacity * 4), src: new Array(capacity), str: new Array(capacity),
               kept: new Array(capacity), commands: new Float64Array(capacity * 11), count: 0,
               entryOf: new Int32Array(capacity), width: 0, height: 0, clear: -1 };
    },
    // Command `i` of this frame, at `c` in HEAPF64, as entry `n` of `now`:
    // taken over from `before` when it is the same command as there and
    // drew an exact raster, otherwise resolved. Whether it drew anything.
    plan: function(before, now, i, c, n) {
      var H = HalfwayCanvas, k = i < before.count ? before.entryOf[i] : -1, from = i * 11;
      for (var j = 0; k >= 0 && j < 11; j++) {
        if (before.commands[from + j] !== HEAPF64[c + j]) k = -1;
      }
      if (k >= 0 && before.kept[k]) {
        now.sig.set(before.sig.subarray(k * 10, k * 10 + 10), n * 10);
        now.box.set(before.box.subarray(k * 4, k * 4 + 4), n * 4);
        now.src[n] = before.src[k];
        now.str[n] = null;
        now.hash[n] = before.hash[k];
        (now.kept[n] = before.kept[k]).used = H.frame;
        return true;
      }
      now.kept[n] = null;
      if (!H.resolve(now, n, c)) return false;
      now.hash[n] = H.hashOf(now, n);
      return true;
    },
    sourceId: function(canvas) {
      if (!canvas.halfwayId) canvas.halfwayId = HalfwayCanvas.nextSourceId++;
      return canvas.halfwayId;
    },
    // Fills entry `k` of `plan` from the command at `c` (an index into
    // HEAPF64); false when it draws nothing (off the canvas, art not loaded,
    // no raster yet).
    resolve: function(plan, k, c) {
      var H = HalfwayCanvas;
      var sig = plan.sig, at = k * 10, kind = HEAPF64[c];
      plan.src[k] = null;
      plan.str[k] = null;
      if (kind === 0) {
        var image = H.images[HEAPF64[c + 1]];
        if (!image || !image.ready) return false;
        var cx = HEAPF64[c + 2], cy = HEAPF64[c + 3], w = HEAPF64[c + 4], h = HEAPF64[c + 5];
        if (H.offCanvas(cx, cy, w, h)) return false;
        var angle = HEAPF64[c + 6], alpha = HEAPF64[c + 10];
        var quarters = Math.round(angle / 90);
        var faint = alpha < H.faintAlpha, r = HEAPF64[c + 7], g = HEAPF64[c + 8], b = HEAPF64[c + 9];
        if (Math.abs(angle - quarters * 90) < 0.01) {
          quarters = ((quarters % 4) + 4) % 4;
          var ew = H.whole(w), eh = H.whole(h);
          var one = ew > 0 && eh > 0 ? H.exact(image, ew, eh, quarters, r, g, b, faint) : null;
          if (one) {
            var x = Math.round(cx - one.width / 2), y = Math.round(cy - one.height / 2);
            plan.src[k] = one;
            plan.kept[k] = H.lastExact;
            sig[at] = 1; sig[at + 1] = H.sourceId(one); sig[at + 2] = x; sig[at + 3] = y; sig[at + 4] = alpha;
            sig[at + 5] = sig[at + 6] = sig[at + 7] = sig[at + 8] = sig[at + 9] = 0;
            H.setBox(plan, k, x, y, x + one.width, y + one.height, 0);
            return true;
          }
        }
        var raster = faint ? H.faintRaster(image, w, h, r, g, b) : H.raster(image, H.bucket(w), H.bucket(h), r, g, b);
        if (!raster) return false;
        plan.src[k] = raster;
        sig[at] = 2; sig[at + 1] = H.sourceId(raster); sig[at + 2] = cx; sig[at + 3] = cy; sig[at + 4] = w;
        sig[at + 5] = h; sig[at + 6] = angle; sig[at + 7] = alpha; sig[at + 8] = sig[at + 9] = 0;
        H.turnedBox(plan, k, cx, cy, w, h, angle);
        return true;
      }
      if (kind === 1) {
        if (H.offCanvas(HEAPF64[c + 1], HEAPF64[c + 2], HEAPF64[c + 3], HEAPF64[c + 4])) return false;
        sig[at] = 3;
        for (var i = 1; i <= 9; i++) sig[at + i] = HEAPF64[c + i];
        H.turnedBox(plan, k, HEAPF64[c + 1], HEAPF64[c + 2], HEAPF64[c + 3], HEAPF64[c + 4], HEAPF64[c + 5]);
        return true;
      }
      if (kind === 2) {
        var text = H.words(HEAPF64[c + 1], HEAPF64[c + 2]);
        var size = HEAPF64[c + 5], left = HEAPF64[c + 3], top = HEAPF64[c + 4];
        // Glyphs reach past the advance and the line box: half a size of room.
        var room = Math.ceil(size / 2), tw = H.textWidth(text, size), th = H.metrics(size).height;
        // A panel waiting off the canvas (the success screen's) draws nothing, nor makes a raster.
        if (H.offCanvas(left + tw / 2, top + th / 2, tw + 2 * room, th + 2 * room)) return false;
        var scaled = H.tweened(text, size, HEAPF64[c + 6], HEAPF64[c + 7], HEAPF64[c + 8]);
        if (scaled) {
          var k2 = size / scaled.size, sw = scaled.canvas.width * k2, sh = scaled.canvas.height * k2;
          var scx = left - scaled.room * k2 + sw / 2, scy = top - scaled.room * k2 + sh / 2;
          plan.src[k] = scaled.canvas;
          sig[at] = 2; sig[at + 1] = H.sourceId(scaled.canvas); sig[at + 2] = scx; sig[at + 3] = scy; sig[at + 4] = sw;
          sig[at + 5] = sh; sig[at + 6] = 0; sig[at + 7] = HEAPF64[c + 9]; sig[at + 8] = sig[at + 9] = 0;
          H.turnedBox(plan, k, scx, scy, sw, sh, 0);
          return true;
        }
        var copy = H.textRaster(text, size, HEAPF64[c + 6], HEAPF64[c + 7], HEAPF64[c + 8], room);
        if (copy.width) {
          var tx = Math.round(left) - room, ty = Math.round(top) - room;
          plan.src[k] = copy;
          sig[at] = 1; sig[at + 1] = H.sourceId(copy); sig[at + 2] = tx; sig[at + 3] = ty; sig[at + 4] = HEAPF64[c + 9];
          sig[at + 5] = sig[at + 6] = sig[at + 7] = sig[at + 8] = sig[at + 9] = 0;
          H.setBox(plan, k, tx, ty, tx + copy.width, ty + copy.height, 0);
          return true;
        }
        plan.str[k] = text;
        plan.src[k] = copy;
        sig[at] = 4; sig[at + 1] = size; sig[at + 2] = left; sig[at + 3] = top;
        for (var j = 6; j <= 9; j++) sig[at + j - 2] = HEAPF64[c + j];
        sig[at + 8] = sig[at + 9] = 0;
        H.setBox(plan, k, left, top, left + tw, top + th, room);
        return true;
      }
      return false;
    },
    // Whether a `w` by `h` box centred at (cx, cy), turned any way, lies
    // wholly off the canvas: a board sliding in is neither drawn nor has its
    // art made before it shows.
    offCanvas: function(cx, cy, w, h) {
      var r = (w + h) / 2 + 2, c = HalfwayCanvas.canvas;
      return cx + r < 0 || cy + r < 0 || cx - r > c.width || cy - r > c.height;
    },
    setBox: function(plan, k, x0, y0, x1, y1, margin) {
      var b = plan.box, at = k * 4;
      b[at] = Math.floor(x0) - margin;
      b[at + 1] = Math.floor(y0) - margin;
      b[at + 2] = Math.ceil(x1) + margin;
      b[at + 3] = Math.ceil(y1) + margin;
    },
    // The box of a `w` by `h` rectangle centred at (cx, cy), turned `angle`
    // degrees, with a pixel for smoothing.
    turnedBox: function(plan, k, cx, cy, w, h, angle) {
      var hw = w / 2, hh = h / 2;
      if (angle !== 0) {
        var a = angle * Math.PI / 180, cos = Math.abs(Math.cos(a)), sin = Math.abs(Math.sin(a));
        hw = w / 2 * cos + h / 2 * sin;
        hh = w / 2 * sin + h / 2 * cos;
      }
      HalfwayCanvas.setBox(plan, k, cx - hw, cy - hh, cx + hw, cy + hh, 2);
    },
    // Entry `k` of `plan` on the canvas.
    render: function(ctx, plan, k) {
      var H = HalfwayCanvas;
      var sig = plan.sig, at = k * 10, form = sig[at];
      if (form === 1) {
        ctx.globalAlpha = sig[at + 4] / 255;
        ctx.drawImage(plan.src[k], sig[at + 2], sig[at + 3]);
      } else if (form === 2) {
        var raster = plan.src[k], cx = sig[at + 2], cy = sig[at + 3], w = sig[at + 4], h = sig[at + 5];
        ctx.globalAlpha = sig[at + 7] / 255;
        if (sig[at + 6] === 0) {
          ctx.drawImage(raster, cx - w / 2, cy - h / 2, w, h);
        } else {
          // Counter-clockwise on screen, whose y grows downwards.
          ctx.translate(cx, cy);
          ctx.rotate(-sig[at + 6] * Math.PI / 180);
          ctx.drawImage(raster, -w / 2, -h / 2, w, h);
          ctx.setTransform(1, 0, 0, 1, 0, 0);
        }
      } else if (form === 3) {
        var rx = sig[at + 1], ry = sig[at + 2], rw = sig[at + 3], rh = sig[at + 4], ra = sig[at + 5];
        ctx.globalAlpha = sig[at + 9] / 255;
        ctx.fillStyle = 'rgb(' + sig[at + 6] + ',' + sig[at + 7] + ',' + sig[at + 8] + ')';
        if (ra === 0) {
          ctx.fillRect(rx - rw / 2, ry - rh / 2, rw, rh);
        } else {
          ctx.translate(rx, ry);
          ctx.rotate(-ra * Math.PI / 180);
          ctx.fillRect(-rw / 2, -rh / 2, rw, rh);
          ctx.setTransform(1, 0, 0, 1, 0, 0);
        }
      } else if (form === 4) {
        var size = sig[at + 1];
        // In half-pixel steps: a label whose size is tweened (a count's
        // punch) then meets sizes whose glyphs the browser has made before,
        // not a new size each frame; half a pixel is not seen.
        ctx.font = H.font(Math.round(size * 2) / 2);
        ctx.globalAlpha = sig[at + 7] / 255;
        ctx.fillStyle = 'rgb(' + sig[at + 4] + ',' + sig[at + 5] + ',' + sig[at + 6] + ')';
        ctx.fillText(plan.str[k], sig[at + 2], sig[at + 3] + H.metrics(size).baseline);
        var entry = plan.src[k];
        if (entry.lastPainted !== H.frame) {
          entry.lastPainted = H.frame;
          entry.painted++;
        }
      }
    },
    hashOf: function(plan, k) {
      var sig = plan.sig, at = k * 10, h = 0;
      for (var i = 0; i < 10; i++) h = (Math.imul(h, 31) + (sig[at + i] * 64 | 0)) | 0;
      var text = plan.str[k];
      if (text !== null) {
        for (var j = 0; j < text.length; j++) h = (Math.imul(h, 31) + text.charCodeAt(j)) | 0;
      }
      return h;
    },
    same: function(a, i, b, j) {
      // The signature holds a raster's id; a text's words are beside it.
      if (a.hash[i] !== b.hash[j] || a.str[i] !== b.str[j]) return false;
      for (var s = 0; s < 10; s++) {
        if (a.sig[i * 10 + s] !== b.sig[j * 10 + s]) return false;
      }
      return true;
    },
    // Where the picture of `now` may differ from that of `before`: the boxes
    // of the entries of either that are not in both, in the same order. A
    // pixel outside them is covered by the same entries in the same order in
    // both, so it is already right.
    changes: function(before, now, rects) {
      var H = HalfwayCanvas;
      var p = 0, byHash = null;
      for (var i = 0; i < now.n; i++) {
        var j = -1;
        if (p < before.n && H.same(before, p, now, i)) {
          j = p;
        } else {
          if (!byHash) {
            byHash = new Map();
            for (var o = 0; o < before.n; o++) {
              var list = byHash.get(before.hash[o]);
              if (!list) byHash.set(before.hash[o], list = []);
              list.push(o);
            }
          }
          var found = byHash.get(now.hash[i]);
          if (found) {
            for (var q = 0; q < found.length; q++) {
              if (found[q] >= p && H.same(before, found[q], now, i)) {
                j = found[q];
                break;
              }
            }
          }
        }
        if (j < 0) {
          H.addRect(rects, now.box, i);
          continue;
        }
        for (; p < j; p++) H.addRect(rects, before.box, p);
        p = j + 1;
      }
      for (; p < before.n; p++) H.addRect(rects, before.box, p);
    },
    // Adds box `k` to `rects` (left, top, right, bottom, four numbers each),
    // kept within the canvas; boxes that meet are joined.
    addRect: function(rects, box, k) {
      var W = HalfwayCanvas.canvas.width, Hh = HalfwayCanvas.canvas.height;
      var x0 = Math.max(0, box[k * 4]), y0 = Math.max(0, box[k * 4 + 1]);
      var x1 = Math.min(W, box[k * 4 + 2]), y1 = Math.min(Hh, box[k * 4 + 3]);
      if (!(x1 > x0 && y1 > y0)) return;
      for (var r = 0; r < rects.length; r += 4) {
        if (x0 <= rects[r + 2] && rects[r] <= x1 && y0 <= rects[r + 3] && rects[r + 1] <= y1) {
          // Joined, then taken out and put back, to join what the union now meets.
          x0 = Math.min(x0, rects[r]);
          y0 = Math.min(y0, rects[r + 1]);
          x1 = Math.max(x1, rects[r + 2]);
          y1 = Math.max(y1, rects[r + 3]);
          rects.splice(r, 4);
          r = -4;
        }
      }
      rects.push(x0, y0, x1, y1);
    },
    meets: function(box, k, rects) {
      for (var r = 0; r < rects.length; r += 4) {
        if (box[k * 4] < rects[r + 2] && rects[r] < box[k * 4 + 2] && box[k * 4 + 1] < rects[r + 3] &&
            rects[r + 1] < box[k * 4 + 3]) {
          return true;
        }
      }
      return false;
    },
    // Paints `plan` within `rects` (left, top, right, bottom, four numbers
    // each) or, `whole`, all of it.
    paintPlan: function(plan, rects, whole) {
      var H = HalfwayCanvas, ctx = H.ctx;
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.imageSmoothingEnabled = true;
      if (whole) {
        rects = [0, 0, plan.width, plan.height];
      } else {
        ctx.beginPath();
        for (var c = 0; c < rects.length; c += 4) ctx.rect(rects[c], rects[c + 1], rects[c + 2] - rects[c], rects[c + 3] - rects[c + 1]);
        ctx.clip();
      }
      ctx.fillStyle = 'rgb(' + (plan.clear >> 16) + ',' + ((plan.clear >> 8) & 255) + ',' + (plan.clear & 255) + ')';
      for (var f = 0; f < rects.length; f += 4) ctx.fillRect(rects[f], rects[f + 1], rects[f + 2] - rects[f], rects[f + 3] - rects[f + 1]);
      for (var k = 0; k < plan.n; k++) {
        if (whole || H.meets(plan.box, k, rects)) H.render(ctx, plan, k);
      }
      ctx.restore();
    },
    // Set when the canvas may no longer hold the last plan's picture (see
    // halfway_canvas_init): the next frame is painted whole.
    repaintAll: false,
    evict: function() {
      var frame = HalfwayCanvas.frame;
      var old = function(map) {
        map.forEach(function(v, k) {
          if (frame - v.used > 300) map.delete(k);
        });
      };
      HalfwayCanvas.images.forEach(function(image) {
        image.rasters.forEach(function(sizes, tint) {
          old(sizes);
          if (sizes.size === 0) image.rasters.delete(tint);
        });
        old(image.exacts);
        // The tints it still has rasters in.
        image.tints = new Set(image.rasters.keys());
        image.exacts.forEach(function(v, k) { image.tints.add(Math.floor(k / HalfwayCanvas.tintUnit)); });
        image.asked.forEach(function(v, k) {
          if (frame - v.last > 1) image.asked.delete(k);
        });
      });
      HalfwayCanvas.texts.forEach(function(v, k) {
        if (frame - v.used > 300) HalfwayCanvas.texts.delete(k);
      });
      HalfwayCanvas.tweens.forEach(function(v, k) {
        if (frame - v.frame > 300) HalfwayCanvas.tweens.delete(k);
      });
      if (HalfwayCanvas.widths.size > 4096) HalfwayCanvas.widths.clear();
    },
  },

  halfway_canvas_init__deps: ['$HalfwayCanvas'],
  halfway_canvas_init: function(selector) {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 0;
    HalfwayCanvas.canvas = canvas;
    HalfwayCanvas.ctx = canvas.getContext('2d', { alpha: false });
    HalfwayCanvas.measure = document.createElement('canvas').getContext('2d');
    HalfwayCanvas.images = [];
    HalfwayCanvas.plans = [HalfwayCanvas.Plan(256), HalfwayCanvas.Plan(256)];
    HalfwayCanvas.repaintAll = true;
    // The last frame painted anew, all of it, from what it drew: the tests
    // compare it with what painting only the changes left on the canvas.
    Module['halfwayPaintWhole'] = function() {
      HalfwayCanvas.paintPlan(HalfwayCanvas.plans[0], null, true);
    };
    // A font that arrives late draws the same texts differently; a canvas
    // whose context the browser took back (a phone in the background) comes
    // back blank; a page shown again is painted whole in case its canvas was
    // not kept while hidden.
    var again = function() { HalfwayCanvas.repaintAll = true; };
    if (document.fonts) {
      document.fonts.addEventListener('loadingdone', function() {
        HalfwayCanvas.texts.clear();
        HalfwayCanvas.tweens.clear();
        again();
      });
    }
    canvas.addEventListener('contextrestored', again);
    document.addEventListener('visibilitychange', again);
    // The canvas's box is read again after any change to it (see halfway_canvas_geometry).
    var moved = function() { HalfwayCanvas.box = null; };
    window.addEventListener('resize', moved);
    new ResizeObserver(moved).observe(canvas);
    HalfwayCanvas.lineMetrics = null;
    HalfwayCanvas.widths = new Map();
    HalfwayCanvas.texts = new Map();
    HalfwayCanvas.tweens = new Map();
    return HalfwayCanvas.ctx ? 1 : 0;
  },

  halfway_canvas_add_image__deps: ['$HalfwayCanvas'],
  halfway_canvas_add_image: function(bytes, length, svg) {
    var id = HalfwayCanvas.images.length;
    var data = HEAPU8.slice(bytes, bytes + length);
    var blob = new Blob([data], { type: svg ? 'image/svg+xml' : 'image/png' });
    var url = URL.createObjectURL(blob);
    // Its rasters: quarter-octave ones by tint, then size; exact ones by one
    // number of tint, size and turn (see `exact`); the tints it has any in.
    var image = { id: id, img: new Image(), ready: false, rasters: new Map(), exacts: new Map(), asked: new Map(), tints: new Set() };
    HalfwayCanvas.images.push(image);
    HalfwayCanvas.pending++;
    image.img.onload = function() {
      image.ready = true;
      HalfwayCanvas.pending--;
      URL.revokeObjectURL(url);
      // The browser sets an SVG's document up when it is first drawn (on a
      // slowed phone half the cost of its first raster): here, in a task
      // of its own, not in the frame that first shows it.
      HalfwayCanvas.measure.drawImage(image.img, 0, 0, 1, 1);
      HalfwayCanvas.measure.getImageData(0, 0, 1, 1);
    };
    image.img.onerror = function() {
      HalfwayCanvas.pending--;
      URL.revokeObjectURL(url);
      console.error('An image of the game could not be decoded (image ' + id + ').');
    };
    image.img.src = url;
    return id;
  },

  // Six doubles at `out`: the canvas's size in pixels, its size in CSS
  // pixels and its top-left on the page. The CSS box is read again only
  // once the window or the canvas's box has changed: a layout read every
  // frame (and every touch) cost a slowed phone half a millisecond a frame.
  halfway_canvas_geometry__deps: ['$HalfwayCanvas'],
  halfway_canvas_geometry: function(out) {
    var H = HalfwayCanvas, c = H.canvas, at = out >> 3;
    if (!H.box) H.box = c.getBoundingClientRect();
    HEAPF64[at] = c.width;
    HEAPF64[at + 1] = c.height;
    HEAPF64[at + 2] = H.box.width;
    HEAPF64[at + 3] = H.box.height;
    HEAPF64[at + 4] = H.box.left;
    HEAPF64[at + 5] = H.box.top;
  },

  halfway_canvas_frame_began__deps: ['$HalfwayCanvas'],
  halfway_canvas_frame_began: function(unhurried) {
    var H = HalfwayCanvas;
    H.frameBegan = performance.now();
    H.browserMs = H.paintedAt ? H.frameBegan - H.paintedAt : 0;
    H.unhurried = unhurried;
  },

  halfway_canvas_images_pending__deps: ['$HalfwayCanvas'],
  halfway_canvas_images_pending: function() { return HalfwayCanvas.pending; },

  halfway_canvas_line_height__deps: ['$HalfwayCanvas'],
  halfway_canvas_line_height: function(size) { return HalfwayCanvas.metrics(size).height; },

  halfway_canvas_text_width__deps: ['$HalfwayCanvas'],
  halfway_canvas_text_width: function(text, length, size) {
    return HalfwayCanvas.textWidth(HalfwayCanvas.words(text, length), size);
  },

  // Commands are 11 doubles each: kind, then for an image (0) its id, centre,
  // size, angle and tint; for a rect (1) centre, size, angle and colour, one
  // unused; for text (2) the UTF-8 pointer and length, top-left, pixel size
  // and colour.
  halfway_canvas_paint__deps: ['$HalfwayCanvas'],
  halfway_canvas_paint: function(commands, count, r, g, b) {
    var H = HalfwayCanvas;
    var ctx = H.ctx;
    if (!ctx) return;
    H.frame++;
    if (H.frame % 60 === 0) H.evict();
    var spent = performance.now() - H.frameBegan, aim = H.frameAimMs;
    if (H.unhurried) aim = Math.max(aim, Math.min(H.unhurriedAimMs, H.unhurriedGapMs - H.browserMs));
    H.skipped = spent > aim && !H.skipped;
    H.rasterBudget = H.skipped ? -1 : Math.max(H.rasterBudgetLeast, Math.min(H.unhurried ? aim : H.rasterBudgetMost, aim - spent));
    H.rasterSpent = 0;
    var before = H.plans[0], now = H.plans[1];
    if (now.cap < count) now = H.Plan(Math.max(count, now.cap * 2));
    H.plans[0] = now;
    H.plans[1] = before;
    var base = commands >> 3, n = 0;
    // Only at the same size of canvas (where a draw lies off it) does a command resolve as before.
    if (before.width !== H.canvas.width || before.height !== H.canvas.height) before.count = 0;
    for (var i = 0; i < count; i++) {
      var drew = H.plan(before, now, i, base + i * 11, n);
      now.entryOf[i] = drew ? n++ : -1;
    }
    now.commands.set(HEAPF64.subarray(base, base + count * 11));
    now.count = count;
    now.n = n;
    now.width = H.canvas.width;
    now.height = H.canvas.height;
    now.clear = (r << 16) | (g << 8) | b;
    var rects = [];
    var whole = H.repaintAll || before.width !== now.width || before.height !== now.height || before.clear !== now.clear;
    if (!whole) {
      H.changes(before, now, rects);
      var area = 0;
      for (var a = 0; a < rects.length; a += 4) area += (rects[a + 2] - rects[a]) * (rects[a + 3] - rects[a + 1]);
      // Past half the canvas, a clip saves less than it costs.
      whole = area > now.width * now.height / 2;
    }
    H.repaintAll = false;
    // The same picture: the canvas is left as it is, and not sent again.
    if (whole || rects.length > 0) H.paintPlan(now, rects, whole);
    H.makeWanted(spent, aim);
    H.paintedAt = performance.now();
  },

  halfway_canvas_prepare__deps: ['$HalfwayCanvas'],
  // `fresh`: what was wanted before (at another size of the canvas) is wanted no more.
  halfway_canvas_prepare: function(commands, count, fresh) {
    var H = HalfwayCanvas, base = commands >> 3;
    if (fresh) H.wanted = [];
    for (var i = 0; i < count; i++) {
      var c = base + i * 11, angle = HEAPF64[c + 6], quarters = Math.round(angle / 90);
      if (HEAPF64[c] === 2) {
        H.wanted.push([H.words(HEAPF64[c + 1], HEAPF64[c + 2]), HEAPF64[c + 5], HEAPF64[c + 6], HEAPF64[c + 7], HEAPF64[c + 8]]);
        continue;
      }
      if (HEAPF64[c] !== 0 || Math.abs(angle - quarters * 90) >= 0.01) continue;
      var w = H.whole(HEAPF64[c + 4]), h = H.whole(HEAPF64[c + 5]);
      if (!(w > 0 && h > 0)) continue;
      H.wanted.push([HEAPF64[c + 1], w, h, ((quarters % 4) + 4) % 4, HEAPF64[c + 7], HEAPF64[c + 8], HEAPF64[c + 9],
                     HEAPF64[c + 10] < H.faintAlpha]);
    }
  },

  halfway_canvas_rasters_made__deps: ['$HalfwayCanvas'],
  halfway_canvas_rasters_made: function() { return HalfwayCanvas.made; },
});
