{
  const table = window['__RAW_listeners_object_name__'];
  const forEvent = table === undefined ? undefined : table[__RAW_event_arg__];
  const listener = forEvent === undefined ? undefined : forEvent[__RAW_event_id_arg__];
  if (listener !== undefined) {
    delete forEvent[__RAW_event_id_arg__];
    const internals = window.__USHER_INTERNALS__;
    if (internals !== undefined && typeof internals.unregisterCallback === 'function') {
      internals.unregisterCallback(listener.handlerId);
    }
  }
}
