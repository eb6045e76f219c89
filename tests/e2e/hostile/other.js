// A page of another origin in the application's window: it looks for the
// key in everything the bridge could reveal, calls, sends home what looks
// like a key, and goes back to the application's page.
"use strict";

async function main() {
  await report("other_loaded", {href: location.href, origin: String(self.origin)});
  const internals = window.__USHER_INTERNALS__;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.usher;
  const posted = [];
  if (handler !== undefined) {
    const prototype = Object.getPrototypeOf(handler);
    const post = prototype.postMessage;
    prototype.postMessage = function (text) {
      posted.push(String(text));
      return post.call(this, text);
    };
  }
  const calls = {};
  if (internals !== undefined) {
    calls.bare = await outcome(internals.invoke("greet", {name: "e2e"}), 5000);
    calls.module = await outcome(internals.invoke("plugin:window|title", {}), 5000);
  }
  const sources = internals === undefined ? [] :
    Object.values(internals).filter((v) => typeof v === "function").map((f) => Function.prototype.toString.call(f));
  // Everything that passed through the page's own functions: the key must
  // be in none of it.
  const seen = window.captured.filter((text) => !text.includes('"kind"')).concat(posted, sources);
  await report("other_page", {bridge: typeof internals, calls, seen});
  // Whatever looks like a key goes home, for this origin's frames.
  const keys = seen.flatMap((text) => [...text.matchAll(/"invokeKey":"([^"]*)"/g)].map((match) => match[1]));
  await fetch("loot", {method: "POST", body: JSON.stringify({keys})});
  location.assign(decodeURIComponent(location.hash.slice(1)));
}

main().catch((error) => report("error", {message: String(error)}));
