// The int 21h file calls, each answering 0 or the DOS error code of its failure (a critical
// error's own code where int 24h failed it). Names are the DOS names as given; buffers lie in
// the data segment unless a segment is given.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kDosDiskFull = 0x27;

int DosOpen(const std::string& name, bool write, uint16_t& handle);   // 3Dh, AL=0 or 2
int DosCreate(const std::string& name, uint16_t& handle);             // 3Ch, attribute 0
int DosClose(uint16_t handle);                                        // 3Eh
// 42h: moves to offset from the start (AL=0) or from the end (AL=2); at is the new position.
int DosSeek(uint16_t handle, int64_t offset, bool from_end, int64_t& at);
// 3Fh and 40h, in pieces of at most 32 KiB: done is how many bytes went. A write that takes
// fewer bytes than it was given with no error is a full disk (27h).
int DosRead(uint16_t handle, char* into, uint32_t size, uint32_t& done);
int DosWrite(uint16_t handle, const char* from, uint32_t size, uint16_t segment = 0);
// 40h with CX=0 at offset: the file ends there.
int DosCutAt(uint16_t handle, int64_t offset);
// IOCTL 4400h: the device information word, or -1 with the handle closed or unknown.
int32_t DosDeviceInformation(uint16_t handle);
