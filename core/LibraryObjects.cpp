/*
 * Counts living LibraryObject instances; the copy constructor counts too, because each copy's
 * destructor subtracts one.
 */
#include "core/LibraryObjects.h"

namespace vitrelle::core {

namespace {

int alive = 0;

}  // namespace

LibraryObject::LibraryObject() { ++alive; }
LibraryObject::LibraryObject(const LibraryObject&) { ++alive; }
LibraryObject::~LibraryObject() { --alive; }

int LibraryObject::Alive() { return alive; }

}  // namespace vitrelle::core
