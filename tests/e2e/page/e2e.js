// Exercises the page bridge from the application's own page and reports each
// observation to the test server (POST /report).
"use strict";

const WAIT_FOR_BRIDGE_MS = 10000;
const NO_ANSWER_WAIT_MS = 2000;

function log(line) {
  document.getElementById("log").textContent += line + "\n";
}

async function report(kind, data) {
  log(kind + " " + JSON.stringify(data));
  await fetch("/report", {
    method: "POST",
    headers: {"Content-Type": "application/json"},
    body: JSON.stringify(Object.assign({kind}, data)),
  });
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function waitForBridge() {
  const deadline = Date.now() + WAIT_FOR_BRIDGE_MS;
  while (Date.now() < deadline) {
    if (window.__USHER_INTERNALS__ && window.webkit && window.webkit.messageHandlers &&
        window.webkit.messageHandlers.usher) {
      return true;
    }
    await sleep(20);
  }
  return false;
}

// The outcome of a promise: {settled, ok, value}, or {settled: false} when it
// does not settle in time.
async function outcome(promise, ms) {
  const timeout = sleep(ms).then(() => ({settled: false}));
  const result = promise.then((value) => ({settled: true, ok: true, value}),
                              (value) => ({settled: true, ok: false, value}));
  return Promise.race([result, timeout]);
}

// Records every text the bridge posts, so that the page can see the key it
// sends, and every id the native side settles.
function watchBridge() {
  const handler = window.webkit.messageHandlers.usher;
  const post = handler.postMessage.bind(handler);
  const posted = [];
  handler.postMessage = (text) => {
    posted.push(text);
    return post(text);
  };
  const internals = window.__USHER_INTERNALS__;
  const settle = internals.settle.bind(internals);
  const settled = new Map();
  internals.settle = (id, value) => {
    settled.set(id, value);
    return settle(id, value);
  };
  return {post, posted, settled};
}

// Posts a message by hand with fresh ids and waits for either id to be settled.
async function postByHand(watch, message) {
  const text = JSON.stringify(message);
  watch.post(text);
  const deadline = Date.now() + NO_ANSWER_WAIT_MS;
  while (Date.now() < deadline) {
    for (const id of [message.callback, message.error]) {
      if (watch.settled.has(id)) {
        return {settled: true, id, value: watch.settled.get(id)};
      }
    }
    await sleep(20);
  }
  return {settled: false};
}

async function main() {
  await report("loaded", {href: location.href, userAgent: navigator.userAgent});
  if (!(await waitForBridge())) {
    await report("bridge", {present: false});
    await report("done", {});
    return;
  }
  const watch = watchBridge();
  const internals = window.__USHER_INTERNALS__;

  const moduleCall = await outcome(internals.invoke("plugin:window|title", {}), 5000);
  const key = watch.posted.length > 0 ? JSON.parse(watch.posted[0]).invokeKey : null;
  await report("bridge", {present: true, key});
  await report("module_command", moduleCall);

  const bareCall = await outcome(internals.invoke("greet", {name: "e2e"}), 5000);
  await report("bare_command", bareCall);

  // A message with this run's key, posted by hand: proves that hand-made
  // messages are answered, so that silence below means refusal.
  const right = await postByHand(watch, {
    cmd: "plugin:window|title", callback: 900001, error: 900002, payload: {}, invokeKey: key,
  });
  await report("right_key_by_hand", right);

  const wrongKey = key === null ? null : (key[0] === "0" ? "1" : "0") + key.slice(1);
  const wrong = await postByHand(watch, {
    cmd: "plugin:window|title", callback: 900003, error: 900004, payload: {}, invokeKey: wrongKey,
  });
  await report("wrong_key", wrong);

  const missing = await postByHand(watch, {
    cmd: "plugin:window|title", callback: 900005, error: 900006, payload: {},
  });
  await report("missing_key", missing);

  // Malformed messages: none may crash the program or reach a decision.
  for (const text of ["", "{", "[1,2]", "\"text\"", JSON.stringify({cmd: 5}),
                      "{\"cmd\":\"a\",\"cmd\":\"b\"}", "x".repeat(2 * 1024 * 1024)]) {
    watch.post(text);
  }
  const afterMalformed = await outcome(internals.invoke("plugin:window|title", {}), 5000);
  await report("after_malformed", afterMalformed);

  await report("done", {});
}

main().catch((error) => report("error", {message: String(error)}));
