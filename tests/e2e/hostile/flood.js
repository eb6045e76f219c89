// Posts thousands of messages that the native side ignores, each of which
// would once have written a line to standard error, then checks that the
// program still answers.
"use strict";

const MESSAGES = 5000;

async function main() {
  await report("loaded", {href: location.href});
  const bridge = await waitForBridge();
  const handler = window.webkit.messageHandlers.usher;
  const noKey = JSON.stringify({cmd: "greet", callback: 1, error: 2, payload: {}});
  for (let i = 0; i < MESSAGES; i += 1) {
    handler.postMessage(i % 2 === 0 ? "{" : noKey);
    if (i % 500 === 0) await sleep(0);
  }
  const after = bridge ? await outcome(window.__USHER_INTERNALS__.invoke("plugin:window|title", {}), 10000) : null;
  await report("flooded", {messages: MESSAGES, after});
  await report("done", {});
}

main().catch((error) => report("error", {message: String(error)}));
