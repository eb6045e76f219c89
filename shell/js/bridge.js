// Usher page bridge: installed into every page at document start.
//
// Message format. window.__USHER_INTERNALS__.invoke(cmd, args) returns a
// Promise, rejected at once with a TypeError unless cmd is a text and args an
// object or undefined, and with the message-processing function's error when
// the native side could not read the message. It registers two one-shot
// functions under fresh random ids, the callback (success) and the error
// (failure), and posts to
// the native side, through window.webkit.messageHandlers.usher.postMessage
// (text), the JSON text of the object
//   {"cmd": <command text>, "callback": <id>, "error": <id>,
//    "payload": <args object>, "invokeKey": <this run's key>}
// The native side answers by evaluating
//   window.__USHER_INTERNALS__.settle(<id>, <JSON value>)
// with the callback id on success and the error id on failure. settle calls
// the registered function once and forgets both ids of that call; an unknown
// id is ignored.
(function () {
  'use strict';

  const osName = __TEMPLATE_os_name__;
  const fetchChannelDataCommand = __TEMPLATE_fetch_channel_data_command__;
  const invokeKey = __TEMPLATE_invoke_key__;
  const processIpcMessage = __RAW_process_ipc_message_fn__;

  // id -> { run(value), partner: the other id of the same call }
  const pending = new Map();
  // Taken before any script of the page runs.
  const randomValues = crypto.getRandomValues.bind(crypto);

  // A random whole number below 2^53, not in use: no other script can guess
  // the ids of a pending call.
  function freshId() {
    const words = new Uint32Array(2);
    for (;;) {
      randomValues(words);
      const id = (words[0] & 0x1fffff) * 0x100000000 + words[1];
      if (!pending.has(id)) {
        return id;
      }
    }
  }

  function forgetCall(callbackId, errorId) {
    pending.delete(callbackId);
    pending.delete(errorId);
  }

  // What the native side reads: a command text, and arguments that are an
  // object (or none). Anything else it would drop unanswered.
  function sendable(cmd, args) {
    return (
      typeof cmd === 'string' &&
      (args === undefined || (typeof args === 'object' && args !== null && !Array.isArray(args)))
    );
  }

  function invoke(cmd, args) {
    if (!sendable(cmd, args)) {
      return Promise.reject(new TypeError('invoke takes a command text and an arguments object'));
    }
    return new Promise(function (resolve, reject) {
      const callback = freshId();
      const error = freshId();
      pending.set(callback, { run: resolve, partner: error });
      pending.set(error, { run: reject, partner: callback });
      try {
        const text = processIpcMessage(cmd, args, callback, error, invokeKey);
        window.webkit.messageHandlers.usher.postMessage(text);
      } catch (failure) {
        forgetCall(callback, error);
        reject(failure);
      }
    });
  }

  function settle(id, value) {
    const entry = pending.get(id);
    if (entry === undefined) {
      return;
    }
    forgetCall(id, entry.partner);
    entry.run(value);
  }

  // Forgets the call registered under `id` (either of its two ids) without
  // running it: a later settle of either id does nothing. An unknown id is
  // ignored.
  function unregisterCallback(id) {
    const entry = pending.get(id);
    if (entry !== undefined) {
      forgetCall(id, entry.partner);
    }
  }

  Object.defineProperty(window, '__USHER_INTERNALS__', {
    value: Object.freeze({
      invoke: invoke,
      settle: settle,
      unregisterCallback: unregisterCallback,
      osName: osName,
      fetchChannelDataCommand: fetchChannelDataCommand,
    }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
