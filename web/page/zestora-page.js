// The page around the game (built into zestora.js ahead of the module): the canvas and
// its WebGL context, the clock, the finger, the mouse and the Back key, the page being
// hidden or shown, Web Audio, the stored settings in IndexedDB, the host's simulated
// videos, ads and notices, and the test hooks (?replay=URL, ?record=1).
/* global Module, FS, IDBFS, UTF8ToString, addRunDependency, removeRunDependency */
(function () {
  'use strict';
  const params = new URLSearchParams(window.location.search);
  const replayUrl = params.get('replay');
  // With a replay, ?dumpAt=FRAME keeps the scene at that frame (zestora_replay_dump).
  const dumpAt = /^[0-9]{1,9}$/.test(params.get('dumpAt') || '') ? Number(params.get('dumpAt')) : -1;
  const recording = params.get('record') === '1';
  // With a replay: once it has run, the game goes on live from its last frame.
  const liveAfterReplay = params.get('live') === '1';
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const DATA = '/data';
  const REPLAY_DATA = '/replay-data';
  const STORED = ['settings.txt', 'leaderboards.txt'];

  Module.canvas = canvas;
  Module.noExitRuntime = true;
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);

  // --- Progress while the module and the content download ---------------------------
  Module.setStatus = (text) => {
    const bar = $('progress-bar');
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (bar && m) bar.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))).toFixed(1) + '%';
  };
  function showFailure(text) {
    $('progress').hidden = true;
    const box = $('failure');
    box.textContent = text;
    box.hidden = false;
  }

  // --- Stored settings: IndexedDB under /data ----------------------------------------
  let stamps = '';
  function storedStamps() {
    return STORED.map((name) => {
      try {
        const st = FS.stat(DATA + '/' + name);
        return name + ':' + st.mtime.getTime() + ':' + st.size + ':' + st.ino;
      } catch (e) {
        return name + ':-';
      }
    }).join(' ');
  }
  let syncing = false;
  let syncAgain = false;
  function persist() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn('zestora: the settings could not be stored', error);
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }
  // Written to IndexedDB after every change the game makes to its files.
  function persistIfChanged() {
    const now = storedStamps();
    if (now !== stamps) {
      stamps = now;
      persist();
    }
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('zestora-stored');
    FS.syncfs(true, (error) => {
      if (error) console.warn('zestora: the stored settings could not be read', error);
      stamps = storedStamps();
      removeRunDependency('zestora-stored');
    });
  });

  // --- Sound: Web Audio, from the first touch on -------------------------------------
  const audio = {
    context: null,
    buffers: new Map(), // path -> AudioBuffer or a promise of one
    effects: new Set(),
    playing: null, // the music: {path, loop, source, startedAt, offset, paused}
    unlock() {
      if (this.context) {
        if (this.context.state === 'suspended' && !document.hidden) this.context.resume();
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      if (this.playing && !this.playing.paused) this.startMusic();
    },
    load(path) {
      if (!this.context) return null;
      let got = this.buffers.get(path);
      if (got) return got;
      let bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        return null;
      }
      got = this.context.decodeAudioData(bytes.slice().buffer).then((buffer) => {
        this.buffers.set(path, buffer);
        return buffer;
      }, () => null);
      this.buffers.set(path, got);
      return got;
    },
    async play(path, setUp) {
      const got = this.load(path);
      const buffer = got && (await got);
      if (!buffer || !this.context) return null;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      setUp(source);
      return source;
    },
    preload(path) {
      this.load(path);
    },
    effect(path, pitch, pan, gain) {
      if (!this.context || document.hidden) return;
      this.play(path, (source) => {
        source.playbackRate.value = pitch > 0 ? pitch : 1;
        let node = source;
        const g = this.context.createGain();
        g.gain.value = Math.max(0, gain);
        node.connect(g);
        node = g;
        if (this.context.createStereoPanner) {
          const p = this.context.createStereoPanner();
          p.pan.value = Math.max(-1, Math.min(1, pan));
          node.connect(p);
          node = p;
        }
        node.connect(this.context.destination);
        this.effects.add(source);
        source.onended = () => this.effects.delete(source);
        source.start();
      });
    },
    stopEffects() {
      for (const source of this.effects) {
        try {
          source.stop();
        } catch (e) { /* already ended */ }
      }
      this.effects.clear();
    },
    music(path, loop) {
      this.stopMusic();
      this.playing = { path, loop, source: null, startedAt: 0, offset: 0, paused: false };
      this.startMusic();
    },
    startMusic() {
      const m = this.playing;
      if (!m || !this.context) return;
      this.play(m.path, (source) => {
        if (this.playing !== m || m.paused || m.source) return;
        source.loop = m.loop;
        source.connect(this.context.destination);
        m.source = source;
        m.startedAt = this.context.currentTime - m.offset;
        source.start(0, m.offset % Math.max(source.buffer.duration, 0.001));
      });
    },
    stopMusic() {
      if (this.playing && this.playing.source) {
        try {
          this.playing.source.stop();
        } catch (e) { /* already ended */ }
      }
      this.playing = null;
    },
    pauseMusic() {
      const m = this.playing;
      if (!m || m.paused) return;
      m.paused = true;
      if (m.source && this.context) {
        m.offset = this.context.currentTime - m.startedAt;
        try {
          m.source.stop();
        } catch (e) { /* already ended */ }
        m.source = null;
      }
    },
    resumeMusic() {
      const m = this.playing;
      if (!m || !m.paused) return;
      m.paused = false;
      this.startMusic();
    },
  };
  Module.zestoraAudio = audio;

  // --- The host: the desktop host's answers and timings, on the game's clock --------
  const BOARDS = ['scored game record', 'level mode record', 'highest level'];
  const INTERSTITIAL_SECONDS = 1.5;
  const NOTICE_SECONDS = 2.0;
  const MAX_NOTICES = 3;
  function defaults() {
    return { videoReady: true, giftReady: true, iconReady: false, nativeReady: false, videoEndStatus: 1, videoSeconds: 3 };
  }
  function yes(value) {
    if (['1', 'yes', 'on'].includes(value)) return true;
    if (['0', 'no', 'off'].includes(value)) return false;
    return null;
  }
  const host = {
    options: defaults(),
    video: { playing: false, shown: false, startedAt: 0, status: 0 },
    gift: { playing: false, shown: false, startedAt: 0, status: 0 },
    notices: [],
    best: null,
    folder: DATA,
    exited: false,
    now() {
      return Module._zestora_sim_seconds();
    },
    option(name, value) {
      if (name === '') {
        this.options = defaults();
        this.video = { playing: false, shown: false, startedAt: 0, status: 0 };
        this.gift = { playing: false, shown: false, startedAt: 0, status: 0 };
        this.notices = [];
        this.best = null;
        return;
      }
      const flag = yes(value);
      if (name === 'video-ready' && flag !== null) this.options.videoReady = flag;
      else if (name === 'gift-ready' && flag !== null) this.options.giftReady = flag;
      else if (name === 'icon-ready' && flag !== null) this.options.iconReady = flag;
      else if (name === 'native-ready' && flag !== null) this.options.nativeReady = flag;
      else if (name === 'video-end' && (value === 'watched' || value === 'skipped')) this.options.videoEndStatus = value === 'watched' ? 1 : 2;
      else if (name === 'video-seconds' && Number.isFinite(Number(value)) && Number(value) >= 0) this.options.videoSeconds = Number(value);
    },
    call(name, args) {
      this.finishDuePlays();
      switch (name) {
        case 'GoogleUploadLB': this.upload(args[0], args[1]); return 0;
        case 'GetVideoADStatus': return this.options.videoReady ? 1 : 0;
        case 'GetGiftADStatus': return this.options.giftReady ? 1 : 0;
        case 'GetVideoADPlayStatus': return this.video.status;
        case 'GoogleHasIcon': return this.options.iconReady ? 1 : 0;
        case 'GoogleHasNative': return this.options.nativeReady ? 1 : 0;
        case 'PlayVideoAD': this.startPlay(this.video, this.options.videoReady); return 0;
        case 'PlayGiftAD': this.startPlay(this.gift, this.options.giftReady); return 0;
        case 'GoogleExitGame': this.exit(); return 0;
        case 'GoogleShowInterstitial2': this.notice('Advertisement', true); return 0;
        case 'GoogleLike': this.notice("Like: the game's page would open here", false); return 0;
        case 'GoogleShare': this.notice('Share: the share sheet would open here', false); return 0;
        default: return 0;
      }
    },
    update() {
      this.finishDuePlays();
    },
    startPlay(play, ready) {
      if (play.playing) return;
      play.playing = true;
      play.shown = ready;
      play.startedAt = this.now();
      play.status = 0;
      this.finishDuePlays();
    },
    finishDuePlays() {
      const time = this.now();
      const due = (play) => play.playing && (!play.shown || time - play.startedAt >= this.options.videoSeconds);
      if (due(this.gift)) this.gift.playing = false;
      if (due(this.video)) {
        this.video.playing = false;
        this.video.status = this.video.shown ? this.options.videoEndStatus : 2;
        Module._zestora_game_call(1, this.video.status === 1 ? 1 : 0);
      }
    },
    notice(text, fullScreen) {
      const time = this.now();
      this.notices = this.notices.filter((n) => n.until > time);
      this.notices.push({ text, fullScreen, until: time + (fullScreen ? INTERSTITIAL_SECONDS : NOTICE_SECONDS) });
      if (this.notices.length > MAX_NOTICES) this.notices.shift();
    },
    // Local leaderboards beside the settings: "board best-score" lines, as the desktop's.
    loadBest() {
      if (this.best) return;
      this.best = new Map();
      let text = '';
      try {
        text = FS.readFile(this.folder + '/leaderboards.txt', { encoding: 'utf8' });
      } catch (e) {
        return;
      }
      for (const line of text.split('\n')) {
        const m = /^\s*(-?\d+)\s+(-?\d+)\s*$/.exec(line);
        if (m && (!this.best.has(+m[1]) || this.best.get(+m[1]) < +m[2])) this.best.set(+m[1], +m[2]);
      }
    },
    upload(score, board) {
      this.notice('Leaderboard: ' + score + ' sent (' + (BOARDS[board] || 'board') + ')', false);
      this.loadBest();
      if (this.best.has(board) && this.best.get(board) >= score) return;
      this.best.set(board, score);
      const lines = [...this.best.keys()].sort((a, b) => a - b).map((b) => b + ' ' + this.best.get(b)).join('\n') + '\n';
      try {
        const path = this.folder + '/leaderboards.txt';
        FS.writeFile(path + '.tmp', lines);
        FS.rename(path + '.tmp', path);
      } catch (e) {
        console.warn('zestora: the leaderboards could not be saved', e);
      }
    },
    overlay() {
      const time = this.now();
      const shown = [];
      const countdown = (play, what) => {
        if (play.playing && play.shown) {
          const left = Math.max(1, Math.ceil(this.options.videoSeconds - (time - play.startedAt) - 1e-9));
          shown.push({ text: what + ' \u2014 ' + left + ' s left', fullScreen: true });
        }
      };
      countdown(this.video, 'Rewarded video');
      countdown(this.gift, 'Gift video');
      for (const n of this.notices) if (n.until > time) shown.push(n);
      return shown;
    },
    exit() {
      this.exited = true;
      $('thanks').hidden = false;
      loop.stop();
    },
  };
  Module.zestoraHost = host;

  function drawOverlay() {
    const notices = host.overlay();
    const cover = notices.find((n) => n.fullScreen);
    const full = $('host-cover');
    full.hidden = !cover;
    if (cover) full.textContent = cover.text;
    const list = $('host-notices');
    const text = notices.filter((n) => !n.fullScreen).map((n) => n.text).join('\n');
    if (list.textContent !== text) list.textContent = text;
    list.hidden = !text;
  }

  // --- The canvas: fills the window, drawn at the device's pixel ratio ---------------
  function viewSize() {
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    return [Math.max(1, Math.round(rect.width * ratio)), Math.max(1, Math.round(rect.height * ratio))];
  }
  function fitCanvas() {
    const [w, h] = viewSize();
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    return [w, h];
  }
  function toView(clientX, clientY) {
    const rect = canvas.getBoundingClientRect();
    return [(clientX - rect.left) * canvas.width / Math.max(1, rect.width),
      (clientY - rect.top) * canvas.height / Math.max(1, rect.height)];
  }

  // --- The loop ----------------------------------------------------------------------
  const loop = {
    running: false,
    request: 0,
    frameTimes: [], // milliseconds of each frame() call, for the benchmark
    start() {
      if (this.running) return;
      this.running = true;
      this.request = requestAnimationFrame((t) => this.tick(t));
    },
    stop() {
      this.running = false;
      cancelAnimationFrame(this.request);
    },
    tick(time) {
      if (!this.running) return;
      const [w, h] = fitCanvas();
      Module._zestora_resize(w, h);
      const before = performance.now();
      Module._zestora_frame(time);
      const spent = performance.now() - before;
      if (this.frameTimes.length < 100000) this.frameTimes.push(spent);
      if (!window.zestoraFirstFrame) window.zestoraFirstFrame = performance.now();
      drawOverlay();
      persistIfChanged();
      this.request = requestAnimationFrame((t) => this.tick(t));
    },
  };

  // Hidden page or portrait screen: the game is in the background. A lost context
  // only stops the drawing until it is back.
  let contextLost = false;
  function away() {
    return document.hidden || portrait() || host.exited;
  }
  function portrait() {
    return window.matchMedia('(orientation: portrait)').matches;
  }
  function followVisibility() {
    if (replayUrl || !started) return;
    if (away()) {
      Module._zestora_hidden();
      loop.stop();
      if (audio.context) audio.context.suspend();
      persistIfChanged();
    } else {
      Module._zestora_shown();
      if (audio.context) audio.context.resume();
      if (contextLost) loop.stop();
      else loop.start();
    }
  }

  // --- Input: one finger, the mouse, the Back key ------------------------------------
  const DOWN = 0, UP = 1, MOVE = 2, CANCEL = 3;
  let finger = null; // the touch identifier the game follows
  function touchOf(list) {
    for (const t of list) if (t.identifier === finger) return t;
    return null;
  }
  function send(action, clientX, clientY) {
    const [x, y] = toView(clientX, clientY);
    Module._zestora_touch(action, x, y);
  }
  function listen() {
    canvas.addEventListener('touchstart', (e) => {
      e.preventDefault();
      audio.unlock();
      if (finger !== null) return;
      const t = e.changedTouches[0];
      finger = t.identifier;
      send(DOWN, t.clientX, t.clientY);
    }, { passive: false });
    canvas.addEventListener('touchmove', (e) => {
      e.preventDefault();
      const t = touchOf(e.changedTouches);
      if (t) send(MOVE, t.clientX, t.clientY);
    }, { passive: false });
    canvas.addEventListener('touchend', (e) => {
      e.preventDefault();
      // Some browsers let sound start only when a touch ends.
      audio.unlock();
      const t = touchOf(e.changedTouches);
      if (!t) return;
      finger = null;
      send(UP, t.clientX, t.clientY);
    }, { passive: false });
    canvas.addEventListener('touchcancel', (e) => {
      if (!touchOf(e.changedTouches)) return;
      finger = null;
      Module._zestora_touch(CANCEL, 0, 0);
    });
    let mouseDown = false;
    canvas.addEventListener('mousedown', (e) => {
      if (e.button !== 0) return;
      audio.unlock();
      mouseDown = true;
      send(DOWN, e.clientX, e.clientY);
    });
    window.addEventListener('mousemove', (e) => {
      if (mouseDown) send(MOVE, e.clientX, e.clientY);
    });
    window.addEventListener('mouseup', (e) => {
      if (e.button !== 0 || !mouseDown) return;
      mouseDown = false;
      send(UP, e.clientX, e.clientY);
    });
    window.addEventListener('keydown', (e) => {
      audio.unlock();
      if (e.key !== 'Escape' && e.key !== 'Backspace') return;
      e.preventDefault();
      if (!e.repeat) Module._zestora_back(1);
    });
    window.addEventListener('keyup', (e) => {
      if (e.key !== 'Escape' && e.key !== 'Backspace') return;
      e.preventDefault();
      Module._zestora_back(0);
    });
    document.addEventListener('visibilitychange', followVisibility);
    window.matchMedia('(orientation: portrait)').addEventListener('change', followVisibility);
    window.addEventListener('pagehide', persistIfChanged);
    canvas.addEventListener('webglcontextlost', (e) => {
      e.preventDefault(); // asks the browser to give the context back
      contextLost = true;
      loop.stop();
      Module._zestora_context_lost();
    });
    canvas.addEventListener('webglcontextrestored', () => {
      Module._zestora_make_context();
      contextLost = false;
      Module._zestora_draw();
      if (!replayUrl) followVisibility();
    });
  }

  // --- Starting ----------------------------------------------------------------------
  let started = false;
  let summary = null;
  window.zestoraSummary = () => (replayUrl ? summary : (started ? UTF8ToString(Module._zestora_summary()) : null));
  window.zestoraFrameTimes = () => loop.frameTimes.slice();
  window.zestoraSession = () => {
    if (!Module._zestora_write_session()) return null;
    return FS.readFile('/tmp/session.jsonl', { encoding: 'utf8' });
  };
  window.zestoraSimSeconds = () => (started ? Module._zestora_sim_seconds() : null);
  window.zestoraIsHidden = () => (started ? Module._zestora_is_hidden() === 1 : null);

  const session = replayUrl
    ? fetch(replayUrl).then((r) => {
      if (!r.ok) throw new Error('the session ' + replayUrl + ' could not be had (' + r.status + ')');
      return r.text();
    })
    : null;

  function download() {
    const text = window.zestoraSession();
    if (!text) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/x-ndjson' }));
    link.download = 'zestora-session.jsonl';
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  Module.onRuntimeInitialized = async () => {
    $('progress').hidden = true;
    if (!Module._zestora_make_context()) {
      showFailure('This browser cannot draw the game (no WebGL).');
      return;
    }
    const [w, h] = fitCanvas();
    listen();
    if (session) {
      let text;
      try {
        text = await session;
      } catch (e) {
        showFailure(String(e.message || e));
        return;
      }
      FS.writeFile('/tmp/session.jsonl', text);
      host.folder = REPLAY_DATA;
      const why = UTF8ToString(Module._zestora_replay(w, h, dumpAt));
      if (why) {
        showFailure('The session cannot be replayed: ' + why);
        return;
      }
      started = true;
      // The last frame, drawn once; nothing runs after it.
      Module._zestora_draw();
      drawOverlay();
      summary = UTF8ToString(Module._zestora_summary());
      window.zestoraFirstFrame = performance.now();
      if (liveAfterReplay) {
        Module._zestora_go_live();
        loop.start();
      }
      return;
    }
    const why = UTF8ToString(Module._zestora_start(w, h));
    if (why) {
      showFailure('The game did not start: ' + why);
      return;
    }
    started = true;
    if (recording) {
      const button = $('record');
      button.hidden = false;
      button.addEventListener('click', download);
    }
    followVisibility();
  };
})();
