// Placeholder until the converters land.
#include "convert/ascii_to_list.h"
#include "convert/list_to_ascii.h"
#include "failure/error_messages.h"
#include "failure/program_end.h"

void ListToAscii() { RaiseError(kDeviceIoError); }
void AsciiToList() { RaiseError(kDeviceIoError); }
