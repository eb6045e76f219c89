// Turns the arguments of one invoke call into the text posted to the native
// side: the JSON text of the message object. A call without arguments sends an
// empty object as its payload. Throws when the arguments cannot be written as
// JSON (a cycle, a BigInt); the bridge then rejects the call.
function processIpcMessage(cmd, args, callback, error, invokeKey) {
  return JSON.stringify({
    cmd: cmd,
    callback: callback,
    error: error,
    payload: args === undefined ? {} : args,
    invokeKey: invokeKey,
  });
}
