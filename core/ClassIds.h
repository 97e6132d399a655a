// The fixed 128-bit identifiers of the library, its classes and their
// interfaces, and the one this library gives the user-control runtime's
// library it imports types from. They never change once published: hosts
// bind to them, saved registrations name them.
//
// Layout: each is a random-form identifier (version 4 in the top four bits
// of data3, the standard variant 10 in the top two bits of data4[0]); the
// library's share data2, data3 and data4[0..6], and data1 ends in the byte
// data4[7] repeats: 0x0N for class N, 0x1N for its default interface, 0x2N
// for its event interface (N: 1 EnumClass, 2 CleraCheck, 3 CleraFrame,
// 4 CleraSlider, 5 CleraRadio), 0x00 for the library. The static_asserts at
// the end hold every identifier to that layout and to being unique.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Ole.h"

namespace vitrelle::core {

using platform::GUID;

inline constexpr GUID kLibraryId = {
    0x5C1E7A00, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x00}};

inline constexpr GUID kClsidEnumClass = {
    0x5C1E7A01, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x01}};
inline constexpr GUID kIidEnumClass = {
    0x5C1E7A11, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x11}};

inline constexpr GUID kClsidCleraCheck = {
    0x5C1E7A02, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x02}};
inline constexpr GUID kIidCleraCheck = {
    0x5C1E7A12, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x12}};
inline constexpr GUID kDiidCleraCheckEvents = {
    0x5C1E7A22, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x22}};

inline constexpr GUID kClsidCleraFrame = {
    0x5C1E7A03, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x03}};
inline constexpr GUID kIidCleraFrame = {
    0x5C1E7A13, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x13}};
inline constexpr GUID kDiidCleraFrameEvents = {
    0x5C1E7A23, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x23}};

inline constexpr GUID kClsidCleraSlider = {
    0x5C1E7A04, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x04}};
inline constexpr GUID kIidCleraSlider = {
    0x5C1E7A14, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x14}};
inline constexpr GUID kDiidCleraSliderEvents = {
    0x5C1E7A24, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x24}};

inline constexpr GUID kClsidCleraRadio = {
    0x5C1E7A05, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x05}};
inline constexpr GUID kIidCleraRadio = {
    0x5C1E7A15, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x15}};
inline constexpr GUID kDiidCleraRadioEvents = {
    0x5C1E7A25, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0x25}};

// The user-control runtime's library, which publishes the alignment and
// mouse-pointer constants the controls' properties are typed with.
inline constexpr GUID kRuntimeLibraryId = {
    0x5C1E7AF0, 0x3B2D, 0x4F10, {0x9A, 0x6E, 0x56, 0x49, 0x54, 0x52, 0x45, 0xF0}};

namespace class_ids_detail {

inline constexpr std::array<GUID, 16> kAll{
    kLibraryId,        kClsidEnumClass, kIidEnumClass,
    kClsidCleraCheck,  kIidCleraCheck,  kDiidCleraCheckEvents,
    kClsidCleraFrame,  kIidCleraFrame,  kDiidCleraFrameEvents,
    kClsidCleraSlider, kIidCleraSlider, kDiidCleraSliderEvents,
    kClsidCleraRadio,  kIidCleraRadio,  kDiidCleraRadioEvents,
    kRuntimeLibraryId};

constexpr bool WellFormed(const GUID& g) {
  return (g.data3 >> 12) == 4 && (g.data4[0] & 0xC0) == 0x80 && (g.data1 & 0xFFu) == g.data4[7] &&
         (g.data1 >> 8) == 0x5C1E7Au && g.data2 == 0x3B2D && g.data3 == 0x4F10 &&
         g.data4[0] == 0x9A && g.data4[1] == 0x6E && g.data4[2] == 0x56 && g.data4[3] == 0x49 &&
         g.data4[4] == 0x54 && g.data4[5] == 0x52 && g.data4[6] == 0x45;
}

constexpr bool AllWellFormed() {
  for (const GUID& g : kAll) {
    if (!WellFormed(g)) return false;
  }
  return true;
}

constexpr bool AllDistinct() {
  for (std::size_t i = 0; i < kAll.size(); ++i) {
    for (std::size_t j = i + 1; j < kAll.size(); ++j) {
      if (kAll[i] == kAll[j]) return false;
    }
  }
  return true;
}

// Class N, its interface and its events differ only in the role nibble.
constexpr bool RolesLineUp(const GUID& clsid, const GUID& iid, const GUID& events) {
  return iid.data1 == clsid.data1 + 0x10 && events.data1 == clsid.data1 + 0x20;
}

}  // namespace class_ids_detail

static_assert(sizeof(GUID) == 16 && offsetof(GUID, data2) == 4 && offsetof(GUID, data3) == 6 &&
                  offsetof(GUID, data4) == 8,
              "an identifier is laid out as its 16 bytes");
static_assert(class_ids_detail::AllWellFormed(), "an identifier leaves the library's layout");
static_assert(class_ids_detail::AllDistinct(), "two identifiers are the same");
static_assert(kIidEnumClass.data1 == kClsidEnumClass.data1 + 0x10);
static_assert(class_ids_detail::RolesLineUp(kClsidCleraCheck, kIidCleraCheck,
                                            kDiidCleraCheckEvents));
static_assert(class_ids_detail::RolesLineUp(kClsidCleraFrame, kIidCleraFrame,
                                            kDiidCleraFrameEvents));
static_assert(class_ids_detail::RolesLineUp(kClsidCleraSlider, kIidCleraSlider,
                                            kDiidCleraSliderEvents));
static_assert(class_ids_detail::RolesLineUp(kClsidCleraRadio, kIidCleraRadio,
                                            kDiidCleraRadioEvents));

}  // namespace vitrelle::core
