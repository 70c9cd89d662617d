// Placeholder until the ASCII to Dir.Lst conversion lands.
#include "convert/ascii_to_list.h"

#include "failure/error_messages.h"
#include "failure/program_end.h"

void AsciiToList() { RaiseError(kDeviceIoError); }
