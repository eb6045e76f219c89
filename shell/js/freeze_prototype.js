// Usher: freezes Object.prototype, the prototype that every ordinary object
// inherits from, before any script of the page runs, so that no script can
// add, change or remove what every object inherits (prototype pollution).
Object.freeze(Object.prototype);
