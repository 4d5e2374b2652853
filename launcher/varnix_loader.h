// The main program's binding to the launcher library: libVarnix.so is loaded from the
// application directory at the first call and kept for every later call.
#pragma once
#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

#include <cstdint>
#include <dlfcn.h>
#include <string>

namespace Varnix {

using StartProcessFn = std::int32_t (*)(const char*, const char*);
using StartProcessCaptureFn = std::int32_t (*)(const char*, const char*, const char*);

struct Entries {
    StartProcessFn start = nullptr;
    StartProcessCaptureFn capture = nullptr; // null in a library from before it
};

// The library's entries. Raises basic::Error 53 "File not found" when the library is missing,
// 48 when it cannot be loaded and 453 when it lacks StartProcess (detail: the library's path
// and the loader's reason). A failed load is tried again at the next call.
inline const Entries& entries() {
    static Entries found;
    if (found.start)
        return found;
    const std::string path = basic::AppDir() + "libVarnix.so";
    if (!basic::FileExists(path))
        basic::raise(basic::ErrFileNotFound, path);
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        basic::raise(48, path + (why ? std::string(" (") + why + ")" : std::string()));
    }
    void* sym = dlsym(lib, "StartProcess");
    if (!sym) {
        dlclose(lib);
        basic::raise(453, path + " (no entry StartProcess)");
    }
    found.capture = reinterpret_cast<StartProcessCaptureFn>(dlsym(lib, "StartProcessCapture"));
    found.start = reinterpret_cast<StartProcessFn>(sym);
    return found;
}

// Starts a program named without a directory ("dovxw95b.exe", "USFlow.exe") with its argument
// string and waits until it has ended: 1 when it ran, 0 when it could not be started.
inline std::int32_t StartProcess(const std::string& program, const std::string& arguments) {
    return entries().start(program.c_str(), arguments.c_str());
}

// The same, with the program's standard error kept in `errorFile` (replaced at each start),
// so that its reasons can be shown when its output is missing or refused. A library without
// the capture starts the program all the same.
inline std::int32_t StartProcess(const std::string& program, const std::string& arguments,
                                 const std::string& errorFile) {
    const Entries& e = entries();
    if (!e.capture)
        return e.start(program.c_str(), arguments.c_str());
    return e.capture(program.c_str(), arguments.c_str(), errorFile.c_str());
}

} // namespace Varnix
