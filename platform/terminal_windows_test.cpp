// Pseudo consoles, which wine provides without a display, came with Windows 10 1809.
#define _WIN32_WINNT 0x0A00
#define NTDDI_VERSION 0x0A000006

#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

constexpr wchar_t kInConsole[] = L"RECFLIP_TEST_IN_CONSOLE";

void PressKey(HANDLE input, wchar_t key) {
  INPUT_RECORD records[2] = {};
  for (INPUT_RECORD& record : records) {
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(key - L'a' + 'A');
    record.Event.KeyEvent.uChar.UnicodeChar = key;
  }
  records[0].Event.KeyEvent.bKeyDown = TRUE;
  DWORD written = 0;
  ASSERT_NE(WriteConsoleInputW(input, records, 2, &written), 0);
}

// A test run has no console of its own (wine gives it the host's pipes, and cannot open a
// console window without a display): runs the current test again in a process of its own under
// a pseudo console, where it finds kInConsole set. True when it has, its result expected a pass.
bool RanInAConsole() {
  if (GetEnvironmentVariableW(kInConsole, nullptr, 0) != 0) return false;
  HANDLE keys_read, keys_written, shown_read, shown_written;
  EXPECT_NE(CreatePipe(&keys_read, &keys_written, nullptr, 0), 0);
  EXPECT_NE(CreatePipe(&shown_read, &shown_written, nullptr, 0), 0);
  HPCON console;
  EXPECT_EQ(CreatePseudoConsole({80, 25}, keys_read, shown_written, 0, &console), S_OK);
  CloseHandle(keys_read);
  CloseHandle(shown_written);
  std::string shown;  // what the run wrote on the console, with the console's own sequences
  std::thread drain([&] {
    char bytes[4096];
    DWORD got = 0;
    while (ReadFile(shown_read, bytes, sizeof bytes, &got, nullptr) != 0 && got > 0) {
      shown.append(bytes, got);
    }
  });

  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::string list_bytes(size, '\0');
  const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
  InitializeProcThreadAttributeList(list, 1, 0, &size);
  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console, sizeof console,
                            nullptr, nullptr);
  STARTUPINFOEXW start{};
  start.StartupInfo.cb = sizeof start;
  start.lpAttributeList = list;
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(test.test_suite_name()) + "." + test.name();
  std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_filter=" +
                         std::wstring(filter.begin(), filter.end());
  SetEnvironmentVariableW(kInConsole, L"1");
  PROCESS_INFORMATION child{};
  const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                                      EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                      &start.StartupInfo, &child) != 0;
  SetEnvironmentVariableW(kInConsole, nullptr);
  DWORD status = 1;
  if (started) {
    if (WaitForSingleObject(child.hProcess, 20000) != WAIT_OBJECT_0) {
      TerminateProcess(child.hProcess, 1);
      ADD_FAILURE() << "the run in a console did not end";
    }
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
  }
  ClosePseudoConsole(console);
  drain.join();
  CloseHandle(shown_read);
  CloseHandle(keys_written);
  DeleteProcThreadAttributeList(list);
  EXPECT_TRUE(started) << "error " << GetLastError();
  EXPECT_EQ(status, 0u) << "the run in a console failed; on the console it wrote:\n" << shown;
  return true;
}

// Keys typed before the prompt was ready are not taken for its answer, and what the answering
// key leaves behind (its release) is not left for the program that reads the console next.
TEST(WindowsPromptTest, TakesAKeyPressedAfterThePromptAndLeavesNoKeyBehind) {
  if (RanInAConsole()) return;
  const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
  ASSERT_NE(input, INVALID_HANDLE_VALUE);
  SetStdHandle(STD_INPUT_HANDLE, input);
  PressKey(input, L'a');
  std::atomic<bool> answered = false;
  std::thread prompt([&] {
    AwaitKeyPress();
    answered = true;
  });
  // Once the typed-ahead key has gone, the prompt waits for one.
  DWORD waiting = 1;
  for (int i = 0; i < 1000 && waiting > 0; ++i) {
    Sleep(10);
    GetNumberOfConsoleInputEvents(input, &waiting);
  }
  Sleep(200);
  EXPECT_FALSE(answered) << "a key typed ahead answered the prompt";
  PressKey(input, L'b');
  prompt.join();
  DWORD left = 0;
  GetNumberOfConsoleInputEvents(input, &left);
  EXPECT_EQ(left, 0u) << "keys were left behind";
}

}  // namespace
