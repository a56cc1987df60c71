// page.js -- runs the game on the page: fits the screen to the window at a
// whole-number scale, gives it the keyboard only while it has the focus,
// lets the game's own key repeat alone repeat keys, turns the buttons into
// the game's input codes, and says when the game has ended.
'use strict';

const screen = document.getElementById('screen');
const status = document.getElementById('status');
const again = document.getElementById('again');

function say(text) {
  status.textContent = status.textContent ? status.textContent + '\n' + text : text;
  fit();
}

// The largest whole number of device pixels per game pixel that fits the
// window beside the buttons and the lines of text; at least 1.
function fit() {
  const ratio = window.devicePixelRatio || 1;
  const used = document.querySelector('main').offsetHeight - screen.offsetHeight + 8;
  const across = Math.floor((window.innerWidth - 16) * ratio / 640);
  const down = Math.floor((window.innerHeight - used) * ratio / 400);
  const scale = Math.max(1, Math.min(across, down));
  document.documentElement.style.setProperty('--scale', String(scale / ratio));
}
window.addEventListener('resize', fit);

// The game repeats a held key itself (after 250 ms, then every 33 ms); the
// browser's own repeats would come on top of it, so they never reach it.
// Keys that belong to the browser (reload, fullscreen, its tools) go to the
// browser even while the game has the focus. Registered before the game
// starts, so it runs before the game's own listeners on the same element.
function browserkey(event) {
  const key = event.key;
  return key === 'F5' || key === 'F11' || key === 'F12' ||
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
fit();
screen.addEventListener('mousedown', () => screen.focus());
screen.addEventListener('touchstart', () => screen.focus());

function ended(code) {
  if (code === 0) say('The game has ended.');
  else say('The game has stopped (status ' + code + ').');
  for (const button of document.querySelectorAll('#buttons button')) button.disabled = true;
  again.classList.remove('hidden');
  again.focus({ preventScroll: true });
}
again.addEventListener('click', () => location.reload());

for (const button of document.querySelectorAll('#buttons button')) {
  button.addEventListener('click', () => {
    Module._webcode(Number(button.dataset.code));
    screen.focus();
  });
}

var Module = {
  canvas: screen,
  keyboardListeningElement: screen,
  // The game's output (a tile set that does not load) is shown on the page,
  // as the desktop game prints it.
  // Emscripten's SDL says so when the game shuts it down; that is no news.
  print: (text) => { if (text !== 'SDL_Quit called (and ignored)') say(text); },
  printErr: (text) => console.warn(text),
  onExit: ended,
  onAbort: (what) => say('The game has stopped: ' + what),
  postRun: () => screen.focus(),
};

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  say('Pagoda cannot run here: this browser does not support WebAssembly. ' +
      'Any recent Firefox, Chrome, Edge or Safari does.');
  for (const button of document.querySelectorAll('#buttons button')) button.disabled = true;
} else {
  const script = document.createElement('script');
  script.src = 'pagoda.js';
  script.onerror = () => say('The game could not be loaded from this server.');
  document.body.appendChild(script);
}
