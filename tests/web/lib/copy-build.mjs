// A copy of a built page's files, without what the journeys leave beside them (their screenshots,
// the fault runs, the server's log), which may lie inside the build's folder.
import fs from 'node:fs';
import path from 'node:path';

export function copyBuild(from, to) {
  fs.rmSync(to, {recursive: true, force: true});
  for (const entry of fs.readdirSync(from).filter((e) => !['journeys', 'faults', 'server.log'].includes(e))) {
    fs.cpSync(path.join(from, entry), path.join(to, entry), {recursive: true});
  }
}
