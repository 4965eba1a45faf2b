#pragma once

#include <filesystem>
#include <string>

// The wall around the decoder program (platform/DecoderProcess.h): once the decoder has loaded its
// libraries and opened what it reads, it shuts itself in. From then on the kernel refuses it, with
// EPERM, every system call but those reading and answering need: reading and writing descriptors
// already open, memory that is never executable, time, futexes and ending; whatever code it runs is
// loaded before. It cannot create, write, delete, rename or link files, make folders, open sockets,
// start processes or threads, signal other processes, trace them, or lift the wall again (no new
// privileges). A taken-over decoder can spoil its own answer, and no more.
namespace quellix {

enum class SandboxOpens {
    None,      // nothing may be opened: the input is read into memory before the wall goes up
    ReadOnly,  // files may be opened for reading only (readers whose libraries take a path)
};

// Puts the wall up for the calling process. Called again, it puts a stricter wall inside the first
// (a filter only ever takes rights away). Empty on
// success; otherwise why it could not be put up ("the kernel refused the filter: Invalid argument"),
// and the caller must read nothing.
//
// With ReadOnly, nothing but the input, the system's library folder (the C library's character set
// converters) and its fonts can be opened, even for reading; where the kernel has no Landlock to make
// those rules, or refuses them, the wall is not put up and the reason is returned. A system call of
// another architecture ends the whole process at once (SIGSYS).
std::string EnterDecoderSandbox(SandboxOpens opens, const std::filesystem::path& input = {});

}  // namespace quellix
