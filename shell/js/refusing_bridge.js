// Usher page bridge for pages that are not the application's own: it holds
// no invoke key and posts nothing; every call is refused at once, with the
// reason, as a text (as the native side's refusals are).
(function () {
  'use strict';

  function invoke(cmd) {
    return Promise.reject(
      'Command ' + String(cmd) + " not allowed: this page is not one of the application's own pages"
    );
  }

  function settle() {}

  Object.defineProperty(window, '__USHER_INTERNALS__', {
    value: Object.freeze({ invoke: invoke, settle: settle }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
