// The page side of the browser backend, loaded with the program. The canvas
// (Module.canvas) gets the picture at its own size and the cursor canvas
// (Module.cursorCanvas) lies over it; the page sizes both, and may show
// the screen's text and give keys of its own (Module.twHost.press). The
// records directory /records lives in the browser's storage.

Module.twHost = {
  host: 0,
  keyName: 0,
  keyNameSize: 0,
  // What the program does now: "" while it runs, "key" while it waits for
  // the player (for a key, or polling with nothing new to show), "time"
  // while it waits for a key or a moment, whichever comes first.
  waiting: "",
  // Pictures put onto the canvas so far, when the first was (in
  // performance.now() milliseconds), and waits begun.
  pictures: 0,
  firstPictureAt: null,
  waits: 0,
  screenText: "",
  wakeUp: null,
  waitingCallbacks: [],
  context: null,
  cursorContext: null,
  cursorRect: null,
  listener: null,
  audio: null,

  attach(host, keyName, keyNameSize) {
    this.host = host;
    this.keyName = keyName;
    this.keyNameSize = keyNameSize;
    this.listener = (event) => this.keyDown(event);
    window.addEventListener("keydown", this.listener);
  },

  detach() {
    if (this.listener) window.removeEventListener("keydown", this.listener);
    this.listener = null;
    this.host = 0;
    // The game has ended: another page may play on the records now.
    if (Module.twRecords.releaseLock) Module.twRecords.releaseLock();
  },

  keyDown(event) {
    if (!this.host) return;
    // Keys on the page's own fields and controls are theirs, not the game's.
    const target = event.target;
    if (target && target.closest && target.closest("input, textarea, select, button, summary, a")) return;
    const flags =
      (event.shiftKey ? 1 : 0) |
      (event.ctrlKey ? 2 : 0) |
      (event.altKey ? 4 : 0) |
      (event.metaKey ? 8 : 0) |
      (event.getModifierState && event.getModifierState("AltGraph") ? 16 : 0) |
      (event.repeat ? 32 : 0);
    if (this.press(event.key || "", flags) & 1) event.preventDefault();
  },

  // A key press by the name a keydown event gives it ("e", "Enter",
  // "Escape") and its modifier bits (Shift 1, Ctrl 2, Alt 4, Meta 8, AltGr
  // 16, held down 32): the one way in for the keyboard and the page's
  // on-screen keys alike, so that the game reads and records them alike.
  // Returns the host's answer (bit 0: keep the press from the browser;
  // bit 1: a key for the game was filed).
  press(key, flags = 0) {
    if (!this.host) return 0;
    // A page may start sound only after a key press.
    this.unlockAudio();
    stringToUTF8(key, this.keyName, this.keyNameSize);
    const result = Module._tw_web_key_down(this.host, flags);
    if (result & 2) {
      this.wake();
      if (Module.onGameKey) Module.onGameKey();
    }
    return result;
  },

  // Calls `callback` with what the program waits for and the number of the
  // wait, once it waits in a wait after number `after` (at once when it
  // does now): for a page, or a test, that types when asked.
  whenWaiting(callback, after = -1) {
    if (this.waiting && this.waits > after) callback(this.waiting, this.waits);
    else this.waitingCallbacks.push({ callback, after });
  },

  wake() {
    const wakeUp = this.wakeUp;
    if (wakeUp) wakeUp();
  },

  // Resolves when a key comes, or after `ms` (never when below 0; at once,
  // after the browser's turn, for 0): to true when the time ran out.
  sleep(ms, kind) {
    return new Promise((resolve) => {
      let timer = null;
      let channel = null;
      let done = false;
      const wakeUp = (ranOut) => {
        if (done) return;
        done = true;
        if (timer !== null) clearTimeout(timer);
        if (channel) channel.port1.close();
        if (this.wakeUp === wakeUp) this.wakeUp = null;
        this.waiting = "";
        resolve(ranOut === true);
      };
      this.wakeUp = wakeUp;
      this.waiting = kind === 1 ? "key" : kind === 0 ? "time" : "";
      this.waits++;
      if (ms === 0) {
        // A message comes back after the browser's turn, without the
        // minimum delay of nested timers.
        channel = new MessageChannel();
        channel.port1.onmessage = () => wakeUp(true);
        channel.port2.postMessage(0);
      } else if (ms > 0) {
        // Whole milliseconds, rounded up: the timer never ends a wait early.
        timer = setTimeout(() => wakeUp(true), Math.ceil(ms));
      }
      // Told once the program's stack is put aside, never in the middle of it.
      if (this.waiting && this.waitingCallbacks.length > 0) {
        const callbacks = this.waitingCallbacks;
        this.waitingCallbacks = [];
        queueMicrotask(() => {
          for (const entry of callbacks) this.whenWaiting(entry.callback, entry.after);
        });
      }
    });
  },

  contexts(width, height) {
    const canvas = Module.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      this.context = null;
    }
    if (!this.context) this.context = canvas.getContext("2d", { alpha: false });
    const cursor = Module.cursorCanvas;
    if (cursor && (cursor.width !== width || cursor.height !== height)) {
      cursor.width = width;
      cursor.height = height;
      this.cursorContext = null;
      this.cursorRect = null;
    }
    if (cursor && !this.cursorContext) this.cursorContext = cursor.getContext("2d");
  },

  putRows(rgba, width, height, first, count) {
    this.contexts(width, height);
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    this.context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, first, width, count);
    if (this.pictures++ === 0) this.firstPictureAt = performance.now();
  },

  // The screen's text, 25 rows each ended by a line feed, whenever it
  // changes; a page may offer it to a screen reader (Module.onScreenText).
  putText(text) {
    this.screenText = text;
    if (Module.onScreenText) Module.onScreenText(text);
  },

  putCursor(rgba, x, y, width, height) {
    const context = this.cursorContext;
    if (!context) return;
    if (this.cursorRect) {
      const r = this.cursorRect;
      context.clearRect(r.x, r.y, r.width, r.height);
      this.cursorRect = null;
    }
    if (!rgba || width <= 0 || height <= 0) return;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4).slice();
    context.putImageData(new ImageData(pixels, width, height), x, y);
    this.cursorRect = { x, y, width, height };
  },

  // The speaker: one square wave at a time, and the bell over it.
  unlockAudio() {
    if (this.audio || typeof AudioContext === "undefined") return;
    try {
      const context = new AudioContext();
      const gain = context.createGain();
      gain.gain.value = 0.08;
      gain.connect(context.destination);
      const toneGain = context.createGain();
      toneGain.connect(gain);
      this.audio = { context, gain, toneGain, oscillator: null, hertz: 0, bellEnds: 0, idleTimer: null };
      this.quietLater();
    } catch (e) {
      this.audio = null;
    }
  },

  running() {
    const a = this.audio;
    if (a.idleTimer !== null) clearTimeout(a.idleTimer);
    a.idleTimer = null;
    if (a.context.state === "suspended") a.context.resume().catch(() => {});
  },

  // A context left silent for a while is suspended, so that a page waiting
  // at a menu keeps no audio thread busy.
  quietLater() {
    const a = this.audio;
    if (a.idleTimer !== null) clearTimeout(a.idleTimer);
    const wait = Math.max(0, a.bellEnds - performance.now()) + 3000;
    a.idleTimer = setTimeout(() => {
      a.idleTimer = null;
      if (!a.oscillator && a.context.state === "running") a.context.suspend().catch(() => {});
    }, wait);
  },

  tone(hertz) {
    // A page may listen (Module.onTone) to what the game sounds.
    if (hertz > 0 && Module.onTone) Module.onTone(hertz);
    const a = this.audio;
    if (!a) return;
    if (hertz <= 0) {
      if (a.oscillator) {
        a.oscillator.stop();
        a.oscillator.disconnect();
        a.oscillator = null;
      }
      a.hertz = 0;
      this.quietLater();
      return;
    }
    this.running();
    const now = a.context.currentTime;
    if (!a.oscillator) {
      a.oscillator = a.context.createOscillator();
      a.oscillator.type = "square";
      a.oscillator.frequency.setValueAtTime(hertz, now);
      a.oscillator.connect(a.toneGain);
      a.oscillator.start();
    } else if (a.hertz !== hertz) {
      a.oscillator.frequency.setValueAtTime(hertz, now);
    }
    a.hertz = hertz;
  },

  // The PC's beep, 896 Hz for a fifth of a second; a tone that sounds
  // meanwhile goes on after it.
  bell() {
    const a = this.audio;
    if (!a) return;
    this.running();
    const now = a.context.currentTime;
    const beep = a.context.createOscillator();
    beep.type = "square";
    beep.frequency.setValueAtTime(896, now);
    beep.connect(a.gain);
    beep.start(now);
    beep.stop(now + 0.2);
    beep.onended = () => beep.disconnect();
    a.toneGain.gain.setValueAtTime(0, now);
    a.toneGain.gain.setValueAtTime(1, now + 0.2);
    a.bellEnds = performance.now() + 200;
    if (!a.oscillator) this.quietLater();
  },
};

// The records: the directory /records kept in the browser's storage. It is
// read in before the program starts and stored after every write. A page
// whose records a server keeps (Module.recordsPlace: { directory, server })
// has a directory of its own for what that server gave it.
Module.twRecords = {
  directory: (Module.recordsPlace && Module.recordsPlace.directory) || "/records",
  onServer: !!(Module.recordsPlace && Module.recordsPlace.server),
  // Why the storage could not be read, if it could not.
  loadError: null,
  releaseLock: null,
  storing: Promise.resolve(),
  // The writers of the records take turns: the game for a whole recording,
  // the page for an archive it loads. `turn` settles when the last writer
  // in the queue is done; `writers` counts those queued or writing.
  turn: Promise.resolve(),
  writers: 0,
  leaveTurn: null,

  // Resolves when the turn of a writer comes that is done when `done` settles.
  queue(done) {
    this.writers++;
    const entered = this.turn;
    this.turn = entered
      .then(() => done)
      .then(() => {
        this.writers--;
      });
    return entered;
  },

  // For the game: resolves when its turn has come; leave() ends the turn.
  enter() {
    let leave;
    const done = new Promise((resolve) => {
      leave = resolve;
    });
    return this.queue(done).then(() => {
      this.leaveTurn = leave;
    });
  },

  leave() {
    const leave = this.leaveTurn;
    this.leaveTurn = null;
    if (leave) leave();
  },

  // For the page: runs `task` (async) in a turn of its own; resolves to
  // what it resolves to.
  exclusive(task) {
    let finish;
    const done = new Promise((resolve) => {
      finish = resolve;
    });
    return this.queue(done)
      .then(() => task())
      .finally(finish);
  },

  // Stores the directory; resolves to "" or the reason it failed.
  store() {
    if (this.loadError) return Promise.resolve(this.loadError);
    const next = this.storing.then(
      () =>
        new Promise((resolve) => {
          try {
            FS.syncfs(false, (error) => {
              resolve(error ? describeStorageError(error) : "");
              if (!error && Module.onRecordsStored) Module.onRecordsStored();
            });
          } catch (error) {
            resolve(describeStorageError(error));
          }
        })
    );
    this.storing = next;
    return next;
  },
};

function describeStorageError(error) {
  if (error && error.name === "QuotaExceededError") return "the browser's storage for this page is full";
  if (error && error.message) return "the browser's storage refused it (" + error.message + ")";
  return "the browser's storage cannot be used on this page";
}

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const records = Module.twRecords;
  addRunDependency("tw-records");
  const load = () => {
    FS.mkdirTree(records.directory);
    try {
      FS.mount(IDBFS, {}, records.directory);
    } catch (error) {
      records.loadError = describeStorageError(error);
      removeRunDependency("tw-records");
      return;
    }
    FS.syncfs(true, (error) => {
      if (error) records.loadError = describeStorageError(error);
      removeRunDependency("tw-records");
    });
  };
  // One page at a time plays on the records of this address: a second one,
  // which would write over what the first stores, reads them only once the
  // first has gone or its game has ended.
  if (typeof navigator === "undefined" || !navigator.locks) {
    load();
    return;
  }
  const hold = () => {
    load();
    return new Promise((release) => {
      records.releaseLock = release;
    });
  };
  const lockName = records.directory === "/records" ? "talerwerk-records" : "talerwerk-records " + records.directory;
  navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
    if (lock) return hold();
    if (Module.onRecordsBusy) Module.onRecordsBusy();
    navigator.locks.request(lockName, hold);
    return undefined;
  });
});

// The server the page came from, for a program whose records it keeps:
// reads, and deliveries that must reach it once. A delivery is stored in
// the browser's storage (IndexedDB, a database for each records directory)
// before it is sent, and sent again with its key, oldest first, for as
// long as its answers leave it open (none, a 5xx, a 429): at the next
// delivery, when the page loads, now and then while the page is open, and
// when the browser finds its network again. The server takes a key it has
// seen as the same request, so one sent twice counts once. Where the
// storage cannot be used, a delivery is kept in the page only, and the page
// is told (Module.onDeliveriesUnkept).
Module.twServer = {
  database: null,
  // The database, or null where the browser's storage cannot be used.
  opened: null,
  memory: [],
  // Deliveries that wait, as last counted; the order of the next one made.
  waiting: 0,
  order: 0,
  // What the program's deliveries ended in: settled by a key, or the last
  // answer that left them open.
  settled: new Map(),
  lastOpen: { status: 0, body: new Uint8Array(0) },
  // Keys that the program waits on, whose end the page is not told of.
  awaited: new Set(),
  // The body of the last answer, until the program has copied it.
  answer: new Uint8Array(0),
  turn: Promise.resolve(),
  kWaitMs: 20000,
  kAgainMs: 30000,

  leavesOpen: (status) => status === 0 || status === 429 || status >= 500,

  open() {
    if (this.opened) return this.opened;
    this.opened = new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(this.database, 1);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore("deliveries", { keyPath: "key" });
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
    return this.opened;
  },

  // Runs `work` on the deliveries' store; resolves to its request's result
  // once the transaction is done, or to `otherwise` when it fails.
  async inStore(mode, work, otherwise) {
    const db = await this.open();
    if (!db) return otherwise;
    return new Promise((resolve) => {
      let result = otherwise;
      try {
        const transaction = db.transaction("deliveries", mode, { durability: "strict" });
        const request = work(transaction.objectStore("deliveries"));
        request.onsuccess = () => {
          result = request.result === undefined ? true : request.result;
        };
        transaction.oncomplete = () => resolve(result);
        transaction.onerror = () => resolve(otherwise);
        transaction.onabort = () => resolve(otherwise);
      } catch (error) {
        resolve(otherwise);
      }
    });
  },

  async stored() {
    const kept = await this.inStore("readonly", (store) => store.getAll(), []);
    const all = kept.concat(this.memory.filter((m) => !kept.some((k) => k.key === m.key)));
    return all.sort((a, b) => a.made - b.made || a.order - b.order);
  },

  async count() {
    this.waiting = (await this.stored()).length;
    if (Module.onDeliveriesWaiting) Module.onDeliveriesWaiting(this.waiting);
    return this.waiting;
  },

  async keep(entry) {
    if (await this.inStore("readwrite", (store) => store.put(entry), false)) return true;
    this.memory.push(entry);
    if (Module.onDeliveriesUnkept) Module.onDeliveriesUnkept();
    return false;
  },

  async forget(key) {
    this.memory = this.memory.filter((m) => m.key !== key);
    await this.inStore("readwrite", (store) => store.delete(key), false);
  },

  async request(address, options) {
    try {
      // (Object.assign, not a spread: Emscripten's optimizer reads no spread.)
      const response = await fetch(
        address,
        Object.assign({}, options, {
          cache: "no-store",
          credentials: "same-origin",
          signal: AbortSignal.timeout(this.kWaitMs),
        })
      );
      return { status: response.status, body: new Uint8Array(await response.arrayBuffer()) };
    } catch (error) {
      return { status: 0, body: new Uint8Array(0) };
    }
  },

  // Sends what waits, oldest first, until an answer leaves one open.
  async sendWaiting() {
    for (const entry of await this.stored()) {
      const answer = await this.request(entry.address, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: entry.json,
      });
      if (this.leavesOpen(answer.status)) {
        this.lastOpen = answer;
        break;
      }
      await this.forget(entry.key);
      this.settled.set(entry.key, answer);
      if (!this.awaited.has(entry.key) && Module.onDelivered) {
        let body = null;
        try {
          body = JSON.parse(new TextDecoder().decode(answer.body));
        } catch (error) {
          body = null;
        }
        Module.onDelivered(answer.status, body);
      }
    }
    await this.count();
  },

  // One sender at a time, in this page and in every other page of the
  // same records.
  flush() {
    const send = () => this.sendWaiting();
    if (typeof navigator !== "undefined" && navigator.locks)
      return navigator.locks.request("talerwerk-deliveries " + this.database, send);
    this.turn = this.turn.then(send, send);
    return this.turn;
  },

  async get(address) {
    const answer = await this.request(address, { method: "GET" });
    this.answer = answer.body;
    return answer.status;
  },

  async deliver(address, key, json) {
    const entry = { key, address: new URL(address, document.baseURI).href, json, made: Date.now(), order: this.order++ };
    this.awaited.add(key);
    try {
      await this.keep(entry);
      await this.flush();
      const answer = this.settled.get(key) || this.lastOpen;
      this.settled.delete(key);
      this.answer = answer.body;
      return answer.status;
    } finally {
      this.awaited.delete(key);
    }
  },

  newKey() {
    const bytes = new Uint8Array(16);
    crypto.getRandomValues(bytes);
    return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
  },

  start() {
    this.database = "talerwerk-deliveries " + Module.twRecords.directory;
    this.flush();
    setInterval(() => {
      if (this.waiting > 0) this.flush();
    }, this.kAgainMs);
    window.addEventListener("online", () => this.flush());
  },
};

if (Module.twRecords.onServer) Module.preRun.push(() => Module.twServer.start());
