// Exercises the page bridge from the application's own page and reports each
// observation to the test server (POST /report).
"use strict";

const NO_ANSWER_WAIT_MS = 2000;

// Sits between the bridge and the native side: records every text the
// bridge posts (so that the page sees the key it sends) and can change a
// message in flight, so that a call whose promise the bridge holds can carry
// a wrong key or none.
function watchBridge() {
  const handler = window.webkit.messageHandlers.usher;
  const prototype = Object.getPrototypeOf(handler);
  const post = prototype.postMessage;
  const watch = {posted: [], tamper: null, post: (text) => post.call(handler, text)};
  prototype.postMessage = function (text) {
    watch.posted.push(text);
    if (watch.tamper !== null) {
      const message = JSON.parse(text);
      watch.tamper(message);
      text = JSON.stringify(message);
    }
    return post.call(this, text);
  };
  return watch;
}

// Calls a command with the message changed in flight by `tamper`.
async function tamperedCall(watch, internals, cmd, tamper) {
  watch.tamper = tamper;
  const promise = internals.invoke(cmd, {});
  watch.tamper = null;
  return outcome(promise, NO_ANSWER_WAIT_MS);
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

  // The same call with a changed command but this run's key is answered:
  // tampering in flight works, so that silence below means refusal.
  const control = await tamperedCall(watch, internals, "plugin:window|title", (message) => {
    message.cmd = "plugin:window|close";
  });
  await report("tampered_with_right_key", control);

  const wrongKey = key === null ? null : (key[0] === "0" ? "1" : "0") + key.slice(1);
  const wrong = await tamperedCall(watch, internals, "plugin:window|title", (message) => {
    message.invokeKey = wrongKey;
  });
  await report("wrong_key", wrong);

  const missing = await tamperedCall(watch, internals, "plugin:window|title", (message) => {
    delete message.invokeKey;
  });
  await report("missing_key", missing);

  // Malformed messages: none may crash the program or reach a decision.
  for (const text of ["", "{", "[1,2]", "\"text\"", JSON.stringify({cmd: 5}),
                      "{\"cmd\":\"a\",\"cmd\":\"b\"}", "x".repeat(2 * 1024 * 1024)]) {
    watch.post(text);
  }
  const afterMalformed = await outcome(internals.invoke("plugin:window|title", {}), 5000);
  await report("after_malformed", afterMalformed);

  // Last, the same bridge on a page of another origin.
  const other = await (await fetch("/app/other-origin")).text();
  await report("own_page_done", {});
  location.assign(other);
}

main().catch((error) => report("error", {message: String(error)}));
