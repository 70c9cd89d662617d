/*
 * Drops root for user 65534 and, in one forked child per path, tests whether that user can reach
 * it.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "tests/scratch_files.h"

bool BecomeOrdinaryUser() {
  // The group goes first: once setuid has given up root, setgid would be refused.
  return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
}

std::string OrdinaryUserCannotReach(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    // Asked in a child that has become that user: root passes every permission check.
    const pid_t child = fork();
    if (child < 0) return "no process could be started to ask";
    // _exit skips static destructors, which would remove the parent's scratch directories.
    if (child == 0) _exit(BecomeOrdinaryUser() && access(path.c_str(), X_OK) == 0 ? 0 : 1);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return "user 65534 cannot reach " + path +
             " (a directory on its path is closed to others, as a build in a private directory "
             "is)";
    }
  }
  return "";
}
