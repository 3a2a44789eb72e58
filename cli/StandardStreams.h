#pragma once

// Opens /dev/null, read-only, on each of the descriptors 0, 1 and 2 that the
// program was started without (>&-), so that no file the program opens (a
// serial port) takes the place of standard output or error and gets its
// texts. Writes there still fail and are reported (CloseStandardStreams).
// Call it first thing in main. On Windows, where a port takes none of these
// descriptors, it makes standard output and error binary instead.
void ReserveStandardDescriptors();

// Flushes and closes standard output, then standard error, so that a write
// to either that failed (a full disk, a device gone; some systems report it
// only at the close) is not taken for success. Gives exitCode when both were
// written in full; otherwise 1 (or exitCode, when that already says the
// command failed), with "glyphora-cli: cannot write standard output: REASON"
// on standard error where that can still be shown. Call it once, as the
// program ends; nothing may be written to either stream afterwards.
int CloseStandardStreams(int exitCode);
