// The writing end of a FIFO that recflip reads as its ASCII file, one text per pass.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// For each text in turn: waits until the program has opened the FIFO for reading, calls
// at_open(pass) (passes counted from 1; it may be empty), writes the text and closes the FIFO;
// then waits until the program has closed its end before the next pass. Every wait ends when
// stop is set.
void FeedFifo(const std::string& fifo, const std::vector<std::string>& texts,
              const std::function<void(int pass)>& at_open, const std::atomic<bool>& stop);
