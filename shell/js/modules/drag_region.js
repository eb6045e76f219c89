// Usher "window" module: an element marked with the attribute
// data-usher-drag-region moves the window. A press of the left mouse button
// on it starts moving the window; a double click toggles its maximised state.
(function () {
  'use strict';
  const osName = __TEMPLATE_os_name__;
  const dragAttribute = 'data-usher-drag-region';

  function invoke(command) {
    const internals = window.__USHER_INTERNALS__;
    if (internals === undefined) {
      return;
    }
    internals.invoke('plugin:window|' + command, {}).catch(function () {});
  }

  // A left press on the marked element itself, not on a control inside it.
  function isRegionPress(event) {
    const target = event.target;
    return (
      event.button === 0 &&
      target instanceof Element &&
      target.hasAttribute(dragAttribute) &&
      target.getAttribute(dragAttribute) !== 'false'
    );
  }

  document.addEventListener('mousedown', function (event) {
    if (!isRegionPress(event)) {
      return;
    }
    // The second press of a double click carries the click count 2. On macOS
    // the double click is left to the dblclick event below.
    if (event.detail === 2) {
      if (osName !== 'macos') {
        event.preventDefault();
        invoke('internal_toggle_maximize');
      }
      return;
    }
    event.preventDefault();
    invoke('start_dragging');
  });

  document.addEventListener('dblclick', function (event) {
    if (osName === 'macos' && isRegionPress(event)) {
      invoke('internal_toggle_maximize');
    }
  });
})();
