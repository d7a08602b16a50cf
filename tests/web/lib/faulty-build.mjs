// Prepares a run under a fault of tests/web/faults.mjs: prints the journey file it belongs to and the
// folder to serve, which is a copy of the build with the fault's files changed when it has any (a
// changed file loses its .br and .gz, so that the server sends the change).
// Usage: node faulty-build.mjs FAULT WEB_DIR COPY_DIR
import fs from 'node:fs';
import path from 'node:path';

import {faults} from '../faults.mjs';
import {copyBuild} from './copy-build.mjs';

const [name, web, copy] = process.argv.slice(2);
const fault = faults[name];
if (!fault) throw new Error(`no fault named ${name} in tests/web/faults.mjs`);
let served = web;
if (fault.files) {
  copyBuild(web, copy);
  for (const [file, change] of Object.entries(fault.files)) {
    const matching = file.startsWith('*') ? fs.readdirSync(copy).filter((f) => f.endsWith(file.slice(1))) : [file];
    if (!matching.length) throw new Error(`fault ${name}: the build has no ${file}`);
    for (const one of matching) {
      const at = path.join(copy, one);
      if (change === null) {
        fs.rmSync(at);
        continue;
      }
      fs.writeFileSync(at, change(fs.readFileSync(at, 'utf8')));
      fs.rmSync(`${at}.br`, {force: true});
      fs.rmSync(`${at}.gz`, {force: true});
    }
  }
  served = copy;
}
console.log(`${path.join(path.dirname(new URL(import.meta.url).pathname), '..', `${fault.journey}.journey.mjs`)} ${served}`);
