#pragma once

// The engine's file layer with faults on demand, put in front of the real one for the
// whole process: connections opened after Install() use it. For the crash suite and
// the tests of a full disk.
namespace FaultyDisk {

void Install();

// Every write, truncate, sync and delete of any file the engine touches is counted
// from Install() on; the one numbered `write` (from 1) kills the process with SIGKILL,
// before it is done or just after. 0: never.
void KillAtWrite(long write, bool afterIt);

// While full, a write that would make a file longer fails as on a full disk
// (SQLITE_FULL); writes inside a file's length still succeed.
void SetFull(bool full);

}
