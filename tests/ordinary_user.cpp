#include <unistd.h>

#include "tests/scratch_files.h"

bool BecomeOrdinaryUser() {
  return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
}
