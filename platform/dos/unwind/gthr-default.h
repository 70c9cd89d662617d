/* One program, one thread: the unwinder takes no locks. */
#include "gthr-single.h"
