// Random files for the tests that check many cases: lists of any bytes, texts with every kind of
// line end, and the fields that a text form carries unchanged, each drawn from a generator that
// a case seeds, so that a failing case can be run again alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

// A number from low to high, both included; true once in n.
int Between(std::mt19937& random, int low, int high);
bool OneIn(std::mt19937& random, int n);

// size bytes, each from low to high.
std::string RandomBytes(std::mt19937& random, size_t size, int low, int high);

// An existing list file of any bytes: absent, empty, whole records, or whole records and a
// fragment, of exactly 48 bytes now and then (counted behind an odd number of records only).
std::optional<std::string> RandomList(std::mt19937& random);

// A text of lines with every kind of line end, its last line with or without one; now and then
// more lines than a list may take, a line about as long as a line may be, a 1Ah that ends the
// text early, or no text at all.
std::string RandomText(std::mt19937& random);

// A text of 0 to width bytes from 20h to FFh that does not begin with a blank, filled with
// blanks: all that the text form carries unchanged.
std::string RandomField(std::mt19937& random, size_t width);

// Runs check(random, directory) for every case seed, on a few threads with a scratch directory
// each, naming the seed of any case that fails; after a failure no further case is begun. Case k
// uses the base seed plus k: RECFLIP_SEED sets the base seed and RECFLIP_CASES the number of
// cases (default_cases unless set), so a failing case runs again alone with
// RECFLIP_SEED=<its seed> RECFLIP_CASES=1.
void ForEachCase(uint32_t default_cases,
                 const std::function<void(std::mt19937& random, const std::string& directory)>& check);
