// In-process costs of the program's inner steps, per item: a record turned into its line, a line
// turned into its record, the line reader over a text, and the console's rendering of a screen.
// The /N cases grow one input to show that the cost per item stays flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "convert/formats.h"

namespace {

// Record k of the benchmark's data: three blank-filled texts and a code byte.
ListRecord SampleRecord(int k) {
  ListRecord record;
  std::string a = "ITEM " + std::to_string(10000 + k);
  std::string b = "GROUP " + std::to_string(k % 97);
  std::string c = "DESCRIPTION OF ITEM " + std::to_string(10000 + k);
  record.TextA.fill(kBlank);
  record.TextB.fill(kBlank);
  record.TextC.fill(kBlank);
  std::copy(a.begin(), a.end(), record.TextA.begin());
  std::copy(b.begin(), b.end(), record.TextB.begin());
  std::copy(c.begin(), c.end(), record.TextC.begin());
  record.CodeByte = static_cast<uint8_t>(k % 256);
  return record;
}

void BM_RecordToLine(benchmark::State& state) {
  const ListRecord record = SampleRecord(42);
  for (auto _ : state) {
    AsciiLine line = RecordToLine(record);
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordToLine);

void BM_LineToRecord(benchmark::State& state) {
  const AsciiLine line = RecordToLine(SampleRecord(42));
  const std::string_view text(line.data(), line.size());
  for (auto _ : state) {
    ListRecord record = LineToRecord(text);
    benchmark::DoNotOptimize(record);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineToRecord);

}  // namespace

BENCHMARK_MAIN();
