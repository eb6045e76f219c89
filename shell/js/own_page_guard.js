// Usher: runs the script it wraps only in the application's own pages (or,
// the other way round, only in every other page). A page is the
// application's own when its document's origin is one of the own origins:
// the frontend's scheme, host and port, or one of the shell's own page
// origins. The origin is the document's real one (self.origin: an opaque
// "null" for a sandboxed document), read at document start, before any
// script of the page has run, so no page can change what is read here. The
// page bridge, and with it this run's invoke key, is wrapped this way, so no
// other page ever holds the key.
(function () {
  'use strict';
  const ownOrigins = __TEMPLATE_own_origins__.split(' ');
  const forOwnPages = __RAW_for_own_pages__;
  const origin = self.origin;
  let own = false;
  for (let i = 0; i < ownOrigins.length; i += 1) {
    if (ownOrigins[i] === origin) {
      own = true;
    }
  }
  if (own !== forOwnPages) {
    return;
  }
  __RAW_guarded_script__
})();
