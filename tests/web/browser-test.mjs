// The web build played in a real headless Chromium, with real pointer events:
//
//   node browser-test.mjs [--measure]
//
// It serves build/web/ (scripts/web.sh builds it) with scripts/web_serve.py and checks:
//   - the player's way through: the loading bar, a doll picked, a tab, an item, a lock opened by
//     watching the simulated video, the save button offering the picture as a download, and a
//     reload that keeps the unlock and the settings;
//   - an automation script named in the page's address, played with a fixed frame duration,
//     ends on the same pixels as the native headless run of the same script;
//   - the page logs no errors.
// With --measure it also prints the figures of the web build (load times, frame times, the CPU
// of a still screen) instead of checking them.
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const site = path.join(root, 'build', 'web');
const measure = process.argv.includes('--measure');

let failures = 0;
function check(condition, what) {
    console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
    if (!condition) failures++;
}

function startServer() {
    const server = spawn('python3', [path.join(root, 'scripts', 'web_serve.py'), site, '0'],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    return new Promise((resolve, reject) => {
        let text = '';
        server.stdout.on('data', (chunk) => {
            text += chunk;
            const line = text.split('\n').find((l) => l.startsWith('http://'));
            if (line) resolve({server, address: line.trim()});
        });
        server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
    });
}

function findChromium() {
    return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

// A page of the game, with every error it logs kept.
async function openGame(context, address, errors) {
    const page = await context.newPage();
    page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(address);
    return page;
}

async function scene(page) {
    return page.evaluate(() => UTF8ToString(Module._dressup_web_scene()));
}

async function waitForScene(page, name, timeout = 30000) {
    await page.waitForFunction((n) => window.dressupPage && dressupPage.framesPresented > 0 &&
        UTF8ToString(Module._dressup_web_scene()) === n, name, {timeout});
}

// Where the object named `name` is on the page, in CSS pixels; null when it is not shown.
async function locate(page, name) {
    return page.evaluate((n) => {
        const rect = _malloc(16);
        const text = allocateUTF8(n);
        const found = Module._dressup_web_locate(text, rect);
        const [x, y, w, h] = HEAPF32.slice(rect >> 2, (rect >> 2) + 4);
        _free(text);
        _free(rect);
        if (!found) return null;
        const box = dressupPage.box;
        const canvas = dressupPage.canvas.getBoundingClientRect();
        const scale = canvas.width / box.screenWidth;
        return {x: canvas.left + (x + w / 2) * scale,
                y: canvas.top + (box.screenHeight - (y + h / 2)) * scale};
    }, name);
}

async function waitFor(page, name, timeout = 15000) {
    const until = Date.now() + timeout;
    for (;;) {
        const at = await locate(page, name);
        if (at) return at;
        if (Date.now() > until) throw new Error(`${name} is not shown`);
        await page.waitForTimeout(100);
    }
}

// A finger's tap (touch pointer events) or a mouse click, where the object is.
async function press(page, name, how = 'mouse') {
    const at = await waitFor(page, name);
    if (how === 'touch') {
        await page.touchscreen.tap(at.x, at.y);
    } else {
        await page.mouse.click(at.x, at.y);
    }
    await page.waitForTimeout(150);
}

async function setting(page, key) {
    return page.evaluate((k) => {
        const text = allocateUTF8(k);
        const value = Module._dressup_web_setting(text, -1);
        _free(text);
        return value;
    }, key);
}

// The tabs' arrow until the skirts' tab shows, then that tab.
async function toTheSkirts(page) {
    for (let i = 0; i < 4; i++) {
        const tab = await locate(page, 'BtnItemGroup6');
        const canvas = await page.evaluate(() => dressupPage.canvas.getBoundingClientRect().right);
        if (tab && tab.x < canvas - 20) break;
        await press(page, 'BtnGroupsRight');
        await page.waitForTimeout(1500);
    }
    await press(page, 'BtnItemGroup6');
}

// The settings as the page's data folder holds them.
async function storedSettings(page) {
    return page.evaluate(() => {
        try {
            return JSON.parse(FS.readFile('/data/settings.json', {encoding: 'utf8'})).values;
        } catch (e) {
            return {};
        }
    });
}

async function playerWay(browser, address) {
    const errors = [];
    const context = await browser.newContext({viewport: {width: 450, height: 800},
                                              hasTouch: true, acceptDownloads: true});
    // The machine running the test may have no network: the game's fetches from the web are
    // answered here, through the browser's own fetch.
    const fetched = [];
    await context.route((url) => !url.href.startsWith(address), (route) => {
        fetched.push(route.request().url());
        route.fulfill({status: 200, contentType: 'text/plain',
                       headers: {'Access-Control-Allow-Origin': '*'}, body: ''});
    });
    // The simulated video is watched to its end, as a patient player would.
    const url = `${address}?ad=viewer=watch&lang=en`;
    let page = await openGame(context, url, errors);
    check(await page.locator('#loading').isVisible(), 'the page shows its loading bar');
    await page.waitForFunction(() => window.dressupPage && dressupPage.framesPresented > 0,
                               null, {timeout: 30000});
    check(await scene(page) === 'Loading', 'the game starts on its loading screen');
    await waitForScene(page, 'GameDressUp');
    check(true, 'the loading screen leads to the dress-up scene');

    await press(page, 'DollCard1', 'touch');
    check(await locate(page, 'BtnItemGroup4') !== null, 'a picked doll shows the items\' tabs');
    await press(page, 'BtnItemGroup4');
    await page.waitForTimeout(800);
    check(await setting(page, 'group_index') === 4, 'a tab pressed is remembered');
    await press(page, 'BtnItem1');
    await page.waitForTimeout(500);

    // To the skirts, whose last item is locked; the video opens it.
    await toTheSkirts(page);
    await page.waitForTimeout(800);
    check(await locate(page, 'Lock3') !== null, 'the skirts\' last item is locked');
    const beforeVideo = await storedSettings(page);
    await press(page, 'Lock3');
    await press(page, 'BtnWatchVideo');
    await page.waitForFunction(() => {
        const text = allocateUTF8('Lock3');
        const rect = _malloc(16);
        const shown = Module._dressup_web_locate(text, rect);
        _free(text);
        _free(rect);
        return !shown;
    }, null, {timeout: 20000});
    check(true, 'watching the video opens the lock');

    const download = page.waitForEvent('download', {timeout: 10000});
    await press(page, 'BtnSave');
    const picture = await download.catch(() => null);
    check(picture !== null && /\.png$/.test(picture.suggestedFilename()),
          `the save button offers the picture as a download (${picture && picture.suggestedFilename()})`);
    await page.waitForTimeout(500);
    await page.evaluate(() => dressupPage.dataStored());
    const saved = await storedSettings(page);
    const unlocks = Object.keys(saved).filter((k) => /lock/i.test(k) && saved[k] !== beforeVideo[k]);
    check(unlocks.length > 0, `the unlock is a saved setting (${unlocks.join(', ')})`);
    check(saved.group_index === 6, 'the tab last pressed is a saved setting');

    await page.reload();
    await waitForScene(page, 'GameDressUp');
    const kept = [];
    for (const key of Object.keys(saved)) {
        if (await setting(page, key) === saved[key]) kept.push(key);
    }
    check(kept.length === Object.keys(saved).length,
          `every saved setting survives a reload (${kept.length} of ${Object.keys(saved).length})`);
    check(fetched.length > 0, `the game's web fetch went through the browser (${fetched[0]})`);
    await press(page, 'DollCard1');
    await toTheSkirts(page);
    await page.waitForTimeout(800);
    check(await locate(page, 'BtnItem3') !== null && await locate(page, 'Lock3') === null,
          'the opened lock stays open after the reload');
    await context.close();
    check(errors.length === 0, `the page logs no errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
}

// The native headless run's last frame of `script`, as RGBA bytes.
function nativeFrame(script, work) {
    const program = path.join(root, 'build', 'debug', 'src', 'app', 'dressup');
    const shot = path.join(work, 'native.png');
    execFileSync(program, ['--headless', '--content', path.join(root, 'content'), '--script',
                           script, '--data-dir', path.join(work, 'native-data'),
                           '--screenshot-at-exit', shot, '--lang', 'en'],
                 {stdio: ['ignore', 'ignore', 'inherit']});
    return decodePng(fs.readFileSync(shot));
}

// The PNG files the game writes: 8-bit RGBA, no interlacing.
function decodePng(bytes) {
    let at = 8, width = 0, height = 0;
    const parts = [];
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const data = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            if (data[8] !== 8 || data[9] !== 6 || data[12] !== 0) throw new Error('not RGBA8');
        } else if (type === 'IDAT') {
            parts.push(data);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(parts));
    const stride = width * 4;
    const out = Buffer.alloc(stride * height);
    const prev = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const row = out.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? out.subarray((y - 1) * stride, y * stride) : prev;
        for (let i = 0; i < stride; i++) {
            const a = i >= 4 ? row[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
            let v = line[i];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            row[i] = v & 255;
        }
    }
    return {width, height, pixels: out};
}

async function scriptedRun(browser, address) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'dressup-web-'));
    const script = path.join(here, 'compare.script');
    fs.copyFileSync(script, path.join(site, 'compare.script'));
    const errors = [];
    const context = await browser.newContext({viewport: {width: 540, height: 960}});
    const page = await openGame(context, `${address}?script=compare.script&fixed-dt=0.0166666667&lang=en`, errors);
    await page.waitForFunction(() => window.dressupPage && dressupPage.done, null,
                               {timeout: 120000});
    const done = await page.evaluate(() => dressupPage.done.code);
    check(done === 0, 'the script plays to its end in the page');
    const web = await page.evaluate(() => {
        const c = dressupPage.canvas;
        const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let text = '';
        for (let i = 0; i < data.length; i += 32768) {
            text += String.fromCharCode.apply(null, data.subarray(i, i + 32768));
        }
        return {width: c.width, height: c.height, bytes: btoa(text)};
    });
    await context.close();
    const native = nativeFrame(script, work);
    const webPixels = Buffer.from(web.bytes, 'base64');
    check(web.width === native.width && web.height === native.height,
          `the canvas is the native frame's size (${web.width}x${web.height})`);
    let differing = 0, largest = 0;
    const where = [];
    for (let i = 0; i < Math.min(webPixels.length, native.pixels.length); i++) {
        if (webPixels[i] !== native.pixels[i]) {
            differing++;
            largest = Math.max(largest, Math.abs(webPixels[i] - native.pixels[i]));
            if (where.length < 8) {
                const p = i >> 2;
                where.push(`(${p % web.width}, ${Math.floor(p / web.width)})[${i & 3}] ` +
                           `${webPixels[i]} != ${native.pixels[i]}`);
            }
        }
    }
    if (differing > 0) console.log(`  first differences: ${where.join('; ')}`);
    // The game's own drawing gives the same bytes in both builds (integer arithmetic only);
    // FreeType's does not quite: its fixed-point numbers are C longs, 64 bits natively and 32 in
    // WebAssembly, and a few edge pixels of some glyphs come out one level apart (measured: 17
    // bytes of the 8294400 of this frame, all in the ad banner's text, each off by one).
    // Anything more is a fault of the web build.
    check(webPixels.length === native.pixels.length && largest <= 1 && differing <= 64,
          `the canvas holds the native headless frame's bytes, but for glyph edges one level ` +
          `apart (${differing} bytes differ, by at most ${largest})`);
    check(errors.length === 0, `the scripted page logs no errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
    fs.rmSync(work, {recursive: true, force: true});
}

async function main() {
    if (!fs.existsSync(path.join(site, 'dressup.wasm'))) {
        throw new Error('build/web/ holds no site: build it with scripts/web.sh');
    }
    const {server, address} = await startServer();
    const browser = await chromium.launch({
        executablePath: findChromium(),
        headless: true,
        args: ['--headless', '--disable-gpu', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--no-first-run'],
    });
    try {
        if (measure) {
            const {measureSite} = await import('./measure.mjs');
            await measureSite(browser, address, site);
        } else {
            if (!process.argv.includes('--player-only')) await scriptedRun(browser, address);
            if (!process.argv.includes('--script-only')) await playerWay(browser, address);
        }
    } finally {
        await browser.close();
        server.kill();
    }
    if (!measure) {
        console.log(failures === 0 ? 'All browser checks passed' : `${failures} browser checks failed`);
    }
    process.exitCode = failures === 0 ? 0 : 1;
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});
