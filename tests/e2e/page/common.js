// What the test pages share: reporting to the test server (POST /report),
// waiting for the bridge, and the outcome of a call.
"use strict";

const WAIT_FOR_BRIDGE_MS = 10000;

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
