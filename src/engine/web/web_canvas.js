// The canvas side of the browser backend: paints a frame's draw list from
// the command buffer the painter fills, loads the art as browser images and
// measures text with the browser's fonts.
mergeInto(LibraryManager.library, {
  $HalfwayCanvas: {
    canvas: null,
    ctx: null,
    measure: null,
    // Filled in by halfway_canvas_init: the library's objects are copied
    // into the page as source, which keeps no Map.
    images: null,
    pending: 0,
    frame: 0,
    groups: null,  // each group's canvases (two at most), by id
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
    // Rasters come in quarter-octave sizes, so a tween that scales an image
    // reuses a few of them instead of making one a frame.
    bucket: function(pixels) {
      if (!(pixels > 8)) return 8;
      var steps = Math.ceil(Math.log2(Math.min(pixels, 4096)) * 4);
      return Math.min(4096, Math.ceil(Math.pow(2, steps / 4)));
    },
    // The image at a size with a colour multiplied in; its alpha is applied
    // when it is drawn.
    // Milliseconds of making rasters a frame may spend; past them it makes do
    // with another size of the same look (null: none yet, left out). A screen
    // that shows much new art at once (the title, a level sliding in) so fills
    // in over a few frames instead of stalling one, on a phone for a tenth
    // of a second or more.
    rasterBudget: 3,
    rasterSpent: 0,
    // Rasters are kept on their image, by tint and size: numbers as keys, so
    // a frame of a few hundred draws builds no strings to find them.
    tintKey: function(r, g, b) { return (r << 16) | (g << 8) | b; },
    step: function(channel) { return channel === 255 ? 255 : Math.round(channel / 8) * 8; },
    raster: function(image, w, h, r, g, b) {
      var H = HalfwayCanvas;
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
      if (H.rasterSpent > H.rasterBudget) return H.nearest(sizes, w);
      hit = H.make(image, w, h, 0, r, g, b);
      sizes.set(w * 8192 + h, hit);
      return hit.canvas;
    },
    // A raster of `w` by `h` pixels turned `quarters` quarter turns
    // counter-clockwise, tinted.
    make: function(image, w, h, quarters, r, g, b, upright) {
      var started = performance.now();
      image.tints.add(HalfwayCanvas.tintKey(r, g, b));
      var c = document.createElement('canvas');
      var turned = quarters % 2 === 1;
      c.width = turned ? h : w;
      c.height = turned ? w : h;
      var x = c.getContext('2d');
      if (quarters !== 0) {
        x.translate(c.width / 2, c.height / 2);
        x.rotate(-quarters * Math.PI / 2);
        x.translate(-w / 2, -h / 2);
      }
      if (upright) {
        // Turned from the upright raster, already tinted: no second drawing of the art.
        x.drawImage(upright, 0, 0);
      } else {
        x.drawImage(image.img, 0, 0, w, h);
      }
      if (!upright && (r !== 255 || g !== 255 || b !== 255)) {
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
        x.fillRect(0, 0, w, h);
        // The fill covered the see-through parts too: cut it back to the image.
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(image.img, 0, 0, w, h);
      }
      // The canvas draws when it is first read: read a pixel now, so the
      // art is drawn here, inside the budget, and not when it is first
      // copied, where all of a new screen's art would land in one frame.
      x.getImageData(0, 0, 1, 1);
      HalfwayCanvas.rasterSpent += performance.now() - started;
      return { canvas: c, used: HalfwayCanvas.frame };
    },
    // The image at its drawn size in whole pixels, already turned: copied
    // one to one, which a canvas painting in software does several times
    // faster than scaling a raster. Made only for a size asked for in the
    // last few frames running, so a tween that scales an image every frame
    // uses the quarter-octave rasters instead of making one a frame.
    steadyFrames: 4,
    exact: function(image, w, h, quarters, r, g, b) {
      var H = HalfwayCanvas;
      if (w >= 4096 || h >= 4096) return null;
      // 24 bits of tint, 12 of each side and 2 of the turn: a double holds them whole.
      var key = H.tintKey(r, g, b) * 67108864 + w * 16384 + h * 4 + quarters;
      var hit = image.exacts.get(key);
      if (hit) {
        hit.used = H.frame;
        return hit.canvas;
      }
      // Art seen for the first time is made at its size at once (a level's
      // tiles sliding in): a scaled raster first would draw it twice.
      if (image.tints.size > 0) {
        // Frames running it was asked for, and the last.
        var seen = image.asked.get(key);
        if (!seen || seen.last < H.frame - 1) {
          seen = { frames: 0, last: H.frame - 1 };
          image.asked.set(key, seen);
        }
        if (seen.last !== H.frame) {
          seen.frames++;
          seen.last = H.frame;
        }
        if (seen.frames < H.steadyFrames) return null;
      }
      if (H.rasterSpent > H.rasterBudget) return null;
      image.asked.delete(key);
      // A turned raster is the upright one turned: the art is drawn once
      // for all four ways a tile faces.
      var upright = null;
      if (quarters !== 0) {
        upright = image.exacts.get(key - quarters);
        if (!upright) {
          upright = H.make(image, w, h, 0, r, g, b, null);
          image.exacts.set(key - quarters, upright);
        }
      }
      hit = H.make(image, w, h, quarters, r, g, b, upright ? upright.canvas : null);
      image.exacts.set(key, hit);
      return hit.canvas;
    },
    nearest: function(sizes, w) {
      var best = null;
      sizes.forEach(function(entry) {
        if (!best || Math.abs(entry.canvas.width - w) < Math.abs(best.canvas.width - w)) best = entry;
      });
      if (!best) return null;
      best.used = HalfwayCanvas.frame;
      return best.canvas;
    },
    // One command at `c` (an index into HEAPF64), moved by (dx, dy). Notes
    // in `complete` a draw that was left out or made do with another size,
    // so a group's picture is not kept with it.
    complete: true,
    draw: function(ctx, c, dx, dy) {
      var H = HalfwayCanvas;
      var kind = HEAPF64[c];
      if (kind === 0) {
        var image = H.images[HEAPF64[c + 1]];
        if (!image || !image.ready) {
          H.complete = false;
          return;
        }
        var cx = HEAPF64[c + 2] - dx, cy = HEAPF64[c + 3] - dy, w = HEAPF64[c + 4], h = HEAPF64[c + 5];
        var angle = HEAPF64[c + 6];
        var quarters = Math.round(angle / 90);
        if (Math.abs(angle - quarters * 90) < 0.01) {
          quarters = ((quarters % 4) + 4) % 4;
          var ew = Math.round(w), eh = Math.round(h);
          var one = ew > 0 && eh > 0 ? H.exact(image, ew, eh, quarters, HEAPF64[c + 7], HEAPF64[c + 8], HEAPF64[c + 9]) : null;
          if (one) {
            ctx.globalAlpha = HEAPF64[c + 10] / 255;
            ctx.drawImage(one, Math.round(cx - one.width / 2), Math.round(cy - one.height / 2));
            return;
          }
        }
        var bw = H.bucket(w), bh = H.bucket(h);
        var raster = H.raster(image, bw, bh, HEAPF64[c + 7], HEAPF64[c + 8], HEAPF64[c + 9]);
        if (!raster || raster.width !== bw || raster.height !== bh) H.complete = false;
        if (!raster) return;
        ctx.globalAlpha = HEAPF64[c + 10] / 255;
        if (angle === 0) {
          ctx.drawImage(raster, cx - w / 2, cy - h / 2, w, h);
        } else {
          // Counter-clockwise on screen, whose y grows downwards.
          ctx.translate(cx, cy);
          ctx.rotate(-angle * Math.PI / 180);
          ctx.drawImage(raster, -w / 2, -h / 2, w, h);
          ctx.setTransform(1, 0, 0, 1, 0, 0);
        }
      } else if (kind === 1) {
        var rx = HEAPF64[c + 1] - dx, ry = HEAPF64[c + 2] - dy, rw = HEAPF64[c + 3], rh = HEAPF64[c + 4];
        var ra = HEAPF64[c + 5];
        ctx.globalAlpha = HEAPF64[c + 9] / 255;
        ctx.fillStyle = 'rgb(' + HEAPF64[c + 6] + ',' + HEAPF64[c + 7] + ',' + HEAPF64[c + 8] + ')';
        if (ra === 0) {
          ctx.fillRect(rx - rw / 2, ry - rh / 2, rw, rh);
        } else {
          ctx.translate(rx, ry);
          ctx.rotate(-ra * Math.PI / 180);
          ctx.fillRect(-rw / 2, -rh / 2, rw, rh);
          ctx.setTransform(1, 0, 0, 1, 0, 0);
        }
      } else if (kind === 2) {
        var size = HEAPF64[c + 5];
        // In half-pixel steps: a label whose size is tweened (a count's
        // punch) then meets sizes whose glyphs the browser has made before,
        // not a new size each frame; half a pixel is not seen.
        ctx.font = H.font(Math.round(size * 2) / 2);
        ctx.globalAlpha = HEAPF64[c + 9] / 255;
        ctx.fillStyle = 'rgb(' + HEAPF64[c + 6] + ',' + HEAPF64[c + 7] + ',' + HEAPF64[c + 8] + ')';
        ctx.fillText(UTF8ToString(HEAPF64[c + 1], HEAPF64[c + 2]), HEAPF64[c + 3] - dx,
                     HEAPF64[c + 4] - dy + H.metrics(size).baseline);
      }
    },
    // The group whose marker is at `c`, of `n` commands: copied from its
    // canvas when one was painted with the same stamp and box, else painted
    // into one and copied. Two are kept a group: the board with and without
    // a layer that moves now and then (a hand).
    paintGroup: function(ctx, c, n) {
      var H = HalfwayCanvas;
      var key = HEAPF64[c + 1] + ':' + HEAPF64[c + 2];
      var stamp = HEAPF64[c + 3] + ':' + HEAPF64[c + 4];
      var x = HEAPF64[c + 5], y = HEAPF64[c + 6], w = HEAPF64[c + 7], h = HEAPF64[c + 8];
      var kept = H.groups.get(key);
      if (!kept) {
        kept = [];
        H.groups.set(key, kept);
      }
      var picture = null;
      for (var k = 0; k < kept.length; k++) {
        var p = kept[k];
        if (p.stamp === stamp && p.x === x && p.y === y && p.canvas.width === w && p.canvas.height === h) picture = p;
      }
      if (!picture) {
        // The least used of two makes way.
        if (kept.length >= 2) {
          kept.sort(function(a, b) { return a.used - b.used; });
          picture = kept[0];
        } else {
          picture = { canvas: document.createElement('canvas') };
          kept.push(picture);
        }
        var canvas = picture.canvas;
        canvas.width = w;  // also clears it
        canvas.height = h;
        var g = canvas.getContext('2d');
        g.imageSmoothingEnabled = true;
        H.complete = true;
        for (var d = 1; d <= n; d++) H.draw(g, c + d * 11, x, y);
        // A picture with art still loading is not kept: the next frame tries again.
        picture.stamp = H.complete ? stamp : '';
        picture.x = x;
        picture.y = y;
      }
      picture.used = H.frame;
      ctx.globalAlpha = 1;
      ctx.drawImage(picture.canvas, x, y);
      return true;
    },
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
        image.exacts.forEach(function(v, k) { image.tints.add(Math.floor(k / 67108864)); });
        image.asked.forEach(function(v, k) {
          if (frame - v.last > 1) image.asked.delete(k);
        });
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
    HalfwayCanvas.groups = new Map();
    HalfwayCanvas.lineMetrics = null;
    HalfwayCanvas.widths = new Map();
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
    };
    image.img.onerror = function() {
      HalfwayCanvas.pending--;
      URL.revokeObjectURL(url);
      console.error('An image of the game could not be decoded (image ' + id + ').');
    };
    image.img.src = url;
    return id;
  },

  halfway_canvas_images_pending__deps: ['$HalfwayCanvas'],
  halfway_canvas_images_pending: function() { return HalfwayCanvas.pending; },

  halfway_canvas_line_height__deps: ['$HalfwayCanvas'],
  halfway_canvas_line_height: function(size) { return HalfwayCanvas.metrics(size).height; },

  halfway_canvas_text_width__deps: ['$HalfwayCanvas'],
  halfway_canvas_text_width: function(text, length, size) {
    var s = UTF8ToString(text, length);
    var w = HalfwayCanvas.widths.get(s);
    if (w === undefined) {
      var ctx = HalfwayCanvas.measure;
      ctx.font = HalfwayCanvas.font(HalfwayCanvas.measureSize);
      w = ctx.measureText(s).width / HalfwayCanvas.measureSize;
      HalfwayCanvas.widths.set(s, w);
    }
    return w * size;
  },

  // Commands are 11 doubles each: kind, then for an image (0) its id, centre,
  // size, angle and tint; for a rect (1) centre, size, angle and colour, one
  // unused; for text (2) the UTF-8 pointer and length, top-left, pixel size
  // and colour; for a group (3) its id and stamp as 32-bit halves, its box
  // (left, top, width, height) and how many of the commands after it are
  // the group's.
  halfway_canvas_paint__deps: ['$HalfwayCanvas'],
  halfway_canvas_paint: function(commands, count, r, g, b) {
    var H = HalfwayCanvas;
    var ctx = H.ctx;
    if (!ctx) return;
    H.frame++;
    H.rasterSpent = 0;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    ctx.fillRect(0, 0, H.canvas.width, H.canvas.height);
    ctx.imageSmoothingEnabled = true;
    var base = commands >> 3;
    for (var i = 0; i < count; i++) {
      var c = base + i * 11;
      if (HEAPF64[c] !== 3) {
        H.draw(ctx, c, 0, 0);
        continue;
      }
      var n = HEAPF64[c + 9];
      if (H.paintGroup(ctx, c, n)) {
        i += n;
      }
    }
    ctx.globalAlpha = 1;
    if (H.frame % 60 === 0) {
      H.evict();
      H.groups.forEach(function(kept, k) {
        var used = kept.filter(function(p) { return H.frame - p.used <= 300; });
        if (used.length === 0) H.groups.delete(k);
        else H.groups.set(k, used);
      });
    }
  },
});
