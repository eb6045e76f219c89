#!/usr/bin/env node
// Prints the reference table for the URL wrapper's tests: what the WHATWG URL
// parser of Node gives for each input. Its output is committed as
// tests/unit/url/url_reference.json so that the tests need no node:
//   node scripts/url_reference.js > tests/unit/url/url_reference.json
'use strict';

const parseInputs = [
  'https://velmo.quorbell.test/app/',
  'HTTPS://Velmo.Quorbell.TEST/App/',
  'https://EXAMPLE.com/Path/To/Page.HTML',
  'https://example.com:443/x',
  'http://example.com:80/',
  'http://example.com:443/',
  'http://example.com:8080/a',
  'https://example.com:0443/',
  'https://example.com:65535/',
  'https://example.com:65536/',
  'https://example.com:abc/',
  'https://example.com:/',
  'https://example.com',
  'https://example.com?q=1',
  'https://example.com#top',
  'https://example.com/a/./b/../c',
  'https://example.com/a/b/../../../c',
  'https://example.com/a/%2e%2E/b',
  'https://example.com/app/.',
  'https://example.com/a b',
  'https://example.com/a?b c#d e',
  'https://example.com/%zz',
  'HTTP://EXAMPLE.COM/%7E',
  'https://example.com/a/..%2f',
  'https://example.com/caf\u00e9',
  ' https://example.com/ ',
  'https://exa\tmple.com/\n',
  'https:\\\\example.com\\a\\b?c\\d',
  'https://exa mple.com/',
  'https://ex#ample.com/',
  'https://ex%41mple.com/',
  'https://ex%zzmple.com/',
  'https://ex%25mple.com/',
  'https://ex<ample.com/',
  'https://ex>ample.com/',
  'https://ex^ample.com/',
  'https://ex|ample.com/',
  'https://ex[ample.com/',
  'https://ex]ample.com/',
  'https://ex\\ample.com/',
  'https://ex@ample.com/',
  'https://',
  'https:///path',
  'https://:443/',
  'https://user:pass@example.com/',
  'http://192.168.0.1/',
  'http://192.168.0.1:3000/x',
  'http://0x7f.1/',
  'http://127.1/',
  'http://1.2.3.256/',
  'http://[::1]:8080/',
  'http://[0:0:0:0:0:0:0:1]/',
  'http://[2001:DB8::A]/',
  'http://[1:0:0:2:0:0:0:3]/',
  'http://[::ffff:192.168.0.1]/',
  'http://[::1/',
  'http://[zz::1]/',
  'https://b\u00fccher.example/',
  'https://B\u00dcCHER.example/',
  'https://\u4f8b\u3048.jp/',
  'https://fa\u00df.de/',
  'https://xn--n3h.com/',
  'https://xn--a.com/',
  'velmo-app://Some.Host/Path',
  'velmo-app://localhost/index.html',
  'ftp://files.example.com:21/x',
  'ws://example.com:80/socket',
  'mailto:someone@example.com',
  'file:///tmp/x',
  'file:c:\\x',
  'data:text/plain,hi there',
  'index.html',
  './index.html',
  '/app/x',
  '',
  'not a url',
  '1http://example.com/',
];

const bases = ['https://velmo.quorbell.test/app/', 'https://velmo.quorbell.test/app'];
const references = [
  'index.html',
  './index.html',
  'sub/page.html',
  '../up.html',
  '../../../x',
  '/root.html',
  '?q=1',
  '#frag',
  '',
  '//other.example/x',
  'https://other.example/x',
  'HTTPS://Other.Example:443',
  'ftp://files.example.com/',
  'velmo-app://localhost/',
  'a b.html',
  'a%20b.html',
  '.',
  '..',
  'x/./y/../z',
];

const originPairs = [
  ['https://example.com/', 'https://example.com:443/x'],
  ['https://example.com/', 'https://EXAMPLE.COM/other'],
  ['https://example.com/', 'http://example.com/'],
  ['https://example.com/', 'https://example.com:8443/'],
  ['https://example.com/', 'https://www.example.com/'],
  ['http://example.com/', 'http://example.com:80/'],
  ['http://localhost:3000/', 'http://localhost:3001/'],
  ['http://[::1]:80/', 'http://[0:0::1]/'],
];

function describe(url) {
  return {
    ok: true,
    href: url.href,
    scheme: url.protocol.slice(0, -1),
    host: url.hostname,
    port: url.port,
    path: url.pathname,
    query: url.search === '' ? null : url.search.slice(1),
    fragment: url.hash === '' ? null : url.hash.slice(1),
  };
}

function attempt(make) {
  try {
    return describe(make());
  } catch (error) {
    return { ok: false };
  }
}

const table = {
  generator: `node ${process.version} new URL()`,
  parse: parseInputs.map((input) => ({ input, ...attempt(() => new URL(input)) })),
  resolve: bases.flatMap((base) =>
    references.map((reference) => ({ base, reference, ...attempt(() => new URL(reference, base)) }))),
  origin: originPairs.map(([a, b]) => ({ a, b, same: new URL(a).origin === new URL(b).origin })),
};

process.stdout.write(JSON.stringify(table, null, 2) + '\n');
