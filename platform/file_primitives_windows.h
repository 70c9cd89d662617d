// What the Windows file primitives decide beyond a call of the system, for their tests.
#pragma once

// What SystemReserve answers for the system's code err of a failed reservation: kCannotReserve
// where the file system makes no reservations (the text is then held to the free space), err
// itself where it refuses this one (a full disk: the old text stays whole).
int ReservationFailure(int err);
