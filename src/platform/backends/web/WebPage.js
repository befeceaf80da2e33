// The page's side of the web backend: what the game's C++ calls in the page. The page's own
// script (web/page.js) lays the canvas out, forwards events and runs the frame loop; it keeps
// its state in Module.dressupPage, which these functions use.

mergeInto(LibraryManager.library, {
    // Copies the changed areas of the frame (RGBA rows, top first) to the canvas.
    dressup_web_present: function (pixels, width, height, rects, count) {
        var page = Module.dressupPage;
        var canvas = page.canvas;
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
            page.context = null;
        }
        if (!page.context) {
            page.context = canvas.getContext('2d');
        }
        var stride = width * 4;
        if (!page.pixels || page.pixels.byteLength < stride * height) {
            page.pixels = new ArrayBuffer(stride * height);
        }
        for (var i = 0; i < count; i++) {
            var r = (rects >> 2) + i * 4;
            var x0 = HEAP32[r], y0 = HEAP32[r + 1], x1 = HEAP32[r + 2], y1 = HEAP32[r + 3];
            var w = x1 - x0, h = y1 - y0;
            if (w <= 0 || h <= 0) continue;
            var data = new Uint8ClampedArray(page.pixels, 0, w * h * 4);
            if (w === width) {
                data.set(HEAPU8.subarray(pixels + y0 * stride, pixels + y1 * stride));
            } else {
                for (var y = 0; y < h; y++) {
                    var from = pixels + (y0 + y) * stride + x0 * 4;
                    data.set(HEAPU8.subarray(from, from + w * 4), y * w * 4);
                }
            }
            page.context.putImageData(new ImageData(data, w, h), x0, y0);
            page.pixelsCopied += w * h;
        }
        page.framesPresented++;
    },

    dressup_web_fix_screen: function (width, height) {
        Module.dressupPage.fixScreen(width, height);
    },

    dressup_web_finished: function (code) {
        Module.dressupPage.finished(code);
    },

    // The data folder reached the browser's storage once the returned promise settles; a second
    // request while one is under way runs once that one has ended.
    dressup_web_sync_data: function () {
        Module.dressupPage.syncData();
    },

    // A store's own link opens its listing on the store's web site.
    dressup_web_open_link: function (link) {
        var address = UTF8ToString(link);
        var market = /^market:\/\/details\?(.*)$/i.exec(address);
        var amazon = /^amzn:\/\/apps\/android\?(.*)$/i.exec(address);
        if (market) {
            address = 'https://play.google.com/store/apps/details?' + market[1];
        } else if (amazon) {
            address = 'https://www.amazon.com/gp/mas/dl/android?' + amazon[1];
        } else if (/^(market|amzn):/i.test(address)) {
            address = address.replace(/^market:\/\//i, 'https://play.google.com/store/')
                .replace(/^amzn:\/\//i, 'https://www.amazon.com/gp/mas/dl/');
        }
        Module.dressupPage.linksOpened.push(address);
        // With noopener the browser answers null even when it opened the tab: the game learns
        // nothing of what became of the link, as on a phone.
        window.open(address, '_blank', 'noopener,noreferrer');
        return 1;
    },

    // Offers a file of the data folder as a download named `name`.
    dressup_web_download: function (path, name) {
        var bytes;
        try {
            bytes = FS.readFile(UTF8ToString(path));
        } catch (e) {
            return 0;
        }
        var file = UTF8ToString(name);
        var url = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
        var a = document.createElement('a');
        a.href = url;
        a.download = file;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
        Module.dressupPage.downloads.push(file);
        return 1;
    },

    // ---- Web Audio -------------------------------------------------------------------------
    dressup_web_audio_load: function (path) {
        var bytes;
        try {
            bytes = FS.readFile(UTF8ToString(path));
        } catch (e) {
            return 0;
        }
        return Module.dressupPage.audio.addClip(
            bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
    },

    dressup_web_audio_samples: function (samples, frames, channels, frequency) {
        var values = HEAPF32.slice(samples >> 2, (samples >> 2) + frames * channels);
        return Module.dressupPage.audio.addSamples(values, frames, channels, frequency);
    },

    dressup_web_audio_release: function (clip) {
        Module.dressupPage.audio.release(clip);
    },

    dressup_web_audio_play: function (clip, volume, loop) {
        return Module.dressupPage.audio.play(clip, volume, loop !== 0);
    },

    dressup_web_audio_stop: function (voice) {
        Module.dressupPage.audio.stop(voice);
    },

    dressup_web_audio_volume: function (voice, volume) {
        Module.dressupPage.audio.volume(voice, volume);
    },

    dressup_web_audio_playing: function (voice) {
        return Module.dressupPage.audio.playing(voice) ? 1 : 0;
    },

    dressup_web_audio_stop_all: function () {
        Module.dressupPage.audio.stopAll();
    },

    // ---- the web fetch, on the page's thread ---------------------------------------------
    dressup_web_fetch_start__proxy: 'async',
    dressup_web_fetch_start__sig: 'viiiii',
    dressup_web_fetch_start: function (id, url, connectMs, totalMs, maxBytes) {
        var address = UTF8ToString(url);
        var controller = new AbortController();
        var why = '';
        var ended = false;
        var finish = function (body, problem) {
            if (ended) return;
            ended = true;
            clearTimeout(connectTimer);
            clearTimeout(totalTimer);
            var n = body ? body.length : 0;
            var p = _malloc(n + 1);
            if (n > 0) HEAPU8.set(body, p);
            var e = allocateUTF8(problem);
            _dressup_web_fetch_done(id, p, n, e);
            _free(e);
            _free(p);
        };
        var connectTimer = setTimeout(function () {
            why = 'no answer within ' + connectMs + ' ms';
            controller.abort();
        }, connectMs);
        var totalTimer = setTimeout(function () {
            why = 'the fetch did not end within ' + totalMs + ' ms';
            controller.abort();
        }, totalMs);
        fetch(address, {signal: controller.signal, redirect: 'follow', credentials: 'omit',
                        cache: 'no-store'})
            .then(function (response) {
                clearTimeout(connectTimer);
                if (response.url && !/^https?:/i.test(response.url)) {
                    why = 'a redirect left http and https';
                    controller.abort();
                    throw new Error(why);
                }
                var reader = response.body.getReader();
                var parts = [];
                var size = 0;
                var pump = function () {
                    return reader.read().then(function (step) {
                        if (step.done) {
                            var all = new Uint8Array(size);
                            var at = 0;
                            parts.forEach(function (p) { all.set(p, at); at += p.length; });
                            finish(all, '');
                            return;
                        }
                        size += step.value.length;
                        if (size > maxBytes) {
                            why = 'the body is larger than ' + maxBytes + ' bytes';
                            controller.abort();
                            throw new Error(why);
                        }
                        parts.push(step.value);
                        return pump();
                    });
                };
                return pump();
            })
            .catch(function (error) {
                finish(null, why || ('the browser could not fetch it (' + error.message + ')'));
            });
    },
});
