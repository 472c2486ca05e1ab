#pragma once
// Where the profile's files are kept beyond the process. On the desktop they are files on
// disk and a committed write is kept when SQLite says so. In the browser the data directory is
// a copy in memory of what the browser's storage (IndexedDB) holds: each committed write asks
// for that copy to be saved back, once the write is done.
namespace engine::platform {

// Called by the stores after every committed write (from SQLite's commit hook, so before the
// commit returns: the save runs after the current call is over). Nothing to do on the desktop.
void NoteProfileWritten();

}  // namespace engine::platform
