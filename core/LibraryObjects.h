// The library's objects alive. Every object the library serves counts itself
// while it lives: each control (a CleraControl holds a LibraryObject), the
// EnumClass object and the class factories. The in-process server may be
// unloaded only when none is alive and no lock is held (typelib/Server.h).
//
// One count for the library, as CaptureInProgress is one flag: it counts the
// objects of the copy of the library it is compiled into.
#pragma once

namespace vitrelle::core {

class LibraryObject {
 public:
  LibraryObject();
  LibraryObject(const LibraryObject&);
  LibraryObject& operator=(const LibraryObject&) = default;
  ~LibraryObject();

  static int Alive();
};

}  // namespace vitrelle::core
