// What the end-to-end tests of the screens expect and need, besides the rows of tests/screen_rows.h.
#pragma once

#include <string>
#include <vector>

#include "tests/screen_rows.h"

// The banner's three texts one after another, as they reach redirected output.
inline constexpr const char* kBannerStream =
    "RECFLIP v1.3Copyright (C) the RECFLIP developersReleased as freeware";

// Whether the converter of a mode (1 or 2) is in place: a missing source file then brings up the
// not-found screen. Until it is, the conversion ends in a fatal error and the tests that need a
// real conversion skip.
bool ConverterLanded(int mode);

// A list file of one 96-byte record, written at path.
void WriteOneRecordList(const std::string& path);

// The fatal error report's line, whichever error ended the run.
inline constexpr const char* kReportPattern =
    "[A-Za-z/ -]+ in module RECFLIP  at address [0-9A-F]{4}:[0-9A-F]{4}";
