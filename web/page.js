// page.js -- runs the game on the page: loads it with a progress bar and
// says plainly when that fails; fits the screen to the space the page
// leaves it; gives it the keyboard only while it has the focus, with Tab
// moving on; lets the game's own key repeat alone repeat keys; brings taps
// onto the free tile a finger meant; turns the buttons into the game's input
// codes; keeps the game in the browser's storage so that a reload goes on
// with it, and stops a tab whose game another tab has played on; says
// when the board is cleared or the game has ended; and tells the board in
// words, its free tiles a list that a keyboard or a screen reader plays.
'use strict';

const main = document.querySelector('main');
const board = document.getElementById('board');
const screen = document.getElementById('screen');
const status = document.getElementById('status');
const again = document.getElementById('again');
const over = document.getElementById('over');
const progress = document.getElementById('progress');
const loadingtext = document.getElementById('loadingtext');
const prompt = document.getElementById('prompt');
const cleared = document.getElementById('cleared');
const confirmdeal = document.getElementById('confirm');
const buttons = document.querySelectorAll('#buttons button');
const aidbuttons = document.querySelectorAll('.aid');
const aidsbox = document.getElementById('aids');
const dealno = document.getElementById('dealno');
const picker = document.getElementById('layout');

// Where the game is kept between visits, and when its deal was dealt: each
// board keeps a game of its own, as the game keeps it ("game" for the
// pyramid, "game-NAME" for another, see boardkeys); and the board chosen.
let STORED = 'pagoda-game';
let DEALT = 'pagoda-dealt';
const AIDS = 'pagoda-aids';
const LAYOUT = 'pagoda-layout';

// ?deal=N plays deal N, the same deal as the desktop game's --deal N;
// ?daily=1 the day's daily deal, as --daily; ?aids=1 switches the aids on.
const query = new URLSearchParams(location.search);
const dealasked = /^(0|[1-9][0-9]{0,8})$/.test(query.get('deal') || '') ? query.get('deal') : null;
const dailyasked = !dealasked && query.get('daily') === '1';
// ?layout=NAME plays the shipped layout NAME, as --layout NAME, and becomes
// the board chosen; without it the board last chosen, at first the pyramid.
const layoutasked = query.has('layout') ? query.get('layout') : null;
let played = '';     // the layout played, by the name --layout takes ("" for the pyramid)
let boardname = '';  // and its own name, as the title gives it
let layouts = [];    // the shipped layouts: { file, name, w, h }

let running = false;  // the game has started and not ended: its functions may be called
let answered = false; // the game has started, ended or failed to load
let scale = 0;        // game pixels to canvas pixels, as the game was last told
// The board's measures in game pixels, from the game once its code is ready
// (page.cpp); until then the canvas as the page is written gives the
// screen's shape, and nothing bounds the scale.
let measures = { screenw: screen.width, screenh: screen.height, facew: 0, faceh: 0, tiles: 0, maxscale: Infinity };

// The game's runtime (pagoda.js) takes its settings from this global and
// adds the game's functions to it once loaded; load() below adds the rest.
// Emscripten's SDL listens for the page's unload, which keeps the browser
// from holding the page in its back/forward cache, and browsers count such
// a listener as deprecated even once it is taken away again. The game has
// nothing to do then (it is kept after every frame), so that listener is
// never added.
const listen = window.addEventListener;
window.addEventListener = function (type, ...rest) {
  if (type !== 'unload') listen.call(this, type, ...rest);
};

var Module = {
  canvas: screen,
  keyboardListeningElement: screen,
  // The game's output (a tile set that does not load) is shown on the page,
  // as the desktop game prints it.
  // Emscripten's SDL says so when the game shuts it down; that is no news.
  print: (text) => { if (text !== 'SDL_Quit called (and ignored)') say(text); },
  printErr: (text) => console.warn(text),
  onExit: ended,
  onAbort: (what) => { answered = true; if (!failed) { stopped(); say('The game has stopped: ' + what); } },
  preRun: [],
};

// Once main has started (it returns from callMain at its first sleep), or
// ended at once.
function started() {
  answered = true;
  if (failed) return;
  running = true;
  // The board's measures as the screen opened for it.
  readmeasures();
  fit();
  if (Module._webscale) Module._webscale(scale);
  // A deal asked for by number is that deal, not the game kept; the daily
  // deal takes up the game kept only when that is today's daily deal.
  if (!dealasked && (!dailyasked || keptdaily() === Module._webdaily())) restore();
  screen.focus();
  // Registering the offline worker costs the page about half a millisecond
  // of its own, which the first frame need not wait for.
  afterfirstframe(() => {
    fetchlater();
    listlayouts();
    keepoffline();
  });
}

function say(text) {
  status.textContent = status.textContent ? status.textContent + '\n' + text : text;
}

// ---- the board's size ----

// The board's box in each arrangement of the page, and the screen's size in
// it: the whole box's width or height, at the game's shape, in whole device
// pixels.
function measure() {
  const box = board.getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  const { screenw, screenh } = measures;
  const across = Math.floor(Math.min(box.width, box.height * screenw / screenh) * ratio) / ratio;
  return { box, width: across, height: across * screenh / screenw };
}

// The side part (buttons, key line, messages) beside the board or below it,
// whichever leaves the board larger; then the screen centred in its box,
// and the canvas at the next whole scale at or above its size in device
// pixels (at most the game's largest), which the browser scales down smoothly. At a size
// that is a whole multiple every game pixel stays an exact block.
// The arrangement is one class of main; the aids' switch sets another.
function arrange(arrangement) {
  main.classList.remove('beside', 'below');
  main.classList.add(arrangement);
}
// What the arrangement depends on: the page's size, the screen's shape,
// the classes of main and the side part's size. Arranging for the same
// again would lay the page out twice for nothing, and while the game loads
// every layout delays its first frame.
const sidepart = document.getElementById('side');
function fitfor() {
  const view = window.visualViewport;
  return [window.innerWidth, window.innerHeight, view?.width, view?.height, window.devicePixelRatio, measures.screenw,
          measures.screenh, main.className, sidepart.offsetWidth, sidepart.offsetHeight].join();
}
let fitted = '', fittedwidth = 0;
function fit() {
  const arranged = fitfor() !== fitted;
  if (arranged) {
    let best;
    for (const arrangement of ['beside', 'below']) {
      arrange(arrangement);
      const size = measure();
      if (!best || size.width > best.size.width) best = { arrangement, size };
    }
    if (!main.classList.contains(best.arrangement)) arrange(best.arrangement);
    const { box, width, height } = measure();
    const style = document.documentElement.style;
    style.setProperty('--width', width + 'px');
    style.setProperty('--height', height + 'px');
    style.setProperty('--left', (box.width - width) / 2 + 'px');
    style.setProperty('--top', (box.height - height) / 2 + 'px');
    fittedwidth = width;
    fitted = fitfor();
  }
  const wanted = Math.min(measures.maxscale,
    Math.max(1, Math.ceil(fittedwidth * (window.devicePixelRatio || 1) / measures.screenw - 1e-6)));
  if (wanted !== scale) {
    scale = wanted;
    if (running) Module._webscale(scale);
  }
  if (running && arranged) outline();
}
new ResizeObserver(fit).observe(main);
new ResizeObserver(fit).observe(sidepart);
if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
fit();
document.documentElement.classList.remove('starting');

// ---- the keys ----

// The game repeats a held key itself (after 250 ms, then every 33 ms); the
// browser's own repeats would come on top of it, so they never reach it.
// Keys that belong to the browser (reload, fullscreen, its tools) go to the
// browser even while the game has the focus, and Tab moves the focus on to
// the buttons. Registered before the game starts, so it runs before the
// game's own listeners on the same element.
function browserkey(event) {
  const key = event.key;
  return key === 'F5' || key === 'F11' || key === 'F12' || key === 'Tab' ||
         ((event.ctrlKey || event.metaKey) && (key === 'r' || key === 'R'));
}
for (const type of ['keydown', 'keypress', 'keyup']) {
  screen.addEventListener(type, (event) => {
    if (event.repeat && type !== 'keyup') {
      event.preventDefault();
      event.stopImmediatePropagation();
    } else if (browserkey(event)) {
      event.stopImmediatePropagation();
    }
  });
}
screen.addEventListener('mousedown', () => screen.focus());
screen.addEventListener('touchstart', () => screen.focus(), { passive: true });

// ---- the game's input codes ----

// The game's code for each input the page gives, by name (page.cpp), read
// once the game's code is ready; -1 for a name it does not know.
let inputcodes = {};
function readinputs() {
  inputcodes = {};
  for (let i = 0, name; (name = Module._webinputname(i)) !== 0; i++) inputcodes[readtext(name)] = Module._webinputcode(i);
}
function inputcode(name) {
  return name in inputcodes ? inputcodes[name] : -1;
}
window.pagodacode = inputcode;
window.pagodacodes = () => ({ ...inputcodes });

function give(code) {
  if (!running) return;
  Module._webcode(code);
}

// A game is in progress once a pair has been taken, until the board is clear.
const inprogress = () => running && Module._webhistory() > 0 && Module._webremoved() < measures.tiles;

function deal() {
  give(inputcode('deal'));
  screen.focus();
}

for (const button of buttons) {
  if (!button.dataset.input) continue;
  button.addEventListener('click', () => {
    if (!running) return;
    if (button.dataset.input === 'deal' && inprogress()) {
      confirmed = deal;
      confirmdeal.showModal();
      return;
    }
    give(inputcode(button.dataset.input));
    screen.focus();
  });
}
// The deal's number (every deal has one), shown from the start so the page
// keeps its shape; on another board than the pyramid, after the board's name
// as the desktop's title gives it ("Fortress - deal 12").
function dealline(number, day) {
  const deal = day ? `daily ${String(day).replace(/^(....)(..)(..)$/, '$1-$2-$3')}` : `deal ${number}`;
  return boardname ? `${boardname} - ${deal}` : deal[0].toUpperCase() + deal.slice(1);
}
dealno.textContent = dealasked ? dealline(dealasked, 0) : '\u00a0';
dealno.classList.remove('hidden');

// The aids' switch, kept between visits; their buttons show while it is on.
function showaids() {
  for (const element of aidbuttons) element.classList.toggle('hidden', !aidsbox.checked);
  main.classList.toggle('aided', aidsbox.checked);
  fit();
}
aidsbox.checked = query.get('aids') === '1' || storage((s) => s.getItem(AIDS)) === '1';
showaids();
aidsbox.addEventListener('change', () => {
  storage((s) => s.setItem(AIDS, aidsbox.checked ? '1' : '0'));
  showaids();
  if (running) {
    Module._webaids(aidsbox.checked ? 1 : 0);
    if (Module.pagodawake) Module.pagodawake();
  }
  screen.focus();
});

// The deal a confirmed New deal starts: the next, or the daily deal.
let confirmed = deal;
document.getElementById('confirmyes').addEventListener('click', () => { confirmdeal.close(); confirmed(); });
document.getElementById('confirmno').addEventListener('click', () => { confirmdeal.close(); screen.focus(); });
document.getElementById('clearednew').addEventListener('click', deal);
// A layout chosen and then kept from (Keep playing, Escape) leaves the picker
// on the board played.
confirmdeal.addEventListener('close', () => { picker.value = played; });

// ---- the daily deal and the records ----

// The daily deal is the page itself asked for with ?daily=1, the game it
// leaves kept until then.
function daily() {
  const asked = new URLSearchParams(location.search);
  asked.delete('deal');
  asked.set('daily', '1');
  location.assign(location.pathname + '?' + asked);
}
document.getElementById('daily').addEventListener('click', () => {
  if (inprogress()) {
    confirmed = daily;
    confirmdeal.showModal();
    return;
  }
  daily();
});

// The date of the daily deal the kept game is, yyyymmdd, or 0.
function keptdaily() {
  const line = (storage((s) => s.getItem(STORED)) || '').split('\n').find((l) => l.startsWith('daily '));
  return line ? Number(line.slice(6)) : 0;
}

// The records the game keeps beside the game, as the desktop's --records
// prints them.
const recordsdialog = document.getElementById('records');
document.getElementById('showrecords').addEventListener('click', () => {
  const at = running ? Module._webrecords() : 0;
  const table = document.getElementById('recordstable');
  if (!running) table.textContent = 'The records show while the game runs.';
  else if (!at) table.textContent = 'The records kept in this browser could not be read.';
  else table.textContent = readtext(at) || 'No records yet: a deal counts once a pair is taken.';
  recordsdialog.showModal();
});
document.getElementById('recordsclose').addEventListener('click', () => { recordsdialog.close(); screen.focus(); });

// ---- the layouts ----

// The kept game's keys of a board by its own name, as the game names its
// file: letters, digits, '.', '-' and '_' kept, anything else '_'.
function boardkeys(name) {
  const suffix = name ? '-' + name.replace(/[^A-Za-z0-9._-]/g, '_') : '';
  return { stored: 'pagoda-game' + suffix, dealt: 'pagoda-dealt' + suffix };
}

// Shipped layout i as the page offers it, once the game has read it; null
// for one the game refuses.
function readlayout(i) {
  if (Module._webreadlayout(i) !== 1) return null;
  const screen = Module._weblayoutscreen(i);
  return { file: readtext(Module._weblayoutfile(i)), name: readtext(Module._weblayoutname(i)),
           w: screen >>> 16, h: screen & 0xffff };
}

// The board to play, once the game's code is ready: the one asked for, or
// the one last chosen, when it is shipped; one asked for that is not is
// told, and the pyramid played. Only that one is read before the first
// frame, which it shapes; the picker's others once the game runs
// (listlayouts).
function readlayouts() {
  // Any case, spaces as '-', as --layout takes a shipped one's name.
  const wanted = (layoutasked ?? storage((s) => s.getItem(LAYOUT)) ?? '').toLowerCase().replace(/ /g, '-');
  let found = null;
  for (let i = 0, n = Module._weblayouts(); i < n && wanted && !found; i++)
    if (readtext(Module._weblayoutfile(i)) === wanted) found = readlayout(i);
  if (wanted && !found && layoutasked !== null) say(`There is no layout named "${layoutasked}" here; the pyramid is played.`);
  played = found ? found.file : '';
  boardname = found ? found.name : '';
  if (layoutasked !== null) storage((s) => s.setItem(LAYOUT, played));
  ({ stored: STORED, dealt: DEALT } = boardkeys(boardname));
  dealt = storage((s) => JSON.parse(s.getItem(DEALT) || 'null')) || null;
  if (found) {
    measures = { ...measures, screenw: found.w, screenh: found.h };
    picker.append(new Option(found.name, found.file));
    picker.value = played;
  }
}

// The picker's layouts, read one a turn of the browser's once the game has
// started, so that none keeps the first frame waiting nor holds up a click
// for long; then offered all at once, and the picker marked as complete.
function listlayouts() {
  const n = Module._weblayouts(), read = [];
  const next = (i) => {
    if (!running) return;
    if (i === n) {
      layouts = read.filter((l) => l);
      offerlayouts();
      picker.dataset.listed = String(layouts.length);
      return;
    }
    read.push(readlayout(i));
    setTimeout(next, 0, i + 1);
  };
  setTimeout(next, 0, 0);
}

// The picker's list: the pyramid, then the others by name; on a phone held
// upright, the layouts taller than wide first, which fill its screen best.
const upright = window.matchMedia('(pointer: coarse) and (orientation: portrait)');
function offerlayouts() {
  if (!layouts.length) return;
  const option = (file, name) => { const o = document.createElement('option'); o.value = file; o.textContent = name; return o; };
  const all = [option('', 'Pyramid'), ...layouts.map((l) => option(l.file, l.name))];
  const tall = new Set(layouts.filter((l) => l.h > l.w).map((l) => l.file));
  picker.replaceChildren();
  if (upright.matches && tall.size) {
    const first = document.createElement('optgroup'), rest = document.createElement('optgroup');
    first.label = 'For a phone held upright';
    rest.label = 'Others';
    for (const o of all) (tall.has(o.value) ? first : rest).appendChild(o);
    picker.append(first, rest);
  } else {
    picker.append(...all);
  }
  picker.value = played;
}
upright.addEventListener('change', offerlayouts);

// Another layout chosen: the page opens again on it, with a new deal of it,
// asking first when a game is in progress, as New deal does.
function playlayout(file) {
  const l = layouts.find((l) => l.file === file);
  storage((s) => {
    s.setItem(LAYOUT, file);
    const keys = boardkeys(l ? l.name : '');
    s.removeItem(keys.stored);
    s.removeItem(keys.dealt);
  });
  const asked = new URLSearchParams(location.search);
  for (const name of ['deal', 'daily', 'layout']) asked.delete(name);
  if (file) asked.set('layout', file);
  location.replace(location.pathname + (asked.size ? '?' + asked : ''));
}
picker.addEventListener('change', () => {
  if (!running) { picker.value = played; return; }
  if (picker.value === played) return;
  const file = picker.value;
  if (inprogress()) {
    confirmed = () => playlayout(file);
    confirmdeal.showModal();
    return;
  }
  playlayout(file);
});

// ---- taps ----

// A finger covers more than a pointer: a tap on no free tile goes to the free
// tile whose click box lies nearest, within 3 mm (11 CSS pixels), moved into
// that box before the game sees it, so the game's own click rule decides as
// for the mouse. Nothing near, and the tap goes to the game as it came.
const REACH = 11;

// The free tiles' click boxes in game pixels, from the game.
function freeboxes() {
  const boxes = [];
  for (let i = 0; i < measures.tiles; i++) {
    const packed = Module._webfreebox(i);
    if (packed >= 0) boxes.push({ x: packed >> 16, y: packed & 0xffff, level: Module._webtilelevel(i) });
  }
  return boxes;
}
const inside = (b, x, y) => x >= b.x && x < b.x + measures.facew && y >= b.y && y < b.y + measures.faceh;

// The point in game pixels a tap at (x, y) should be, or null to leave it.
function snapped(x, y, reach) {
  const boxes = freeboxes();
  if (boxes.some((b) => inside(b, x, y))) return null;
  const { facew: FACEW, faceh: FACEH } = measures;
  let best = null, bestd = reach;
  for (const b of boxes) {
    const dx = Math.max(b.x - x, 0, x - (b.x + FACEW)), dy = Math.max(b.y - y, 0, y - (b.y + FACEH));
    const d = Math.hypot(dx, dy);
    if (d <= bestd) { best = b; bestd = d; }
  }
  if (!best) return null;
  // The nearest pixel of its box, at that pixel's middle; where a higher
  // free tile's box covers that pixel, the box's middle.
  let px = Math.min(Math.max(Math.floor(x), best.x), best.x + FACEW - 1) + 0.5;
  let py = Math.min(Math.max(Math.floor(y), best.y), best.y + FACEH - 1) + 0.5;
  if (boxes.some((b) => b !== best && b.level > best.level && inside(b, px, py))) {
    px = best.x + FACEW / 2;
    py = best.y + FACEH / 2;
  }
  return { x: px, y: py };
}

const moved = new Map();  // touch identifier to the client point it was moved to
function movetouch(event) {
  if (!event.isTrusted || !running || event.target !== screen) return;
  const touch = event.changedTouches[0];
  let point = moved.get(touch.identifier);
  if (event.type === 'touchstart') {
    const r = screen.getBoundingClientRect();
    const per = r.width / measures.screenw;  // CSS pixels a game pixel
    const at = snapped((touch.clientX - r.left) / per, (touch.clientY - r.top) / per, REACH / per);
    if (!at || event.touches.length !== 1) return;
    point = { x: r.left + at.x * per, y: r.top + at.y * per };
    moved.set(touch.identifier, point);
  } else if (!point) {
    return;
  } else {
    moved.delete(touch.identifier);
  }
  event.stopImmediatePropagation();
  event.preventDefault();
  const copy = new Touch({ identifier: touch.identifier, target: screen, clientX: point.x, clientY: point.y,
                           pageX: point.x + window.scrollX, pageY: point.y + window.scrollY });
  const ongoing = event.type === 'touchstart' ? [copy] : [];
  screen.dispatchEvent(new TouchEvent(event.type, { touches: ongoing, targetTouches: ongoing,
                                                    changedTouches: [copy], bubbles: true, cancelable: true }));
}
for (const type of ['touchstart', 'touchend']) window.addEventListener(type, movetouch, { capture: true, passive: false });

// ---- the board told in words ----

// Every free tile is a button in a list after the board, named by its face,
// level and place, so that a keyboard or a screen reader can play: Tab
// reaches the list, the arrow keys move through it, Page Up and Page Down
// change level, Enter or Space does what a click on the tile does. The page outlines over the board the tile
// the keyboard is on and the hinted tiles, and says what happened in a live
// region. On a touch screen the prompt names the page's buttons in place of
// keys a phone does not have.
const freetiles = document.getElementById('freetiles');
const rings = document.getElementById('rings');
const told = document.getElementById('told');
const touchscreen = window.matchMedia('(pointer: coarse)').matches;

// webtilestate's bits (page.cpp).
const ONBOARD = 1, FREE = 2, SELECTED = 4, HINTED = 8;

// The faces by number, as the tile sets draw them.
const SUITS = ['Circle', 'Bamboo', 'Character'];
const HONOURS = ['East wind', 'South wind', 'West wind', 'North wind', 'Red dragon', 'Green dragon', 'White dragon'];
const SINGLES = ['Plum', 'Orchid', 'Chrysanthemum', 'Bamboo flower', 'Spring', 'Summer', 'Autumn', 'Winter'];
function facename(face) {
  if (face < 27) return `${SUITS[Math.floor(face / 9)]} ${face % 9 + 1}`;
  if (face < 34) return HONOURS[face - 27];
  return SINGLES[face - 36] || `Face ${face}`;
}

// The prompts that name a key, in the page's words: the buttons beside the board.
const PAGEWORDS = {
  'Dead end: Left undoes': 'Dead end: VERB Undo',
  'Dead end: use Backspace': 'Dead end: VERB Back to winnable',
  'Dead end: S shuffles': 'Dead end: VERB Shuffle',
  'No free pair: use Left': 'No free pair: VERB Undo',
  'No free pair: Backspace': 'No free pair: VERB Back to winnable',
  'No free pair: use S': 'No free pair: VERB Shuffle',
  'Lost: Backspace rewinds': 'Lost: VERB Back to winnable',
  'Lost: S shuffles': 'Lost: VERB Shuffle',
};
const pagewords = (text, verb) => (PAGEWORDS[text] || text).replace('VERB', verb);

// The board's extent in half-tile steps, from every tile of the layout,
// for naming a tile's place by the third of the board it stands in.
function extentnow() {
  const e = { x0: Infinity, x1: -Infinity, y0: Infinity, y1: -Infinity };
  for (let i = 0; i < measures.tiles; i++) {
    const p = Module._webtileplace(i), x = p >> 8, y = p & 255;
    Object.assign(e, { x0: Math.min(e.x0, x), x1: Math.max(e.x1, x), y0: Math.min(e.y0, y), y1: Math.max(e.y1, y) });
  }
  return e;
}
let extent = null;
function place(gx, gy) {
  const third = (v, lo, hi) => (hi <= lo ? 1 : Math.min(2, Math.floor(3 * (v - lo) / (hi - lo + 1))));
  const across = third(gx, extent.x0, extent.x1), down = third(gy, extent.y0, extent.y1);
  const side = ['left', 'middle', 'right'][across];
  if (down === 1) return across === 1 ? 'middle' : `${side} side`;
  return `${['top', '', 'bottom'][down]} ${across === 1 ? 'middle' : side}`;
}

// The free tiles now, in reading order: row by row from the top, left to
// right, lower levels first; each with its click box and state.
function freenow() {
  extent = extentnow();
  const found = [];
  for (let i = 0; i < measures.tiles; i++) {
    const packed = Module._webfreebox(i);
    if (packed < 0) continue;
    const p = Module._webtileplace(i), state = Module._webtilestate(i);
    found.push({ tile: i, x: packed >> 16, y: packed & 0xffff, gx: p >> 8, gy: p & 255,
                 level: Module._webtilelevel(i), face: Module._webface(i), state });
  }
  return found.sort((a, b) => a.gy - b.gy || a.gx - b.gx || a.level - b.level);
}
function tilename(t) {
  const name = `${facename(t.face)}, level ${t.level + 1}, ${place(t.gx, t.gy)}, free`;
  return t.state & SELECTED ? name + ', selected' : t.state & HINTED ? name + ', hinted' : name;
}

// A point of the tile's click box that no higher free tile's box covers,
// so that the game's own click rule takes this tile.
function clickpoint(t, free) {
  const { facew, faceh } = measures;
  const over = free.filter((o) => o.level > t.level);
  for (let dy = 0; dy < faceh; dy += 2) {
    for (const y of [t.y + faceh / 2 + dy / 2, t.y + faceh / 2 - dy / 2]) {
      for (let dx = 0; dx < facew; dx += 2) {
        for (const x of [t.x + facew / 2 + dx / 2, t.x + facew / 2 - dx / 2]) {
          const px = Math.floor(x), py = Math.floor(y);
          if (px >= t.x && px < t.x + facew && py >= t.y && py < t.y + faceh && !over.some((o) => inside(o, px, py)))
            return [px, py];
        }
      }
    }
  }
  return null;
}

let listed = [];      // the free tiles as the list shows them
let current = -1;     // the tile the list's keyboard is on
let pressed = null;   // the tile last taken from the list, with the selection before it

function choose(tile) {
  const t = listed.find((l) => l.tile === tile);
  if (!t || !running) return;
  const at = clickpoint(t, listed);
  if (!at) return;
  pressed = { tile, before: listed.find((l) => l.state & SELECTED)?.tile ?? -1, removed: Module._webremoved() };
  const press = inputcode('press');
  for (const code of [press, at[0], at[1]]) Module._webcode(code);
}

function button(t) {
  const b = document.createElement('button');
  b.type = 'button';
  b.tabIndex = -1;
  b.dataset.tile = t.tile;
  b.addEventListener('click', () => choose(t.tile));
  b.addEventListener('focus', () => { current = t.tile; outline(); });
  b.addEventListener('blur', () => setTimeout(outline));
  const li = document.createElement('li');
  li.appendChild(b);
  return li;
}

// The list brought up to the board. Buttons of tiles still free stay where
// they are, so the one the keyboard is on keeps the focus; when its tile
// has gone, the focus goes to the tile that now stands in its place.
function relist() {
  const free = freenow();
  const had = freetiles.contains(document.activeElement);
  const position = Math.max(0, listed.findIndex((l) => l.tile === current));
  const items = new Map([...freetiles.children].map((li) => [Number(li.firstChild.dataset.tile), li]));
  const keep = new Set(free.map((t) => t.tile));
  for (const [tile, li] of items) if (!keep.has(tile)) { li.remove(); items.delete(tile); }
  let next = freetiles.firstChild;
  for (const t of free) {
    let li = items.get(t.tile);
    if (!li) li = button(t);
    if (li !== next) freetiles.insertBefore(li, next);
    else next = next.nextSibling;
    const b = li.firstChild, name = tilename(t);
    if (b.textContent !== name) b.textContent = name;
    b.setAttribute('aria-pressed', t.state & SELECTED ? 'true' : 'false');
  }
  listed = free;
  if (!free.some((t) => t.tile === current)) current = free.length ? free[Math.min(position, free.length - 1)].tile : -1;
  for (const li of freetiles.children) li.firstChild.tabIndex = Number(li.firstChild.dataset.tile) === current ? 0 : -1;
  const focus = freetiles.querySelector('button[tabindex="0"]');
  if (had && focus && document.activeElement !== focus) focus.focus();
  outline();
}

// The free tile on the nearest level above (step 1) or below (step -1)
// that has one, the nearest there to the place of tile from; null when
// there is none. Ties go to the first in reading order.
function levelfrom(from, step) {
  let best = null, bestlevels = 0, bestdist = 0;
  for (const t of listed) {
    const levels = (t.level - from.level) * step;
    if (levels <= 0) continue;
    const dist = (t.gx - from.gx) ** 2 + (t.gy - from.gy) ** 2;
    if (!best || levels < bestlevels || (levels === bestlevels && dist < bestdist)) [best, bestlevels, bestdist] = [t, levels, dist];
  }
  return best;
}

// The list's keys: the arrows go through it in reading order, Home and End
// to its ends, Page Up and Page Down (or ] and [) change level. With Ctrl,
// Alt or Meta a named key is the browser's (Ctrl+Page Down to the next
// tab, Alt+Left back); ] and [ are taken however the keyboard types them
// (AltGr+9 and AltGr+8 on a German one).
const LEVELKEYS = { PageUp: 1, ']': 1, PageDown: -1, '[': -1 };
freetiles.addEventListener('keydown', (event) => {
  if ((event.ctrlKey || event.altKey || event.metaKey) && event.key.length > 1) return;
  const buttonsnow = [...freetiles.querySelectorAll('button')];
  const at = buttonsnow.indexOf(document.activeElement);
  const moves = { ArrowDown: at + 1, ArrowRight: at + 1, ArrowUp: at - 1, ArrowLeft: at - 1, Home: 0, End: buttonsnow.length - 1 };
  if (!(event.key in moves || event.key in LEVELKEYS) || at < 0) return;
  event.preventDefault();
  let to = buttonsnow[Math.min(Math.max(moves[event.key], 0), buttonsnow.length - 1)];
  if (event.key in LEVELKEYS) {
    const from = listed[at], step = LEVELKEYS[event.key], t = levelfrom(from, step);
    if (!t) {
      speak(`No free tile ${step > 0 ? 'above' : 'below'} level ${from.level + 1}`);
      return;
    }
    to = buttonsnow[listed.indexOf(t)];
  }
  buttonsnow[at].tabIndex = -1;
  to.tabIndex = 0;
  to.focus();
});

// The outlines over the board: the tile the keyboard is on while the list
// has the focus, and the tiles a hint lightens.
function outline() {
  const marks = [];
  const focused = freetiles.contains(document.activeElement);
  for (const t of listed) {
    if (t.state & HINTED) marks.push({ t, kind: 'ring hinted' });
    if (focused && t.tile === current) marks.push({ t, kind: 'ring' });
  }
  while (rings.children.length > marks.length) rings.lastChild.remove();
  while (rings.children.length < marks.length) rings.appendChild(document.createElement('div'));
  const per = screen.clientWidth / measures.screenw;
  marks.forEach(({ t, kind }, k) => {
    const ring = rings.children[k], s = ring.style;
    ring.className = kind;
    // Around the face as the game draws it, 2 pixels left of and below the click box.
    s.left = `${screen.offsetLeft + (t.x - 2) * per - 3}px`;
    s.top = `${screen.offsetTop + (t.y + 2) * per - 3}px`;
    s.width = `${measures.facew * per + 6}px`;
    s.height = `${measures.faceh * per + 6}px`;
  });
}

// What happened since the last frame, said in the live region.
let before = null;
function tell(record, text) {
  const removed = Module._webremoved(), left = measures.tiles - removed;
  const selected = listed.find((t) => t.state & SELECTED);
  const faces = recordline(record, 'faces');
  const said = [];
  if (before && faces !== before.faces) {
    said.push(`New deal, ${left} tiles`);
  } else if (before && removed > before.removed) {
    said.push(removed - before.removed === 2 ? `Pair removed, ${left} tiles left` : `Pairs removed, ${left} tiles left`);
  } else if (before && removed < before.removed) {
    said.push(`Pair put back, ${left} tiles left`);
  } else if (before && (selected?.tile ?? -1) !== before.selected) {
    said.push(selected ? `Selected, ${facename(selected.face)}` : 'Let go');
  } else if (pressed && pressed.before >= 0 && pressed.tile !== pressed.before) {
    said.push('No match');
  }
  pressed = null;
  const hinted = listed.filter((t) => t.state & HINTED);
  if (before && hinted.length && !before.hinted)
    said.push(`Hint: ${hinted.map((t) => `${facename(t.face)}, level ${t.level + 1}, ${place(t.gx, t.gy)}`).join(' and ')}`);
  if (before && text !== before.text) {
    const words = pagewords(text, 'use');
    if (words !== 'Click on a tile' && words !== 'Click on another tile' && !words.startsWith('Thinking')) said.push(words);
  }
  before = { faces, removed, selected: selected?.tile ?? -1, text, hinted: hinted.length > 0 };
  if (!said.length) return;
  speak(said.join('. '));
}
// The same words twice are said again: the region only speaks a change.
function speak(line) {
  told.textContent = told.textContent === line ? line + '\u00a0' : line;
}
const recordline = (record, key) => record.split('\n').find((l) => l.startsWith(key + ' '));

// ---- the stored game ----

// The game's record text goes through a buffer of the game's own.
function writerecord(text) {
  const at = Module._webrecord(), size = Module._webrecordsize();
  if (text.length >= size) return false;
  for (let i = 0; i < text.length; i++) Module.HEAPU8[at + i] = text.charCodeAt(i) & 0xff;
  Module.HEAPU8[at + text.length] = 0;
  return true;
}
function readtext(at) {
  let text = '';
  for (let i = at; Module.HEAPU8[i] !== 0; i++) text += String.fromCharCode(Module.HEAPU8[i]);
  return text;
}

function storage(action) {
  try { return action(window.localStorage); } catch { return null; }  // storage switched off
}

// Before the first frame: the stored game, if there is one the game accepts.
function restore() {
  const text = storage((s) => s.getItem(STORED));
  if (text === null) return;
  const why = writerecord(text) ? Module._webrestore() : 'too long';
  if (why !== 0) {
    console.warn(`Pagoda: the stored game could not be read (${typeof why === 'number' ? 'reason ' + why : why}); a new game is dealt.`);
    storage((s) => { s.removeItem(STORED); s.removeItem(DEALT); });
  }
}

let dealt = null;  // read once the board is known
let shownprompt = '';

// Whole seconds gone by, as the game counts them.
function minutes(ms) {
  const s = Math.floor(ms / 1000);
  const h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60, sec = String(s % 60).padStart(2, '0');
  return h ? `${h}:${String(m).padStart(2, '0')}:${sec}` : `${m}:${sec}`;
}

// After every frame the game presents: the game stored, the prompt read out,
// a cleared board celebrated.
function presented() {
  if (!running) return;
  const record = readtext(Module._websave());
  const faces = recordline(record, 'faces');
  if (!dealt || dealt.faces !== faces) dealt = { faces, at: Date.now() };
  storage((s) => { s.setItem(STORED, record); s.setItem(DEALT, JSON.stringify(dealt)); });
  const text = readtext(Module._webprompt());
  const shown = touchscreen ? pagewords(text, 'tap') : text;
  if (shown !== shownprompt) prompt.textContent = shownprompt = shown;
  relist();
  tell(record, text);
  const number = Module._webdeal(), day = Module._webdaily();
  const named = dealline(number, day);
  if (number >= 0 && dealno.textContent !== named) dealno.textContent = named;
  // Once the daily deal is left for another, a reload goes on with that one.
  if (dailyasked && !day && query.has('daily')) {
    query.delete('daily');
    history.replaceState(history.state, '', location.pathname + (query.size ? '?' + query : ''));
  }
  const done = Module._webremoved() === measures.tiles;
  if (done && cleared.classList.contains('hidden')) {
    // The time the canvas gives, where the game has one.
    const seconds = Module._webclearedseconds();
    document.getElementById('clearedtext').textContent =
      `Board cleared in ${minutes(seconds >= 0 ? 1000 * seconds : Date.now() - dealt.at)}. Well played!`;
    cleared.classList.remove('hidden');
  } else if (!done) {
    cleared.classList.add('hidden');
  }
}

// What the first frame does not need waits until it is shown: the
// picker's layouts and the later pictures.
let shown = false, onshown = null;
function afterfirstframe(action) {
  if (shown) action();
  else onshown = action;
}

// The game presents a frame by putting it on the canvas's context, which it
// takes from the canvas as the page does, so the page sees each one here.
const context = screen.getContext('2d');
const put = context.putImageData;
context.putImageData = function (...args) {
  put.apply(this, args);
  if (!shown) {
    shown = true;
    if (onshown) onshown();
  }
  presented();
};

// ---- another tab ----

// Two tabs on one game would each play a copy of their own, and the later
// move would store over the other tab's. The stored game is the one that
// counts: a tab whose game another tab has stored over stops playing, says
// so, and offers the game as it now stands, or a new deal. The browser tells
// a page that lay in its back/forward cache when it comes back.
function behind() {
  if (!running) return;
  stopped();
  board.inert = true;
  cleared.classList.add('hidden');
  status.textContent = '';
  say('This game has been played on in another tab.');
  main.classList.add('over');
  over.classList.remove('hidden');
  document.getElementById('resume').focus({ preventScroll: true });
}
window.addEventListener('storage', (event) => {
  if (event.key === STORED) behind();
});

// ---- starting and ending ----

function stopped() {
  running = false;
  for (const button of buttons) button.disabled = true;
}

// Escape ends the game; the game it leaves stays kept until the player
// deals another, so that a key pressed for leaving fullscreen or a popup
// loses nothing: Resume goes on with it (not with a deal asked for by
// number, which would be dealt afresh), New deal starts another.
function ended(code) {
  answered = true;
  stopped();
  cleared.classList.add('hidden');
  if (code === 0) {
    say('The game has ended.');
    main.classList.add('over');
    over.classList.remove('hidden');
    document.getElementById('resume').focus({ preventScroll: true });
  } else {
    say('The game has stopped (status ' + code + ').');
    again.classList.remove('hidden');
    again.focus({ preventScroll: true });
  }
}
function reopen(...leave) {
  const asked = new URLSearchParams(location.search);
  for (const name of leave) asked.delete(name);
  location.replace(location.pathname + (asked.size ? '?' + asked : ''));
}
document.getElementById('resume').addEventListener('click', () => reopen('deal'));
document.getElementById('fresh').addEventListener('click', () => {
  storage((s) => { s.removeItem(STORED); s.removeItem(DEALT); });
  reopen('deal', 'daily');
});
again.addEventListener('click', () => location.reload());

// The page's files kept for playing offline, once the game has shown its
// first frame from them.
function keepoffline() {
  if ('serviceWorker' in navigator && window.isSecureContext) navigator.serviceWorker.register('sw.js').catch(() => {});
}

// The game could not be loaded: one sentence, and a way to try again.
let failed = false;
function fail(sentence) {
  if (failed) return;
  failed = true;
  answered = true;
  stopped();
  progress.classList.add('hidden');
  status.textContent = '';
  say(sentence);
  again.textContent = 'Try again';
  again.classList.remove('hidden');
  again.focus({ preventScroll: true });
}
const NOLOAD = 'The game could not be loaded from this server; check the connection and try again.';

// Fetches one of the game's files, counting its bytes on the progress bar.
const loaded = {};
async function download(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const parts = [];
  const reader = response.body.getReader();
  loaded[name] = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done || failed) break;
    parts.push(value);
    loaded[name] += value.length;
    const all = Object.values(loaded).reduce((a, b) => a + b, 0);
    loadingtext.textContent = `Loading the game: ${Math.round(all / 1024)} KB`;
  }
  const bytes = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) { bytes.set(p, at); at += p.length; }
  return bytes.buffer;
}

// ---- the pictures after the first frame ----

// The pictures the first frame does not need are files of the site, listed
// in the package's data/later with their sizes and SHA-256 sums: fetched
// once the game has started, or before it when the kept game shows one of
// them. A key that asks for one still on its way waits for it
// (Module.pagodapicture, sys/sys_web.cpp). One that does not arrive as
// listed (the site has a newer build, or the connection failed) is left
// out, and the game then finds no such file.
let later = null;  // file name to { size, sum, arrived: a promise, settled }
function laterpictures() {
  if (later) return later;
  later = new Map();
  let text = '';
  if (Module._weblaterpictures) text = readtext(Module._weblaterpictures());
  for (const line of text.split('\n')) {
    const [name, size, sum] = line.split(' ');
    if (!sum) continue;
    let settle;
    const arrived = new Promise((done) => { settle = done; });
    later.set(name, { size: Number(size), sum, arrived, settled: false, settle });
  }
  return later;
}
Module.pagodapicture = (name) => {
  const picture = laterpictures().get(name);
  if (!picture || picture.settled) return null;
  fetchpicture(name);
  return picture.arrived;
};

const hex = (bytes) => Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');
let picturesfailed = false;
async function fetchpicture(name) {
  const picture = laterpictures().get(name);
  if (!picture || picture.fetching) return picture?.arrived;
  picture.fetching = true;
  let bytes = null;
  try {
    const response = await fetch(name);
    if (response.ok) bytes = new Uint8Array(await response.arrayBuffer());
    // A browser offers SHA-256 only to a secure page; elsewhere the size
    // alone tells another build's picture.
    const subtle = window.crypto && window.crypto.subtle;
    if (bytes && (bytes.length !== picture.size || (subtle && hex(await subtle.digest('SHA-256', bytes)) !== picture.sum))) {
      console.warn(`Pagoda: ${name} is not this build's picture`);
      bytes = null;
    }
  } catch (error) {
    console.warn('Pagoda:', error.message);
    bytes = null;
  }
  if (bytes) {
    const at = name.lastIndexOf('/');
    Module.FS_createDataFile('/' + name.slice(0, at), name.slice(at + 1), bytes, true, false, true);
  } else if (!picturesfailed) {
    picturesfailed = true;
    say('Some of the game\'s pictures could not be loaded; reload the page to have them all.');
  }
  picture.settled = true;
  picture.settle();
  return picture.arrived;
}

// The kept game's tile set and background, where they are among the later
// pictures: "tiles N" and "background N" in its record.
function keptpictures() {
  if (dealasked) return [];
  const text = storage((s) => s.getItem(STORED)) || '';
  const wanted = [];
  for (const [key, file] of [['tiles', 'tiles'], ['background', 'bg']]) {
    const line = recordline(text, key);
    const name = line && `data/${file}${Number(line.slice(key.length + 1))}.pcx`;
    if (name && laterpictures().has(name)) wanted.push(name);
  }
  return wanted;
}

// The others, one after another, once the game runs.
async function fetchlater() {
  for (const name of laterpictures().keys()) {
    if (!running) return;
    await fetchpicture(name);
  }
}

function readmeasures() {
  measures = { screenw: Module._webscreenw(), screenh: Module._webscreenh(), facew: Module._webfacew(),
               faceh: Module._webfaceh(), tiles: Module._webtiles(), maxscale: Module._webmaxscale() };
}

async function load() {
  progress.classList.remove('hidden');
  let wasm, data;
  try {
    // The first to fail fails the load, and the other stops counting.
    [wasm, data] = await Promise.all([download('pagoda.wasm'), download('pagoda.data')]);
  } catch (error) {
    console.warn('Pagoda:', error.message);
    fail(NOLOAD);
    return;
  }
  progress.classList.add('hidden');
  status.textContent = '';
  // Once the game's code is ready: its measures and its inputs' codes, the
  // canvas's scale from the measures, and the game started with that scale.
  Module.noInitialRun = true;
  Module.onRuntimeInitialized = () => {
    if (failed) return;
    readmeasures();
    readinputs();
    readlayouts();
    fit();
    const args = ['--scale', String(scale), '--keep'];
    if (played) args.push('--layout', played);
    if (aidsbox.checked) args.push('--aids');
    if (dealasked) args.push('--deal', dealasked);
    if (dailyasked) args.push('--daily');
    const begin = () => {
      Module.callMain(args);
      started();
    };
    // The kept game's pictures, when it has others than the first, come
    // before it starts.
    const wanted = keptpictures();
    if (!wanted.length) {
      begin();
      return;
    }
    answered = true;
    Promise.all(wanted.map(fetchpicture)).then(() => { if (!failed) begin(); });
  };
  // The pictures as fetched, whole or not at all.
  Module.getPreloadedPackage = (name, size) => {
    if (data.byteLength !== size) {
      console.warn(`Pagoda: pagoda.data has ${data.byteLength} bytes, not ${size}`);
      fail('The game\'s pictures arrived incomplete; try again.');
    }
    return data;
  };
  // Once pagoda.js has run and the game's code is ready, the game has
  // started (or ended, or refused its pictures) at once; when it has done
  // none of these, or threw on the way, pagoda.js arrived cut short, or was
  // some other file (a host's page in its place) that did not throw before.
  let instantiated = null;
  Module.instantiateWasm = (imports, receive) => {
    instantiated = WebAssembly.instantiate(wasm, imports).then((result) => {
      try {
        receive(result.instance, result.module);
      } catch (error) {
        console.warn('Pagoda:', error.message);
      }
      if (!answered) fail(NOLOAD);
    }, (error) => { console.warn('Pagoda:', error.message); fail(NOLOAD); });
    return {};
  };
  const script = document.createElement('script');
  script.src = 'pagoda.js';
  // A pagoda.js that does not parse (cut, or a page of HTML) is a failure
  // to load, not an error of the page's.
  const unparsed = (event) => {
    if (event.filename !== script.src) return;
    event.preventDefault();
    console.warn('Pagoda: pagoda.js:', event.message);
    fail(NOLOAD);
  };
  window.addEventListener('error', unparsed);
  script.onerror = () => fail(NOLOAD);
  script.onload = () => {
    window.removeEventListener('error', unparsed);
    if (!instantiated) fail(NOLOAD);
  };
  document.body.appendChild(script);
}

// index.html calls this once page.js has run to its end, and says itself
// that the game could not be loaded when page.js has not (missing, cut, or
// something else in its place): so it stays the last statement here.
window.pagodastart = () => {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    say('Pagoda cannot run here: this browser does not support WebAssembly. ' +
        'Any recent Firefox, Chrome, Edge or Safari does.');
    stopped();
  } else {
    load();
  }
};
