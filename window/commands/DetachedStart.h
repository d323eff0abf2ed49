#pragma once
// Starting an outside program that this program never waits for.

#include <string>
#include <vector>

namespace commands {

// Starts the program at the full path `program` with `arguments` as its argv[1] … (argv[0] is the path),
// each handed over as it is: no shell, no command line, no search along PATH. The program gets the
// current folder and the environment, its own session, default signal handling and none of this
// process's files but standard input, output and error.
//
// It runs as a grandchild: a short-lived child starts it with posix_spawn and exits at once, and this
// call reaps that child before returning, so the started program belongs to the system's reaper from
// its first moment and never lingers as a zombie of this process; no SIGCHLD handling is touched.
// The call returns as soon as the program has been executed (or has failed to be); true when it was.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);

} // namespace commands
