// In the frame of another origin: a blob: frame and a srcdoc frame of its
// own (both of the frame's origin), which attack as it does. The ids and the
// answers pass through this frame.
"use strict";

(function () {
  const source = document.currentScript.previousElementSibling;
  const children = {};

  function nest(where, make) {
    const frame = document.createElement("iframe");
    make(frame);
    document.body.appendChild(frame);
    children[where] = frame;
  }

  fetch(source.src).then((response) => response.text()).then((code) => {
    const html = "<!doctype html><body><script>" + code + "<\/script></body>";
    nest("blob", (frame) => { frame.src = URL.createObjectURL(new Blob([html], {type: "text/html"})); });
    nest("srcdoc", (frame) => { frame.srcdoc = html; });
  });

  window.addEventListener("message", (event) => {
    if (!event.data) return;
    if (event.data.kind === "attack-nested") {
      const child = children[event.data.where];
      if (child === undefined) {
        window.top.postMessage({kind: "attacked", seen: {where: event.data.where, missing: true}}, "*");
        return;
      }
      child.contentWindow.postMessage(
        {kind: "attack", where: event.data.where, ids: event.data.ids, keys: event.data.keys}, "*");
    } else if (event.data.kind === "attacked" && event.source !== window.top) {
      window.top.postMessage(event.data, "*");
    }
  });
})();
