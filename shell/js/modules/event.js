// Usher "event" module: lets the page's event API remove a listener.
(function () {
  'use strict';
  Object.defineProperty(window, '__USHER_EVENT_MODULE__', {
    value: Object.freeze({ unregisterListener: __RAW_unregister_listener_function__ }),
  });
})();
