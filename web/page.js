// The page around the game: the phone-shaped box the canvas is laid out in, the player's
// pointer, touch and key events, the frame loop on the browser's animation frames, the data
// folder in the browser's storage (IndexedDB), the loading bar, and Web Audio.
//
// The page's address may give the game's options: ?script=FILE plays an automation script
// (fetched from the site) with a fixed frame duration on a fixed screen, as a headless run does;
// fixed-dt, frames, seconds, scene, lang, platform, screen and ad (repeatable) are the command
// line's options of those names; threads is how many threads draw (0, the default: as many as
// the machine's cores allow).
'use strict';

(function () {
    var query = new URLSearchParams(window.location.search);
    var canvas = document.getElementById('screen');
    var loading = document.getElementById('loading');
    var statusLine = document.getElementById('status');
    var bar = document.querySelector('#bar div');
    var safeProbe = document.getElementById('safe');

    // The phone shapes the box takes: a page between these is used whole; a wider one (a
    // desktop, a phone on its side) shows a portrait phone's box with bars beside it.
    var kWidestPhone = 9 / 16;
    var kNarrowestPhone = 9 / 21;
    // The screen's longest side in pixels at most: more is not sharper on a phone and costs
    // the renderer.
    var kLongestSide = 2400;

    var page = {
        canvas: canvas,
        context: null,
        pixels: null,
        pixelsCopied: 0,
        framesPresented: 0,
        fixed: null,
        linksOpened: [],
        downloads: [],
        done: null,
        errors: [],
        started: performance.now(),
        firstFrameAt: 0,
        frames: 0,
        frameTime: 0,
        sceneShownAt: {},
        framesWatched: 0,
        box: {x: 0, y: 0, width: 0, height: 0, screenWidth: 0, screenHeight: 0},
    };
    window.dressupPage = page;

    function problem(text) {
        loading.style.display = '';
        document.getElementById('problem').textContent = text;
    }

    // ---- layout ---------------------------------------------------------------------------
    function insets() {
        var style = getComputedStyle(safeProbe);
        return {
            top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
            bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0,
        };
    }

    function layout() {
        var viewport = window.visualViewport;
        var pageWidth = viewport ? viewport.width : window.innerWidth;
        var pageHeight = viewport ? viewport.height : window.innerHeight;
        var width = pageWidth, height = pageHeight;
        var aspect = width / height;
        if (page.fixed) {
            var fixedAspect = page.fixed[0] / page.fixed[1];
            if (aspect > fixedAspect) width = height * fixedAspect; else height = width / fixedAspect;
        } else if (aspect > kWidestPhone) {
            width = height * kWidestPhone;
        } else if (aspect < kNarrowestPhone) {
            height = width / kNarrowestPhone;
        }
        var x = Math.round((pageWidth - width) / 2), y = Math.round((pageHeight - height) / 2);
        canvas.style.left = x + 'px';
        canvas.style.top = y + 'px';
        canvas.style.width = width + 'px';
        canvas.style.height = height + 'px';
        var ratio = window.devicePixelRatio || 1;
        var screenWidth, screenHeight;
        if (page.fixed) {
            screenWidth = page.fixed[0];
            screenHeight = page.fixed[1];
        } else {
            var scale = Math.min(ratio, kLongestSide / Math.max(width, height));
            screenWidth = Math.max(1, Math.round(width * scale));
            screenHeight = Math.max(1, Math.round(height * scale));
        }
        page.box = {x: x, y: y, width: width, height: height,
                    screenWidth: screenWidth, screenHeight: screenHeight};
        if (!page.fixed && Module._dressup_web_resize) {
            // The safe area: what the page's edges cover of the box, in screen pixels from the
            // bottom-left corner.
            var inset = insets();
            var perPoint = screenWidth / width;
            var left = Math.max(0, inset.left - x), right = Math.max(0, inset.right - x);
            var top = Math.max(0, inset.top - y), bottom = Math.max(0, inset.bottom - y);
            Module._dressup_web_resize(screenWidth, screenHeight, left * perPoint,
                                       bottom * perPoint, screenWidth - (left + right) * perPoint,
                                       screenHeight - (top + bottom) * perPoint);
        }
    }
    page.fixScreen = function (width, height) {
        page.fixed = [width, height];
        layout();
    };
    window.addEventListener('resize', layout);
    window.addEventListener('orientationchange', layout);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);

    // ---- input ----------------------------------------------------------------------------
    function toScreen(event) {
        var rect = canvas.getBoundingClientRect();
        var sx = page.box.screenWidth / rect.width, sy = page.box.screenHeight / rect.height;
        return [(event.clientX - rect.left) * sx,
                page.box.screenHeight - (event.clientY - rect.top) * sy];
    }
    // Touch and pen contacts are fingers; the mouse is the mouse (the game takes it as a finger).
    function pointer(kind) {
        return function (event) {
            if (!Module._dressup_web_pointer) return;
            var at = toScreen(event);
            var mouse = event.pointerType === 'mouse';
            if (kind === 0) {
                page.audio.unlock();
                try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* gone */ }
            }
            if (mouse && kind === 3) kind = 2;  // a mouse is never taken away
            Module._dressup_web_pointer(mouse ? 4 + kind : kind, event.pointerId, at[0], at[1],
                                        event.button);
            event.preventDefault();
        };
    }
    canvas.addEventListener('pointerdown', pointer(0));
    canvas.addEventListener('pointermove', pointer(1));
    canvas.addEventListener('pointerup', pointer(2));
    canvas.addEventListener('pointercancel', pointer(3));
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

    function key(down) {
        return function (event) {
            if (!Module._dressup_web_key || event.repeat) return;
            if (down) page.audio.unlock();
            var name = allocateUTF8(event.key);
            Module._dressup_web_key(down ? 1 : 0, name);
            _free(name);
            if (event.key === 'Escape' || event.key === 'Backspace' || event.key === 'Tab' ||
                event.key === ' ') {
                event.preventDefault();
            }
        };
    }
    window.addEventListener('keydown', key(true));
    window.addEventListener('keyup', key(false));

    // The browser's back button and the phone's back gesture are the game's back button: the
    // page keeps one entry of its own in the history to be taken back from.
    function pressBack() {
        if (!Module._dressup_web_key) return;
        var name = allocateUTF8('Escape');
        Module._dressup_web_key(1, name);
        Module._dressup_web_key(0, name);
        _free(name);
    }
    history.replaceState({dressup: 'base'}, '');
    history.pushState({dressup: 'game'}, '');
    window.addEventListener('popstate', function () {
        pressBack();
        history.pushState({dressup: 'game'}, '');
    });

    // ---- the data folder ------------------------------------------------------------------
    // A sync that meets a file the game renames meanwhile (the settings store replaces its
    // file by a new one) fails; it is tried again, and only a folder that cannot be stored at
    // all is an error.
    var syncing = false, syncAgain = false, syncWaiters = [], syncFailures = 0;
    page.syncData = function () {
        if (syncing) {
            syncAgain = true;
            return;
        }
        syncing = true;
        FS.syncfs(false, function (error) {
            syncing = false;
            if (error) {
                if (++syncFailures < 5) {
                    setTimeout(page.syncData, 50);
                    return;
                }
                console.error('The data folder could not be stored in the browser: ' + error);
            }
            syncFailures = 0;
            if (syncAgain) {
                syncAgain = false;
                page.syncData();
                return;
            }
            var waiters = syncWaiters;
            syncWaiters = [];
            waiters.forEach(function (w) { w(); });
        });
    };
    // Settles once everything written so far is in the browser's storage.
    page.dataStored = function () {
        return new Promise(function (resolve) {
            if (!syncing && syncFailures === 0) resolve(); else syncWaiters.push(resolve);
        });
    };
    function hide() {
        if (Module._dressup_web_hidden) Module._dressup_web_hidden();
    }
    document.addEventListener('visibilitychange', function () {
        if (document.hidden) {
            hide();
            page.audio.suspend();
        } else {
            page.audio.resume();
            schedule();
        }
    });
    window.addEventListener('pagehide', hide);

    // ---- sound ----------------------------------------------------------------------------
    page.audio = (function () {
        var context = null;
        var decoder = null;
        var clips = {}, nextClip = 1;
        var voices = {}, nextVoice = 1;
        function decodeWith() {
            if (context) return context;
            if (!decoder) {
                var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
                decoder = Offline ? new Offline(2, 1, 48000) : null;
            }
            return decoder;
        }
        function start(voice) {
            var clip = clips[voice.clip];
            if (!context || context.state !== 'running' || !clip || !clip.buffer) return;
            var source = context.createBufferSource();
            source.buffer = clip.buffer;
            source.loop = voice.loop;
            source.connect(voice.gain);
            source.onended = function () {
                if (voices[voice.id] === voice && !voice.loop) delete voices[voice.id];
            };
            source.start();
            voice.source = source;
        }
        function addBuffer(clip) {
            for (var id in voices) {
                var v = voices[id];
                if (v.clip === clip && !v.source) start(v);
            }
        }
        var audio = {
            addClip: function (bytes) {
                var id = nextClip++;
                var clip = clips[id] = {buffer: null};
                var decoding = decodeWith();
                if (!decoding) return id;
                decoding.decodeAudioData(bytes).then(function (buffer) {
                    clip.buffer = buffer;
                    addBuffer(id);
                }, function () {
                    console.log('A sound could not be decoded by this browser');
                });
                return id;
            },
            addSamples: function (values, frames, channels, frequency) {
                var id = nextClip++;
                var decoding = decodeWith();
                var clip = clips[id] = {buffer: null};
                if (!decoding || frames <= 0) return id;
                var buffer = decoding.createBuffer(channels, frames, frequency);
                for (var c = 0; c < channels; c++) {
                    var data = buffer.getChannelData(c);
                    for (var i = 0; i < frames; i++) data[i] = values[i * channels + c];
                }
                clip.buffer = buffer;
                return id;
            },
            release: function (id) { delete clips[id]; },
            play: function (clip, volume, loop) {
                var id = nextVoice++;
                // Until the player first touches the page, sounds played once are dropped:
                // they would all sound together at the first touch.
                if (!loop && (!context || context.state !== 'running')) return id;
                var voice = {id: id, clip: clip, loop: loop, source: null,
                             gain: null, volume: volume};
                voices[id] = voice;
                if (context) {
                    voice.gain = context.createGain();
                    voice.gain.gain.value = volume;
                    voice.gain.connect(context.destination);
                    start(voice);
                }
                return id;
            },
            stop: function (id) {
                var voice = voices[id];
                if (!voice) return;
                delete voices[id];
                if (voice.source) {
                    voice.source.onended = null;
                    try { voice.source.stop(); } catch (e) { /* not started */ }
                }
                if (voice.gain) voice.gain.disconnect();
            },
            volume: function (id, volume) {
                var voice = voices[id];
                if (!voice) return;
                voice.volume = volume;
                if (voice.gain) voice.gain.gain.value = volume;
            },
            playing: function (id) { return !!voices[id]; },
            stopAll: function () { Object.keys(voices).forEach(audio.stop); },
            // Browsers let a page sound only once the player has touched it.
            unlock: function () {
                if (context) {
                    if (context.state === 'suspended' && !document.hidden) context.resume();
                    return;
                }
                var Context = window.AudioContext || window.webkitAudioContext;
                if (!Context) return;
                context = new Context();
                var resumed = context.state === 'running' ? Promise.resolve() : context.resume();
                resumed.then(function () {
                    for (var id in voices) {
                        var v = voices[id];
                        if (!v.gain) {
                            v.gain = context.createGain();
                            v.gain.gain.value = v.volume;
                            v.gain.connect(context.destination);
                        }
                        if (!v.source) start(v);
                    }
                });
            },
            suspend: function () { if (context) context.suspend(); },
            resume: function () { if (context) context.resume(); },
            state: function () { return context ? context.state : 'locked'; },
        };
        return audio;
    })();

    // ---- the frame loop -------------------------------------------------------------------
    var scheduled = false, running = false;
    function tick() {
        scheduled = false;
        if (!running || document.hidden) return;  // a hidden page runs no frames
        var before = page.framesPresented;
        var start = performance.now();
        var more = Module._dressup_web_frame();
        page.frameTime += performance.now() - start;
        page.frames++;
        if (!more) {
            running = false;
            return;
        }
        if (page.framesPresented > 0 && before === 0) {
            page.firstFrameAt = performance.now();
            loading.style.display = 'none';
        }
        // When each scene first showed (for measuring), until the dress-up scene has.
        if (page.framesPresented > before && !('GameDressUp' in page.sceneShownAt) &&
            page.framesWatched < 3000) {
            page.framesWatched++;
            var scene = UTF8ToString(Module._dressup_web_scene());
            if (!(scene in page.sceneShownAt)) page.sceneShownAt[scene] = performance.now();
        }
        schedule();
    }
    function schedule() {
        if (running && !scheduled && !document.hidden) {
            scheduled = true;
            requestAnimationFrame(tick);
        }
    }

    page.finished = function (code) {
        running = false;
        page.done = {code: code};
        if (code !== 0) problem('The game stopped (exit code ' + code + ').');
    };

    // ---- starting ---------------------------------------------------------------------------
    var args = ['--content', '/content', '--data-dir', '/data'];
    ['fixed-dt', 'frames', 'seconds', 'scene', 'lang', 'platform', 'screen'].forEach(function (name) {
        if (query.has(name)) args.push('--' + name, query.get(name));
    });
    query.getAll('ad').forEach(function (setting) { args.push('--ad', setting); });
    if (query.has('threads')) args.push('--render-threads', query.get('threads'));
    var scriptFile = query.get('script');
    if (scriptFile) args.push('--script', '/run.script');
    if (!query.has('lang') && navigator.language) {
        args.push('--lang', navigator.language.slice(0, 2).toLowerCase());
    }

    window.Module = {
        canvas: canvas,
        dressupPage: page,
        arguments: args,
        print: function (text) { console.log(text); },
        printErr: function (text) { console.log(text); },
        setStatus: function (text) {
            var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
            if (m) {
                var share = Math.round(100 * Number(m[1]) / Number(m[2]));
                bar.style.width = share + '%';
                loading.setAttribute('aria-valuenow', String(share));
            }
            if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, '').replace('...', '…');
        },
        preRun: [function () {
            FS.mkdir('/data');
            FS.mount(FS.filesystems.IDBFS, {}, '/data');
            addRunDependency('dressup-data');
            FS.syncfs(true, function (error) {
                if (error) console.error('The data folder could not be read from storage: ' + error);
                removeRunDependency('dressup-data');
            });
            if (scriptFile) {
                addRunDependency('dressup-script');
                fetch(scriptFile, {cache: 'no-store'}).then(function (response) {
                    if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
                    return response.text();
                }).then(function (text) {
                    FS.writeFile('/run.script', text);
                    removeRunDependency('dressup-script');
                }, function (error) {
                    problem('The script ' + scriptFile + ' could not be fetched: ' + error.message);
                });
            }
        }],
        onRuntimeInitialized: function () {
            statusLine.textContent = 'Starting…';
            bar.style.width = '100%';
            layout();
            var code = Module.callMain(args);
            if (page.done) return;
            layout();
            running = code === 0;
            schedule();
        },
        onAbort: function (what) { problem('The game stopped: ' + what); },
    };
    layout();
})();
