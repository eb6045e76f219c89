// Says, each time it is loaded, whether the bridge is there and answers a
// call (POST /report, kind "ready").
"use strict";

async function main() {
  const bridge = await waitForBridge();
  const call = bridge ? await outcome(window.__USHER_INTERNALS__.invoke("plugin:window|title", {}), 5000)
                      : {settled: false};
  await report("ready", {bridge, call, href: location.href});
}

main().catch((error) => report("error", {message: String(error)}));
