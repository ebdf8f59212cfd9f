#pragma once
// A SQLite file layer over the default one that fails as a device does: a
// full disk refuses every write, a read-only folder opens every file for
// reading only. The mode may change while files are open (the disk fills up,
// then frees space). One instance at a time; it needs no root.
#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace eng::test {

class FailingVfs {
public:
    enum class Mode { Works, DiskFull, ReadOnly };
    static constexpr const char* kName = "trapline-failing";

    /// Registers the layer; as SQLite's default when `makeDefault` (so code that
    /// opens files without naming a layer uses it too).
    explicit FailingVfs(bool makeDefault = false) {
        if (state().installed) throw std::logic_error("one FailingVfs at a time");
        State& s = state();
        s.real = sqlite3_vfs_find(nullptr);
        s.vfs = *s.real;
        s.vfs.zName = kName;
        s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
        s.vfs.pNext = nullptr;
        s.vfs.xOpen = &open;
        s.vfs.xDelete = &remove;
        s.mode = Mode::Works;
        s.installed = true;
        sqlite3_vfs_register(&s.vfs, makeDefault ? 1 : 0);
    }
    ~FailingVfs() {
        State& s = state();
        sqlite3_vfs_unregister(&s.vfs);
        sqlite3_vfs_register(s.real, 1);
        s.installed = false;
    }
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    void set(Mode mode) { state().mode = mode; }
    /// Writes refused so far (a sign the fault was met).
    int refusals() const { return state().refusals; }

private:
    struct State {
        sqlite3_vfs vfs{};
        sqlite3_vfs* real = nullptr;
        Mode mode = Mode::Works;
        bool installed = false;
        int refusals = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
    // Our file, followed in memory by the real layer's file.
    struct File {
        sqlite3_file base;
        sqlite3_io_methods methods;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static int refused() {
        ++state().refusals;
        return state().mode == Mode::DiskFull ? SQLITE_FULL : SQLITE_READONLY;
    }
    static bool failing() { return state().mode != Mode::Works; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        State& s = state();
        if (s.mode == Mode::ReadOnly) {
            // What the system does in a read-only folder: no new files, nothing opened to write.
            flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE);
            flags |= SQLITE_OPEN_READONLY;
        }
        File* f = self(file);
        std::memset(f, 0, sizeof(File));
        const int rc = s.real->xOpen(s.real, name, f->real(), flags, outFlags);
        if (rc != SQLITE_OK || !f->real()->pMethods) return rc;
        const sqlite3_io_methods* r = f->real()->pMethods;
        f->methods = *r;
        f->methods.xClose = [](sqlite3_file* x) {
            File* me = self(x);
            const int code = me->real()->pMethods->xClose(me->real());
            me->base.pMethods = nullptr;
            return code;
        };
        f->methods.xRead = [](sqlite3_file* x, void* out, int n, sqlite3_int64 at) {
            return self(x)->real()->pMethods->xRead(self(x)->real(), out, n, at);
        };
        f->methods.xWrite = [](sqlite3_file* x, const void* data, int n, sqlite3_int64 at) {
            if (failing()) return refused();
            return self(x)->real()->pMethods->xWrite(self(x)->real(), data, n, at);
        };
        f->methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) {
            if (failing()) return refused();
            return self(x)->real()->pMethods->xTruncate(self(x)->real(), size);
        };
        f->methods.xSync = [](sqlite3_file* x, int fl) { return self(x)->real()->pMethods->xSync(self(x)->real(), fl); };
        f->methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) {
            return self(x)->real()->pMethods->xFileSize(self(x)->real(), size);
        };
        f->methods.xLock = [](sqlite3_file* x, int l) { return self(x)->real()->pMethods->xLock(self(x)->real(), l); };
        f->methods.xUnlock = [](sqlite3_file* x, int l) {
            return self(x)->real()->pMethods->xUnlock(self(x)->real(), l);
        };
        f->methods.xCheckReservedLock = [](sqlite3_file* x, int* out) {
            return self(x)->real()->pMethods->xCheckReservedLock(self(x)->real(), out);
        };
        f->methods.xFileControl = [](sqlite3_file* x, int op, void* arg) {
            return self(x)->real()->pMethods->xFileControl(self(x)->real(), op, arg);
        };
        f->methods.xSectorSize = [](sqlite3_file* x) {
            return self(x)->real()->pMethods->xSectorSize(self(x)->real());
        };
        f->methods.xDeviceCharacteristics = [](sqlite3_file* x) {
            return self(x)->real()->pMethods->xDeviceCharacteristics(self(x)->real());
        };
        f->methods.xShmMap = [](sqlite3_file* x, int page, int size, int extend, void volatile** out) {
            return self(x)->real()->pMethods->xShmMap(self(x)->real(), page, size, extend, out);
        };
        f->methods.xShmLock = [](sqlite3_file* x, int offset, int n, int fl) {
            return self(x)->real()->pMethods->xShmLock(self(x)->real(), offset, n, fl);
        };
        f->methods.xShmBarrier = [](sqlite3_file* x) { self(x)->real()->pMethods->xShmBarrier(self(x)->real()); };
        f->methods.xShmUnmap = [](sqlite3_file* x, int del) {
            return self(x)->real()->pMethods->xShmUnmap(self(x)->real(), del);
        };
        // Memory-mapped writes would go around xWrite.
        f->methods.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
            *out = nullptr;
            return SQLITE_OK;
        };
        f->methods.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
        f->base.pMethods = &f->methods;
        return SQLITE_OK;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        State& s = state();
        if (s.mode == Mode::ReadOnly) return refused();
        return s.real->xDelete(s.real, name, syncDir);
    }
};

}  // namespace eng::test
