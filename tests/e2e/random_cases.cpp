/*
 * Generates seeded random lists, texts and fields, and runs a check over many such cases on four
 * threads. Each case gets a generator of its own, seeded with a base plus the case number, and
 * every choice is drawn from it, so a seed fixes the case whichever thread takes it. The order of
 * the draws is part of that: a draw added or moved changes what a known seed yields.
 */
#include "tests/e2e/random_cases.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

#include "tests/rule_models.h"
#include "tests/scratch_files.h"

namespace {

constexpr size_t kRecord = 96;
// The properties test keeps its own copy of this limit; change both together, or the texts drawn
// near it no longer straddle it.
constexpr int kMostLines = 661;

// A value that is set but is no number reads as 0, so such a RECFLIP_CASES runs no case.
uint32_t EnvironmentNumber(const char* name, uint32_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}

}  // namespace

// Both ends are included, and low must not exceed high. The standard leaves the distribution's
// algorithm open, so another library may draw other values from one seed.
int Between(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

bool OneIn(std::mt19937& random, int n) { return Between(random, 1, n) == 1; }

std::string RandomBytes(std::mt19937& random, size_t size, int low, int high) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(Between(random, low, high));
  return bytes;
}

std::optional<std::string> RandomList(std::mt19937& random) {
  if (OneIn(random, 8)) return std::nullopt;
  const size_t records = static_cast<size_t>(Between(random, 0, 24));
  const int kind = Between(random, 0, 3);
  const size_t fragment = kind == 0   ? 0
                          : kind == 1 ? 48
                                      : static_cast<size_t>(Between(random, 1, 95));
  return RandomBytes(random, records * kRecord + fragment, 0, 255);
}

namespace {

// One line of text: printable bytes with tabs, commas, 00h, bytes above 7Fh and, with lf, LF among
// them.
std::string RandomLine(std::mt19937& random, bool lf = true) {
  std::string line(static_cast<size_t>(Between(random, 0, 130)), '\0');
  // CR and 1Ah are never drawn here, so a CR comes only from the line ends that RandomText adds.
  for (char& byte : line) {
    const int kind = Between(random, 0, 39);
    byte = kind == 0   ? '\0'
           : kind == 1 ? '\t'
           : kind == 2 ? (lf ? '\n' : ',')
           : kind == 3 ? static_cast<char>(Between(random, 0x80, 0xFF))
                       : static_cast<char>(Between(random, 0x20, 0x7E));
  }
  return line;
}

}  // namespace

std::string RandomText(std::mt19937& random) {
  // CR LF stands three times to be drawn more often. The last entry needs its length, or the
  // string would stop at the 00h.
  static const std::string kEnds[] = {"\r\n", "\r\n", "\r\n",   "\r",
                                      "\n",   "\n\r", "\r\r\n", std::string("\0\r\n", 3)};
  if (OneIn(random, 40))
    return OneIn(random, 2) ? ""
                            : "\x1A"
                              "rest\r\n";
  // Near the limit, every line ends in CR LF so that the count stays near it.
  const bool many = OneIn(random, 15);
  const int lines = many ? Between(random, kMostLines - 3, kMostLines + 3) : Between(random, 1, 40);
  // 0 means no long line, as i starts at 1.
  const int long_line = OneIn(random, 10) ? Between(random, 1, lines) : 0;
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    text += i == long_line ? std::string(model::kLongestLine - 1 + Between(random, 0, 2), 'L')
                           : RandomLine(random, !many);
    text += kEnds[many ? 0 : Between(random, 0, 7)];
  }
  if (OneIn(random, 3)) text += RandomLine(random);  // a last line without its end
  if (OneIn(random, 10)) {
    text.insert(static_cast<size_t>(Between(random, 0, static_cast<int>(text.size()))), 1, '\x1A');
  }
  return text;
}

std::string RandomField(std::mt19937& random, size_t width) {
  const int kind = Between(random, 0, 4);
  const size_t size = kind == 0 ? 0
                      : kind == 1
                          ? width
                          : static_cast<size_t>(Between(random, 1, static_cast<int>(width)));
  std::string field = RandomBytes(random, size, 0x20, 0xFF);
  // A field that begins with a blank is thus blank throughout.
  if (!field.empty() && field[0] == ' ') field[0] = static_cast<char>(Between(random, 0x21, 0xFF));
  field.resize(width, ' ');
  return field;
}

void ForEachCase(uint32_t default_cases,
                 const std::function<void(std::mt19937& random, const std::string& directory)>& check) {
  const uint32_t base = EnvironmentNumber("RECFLIP_SEED", 20240611);
  const uint32_t cases = EnvironmentNumber("RECFLIP_CASES", default_cases);
  std::atomic<uint32_t> next = 0;
  std::atomic<bool> failed = false;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    // The directory is made once per worker, so a case finds the files of the one before and must
    // rewrite or unlink them.
    workers.emplace_back([&, directory = ScratchDirectory()] {
      // A failure stops further cases from being taken; those already running finish.
      for (uint32_t k; !failed && (k = next++) < cases;) {
        // With base 100, case 5 has seed 105, the same as case 0 with base 105.
        const uint32_t seed = base + k;
        SCOPED_TRACE("case seed " + std::to_string(seed) +
                     " (RECFLIP_SEED=" + std::to_string(seed) + " RECFLIP_CASES=1 runs it alone)");
        std::mt19937 random(seed);
        try {
          check(random, directory);
        } catch (const std::exception& e) {
          // An exception that left the thread would end the whole test program.
          ADD_FAILURE() << e.what();
        }
        if (testing::Test::HasFailure()) failed = true;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
}
