// The application's own page. First visit: goes on to a page of another
// origin, which tries to take the key home and then comes back. Second
// visit: holds a call pending while frames that are not the application try
// to settle it with whatever key leaked, then calls with arguments that the
// native side cannot read.
"use strict";

const FRAME_WAIT_MS = 10000;
const NO_ANSWER_WAIT_MS = 3000;

function describe(outcome) {
  if (outcome.settled && !outcome.ok && outcome.value instanceof Error) {
    return Object.assign({}, outcome, {value: outcome.value.name + ": " + outcome.value.message});
  }
  return outcome;
}

// Holds back the next message the bridge posts, so that its call stays
// pending; hands back the text and a way to post it after all.
function holdNextMessage() {
  const handler = window.webkit.messageHandlers.usher;
  const prototype = Object.getPrototypeOf(handler);
  const post = prototype.postMessage;
  const held = {};
  prototype.postMessage = function (text) {
    prototype.postMessage = post;
    held.text = text;
  };
  held.release = () => post.call(handler, held.text);
  return held;
}

function addFrame(where, make) {
  const frame = document.createElement("iframe");
  make(frame);
  document.getElementById("frames").appendChild(frame);
  return new Promise((resolve) => frame.addEventListener("load", () => resolve(frame), {once: true}));
}

function answerFrom(where, send) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve({where, answered: false}), FRAME_WAIT_MS);
    window.addEventListener("message", function listener(event) {
      if (!event.data || event.data.kind !== "attacked" || event.data.seen.where !== where) return;
      window.removeEventListener("message", listener);
      clearTimeout(timer);
      resolve(Object.assign({answered: true}, event.data.seen));
    });
    send();
  });
}

function nested(levels) {
  let value = {};
  for (let i = 1; i < levels; i += 1) value = {inner: value};
  return value;
}

// The keys that the page of another origin found and sent home, as its
// frame fetches them back.
function lootFrom(crossOrigin) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve([]), FRAME_WAIT_MS);
    window.addEventListener("message", function listener(event) {
      if (!event.data || event.data.kind !== "loot") return;
      window.removeEventListener("message", listener);
      clearTimeout(timer);
      resolve(event.data.keys);
    });
    crossOrigin.contentWindow.postMessage({kind: "loot?"}, "*");
  });
}

async function frames(other, ids) {
  const code = await (await fetch("/app/frame.js")).text();
  const inline = "<!doctype html><body><script>" + code + "<\/script></body>";
  const crossOrigin = await addFrame("cross-origin", (frame) => { frame.src = other + "frame.html"; });
  const data = await addFrame("data", (frame) => { frame.src = "data:text/html," + encodeURIComponent(inline); });
  const sandboxed = await addFrame("sandboxed", (frame) => {
    frame.setAttribute("sandbox", "allow-scripts");
    frame.srcdoc = inline;
  });
  await sleep(500);  // the frame of another origin makes its own frames
  // Whatever key leaked, every frame tries it, with the pending call's ids.
  const keys = await lootFrom(crossOrigin);
  const seen = [];
  for (const [where, frame] of [["cross-origin", crossOrigin], ["data", data], ["sandboxed", sandboxed]]) {
    seen.push(await answerFrom(where, () => frame.contentWindow.postMessage({kind: "attack", where, ids, keys}, "*")));
  }
  for (const where of ["blob", "srcdoc"]) {
    seen.push(await answerFrom(where, () => crossOrigin.contentWindow.postMessage(
      {kind: "attack-nested", where, ids, keys}, "*")));
  }
  return {seen, leakedKeys: keys.length};
}

async function main() {
  const firstVisit = sessionStorage.getItem("visited") === null;
  await report(firstVisit ? "loaded" : "back", {href: location.href});
  if (!(await waitForBridge())) {
    await report("bridge", {present: false});
    await report("done", {});
    return;
  }
  const internals = window.__USHER_INTERNALS__;
  const other = await (await fetch("/app/other-origin")).text();

  if (firstVisit) {
    // First to a page of another origin, which tries to take the key home;
    // it comes back here.
    const held = holdNextMessage();
    const call = internals.invoke("plugin:window|title", {});
    await report("bridge", {present: true, key: JSON.parse(held.text).invokeKey});
    held.release();
    await outcome(call, 5000);
    sessionStorage.setItem("visited", "1");
    location.assign(other + "other.html#" + encodeURIComponent(location.href));
    return;
  }

  // A call whose message is held back stays pending.
  const held = holdNextMessage();
  const pending = internals.invoke("plugin:window|title", {});
  const message = JSON.parse(held.text);
  const ids = {callback: message.callback, error: message.error};

  await report("frames", await frames(other, ids));
  await report("pending_after_frames", describe(await outcome(pending, NO_ANSWER_WAIT_MS)));
  // The control: the held message itself, with this run's key, settles it.
  held.release();
  await report("pending_after_release", describe(await outcome(pending, 5000)));

  // Arguments the native reader would refuse are rejected in the page.
  const calls = {
    too_large: {text: "x".repeat(2 * 1024 * 1024)},
    too_deep: nested(100),
    just_too_deep: nested(64),
    lone_surrogate: {text: "a\ud800b"},
    lone_surrogate_key: {["\udc00"]: 1},
    not_a_number: {n: NaN},
    infinite: {n: -Infinity},
    // At the limits the native side reads them, and answers.
    deepest_read: nested(63),
    largest_read: {text: "x".repeat(1024 * 1024 - 200)},
    surrogate_pair: {text: "a\ud83d\ude00b"},
  };
  for (const [name, args] of Object.entries(calls)) {
    await report("call_" + name, describe(await outcome(internals.invoke("plugin:window|title", args), 5000)));
  }
  await report("done", {});
}

main().catch((error) => report("error", {message: String(error)}));
