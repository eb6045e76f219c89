// Turns the arguments of one invoke call into the text posted to the native
// side: the JSON text of the message object. A call without arguments sends an
// empty object as its payload. Throws, and the bridge then rejects the call,
// when the arguments cannot be written as JSON (a cycle, a BigInt) or when
// the native side would refuse the text unanswered: a number that JSON cannot
// carry (NaN, an infinity), a text or key with a lone surrogate (not valid
// Unicode), nesting deeper than the native reader takes (64 levels, the
// message object being the first), or a text longer than it takes (1 MiB of
// UTF-8). The limits are the native reader's, kMaxBridgeMessageDepth and
// kMaxBridgeMessageBytes.
function processIpcMessage(cmd, args, callback, error, invokeKey) {
  const maxDepth = 64;
  const maxBytes = 1048576;
  const loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?:^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/;
  // Container -> its depth, the message object at 0; the holder of the
  // message (JSON.stringify's wrapper) is at -1.
  const depths = new Map();

  function checkText(text) {
    if (loneSurrogate.test(text)) {
      throw new TypeError('invoke: the arguments hold a text with a lone surrogate, which is not valid Unicode');
    }
  }

  function check(key, value) {
    checkText(key);
    const plain = value instanceof Number || value instanceof String ? value.valueOf() : value;
    if (typeof plain === 'number' && !Number.isFinite(plain)) {
      throw new RangeError('invoke: the arguments hold ' + String(plain) + ', which JSON cannot carry');
    }
    if (typeof plain === 'string') {
      checkText(plain);
    } else if (typeof plain === 'object' && plain !== null) {
      const holderDepth = depths.has(this) ? depths.get(this) : -1;
      const depth = holderDepth + 1;
      if (depth >= maxDepth) {
        throw new RangeError('invoke: the arguments are nested more than ' + (maxDepth - 1) + ' levels deep');
      }
      depths.set(plain, depth);
    }
    return value;
  }

  const text = JSON.stringify(
    {
      cmd: cmd,
      callback: callback,
      error: error,
      payload: args === undefined ? {} : args,
      invokeKey: invokeKey,
    },
    check
  );

  // Each UTF-16 unit is at most 3 bytes of UTF-8 (a pair makes 4).
  if (text.length * 3 > maxBytes) {
    let bytes = 0;
    for (let i = 0; i < text.length; i += 1) {
      const unit = text.charCodeAt(i);
      bytes += unit < 0x80 ? 1 : unit < 0x800 || (unit >= 0xd800 && unit <= 0xdfff) ? 2 : 3;
    }
    if (bytes > maxBytes) {
      throw new RangeError('invoke: the message would be ' + bytes + ' bytes long, more than the ' + maxBytes +
                           ' that the native side reads');
    }
  }
  return text;
}
