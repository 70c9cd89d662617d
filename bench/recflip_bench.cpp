// In-process costs of the program's inner steps, per item: a record turned into its line, a line
// turned into its record, the line reader over a text, and the run screen drawn on a terminal.
// The /N cases grow one input to show that the cost per item stays flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "console/renderer.h"
#include "console/screens.h"
#include "console/text_console.h"
#include "convert/formats.h"
#include "convert/line_reader.h"
#include "platform/ecma48.h"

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

// The text of count lines, each the line of a sample record and CR LF.
std::string SampleText(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    const AsciiLine line = RecordToLine(SampleRecord(k));
    text.append(line.data(), line.size());
    text += kLineEnd;
  }
  return text;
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

// One pass of the reader over text, as the converter's counting pass makes it; returns the lines.
int64_t ReadAllLines(const std::string& text) {
  static TextInput input;  // made once, not for every pass
  size_t given = 0;
  input.next = input.filled = 0;
  input.data_ended = false;
  input.refill = [&](std::span<char> into) {
    const size_t n = std::min(into.size(), text.size() - given);
    std::memcpy(into.data(), text.data() + given, n);
    given += n;
    return n;
  };
  std::string line;
  int64_t lines = 0;
  do {
    ReadTextLine(input, line);  // as the converter reads
    benchmark::DoNotOptimize(line);
    ++lines;
  } while (!TextAtEnd(input));
  return lines;
}

// The reader over texts of 1 to 661 lines: per line.
void BM_ReadTextLines(benchmark::State& state) {
  const std::string text = SampleText(static_cast<int>(state.range(0)));
  int64_t lines = 0;
  for (auto _ : state) lines += ReadAllLines(text);
  state.SetItemsProcessed(lines);
}
BENCHMARK(BM_ReadTextLines)->Arg(1)->Arg(10)->Arg(100)->Arg(661);

// One line of 1,024 to 32,766 characters: per character, so a flat figure means linear.
void BM_ReadLongLine(benchmark::State& state) {
  const std::string text = std::string(static_cast<size_t>(state.range(0)), 'A') + "\r\n";
  for (auto _ : state) ReadAllLines(text);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadLongLine)->Arg(1024)->Arg(8192)->Arg(int64_t{kLongestLine});


// The run screen as a conversion shows it: the banner and the blinking progress line drawn on a
// blank terminal, then the steady line and the completion line drawn over them. Per screen.
std::string RunScreen(std::string_view source, std::string_view target) {
  Console = TextConsole{};
  TerminalView view;
  Ecma48Terminal terminal;
  const auto utf8 = +[] { return true; };
  ShowBanner();
  ShowProgress(source, target, true);
  std::string bytes = Ecma48Changes(RenderChanges(Console, view, {25, 80}), terminal, utf8);
  ShowProgress(source, target, false);
  ShowCompletion();
  bytes += Ecma48Changes(RenderChanges(Console, view, {25, 80}), terminal, utf8);
  return bytes;
}

void BM_RenderRunScreen(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunScreen("WORK.LST", "WORK.ASC"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderRunScreen);

// Both names of 1,000 to 4,000 bytes: the progress line fills and scrolls the screen many
// times over. Per byte of the progress line, so a flat figure means linear.
void BM_RenderLongProgressLine(benchmark::State& state) {
  const std::string name(static_cast<size_t>(state.range(0)), 'N');
  const size_t line = ProgressLine(name, name).size();
  for (auto _ : state) benchmark::DoNotOptimize(RunScreen(name, name));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(line));
}
BENCHMARK(BM_RenderLongProgressLine)->Arg(1000)->Arg(2000)->Arg(4000);

}  // namespace

BENCHMARK_MAIN();
