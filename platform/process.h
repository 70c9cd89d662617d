// Ending the process.
#pragma once

[[noreturn]] void ExitProcess(int status);
