/*
 * Reads the environment at each call; unset, empty or "NONE" gives false.
 */
#include "platform/conventions.h"

#include <cstdlib>
#include <cstring>

bool ConsoleTurnedOff() {
  const char* value = std::getenv("RECFLIP_CONSOLE");
  return value != nullptr && std::strcmp(value, "none") == 0;
}
