// The web build's figures (tests/web/run.sh --measure): the site's size, the time from
// navigation to the first frame and to the first dress-up frame, frame times in the browser
// against the native build, and the main thread's CPU on a still screen.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

function kib(bytes) {
    return `${(bytes / 1024).toFixed(0)} KiB`;
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function siteSize(site) {
    const size = (names) => {
        let raw = 0, gzip = 0, brotli = 0;
        for (const name of names) {
            const bytes = fs.readFileSync(path.join(site, name));
            raw += bytes.length;
            gzip += zlib.gzipSync(bytes, {level: 9}).length;
            brotli += zlib.brotliCompressSync(bytes).length;
        }
        return `${kib(raw)} (gzip ${kib(gzip)}, brotli ${kib(brotli)})`;
    };
    console.log(`module (dressup.wasm): ${size(['dressup.wasm'])}`);
    console.log(`scripts (dressup.js, dressup.worker.js, page.js, index.html): ` +
                size(['dressup.js', 'dressup.worker.js', 'page.js', 'index.html']));
    console.log(`content (dressup.data): ${size(['dressup.data'])}`);
}

async function loadTimes(browser, address, query, runs) {
    const first = [], dressUp = [];
    for (let i = 0; i < runs; i++) {
        const context = await browser.newContext({viewport: {width: 450, height: 800}});
        await context.route((url) => !url.href.startsWith(address),
                            (route) => route.fulfill({status: 200, body: '',
                                headers: {'Access-Control-Allow-Origin': '*'}}));
        const page = await context.newPage();
        await page.goto(address + query);
        await page.waitForFunction(() => window.dressupPage &&
            'GameDressUp' in dressupPage.sceneShownAt, null, {timeout: 60000});
        const times = await page.evaluate(() => ({first: dressupPage.firstFrameAt,
                                                  dressUp: dressupPage.sceneShownAt.GameDressUp}));
        first.push(times.first);
        dressUp.push(times.dressUp);
        await context.close();
    }
    return {first: median(first), dressUp: median(dressUp)};
}

// The web build's frame, drawn whole, after `setUp` (automation commands) has played.
async function webFrame(browser, address, site, setUp, threads) {
    fs.writeFileSync(path.join(site, 'measure.script'), setUp);
    const context = await browser.newContext({viewport: {width: 540, height: 960}});
    const page = await context.newPage();
    await page.goto(`${address}?scene=GameDressUp&script=measure.script&threads=${threads}`);
    await page.waitForFunction(() => window.dressupPage && dressupPage.done, null,
                               {timeout: 60000});
    await page.evaluate(() => Module._dressup_web_time_frames(30));  // warm
    const ms = await page.evaluate(() => Module._dressup_web_time_frames(200) / 200);
    await context.close();
    return ms;
}

function nativeFrames(root) {
    const bench = process.env.DRESSUP_NATIVE_BENCH ||
        path.join(root, 'build', 'release', 'bench', 'demo_screen_bench');
    if (!fs.existsSync(bench)) return null;
    const out = execFileSync(bench, ['--benchmark_filter=BM_DemoScreenFrame/case:[01]/threads:1',
                                     '--benchmark_repetitions=3', '--benchmark_format=json'],
                             {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
    const result = {};
    for (const b of JSON.parse(out.replace(/\bNaN\b/g, "null")).benchmarks) {
        if (b.aggregate_name === 'median') result[b.run_name.replace(/\/repeats:\d+$/, '')] = b.real_time;
    }
    return result;
}

// The main thread's busy share of a still screen, from the browser's own counters.
async function stillScreenCpu(browser, address) {
    const context = await browser.newContext({viewport: {width: 450, height: 800}});
    await context.route((url) => !url.href.startsWith(address),
                        (route) => route.fulfill({status: 200, body: '',
                            headers: {'Access-Control-Allow-Origin': '*'}}));
    const page = await context.newPage();
    await page.goto(`${address}?scene=GameDressUp`);
    await page.waitForFunction(() => window.dressupPage && dressupPage.framesPresented > 0);
    await page.waitForTimeout(3000);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async () => {
        const {metrics} = await cdp.send('Performance.getMetrics');
        const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
        return {task: m.TaskDuration, time: m.Timestamp};
    };
    const before = await metric();
    const presented = await page.evaluate(() => [dressupPage.framesPresented,
                                                 dressupPage.pixelsCopied, dressupPage.frames,
                                                 dressupPage.frameTime]);
    await page.waitForTimeout(10000);
    const after = await metric();
    const presentedAfter = await page.evaluate(() => [dressupPage.framesPresented,
                                                      dressupPage.pixelsCopied, dressupPage.frames,
                                                      dressupPage.frameTime]);
    await context.close();
    const frames = presentedAfter[2] - presented[2];
    return {share: (after.task - before.task) / (after.time - before.time),
            pixels: presentedAfter[1] - presented[1], copies: presentedAfter[0] - presented[0],
            frames, gameMs: (presentedAfter[3] - presented[3]) / Math.max(1, frames)};
}

export async function measureSite(browser, address, site) {
    const root = path.resolve(site, '..', '..');
    siteSize(site);
    const cold = await loadTimes(browser, address, '', 3);
    console.log(`navigation to the first drawn frame: ${cold.first.toFixed(0)} ms (median of 3)`);
    console.log(`navigation to the first dress-up frame: ${cold.dressUp.toFixed(0)} ms, of which ` +
                `the loading bar's own fill is 6000 ms of game time`);
    const direct = await loadTimes(browser, address, '?scene=GameDressUp', 3);
    console.log(`navigation to the first dress-up frame, starting on the dress-up scene: ` +
                `${direct.dressUp.toFixed(0)} ms`);
    const setUps = {
        'a doll to pick (case 0)': 'wait-frames 3\n',
        'a doll with the items panel (case 1)':
            'wait-frames 2\npress DollCard1\nwait-seconds 1\npress BtnItemGroup4\nwait-seconds 2\n',
    };
    const native = nativeFrames(root) || {};
    let i = 0;
    for (const [name, setUp] of Object.entries(setUps)) {
        const one = await webFrame(browser, address, site, setUp, 1);
        const many = await webFrame(browser, address, site, setUp, 0);
        const nat = native[`BM_DemoScreenFrame/case:${i}/threads:1`];
        console.log(`frame drawn whole, ${name}: browser ${one.toFixed(2)} ms on one thread, ` +
                    `${many.toFixed(2)} ms with its threads; native ${nat ? nat.toFixed(2) : '?'} ` +
                    `ms on one thread${nat ? ` (browser/native ${(one / nat).toFixed(2)}x)` : ''}`);
        i++;
    }
    fs.rmSync(path.join(site, 'measure.script'), {force: true});
    const still = await stillScreenCpu(browser, address);
    console.log(`still screen: main thread busy ${(100 * still.share).toFixed(2)}% of a core; ` +
                `${still.pixels} pixels copied to the canvas in 10 s (${still.copies} copies); ` +
                `${still.frames} frames, the game's part ${(1000 * still.gameMs).toFixed(0)} us each`);
}
