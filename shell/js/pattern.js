// Usher: tells the page which isolation pattern the shell runs it under, as
// the frozen object window.__USHER_PATTERN__ (e.g. {"pattern": "brownfield"}).
(function () {
  'use strict';
  Object.defineProperty(window, '__USHER_PATTERN__', {
    value: Object.freeze(__RAW_pattern_object__),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
