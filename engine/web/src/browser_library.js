// The browser side of the web backend: drawing on a 2D canvas, images decoded by the browser,
// text measurement, Web Audio, local storage and the device language. The C++ side calls the
// qw_* functions (declared in browser.h); everything they keep lives in QW.
//
// Drawing: a node's world transform (design points, y up) is combined with the view's
// design-to-pixel mapping into one canvas transform, so rotation, scale and skew come out
// exactly as the core computes them. Images are kept as canvases or decoded <img> elements
// under small integer ids.

mergeInto(LibraryManager.library, {
  $QW: {
    // The game's faces, which the page loads before the game starts (fonts/*.woff2); DejaVu
    // Sans where they are missing.
    fallbackFamily: '"DejaVu Sans", "Verdana", sans-serif',
    ctx: null,
    // The design-to-pixel mapping of the target being drawn: set by qw_canvas_begin.
    sx: 1,
    sy: 1,
    height: 0,
    images: [null],  // id → {state: 0 pending | 1 ready | 2 failed, source}
    // Tinted particle dots by colour. Made when first needed: a library object is copied into
    // the script as text, and a Map written here would arrive as a plain object.
    dots: null,
    // Tinted copies of particle images by image and colour, also made when first needed.
    tints: null,
    measureCtx: null,
    replayCanvas: null,

    newCanvas: function (w, h) {
      var c = document.createElement('canvas');
      c.width = Math.max(1, w);
      c.height = Math.max(1, h);
      return c;
    },

    measuring: function () {
      if (!QW.measureCtx) QW.measureCtx = QW.newCanvas(4, 4).getContext('2d');
      return QW.measureCtx;
    },

    // The face of a text's script, by the rule of engine/sdl/script_faces.h: Arabic, Hangul,
    // Kana, then Han (in the regional face of `lang`), else the rounded face.
    faceOf: function (text, lang) {
      var face = 'Quillora Round';
      if (/[\u0600-\u06FF\u0750-\u077F\uFB50-\uFDFF\uFE70-\uFEFF]/.test(text)) {
        face = 'Quillora Arabic';
      } else if (/[\u1100-\u11FF\u3130-\u318F\uAC00-\uD7AF]/.test(text)) {
        face = 'Quillora CJK KR';
      } else if (/[\u3040-\u30FF\u31F0-\u31FF]/.test(text)) {
        face = 'Quillora CJK JP';
      } else if (/[\u3000-\u303F\u3400-\u4DBF\u4E00-\u9FFF\uFF00-\uFFEF]/.test(text)) {
        face = lang === 'ja' ? 'Quillora CJK JP' : lang === 'ko' ? 'Quillora CJK KR' : 'Quillora CJK SC';
      }
      return face;
    },

    // The font families of a text: its face, the page's small face of the language names in that
    // script, then the fallback. `need` (a text drawn or measured by the game itself) asks the
    // page for the face, which it loads when first asked.
    family: function (text, lang, need) {
      var face = QW.faceOf(text, lang);
      if (need && Module['quilloraNeedFace']) Module['quilloraNeedFace'](face);
      var names = face === 'Quillora Round' ? '' : '"' + face + ' Names", ';
      return '"' + face + '", ' + names + QW.fallbackFamily;
    },

    font: function (px, text, lang, need) {
      return px + 'px ' + QW.family(text, lang || '', need);
    },

    // Width and height of one line as the fallback font sets it, in whole pixels.
    lineSize: function (ctx, text) {
      var m = ctx.measureText(text);
      return [Math.round(m.width),
              Math.round(m.fontBoundingBoxAscent) + Math.round(m.fontBoundingBoxDescent),
              Math.round(m.fontBoundingBoxAscent)];
    },

    // A decoded picture on a canvas of its entry's size, with its words written in.
    withWords: function (img, words) {
      var canvas = QW.newCanvas(words.width, words.height);
      var ctx = canvas.getContext('2d');
      ctx.drawImage(img, 0, 0, canvas.width, canvas.height);
      if (words.text) {
        QW.drawTextInBox(ctx, words.text, words.lang, words.color, words.x, words.y, words.w,
                         words.h);
      }
      return canvas;
    },

    addImage: function (image) {
      QW.images.push(image);
      return QW.images.length - 1;
    },

    shapePath: function (ctx, shape, x, y, w, h, radius) {
      ctx.beginPath();
      if (shape === 2) {
        ctx.ellipse(x + w / 2, y + h / 2, Math.max(0, w / 2), Math.max(0, h / 2), 0, 0, 2 * Math.PI);
      } else if (shape === 1 && radius > 0) {
        ctx.roundRect(x, y, w, h, radius);
      } else {
        ctx.rect(x, y, w, h);
      }
    },

    // Words broken into lines no wider than maxWidth; null when a word alone is wider.
    wrap: function (ctx, text, maxWidth) {
      var words = text.split(' ');
      var lines = [];
      var line = '';
      for (var i = 0; i < words.length; ++i) {
        if (QW.lineSize(ctx, words[i])[0] > maxWidth) return null;
        var candidate = line ? line + ' ' + words[i] : words[i];
        if (line && QW.lineSize(ctx, candidate)[0] > maxWidth) {
          lines.push(line);
          line = words[i];
        } else {
          line = candidate;
        }
      }
      lines.push(line);
      return lines;
    },

    // The text as large as fits the box (x, y, w, h in pixels of the picture, from its top
    // left), centred in it: one line, or broken at spaces when that lets it be larger; at the
    // smallest size it is drawn anyway (and clipped by the picture).
    drawTextInBox: function (ctx, text, lang, color, x, y, w, h) {
      var boxW = Math.max(1, w);
      var boxH = Math.max(1, h);
      var canWrap = text.indexOf(' ') >= 0;
      var size = Math.min(64, Math.max(6, Math.floor(boxH / 3)));
      var lines = null;
      var lineHeight = 0;
      var ascent = 0;
      while (true) {
        ctx.font = QW.font(size, text, lang);
        var one = QW.lineSize(ctx, text);
        lineHeight = one[1];
        ascent = one[2];
        if ((one[0] <= boxW && one[1] <= boxH) || size === 6) {
          lines = [text];
          break;
        }
        if (canWrap) {
          var wrapped = QW.wrap(ctx, text, boxW);
          if (wrapped && wrapped.length * lineHeight <= boxH) {
            lines = wrapped;
            break;
          }
        }
        size = Math.max(6, Math.min(size - 1, Math.floor(size * 9 / 10)));
      }
      ctx.fillStyle = color;
      ctx.textAlign = 'center';
      ctx.textBaseline = 'alphabetic';
      var top = y + Math.floor((boxH - lines.length * lineHeight) / 2);
      for (var i = 0; i < lines.length; ++i) {
        ctx.fillText(lines[i], x + boxW / 2, top + i * lineHeight + ascent);
      }
    },

    // A placeholder's label: the middle 85 % by 80 % of the picture.
    drawLabel: function (ctx, text, color, w, h) {
      var boxW = Math.max(1, Math.floor(w * 85 / 100));
      var boxH = Math.max(1, Math.floor(h * 80 / 100));
      QW.drawTextInBox(ctx, text, '', color, Math.floor((w - boxW) / 2), Math.floor((h - boxH) / 2),
                       boxW, boxH);
    },

    // The image multiplied by a colour, as the desktop tints a textured particle. Colours are
    // kept at 32 levels a channel, so that fading particles reuse a few copies.
    tinted: function (id, source, r, g, b) {
      if ((r & g & b) === 255) return source;
      var level = function (v) { return Math.round((v >> 3) * 255 / 31); };
      r = level(r);
      g = level(g);
      b = level(b);
      if (!QW.tints) QW.tints = new Map();
      var key = id * 16777216 + ((r << 16) | (g << 8) | b);
      var tint = QW.tints.get(key);
      if (tint) return tint;
      var w = source.naturalWidth || source.width;
      var h = source.naturalHeight || source.height;
      tint = QW.newCanvas(w, h);
      var ctx = tint.getContext('2d');
      ctx.drawImage(source, 0, 0, tint.width, tint.height);
      ctx.globalCompositeOperation = 'multiply';
      ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
      ctx.fillRect(0, 0, tint.width, tint.height);
      ctx.globalCompositeOperation = 'destination-in';
      ctx.drawImage(source, 0, 0, tint.width, tint.height);
      if (QW.tints.size > 2048) QW.tints.clear();
      QW.tints.set(key, tint);
      return tint;
    },

    dot: function (r, g, b) {
      if (!QW.dots) QW.dots = new Map();
      var key = (r << 16) | (g << 8) | b;
      var dot = QW.dots.get(key);
      if (dot) return dot;
      var size = 64;
      dot = QW.newCanvas(size, size);
      var ctx = dot.getContext('2d');
      var image = ctx.createImageData(size, size);
      for (var y = 0; y < size; ++y) {
        for (var x = 0; x < size; ++x) {
          var d = Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2);
          var a = Math.min(1, Math.max(0, 1 - d));
          var i = (y * size + x) * 4;
          image.data[i] = r;
          image.data[i + 1] = g;
          image.data[i + 2] = b;
          image.data[i + 3] = Math.round(255 * a * a);
        }
      }
      ctx.putImageData(image, 0, 0);
      if (QW.dots.size > 512) QW.dots.clear();
      QW.dots.set(key, dot);
      return dot;
    },

    // The node's space (y up, origin bottom-left) in canvas pixels.
    setNodeTransform: function (a, b, c, d, tx, ty) {
      QW.ctx.setTransform(QW.sx * a, -QW.sy * b, QW.sx * c, -QW.sy * d, QW.sx * tx,
                          QW.height - QW.sy * ty);
    },

    audio: null,
  },

  // ---- drawing ----

  qw_canvas_begin__deps: ['$QW'],
  qw_canvas_begin: function (target, designW, designH, r, g, b, a) {
    var canvas;
    if (target === 0) {
      canvas = Module['canvas'];
    } else if (target === 2) {
      // The album's photo size: 480 × 600 pixels, whatever the frame's design size.
      if (!QW.photoCanvas) QW.photoCanvas = QW.newCanvas(480, 600);
      canvas = QW.photoCanvas;
    } else {
      // One pixel a design point, as the native shots.
      if (!QW.replayCanvas) QW.replayCanvas = QW.newCanvas(designW, designH);
      canvas = QW.replayCanvas;
    }
    QW.ctx = canvas.getContext('2d');
    QW.sx = designW > 0 ? canvas.width / designW : 1;
    QW.sy = designH > 0 ? canvas.height / designH : 1;
    QW.height = canvas.height;
    var ctx = QW.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.imageSmoothingEnabled = true;
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = 'rgba(' + r + ',' + g + ',' + b + ',' + a / 255 + ')';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
  },

  qw_canvas_keep__deps: ['$QW'],
  qw_canvas_keep: function (designW, designH, r, g, b, a) {
    var canvas = Module['canvas'];
    QW.ctx = canvas.getContext('2d');
    QW.sx = designW > 0 ? canvas.width / designW : 1;
    QW.sy = designH > 0 ? canvas.height / designH : 1;
    QW.height = canvas.height;
    QW.clear = 'rgba(' + r + ',' + g + ',' + b + ',' + a / 255 + ')';
  },

  qw_canvas_clip__deps: ['$QW'],
  qw_canvas_clip: function (x, y, w, h, reachPtr) {
    var ctx = QW.ctx;
    var canvas = ctx.canvas;
    // A margin for edges rounded outward, as the SDL canvas leaves.
    var margin = 2;
    var left = Math.max(0, Math.floor(x * QW.sx) - margin);
    var right = Math.min(canvas.width, Math.ceil((x + w) * QW.sx) + margin);
    var top = Math.max(0, Math.floor(QW.height - (y + h) * QW.sy) - margin);
    var bottom = Math.min(canvas.height, Math.ceil(QW.height - y * QW.sy) + margin);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.beginPath();
    ctx.rect(left, top, Math.max(0, right - left), Math.max(0, bottom - top));
    ctx.clip();
    ctx.clearRect(left, top, right - left, bottom - top);
    ctx.fillStyle = QW.clear;
    ctx.fillRect(left, top, right - left, bottom - top);
    // What meets the clip, with room for an edge smoothed a pixel outward.
    var padX = margin / QW.sx;
    var padY = margin / QW.sy;
    var at = reachPtr >> 2;
    HEAPF32[at] = left / QW.sx - padX;
    HEAPF32[at + 1] = (QW.height - bottom) / QW.sy - padY;
    HEAPF32[at + 2] = Math.max(0, right - left) / QW.sx + 2 * padX;
    HEAPF32[at + 3] = Math.max(0, bottom - top) / QW.sy + 2 * padY;
    if (right <= left || bottom <= top) HEAPF32[at + 2] = 0;
  },

  qw_canvas_unclip__deps: ['$QW'],
  qw_canvas_unclip: function () {
    QW.ctx.restore();
  },

  qw_draw_image__deps: ['$QW'],
  qw_draw_image: function (id, a, b, c, d, tx, ty, w, h, opacity) {
    var image = QW.images[id];
    if (!image || image.state !== 1 || !image.source) return;
    var ctx = QW.ctx;
    QW.setNodeTransform(a, b, c, d, tx, ty);
    ctx.transform(1, 0, 0, -1, 0, h);
    ctx.globalAlpha = opacity / 255;
    ctx.drawImage(image.source, 0, 0, w, h);
    ctx.globalAlpha = 1;
  },

  qw_draw_rect__deps: ['$QW'],
  qw_draw_rect: function (a, b, c, d, tx, ty, w, h, r, g, bl, al) {
    QW.setNodeTransform(a, b, c, d, tx, ty);
    QW.ctx.fillStyle = 'rgba(' + r + ',' + g + ',' + bl + ',' + al / 255 + ')';
    QW.ctx.fillRect(0, 0, w, h);
  },

  // hAlign 0 left, 1 centre, 2 right; vAlign 0 top, 1 centre, 2 bottom.
  qw_draw_text__deps: ['$QW'],
  qw_draw_text: function (textPtr, size, r, g, b, hAlign, vAlign, a, bb, c, d, tx, ty, w, h,
                          opacity) {
    var text = UTF8ToString(textPtr);
    var ctx = QW.ctx;
    QW.setNodeTransform(a, bb, c, d, tx, ty);
    ctx.transform(1, 0, 0, -1, 0, h);
    ctx.font = QW.font(Math.max(1, Math.round(size)), text, '', true);
    var lines = text.split('\n');
    var sizes = lines.map(function (line) { return QW.lineSize(ctx, line); });
    var lineHeight = sizes[0][1];
    var blockW = Math.max.apply(null, sizes.map(function (s) { return s[0]; }));
    var blockH = lineHeight * lines.length;
    var before = hAlign === 0 ? 0 : hAlign === 1 ? 0.5 : 1;
    var above = vAlign === 0 ? 0 : vAlign === 1 ? 0.5 : 1;
    var left = (w - blockW) * before;
    var top = (h - blockH) * above;
    ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    ctx.globalAlpha = opacity / 255;
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    for (var i = 0; i < lines.length; ++i) {
      var x = left + (blockW - sizes[i][0]) * before;
      ctx.fillText(lines[i], x, top + i * lineHeight + sizes[i][2]);
    }
    ctx.globalAlpha = 1;
  },

  // One particle: a square of `size` points centred on (x, y), turned clockwise by `rotation`.
  qw_draw_particle__deps: ['$QW'],
  qw_draw_particle: function (id, x, y, size, rotation, r, g, b, a, additive) {
    var source;
    if (id) {
      var image = QW.images[id];
      if (!image || image.state !== 1) return;
      source = QW.tinted(id, image.source, r, g, b);
    } else {
      source = QW.dot(r, g, b);
    }
    var ctx = QW.ctx;
    ctx.setTransform(QW.sx, 0, 0, QW.sy, x * QW.sx, QW.height - y * QW.sy);
    ctx.rotate(rotation * Math.PI / 180);
    ctx.globalAlpha = a / 255;
    ctx.globalCompositeOperation = additive ? 'lighter' : 'source-over';
    ctx.drawImage(source, -size / 2, -size / 2, size, size);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
  },

  // The replay canvas as a PNG data URL, kept under `name` for the page to hand out.
  qw_snapshot__deps: ['$QW'],
  qw_snapshot: function (namePtr) {
    var name = UTF8ToString(namePtr);
    Module['quilloraShots'] = Module['quilloraShots'] || {};
    Module['quilloraShots'][name] = QW.replayCanvas ? QW.replayCanvas.toDataURL('image/png') : '';
  },

  // The photo canvas as a PNG file of the file system (the album's folder).
  qw_photo_save__deps: ['$QW', '$FS'],
  qw_photo_save: function (pathPtr) {
    if (!QW.photoCanvas) return 0;
    try {
      var url = QW.photoCanvas.toDataURL('image/png');
      var text = atob(url.substring(url.indexOf(',') + 1));
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      FS.writeFile(UTF8ToString(pathPtr), bytes);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // ---- images ----

  // shape: 0 rect, 1 rounded, 2 ellipse, 3 none.
  qw_image_placeholder__deps: ['$QW'],
  qw_image_placeholder: function (shape, r, g, b, a, labelPtr, w, h) {
    var canvas = QW.newCanvas(w, h);
    if (shape !== 3) {
      var ctx = canvas.getContext('2d');
      var outline = Math.min(6, Math.max(1.5, Math.min(w, h) / 30));
      var radius = shape === 1 ? Math.min(w, h) / 2 * 0.35 : 0;
      var dark = 0.6;
      QW.shapePath(ctx, shape, 0, 0, w, h, radius);
      ctx.fillStyle = 'rgba(' + Math.round(r * dark) + ',' + Math.round(g * dark) + ',' +
                      Math.round(b * dark) + ',' + a / 255 + ')';
      ctx.fill();
      QW.shapePath(ctx, shape, outline, outline, w - 2 * outline, h - 2 * outline,
                   Math.max(0, radius - outline));
      ctx.globalCompositeOperation = 'source-atop';
      ctx.fillStyle = 'rgba(' + r + ',' + g + ',' + b + ',1)';
      ctx.fill();
      ctx.globalCompositeOperation = 'source-over';
      var label = UTF8ToString(labelPtr);
      if (label) {
        var luminance = 0.299 * r + 0.587 * g + 0.114 * b;
        QW.drawLabel(ctx, label, luminance > 140 ? 'rgb(40,40,40)' : 'rgb(255,255,255)', w, h);
      }
    }
    return QW.addImage({state: 1, source: canvas});
  },

  qw_image_checker__deps: ['$QW'],
  qw_image_checker: function (w, h) {
    var canvas = QW.newCanvas(w, h);
    var ctx = canvas.getContext('2d');
    var cell = Math.max(4, Math.floor(Math.min(canvas.width, canvas.height) / 8));
    for (var y = 0; y < canvas.height; y += cell) {
      for (var x = 0; x < canvas.width; x += cell) {
        ctx.fillStyle = ((x / cell + y / cell) % 2) ? 'rgb(255,0,255)' : 'rgb(250,250,250)';
        ctx.fillRect(x, y, cell, cell);
      }
    }
    return QW.addImage({state: 1, source: canvas});
  },

  // An encoded picture (PNG, SVG, ...) handed over as bytes; the browser decodes it in the
  // background and the image reads as pending until then.
  qw_image_encoded__deps: ['$QW'],
  qw_image_encoded: function (bytesPtr, length, mimePtr) {
    var bytes = HEAPU8.slice(bytesPtr, bytesPtr + length);
    var blob = new Blob([bytes], {type: UTF8ToString(mimePtr)});
    var url = URL.createObjectURL(blob);
    var entry = {state: 0, source: null, words: null};
    var img = new Image();
    img.onload = function () {
      URL.revokeObjectURL(url);
      var finish = function () {
        entry.source = entry.words ? QW.withWords(img, entry.words) : img;
        entry.state = 1;
      };
      // Words are written once the page has the face they need (it may still be loading).
      var wait = entry.words && entry.words.text && Module['quilloraFaceWait'];
      if (wait) {
        wait(QW.faceOf(entry.words.text, entry.words.lang)).then(finish);
      } else {
        finish();
      }
    };
    img.onerror = function () {
      entry.state = 2;
      URL.revokeObjectURL(url);
    };
    img.src = url;
    return QW.addImage(entry);
  },

  // Words for a picture still decoding: once decoded it is drawn on a canvas of width × height
  // pixels and the text written into the box (x, y, w, h pixels from the top left).
  qw_image_words__deps: ['$QW'],
  qw_image_words: function (id, textPtr, langPtr, x, y, w, h, r, g, b, width, height) {
    var image = QW.images[id];
    if (!image || image.state !== 0) return;
    image.words = {text: UTF8ToString(textPtr), lang: UTF8ToString(langPtr), x: x, y: y, w: w, h: h,
                   color: 'rgb(' + r + ',' + g + ',' + b + ')', width: width, height: height};
  },

  qw_image_state__deps: ['$QW'],
  qw_image_state: function (id) {
    var image = QW.images[id];
    return image ? image.state : 2;
  },

  // Images still being decoded, for a page that waits for them before a screenshot.
  qw_images_pending__deps: ['$QW'],
  qw_images_pending: function () {
    return QW.images.filter(function (image) { return image && image.state === 0; }).length;
  },

  // ---- text ----

  qw_measure_text__deps: ['$QW'],
  qw_measure_text: function (textPtr, size, outPtr) {
    var ctx = QW.measuring();
    var text = UTF8ToString(textPtr);
    ctx.font = QW.font(Math.max(1, Math.round(size)), text, '', true);
    var lines = text.split('\n');
    var widest = 0;
    var height = 0;
    for (var i = 0; i < lines.length; ++i) {
      var s = QW.lineSize(ctx, lines[i] || ' ');
      if (lines[i]) widest = Math.max(widest, s[0]);
      height += s[1];
    }
    HEAPF32[outPtr >> 2] = widest;
    HEAPF32[(outPtr >> 2) + 1] = height;
  },

  // ---- sound (Web Audio) ----
  // The audio context starts suspended until the first touch or key, as browsers require;
  // music asked for before that starts when it resumes, effects before that are skipped.

  $QWAudio__deps: ['$QW'],
  $QWAudio: {
    get: function () {
      if (!QW.audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        var a = {ctx: Context ? new Context() : null, sounds: [null], music: null,
                 musicGain: null, effectsGain: null, voiceGain: null, effects: new Map(),
                 nextEffect: 1, voice: null, unlocked: false, hidden: false};
        if (a.ctx) {
          a.musicGain = a.ctx.createGain();
          a.musicGain.connect(a.ctx.destination);
          a.effectsGain = a.ctx.createGain();
          a.effectsGain.connect(a.ctx.destination);
          a.voiceGain = a.ctx.createGain();
          a.voiceGain.connect(a.ctx.destination);
          var unlock = function () {
            a.unlocked = true;
            if (!a.hidden) a.ctx.resume();
          };
          window.addEventListener('pointerdown', unlock, true);
          window.addEventListener('keydown', unlock, true);
          window.addEventListener('touchend', unlock, true);
        }
        QW.audio = a;
      }
      return QW.audio;
    },
    startMusic: function (a) {
      var m = a.music;
      if (!m || m.source || !a.sounds[m.id] || !a.sounds[m.id].buffer) return;
      var source = a.ctx.createBufferSource();
      source.buffer = a.sounds[m.id].buffer;
      source.loop = m.loop;
      source.connect(a.musicGain);
      source.start();
      m.source = source;
    },
  },

  qw_sound_load__deps: ['$QWAudio'],
  qw_sound_load: function (bytesPtr, length) {
    var a = QWAudio.get();
    if (!a.ctx) return 0;
    var entry = {buffer: null, failed: false};
    a.sounds.push(entry);
    var id = a.sounds.length - 1;
    var bytes = HEAPU8.slice(bytesPtr, bytesPtr + length);
    a.ctx.decodeAudioData(bytes.buffer).then(function (buffer) {
      entry.buffer = buffer;
      QWAudio.startMusic(a);
    }, function () {
      entry.failed = true;
    });
    return id;
  },

  // A sound rendered in the page: 16-bit mono samples made into an AudioBuffer as they are.
  qw_sound_pcm__deps: ['$QWAudio'],
  qw_sound_pcm: function (samplesPtr, count, rate) {
    var a = QWAudio.get();
    if (!a.ctx || count === 0) return 0;
    var buffer = a.ctx.createBuffer(1, count, rate);
    var channel = buffer.getChannelData(0);
    var first = samplesPtr >> 1;
    for (var i = 0; i < count; i++) channel[i] = HEAP16[first + i] / 32768;
    a.sounds.push({buffer: buffer, failed: false});
    QWAudio.startMusic(a);
    return a.sounds.length - 1;
  },

  qw_music_play__deps: ['$QWAudio'],
  qw_music_play: function (id, loop) {
    var a = QWAudio.get();
    if (!a.ctx) return;
    if (a.music && a.music.source) a.music.source.stop();
    a.music = {id: id, loop: !!loop, source: null};
    QWAudio.startMusic(a);
  },

  qw_music_resume__deps: ['$QWAudio'],
  qw_music_resume: function () {
    var a = QWAudio.get();
    if (a.ctx && a.unlocked && !a.hidden) a.ctx.resume();
  },

  qw_volumes__deps: ['$QWAudio'],
  qw_volumes: function (music, effects, voice) {
    var a = QWAudio.get();
    if (!a.ctx) return;
    a.musicGain.gain.value = music;
    a.effectsGain.gain.value = effects;
    a.voiceGain.gain.value = voice;
  },

  qw_effect_play__deps: ['$QWAudio'],
  qw_effect_play: function (id, loop, playsOut) {
    var a = QWAudio.get();
    var sound = a.sounds[id];
    if (!a.ctx || a.ctx.state !== 'running' || !sound || !sound.buffer) return;
    var source = a.ctx.createBufferSource();
    source.buffer = sound.buffer;
    source.loop = !!loop;
    // Each effect through its own gain, so that a stop can fade it out.
    var gain = a.ctx.createGain();
    source.connect(gain);
    gain.connect(a.effectsGain);
    var handle = a.nextEffect++;
    a.effects.set(handle, {source: source, gain: gain, playsOut: !!playsOut});
    source.onended = function () { a.effects.delete(handle); };
    source.start();
  },

  // The heroine's voice on a channel of its own, one line at a time: a line asked for while
  // another plays is dropped.
  qw_voice_play__deps: ['$QWAudio'],
  qw_voice_play: function (id) {
    var a = QWAudio.get();
    var sound = a.sounds[id];
    if (!a.ctx || a.ctx.state !== 'running' || !sound || !sound.buffer || a.voice) return;
    var source = a.ctx.createBufferSource();
    source.buffer = sound.buffer;
    // Through its own gain, so that a stop can fade it out.
    var gain = a.ctx.createGain();
    source.connect(gain);
    gain.connect(a.voiceGain);
    var voice = {source: source, gain: gain};
    a.voice = voice;
    source.onended = function () { if (a.voice === voice) a.voice = null; };
    source.start();
  },

  // Every effect and the voice fade out over fadeSeconds instead of stopping dead; praise
  // plays on.
  qw_effects_stop__deps: ['$QWAudio'],
  qw_effects_stop: function (fadeSeconds) {
    var a = QWAudio.get();
    if (!a.ctx) return;
    var now = a.ctx.currentTime;
    var fade = function (sound) {
      sound.gain.gain.setValueAtTime(sound.gain.gain.value, now);
      sound.gain.gain.linearRampToValueAtTime(0, now + fadeSeconds);
      sound.source.stop(now + fadeSeconds);
    };
    a.effects.forEach(function (effect, handle) {
      if (effect.playsOut) return;
      fade(effect);
      a.effects.delete(handle);
    });
    if (a.voice) fade(a.voice);
    a.voice = null;
  },

  // The page hidden: everything pauses; shown again: it goes on (once unlocked).
  qw_audio_hidden__deps: ['$QWAudio'],
  qw_audio_hidden: function (hidden) {
    var a = QWAudio.get();
    a.hidden = !!hidden;
    if (!a.ctx) return;
    if (hidden) a.ctx.suspend();
    else if (a.unlocked) a.ctx.resume();
  },

  // ---- store (local storage) ----

  // 1 and *out set when the key holds a whole number; 0 when it is absent or holds anything else.
  qw_store_get: function (keyPtr, outPtr) {
    var text = null;
    try {
      text = window.localStorage.getItem(UTF8ToString(keyPtr));
    } catch (e) {
      return 0;
    }
    if (text === null || !/^-?[0-9]{1,10}$/.test(text)) return 0;
    var value = Number(text);
    if (value < -2147483648 || value > 2147483647) return 0;
    HEAP32[outPtr >> 2] = value;
    return 1;
  },

  // 1 when written; 0 when the browser refuses (storage full or switched off).
  qw_store_set: function (keyPtr, value) {
    try {
      window.localStorage.setItem(UTF8ToString(keyPtr), String(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // ---- device ----

  qw_language: function (outPtr, capacity) {
    var code = ((navigator.language || 'en').split('-')[0] || 'en').toLowerCase();
    stringToUTF8(code, outPtr, capacity);
  },
});
