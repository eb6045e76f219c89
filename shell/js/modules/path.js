// Usher "path" module: publishes the platform's path separator and path-list
// delimiter on the page's table of module values.
(function () {
  'use strict';
  const modules = window.__USHER_MODULES__ || {};
  if (window.__USHER_MODULES__ === undefined) {
    Object.defineProperty(window, '__USHER_MODULES__', { value: modules });
  }
  modules.path = Object.freeze({ sep: __TEMPLATE_sep__, delimiter: __TEMPLATE_delimiter__ });
})();
