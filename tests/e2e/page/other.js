// A page of another origin than the frontend's, in the same window: it gets
// a bridge without the key, which refuses everything the page calls.
"use strict";

async function main() {
  await report("other_loaded", {href: location.href});
  if (!(await waitForBridge())) {
    await report("other_bridge", {present: false});
    await report("done", {});
    return;
  }
  const internals = window.__USHER_INTERNALS__;
  await report("other_bare_command", await outcome(internals.invoke("greet", {name: "e2e"}), 5000));
  await report("other_module_command", await outcome(internals.invoke("plugin:window|title", {}), 5000));
  await report("done", {});
}

main().catch((error) => report("error", {message: String(error)}));
