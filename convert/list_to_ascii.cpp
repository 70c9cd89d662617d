// Placeholder until the Dir.Lst to ASCII conversion lands.
#include "convert/list_to_ascii.h"

#include "failure/error_messages.h"
#include "failure/program_end.h"

void ListToAscii() { RaiseError(kDeviceIoError); }
