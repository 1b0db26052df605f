#pragma once
#include <string>
#include <vector>

// A tour with no data folder named walks in a fresh one of its own,
// `marvolt-tour-…` in $TMPDIR or /tmp, so that it neither meets nor leaves
// anything in the user's and two tours walk alike. The walk runs in a child
// process given `--home FOLDER`; this process removes the folder once the
// child has ended, however it ended. So no thread of the walk (the service's
// file, the settings, the stock list) can write in the folder after its
// removal, and a quit signal at any moment, the folder's making included,
// leaves nothing behind.
//
// Nor does an end this process cannot see coming (SIGKILL): the walk takes a
// quit signal when this process ends, and a sweeper, a small process the walk
// starts before its program, removes the folder once both have ended. The walk
// makes the folder itself, and starts the sweeper before it looks whether this
// process is still there: the folder is never left without someone to remove it.
//
// `program` and `args` are the process's own (argv[0] and the rest). Returns
// the child's status; a child ended by a signal ends this process by the same
// signal, once the folder is gone.
int walkInOwnDataFolder(const std::string& program, const std::vector<std::string>& args);
